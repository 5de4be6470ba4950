/*
 * Turns a note message from the chord voicing editor into a MIDI message on the style patch's
 * port. The patch and channel are looked up afresh for each message, while the caller's state
 * carries the time of the last one, which decides whether the patch goes out ahead of a note-on.
 */
#include "core/song/chord_voicing_preview.h"

#include "core/base/settings_values.h"
#include "core/midi/style_patch_lookups.h"
#include "core/platform/platform_time.h"
#include "core/model/event32.h"
#include "core/song/preview_bass_note.h"
#include "core/song/song_engine.h"

int preview_channel(const STYLE_PATCH& patch, int bass_channel) {
    for (int channel = 15; channel >= 0; --channel)
        if (channel != bass_channel && patch.channels[channel]) return channel;
    return -1;
}

// With a last message at 0xFFFFFFF0 and now at 0x10, the difference is 32 ms. A negative window
// counts as 0.
bool preview_needs_patch(const CHORD_VOICING_PREVIEW& state, std::uint32_t now_ms, int window_ms) {
    // The tick count wraps: the elapsed time is the unsigned difference.
    return !state.sent_any || now_ms - state.last_message_ms > static_cast<std::uint32_t>(window_ms < 0 ? 0 : window_ms);
}

bool send_chord_voicing_preview(CHORD_VOICING_PREVIEW& state, const std::string& patch_name, std::intptr_t lparam) {
    const SETTINGS_VALUES& s = g_settings_values;
    // An lparam of (60 << 16) | 0x90 gives note 60 and status 0x90; on channel 3 the status sent
    // is 0x93.
    const int note = static_cast<int>((lparam >> 16) & 0xFF);
    if (note > 127) return true;   // nothing to play, nothing wrong
    const STYLE_PATCH* patch = find_style_patch(patch_name, g_style_patch_table, 1);
    if (!patch || patch->is_drum) return false;
    const int channel = preview_channel(*patch, s.chord_voicings_preview_bass_channel);
    if (channel < 0) return false;
    const auto status = static_cast<std::uint8_t>(lparam & 0xF0);
    const std::uint32_t now = plat::tick_count_ms();
    if (status == 0x90 && preview_needs_patch(state, now, s.chord_voicings_editor_preview_patch_change_window_ms)) {
        send_preview_patch(*patch, channel);
    }
    song_engine_send_msg(patch->port, static_cast<std::uint8_t>(status | channel), static_cast<std::uint8_t>(note),
                         static_cast<std::uint8_t>(clamp_7bit(patch->velocity + 90)));
    // Note-offs restart the window too, so it runs from the last message of either kind.
    state.last_message_ms = plat::tick_count_ms();
    state.sent_any = true;
    return true;
}
