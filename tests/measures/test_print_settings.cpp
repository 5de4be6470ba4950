/*
 * Takes the print settings through a real ini file: load a path, check or change the fields, save,
 * and load again to see what came through. Each test that touches the disk has a temporary folder
 * of its own, so a missing file, a hand-written one and a saved one can be told apart. A load has
 * to come before a save, since the load also supplies the defaults for keys the file lacks. The
 * last test replaces the global config folder and puts it back.
 */
#include "core/measures/CPrintSettings.h"

#include "core/base/data_folders.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drops one carriage return at the end of a line, so CRLF and LF files give the same result. Blank
// lines are kept, because the section check looks at the line before each header.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(PrintSettings, MissingFileGivesDefaults) {
    test::TempDir dir;
    CPrintSettings s;
    // Nothing has written this file in the fresh folder, so every value checked below must come
    // from the defaults.
    s.load((dir / "Print Settings.ini").string());
    EXPECT_DOUBLE_EQ(s.extra_top_margin, 0.05);
    EXPECT_DOUBLE_EQ(s.right_margin_body_adjustment, 0.01);
    EXPECT_EQ(s.page_bk_color, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(s.print_title, 1);
    EXPECT_EQ(s.display_header_on_page_1_only, 1);
    EXPECT_EQ(s.measures_per_line, 4);
    EXPECT_EQ(s.print_hash_marks, 0);
    EXPECT_EQ(s.hash_mark_type, 4);
    EXPECT_DOUBLE_EQ(s.hash_mark_height_modifier_quarter, 3.4);
    EXPECT_DOUBLE_EQ(s.hash_mark_width_16th, 0.013);
    EXPECT_DOUBLE_EQ(s.staff_height, 0.35);
    EXPECT_EQ(s.measure_number_display_type, 1);
    EXPECT_EQ(s.part_name_bk_color, RGB(0x00, 0x69, 0xB3));
    EXPECT_EQ(s.band_style_name_bk_color, RGB(0x65, 0x71, 0x99));
    EXPECT_EQ(s.drum_fill_mark_color, RGB(0x67, 0x67, 0xD4));
    EXPECT_DOUBLE_EQ(s.drum_fill_height_modifier, 8.0);
    EXPECT_EQ(s.m_show_time_sigs_on_every_line, 0);
    EXPECT_EQ(s.skip_page_number_on_page_1, 0);

    EXPECT_EQ(s.title_font.face_name, "Verdana");
    EXPECT_DOUBLE_EQ(s.title_font.font_point_size, 36);
    EXPECT_EQ(s.title_font.bold, 1);
    EXPECT_EQ(s.title_font.italic, 1);
    EXPECT_DOUBLE_EQ(s.title_font.bottom_margin, 0.05);
    EXPECT_EQ(s.measure_number_font.color, RGB(0x51, 0x51, 0x51));
    EXPECT_DOUBLE_EQ(s.chord_font.top_margin, 0.01);
    EXPECT_DOUBLE_EQ(s.chord_font.bottom_margin, 0.03);
    EXPECT_EQ(s.part_name_font.color, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_DOUBLE_EQ(s.band_style_font.bottom_margin, 0.025);
    EXPECT_DOUBLE_EQ(s.time_sig_font.font_point_size, 11.5);
    // This one reads the table of default fonts by its index constant, not one of the named font
    // members.
    EXPECT_EQ(s.default_fonts[CPrintSettings::FONT_INSTRUCTIONS].italic, 1);
}

TEST(PrintSettings, SaveWritesEveryKeySortedWithDefaults) {
    test::TempDir dir;
    const std::string path = (dir / "Print Settings.ini").string();
    CPrintSettings s;
    s.load(path);
    // A fatal check, as the rest of the test reads the file that this call has to create.
    ASSERT_TRUE(s.save(path));
    const auto lines = lines_of(test::read_file(path));

    int keys = 0;
    std::vector<std::string> sections;
    std::string prev_key;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty()) continue;
        if (l.front() == '[') {
            // Two characters less than the line, which drops both brackets: "[Body]" becomes
            // "Body".
            sections.push_back(l.substr(1, l.size() - 2));
            // A blank line has to stand before each header except one on the very first line,
            // which has nothing before it.
            if (i > 0) {
                EXPECT_TRUE(lines[i - 1].empty()) << l;
            }
            // Sorting starts anew in each section. The empty string is less than any key, so the
            // first key of a section passes.
            prev_key.clear();
            continue;
        }
        ++keys;
        const std::string key = l.substr(0, l.find('='));
        // Lower-cased copies are compared, so the order ignores case while the failure message
        // shows the key as written. The strict less-than also rejects the same key twice in one
        // section.
        std::string a = prev_key, b = key;
        for (auto* t : {&a, &b}) {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char may hold.
            for (auto& c : *t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_LT(a, b) << "keys out of order at " << key;
        prev_key = key;
    }
    // The sum, 164, is also the number of bindings that the round-trip test expects.
    EXPECT_EQ(keys, 68 + 96);
    const std::vector<std::string> expected_sections = {
        "Author Font", "Band Style Font", "Body",        "Chord Font",      "Comments Font",
        "Copyright Font", "Footer",       "Header",      "Instructions Font", "Measure Number Font",
        "Overall",     "Page Number Font", "Part Name Font", "Subtitle Font", "Time Sig Font",
        "Title Font"};
    EXPECT_EQ(sections, expected_sections);

    const std::string text = test::read_file(path);
    // Searched as plain substrings, so the blanks after 0.350000 and 11.500000 are part of what
    // must be found. Colours are written red first in lower-case hex: RGB(0x00, 0x69, 0xB3) gives
    // #0069b3.
    for (const char* line : {"part_name_bk_color=#0069b3", "staff_height=0.350000  ", "measures_per_line=4",
                             "face_name=Verdana", "font_point_size=11.500000 ", "page_bk_color=#ffffff"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(PrintSettings, RoundTripsChangedValues) {
    test::TempDir dir;
    const std::string path = (dir / "Print Settings.ini").string();
    {
        CPrintSettings s;
        s.load(path);
        s.measures_per_line = 6;
        s.staff_height = 0.5;
        s.staff_color = RGB(1, 2, 3);
        s.chord_font.face_name = "Serif Sans";
        s.chord_font.bold = 1;
        // 0.125 and the 0.5 above fit in the six decimals of the saved text, so they come back
        // without a rounding loss.
        s.comments_font.bottom_margin = 0.125;
        s.skip_page_number_on_page_1 = 1;
        ASSERT_TRUE(s.save(path));
    }
    // A new object, so the changed values can only have come from the file.
    CPrintSettings s;
    s.load(path);
    s.load(path);  // loading twice changes nothing
    EXPECT_EQ(s.measures_per_line, 6);
    EXPECT_DOUBLE_EQ(s.staff_height, 0.5);
    EXPECT_EQ(s.staff_color, RGB(1, 2, 3));
    EXPECT_EQ(s.chord_font.face_name, "Serif Sans");
    EXPECT_EQ(s.chord_font.bold, 1);
    // Not changed above: the other keys of a font with altered members keep their values.
    EXPECT_DOUBLE_EQ(s.chord_font.font_point_size, 11);
    EXPECT_DOUBLE_EQ(s.comments_font.bottom_margin, 0.125);
    EXPECT_EQ(s.skip_page_number_on_page_1, 1);
    // Still 164 after two loads, so the second load must not add the keys to the list again.
    EXPECT_EQ(s.bindings().size(), 68u + 96u);
}

TEST(PrintSettings, PartialAndMalformedValues) {
    test::TempDir dir;
    const std::string path = (dir / "Print Settings.ini").string();
    // Numbers are read up to the first character that does not fit, so 12abc gives 12 and 0.4in
    // gives 0.4. Blanks around a colour do no harm. The word white and the five-digit #00ff0 are
    // not valid colours, yet the load goes on to the keys after them.
    test::write_file(path,
                     "[Overall]\npage_bk_color=white\nfirst_measure=12abc\n"
                     "[Body]\nstaff_color= #00ff00 \nstaff_height=0.4in\nhash_mark_color=#00ff0\n"
                     "[Subtitle Font]\nbold=1\n");
    CPrintSettings s;
    s.load(path);
    EXPECT_EQ(s.page_bk_color, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(s.first_measure, 12);
    EXPECT_EQ(s.staff_color, RGB(0, 0xFF, 0));
    EXPECT_DOUBLE_EQ(s.staff_height, 0.4);
    EXPECT_EQ(s.hash_mark_color, RGB(0, 0, 0));
    // A font section with only one key keeps the other defaults of that font.
    EXPECT_EQ(s.subtitle_font.bold, 1);
    EXPECT_DOUBLE_EQ(s.subtitle_font.font_point_size, 18);
    EXPECT_EQ(s.subtitle_font.face_name, "Verdana");
    EXPECT_DOUBLE_EQ(s.subtitle_font.bottom_margin, 0.05);
}

TEST(PrintSettings, SaveReplacesFileWithoutLeftovers) {
    test::TempDir dir;
    const std::string path = (dir / "Print Settings.ini").string();
    // Holds a single key, so the 3 read back below shows that the old file was really in use
    // before it is replaced.
    test::write_file(path, "[Body]\nmeasures_per_line=3\n");
    CPrintSettings s;
    s.load(path);
    EXPECT_EQ(s.measures_per_line, 3);
    s.measures_per_line = 5;
    ASSERT_TRUE(s.save(path));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);  // the temporary file was renamed over the target
    CPrintSettings again;
    again.load(path);
    EXPECT_EQ(again.measures_per_line, 5);
}

TEST(PrintSettings, PathIsInTheConfigFolder) {
    // The folder is a global shared by the tests of this program, so it is restored at the end.
    // The check between is a non-fatal EXPECT, which lets the restore run even when it fails.
    const std::string saved = g_config_folder;
    g_config_folder = "/data/Config/";
    EXPECT_EQ(CPrintSettings::default_path(), "/data/Config/Print Settings.ini");
    g_config_folder = saved;
}
