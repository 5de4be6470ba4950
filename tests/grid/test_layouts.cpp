// The layout stores of the event list editor and the tracks view: reading rules,
// writing and reading back, and file failures.
#include "common/test_support.h"
#include "core/grid/CGridLayouts.h"
#include "core/grid/CTrackLayouts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks two layout stores through their text parsers, their lookups and their files. Both
// names_of overloads list names in store order, so one comparison shows which layouts survived a
// read and in what order. The event list store reports a failed read or write by its return value
// and m_error_text, while the tracks store shows a message box, which BoxRecorder catches.
// Read-back goes through a second store object, so nothing can come from memory.
std::vector<std::string> names_of(const CGridLayouts& s) {
    std::vector<std::string> out;
    for (const auto& l : s.m_layouts) out.push_back(l->m_name);
    return out;
}

std::vector<std::string> names_of(const CTrackLayouts& s) {
    std::vector<std::string> out;
    for (const auto& l : s.m_layouts) out.push_back(l->m_name);
    return out;
}

}  // namespace

TEST(EventListLayouts, ReadingRulesDropUnfinishedAndEmptyLayouts) {
    CGridLayouts store;
    // A layout is kept once an end line closes it with a name and at least one valid column.
    // Unended and A meet another layout line first and Trailing meets the end of the text, so all
    // three are lost; the nameless layout takes its Orphan column with it.
    store.parse_text(
        "; comment\r\n"
        "layout=Unended\r\n"
        "1,Time,40\r\n2,Kind,50\r\n3,Data,60\r\n"
        "layout=A\r\n"
        "1,Time,40\r\n"
        "layout=B\r\n"
        "1,Time,40\r\n"
        " 9,indented is a comment,40\r\n"
        "LAYOUT=X\r\n"        // not a layout line: an invalid column, skipped
        "2,Kind,55   \r\n"
        "endless\r\n"          // any line starting with "end" ends the layout
        "layout=\r\n"
        "1,Orphan,40\r\n"
        "end\r\n"
        "layout=Empty\r\n"
        "end\r\n"
        "layout=Trailing\r\n"
        "1,Time,40\r\n");
    ASSERT_EQ(names_of(store), std::vector<std::string>{"B"});
    const auto& cols = store.m_layouts[0]->m_columns;
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1], (GRID_COLUMN{55, 2, "Kind"}));
}

TEST(EventListLayouts, ColumnLineRules) {
    struct Case {
        const char* line;
        int ok;
        // Initialisers run width, type, caption, while a text line runs type, caption, width:
        // "1,Time,40" gives {40, 1, "Time"}.
        GRID_COLUMN column;
    } cases[] = {
        {"1,Time,40", 1, {40, 1, "Time"}},
        {"1,Time", 0, {}},                     // two fields
        {"-1,Time,40", 0, {}},                 // negative type
        {"1,Time,4", 1, {10, 1, "Time"}},      // narrow width
        {"3,,Note,70", 1, {70, 3, "Note"}},    // ",," is one separator
        {"2, ,30", 1, {30, 2, " "}},           // a single-space caption
        {"x,Cap,20", 1, {20, 0, "Cap"}},       // no digits reads as 0
        {"5,Cap,20,extra", 1, {20, 5, "Cap"}},
    };
    for (const Case& c : cases) {
        GRID_COLUMN col;
        EXPECT_EQ(CGridLayouts::parse_column(c.line, col), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(col, c.column) << c.line;
        }
    }
}

