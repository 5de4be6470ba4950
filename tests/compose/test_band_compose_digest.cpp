// A whole band composed over 128 and 1024 measures with fixed seeds must give exactly the
// events it gave when the digests below were taken: every byte of every event of every
// musician's track. Any change to what the composers write shows up here, so a speed-up
// of the passes can be checked to leave the music alone.
#include "compose/band_song.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// FNV-1a over the whole event records, in list order.
uint64_t digest(const CEventList& list) {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const uint8_t*>(list.events());
    for (std::size_t i = 0; i < std::size_t(list.count()) * sizeof(EVENT32); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

struct Golden {
    uint32_t events;
    uint64_t digest;
};

void expect_band(uint32_t measures, const Golden (&golden)[band::SLOTS]) {
    band::BandSong song(measures);
    std::string actual;
    bool same = true;
    for (int slot = 0; slot < band::SLOTS; ++slot) {
        CMainComposer c;
        ASSERT_EQ(song.compose(c, slot), 1) << "slot " << slot << ": " << c.error_text();
        const uint32_t events = c.m_output.count();
        const uint64_t d = digest(c.m_output);
        EXPECT_GT(events, measures) << "slot " << slot << " composed almost nothing";
        char row[80];
        std::snprintf(row, sizeof row, "    {%u, 0x%016llxull},\n", events, static_cast<unsigned long long>(d));
        actual += row;
        same = same && events == golden[slot].events && d == golden[slot].digest;
    }
    EXPECT_TRUE(same) << "composed events differ over " << measures << " measures; now:\n" << actual;
}

}  // namespace

TEST(BandComposeDigest, EveryMusicianOver128MeasuresComposesTheSameEvents) {
    static const Golden golden[band::SLOTS] = {
        {1263, 0xc52946c9853c7c2cull}, {1271, 0xe9d1426a80146949ull}, {4759, 0x27de81ee854c13bdull},
        {980, 0x573bc273779c3838ull},  {1110, 0x8024edf52045444cull}, {3569, 0x9eec506c86a1b04bull},
        {2847, 0x1418c8527caea69dull}, {622, 0xdc45c24e1ac48b48ull},
    };
    expect_band(128, golden);
}

TEST(BandComposeDigest, EveryMusicianOver1024MeasuresComposesTheSameEvents) {
    static const Golden golden[band::SLOTS] = {
        {9819, 0xa38467e420d16017ull},  {9932, 0xfee60c4e7c75aaf9ull},  {34928, 0x3a9bbad6516193a5ull},
        {7940, 0x3d904952fc1a34fbull},  {9109, 0x2a7272fea7af9a54ull},  {28156, 0x0fcd049d5745ecb8ull},
        {23894, 0x45b1a2e96285888dull}, {5109, 0xf1663742c3f64688ull},
    };
    expect_band(1024, golden);
}
