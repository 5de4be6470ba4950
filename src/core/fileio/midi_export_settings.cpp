/*
 * Holds the two export records and fills them with defaults, each by its own first-use rule. The
 * song record carries its own flag, while the riff defaults are guarded by a flag inside the
 * function and also take in the metronome values.
 */
#include "core/fileio/midi_export_settings.h"

#include "core/base/settings_values.h"

#include <cstring>

MIDI_EXPORT_SETTINGS g_midi_export_settings{};
MIDI_EXPORT_SETTINGS g_riff_export_settings{};

void copy_metronome_settings(MIDI_EXPORT_SETTINGS& s) {
    const auto& v = g_settings_values;
    // The mask keeps the channel in 0-15: 16 becomes 0.
    s.metronome_channel = static_cast<uint8_t>(v.metronome_channel & 0x0F);
    s.metronome_note = static_cast<uint8_t>(v.metronome_note);
    s.metronome_accent_note = static_cast<uint8_t>(v.metronome_accent_note);
    s.metronome_velocity = static_cast<uint8_t>(v.metronome_velocity);
    s.metronome_accent_velocity = static_cast<uint8_t>(v.metronome_accent_velocity);
}

void init_song_export_settings(MIDI_EXPORT_SETTINGS& s) {
    // Later calls return here, so choices edited since the first call survive.
    if (s.initialised) return;
    s.format = 1;
    s.export_track_name = s.export_tempo = s.export_key_sig = s.export_time_sig = 1;
    s.export_level = s.export_pan = s.export_reverb = s.export_chorus = 1;
    s.export_comments = s.use_controller_context = s.context_unavailable = 1;
    s.lead_in_count = 0;
    s.metronome_duration = 15;
    s.initialised = 1;
}

void init_riff_export_settings(MIDI_EXPORT_SETTINGS& s) {
    // The guard belongs to the function, not the record: a second record passed in would stay
    // unfilled.
    static bool done = false;
    if (done) return;
    done = true;
    std::memset(&s, 0, sizeof s);
    s.format = 1;
    s.export_track_name = s.export_tempo = s.export_key_sig = s.export_time_sig = 1;
    s.export_level = s.export_pan = s.export_reverb = s.export_chorus = 1;
    s.export_comments = 0;
    s.lead_in_count = 0;
    s.metronome_duration = 15;
    copy_metronome_settings(s);
}
