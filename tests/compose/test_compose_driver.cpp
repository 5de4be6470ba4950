// The compose driver: refusal, the tracks and passes of each mode, undo before change,
// the hint after, mode lists from band style sections, the key and chord fall-backs
// and the compose log.
#include "compose_fixture.h"

#include "core/platform/platform_rand.h"
#include "core/styles/progression_settings.h"

#include "core/base/user_temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <set>

using namespace ctest;

namespace {

// Tests that need a punch range narrower than the compose range call song->compose() themselves,
// since the helper below passes one range as both.
class ComposeDriver : public ComposeFixture {
protected:
    // Both ends are inclusive: 0 to 1919 is 1920 clocks, which is four 4/4 measures of 480.
    void compose(int mode, uint32_t from = 0, uint32_t thru = 1919) {
        song->compose(mode, from, thru, from, thru, "Compose");
    }
    // A union over the recorded calls, so call order and repeats are lost. Tests that care how
    // often a composer ran look at g_rec.calls itself.
    std::set<uint32_t> composed_musicians() const {
        std::set<uint32_t> out;
        for (const ComposerCall& c : g_rec.calls) out.insert(c.musician_ids.begin(), c.musician_ids.end());
        return out;
    }
};

TEST_F(ComposeDriver, SongWithoutBandStylesIsRefusedAndLeftAlone) {
    add_notes(track(TRACK_A), {0, 480});
    // The fixture's song has one band style; the assertion below confirms that deleting it leaves
    // none, which is the state the driver refuses.
    song->delete_band_style(0);
    ASSERT_EQ(song->m_isr_song->band_style_count(), 0);
    test::BoxRecorder boxes;
    compose(COMPOSE_ALL_TRACKS);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "There are no band styles to compose.");
    EXPECT_TRUE(g_rec.undo_types.empty());
    EXPECT_TRUE(g_rec.hints.empty());
    EXPECT_TRUE(g_rec.calls.empty());
    // A compose that runs makes two transport updates, so 0 shows that the refusal comes before
    // the first of them, as it does before the undo item and the hint.
    EXPECT_EQ(g_rec.transport_updates, 0);
    EXPECT_EQ(note_clocks(track(TRACK_A).m_event_list), (std::vector<uint32_t>{0, 480}));
}

