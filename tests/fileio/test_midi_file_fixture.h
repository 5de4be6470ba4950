#pragma once
// Shared pieces of the Standard MIDI File tests: a plain SMF event lister for checking
// what the writer produced, builders for hand-made files, and export helpers.
#include "core/base/settings_values.h"
#include "common/smf_listing.h"
#include "common/test_support.h"
#include "core/fileio/CMidiFileExport.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace midi_test {

using smf::list_smf;
using smf::Smf;
using smf::SmfEvent;
using smf::var_len;

// How long `key` sounds over the whole file, as a player hears it: a note-on starts it
// (again), a note-off or a note-on of velocity 0 ends it. A note struck again on the clock
// where its previous one ends, with the old note-off written after the new note-on, is
// heard as cut to nothing.
inline uint32_t sounding_ticks(const Smf& smf, int key) {
    std::vector<SmfEvent> events = smf.events;
    std::stable_sort(events.begin(), events.end(), [](const SmfEvent& a, const SmfEvent& b) { return a.tick < b.tick; });
    uint32_t total = 0, since = 0;
    bool on = false;
    for (const SmfEvent& e : events) {
        const int kind = e.bytes[0] & 0xF0;
        if ((kind != 0x80 && kind != 0x90) || e.bytes[1] != key) continue;
        if (on) total += e.tick - since;
        on = kind == 0x90 && e.bytes[2] > 0;
        since = e.tick;
    }
    return total;
}

inline std::vector<uint8_t> B(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int x : v) out.push_back(static_cast<uint8_t>(x));
    return out;
}

inline std::string hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

inline EVENT32 ev(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = dur;
    return e;
}

// A writer with every meta export on and no comments.
inline MIDI_EXPORT_SETTINGS all_on() {
    MIDI_EXPORT_SETTINGS s{};
    s.format = 1;
    s.export_track_name = s.export_tempo = s.export_key_sig = s.export_time_sig = 1;
    s.export_level = s.export_pan = s.export_reverb = s.export_chorus = s.export_comments = 1;
    s.context_unavailable = 1;
    s.metronome_duration = 15;
    return s;
}

inline CMidiExportTrack* track_with(std::initializer_list<EVENT32> events, uint8_t channel = 16) {
    auto* t = new CMidiExportTrack;
    t->m_channel = channel;
    for (const EVENT32& e : events) t->m_events.append(e);
    return t;
}

// Builds SMF bytes by hand.
struct FileBuilder {
    std::string bytes;
    FileBuilder& raw(std::initializer_list<int> v) {
        for (int x : v) bytes.push_back(static_cast<char>(x));
        return *this;
    }
    FileBuilder& header(int format, int tracks, int division) {
        raw({'M', 'T', 'h', 'd', 0, 0, 0, 6, format >> 8, format & 255, tracks >> 8, tracks & 255, division >> 8,
             division & 255});
        return *this;
    }
    FileBuilder& chunk(const char* type, const std::string& body) {
        bytes.append(type, 4);
        const uint32_t n = static_cast<uint32_t>(body.size());
        raw({int(n >> 24), int((n >> 16) & 255), int((n >> 8) & 255), int(n & 255)});
        bytes += body;
        return *this;
    }
    FileBuilder& track(std::initializer_list<int> body) {
        std::string b;
        for (int x : body) b.push_back(static_cast<char>(x));
        return chunk("MTrk", b);
    }
};

// Settings the tests rely on, restored afterwards.
class MidiFileTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = g_settings_values; }
    void TearDown() override { g_settings_values = saved_; }
    test::BoxRecorder boxes_;
    test::TempDir dir_;

private:
    SETTINGS_VALUES saved_;
};

}  // namespace midi_test
