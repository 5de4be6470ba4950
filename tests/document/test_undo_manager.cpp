// The undo and redo manager: what each item type restores, the redo chain, the
// memory limit, and the failures of style items whose owner is gone.
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/document/CUndoManager.h"
#include "song_undo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A song with its own undo manager, as a document builds it.
struct UndoSong : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;

    // Runs before each test body, so each test starts with a manager attached to its own song and
    // no items left by another test.
    void SetUp() override {
        undo = give_song_undo(song, false);
    }

    EVENT32* note(int track, uint32_t clock, uint8_t key) {
        return song.m_tracks.get_at(track)->m_event_list.append_event(clock, EV_NOTE_ON, key, 100, 60);
    }
    // The count includes the End Of Track event: one note gives 2 and two notes give 3, while a
    // list emptied by free_events gives 0.
    uint32_t events_of(int track) { return song.m_tracks.get_at(track)->m_event_list.count(); }
    uint32_t tempo_count() { return song.m_tempo_list.count(); }
    void add_tempo(uint32_t clock, uint8_t bpm) { song.m_tempo_list.append_event(clock, EV_TEMPO, bpm, 0, 0); }
    void add_chord(uint32_t clock) { song.m_chord_list.append_event(clock, EV_CHORD, 0, 1, 0); }
};

// Builds a chain of one band style, one musician, one groove and one riff, each with the id passed
// for its level. Different ids let a test tell a lookup at the wrong level from a right one.
BAND_STYLE make_band_style(uint32_t id, uint32_t musician_id, uint32_t groove_id, uint32_t riff_id, int riff_events) {
    BAND_STYLE bs{};
    bs.id = id;
    std::strcpy(bs.name, "Swing");
    EXPECT_EQ(bs.musicians.append(1, 1), 0);
    MUSICIAN_STYLE& m = bs.musicians[0];
    m.id = musician_id;
    std::strcpy(m.name, "Bass");
    EXPECT_EQ(m.grooves.append(1, 1), 0);
    VORBIN_STYLE& g = m.grooves[0];
    g.id = groove_id;
    EXPECT_EQ(g.riffs.append(1, 1), 0);
    RIFF& r = g.riffs[0];
    r.id = riff_id;
    EXPECT_EQ(r.events.append(static_cast<std::size_t>(riff_events), 1), 0);
    for (int i = 0; i < riff_events; ++i) {
        r.events[static_cast<std::size_t>(i)].clocks = static_cast<uint32_t>(i * 120);
        // The last event closes the riff. With riff_events 3 there are notes at clocks 0 and 120
        // and End Of Track at 240, so the event count is 3 with only two notes.
        r.events[static_cast<std::size_t>(i)].status = i + 1 == riff_events ? EV_END_OF_TRACK : EV_NOTE_ON;
    }
    return bs;
}

}  // namespace

TEST_F(UndoSong, TempoItemRestoresOnlyTheTempoListAndRedoGoesBack) {
    add_tempo(0, 120);
    note(0, 0, 60);
    const uint32_t tempos_before = tempo_count();

    // An item holds the state from before an edit, so it has to be added before the list is
    // changed. Added afterwards, it would bring back the edited tempos.
    ASSERT_EQ(undo->add_song_item(UNDO_TEMPOS, "Insert Tempo Changes"), 1);
    add_tempo(480, 90);
    add_tempo(960, 80);
    note(0, 120, 62);   // a later edit the tempo item does not cover
    const uint32_t tempos_after = tempo_count();
    const uint32_t track_events = events_of(0);

    EXPECT_EQ(undo->undo_name(), "Insert Tempo Changes");
    // With a single item in the list, index -1 applies that item. Applying it also moves the entry
    // to the redo list under the same name.
    ASSERT_EQ(undo->apply_items(-1, 0), 0);
    EXPECT_EQ(tempo_count(), tempos_before);
    EXPECT_EQ(events_of(0), track_events);
    EXPECT_EQ(undo->m_last_type, UNDO_TEMPOS);
    EXPECT_EQ(undo->undo_count(), 0);
    ASSERT_EQ(undo->redo_count(), 1);
    EXPECT_EQ(undo->redo_name(), "Insert Tempo Changes");

    // Redo can bring back the tempos at 480 and 960 because the undo kept the state it was about
    // to replace. It also refills the undo list, so the step can be undone again.
    ASSERT_EQ(undo->redo(-1), 0);
    EXPECT_EQ(tempo_count(), tempos_after);
    EXPECT_EQ(song.m_tempo_list[1].clocks, 480u);
    EXPECT_EQ(undo->redo_count(), 0);
    ASSERT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Insert Tempo Changes");
}

