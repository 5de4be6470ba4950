/*
 * Holds the tables behind the preferences pages and the code that moves values between them and
 * g_settings_values. Rows name their setting by member pointer, so the same few functions read,
 * limit and store the options of different pages. A page is applied in a fixed order:
 * watched_settings takes a copy, store_pref_fields writes the limited values, and
 * raise_applied_flag compares the two and marks what changed. Further down come conversions for
 * font sizes, folders and pictures, and the rows of the colour pages.
 */
#include "core/app/preferences.h"

#include "core/base/data_folders.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int g_last_preferences_page = 0;

// Each flag is named here, whereas any() walks FLAG_COUNT values. A new flag has to be added to
// this list too, or any() would go on reporting it after a clear.
void PREFERENCES_CHANGES::clear() {
    tracks_colors_changed = tracks_page_applied = measures_colors_changed = folders_changed = midi_changed = 0;
    undo_memory_changed = timer_changed = recording_buffer_changed = transport_changed = 0;
}

bool PREFERENCES_CHANGES::any() const {
    const std::int32_t* f = flags();
    return std::any_of(f, f + FLAG_COUNT, [](std::int32_t v) { return v != 0; });
}

// The second value is -1 or the page this one belongs to. It tells the two pages called "Colors"
// apart, so a name alone does not identify a page.
const PREFS_PAGE_INFO PREFS_PAGES[PREFS_PAGE_COUNT] = {
    {"Chord Preview Settings", -1, 553, 435},
    {"Folders", -1, 555, 436},
    {"Measures View", -1, 557, 437},
    {"Colors", PREFS_MEASURES_VIEW, 556, 438},
    {"MIDI", -1, 558, 439},
    {"Recording", -1, 559, 440},
    {"Sequencer", -1, 560, 441},
    {"Tracks", -1, 562, 442},
    {"Colors", PREFS_TRACKS, 561, 443},
    {"Transport", -1, 563, 444},
    {"Undo", -1, 564, 445},
};

// ---- option fields --------------------------------------------------------------------

