#pragma once
// A song of `tracks` MIDI tracks (256 unless told) sharing `events` events, notes every
// 30 clocks, for the file and paste benchmarks. `varied` also offsets the tracks by up
// to 6 clocks, makes every eighth event a controller and gives the tracks ports and a
// level.
#include "core/song/CSong.h"

#include <memory>
#include <string>

inline std::unique_ptr<CSong> make_big_song(uint32_t events, bool varied, int tracks = 256) {
    auto s = std::make_unique<CSong>();
    for (int t = 0; t < tracks; ++t) {
        CSongTrack* track = s->m_tracks.get_at(t);
        track->m_kind = TRACK_KIND_MIDI;
        track->m_name = "Track " + std::to_string(t);
        track->m_channel = static_cast<uint8_t>(t % 16);
        if (varied) {
            track->m_port = static_cast<uint8_t>(t / 16);
            track->m_level = 100;
        }
        const uint32_t n = events / tracks + (static_cast<uint32_t>(t) < events % tracks ? 1 : 0);
        if (n == 0) continue;
        EVENT32* list = track->m_event_list.allocate_events(n + 1);
        for (uint32_t i = 0; i < n; ++i) {
            EVENT32 e{};
            e.clocks = i * 30 + (varied ? static_cast<uint32_t>(t % 7) : 0);
            if (varied && i % 8 == 7) {
                e.status = static_cast<uint8_t>(0xB0 | (t % 16));
                e.data1 = 1;
                e.data2 = static_cast<uint8_t>(i % 128);
            } else {
                e.status = static_cast<uint8_t>(0x90 | (t % 16));
                e.data1 = static_cast<uint8_t>(36 + i % 48);
                e.data2 = 100;
                e.dur = 25;
            }
            list[i] = e;
        }
        EVENT32 end{};
        end.clocks = list[n - 1].clocks;
        end.status = EV_END_OF_TRACK;
        list[n] = end;
        track->m_event_list.set_events(list, n + 1, n + 1);
    }
    return s;
}