TEST_F(UndoSong, SongItemRestoresTracksListsRangesAndSyncButNotBandStyles) {
    note(3, 0, 60);
    add_chord(0);
    song.m_loop_from = 100;
    song.m_punch_out = 2000;
    song.m_select_to = 480;
    song.m_sync_settings.clock_source = 0;
    song.m_comments_list.append_text(0, "intro");
    // Everything set above this call is the state to return to, and everything changed below it is
    // the edit. The value 7 differs from all three saved positions, so a field left out of the
    // restore shows up.
    ASSERT_EQ(undo->add_song_item(UNDO_SONG, "Transpose Song"), 1);

    note(3, 240, 64);
    add_chord(960);
    song.m_loop_from = 7;
    song.m_punch_out = 7;
    song.m_select_to = 7;
    song.m_sync_settings.clock_source = 1;
    song.m_comments_list.append_text(480, "verse");
    // Inserted after the item was recorded, so an undo that covered band styles would take the
    // count back to 0.
    song.m_isr_song->band_styles.insert(0, make_band_style(11, 12, 13, 14, 3), 1);
    const uint32_t chord_events_edited = song.m_chord_list.count();

    ASSERT_EQ(undo->undo(), 0);
    EXPECT_EQ(events_of(3), 2u);   // the note and End Of Track
    EXPECT_LT(song.m_chord_list.count(), chord_events_edited);
    EXPECT_EQ(song.m_loop_from, 100u);
    EXPECT_EQ(song.m_punch_out, 2000u);
    EXPECT_EQ(song.m_select_to, 480u);
    EXPECT_EQ(song.m_sync_settings.clock_source, 0);
    EXPECT_EQ(song.m_comments_list.get_size(), 1);
    EXPECT_EQ(song.m_comments_list.texts()[0], "intro");
    EXPECT_EQ(song.m_isr_song->band_styles.count(), 1);   // not covered by this type

    ASSERT_EQ(undo->redo(), 0);
    // Two notes and End Of Track: the note at 240 is back.
    EXPECT_EQ(events_of(3), 3u);
    EXPECT_EQ(song.m_loop_from, 7u);
    EXPECT_EQ(song.m_comments_list.get_size(), 2);
}

TEST_F(UndoSong, ListedTracksItemRestoresOnlyItsTracks) {
    note(1, 0, 60);
    note(2, 0, 60);
    note(5, 0, 60);
    // The caller names the tracks here just before adding the item. The call takes the list over
    // in the given order, 5 then 1, and leaves it empty, so it must be filled again for each
    // further item of this type.
    song.m_work_track_indices = {5, 1};
    ASSERT_EQ(undo->add_song_item(UNDO_LISTED_TRACKS, "Quantize"), 1);
    EXPECT_TRUE(song.m_work_track_indices.empty());
    const UNDO_ITEM& item = *undo->m_undo_list[0];
    ASSERT_EQ(item.track_count, 2);
    EXPECT_EQ(item.track_indexes[0], 5);
    EXPECT_EQ(item.track_indexes[1], 1);

    // Each of the three tracks goes from 2 events to 3, so the counts after the undo tell a
    // restored track from an untouched one.
    for (int t : {1, 2, 5}) note(t, 480, 70);
    ASSERT_EQ(undo->undo(), 0);
    EXPECT_EQ(events_of(1), 2u);
    EXPECT_EQ(events_of(2), 3u);   // not listed: keeps the later edit
    EXPECT_EQ(events_of(5), 2u);
    EXPECT_TRUE(song.m_work_track_indices.empty());
    // The redo item covers the same two tracks, although the work list was already empty when the
    // undo made it.
    ASSERT_EQ(undo->m_redo_list[0]->track_count, 2);

    ASSERT_EQ(undo->redo(), 0);
    EXPECT_EQ(events_of(1), 3u);
    EXPECT_EQ(events_of(5), 3u);
}

