// The window-free rules of the style tree's new, save and MIDI import commands.
#include "core/styleeditor/style_item_commands.h"

#include "../common/test_support.h"
#include "core/base/error_codes.h"
#include "core/document/CUndoManager.h"
#include "core/fileio/CMidiImportTrack.h"
#include "core/fileio/style_files.h"
#include "fileio/test_style_files_fixture.h"
#include "core/midi/style_patches.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "document/song_undo.h"
#include "document/style_store_builder.h"
#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks which patch and table a new musician starts with, what that choice writes into the
// record, how items change on their way to disk, and how a MIDI track replaces a riff's events.
// The patch tests share the global g_style_patch_table, so the first fixture swaps in its own
// table and puts the old one back. The save tests write from one song and load into a second,
// which shows what the file holds. The import tests keep one small compiled riff and count undo
// steps to tell an accepted import from a refused one.
class StylePatches : public ::testing::Test {
protected:
    void SetUp() override {
        // The global table is kept before allocate() changes it, and TearDown puts it back even
        // when a test has released its own table.
        saved = g_style_patch_table;
        g_style_patch_table.allocate();
    }
    void TearDown() override { g_style_patch_table = saved; }
    void patches(std::initializer_list<const char*> names) {
        // count is both the next free record and the number of names, so names from several calls
        // would follow on. strcpy checks nothing, so each name must fit its record with its
        // terminator.
        for (const char* n : names)
            std::strcpy(g_style_patch_table.records[g_style_patch_table.count++].name, n);
    }
    void tables(CSong& song, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // A failed assertion here leaves only this helper. The calling test goes on with the
            // tables appended so far.
            ASSERT_EQ(song.m_isr_song->voicing_tables.append(1, ERR_MAX_VOICING_TABLES_EXCEEDED), 0);
            set_style_text(song.m_isr_song->voicing_tables.back().name, n);
        }
    }
    STYLE_PATCH_TABLE saved;
};

// A request is turned into positions in the two lists. A name that matches several entries takes
// the last one, so "piano" gives 3 although entry 2 matches too, and "JAZZ" gives 3 rather than 1.
TEST_F(StylePatches, TheDialogStartsAtTheLastEntryNamedLikeTheRequestIgnoringCase) {
    patches({"Fingered Bass", "Acoustic Grand Piano", "Piano", "PIANO", "Standard Drum Kit"});
    CSong song;
    tables(song, {"Jazz", "Jazz 2", "jazz", "Pop"});
    struct Case {
        // Holds the patch name, the table name, then the composer and musician types as plain
        // numbers. Types outside their range, -1 as well as 9 and 12, fall back to rhythm.
        MUSICIAN_TYPE_REQUEST request;
        // table counts "Use Default" as position 0, so the song's first voicing table is 1 and
        // "Pop", the fourth, is 4.
        int patch, table, composer, musician;
    };
    const Case cases[] = {
        {{}, 1, 0, COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1},                 // no preset: the defaults
        {{"piano", "", -1, -1}, 3, 0, COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1},   // differing in case: the later
        {{"Nowhere", "Pop", 1, 2}, 0, 4, COMPOSER_BASS, MUSICIAN_BASS},      // no match: the first entry
        {{"Fingered Bass", "Jazz 2", 5, 0}, 0, 2, COMPOSER_DRUM_FILL, MUSICIAN_DRUMMER},   // not its neighbour
        {{"", "JAZZ", 9, 12}, 1, 3, COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1},     // types out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.style_patch_name + "/" + c.request.voicing_table_name);
        const MUSICIAN_TYPE_CHOICE got = initial_musician_type_choice(c.request, song.m_isr_song, g_style_patch_table);
        EXPECT_EQ(got.style_patch, c.patch);
        EXPECT_EQ(got.voicing_table, c.table);
        EXPECT_EQ(got.composer_type, c.composer);
        EXPECT_EQ(got.musician_type, c.musician);
    }
    // The extra first entry is what shifts the table positions by one. It is there even without a
    // store, so position 0 can always be selected.
    EXPECT_EQ(voicing_table_entries(song.m_isr_song),
              (std::vector<std::string>{"Use Default", "Jazz", "Jazz 2", "jazz", "Pop"}));
    EXPECT_EQ(voicing_table_entries(nullptr), (std::vector<std::string>{"Use Default"}));
    // An empty table: nothing to choose, the first position.
    g_style_patch_table.release();
    // The default request gave position 1 while the table was filled. With no records left it must
    // fall back to 0 rather than keep that position.
    EXPECT_EQ(initial_musician_type_choice({}, song.m_isr_song, g_style_patch_table).style_patch, 0);
}

