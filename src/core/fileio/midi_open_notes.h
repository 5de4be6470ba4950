#pragma once
// The note-ons of a track chunk still waiting for their note-offs, at most `Capacity`
// of them, each key (channel and note) in the order its notes began: a note-off closes
// the oldest open note of its key in constant time. A plain list searched from its
// start gave the same answer but made a format 0 file, whose one chunk holds every
// channel's notes, wait on a search of hundreds of open notes at each note-off.
#include <array>
#include <cstdint>

template <std::size_t Capacity>
class MidiOpenNotes {
public:
    static constexpr uint32_t NONE = UINT32_MAX;

    MidiOpenNotes() { clear(); }

    void clear() {
        ++m_generation;
        if (m_generation == 0) {   // wrapped: no stale key may look current
            m_key_generation.fill(0);
            m_generation = 1;
        }
        m_size = 0;
        m_free = 0;
        for (uint16_t i = 0; i < Capacity; ++i) m_next[i] = static_cast<uint16_t>(i + 1);
    }

    std::size_t size() const { return m_size; }

    // Keeps `value` open on its key; nothing is kept once Capacity notes are open.
    void open(uint8_t channel, uint8_t note, uint32_t value) {
        if (m_size >= Capacity) return;
        const uint16_t node = m_free;
        m_free = m_next[node];
        m_value[node] = value;
        m_next[node] = END;
        const std::size_t k = key(channel, note);
        if (m_key_generation[k] != m_generation) {
            m_key_generation[k] = m_generation;
            m_head[k] = END;
        }
        if (m_head[k] == END)
            m_head[k] = node;
        else
            m_next[m_tail[k]] = node;
        m_tail[k] = node;
        ++m_size;
    }

    // The oldest open value of the key, taken out; NONE when the key has none.
    uint32_t close(uint8_t channel, uint8_t note) {
        const std::size_t k = key(channel, note);
        if (m_key_generation[k] != m_generation || m_head[k] == END) return NONE;
        const uint16_t node = m_head[k];
        m_head[k] = m_next[node];
        m_next[node] = m_free;
        m_free = node;
        --m_size;
        return m_value[node];
    }

private:
    static constexpr uint16_t END = UINT16_MAX;
    static_assert(Capacity < END);
    static std::size_t key(uint8_t channel, uint8_t note) { return std::size_t(channel & 0x0F) * 128 + (note & 0x7F); }

    std::array<uint32_t, 16 * 128> m_key_generation{};
    std::array<uint16_t, 16 * 128> m_head{};
    std::array<uint16_t, 16 * 128> m_tail{};
    std::array<uint16_t, Capacity> m_next{};
    std::array<uint32_t, Capacity> m_value{};
    uint32_t m_generation = 0;
    std::size_t m_size = 0;
    uint16_t m_free = 0;
};
