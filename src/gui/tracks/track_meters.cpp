/*
 * Raises and lowers the level that each track's meter shows, stored in the track itself. Reports
 * lift a level at once, and repeated ticks bring it down to 0.
 */
#include "gui/tracks/track_meters.h"

#include "core/base/settings_values.h"
#include "core/song/CSong.h"

#include <algorithm>

bool raise_track_meter(CSong& song, int velocity, int track) {
    if (track < 0 || track >= song.m_tracks.get_size()) return false;
    if (velocity > 127) {
        if (!g_settings_values.track_meters_non_notes_trigger_leds) return false;
        velocity = g_settings_values.track_meters_non_note_velocity;
    }
    CSongTrack& t = *song.m_tracks.get_at(track);
    // A weaker note never lowers a meter: at 90, a 64 changes nothing.
    if (t.m_meter_level >= velocity) return false;
    t.m_meter_level = velocity;
    return true;
}

int decay_track_meters(CSong& song, std::array<std::uint8_t, SONG_TRACK_COUNT>& flags) {
    flags.fill(0);
    // A decrement below 1 would leave a meter lit for ever.
    const int step = std::max(1, g_settings_values.track_meters_velocity_decrement);
    const int count = std::min(song.m_tracks.get_size(), SONG_TRACK_COUNT);
    int lit = 0;
    for (int j = 0; j < count; ++j) {
        CSongTrack& t = *song.m_tracks.get_at(j);
        if (t.m_meter_level == 0) continue;
        // With a step of 4, level 10 falls to 6, 2 and 0. The tick that reaches 0 is still
        // flagged.
        t.m_meter_level = std::max(0, t.m_meter_level - step);
        flags[std::size_t(j)] = 1;
        ++lit;
    }
    return lit;
}