// The voicing table position is turned back into a name: 2 gives "Pop", 1 gives "Jazz", and both 0
// and the position past the end, 3, give an empty name.
TEST_F(StylePatches, ANewMusicianTakesTheChoiceAndItsNameFromThePatchOrAsADrumFill) {
    const std::string long_patch(70, 'P');
    patches({"Fingered Bass", long_patch.c_str()});
    CSong song;
    tables(song, {"Jazz", "Pop"});
    ASSERT_EQ(song.add_band_styles(1), 0);
    // This reference is used through the whole test, so no band style may be added after it is
    // taken.
    BAND_STYLE& band = song.m_isr_song->band_styles.back();
    struct Case {
        const char* what;
        MUSICIAN_TYPE_CHOICE choice;
        std::string name, voicing_table;
        // -1 stands for a track mode that the choice must leave alone. Only the drum fill case
        // expects a mode of its own.
        int track_mode;
    };
    // The patch name has 70 characters, so a musician named after it keeps the first 64.
    const std::string cut_patch(64, 'P');
    const Case cases[] = {
        {"typed name", {0, COMPOSER_BASS, MUSICIAN_BASS, 2, "Walking", false}, "Walking", "Pop", -1},
        {"no name: the patch's", {0, COMPOSER_BASS, MUSICIAN_BASS, 0, "", false}, "Fingered Bass", "", -1},
        {"the patch's cut to 64", {1, COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1, 1, "", false}, cut_patch, "Jazz", -1},
        {"drum fills whatever typed", {0, COMPOSER_DRUM_FILL, MUSICIAN_DRUMMER, 0, "Typed", false}, "Drum Fills", "",
         TRACK_MODE_COMPOSE},
        {"no such table", {0, COMPOSER_MELODY, MUSICIAN_MELODY, 3, "", false}, "Fingered Bass", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every pass adds one more musician to the same band style, so back() is the one just made
        // and the earlier ones stay.
        ASSERT_EQ(song.add_musicians(&band, 1, c.choice.musician_type, c.choice.style_patch), 0);
        MUSICIAN_STYLE& m = band.musicians.back();
        // Read before the choice is applied, as the cases with -1 compare against the mode the new
        // musician was created with.
        const int mode_before = m.track_mode;
        apply_musician_type_choice(m, c.choice, song.m_isr_song);
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.voicing_table, c.voicing_table);
        EXPECT_EQ(m.composer_type, c.choice.composer_type);
        EXPECT_EQ(m.musician_type, c.choice.musician_type);
        EXPECT_EQ(m.track_mode, c.track_mode < 0 ? mode_before : c.track_mode);
    }
}

// Each command number leads to a patch name and a pair of types in the form the musician type
// request takes. An empty patch name is a preset of its own and not a failed lookup.
TEST(NewMusicianPresets, TheToolBarsSixButtons) {
    struct Case {
        int command;
        std::string patch;
        int composer, musician;
    };
    const Case cases[] = {{33109, "Fingered Bass", 1, 2}, {33110, "", 2, 3}, {33111, "Standard Drum Kit", 0, 0},
                          {33112, "Standard Drum Kit", 5, 0}, {33113, "", 3, 7}, {33105, "", 4, 7}};
    for (const Case& c : cases) {
        const NEW_MUSICIAN_PRESET* p = new_musician_preset(c.command);
        ASSERT_NE(p, nullptr) << c.command;
        EXPECT_EQ(p->style_patch_name, c.patch);
        EXPECT_EQ(p->composer_type, c.composer);
        EXPECT_EQ(p->musician_type, c.musician);
    }
    // A number lying between those of valid commands still has no preset, so the lookup cannot
    // work by range alone, and callers must expect null.
    EXPECT_EQ(new_musician_preset(33106), nullptr);
}

// ---- saving ----

class SavedItems : public ::testing::Test {
protected:
    // The counts are band styles, then musicians, grooves, transitions and riffs in each parent.
    // The target song has two of everything, so it already holds ids that a loaded item could
    // collide with.
    void SetUp() override {
        ASSERT_TRUE(fill_style_store(from, {1, 1, 1, 1, 2}));
        ASSERT_TRUE(fill_style_store(to, {2, 2, 2, 2, 2}));
    }
    MUSICIAN_STYLE& musician(CSong& s, int b = 0) { return s.m_isr_song->band_styles[std::size_t(b)].musicians[0]; }
    test::TempDir dir;
    CSong from, to;
};

