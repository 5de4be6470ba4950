#include "core/app/CEngineMessageQueue.h"

static_assert((CEngineMessageQueue::CAPACITY & (CEngineMessageQueue::CAPACITY - 1)) == 0);
static_assert(std::atomic<std::size_t>::is_always_lock_free && std::atomic<uint64_t>::is_always_lock_free);

namespace {
constexpr std::size_t MASK = CEngineMessageQueue::CAPACITY - 1;
}

// A cell is free for the push at position p when its sequence is p, and holds the
// message for the pop at position p when its sequence is p + 1.
CEngineMessageQueue::CEngineMessageQueue() {
    for (std::size_t i = 0; i < CAPACITY; ++i) m_cells[i].sequence.store(i, std::memory_order_relaxed);
}

bool CEngineMessageQueue::push(const ENGINE_MESSAGE& message) {
    std::size_t position = m_push_position.load(std::memory_order_relaxed);
    Cell* cell;
    for (;;) {
        cell = &m_cells[position & MASK];
        const std::size_t sequence = cell->sequence.load(std::memory_order_acquire);
        const auto lead = static_cast<std::ptrdiff_t>(sequence - position);
        if (lead == 0) {
            // A failed exchange means another producer took this position: it made progress.
            if (m_push_position.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) break;
        } else if (lead < 0) {
            m_dropped.fetch_add(1, std::memory_order_relaxed);   // the consumer has not freed it: full
            return false;
        } else {
            position = m_push_position.load(std::memory_order_relaxed);
        }
    }
    cell->value = message;
    cell->sequence.store(position + 1, std::memory_order_release);
    return true;
}

bool CEngineMessageQueue::pop(ENGINE_MESSAGE& message) {
    const std::size_t position = m_pop_position.load(std::memory_order_relaxed);
    Cell& cell = m_cells[position & MASK];
    const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
    if (static_cast<std::ptrdiff_t>(sequence - (position + 1)) < 0) return false;
    message = cell.value;
    m_pop_position.store(position + 1, std::memory_order_relaxed);
    cell.sequence.store(position + CAPACITY, std::memory_order_release);
    return true;
}
