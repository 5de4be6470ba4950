#pragma once
// What the MIDI File Export Settings dialog shows and reads back, without the window:
// the list texts and selections, the values of every field, which fields are enabled,
// and the record and setting they go back into. The dialog lays the controls out and
// moves values between them and this form.
#include "core/fileio/midi_export_settings.h"

#include <string>

class CSong;

class CMidiExportSettingsForm {
public:
    // A null song is a riff export: its Tracks and Measures lists are disabled.
    CMidiExportSettingsForm(MIDI_EXPORT_SETTINGS& settings, CSong* song);

    // Fills the lists and the fields from the record (the dialog's opening).
    void load();
    // The Measures list changed: the fields are read back, then the controller
    // context box follows the new choice.
    void on_measures_changed();
    // OK: every field back into the record and the trim into its setting.
    void save();

    // ---- the controls' values ----
    std::string tracks_items[2];
    std::string measures_items[2];
    static constexpr const char* format_items[2] = {"Format 0 (all events on one track)",
                                                   "Format 1 (multiple independent tracks)"};
    bool lists_enabled = true;
    int tracks_selection = 0;
    int measures_selection = 0;
    int format_selection = 1;
    bool export_track_name = false, export_tempo = false, export_key_sig = false, export_time_sig = false;
    bool export_comments = false, export_level = false, export_pan = false, export_reverb = false;
    bool export_chorus = false;
    bool use_controller_context = false;
    bool use_controller_context_enabled = false;
    int duration_trim = 0;        // 0-255
    int lead_in_count = 0;        // 0-255
    int metronome_duration = 15;  // 0-65535
    int metronome_channel = 9;    // list index 0-15
    int metronome_accent_note = 0, metronome_note = 0;          // 0-127
    int metronome_accent_velocity = 0, metronome_velocity = 0;  // 0-127, 0-255

private:
    void save_controls();
    MIDI_EXPORT_SETTINGS& m_settings;
    CSong* m_song;
};

// Makes the song record ready for the dialog: first-use defaults, the metronome
// values of the moment, and the controller context available with a time selection.
void prepare_midi_export_settings(CSong& song);
// The riff record, given its defaults on first use.
MIDI_EXPORT_SETTINGS& riff_export_settings();