// Saving a groove resets its mute, solo and weight in the file only. A transition goes through
// another function that writes all three as they are.
TEST_F(SavedItems, AGrooveIsWrittenUnmutedUnsoloedWithTheDefaultWeightAndATransitionAsItIs) {
    VORBIN_STYLE& groove = musician(from).grooves[0];
    VORBIN_STYLE& transition = musician(from).transitions[0];
    // Both get the same flags and a weight of 7, which differs from the 50 passed to the save, so
    // the loaded values show which rule was applied.
    for (VORBIN_STYLE* v : {&groove, &transition}) {
        v->flags = VORBIN_MUTED | VORBIN_SOLO;
        v->weight = 7;
    }
    ASSERT_EQ(save_groove_as_file(from, (dir / "g.vsty").string(), groove, 50), 0);
    ASSERT_EQ(save_trans_style_file(from, (dir / "t.vsty").string(), &transition), 0);
    // The groove is passed itself and not as a copy, so the save must not leave its cleared flags
    // or the new weight in the song.
    EXPECT_EQ(groove.flags, VORBIN_MUTED | VORBIN_SOLO);   // the song's groove as it was
    EXPECT_EQ(groove.weight, 7);

    BAND_STYLE& band = to.m_isr_song->band_styles[1];
    MUSICIAN_STYLE& m = band.musicians[0];
    // The first flag after the musician picks the list: false appends to the grooves, true to the
    // transitions. That is why the results are read with back().
    ASSERT_EQ(load_vorbin_style_files(to, {(dir / "g.vsty").string()}, &band, &m, false, false), 0);
    ASSERT_EQ(load_vorbin_style_files(to, {(dir / "t.vsty").string()}, &band, &m, true, false), 0);
    EXPECT_EQ(m.grooves.back().flags, 0);
    EXPECT_EQ(m.grooves.back().weight, 50);
    EXPECT_EQ(m.transitions.back().flags, VORBIN_MUTED | VORBIN_SOLO);
    EXPECT_EQ(m.transitions.back().weight, 7);
    // The items came from another song with ids of its own, so loading must give them ids that
    // this song does not use yet.
    EXPECT_TRUE(test::ids_unique(*to.m_isr_song));
}

// Unlike a groove, a riff keeps its mute in the file and loses only the solo.
TEST_F(SavedItems, ARiffIsWrittenWithoutItsSoloButMuted) {
    RIFF& riff = musician(from).grooves[0].riffs[0];
    riff.flags2 = RIFF_F2_MUTED | RIFF_F2_SOLO;
    ASSERT_EQ(save_riff_as_file(from, (dir / "r.riff").string(), riff), 0);
    EXPECT_EQ(riff.flags2, RIFF_F2_MUTED | RIFF_F2_SOLO);
    BAND_STYLE& band = to.m_isr_song->band_styles[0];
    VORBIN_STYLE& groove = band.musicians[0].grooves[0];
    ASSERT_EQ(load_riff_file(to, (dir / "r.riff").string(), &band, &band.musicians[0], &groove), 0);
    // Only the two bits in question are compared, so any other bits of flags2 do not matter here.
    EXPECT_EQ(groove.riffs.back().flags2 & (RIFF_F2_MUTED | RIFF_F2_SOLO), RIFF_F2_MUTED);
    EXPECT_TRUE(test::ids_unique(*to.m_isr_song));
}

// ---- MIDI into a riff ----

class RiffImport : public ::testing::Test {
protected:
    // The riff starts compiled and with two events, a note and an End Of Track at 480. A refused
    // import and a full undo are both recognised by this state.
    void SetUp() override {
        ASSERT_TRUE(fill_style_store(song, {1, 1, 1, 0, 1}));
        undo = give_song_undo(song, false);
        riff().flags1 = RIFF_F1_COMPILED;
        ASSERT_EQ(song.add_riff_events(&riff(), 2), 0);
        make_note_on(riff().events[0], 0, 0, 60, 100, 10);
        make_end_of_track(riff().events[1], 480);
    }
    // Looked up on every call, so no test holds a reference to the riff across an import or an
    // undo.
    RIFF& riff() { return song.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0]; }
    // Notes on the channels at 0, 10, 20 ... and the End Of Track at `end`.
    static void fill(CEventList& list, const std::vector<int>& channels, std::uint32_t end) {
        // One event more than there are channels, for the End Of Track in the last place. An empty
        // channel list would give a track with nothing else.
        std::vector<EVENT32> events(channels.size() + 1);
        for (std::size_t i = 0; i < channels.size(); ++i)
            make_note_on(events[i], channels[i], std::uint32_t(i * 10), std::uint8_t(60 + i % 12), 90, 5);
        // end is written as given, even if it lies before the last note, which the first import
        // test relies on.
        make_end_of_track(events.back(), end);
        // The events are built aside and then copied into memory that comes from the list itself,
        // as set_events is handed that pointer.
        EVENT32* copy = list.allocate_events(std::uint32_t(events.size()));
        std::copy(events.begin(), events.end(), copy);
        list.set_events(copy, std::uint32_t(events.size()), std::uint32_t(events.size()));
    }
    CSong song;
    CUndoManager* undo = nullptr;
};

