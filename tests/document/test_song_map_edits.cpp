// The OK operations of the song map dialogs: Insert Measures, the key and time
// signatures, chord transpose and spelling, tempo ramps and deletion; and that one undo
// step of any song edit gives back the saved song byte for byte.
#include "common/test_support.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/document/range_edit_operations.h"
#include "core/document/song_map_edits.h"
#include "core/fileio/song_files.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the song map operations on a song with three MIDI tracks, each holding eight notes 480
// clocks apart, under an undo manager linked to the song. Tests call an operation with the values
// its dialog would supply, then compare the signature, key, tempo and chord lists, the note clocks
// and the undo steps. The document hooks are global: SetUp replaces some and TearDown restores
// them. The last test applies the edits one after another and compares saved files to show that
// undo gives back the earlier song.
struct SongMapEdit : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    // Copied while the fixture is constructed, before SetUp changes any hook, so TearDown can put
    // back what was there.
    SONG_DOCUMENT_HOOKS saved_hooks = g_song_document_hooks;
    // Static because the hook that reads it is a lambda without captures. SetUp does not reset it,
    // so a test that depends on the current track sets it first.
    static inline int current_track = -1;

    void SetUp() override {
        install_undo_manager_hooks();
        // This is the fixture's address, not a document, so it may be passed on to the hooks but
        // must never be dereferenced.
        song.m_document = reinterpret_cast<CVorbelDoc*>(this);   // only the hooks below see it
        g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return current_track; };
        g_song_document_hooks.update_all_views = nullptr;
        g_song_document_hooks.set_modified = nullptr;
        undo = new CUndoManager;
        undo->m_song = &song;
        song.m_undo_manager = undo;
        song.m_time_sig_list.set_hold(false);
        song.m_time_sig_list.ensure_start_time_sig();   // 4/4
        song.m_tempo_list.ensure_default_tempo();
        // The start items a document's song has (the undo copies make sure of them).
        song.m_key_sig_list.ensure_start_key_sig();
        song.m_measure_line_breaks_list.ensure_start_item();
        song.m_measures_per_line_list.ensure_start_item();
        song.m_drum_fill_list.ensure_start_item();
        for (int t = 0; t < 3; ++t) {
            CSongTrack& track = *song.m_tracks.get_at(t);
            track.m_kind = TRACK_KIND_MIDI;
            track.m_name = "T" + std::to_string(t);
            // Note number m starts at m * 480, from 0 to 3360, so in 4/4 an index passed to
            // note_clock is also a measure number counted from 0.
            for (uint32_t m = 0; m < 8; ++m) track.m_event_list.append_event(m * 480, EV_NOTE_ON, 60, 100, 120);
        }
    }
    void TearDown() override {
        // The song is a member and outlives TearDown, so it must let go of the manager before that
        // is deleted; otherwise its own destruction would still see the old pointer.
        song.m_undo_manager = nullptr;
        delete undo;
        g_song_document_hooks = saved_hooks;
    }

    // (clock, numerator, denominator) of every time signature.
    std::vector<std::array<uint32_t, 3>> time_sigs() {
        std::vector<std::array<uint32_t, 3>> out;
        for (uint32_t i = 0; i < song.m_time_sig_list.count(); ++i) {
            const EVENT32& ev = song.m_time_sig_list[i];
            // Entries of other kinds are skipped, so the expected lists name signatures alone. The
            // key and tempo helpers below filter in the same way.
            if (ev.status == EV_TIME_SIG) out.push_back({ev.clocks, ev.data1, ev.data2});
        }
        return out;
    }
    std::vector<std::array<uint32_t, 2>> keys() {
        std::vector<std::array<uint32_t, 2>> out;
        for (uint32_t i = 0; i < song.m_key_sig_list.count(); ++i) {
            const EVENT32& ev = song.m_key_sig_list[i];
            if (ev.status == EV_KEY_SIG) out.push_back({ev.clocks, ev.data1});
        }
        return out;
    }
    std::vector<std::array<uint32_t, 2>> tempos() {
        std::vector<std::array<uint32_t, 2>> out;
        for (uint32_t i = 0; i < song.m_tempo_list.count(); ++i) {
            const EVENT32& ev = song.m_tempo_list[i];
            // A tempo event carries its tempo in dur, unlike a key signature, whose root is in
            // data1.
            if (ev.status == EV_TEMPO) out.push_back({ev.clocks, ev.dur});
        }
        return out;
    }
    uint32_t note_clock(int track, int index) { return song.m_tracks.get_at(track)->m_event_list[index].clocks; }

    INSERT_MEASURES_START measures_at(int measure, int count, int numerator, int denominator) {
        INSERT_MEASURES_START s;
        // The measure counts from 0 and is taken as 4/4, so 4 means the fifth measure, at clock
        // 1920. Fields not set here keep their defaults.
        s.at_clocks = static_cast<uint32_t>(measure) * 480;
        s.count_measures = count;
        s.numerator = numerator;
        s.denominator = denominator;
        return s;
    }
};

}  // namespace