TEST_F(UndoSong, RecordingAfterUndoEndsTheRedoChainAndIndexesClamp) {
    for (int i = 0; i < 4; ++i) {
        // Item i is recorded before chord i is added, so undoing "Edit Chord 3" removes the chord
        // at clock 1440 and undoing all four leaves the chord list empty.
        ASSERT_EQ(undo->add_song_item(UNDO_CHORDS, ("Edit Chord " + std::to_string(i)).c_str()), 1);
        add_chord(static_cast<uint32_t>(i * 480));
    }
    ASSERT_EQ(undo->undo_count(), 4);
    ASSERT_EQ(undo->apply_items(0, 0), 0);   // index 0: one item
    EXPECT_EQ(undo->undo_count(), 3);
    EXPECT_EQ(undo->redo_name(), "Edit Chord 3");
    ASSERT_EQ(undo->apply_items(99, 0), 0);  // beyond the list: all of it
    EXPECT_EQ(undo->undo_count(), 0);
    EXPECT_EQ(undo->redo_count(), 4);
    EXPECT_EQ(song.m_chord_list.count(), 0u);
    // Undo runs from the newest item to the oldest, so "Edit Chord 0" is undone last and is the
    // first one redo would apply.
    EXPECT_EQ(undo->redo_name(), "Edit Chord 0");

    // An index counts from 0, so 1 means two items: "Edit Chord 0" and then "Edit Chord 1" return
    // to the undo list, and two stay in the redo list.
    ASSERT_EQ(undo->redo(1), 0);              // two items, oldest first
    EXPECT_EQ(undo->undo_name(), "Edit Chord 1");
    // A new recording drops the two remaining redo items, because they lead on from a state the
    // song no longer follows. The undo list holds the two redone items plus this one.
    ASSERT_EQ(undo->add_song_item(UNDO_CHORDS, "Drop Chord"), 1);
    EXPECT_EQ(undo->redo_count(), 0);
    EXPECT_EQ(undo->undo_count(), 3);
    // Nothing to apply: success without change.
    EXPECT_EQ(undo->redo(-1), 0);
}

TEST_F(UndoSong, MemoryLimitDropsOldestItemsAndZeroSwitchesUndoOff) {
    for (int i = 0; i < 2000; ++i) note(0, static_cast<uint32_t>(i), 60);
    // The half item of slack absorbs the rounding to whole kilobytes. If one item took 40000
    // bytes, the limit would be 100000 / 1024 = 97 KB, or 99328 bytes: two items fit in 80000, but
    // three need 120000.
    const uint64_t one = CUndoManager::song_size_bytes(song, UNDO_TRACKS);
    // Room for two such items but not three.
    undo->m_limit_kb = static_cast<int32_t>((2 * one + one / 2) / 1024);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(undo->add_song_item(UNDO_TRACKS, ("Wipe " + std::to_string(i)).c_str()), 1);
    ASSERT_EQ(undo->undo_count(), 2);
    EXPECT_EQ(undo->undo_name(), "Wipe 2");
    // The list is ordered newest first, so index 1 is the older survivor and "Wipe 0" is the one
    // that was dropped.
    EXPECT_STREQ(undo->m_undo_list[1]->name, "Wipe 1");
    EXPECT_LE(CUndoManager::list_size_bytes(undo->m_undo_list), static_cast<uint64_t>(undo->m_limit_kb) * 1024);

    // An item bigger than the limit is still recorded, alone.
    undo->m_limit_kb = 1;
    ASSERT_EQ(undo->add_song_item(UNDO_TRACKS, "Huge"), 1);
    ASSERT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Huge");

    // Takes out "Huge" first, so that the count of 0 at the end depends only on the calls made
    // with the limit at 0.
    undo->clear();
    undo->m_limit_kb = 0;
    // The result is 1 although nothing is recorded. A caller can't learn from it whether an undo
    // item exists; only the list tells.
    EXPECT_EQ(undo->add_song_item(UNDO_TRACKS, "Nothing"), 1);
    BAND_STYLE bs = make_band_style(1, 2, 3, 4, 2);
    EXPECT_EQ(undo->add_band_style_item("Nothing", &bs), 1);
    EXPECT_EQ(undo->undo_count(), 0);
}

