#pragma once
// Small hand-made riffs for the riff compiler tests.
#include "core/styles/CRiffCompiler.h"

#include <gtest/gtest.h>

#include <vector>

namespace rc {

inline EVENT32 note(uint32_t clocks, uint8_t number, uint16_t dur, int channel = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = static_cast<uint8_t>(EV_NOTE_ON | channel);
    e.data1 = number;
    e.data2 = 100;
    e.dur = dur;
    return e;
}

inline EVENT32 bend(uint32_t clocks, int value, int channel = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = static_cast<uint8_t>(EV_PITCH_BEND | channel);
    set_14bit_value(e, value);
    return e;
}

inline EVENT32 controller(uint32_t clocks, uint8_t number, uint8_t value, int channel = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = static_cast<uint8_t>(EV_CONTROLLER | channel);
    e.data1 = number;
    e.data2 = value;
    return e;
}

// A riff over `root`/`chord_type` of four measures, bender range 12, events plus End Of Track.
inline RIFF riff(const std::vector<EVENT32>& events, uint8_t root = 0, uint8_t chord_type = 0) {
    RIFF r{};
    r.ref_root = root;
    r.ref_chord_type = chord_type;
    r.start = 0;
    r.end = 1920;
    r.bender_range = 12;
    EXPECT_EQ(r.events.append(events.size() + 1, 1), 0);
    for (std::size_t i = 0; i < events.size(); ++i) r.events[i] = events[i];
    make_end_of_track(r.events[events.size()], r.end);
    return r;
}

inline COMPILER_SETUP setup(uint8_t kind, uint8_t flags = CSF_COMPILE_NOTES | CSF_COMPILE_PITCH_BENDS) {
    COMPILER_SETUP s{};
    s.compile_kind = kind;
    s.compile_flags = flags;
    s.pitch_holding_clocks = 60;
    s.pitch_in_motion_clocks = 10;
    s.bend_slope_threshold = 100;
    return s;
}

// Compiles the riff with `s` as its setup; the riff's events are replaced on success.
inline int compile(RIFF& r, const COMPILER_SETUP& s) {
    r.compiler_setup = s;
    return CRiffCompiler::compile_riff(r);
}

// The events without the terminator.
inline std::vector<EVENT32> body(const RIFF& r) {
    std::vector<EVENT32> v;
    for (const EVENT32& e : r.events) {
        if (e.status == EV_END_OF_TRACK) break;
        v.push_back(e);
    }
    return v;
}

// Sorted by clocks, exactly one End Of Track and it is the last element.
inline void expect_list_invariants(const RIFF& r) {
    ASSERT_GT(r.events.count(), 0u);
    int terminators = 0;
    for (std::size_t i = 0; i < r.events.count(); ++i) {
        if (r.events[i].status == EV_END_OF_TRACK) ++terminators;
        if (i > 0) {
            EXPECT_LE(r.events[i - 1].clocks, r.events[i].clocks) << "at " << i;
        }
    }
    EXPECT_EQ(terminators, 1);
    EXPECT_EQ(r.events[r.events.count() - 1].status, EV_END_OF_TRACK);
}

}  // namespace rc