TEST_F(SongMapEdit, InsertMeasuresOfANewSignatureKeepsTheOldMeterAfterThem) {
    song.m_punch_in = 0;   // ends before: stays
    song.m_punch_out = 959;
    song.m_loop_from = 1440;   // spans the point: grows
    song.m_loop_to = 2399;
    // Two 3/4 measures are 2 * 360 = 720 clocks. The new signature and key therefore hold from
    // 1920 to 2640, where the old 4/4 and key 0 are written again.
    INSERT_MEASURES_START s = measures_at(4, 2, 3, 4);   // measure 5
    s.key_root = 7;
    ASSERT_TRUE(insert_measures(song, s));
    EXPECT_EQ(undo->undo_name(), "Insert Measures");
    using Sig = std::array<uint32_t, 3>;
    EXPECT_EQ(time_sigs(), (std::vector<Sig>{{0, 4, 4}, {1920, 3, 4}, {2640, 4, 4}}));
    EXPECT_EQ(keys(), (std::vector<std::array<uint32_t, 2>>{{0, 0}, {1920, 7}, {2640, 0}}));
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(note_clock(t, 3), 1440u);
        // An event exactly at the insertion point moves, from 1920 to 2640, while the note one
        // measure earlier stays.
        EXPECT_EQ(note_clock(t, 4), 1920u + 720u) << "every track moves";
    }
    EXPECT_EQ(song.m_punch_in, 0u);
    EXPECT_EQ(song.m_punch_out, 959u);
    // The loop starts before the point and ends after it, so only its end moves: 2399 + 720 =
    // 3119.
    EXPECT_EQ(song.m_loop_from, 1440u);
    EXPECT_EQ(song.m_loop_to, 2399u + 720u);
}

TEST_F(SongMapEdit, InsertMeasuresLengthsAndRangesThatFollow) {
    // A quarter note is 120 clocks, so an eighth is 60 and a sixteenth 30: 7 * 60 = 420, 3 * 30 =
    // 90, and three 4/4 measures make 1440.
    EXPECT_EQ(insert_measures_length(measures_at(0, 1, 7, 8)), 420u);
    EXPECT_EQ(insert_measures_length(measures_at(0, 1, 3, 16)), 90u);
    EXPECT_EQ(insert_measures_length(measures_at(0, 3, 4, 4)), 1440u);

    song.m_punch_in = 2400;   // after the point: moves
    song.m_punch_out = 2879;
    INSERT_MEASURES_START s = measures_at(4, 1, 4, 4);
    ASSERT_TRUE(insert_measures(song, s));
    // One 4/4 measure adds 480 to both ends, as the whole punch range lies after the insertion
    // point at 1920.
    EXPECT_EQ(song.m_punch_in, 2880u);
    EXPECT_EQ(song.m_punch_out, 3359u);
    EXPECT_EQ(time_sigs().size(), 1u) << "the same signature is tidied away";

    // This count times 480 does not fit in 32 bits, so the edit has to be refused before anything
    // is changed. The undo count stays at the 1 left by the insert above.
    s.count_measures = 0x7FFFFFFF;   // far past the last clock
    EXPECT_FALSE(insert_measures(song, s));
    EXPECT_EQ(undo->undo_count(), 1) << "a refusal records nothing";
}

TEST_F(SongMapEdit, InsertTicksMovesOnlyTheChosenTracks) {
    song.m_tracks.get_at(2)->m_selected = 1;
    song.m_punch_in = 2400;
    INSERT_MEASURES_START s = measures_at(4, 1, 3, 4);
    // Unit 1 makes count_ticks the length, so the 3/4 passed above plays no part and the chosen
    // track moves by exactly 100 clocks.
    s.unit = 1;
    s.count_ticks = 100;
    s.tracks_choice = 2;   // selected
    ASSERT_TRUE(insert_measures(song, s));
    EXPECT_EQ(note_clock(0, 4), 1920u);
    EXPECT_EQ(note_clock(2, 4), 2020u);
    EXPECT_EQ(time_sigs().size(), 1u) << "ticks put in no signature";
    // The punch start lies after the insertion point but stays, unlike in the whole-measure insert
    // over all tracks.
    EXPECT_EQ(song.m_punch_in, 2400u);

    // Track 2 is still selected, yet only track 1 moves now; track 2 keeps the 2020 it got from
    // the first insert.
    current_track = 1;
    s.tracks_choice = 1;   // current track, whatever is selected
    ASSERT_TRUE(insert_measures(song, s));
    EXPECT_EQ(note_clock(1, 4), 2020u);
    EXPECT_EQ(note_clock(2, 4), 2020u);

    // With both switches off nothing is left to insert, but the call still succeeds and adds the
    // third undo step.
    s.blank_tracks = s.blank_measures = false;
    ASSERT_TRUE(insert_measures(song, s));
    EXPECT_EQ(undo->undo_count(), 3) << "even doing nothing is one undo step";
}

