#pragma once
// Counts what a MIDI port received: notes sounding per channel and key, and the
// sustain pedal per channel. Shared by the engine tests and the playback soak tool.
// Besides the exact count (every note-on matched by a note-off), it keeps what a
// synthesizer would still sound: there a note-off for a silent key does nothing, and
// All Notes Off or All Sound Off ends every key of the channel.
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>

// From any thread: notes sounding per channel and key, pedals down per channel.
class NoteBalance {
public:
    void add(const uint8_t* bytes, size_t len) {
        if (len < 3) return;
        const uint8_t kind = bytes[0] & 0xF0, ch = bytes[0] & 0x0F, key = bytes[1] & 0x7F;
        std::lock_guard lock(m_mutex);
        if (kind == 0x90 && bytes[2] != 0) {
            ++m_sounding[ch][key];
            ++m_voices[ch][key];
            ++m_note_ons;
        } else if (kind == 0x80 || kind == 0x90) {
            if (--m_sounding[ch][key] < 0) ++m_unmatched_offs;
            if (m_voices[ch][key] > 0) --m_voices[ch][key];
            ++m_note_offs;
        } else if (kind == 0xB0 && key == 64) {
            m_pedal_down[ch] = bytes[2] != 0;
        } else if (kind == 0xB0 && (key == 120 || key == 123)) {
            for (int& v : m_voices[ch]) v = 0;
        }
    }
    void add_packed(uint32_t msg) {
        const uint8_t bytes[3] = {uint8_t(msg), uint8_t(msg >> 8), uint8_t(msg >> 16)};
        add(bytes, 3);
    }
    bool balanced() {
        std::lock_guard lock(m_mutex);
        return m_note_ons == m_note_offs && describe_locked().empty();
    }
    uint64_t note_ons() {
        std::lock_guard lock(m_mutex);
        return m_note_ons;
    }
    // Nothing a synthesizer would still sound: no key, no pedal down.
    bool silent() {
        const Totals t = totals();
        return t.keys_heard == 0 && t.pedals_down == 0;
    }
    struct Totals {
        uint64_t note_ons, note_offs, unmatched_offs;
        int keys_sounding;   // by the exact count
        int keys_heard;      // as a synthesizer would sound them
        int pedals_down;
    };
    Totals totals() {
        std::lock_guard lock(m_mutex);
        Totals t{m_note_ons, m_note_offs, m_unmatched_offs, 0, 0, 0};
        for (int ch = 0; ch < 16; ++ch) {
            for (int key = 0; key < 128; ++key) {
                t.keys_sounding += m_sounding[ch][key] != 0;
                t.keys_heard += m_voices[ch][key] != 0;
            }
            t.pedals_down += m_pedal_down[ch];
        }
        return t;
    }
    // The keys a synthesizer would still sound, and the pedals down, empty when none.
    std::string describe_heard() {
        std::lock_guard lock(m_mutex);
        std::ostringstream out;
        for (int ch = 0; ch < 16; ++ch) {
            for (int key = 0; key < 128; ++key)
                if (m_voices[ch][key]) out << " ch" << ch + 1 << " key " << key << " sounding;";
            if (m_pedal_down[ch]) out << " ch" << ch + 1 << " pedal down;";
        }
        return out.str();
    }
    // The keys and pedals left sounding, empty when none.
    std::string describe() {
        std::lock_guard lock(m_mutex);
        std::string s = describe_locked();
        if (m_unmatched_offs) s += " note-offs for keys not sounding: " + std::to_string(m_unmatched_offs);
        return s;
    }

private:
    std::string describe_locked() {
        std::ostringstream out;
        for (int ch = 0; ch < 16; ++ch) {
            for (int key = 0; key < 128; ++key)
                if (m_sounding[ch][key]) out << " ch" << ch + 1 << " key " << key << ": " << m_sounding[ch][key] << ";";
            if (m_pedal_down[ch]) out << " ch" << ch + 1 << " pedal down;";
        }
        return out.str();
    }
    std::mutex m_mutex;
    int m_sounding[16][128] = {};
    int m_voices[16][128] = {};
    bool m_pedal_down[16] = {};
    uint64_t m_note_ons = 0, m_note_offs = 0, m_unmatched_offs = 0;
};