// The voice track shows that voices do not count as tracks of their own when their main track is
// composed: with both selected, only "Piano" is handed to the harmony pass. As the current track,
// the voice is handed on alone and no musician composes for it.
TEST_F(ComposeDriver, EachModeChoosesItsTracksAndPasses) {
    struct Case {
        int mode;
        bool select_a;        // select Piano (and the voice track)
        int current;          // current track index, -1 none
        std::vector<std::string> harmony;  // tracks handed on; empty: harmony not run
        std::set<int> musicians;          // 0 piano, 1 drums, 2 drum fill
        bool progression;
    };
    // A selection wins over the current track, and without a selection the current track is used.
    // The fill pass also runs for the instrument and drum modes, not just for all tracks, while
    // chords are left alone by the drum modes. The unknown mode 42 composes no track but still
    // runs the fill and progression passes, so a new mode number needs its own decision on both.
    const std::vector<Case> cases = {
        {COMPOSE_ALL_TRACKS, false, -1, {"Piano", "Drums"}, {0, 1, 2}, true},
        {COMPOSE_SELECTED_TRACKS, true, TRACK_B, {"Piano"}, {0}, false},
        {COMPOSE_SELECTED_TRACKS, false, TRACK_B, {"Drums"}, {1}, false},
        {COMPOSE_SELECTED_TRACKS, false, TRACK_D, {}, {}, false},  // current track is no style track
        {COMPOSE_CURRENT_TRACK, true, TRACK_C, {"Piano Voice 2"}, {}, false},
        {COMPOSE_INSTRUMENT_TRACKS, false, -1, {"Piano"}, {0, 2}, true},
        {COMPOSE_DRUM_TRACKS, false, -1, {"Drums"}, {1, 2}, false},
        {COMPOSE_DRUM_FILLS, false, -1, {}, {2}, false},
        {COMPOSE_HARMONY, false, -1, {"Piano", "Drums"}, {}, false},
        {COMPOSE_PROGRESSION, false, -1, {}, {}, true},
        {42, false, -1, {}, {2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // GoogleTest runs these two once per test, so each row calls them by hand. Without that,
        // the counts in g_rec would add up from row to row and the exact checks below, such as two
        // transport updates, would fail.
        TearDown();
        SetUp();
        // A voice track of Piano, selected too, and a plain MIDI track.
        CSongTrack& voice = make_style_track(TRACK_C, "Piano Voice 2", "Grand Piano", 1);
        // Slot 1 of the linked ids is what ties the voice to Piano; the name and the patch alone
        // do not make the link.
        track(TRACK_A).m_linked_track_ids[1] = voice.m_id;
        track(TRACK_D).m_name = "Midi";
        track(TRACK_D).m_kind = TRACK_KIND_MIDI;
        add_notes(track(TRACK_D), {0});
        track(TRACK_A).m_selected = c.select_a;
        voice.m_selected = c.select_a;
        current_index = c.current;
        // The fill pass composes per drum fill item, so without this one the rows that expect
        // musician 2 would have nothing to record.
        song->set_drum_fill(0, DRUM_FILL_FULL_MEASURE, 0);

        compose(c.mode);

        // The harmony pass gets its tracks in one call, in track order. The expected value is
        // therefore a list holding a single list, and one call per track would fail.
        if (c.harmony.empty())
            EXPECT_TRUE(g_rec.harmony_tracks.empty());
        else
            EXPECT_EQ(g_rec.harmony_tracks, std::vector<std::vector<std::string>>{c.harmony});
        // The table uses small indexes because the musicians' ids are known only once SetUp has
        // built the song.
        std::set<uint32_t> expected;
        const MUSICIAN_STYLE* all[] = {piano, drums, filler};
        for (int m : c.musicians) expected.insert(all[m]->id);
        EXPECT_EQ(composed_musicians(), expected);
        EXPECT_EQ(g_rec.progression_calls, c.progression ? 1 : 0);
        // Checked for every row, so the busy count must return to 0 and both transport updates
        // must happen even where the mode finds nothing to compose.
        EXPECT_EQ(song->m_busy, 0);
        EXPECT_EQ(g_rec.transport_updates, 2);
    }
}

TEST_F(ComposeDriver, OneUndoItemBeforeTheChangeAndTheComposerSeesABusySong) {
    add_notes(track(TRACK_A), {0, 60, 120});
    compose(COMPOSE_ALL_TRACKS);
    // One item for the whole compose, although several passes and musicians change the song; a
    // single undo has to take all of it back.
    ASSERT_EQ(g_rec.undo_types, std::vector<int>{6});
    EXPECT_EQ(g_rec.undo_names, std::vector<std::string>{"Compose"});
    // The item was taken while Piano still had its own three notes and End Of Track.
    EXPECT_EQ(g_rec.track_a_events_at_undo, std::vector<uint32_t>{4});
    ASSERT_FALSE(g_rec.calls.empty());
    // The flag was recorded inside each composer call, so this proves the song was busy during the
    // work, and the next line that it was released afterwards.
    for (const ComposerCall& call : g_rec.calls) EXPECT_TRUE(call.busy);
    EXPECT_EQ(song->m_busy, 0);
    // The composed notes replaced Piano's over the range: one every 60 clocks.
    EXPECT_EQ(note_clocks(track(TRACK_A).m_event_list).size(), 1920u / 60);
    EXPECT_TRUE(evtest::well_formed(track(TRACK_A).m_event_list));
}

// A riff edited since its compile (marked not compiled) is compiled before the composers
// run, inside the compose's undo step; a compiled one is left as it is.
TEST_F(ComposeDriver, ARiffLeftNotCompiledIsCompiledBeforeItIsUsed) {
    // Two riffs with the same contents are set up, so that the compiled flag is the one difference
    // the driver can act on.
    ASSERT_EQ(song->add_grooves(piano, 1), 0);
    ASSERT_EQ(song->add_riffs(&piano->grooves[0], 2), 0);
    for (RIFF& r : piano->grooves[0].riffs) {
        r.start = 0;
        r.end = 480;
        // Two events are the least a riff with sound needs here: one note at clock 0 and the End
        // Of Track at 480, the riff's end.
        ASSERT_EQ(song->add_riff_events(&r, 2), 0);
        r.events[0] = evtest::note(0, 64);
        make_end_of_track(r.events[1], 480);
    }
    RIFF& edited = piano->grooves[0].riffs[0];
    RIFF& compiled = piano->grooves[0].riffs[1];
    // The flag is set without compiling anything, so the events keep a ctype of 0. If the driver
    // compiled this riff all the same, the last check would see the ctype change.
    compiled.flags1 |= RIFF_F1_COMPILED;
    // Replaces the undo hook to record the riff's state instead of the item's name. The hook
    // captures nothing and finds the riff through the song it is handed, as it stood when the item
    // was taken.
    g_song_add_undo_item = [](CUndoManager*, CSong* s, int type, const char*) {
        g_rec.undo_types.push_back(type);
        g_rec.undo_names.push_back(
            s->m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0].flags1 & RIFF_F1_COMPILED ? "compiled"
                                                                                                   : "not compiled");
    };
    compose(COMPOSE_ALL_TRACKS);
    // A vector of exactly one entry checks two things: the item was taken before the compile, so
    // undo brings back the riff as edited, and the compile added no second item.
    EXPECT_EQ(g_rec.undo_names, std::vector<std::string>{"not compiled"}) << "compiled before the undo step";
    EXPECT_NE(edited.flags1 & RIFF_F1_COMPILED, 0);
    EXPECT_NE(edited.events[0].ctype, 0) << "the note has no compiled meaning";
    EXPECT_EQ(compiled.events[0].ctype, 0) << "a compiled riff was compiled again";
}

TEST_F(ComposeDriver, HintAfterComposingFollowsWhatChanged) {
    struct Case {
        const char* name;
        int mode;
        int harmony_result;
        uint16_t harmony_code;
        bool progression;
        std::vector<int> hints;
        size_t boxes;
    };
    // At most one hint follows a compose. A failed harmony pass outranks the finer hints: even
    // with new chords the result is HINT_SONG_CHANGED. The code decides about the message box, so
    // a failure with code 0 is silent and one with code 2 shows a box.
    const std::vector<Case> cases = {
        {"harmony writes", COMPOSE_CURRENT_TRACK, 1, 0, false, {HINT_TRACK_EVENTS_CHANGED}, 0},
        {"harmony fails silently", COMPOSE_CURRENT_TRACK, 0, 0, false, {HINT_SONG_CHANGED}, 0},
        {"harmony fails with a code", COMPOSE_CURRENT_TRACK, 0, 2, false, {HINT_SONG_CHANGED}, 1},
        {"chords composed", COMPOSE_PROGRESSION, 1, 0, true, {HINT_CHORDS_CHANGED}, 0},
        {"chords composed, harmony failed", COMPOSE_INSTRUMENT_TRACKS, 0, 0, true, {HINT_SONG_CHANGED}, 0},
        {"nothing changed", COMPOSE_DRUM_FILLS, 1, 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The rows for the current track need one with a musician. The other modes pick their
        // tracks without it.
        current_index = TRACK_A;
        harmony_result = c.harmony_result;
        harmony_code = c.harmony_code;
        if (c.progression)
            g_compose_engine.progression_composer = [](CSong&, uint32_t from, uint32_t, int, int,
                                                       CChordEventList& out) {
                // One chord at the start of the range is enough to count as changed chords; the
                // status of 1 reports that the composer ran.
                out.append_event(from, EV_CHORD, 2, 0, 2);
                return COMPOSER_STATUS{1, 0, ""};
            };
        // No blank track is left for a Drum Fills track, so the fill pass changes nothing.
        for (int i = 2; i < SONG_TRACK_COUNT; ++i) make_style_track(i, "Other", "Grand Piano", 2);
        test::BoxRecorder boxes;
        compose(c.mode);
        EXPECT_EQ(g_rec.hints, c.hints);
        EXPECT_EQ(boxes.boxes.size(), c.boxes);
    }
}

// The three chords stand before, in and after the punch range 480 to 959, so each side shows
// whether the splice reached too far.
TEST_F(ComposeDriver, ProgressionChordsReplaceThePunchRangeOnly) {
    song->m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);
    song->m_chord_list.append_event(480, EV_CHORD, 5, 0, 5);
    song->m_chord_list.append_event(1440, EV_CHORD, 7, 0, 7);
    g_compose_engine.progression_composer = [](CSong&, uint32_t from, uint32_t end, int, int, CChordEventList& out) {
        // Steps of 240 from 480 give chords at 480 and 720. The next would be 960, which is past
        // the range, so exactly two replace the old chord at 480.
        for (uint32_t c = from; c < end; c += 240) out.append_event(c, EV_CHORD, 9, 1, 9);
        return COMPOSER_STATUS{1, 0, ""};
    };
    // The first range is what is composed, the second what may be changed. The chords at 0 and
    // 1440 lie inside the first and must survive all the same.
    song->compose(COMPOSE_PROGRESSION, 0, 1919, 480, 959, "Compose");
    std::vector<std::pair<uint32_t, int>> chords;
    // Stopping one short of the count leaves out the End Of Track, which closes the list and is no
    // chord.
    for (uint32_t i = 0; i + 1 < song->m_chord_list.count(); ++i)
        chords.emplace_back(song->m_chord_list[i].clocks, song->m_chord_list[i].data1);
    EXPECT_EQ(chords, (std::vector<std::pair<uint32_t, int>>{{0, 0}, {480, 9}, {720, 9}, {1440, 7}}));

    // A composer that ran but wrote nothing clears the punch range without moving later chords.
    g_compose_engine.progression_composer = [](CSong&, uint32_t, uint32_t, int, int, CChordEventList&) {
        return COMPOSER_STATUS{1, 0, ""};
    };
    // Starts from the result of the first run, so both composed chords, at 480 and 720, have to
    // go.
    song->compose(COMPOSE_PROGRESSION, 0, 1919, 480, 959, "Compose");
    chords.clear();
    for (uint32_t i = 0; i + 1 < song->m_chord_list.count(); ++i)
        chords.emplace_back(song->m_chord_list[i].clocks, song->m_chord_list[i].data1);
    EXPECT_EQ(chords, (std::vector<std::pair<uint32_t, int>>{{0, 0}, {1440, 7}}));

    // The song's switch turns the pass off.
    song->m_progression_composer_enabled = 0;
    // The composers put in above do not count their calls. The one below does, and it has to start
    // from zero for the check to mean anything.
    g_rec.progression_calls = 0;
    g_compose_engine.progression_composer = [](CSong&, uint32_t, uint32_t, int, int, CChordEventList&) {
        ++g_rec.progression_calls;
        return COMPOSER_STATUS{1, 0, ""};
    };
    song->compose(COMPOSE_PROGRESSION, 0, 1919, 480, 959, "Compose");
    EXPECT_EQ(g_rec.progression_calls, 0);
}

// Compose Progression Only composes chords where the song has no progression style of
// its own from the progression style of the band style placed there; the other modes keep
// those chords. A style of the song's own holds from its clock on.
TEST_F(ComposeDriver, ProgressionOnlyComposesFromTheBandStylesOwnWhereTheSongHasNone) {
    // A null composer makes the driver use its own, so this test depends on real random choices
    // and on the time signature ensured below.
    g_compose_engine.progression_composer = nullptr;   // the real one
    song->m_progression_composer_enabled = 1;
    song->m_time_sig_list.ensure_start_time_sig();
    // Eight 4/4 measures, ending on clock 3839. The last part of the test splits them into four
    // for the band style and four for the song's own style.
    const uint32_t end = 8 * 480 - 1;
    // Filters by status instead of skipping the last event, so it also works on an empty list and
    // leaves out the End Of Track.
    auto roots = [&] {
        std::vector<std::pair<uint32_t, int>> out;
        for (uint32_t i = 0; i < song->m_chord_list.count(); ++i)
            if (song->m_chord_list[i].status == EV_CHORD)
                out.emplace_back(song->m_chord_list[i].clocks, song->m_chord_list[i].data1);
        return out;
    };
    auto compose_with_seed = [&](int mode) {
        // The same seed before every run makes the composer repeat its choices. Without it the C
        // and D results could differ in length and place, and the comparison chord by chord would
        // fail.
        plat::srand(7);
        song->compose(mode, 0, end, 0, end, "Compose");
    };

    compose_with_seed(COMPOSE_ALL_TRACKS);
    // The composer is switched on and the band style has a progression, yet this mode writes no
    // chord, because the song has no progression style of its own.
    EXPECT_TRUE(roots().empty());
    compose_with_seed(COMPOSE_PROGRESSION);
    const auto in_c = roots();
    ASSERT_FALSE(in_c.empty());

    // The band style's progression style in its own key, D: the same choices a tone higher.
    band->progression.use_measure_key_and_time_sig = 0;
    // Keys count in semitones from C, so 2 is D. The flag cleared above has to go with it, or the
    // key of the measure would be used instead.
    band->progression.key = 2;
    compose_with_seed(COMPOSE_PROGRESSION);
    const auto in_d = roots();
    ASSERT_EQ(in_d.size(), in_c.size());
    for (std::size_t i = 0; i < in_c.size(); ++i) {
        EXPECT_EQ(in_d[i].first, in_c[i].first);
        // Roots wrap within the octave: a B, 11, becomes 13 % 12 = 1.
        EXPECT_EQ(in_d[i].second, (in_c[i].second + 2) % 12);
    }

    // From measure 5 the song's own style, set to Keep: those chords stay as they were.
    PROGRESSION_SETTINGS own = g_new_progression;
    // 4 * 480 = 1920 is the first clock of measure 5. The style holds from there to the end, as
    // nothing follows it.
    song->m_progression_style_list.add_style(4 * 480, &own, true);
    // The chords of the D run are removed first, so a chord found before 1920 must come from the
    // next compose.
    song->m_chord_list.free_events();
    song->m_chord_list.append_event(4 * 480, EV_CHORD, 11, 0, 11);
    compose_with_seed(COMPOSE_PROGRESSION);
    const auto mixed = roots();
    ASSERT_FALSE(mixed.empty());
    // Together these two checks show the border: something was composed before 1920, and the last
    // chord is still the one placed there, so nothing was written after it.
    EXPECT_LT(mixed.front().first, 4u * 480u);
    EXPECT_EQ(mixed.back(), (std::pair<uint32_t, int>{4 * 480, 11}));
}

TEST_F(ComposeDriver, SectionsWithoutAMusicianKeepOrEraseByTheTracksOwnMode) {
    // A second band style from 960 on has no musician for Piano.
    song->add_band_styles(1);
    // Both pointers are taken anew after the band style was added, so they hold even if that moved
    // the array they point into.
    band = &song->m_isr_song->band_styles[0];
    piano = &band->musicians[0];
    const uint32_t second = song->m_isr_song->band_styles[1].id;
    song->m_band_style_list.append_band_style(960, second);
    // The fixture is not rebuilt between the two rounds, so the track's events and the recorded
    // calls are cleared by hand.
    for (uint8_t own_mode : {TRACK_MODE_KEEP, TRACK_MODE_ERASE}) {
        SCOPED_TRACE(own_mode);
        CSongTrack& a = track(TRACK_A);
        a.m_event_list.free_events();
        // Both notes lie in the second section, 960 on. Key 99 marks them: the fake composer's
        // keys rise from 30 by one per 60 clocks and stay far below it in this range, so a
        // composed note cannot be mistaken for a kept one.
        add_notes(a, {1000, 1500}, 99);
        a.m_compose_mode = own_mode;
        g_rec.calls.clear();
        current_index = TRACK_A;
        compose(COMPOSE_CURRENT_TRACK);
        ASSERT_EQ(g_rec.calls.size(), 1u);
        // One call for one musician: the section without a Piano musician never reaches the
        // composer and is settled by the track's own mode alone.
        EXPECT_EQ(g_rec.calls[0].musician_ids, std::vector<uint32_t>{piano->id});
        std::vector<uint32_t> kept;
        for (uint32_t i = 0; i < a.m_event_list.count(); ++i)
            if (a.m_event_list[i].data1 == 99) kept.push_back(a.m_event_list[i].clocks);
        const std::vector<uint32_t> expected = own_mode == TRACK_MODE_KEEP ? std::vector<uint32_t>{1000, 1500} : std::vector<uint32_t>{};
        EXPECT_EQ(kept, expected);
        // The first section is composed.
        EXPECT_EQ(note_clocks(a.m_event_list).front(), 0u);
    }
}

TEST_F(ComposeDriver, SongWithoutBandStyleEventsKeepsItsTracks) {
    // The band style itself stays in the song and only its placement goes, so the compose is not
    // refused as in the first test. It runs and finds no section to work on.
    song->m_band_style_list.free_events();
    add_notes(track(TRACK_A), {0, 480});
    compose(COMPOSE_ALL_TRACKS);
    EXPECT_TRUE(g_rec.calls.empty());
    EXPECT_EQ(note_clocks(track(TRACK_A).m_event_list), (std::vector<uint32_t>{0, 480}));
}

// The two defaults are treated differently: the key becomes part of the song, while the chord
// lives only in the list handed to the composer.
TEST_F(ComposeDriver, MissingKeyIsAddedMissingChordIsOnlyBorrowed) {
    ASSERT_TRUE(song->m_key_sig_list.is_empty());
    ASSERT_TRUE(song->m_chord_list.is_empty());
    current_index = TRACK_A;
    compose(COMPOSE_CURRENT_TRACK);
    ASSERT_FALSE(song->m_key_sig_list.is_empty());
    EXPECT_EQ(song->m_key_sig_list[0].clocks, 0u);
    EXPECT_EQ(song->m_key_sig_list[0].status, EV_KEY_SIG);
    // Zeros in both data fields, at clock 0, are the default key.
    EXPECT_EQ(song->m_key_sig_list[0].data1, 0);
    EXPECT_EQ(song->m_key_sig_list[0].data2, 0);
    ASSERT_EQ(g_rec.calls.size(), 1u);
    EXPECT_EQ(g_rec.calls[0].chord_count, 2u);  // the C chord and its End Of Track
    // Had the borrowed C been left in the song, later composes would take it for a chord the user
    // had set.
    EXPECT_TRUE(song->m_chord_list.is_empty());
}

TEST_F(ComposeDriver, ComposerFailureIsShownAndItsPartialResultSpliced) {
    fake_fails = true;
    current_index = TRACK_A;
    // A note for the erase to remove. Without it the empty track below would prove nothing.
    add_notes(track(TRACK_A), {0});
    test::BoxRecorder boxes;
    compose(COMPOSE_CURRENT_TRACK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The composer stopped:\nboom");
    // Nothing composed: the Compose section is erased.
    EXPECT_TRUE(note_clocks(track(TRACK_A).m_event_list).empty());
    // A failing track does not set the failed flag.
    EXPECT_EQ(g_rec.hints, std::vector<int>{HINT_TRACK_EVENTS_CHANGED});
}

TEST_F(ComposeDriver, RiffChangeEventsAreStrippedByTheSetting) {
    fake_riff_clock = 480;
    current_index = TRACK_A;
    // Stripping comes first and leaves a track without riff events, so the one found in the second
    // round must have been written by that round.
    for (int strip : {1, 0}) {
        g_settings_values.composer_strip_riff_change_events = strip;
        compose(COMPOSE_CURRENT_TRACK);
        const CEventList& list = track(TRACK_A).m_event_list;
        const bool has_riff = std::any_of(list.events(), list.events() + list.count(),
                                          [](const EVENT32& e) { return e.status == EV_RIFF; });
        EXPECT_EQ(has_riff, strip == 0);
    }
}

TEST_F(ComposeDriver, TracksAsComposeSourceSkipsTheMainComposer) {
    g_settings_values.composer_use_tracks_as_compose_source = 1;
    current_index = TRACK_A;
    compose(COMPOSE_CURRENT_TRACK);
    EXPECT_TRUE(g_rec.calls.empty());
}

// The orphan has the tracks' usual style setup but no musician behind it.
TEST_F(ComposeDriver, OrphanStyleTracksAreCleanedAfterComposingAllTracksOnly) {
    CSongTrack& orphan = make_style_track(5, "Orphan", "Grand Piano", 3);
    (void)orphan;
    compose(COMPOSE_CURRENT_TRACK);
    EXPECT_EQ(track(5).m_name, "Orphan");
    compose(COMPOSE_ALL_TRACKS);
    EXPECT_NE(track(5).m_name, "Orphan");
    // Looks at the last hint alone, because cleaning up a track may send hints of its own before
    // it.
    EXPECT_EQ(g_rec.hints.back(), HINT_TRACKS_CHANGED);
}

// Two composes with different modes run in a row, so text left over from the first can be told
// from the second's by its mode line.
TEST_F(ComposeDriver, LogHoldsOnlyTheLastCompose) {
    g_settings_values.composer_write_log_file_when_composing = 1;
    const std::string folder = user_temp_folder();
    ASSERT_FALSE(folder.empty());
    const std::filesystem::path path = folder + COMPOSE_LOG_FILE_NAME;
    compose(COMPOSE_ALL_TRACKS);
    compose(COMPOSE_DRUM_TRACKS);
    const std::string text = test::read_file(path);
    EXPECT_EQ(text.find("Composing all tracks"), std::string::npos);
    // The rule of dashes follows the mode's name directly; 21 letters and 61 dashes make a line of
    // 82 characters.
    const std::string mode_line = "Composing drum tracks" + std::string(61, '-') + "\n\n";
    EXPECT_NE(text.find(mode_line), std::string::npos);
    const auto count = [&](const std::string& s) {
        size_t n = 0;
        // Moving on by one character, not by the length of the match, would count overlapping
        // matches too; the texts searched here do not overlap themselves.
        for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("*** Starting compose() ***\n"), 1u);
    EXPECT_EQ(count("---> Processing track 1 of 1:Drums...\n"), 1u);
    EXPECT_EQ(count("Adding [Band] - name:[Drummer]"), 1u);
    // The song has no drum fill item, so the drummer is the one musician composed and the line
    // appears once.
    EXPECT_EQ(count("COMPOSED SUCCESSFULLY"), 1u);
    EXPECT_EQ(count("=== end of compose()\n\n"), 1u);
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // begins with a bracket.
    EXPECT_EQ(text.rfind("[", 0), 0u);  // lines carry the stopwatch stamp
    std::filesystem::remove(path);
}

}  // namespace
