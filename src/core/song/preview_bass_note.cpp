/*
 * Sets up a channel from a style patch and sounds one bass note on it. start_preview_bass_note
 * finds the patch, sends its settings through a temporary CSongTrack and records the note-on in
 * kept before sending it. stop_preview_bass_note works from that record alone, so both calls need
 * the same object.
 */
#include "core/song/preview_bass_note.h"

#include "core/base/settings_values.h"
#include "core/midi/style_patch_lookups.h"
#include "core/model/event32.h"
#include "core/song/CSongTrack.h"
#include "core/song/song_engine.h"

void send_preview_patch(const STYLE_PATCH& patch, int channel) {
    CSongTrack track;
    track.m_channel = static_cast<std::uint8_t>(channel & 0x0F);
    track.m_port = patch.port;
    // Larger bank numbers are capped first, since the narrowing cast alone could turn them into a
    // different bank.
    track.m_bank = static_cast<std::uint16_t>(patch.bank > TRACK_NO_BANK ? TRACK_NO_BANK : patch.bank);
    track.m_patch = patch.program;
    track.m_level = patch.level;
    track.m_pan = patch.pan;
    track.m_reverb = patch.reverb;
    track.m_chorus = patch.chorus;
    track.send_bank();
    track.send_patch();
    track.send_level(-1);
    track.send_pan(-1);
    track.send_reverb(-1);
    track.send_chorus(-1);
}

bool start_preview_bass_note(int note, PREVIEW_BASS_NOTE& kept) {
    const SETTINGS_VALUES& s = g_settings_values;
    const STYLE_PATCH* patch = find_style_patch(s.chord_voicings_preview_bass_style_patch, g_style_patch_table, 0);
    if (!patch) patch = find_style_patch("Fingered Bass", g_style_patch_table, 0);
    if (!patch) return false;
    const int channel = s.chord_voicings_preview_bass_channel & 0x0F;
    send_preview_patch(*patch, channel);
    kept.port = patch->port;
    kept.status = static_cast<std::uint8_t>(0x90 | channel);
    kept.note = static_cast<std::uint8_t>(clamp_7bit(note));
    // The patch's velocity counts as an offset from 90: -10 with a setting of 5 gives 85.
    kept.velocity = static_cast<std::uint8_t>(clamp_7bit(patch->velocity + s.chord_voicings_preview_bass_velocity_offset + 90));
    kept.sounding = true;
    song_engine_send_msg(kept.port, kept.status, kept.note, kept.velocity);
    return true;
}

void stop_preview_bass_note(PREVIEW_BASS_NOTE& kept) {
    if (!kept.sounding) return;
    // Cleared before the send, so a second stop with the same record sends nothing.
    kept.sounding = false;
    song_engine_send_msg(kept.port, static_cast<std::uint8_t>(0x80 | (kept.status & 0x0F)), kept.note, kept.velocity);
}