namespace {

using V = SETTINGS_VALUES;

// The last row takes its upper limit from another setting: when
// measures_view_max_measures_per_line is 8, an entry of 12 is stored as 8.
const PREF_FIELD MEASURES_VIEW_FIELDS[] = {
    {5841, PREF_CHECK, &V::measures_view_preview_chords_active},
    {5842, PREF_CHECK, &V::measures_view_set_progression_to_keep_on_chord_edits},
    {5813, PREF_CHECK, &V::measures_view_allow_chord_entry_with_shift_key},
    {5814, PREF_CHECK, &V::measures_view_delete_band_styles_from_style_editor},
    {5840, PREF_VALUE, &V::measures_view_default_measures_per_line, PREF_TYPE_CLOCKS, 1, INT_MAX,
     &V::measures_view_max_measures_per_line},
};

// Transpose and velocity offset may be negative; their type confines them to -128..127.
const PREF_FIELD MIDI_FIELDS[] = {
    {5846, PREF_CHECK, &V::enable_midi_thru},
    {5850, PREF_VALUE, &V::midi_input_transpose, PREF_TYPE_CHAR},
    {5851, PREF_VALUE, &V::midi_input_velocity_offset, PREF_TYPE_CHAR},
    {5845, PREF_CHECK, &V::enable_midi_clock},
};

// Uses the same two limits as clamp_recording_buffer_kb, so a value accepted on the page is not
// altered by recording_buffer_records.
const PREF_FIELD RECORDING_FIELDS[] = {
    {5853, PREF_VALUE, &V::recording_buffer_size, PREF_TYPE_CLOCKS, RECORDING_BUFFER_MIN_KB, RECORDING_BUFFER_MAX_KB},
};

// The two timer values start at 1, so an entry of 0 is stored as 1. The delay has no limits in its
// row, but its type keeps it from going negative.
const PREF_FIELD SEQUENCER_FIELDS[] = {
    {5857, PREF_VALUE, &V::sequencer_delay_before_playback, PREF_TYPE_CLOCKS},
    {5860, PREF_CHECK, &V::sequencer_send_tracks_midi_data_on_stop},
    {5859, PREF_CHECK, &V::sequencer_reset_controllers_on_stop},
    {5855, PREF_CHECK, &V::sequencer_center_bender_in_reset_controllers},
    {5856, PREF_CHECK, &V::sequencer_center_mod_wheel_in_reset_controllers},
    {5861, PREF_CHECK, &V::sequencer_send_reset_all_controllers_message_in_reset_controllers},
    {5858, PREF_CHECK, &V::sequencer_reset_bender_range_in_reset_controllers},
    {5854, PREF_VALUE, &V::sequencer_default_bender_range_for_reset_controllers, PREF_TYPE_CLOCKS, 0, 24},
    {5863, PREF_VALUE, &V::sequencer_timer_resolution, PREF_TYPE_CLOCKS, 1, 1000},
    {5862, PREF_VALUE, &V::sequencer_timer_interval, PREF_TYPE_CLOCKS, 1, 1000},
};

// Row heights below 5 are raised to 5.
const PREF_FIELD TRACKS_FIELDS[] = {
    {5868, PREF_CHECK, &V::disable_track_leds},
    {5888, PREF_CHECK, &V::tracks_send_midi_bank_changes},
    {5892, PREF_CHECK, &V::tracks_send_midi_patch_changes},
    {5891, PREF_CHECK, &V::tracks_send_midi_pan_changes},
    {5890, PREF_CHECK, &V::tracks_send_midi_level_changes},
    {5893, PREF_CHECK, &V::tracks_send_midi_reverb_changes},
    {5889, PREF_CHECK, &V::tracks_send_midi_chorus_changes},
    {5887, PREF_VALUE, &V::tracks_view_default_row_height, PREF_TYPE_INT, 5, 65535},
};

// Zero is an allowed amount here, unlike for the timer values of the sequencer page.
const PREF_FIELD UNDO_FIELDS[] = {
    {5911, PREF_VALUE, &V::undo_max_kilobytes, PREF_TYPE_CLOCKS, 0, UNDO_MEMORY_MAX_KB},
};

// Takes the row count from the array type, so a row can be added to a table without a count to
// keep in step.
template <std::size_t N>
PREF_FIELDS fields(const PREF_FIELD (&table)[N]) {
    return {table, static_cast<int>(N)};
}

}  // namespace

// The result points into the static tables above and stays valid for the whole run. A page without
// such a table gets an empty result, for which reading and storing do nothing.
PREF_FIELDS pref_fields_of(int page) {
    switch (page) {
        case PREFS_MEASURES_VIEW: return fields(MEASURES_VIEW_FIELDS);
        case PREFS_MIDI: return fields(MIDI_FIELDS);
        case PREFS_RECORDING: return fields(RECORDING_FIELDS);
        case PREFS_SEQUENCER: return fields(SEQUENCER_FIELDS);
        case PREFS_TRACKS: return fields(TRACKS_FIELDS);
        case PREFS_UNDO: return fields(UNDO_FIELDS);
        default: return {};
    }
}

// Narrows in three steps: the range of the type, then the row's own limits, then the setting named
// by max_setting. For the default measures per line this gives 0..INT_MAX, then 1..INT_MAX, then
// 1..8 when that setting is 8.
void pref_field_range(const PREF_FIELD& field, int& min, int& max) {
    if (field.kind == PREF_CHECK) {
        min = 0;
        max = 1;
        return;
    }
    switch (field.value_type) {
        case PREF_TYPE_CHAR: min = -128, max = 127; break;
        case PREF_TYPE_CLOCKS: min = 0, max = INT_MAX; break;
        default: min = INT_MIN, max = INT_MAX; break;
    }
    // A row whose min lies above its max has no limits of its own, and the type's range stands.
    if (field.min <= field.max) {
        min = std::max(min, field.min);
        max = std::min(max, field.max);
    }
    // The maximum is held at min or above: if the other setting were 0, the range would be 1..1.
    // Without this, clamp_pref_field would hand std::clamp limits in the wrong order.
    if (field.max_setting) max = std::max(min, std::min(max, g_settings_values.*field.max_setting));
}

