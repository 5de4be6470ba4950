/*
 * Checks the random value pool, the stopwatch's stamped lines and the small containers and memory
 * helpers. The pool and the runtime generator are shared by the whole process, so the pool tests
 * seed and refill before they read. The container tests count allocations, copies and destructor
 * calls to show when storage grows and who deletes an element.
 */
#include "core/model/CAllocHolder.h"
#include "core/model/CChordSpecArray.h"
#include "core/model/CGrowArray.h"
#include "core/model/COwningPtrArray.h"
#include "core/model/CStopwatch.h"
#include "core/model/random_pool.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <vector>

TEST(RandomPool, FillsFromTheRuntimeGeneratorAndRepeats) {
    plat::srand(99);
    fill_random_pool();
    // Must be drawn straight after the fill: it shows that filling used exactly RANDOM_POOL_SIZE
    // values and no more.
    const int after_fill = plat::rand();
    plat::srand(99);
    for (int i = 0; i < RANDOM_POOL_SIZE; ++i) ASSERT_EQ(random_pool_values()[i], plat::rand());
    EXPECT_EQ(after_fill, plat::rand()) << "the generator goes on where the pool's values end";

    const uint16_t first = random_pool_values()[0];
    const uint16_t last = random_pool_values()[RANDOM_POOL_SIZE - 1];
    uint16_t v = 0;
    // Nothing has been read since the fill, so a full round ends on the last value and the next
    // read wraps to the first.
    for (int i = 0; i < RANDOM_POOL_SIZE; ++i) v = random_pool_next();
    EXPECT_EQ(v, last);
    EXPECT_EQ(random_pool_next(), first);

    fill_random_pool();  // a refill restarts at the first value
    EXPECT_EQ(random_pool_next(), random_pool_values()[0]);
}

TEST(RandomPool, ValuesReadOneByOneAreTheGeneratorsAcrossTheWrap) {
    plat::srand(5);
    fill_random_pool();
    plat::srand(5);
    std::vector<uint16_t> expected;
    for (int i = 0; i < RANDOM_POOL_SIZE; ++i) expected.push_back(static_cast<uint16_t>(plat::rand()));
    // The 300 extra reads carry the index past the end, so expected values start again from 0.
    for (int i = 0; i < RANDOM_POOL_SIZE + 300; ++i)
        ASSERT_EQ(random_pool_next(), expected[static_cast<std::size_t>(i % RANDOM_POOL_SIZE)]) << "value " << i;
}

TEST(RandomPool, PercentBounds) {
    plat::srand(3);
    fill_random_pool();
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(random_percent(0));
        EXPECT_TRUE(random_percent(100));
        EXPECT_TRUE(random_percent(255));
        hits += random_percent(30);
    }
    // 30 percent of 2000 is 600, so the hits must lie between 451 and 749. The fixed seed makes
    // the result repeatable.
    EXPECT_GT(hits, 2000 * 30 / 100 - 150);
    EXPECT_LT(hits, 2000 * 30 / 100 + 150);
}

TEST(Stopwatch, WritesStampedLines) {
    CStopwatch sw;
    sw.start("compose");
    sw.lap("x");
    std::ostringstream out;
    sw.write_line(out, "hello\n");
    sw.disabled = 1;
    const double before = sw.start_time;
    // While disabled, start must leave start_time as it was.
    sw.start("again");
    EXPECT_EQ(sw.start_time, before);
    sw.write_line(out, "second");  // still writes when disabled
    // The match must cover the whole output, so it also shows that write_line adds no newline of
    // its own after "second".
    EXPECT_TRUE(std::regex_match(out.str(), std::regex(R"(\[\d+\.\d{6}\.last \d+\.\d{6}\.start\] hello\n)"
                                                       R"(\[\d+\.\d{6}\.last \d+\.\d{6}\.start\] second)")))
        << out.str();
}

