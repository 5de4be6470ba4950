// Keys of "Settings.ini": lists, files, folders and the measures view. Generated from the key tables.
#include "core/base/CAppSettings.h"
#include "core/base/settings_values.h"

// Ties the list, file, folder and measures-view entries of the settings file to fields of the
// shared g_settings_values, one call per entry. Each call hands over a section name, a key, the
// address of the field and a default, and the choice of bind_int, bind_color or bind_string
// follows the kind of value. The key text repeats the member path, so a renamed field needs both
// spellings changed together. No default is computed from another setting, so the entries do not
// depend on one another. data_root is used in the folder section alone, where it forms the front
// of the default paths.
void CAppSettings::bind_keys_lists(const std::string& data_root) {
    // The ampersand matters: v is another name for the global object, so &v.field is an address
    // that stays valid after this method returns. With plain auto, v would be a local copy, and
    // the addresses passed below would point into a dead stack object.
    auto& v = g_settings_values;
    (void)v;

    // Don't Show
    bind_int("Don't Show", "dont_show_midi_to_style_reference_chord", &v.dont_show_midi_to_style_reference_chord, 0);
    // The flags of this section are worded in the negative, so 0 leaves the message enabled and 1
    // suppresses it. With 0 as the default throughout, a fresh setup starts with nothing
    // suppressed. Keep that sense when adding one, or a new message would start out hidden.
    bind_int("Don't Show", "dont_show_midi_to_style_large_riffs", &v.dont_show_midi_to_style_large_riffs, 0);
    bind_int("Don't Show", "dont_show_style_wizard_replace_selected_musicians", &v.dont_show_style_wizard_replace_selected_musicians, 0);
    bind_int("Don't Show", "dont_show_load_grooves_feel_info", &v.dont_show_load_grooves_feel_info, 0);
    bind_int("Don't Show", "dont_show_load_grooves_force_riff_drum_notes", &v.dont_show_load_grooves_force_riff_drum_notes, 0);
    bind_int("Don't Show", "dont_show_load_grooves_restore_trans_pct", &v.dont_show_load_grooves_restore_trans_pct, 0);
    bind_int("Don't Show", "dont_show_import_midi_into_riff", &v.dont_show_import_midi_into_riff, 0);
    bind_int("Don't Show", "dont_show_style_toolbar_auto_set_punch", &v.dont_show_style_toolbar_auto_set_punch, 0);
    bind_int("Don't Show", "dont_show_welcome_message", &v.dont_show_welcome_message, 0);

    // Editing
    bind_string("Editing", "editing_multi_track_paste_track_name", &v.editing_multi_track_paste_track_name, "Multi-track paste");
    // The default contains a space, so the value has to be taken as the whole text belonging to
    // the key and not as a single word.
    bind_string("Editing", "editing_combine_selected_tracks_track_name", &v.editing_combine_selected_tracks_track_name, "Merged Tracks");

    // Event Lists
    bind_int("Event Lists", "event_list_min_allowed_duration", &v.event_list_min_allowed_duration, 3);
    // This entry and the next form a range, and the minimum must not exceed the maximum. The
    // defaults run from 128 to 4096 events, a factor of 32. The two are bound separately and
    // nothing here compares them, so a change to one has to be checked against the other.
    bind_int("Event Lists", "event_list_events_to_allocate_min", &v.event_list_events_to_allocate_min, 128);
    bind_int("Event Lists", "event_list_events_to_allocate_max", &v.event_list_events_to_allocate_max, 4096);
    // A growth step must be above zero, since a full list that grows by 0 entries gains no room.
    // At 32, making room for 100 more entries takes four steps, which give 128.
    bind_int("Event Lists", "text_event_list_grow_by", &v.text_event_list_grow_by, 32);
    // Two families of switches follow. The "multiple ... on same clocks" keys concern several
    // events at one position, and the "duplicate" keys concern an event that repeats another. They
    // are separate settings, so turning one off leaves the other in force. All of them default to
    // 1.
    bind_int("Event Lists", "event_lists_strip_multiple_time_sigs_on_same_clocks", &v.event_lists_strip_multiple_time_sigs_on_same_clocks, 1);
    bind_int("Event Lists", "event_lists_strip_duplicate_time_sigs", &v.event_lists_strip_duplicate_time_sigs, 1);
    bind_int("Event Lists", "event_lists_strip_multiple_key_sigs_on_same_clocks", &v.event_lists_strip_multiple_key_sigs_on_same_clocks, 1);
    bind_int("Event Lists", "event_lists_strip_duplicate_key_sigs", &v.event_lists_strip_duplicate_key_sigs, 1);
    bind_int("Event Lists", "event_lists_strip_multiple_tempos_on_same_clocks", &v.event_lists_strip_multiple_tempos_on_same_clocks, 1);
    bind_int("Event Lists", "event_lists_strip_duplicate_tempos", &v.event_lists_strip_duplicate_tempos, 1);
    // Band styles have a same-clocks switch but no duplicate switch, and the same holds for
    // progression styles and drum fills below. Time signatures, key signatures, tempos and msrs
    // per line have both.
    bind_int("Event Lists", "event_lists_strip_multiple_band_styles_on_same_clocks", &v.event_lists_strip_multiple_band_styles_on_same_clocks, 1);
    bind_int("Event Lists", "event_lists_strip_multiple_msrs_per_line_on_same_clocks", &v.event_lists_strip_multiple_msrs_per_line_on_same_clocks, 1);
    bind_int("Event Lists", "event_lists_strip_duplicate_msrs_per_line", &v.event_lists_strip_duplicate_msrs_per_line, 1);
    bind_int("Event Lists", "event_lists_strip_multiple_progression_styles_on_same_clocks", &v.event_lists_strip_multiple_progression_styles_on_same_clocks, 1);
    bind_int("Event Lists", "event_lists_strip_multiple_drum_fills_on_same_clocks", &v.event_lists_strip_multiple_drum_fills_on_same_clocks, 1);
    bind_int("Event Lists", "event_lists_auto_clean_drum_fills", &v.event_lists_auto_clean_drum_fills, 1);

    // Event List View
    bind_string("Event List View", "event_list_view_font_facename", &v.event_list_view_font_facename, "MS Sans Serif");
    // Font sizes are kept as whole numbers in tenths, so 80 stands for size 8.0. This lets an
    // integer setting hold a half size such as 85 for 8.5. Writing a plain 8 here would mean 0.8.
    bind_int("Event List View", "event_list_view_font_size_times_10", &v.event_list_view_font_size_times_10, 80);
    // RGB takes red, green and blue in that order, each from 0x00 to 0xff. The Windows macro puts
    // red in the lowest byte, so RGB(0x80, 0x00, 0x00) is the number 0x000080. Keep using the
    // macro in place of a hand-written hex number, because the usual web order would swap red and
    // blue.
    bind_color("Event List View", "event_list_view_background_color", &v.event_list_view_background_color, RGB(0xff, 0xf9, 0xff));
    bind_color("Event List View", "event_list_view_grid_color", &v.event_list_view_grid_color, RGB(0x00, 0x80, 0x80));
    bind_int("Event List View", "event_list_view_row_height", &v.event_list_view_row_height, 15);
    bind_color("Event List View", "event_list_view_end_of_track_text_color", &v.event_list_view_end_of_track_text_color, RGB(0x80, 0x00, 0x00));
    bind_color("Event List View", "event_list_view_controller_text_color", &v.event_list_view_controller_text_color, RGB(0x00, 0x80, 0x00));
    bind_color("Event List View", "event_list_view_patch_change_text_color", &v.event_list_view_patch_change_text_color, RGB(0x00, 0x00, 0xff));
    // Channel pressure and key pressure share the same pure red by default, but they are two
    // settings. Changing one default leaves the other as it is, so edit both if they are meant to
    // go on matching.
    bind_color("Event List View", "event_list_view_channel_pressure_text_color", &v.event_list_view_channel_pressure_text_color, RGB(0xff, 0x00, 0x00));
    bind_color("Event List View", "event_list_view_key_pressure_text_color", &v.event_list_view_key_pressure_text_color, RGB(0xff, 0x00, 0x00));
    bind_color("Event List View", "event_list_view_pitch_bend_text_color", &v.event_list_view_pitch_bend_text_color, RGB(0x76, 0x5a, 0x7a));
    bind_color("Event List View", "event_list_view_default_text_color", &v.event_list_view_default_text_color, RGB(0x00, 0x00, 0x00));
    // From here to the style level offset the keys drop the "_text_color" ending, yet the values
    // are still colors and must go through bind_color. Going by the name alone, one could easily
    // take a "level_offset" key for a number.
    bind_color("Event List View", "event_list_view_return_to_track_mix", &v.event_list_view_return_to_track_mix, RGB(0xa9, 0x3e, 0x3e));
    bind_color("Event List View", "event_list_view_custom_control_change", &v.event_list_view_custom_control_change, RGB(0x58, 0x26, 0x95));
    bind_color("Event List View", "event_list_view_track_level_offset", &v.event_list_view_track_level_offset, RGB(0x4e, 0x3f, 0xd6));
    bind_color("Event List View", "event_list_view_riff_level_offset", &v.event_list_view_riff_level_offset, RGB(0x00, 0x64, 0x64));
    bind_color("Event List View", "event_list_view_style_level_offset", &v.event_list_view_style_level_offset, RGB(0x00, 0x50, 0x50));
    // The dot is an ordinary character inside the key text, not a nested section. Each member of
    // the placement structure gets its own entry, since one integer entry cannot hold the whole
    // structure. In the Windows WINDOWPLACEMENT structure, length must hold the structure's size
    // before the placement is applied, so the 0 used here is not a usable length by itself.
    bind_int("Event List View", "event_list_view_window_placement.length", &v.event_list_view_window_placement.length, 0);
    bind_int("Event List View", "event_list_view_window_placement.flags", &v.event_list_view_window_placement.flags, 0);
    // In the Windows numbering a show command of 0 is SW_HIDE. The all-zero defaults are therefore
    // a blank starting state and not a description of a visible window.
    bind_int("Event List View", "event_list_view_window_placement.showCmd", &v.event_list_view_window_placement.showCmd, 0);
    bind_int("Event List View", "event_list_view_window_placement.ptMinPosition.x", &v.event_list_view_window_placement.ptMinPosition.x, 0);
    bind_int("Event List View", "event_list_view_window_placement.ptMinPosition.y", &v.event_list_view_window_placement.ptMinPosition.y, 0);
    bind_int("Event List View", "event_list_view_window_placement.ptMaxPosition.x", &v.event_list_view_window_placement.ptMaxPosition.x, 0);
    bind_int("Event List View", "event_list_view_window_placement.ptMaxPosition.y", &v.event_list_view_window_placement.ptMaxPosition.y, 0);
    // The rectangle is stored as four edges, not as a position and a size. Width is right minus
    // left, and height is bottom minus top, so the default of four zeros gives 0 by 0. Moving a
    // window means changing both edges of an axis, or its size changes too.
    bind_int("Event List View", "event_list_view_window_placement.rcNormalPosition.left", &v.event_list_view_window_placement.rcNormalPosition.left, 0);
    bind_int("Event List View", "event_list_view_window_placement.rcNormalPosition.top", &v.event_list_view_window_placement.rcNormalPosition.top, 0);
    bind_int("Event List View", "event_list_view_window_placement.rcNormalPosition.right", &v.event_list_view_window_placement.rcNormalPosition.right, 0);
    bind_int("Event List View", "event_list_view_window_placement.rcNormalPosition.bottom", &v.event_list_view_window_placement.rcNormalPosition.bottom, 0);
    // The minimized and maximized states have their own flags next to the placement numbers. A
    // window is not in both states at once, so at most one of the two should be 1.
    bind_int("Event List View", "event_list_view_is_minimized", &v.event_list_view_is_minimized, 0);
    bind_int("Event List View", "event_list_view_is_maximized", &v.event_list_view_is_maximized, 0);

    // File IO
    bind_int("File IO", "file_io_song_load_mode", &v.file_io_song_load_mode, 1);
    // The load and save modes are mode numbers held in separate keys, and their defaults differ: 1
    // for loading and 0 for saving. Do not copy a value from one to the other on the assumption
    // that the numbers mean the same thing.
    bind_int("File IO", "file_io_song_save_mode", &v.file_io_song_save_mode, 0);
    // 65536 is 64 times 1024. The chunk size in the next entry is only 32, and neither key name
    // states a unit, so the two numbers should not be compared directly.
    bind_int("File IO", "file_io_song_save_buffer_size", &v.file_io_song_save_buffer_size, 65536);
    bind_int("File IO", "file_io_copy_file_to_clipboard_chunk_size", &v.file_io_copy_file_to_clipboard_chunk_size, 32);

    // Filenames
    bind_int("Filenames", "get_filename_uses_windows_common_dialog", &v.get_filename_uses_windows_common_dialog, 0);
    // The replacement is bound as a string although it stands for one character. It must itself be
    // legal in a file name, otherwise replacing an illegal character would put another one in its
    // place.
    bind_string("Filenames", "filename_illegal_char_replacement_char", &v.filename_illegal_char_replacement_char, "_");

    // Folders
    bind_string("Folders", "song_path", &v.song_path, data_root + "Songs/");
    // The parts are joined as they are, with no separator added, so data_root has to end in a
    // slash. "D:/Data/" gives "D:/Data/Templates/", while "D:/Data" would give
    // "D:/DataTemplates/". An empty data_root leaves the relative path "Templates/". The defaults
    // end in a slash themselves, so a file name can be appended directly.
    bind_string("Folders", "song_template_path", &v.song_template_path, data_root + "Templates/");
    // This folder lies inside the song template folder of the previous entry. The two defaults are
    // built independently, so a change to song_template_path does not move this one.
    bind_string("Folders", "m2s_template_path", &v.m2s_template_path, data_root + "Templates/MIDI To Style/");
    bind_string("Folders", "band_style_path", &v.band_style_path, data_root + "Band Styles/");
    bind_string("Folders", "drum_style_path", &v.drum_style_path, data_root + "Drum Styles/");
    bind_string("Folders", "musician_style_path", &v.musician_style_path, data_root + "Musicians/");
    bind_string("Folders", "groove_style_path", &v.groove_style_path, data_root + "Grooves/");
    bind_string("Folders", "trans_style_path", &v.trans_style_path, data_root + "Transitions/");
    bind_string("Folders", "riff_path", &v.riff_path, data_root + "Riffs/");
    bind_string("Folders", "voicing_table_path", &v.voicing_table_path, data_root + "Chord Voicings/");
    bind_string("Folders", "progression_style_path", &v.progression_style_path, data_root + "Progression Styles/");
    // The two relative folders do not use data_root. They begin with a slash because they are a
    // tail to be attached to some other folder, so neither is a full path to open by itself.
    bind_string("Folders", "convert_band_styles_relative_folder", &v.convert_band_styles_relative_folder, "/Converted Styles/");
    bind_string("Folders", "convert_drum_styles_relative_folder", &v.convert_drum_styles_relative_folder, "/Converted Styles/");

    // Harmony Composer
    bind_int("Harmony Composer", "harmony_composer_max_iterations", &v.harmony_composer_max_iterations, 256);
    // The two humanize limits use different units: clocks for timing and velocity steps for
    // loudness. MIDI velocity ends at 127, so a note at 120 moved up by the full 12 would land on
    // 132 and has to be limited.
    bind_int("Harmony Composer", "harmony_composer_humanize_max_clocks_shift", &v.harmony_composer_humanize_max_clocks_shift, 6);
    bind_int("Harmony Composer", "harmony_composer_humanize_max_velocity_shift", &v.harmony_composer_humanize_max_velocity_shift, 12);
    // Milliseconds measure real time, so the musical length they cover depends on tempo. At 120
    // beats per minute a beat lasts 500 ms, making 250 ms half a beat; at 60 it is a quarter of a
    // beat. The same applies to the other "_ms" limits here.
    bind_int("Harmony Composer", "harmony_composer_trim_duration_overlap_ms", &v.harmony_composer_trim_duration_overlap_ms, 250);
    bind_int("Harmony Composer", "harmony_composer_revoicing_duration_overlap_ms", &v.harmony_composer_revoicing_duration_overlap_ms, 250);
    bind_int("Harmony Composer", "harmony_composer_long_note_needing_chord_note_harmony_ms", &v.harmony_composer_long_note_needing_chord_note_harmony_ms, 1000);
    // The value equals the default of event_list_min_allowed_duration, but the two are not linked.
    // Raising one leaves the other at 3.
    bind_int("Harmony Composer", "harmony_composer_min_allowed_duration", &v.harmony_composer_min_allowed_duration, 3);

    // Looping
    bind_int("Looping", "loop_follows_punch_preroll_msr_cnt", &v.loop_follows_punch_preroll_msr_cnt, 0);
    bind_int("Looping", "loop_follows_punch", &v.loop_follows_punch, 0);
    // The same default of 30 is used for the minimum punch distance in the Punch section, again as
    // a separate setting.
    bind_int("Looping", "loop_minimum_loop_distance", &v.loop_minimum_loop_distance, 30);

    // Measures View
    bind_int("Measures View", "measures_view_show_alternate_chord_position_text", &v.measures_view_show_alternate_chord_position_text, 1);
    bind_int("Measures View", "measures_view_preview_chords_active", &v.measures_view_preview_chords_active, 0);
    bind_int("Measures View", "measures_view_delete_band_styles_from_style_editor", &v.measures_view_delete_band_styles_from_style_editor, 0);
    // The chord and bass previews have their own levels, with the bass starting 10 below the
    // chord. Raising only one of them changes the balance as well as the loudness.
    bind_int("Measures View", "measures_view_preview_chords_chord_level", &v.measures_view_preview_chords_chord_level, 100);
    bind_int("Measures View", "measures_view_preview_chords_bass_level", &v.measures_view_preview_chords_bass_level, 90);
    bind_color("Measures View", "measures_view_background_color", &v.measures_view_background_color, RGB(0xff, 0xff, 0xfc));
    bind_int("Measures View", "measures_view_default_measures_per_line", &v.measures_view_default_measures_per_line, 4);
    // The default of 4 measures per line has to stay within 1 and this maximum. Lowering the
    // maximum below 4 means lowering the default as well.
    bind_int("Measures View", "measures_view_max_measures_per_line", &v.measures_view_max_measures_per_line, 16);
    bind_int("Measures View", "measures_view_left_margin", &v.measures_view_left_margin, 4);
    bind_int("Measures View", "measures_view_right_margin", &v.measures_view_right_margin, 4);
    bind_int("Measures View", "measures_view_drag_scroll_top_margin", &v.measures_view_drag_scroll_top_margin, 20);
    bind_int("Measures View", "measures_view_drag_scroll_bottom_margin", &v.measures_view_drag_scroll_bottom_margin, 20);
    // Two delays shape drag scrolling: a longer one before it begins and a shorter one between
    // steps. With 250 and 150 ms, steps would fall at about 250, 400 and 550 ms. An initial delay
    // shorter than the repeat delay would lose the pause at the start.
    bind_int("Measures View", "measures_view_drag_scroll_initial_delay_time", &v.measures_view_drag_scroll_initial_delay_time, 250);
    bind_int("Measures View", "measures_view_drag_scroll_delay_time", &v.measures_view_drag_scroll_delay_time, 150);
    bind_int("Measures View", "measures_view_show_toolbar", &v.measures_view_show_toolbar, 1);
    bind_int("Measures View", "measures_view_mouse_null_zone", &v.measures_view_mouse_null_zone, 5);
    bind_int("Measures View", "measures_view_set_progression_to_keep_on_chord_edits", &v.measures_view_set_progression_to_keep_on_chord_edits, 1);
    bind_int("Measures View", "measures_view_allow_chord_entry_with_shift_key", &v.measures_view_allow_chord_entry_with_shift_key, 0);
    bind_int("Measures View", "measures_view_clear_selection_after_set_loop_and_punch_to_selection", &v.measures_view_clear_selection_after_set_loop_and_punch_to_selection, 1);
    bind_int("Measures View", "measures_view_mouse_wheel_lines_to_scroll", &v.measures_view_mouse_wheel_lines_to_scroll, 1);
    bind_int("Measures View", "measures_view_mouse_wheel_extended_lines_to_scroll", &v.measures_view_mouse_wheel_extended_lines_to_scroll, 3);
    bind_color("Measures View", "measures_view_toolbar_chord_position_background_color", &v.measures_view_toolbar_chord_position_background_color, RGB(0x2c, 0x2c, 0x2c));
    bind_color("Measures View", "measures_view_toolbar_chord_position_text_color", &v.measures_view_toolbar_chord_position_text_color, RGB(0xff, 0xff, 0xff));
    bind_int("Measures View", "measures_view_toolbar_chord_position_width", &v.measures_view_toolbar_chord_position_width, 115);
    bind_int("Measures View", "measures_view_toolbar_chord_position_height", &v.measures_view_toolbar_chord_position_height, 16);
    bind_int("Measures View", "measures_view_midi_chord_entry_pitch_bend_min", &v.measures_view_midi_chord_entry_pitch_bend_min, 0);
    // Pitch bend is a 14-bit MIDI value, so 16383 is its highest number and 8192 its center. With
    // a minimum of 0 the default range takes in the full travel of the wheel. Narrowing it
    // requires the minimum to stay below the maximum.
    bind_int("Measures View", "measures_view_midi_chord_entry_pitch_bend_max", &v.measures_view_midi_chord_entry_pitch_bend_max, 16383);
    bind_int("Measures View", "measures_view_midi_chord_entry_movement_trigger_ms", &v.measures_view_midi_chord_entry_movement_trigger_ms, 150);
    bind_int("Measures View", "measures_view_max_recent_chords", &v.measures_view_max_recent_chords, 10);
    bind_int("Measures View", "measures_view_max_recognized_chords", &v.measures_view_max_recognized_chords, 99);
    bind_color("Measures View", "measures_view_chord_entry_background_color", &v.measures_view_chord_entry_background_color, RGB(0xff, 0xff, 0xff));
    bind_color("Measures View", "measures_view_chord_entry_text_color", &v.measures_view_chord_entry_text_color, RGB(0x00, 0x00, 0x00));
    bind_string("Measures View", "measures_view_chord_entry_font_facename", &v.measures_view_chord_entry_font_facename, "MS Sans Serif");
    bind_int("Measures View", "measures_view_chord_entry_font_size_times_10", &v.measures_view_chord_entry_font_size_times_10, 80);
    bind_color("Measures View", "measures_view_chord_entry_chord_list_background_color", &v.measures_view_chord_entry_chord_list_background_color, RGB(0xff, 0xff, 0xff));
    bind_color("Measures View", "measures_view_chord_entry_chord_list_text_color", &v.measures_view_chord_entry_chord_list_text_color, RGB(0x00, 0x00, 0x00));
    // The selected row reverses the light and dark roles: white text on blue, where ordinary rows
    // have black text on white. Change background and text as a pair, or the selection can become
    // unreadable.
    bind_color("Measures View", "measures_view_chord_entry_chord_list_selected_background_color", &v.measures_view_chord_entry_chord_list_selected_background_color, RGB(0x00, 0x40, 0xff));
    bind_color("Measures View", "measures_view_chord_entry_chord_list_selected_text_color", &v.measures_view_chord_entry_chord_list_selected_text_color, RGB(0xff, 0xff, 0xff));
    // The chord list has its own font name and size, apart from those of the chord entry field.
    // Both start as the same face at size 8.0, but a change to one does not carry over.
    bind_string("Measures View", "measures_view_chord_entry_chord_list_font_facename", &v.measures_view_chord_entry_chord_list_font_facename, "MS Sans Serif");
    bind_int("Measures View", "measures_view_chord_entry_chord_list_font_size_times_10", &v.measures_view_chord_entry_chord_list_font_size_times_10, 80);
    bind_int("Measures View", "measures_view_chord_entry_chord_list_border_width", &v.measures_view_chord_entry_chord_list_border_width, 1);
    bind_color("Measures View", "measures_view_chord_entry_chord_list_border_color", &v.measures_view_chord_entry_chord_list_border_color, RGB(0x00, 0x00, 0x00));
    bind_int("Measures View", "measures_view_chord_entry_chord_list_show_empty_rows", &v.measures_view_chord_entry_chord_list_show_empty_rows, 0);
    bind_int("Measures View", "measures_view_chord_entry_chord_list_prefer_top_location", &v.measures_view_chord_entry_chord_list_prefer_top_location, 0);
    bind_int("Measures View", "measures_view_chord_entry_chord_list_text_left_margin", &v.measures_view_chord_entry_chord_list_text_left_margin, 2);
    bind_int("Measures View", "measures_view_chord_entry_chord_list_trigger_threshold_ms", &v.measures_view_chord_entry_chord_list_trigger_threshold_ms, 200);
    // These placement entries mirror those of the event list view under another section and
    // prefix. A member added to one group needs adding to the other if both windows are to keep
    // the same data.
    bind_int("Measures View", "measures_view_window_placement.length", &v.measures_view_window_placement.length, 0);
    bind_int("Measures View", "measures_view_window_placement.flags", &v.measures_view_window_placement.flags, 0);
    bind_int("Measures View", "measures_view_window_placement.showCmd", &v.measures_view_window_placement.showCmd, 0);
    bind_int("Measures View", "measures_view_window_placement.ptMinPosition.x", &v.measures_view_window_placement.ptMinPosition.x, 0);
    bind_int("Measures View", "measures_view_window_placement.ptMinPosition.y", &v.measures_view_window_placement.ptMinPosition.y, 0);
    bind_int("Measures View", "measures_view_window_placement.ptMaxPosition.x", &v.measures_view_window_placement.ptMaxPosition.x, 0);
    bind_int("Measures View", "measures_view_window_placement.ptMaxPosition.y", &v.measures_view_window_placement.ptMaxPosition.y, 0);
    bind_int("Measures View", "measures_view_window_placement.rcNormalPosition.left", &v.measures_view_window_placement.rcNormalPosition.left, 0);
    bind_int("Measures View", "measures_view_window_placement.rcNormalPosition.top", &v.measures_view_window_placement.rcNormalPosition.top, 0);
    bind_int("Measures View", "measures_view_window_placement.rcNormalPosition.right", &v.measures_view_window_placement.rcNormalPosition.right, 0);
    bind_int("Measures View", "measures_view_window_placement.rcNormalPosition.bottom", &v.measures_view_window_placement.rcNormalPosition.bottom, 0);
    bind_int("Measures View", "measures_view_is_minimized", &v.measures_view_is_minimized, 0);
    bind_int("Measures View", "measures_view_is_maximized", &v.measures_view_is_maximized, 0);
}
