// Keys of "Settings.ini": song, styles, tracks, transport and old formats. Generated from the key tables.
#include "core/base/CAppSettings.h"
#include "core/base/settings_values.h"

// Registers the music-related settings one by one: each call hands a section, a key, the address
// of a field in g_settings_values and the default for that field to bind_int, bind_string or
// bind_color. No value is read or computed here, so the function only describes where settings
// live and what they start from. The calls don't depend on each other's results; they are grouped
// by section. program_folder plays no part in these defaults, hence the maybe_unused mark. The
// code is generated, so a hand edit lasts only until the next generation; lasting changes belong
// in the key tables.
void CAppSettings::bind_keys_tracks([[maybe_unused]] const std::string& program_folder) {
    // The reference matters: the addresses taken below must point into the global settings object.
    // With a plain auto, v would be a local copy, and the bound pointers would dangle as soon as
    // this function returned.
    auto& v = g_settings_values;
    (void)v;

    // Song
    bind_string("Song", "song_default_filename", &v.song_default_filename, "New Song");
    // The key text repeats the field name, but the compiler checks only the field. Renaming the
    // field alone is harmless to stored settings, while changing the string makes a value saved
    // under the old key unreachable by the new one.
    bind_string("Song", "song_default_template_name", &v.song_default_template_name, "Normal");
    // On by default, unlike v4_enable_progression_composer in the Version 4 section, which starts
    // at 0. They are two keys with two fields, so changing one leaves the other as it was.
    bind_int("Song", "song_new_song_enable_progression_composer", &v.song_new_song_enable_progression_composer, 1);
    bind_int("Song", "song_new_song_measures_snap_active", &v.song_new_song_measures_snap_active, 1);
    // Snap is held as two settings: the flag above says whether measure snapping is active, and
    // this one is a length in clocks. Changing the flag leaves the 60 in place.
    bind_int("Song", "song_new_song_snap_clocks", &v.song_new_song_snap_clocks, 60);
    // The sense is negative: 1 means looping is disabled. Code that wants to know whether to loop
    // has to invert the value. The same care applies to the other keys with "disable" in their
    // name, such as the track sort one and disable_track_leds.
    bind_int("Song", "song_new_song_disable_looping", &v.song_new_song_disable_looping, 1);
    bind_int("Song", "song_default_hash_mark_type", &v.song_default_hash_mark_type, 1);

    // Styles
    bind_int("Styles", "style_load_enable_melody", &v.style_load_enable_melody, 0);
    bind_int("Styles", "style_load_use_only_one_bass_track", &v.style_load_use_only_one_bass_track, 1);
    bind_int("Styles", "style_load_use_tempo_from_style", &v.style_load_use_tempo_from_style, 1);
    bind_int("Styles", "style_load_disable_track_sort_after_load_style", &v.style_load_disable_track_sort_after_load_style, 0);
    // A mode number rather than a flag, as the default of 3 shows, so testing it for nonzero would
    // lump different modes together.
    bind_int("Styles", "style_load_default_load_band_style_mode", &v.style_load_default_load_band_style_mode, 3);
    bind_int("Styles", "styles_delete_unused_styles_threshold", &v.styles_delete_unused_styles_threshold, 3);
    bind_int("Styles", "styles_auto_assign_musicians_on_paste", &v.styles_auto_assign_musicians_on_paste, 1);

    // Style Builder
    bind_int("Style Builder", "style_builder_auto_select_latest_musician", &v.style_builder_auto_select_latest_musician, 1);
    bind_int("Style Builder", "style_builder_auto_compose_when_adding_musicians", &v.style_builder_auto_compose_when_adding_musicians, 1);

    // Style Editor
    bind_int("Style Editor", "default_weight", &v.default_weight, 50);
    // This range belongs to riffs in the editor and starts at 12, while v4_bender_range further
    // down starts at 2. They are stored separately, so one can't stand in for the other.
    bind_int("Style Editor", "style_editor_default_riff_bender_range", &v.style_editor_default_riff_bender_range, 12);
    // The upper and lower column counts are bound independently, and nothing in this function
    // compares them. The defaults keep the minimum of 2 below the maximum of 3; an edit to either
    // default should preserve that order.
    bind_int("Style Editor", "weight_column_cnt_max", &v.weight_column_cnt_max, 3);
    bind_int("Style Editor", "weight_column_cnt_min", &v.weight_column_cnt_min, 2);
    bind_int("Style Editor", "weight_fader_height", &v.weight_fader_height, 20);
    bind_int("Style Editor", "weight_fader_horizontal_spacing", &v.weight_fader_horizontal_spacing, 10);
    bind_int("Style Editor", "weight_fader_vertical_spacing", &v.weight_fader_vertical_spacing, 1);
    bind_int("Style Editor", "weight_faders_bottom_margin", &v.weight_faders_bottom_margin, 8);
    bind_int("Style Editor", "weight_faders_right_margin", &v.weight_faders_right_margin, 4);
    // RGB is the Win32 macro that packs red into the lowest byte and blue into the third. The
    // fader value background RGB(0xe9, 0xf5, 0xfc) therefore becomes 0x00fcf5e9, which reads in
    // reverse order when seen as one hex number in a debugger.
    bind_color("Style Editor", "weight_fader_border_color", &v.weight_fader_border_color, RGB(0x00, 0x00, 0x00));
    bind_color("Style Editor", "weight_fader_value_text_color", &v.weight_fader_value_text_color, RGB(0x00, 0x00, 0x00));
    bind_color("Style Editor", "weight_fader_value_bk_color", &v.weight_fader_value_bk_color, RGB(0xe9, 0xf5, 0xfc));
    bind_color("Style Editor", "weight_fader_value_complete_color", &v.weight_fader_value_complete_color, RGB(0x4b, 0xb3, 0xf8));
    bind_int("Style Editor", "weight_fader_value_size", &v.weight_fader_value_size, 45);
    // A floor that goes with the size of 45 above. As with the column counts, the pair is only
    // meaningful while the minimum doesn't exceed the normal size.
    bind_int("Style Editor", "weight_fader_value_min_size", &v.weight_fader_value_min_size, 25);
    bind_color("Style Editor", "weight_fader_name_text_color", &v.weight_fader_name_text_color, RGB(0x00, 0x00, 0x00));
    bind_color("Style Editor", "weight_fader_name_text_dimmed_color", &v.weight_fader_name_text_dimmed_color, RGB(0x90, 0x90, 0x90));
    bind_color("Style Editor", "weight_fader_name_bk_color", &v.weight_fader_name_bk_color, RGB(0xf9, 0xf9, 0xf9));
    bind_color("Style Editor", "weight_fader_mute_text_color", &v.weight_fader_mute_text_color, RGB(0x00, 0x00, 0x00));
    bind_color("Style Editor", "weight_fader_mute_bk_color", &v.weight_fader_mute_bk_color, RGB(0xfb, 0xff, 0x7d));
    bind_color("Style Editor", "weight_fader_mute_text_color_off", &v.weight_fader_mute_text_color_off, RGB(0x00, 0x00, 0x00));
    // Mute and solo share this grey for their off state, and both have black text whether on or
    // off. With the default colors, only the background tells on from off: yellow for mute, green
    // for solo.
    bind_color("Style Editor", "weight_fader_mute_bk_color_off", &v.weight_fader_mute_bk_color_off, RGB(0xc4, 0xc5, 0xb6));
    bind_int("Style Editor", "weight_fader_mute_width", &v.weight_fader_mute_width, 14);
    bind_color("Style Editor", "weight_fader_solo_text_color", &v.weight_fader_solo_text_color, RGB(0x00, 0x00, 0x00));
    bind_color("Style Editor", "weight_fader_solo_bk_color", &v.weight_fader_solo_bk_color, RGB(0x3a, 0xf3, 0x3f));
    bind_color("Style Editor", "weight_fader_solo_text_color_off", &v.weight_fader_solo_text_color_off, RGB(0x00, 0x00, 0x00));
    bind_color("Style Editor", "weight_fader_solo_bk_color_off", &v.weight_fader_solo_bk_color_off, RGB(0xc4, 0xc5, 0xb6));
    bind_int("Style Editor", "weight_fader_solo_width", &v.weight_fader_solo_width, 14);
    bind_int("Style Editor", "weight_fader_right_click_value", &v.weight_fader_right_click_value, 0);
    // Equal to the default of default_weight, which is also 50, but not linked to it. Changing the
    // default weight doesn't move this value, so keep both in mind if they are meant to agree.
    bind_int("Style Editor", "weight_fader_right_double_click_value", &v.weight_fader_right_double_click_value, 50);
    // The size is kept in tenths of a point so that an integer can express fractions: 80 is 8.0
    // points and 85 would be 8.5. Divide by 10 only at the point of use, and not with integer
    // division if the fraction matters.
    bind_int("Style Editor", "weight_faders_font_point_size_times_10", &v.weight_faders_font_point_size_times_10, 80);
    bind_string("Style Editor", "weight_faders_font_name", &v.weight_faders_font_name, "MS Sans Serif");
    bind_int("Style Editor", "weight_faders_prefer_vertical_popup_over_horizontal", &v.weight_faders_prefer_vertical_popup_over_horizontal, 0);
    bind_int("Style Editor", "style_editor_splitter_width", &v.style_editor_splitter_width, 250);
    bind_int("Style Editor", "style_editor_set_musician_name_when_selecting_style_patch", &v.style_editor_set_musician_name_when_selecting_style_patch, 1);
    bind_int("Style Editor", "style_editor_allow_groove_and_riff_quick_solo", &v.style_editor_allow_groove_and_riff_quick_solo, 1);
    // The mixer font is stored as separate integers named after the members of the Win32 LOGFONT
    // structure, not in tenths of a point like the fader font. In LOGFONT a negative height asks
    // for a character height and a positive one for a cell height, so the sign of -9 is
    // significant and must survive loading and saving.
    bind_int("Style Editor", "mixer_text_font_lfHeight", &v.mixer_text_font_lfHeight, -9);
    // For LOGFONT a width of 0 lets the font mapper choose a width that matches the height, so
    // this is a request for normal proportions and not for an invisible font.
    bind_int("Style Editor", "mixer_text_font_lfWidth", &v.mixer_text_font_lfWidth, 0);
    bind_int("Style Editor", "mixer_text_font_lfEscapement", &v.mixer_text_font_lfEscapement, 0);
    bind_int("Style Editor", "mixer_text_font_lfOrientation", &v.mixer_text_font_lfOrientation, 0);
    // 400 is FW_NORMAL on the LOGFONT weight scale, where bold is 700. It isn't a flag: storing 1
    // for bold would ask for an extremely light weight instead.
    bind_int("Style Editor", "mixer_text_font_lfWeight", &v.mixer_text_font_lfWeight, 400);
    bind_int("Style Editor", "mixer_text_font_lfItalic", &v.mixer_text_font_lfItalic, 0);
    bind_int("Style Editor", "mixer_text_font_lfUnderline", &v.mixer_text_font_lfUnderline, 0);
    bind_int("Style Editor", "mixer_text_font_lfStrikeOut", &v.mixer_text_font_lfStrikeOut, 0);
    bind_int("Style Editor", "mixer_text_font_lfCharSet", &v.mixer_text_font_lfCharSet, 0);
    // Zero is the default choice in LOGFONT for output precision, clipping precision, quality, and
    // pitch and family. With these values the font mapper is left to decide mainly by face name,
    // height and weight.
    bind_int("Style Editor", "mixer_text_font_lfOutPrecision", &v.mixer_text_font_lfOutPrecision, 0);
    bind_int("Style Editor", "mixer_text_font_lfClipPrecision", &v.mixer_text_font_lfClipPrecision, 0);
    bind_int("Style Editor", "mixer_text_font_lfQuality", &v.mixer_text_font_lfQuality, 0);
    bind_int("Style Editor", "mixer_text_font_lfPitchAndFamily", &v.mixer_text_font_lfPitchAndFamily, 0);
    bind_string("Style Editor", "mixer_text_font_lfFaceName", &v.mixer_text_font_lfFaceName, "Arial");
    bind_color("Style Editor", "mixer_text_font_color", &v.mixer_text_font_color, RGB(0x00, 0x00, 0x00));
    bind_int("Style Editor", "style_editor_musician_note_range_port", &v.style_editor_musician_note_range_port, 0);
    // In a MIDI status byte channels run from 0 to 15, so 15 is the highest value that fits in the
    // four channel bits. A larger number would spill into the bits that hold the message type.
    bind_int("Style Editor", "style_editor_musician_note_range_channel", &v.style_editor_musician_note_range_channel, 15);
    // 65535 has all sixteen low bits set and lies beyond the 14-bit MIDI bank range, which ends at
    // 16383. The patch default of 255 is likewise beyond the MIDI program range of 0 to 127.
    // Neither can be sent unchanged as a bank or program number.
    bind_int("Style Editor", "style_editor_musician_note_range_bank", &v.style_editor_musician_note_range_bank, 65535);
    bind_int("Style Editor", "style_editor_musician_note_range_patch", &v.style_editor_musician_note_range_patch, 255);
    bind_int("Style Editor", "style_editor_musician_note_range_level", &v.style_editor_musician_note_range_level, 100);
    bind_int("Style Editor", "style_editor_riff_piano_roll_keys_level", &v.style_editor_riff_piano_roll_keys_level, 100);
    bind_int("Style Editor", "style_tree_context_menu_x_offset", &v.style_tree_context_menu_x_offset, 3);
    bind_int("Style Editor", "style_tree_context_menu_y_offset", &v.style_tree_context_menu_y_offset, 3);
    // The placement is flattened into one integer key per member, using the member names of the
    // Win32 WINDOWPLACEMENT structure. The dots are just part of the key text. All defaults are
    // zero, which describes no real window: the normal rectangle has no area, and
    // SetWindowPlacement expects length to hold the size of the structure.
    bind_int("Style Editor", "style_editor_window_placement.length", &v.style_editor_window_placement.length, 0);
    bind_int("Style Editor", "style_editor_window_placement.flags", &v.style_editor_window_placement.flags, 0);
    bind_int("Style Editor", "style_editor_window_placement.showCmd", &v.style_editor_window_placement.showCmd, 0);
    bind_int("Style Editor", "style_editor_window_placement.ptMinPosition.x", &v.style_editor_window_placement.ptMinPosition.x, 0);
    bind_int("Style Editor", "style_editor_window_placement.ptMinPosition.y", &v.style_editor_window_placement.ptMinPosition.y, 0);
    bind_int("Style Editor", "style_editor_window_placement.ptMaxPosition.x", &v.style_editor_window_placement.ptMaxPosition.x, 0);
    bind_int("Style Editor", "style_editor_window_placement.ptMaxPosition.y", &v.style_editor_window_placement.ptMaxPosition.y, 0);
    bind_int("Style Editor", "style_editor_window_placement.rcNormalPosition.left", &v.style_editor_window_placement.rcNormalPosition.left, 0);
    bind_int("Style Editor", "style_editor_window_placement.rcNormalPosition.top", &v.style_editor_window_placement.rcNormalPosition.top, 0);
    bind_int("Style Editor", "style_editor_window_placement.rcNormalPosition.right", &v.style_editor_window_placement.rcNormalPosition.right, 0);
    bind_int("Style Editor", "style_editor_window_placement.rcNormalPosition.bottom", &v.style_editor_window_placement.rcNormalPosition.bottom, 0);
    // The minimized and maximized states have their own keys beside showCmd, so a change to how
    // window state is stored has to consider all three.
    bind_int("Style Editor", "style_editor_is_minimized", &v.style_editor_is_minimized, 0);
    bind_int("Style Editor", "style_editor_is_maximized", &v.style_editor_is_maximized, 0);
    bind_int("Style Editor", "style_editor_refresh_only_when_necessary", &v.style_editor_refresh_only_when_necessary, 1);
    // The dialog position is stored as four edges, not as a corner and a size. Width is right
    // minus left and height is bottom minus top, so the zero defaults give an empty rectangle. The
    // transitions dialog below keeps its own four edges in the same way.
    bind_int("Style Editor", "style_editor_load_grooves_dlg_left", &v.style_editor_load_grooves_dlg_left, 0);
    bind_int("Style Editor", "style_editor_load_grooves_dlg_top", &v.style_editor_load_grooves_dlg_top, 0);
    bind_int("Style Editor", "style_editor_load_grooves_dlg_right", &v.style_editor_load_grooves_dlg_right, 0);
    bind_int("Style Editor", "style_editor_load_grooves_dlg_bottom", &v.style_editor_load_grooves_dlg_bottom, 0);
    bind_int("Style Editor", "style_editor_load_trans_dlg_left", &v.style_editor_load_trans_dlg_left, 0);
    bind_int("Style Editor", "style_editor_load_trans_dlg_top", &v.style_editor_load_trans_dlg_top, 0);
    bind_int("Style Editor", "style_editor_load_trans_dlg_right", &v.style_editor_load_trans_dlg_right, 0);
    bind_int("Style Editor", "style_editor_load_trans_dlg_bottom", &v.style_editor_load_trans_dlg_bottom, 0);

    // Tracks View
    bind_int("Tracks View", "tracks_view_default_row_height", &v.tracks_view_default_row_height, 16);
    bind_string("Tracks View", "tracks_view_font_facename", &v.tracks_view_font_facename, "MS Sans Serif");
    bind_int("Tracks View", "tracks_view_font_size_times_10", &v.tracks_view_font_size_times_10, 80);
    bind_int("Tracks View", "tracks_view_cell_left_margin", &v.tracks_view_cell_left_margin, 4);
    bind_int("Tracks View", "tracks_view_cell_right_margin", &v.tracks_view_cell_right_margin, 4);
    // Row height, margins and font size depend on each other. A row of 16 less 2 above and 2 below
    // leaves 12 for text; 8 points at 96 dpi is about 10.7 pixels and just fits. Raising the font
    // size or the margins calls for a taller row.
    bind_int("Tracks View", "tracks_view_cell_top_margin", &v.tracks_view_cell_top_margin, 2);
    bind_int("Tracks View", "tracks_view_cell_bottom_margin", &v.tracks_view_cell_bottom_margin, 2);
    bind_string("Tracks View", "tracks_view_default_layout_name", &v.tracks_view_default_layout_name, "Mix");
    bind_int("Tracks View", "tracks_view_mouse_wheel_lines_to_scroll", &v.tracks_view_mouse_wheel_lines_to_scroll, 1);
    bind_int("Tracks View", "tracks_view_mouse_wheel_extended_lines_to_scroll", &v.tracks_view_mouse_wheel_extended_lines_to_scroll, 3);
    bind_int("Tracks View", "tracks_view_strip_suggested_track_name_leading_v_on_track_type_dlg", &v.tracks_view_strip_suggested_track_name_leading_v_on_track_type_dlg, 1);
    bind_color("Tracks View", "tracks_view_text_color", &v.tracks_view_text_color, RGB(0xf8, 0xf8, 0xe4));
    bind_color("Tracks View", "tracks_view_background_color", &v.tracks_view_background_color, RGB(0x36, 0x36, 0x40));
    bind_color("Tracks View", "tracks_view_inactive_text_color", &v.tracks_view_inactive_text_color, RGB(0xa8, 0xa8, 0xa8));
    bind_color("Tracks View", "tracks_view_grid_color", &v.tracks_view_grid_color, RGB(0x3e, 0x4d, 0x53));
    bind_int("Tracks View", "tracks_view_grid_width", &v.tracks_view_grid_width, 1);
    // The blue part is 0x41 here and in the solo counterpart, against 0x40 in the general track
    // background. The colors look the same but aren't equal, so a comparison between them fails.
    bind_color("Tracks View", "tracks_view_mute_off_background_color", &v.tracks_view_mute_off_background_color, RGB(0x36, 0x36, 0x41));
    bind_color("Tracks View", "tracks_view_mute_off_text_color", &v.tracks_view_mute_off_text_color, RGB(0x70, 0x70, 0x70));
    bind_color("Tracks View", "tracks_view_mute_on_background_color", &v.tracks_view_mute_on_background_color, RGB(0xfb, 0xff, 0x7d));
    bind_color("Tracks View", "tracks_view_mute_on_text_color", &v.tracks_view_mute_on_text_color, RGB(0x2e, 0x2e, 0x2e));
    bind_int("Tracks View", "tracks_view_mute_border", &v.tracks_view_mute_border, 1);
    bind_color("Tracks View", "tracks_view_solo_off_background_color", &v.tracks_view_solo_off_background_color, RGB(0x36, 0x36, 0x41));
    bind_color("Tracks View", "tracks_view_solo_off_text_color", &v.tracks_view_solo_off_text_color, RGB(0x70, 0x70, 0x70));
    bind_int("Tracks View", "tracks_view_solo_border", &v.tracks_view_solo_border, 1);
    bind_color("Tracks View", "tracks_view_solo_on_background_color", &v.tracks_view_solo_on_background_color, RGB(0x3a, 0xf3, 0x3f));
    // The on-state text differs between the two buttons: 0x51 grey on green for solo, against the
    // darker 0x2e on yellow for mute. The off-state colors are the same for both.
    bind_color("Tracks View", "tracks_view_solo_on_text_color", &v.tracks_view_solo_on_text_color, RGB(0x51, 0x51, 0x51));
    bind_int("Tracks View", "tracks_view_popup_fader_delay_ms", &v.tracks_view_popup_fader_delay_ms, 100);
    bind_int("Tracks View", "tracks_view_popup_fader_null_zone", &v.tracks_view_popup_fader_null_zone, 2);
    bind_int("Tracks View", "tracks_view_slider_border", &v.tracks_view_slider_border, 1);
    bind_int("Tracks View", "tracks_view_display_fader_track_name", &v.tracks_view_display_fader_track_name, 0);
    // Level, pan, reverb, chorus and velocity each have a text, a complete and an incomplete
    // color. The five sets start out identical but are separate keys, so restyling all sliders
    // means changing five values for each of the three roles.
    bind_color("Tracks View", "tracks_view_level_slider_text_color", &v.tracks_view_level_slider_text_color, RGB(0xf8, 0xf8, 0xe4));
    bind_color("Tracks View", "tracks_view_level_slider_complete_color", &v.tracks_view_level_slider_complete_color, RGB(0x7e, 0x85, 0xcc));
    bind_color("Tracks View", "tracks_view_level_slider_incomplete_color", &v.tracks_view_level_slider_incomplete_color, RGB(0x5f, 0x5f, 0x71));
    bind_color("Tracks View", "tracks_view_pan_slider_text_color", &v.tracks_view_pan_slider_text_color, RGB(0xf8, 0xf8, 0xe4));
    bind_color("Tracks View", "tracks_view_pan_slider_complete_color", &v.tracks_view_pan_slider_complete_color, RGB(0x7e, 0x85, 0xcc));
    bind_color("Tracks View", "tracks_view_pan_slider_incomplete_color", &v.tracks_view_pan_slider_incomplete_color, RGB(0x5f, 0x5f, 0x71));
    bind_color("Tracks View", "tracks_view_reverb_slider_text_color", &v.tracks_view_reverb_slider_text_color, RGB(0xf8, 0xf8, 0xe4));
    bind_color("Tracks View", "tracks_view_reverb_slider_complete_color", &v.tracks_view_reverb_slider_complete_color, RGB(0x7e, 0x85, 0xcc));
    bind_color("Tracks View", "tracks_view_reverb_slider_incomplete_color", &v.tracks_view_reverb_slider_incomplete_color, RGB(0x5f, 0x5f, 0x71));
    bind_color("Tracks View", "tracks_view_chorus_slider_text_color", &v.tracks_view_chorus_slider_text_color, RGB(0xf8, 0xf8, 0xe4));
    bind_color("Tracks View", "tracks_view_chorus_slider_complete_color", &v.tracks_view_chorus_slider_complete_color, RGB(0x7e, 0x85, 0xcc));
    bind_color("Tracks View", "tracks_view_chorus_slider_incomplete_color", &v.tracks_view_chorus_slider_incomplete_color, RGB(0x5f, 0x5f, 0x71));
    bind_color("Tracks View", "tracks_view_velocity_slider_text_color", &v.tracks_view_velocity_slider_text_color, RGB(0xf8, 0xf8, 0xe4));
    bind_color("Tracks View", "tracks_view_velocity_slider_complete_color", &v.tracks_view_velocity_slider_complete_color, RGB(0x7e, 0x85, 0xcc));
    bind_color("Tracks View", "tracks_view_velocity_slider_incomplete_color", &v.tracks_view_velocity_slider_incomplete_color, RGB(0x5f, 0x5f, 0x71));
    // From here the key prefix no longer matches the section: the LED and meter keys are still
    // filed under Tracks View. Look them up by section and key together, not by guessing the
    // section from the prefix.
    bind_int("Tracks View", "disable_track_leds", &v.disable_track_leds, 0);
    bind_int("Tracks View", "track_meters_use_small", &v.track_meters_use_small, 0);
    bind_int("Tracks View", "track_meters_non_notes_trigger_leds", &v.track_meters_non_notes_trigger_leds, 1);
    bind_int("Tracks View", "track_meters_non_note_velocity", &v.track_meters_non_note_velocity, 20);
    bind_int("Tracks View", "track_meters_countdown_interval_ms", &v.track_meters_countdown_interval_ms, 50);
    // Interval and decrement together set a decay rate. With these defaults, a value of 20 lowered
    // by 6 every 50 ms goes 14, 8, 2 and passes zero on the fourth step, after 200 ms. Since 20
    // isn't a multiple of 6, a countdown has to stop at or below zero, not exactly at it.
    bind_int("Tracks View", "track_meters_velocity_decrement", &v.track_meters_velocity_decrement, 6);
    bind_int("Tracks View", "tracks_view_window_placement.length", &v.tracks_view_window_placement.length, 0);
    bind_int("Tracks View", "tracks_view_window_placement.flags", &v.tracks_view_window_placement.flags, 0);
    bind_int("Tracks View", "tracks_view_window_placement.showCmd", &v.tracks_view_window_placement.showCmd, 0);
    bind_int("Tracks View", "tracks_view_window_placement.ptMinPosition.x", &v.tracks_view_window_placement.ptMinPosition.x, 0);
    bind_int("Tracks View", "tracks_view_window_placement.ptMinPosition.y", &v.tracks_view_window_placement.ptMinPosition.y, 0);
    bind_int("Tracks View", "tracks_view_window_placement.ptMaxPosition.x", &v.tracks_view_window_placement.ptMaxPosition.x, 0);
    bind_int("Tracks View", "tracks_view_window_placement.ptMaxPosition.y", &v.tracks_view_window_placement.ptMaxPosition.y, 0);
    bind_int("Tracks View", "tracks_view_window_placement.rcNormalPosition.left", &v.tracks_view_window_placement.rcNormalPosition.left, 0);
    bind_int("Tracks View", "tracks_view_window_placement.rcNormalPosition.top", &v.tracks_view_window_placement.rcNormalPosition.top, 0);
    bind_int("Tracks View", "tracks_view_window_placement.rcNormalPosition.right", &v.tracks_view_window_placement.rcNormalPosition.right, 0);
    bind_int("Tracks View", "tracks_view_window_placement.rcNormalPosition.bottom", &v.tracks_view_window_placement.rcNormalPosition.bottom, 0);
    bind_int("Tracks View", "tracks_view_is_minimized", &v.tracks_view_is_minimized, 0);
    bind_int("Tracks View", "tracks_view_is_maximized", &v.tracks_view_is_maximized, 0);
    bind_int("Tracks View", "tracks_view_auto_tile_vertical_pct", &v.tracks_view_auto_tile_vertical_pct, 50);

    // Tracks
    bind_int("Tracks", "tracks_send_midi_bank_changes", &v.tracks_send_midi_bank_changes, 1);
    bind_int("Tracks", "tracks_send_midi_patch_changes", &v.tracks_send_midi_patch_changes, 1);
    bind_int("Tracks", "tracks_send_midi_pan_changes", &v.tracks_send_midi_pan_changes, 1);
    bind_int("Tracks", "tracks_send_midi_level_changes", &v.tracks_send_midi_level_changes, 1);
    bind_int("Tracks", "tracks_send_midi_reverb_changes", &v.tracks_send_midi_reverb_changes, 1);
    bind_int("Tracks", "tracks_send_midi_chorus_changes", &v.tracks_send_midi_chorus_changes, 1);

    // Transport
    bind_int("Transport", "transport_left_border", &v.transport_left_border, 2);
    bind_int("Transport", "transport_right_border", &v.transport_right_border, 0);
    bind_int("Transport", "transport_show_clocks_instead_of_time", &v.transport_show_clocks_instead_of_time, 0);
    // Both this and the clocks setting above choose between two displays, with 1 picking the one
    // named first in the key. Here the default is "to", whereas time rather than clocks is the
    // default above.
    bind_int("Transport", "transport_show_selection_to_instead_of_thru", &v.transport_show_selection_to_instead_of_thru, 1);
    bind_string("Transport", "transport_tempo_edit_font_facename", &v.transport_tempo_edit_font_facename, "MS Sans Serif");
    bind_int("Transport", "transport_tempo_edit_font_size_times_10", &v.transport_tempo_edit_font_size_times_10, 80);
    bind_int("Transport", "transport_tempo_edit_window_height", &v.transport_tempo_edit_window_height, 16);
    // The bitmap defaults are bare file names without a folder. This function doesn't join them
    // with program_folder, so whoever opens the files has to supply the directory.
    bind_string("Transport", "transport_background_bmp_fn", &v.transport_background_bmp_fn, "transport_background_cyan.bmp");
    bind_string("Transport", "transport_background_blank_metal_bmp_fn", &v.transport_background_blank_metal_bmp_fn, "transport_background_blank_metal.bmp");
    bind_string("Transport", "transport_background_right_end_bmp_fn", &v.transport_background_right_end_bmp_fn, "transport_background_right_end.bmp");
    bind_string("Transport", "transport_led_font_bmp_fn", &v.transport_led_font_bmp_fn, "transport_led_font_cyan.bmp");

    // Undo
    bind_int("Undo", "undo_max_kilobytes", &v.undo_max_kilobytes, 20480);

    // Version 4
    bind_int("Version 4", "v4_enable_progression_composer", &v.v4_enable_progression_composer, 0);
    // The key name carries its own legend: 0 is always, 1 is never and 2 is use style. Zero is
    // thus the affirmative choice and the default, so treating the value as a boolean would
    // reverse its meaning.
    bind_int("Version 4", "v4_prog_use_msr_key_and_time_sigs_0_always_1_never_2_use_style", &v.v4_prog_use_msr_key_and_time_sigs_0_always_1_never_2_use_style, 0);
    bind_string("Version 4", "v4_default_voicing_table_name", &v.v4_default_voicing_table_name, "keyboard (small)");
    bind_int("Version 4", "v4_max_notes_to_revoice", &v.v4_max_notes_to_revoice, 3);
    bind_int("Version 4", "v4_added_note_velocity", &v.v4_added_note_velocity, 90);
    bind_int("Version 4", "v4_added_note_duration", &v.v4_added_note_duration, 960);
    bind_int("Version 4", "v4_added_note_groove_suspension_clocks", &v.v4_added_note_groove_suspension_clocks, 120);
    bind_int("Version 4", "v4_added_note_groove_reentry_boundary", &v.v4_added_note_groove_reentry_boundary, 120);
    bind_int("Version 4", "v4_added_note_starting_expression", &v.v4_added_note_starting_expression, 127);
    // Start and end expression are both 127, the top of the 7-bit MIDI controller range, and the
    // expression duration is 0. By default there is therefore no difference to ramp across; a
    // swell needs differing end points as well as a nonzero duration.
    bind_int("Version 4", "v4_added_note_ending_expression", &v.v4_added_note_ending_expression, 127);
    bind_int("Version 4", "v4_added_note_expression_duration", &v.v4_added_note_expression_duration, 0);
    bind_int("Version 4", "v4_allow_groove_to_overlap_added_notes", &v.v4_allow_groove_to_overlap_added_notes, 0);
    bind_int("Version 4", "v4_use_odd_boundary_on_groove_reentry", &v.v4_use_odd_boundary_on_groove_reentry, 0);
    bind_int("Version 4", "v4_seat_top_voice_close_to_last_note_played", &v.v4_seat_top_voice_close_to_last_note_played, 1);
    bind_int("Version 4", "v4_bender_range", &v.v4_bender_range, 2);
    bind_int("Version 4", "v4_max_slash_chord_tonic_transpose_up", &v.v4_max_slash_chord_tonic_transpose_up, 3);
    bind_int("Version 4", "v4_guitar_player_added_note_spacing", &v.v4_guitar_player_added_note_spacing, 0);
    bind_int("Version 4", "v4_guitar_player_use_chord_specific_voicings", &v.v4_guitar_player_use_chord_specific_voicings, 0);
    bind_int("Version 4", "v4_bass_stop_duration_ms", &v.v4_bass_stop_duration_ms, 225);
    bind_int("Version 4", "v4_rhythm_stop_duration_ms", &v.v4_rhythm_stop_duration_ms, 225);
    // This stop length is in clocks, while the bass and rhythm stop durations above are in
    // milliseconds. Clocks stretch and shrink with tempo and milliseconds don't, so the numbers
    // can't be compared or swapped without a tempo conversion.
    bind_int("Version 4", "v4_simple_man_and_stop_riff_stop_clocks", &v.v4_simple_man_and_stop_riff_stop_clocks, 48000);
    bind_int("Version 4", "v4_rhythm_designated_picking_note_compiled_type", &v.v4_rhythm_designated_picking_note_compiled_type, 80);
    bind_int("Version 4", "v4_default_drum_duration", &v.v4_default_drum_duration, 29);
    bind_int("Version 4", "v4_default_drum_fill_random_roll_hang_pct", &v.v4_default_drum_fill_random_roll_hang_pct, 70);
    bind_int("Version 4", "v4_musician_max_voicing_absolute_drift", &v.v4_musician_max_voicing_absolute_drift, 4);
    bind_int("Version 4", "v4_musician_max_voicing_relative_drift", &v.v4_musician_max_voicing_relative_drift, 4);
    bind_int("Version 4", "v4_musician_default_cascade_pct", &v.v4_musician_default_cascade_pct, 20);
    bind_int("Version 4", "v4_musician_default_scale_change_on_note_pct", &v.v4_musician_default_scale_change_on_note_pct, 0);
    bind_int("Version 4", "v4_musician_default_trans_starting_interval_max", &v.v4_musician_default_trans_starting_interval_max, 5);
    // The four fill velocities rise from ghost through light and medium to heavy: 45, 70, 90, 110.
    // Keep that order when tuning them, and stay within 1 to 127, because a MIDI note-on with
    // velocity 0 counts as a note-off.
    bind_int("Version 4", "v4_fill_ghost_velocity", &v.v4_fill_ghost_velocity, 45);
    bind_int("Version 4", "v4_fill_light_velocity", &v.v4_fill_light_velocity, 70);
    bind_int("Version 4", "v4_fill_medium_velocity", &v.v4_fill_medium_velocity, 90);
    bind_int("Version 4", "v4_fill_heavy_velocity", &v.v4_fill_heavy_velocity, 110);
    // Another 50 that concerns weights, held apart from default_weight and the right double click
    // value in the Style Editor section. Lowering this maximum doesn't lower those two.
    bind_int("Version 4", "v4_max_single_riff_weight", &v.v4_max_single_riff_weight, 50);
}
