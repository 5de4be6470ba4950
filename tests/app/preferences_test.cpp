// What the Preferences dialog does without a window: the change record and when a
// restart is needed, the page tree, the option fields' ranges, the font size text,
// folder texts, the folder reset and the recording buffer in 64 bits.
#include "core/app/preferences.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

class Preferences : public ::testing::Test {
protected:
    void SetUp() override { saved = g_settings_values; }
    void TearDown() override { g_settings_values = saved; }
    SETTINGS_VALUES saved;
};

const PREF_FIELD& field(int page, int id) {
    const PREF_FIELDS f = pref_fields_of(page);
    for (int i = 0; i < f.count; ++i)
        if (f.fields[i].id == id) return f.fields[i];
    throw std::runtime_error("no field " + std::to_string(id));
}

TEST_F(Preferences, ViewsReadTheNineFlagsInOrderFromTheFirst) {
    PREFERENCES_CHANGES c;
    EXPECT_FALSE(c.any());
    c.midi_changed = 1;
    c.transport_changed = 1;
    const std::int32_t* f = c.flags();
    EXPECT_EQ(f[4], 1);
    EXPECT_EQ(f[8], 1);
    EXPECT_EQ(f[0] + f[1] + f[2] + f[3] + f[5] + f[6] + f[7], 0);
    EXPECT_FALSE(c.needs_restart());
    c.timer_changed = 1;
    EXPECT_TRUE(c.needs_restart());
    c.clear();
    EXPECT_FALSE(c.any());
}

TEST_F(Preferences, ApplyingRaisesOnlyTheFlagsOfRealChanges) {
    const PREFS_WATCHED kept = watched_settings();
    PREFERENCES_CHANGES c;
    for (int page = 0; page < PREFS_PAGE_COUNT; ++page) raise_applied_flag(page, kept, c);
    // Every page applied with nothing changed: the watched pages raise nothing, the
    // Chord Preview Settings and Measures View pages have no flag.
    EXPECT_EQ(c.recording_buffer_changed + c.undo_memory_changed + c.timer_changed, 0);
    EXPECT_EQ(c.tracks_colors_changed + c.tracks_page_applied + c.measures_colors_changed + c.folders_changed +
                  c.midi_changed + c.transport_changed,
              6);

    // A size typed and typed back is no change; the timer's interval or resolution is.
    c.clear();
    g_settings_values.sequencer_timer_resolution += 1;
    g_settings_values.undo_max_kilobytes += 1;
    raise_applied_flag(PREFS_RECORDING, kept, c);
    raise_applied_flag(PREFS_SEQUENCER, kept, c);
    raise_applied_flag(PREFS_UNDO, kept, c);
    EXPECT_EQ(c.recording_buffer_changed, 0);
    EXPECT_EQ(c.timer_changed, 1);
    EXPECT_EQ(c.undo_memory_changed, 1);
    EXPECT_TRUE(c.needs_restart());
}

TEST_F(Preferences, TheTreeHasElevenPagesWithTheColorsPagesUnderTheirViews) {
    std::set<int> templates, contexts;
    for (const PREFS_PAGE_INFO& p : PREFS_PAGES) {
        templates.insert(p.template_id);
        contexts.insert(p.help_context);
        EXPECT_LT(p.parent, static_cast<int>(&p - PREFS_PAGES));   // parents come first
    }
    EXPECT_EQ(templates.size(), 11u);
    EXPECT_EQ(*contexts.begin(), 435);
    EXPECT_EQ(*contexts.rbegin(), 445);
    EXPECT_STREQ(PREFS_PAGES[0].caption, "Chord Preview Settings");
    EXPECT_STREQ(PREFS_PAGES[PREFS_MEASURES_COLORS].caption, "Colors");
    EXPECT_STREQ(PREFS_PAGES[PREFS_PAGES[PREFS_MEASURES_COLORS].parent].caption, "Measures View");
    EXPECT_STREQ(PREFS_PAGES[PREFS_PAGES[PREFS_TRACKS_COLORS].parent].caption, "Tracks");
    EXPECT_STREQ(PREFS_PAGES[PREFS_TRANSPORT].caption, "Transport");
}