TEST(EventListLayouts, WriteReadRoundTripAndLookups) {
    test::TempDir dir;
    CGridLayouts out;
    out.m_file_path = (dir / CGridLayouts::FILE_NAME).string();
    EXPECT_EQ(out.set_layout("Normal", {}, 1), 0);
    EXPECT_EQ(out.set_layout("Normal", {{40, 1, "Time"}, {4, 2, " "}}, 0), 0);   // missing, no create
    // Width 4 is stored as given; the minimum of 10 is applied when a line is parsed, so it is
    // written as 4 and comes back as 10.
    ASSERT_EQ(out.set_layout("Normal", {{40, 1, "Time"}, {4, 2, " "}}, 1), 1);
    ASSERT_EQ(out.set_layout("Style", {{80, 7, "Compiled"}}, 1), 1);
    EXPECT_EQ(out.set_layout("style", {}, 0), 0);
    // This store ignores case when it looks up a name, so style finds Style, while
    // find_track_layout tells the two apart.
    EXPECT_EQ(out.find("style")->m_columns.size(), 1u);   // unchanged by the empty set
    // A layout without columns is written as a header and an end line, but reading drops it, so
    // the file holds three layouts and the second store gets two.
    out.append("No Columns");
    ASSERT_EQ(out.write(), 1);
    EXPECT_EQ(test::read_file(out.m_file_path),
              "layout=Normal\r\n1,Time,40\r\n2, ,4\r\nend\r\n\r\n"
              "layout=Style\r\n7,Compiled,80\r\nend\r\n\r\n"
              "layout=No Columns\r\nend\r\n\r\n");

    CGridLayouts in;
    in.m_file_path = out.m_file_path;
    ASSERT_EQ(in.read(), 1);
    EXPECT_EQ(names_of(in), (std::vector<std::string>{"Normal", "Style"}));
    ASSERT_NE(in.find("normal"), nullptr);
    EXPECT_EQ(in.find("normal")->m_columns,
              (std::vector<GRID_COLUMN>{{40, 1, "Time"}, {10, 2, " "}}));
    EXPECT_EQ(in.find("nothing"), nullptr);
}

TEST(EventListLayouts, FileFailuresSetTheErrorText) {
    test::TempDir dir;
    CGridLayouts store;
    store.m_file_path = (dir / "missing" / CGridLayouts::FILE_NAME).string();
    store.append("Kept");
    EXPECT_EQ(store.read(), 0);
    // A failed read still empties the store: Kept is gone, not left as a fallback.
    EXPECT_EQ(store.count(), 0u);
    EXPECT_EQ(store.m_error_text, "Unable to read " + store.m_file_path + ".");
    store.set_layout("A", {{40, 1, "Time"}}, 1);
    EXPECT_EQ(store.write(), 0);
    EXPECT_EQ(store.m_error_text, "Unable to write " + store.m_file_path + ".\nThe file could not be located.");
}

TEST(TrackLayouts, ReadingRules) {
    CTrackLayouts store;
    store.parse_text(
        "layout=A\n"
        "TRACK_NAME,Name,80\n"
        "TRACK_LEVEL,Level,90\n"
        "layout=B\n"
        "TRACK_LEVEL,Level,5\n"          // narrow width becomes 10
        "TRACK_PAN,,40\n"                // empty caption
        "TRACK_PANNING,Pan,40\n"         // unknown key
        "track_pan,Pan,40\n"             // keys are case-sensitive
        "TRACK_PAN,Pan\n"                // two fields
        "TRACK_PAN,Pan,wide\n"           // not a number: 10
        ";layout=C\n"
        " layout=D\n"
        "end of B\n"
        "layout=\n"
        "TRACK_NAME,Orphan,80\n"
        "end\n"
        "layout=Empty\n"
        "end\n");
    ASSERT_EQ(names_of(store), std::vector<std::string>{"B"});
    // Two of B's lines survive. TRACK_LEVEL is type 9 and its width 5 is raised to 10; TRACK_PAN
    // is type 11 and its width "wide" is no number, which also ends as 10.
    EXPECT_EQ(store.get_at(0)->m_columns, (std::vector<GRID_COLUMN>{{10, 9, "Level"}, {10, 11, "Pan"}}));
    EXPECT_EQ(store.get_at(1), nullptr);
    EXPECT_EQ(store.get_last_index(), 0);

    GRID_COLUMN col;
    // UNKNOWN is what type_to_key gives for a type outside the table, so reading must refuse it
    // rather than make a column of it.
    EXPECT_EQ(CTrackLayouts::parse_column("UNKNOWN,Cap,40", col), 0);
    EXPECT_EQ(col.type, -1);
    EXPECT_TRUE(col.caption.empty());
}

