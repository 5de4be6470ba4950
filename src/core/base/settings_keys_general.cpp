// Keys of "Settings.ini": general settings, controls, composer and dialogs. Generated from the key tables.
#include "core/base/CAppSettings.h"
#include "core/base/settings_values.h"

// Registers the general group of keys, one call per key: section, key name, address of the field
// that holds the value, and default. The binders receive addresses, so the fields must stay in
// place for as long as the bindings are used. The folder argument goes unused because no default
// in this group is built from it. Since the list is generated, a key added here by hand must be
// added to the key tables as well, or the next generation drops it.
void CAppSettings::bind_keys_general([[maybe_unused]] const std::string& program_folder) {
    auto& v = g_settings_values;
    (void)v;

    // Global Settings
    bind_int("Global Settings", "use_colons_for_msr_beat_tick", &v.use_colons_for_msr_beat_tick, 0);
    // Switches go through bind_int with 0 or 1, as this group uses binders for integers, strings
    // and colours only.
    bind_int("Global Settings", "use_alternate_title_bar_format", &v.use_alternate_title_bar_format, 0);
    bind_int("Global Settings", "draw_flicker_free", &v.draw_flicker_free, 1);
    bind_int("Global Settings", "persistent_resource_usage", &v.persistent_resource_usage, 1);
    bind_int("Global Settings", "trace_log_to_file", &v.trace_log_to_file, 0);
    // A bare file name: the program folder is not put in front of it here, so the code that opens
    // the log settles where it lies. The same holds for the help file name below. Setting a name
    // does not switch logging on; trace_log_to_file is a separate key and defaults to 0.
    bind_string("Global Settings", "trace_log_filename", &v.trace_log_filename, "vorbel_trace.log");
    // All five values of the main window's place default to -1, while the two window placements
    // further down default to 0. A test for a place that was never stored must look for -1 here
    // and for 0 there. A window dragged past the screen edge can also have -1 as a coordinate, so
    // one value alone does not settle the question.
    bind_int("Global Settings", "main_window_placement_left", &v.main_window_placement_left, -1);
    bind_int("Global Settings", "main_window_placement_top", &v.main_window_placement_top, -1);
    bind_int("Global Settings", "main_window_placement_right", &v.main_window_placement_right, -1);
    bind_int("Global Settings", "main_window_placement_bottom", &v.main_window_placement_bottom, -1);
    bind_int("Global Settings", "main_window_placement_status", &v.main_window_placement_status, -1);
    bind_string("Global Settings", "help_file_name", &v.help_file_name, "VORBEL Pro 6.chm");
    // Defaults to 1, so settings without this key count as a first run; a 0 has to be stored for
    // later runs to differ.
    bind_int("Global Settings", "first_time_run", &v.first_time_run, 1);
    bind_int("Global Settings", "always_open_measures_view", &v.always_open_measures_view, 1);
    bind_int("Global Settings", "migrate_pro_5_files", &v.migrate_pro_5_files, 0);

    // Chord Preview Settings
    bind_string("Chord Preview Settings", "chord_musician", &g_chord_preview_values.chord_musician, "Acoustic Grand Piano");
    // This section fills g_chord_preview_values, an object apart from v. From 55 to 70 is 16 notes
    // counting both ends, more than the 12 of an octave, so every pitch class fits at least once
    // and four of them twice (55 to 58 return as 67 to 70). A range of fewer than 12 notes would
    // leave some pitch class without a place.
    bind_int("Chord Preview Settings", "chord_low_note", &g_chord_preview_values.chord_low_note, 55);
    bind_int("Chord Preview Settings", "chord_high_note", &g_chord_preview_values.chord_high_note, 70);
    bind_int("Chord Preview Settings", "chord_velocity", &g_chord_preview_values.chord_velocity, 110);
    bind_string("Chord Preview Settings", "bass_musician", &g_chord_preview_values.bass_musician, "Fingered Bass");
    // The bass has a low note but no high note in this section, whereas the voicing editor's
    // preview has both. The 26 equals chord_voicings_preview_bass_note_min, but the two keys fill
    // different fields, so changing one leaves the other as it was.
    bind_int("Chord Preview Settings", "bass_low_note", &g_chord_preview_values.bass_low_note, 26);
    bind_int("Chord Preview Settings", "bass_velocity", &g_chord_preview_values.bass_velocity, 100);

    // Chord Recognition
    bind_int("Chord Recognition", "chord_recognition_flam_note_duration_check_ms", &v.chord_recognition_flam_note_duration_check_ms, 500);
    bind_int("Chord Recognition", "chord_recognition_overlap_note_going_off_ms", &v.chord_recognition_overlap_note_going_off_ms, 250);
    // The one key of this section in clocks; its neighbours are in milliseconds. How long a clock
    // lasts depends on the tempo, so this number cannot be compared with the others without
    // converting it first.
    bind_int("Chord Recognition", "chord_recognition_min_next_new_chord_additive_distance_clocks", &v.chord_recognition_min_next_new_chord_additive_distance_clocks, 667);
    bind_int("Chord Recognition", "chord_recognition_max_last_note_added_distance_ms", &v.chord_recognition_max_last_note_added_distance_ms, 2000);
    bind_int("Chord Recognition", "chord_recognition_max_flammed_note_ms", &v.chord_recognition_max_flammed_note_ms, 250);

    // Chord Voicing Editor
    bind_int("Chord Voicing Editor", "chord_voicings_editor_splitter_width", &v.chord_voicings_editor_splitter_width, 260);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_preview_patch_change_window_ms", &v.chord_voicings_editor_preview_patch_change_window_ms, 500);
    bind_int("Chord Voicing Editor", "chord_voicings_preview_play_bass_note", &v.chord_voicings_preview_play_bass_note, 1);
    bind_int("Chord Voicing Editor", "chord_voicings_preview_strum_notes", &v.chord_voicings_preview_strum_notes, 1);
    bind_int("Chord Voicing Editor", "chord_voicings_preview_bass_channel", &v.chord_voicings_preview_bass_channel, 15);
    // A signed difference and not a velocity: added to 100, the default gives 85. MIDI velocities
    // run from 0 to 127, so a sum made with it needs limiting; a base of 10 would give -5.
    bind_int("Chord Voicing Editor", "chord_voicings_preview_bass_velocity_offset", &v.chord_voicings_preview_bass_velocity_offset, -15);
    bind_string("Chord Voicing Editor", "chord_voicings_preview_bass_style_patch", &v.chord_voicings_preview_bass_style_patch, "Fingered Bass");
    bind_int("Chord Voicing Editor", "chord_voicings_preview_strum_delay", &v.chord_voicings_preview_strum_delay, 50);
    // The default delay equals this lower limit, so it starts at the very bottom of what is
    // allowed. Raising the limit's default alone would put the default delay below it; change the
    // two together.
    bind_int("Chord Voicing Editor", "chord_voicings_preview_strum_delay_lower_limit", &v.chord_voicings_preview_strum_delay_lower_limit, 50);
    bind_int("Chord Voicing Editor", "chord_voicings_preview_bass_note_min", &v.chord_voicings_preview_bass_note_min, 26);
    // 26 to 37 is exactly 12 notes counting both ends, so each pitch class has one place in the
    // range and a bass note has no choice of octave. Moving one end without the other either
    // leaves a pitch class out or gives some of them two places.
    bind_int("Chord Voicing Editor", "chord_voicings_preview_bass_note_max", &v.chord_voicings_preview_bass_note_max, 37);
    // A Win32 window placement is stored member by member, each key spelling out the path to its
    // member. Renaming a key would cut it off from values already stored under the old name. Win32
    // expects length to hold the size of the structure, so the all-zero default is not a placement
    // that can be applied as it stands; zero here means that none was stored.
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.length", &v.chord_voicings_editor_window_placement.length, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.flags", &v.chord_voicings_editor_window_placement.flags, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.showCmd", &v.chord_voicings_editor_window_placement.showCmd, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.ptMinPosition.x", &v.chord_voicings_editor_window_placement.ptMinPosition.x, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.ptMinPosition.y", &v.chord_voicings_editor_window_placement.ptMinPosition.y, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.ptMaxPosition.x", &v.chord_voicings_editor_window_placement.ptMaxPosition.x, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.ptMaxPosition.y", &v.chord_voicings_editor_window_placement.ptMaxPosition.y, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.rcNormalPosition.left", &v.chord_voicings_editor_window_placement.rcNormalPosition.left, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.rcNormalPosition.top", &v.chord_voicings_editor_window_placement.rcNormalPosition.top, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.rcNormalPosition.right", &v.chord_voicings_editor_window_placement.rcNormalPosition.right, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_window_placement.rcNormalPosition.bottom", &v.chord_voicings_editor_window_placement.rcNormalPosition.bottom, 0);
    // The minimized and maximized states have keys of their own beside the placement's showCmd.
    // Code that stores the window's state has to keep these in step, or the file describes two
    // different states at once.
    bind_int("Chord Voicing Editor", "chord_voicings_editor_is_minimized", &v.chord_voicings_editor_is_minimized, 0);
    bind_int("Chord Voicing Editor", "chord_voicings_editor_is_maximized", &v.chord_voicings_editor_is_maximized, 0);

    // Custom Controls
    bind_color("Custom Controls", "combo_box_ex_background_color", &v.combo_box_ex_background_color, RGB(0xff, 0xff, 0xff));
    // Text and background are separate keys: the default is a near-black grey on white. Changing
    // one alone can leave the text hard to read.
    bind_color("Custom Controls", "combo_box_ex_text_color", &v.combo_box_ex_text_color, RGB(0x14, 0x14, 0x14));
    bind_int("Custom Controls", "edit_adjuster_mouse_null_zone", &v.edit_adjuster_mouse_null_zone, 0);
    // Divisors, so a larger number means a slower change: 24 divided by 2, 6 and 12 gives 12, 4
    // and 2. Even the normal speed has a divisor here, whereas a plain drag of the percent slider
    // is fixed at one per pixel.
    bind_int("Custom Controls", "edit_adjuster_normal_divisor", &v.edit_adjuster_normal_divisor, 2);
    bind_int("Custom Controls", "edit_adjuster_slow_divisor", &v.edit_adjuster_slow_divisor, 6);
    bind_int("Custom Controls", "edit_adjuster_slowest_divisor", &v.edit_adjuster_slowest_divisor, 12);
    bind_int("Custom Controls", "edit_slider_mouse_null_zone", &v.edit_slider_mouse_null_zone, 0);
    // RGB takes red, green and blue in that order. The default bar is a light blue and the focus
    // colour in the next key a red, so focus shows by hue and not just by brightness.
    bind_color("Custom Controls", "edit_slider_default_slider_color", &v.edit_slider_default_slider_color, RGB(0x44, 0xc3, 0xff));
    bind_color("Custom Controls", "edit_slider_default_slider_focus_color", &v.edit_slider_default_slider_focus_color, RGB(0xd1, 0x36, 0x47));
    bind_color("Custom Controls", "edit_slider_default_background_color", &v.edit_slider_default_background_color, RGB(0xff, 0xff, 0xff));
    bind_color("Custom Controls", "edit_slider_default_text_color", &v.edit_slider_default_text_color, RGB(0x00, 0x00, 0x00));
    bind_color("Custom Controls", "edit_slider_default_disabled_color", &v.edit_slider_default_disabled_color, RGB(0xbe, 0xbe, 0xd2));
    bind_color("Custom Controls", "edit_slider_default_disabled_text_color", &v.edit_slider_default_disabled_text_color, RGB(0x50, 0x50, 0x50));
    bind_int("Custom Controls", "edit_slider_hover_sets_focus", &v.edit_slider_hover_sets_focus, 0);
    // percent_slider_drag_value reads this and the next two for its modes 2, 3 and 4: a drag of 40
    // pixels changes the value by 20, 10 and 5. It raises anything below 1 to 1, so a stored 0
    // gives the plain speed instead of a division by zero.
    bind_int("Custom Controls", "edit_slider_slow_divisor", &v.edit_slider_slow_divisor, 2);
    bind_int("Custom Controls", "edit_slider_slower_divisor", &v.edit_slider_slower_divisor, 4);
    bind_int("Custom Controls", "edit_slider_slowest_divisor", &v.edit_slider_slowest_divisor, 8);
    // The multipliers serve drag modes 5, 6 and 7: 40 pixels change the value by 80, 160 and 320.
    // They have no lower bound there, so 0 holds the value at its anchor and a negative number
    // reverses the drag. percent_slider_drag_mode returns only 0, 1, 3 or 4, so these modes apply
    // only when a caller passes them itself.
    bind_int("Custom Controls", "edit_slider_fast_multiplier", &v.edit_slider_fast_multiplier, 2);
    bind_int("Custom Controls", "edit_slider_faster_multiplier", &v.edit_slider_faster_multiplier, 4);
    bind_int("Custom Controls", "edit_slider_fastest_multiplier", &v.edit_slider_fastest_multiplier, 8);
    bind_string("Custom Controls", "edit_slider_popup_edit_font_facename", &v.edit_slider_popup_edit_font_facename, "MS Sans Serif");
    // Tenths let an integer key hold a fraction: 80 stands for 8.0 and 85 would be 8.5. The button
    // font size below is kept the same way, its 100 being 10.0.
    bind_int("Custom Controls", "edit_slider_popup_edit_font_size_times_10", &v.edit_slider_popup_edit_font_size_times_10, 80);
    bind_int("Custom Controls", "vwbitmap_button_auto_popup_release_time", &v.vwbitmap_button_auto_popup_release_time, 35);
    bind_string("Custom Controls", "vwbitmap_button_font_facename", &v.vwbitmap_button_font_facename, "MS Sans Serif");
    bind_int("Custom Controls", "vwbitmap_button_font_size_times_10", &v.vwbitmap_button_font_size_times_10, 100);
    bind_color("Custom Controls", "progress_control_text_color", &v.progress_control_text_color, RGB(0x00, 0x00, 0x00));
    // The percentage is printed over the bar and can lie on the filled and the empty part at once,
    // so the text colour above has to be readable against both this colour and the next.
    bind_color("Custom Controls", "progress_control_complete_color", &v.progress_control_complete_color, RGB(0x88, 0x80, 0xf6));
    bind_color("Custom Controls", "progress_control_incomplete_color", &v.progress_control_incomplete_color, RGB(0xff, 0xff, 0xff));
    bind_int("Custom Controls", "super_edit_select_all_on_data_change", &v.super_edit_select_all_on_data_change, 1);
    bind_color("Custom Controls", "track_popup_fader_label_text_color", &v.track_popup_fader_label_text_color, RGB(0xe6, 0xe6, 0xe6));
    bind_color("Custom Controls", "track_popup_fader_value_text_color", &v.track_popup_fader_value_text_color, RGB(0xe6, 0xe6, 0xe6));
    bind_color("Custom Controls", "track_popup_fader_value_text_background_color", &v.track_popup_fader_value_text_background_color, RGB(0x1b, 0x1b, 0x1b));

    // Composer
    bind_int("Composer", "composer_ctrl_key_always_composes_only_current_track", &v.composer_ctrl_key_always_composes_only_current_track, 0);
    bind_int("Composer", "composer_allow_composing_selection_instead_of_punch", &v.composer_allow_composing_selection_instead_of_punch, 1);
    bind_int("Composer", "composer_use_controller_context_when_punching", &v.composer_use_controller_context_when_punching, 1);
    bind_int("Composer", "composer_write_log_file_when_composing", &v.composer_write_log_file_when_composing, 0);
    bind_int("Composer", "composer_use_tracks_as_compose_source", &v.composer_use_tracks_as_compose_source, 0);
    bind_int("Composer", "composer_default_random_roll_hang_pct", &v.composer_default_random_roll_hang_pct, 70);
    bind_int("Composer", "composer_default_alignment_clocks", &v.composer_default_alignment_clocks, 960);
    bind_int("Composer", "composer_default_auto_chord_strum_spacing_clocks", &v.composer_default_auto_chord_strum_spacing_clocks, 10);
    // In the same unit as composer_default_alignment_clocks, whose 960 is 8 times this 120: the
    // default grid for transitions is eight times finer. Keeping one a whole multiple of the other
    // keeps every coarse grid point on the fine grid too.
    bind_int("Composer", "composer_default_trans_alignment_clocks", &v.composer_default_trans_alignment_clocks, 120);
    bind_int("Composer", "composer_clean_orphaned_style_tracks", &v.composer_clean_orphaned_style_tracks, 1);
    bind_int("Composer", "composer_split_multi_channel_riffs_to_separate_tracks", &v.composer_split_multi_channel_riffs_to_separate_tracks, 1);
    bind_int("Composer", "composer_enable_transitions", &v.composer_enable_transitions, 1);
    bind_int("Composer", "composer_sort_style_tracks_after_compose", &v.composer_sort_style_tracks_after_compose, 1);
    bind_int("Composer", "composer_replay_after_compose", &v.composer_replay_after_compose, 1);
    bind_int("Composer", "composer_strip_riff_change_events", &v.composer_strip_riff_change_events, 1);
    bind_int("Composer", "composer_default_musician_trans_starting_interval_max", &v.composer_default_musician_trans_starting_interval_max, 5);
    bind_int("Composer", "composer_remove_orphan_band_style_changes", &v.composer_remove_orphan_band_style_changes, 1);
    bind_int("Composer", "composer_orphan_track_benign_event_search_threshold", &v.composer_orphan_track_benign_event_search_threshold, 10);
    bind_int("Composer", "composer_drum_fills_auto_remove_empty_fills_track", &v.composer_drum_fills_auto_remove_empty_fills_track, 1);
    bind_string("Composer", "composer_drum_fills_default_style_patch", &v.composer_drum_fills_default_style_patch, "Standard Drum Kit");
    bind_int("Composer", "composer_drum_fill_wild_card_note_number", &v.composer_drum_fill_wild_card_note_number, 34);
    bind_int("Composer", "composer_drum_fill_crash_vicinity_detection_clocks", &v.composer_drum_fill_crash_vicinity_detection_clocks, 119);
    bind_int("Composer", "composer_drum_fill_inserted_crash_duration", &v.composer_drum_fill_inserted_crash_duration, 30);
    // Also in clocks: 1440 is one and a half times the default alignment of 960, so a stretch of
    // just one such step is below this minimum.
    bind_int("Composer", "composer_drum_fill_min_length_to_compose", &v.composer_drum_fill_min_length_to_compose, 1440);
    // The four cymbal weights default to 40, 40, 0 and 0. They sum to 80, so they are not
    // percentages of a whole, and changing one does not call for adjusting the rest to reach 100.
    bind_int("Composer", "composer_drum_fill_default_crash1_weight", &v.composer_drum_fill_default_crash1_weight, 40);
    bind_int("Composer", "composer_drum_fill_default_crash2_weight", &v.composer_drum_fill_default_crash2_weight, 40);
    bind_int("Composer", "composer_drum_fill_default_splash_weight", &v.composer_drum_fill_default_splash_weight, 0);
    bind_int("Composer", "composer_drum_fill_default_china_weight", &v.composer_drum_fill_default_china_weight, 0);
    bind_int("Composer", "composer_drum_fill_default_crash_velocity", &v.composer_drum_fill_default_crash_velocity, 100);

    // Dialog Boxes
    bind_color("Dialog Boxes", "dlg_standard_buttons_shade_color", &v.dlg_standard_buttons_shade_color, RGB(0x5c, 0x5c, 0x5c));
    bind_int("Dialog Boxes", "dlg_standard_buttons_granularity", &v.dlg_standard_buttons_granularity, 8);
    bind_int("Dialog Boxes", "dlg_standard_buttons_highlight", &v.dlg_standard_buttons_highlight, 20);
    bind_int("Dialog Boxes", "dlg_standard_buttons_coloring", &v.dlg_standard_buttons_coloring, 5);
    bind_int("Dialog Boxes", "file_dialog_ex_initial_selection_delay_ms", &v.file_dialog_ex_initial_selection_delay_ms, 300);
    // The lower limit is 1 and not 0, so a duration scaled within these limits never has a factor
    // of zero; 500 allows five times the length. The slide rate limits below do start at 0.
    bind_int("Dialog Boxes", "adjust_dlg_min_duration_pct", &v.adjust_dlg_min_duration_pct, 1);
    bind_int("Dialog Boxes", "adjust_dlg_max_duration_pct", &v.adjust_dlg_max_duration_pct, 500);
    bind_int("Dialog Boxes", "bender_profile_dlg_slide_rate_min", &v.bender_profile_dlg_slide_rate_min, 0);
    bind_int("Dialog Boxes", "bender_profile_dlg_slide_rate_max", &v.bender_profile_dlg_slide_rate_max, 200);
    bind_int("Dialog Boxes", "chord_entry_dlg_show_sharps", &v.chord_entry_dlg_show_sharps, 0);
    // Stored member by member like the voicing editor's placement, with the same all-zero default.
    // This dialog has no minimized or maximized keys beside it, so showCmd is the one place here
    // for that state.
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.length", &v.chord_entry_dlg_window_placement.length, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.flags", &v.chord_entry_dlg_window_placement.flags, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.showCmd", &v.chord_entry_dlg_window_placement.showCmd, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.ptMinPosition.x", &v.chord_entry_dlg_window_placement.ptMinPosition.x, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.ptMinPosition.y", &v.chord_entry_dlg_window_placement.ptMinPosition.y, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.ptMaxPosition.x", &v.chord_entry_dlg_window_placement.ptMaxPosition.x, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.ptMaxPosition.y", &v.chord_entry_dlg_window_placement.ptMaxPosition.y, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.rcNormalPosition.left", &v.chord_entry_dlg_window_placement.rcNormalPosition.left, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.rcNormalPosition.top", &v.chord_entry_dlg_window_placement.rcNormalPosition.top, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.rcNormalPosition.right", &v.chord_entry_dlg_window_placement.rcNormalPosition.right, 0);
    bind_int("Dialog Boxes", "chord_entry_dlg_window_placement.rcNormalPosition.bottom", &v.chord_entry_dlg_window_placement.rcNormalPosition.bottom, 0);
    bind_int("Dialog Boxes", "choose_track_patch_dlg_single_column", &v.choose_track_patch_dlg_single_column, 0);
    bind_int("Dialog Boxes", "choose_track_patch_dlg_sort", &v.choose_track_patch_dlg_sort, 0);
    // The seven track properties each have a switch of their own, all on by default, so one can be
    // left out without touching the others. A further property needs its own key in the same
    // manner.
    bind_int("Dialog Boxes", "track_type_dlg_set_track_patch", &v.track_type_dlg_set_track_patch, 1);
    bind_int("Dialog Boxes", "track_type_dlg_set_track_level", &v.track_type_dlg_set_track_level, 1);
    bind_int("Dialog Boxes", "track_type_dlg_set_track_velocity", &v.track_type_dlg_set_track_velocity, 1);
    bind_int("Dialog Boxes", "track_type_dlg_set_track_pan", &v.track_type_dlg_set_track_pan, 1);
    bind_int("Dialog Boxes", "track_type_dlg_set_track_reverb", &v.track_type_dlg_set_track_reverb, 1);
    bind_int("Dialog Boxes", "track_type_dlg_set_track_chorus", &v.track_type_dlg_set_track_chorus, 1);
    bind_int("Dialog Boxes", "track_type_dlg_set_track_name", &v.track_type_dlg_set_track_name, 1);
    bind_int("Dialog Boxes", "midi_to_style_dlg_launch_style_editor", &v.midi_to_style_dlg_launch_style_editor, 1);
    bind_int("Dialog Boxes", "midi_to_style_dlg_drum_note_duration", &v.midi_to_style_dlg_drum_note_duration, 20);
    bind_int("Dialog Boxes", "midi_to_style_dlg_always_start_advanced", &v.midi_to_style_dlg_always_start_advanced, 0);
    bind_int("Dialog Boxes", "midi_to_style_dlg_use_rock_feel", &v.midi_to_style_dlg_use_rock_feel, 0);
    // The defaults for chord, riff and note are 100, 20 and 10. They are independent values, not
    // shares: together they make 130.
    bind_int("Dialog Boxes", "load_grooves_dlg_default_trans_into_chord", &v.load_grooves_dlg_default_trans_into_chord, 100);
    bind_int("Dialog Boxes", "load_grooves_dlg_default_trans_into_riff", &v.load_grooves_dlg_default_trans_into_riff, 20);
    bind_int("Dialog Boxes", "load_grooves_dlg_default_trans_into_note", &v.load_grooves_dlg_default_trans_into_note, 10);
}
