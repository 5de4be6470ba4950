// The program file dialog's settings file and folder lists, and the rules on them.
#include "core/base/CFolderList.h"
#include "core/base/file_dialog_files.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

namespace {

// Cuts at line feeds, and a final line feed adds no empty line. Without one, find returns npos,
// substr stops at the end of the text and pos is set to the size, which ends the loop. A carriage
// return would stay in the line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

TEST(FolderList, CutsLinesIntoFieldsAndSkipsComments) {
    test::TempDir dir;
    test::write_file(dir / "list.cfg",
                     "; comment\r\n//also a comment\r\n\r\n**/a/*A folder*extra  \r\n/b\r\n  /c/\r\n*\r\n");
    CFolderList list((dir / "list.cfg").string(), "*");
    ASSERT_TRUE(list.load());
    ASSERT_EQ(list.size(), 3u);   // "*" has no field
    EXPECT_EQ(list[0], (std::vector<std::string>{"/a/", "A folder", "extra"}));
    EXPECT_EQ(list[1], (std::vector<std::string>{"/b"}));   // a folder, not a comment
    EXPECT_EQ(list[2], (std::vector<std::string>{"  /c/"}));   // leading blanks stay
    CFolderList missing((dir / "none.cfg").string(), "*");
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(missing.size(), 0u);
}

TEST(FileDialogSettings, NewInstallationDefaultsAndTheFileRoundTrip) {
    test::TempDir dir;
    const std::string path = (dir / FILE_DIALOG_SETTINGS_FILE).string();
    FILE_DIALOG_SETTINGS s;
    s.default_view = 2;   // only the constructor's value: loading keeps it
    // Differs from the default of 25, so the check after loading shows that a missing file still
    // resets this field.
    s.max_mru_items = 3;
    load_file_dialog_settings(path, s);
    EXPECT_EQ(s.max_mru_items, 25);
    EXPECT_EQ(s.default_view, 2);
    EXPECT_EQ(s.auto_size_border, 200);

    s.auto_size_border = 40;
    ASSERT_TRUE(save_file_dialog_settings(path, s));
    const std::vector<std::string> lines = lines_of(test::read_file(path));
    // One line per setting in a fixed order; the indexes checked below pin that order.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "Use Windows Sizing=0");
    EXPECT_EQ(lines[3], "Manual Size Default Window Rect Left=0");
    EXPECT_EQ(lines[7], "Auto Size Border=40");
    EXPECT_EQ(lines[15], "Default View=2");
    FILE_DIALOG_SETTINGS back;
    load_file_dialog_settings(path, back);
    EXPECT_EQ(back.auto_size_border, 40);
    EXPECT_EQ(back.default_view, 2);
}

TEST(FileDialogSettings, KeysValuesAndLimits) {
    struct Case {
        const char* line;
        int border, mru, limit;
    };
    // Each row expects all three fields, so a line for one key must leave the others at their
    // defaults of 200, 25 and 260.
    for (const Case& c : {
             Case{"auto size BORDER=12", 12, 25, 260},       // any letter case
             Case{"Auto Size Border = 12", 200, 25, 260},   // blanks around '=' make another key
             Case{"Auto Size Border=", 200, 25, 260},       // no value
             Case{"Auto Size Border=  7x", 7, 25, 260},     // leading blanks, stops at the first non-digit
             Case{"Max MRU Items=99", 200, 25, 260},        // at most 25 ...
             Case{"Max MRU Items=-4", 200, 0, 260},         // ... and at least 0
             Case{"Limit Path Char Count=2", 200, 25, 8},   // room for the filler
             Case{"Auto Size Border=5\nAuto Size Border=6", 6, 25, 260},   // the later value
         }) {
        SCOPED_TRACE(c.line);
        test::TempDir dir;
        test::write_file(dir / "s.cfg", c.line);
        FILE_DIALOG_SETTINGS s;
        load_file_dialog_settings((dir / "s.cfg").string(), s);
        EXPECT_EQ(s.auto_size_border, c.border);
        EXPECT_EQ(s.max_mru_items, c.mru);
        EXPECT_EQ(s.limit_path_char_count, c.limit);
    }
}

TEST(FolderEntries, AddingSavingAndReading) {
    FOLDER_ENTRIES list;
    EXPECT_TRUE(add_folder_entry(list, {"/songs/rock/", last_folder_component("/songs/rock/")}));
    EXPECT_TRUE(add_folder_entry(list, {"/songs/pop/", "pop"}));
    // The older entry is removed and the new one goes to the front with its own spelling. The list
    // was pop, rock and becomes ROCK, pop.
    EXPECT_TRUE(add_folder_entry(list, {"/SONGS/ROCK/", "Rock"}));   // the same entry in other letters
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].folder, "/SONGS/ROCK/");
    EXPECT_EQ(list[1].folder, "/songs/pop/");
    EXPECT_TRUE(add_folder_entry(list, {"/songs/pop/", "Pop songs"}));   // another description stays apart
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(last_folder_component("/"), "");
    // The last component of "/" is empty, so the entry is refused and the list stays as it was.
    EXPECT_FALSE(add_folder_entry(list, {"/", last_folder_component("/")}));   // the root needs a description
    EXPECT_EQ(list.size(), 3u);

    test::TempDir dir;
    const std::string path = (dir / RECENT_FOLDERS_FILE).string();
    // Appended directly, past the rules of add_folder_entry, to make five entries. The limit of 3
    // passed to the save then drops the last two, and the header line does not count towards it.
    list.push_back({"/x/", "x"});
    list.push_back({"/y/", "y"});
    ASSERT_TRUE(save_folder_entries(path, RECENT_FOLDERS_HEADER, list, 3));
    EXPECT_EQ(lines_of(test::read_file(path)),
              (std::vector<std::string>{RECENT_FOLDERS_HEADER, "/songs/pop/*Pop songs", "/SONGS/ROCK/*Rock",
                                        "/songs/pop/*pop"}));
    // A line without a delimiter gives an empty description, a third field is ignored, and the
    // header does not come back as an entry.
    test::write_file(path, std::string(RECENT_FOLDERS_HEADER) + "\n/a/\n/b/*B*dropped\n");
    const FOLDER_ENTRIES back = load_folder_entries(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].folder, "/a/");
    EXPECT_EQ(back[0].description, "");
    EXPECT_EQ(back[1].description, "B");
    EXPECT_TRUE(load_folder_entries((dir / "none").string()).empty());
}

TEST(FileDialogRect, AutoSizeAndManualRectangle) {
    FILE_DIALOG_SETTINGS s;
    // The border of 200 is taken off both sides: 1024 - 400 = 624 and 768 - 400 = 368.
    const SCREEN_RECT r = file_dialog_rect(s, 1024, 768);
    EXPECT_EQ(r.x, 200);
    EXPECT_EQ(r.y, 200);
    EXPECT_EQ(r.width, 624);
    EXPECT_EQ(r.height, 380);   // 368 raised to the minimum height
    // A negative border is treated as 0, and the correction is written back into the settings
    // passed in.
    s.auto_size_border = -5;
    EXPECT_EQ(file_dialog_rect(s, 1024, 768).width, 1024);
    EXPECT_EQ(s.auto_size_border, 0);
    // In this mode the position comes from the manual fields. The height of 340 shows that the
    // auto size minimum of 380 does not apply here.
    s.use_windows_sizing = 1;
    s.manual_left = 30;
    s.manual_top = 40;
    const SCREEN_RECT m = file_dialog_rect(s, 1024, 768);
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.width, 470);
    EXPECT_EQ(m.height, 340);
}
