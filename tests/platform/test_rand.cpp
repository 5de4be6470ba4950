/*
 * Checks the seeded generator and the performance counter. Each generator test calls plat::srand
 * before it draws, because the draws share one running state, and then compares the sequence with
 * fixed values, with a second run from the same seed, or with a block that rand_take drew ahead.
 */
#include "core/platform/platform_rand.h"
#include "core/platform/platform_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(PlatformRand, MatchesTheClassicRuntimeSequence) {
    plat::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected) EXPECT_EQ(plat::rand(), e);
}

TEST(PlatformRand, ReseedingRepeatsAndStaysIn15Bits) {
    plat::srand(12345);
    std::vector<int> a;
    for (int i = 0; i < 1000; ++i) a.push_back(plat::rand());
    plat::srand(12345);
    for (int i = 0; i < 1000; ++i) {
        int v = plat::rand();
        EXPECT_EQ(v, a[i]);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, plat::RAND_MAX_15);
    }
}

TEST(PlatformRand, TakenValuesAreThoseOfAsManyCallsAndTheGeneratorGoesOnPastThem) {
    for (std::size_t count : {0u, 1u, 15u, 16u, 17u, 33u, 16000u, 40000u}) {
        SCOPED_TRACE(count);
        plat::srand(7);
        plat::RAND_STREAM stream = plat::rand_take(count);
        // Drawn before the stream is read, so it shows where rand_take itself left the generator;
        // the replay below must reach the same value after count calls.
        const int next = plat::rand();
        // Read in uneven pieces, past the end too.
        std::vector<uint16_t> taken(count + 5, 0xFFFF);
        // The piece sizes run 1, 4, 13, 3, 10, 31 and so on; std::min trims the last one so that
        // writing stops at the end of taken.
        for (std::size_t at = 0, piece = 1; at < count + 5; at += piece, piece = piece * 3 % 37 + 1)
            plat::rand_stream_read(stream, taken.data() + at, std::min(piece, count + 5 - at));
        plat::srand(7);
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(taken[i], plat::rand()) << "at " << i;
        for (std::size_t i = count; i < count + 5; ++i) EXPECT_EQ(taken[i], 0xFFFF) << "read past the end";
        EXPECT_EQ(next, plat::rand()) << "the generator after the taken values";
    }
}

TEST(PlatformTime, CountersAreMonotonic) {
    const int64_t a = plat::perf_counter();
    const int64_t b = plat::perf_counter();
    EXPECT_LE(a, b);
    EXPECT_EQ(plat::perf_frequency(), 1000000000);
}