TEST(UndoManager, LimitComesFromTheSetting) {
    // The settings are global and shared with other tests, so the old value is put back at the
    // end. The check between is an EXPECT, which lets the test run on to that line even when it
    // fails.
    const int32_t saved = g_settings_values.undo_max_kilobytes;
    g_settings_values.undo_max_kilobytes = 77;
    CUndoManager m;
    EXPECT_EQ(m.m_limit_kb, 77);
    g_settings_values.undo_max_kilobytes = saved;
}

TEST_F(UndoSong, StyleItemsRestoreTheirRecordsById) {
    song.m_isr_song->band_styles.insert(0, make_band_style(11, 12, 13, 14, 3), 1);
    BAND_STYLE& live = song.m_isr_song->band_styles[0];

    // Musician item: a later rename of the musician is undone and redone.
    ASSERT_EQ(undo->add_musician_style_item("Halve Groove Weights", &live.musicians[0]), 1);
    std::strcpy(live.musicians[0].name, "Renamed");
    live.musicians[0].grooves[0].weight = 9;
    ASSERT_EQ(undo->undo(), 0);
    // Read through the song again and not through live, so the check holds even if the undo
    // replaced the record that live refers to.
    EXPECT_STREQ(song.m_isr_song->band_styles[0].musicians[0].name, "Bass");
    EXPECT_EQ(song.m_isr_song->band_styles[0].musicians[0].grooves[0].weight, 0);
    ASSERT_EQ(undo->redo(), 0);
    EXPECT_STREQ(song.m_isr_song->band_styles[0].musicians[0].name, "Renamed");

    // Riff item: events are put back.
    RIFF& riff = song.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0];
    ASSERT_EQ(undo->add_riff_item("Compile Riff", &riff), 1);
    riff.events.clear();
    ASSERT_EQ(undo->undo(), 0);
    EXPECT_EQ(song.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0].events.count(), 3);
    EXPECT_EQ(undo->m_last_type, UNDO_RIFF);

    // All band styles: a deleted band style comes back.
    ASSERT_EQ(undo->add_all_band_styles_item("Remove Unused Band Styles", song.m_isr_song), 1);
    song.m_isr_song->band_styles.erase(0);
    ASSERT_EQ(undo->undo(), 0);
    ASSERT_EQ(song.m_isr_song->band_styles.count(), 1);
    EXPECT_EQ(song.m_isr_song->band_styles[0].id, 11u);
    // Redo applies the deletion again, so the list ends up empty.
    ASSERT_EQ(undo->redo(), 0);
    EXPECT_EQ(song.m_isr_song->band_styles.count(), 0);

    // A riff without events records nothing; null records are refused.
    RIFF empty{};
    EXPECT_EQ(undo->add_riff_item("Riff", &empty), 1);
    // A null riff gives 1, the same answer as a recorded item, whereas a null band style or null
    // song below gives 0.
    EXPECT_EQ(undo->add_riff_item("Riff", nullptr), 1);
    EXPECT_EQ(undo->add_band_style_item("Band", nullptr), 0);
    EXPECT_EQ(undo->add_all_band_styles_item("All", nullptr), 0);
}

