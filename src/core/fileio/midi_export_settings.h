#pragma once
// What goes into an exported Standard MIDI File: the record the export settings dialog
// edits, the two copies kept for the whole run (songs and riffs), and the count-in
// values taken from the metronome settings.
#include <cstdint>

#pragma pack(push, 1)
struct MIDI_EXPORT_SETTINGS {
    uint8_t format;          // 0 = Format 0, anything else Format 1
    uint8_t track_choice;    // 0 all audible tracks, 1 the selected tracks
    uint8_t measure_choice;  // 0 all measures, 1 the time selection
    uint32_t export_track_name;
    uint32_t export_tempo;
    uint32_t export_key_sig;
    uint32_t export_time_sig;
    uint32_t export_level;
    uint32_t export_pan;
    uint32_t export_reverb;
    uint32_t export_chorus;
    uint32_t export_comments;
    uint32_t use_controller_context;
    uint32_t context_unavailable;
    uint8_t lead_in_count;
    uint16_t metronome_duration;
    uint8_t metronome_channel;
    uint8_t metronome_note;
    uint8_t metronome_accent_note;
    uint8_t metronome_velocity;
    uint8_t metronome_accent_velocity;
    uint32_t initialised;
};
#pragma pack(pop)
static_assert(sizeof(MIDI_EXPORT_SETTINGS) == 59, "MIDI_EXPORT_SETTINGS is copied whole");

// Zero at start-up; the song export fills the song record on first use and the first
// song reset of the run fills the riff record.
extern MIDI_EXPORT_SETTINGS g_midi_export_settings;
extern MIDI_EXPORT_SETTINGS g_riff_export_settings;

// The five count-in note values from the metronome settings.
void copy_metronome_settings(MIDI_EXPORT_SETTINGS& settings);
// First-use defaults of the song record (only while `initialised` is 0).
void init_song_export_settings(MIDI_EXPORT_SETTINGS& settings);
// The riff record's defaults (done once per run).
void init_riff_export_settings(MIDI_EXPORT_SETTINGS& settings);
