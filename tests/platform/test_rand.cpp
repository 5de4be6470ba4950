#include "platform/platform_rand.h"
#include "platform/platform_time.h"

#include <gtest/gtest.h>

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

TEST(PlatformRand, FillGivesTheValuesOfAsManyCallsAndLeavesTheGeneratorThere) {
    for (std::size_t count : {0u, 1u, 15u, 16u, 17u, 33u, 16000u}) {
        std::vector<uint16_t> filled(count + 1, 0xFFFF);
        plat::srand(7);
        plat::rand_fill(filled.data(), count);
        const int next = plat::rand();
        plat::srand(7);
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(filled[i], plat::rand()) << count << " values, at " << i;
        EXPECT_EQ(filled[count], 0xFFFF) << "wrote past " << count;
        EXPECT_EQ(next, plat::rand()) << "generator after " << count << " values";
    }
}

TEST(PlatformTime, CountersAreMonotonic) {
    const int64_t a = plat::perf_counter();
    const int64_t b = plat::perf_counter();
    EXPECT_LE(a, b);
    EXPECT_EQ(plat::perf_frequency(), 1000000000);
}
