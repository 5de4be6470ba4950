// The shipped progression styles compose chords over 16 measures by the progression
// composer's rules: chords on the eighth-note grid (swung eighths 20 clocks late), a
// chord at the start of each part, the types their colourings allow, the key their
// settings name, starting on its tonic as often as they ask.
#include "content_fixture.h"

#include "core/model/chord_types.h"

#include <set>

namespace content_test {
namespace {

// The chord types a pattern table holds, and those each colouring may turn them into.
const std::set<int> table_types = {0, 1, 4, 11, 19, 25, 26, 31, 39, 45};
const std::set<int> colour_types[4] = {
    {72},                                                // pop
    {25, 29, 31, 42, 72, 78},                            // breezy
    {25, 39, 45, 56, 66, 72, 78},                        // blues
    {29, 31, 39, 42, 44, 45, 50, 53, 54, 57, 61, 65, 66, 67, 70, 72, 78, 80},  // jazz
};

TEST(ShippedProgressionStyles, ComposeSixteenMeasuresOnTheEighthGrid) {
    for (const fs::path& file : content_files("Progression Styles", ".prog")) {
        SCOPED_TRACE(file.filename().string());
        CSong song;
        PROGRESSION_SETTINGS p = g_new_progression;
        ASSERT_EQ(load_progression_preset_file(song, file.string(), p), 0);
        song.m_time_sig_list.set_hold(false);
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_key_sig_list.ensure_start_key_sig();   // C major
        song.m_progression_style_list.add_style(0, &p, false);
        std::set<int> allowed = table_types;
        const uint8_t colours[4] = {p.pop_weight, p.breezy_weight, p.blues_weight, p.jazz_weight};
        for (int c = 0; c < 4; ++c)
            if (colours[c]) allowed.insert(colour_types[c].begin(), colour_types[c].end());
        // A key of its own: the minor tables written in its key; else the song's C major.
        const int tonic = p.use_measure_key_and_time_sig ? 0 : p.key;

        int tonic_starts = 0;
        for (unsigned seed = 1; seed <= 20; ++seed) {
            plat::srand(seed);
            CChordEventList chords;
            const COMPOSER_STATUS status = compose_progression_chords(song, 0, 16 * 480, 24, 8, chords);
            ASSERT_EQ(status.result, 1);
            std::set<uint32_t> clocks;
            for (uint32_t i = 0; i < chords.count(); ++i) {
                const EVENT32& c = chords[i];
                if (c.status != EV_CHORD) continue;
                ASSERT_LT(c.clocks, 16u * 480) << "seed " << seed;
                const uint32_t cell = c.clocks / 60, offset = c.clocks % 60;
                EXPECT_TRUE(offset == 0 || (p.swing && offset == 20 && cell % 2 == 1)) << c.clocks;
                EXPECT_TRUE(allowed.count(c.data2)) << "type " << int(c.data2) << " at " << c.clocks;
                EXPECT_LT(c.data1, 12);
                clocks.insert(c.clocks);
                if ((c.clocks == 0 || c.clocks == 8 * 480) && c.data1 == tonic) ++tonic_starts;
            }
            // Every part (eight measures) starts with a chord on its first beat.
            EXPECT_TRUE(clocks.count(0)) << "seed " << seed;
            EXPECT_TRUE(clocks.count(8 * 480)) << "seed " << seed;
        }
        // Parts start on the key's tonic as often as the style asks (all ask 60 % or more).
        ASSERT_GE(p.start_on_tonic_pct, 60);
        EXPECT_GE(tonic_starts, 16) << "of 40 parts";
    }
}

}  // namespace
}  // namespace content_test