TEST_F(SongMapEdit, KeyOverARangeHoldsToTheNextKeyAfterIt) {
    KEY_SIG_START key;
    // From is 1920 + 130 = 2050, yet the key lands at 1920, the start of that measure. Nothing is
    // written at the end of the range, so the key stays in force beyond it.
    key.range = {4 * 480 + 130, 8 * 480 - 1};   // mid-measure 5 .. end of measure 8
    key.root = 2;
    change_key_sig(song, key);
    EXPECT_EQ(undo->undo_name(), "Change Key Signature");
    EXPECT_EQ(keys(), (std::vector<std::array<uint32_t, 2>>{{0, 0}, {1920, 2}})) << "to the end of the song";

    key.range = {9 * 480, 9 * 480};
    change_key_sig(song, key);   // the key in force already: it goes again
    EXPECT_EQ(keys(), (std::vector<std::array<uint32_t, 2>>{{0, 0}, {1920, 2}}));
}

TEST_F(SongMapEdit, TimeSignatureFromAMeasureMovesLaterOnesOnce) {
    song.m_time_sig_list.append_time_sig(8 * 480, 6, 8);
    // The signature was added directly to the list, and the edit below is given a measure number
    // rather than a clock, so the numbers are refreshed first.
    song.m_time_sig_list.update_measure_numbers();
    change_time_sig(song, {4, 3, 4});   // measure 5: 4/4 -> 3/4, 120 clocks shorter
    using Sig = std::array<uint32_t, 3>;
    EXPECT_EQ(time_sigs(), (std::vector<Sig>{{0, 4, 4}, {1920, 3, 4}, {3840 - 120, 6, 8}}));
    // The 6/8 moves by the difference of a single measure each time: 480 - 360 = 120 clocks, then
    // 360 - 240 = 120 more, from 3840 to 3720 and then 3600.
    change_time_sig(song, {4, 2, 4});   // edits the one there
    EXPECT_EQ(time_sigs(), (std::vector<Sig>{{0, 4, 4}, {1920, 2, 4}, {3840 - 240, 6, 8}}));
    EXPECT_EQ(undo->undo_count(), 2);
    EXPECT_EQ(note_clock(0, 4), 1920u) << "track events stay";
}

TEST_F(SongMapEdit, TransposeChordsAndKeysOfTheRange) {
    EVENT32 f_major{};   // C at 0 stays before From
    f_major.clocks = 960;
    f_major.status = EV_KEY_SIG;
    f_major.data1 = 5;
    song.m_key_sig_list.insert_key_sig(f_major);
    // The root is in data1 and the bass in the low byte of dur, both as half steps above C, so 0
    // and 4 stand for C over E.
    song.m_chord_list.append_event(960, EV_CHORD, 0, 0, 4);   // C/E
    const CLOCK_RANGE range{960, 1439};

    // The switches after the count choose chords, then key signatures. Two half steps give root 0
    // + 2 = 2, bass 4 + 2 = 6 and key 5 + 2 = 7; the key at clock 0 lies before the range and
    // keeps its root.
    transpose_chords(song, range, {2, true, true});
    EXPECT_EQ(undo->undo_name(), "Transpose Chords and Key Sigs");
    // A reference into the list, so the results of the later transpositions are read through it as
    // well.
    EVENT32& chord = song.m_chord_list[0];
    EXPECT_EQ(chord.data1, 2);
    EXPECT_EQ(chord.dur & 0xFF, 6);   // D/F#
    EXPECT_EQ(keys(), (std::vector<std::array<uint32_t, 2>>{{0, 0}, {960, 7}})) << "only the key at From";
    chord.flags = CHORD_BASS_FLAT;
    EXPECT_EQ(format_chord_name(&chord, nullptr).find("/Gb") != std::string::npos, true);

    transpose_chords(song, range, {-3, true, false});
    // Pitches wrap within the octave: 2 - 3 gives 11, not -1, while the bass goes from 6 to 3
    // without wrapping.
    EXPECT_EQ(chord.data1, 11);
    EXPECT_EQ(chord.dur & 0xFF, 3);
    EXPECT_EQ(undo->undo_name(), "Transpose Chords");

    // A full octave leaves the key at 7 but still counts as an edit, with a name and an undo step
    // of its own.
    transpose_chords(song, range, {12, false, true});
    EXPECT_EQ(undo->undo_name(), "Transpose Key Sigs");
    EXPECT_EQ(chord.data1, 11) << "only key signatures";
    EXPECT_EQ(keys()[1][1], 7u);
    EXPECT_EQ(undo->undo_count(), 3);

    // With neither switch on, the call reports that nothing was chosen and records no step, so the
    // count stays at three.
    EXPECT_EQ(transpose_chords(song, range, {1, false, false}), TransposeChordsResult::nothing_chosen);
    EXPECT_EQ(undo->undo_count(), 3);
}

