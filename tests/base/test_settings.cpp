/*
 * Loads, changes and saves small settings files in a temporary folder to fix how CSettingsFile
 * turns text into variables and back. TestSettings ties each key to a field of a Values object;
 * load makes the bindings and then fills the fields from the file or the defaults, and save writes
 * the fields out again. Keys without a binding are carried along in the parsed ini. A failed load
 * is remembered and blocks a later save to the same path.
 */
#include "core/base/CIniFileException.h"
#include "core/base/CSettingsFile.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A settings file with one variable of every type, in two sections.
struct Values {
    // Zero here against a bound default of 5 shows whether load wrote the field.
    std::int32_t count = 0;
    std::string name;
    COLORREF color = 0;
    double ratio = 0.0;
    RECT area;
};

class TestSettings : public CSettingsFile {
public:
    explicit TestSettings(Values& v) : m_v(v) {}
    void bind_keys() override {
        bind_int("Numbers", "count", &m_v.count, 5);
        bind_double("Numbers", "ratio", &m_v.ratio, 0.25);
        bind_string("Texts", "name", &m_v.name, "default name");
        bind_color("Texts", "color", &m_v.color, RGB(0x10, 0x20, 0x30));
        SETTING_BINDING rect;
        rect.type = SETTING_TYPE_RECT;
        rect.section = "Numbers";
        rect.key = "area";
        rect.address = &m_v.area;
        rect.default_rect = RECT{1, 2, 3, 4};
        add_binding(std::move(rect));
        if (m_bind_twice) bind_int("Numbers", "count", &m_v.count, 5);
    }
    void load(const std::string& path) override {
        // The bindings must exist before the base class reads the file. Making them here also lets
        // a test set m_bind_twice after construction.
        rebind();
        CSettingsFile::load(path);
    }
    bool m_bind_twice = false;

private:
    // The bindings hold the addresses of these fields, so the Values object must outlive this one.
    Values& m_v;
};

