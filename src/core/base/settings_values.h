/*
 * Holds the program's settings in memory as plain members and globals, with the default for most
 * of them written beside the declaration. Reading a setting is a direct member access with no
 * lookup by key, and code that changes one assigns to the same member. The two port functions are
 * the exception: they turn a port number into a pointer at one string member of g_settings_values.
 * The piano roll state and the input note map sit outside the struct, so copying or replacing the
 * struct does not carry them along. Nothing here locks, so threads that share these values need
 * their own synchronization.
 */
#pragma once
// The program variables bound to the keys of "Settings.ini". Each is named after its
// key; window placements are WINDOWPLACEMENT members whose fields are the keys
// "<name>.length" to "<name>.rcNormalPosition.bottom". Before the settings are
// loaded every variable holds its default, except the folder paths, which depend
// on the program folder, and the note translation text; those start empty.
// This file is generated from the key tables; edit the tables and regenerate.
#include "core/base/win_types.h"

#include <cstdint>
#include <string>

// Plain data with no checks of its own: a member keeps whatever is assigned to it, so range limits
// have to be applied where a value is loaded or used. Many names end in their unit, such as _ms,
// _clocks or _pct, and values in different units cannot be compared directly. Copying the struct
// copies every string as well, so pass it by reference where a copy is not needed.
struct SETTINGS_VALUES {

    // Global Settings
    std::int32_t use_colons_for_msr_beat_tick = 0;
    // Switches are 32-bit integers rather than bool, with 0 for off and 1 for on in the defaults.
    // Test them against zero rather than for equality with 1, since the type accepts other numbers
    // too.
    std::int32_t use_alternate_title_bar_format = 0;
    std::int32_t draw_flicker_free = 1;
    std::int32_t persistent_resource_usage = 1;
    std::int32_t trace_log_to_file = 0;
    // A bare file name without a folder. If it is opened as it stands, it resolves against the
    // process's current directory.
    std::string trace_log_filename = "vorbel_trace.log";
    // The main window uses five integers of its own instead of a WINDOWPLACEMENT member like the
    // other windows. With all four edges at -1 the width is -1 - (-1) = 0, so the defaults
    // describe no usable rectangle. A single edge of -1 proves nothing, because window coordinates
    // can be negative on a desktop with several monitors.
    std::int32_t main_window_placement_left = -1;
    std::int32_t main_window_placement_top = -1;
    std::int32_t main_window_placement_right = -1;
    std::int32_t main_window_placement_bottom = -1;
    std::int32_t main_window_placement_status = -1;
    std::string help_file_name = "VORBEL Pro 6.chm";
    std::int32_t first_time_run = 1;
    std::int32_t always_open_measures_view = 1;
    std::int32_t migrate_pro_5_files = 0;

    // Chord Recognition
    std::int32_t chord_recognition_flam_note_duration_check_ms = 500;
    std::int32_t chord_recognition_overlap_note_going_off_ms = 250;
    // This limit is in clocks while its neighbours are in milliseconds. A clock is a musical unit,
    // so its length in time depends on the tempo, and 667 here must not be weighed against the 500
    // or 250 above without a conversion.
    std::int32_t chord_recognition_min_next_new_chord_additive_distance_clocks = 667;
    std::int32_t chord_recognition_max_last_note_added_distance_ms = 2000;
    std::int32_t chord_recognition_max_flammed_note_ms = 250;

    // Chord Voicing Editor
    std::int32_t chord_voicings_editor_splitter_width = 260;
    // Milliseconds, as are the strum delays below, which carry no unit suffix of their own to
    // confirm it. Keep the unit visible in any new key.
    std::int32_t chord_voicings_editor_preview_patch_change_window_ms = 500;
    std::int32_t chord_voicings_preview_play_bass_note = 1;
    std::int32_t chord_voicings_preview_strum_notes = 1;
    // MIDI has sixteen channels, so a channel counted from 0 ends at 15; this default is the last
    // one.
    std::int32_t chord_voicings_preview_bass_channel = 15;
    // A signed offset, so the default makes the bass softer. Applied to a velocity of 110 it gives
    // 110 - 15 = 95. The sum needs to stay within 1 to 127, because a MIDI note-on with velocity 0
    // means note-off.
    std::int32_t chord_voicings_preview_bass_velocity_offset = -15;
    std::string chord_voicings_preview_bass_style_patch = "Fingered Bass";
    std::int32_t chord_voicings_preview_strum_delay = 50;
    // Equal to the default delay above, so lowering that delay on its own takes it below this
    // limit. Change the two together when a shorter strum is wanted.
    std::int32_t chord_voicings_preview_strum_delay_lower_limit = 50;
    // The range 26 to 37 holds 37 - 26 + 1 = 12 notes, exactly one octave, so each pitch class
    // occurs in it once. C falls on 36, C sharp on 37 and D on 26. A narrower range would leave
    // some bass notes without a place, and a wider one would give some of them two.
    std::int32_t chord_voicings_preview_bass_note_min = 26;
    std::int32_t chord_voicings_preview_bass_note_max = 37;
    // No initializer is given here, unlike the members around it. A SETTINGS_VALUES with static
    // storage starts from zeroed memory, but a local one has no such guarantee for fields that the
    // type itself leaves unset. Win32 also expects the length field to hold the structure size
    // before a placement is passed to it.
    WINDOWPLACEMENT chord_voicings_editor_window_placement;
    std::int32_t chord_voicings_editor_is_minimized = 0;
    std::int32_t chord_voicings_editor_is_maximized = 0;

    // Custom Controls
    COLORREF combo_box_ex_background_color = RGB(0xff, 0xff, 0xff);
    // RGB takes red, green and blue in that order, but a COLORREF stores them as 0x00bbggrr.
    // RGB(0x44, 0xc3, 0xff), used below, is therefore the number 0x00ffc344, which matters when a
    // stored value is read as hexadecimal.
    COLORREF combo_box_ex_text_color = RGB(0x14, 0x14, 0x14);
    std::int32_t edit_adjuster_mouse_null_zone = 0;
    // The divisors rise from 2 through 6 to 12, so a larger number means a slower response. With
    // integer division, 12 units of movement give 6, 2 and 1. None of them may be 0.
    std::int32_t edit_adjuster_normal_divisor = 2;
    std::int32_t edit_adjuster_slow_divisor = 6;
    std::int32_t edit_adjuster_slowest_divisor = 12;
    std::int32_t edit_slider_mouse_null_zone = 0;
    // This and the focus colour below are a pair: the same slider has one for its normal state and
    // one for focus. Keep them clearly apart, or the change of state cannot be seen.
    COLORREF edit_slider_default_slider_color = RGB(0x44, 0xc3, 0xff);
    COLORREF edit_slider_default_slider_focus_color = RGB(0xd1, 0x36, 0x47);
    COLORREF edit_slider_default_background_color = RGB(0xff, 0xff, 0xff);
    COLORREF edit_slider_default_text_color = RGB(0x00, 0x00, 0x00);
    COLORREF edit_slider_default_disabled_color = RGB(0xbe, 0xbe, 0xd2);
    COLORREF edit_slider_default_disabled_text_color = RGB(0x50, 0x50, 0x50);
    std::int32_t edit_slider_hover_sets_focus = 0;
    // The slow steps divide by 2, 4 and 8, and the fast ones further down multiply by the same
    // three numbers. A change of 8 can thus become 4, 2 or 1 on one side and 16, 32 or 64 on the
    // other. The divisors must stay above zero; small changes can also round down to 0 in integer
    // arithmetic.
    std::int32_t edit_slider_slow_divisor = 2;
    std::int32_t edit_slider_slower_divisor = 4;
    std::int32_t edit_slider_slowest_divisor = 8;
    std::int32_t edit_slider_fast_multiplier = 2;
    std::int32_t edit_slider_faster_multiplier = 4;
    std::int32_t edit_slider_fastest_multiplier = 8;
    std::string edit_slider_popup_edit_font_facename = "MS Sans Serif";
    // Sizes whose names end in times_10 hold tenths, so half sizes fit in an integer: 80 means 8.0
    // and 85 means 8.5. Divide by 10 only at the end of a calculation, or the fraction is lost.
    std::int32_t edit_slider_popup_edit_font_size_times_10 = 80;
    std::int32_t vwbitmap_button_auto_popup_release_time = 35;
    std::string vwbitmap_button_font_facename = "MS Sans Serif";
    // In tenths like the size above, so this one is 10.0 rather than 8.0.
    std::int32_t vwbitmap_button_font_size_times_10 = 100;
    COLORREF progress_control_text_color = RGB(0x00, 0x00, 0x00);
    COLORREF progress_control_complete_color = RGB(0x88, 0x80, 0xf6);
    COLORREF progress_control_incomplete_color = RGB(0xff, 0xff, 0xff);
    std::int32_t super_edit_select_all_on_data_change = 1;
    COLORREF track_popup_fader_label_text_color = RGB(0xe6, 0xe6, 0xe6);
    COLORREF track_popup_fader_value_text_color = RGB(0xe6, 0xe6, 0xe6);
    COLORREF track_popup_fader_value_text_background_color = RGB(0x1b, 0x1b, 0x1b);

