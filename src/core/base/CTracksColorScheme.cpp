/*
 * Describes the tracks view's colours to CColorSchemeFile, which gets a table of keys and a block
 * of colours to work on. One index links everything: row i of the table, block[i] and the setting
 * returned by setting_address(i) all belong to the same colour. The block is separate from the
 * settings, so code that wants a scheme to take effect has to copy between get_colors and
 * setting_address.
 */
#include "core/base/CTracksColorScheme.h"

namespace {

// The row order is the scheme order, so moving a row changes which colour an index means. A row
// beyond COLOR_COUNT does not compile, but a missing one would leave a zeroed row at the end, so
// the count and the table must change together. In a COLORREF red is the lowest byte: RGB(0x36,
// 0x36, 0x40) is 0x00403636.
const COLOR_SCHEME_KEY keys[CTracksColorScheme::COLOR_COUNT] = {
    {"Tracks View", "tracks_view_text_color", RGB(0xf8, 0xf8, 0xe4), &SETTINGS_VALUES::tracks_view_text_color},
    {"Tracks View", "tracks_view_background_color", RGB(0x36, 0x36, 0x40), &SETTINGS_VALUES::tracks_view_background_color},
    {"Tracks View", "tracks_view_inactive_text_color", RGB(0xa8, 0xa8, 0xa8), &SETTINGS_VALUES::tracks_view_inactive_text_color},
    {"Tracks View", "tracks_view_grid_color", RGB(0x3e, 0x4d, 0x53), &SETTINGS_VALUES::tracks_view_grid_color},
    {"Tracks View", "tracks_view_mute_off_background_color", RGB(0x36, 0x36, 0x41), &SETTINGS_VALUES::tracks_view_mute_off_background_color},
    {"Tracks View", "tracks_view_mute_off_text_color", RGB(0x70, 0x70, 0x70), &SETTINGS_VALUES::tracks_view_mute_off_text_color},
    {"Tracks View", "tracks_view_mute_on_background_color", RGB(0xfb, 0xff, 0x7d), &SETTINGS_VALUES::tracks_view_mute_on_background_color},
    {"Tracks View", "tracks_view_mute_on_text_color", RGB(0x2e, 0x2e, 0x2e), &SETTINGS_VALUES::tracks_view_mute_on_text_color},
    {"Tracks View", "tracks_view_solo_off_background_color", RGB(0x36, 0x36, 0x41), &SETTINGS_VALUES::tracks_view_solo_off_background_color},
    {"Tracks View", "tracks_view_solo_off_text_color", RGB(0x70, 0x70, 0x70), &SETTINGS_VALUES::tracks_view_solo_off_text_color},
    {"Tracks View", "tracks_view_solo_on_background_color", RGB(0x3a, 0xf3, 0x3f), &SETTINGS_VALUES::tracks_view_solo_on_background_color},
    {"Tracks View", "tracks_view_solo_on_text_color", RGB(0x51, 0x51, 0x51), &SETTINGS_VALUES::tracks_view_solo_on_text_color},
    {"Tracks View", "tracks_view_level_slider_text_color", RGB(0xf8, 0xf8, 0xe4), &SETTINGS_VALUES::tracks_view_level_slider_text_color},
    {"Tracks View", "tracks_view_level_slider_complete_color", RGB(0x7e, 0x85, 0xcc), &SETTINGS_VALUES::tracks_view_level_slider_complete_color},
    {"Tracks View", "tracks_view_level_slider_incomplete_color", RGB(0x5f, 0x5f, 0x71), &SETTINGS_VALUES::tracks_view_level_slider_incomplete_color},
    {"Tracks View", "tracks_view_pan_slider_text_color", RGB(0xf8, 0xf8, 0xe4), &SETTINGS_VALUES::tracks_view_pan_slider_text_color},
    {"Tracks View", "tracks_view_pan_slider_complete_color", RGB(0x7e, 0x85, 0xcc), &SETTINGS_VALUES::tracks_view_pan_slider_complete_color},
    {"Tracks View", "tracks_view_pan_slider_incomplete_color", RGB(0x5f, 0x5f, 0x71), &SETTINGS_VALUES::tracks_view_pan_slider_incomplete_color},
    {"Tracks View", "tracks_view_reverb_slider_text_color", RGB(0xf8, 0xf8, 0xe4), &SETTINGS_VALUES::tracks_view_reverb_slider_text_color},
    {"Tracks View", "tracks_view_reverb_slider_complete_color", RGB(0x7e, 0x85, 0xcc), &SETTINGS_VALUES::tracks_view_reverb_slider_complete_color},
    {"Tracks View", "tracks_view_reverb_slider_incomplete_color", RGB(0x5f, 0x5f, 0x71), &SETTINGS_VALUES::tracks_view_reverb_slider_incomplete_color},
    {"Tracks View", "tracks_view_chorus_slider_text_color", RGB(0xf8, 0xf8, 0xe4), &SETTINGS_VALUES::tracks_view_chorus_slider_text_color},
    {"Tracks View", "tracks_view_chorus_slider_complete_color", RGB(0x7e, 0x85, 0xcc), &SETTINGS_VALUES::tracks_view_chorus_slider_complete_color},
    {"Tracks View", "tracks_view_chorus_slider_incomplete_color", RGB(0x5f, 0x5f, 0x71), &SETTINGS_VALUES::tracks_view_chorus_slider_incomplete_color},
    {"Tracks View", "tracks_view_velocity_slider_text_color", RGB(0xf8, 0xf8, 0xe4), &SETTINGS_VALUES::tracks_view_velocity_slider_text_color},
    {"Tracks View", "tracks_view_velocity_slider_complete_color", RGB(0x7e, 0x85, 0xcc), &SETTINGS_VALUES::tracks_view_velocity_slider_complete_color},
    {"Tracks View", "tracks_view_velocity_slider_incomplete_color", RGB(0x5f, 0x5f, 0x71), &SETTINGS_VALUES::tracks_view_velocity_slider_incomplete_color},
};

// One block for the whole program: all CTracksColorScheme objects share it, so a change made
// through one is seen by the others. It starts as zeros, which is black.
COLORREF block[CTracksColorScheme::COLOR_COUNT];

}  // namespace

// Both arrays have static storage, so the pointers handed to the base class outlive the object.
CTracksColorScheme::CTracksColorScheme() : CColorSchemeFile(keys, block, COLOR_COUNT) {}

// The pointer is to the shared block itself, not a copy, so writing through it changes the scheme.
// Valid indexes are 0 to 26.
COLORREF* CTracksColorScheme::get_colors() { return block; }

// The index counts table rows: 0 is tracks_view_text_color and 26 is
// tracks_view_velocity_slider_incomplete_color.
COLORREF* CTracksColorScheme::setting_address(int index) { return setting_of(keys, COLOR_COUNT, index); }