// Undoing a compile gives the riff back its events as they were recorded, not compiled,
// so the composer never reads those as compiled; redo compiles them again.
TEST_F(UndoSong, ARiffComesBackWithTheCompileStateOfItsEvents) {
    song.m_isr_song->band_styles.insert(0, make_band_style(11, 12, 13, 14, 3), 1);
    // The reference is read again after the undo and the redo, so this test relies on both writing
    // into the same RIFF object without moving it.
    RIFF& riff = song.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0];
    riff.flags1 = static_cast<uint8_t>(riff.flags1 & ~RIFF_F1_COMPILED);
    ASSERT_EQ(undo->add_riff_item("Quick Compile Riff", &riff), 1);
    riff.flags1 |= RIFF_F1_COMPILED;
    // Stands for a change the compile makes to an event. It only has to differ from the recorded
    // 0, so that flag and events can be seen to travel together.
    riff.events[0].ctype = 0x40;
    ASSERT_EQ(undo->undo(), 0);
    EXPECT_EQ(riff.flags1 & RIFF_F1_COMPILED, 0);
    EXPECT_EQ(riff.events[0].ctype, 0);
    ASSERT_EQ(undo->redo(), 0);
    EXPECT_NE(riff.flags1 & RIFF_F1_COMPILED, 0);
    EXPECT_EQ(riff.events[0].ctype, 0x40);
}