    // Composer
    std::int32_t composer_ctrl_key_always_composes_only_current_track = 0;
    std::int32_t composer_allow_composing_selection_instead_of_punch = 1;
    std::int32_t composer_use_controller_context_when_punching = 1;
    std::int32_t composer_write_log_file_when_composing = 0;
    std::int32_t composer_use_tracks_as_compose_source = 0;
    // A percentage as a whole number, so 70 means 0.70. Divide by 100 after multiplying; in
    // integers, 70 / 100 is 0.
    std::int32_t composer_default_random_roll_hang_pct = 70;
    // Eight times the transition alignment of 120 below, so every multiple of 960 is also a
    // multiple of 120. Changing one of the two can break that nesting.
    std::int32_t composer_default_alignment_clocks = 960;
    std::int32_t composer_default_auto_chord_strum_spacing_clocks = 10;
    std::int32_t composer_default_trans_alignment_clocks = 120;
    std::int32_t composer_clean_orphaned_style_tracks = 1;
    std::int32_t composer_split_multi_channel_riffs_to_separate_tracks = 1;
    std::int32_t composer_enable_transitions = 1;
    std::int32_t composer_sort_style_tracks_after_compose = 1;
    std::int32_t composer_replay_after_compose = 1;
    std::int32_t composer_strip_riff_change_events = 1;
    std::int32_t composer_default_musician_trans_starting_interval_max = 5;
    std::int32_t composer_remove_orphan_band_style_changes = 1;
    std::int32_t composer_orphan_track_benign_event_search_threshold = 10;
    std::int32_t composer_drum_fills_auto_remove_empty_fills_track = 1;
    // A patch selected by its name rather than by number. The text has to match the name exactly
    // as it is listed wherever it is looked up, so it is not free wording.
    std::string composer_drum_fills_default_style_patch = "Standard Drum Kit";
    std::int32_t composer_drum_fill_wild_card_note_number = 34;
    // One less than 120. Under a comparison that includes the limit, an event 119 clocks away
    // still counts as near and one 120 away does not.
    std::int32_t composer_drum_fill_crash_vicinity_detection_clocks = 119;
    std::int32_t composer_drum_fill_inserted_crash_duration = 30;
    // In clocks: 1440 is twelve times 120 and one and a half times 960, the two alignment defaults
    // above.
    std::int32_t composer_drum_fill_min_length_to_compose = 1440;
    // The four crash, splash and china weights add up to 40 + 40 + 0 + 0 = 80, so they are not
    // percentages that total 100. Code that picks by weight must work from the actual sum and must
    // also cope with a sum of 0, which the settings allow.
    std::int32_t composer_drum_fill_default_crash1_weight = 40;
    std::int32_t composer_drum_fill_default_crash2_weight = 40;
    std::int32_t composer_drum_fill_default_splash_weight = 0;
    std::int32_t composer_drum_fill_default_china_weight = 0;
    std::int32_t composer_drum_fill_default_crash_velocity = 100;

    // Dialog Boxes
    COLORREF dlg_standard_buttons_shade_color = RGB(0x5c, 0x5c, 0x5c);
    std::int32_t dlg_standard_buttons_granularity = 8;
    std::int32_t dlg_standard_buttons_highlight = 20;
    std::int32_t dlg_standard_buttons_coloring = 5;
    std::int32_t file_dialog_ex_initial_selection_delay_ms = 300;
    // The lower bound is 1 percent rather than 0, so a duration scaled by it does not become zero
    // by definition, although a short one can still round down to 0: 1 percent of 60 clocks is
    // 0.6. The upper bound of 500 is five times the original length.
    std::int32_t adjust_dlg_min_duration_pct = 1;
    std::int32_t adjust_dlg_max_duration_pct = 500;
    std::int32_t bender_profile_dlg_slide_rate_min = 0;
    std::int32_t bender_profile_dlg_slide_rate_max = 200;
    std::int32_t chord_entry_dlg_show_sharps = 0;
    WINDOWPLACEMENT chord_entry_dlg_window_placement;
    std::int32_t choose_track_patch_dlg_single_column = 0;
    std::int32_t choose_track_patch_dlg_sort = 0;
    // The seven track_type_dlg switches are independent of each other, so one property can be left
    // alone while the rest are set. A new property needs a switch of its own rather than sharing
    // one of these.
    std::int32_t track_type_dlg_set_track_patch = 1;
    std::int32_t track_type_dlg_set_track_level = 1;
    std::int32_t track_type_dlg_set_track_velocity = 1;
    std::int32_t track_type_dlg_set_track_pan = 1;
    std::int32_t track_type_dlg_set_track_reverb = 1;
    std::int32_t track_type_dlg_set_track_chorus = 1;
    std::int32_t track_type_dlg_set_track_name = 1;
    std::int32_t midi_to_style_dlg_launch_style_editor = 1;
    std::int32_t midi_to_style_dlg_drum_note_duration = 20;
    std::int32_t midi_to_style_dlg_always_start_advanced = 0;
    std::int32_t midi_to_style_dlg_use_rock_feel = 0;
    // The three transition defaults fall from 100 for chords to 20 for riffs and 10 for notes.
    // They are separate values, not shares of a whole, as their sum of 130 shows.
    std::int32_t load_grooves_dlg_default_trans_into_chord = 100;
    std::int32_t load_grooves_dlg_default_trans_into_riff = 20;
    std::int32_t load_grooves_dlg_default_trans_into_note = 10;

    // Don't Show
    std::int32_t dont_show_midi_to_style_reference_chord = 0;
    // The switches in this group have the opposite sense to most others: 0 lets the message appear
    // and 1 suppresses it. A new entry should default to 0 so that it is seen at least once.
    std::int32_t dont_show_midi_to_style_large_riffs = 0;
    std::int32_t dont_show_style_wizard_replace_selected_musicians = 0;
    std::int32_t dont_show_load_grooves_feel_info = 0;
    std::int32_t dont_show_load_grooves_force_riff_drum_notes = 0;
    std::int32_t dont_show_load_grooves_restore_trans_pct = 0;
    std::int32_t dont_show_import_midi_into_riff = 0;
    std::int32_t dont_show_style_toolbar_auto_set_punch = 0;
    std::int32_t dont_show_welcome_message = 0;

    // Editing
    std::string editing_multi_track_paste_track_name = "Multi-track paste";
    // This and the name above are text that ends up as track names, so they can be translated or
    // reworded without affecting how a key is found.
    std::string editing_combine_selected_tracks_track_name = "Merged Tracks";

