// The note-off queue against an ordered map: it must give the keys in the one order a
// heap gives, whether they wait in its sorted run, its ring of clocks or, stretched too
// far, in its heap.
#include "core/fileio/due_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

TEST(DueQueue, PopsTheSmallestKeyWithItsValueHoweverFarTheClocksSpread) {
    struct Case {
        uint32_t spread;   // due clocks fall this far either side of the moving clock
        std::size_t limit;
        uint32_t push_percent = 50;
    } cases[] = {{1, 3}, {60, 255}, {3000, 255}, {70000, 40}, {0x7FFFFFFF, 255},
                 {2, 600, 70}};   // more than the run holds, mostly in order
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        std::mt19937 random(c.spread);
        DueQueue<uint16_t> queue;
        std::map<uint64_t, uint16_t> expected;
        uint64_t clock = uint64_t{1} << 31, order = 0;
        for (int step = 0; step < 30000; ++step) {
            if (step == 15000) {
                queue.clear();
                expected.clear();
            }
            clock += random() % 8;
            const uint64_t due = clock + random() % (2 * uint64_t{c.spread}) - c.spread;
            const uint64_t key = due << 32 | order++;
            const auto value = static_cast<uint16_t>(random());
            if (queue.size() < c.limit && (random() % 100 < c.push_percent || queue.empty())) {
                queue.push(key, value);
                expected.emplace(key, value);
            } else {
                ASSERT_EQ(queue.pop(), expected.begin()->second);
                expected.erase(expected.begin());
            }
            ASSERT_EQ(queue.size(), expected.size());
            if (!expected.empty()) {
                ASSERT_EQ(queue.top_key(), expected.begin()->first);
            }
        }
    }
}

}  // namespace