// C/E (with a key of E at From) moved by each count: the new root and bass pitch
// classes, and every count, octaves included, is one undo step with both hints.
TEST_F(SongMapEdit, TransposeChordsOverEByEachCount) {
    struct Case {
        int half_steps;
        std::uint8_t root, bass, key;
    };
    // Static so that the lambda below can reach it without a capture. It is cleared for each case,
    // so the comparison sees only that case's hints, in the order they were sent.
    static std::vector<int> hints;
    g_song_document_hooks.update_all_views = [](CVorbelDoc*, void*, int hint, void*) { hints.push_back(hint); };
    EVENT32 e_major{};
    e_major.clocks = 960;
    e_major.status = EV_KEY_SIG;
    e_major.data1 = 4;
    song.m_key_sig_list.insert_key_sig(e_major);
    song.m_chord_list.append_event(960, EV_CHORD, 0, 0, 4);   // C/E
    const Case cases[] = {{2, 2, 6, 6}, {-1, 11, 3, 3}, {12, 0, 4, 4}, {-12, 0, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.half_steps);
        // The cases share one song, so chord and key are put back to their starting values first.
        // The key is entry 1 because entry 0 is the start key at clock 0.
        song.m_chord_list[0].data1 = 0;
        song.m_chord_list[0].dur = 4;
        song.m_key_sig_list[1].data1 = 4;
        hints.clear();
        const int steps = undo->undo_count();
        EXPECT_EQ(transpose_chords(song, {960, 1439}, {c.half_steps, true, true}), TransposeChordsResult::done);
        EXPECT_EQ(song.m_chord_list[0].data1, c.root);
        EXPECT_EQ(song.m_chord_list[0].dur & 0xFF, c.bass);
        EXPECT_EQ(keys(), (std::vector<std::array<uint32_t, 2>>{{0, 0}, {960, c.key}}));
        EXPECT_EQ(undo->undo_count(), steps + 1);
        EXPECT_EQ(undo->undo_name(), "Transpose Chords and Key Sigs");
        EXPECT_EQ(hints, (std::vector<int>{HINT_CHORDS_CHANGED, HINT_KEY_SIGS_CHANGED}));
    }
}

TEST_F(SongMapEdit, ChordSpellingByFlagsOrByKey) {
    song.m_chord_list.append_event(0, EV_CHORD, 1, 0, 8);   // C#/G#
    // The pitches stay the same and only the flags change: root 1 is then written Db instead of
    // C#.
    respell_chords(song, {0, 479}, SPELL_FLATS);
    EVENT32& chord = song.m_chord_list[0];
    EXPECT_EQ(chord.flags, CHORD_ROOT_FLAT | CHORD_BASS_FLAT);
    EXPECT_EQ(format_chord_name(&chord, nullptr).substr(0, 2), "Db");
    respell_chords(song, {0, 479}, SPELL_BY_KEY);
    // Spelling by key leaves no flags on the chord, so the choice falls to the key signature
    // handed to format_chord_name; one marked with flats gives Db again.
    EXPECT_EQ(chord.flags, 0);
    EVENT32 flat_key{};
    flat_key.status = EV_KEY_SIG;
    flat_key.data1 = 5;
    flat_key.flags = KEY_SIG_FLATS;
    EXPECT_EQ(format_chord_name(&chord, &flat_key).substr(0, 2), "Db");
    EXPECT_EQ(undo->undo_name(), "Chord Enharmonics");
}

