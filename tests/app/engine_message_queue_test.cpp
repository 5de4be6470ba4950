// The queue between the engine's threads and the user-interface thread.
#include "core/app/CEngineMessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// These tests pin down what the engine may rely on: messages pushed by one thread come out in the
// order that thread pushed them, even while a second thread pushes too, and a full queue refuses a
// push and counts it instead of overwriting. The first test needs real threads; the second fills
// and drains the queue on one thread.
TEST(EngineMessageQueue, TwoProducersOneConsumerKeepEachProducersOrder) {
    CEngineMessageQueue queue;
    constexpr uint32_t PER_PRODUCER = 200000;
    std::atomic<int> done{0};
    auto produce = [&](plat::WindowHandle producer) {
        for (uint32_t i = 0; i < PER_PRODUCER;)
            if (queue.push(ENGINE_MESSAGE{producer, 3336, i, 0})) ++i;   // full: try again, as a test only
        ++done;
    };
    std::thread timer(produce, 1), input(produce, 2);
    std::vector<uint32_t> next(3, 0);
    uint32_t received = 0;
    ENGINE_MESSAGE m;
    while (done < 2 || received < 2 * PER_PRODUCER) {
        if (!queue.pop(m)) continue;
        ASSERT_TRUE(m.window == 1 || m.window == 2);
        // The wparam is each producer's own running number, so a lost, doubled or swapped message
        // breaks the match. Slot 0 of next stays unused.
        ASSERT_EQ(m.wparam, next[m.window]) << "producer " << m.window;
        ++next[m.window];
        ++received;
    }
    timer.join();
    input.join();
    EXPECT_FALSE(queue.pop(m));
    EXPECT_EQ(next[1], PER_PRODUCER);
    EXPECT_EQ(next[2], PER_PRODUCER);
}

TEST(EngineMessageQueue, AFullQueueRefusesAndCountsUntilEmptied) {
    CEngineMessageQueue queue;
    for (size_t i = 0; i < CEngineMessageQueue::CAPACITY; ++i) ASSERT_TRUE(queue.push(ENGINE_MESSAGE{1, 1, i, 0}));
    EXPECT_FALSE(queue.push(ENGINE_MESSAGE{1, 2, 0, 0}));
    EXPECT_FALSE(queue.push(ENGINE_MESSAGE{1, 2, 0, 0}));
    EXPECT_EQ(queue.dropped(), 2u);
    ENGINE_MESSAGE m;
    ASSERT_TRUE(queue.pop(m));
    EXPECT_EQ(m.wparam, 0u);
    EXPECT_TRUE(queue.push(ENGINE_MESSAGE{1, 3, 0, 0}));   // a freed cell is used again
    // Starts at 1 because message 0 was popped above; the late push comes out last.
    for (size_t i = 1; i < CEngineMessageQueue::CAPACITY; ++i) {
        ASSERT_TRUE(queue.pop(m));
        EXPECT_EQ(m.wparam, i);
    }
    ASSERT_TRUE(queue.pop(m));
    EXPECT_EQ(m.message, 3u);
    EXPECT_FALSE(queue.pop(m));
}
