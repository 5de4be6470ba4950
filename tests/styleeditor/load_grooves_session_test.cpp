/*
 * Tries style files out on a musician and takes them back, checking that the musician ends as it
 * began. Each test opens a CLoadGroovesSession on the fixture's first musician: load appends what
 * the files hold, prepare_added then adjusts the added items, and remove_added clears them before
 * the next load. The files come from the second band style of the same song, saved to a temporary
 * folder, so their riffs have known events. The session changes the musician in place, which is
 * why the tests read results straight from the store.
 */
#include "core/styleeditor/load_grooves_session.h"

#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "core/fileio/style_files.h"
#include "core/model/compiled_note_types.h"
#include "document/style_store_builder.h"

#include <gtest/gtest.h>

namespace {

// The note goes into both data1 and cval, so a test can see whether a change reached the two of
// them. Fields not set here stay 0.
EVENT32 drum_event(std::uint32_t clocks, std::uint8_t status, std::uint8_t note, std::uint8_t ctype) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = note;
    e.data2 = 100;
    e.dur = 30;
    e.ctype = ctype;
    e.cval = note;
    return e;
}

// A drum musician of three grooves and two transitions, and a folder of the files of a
// second band's grooves and transitions ("New 1" ...), whose riffs hold drum notes of
// every compiled kind.
class LoadGroovesSession : public ::testing::Test {
protected:
    // The store gets two band styles with one musician each, and every musician has three grooves,
    // two transitions and one riff per item. Band style 0 receives the loads and band style 1
    // supplies the files.
    void SetUp() override {
        ASSERT_TRUE(fill_style_store(song, {2, 1, 3, 2, 1}));
        m().composer_type = COMPOSER_DRUMS;
        m().grooves[0].flags = 0x01;
        // The groove flags differ from one another (0x01, 0x82 and an untouched 0), so a restore
        // that mixed grooves up or reset them all alike would show.
        m().grooves[1].flags = 0x02 | 0x80;
        m().transitions[1].flags = 0x03;
        MUSICIAN_STYLE& source = song.m_isr_song->band_styles[1].musicians[0];
        RIFF& r = source.grooves[0].riffs[0];
        r.events.clear();
        ASSERT_EQ(r.events.append(5, 1), 0);
        r.events[0] = drum_event(0, 0x99, 38, CNT_DRUM_SYSTEM);
        r.events[1] = drum_event(120, 0x99, 42, CNT_DRUM_ABSOLUTE);
        r.events[2] = drum_event(240, 0x99, 50, CNT_RAW_MIDI_NOTE);
        r.events[3] = drum_event(300, 0x89, 38, CNT_DRUM_SYSTEM);   // a note-off stays
        // The events run in rising clock order and the end of track comes last, at 480.
        r.events[4] = drum_event(480, EV_END_OF_TRACK, 0, 0);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(save_groove_style_file(song, path("New " + std::to_string(i + 1)), &source.grooves[std::size_t(i)]),
                      0);
        }
        ASSERT_EQ(save_trans_style_file(song, path("Fill"), &source.transitions[0]), 0);
    }
    MUSICIAN_STYLE& m() { return song.m_isr_song->band_styles[0].musicians[0]; }
    std::string path(const std::string& title) { return (dir / (title + ".vsty")).string(); }
    // The musician as a file, byte for byte, but for the ids of its grooves, transitions
    // and riffs: every style file load gives those fresh ones throughout the store.
    std::string musician_bytes() {
        // This zeroes the ids in the live store, not in a copy, so a test must not look items up
        // by id after calling it.
        for (auto* list : {&m().grooves, &m().transitions})
            for (VORBIN_STYLE& v : *list) {
                v.id = 0;
                for (RIFF& r : v.riffs) r.id = 0;
            }
        const std::string file = (dir / "musician.msty").string();
        EXPECT_EQ(save_musician_style_file(song, file, &m()), 0);
        return test::read_file(file);
    }
    // Widened to int so that a failed comparison prints numbers.
    std::vector<int> flags(const CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES>& list) {
        std::vector<int> out;
        for (const VORBIN_STYLE& v : list) out.push_back(v.flags);
        return out;
    }

    CSong song;
    test::TempDir dir;
};

TEST_F(LoadGroovesSession, SamplesReplaceEachOtherAndRemovingRestoresTheMusicianExactly) {
    const std::string before = musician_bytes();
    CLoadGroovesSession session(song, &m(), false);
    EXPECT_EQ(session.existing_count(), 3);

    // Removing before anything was loaded succeeds and changes nothing, so a caller need not track
    // whether a sample is present.
    ASSERT_EQ(session.remove_added(), 0);
    ASSERT_EQ(session.load({path("New 1"), path("New 2")}), 0);
    session.mute_existing();
    // The arguments are the forced drum note, where 0 forces none, then the weight and the three
    // transition percentages.
    session.prepare_added(0, {77, 100, 20, 10});
    ASSERT_EQ(m().grooves.count(), 5u);
    // Muting turns the low bits into 0x01 and keeps 0x80: the second groove goes from 0x82 to 0x81
    // and the third from 0 to 0x01. The two added grooves stay at 0 because only the existing ones
    // are muted.
    EXPECT_EQ(flags(m().grooves), (std::vector<int>{0x01, 0x01 | 0x80, 0x01, 0, 0}));
    EXPECT_EQ(m().grooves[3].weight, 77);
    EXPECT_STREQ(m().grooves[4].name, "New 2");

    // The second sample: the first's items gone, the flags from the start again.
    ASSERT_EQ(session.remove_added(), 0);
    EXPECT_EQ(flags(m().grooves), (std::vector<int>{0x01, 0x02 | 0x80, 0}));
    ASSERT_EQ(session.load({path("New 3")}), 0);
    session.prepare_added(0, {});
    EXPECT_EQ(style_item_names(m().grooves), "Groove 1.1.1,Groove 1.1.2,Groove 1.1.3,New 3");
    // With default settings the weight is 50, not the 77 of the first sample.
    EXPECT_EQ(m().grooves[3].weight, 50);

    ASSERT_EQ(session.remove_added(), 0);
    EXPECT_EQ(musician_bytes(), before);
}