TEST_F(SongMapEdit, TempoRampsAndDeletion) {
    using Tempos = std::vector<std::array<uint32_t, 2>>;
    // The step of 1000 is longer than the range, so no tempo falls between the two ends, but both
    // ends are still written.
    insert_tempo_changes(song, {0, 480}, {100, 120, 1000});   // a step past the range
    EXPECT_EQ(tempos(), (Tempos{{0, 100}, {480, 120}}));
    // A step of one clock would give a change at each clock, but the tempo moves in whole numbers
    // and repeats are dropped. It stays at 100 until the end of the ramp, so 101 appears only at
    // clock 40.
    insert_tempo_changes(song, {0, 40}, {100, 101, 1});
    EXPECT_EQ(tempos(), (Tempos{{0, 100}, {40, 101}, {480, 120}}));
    insert_tempo_changes(song, {480, 960}, {101, 90, 120});   // 101 repeats the tempo before: tidied
    // The 101 at clock 480 replaces the old 120 and is then dropped as a repeat of the one at
    // clock 40, so the third entry is the next step, at 480 + 120 = 600.
    EXPECT_EQ(tempos().at(2)[0], 600u);
    EXPECT_EQ(undo->undo_name(), "Insert Tempo Changes");

    delete_tempo_changes(song, {0, 5000});
    EXPECT_EQ(tempos(), (Tempos{{0, 100}})) << "the tempo at clock 0 stays";
    EXPECT_EQ(undo->undo_name(), "Delete Tempo Changes");
}

TEST_F(SongMapEdit, OneUndoStepGivesBackTheSavedSong) {
    // Without a chord in the song, the respelling edit below would have nothing to change.
    song.m_chord_list.append_event(480, EV_CHORD, 0, 0, 0);
    song.m_tracks.get_at(1)->m_selected = 1;
    test::TempDir dir;
    // Writes the song out and returns the file's bytes, so a comparison covers all that a song
    // file holds. As the contents are returned, the three file names can be used again for each
    // edit.
    auto saved = [&](const char* name) {
        EXPECT_EQ(save_song_to_path(song, (dir / name).string()), 0);
        return test::read_file(dir / name);
    };
    RANGE_EDIT_HEAD all{0, 3839, TRACK_CHOICE_ALL, 0};
    // The order of the table matters, as each edit works on the song left by those before it. The
    // tempo deletion, for one, needs the changes put in by the ramp. Where options are prepared,
    // head is assigned afterwards, so the range in effect is the one defined above.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"adjust", [&] { ADJUST_OPTIONS o; o.head = all; o.transpose = 3; o.time_shift = 7; run_adjust(song, o); }},
        {"quantize", [&] { QUANTIZE_OPTIONS o; prepare_quantize_options(o); o.head = all; run_quantize(song, o); }},
        {"humanize", [&] { HUMANIZE_OPTIONS o; prepare_humanize_options(o); o.head = all; run_humanize(song, o); }},
        {"scale", [&] { VELOCITY_SCALE_OPTIONS o; prepare_velocity_scale_options(o); o.head = all; run_velocity_scale(song, o); }},
        {"compress", [&] { VELOCITY_COMPRESSOR_OPTIONS o; prepare_velocity_compressor_options(o); o.head = all; run_velocity_compressor(song, o); }},
        {"fill", [&] { CONTROLLER_FILL_OPTIONS o; prepare_controller_fill_options(o); o.head = all; run_controller_fill(song, o); }},
        {"measures", [&] { insert_measures(song, measures_at(2, 2, 3, 4)); }},
        {"key", [&] { change_key_sig(song, {{960, 1439}, 4, 5, true}); }},
        {"time", [&] { change_time_sig(song, {2, 5, 8}); }},
        {"chords", [&] { transpose_chords(song, {0, 3839}, {5, true, true}); }},
        {"spelling", [&] { respell_chords(song, {0, 3839}, SPELL_SHARPS); }},
        {"ramp", [&] { insert_tempo_changes(song, {0, 1919}, {90, 140, 30}); }},
        {"delete tempos", [&] { delete_tempo_changes(song, {0, 3839}); }},
    };
    for (const auto& [name, edit] : edits) {
        const std::string before = saved("before.sng");
        const int count = undo->undo_count();
        edit();
        EXPECT_EQ(undo->undo_count(), count + 1) << name;
        // Without a visible change the undo check below would pass for an edit that did nothing.
        // The comparison sits inside EXPECT_TRUE so that a failure does not print two whole song
        // files.
        EXPECT_TRUE(saved("changed.sng") != before) << name;
        // Stops the test at a failed undo, since the edits that follow would start from an unknown
        // state.
        ASSERT_EQ(undo->undo(), 0) << name;
        EXPECT_TRUE(saved("after.sng") == before) << name;
        ASSERT_EQ(undo->redo(), 0) << name;   // the next edit starts from this one
    }
}