TEST(TrackLayouts, KeyTableCoversEveryType) {
    // Going from type to key and back catches a missing or doubled key. Valid types are 0 to 20,
    // so 21 is the first one outside.
    for (int t = 0; t < CTrackLayouts::TYPE_COUNT; ++t)
        EXPECT_EQ(CTrackLayouts::key_to_type(CTrackLayouts::type_to_key(t)), t);
    EXPECT_STREQ(CTrackLayouts::type_to_key(21), "UNKNOWN");
    EXPECT_STREQ(CTrackLayouts::type_to_key(-1), "UNKNOWN");
    EXPECT_STREQ(CTrackLayouts::type_to_key(20), "TRACK_EVENT_COUNT");
    EXPECT_EQ(CTrackLayouts::key_to_type("UNKNOWN"), -1);
}

TEST(TrackLayouts, WriteAndReadBackAtomically) {
    test::TempDir dir;
    test::BoxRecorder boxes;
    CTrackLayouts out;
    out.set_folder(dir.path().string());
    CGridLayout* mix = out.append("Mix 2");
    // Type 99 has no key: the column goes out as UNKNOWN,Odd,50 and is dropped on reading, which
    // leaves Mix 2 with two columns.
    mix->m_columns = {{30, 0, "#"}, {120, 1, "Name"}, {50, 99, "Odd"}};
    out.append("Only Header");
    CGridLayout* small = out.append("Small");
    small->m_columns = {{40, 20, "Events"}};
    // A file from an earlier exit that the new one replaces whole.
    test::write_file(out.path(), "layout=Old\nTRACK_NAME,Name,80\nend\n");
    out.write();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(test::read_file(out.path()),
              "layout=Mix 2\r\nTRACK_NUMBER,#,30\r\nTRACK_NAME,Name,120\r\nUNKNOWN,Odd,50\r\nend\r\n\r\n"
              "layout=Only Header\r\nend\r\n\r\n"
              "layout=Small\r\nTRACK_EVENT_COUNT,Events,40\r\nend\r\n\r\n");

    CTrackLayouts in;
    in.set_folder(dir.path().string());
    in.read();
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(names_of(in), (std::vector<std::string>{"Mix 2", "Small"}));
    EXPECT_EQ(in.get_at(0)->m_columns, (std::vector<GRID_COLUMN>{{30, 0, "#"}, {120, 1, "Name"}}));
    in.remove_at(0);
    // One layout is left by now, so index 5 is out of range and must be ignored.
    in.remove_at(5);
    EXPECT_EQ(names_of(in), std::vector<std::string>{"Small"});

    // An empty store writes an empty file.
    in.remove_all();
    in.write();
    EXPECT_EQ(test::read_file(in.path()), "");
}

TEST(TrackLayouts, FailuresAreShownAsWarnings) {
    test::TempDir dir;
    test::BoxRecorder boxes;
    CTrackLayouts store;
    store.set_folder((dir / "no such folder").string());
    store.read();
    store.append("A")->m_columns = {{40, 1, "Name"}};
    store.write();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to read " + store.path() + ".");
    EXPECT_EQ(boxes.boxes[1].text, "Unable to write " + store.path() + ".\nThe file could not be located.");

    // A write that fails leaves the earlier file whole and no temporary beside it.
    store.set_folder(dir.path().string());
    test::write_file(store.path(), "layout=Old\nTRACK_NAME,Name,80\nend\n");
    ::chmod(dir.path().c_str(), 0500);
    // Mode 0500 takes away the right to create entries in the folder, so the temporary file cannot
    // be made, while the old file stays readable. The mode is restored straight after so that
    // entries can be removed again.
    store.write();
    ::chmod(dir.path().c_str(), 0700);
    // Root is not bound by these permission bits, so its write would succeed and replace the old
    // file; the checks run for other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(test::read_file(store.path()), "layout=Old\nTRACK_NAME,Name,80\nend\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}