TEST_F(UndoSong, StyleItemWhoseOwnerIsGoneStaysWithItsMessage) {
    song.m_isr_song->band_styles.insert(0, make_band_style(11, 12, 13, 14, 3), 1);
    RIFF& riff = song.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0];
    ASSERT_EQ(undo->add_riff_item("Event List Edits", &riff), 1);
    // The riff reference is dangling from here on and must not be used. The item finds its riff by
    // the stored id, so it can notice that the riff is gone.
    song.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs.erase(0);

    // A failed undo returns this code and leaves its text in g_error_text. The item is not moved
    // to the redo list, so the history is the same as before the call.
    EXPECT_EQ(undo->undo(), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unable to undo 'Event List Edits'. Could not find associated riff.");
    ASSERT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Event List Edits");

    // An id that names an object of another level does not match.
    undo->m_undo_list[0]->owner_id = 12;   // the musician's id
    // Id 12 exists in the song, but a riff item looks for it among riffs only, so it fails like a
    // missing id.
    EXPECT_EQ(undo->undo(), ERR_USE_ERROR_STRING);
    EXPECT_EQ(undo->undo_count(), 1);

    // An unknown type fails with its own message, and the item again stays in the list.
    undo->m_undo_list[0]->type = 99;
    EXPECT_EQ(undo->undo(), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unknown item type in undo.");
    EXPECT_EQ(undo->undo_count(), 1);
}

TEST_F(UndoSong, SuspendedRecordingAndDiscardAndLongNames) {
    undo->m_recording_suspended = 1;
    // While recording is suspended the call still answers 1, as it does when the limit is 0.
    EXPECT_EQ(undo->add_song_item(UNDO_TRACKS, "Inside Add Grooves"), 1);
    EXPECT_EQ(undo->undo_count(), 0);
    undo->m_recording_suspended = 0;

    const std::string long_name(80, 'x');
    ASSERT_EQ(undo->add_song_item(UNDO_PART_NAMES, long_name.c_str()), 1);
    // The 80 characters are cut to 63 bytes, not counting the terminator.
    EXPECT_EQ(std::strlen(undo->m_undo_list[0]->name), 63u);
    // A cut never splits a character: "é" is two bytes starting at byte 62.
    const std::string accented = std::string(62, 'a') + "\xC3\xA9" + "zz";
    ASSERT_EQ(undo->add_song_item(UNDO_PART_NAMES, accented.c_str()), 1);
    // A plain cut at 63 bytes would keep the first byte of the accented character alone, so the
    // name ends one byte earlier, at 62.
    EXPECT_EQ(std::string(undo->m_undo_list[0]->name), std::string(62, 'a'));

    // Discarding drops only the item recorded last, once: not an older one, and not the
    // newest after a recording that was skipped.
    undo->discard_last_undo_item();
    EXPECT_EQ(undo->undo_count(), 1);
    // The second discard in a row changes nothing, because no item was recorded since the first
    // one.
    undo->discard_last_undo_item();
    EXPECT_EQ(undo->undo_count(), 1);
    undo->m_recording_suspended = 1;
    EXPECT_EQ(undo->add_song_item(UNDO_TRACKS, "Inside Add Grooves"), 1);
    undo->m_recording_suspended = 0;
    undo->discard_last_undo_item();
    EXPECT_EQ(undo->undo_count(), 1);
    // A real recording makes discarding possible again: the count goes from 1 to 2 here and back
    // to 1 below.
    ASSERT_EQ(undo->add_song_item(UNDO_TRACKS, "Wipe Track"), 1);
    undo->discard_last_undo_item();
    EXPECT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(std::string(undo->m_undo_list[0]->name), std::string(63, 'x'));
}

TEST_F(UndoSong, ResettingTheSongEmptiesTheHistory) {
    ASSERT_EQ(undo->add_song_item(UNDO_TRACKS, "Wipe Track"), 1);
    // Called on the song and not on the manager, so it is the song's own reset that has to empty
    // the attached history.
    song.reset(true);
    EXPECT_EQ(undo->undo_count(), 0);
}

TEST_F(UndoSong, SongAndStylesItemAlsoRestoresTheBandStyles) {
    song.m_isr_song->band_styles.insert(0, make_band_style(11, 12, 13, 14, 3), 1);
    note(0, 0, 60);
    ASSERT_EQ(undo->add_song_item(UNDO_SONG_AND_STYLES, "Delete Band Style"), 1);
    song.m_isr_song->band_styles.erase(0);
    // Removes the End Of Track event as well, which is why the redo below leaves 0 events and not
    // 1.
    song.m_tracks.get_at(0)->m_event_list.free_events();

    ASSERT_EQ(undo->undo(), 0);
    ASSERT_EQ(song.m_isr_song->band_styles.count(), 1);
    EXPECT_EQ(song.m_isr_song->band_styles[0].id, 11u);
    // The whole chain under the band style must return, down to the riff's events, and not just
    // the top record with its id.
    EXPECT_EQ(song.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0].events.count(), 3);
    EXPECT_EQ(events_of(0), 2u);

    ASSERT_EQ(undo->redo(), 0);
    EXPECT_EQ(song.m_isr_song->band_styles.count(), 0);
    EXPECT_EQ(events_of(0), 0u);
}

TEST_F(UndoSong, SignatureListsComeBackStartingAtClockZero) {
    song.m_time_sig_list.append_time_sig(0, 3, 4);
    ASSERT_EQ(undo->add_song_item(UNDO_TIME_SIGS, "Change Time Signature"), 1);
    // Added after the item was recorded, so the undo has to remove 6/8 at 1440 and keep 3/4 at
    // clock 0.
    song.m_time_sig_list.append_time_sig(1440, 6, 8);
    ASSERT_EQ(undo->undo(), 0);
    ASSERT_EQ(song.m_time_sig_list.count(), 2u);   // the signature and End Of Track
    EXPECT_EQ(song.m_time_sig_list[0].clocks, 0u);
    EXPECT_EQ(song.m_time_sig_list[0].data1, 3);

    // An item of an empty key signature list gives the default signature back.
    song.m_key_sig_list.free_events();
    ASSERT_EQ(undo->add_song_item(UNDO_KEY_SIGS, "Change Key Signature"), 1);
    ASSERT_EQ(undo->undo(), 0);
    ASSERT_GE(song.m_key_sig_list.count(), 1u);
    EXPECT_EQ(song.m_key_sig_list[0].clocks, 0u);
}
