// Keys of "Settings.ini": the chord sheet, MIDI, the piano roll and playback. Generated from the key tables.
#include "core/base/CAppSettings.h"
#include "core/base/settings_values.h"

// Ties the chord sheet, metronome, MIDI, piano roll, progression, punch, recording and sequencer
// entries of the settings file to the variables that hold them. Each call gives section, key,
// address and default, with the bind function chosen by value type. Most addresses lie in
// g_settings_values, but a run of piano roll entries points at separate global variables. The
// defaults are constants except for the note translation text, which comes from a function call.
// program_folder takes no part in any default, and the attribute on it keeps the compiler from
// warning about that.
void CAppSettings::bind_keys_midi([[maybe_unused]] const std::string& program_folder) {
    // Since v refers to the global object, the addresses below belong to storage that lasts for
    // the whole program. The piano roll variables written with a leading :: do not go through it.
    auto& v = g_settings_values;
    (void)v;

    // Measures
    bind_color("Measures", "measure_staff_color", &v.measure_staff_color, RGB(0x00, 0x00, 0x00));
    bind_color("Measures", "measure_partial_line_color", &v.measure_partial_line_color, RGB(0xb0, 0xb0, 0xb0));
    bind_color("Measures", "measure_chord_color", &v.measure_chord_color, RGB(0x00, 0x00, 0x00));
    // This dark blue and the pale text color of the next entry are also the defaults of the part
    // name background and text further down. The pairs are independent, so a new color scheme has
    // to be entered in both places to keep them alike.
    bind_color("Measures", "measure_chord_cursor_background_color", &v.measure_chord_cursor_background_color, RGB(0x00, 0x69, 0xb3));
    bind_color("Measures", "measure_chord_cursor_text_color", &v.measure_chord_cursor_text_color, RGB(0xff, 0xff, 0xe6));
    bind_int("Measures", "measure_chord_cursor_width", &v.measure_chord_cursor_width, 35);
    // While a chord is being edited the cursor has its own width, by default twice the normal 35.
    // The factor is not computed, so raising the normal width does not widen this one.
    bind_int("Measures", "measure_chord_cursor_edit_width", &v.measure_chord_cursor_edit_width, 70);
    bind_color("Measures", "measure_playback_color", &v.measure_playback_color, RGB(0x00, 0x52, 0xee));
    bind_color("Measures", "measure_recording_color", &v.measure_recording_color, RGB(0xd7, 0x18, 0x18));
    bind_color("Measures", "measure_style_name_text_color", &v.measure_style_name_text_color, RGB(0xf4, 0xfc, 0xfe));
    bind_color("Measures", "measure_style_name_outline_color", &v.measure_style_name_outline_color, RGB(0x1e, 0x1e, 0x1e));
    bind_color("Measures", "measure_style_name_background_color", &v.measure_style_name_background_color, RGB(0x65, 0x71, 0x99));
    bind_int("Measures", "measure_style_name_outline_width", &v.measure_style_name_outline_width, 1);
    bind_int("Measures", "measure_style_name_left_border", &v.measure_style_name_left_border, 2);
    bind_int("Measures", "measure_style_name_right_border", &v.measure_style_name_right_border, 2);
    // Mind the unit: this font is set by height and not by a size in tenths. The 12 is used as it
    // stands, whereas the "_times_10" entries write 8.0 as 80. Copying a value between the two
    // kinds would make the text far too large or too small.
    bind_int("Measures", "measure_time_sig_font_height", &v.measure_time_sig_font_height, 12);
    bind_string("Measures", "measure_time_sig_font_facename", &v.measure_time_sig_font_facename, "Verdana");
    bind_color("Measures", "measure_time_sig_text_color", &v.measure_time_sig_text_color, RGB(0x00, 0x00, 0x00));
    bind_color("Measures", "measure_time_sig_beginning_of_line_text_color", &v.measure_time_sig_beginning_of_line_text_color, RGB(0x80, 0x80, 0x80));
    bind_string("Measures", "measure_number_font_facename", &v.measure_number_font_facename, "MS Sans Serif");
    bind_int("Measures", "measure_number_font_size_times_10", &v.measure_number_font_size_times_10, 80);
    bind_string("Measures", "measure_chord_font_facename", &v.measure_chord_font_facename, "MS Sans Serif");
    // The chord font starts at 8.5, half a step above the 8.0 of the other fonts in this section
    // that are sized in tenths. Such a value is the reason tenths are needed in an integer
    // setting.
    bind_int("Measures", "measure_chord_font_size_times_10", &v.measure_chord_font_size_times_10, 85);
    bind_string("Measures", "measure_part_name_font_facename", &v.measure_part_name_font_facename, "MS Sans Serif");
    bind_int("Measures", "measure_part_name_font_size_times_10", &v.measure_part_name_font_size_times_10, 80);
    bind_string("Measures", "measure_style_name_font_facename", &v.measure_style_name_font_facename, "MS Sans Serif");
    bind_int("Measures", "measure_style_name_font_size_times_10", &v.measure_style_name_font_size_times_10, 80);
    bind_string("Measures", "measure_comments_font_facename", &v.measure_comments_font_facename, "MS Sans Serif");
    bind_int("Measures", "measure_comments_font_size_times_10", &v.measure_comments_font_size_times_10, 80);
    bind_color("Measures", "measure_tick_mark_color", &v.measure_tick_mark_color, RGB(0x20, 0x20, 0x20));
    // Measure numbers have two colors, red for the punch case and black otherwise. If both were
    // set alike, the numbers would no longer show where the punch range lies.
    bind_color("Measures", "measure_number_color_punch", &v.measure_number_color_punch, RGB(0xff, 0x00, 0x00));
    bind_color("Measures", "measure_number_color", &v.measure_number_color, RGB(0x00, 0x00, 0x00));
    bind_color("Measures", "measure_comment_text_color", &v.measure_comment_text_color, RGB(0x20, 0x20, 0x20));
    bind_color("Measures", "measure_part_name_outline_color", &v.measure_part_name_outline_color, RGB(0x40, 0x40, 0x40));
    bind_int("Measures", "measure_part_name_outline_width", &v.measure_part_name_outline_width, 1);
    bind_color("Measures", "measure_part_name_background_color", &v.measure_part_name_background_color, RGB(0x00, 0x69, 0xb3));
    bind_color("Measures", "measure_part_name_text_color", &v.measure_part_name_text_color, RGB(0xff, 0xff, 0xe6));
    // Active and inactive drum fills are told apart by color, a stronger blue against a grayish
    // one. Keep enough contrast between the two when changing either.
    bind_color("Measures", "measure_drum_fill_active_color", &v.measure_drum_fill_active_color, RGB(0x67, 0x67, 0xd4));
    bind_color("Measures", "measure_drum_fill_inactive_color", &v.measure_drum_fill_inactive_color, RGB(0x93, 0x93, 0xa9));
    // The punch-in and punch-out bitmaps have separate horizontal offsets, 4 and 0, so they are
    // not placed symmetrically by default. Adjust each one against its own image.
    bind_int("Measures", "measure_punch_in_bmp_x_offset", &v.measure_punch_in_bmp_x_offset, 4);
    bind_int("Measures", "measure_punch_out_bmp_x_offset", &v.measure_punch_out_bmp_x_offset, 0);
    bind_int("Measures", "measure_drum_fill_click_padding", &v.measure_drum_fill_click_padding, 3);
    // The list starts with room for 32 measures and gains 32 at each step. For 100 measures it
    // would go 32, 64, 96, 128, which is three steps. A larger step means fewer reallocations at
    // the cost of more unused room.
    bind_int("Measures", "measure_line_initial_measure_count", &v.measure_line_initial_measure_count, 32);
    bind_int("Measures", "measure_line_grow_by", &v.measure_line_grow_by, 32);
    // Three similar names are easy to mix up: measure_line_grow_by concerns one line,
    // measure_lines_grow_by the set of lines, and measures_grow_by the measures. Their steps are
    // 32, 64 and 256, and each has to be above zero for a full list to gain room.
    bind_int("Measures", "measure_lines_grow_by", &v.measure_lines_grow_by, 64);
    bind_int("Measures", "measures_grow_by", &v.measures_grow_by, 256);
    bind_int("Measures", "measure_chord_painting_list_initial_size", &v.measure_chord_painting_list_initial_size, 32);
    bind_int("Measures", "measure_chord_painting_list_grow_by", &v.measure_chord_painting_list_grow_by, 32);

    // Metronome
    bind_int("Metronome", "metronome_during_playback", &v.metronome_during_playback, 0);
    // Playback and recording have separate switches, so the metronome is silent in ordinary
    // playback yet on while recording. Turning off one does not affect the other.
    bind_int("Metronome", "metronome_during_recording", &v.metronome_during_recording, 1);
    bind_int("Metronome", "metronome_accent_first_beat", &v.metronome_accent_first_beat, 1);
    // MIDI and the PC speaker are two independent switches, not one choice between outputs.
    // Besides the default of MIDI alone, the settings can therefore express both at once or
    // neither.
    bind_int("Metronome", "metronome_use_midi", &v.metronome_use_midi, 1);
    bind_int("Metronome", "metronome_port", &v.metronome_port, 0);
    // Channel numbers in MIDI messages run from 0 to 15, and 9 is the one musicians call channel
    // 10, the General MIDI percussion channel. Entering 10 to get the drums would select the
    // channel after it.
    bind_int("Metronome", "metronome_channel", &v.metronome_channel, 9);
    bind_int("Metronome", "metronome_note", &v.metronome_note, 77);
    // Velocity runs up to 127, and in MIDI a note-on with velocity 0 counts as a note-off. The
    // usable range is therefore 1 to 127, for this entry and the accent velocity alike.
    bind_int("Metronome", "metronome_velocity", &v.metronome_velocity, 120);
    // In the General MIDI percussion map 76 is the high wood block and 77 the low one, so the
    // accented beat has the higher sound although its number is lower. The accent is also louder,
    // 127 against 120.
    bind_int("Metronome", "metronome_accent_note", &v.metronome_accent_note, 76);
    bind_int("Metronome", "metronome_accent_velocity", &v.metronome_accent_velocity, 127);
    // The click has to end before the next one starts. At 240 beats per minute a beat lasts 250
    // ms, so 50 ms leaves 200 ms of silence.
    bind_int("Metronome", "metronome_midi_note_duration_ms", &v.metronome_midi_note_duration_ms, 50);
    bind_int("Metronome", "metronome_use_pc_speaker", &v.metronome_use_pc_speaker, 0);
    // The speaker accent is marked by pitch alone, as there is no speaker volume setting. 3200 to
    // 2400 is a ratio of 4 to 3, a musical fourth, which is easy to hear. Equal values would make
    // the accent disappear.
    bind_int("Metronome", "metronome_pc_speaker_frequency_accent", &v.metronome_pc_speaker_frequency_accent, 3200);
    bind_int("Metronome", "metronome_pc_speaker_frequency", &v.metronome_pc_speaker_frequency, 2400);
    bind_int("Metronome", "metronome_pc_speaker_duration", &v.metronome_pc_speaker_duration, 50);

    // MIDI
    bind_int("MIDI", "enable_midi_thru", &v.enable_midi_thru, 1);
    // Transposition and the velocity offset in the next entry are amounts to add, so 0 leaves the
    // input as played. Both can push a value outside the MIDI range of 0 to 127: note 120 raised
    // by 12 would be 132.
    bind_int("MIDI", "midi_input_transpose", &v.midi_input_transpose, 0);
    bind_int("MIDI", "midi_input_velocity_offset", &v.midi_input_velocity_offset, 0);
    // The default comes from identity_note_translation_text() and is built anew whenever this
    // method runs. A change to the text that function returns therefore changes this default too,
    // without an edit here.
    bind_string("MIDI", "midi_input_note_translation_filter", &v.midi_input_note_translation_filter, identity_note_translation_text());
    // MIDI clock is off by default and has its own port number, separate from the metronome port.
    // Moving one to another port leaves the other where it was.
    bind_int("MIDI", "enable_midi_clock", &v.enable_midi_clock, 0);
    bind_int("MIDI", "midi_clock_port", &v.midi_clock_port, 0);
    // The three synth entries are kept in the "MIDI" section although their keys start with
    // "synth_". A search by section has to look here, as there is no section of their own.
    bind_string("MIDI", "synth_soundfont", &v.synth_soundfont, "");
    bind_string("MIDI", "synth_audio_driver", &v.synth_audio_driver, "");
    bind_string("MIDI", "synth_audio_file", &v.synth_audio_file, "");

    // MIDI File Import
    bind_int("MIDI File Import", "midi_file_import_markers", &v.midi_file_import_markers, 1);
    bind_int("MIDI File Import", "midi_file_import_copyright", &v.midi_file_import_copyright, 1);
    // A format 0 MIDI file holds all its channels in one single track. Splitting is what makes
    // separate tracks out of it; formats with several tracks do not need this step.
    bind_int("MIDI File Import", "midi_file_import_split_format_0_midi_files", &v.midi_file_import_split_format_0_midi_files, 1);
    bind_int("MIDI File Import", "midi_file_import_extract_track_parameters", &v.midi_file_import_extract_track_parameters, 1);
    bind_int("MIDI File Import", "midi_file_import_track_port", &v.midi_file_import_track_port, 1);

    // MIDI File Export
    bind_int("MIDI File Export", "midi_file_export_track_port", &v.midi_file_export_track_port, 1);
    bind_int("MIDI File Export", "midi_file_export_duration_trim", &v.midi_file_export_duration_trim, 0);

    // MIDI Input Ports
    bind_string("MIDI Input Ports", "midi_input_port_01", &v.midi_input_port_01, "");
    // The port keys are numbered from 01 to 32 with two digits, so that sorting them as text also
    // gives the numeric order: 02 comes before 10. Each number is part of a separate member name
    // and not an array index, so another port needs its own field and its own line.
    bind_string("MIDI Input Ports", "midi_input_port_02", &v.midi_input_port_02, "");
    bind_string("MIDI Input Ports", "midi_input_port_03", &v.midi_input_port_03, "");
    bind_string("MIDI Input Ports", "midi_input_port_04", &v.midi_input_port_04, "");
    bind_string("MIDI Input Ports", "midi_input_port_05", &v.midi_input_port_05, "");
    bind_string("MIDI Input Ports", "midi_input_port_06", &v.midi_input_port_06, "");
    bind_string("MIDI Input Ports", "midi_input_port_07", &v.midi_input_port_07, "");
    bind_string("MIDI Input Ports", "midi_input_port_08", &v.midi_input_port_08, "");
    bind_string("MIDI Input Ports", "midi_input_port_09", &v.midi_input_port_09, "");
    bind_string("MIDI Input Ports", "midi_input_port_10", &v.midi_input_port_10, "");
    bind_string("MIDI Input Ports", "midi_input_port_11", &v.midi_input_port_11, "");
    bind_string("MIDI Input Ports", "midi_input_port_12", &v.midi_input_port_12, "");
    bind_string("MIDI Input Ports", "midi_input_port_13", &v.midi_input_port_13, "");
    bind_string("MIDI Input Ports", "midi_input_port_14", &v.midi_input_port_14, "");
    bind_string("MIDI Input Ports", "midi_input_port_15", &v.midi_input_port_15, "");
    bind_string("MIDI Input Ports", "midi_input_port_16", &v.midi_input_port_16, "");
    bind_string("MIDI Input Ports", "midi_input_port_17", &v.midi_input_port_17, "");
    bind_string("MIDI Input Ports", "midi_input_port_18", &v.midi_input_port_18, "");
    bind_string("MIDI Input Ports", "midi_input_port_19", &v.midi_input_port_19, "");
    bind_string("MIDI Input Ports", "midi_input_port_20", &v.midi_input_port_20, "");
    bind_string("MIDI Input Ports", "midi_input_port_21", &v.midi_input_port_21, "");
    bind_string("MIDI Input Ports", "midi_input_port_22", &v.midi_input_port_22, "");
    bind_string("MIDI Input Ports", "midi_input_port_23", &v.midi_input_port_23, "");
    bind_string("MIDI Input Ports", "midi_input_port_24", &v.midi_input_port_24, "");
    bind_string("MIDI Input Ports", "midi_input_port_25", &v.midi_input_port_25, "");
    bind_string("MIDI Input Ports", "midi_input_port_26", &v.midi_input_port_26, "");
    bind_string("MIDI Input Ports", "midi_input_port_27", &v.midi_input_port_27, "");
    bind_string("MIDI Input Ports", "midi_input_port_28", &v.midi_input_port_28, "");
    bind_string("MIDI Input Ports", "midi_input_port_29", &v.midi_input_port_29, "");
    bind_string("MIDI Input Ports", "midi_input_port_30", &v.midi_input_port_30, "");
    bind_string("MIDI Input Ports", "midi_input_port_31", &v.midi_input_port_31, "");
    bind_string("MIDI Input Ports", "midi_input_port_32", &v.midi_input_port_32, "");

    // MIDI Output Ports
    bind_string("MIDI Output Ports", "midi_output_port_01", &v.midi_output_port_01, "");
    // The output keys follow the same numbering as the inputs, but the two lists are independent:
    // input 01 and output 01 need not be the same device. Port settings such as metronome_port
    // default to 0 while these names start at 01, so do not treat the two numberings as equal.
    bind_string("MIDI Output Ports", "midi_output_port_02", &v.midi_output_port_02, "");
    bind_string("MIDI Output Ports", "midi_output_port_03", &v.midi_output_port_03, "");
    bind_string("MIDI Output Ports", "midi_output_port_04", &v.midi_output_port_04, "");
    bind_string("MIDI Output Ports", "midi_output_port_05", &v.midi_output_port_05, "");
    bind_string("MIDI Output Ports", "midi_output_port_06", &v.midi_output_port_06, "");
    bind_string("MIDI Output Ports", "midi_output_port_07", &v.midi_output_port_07, "");
    bind_string("MIDI Output Ports", "midi_output_port_08", &v.midi_output_port_08, "");
    bind_string("MIDI Output Ports", "midi_output_port_09", &v.midi_output_port_09, "");
    bind_string("MIDI Output Ports", "midi_output_port_10", &v.midi_output_port_10, "");
    bind_string("MIDI Output Ports", "midi_output_port_11", &v.midi_output_port_11, "");
    bind_string("MIDI Output Ports", "midi_output_port_12", &v.midi_output_port_12, "");
    bind_string("MIDI Output Ports", "midi_output_port_13", &v.midi_output_port_13, "");
    bind_string("MIDI Output Ports", "midi_output_port_14", &v.midi_output_port_14, "");
    bind_string("MIDI Output Ports", "midi_output_port_15", &v.midi_output_port_15, "");
    bind_string("MIDI Output Ports", "midi_output_port_16", &v.midi_output_port_16, "");
    bind_string("MIDI Output Ports", "midi_output_port_17", &v.midi_output_port_17, "");
    bind_string("MIDI Output Ports", "midi_output_port_18", &v.midi_output_port_18, "");
    bind_string("MIDI Output Ports", "midi_output_port_19", &v.midi_output_port_19, "");
    bind_string("MIDI Output Ports", "midi_output_port_20", &v.midi_output_port_20, "");
    bind_string("MIDI Output Ports", "midi_output_port_21", &v.midi_output_port_21, "");
    bind_string("MIDI Output Ports", "midi_output_port_22", &v.midi_output_port_22, "");
    bind_string("MIDI Output Ports", "midi_output_port_23", &v.midi_output_port_23, "");
    bind_string("MIDI Output Ports", "midi_output_port_24", &v.midi_output_port_24, "");
    bind_string("MIDI Output Ports", "midi_output_port_25", &v.midi_output_port_25, "");
    bind_string("MIDI Output Ports", "midi_output_port_26", &v.midi_output_port_26, "");
    bind_string("MIDI Output Ports", "midi_output_port_27", &v.midi_output_port_27, "");
    bind_string("MIDI Output Ports", "midi_output_port_28", &v.midi_output_port_28, "");
    bind_string("MIDI Output Ports", "midi_output_port_29", &v.midi_output_port_29, "");
    bind_string("MIDI Output Ports", "midi_output_port_30", &v.midi_output_port_30, "");
    bind_string("MIDI Output Ports", "midi_output_port_31", &v.midi_output_port_31, "");
    bind_string("MIDI Output Ports", "midi_output_port_32", &v.midi_output_port_32, "");

    // Piano Roll
    bind_int("Piano Roll", "piano_roll_playback_bar_width", &v.piano_roll_playback_bar_width, 1);
    // The padding is counted in measures and not in pixels, so the space it takes on screen
    // depends on the zoom and on the length of a measure.
    bind_int("Piano Roll", "piano_roll_end_padding_measure_count", &v.piano_roll_end_padding_measure_count, 8);
    bind_color("Piano Roll", "piano_roll_scale_text_color", &v.piano_roll_scale_text_color, RGB(0xf5, 0xf5, 0xf5));
    bind_int("Piano Roll", "piano_roll_keys_legend_width", &v.piano_roll_keys_legend_width, 75);
    bind_int("Piano Roll", "piano_roll_drums_legend_width", &v.piano_roll_drums_legend_width, 120);
    bind_color("Piano Roll", "piano_roll_drums_background_color", &v.piano_roll_drums_background_color, RGB(0xff, 0xff, 0xec));
    bind_color("Piano Roll", "piano_roll_drums_text_color", &v.piano_roll_drums_text_color, RGB(0x00, 0x00, 0x00));
    bind_int("Piano Roll", "piano_roll_hide_style_data_in_non_riff_mode_note_properties", &v.piano_roll_hide_style_data_in_non_riff_mode_note_properties, 1);
    // Four entries cover two questions, style track or MIDI track and drum or instrument. The
    // defaults give drums yellowish tones and instruments blue ones, with a slightly different
    // shade for each track kind.
    bind_color("Piano Roll", "piano_roll_style_track_drum_note_color", &v.piano_roll_style_track_drum_note_color, RGB(0xff, 0xff, 0x80));
    bind_color("Piano Roll", "piano_roll_style_track_instrument_note_color", &v.piano_roll_style_track_instrument_note_color, RGB(0x00, 0xb6, 0xf3));
    bind_color("Piano Roll", "piano_roll_midi_track_drum_note_color", &v.piano_roll_midi_track_drum_note_color, RGB(0xff, 0xd3, 0x5b));
    bind_color("Piano Roll", "piano_roll_midi_track_instrument_note_color", &v.piano_roll_midi_track_instrument_note_color, RGB(0x1f, 0x9b, 0xfe));
    // A second color scheme begins here, which goes by the kind of note and not by the kind of
    // track. Each kind has its own entry, so a new kind needs a color clearly different from those
    // already taken.
    bind_color("Piano Roll", "piano_roll_drum_note_base_color", &v.piano_roll_drum_note_base_color, RGB(0xff, 0xff, 0xc0));
    bind_color("Piano Roll", "piano_roll_chord_voicing_arpeggio_note_base_color", &v.piano_roll_chord_voicing_arpeggio_note_base_color, RGB(0xff, 0xc0, 0x80));
    bind_color("Piano Roll", "piano_roll_chord_voicing_chording_note_base_color", &v.piano_roll_chord_voicing_chording_note_base_color, RGB(0xc0, 0x80, 0xff));
    bind_color("Piano Roll", "piano_roll_chord_based_note_base_color", &v.piano_roll_chord_based_note_base_color, RGB(0x4a, 0xa5, 0xff));
    bind_color("Piano Roll", "piano_roll_chord_based_shifting_note_base_color", &v.piano_roll_chord_based_shifting_note_base_color, RGB(0x80, 0xff, 0x80));
    bind_color("Piano Roll", "piano_roll_key_sig_based_note_base_color", &v.piano_roll_key_sig_based_note_base_color, RGB(0xff, 0x80, 0x80));
    bind_color("Piano Roll", "piano_roll_wildcard_groove_note_base_color", &v.piano_roll_wildcard_groove_note_base_color, RGB(0x80, 0xf0, 0xf0));
    bind_color("Piano Roll", "piano_roll_wildcard_groove_arp_note_base_color", &v.piano_roll_wildcard_groove_arp_note_base_color, RGB(0x87, 0xe9, 0xb8));
    bind_color("Piano Roll", "piano_roll_wildcard_transition_note_base_color", &v.piano_roll_wildcard_transition_note_base_color, RGB(0xff, 0x80, 0xff));
    bind_color("Piano Roll", "piano_roll_misc_note_base_color", &v.piano_roll_misc_note_base_color, RGB(0xc6, 0xd9, 0xb3));
    // Pure red is used for no other note color in this section, which makes uncompiled notes stand
    // out. Avoid giving it to another kind.
    bind_color("Piano Roll", "piano_roll_uncompiled_note_base_color", &v.piano_roll_uncompiled_note_base_color, RGB(0xff, 0x00, 0x00));
    // From here to the initial height, eight entries bind variables at global scope and not
    // members of v. The leading :: skips any class member of the same name during lookup. Code
    // that copies or resets g_settings_values as a whole does not reach these eight.
    bind_int("Piano Roll", "piano_roll_top_note", &::piano_roll_top_note, 71);
    bind_int("Piano Roll", "piano_roll_hzoom_level", &::piano_roll_hzoom_level, 2);
    bind_int("Piano Roll", "piano_roll_vzoom_level", &::piano_roll_vzoom_level, 8);
    // The current height and the stored height start out equal at 127, which is also the highest
    // 7-bit MIDI controller value. They are two variables, so the stored one can keep a height
    // while the current one changes.
    bind_int("Piano Roll", "piano_roll_controller_height", &::piano_roll_controller_height, 127);
    bind_int("Piano Roll", "piano_roll_stored_controller_height", &::piano_roll_stored_controller_height, 127);
    // Snap distance is counted in clocks, so its length in seconds changes with the tempo while
    // its place in the measure does not. Zero would be a poor value for any code that divides by
    // it.
    bind_int("Piano Roll", "piano_roll_snap_clocks", &::piano_roll_snap_clocks, 30);
    bind_int("Piano Roll", "piano_roll_initial_width", &::piano_roll_initial_width, 0);
    bind_int("Piano Roll", "piano_roll_initial_height", &::piano_roll_initial_height, 0);

    // Piano Roll View
    bind_int("Piano Roll View", "piano_roll_view_window_placement.length", &v.piano_roll_view_window_placement.length, 0);
    // A placement takes eleven entries: three single numbers, two points of two coordinates and a
    // rectangle of four edges. Leave one out and that member is not tied to the settings file, so
    // the remaining ten would describe an incomplete window position.
    bind_int("Piano Roll View", "piano_roll_view_window_placement.flags", &v.piano_roll_view_window_placement.flags, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.showCmd", &v.piano_roll_view_window_placement.showCmd, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.ptMinPosition.x", &v.piano_roll_view_window_placement.ptMinPosition.x, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.ptMinPosition.y", &v.piano_roll_view_window_placement.ptMinPosition.y, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.ptMaxPosition.x", &v.piano_roll_view_window_placement.ptMaxPosition.x, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.ptMaxPosition.y", &v.piano_roll_view_window_placement.ptMaxPosition.y, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.rcNormalPosition.left", &v.piano_roll_view_window_placement.rcNormalPosition.left, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.rcNormalPosition.top", &v.piano_roll_view_window_placement.rcNormalPosition.top, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.rcNormalPosition.right", &v.piano_roll_view_window_placement.rcNormalPosition.right, 0);
    bind_int("Piano Roll View", "piano_roll_view_window_placement.rcNormalPosition.bottom", &v.piano_roll_view_window_placement.rcNormalPosition.bottom, 0);
    // These two flags belong to the piano roll window alone; the event list and measures views
    // have their own pairs.
    bind_int("Piano Roll View", "piano_roll_view_is_minimized", &v.piano_roll_view_is_minimized, 0);
    bind_int("Piano Roll View", "piano_roll_view_is_maximized", &v.piano_roll_view_is_maximized, 0);

    // Progression Composer
    bind_int("Progression Composer", "progression_force_measure_boundary", &v.progression_force_measure_boundary, 1);
    bind_int("Progression Composer", "progression_presets_use_explorer_with_tree", &v.progression_presets_use_explorer_with_tree, 1);
    bind_int("Progression Composer", "progression_event_list_grow_by", &v.progression_event_list_grow_by, 128);
    // The minimums step down from slow to medium fast as 5, 4, 3 and 2, and there is no entry for
    // a fast pace. Keep them in falling order: 4 msrs meet the medium slow minimum but not the
    // slow one, and equal neighbors would leave no length belonging to the first alone.
    bind_int("Progression Composer", "progression_slow_min_msrs", &v.progression_slow_min_msrs, 5);
    bind_int("Progression Composer", "progression_medium_slow_min_msrs", &v.progression_medium_slow_min_msrs, 4);
    // Percentages are whole numbers from 0 to 100. At 50 the alternate pattern is as likely as
    // not, 0 rules it out and 100 makes it certain.
    bind_int("Progression Composer", "progression_medium_slow_use_alternate_pattern_pct", &v.progression_medium_slow_use_alternate_pattern_pct, 50);
    bind_int("Progression Composer", "progression_medium_min_msrs", &v.progression_medium_min_msrs, 3);
    bind_int("Progression Composer", "progression_medium_fast_min_msrs", &v.progression_medium_fast_min_msrs, 2);
    // The busier and the alternate pattern each have their own percentage, 30 and 50. They are not
    // shares of one total and need not add up to 100.
    bind_int("Progression Composer", "progression_medium_fast_use_busier_pattern_pct", &v.progression_medium_fast_use_busier_pattern_pct, 30);
    bind_int("Progression Composer", "progression_medium_fast_use_alternate_pattern_pct", &v.progression_medium_fast_use_alternate_pattern_pct, 50);
    bind_int("Progression Composer", "progression_max_chords_per_measures", &v.progression_max_chords_per_measures, 24);
    bind_int("Progression Composer", "progression_max_measures_per_part", &v.progression_max_measures_per_part, 8);

    // Punch
    bind_int("Punch", "punch_minimum_punch_distance", &v.punch_minimum_punch_distance, 30);
    // This is an upper limit in msrs, while the minimum distance in the previous entry is a lower
    // limit on the punch range. They do not carry the same unit in their names, so 30 and 16 are
    // not in conflict.
    bind_int("Punch", "punch_auto_set_punch_and_loop_max_msrs", &v.punch_auto_set_punch_and_loop_max_msrs, 16);

    // Recording
    bind_int("Recording", "recording_buffer_size", &v.recording_buffer_size, 512);
    // With a preroll of 0 there is no lead-in. The Looping section has its own preroll entry for
    // loops that follow the punch, so the two have to be set separately.
    bind_int("Recording", "recording_preroll_msr_cnt", &v.recording_preroll_msr_cnt, 0);
    // Auto punch and blend are separate switches, on and off by default. Because they are not
    // values of one mode number, all four combinations can be stored.
    bind_int("Recording", "recording_use_auto_punch_mode", &v.recording_use_auto_punch_mode, 1);
    bind_int("Recording", "recording_use_blend_mode", &v.recording_use_blend_mode, 0);
    bind_int("Recording", "recording_play_record_track", &v.recording_play_record_track, 0);
    bind_string("Recording", "recording_default_track_name", &v.recording_default_track_name, "Recorded Track");

    // Sequencer
    bind_int("Sequencer", "sequencer_delay_before_playback", &v.sequencer_delay_before_playback, 0);
    // An interval of 30 ms comes to about 33 updates per second. Shorter gives a smoother display
    // and more work; longer makes the display lag behind the sound.
    bind_int("Sequencer", "sequencer_foreground_sync_interval_ms", &v.sequencer_foreground_sync_interval_ms, 30);
    bind_int("Sequencer", "sequencer_reset_controllers_on_stop", &v.sequencer_reset_controllers_on_stop, 1);
    bind_int("Sequencer", "sequencer_send_tracks_midi_data_on_stop", &v.sequencer_send_tracks_midi_data_on_stop, 1);
    // Resolution is how exact the timer is, and the interval is how often it fires. A resolution
    // coarser than the interval would make the ticks uneven, so the first should not be larger
    // than the second; both start at 1.
    bind_int("Sequencer", "sequencer_timer_resolution", &v.sequencer_timer_resolution, 1);
    bind_int("Sequencer", "sequencer_timer_interval", &v.sequencer_timer_interval, 1);
    // The length is counted in 4/4 measures whatever the song's time signature, so it comes to a
    // fixed number of beats. One such measure is four quarter notes, or 2 seconds at 120 beats per
    // minute.
    bind_int("Sequencer", "sequencer_stop_after_this_many_blank_4_4_measures", &v.sequencer_stop_after_this_many_blank_4_4_measures, 1);
    bind_int("Sequencer", "sequencer_enable_track_pointer_memory_check", &v.sequencer_enable_track_pointer_memory_check, 1);
    // The "in_reset_controllers" entries select individual parts of one reset, so they have an
    // effect only where that reset takes place. Whether it happens on stop has its own switch
    // above.
    bind_int("Sequencer", "sequencer_center_bender_in_reset_controllers", &v.sequencer_center_bender_in_reset_controllers, 1);
    bind_int("Sequencer", "sequencer_center_mod_wheel_in_reset_controllers", &v.sequencer_center_mod_wheel_in_reset_controllers, 1);
    // Reset All Controllers is a standard MIDI message, controller number 121. Centering the
    // bender and the mod wheel has its own switches, so those can still be sent for a device that
    // ignores the general message.
    bind_int("Sequencer", "sequencer_send_reset_all_controllers_message_in_reset_controllers", &v.sequencer_send_reset_all_controllers_message_in_reset_controllers, 1);
    bind_int("Sequencer", "sequencer_reset_bender_range_in_reset_controllers", &v.sequencer_reset_bender_range_in_reset_controllers, 1);
    // The range is counted in semitones to either side, and 2 is the usual General MIDI setting.
    // It matters together with the switch before it: with that one at 0, this number has nothing
    // to act on.
    bind_int("Sequencer", "sequencer_default_bender_range_for_reset_controllers", &v.sequencer_default_bender_range_for_reset_controllers, 2);
    bind_int("Sequencer", "sequencer_send_track_bender_range_before_playback", &v.sequencer_send_track_bender_range_before_playback, 0);
    bind_int("Sequencer", "sequencer_send_controller_context", &v.sequencer_send_controller_context, 1);
    // The key text carries its own legend: 0 for autodetect, 1 for win9x and 2 for winnt. Adding a
    // value would mean a new key name and member name, and a number stored under the old key would
    // no longer match.
    bind_int("Sequencer", "sequencer_operating_system__0_autodetect__1_win9x__2_winnt", &v.sequencer_operating_system__0_autodetect__1_win9x__2_winnt, 0);
    bind_int("Sequencer", "sequencer_loop_selection", &v.sequencer_loop_selection, 1);
    bind_int("Sequencer", "sequencer_auto_restart_playback_if_smpte_dropped", &v.sequencer_auto_restart_playback_if_smpte_dropped, 1);
}