TEST(SettingsFile, MissingFileGivesDefaultsAndSavesExactlyTheBoundKeys) {
    test::TempDir dir;
    Values v;
    v.count = 99;
    TestSettings s(v);
    s.load((dir / "missing.ini").string());
    EXPECT_EQ(v.count, 5);
    EXPECT_EQ(v.ratio, 0.25);
    EXPECT_EQ(v.name, "default name");
    EXPECT_EQ(v.color, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(v.area, (RECT{1, 2, 3, 4}));
    // The defaults go to the variables only; the parsed ini stays empty.
    EXPECT_EQ(s.ini().size(), 0u);
    EXPECT_FALSE(s.load_failed());

    // Sections and keys come out in alphabetical order, not in binding order: area is bound last
    // but written first.
    EXPECT_TRUE(s.save((dir / "out.ini").string()));
    EXPECT_EQ(test::read_file(dir / "out.ini"),
              "[Numbers]\r\narea=1 2 3 4\r\ncount=5\r\nratio=0.250000  \r\n"
              "\r\n[Texts]\r\ncolor=#102030\r\nname=default name\r\n");
}

TEST(SettingsFile, RoundTripsEveryTypeAndKeepsUnknownKeys) {
    test::TempDir dir;
    // Odd spacing, other letter case, an unknown key in a bound section and a whole
    // unknown section.
    test::write_file(dir / "in.ini",
                     "[numbers]\n  COUNT =  12 \nratio=2.5\narea = 5 6 7 8\nfuture_key = kept as is \n"
                     "[Texts]\nname=  a name with = sign\ncolor=#A0B0C0\n"
                     "[Unknown Section]\nx=1\ny = two words\n");
    Values v;
    TestSettings s(v);
    // Names match whatever their letter case, blanks around names and values are dropped, and only
    // the first = splits a line.
    s.load((dir / "in.ini").string());
    EXPECT_EQ(v.count, 12);
    EXPECT_EQ(v.ratio, 2.5);
    EXPECT_EQ(v.area, (RECT{5, 6, 7, 8}));
    EXPECT_EQ(v.name, "a name with = sign");
    EXPECT_EQ(v.color, RGB(0xA0, 0xB0, 0xC0));

    v.count = -7;
    // This fraction is exact in binary and fits the six decimals written, so the round trip can be
    // compared for equality.
    v.ratio = -0.125;
    v.area = RECT{-1, 0, 1000000, 2};
    v.name = "  padded and \xC3\xA9 ";
    v.color = RGB(1, 2, 254);
    s.save((dir / "in.ini").string());

    const std::string text = test::read_file(dir / "in.ini");
    EXPECT_NE(text.find("future_key=kept as is\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Unknown Section]\r\nx=1\r\ny=two words\r\n"), std::string::npos);
    EXPECT_NE(text.find("color=#0102fe\r\n"), std::string::npos);

    Values back;
    TestSettings s2(back);
    s2.load((dir / "in.ini").string());
    EXPECT_EQ(back.count, -7);
    EXPECT_EQ(back.ratio, -0.125);
    EXPECT_EQ(back.area, (RECT{-1, 0, 1000000, 2}));
    EXPECT_EQ(back.name, "padded and \xC3\xA9");  // the reader trims values, as the file form says
    EXPECT_EQ(back.color, RGB(1, 2, 254));
    EXPECT_EQ(s2.ini().get_string("Unknown Section", "y", ""), "two words");
}

TEST(SettingsFile, MalformedValuesTakeTheFixedResults) {
    test::TempDir dir;
    test::write_file(dir / "bad.ini", "[Numbers]\ncount=x\nratio=abc\narea=\n[Texts]\ncolor=red\nname=\n");
    Values v;
    TestSettings s(v);
    // A value that is present but malformed does not always give the default: both numbers become
    // 0, the rectangle and the colour take their defaults, and the name stays empty because its
    // key exists.
    s.load((dir / "bad.ini").string());
    EXPECT_EQ(v.count, 0);
    EXPECT_EQ(v.ratio, 0.0);
    EXPECT_EQ(v.area, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(v.color, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(v.name, "");
}

TEST(SettingsFile, TwoBindingsOfOneKeyBehaveLikeOne) {
    test::TempDir dir;
    Values v;
    TestSettings s(v);
    s.m_bind_twice = true;
    s.load((dir / "none.ini").string());
    v.count = 3;
    s.save((dir / "out.ini").string());
    const std::string text = test::read_file(dir / "out.ini");
    // Equal first and last positions mean a single line. The next check is needed too, because
    // both searches would also agree on finding nothing.
    EXPECT_EQ(text.find("count="), text.rfind("count="));
    EXPECT_NE(text.find("count=3\r\n"), std::string::npos);
}

// An existing file that cannot be read holds settings this run never saw: it is never
// replaced, not even after a setting changed; the cause is kept for the start-up warning.
TEST(SettingsFile, UnreadableFileIsNeverReplaced) {
    test::TempDir dir;
    const fs::path link = dir / "Settings.ini";
    // The link exists but its target does not, so opening it reports a missing file although there
    // is something at the path to protect.
    fs::create_symlink(dir / "unmounted" / "Settings.ini", link);
    fs::create_directory(dir / "folder.ini");
    struct Case { fs::path path; const char* cause; } cases[] = {
        {link, "No such file or directory"},
        {dir / "folder.ini", "Is a directory"},
    };
    for (const Case& c : cases) {
        Values v;
        TestSettings s(v);
        s.load(c.path.string());
        EXPECT_TRUE(s.load_failed()) << c.path;
        EXPECT_EQ(s.load_failure(), c.cause);
        v.count = 6;
        EXPECT_FALSE(s.save(c.path.string()));
        // Another path is not guarded.
        EXPECT_TRUE(s.save((dir / "elsewhere.ini").string()));
        EXPECT_NE(test::read_file(dir / "elsewhere.ini").find("count=6\r\n"), std::string::npos);
    }
    // A save that replaced the path would have left a plain file where the link was.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));

    // A file that is not there is no failure: it is made at the save.
    Values v;
    TestSettings s(v);
    s.load((dir / "new.ini").string());
    EXPECT_FALSE(s.load_failed());
    EXPECT_EQ(s.load_failure(), "");
    EXPECT_TRUE(s.save((dir / "new.ini").string()));
}

TEST(SettingsFile, SaveAndReportShowsTheFileError) {
    test::TempDir dir;
    // A plain file standing where the path needs a folder makes the save fail whatever the access
    // rights.
    test::write_file(dir / "plain", "x");
    Values v;
    TestSettings s(v);
    s.load((dir / "none.ini").string());
    test::BoxRecorder boxes;
    const std::string path = (dir / "plain" / "out.ini").string();
    EXPECT_FALSE(s.save_and_report(path));
    // This has to end the test on failure, since the next lines index the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to save " + path + ".\nAll or part of the path is invalid.");
}

}  // namespace