// Takes 64 bits so that an entry too large for an int is limited and not wrapped: 3000000000
// becomes INT_MAX in a field of type PREF_TYPE_CLOCKS without a lower limit. A check field turns
// any value other than 0 into 1.
std::int32_t clamp_pref_field(const PREF_FIELD& field, std::int64_t value) {
    int min = 0, max = 0;
    pref_field_range(field, min, max);
    if (field.kind == PREF_CHECK) return value != 0 ? 1 : 0;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, min, max));
}

// The values come in table order, and store_pref_fields matches them by that index, so both calls
// need the same field list.
std::vector<std::int64_t> read_pref_fields(const PREF_FIELDS& f) {
    std::vector<std::int64_t> shown;
    for (int i = 0; i < f.count; ++i) shown.push_back(g_settings_values.*f.fields[i].setting);
    return shown;
}

// When fewer values than fields arrive, the remaining settings keep what they had. Extra values
// are ignored.
void store_pref_fields(const PREF_FIELDS& f, const std::vector<std::int64_t>& shown) {
    for (int i = 0; i < f.count && i < static_cast<int>(shown.size()); ++i)
        g_settings_values.*f.fields[i].setting = clamp_pref_field(f.fields[i], shown[i]);
}

// Has to be called before the page is stored; taken afterwards, the copy would equal the new
// settings and raise_applied_flag would see no change.
PREFS_WATCHED watched_settings() {
    const SETTINGS_VALUES& s = g_settings_values;
    return {s.recording_buffer_size, s.undo_max_kilobytes, s.sequencer_timer_interval, s.sequencer_timer_resolution};
}

// Call after storing. Most pages raise their flag on every apply, while recording, sequencer and
// undo do so only when a watched value differs from the copy. Flags are only ever set here, so
// several applied pages add up until clear().
void raise_applied_flag(int page, const PREFS_WATCHED& kept, PREFERENCES_CHANGES& changes) {
    const SETTINGS_VALUES& s = g_settings_values;
    switch (page) {
        case PREFS_FOLDERS: changes.folders_changed = 1; break;
        case PREFS_MEASURES_COLORS: changes.measures_colors_changed = 1; break;
        case PREFS_MIDI: changes.midi_changed = 1; break;
        case PREFS_RECORDING:
            if (s.recording_buffer_size != kept.recording_buffer_size) changes.recording_buffer_changed = 1;
            break;
        case PREFS_SEQUENCER:
            // Either value alone is enough, as both share one flag.
            if (s.sequencer_timer_interval != kept.sequencer_timer_interval ||
                s.sequencer_timer_resolution != kept.sequencer_timer_resolution)
                changes.timer_changed = 1;
            break;
        case PREFS_TRACKS: changes.tracks_page_applied = 1; break;
        case PREFS_TRACKS_COLORS: changes.tracks_colors_changed = 1; break;
        case PREFS_TRANSPORT: changes.transport_changed = 1; break;
        case PREFS_UNDO:
            if (s.undo_max_kilobytes != kept.undo_max_kilobytes) changes.undo_memory_changed = 1;
            break;
        default: break;
    }
}

// ---- memory and font sizes --------------------------------------------------------------

std::int32_t clamp_recording_buffer_kb(std::int64_t kilobytes) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(kilobytes, RECORDING_BUFFER_MIN_KB, RECORDING_BUFFER_MAX_KB));
}

// Each kilobyte gives 64 records, so 1024 kilobytes would give 65536 if the limits allow that
// size. The product is formed in 64 bits, which keeps it from overflowing before the division.
std::uint32_t recording_buffer_records(std::int32_t kilobytes) {
    return static_cast<std::uint32_t>(std::int64_t{clamp_recording_buffer_kb(kilobytes)} * 1024 / 16);
}

// Sizes are kept in tenths of a point: 105 is shown as "10.5". The decimal sign follows the C
// locale, as it does for strtod in parse_font_size, so the text can be read back.
std::string format_font_size(std::int32_t times_10) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", times_10 / 10.0);
    return text;
}