    // Event Lists
    std::int32_t event_list_min_allowed_duration = 3;
    // The pair gives a lower and an upper size, and the first must not exceed the second. Doubling
    // 128 five times gives 4096, so the two also fit a buffer that grows by doubling.
    std::int32_t event_list_events_to_allocate_min = 128;
    std::int32_t event_list_events_to_allocate_max = 4096;
    // An increment, not a total. It has to stay positive, because a list that grows by 0 has no
    // room for the next entry.
    std::int32_t text_event_list_grow_by = 32;
    // Two kinds of switch alternate from here on. The multiple_..._on_same_clocks ones concern
    // several events at one position, while the duplicate ones concern an event that repeats the
    // value already in force. Not every event type has both: band styles, progression styles and
    // drum fills have just the first.
    std::int32_t event_lists_strip_multiple_time_sigs_on_same_clocks = 1;
    std::int32_t event_lists_strip_duplicate_time_sigs = 1;
    std::int32_t event_lists_strip_multiple_key_sigs_on_same_clocks = 1;
    std::int32_t event_lists_strip_duplicate_key_sigs = 1;
    std::int32_t event_lists_strip_multiple_tempos_on_same_clocks = 1;
    std::int32_t event_lists_strip_duplicate_tempos = 1;
    std::int32_t event_lists_strip_multiple_band_styles_on_same_clocks = 1;
    std::int32_t event_lists_strip_multiple_msrs_per_line_on_same_clocks = 1;
    std::int32_t event_lists_strip_duplicate_msrs_per_line = 1;
    std::int32_t event_lists_strip_multiple_progression_styles_on_same_clocks = 1;
    std::int32_t event_lists_strip_multiple_drum_fills_on_same_clocks = 1;
    std::int32_t event_lists_auto_clean_drum_fills = 1;

    // Event List View
    std::string event_list_view_font_facename = "MS Sans Serif";
    std::int32_t event_list_view_font_size_times_10 = 80;
    COLORREF event_list_view_background_color = RGB(0xff, 0xf9, 0xff);
    COLORREF event_list_view_grid_color = RGB(0x00, 0x80, 0x80);
    // A fixed height that does not follow the font size above. A larger font needs a larger row as
    // well, or the text is cut off.
    std::int32_t event_list_view_row_height = 15;
    COLORREF event_list_view_end_of_track_text_color = RGB(0x80, 0x00, 0x00);
    COLORREF event_list_view_controller_text_color = RGB(0x00, 0x80, 0x00);
    COLORREF event_list_view_patch_change_text_color = RGB(0x00, 0x00, 0xff);
    COLORREF event_list_view_channel_pressure_text_color = RGB(0xff, 0x00, 0x00);
    COLORREF event_list_view_key_pressure_text_color = RGB(0xff, 0x00, 0x00);
    COLORREF event_list_view_pitch_bend_text_color = RGB(0x76, 0x5a, 0x7a);
    COLORREF event_list_view_default_text_color = RGB(0x00, 0x00, 0x00);
    // The five entries from here to the style level offset are text colours too, although their
    // names do not say so.
    COLORREF event_list_view_return_to_track_mix = RGB(0xa9, 0x3e, 0x3e);
    COLORREF event_list_view_custom_control_change = RGB(0x58, 0x26, 0x95);
    COLORREF event_list_view_track_level_offset = RGB(0x4e, 0x3f, 0xd6);
    COLORREF event_list_view_riff_level_offset = RGB(0x00, 0x64, 0x64);
    COLORREF event_list_view_style_level_offset = RGB(0x00, 0x50, 0x50);
    // A window's placement and its two state flags are stored separately. The flags are two
    // integers rather than one state, so a reader has to decide which one wins when both are set.
    WINDOWPLACEMENT event_list_view_window_placement;
    std::int32_t event_list_view_is_minimized = 0;
    std::int32_t event_list_view_is_maximized = 0;

    // File IO
    std::int32_t file_io_song_load_mode = 1;
    // The load mode above starts at 1 and this one at 0. They are separate numbers, so a value
    // that is valid for one should not be assumed to mean the same for the other.
    std::int32_t file_io_song_save_mode = 0;
    // 65536 is 64 * 1024. The chunk size below is a far smaller number and names no unit, so do
    // not compare the two.
    std::int32_t file_io_song_save_buffer_size = 65536;
    std::int32_t file_io_copy_file_to_clipboard_chunk_size = 32;

    // Filenames
    std::int32_t get_filename_uses_windows_common_dialog = 0;
    // A string rather than a single character, so it may also be empty or longer than one
    // character. Replacing each bad character turns "a?b" into "a_b", and two different names can
    // end up the same.
    std::string filename_illegal_char_replacement_char = "_";

    // Folders
    std::string song_path;
    std::string song_template_path;
    std::string m2s_template_path;
    std::string band_style_path;
    std::string drum_style_path;
    std::string musician_style_path;
    std::string groove_style_path;
    std::string trans_style_path;
    std::string riff_path;
    std::string voicing_table_path;
    std::string progression_style_path;
    // Both relative folders begin and end with a slash, so they can be placed between a folder and
    // a file name without adding separators: "Styles" followed by this and "x" gives
    // "Styles/Converted Styles/x". Used alone, the leading slash would make it a path from the
    // root. Both defaults name the same subfolder.
    std::string convert_band_styles_relative_folder = "/Converted Styles/";
    std::string convert_drum_styles_relative_folder = "/Converted Styles/";

    // Harmony Composer
    std::int32_t harmony_composer_max_iterations = 256;
    std::int32_t harmony_composer_humanize_max_clocks_shift = 6;
    // Both humanize limits are largest shifts, so zero turns that part of the variation off. A
    // velocity shifted by up to 12 needs clamping: 120 + 12 = 132 is past the MIDI limit of 127.
    std::int32_t harmony_composer_humanize_max_velocity_shift = 12;
    std::int32_t harmony_composer_trim_duration_overlap_ms = 250;
    std::int32_t harmony_composer_revoicing_duration_overlap_ms = 250;
    std::int32_t harmony_composer_long_note_needing_chord_note_harmony_ms = 1000;
    // The same default as event_list_min_allowed_duration, but a separate setting. Raising one
    // does not raise the other.
    std::int32_t harmony_composer_min_allowed_duration = 3;

    // Looping
    std::int32_t loop_follows_punch_preroll_msr_cnt = 0;
    std::int32_t loop_follows_punch = 0;
    // The same default as punch_minimum_punch_distance. Since a loop can be made to follow the
    // punch range, a larger minimum here could reject a range that the punch settings accept.
    std::int32_t loop_minimum_loop_distance = 30;

