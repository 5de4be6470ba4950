/*
 * Checks the INI model from text to typed values and back to a file. Reading fills a table of
 * entries found by section and key without regard to letter case; the typed setters store text in
 * it and the getters convert that text on demand. Writing sorts the entries and replaces the file
 * as a whole, so a failed write leaves both the old file and the model intact. Several tests set a
 * value before reading, or load a file before writing, because what happens to the earlier state
 * is the point being checked.
 */
#include "core/base/CIniFile.h"
#include "core/base/CIniFileException.h"
#include "core/base/ini_text.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Every parsing rule of the reader in one file: CR LF and LF endings, comments,
// odd spacing, headers without "]" or with blanks, lines before any section.
const char* const kOddFile =
    "orphan=before any section\r\n"
    "[Global Settings]\r\n"
    "  spaced key   =   spaced value  \r\n"
    "empty=\r\n"
    "two=a=b\r\n"
    "=no key\r\n"
    "no equals sign\n"
    "  ; comment=1\n"
    "# comment=2\n"
    "/ comment=3\n"
    "' comment=4\n"
    "quoted=\"kept\"\n"
    "dup=first\n"
    "DUP=second\n"
    "[ Padded ]\n"
    "a=1\n"
    "[Unclosed\n"
    "b=2\n"
    "[Closed] trailing text\n"
    "c=3\n"
    "[]\n"
    "ignored=yes\n"
    "[Last]\n"
    "d=4";

TEST(IniFile, ReadsEveryLineFormAsTheRulesSay) {
    test::TempDir dir;
    test::write_file(dir / "odd.ini", kOddFile);
    CIniFile ini;
    ASSERT_TRUE(ini.read((dir / "odd.ini").string()));
    EXPECT_FALSE(ini.read_failed());

    // Covers what is dropped as well as what is kept: lines before the first header or below "[]"
    // belong to no section. Blanks inside the brackets are part of the section name, and for a
    // repeated key the first value stays.
    struct Row {
        const char* section;
        const char* key;
        const char* value;  // null: absent
    } rows[] = {
        {"Global Settings", "spaced key", "spaced value"},
        {"global settings", "SPACED KEY", "spaced value"},
        {"Global Settings", "empty", ""},
        {"Global Settings", "two", "a=b"},
        {"Global Settings", "quoted", "\"kept\""},
        {"Global Settings", "dup", "first"},
        {" Padded ", "a", "1"},
        {"Padded", "a", nullptr},
        {"Unclosed", "b", "2"},
        {"Closed", "c", "3"},
        {"Last", "d", "4"},
        {"", "orphan", nullptr},
        {"", "ignored", nullptr},
        {"Global Settings", "comment", nullptr},
        {"Global Settings", "; comment", nullptr},
    };
    for (const Row& r : rows) {
        const INI_ENTRY* e = ini.find_entry(r.section, r.key);
        if (!r.value) {
            EXPECT_EQ(e, nullptr) << r.section << "/" << r.key;
        } else {
            ASSERT_NE(e, nullptr) << r.section << "/" << r.key;
            EXPECT_EQ(e->value, r.value) << r.section << "/" << r.key;
        }
    }
    // Five entries in Global Settings plus a, b, c and d. Any comment, keyless line or line
    // without an equals sign taken as an entry would raise the count.
    EXPECT_EQ(ini.size(), 9u);
}

TEST(IniFile, MissingAndUnreadableFilesGiveAnEmptyModel) {
    test::TempDir dir;
    CIniFile ini;
    // Put in so that the size check shows that reading empties the model first, even when there is
    // no file.
    ini.set_int("A", "k", 1);
    // A missing file counts as success; read returns false when something is there but cannot be
    // read.
    EXPECT_TRUE(ini.read((dir / "missing.ini").string()));
    EXPECT_EQ(ini.size(), 0u);
    EXPECT_FALSE(ini.read_failed());

    // Something exists at the path but gives no text: a directory (read fails) and a
    // link to nowhere (open fails). Both must be told apart from "no file yet".
    fs::create_directory(dir / "folder.ini");
    fs::create_symlink(dir / "nowhere" / "x.ini", dir / "dangling.ini");
    for (const char* name : {"folder.ini", "dangling.ini"}) {
        // Set again for each name, since the failed read before it has emptied the model.
        ini.set_int("A", "k", 1);
        EXPECT_FALSE(ini.read((dir / name).string())) << name;
        EXPECT_TRUE(ini.read_failed()) << name;
        EXPECT_EQ(ini.size(), 0u) << name;
    }
}