// When all notes share one channel it is cleared from the status, so 0x99 and 0x93 both become
// 0x90. With channels 0 and 1 mixed, 0x91 has to stay.
TEST_F(RiffImport, OneChannelIsTakenOffTwoAreKeptAndTheRiffMustBeCompiledAgain) {
    struct Case {
        std::vector<int> channels;
        bool stripped;
    };
    const Case cases[] = {{{9, 9, 9}, true}, {{0, 1, 0}, false}, {{3}, true}};
    for (const Case& c : cases) {
        CEventList source;
        fill(source, c.channels, 5);   // an End Of Track before the last note
        ASSERT_EQ(import_events_into_riff(song, riff(), source, undo), 0);
        // The count is that of the source alone, so the import replaces the riff's events and does
        // not add to them.
        ASSERT_EQ(riff().events.count(), c.channels.size() + 1);
        for (std::size_t i = 0; i < c.channels.size(); ++i)
            EXPECT_EQ(riff().events[i].status, c.stripped ? 0x90 : 0x90 | c.channels[i]);
        EXPECT_EQ(riff().events.back().status, EV_END_OF_TRACK);
        // Three notes lie at 0, 10 and 20 while the source ends at 5, so the end must move to 20
        // or later. A single note at 0 needs no such move.
        EXPECT_GE(riff().events.back().clocks, riff().events[c.channels.size() - 1].clocks);
        EXPECT_EQ(riff().flags1 & RIFF_F1_COMPILED, 0);
    }
    // Each import is one step back to the events before it (compiled again by the user).
    ASSERT_EQ(undo->undo_count(), 3);
    // Three steps back pass through the imported states to the events of SetUp, the note on
    // channel 0 and the end at 480.
    for (int i = 0; i < 3; ++i) undo->undo();
    EXPECT_EQ(riff().events.count(), 2u);
    EXPECT_EQ(riff().events[0].status, 0x90);
    EXPECT_EQ(riff().events[1].clocks, 480u);
}

// The limit counts the End Of Track. The size must be checked before anything is touched, since a
// refused import leaves the events, the compiled bit and the undo list alone.
TEST_F(RiffImport, ATrackLongerThanARiffHoldsIsRefusedWithTheRiffAsItWas) {
    CEventList source;
    fill(source, std::vector<int>(MAX_RIFF_EVENTS, 0), 50000);   // one more with its End Of Track
    EXPECT_EQ(import_events_into_riff(song, riff(), source, undo), ERR_MAX_EVENTS_EXCEEDED);
    EXPECT_EQ(riff().events.count(), 2u);
    EXPECT_EQ(riff().flags1 & RIFF_F1_COMPILED, RIFF_F1_COMPILED);
    EXPECT_EQ(undo->undo_count(), 0);
    // MAX_RIFF_EVENTS - 1 notes and the End Of Track make exactly the limit, which is still
    // accepted.
    fill(source, std::vector<int>(MAX_RIFF_EVENTS - 1, 0), 50000);   // exactly full
    EXPECT_EQ(import_events_into_riff(song, riff(), source, undo), 0);
    EXPECT_EQ(riff().events.count(), MAX_RIFF_EVENTS);
}

TEST(RiffImportSource, TheFirstTrackWithMoreThanItsEndOfTrack) {
    std::vector<std::unique_ptr<CMidiImportTrack>> tracks;
    // The numbers are events per track: none at all, only an End Of Track, two notes with one, and
    // one note with one.
    for (std::uint32_t n : {0u, 1u, 3u, 2u}) {
        tracks.push_back(std::make_unique<CMidiImportTrack>());
        if (!n) continue;
        EVENT32* events = tracks.back()->m_channel_events.allocate_events(n);
        for (std::uint32_t i = 0; i + 1 < n; ++i) make_note_on(events[i], 0, i, 60, 90, 5);
        make_end_of_track(events[n - 1], 100);
        tracks.back()->m_channel_events.set_events(events, n, n);
    }
    // Track 3 has a note too, but the search stops at the first track that qualifies.
    EXPECT_EQ(riff_import_source(tracks), &tracks[2]->m_channel_events);
    // This leaves the track without events and the one with only its End Of Track. Neither has
    // anything to import, so the result is null.
    tracks.erase(tracks.begin() + 2, tracks.end());
    EXPECT_EQ(riff_import_source(tracks), nullptr);
    EXPECT_FALSE(strip_single_channel(nullptr, 0));
}

}  // namespace