    // Measures View
    std::int32_t measures_view_show_alternate_chord_position_text = 1;
    std::int32_t measures_view_preview_chords_active = 0;
    std::int32_t measures_view_delete_band_styles_from_style_editor = 0;
    std::int32_t measures_view_preview_chords_chord_level = 100;
    std::int32_t measures_view_preview_chords_bass_level = 90;
    COLORREF measures_view_background_color = RGB(0xff, 0xff, 0xfc);
    // Must not exceed the maximum below. Neither may be 0, as a line without measures gives the
    // layout nothing to divide the width by.
    std::int32_t measures_view_default_measures_per_line = 4;
    std::int32_t measures_view_max_measures_per_line = 16;
    std::int32_t measures_view_left_margin = 4;
    std::int32_t measures_view_right_margin = 4;
    std::int32_t measures_view_drag_scroll_top_margin = 20;
    std::int32_t measures_view_drag_scroll_bottom_margin = 20;
    // The first scroll waits 250 and the following ones 150, so a brief touch of the margin does
    // not scroll at once while a held drag moves faster.
    std::int32_t measures_view_drag_scroll_initial_delay_time = 250;
    std::int32_t measures_view_drag_scroll_delay_time = 150;
    std::int32_t measures_view_show_toolbar = 1;
    std::int32_t measures_view_mouse_null_zone = 5;
    std::int32_t measures_view_set_progression_to_keep_on_chord_edits = 1;
    std::int32_t measures_view_allow_chord_entry_with_shift_key = 0;
    std::int32_t measures_view_clear_selection_after_set_loop_and_punch_to_selection = 1;
    std::int32_t measures_view_mouse_wheel_lines_to_scroll = 1;
    // Three lines for the extended movement against one for the plain one. The tracks view has the
    // same pair with the same defaults under keys of its own.
    std::int32_t measures_view_mouse_wheel_extended_lines_to_scroll = 3;
    COLORREF measures_view_toolbar_chord_position_background_color = RGB(0x2c, 0x2c, 0x2c);
    COLORREF measures_view_toolbar_chord_position_text_color = RGB(0xff, 0xff, 0xff);
    std::int32_t measures_view_toolbar_chord_position_width = 115;
    std::int32_t measures_view_toolbar_chord_position_height = 16;
    std::int32_t measures_view_midi_chord_entry_pitch_bend_min = 0;
    // MIDI pitch bend is a 14-bit value, so 0 to 16383 is its full range, with 8192 as the rest
    // position. With these defaults no bend value lies outside the limits.
    std::int32_t measures_view_midi_chord_entry_pitch_bend_max = 16383;
    std::int32_t measures_view_midi_chord_entry_movement_trigger_ms = 150;
    std::int32_t measures_view_max_recent_chords = 10;
    std::int32_t measures_view_max_recognized_chords = 99;
    COLORREF measures_view_chord_entry_background_color = RGB(0xff, 0xff, 0xff);
    COLORREF measures_view_chord_entry_text_color = RGB(0x00, 0x00, 0x00);
    std::string measures_view_chord_entry_font_facename = "MS Sans Serif";
    std::int32_t measures_view_chord_entry_font_size_times_10 = 80;
    // The list has colours, font and size of its own, although they repeat the defaults of the
    // entry field above. Changing the entry field leaves the list as it was.
    COLORREF measures_view_chord_entry_chord_list_background_color = RGB(0xff, 0xff, 0xff);
    COLORREF measures_view_chord_entry_chord_list_text_color = RGB(0x00, 0x00, 0x00);
    COLORREF measures_view_chord_entry_chord_list_selected_background_color = RGB(0x00, 0x40, 0xff);
    COLORREF measures_view_chord_entry_chord_list_selected_text_color = RGB(0xff, 0xff, 0xff);
    std::string measures_view_chord_entry_chord_list_font_facename = "MS Sans Serif";
    std::int32_t measures_view_chord_entry_chord_list_font_size_times_10 = 80;
    std::int32_t measures_view_chord_entry_chord_list_border_width = 1;
    COLORREF measures_view_chord_entry_chord_list_border_color = RGB(0x00, 0x00, 0x00);
    // At 0 the list can be shorter than its full height when there are few matches; at 1 the
    // unused rows are kept.
    std::int32_t measures_view_chord_entry_chord_list_show_empty_rows = 0;
    std::int32_t measures_view_chord_entry_chord_list_prefer_top_location = 0;
    std::int32_t measures_view_chord_entry_chord_list_text_left_margin = 2;
    std::int32_t measures_view_chord_entry_chord_list_trigger_threshold_ms = 200;
    WINDOWPLACEMENT measures_view_window_placement;
    std::int32_t measures_view_is_minimized = 0;
    std::int32_t measures_view_is_maximized = 0;

    // Measures
    COLORREF measure_staff_color = RGB(0x00, 0x00, 0x00);
    COLORREF measure_partial_line_color = RGB(0xb0, 0xb0, 0xb0);
    COLORREF measure_chord_color = RGB(0x00, 0x00, 0x00);
    // This background and the text colour below are repeated by the part name colours further
    // down. The match is in the defaults alone, so a new colour scheme has to set both pairs.
    COLORREF measure_chord_cursor_background_color = RGB(0x00, 0x69, 0xb3);
    COLORREF measure_chord_cursor_text_color = RGB(0xff, 0xff, 0xe6);
    std::int32_t measure_chord_cursor_width = 35;
    // Twice the normal cursor width of 35, which leaves room for typing. The two are not linked,
    // so a change to one does not scale the other.
    std::int32_t measure_chord_cursor_edit_width = 70;
    COLORREF measure_playback_color = RGB(0x00, 0x52, 0xee);
    COLORREF measure_recording_color = RGB(0xd7, 0x18, 0x18);
    COLORREF measure_style_name_text_color = RGB(0xf4, 0xfc, 0xfe);
    COLORREF measure_style_name_outline_color = RGB(0x1e, 0x1e, 0x1e);
    COLORREF measure_style_name_background_color = RGB(0x65, 0x71, 0x99);
    std::int32_t measure_style_name_outline_width = 1;
    std::int32_t measure_style_name_left_border = 2;
    std::int32_t measure_style_name_right_border = 2;
    std::int32_t measure_time_sig_font_height = 12;
    std::string measure_time_sig_font_facename = "Verdana";
    COLORREF measure_time_sig_text_color = RGB(0x00, 0x00, 0x00);
    // A grey version of the time signature colour above, for the one at the beginning of a line.
    COLORREF measure_time_sig_beginning_of_line_text_color = RGB(0x80, 0x80, 0x80);
    std::string measure_number_font_facename = "MS Sans Serif";
    std::int32_t measure_number_font_size_times_10 = 80;
    std::string measure_chord_font_facename = "MS Sans Serif";
    // 8.5, half a size larger than the neighbouring fonts at 8.0. It is the one default here that
    // shows why sizes are kept in tenths.
    std::int32_t measure_chord_font_size_times_10 = 85;
    std::string measure_part_name_font_facename = "MS Sans Serif";
    std::int32_t measure_part_name_font_size_times_10 = 80;
    std::string measure_style_name_font_facename = "MS Sans Serif";
    std::int32_t measure_style_name_font_size_times_10 = 80;
    std::string measure_comments_font_facename = "MS Sans Serif";
    std::int32_t measure_comments_font_size_times_10 = 80;
    COLORREF measure_tick_mark_color = RGB(0x20, 0x20, 0x20);
    COLORREF measure_number_color_punch = RGB(0xff, 0x00, 0x00);
    COLORREF measure_number_color = RGB(0x00, 0x00, 0x00);
    COLORREF measure_comment_text_color = RGB(0x20, 0x20, 0x20);
    COLORREF measure_part_name_outline_color = RGB(0x40, 0x40, 0x40);
    std::int32_t measure_part_name_outline_width = 1;
    COLORREF measure_part_name_background_color = RGB(0x00, 0x69, 0xb3);
    COLORREF measure_part_name_text_color = RGB(0xff, 0xff, 0xe6);
    COLORREF measure_drum_fill_active_color = RGB(0x67, 0x67, 0xd4);
    COLORREF measure_drum_fill_inactive_color = RGB(0x93, 0x93, 0xa9);
    // A pixel shift for the punch-in image, while the punch-out image has none. The offsets are
    // tied to the artwork, so new images may need new numbers.
    std::int32_t measure_punch_in_bmp_x_offset = 4;
    std::int32_t measure_punch_out_bmp_x_offset = 0;
    std::int32_t measure_drum_fill_click_padding = 3;
    std::int32_t measure_line_initial_measure_count = 32;
    // Initial size and growth are both 32, so a line that outgrows its first 32 entries goes to 64
    // and then 96. The growth values need to stay above zero.
    std::int32_t measure_line_grow_by = 32;
    std::int32_t measure_lines_grow_by = 64;
    std::int32_t measures_grow_by = 256;
    std::int32_t measure_chord_painting_list_initial_size = 32;
    std::int32_t measure_chord_painting_list_grow_by = 32;

