#pragma once
// Shared pieces of the Standard MIDI File tests: a plain SMF event lister for checking
// what the writer produced, builders for hand-made files, and export helpers.
#include "base/settings_values.h"
#include "common/test_support.h"
#include "fileio/CMidiFileExport.h"
#include "song/CSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace midi_test {

struct SmfEvent {
    int track;
    uint32_t tick;
    std::vector<uint8_t> bytes;  // status and data, or FF type data...
};

struct Smf {
    int format = -1, tracks = -1, division = -1;
    std::vector<SmfEvent> events;
    std::vector<SmfEvent> of_track(int t) const {
        std::vector<SmfEvent> out;
        for (const auto& e : events)
            if (e.track == t) out.push_back(e);
        return out;
    }
};

inline uint32_t var_len(const std::string& s, std::size_t& p) {
    uint32_t v = 0;
    for (;;) {
        const uint8_t b = static_cast<uint8_t>(s.at(p++));
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
}

// Lists every event of a file written without running status (what our writer makes).
inline Smf list_smf(const std::string& s) {
    Smf out;
    auto be = [&](std::size_t p, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<uint8_t>(s.at(p + i));
        return v;
    };
    out.format = static_cast<int>(be(8, 2));
    out.tracks = static_cast<int>(be(10, 2));
    out.division = static_cast<int>(be(12, 2));
    std::size_t p = 14;
    int track = 0;
    while (p + 8 <= s.size()) {
        const uint32_t len = be(p + 4, 4);
        std::size_t q = p + 8;
        const std::size_t end = q + len;
        uint32_t tick = 0;
        while (q < end) {
            tick += var_len(s, q);
            SmfEvent e{track, tick, {}};
            const uint8_t st = static_cast<uint8_t>(s.at(q));
            if (st == 0xFF) {
                const std::size_t start = q;
                q += 2;
                const uint32_t n = var_len(s, q);
                e.bytes.assign(s.begin() + static_cast<long>(start), s.begin() + static_cast<long>(start) + 2);
                e.bytes.insert(e.bytes.end(), s.begin() + static_cast<long>(q), s.begin() + static_cast<long>(q + n));
                q += n;
            } else {
                const int n = ((st & 0xF0) == 0xC0 || (st & 0xF0) == 0xD0) ? 2 : 3;
                e.bytes.assign(s.begin() + static_cast<long>(q), s.begin() + static_cast<long>(q) + n);
                q += static_cast<std::size_t>(n);
            }
            out.events.push_back(e);
        }
        p = end;
        ++track;
    }
    return out;
}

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
