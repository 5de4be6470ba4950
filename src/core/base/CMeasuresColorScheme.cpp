/*
 * Binds the colours of the measures view to their ini names, defaults and settings members. Each
 * row of keys joins a section, a key, a default colour and a pointer to the SETTINGS_VALUES member
 * of the same name; the constructor hands this table and the colour block to CColorSchemeFile. Row
 * 0 is alone in section "Measures View", the others share "Measures". One row too many fails to
 * compile, but one too few leaves a zeroed row at the end.
 */
#include "core/base/CMeasuresColorScheme.h"

namespace {

// The background default differs from the one of "Settings.ini" (#fffffc).
const COLOR_SCHEME_KEY keys[CMeasuresColorScheme::COLOR_COUNT] = {
    {"Measures View", "measures_view_background_color", RGB(0xff, 0xff, 0xf5), &SETTINGS_VALUES::measures_view_background_color},
    {"Measures", "measure_staff_color", RGB(0x00, 0x00, 0x00), &SETTINGS_VALUES::measure_staff_color},
    {"Measures", "measure_chord_color", RGB(0x00, 0x00, 0x00), &SETTINGS_VALUES::measure_chord_color},
    {"Measures", "measure_chord_cursor_background_color", RGB(0x00, 0x69, 0xb3), &SETTINGS_VALUES::measure_chord_cursor_background_color},
    {"Measures", "measure_chord_cursor_text_color", RGB(0xff, 0xff, 0xe6), &SETTINGS_VALUES::measure_chord_cursor_text_color},
    {"Measures", "measure_playback_color", RGB(0x00, 0x52, 0xee), &SETTINGS_VALUES::measure_playback_color},
    {"Measures", "measure_recording_color", RGB(0xd7, 0x18, 0x18), &SETTINGS_VALUES::measure_recording_color},
    {"Measures", "measure_style_name_text_color", RGB(0xf4, 0xfc, 0xfe), &SETTINGS_VALUES::measure_style_name_text_color},
    {"Measures", "measure_style_name_outline_color", RGB(0x1e, 0x1e, 0x1e), &SETTINGS_VALUES::measure_style_name_outline_color},
    {"Measures", "measure_style_name_background_color", RGB(0x65, 0x71, 0x99), &SETTINGS_VALUES::measure_style_name_background_color},
    {"Measures", "measure_time_sig_text_color", RGB(0x00, 0x00, 0x00), &SETTINGS_VALUES::measure_time_sig_text_color},
    {"Measures", "measure_time_sig_beginning_of_line_text_color", RGB(0x80, 0x80, 0x80), &SETTINGS_VALUES::measure_time_sig_beginning_of_line_text_color},
    {"Measures", "measure_tick_mark_color", RGB(0x20, 0x20, 0x20), &SETTINGS_VALUES::measure_tick_mark_color},
    {"Measures", "measure_number_color_punch", RGB(0xff, 0x00, 0x00), &SETTINGS_VALUES::measure_number_color_punch},
    {"Measures", "measure_number_color", RGB(0x00, 0x00, 0x00), &SETTINGS_VALUES::measure_number_color},
    {"Measures", "measure_comment_text_color", RGB(0x20, 0x20, 0x20), &SETTINGS_VALUES::measure_comment_text_color},
    {"Measures", "measure_part_name_outline_color", RGB(0x40, 0x40, 0x40), &SETTINGS_VALUES::measure_part_name_outline_color},
    {"Measures", "measure_part_name_background_color", RGB(0x00, 0x69, 0xb3), &SETTINGS_VALUES::measure_part_name_background_color},
    {"Measures", "measure_part_name_text_color", RGB(0xff, 0xff, 0xe6), &SETTINGS_VALUES::measure_part_name_text_color},
    {"Measures", "measure_drum_fill_active_color", RGB(0x67, 0x67, 0xd4), &SETTINGS_VALUES::measure_drum_fill_active_color},
    {"Measures", "measure_drum_fill_inactive_color", RGB(0x93, 0x93, 0xa9), &SETTINGS_VALUES::measure_drum_fill_inactive_color},
    {"Measures", "measure_partial_line_color", RGB(0xb0, 0xb0, 0xb0), &SETTINGS_VALUES::measure_partial_line_color},
};

// One block for the whole program: all CMeasuresColorScheme objects share it, so a change made
// through one is seen by the others. It starts as zeros, not as the defaults in keys.
COLORREF block[CMeasuresColorScheme::COLOR_COUNT];

}  // namespace

// Both arrays have static storage, so the base class can refer to them for as long as the object
// lives.
CMeasuresColorScheme::CMeasuresColorScheme() : CColorSchemeFile(keys, block, COLOR_COUNT) {}

// Gives the shared block itself, not a copy; it holds COLOR_COUNT values.
COLORREF* CMeasuresColorScheme::get_colors() { return block; }

// Concerns the settings member, not the scheme's block. The index counts rows of keys from 0, so 3
// stands for measure_chord_cursor_background_color.
COLORREF* CMeasuresColorScheme::setting_address(int index) { return setting_of(keys, COLOR_COUNT, index); }