    // Metronome
    std::int32_t metronome_during_playback = 0;
    std::int32_t metronome_during_recording = 1;
    std::int32_t metronome_accent_first_beat = 1;
    std::int32_t metronome_use_midi = 1;
    std::int32_t metronome_port = 0;
    // Counted from 0, channel 9 is the one usually called channel 10, which General MIDI reserves
    // for percussion. On that channel notes 76 and 77 are the high and low wood block. On another
    // channel the same numbers would play pitched notes.
    std::int32_t metronome_channel = 9;
    std::int32_t metronome_note = 77;
    std::int32_t metronome_velocity = 120;
    std::int32_t metronome_accent_note = 76;
    // 127 is the highest MIDI velocity, so the accent cannot be made louder this way. To widen the
    // contrast, lower the normal velocity of 120.
    std::int32_t metronome_accent_velocity = 127;
    std::int32_t metronome_midi_note_duration_ms = 50;
    std::int32_t metronome_use_pc_speaker = 0;
    // The accent is higher by 3200 / 2400 = 4 / 3, a perfect fourth. The speaker has no velocity,
    // so pitch is what sets the first beat apart.
    std::int32_t metronome_pc_speaker_frequency_accent = 3200;
    std::int32_t metronome_pc_speaker_frequency = 2400;
    std::int32_t metronome_pc_speaker_duration = 50;

    // MIDI
    std::int32_t enable_midi_thru = 1;
    // A signed number of semitones, added to incoming notes. The result needs a range check: 120 +
    // 12 = 132 is not a valid MIDI note.
    std::int32_t midi_input_transpose = 0;
    std::int32_t midi_input_velocity_offset = 0;
    // Text form of g_input_note_map. It starts empty while the map starts as an identity table, so
    // both describe input that is passed on unchanged.
    std::string midi_input_note_translation_filter;
    std::int32_t enable_midi_clock = 0;
    std::int32_t midi_clock_port = 0;
    std::string synth_soundfont;      // the built-in synthesizer's SoundFont; empty for the distribution's
    std::string synth_audio_driver;   // empty: the first audio driver that opens
    std::string synth_audio_file;     // the WAV file the audio driver "file" writes

    // MIDI File Import
    std::int32_t midi_file_import_markers = 1;
    std::int32_t midi_file_import_copyright = 1;
    // A format 0 MIDI file keeps all channels in one track, so splitting is what gives each
    // channel a track of its own. Files of format 1 already have separate tracks.
    std::int32_t midi_file_import_split_format_0_midi_files = 1;
    std::int32_t midi_file_import_extract_track_parameters = 1;
    std::int32_t midi_file_import_track_port = 1;

    // MIDI File Export
    std::int32_t midi_file_export_track_port = 1;
    std::int32_t midi_file_export_duration_trim = 0;

    // MIDI Input Ports
    std::string midi_input_port_01 = "";
    // The two-digit numbers count from 01 while the accessor counts from 0, so this member belongs
    // to port 1. Adding a port takes a member here, a row in the accessor's table and a larger
    // bound in its range check.
    std::string midi_input_port_02 = "";
    std::string midi_input_port_03 = "";
    std::string midi_input_port_04 = "";
    std::string midi_input_port_05 = "";
    std::string midi_input_port_06 = "";
    std::string midi_input_port_07 = "";
    std::string midi_input_port_08 = "";
    std::string midi_input_port_09 = "";
    std::string midi_input_port_10 = "";
    std::string midi_input_port_11 = "";
    std::string midi_input_port_12 = "";
    std::string midi_input_port_13 = "";
    std::string midi_input_port_14 = "";
    std::string midi_input_port_15 = "";
    std::string midi_input_port_16 = "";
    std::string midi_input_port_17 = "";
    std::string midi_input_port_18 = "";
    std::string midi_input_port_19 = "";
    std::string midi_input_port_20 = "";
    std::string midi_input_port_21 = "";
    std::string midi_input_port_22 = "";
    std::string midi_input_port_23 = "";
    std::string midi_input_port_24 = "";
    std::string midi_input_port_25 = "";
    std::string midi_input_port_26 = "";
    std::string midi_input_port_27 = "";
    std::string midi_input_port_28 = "";
    std::string midi_input_port_29 = "";
    std::string midi_input_port_30 = "";
    std::string midi_input_port_31 = "";
    std::string midi_input_port_32 = "";

    // MIDI Output Ports
    std::string midi_output_port_01 = "";
    // Laid out like the input names but independent of them: port 1 may name one device for input
    // and another for output.
    std::string midi_output_port_02 = "";
    std::string midi_output_port_03 = "";
    std::string midi_output_port_04 = "";
    std::string midi_output_port_05 = "";
    std::string midi_output_port_06 = "";
    std::string midi_output_port_07 = "";
    std::string midi_output_port_08 = "";
    std::string midi_output_port_09 = "";
    std::string midi_output_port_10 = "";
    std::string midi_output_port_11 = "";
    std::string midi_output_port_12 = "";
    std::string midi_output_port_13 = "";
    std::string midi_output_port_14 = "";
    std::string midi_output_port_15 = "";
    std::string midi_output_port_16 = "";
    std::string midi_output_port_17 = "";
    std::string midi_output_port_18 = "";
    std::string midi_output_port_19 = "";
    std::string midi_output_port_20 = "";
    std::string midi_output_port_21 = "";
    std::string midi_output_port_22 = "";
    std::string midi_output_port_23 = "";
    std::string midi_output_port_24 = "";
    std::string midi_output_port_25 = "";
    std::string midi_output_port_26 = "";
    std::string midi_output_port_27 = "";
    std::string midi_output_port_28 = "";
    std::string midi_output_port_29 = "";
    std::string midi_output_port_30 = "";
    std::string midi_output_port_31 = "";
    std::string midi_output_port_32 = "";

    // Piano Roll
    std::int32_t piano_roll_playback_bar_width = 1;
    std::int32_t piano_roll_end_padding_measure_count = 8;
    COLORREF piano_roll_scale_text_color = RGB(0xf5, 0xf5, 0xf5);
    std::int32_t piano_roll_keys_legend_width = 75;
    // The drum legend is wider than the keys legend because it shows names rather than a keyboard.
    // Horizontal positions depend on which of the two is in use.
    std::int32_t piano_roll_drums_legend_width = 120;
    COLORREF piano_roll_drums_background_color = RGB(0xff, 0xff, 0xec);
    COLORREF piano_roll_drums_text_color = RGB(0x00, 0x00, 0x00);
    std::int32_t piano_roll_hide_style_data_in_non_riff_mode_note_properties = 1;
    // The next four colours cross two choices, style or MIDI track and drum or instrument notes. A
    // change to the drum colour of one track type therefore needs the matching change in the
    // other.
    COLORREF piano_roll_style_track_drum_note_color = RGB(0xff, 0xff, 0x80);
    COLORREF piano_roll_style_track_instrument_note_color = RGB(0x00, 0xb6, 0xf3);
    COLORREF piano_roll_midi_track_drum_note_color = RGB(0xff, 0xd3, 0x5b);
    COLORREF piano_roll_midi_track_instrument_note_color = RGB(0x1f, 0x9b, 0xfe);
    // From here on the colours go by the kind of note instead of the kind of track. They are
    // called base colours, so the shade drawn may be derived from them rather than equal to them.
    COLORREF piano_roll_drum_note_base_color = RGB(0xff, 0xff, 0xc0);
    COLORREF piano_roll_chord_voicing_arpeggio_note_base_color = RGB(0xff, 0xc0, 0x80);
    COLORREF piano_roll_chord_voicing_chording_note_base_color = RGB(0xc0, 0x80, 0xff);
    COLORREF piano_roll_chord_based_note_base_color = RGB(0x4a, 0xa5, 0xff);
    COLORREF piano_roll_chord_based_shifting_note_base_color = RGB(0x80, 0xff, 0x80);
    COLORREF piano_roll_key_sig_based_note_base_color = RGB(0xff, 0x80, 0x80);
    COLORREF piano_roll_wildcard_groove_note_base_color = RGB(0x80, 0xf0, 0xf0);
    COLORREF piano_roll_wildcard_groove_arp_note_base_color = RGB(0x87, 0xe9, 0xb8);
    COLORREF piano_roll_wildcard_transition_note_base_color = RGB(0xff, 0x80, 0xff);
    COLORREF piano_roll_misc_note_base_color = RGB(0xc6, 0xd9, 0xb3);
    // Pure red, unlike the softer tones above, so that these notes stand out.
    COLORREF piano_roll_uncompiled_note_base_color = RGB(0xff, 0x00, 0x00);