TEST(IniFile, TypedValuesConvertAsTheirTextForms) {
    CIniFile ini;
    struct IntRow {
        const char* text;
        int value;
    } ints[] = {{"42", 42},      {"  -17", -17},     {"+8", 8},   {"x", 0},         {"12abc", 12},
                {"", 0},         {"- 5", 0},         {"3.9", 3},  {"99999999999", 2147483647},
                {"-99999999999", -2147483647 - 1}};
    for (const IntRow& r : ints) {
        ini.set_value("S", "i", r.text);
        // The default of 77 is for an absent key alone. Text that is present but not a number
        // gives 0, trailing text is ignored, and values out of range stop at the limits of int.
        EXPECT_EQ(ini.get_int("S", "i", 77), r.value) << '"' << r.text << '"';
    }
    EXPECT_EQ(ini.get_int("S", "absent", 77), 77);

    const COLORREF def = RGB(1, 2, 3);
    struct ColorRow {
        const char* text;
        COLORREF value;
    } colors[] = {{"#ff8000", RGB(255, 128, 0)}, {"  #FF8000 ", RGB(255, 128, 0)}, {"#aBcDeF", RGB(0xab, 0xcd, 0xef)},
                  {"ff8000", def},               {"#ff80", def},                   {"#ff80000", def},
                  {"red", def},                  {"#12345g", def},                 {"", def}};
    for (const ColorRow& r : colors) {
        ini.set_value("S", "c", r.text);
        // Apart from blanks around it, the text must be a "#" and six hex digits. Anything else
        // gives the default, also an empty value, which get_int would turn into 0.
        EXPECT_EQ(ini.get_color("S", "c", def), r.value) << '"' << r.text << '"';
    }
    // Written in lower case with two digits per channel, so 0x0C becomes "0c".
    ini.set_color("S", "c", RGB(0xAB, 0x0C, 0xFF));
    EXPECT_EQ(ini.get_string("S", "c", ""), "#ab0cff");

    // Six decimals, filled with blanks on the right to at least ten characters; longer numbers are
    // not cut.
    ini.set_double("S", "d", 1.5);
    EXPECT_EQ(ini.get_string("S", "d", ""), "1.500000  ");
    EXPECT_EQ(ini.get_double("S", "d", 9.0), 1.5);
    ini.set_double("S", "d", -12345.25);
    EXPECT_EQ(ini.get_string("S", "d", ""), "-12345.250000");
    EXPECT_EQ(ini.get_double("S", "d", 9.0), -12345.25);
    struct DoubleRow {
        const char* text;
        double value;
    } doubles[] = {{"  2.5e2xyz", 250.0}, {"-.5", -0.5}, {"7.", 7.0}, {"1e", 1.0}, {"abc", 0.0}, {".", 0.0},
                     {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0.0}};
    for (const DoubleRow& r : doubles) {
        ini.set_value("S", "d", r.text);
        // As much of the text as forms a number is used, so "1e" gives 1. Too large a value
        // becomes infinity with its sign, and too small a one becomes 0.
        EXPECT_EQ(ini.get_double("S", "d", 9.0), r.value) << '"' << r.text << '"';
    }

    const RECT rdef{9, 9, 9, 9};
    ini.set_rect("S", "r", RECT{-1, 2, 300, 4});
    EXPECT_EQ(ini.get_string("S", "r", ""), "-1 2 300 4");
    EXPECT_EQ(ini.get_rect("S", "r", rdef), (RECT{-1, 2, 300, 4}));
    // Missing numbers become 0, and the default is used only when the text holds nothing but
    // blanks.
    ini.set_value("S", "r", "10 20");
    EXPECT_EQ(ini.get_rect("S", "r", rdef), (RECT{10, 20, 0, 0}));
    ini.set_value("S", "r", "   ");
    EXPECT_EQ(ini.get_rect("S", "r", rdef), rdef);
    // A word that is not a number still takes up its place as 0, so the 4 stays the fourth value.
    ini.set_value("S", "r", "1   2 x 4");
    EXPECT_EQ(ini.get_rect("S", "r", rdef), (RECT{1, 2, 0, 4}));
}

