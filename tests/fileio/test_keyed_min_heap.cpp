// The export's heap against an ordered set: random pushes, pops and top replacements,
// at the sizes the export uses (its note-off table and a song's tracks).
#include "core/fileio/keyed_min_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

TEST(KeyedMinHeap, PopsTheSmallestKeyWithItsValueWhateverTheSequence) {
    for (const std::size_t limit : {1u, 2u, 3u, 255u, 257u}) {
        SCOPED_TRACE(limit);
        std::mt19937 random(static_cast<unsigned>(limit));
        KeyedMinHeap<uint16_t> heap;
        std::map<uint64_t, uint16_t> expected;
        uint64_t order = 0;
        for (int step = 0; step < 20000; ++step) {
            // Keys like the export's: a clock in the high half (many equal), a count below.
            const uint64_t key = uint64_t(random() % 64) << 32 | order++;
            const auto value = static_cast<uint16_t>(random());
            const unsigned what = random() % 3;
            if (heap.size() < limit && (what == 0 || heap.empty())) {
                heap.push(key, value);
                expected.emplace(key, value);
            } else if (what == 1) {
                heap.pop();
                expected.erase(expected.begin());
            } else {
                heap.replace_top(key, value);
                expected.erase(expected.begin());
                expected.emplace(key, value);
            }
            ASSERT_EQ(heap.size(), expected.size());
            if (expected.empty()) continue;
            ASSERT_EQ(heap.top_key(), expected.begin()->first);
            ASSERT_EQ(heap.top_value(), expected.begin()->second);
        }
    }
}

}  // namespace