// Keeps the old size unless the whole text is a number, apart from blanks around it: "10.5 " gives
// 105, while "12pt" and an empty text change nothing.
std::int32_t parse_font_size(const std::string& text, std::int32_t old_times_10) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double points = std::strtod(begin, &end);
    if (end == begin) return old_times_10;
    while (*end == ' ' || *end == '\t') ++end;
    // The second test catches NaN, which strtod accepts as a number. It would pass through
    // std::clamp, and its conversion to an integer is undefined.
    if (*end != '\0' || points != points) return old_times_10;
    // Limited while still a double, so a huge number or infinity cannot overflow the conversion
    // below. That conversion cuts off further digits: 10.57 gives 105 when it lies within the
    // limits.
    const double times_10 = std::clamp(points * 10.0, double(TRACKS_FONT_MIN_TIMES_10), double(TRACKS_FONT_MAX_TIMES_10));
    return static_cast<std::int32_t>(times_10);
}

// ---- folders and pictures ---------------------------------------------------------------

const FOLDER_ROW FOLDER_ROWS[FOLDER_ROW_COUNT] = {
    {"Songs:", 5809, 5800, &V::song_path, "Choose songs folder", &g_song_folder, "Songs"},
    {"Band styles:", 5792, 5793, &V::band_style_path, "Choose band style folder", &g_band_style_folder, "Band Styles"},
    {"Drum styles:", 5803, 5795, &V::drum_style_path, "Choose drum style folder", &g_drum_style_folder, "Drum Styles"},
    {"Musician styles:", 5805, 5797, &V::musician_style_path, "Choose musician style folder", &g_musician_style_folder,
     "Musicians"},
    {"Grooves:", 5804, 5796, &V::groove_style_path, "Choose grooves folder", &g_groove_style_folder, "Grooves"},
    {"Transitions:", 5811, 5802, &V::trans_style_path, "Choose transitions folder", &g_transition_style_folder,
     "Transitions"},
    {"Riffs:", 5808, 5799, &V::riff_path, "Choose riffs folder", &g_riff_folder, "Riffs"},
    {"Chord voicings:", 5812, 5794, &V::voicing_table_path, "Choose chord voicings folder", &g_voicing_table_folder,
     "Chord Voicings"},
    {"Progression styles:", 5806, 5798, &V::progression_style_path, "Choose progression style folder", nullptr,
     "Progression Styles"},
    {"Templates", 5810, 5801, &V::song_template_path, "Choose templates folder", nullptr, "Templates"},
};