namespace {
// Counts the calls and notes the element numbers asked for, then passes on to the base class so
// that the array still works normally.
struct Counting : CTypedGrowArray<int> {
    int allocations = 0, copies = 0, last_alloc = 0, last_copy = 0;
    void* allocate(int n) override {
        ++allocations;
        last_alloc = n;
        return CTypedGrowArray<int>::allocate(n);
    }
    int copy(void* d, const void* s, int n) override {
        ++copies;
        last_copy = n;
        return CTypedGrowArray<int>::copy(d, s, n);
    }
};

// The counter belongs to the test and must outlive the object, whose destructor writes to it.
struct Tracked {
    explicit Tracked(int* c) : counter(c) {}
    ~Tracked() { ++*counter; }
    int* counter;
};
}  // namespace

TEST(GrowArray, GrowsInStepsAndKeepsElements) {
    Counting a;
    *a.add_element() = 0;
    EXPECT_EQ(a.allocations, 1);
    EXPECT_EQ(a.last_alloc, 100);
    EXPECT_EQ(a.copies, 0);
    // Each value is stored through the returned pointer at once, since a later growth moves the
    // elements. The 101st no longer fits in 100, so 200 are allocated and the 100 old ones copied.
    for (int i = 1; i < 101; ++i) *a.add_element() = i;
    EXPECT_EQ(a.allocations, 2);
    EXPECT_EQ(a.last_alloc, 200);
    EXPECT_EQ(a.last_copy, 100);
    EXPECT_EQ(a.count, 101);
    for (int i = 0; i < 101; ++i) EXPECT_EQ(a[i], i);
    a.clear();
    // clear keeps the storage for reuse; free_all gives it back.
    EXPECT_EQ(a.capacity, 200);
    a.free_all();
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.capacity, 0);
}

TEST(OwningPtrArray, AddsRemovesAndOwns) {
    int destroyed = 0;
    {
        COwningPtrArray<Tracked> arr;
        EXPECT_EQ(arr.grow_by(), -1);
        EXPECT_EQ(arr.add(new Tracked(&destroyed), 0), 0);
        EXPECT_EQ(arr.grow_by(), -1);  // 0 keeps the stored step
        EXPECT_EQ(arr.add(new Tracked(&destroyed), 8), 1);
        EXPECT_EQ(arr.grow_by(), 8);
        arr.insert_at(1, new Tracked(&destroyed));
        arr.add(nullptr);
        EXPECT_EQ(arr.get_size(), 4);
        EXPECT_EQ(arr.get_upper_bound(), 3);
        // The array is now first, third, second, null. Removing entry 0 deletes the first object,
        // the cut to size 1 deletes the second, and the end of the block deletes the third.
        arr.remove_at(0, 1);
        EXPECT_EQ(destroyed, 1);
        arr.set_size(2);  // the cut-off element (null) needs nothing
        EXPECT_EQ(destroyed, 1);
        arr.set_size(1);
        EXPECT_EQ(destroyed, 2);
    }
    EXPECT_EQ(destroyed, 3);  // each element exactly once

    destroyed = 0;
    // This object lives on the stack, so an array that tried to delete it would corrupt memory.
    // Its own destructor runs after the check.
    Tracked keep(&destroyed);
    {
        COwningPtrArray<Tracked> borrowed;
        borrowed.set_owns_elements(false);
        borrowed.add(&keep);
        borrowed.remove_at(0);
        borrowed.add(&keep);
    }
    EXPECT_EQ(destroyed, 0);
}

TEST(SafeFree, FreesOnceAndNulls) {
    char* p = static_cast<char*>(std::malloc(16));
    // Takes the address of the pointer so that it can null it, which makes the second call
    // harmless; a null address is accepted and handed back.
    EXPECT_EQ(safe_free(&p), &p);
    EXPECT_EQ(p, nullptr);
    safe_free(&p);
    char** none = nullptr;
    EXPECT_EQ(safe_free(none), nullptr);
    CAllocHolder holder;
    EXPECT_EQ(holder.m_allocated, nullptr);
}


TEST(ChordSpecArray, Contains) {
    CChordSpecArray specs;
    specs.add(new CHORD_SPEC{5, 2, 2});
    // The null entry sits before the match, so the search has to step over it. All three values
    // must agree for a hit.
    specs.add(nullptr);
    specs.add(new CHORD_SPEC{0, 7, 11});
    EXPECT_TRUE(specs.contains(0, 7, 11));
    EXPECT_FALSE(specs.contains(0, 7, 7));
    EXPECT_FALSE(specs.contains(5, 2, 3));
}
