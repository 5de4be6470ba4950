// What the weights, mute and solo flags and transition percentages of a musician mean
// for the composed part, over a long song: a drummer whose grooves and transition each
// play one drum of their own, so every note names the item it came from.
#include "main_composer_fixture.h"

#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using mc::SmallSong;

namespace {

constexpr uint32_t MEASURES = 200;
constexpr uint8_t GROOVE_DRUMS[3] = {36, 38, 42};
constexpr uint8_t TRANSITION_DRUM = 49;

struct DrumSong : SmallSong {
    DrumSong() : SmallSong(MUSICIAN_DRUMMER) {
        CSong& s = *song;
        musician->composer_type = COMPOSER_DRUMS;
        EXPECT_EQ(s.add_grooves(musician, 2), 0);
        for (std::size_t g = 0; g < 3; ++g) {
            VORBIN_STYLE& v = musician->grooves[g];
            if (v.riffs.count() == 0) {
                EXPECT_EQ(s.add_riffs(&v, 1), 0);
            }
            while (v.riffs.count() > 1) v.riffs.erase(v.riffs.count() - 1);
            const uint8_t d = GROOVE_DRUMS[g];
            mc::load_riff(v.riffs[0], {mc::note(0, d, 30), mc::note(120, d, 30), mc::note(240, d, 30), mc::note(360, d, 30)},
                          480, 1);
            v.weight = 50;
            v.flags = 0;
        }
        EXPECT_EQ(s.add_transitions(musician, 1), 0);
        VORBIN_STYLE& t = musician->transitions[0];
        EXPECT_EQ(s.add_riffs(&t, 1), 0);
        mc::load_riff(t.riffs[0], {mc::note(0, TRANSITION_DRUM, 30), mc::note(240, TRANSITION_DRUM, 30)}, 480, 1);
        t.riffs[0].trans_alignment_clocks = 480;
        musician->trans_max_length = 480;
        musician->trans_alignment_clocks = 480;
        musician->trans_into_chords_pct = musician->trans_into_riff_pct = musician->trans_into_notes_pct = 0;
        for (uint32_t m = 8; m < MEASURES; ++m) add_chord(m * 480, mc::progression[m % mc::progression.size()]);
    }

    // The drums heard over the whole song.
    std::set<int> drums(int transitions, uint32_t seed = 11) {
        CMainComposer c;
        fill(c, 0, MEASURES * 480 - 1);
        plat::srand(seed);
        EXPECT_EQ(c.compose(1, transitions), 1) << c.error_text();
        std::set<int> heard;
        uint32_t last = 0;
        for (uint32_t i = 0; i < c.m_output.count(); ++i) {
            const EVENT32& e = c.m_output.events()[i];
            if (!is_note_on_status(e.status) || e.data2 == 0) continue;
            heard.insert(e.data1);
            last = std::max(last, e.clocks);
        }
        EXPECT_GE(last, (MEASURES - 1) * 480) << "the part stops before the song's end";
        return heard;
    }
};

TEST(PoolWeightsOutput, AWeightOfZeroNeverPlaysAndASoloedGrooveAlwaysDoes) {
    DrumSong s;
    s.musician->grooves[1].weight = 0;
    EXPECT_EQ(s.drums(0), (std::set<int>{36, 42}));

    s.musician->grooves[1].weight = 50;
    s.musician->grooves[0].flags = VORBIN_MUTED;
    EXPECT_EQ(s.drums(0), (std::set<int>{38, 42}));

    s.musician->grooves[0].flags = 0;
    s.musician->grooves[2].flags = VORBIN_SOLO;
    EXPECT_EQ(s.drums(0), (std::set<int>{42}));
}

TEST(PoolWeightsOutput, NoTransitionIsComposedWhileAllThreePercentagesAreZero) {
    DrumSong s;
    s.musician->transitions[0].weight = 127;
    EXPECT_EQ(s.drums(1).count(TRANSITION_DRUM), 0u);
    // The same song with a way into chords does play it: the transition can be composed.
    s.musician->trans_into_chords_pct = 100;
    EXPECT_EQ(s.drums(1).count(TRANSITION_DRUM), 1u);
}

}  // namespace
