#include "platform/platform_rand.h"
#include "platform/platform_time.h"

#include <gtest/gtest.h>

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

TEST(PlatformTime, CountersAreMonotonic) {
    const int64_t a = plat::perf_counter();
    const int64_t b = plat::perf_counter();
    EXPECT_LE(a, b);
    EXPECT_EQ(plat::perf_frequency(), 1000000000);
}
