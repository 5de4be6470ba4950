#pragma once
// A track chunk's events as they are decoded, in an array of the kind an event list owns
// (new[]), so that the one chunk of a format 0 file, which holds the whole song, goes to
// its list without a copy: copying it made a big file's import touch that much more
// fresh memory, which is what such an import waits on.
#include "core/model/event32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

class MidiDecodeBuffer {
public:
    MidiDecodeBuffer() = default;
    MidiDecodeBuffer(const MidiDecodeBuffer&) = delete;
    MidiDecodeBuffer& operator=(const MidiDecodeBuffer&) = delete;
    ~MidiDecodeBuffer() { delete[] m_data; }

    void clear() { m_size = 0; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    const EVENT32* data() const { return m_data; }
    EVENT32& operator[](std::size_t i) { return m_data[i]; }

    // Room for n events at least; the events kept.
    void reserve(std::size_t n) {
        if (n <= m_capacity) return;
        auto* grown = new EVENT32[n];
        if (m_size) std::memcpy(grown, m_data, m_size * sizeof(EVENT32));
        delete[] m_data;
        m_data = grown;
        m_capacity = n;
    }
    void push_back(const EVENT32& e) {
        if (m_size == m_capacity) reserve(std::max<std::size_t>(64, m_capacity * 2));
        m_data[m_size++] = e;
    }
    // Gives the array (allocated with new[]) away, with its capacity; empty after.
    EVENT32* release(std::size_t& capacity) {
        EVENT32* out = m_data;
        capacity = m_capacity;
        m_data = nullptr;
        m_size = m_capacity = 0;
        return out;
    }

private:
    EVENT32* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
