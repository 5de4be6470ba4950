/*
 * Checks that the colours of the measures and tracks schemes survive a round trip through a file.
 * The tests paint known values into g_settings_values, the global that the export functions write
 * from and the import functions write into, then export, disturb the settings, import and compare.
 * Because that global is shared between tests, the fixture reloads the settings before each of
 * them. The remaining cases cover files that hold only some of the keys, files that hold none, a
 * saved settings file used as a scheme, and the naming of exported files.
 */
#include "core/base/CAppSettings.h"
#include "core/base/CMeasuresColorScheme.h"
#include "core/base/CTracksColorScheme.h"
#include "core/base/color_scheme_files.h"
#include "core/base/program_folder.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Gives each test its own directory and freshly loaded settings, so colours painted by one test
// can't leak into the next through g_settings_values.
class ColorScheme : public ::testing::Test {
protected:
    // No "none.ini" is created in the directory, so this load leaves the settings at their
    // defaults. The #fffffc background expected in the settings-file test comes from here.
    void SetUp() override { settings.load((dir / "none.ini").string()); }

    // Gives every colour setting of a scheme a distinct value.
    template <class Scheme>
    static void paint_settings(unsigned seed) {
        // The seed tells paintings apart and the index tells colours apart: with seed 0x40, index
        // 2 gives RGB(0x40, 14, 253), written as #400efd. At the highest index used here, i * 7
        // still fits in a byte.
        for (int i = 0; i < Scheme::COLOR_COUNT; ++i) *Scheme::setting_address(i) = RGB(seed, i * 7, 255 - i);
    }

    test::TempDir dir;
    CAppSettings settings;
};

// Splits at \n only, so the \r of a CRLF line end stays on the line and the tests can see it. A
// final line end adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ColorScheme, MeasuresExportWritesBothSectionsAndImportRestoresAllColours) {
    paint_settings<CMeasuresColorScheme>(0x40);
    // A full copy, because the second painting and the import both overwrite the global in place.
    SETTINGS_VALUES before = g_settings_values;
    const std::string path = (dir / "chords.exp").string();
    export_measures_color_scheme(path);

    const auto lines = lines_of(test::read_file(path));
    // 25 lines: a header, 21 sorted keys, an empty line, the second header and its single key.
    ASSERT_EQ(lines.size(), 1u + 21u + 1u + 1u + 1u);
    EXPECT_EQ(lines[0], "[Measures]\r");
    EXPECT_EQ(lines[1], "measure_chord_color=#400efd\r");  // sorted: "chord_color" before "chord_cursor"
    EXPECT_EQ(lines[22], "\r");
    EXPECT_EQ(lines[23], "[Measures View]\r");
    EXPECT_EQ(lines[24], "measures_view_background_color=#4000ff\r");

    // Change every scheme colour and the two toolbar colours that no scheme carries.
    paint_settings<CMeasuresColorScheme>(0x99);
    g_settings_values.measures_view_toolbar_chord_position_background_color = RGB(1, 1, 1);
    g_settings_values.measures_view_toolbar_chord_position_text_color = RGB(2, 2, 2);
    EXPECT_TRUE(import_measures_color_scheme(path));
    for (int i = 0; i < CMeasuresColorScheme::COLOR_COUNT; ++i) {
        // setting_address points into g_settings_values, so the byte distance from its start finds
        // the same field in the copy taken before. This avoids a second list of the fields, which
        // would have to be kept in step.
        const auto offset = reinterpret_cast<const char*>(CMeasuresColorScheme::setting_address(i)) -
                            reinterpret_cast<const char*>(&g_settings_values);
        EXPECT_EQ(*CMeasuresColorScheme::setting_address(i),
                  *reinterpret_cast<const COLORREF*>(reinterpret_cast<const char*>(&before) + offset))
            << i;
    }
    EXPECT_EQ(g_settings_values.measures_view_toolbar_chord_position_background_color, RGB(1, 1, 1));
    EXPECT_EQ(g_settings_values.measures_view_toolbar_chord_position_text_color, RGB(2, 2, 2));
}

TEST_F(ColorScheme, MissingKeysAndBadValuesTakeTheSchemeDefaults) {
    paint_settings<CMeasuresColorScheme>(0x11);
    const std::string path = (dir / "partial.exp").string();
    // The lines end in a bare \n, which the import has to read as well as the \r\n that the export
    // writes.
    test::write_file(path, "[Measures]\nmeasure_staff_color=#0a0b0c\nmeasure_chord_color=blue\n"
                           "[Other]\nmeasure_recording_color=#ffffff\n");
    import_measures_color_scheme(path);
    // The scheme's own background default, not the one of "Settings.ini" (#fffffc).
    EXPECT_EQ(g_settings_values.measures_view_background_color, RGB(0xff, 0xff, 0xf5));
    EXPECT_EQ(g_settings_values.measure_staff_color, RGB(0x0a, 0x0b, 0x0c));
    // A key that is present but isn't a #rrggbb value ends up black; neither the painted colour
    // nor an error comes out of it.
    EXPECT_EQ(g_settings_values.measure_chord_color, RGB(0, 0, 0));
    // The #ffffff given under [Other] must not count: a key belongs to its section, so this colour
    // is handled as missing.
    EXPECT_EQ(g_settings_values.measure_recording_color, RGB(0xd7, 0x18, 0x18));

}