    // Piano Roll View
    WINDOWPLACEMENT piano_roll_view_window_placement;
    std::int32_t piano_roll_view_is_minimized = 0;
    std::int32_t piano_roll_view_is_maximized = 0;

    // Progression Composer
    std::int32_t progression_force_measure_boundary = 1;
    std::int32_t progression_presets_use_explorer_with_tree = 1;
    std::int32_t progression_event_list_grow_by = 128;
    // The four minimums fall by one per step: 5, 4, 3 and 2. A length of 4 measures meets the
    // medium slow limit but not the slow one. Keep them in falling order, or one class hides the
    // next when they are tested in turn.
    std::int32_t progression_slow_min_msrs = 5;
    std::int32_t progression_medium_slow_min_msrs = 4;
    std::int32_t progression_medium_slow_use_alternate_pattern_pct = 50;
    std::int32_t progression_medium_min_msrs = 3;
    std::int32_t progression_medium_fast_min_msrs = 2;
    // This and the alternate pattern below are separate percentages for separate choices. They
    // need not add up to 100, and here they make 80.
    std::int32_t progression_medium_fast_use_busier_pattern_pct = 30;
    std::int32_t progression_medium_fast_use_alternate_pattern_pct = 50;
    std::int32_t progression_max_chords_per_measures = 24;
    std::int32_t progression_max_measures_per_part = 8;

    // Punch
    std::int32_t punch_minimum_punch_distance = 30;
    // Counted in measures, while the minimum distance above it is not, so the two limits cannot be
    // compared.
    std::int32_t punch_auto_set_punch_and_loop_max_msrs = 16;

    // Recording
    std::int32_t recording_buffer_size = 512;
    std::int32_t recording_preroll_msr_cnt = 0;
    std::int32_t recording_use_auto_punch_mode = 1;
    std::int32_t recording_use_blend_mode = 0;
    std::int32_t recording_play_record_track = 0;
    std::string recording_default_track_name = "Recorded Track";

    // Sequencer
    std::int32_t sequencer_delay_before_playback = 0;
    std::int32_t sequencer_foreground_sync_interval_ms = 30;
    std::int32_t sequencer_reset_controllers_on_stop = 1;
    // Acts at the same moment as the controller reset above. The order matters when both are on: a
    // reset sent last would undo values the tracks had just restored.
    std::int32_t sequencer_send_tracks_midi_data_on_stop = 1;
    std::int32_t sequencer_timer_resolution = 1;
    std::int32_t sequencer_timer_interval = 1;
    std::int32_t sequencer_stop_after_this_many_blank_4_4_measures = 1;
    std::int32_t sequencer_enable_track_pointer_memory_check = 1;
    // Centre for pitch bend is 8192, not 0; a bend of 0 is the lowest pitch. The modulation wheel
    // below has no negative side in MIDI, so its rest position is 0.
    std::int32_t sequencer_center_bender_in_reset_controllers = 1;
    std::int32_t sequencer_center_mod_wheel_in_reset_controllers = 1;
    std::int32_t sequencer_send_reset_all_controllers_message_in_reset_controllers = 1;
    std::int32_t sequencer_reset_bender_range_in_reset_controllers = 1;
    // In semitones, and 2 is the usual power-on range of MIDI instruments. A full bend spans 8192
    // steps, so at a range of 2 one semitone takes 4096 steps, while at the style editor's default
    // of 12 it takes about 683. A bend written for one range sounds wrong under the other.
    std::int32_t sequencer_default_bender_range_for_reset_controllers = 2;
    std::int32_t sequencer_send_track_bender_range_before_playback = 0;
    std::int32_t sequencer_send_controller_context = 1;
    // The name itself lists the accepted values: 0 detects the system, 1 and 2 force one. It is
    // long because it doubles as the key, so shortening it would part it from settings files
    // already written.
    std::int32_t sequencer_operating_system__0_autodetect__1_win9x__2_winnt = 0;
    std::int32_t sequencer_loop_selection = 1;
    std::int32_t sequencer_auto_restart_playback_if_smpte_dropped = 1;

    // Song
    std::string song_default_filename = "New Song";
    std::string song_default_template_name = "Normal";
    std::int32_t song_new_song_enable_progression_composer = 1;
    std::int32_t song_new_song_measures_snap_active = 1;
    // Twice the piano roll's own starting snap of 30 clocks, so a position on this grid also lies
    // on the finer one.
    std::int32_t song_new_song_snap_clocks = 60;
    std::int32_t song_new_song_disable_looping = 1;
    std::int32_t song_default_hash_mark_type = 1;

    // Styles
    std::int32_t style_load_enable_melody = 0;
    std::int32_t style_load_use_only_one_bass_track = 1;
    std::int32_t style_load_use_tempo_from_style = 1;
    std::int32_t style_load_disable_track_sort_after_load_style = 0;
    // A mode number, not a switch, so it must not be tested as on or off.
    std::int32_t style_load_default_load_band_style_mode = 3;
    std::int32_t styles_delete_unused_styles_threshold = 3;
    std::int32_t styles_auto_assign_musicians_on_paste = 1;

    // Style Builder
    std::int32_t style_builder_auto_select_latest_musician = 1;
    std::int32_t style_builder_auto_compose_when_adding_musicians = 1;