TEST_F(Preferences, FieldsClampToTheirRanges) {
    g_settings_values.measures_view_max_measures_per_line = 12;
    struct Row {
        int page, id;
        std::int64_t typed, stored;
    } rows[] = {
        {PREFS_SEQUENCER, 5854, 0, 0},        // bender range 0 stays
        {PREFS_SEQUENCER, 5854, 30, 24},
        {PREFS_SEQUENCER, 5863, 0, 1},        // timer resolution
        {PREFS_SEQUENCER, 5862, 5000, 1000},
        {PREFS_MIDI, 5850, -200, -128},       // transpose is a signed byte
        {PREFS_MEASURES_VIEW, 5840, 0, 1},    // measures per line
        {PREFS_MEASURES_VIEW, 5840, 40, 12},
        {PREFS_RECORDING, 5853, 2097152, RECORDING_BUFFER_MAX_KB},
        {PREFS_RECORDING, 5853, 0, RECORDING_BUFFER_MIN_KB},
        {PREFS_UNDO, 5911, 8LL * 1024 * 1024, UNDO_MEMORY_MAX_KB},
        {PREFS_TRACKS, 5887, 2, 5},           // row height
        {PREFS_TRACKS, 5868, 7, 1},           // a check box stores 0 or 1
    };
    for (const Row& r : rows) EXPECT_EQ(clamp_pref_field(field(r.page, r.id), r.typed), r.stored) << r.id << " " << r.typed;

    // Put and get move every field in table order.
    const PREF_FIELDS seq = pref_fields_of(PREFS_SEQUENCER);
    std::vector<std::int64_t> shown = read_pref_fields(seq);
    ASSERT_EQ(shown.size(), 10u);
    shown[7] = 30;   // bender range
    store_pref_fields(seq, shown);
    EXPECT_EQ(g_settings_values.sequencer_default_bender_range_for_reset_controllers, 24);
}

TEST_F(Preferences, RecordingBufferRecordsNeverWrapToNothing) {
    struct Row {
        std::int64_t kilobytes;
        std::uint32_t records;
    } rows[] = {
        {512, 512 * 64},
        {2097152, RECORDING_BUFFER_MAX_KB * 64u},   // 32 bits would still fit, but it is over 1 GB
        {4194304, RECORDING_BUFFER_MAX_KB * 64u},   // 2^32 bytes: 0 records in 32 bits
        {-1, RECORDING_BUFFER_MIN_KB * 64u},        // about 4 GB as unsigned
        {0, RECORDING_BUFFER_MIN_KB * 64u},
    };
    for (const Row& r : rows)
        EXPECT_EQ(recording_buffer_records(clamp_recording_buffer_kb(r.kilobytes)), r.records) << r.kilobytes;
}

TEST_F(Preferences, FontSizeShowsOneDecimalAndKeepsTheOldSizeForAnythingElse) {
    EXPECT_EQ(format_font_size(85), "8.5");
    EXPECT_EQ(format_font_size(80), "8.0");
    struct Row {
        const char* text;
        std::int32_t stored;
    } rows[] = {{"9.25", 92}, {"8", 80}, {" 10.5 ", 105}, {"abc", 85}, {"", 85}, {"9x", 85}, {"1", 60}, {"500", 720}};
    for (const Row& r : rows) EXPECT_EQ(parse_font_size(r.text, 85), r.stored) << r.text;
}

TEST_F(Preferences, FolderTextsKeepTheirCaseAndGainASeparator) {
    EXPECT_EQ(folder_setting_from_text("/home/u/Music/Rock"), "/home/u/Music/Rock/");
    EXPECT_EQ(folder_setting_from_text("/home/u/Music/Rock/"), "/home/u/Music/Rock/");
    EXPECT_EQ(folder_setting_from_text("C:\\Music"), "C:/Music/");
    EXPECT_EQ(bitmap_setting_from_path("/x/Bitmaps/transport_background_red.bmp"), "transport_background_red.bmp");

    g_song_folder = "/kept/";
    reset_folder_settings("/root/");
    EXPECT_EQ(g_settings_values.song_path, "/root/Songs/");
    EXPECT_EQ(g_settings_values.musician_style_path, "/root/Musicians/");
    EXPECT_EQ(g_settings_values.song_template_path, "/root/Templates/");
    EXPECT_EQ(g_song_folder, "/kept/");   // the remembered folders stay
    // Only rows 1-8 have a remembered folder.
    for (int r = 0; r < FOLDER_ROW_COUNT; ++r) EXPECT_EQ(FOLDER_ROWS[r].remembered != nullptr, r < 8) << r;
}

}  // namespace