TEST(IniFile, ByteListsScanDigitRunsAndFillTheRest) {
    CIniFile ini;
    std::uint8_t buf[8];
    // Only runs of digits count here, so the "x" takes no place, unlike in get_rect. The rest of
    // the buffer gets the fill value.
    ini.set_value("S", "b", "10 20 x 30");
    ini.get_byte_list("S", "b", buf, 8, 0);
    EXPECT_EQ(std::vector<int>(buf, buf + 8), (std::vector<int>{10, 20, 30, 0, 0, 0, 0, 0}));

    // The minus sign is just a separator, so the first value is 5. 257 keeps its low byte, 1, and
    // after four values the remaining text is ignored.
    ini.set_value("S", "b", "-5,257;1 2 3 4 5 6 7");
    ini.get_byte_list("S", "b", buf, 4, 9);
    EXPECT_EQ(std::vector<int>(buf, buf + 4), (std::vector<int>{5, 1, 1, 2}));

    ini.get_byte_list("S", "absent", buf, 3, 7);
    EXPECT_EQ(std::vector<int>(buf, buf + 3), (std::vector<int>{7, 7, 7}));

    const std::uint8_t bytes[] = {0, 128, 255};
    // A blank follows each number, also the last.
    ini.set_byte_list("S", "b", bytes, 3);
    EXPECT_EQ(ini.get_string("S", "b", ""), "0 128 255 ");
}

TEST(IniFile, SetReplacesCaseInsensitivelyAndKeepsTheFirstSpelling) {
    CIniFile ini;
    INI_ENTRY* first = ini.set_int("Global Settings", "Key", 1);
    INI_ENTRY* again = ini.set_int("GLOBAL SETTINGS", "key", 2);
    // Setting an existing key changes the entry in place, so a pointer returned earlier still
    // refers to it.
    EXPECT_EQ(first, again);
    EXPECT_EQ(ini.size(), 1u);
    EXPECT_EQ(first->section, "Global Settings");
    EXPECT_EQ(first->key, "Key");
    EXPECT_EQ(first->value, "2");
}

TEST(IniFile, WritesSortedWithOneBlankLineBetweenSections) {
    test::TempDir dir;
    // The two spellings of "b section" are merged under the first one. Folding must go to lower
    // case: in upper case KEYA would sort before key_b, because "_" lies between the two
    // alphabets.
    test::write_file(dir / "in.ini",
                     "[b section]\nzeta=1\nAlpha=2\n[A Section]\nkey_b=3\nkey.a=4\nKEYA=5\n[B SECTION]\nbeta=6\n");
    CIniFile ini;
    ini.read((dir / "in.ini").string());
    ini.set_value("Extra", "new", "7");
    ini.write((dir / "out.ini").string());
    // Case is folded for ordering, so "_" sorts before letters and "." before "_".
    EXPECT_EQ(test::read_file(dir / "out.ini"),
              "[A Section]\r\nkey.a=4\r\nkey_b=3\r\nKEYA=5\r\n"
              "\r\n[b section]\r\nAlpha=2\r\nbeta=6\r\nzeta=1\r\n"
              "\r\n[Extra]\r\nnew=7\r\n");

    // Reading what was written gives the same text back.
    CIniFile again;
    again.read((dir / "out.ini").string());
    // Fills m_sections, so it has to run before the comparison below.
    again.list_sections();
    EXPECT_EQ(again.m_sections, (std::vector<std::string>{"A Section", "b section", "Extra"}));
    EXPECT_EQ(again.to_text(), test::read_file(dir / "out.ini"));
}

TEST(IniFile, EmptyModelLeavesTheFileAlone) {
    test::TempDir dir;
    test::write_file(dir / "keep.ini", "not touched");
    CIniFile ini;
    // With no entries, write neither cuts an existing file to nothing nor creates a new one.
    ini.write((dir / "keep.ini").string());
    ini.write((dir / "never.ini").string());
    EXPECT_EQ(test::read_file(dir / "keep.ini"), "not touched");
    EXPECT_FALSE(fs::exists(dir / "never.ini"));
}