TEST_F(ColorScheme, AFileWithoutTheSchemesKeysChangesNothing) {
    // Taking such a file would set every colour to its scheme default.
    paint_settings<CTracksColorScheme>(0x22);
    // The seeds differ, 0x22 and 0x23, so a value written into the wrong scheme would show in the
    // loops below.
    paint_settings<CMeasuresColorScheme>(0x23);
    const SETTINGS_VALUES before = g_settings_values;
    const std::string text_file = (dir / "notes.exp").string();
    test::write_file(text_file, "just some text\n[Other]\nkey=1\n");
    // A directory carrying the scheme extension: the path exists but can't be read as a file,
    // which differs from both the missing file and the text without keys.
    const std::string unreadable = (dir / "folder.exp").string();
    std::filesystem::create_directory(unreadable);
    for (const std::string& path : {(dir / "no such file.exp").string(), text_file, unreadable}) {
        EXPECT_FALSE(import_tracks_color_scheme(path)) << path;
        EXPECT_FALSE(import_measures_color_scheme(path)) << path;
    }
    for (int i = 0; i < CTracksColorScheme::COLOR_COUNT; ++i)
        EXPECT_EQ(*CTracksColorScheme::setting_address(i), RGB(0x22, i * 7, 255 - i)) << i;
    for (int i = 0; i < CMeasuresColorScheme::COLOR_COUNT; ++i)
        EXPECT_EQ(*CMeasuresColorScheme::setting_address(i), RGB(0x23, i * 7, 255 - i)) << i;
    EXPECT_EQ(g_settings_values.tracks_view_background_color, before.tracks_view_background_color);
}

TEST_F(ColorScheme, TracksExportHoldsOneSortedSectionAndReadsBack) {
    paint_settings<CTracksColorScheme>(0x55);
    const std::string path = (dir / "tracks.exp").string();
    export_tracks_color_scheme(path);
    const auto lines = lines_of(test::read_file(path));
    // One header and 27 keys, with no empty line or second section.
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], "[Tracks View]\r");
    EXPECT_TRUE(std::is_sorted(lines.begin() + 1, lines.end()));

    CTracksColorScheme scheme;
    // Reads the colours through the scheme class instead of the import function. get_colors() must
    // use the same index order as setting_address() for the comparison to hold.
    scheme.load(path);
    for (int i = 0; i < CTracksColorScheme::COLOR_COUNT; ++i)
        EXPECT_EQ(CTracksColorScheme::get_colors()[i], RGB(0x55, i * 7, 255 - i)) << i;
}

TEST_F(ColorScheme, ACopyOfTheSettingsFileImportsAsEitherScheme) {
    g_settings_values.measure_playback_color = RGB(3, 4, 5);
    g_settings_values.tracks_view_grid_color = RGB(6, 7, 8);
    const std::string path = (dir / "Settings.ini").string();
    // Saved before the colours are zeroed and the file name is changed, so the file holds the
    // values the imports should bring back.
    settings.save(path);
    g_settings_values.measure_playback_color = 0;
    g_settings_values.tracks_view_grid_color = 0;
    g_settings_values.song_default_filename = "unchanged";

    EXPECT_TRUE(import_measures_color_scheme(path));
    EXPECT_TRUE(import_tracks_color_scheme(path));
    EXPECT_EQ(g_settings_values.measure_playback_color, RGB(3, 4, 5));
    EXPECT_EQ(g_settings_values.tracks_view_grid_color, RGB(6, 7, 8));
    // #fffffc proves that the value was read from the file: had the key been missed, the scheme's
    // own default #fffff5 would stand here.
    EXPECT_EQ(g_settings_values.measures_view_background_color, RGB(0xff, 0xff, 0xfc));
    // An import takes only colours, even from a file that holds the other settings too.
    EXPECT_EQ(g_settings_values.song_default_filename, "unchanged");
}

TEST(ColorSchemePath, ExportedFilesCarryTheExtensionTheImportFilterLists) {
    struct Row {
        const char* chosen;
        const char* path;
    } rows[] = {
        {"/x/mine", "/x/mine.exp"},
        {"/x/mine.exp", "/x/mine.exp"},
        {"/x/mine.colors", "/x/mine.colors"},
        {"/x.d/mine", "/x.d/mine.exp"},
    };
    // The extension is added only if the last path component has none: "/x/mine.colors" is kept,
    // while the dot in the folder "/x.d" doesn't count.
    for (const Row& r : rows) EXPECT_EQ(color_scheme_export_path(r.chosen), r.path) << r.chosen;
    EXPECT_EQ(std::string(COLOR_SCHEME_FILTER), "Exported Settings (*.exp)|*.exp||");
    EXPECT_NE(std::string(COLOR_SCHEME_FILTER).find(std::string("*.") + COLOR_SCHEME_EXTENSION), std::string::npos);
}

}  // namespace
