#pragma once
// A plain lister of Standard MIDI Files as our writer makes them (no running status):
// every event of every chunk with its absolute tick. Shared by the file tests and the
// content report; not a reader of outside files (it trusts the chunk and meta lengths).
#include <cstdint>
#include <string>
#include <vector>

namespace smf {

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

}  // namespace smf
