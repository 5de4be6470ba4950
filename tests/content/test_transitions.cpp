// Transitions and articulations of the shipped guitar-like musician (the lead guitar of
// "Rock Straight", bender profile and transitions on) over 16 measures of C-Am-F-G:
// the 12-semitone bend range on every bending channel first, transitions into the chord
// changes, and over 200 seeds only valid bends, data bytes and notes in range (a slide
// into the lowest note starting a scale step below it).
#include "content_fixture.h"

#include "core/compose/CMainComposer.h"
#include "song_templates.h"

#include <set>

namespace content_test {
namespace {

constexpr uint32_t MEASURES = 16;

struct LeadGuitar : ::testing::Test {
    STYLED_SONG s;
    MUSICIAN_STYLE* lead = nullptr;
    CCompEventList musicians;

    void SetUp() override {
        s.build("Rock Straight", MEASURES, {1}, {"C", "Am", "F", "G"}, {});
        for (MUSICIAN_STYLE& m : s.band().musicians)
            if (std::string(m.name) == "Lead Guitar") lead = &m;
        ASSERT_NE(lead, nullptr);
        ASSERT_GT(lead->trans_into_chords_pct, 0);
        ASSERT_GT(lead->bender.bend_into_held_pct, 0);
        musicians.append_musician_style(0, lead->id);
    }

    std::vector<EVENT32> compose(unsigned seed, int transitions) {
        CSong& song = *s.song;
        CMainComposer c;
        content::set_composer_parameters(c, song, musicians, 0, MEASURES * 480 - 1);
        plat::srand(seed);
        EXPECT_EQ(c.compose(1, transitions), 1) << c.m_error_text;
        return {c.m_output.events(), c.m_output.events() + c.m_output.count()};
    }
};

TEST_F(LeadGuitar, BendRangeFirstAndTransitionsIntoTheChanges) {
    const std::vector<EVENT32> out = compose(3, 1);
    // Each channel that bends starts with RPN 0/0 and data entry 12, before its other events.
    std::set<int> bending;
    for (const EVENT32& e : out)
        if ((e.status & 0xF0) == EV_PITCH_BEND) bending.insert(e.status & 0x0F);
    ASSERT_FALSE(bending.empty());
    for (int ch : bending) {
        std::vector<const EVENT32*> first;
        for (const EVENT32& e : out)
            if ((e.status & 0xF0) >= 0x80 && (e.status & 0x0F) == ch && first.size() < 3) first.push_back(&e);
        ASSERT_EQ(first.size(), 3u);
        const int expected[3][2] = {{101, 0}, {100, 0}, {6, 12}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(first[i]->status, EV_CONTROLLER | ch);
            EXPECT_EQ(first[i]->clocks, 0u);
            EXPECT_EQ(first[i]->data1, expected[i][0]);
            EXPECT_EQ(first[i]->data2, expected[i][1]);
        }
    }

    // The same seed without transitions plays the same grooves: note-ons at clocks the
    // grooves never use, in the last two beats before a change, are transition notes.
    std::set<uint32_t> groove_clocks;
    for (const EVENT32& e : compose(3, 0))
        if (is_note_on_status(e.status)) groove_clocks.insert(e.clocks);
    int changes_led_into = 0;
    for (uint32_t m = 1; m < MEASURES; ++m) {
        const uint32_t change = m * 480;
        changes_led_into += std::any_of(out.begin(), out.end(), [&](const EVENT32& e) {
            return is_note_on_status(e.status) && e.clocks + 240 >= change && e.clocks < change &&
                   !groove_clocks.count(e.clocks);
        });
    }
    EXPECT_GE(changes_led_into, 2);
}

TEST_F(LeadGuitar, TwoHundredSeedsGiveValidBendsBytesAndNotes) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        for (const EVENT32& e : compose(seed, 1)) {
            if (e.status < 0x80 || e.status >= 0xF0) continue;
            ASSERT_LE(e.data1, 127) << "seed " << seed << " at " << e.clocks;
            ASSERT_LE(e.data2, 127) << "seed " << seed << " at " << e.clocks;
            if ((e.status & 0xF0) == EV_PITCH_BEND) {
                ASSERT_LE(e.data1 | e.data2 << 7, 16383);
            }
            if (!is_note_on_status(e.status)) continue;
            ASSERT_NE(e.data1, 255) << "seed " << seed;
            // A slide into a note starts one scale step (at most a whole tone) below it.
            ASSERT_GE(e.data1, lead->groove_note_low - 2) << "seed " << seed << " at " << e.clocks;
            ASSERT_LE(e.data1, lead->groove_note_high) << "seed " << seed << " at " << e.clocks;
        }
    }
}

}  // namespace
}  // namespace content_test
