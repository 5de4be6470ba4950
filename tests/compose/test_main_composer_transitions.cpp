/*
 * Tests the transitions that the composer lays over a finished groove, from whole compositions
 * down to the fitting of a single one. TransitionSong supplies the material with all probabilities
 * at zero, and each test raises or changes just what it studies. The first tests compare complete
 * runs with the same seed, while the last two prepare a composer by hand and call one stage
 * directly on a small event list.
 */
#include "main_composer_fixture.h"

#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <vector>

using mc::SmallSong;

namespace {

// The small bass song with one transition of one 480-clock riff: a rising line of
// chord-based notes.
struct TransitionSong : SmallSong {
    // Points into the song's own transition, so edits through it change what the composer will
    // use.
    RIFF* riff = nullptr;
    TransitionSong() {
        CSong& s = *song;
        EXPECT_EQ(s.add_transitions(musician, 1), 0);
        VORBIN_STYLE& t = musician->transitions[0];
        EXPECT_EQ(s.add_riffs(&t, 1), 0);
        riff = &t.riffs[0];
        mc::load_riff(*riff, {mc::note(0, 36, 100), mc::note(120, 38, 100), mc::note(240, 40, 100), mc::note(360, 41, 100)},
                      480, COMPILE_KIND_FIXUP);
        riff->trans_alignment_clocks = 480;
        musician->trans_max_length = 480;
        musician->trans_alignment_clocks = 480;
        musician->trans_into_chords_pct = 0;
        musician->trans_into_riff_pct = 0;
        musician->trans_into_notes_pct = 0;
        musician->trans_hold_pct = 0;
    }
};

// Seeds just before composing, after the song is filled in, so that equal seeds give equal runs.
// The events are copied out because the composer and its list end with this function.
std::vector<EVENT32> compose(SmallSong& s, int transitions, uint32_t seed = 5) {
    CMainComposer c;
    s.fill(c);
    plat::srand(seed);
    EXPECT_EQ(c.compose(1, transitions), 1) << c.error_text();
    return std::vector<EVENT32>(c.m_output.events(), c.m_output.events() + c.m_output.count());
}

std::vector<std::pair<uint32_t, int>> notes_of(const std::vector<EVENT32>& list) {
    std::vector<std::pair<uint32_t, int>> n;
    for (const EVENT32& e : list)
        if (is_note_on_status(e.status)) n.push_back({e.clocks, e.data1});
    return n;
}

}  // namespace

TEST(Transitions, NothingChangesWithoutProbabilities) {
    TransitionSong s;
    // Both runs use seed 5, so this also shows that merely enabling transitions does not alter the
    // groove's random choices.
    EXPECT_EQ(notes_of(compose(s, 1)), notes_of(compose(s, 0)));
}

TEST(Transitions, ChordTransitionsReplaceTheGrooveBeforeChordChanges) {
    TransitionSong s;
    s.musician->trans_into_chords_pct = 100;
    // The percentage is already 100 here, so the transitions argument is the only difference
    // between the two runs.
    const auto groove = notes_of(compose(s, 0));
    const auto out = compose(s, 1);
    const auto with = notes_of(out);
    EXPECT_NE(with, groove);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_LE(out[i].clocks, out[i + 1].clocks);
        if (is_note_on_status(out[i].status)) {
            EXPECT_LE(out[i].data1, 127);
            // The composition covers 8 * 480 = 3840 clocks, and a note has to finish by then, not
            // merely start.
            EXPECT_LE(out[i].clocks + out[i].dur, 8u * 480);
        }
    }
    EXPECT_EQ(out.back().status, EV_END_OF_TRACK);
    // Same seed, same transitions.
    EXPECT_EQ(notes_of(compose(s, 1)), with);
}

TEST(Transitions, FittingSnapsAlignsAndRefuses) {
    TransitionSong s;
    CMainComposer c;
    s.fill(c);
    ASSERT_EQ(c.prepare(), 1);
    s.song->build_style_pools();
    c.m_clock = 0;
    ASSERT_EQ(c.start_lookups(), 1);
    CEventList list;
    EVENT32 ev{};
    // These are the groove notes a transition can lead into; the refusals below depend on how far
    // the target lies from the next of them.
    for (uint32_t clock : {990u, 1000u, 1500u}) {
        make_note_on(ev, 0, clock, 60, 100, 50);
        list.append(ev);
    }
    CTransitionWork rec{};
    // Alignment 480 from a musician start at 0: a target at 1000 leaves f = 440, so the
    // riff's last 40 clocks play up to the target.
    ASSERT_EQ(c.fit_transition(rec, 1000, 0, list), 0);
    EXPECT_EQ(rec.start, 960u);
    EXPECT_EQ(rec.end, 1000u);
    EXPECT_EQ(rec.source_start, 0u);
    EXPECT_EQ(rec.riff, s.riff);
    // 3 clocks past a multiple of 15 snaps back onto it.
    ASSERT_EQ(c.fit_transition(rec, 993, 0, list), 0);
    EXPECT_EQ(rec.end, 990u);
    struct Refusal {
        uint32_t target, earliest;
        // 0 means fitted. The refusals with 1 concern this particular target, while the two with 2
        // would hold for a later target as well.
        int result;
        const char* why;
    } refusals[] = {
        {1000, 1000, 1, "target not after the earliest clock"},
        {1440, 0, 1, "the next note is more than a quarter window away"},
        {1550, 0, 2, "no note follows"},
        {8 * 480, 0, 2, "beyond the range"},
    };
    for (const Refusal& r : refusals) EXPECT_EQ(c.fit_transition(rec, r.target, r.earliest, list), r.result) << r.why;
    s.musician->trans_max_length = 0;
    EXPECT_EQ(c.fit_transition(rec, 1000, 0, list), 1) << "no length allowed";
    s.musician->trans_max_length = 480;
    s.riff->trans_alignment_clocks = 1;
    // The limit is above zero this time but too small for a usable transition.
    s.musician->trans_max_length = 20;
    EXPECT_EQ(c.fit_transition(rec, 1000, 0, list), 1) << "shorter than 25 clocks";
}

TEST(Transitions, TooManySoundingNotesFailTheRun) {
    TransitionSong s;
    CMainComposer c;
    s.fill(c);
    ASSERT_EQ(c.prepare(), 1);
    // Set by hand because compose_transitions is called here without a full compose().
    c.m_drum_note_map = c.m_identity_note_map;
    CEventList list{true, EVENT_ALLOC_HEAP};
    EVENT32 ev{};
    for (int i = 0; i < 33; ++i) {
        make_note_on(ev, 0, static_cast<uint32_t>(i), static_cast<uint8_t>(40 + i), 100, 0);
        // Starts run from 0 to 32 and each note lasts 1000 clocks, so at clock 32 all 33 sound
        // together.
        ev.dur = 1000;
        list.append(ev);
    }
    const uint32_t before = list.count();
    EXPECT_EQ(c.compose_transitions(list), 0);
    EXPECT_EQ(c.error_code(), 1000);
    EXPECT_EQ(c.error_text(),
              "The maximum number of simultaneous notes allowed was exceeded while composing transitions.");
    // A failed run must leave the list at its old length, with no partly written transition.
    EXPECT_EQ(list.count(), before);
}