// Brings a folder to the stored form with forward slashes and one at the end. "D:\Songs" becomes
// "D:/Songs/", and a text that already ends in either kind of slash gets no second one.
std::string folder_setting_from_text(const std::string& text) {
    std::string folder = text;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// data_root must end in a slash, because the name is attached directly: "/data/" and "Songs" give
// "/data/Songs/". Only the settings change; the folder variables that some rows point to are not
// updated here.
void reset_folder_settings(const std::string& data_root) {
    for (const FOLDER_ROW& row : FOLDER_ROWS) g_settings_values.*row.setting = data_root + row.reset_name + "/";
}

const TRANSPORT_ROW TRANSPORT_ROWS[TRANSPORT_ROW_COUNT] = {
    {"Transport background image:", 5902, 5904, &V::transport_background_bmp_fn},
    {"Transport LED font image:", 5908, 5906, &V::transport_led_font_bmp_fn},
    {"Transport background blank metal image:", 5903, 5905, &V::transport_background_blank_metal_bmp_fn},
    {"Transport background right end image:", 5909, 5907, &V::transport_background_right_end_bmp_fn},
};

// Keeps the file name and drops the folder: "D:\art\led.bmp" becomes "led.bmp". The backslashes
// are replaced first, since std::filesystem treats them as separators only on Windows. A path
// ending in a slash gives an empty name.
std::string bitmap_setting_from_path(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return std::filesystem::path(p).filename().string();
}

// ---- colours ------------------------------------------------------------------------------

const COLOR_ROW MEASURES_COLOR_ROWS[MEASURES_COLOR_ROW_COUNT] = {
    {5815, "Background", &V::measures_view_background_color},
    {5831, "Staff", &V::measure_staff_color},
    {5816, "Chords", &V::measure_chord_color},
    {5817, "Chord cursor background", &V::measure_chord_cursor_background_color},
    {5818, "Chord cursor text", &V::measure_chord_cursor_text_color},
    {5836, "Time signature", &V::measure_time_sig_text_color},
    {5837, "Time sig beginning of line", &V::measure_time_sig_beginning_of_line_text_color},
    {5835, "Tick marks", &V::measure_tick_mark_color},
    {5823, "Measure number", &V::measure_number_color},
    {5829, "Measure number in punch", &V::measure_number_color_punch},
    {5827, "Partial lines", &V::measure_partial_line_color},
    {5828, "Playback color", &V::measure_playback_color},
    {5830, "Recording color", &V::measure_recording_color},
    {5832, "Style name background", &V::measure_style_name_background_color},
    {5833, "Style name border", &V::measure_style_name_outline_color},
    {5834, "Style name text", &V::measure_style_name_text_color},
    {5821, "Comments text", &V::measure_comment_text_color},
    {5824, "Part name background", &V::measure_part_name_background_color},
    {5825, "Part name border", &V::measure_part_name_outline_color},
    {5826, "Part name text", &V::measure_part_name_text_color},
    {5814, "Active drum fills", &V::measure_drum_fill_active_color},
    {5822, "Inactive drum fills", &V::measure_drum_fill_inactive_color},
    {5820, "Chord position text", &V::measures_view_toolbar_chord_position_text_color},
    {5819, "Chord position background", &V::measures_view_toolbar_chord_position_background_color},
};

// The numbers do not rise with the rows, so a row cannot be worked out from its number and has to
// be looked up. Each row carries its own member pointer, which lets rows be reordered without
// affecting which colour they edit.
const COLOR_ROW TRACKS_COLOR_ROWS[TRACKS_COLOR_ROW_COUNT] = {
    {5864, "Background", &V::tracks_view_background_color},
    {5898, "Text", &V::tracks_view_text_color},
    {5873, "Inactive text", &V::tracks_view_inactive_text_color},
    {5871, "Grid lines", &V::tracks_view_grid_color},
    {5874, "Level foreground", &V::tracks_view_level_slider_complete_color},
    {5875, "Level background", &V::tracks_view_level_slider_incomplete_color},
    {5876, "Level text", &V::tracks_view_level_slider_text_color},
    {5899, "Velocity foreground", &V::tracks_view_velocity_slider_complete_color},
    {5900, "Velocity background", &V::tracks_view_velocity_slider_incomplete_color},
    {5901, "Velocity text", &V::tracks_view_velocity_slider_text_color},
    {5881, "Pan foreground", &V::tracks_view_pan_slider_complete_color},
    {5882, "Pan background", &V::tracks_view_pan_slider_incomplete_color},
    {5883, "Pan text", &V::tracks_view_pan_slider_text_color},
    {5884, "Reverb foreground", &V::tracks_view_reverb_slider_complete_color},
    {5885, "Reverb background", &V::tracks_view_reverb_slider_incomplete_color},
    {5886, "Reverb text", &V::tracks_view_reverb_slider_text_color},
    {5865, "Chorus foreground", &V::tracks_view_chorus_slider_complete_color},
    {5866, "Chorus background", &V::tracks_view_chorus_slider_incomplete_color},
    {5867, "Chorus text", &V::tracks_view_chorus_slider_text_color},
    {5877, "Mute off background", &V::tracks_view_mute_off_background_color},
    {5878, "Mute off text", &V::tracks_view_mute_off_text_color},
    {5879, "Mute on background", &V::tracks_view_mute_on_background_color},
    {5880, "Mute on text", &V::tracks_view_mute_on_text_color},
    {5894, "Solo off background", &V::tracks_view_solo_off_background_color},
    {5895, "Solo off text", &V::tracks_view_solo_off_text_color},
    {5896, "Solo on background", &V::tracks_view_solo_on_background_color},
    {5897, "Solo on text", &V::tracks_view_solo_on_text_color},
};
