#pragma once
// The note-offs an export still has to write, smallest key first. A key holds the due
// clock in its high half and a count in its low half, pushed in increasing count order,
// so that note-offs due together come out in the order of their notes.
// Notes of like lengths fall due in the order they start, so most note-offs join a run
// kept in key order at its back (or a few places before it) and leave from its front:
// a couple of steps each. The others, up to the couple of hundred that a one-chunk export
// of many tracks keeps waiting, go where a heap would cost a descent of several levels per
// note: a ring of per-clock lists (a bit per clock finds the next list that holds one),
// and the rare one that would stretch the ring beyond its clocks a heap. The smallest of
// the fronts comes out: with unique keys that is exactly the order of one heap.
#include "core/fileio/keyed_min_heap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class Value>
class DueQueue {
public:
    DueQueue() { m_slots.fill(Slot{}); }

    void reserve(std::size_t n) { m_nodes.reserve(n); }
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }

    void clear() {
        m_run_head = m_run_tail = 0;
        if (m_ring_size > 0) {
            for (std::size_t w = 0; w < WORDS; ++w) {
                for (uint64_t bits = m_bits[w]; bits != 0; bits &= bits - 1)
                    m_slots[w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))] = Slot{};
                m_bits[w] = 0;
            }
        }
        m_nodes.clear();
        m_free = NONE;
        m_ring_size = 0;
        m_far.clear();
        m_size = 0;
    }

    // The smallest key; only when not empty.
    uint64_t top_key() const { return m_top; }

    void push(uint64_t key, const Value& value) {
        if (m_size++ == 0 || key < m_top) m_top = key;
        const uint32_t n = m_run_tail - m_run_head;
        if (n < RUN) {
            uint32_t at = m_run_tail;
            const uint32_t stop = n < RUN_REACH ? m_run_head : m_run_tail - RUN_REACH;
            while (at != stop && m_run_keys[(at - 1) & RUN_MASK] > key) --at;
            if (at == m_run_head || m_run_keys[(at - 1) & RUN_MASK] < key) {
                for (uint32_t i = m_run_tail; i != at; --i) {
                    m_run_keys[i & RUN_MASK] = m_run_keys[(i - 1) & RUN_MASK];
                    m_run_values[i & RUN_MASK] = m_run_values[(i - 1) & RUN_MASK];
                }
                m_run_keys[at & RUN_MASK] = key;
                m_run_values[at & RUN_MASK] = value;
                ++m_run_tail;
                return;
            }
        }
        push_spread(key, value);
    }

    // Takes the smallest key out; only when not empty. Returns its value.
    Value pop() {
        const bool run = m_run_head != m_run_tail && m_run_keys[m_run_head & RUN_MASK] == m_top;
        const Value value = run ? m_run_values[m_run_head++ & RUN_MASK] : pop_spread();
        if (--m_size > 0) {
            m_top = m_run_head != m_run_tail ? m_run_keys[m_run_head & RUN_MASK] : UINT64_MAX;
            if (m_ring_size > 0 || !m_far.empty()) m_top = std::min(m_top, spread_top());
        }
        return value;
    }

private:
    static constexpr uint32_t RUN = 256;      // as many as an export keeps waiting
    static constexpr uint32_t RUN_MASK = RUN - 1;
    static constexpr uint32_t RUN_REACH = 4;   // how far before the run's back a key may go
    static constexpr std::size_t CLOCKS = 2048;   // 17 quarter notes at 120 clocks each
    static constexpr uint64_t MASK = CLOCKS - 1;
    static constexpr std::size_t WORDS = CLOCKS / 64;
    static constexpr uint32_t NONE = UINT32_MAX;

    struct Node {
        uint64_t key;
        Value value;
        uint32_t next;
    };
    struct Slot {
        uint32_t head = NONE;
        uint32_t tail = NONE;
    };

    uint32_t front() const { return m_slots[m_first & MASK].head; }

    [[gnu::noinline]] uint64_t spread_top() const {
        uint64_t top = m_ring_size > 0 ? m_nodes[front()].key : UINT64_MAX;
        if (!m_far.empty()) top = std::min(top, m_far.top_key());
        return top;
    }

    // Out of line, so that the run's steps inline without the rest.
    [[gnu::noinline]] void push_spread(uint64_t key, const Value& value) {
        const uint64_t due = key >> 32;
        if (m_ring_size > 0) {
            const uint64_t first = std::min(m_first, due), last = std::max(m_last, due);
            if (last - first >= CLOCKS) {
                m_far.push(key, value);
                return;
            }
            m_first = first;
            m_last = last;
        } else {
            m_first = m_last = due;
        }
        ++m_ring_size;
        const uint32_t n = new_node(key, value);
        Slot& slot = m_slots[due & MASK];
        if (slot.head == NONE) {
            slot.head = n;
            m_bits[(due & MASK) >> 6] |= uint64_t{1} << (due & 63);
        } else {
            m_nodes[slot.tail].next = n;
        }
        slot.tail = n;
    }

    // The smallest key outside the run; only when there is one.
    [[gnu::noinline]] Value pop_spread() {
        if (m_ring_size > 0 && (m_far.empty() || m_nodes[front()].key < m_far.top_key())) return take_ring_front();
        const Value value = m_far.top_value();
        m_far.pop();
        return value;
    }

    Value take_ring_front() {
        Slot& slot = m_slots[m_first & MASK];
        const uint32_t n = slot.head;
        const Value value = m_nodes[n].value;
        slot.head = m_nodes[n].next;
        m_nodes[n].next = m_free;
        m_free = n;
        --m_ring_size;
        if (slot.head != NONE) return value;
        slot.tail = NONE;
        m_bits[(m_first & MASK) >> 6] &= ~(uint64_t{1} << (m_first & 63));
        if (m_ring_size == 0) return value;
        // The next clock that holds one: there is one by m_last.
        uint64_t due = m_first + 1;
        for (;;) {
            const std::size_t at = static_cast<std::size_t>(due & MASK);
            const uint64_t bits = m_bits[at >> 6] >> (at & 63);
            if (bits != 0) {
                due += static_cast<uint64_t>(__builtin_ctzll(bits));
                break;
            }
            due += 64 - (at & 63);
        }
        m_first = due;
        return value;
    }

    uint32_t new_node(uint64_t key, const Value& value) {
        if (m_free != NONE) {
            const uint32_t n = m_free;
            m_free = m_nodes[n].next;
            m_nodes[n] = Node{key, value, NONE};
            return n;
        }
        m_nodes.push_back(Node{key, value, NONE});
        return static_cast<uint32_t>(m_nodes.size() - 1);
    }

    std::array<uint64_t, RUN> m_run_keys{};
    std::array<Value, RUN> m_run_values{};
    uint32_t m_run_head = 0, m_run_tail = 0;   // counting on past RUN: the index is masked
    std::array<Slot, CLOCKS> m_slots;
    std::array<uint64_t, WORDS> m_bits{};
    std::vector<Node> m_nodes;   // the ring's entries; freed ones are chained from m_free
    uint32_t m_free = NONE;
    std::size_t m_ring_size = 0;
    uint64_t m_first = 0, m_last = 0;   // the ring's smallest and largest due clock
    KeyedMinHeap<Value> m_far;
    std::size_t m_size = 0;
    uint64_t m_top = 0;   // the smallest key while not empty
};