std::vector<fs::path> folder_listing(const fs::path& p) {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(p)) names.push_back(e.path().filename());
    // The directory iterator gives no fixed order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniFile, FailedWriteMidwayLeavesTheOldFileByteForByte) {
    test::TempDir dir;
    const std::string old_text = "[S]\r\nk=old\r\n";
    test::write_file(dir / "Settings.ini", old_text);

    CIniFile ini;
    ini.read((dir / "Settings.ini").string());
    // At nine bytes or more a line this is at least 18000 bytes, far beyond the limit of 4096 set
    // below.
    for (int i = 0; i < 2000; ++i) ini.set_int("S", "key_" + std::to_string(i), i);

    // A file size limit makes the write fail part of the way through, as a full disk would.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // class can turn into an exception.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Matches no expected cause, so the test also fails if write throws nothing.
    int cause = -1;
    try {
        ini.write((dir / "Settings.ini").string());
    } catch (const CIniFileException& e) {
        cause = e.m_cause;
        EXPECT_EQ(e.m_file_name, (dir / "Settings.ini").string());
    }
    // The limit holds for the whole process, so it is lifted before the checks and before the
    // second write.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(cause, CIniFileException::file_too_large);
    EXPECT_EQ(test::read_file(dir / "Settings.ini"), old_text);
    EXPECT_EQ(folder_listing(dir.path()), std::vector<fs::path>{"Settings.ini"});  // no temporary left behind
    // The model still holds everything, so a later write succeeds.
    ini.write((dir / "Settings.ini").string());
    EXPECT_EQ(ini.get_int("S", "key_1999", 0), 1999);
    EXPECT_NE(test::read_file(dir / "Settings.ini").find("key_1999=1999\r\n"), std::string::npos);
}

TEST(IniFile, WriteBelowARegularFileThrowsAndCreatesNothing) {
    test::TempDir dir;
    test::write_file(dir / "plain", "x");
    CIniFile ini;
    // The model needs an entry here, since an empty one would return without trying to write.
    ini.set_int("S", "k", 1);
    try {
        ini.write((dir / "plain" / "Settings.ini").string());
        ADD_FAILURE() << "no exception";
    } catch (const CIniFileException& e) {
        EXPECT_EQ(e.m_cause, CIniFileException::bad_path);
    }
    EXPECT_EQ(test::read_file(dir / "plain"), "x");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<fs::path>{"plain"});
}

TEST(IniFile, HashKindsAndCaseFreeBuckets) {
    // Kind 0 starts at 19 and, for each character, multiplies by 33 and adds it. Section and key
    // run on without a separator.
    EXPECT_EQ(CIniFile::hash_text("a", "b", 0), (19u * 33 + 'a') * 33 + 'b');
    // Kind 4 is CRC-16/UMTS; its check value over "123456789" is 0xFEE8.
    EXPECT_EQ(CIniFile::hash_text("1234", "56789", 4), 0xFEE8u);
    // Kinds 1 and 2 must agree on any input, so the samples include a byte above 127 and a text
    // long enough to overflow.
    for (const char* text : {"Global Settings", "x\xE9y", "a very long section name that overflows the shift"})
        EXPECT_EQ(CIniFile::hash_text(text, "key", 1), CIniFile::hash_text(text, "key", 2)) << text;
    // Characters enter signed: a byte above 127 subtracts.
    EXPECT_EQ(CIniFile::hash_text("", "\xFF", 0), 19u * 33 - 1);

    CIniFile ini;
    // Lookup ignores case, so the spellings of one name have to share a bucket, or an existing
    // entry would be missed.
    EXPECT_EQ(ini.bucket_of("Global Settings", "Key"), ini.bucket_of("GLOBAL settings", "kEY"));
    for (int kind = 0; kind <= 4; ++kind) {
        ini.m_hash_kind = kind;
        // Empties the table after the change of kind, so no entry placed by the previous hash
        // remains.
        ini.clear();
        ini.set_int("Sec", "Key", kind);
        EXPECT_EQ(ini.get_int("sec", "key", -1), kind);
    }
}

}  // namespace
