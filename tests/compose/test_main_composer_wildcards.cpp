#include "main_composer_fixture.h"

#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <vector>

using mc::SmallSong;

namespace {

struct WILD {
    uint32_t clock;
    uint8_t ctype;
    int8_t noff;
};

// Resolves the unresolved notes before one target note (or before the end of the list
// when target is 0) and returns their pitches in list order.
std::vector<int> resolve(const std::vector<WILD>& wild, uint32_t target_clock, int target, int cadence,
                         uint8_t third_roll_up = 0, uint32_t end = 1900) {
    SmallSong s;
    MUSICIAN_STYLE& m = *s.musician;
    m.groove_note_low = 48;
    m.groove_note_high = 72;
    std::memset(m.scale_weights, 0, sizeof m.scale_weights);
    m.scale_weights[SCALE_HEPTATONIC] = 10;
    m.trans_third_roll_up_pct = third_roll_up;
    m.trans_approach_below_pct = 0;
    m.cadence_linear = cadence == 0 ? 10 : 0;
    m.cadence_cascade = cadence == 1 ? 10 : 0;
    m.cadence_five_of_one = cadence == 2 ? 10 : 0;
    m.cadence_tritonic = cadence == 3 ? 10 : 0;
    m.cadence_chromatic = cadence == 4 ? 10 : 0;
    CMainComposer c;
    s.fill(c);
    plat::srand(21);
    EXPECT_EQ(c.prepare(), 1);
    CEventList list;
    EVENT32 ev{};
    for (const WILD& w : wild) {
        make_note_on(ev, 0, w.clock, 60, 100, 50);
        ev.data1 = 255;
        ev.ctype = w.ctype;
        ev.noff = w.noff;
        list.append(ev);
    }
    if (target) {
        EVENT32 t{};
        make_note_on(t, 0, target_clock, static_cast<uint8_t>(target), 100, 50);
        list.append(t);
    }
    EVENT32 eot{};
    make_end_of_track(eot, end);
    list.append(eot);
    EXPECT_EQ(c.resolve_wildcard_notes(list), 1) << c.error_text();
    std::vector<int> out;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (is_note_on_status(list[i].status) && list[i].data2 && i < wild.size()) out.push_back(list[i].data1);
    return out;
}

}  // namespace

TEST(WildcardNotes, RunsLeadIntoTheirTargetNote) {
    // Chromatic cadence: the last two notes walk down by semitones from the target.
    EXPECT_EQ(resolve({{240, 0xB0, 0}, {360, 0xB0, 0}}, 480, 64, 4), (std::vector<int>{62, 63}));
    // Offset from the following note.
    EXPECT_EQ(resolve({{360, 0xF2, -2}}, 480, 64, 5), (std::vector<int>{62}));
    // The chord's major third 200 ms ahead is approached from the semitone below (C at 360).
    EXPECT_EQ(resolve({{300, 0xC2, 0}}, 396, 64, 5, 100), (std::vector<int>{63}));
    // A chord-tone wildcard at the end of the list leads into an assumed C 60: the F major
    // chord tone above it.
    EXPECT_EQ(resolve({{1000, 0xC1, 0}}, 0, 0, 5), (std::vector<int>{65}));
    // Five of one: the fifth below the F that follows (F major from 960), in A minor's scale.
    EXPECT_EQ(resolve({{900, 0xB0, 0}}, 960, 65, 2), (std::vector<int>{60}));
}

TEST(WildcardNotes, OutOfRangeOffsetAndPoolNotesStayInRange) {
    for (uint32_t clock : {100u, 700u, 1500u}) {
        const auto notes = resolve({{clock, 0xF2, -2}, {clock + 60, 0xB0, 0}, {clock + 90, 0xC3, 0}}, clock + 120, 49, 1);
        ASSERT_EQ(notes.size(), 3u);
        for (int n : notes) {
            EXPECT_GE(n, 48);
            EXPECT_LE(n, 72);
        }
    }
}

TEST(WildcardNotes, NoChordAtTheTargetFails) {
    SmallSong s;
    CMainComposer c;
    s.fill(c);
    ASSERT_EQ(c.prepare(), 1);
    s.song->m_chord_list.free_events();
    CEventList list;
    EVENT32 ev{};
    make_note_on(ev, 0, 100, 60, 100, 50);
    ev.data1 = 255;
    ev.ctype = 0xB0;
    list.append(ev);
    EXPECT_EQ(c.resolve_wildcard_notes(list), 0);
    EXPECT_EQ(c.error_code(), 109);
    EXPECT_EQ(c.error_text(), "No chords were found to use in the composition");
}
