#pragma once
// The tracks' level meters: a note report from the engine lifts a track's meter to the
// note's velocity, and each countdown tick lets every lit meter fall. Only these two
// change CSongTrack::m_meter_level (besides the song's reset at every play start).
#include "core/song/CTrackList.h"

#include <array>
#include <cstdint>

class CSong;

// The note's velocity (or 128 for another event) on the track; true when the meter rose.
bool raise_track_meter(CSong& song, int velocity, int track);

// One countdown tick: flags[j] is set for every track whose meter fell; returns how
// many fell (0: every meter is dark and the countdown can stop).
int decay_track_meters(CSong& song, std::array<std::uint8_t, SONG_TRACK_COUNT>& flags);