    // Style Editor
    std::int32_t default_weight = 50;
    std::int32_t style_editor_default_riff_bender_range = 12;
    // The maximum is declared before the minimum, so check which is which when editing. Two or
    // three columns are allowed by default, and the maximum must not be the smaller one.
    std::int32_t weight_column_cnt_max = 3;
    std::int32_t weight_column_cnt_min = 2;
    std::int32_t weight_fader_height = 20;
    std::int32_t weight_fader_horizontal_spacing = 10;
    std::int32_t weight_fader_vertical_spacing = 1;
    std::int32_t weight_faders_bottom_margin = 8;
    std::int32_t weight_faders_right_margin = 4;
    COLORREF weight_fader_border_color = RGB(0x00, 0x00, 0x00);
    COLORREF weight_fader_value_text_color = RGB(0x00, 0x00, 0x00);
    COLORREF weight_fader_value_bk_color = RGB(0xe9, 0xf5, 0xfc);
    COLORREF weight_fader_value_complete_color = RGB(0x4b, 0xb3, 0xf8);
    std::int32_t weight_fader_value_size = 45;
    // The value part starts at 45 and may shrink to 25, which gives it 20 units to yield when
    // space is short.
    std::int32_t weight_fader_value_min_size = 25;
    COLORREF weight_fader_name_text_color = RGB(0x00, 0x00, 0x00);
    COLORREF weight_fader_name_text_dimmed_color = RGB(0x90, 0x90, 0x90);
    COLORREF weight_fader_name_bk_color = RGB(0xf9, 0xf9, 0xf9);
    COLORREF weight_fader_mute_text_color = RGB(0x00, 0x00, 0x00);
    // This and the solo colour below have the same defaults as the mute and solo colours of the
    // tracks view, but under other keys. To keep both views alike, change both sets.
    COLORREF weight_fader_mute_bk_color = RGB(0xfb, 0xff, 0x7d);
    COLORREF weight_fader_mute_text_color_off = RGB(0x00, 0x00, 0x00);
    COLORREF weight_fader_mute_bk_color_off = RGB(0xc4, 0xc5, 0xb6);
    std::int32_t weight_fader_mute_width = 14;
    COLORREF weight_fader_solo_text_color = RGB(0x00, 0x00, 0x00);
    COLORREF weight_fader_solo_bk_color = RGB(0x3a, 0xf3, 0x3f);
    COLORREF weight_fader_solo_text_color_off = RGB(0x00, 0x00, 0x00);
    COLORREF weight_fader_solo_bk_color_off = RGB(0xc4, 0xc5, 0xb6);
    std::int32_t weight_fader_solo_width = 14;
    std::int32_t weight_fader_right_click_value = 0;
    std::int32_t weight_fader_right_double_click_value = 50;
    std::int32_t weight_faders_font_point_size_times_10 = 80;
    std::string weight_faders_font_name = "MS Sans Serif";
    std::int32_t weight_faders_prefer_vertical_popup_over_horizontal = 0;
    std::int32_t style_editor_splitter_width = 250;
    std::int32_t style_editor_set_musician_name_when_selecting_style_patch = 1;
    std::int32_t style_editor_allow_groove_and_riff_quick_solo = 1;
    // The lf* members mirror the fields of LOGFONT one by one as integers. A negative height asks
    // Windows for a character height of 9 rather than a cell height, and 400 is the normal weight.
    // The same defaults are written out again in mixer_text_font at the end of the struct, so a
    // changed default has to be entered in both places.
    std::int32_t mixer_text_font_lfHeight = -9;
    std::int32_t mixer_text_font_lfWidth = 0;
    std::int32_t mixer_text_font_lfEscapement = 0;
    std::int32_t mixer_text_font_lfOrientation = 0;
    std::int32_t mixer_text_font_lfWeight = 400;
    std::int32_t mixer_text_font_lfItalic = 0;
    std::int32_t mixer_text_font_lfUnderline = 0;
    std::int32_t mixer_text_font_lfStrikeOut = 0;
    std::int32_t mixer_text_font_lfCharSet = 0;
    std::int32_t mixer_text_font_lfOutPrecision = 0;
    std::int32_t mixer_text_font_lfClipPrecision = 0;
    std::int32_t mixer_text_font_lfQuality = 0;
    std::int32_t mixer_text_font_lfPitchAndFamily = 0;
    // LOGFONT holds at most 31 characters of a face name plus the terminator, while this string
    // has no limit. A longer name has to be cut when it is copied over.
    std::string mixer_text_font_lfFaceName = "Arial";
    COLORREF mixer_text_font_color = RGB(0x00, 0x00, 0x00);
    std::int32_t style_editor_musician_note_range_port = 0;
    std::int32_t style_editor_musician_note_range_channel = 15;
    // 65535 lies outside the 14-bit range of MIDI bank numbers, 0 to 16383, and the patch of 255
    // below lies outside 0 to 127. Neither can be sent as it stands, and clamping them to the MIDI
    // range would turn them into real numbers.
    std::int32_t style_editor_musician_note_range_bank = 65535;
    std::int32_t style_editor_musician_note_range_patch = 255;
    std::int32_t style_editor_musician_note_range_level = 100;
    std::int32_t style_editor_riff_piano_roll_keys_level = 100;
    std::int32_t style_tree_context_menu_x_offset = 3;
    std::int32_t style_tree_context_menu_y_offset = 3;
    WINDOWPLACEMENT style_editor_window_placement;
    std::int32_t style_editor_is_minimized = 0;
    std::int32_t style_editor_is_maximized = 0;
    std::int32_t style_editor_refresh_only_when_necessary = 1;
    // These two dialogs store four edges each instead of a WINDOWPLACEMENT. With all edges at 0
    // the rectangle is empty, so width and height need a check before they are used to size a
    // window.
    std::int32_t style_editor_load_grooves_dlg_left = 0;
    std::int32_t style_editor_load_grooves_dlg_top = 0;
    std::int32_t style_editor_load_grooves_dlg_right = 0;
    std::int32_t style_editor_load_grooves_dlg_bottom = 0;
    std::int32_t style_editor_load_trans_dlg_left = 0;
    std::int32_t style_editor_load_trans_dlg_top = 0;
    std::int32_t style_editor_load_trans_dlg_right = 0;
    std::int32_t style_editor_load_trans_dlg_bottom = 0;

    // Tracks View
    std::int32_t tracks_view_default_row_height = 16;
    std::string tracks_view_font_facename = "MS Sans Serif";
    std::int32_t tracks_view_font_size_times_10 = 80;
    std::int32_t tracks_view_cell_left_margin = 4;
    std::int32_t tracks_view_cell_right_margin = 4;
    std::int32_t tracks_view_cell_top_margin = 2;
    std::int32_t tracks_view_cell_bottom_margin = 2;
    std::string tracks_view_default_layout_name = "Mix";
    std::int32_t tracks_view_mouse_wheel_lines_to_scroll = 1;
    std::int32_t tracks_view_mouse_wheel_extended_lines_to_scroll = 3;
    std::int32_t tracks_view_strip_suggested_track_name_leading_v_on_track_type_dlg = 1;
    COLORREF tracks_view_text_color = RGB(0xf8, 0xf8, 0xe4);
    COLORREF tracks_view_background_color = RGB(0x36, 0x36, 0x40);
    COLORREF tracks_view_inactive_text_color = RGB(0xa8, 0xa8, 0xa8);
    COLORREF tracks_view_grid_color = RGB(0x3e, 0x4d, 0x53);
    std::int32_t tracks_view_grid_width = 1;
    // One step bluer than the view's background, 0x41 against 0x40, and the solo cell below uses
    // the same value. The cells look flat, yet the colours are not identical, so do not test for
    // equality.
    COLORREF tracks_view_mute_off_background_color = RGB(0x36, 0x36, 0x41);
    COLORREF tracks_view_mute_off_text_color = RGB(0x70, 0x70, 0x70);
    COLORREF tracks_view_mute_on_background_color = RGB(0xfb, 0xff, 0x7d);
    COLORREF tracks_view_mute_on_text_color = RGB(0x2e, 0x2e, 0x2e);
    std::int32_t tracks_view_mute_border = 1;
    COLORREF tracks_view_solo_off_background_color = RGB(0x36, 0x36, 0x41);
    COLORREF tracks_view_solo_off_text_color = RGB(0x70, 0x70, 0x70);
    std::int32_t tracks_view_solo_border = 1;
    COLORREF tracks_view_solo_on_background_color = RGB(0x3a, 0xf3, 0x3f);
    COLORREF tracks_view_solo_on_text_color = RGB(0x51, 0x51, 0x51);
    std::int32_t tracks_view_popup_fader_delay_ms = 100;
    // Movement within this distance is ignored, so a slight shake of the hand during a click does
    // not change the value.
    std::int32_t tracks_view_popup_fader_null_zone = 2;
    std::int32_t tracks_view_slider_border = 1;
    std::int32_t tracks_view_display_fader_track_name = 0;
    // Level, pan, reverb, chorus and velocity each have text, complete and incomplete colours of
    // their own. All five sets start out equal, so giving the sliders a new common look means
    // changing fifteen values.
    COLORREF tracks_view_level_slider_text_color = RGB(0xf8, 0xf8, 0xe4);
    COLORREF tracks_view_level_slider_complete_color = RGB(0x7e, 0x85, 0xcc);
    COLORREF tracks_view_level_slider_incomplete_color = RGB(0x5f, 0x5f, 0x71);
    COLORREF tracks_view_pan_slider_text_color = RGB(0xf8, 0xf8, 0xe4);
    COLORREF tracks_view_pan_slider_complete_color = RGB(0x7e, 0x85, 0xcc);
    COLORREF tracks_view_pan_slider_incomplete_color = RGB(0x5f, 0x5f, 0x71);
    COLORREF tracks_view_reverb_slider_text_color = RGB(0xf8, 0xf8, 0xe4);
    COLORREF tracks_view_reverb_slider_complete_color = RGB(0x7e, 0x85, 0xcc);
    COLORREF tracks_view_reverb_slider_incomplete_color = RGB(0x5f, 0x5f, 0x71);
    COLORREF tracks_view_chorus_slider_text_color = RGB(0xf8, 0xf8, 0xe4);
    COLORREF tracks_view_chorus_slider_complete_color = RGB(0x7e, 0x85, 0xcc);
    COLORREF tracks_view_chorus_slider_incomplete_color = RGB(0x5f, 0x5f, 0x71);
    COLORREF tracks_view_velocity_slider_text_color = RGB(0xf8, 0xf8, 0xe4);
    COLORREF tracks_view_velocity_slider_complete_color = RGB(0x7e, 0x85, 0xcc);
    COLORREF tracks_view_velocity_slider_incomplete_color = RGB(0x5f, 0x5f, 0x71);
    // A switch with a negative name: 0 leaves the LEDs working.
    std::int32_t disable_track_leds = 0;
    std::int32_t track_meters_use_small = 0;
    std::int32_t track_meters_non_notes_trigger_leds = 1;
    std::int32_t track_meters_non_note_velocity = 20;
    std::int32_t track_meters_countdown_interval_ms = 50;
    // A meter that drops by 6 every 50 ms takes a velocity of 20 through 14, 8 and 2 and ends
    // after the fourth step, about 200 ms. A full 127 needs 22 steps, about 1.1 seconds. As 20 is
    // not a multiple of 6, the last step has to stop at 0 rather than go below it.
    std::int32_t track_meters_velocity_decrement = 6;
    WINDOWPLACEMENT tracks_view_window_placement;
    std::int32_t tracks_view_is_minimized = 0;
    std::int32_t tracks_view_is_maximized = 0;
    std::int32_t tracks_view_auto_tile_vertical_pct = 50;

