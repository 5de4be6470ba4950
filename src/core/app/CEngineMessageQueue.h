#pragma once
// The engine's posted messages on their way to the user-interface thread: a fixed-size
// lock-free queue that the engine's timer and input threads fill and the UI thread
// empties. Pushing never allocates, locks or waits; when the queue is full the message
// is dropped and counted. A cell's sequence number tells producers and the consumer
// whose turn it is (a bounded queue after Dmitry Vyukov's).
#include "core/platform/platform_post.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

struct ENGINE_MESSAGE {
    plat::WindowHandle window = 0;
    uint32_t message = 0;
    plat::WParam wparam = 0;
    plat::LParam lparam = 0;
};

class CEngineMessageQueue {
public:
    static constexpr std::size_t CAPACITY = 4096;   // a power of two

    CEngineMessageQueue();
    CEngineMessageQueue(const CEngineMessageQueue&) = delete;
    CEngineMessageQueue& operator=(const CEngineMessageQueue&) = delete;

    // Any number of threads. False (and counted) when the queue is full.
    bool push(const ENGINE_MESSAGE& message);
    // One consumer thread only. False when the queue is empty.
    bool pop(ENGINE_MESSAGE& message);
    // Messages dropped because the queue was full, over the queue's life.
    uint64_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    struct Cell {
        std::atomic<std::size_t> sequence{0};
        ENGINE_MESSAGE value;
    };
    std::array<Cell, CAPACITY> m_cells;
    alignas(64) std::atomic<std::size_t> m_push_position{0};
    alignas(64) std::atomic<std::size_t> m_pop_position{0};
    alignas(64) std::atomic<uint64_t> m_dropped{0};
};