TEST_F(LoadGroovesSession, AFileThatCannotBeReadIsNamedAndTheOthersLoad) {
    test::write_file(path("Empty"), "");
    CLoadGroovesSession session(song, &m(), false);
    // Without a failure list the missing file makes load return an error, but "New 1" before it
    // stays in the musician: 3 + 1 = 4 grooves. The caller still has to call remove_added.
    EXPECT_NE(session.load({path("New 1"), path("Missing")}), 0);
    ASSERT_NE(session.musician(), nullptr);
    EXPECT_EQ(session.musician()->grooves.count(), 4u);
    ASSERT_EQ(session.remove_added(), 0);

    std::vector<std::string> failures;
    // With a failure list load goes on past bad files and returns 0, so success has to be judged
    // by the list. Messages and grooves both keep the order of the paths.
    EXPECT_EQ(session.load({path("Empty"), path("New 1"), path("Missing"), path("New 2")}, &failures), 0);
    EXPECT_EQ(style_item_names(session.musician()->grooves), "Groove 1.1.1,Groove 1.1.2,Groove 1.1.3,New 1,New 2");
    EXPECT_EQ(failures, (std::vector<std::string>{"Unable to load " + path("Empty") + ".\nThe file is empty.",
                                                   "Unable to load " + path("Missing") + ".\n" + get_file_exception_text(2)}));
    ASSERT_EQ(session.remove_added(), 0);
    EXPECT_EQ(session.musician()->grooves.count(), 3u);
}

TEST_F(LoadGroovesSession, AForcedDrumNoteChangesOnlyCompiledDrumNoteOnsOfTheAddedGrooves) {
    const RIFF own = m().grooves[0].riffs[0];
    CLoadGroovesSession session(song, &m(), false);
    ASSERT_EQ(session.load({path("New 1")}), 0);
    session.prepare_added(36, {});   // "Tight Kick"
    const RIFF& r = m().grooves[3].riffs[0];
    ASSERT_EQ(r.events.count(), 5u);
    // Pairs of data1 and cval after forcing 36. The system note 38 and the absolute note 42 both
    // become 36, while the raw MIDI note 50, the note-off 38 and the end of track keep their
    // values.
    const int expected[][2] = {{36, 36}, {36, 36}, {50, 50}, {38, 38}, {0, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r.events[i].data1, expected[i][0]) << i;
        EXPECT_EQ(r.events[i].cval, expected[i][1]) << i;
    }
    EXPECT_EQ(m().grooves[0].riffs[0].events.count(), own.events.count());

    // Not a drum musician: nothing forced.
    ASSERT_EQ(session.remove_added(), 0);
    m().composer_type = COMPOSER_BASS;
    ASSERT_EQ(session.load({path("New 1")}), 0);
    session.prepare_added(36, {});
    // The system note that became 36 above keeps its 38 here, because the composer type is read
    // when the added grooves are prepared.
    EXPECT_EQ(m().grooves[3].riffs[0].events[0].data1, 38);
}

TEST_F(LoadGroovesSession, TransitionsGetTheDefaultPercentagesOnlyWhenAllThreeAreZero) {
    m().trans_into_chords_pct = m().trans_into_riff_pct = m().trans_into_notes_pct = 0;
    CLoadGroovesSession session(song, &m(), true);
    ASSERT_EQ(session.load({path("Fill")}), 0);
    session.prepare_added(36, {50, 100, 20, 10});
    EXPECT_EQ(m().transitions.count(), 3u);
    EXPECT_EQ(m().trans_into_chords_pct, 100);
    EXPECT_EQ(m().trans_into_riff_pct, 20);
    EXPECT_EQ(m().trans_into_notes_pct, 10);
    // Asking also resets the answer, so the second call returns false. A caller gets one chance to
    // act on the change.
    EXPECT_TRUE(session.take_transition_pct_set());
    EXPECT_FALSE(session.take_transition_pct_set());
    ASSERT_EQ(session.remove_added(), 0);
    EXPECT_EQ(flags(m().transitions), (std::vector<int>{0, 0x03}));
    // Removing the items restores the flags, and the percentages are put back to 0 by this
    // separate call.
    session.clear_transition_pct();
    EXPECT_EQ(m().trans_into_chords_pct + m().trans_into_riff_pct + m().trans_into_notes_pct, 0);

    // One percentage above 0 counts as the user's own setting: with 0, 0 and 5 the defaults 100,
    // 20 and 10 are not applied, and nothing is reported as set.
    m().trans_into_notes_pct = 5;
    ASSERT_EQ(session.load({path("Fill")}), 0);
    session.prepare_added(0, {50, 100, 20, 10});
    EXPECT_EQ(m().trans_into_chords_pct, 0);
    EXPECT_FALSE(session.take_transition_pct_set());
}

}  // namespace