    // Tracks
    std::int32_t tracks_send_midi_bank_changes = 1;
    // Bank and patch have separate switches. In MIDI a bank select takes effect with the next
    // program change, so sending banks without patches may change nothing that can be heard.
    std::int32_t tracks_send_midi_patch_changes = 1;
    std::int32_t tracks_send_midi_pan_changes = 1;
    std::int32_t tracks_send_midi_level_changes = 1;
    std::int32_t tracks_send_midi_reverb_changes = 1;
    std::int32_t tracks_send_midi_chorus_changes = 1;

    // Transport
    std::int32_t transport_left_border = 2;
    std::int32_t transport_right_border = 0;
    std::int32_t transport_show_clocks_instead_of_time = 0;
    std::int32_t transport_show_selection_to_instead_of_thru = 1;
    std::string transport_tempo_edit_font_facename = "MS Sans Serif";
    std::int32_t transport_tempo_edit_font_size_times_10 = 80;
    std::int32_t transport_tempo_edit_window_height = 16;
    // Four image files make up the transport's look, and this one and the LED font share a colour
    // in their names. Replace those two together to keep the display uniform. All are bare names
    // without a folder.
    std::string transport_background_bmp_fn = "transport_background_cyan.bmp";
    std::string transport_background_blank_metal_bmp_fn = "transport_background_blank_metal.bmp";
    std::string transport_background_right_end_bmp_fn = "transport_background_right_end.bmp";
    std::string transport_led_font_bmp_fn = "transport_led_font_cyan.bmp";

    // Undo
    std::int32_t undo_max_kilobytes = 20480;

    // Version 4
    std::int32_t v4_enable_progression_composer = 0;
    // Here 0 does not mean off: it stands for always, 1 for never and 2 for following the style.
    // Treating the value as a switch would reverse its sense.
    std::int32_t v4_prog_use_msr_key_and_time_sigs_0_always_1_never_2_use_style = 0;
    std::string v4_default_voicing_table_name = "keyboard (small)";
    std::int32_t v4_max_notes_to_revoice = 3;
    std::int32_t v4_added_note_velocity = 90;
    std::int32_t v4_added_note_duration = 960;
    // In clocks, while the stop durations further down are in milliseconds and so do not change
    // with the tempo.
    std::int32_t v4_added_note_groove_suspension_clocks = 120;
    std::int32_t v4_added_note_groove_reentry_boundary = 120;
    // Start and end are both 127, the highest controller value, and the duration is 0, so by
    // default the expression does not move. A swell needs a lower start and a duration above 0.
    std::int32_t v4_added_note_starting_expression = 127;
    std::int32_t v4_added_note_ending_expression = 127;
    std::int32_t v4_added_note_expression_duration = 0;
    std::int32_t v4_allow_groove_to_overlap_added_notes = 0;
    std::int32_t v4_use_odd_boundary_on_groove_reentry = 0;
    std::int32_t v4_seat_top_voice_close_to_last_note_played = 1;
    std::int32_t v4_bender_range = 2;
    std::int32_t v4_max_slash_chord_tonic_transpose_up = 3;
    std::int32_t v4_guitar_player_added_note_spacing = 0;
    std::int32_t v4_guitar_player_use_chord_specific_voicings = 0;
    std::int32_t v4_bass_stop_duration_ms = 225;
    std::int32_t v4_rhythm_stop_duration_ms = 225;
    std::int32_t v4_simple_man_and_stop_riff_stop_clocks = 48000;
    std::int32_t v4_rhythm_designated_picking_note_compiled_type = 80;
    std::int32_t v4_default_drum_duration = 29;
    std::int32_t v4_default_drum_fill_random_roll_hang_pct = 70;
    std::int32_t v4_musician_max_voicing_absolute_drift = 4;
    std::int32_t v4_musician_max_voicing_relative_drift = 4;
    std::int32_t v4_musician_default_cascade_pct = 20;
    std::int32_t v4_musician_default_scale_change_on_note_pct = 0;
    std::int32_t v4_musician_default_trans_starting_interval_max = 5;
    // The four fill velocities rise from 45 through 70 and 90 to 110. Keep them in rising order
    // and within 1 to 127, or the names no longer fit what is heard.
    std::int32_t v4_fill_ghost_velocity = 45;
    std::int32_t v4_fill_light_velocity = 70;
    std::int32_t v4_fill_medium_velocity = 90;
    std::int32_t v4_fill_heavy_velocity = 110;
    std::int32_t v4_max_single_riff_weight = 50;

    // Derived form of the mixer_text_font_lf* keys, copied on load and save.
    LOGFONT mixer_text_font = {-9, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"};
};

// A separate set of preview values that stays apart from the chord_voicings_preview_ members, even
// where both start with the same numbers, such as a lowest bass note of 26. Changing one set does
// not update the other.
struct CHORD_PREVIEW_VALUES {
    std::string chord_musician = "Acoustic Grand Piano";
    // The chord range of 55 to 70 covers 70 - 55 + 1 = 16 notes, more than an octave, so each
    // pitch class fits at least once and four of them fit twice. It also lies well above the bass,
    // which starts at 26.
    std::int32_t chord_low_note = 55;
    std::int32_t chord_high_note = 70;
    std::int32_t chord_velocity = 110;
    std::string bass_musician = "Fingered Bass";
    std::int32_t bass_low_note = 26;
    std::int32_t bass_velocity = 100;
};

// Declared here and defined once in the source file. A second definition elsewhere would break the
// link.
extern SETTINGS_VALUES g_settings_values;
extern CHORD_PREVIEW_VALUES g_chord_preview_values;

// The piano roll's remembered view state.
extern std::int32_t piano_roll_top_note;
extern std::int32_t piano_roll_hzoom_level;
extern std::int32_t piano_roll_vzoom_level;
extern std::int32_t piano_roll_controller_height;
// Starts equal to piano_roll_controller_height and is a variable of its own, so one height can
// change while the other keeps an earlier value.
extern std::int32_t piano_roll_stored_controller_height;
extern std::int32_t piano_roll_snap_clocks;
extern std::int32_t piano_roll_initial_width;
extern std::int32_t piano_roll_initial_height;

// The MIDI input note translation handed to the engine; stored as the text key
// midi_input_note_translation_filter.
extern std::uint8_t g_input_note_map[128];

// The port name settings midi_input_port_01.. and midi_output_port_01.. by port
// number counted from 0; null outside 0-31.
std::string* midi_input_port_setting(int port);
// The pointer refers to the string inside g_settings_values, so it stays valid for as long as that
// global exists, and later changes to the setting show through it. Check for null before using it,
// since the port number may come from outside the range.
std::string* midi_output_port_setting(int port);
