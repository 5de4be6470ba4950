/*
 * Runs the composer core and the main composer over a small fixture song and checks their output,
 * error codes and messages. The core tests take the steps one at a time: prepare checks the range,
 * start_lookups loads what is in force at m_clock, advance_lookups follows the chord and tempo
 * maps clock by clock, and rewind_lookups goes back. The main composer tests either let compose do
 * the whole run or call one stage alone, such as the riff stream, the realign marks or finish.
 * compose_song seeds the platform's random generator before each run, which makes its results
 * repeatable.
 */
#include "main_composer_fixture.h"

#include "core/compose/chord_scales.h"
#include "core/model/random_pool.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using mc::SmallSong;

namespace {

// The chord in force at a clock of the fixture's progression.
const mc::CHORD_ROW& chord_at(uint32_t clock) { return mc::progression[std::min<size_t>(clock / 480, 7)]; }

// Pitch classes a note over the chord may take: its chord tones and its chord scale.
std::set<int> allowed_classes(const mc::CHORD_ROW& c) {
    uint8_t scale[7];
    build_chord_scale(scale, CHORD_SPEC{c.type, c.root, c.bass}, 0, 0, false, false, false);
    std::set<int> out;
    // Scale entries are semitones above the root, so they are wrapped into one octave: root 9 with
    // entry 3 gives 12, which is class 0.
    for (uint8_t s : scale) out.insert((c.root + s) % 12);
    for (int i = 0; i < 7; ++i)
        if (chord_type_table[c.type].chord_tone[i]) out.insert((c.root + chord_type_table[c.type].scale[i]) % 12);
    // The bass is added by itself because in a slash chord it may belong to neither the chord
    // tones nor the scale.
    out.insert(c.bass % 12);
    return out;
}

// Checks the form of any event list: sorted by clock, one terminator at the very end, and notes
// with values in range. Events sharing a clock are allowed.
void expect_list_invariants(const CEventList& list) {
    // Leaves the function on an empty list, where count() - 1 below would wrap around. It ends
    // only this helper, and the calling test goes on.
    ASSERT_GT(list.count(), 0u);
    EXPECT_EQ(list[list.count() - 1].status, EV_END_OF_TRACK);
    for (uint32_t i = 0; i + 1 < list.count(); ++i) {
        const EVENT32& e = list[i];
        EXPECT_NE(e.status, EV_END_OF_TRACK) << "terminator inside the list at " << i;
        EXPECT_LE(e.clocks, list[i + 1].clocks) << "out of order at " << i;
        if (is_note_on_status(e.status)) {
            EXPECT_LE(e.data1, 127);
            // In MIDI a note-on with velocity 0 means note-off, so a real note needs at least 1.
            EXPECT_GE(e.data2, 1);
            EXPECT_LE(e.data2, 127);
            EXPECT_GE(uint16_t{e.dur}, 1);
        }
    }
}

// Composes with a fresh composer and returns a copy of the events, since the output list dies with
// the composer. The seed is set right before compose so that nothing done while filling the
// composer can shift the random sequence.
std::vector<EVENT32> compose_song(SmallSong& s, uint32_t seed) {
    CMainComposer c;
    s.fill(c);
    plat::srand(seed);
    EXPECT_EQ(c.compose(1, 0), 1) << c.error_text();
    return std::vector<EVENT32>(c.m_output.events(), c.m_output.events() + c.m_output.count());
}

// Compares the raw bytes of the events, so a difference in any field counts. The size check comes
// first and keeps memcmp within both buffers.
bool same_events(const std::vector<EVENT32>& a, const std::vector<EVENT32>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(EVENT32)) == 0;
}

}  // namespace

// The song is checked before the range. The range is inclusive, so from 100 to 100 is valid. The
// end must stay at least 100 below the largest 32 bit value: 0xFFFFFF9B passes and 0xFFFFFF9C, one
// more, is refused.
TEST(ComposerCore, PrepareValidatesTheRange) {
    struct Case {
        bool song;
        uint32_t from, thru;
        int result;
        uint16_t code;
        const char* text;
    } cases[] = {
        {false, 0, 100, 0, 101, "Null song pointer found in CComposerCore"},
        {true, 0, 0xFFFFFFFFu, 0, 103, "Invalid comp thru clocks"},
        {true, 0, 0xFFFFFF9Cu, 0, 103, "Invalid comp thru clocks"},
        {true, 101, 100, 0, 102, "Invalid comp from clocks"},
        {true, 0xFFFFFFFBu, 100, 0, 102, "Invalid comp from clocks"},
        {true, 100, 100, 1, 0, ""},
        {true, 0, 0xFFFFFF9Bu, 1, 0, ""},
    };
    SmallSong s;
    for (const Case& k : cases) {
        CComposerCore c;
        c.m_song = k.song ? s.song.get() : nullptr;
        c.m_from = k.from;
        c.m_thru = k.thru;
        EXPECT_EQ(c.prepare(), k.result) << k.from << ".." << k.thru;
        EXPECT_EQ(c.error_code(), k.code);
        EXPECT_EQ(c.error_text(), k.text);
        if (k.result) {
            // After a successful prepare the riff pointer is already set, to the composer's own
            // default riff, before any lookup has run.
            EXPECT_EQ(c.m_riff, &c.m_default_riff);
        }
    }
}

TEST(ComposerCore, LookupFailuresNameTheirCause) {
    struct Case {
        const char* what;
        // Breaks one thing in an otherwise complete setup. The lambdas capture nothing, which is
        // what lets them convert to a plain function pointer.
        void (*spoil)(SmallSong&, CComposerCore&, CCompEventList& scratch);
        uint16_t code;
        const char* text;
    } cases[] = {
        {"no chords", [](SmallSong& s, CComposerCore&, CCompEventList&) { s.song->m_chord_list.free_events(); }, 109,
         "No chords were found to use in the composition"},
        {"empty band style list",
         [](SmallSong&, CComposerCore& c, CCompEventList& scratch) { c.m_band_style_list = &scratch; }, 104,
         "Unable to find current band style event"},
        {"unknown band style",
         [](SmallSong&, CComposerCore& c, CCompEventList& scratch) {
             // An event with an id that belongs to no band style gives 105, while a list without
             // events gives 104.
             scratch.append_band_style(0, 0x7777);
             c.m_band_style_list = &scratch;
         },
         105, "Unable to get band style pointer from ID"},
        {"no musician event",
         [](SmallSong&, CComposerCore& c, CCompEventList& scratch) { c.m_musician_list = &scratch; }, 106,
         "Unable to find current musician style event"},
        {"unknown musician",
         [](SmallSong&, CComposerCore& c, CCompEventList& scratch) {
             scratch.append_musician_style(0, 0x7777);
             c.m_musician_list = &scratch;
         },
         107, "Musician style not found"},
    };
    for (const Case& k : cases) {
        // Each row gets its own song because the first one strips the chords out of it.
        SmallSong s;
        CComposerCore c;
        // The composer may keep a pointer to this list, so it has to live until the checks are
        // done.
        CCompEventList scratch;
        s.fill(c);
        ASSERT_EQ(c.prepare(), 1);
        // The damage is done after prepare has succeeded, so the failure has to come from
        // start_lookups.
        k.spoil(s, c, scratch);
        c.m_clock = 0;
        EXPECT_EQ(c.start_lookups(), 0) << k.what;
        EXPECT_EQ(c.error_code(), k.code) << k.what;
        EXPECT_EQ(c.error_text(), k.text) << k.what;
    }
}

TEST(ComposerCore, RiffAndBandStyleLookups) {
    SmallSong s;
    CComposerCore c;
    s.fill(c);
    ASSERT_EQ(c.prepare(), 1);
    // The all ones id is accepted, whereas an ordinary id that matches no riff fails with 108.
    EXPECT_EQ(c.set_current_riff(0xFFFFFFFFu), 1);
    EXPECT_EQ(c.set_current_riff(0x7777), 0);
    EXPECT_EQ(c.error_code(), 108);
    EXPECT_EQ(c.error_text(), "Riff not found");
    const RIFF& r = s.musician->grooves[0].riffs[1];
    EXPECT_EQ(c.set_current_riff(r.id), 1);
    // The composer points at the riff inside the musician and holds no copy, so the riff must
    // outlive its use here.
    EXPECT_EQ(c.m_riff, &r);

    BAND_STYLE* band = nullptr;
    // The clock is an argument here and m_clock is not set. The event found is the one in force at
    // 500, not one that starts there.
    EXPECT_EQ(c.band_style_at(&band, 500), 1);
    EXPECT_EQ(band, s.band);
    CCompEventList empty, unknown;
    unknown.append_band_style(0, 0x7777);
    c.m_band_style_list = &empty;
    EXPECT_EQ(c.band_style_at(&band, 500), 0);
    EXPECT_EQ(c.error_text(), "Unable to find a band style event at 500l clocks");
    c.m_band_style_list = &unknown;
    EXPECT_EQ(c.band_style_at(&band, 500), 0);
    EXPECT_EQ(c.error_code(), 105);
    // 30583 is 0x7777 in decimal. The code is the 105 of start_lookups, but this text also names
    // the id.
    EXPECT_EQ(c.error_text(), "Unable to get band style pointer for ID 30583l");
}

TEST(ComposerCore, LookupsFollowTheMapsAndTakeALateFirstChordAgain) {
    SmallSong s;
    s.song->m_chord_list.free_events();
    s.add_chord(240, {7, CHORD_7, 7});
    s.add_chord(960, {5, CHORD_MAJOR, 5});
    s.song->m_tempo_list.set_tempo_at(480, 100);
    // Two of the band's flags are set and a third is left out, so the checks below cover both
    // values.
    s.band->flags = BAND_FIT_TO_KEY_SIG | BAND_MAJOR_TO_DOMINANT;
    CComposerCore c;
    s.fill(c);
    ASSERT_EQ(c.prepare(), 1);
    c.m_clock = 0;
    ASSERT_EQ(c.start_lookups(), 1);
    EXPECT_EQ(c.m_chord.root, 7);  // the first chord is used before it starts
    EXPECT_EQ(c.m_bpm, 120);
    EXPECT_EQ(c.fit_to_key, 1u);
    EXPECT_EQ(c.major_to_dominant, 1u);
    EXPECT_EQ(c.minor6_to_major6, 0u);
    std::vector<std::pair<uint32_t, uint32_t>> changes;
    // The clock moves by one for each call to advance_lookups, and the clocks with a nonzero
    // change mask are noted.
    for (c.m_clock = 1; c.m_clock < 1000; ++c.m_clock) {
        ASSERT_EQ(c.advance_lookups(), 1);
        if (c.m_changes) changes.push_back({c.m_clock, c.m_changes});
    }
    // The chord at 240 is reported as a change although it was already in use from clock 0.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {240, CHANGED_CHORD}, {480, CHANGED_TEMPO}, {960, CHANGED_CHORD}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(c.m_bpm, 100);
    // A quarter of the tempo: 100 / 4.
    EXPECT_EQ(c.m_quarter_bpm, 25);
    EXPECT_EQ(c.m_chord.root, 5);

    // Going back to 300 has to undo both later changes, the chord at 960 and the tempo at 480.
    ASSERT_EQ(c.rewind_lookups(300), 1);
    EXPECT_EQ(c.m_chord.root, 7);
    EXPECT_EQ(c.m_bpm, 120);
}

TEST(ComposerCore, ScaleTypesFollowTheMusicianWeights) {
    SmallSong s;
    CComposerCore c;
    s.fill(c);
    ASSERT_EQ(c.prepare(), 1);
    ASSERT_EQ(c.start_lookups(), 1);
    std::memset(s.musician->scale_weights, 0, 11);
    // The musician's weights were changed after start_lookups, so the composer's own table has to
    // be filled from them before choosing.
    c.fill_scale_type_weights();
    plat::srand(3);
    c.set_scale_type(static_cast<uint16_t>(c.m_scale_weights.choose()));
    EXPECT_EQ(c.m_scale_type, SCALE_CHORD_TONES);  // all weights zero: chord tones
    EXPECT_EQ(c.m_scale_tone_count, 3);             // C major triad
    c.set_scale_type(SCALE_HEPTATONIC);
    EXPECT_EQ(c.m_scale_tone_count, 7);
    // There is no scale type 99. It ends up with all twelve semitones instead of failing.
    c.set_scale_type(99);
    EXPECT_EQ(c.m_scale_tone_count, 12);

    const STYLE_POOL_ENTRY pool[3] = {{10000, 0}, {20000, 1}, {32767, 2}};
    fill_random_pool();
    for (int i = 0; i < 50; ++i) EXPECT_LT(CComposerCore::pick_from_pool(pool, 3), 3);
    // An empty pool has nothing to pick, which is told by 0xFFFF. A caller must test for it before
    // using the result as an index.
    EXPECT_EQ(CComposerCore::pick_from_pool(pool, 0), 0xFFFF);
}

TEST(MainComposer, BassLineFollowsTheChordsInsideTheRange) {
    SmallSong s;
    const std::vector<EVENT32> out = compose_song(s, 1234);
    CEventList list;
    // assign gets a pointer and no length, so it depends on the copied events ending with the
    // terminator.
    list.assign(out.data());
    expect_list_invariants(list);
    int notes = 0;
    for (const EVENT32& e : out) {
        if (!is_note_on_status(e.status)) continue;
        ++notes;
        const auto& chord = chord_at(e.clocks);
        EXPECT_TRUE(allowed_classes(chord).count(e.data1 % 12))
            << "note " << int(e.data1) << " at " << e.clocks << " over root " << int(chord.root);
        EXPECT_GE(e.data1, s.musician->groove_note_low) << e.clocks;
        EXPECT_LE(e.data1, s.musician->groove_note_high) << e.clocks;
        // The song is eight measures of 480 clocks. A note may end exactly at 3840 but not later.
        EXPECT_LE(e.clocks + e.dur, 8u * 480) << "note rings past the range";
    }
    EXPECT_GE(notes, 16);  // at least two notes a measure
    // The riff marks of the stream reach the track.
    EXPECT_EQ(out.front().status, EV_RIFF);
}

TEST(MainComposer, RhythmChordsFollowTheChords) {
    SmallSong s(MUSICIAN_RHYTHM_1);
    const std::vector<EVENT32> out = compose_song(s, 99);
    CEventList list;
    list.assign(out.data());
    expect_list_invariants(list);
    int notes = 0;
    for (const EVENT32& e : out) {
        if (!is_note_on_status(e.status)) continue;
        ++notes;
        const auto& chord = chord_at(e.clocks);
        EXPECT_TRUE(allowed_classes(chord).count(e.data1 % 12))
            << "note " << int(e.data1) << " at " << e.clocks << " over root " << int(chord.root);
    }
    // That is three notes a measure over the eight measures.
    EXPECT_GE(notes, 24);
}

TEST(MainComposer, SameSeedSameSongAndAnotherSeedVaries) {
    SmallSong s;
    const auto a = compose_song(s, 77);
    // The same song object is composed twice, so equal results also show that the first run left
    // nothing behind that changes the second.
    const auto b = compose_song(s, 77);
    EXPECT_TRUE(same_events(a, b));
    bool differs = false;
    // One other seed might happen to give the same notes, so up to twelve are tried and the loop
    // stops at the first difference.
    for (uint32_t seed = 78; seed < 90 && !differs; ++seed) differs = !same_events(a, compose_song(s, seed));
    EXPECT_TRUE(differs);
}

TEST(MainComposer, FailuresOfTheFlow) {
    {
        SmallSong s;
        // The end is 480 as well, so the riff has no length. The message counts from 1, which is
        // why groove 0 and riff 1 appear as groove 1, riff 2.
        s.musician->grooves[0].riffs[1].start = 480;  // start == end
        CMainComposer c;
        s.fill(c);
        EXPECT_EQ(c.compose(1, 0), 0);
        EXPECT_EQ(c.error_code(), 111);
        const std::string name = s.musician->name;
        EXPECT_EQ(c.error_text(), "The following error occured when compiling the riff statistics for the '" + name +
                                      "' musician style\n\nError: Invalid riff clock length. (groove 1, riff 2)");
    }
    {
        SmallSong s;
        s.song->m_chord_list.free_events();
        CMainComposer c;
        s.fill(c);
        EXPECT_EQ(c.compose(1, 0), 0);
        EXPECT_EQ(c.error_code(), 109);
        EXPECT_EQ(c.m_output.count(), 0u);  // no note before the failure
    }
    {
        SmallSong s;
        CMainComposer c;
        s.fill(c);
        c.m_thru = 0xFFFFFFFFu;  // never set: refused rather than composing the whole clock space
        EXPECT_EQ(c.compose(1, 0), 0);
        EXPECT_EQ(c.error_code(), 103);
    }
}

TEST(MainComposer, NoMusicianComposesNothing) {
    SmallSong s;
    s.musicians.free_events();
    CMainComposer c;
    s.fill(c);
    // With 1 as the second argument an empty musician list is a success, though start_lookups
    // alone reports 106 for it. At most one event may come out.
    EXPECT_EQ(c.compose(1, 1), 1);
    EXPECT_LE(c.m_output.count(), 1u);
}

TEST(MainComposer, EmptyGroovePoolPlaysTheSilentDefaultRiff) {
    SmallSong s;
    // Without a groove there is no riff to choose, so the run has to succeed on the default riff
    // and give no note-on.
    s.musician->grooves.clear();
    CMainComposer c;
    s.fill(c);
    ASSERT_EQ(c.compose(1, 0), 1) << c.error_text();
    for (uint32_t i = 0; i < c.m_output.count(); ++i) EXPECT_FALSE(is_note_on_status(c.m_output[i].status));
}

TEST(MainComposer, RealignMarksCountMeasuresFromTheRangeStart) {
    SmallSong s;
    CMainComposer c;
    s.fill(c);
    c.m_realign_measures = 2;
    struct Case {
        uint32_t from;
        std::vector<uint32_t> marks;
    } cases[] = {{0, {960, 1920, 2880}}, {240, {1200, 2160, 3120}}};
    // Two measures are 960 clocks, counted from the start of the range and not from clock 0: 240
    // gives 1200, 2160 and 3120. Neither the start itself nor the end at 3840 gets a mark.
    for (const Case& k : cases) {
        c.build_realign_marks(k.from, 8 * 480);
        std::vector<uint32_t> got;
        for (uint32_t i = 0; i < c.m_realign_marks.count(); ++i)
            if (c.m_realign_marks[i].status == EV_RIFF) got.push_back(c.m_realign_marks[i].clocks);
        EXPECT_EQ(got, k.marks) << "from " << k.from;
    }
    // Measure marks are turned off so that the marks come from the chords alone. The fixture
    // changes chord every 480 clocks, and again the start and the end are left out.
    c.m_realign_measures = 0;
    c.m_realign_on_chords = 1;
    c.build_realign_marks(0, 4 * 480);
    std::vector<uint32_t> got;
    for (uint32_t i = 0; i < c.m_realign_marks.count(); ++i)
        if (c.m_realign_marks[i].status == EV_RIFF) got.push_back(c.m_realign_marks[i].clocks);
    EXPECT_EQ(got, (std::vector<uint32_t>{480, 960, 1440}));
}

TEST(MainComposer, FinishWritesTheBendRangeWhereNotesBend) {
    CMainComposer c;
    c.m_from = 0;
    CEventList list;
    EVENT32 ev{};
    make_note_on(ev, 0, 0, 60, 100, 100);
    list.append(ev);
    // Two bends on different channels: channel 0 also carries the note, channel 3 has nothing but
    // the bend.
    make_pitch_bend(ev, 0, 10, 9000);
    list.append(ev);
    make_pitch_bend(ev, 3, 20, 9000);
    list.append(ev);
    c.m_channel_count = 1;
    {
        // finish changes the list it is given, so this case works on a copy and the original stays
        // intact for the second one.
        CEventList copy;
        copy.assign(list.events());
        ASSERT_EQ(c.finish(copy), 1);
        // Stops the test before the fixed indexes below could reach past the end.
        ASSERT_GE(copy.count(), 4u);
        EXPECT_TRUE(is_bend_range_rpn(&copy[0], 0));
        EXPECT_EQ(copy[0].data1, 101);
        EXPECT_EQ(copy[2].data1, 6);
        // Controller 6 is the data entry of the range message, so the bend range is 12 semitones.
        EXPECT_EQ(copy[2].data2, 12);
        int channel3 = 0;
        for (uint32_t i = 0; i < copy.count(); ++i)
            if (status_has_channel(copy[i].status) && (copy[i].status & 0x0F) == 3) ++channel3;
        EXPECT_EQ(channel3, 1);  // one riff channel: kept, and no range message for it
    }
    // With two riff channels the event on channel 3 is removed, where a single one left it in
    // place.
    c.m_channel_count = 2;
    ASSERT_EQ(c.finish(list), 1);
    for (uint32_t i = 0; i < list.count(); ++i)
        EXPECT_FALSE(status_has_channel(list[i].status) && (list[i].status & 0x0F) == 3);
}

TEST(MainComposer, RealignEveryMeasureStartsAFreshRiffPiece) {
    SmallSong s;
    s.song->m_isr_song->realign_measures = 1;
    // A riff of two measures would otherwise run on over the barline.
    for (RIFF& r : s.musician->grooves[0].riffs) {
        // The end of the riff and the clock of its last event are moved together so that they
        // still agree on its length.
        r.events[r.events.count() - 1].clocks = 960;
        r.end = 960;
    }
    CMainComposer c;
    s.fill(c);
    plat::srand(4);
    ASSERT_EQ(c.compose(1, 0), 1) << c.error_text();
    std::vector<uint32_t> marks;
    for (uint32_t i = 0; i < c.m_output.count(); ++i)
        if (c.m_output[i].status == EV_RIFF) marks.push_back(c.m_output[i].clocks);
    // Eight pieces, one a measure. A riff of 960 clocks running to its end would give marks only
    // every second measure.
    EXPECT_EQ(marks, (std::vector<uint32_t>{0, 480, 960, 1440, 1920, 2400, 2880, 3360}));
}

TEST(MainComposer, LeadInsOverlapThePreviousPieceUnlessPlayedOnce) {
    struct Case {
        uint8_t flags3;
        std::vector<std::pair<uint8_t, uint32_t>> stream;  // status kind and clock
    } cases[] = {
        // The second piece's lead-in (riff clocks 0-119) starts at 360 and removes the
        // first piece's note at 420.
        {0,
         {{EV_RIFF, 0}, {EV_NOTE_ON, 0}, {EV_NOTE_ON, 240}, {EV_LEADIN_START, 360}, {EV_NOTE_ON, 360}, {EV_RIFF, 480},
          {EV_NOTE_ON, 480}, {EV_NOTE_ON, 720}, {EV_NOTE_ON, 900}}},
        {RIFF_F3_LEADIN_ONCE,
         {{EV_RIFF, 0}, {EV_NOTE_ON, 0}, {EV_NOTE_ON, 240}, {EV_NOTE_ON, 420}, {EV_RIFF, 480}, {EV_NOTE_ON, 480},
          {EV_NOTE_ON, 720}, {EV_NOTE_ON, 900}}},
    };
    for (const Case& k : cases) {
        SmallSong s;
        for (RIFF& r : s.musician->grooves[0].riffs) {
            // Riff clock 120 is the start and lands on the piece's first clock, so the notes at
            // 120, 360 and 540 come out at 0, 240 and 420, and 480 later in the second piece. The
            // lead-in note at riff clock 0 comes 120 before its piece, at 360.
            mc::load_riff(r, {mc::note(0, 36, 60), mc::note(120, 40, 60), mc::note(360, 43, 60), mc::note(540, 45, 50)},
                          600, COMPILE_KIND_FIXUP);
            r.start = 120;
            r.leadin_start = 0;
            r.leadin_length = 120;
            r.flags3 = k.flags3;
        }
        CMainComposer c;
        // 960 clocks hold two pieces of 480. The first piece's lead-in would fall before clock 0
        // and does not appear.
        s.fill(c, 0, 959);
        // These are the steps the stream needs, done by hand in this order: the range and default
        // riff, then the style pools to choose from, then the realign marks.
        ASSERT_EQ(c.prepare(), 1);
        s.song->build_style_pools();
        c.build_realign_marks(0, 960);
        ASSERT_EQ(c.build_riff_stream(), 1) << c.error_text();
        std::vector<std::pair<uint8_t, uint32_t>> got;
        for (uint32_t i = 0; i < c.m_riff_stream.count(); ++i) {
            const EVENT32& e = c.m_riff_stream[i];
            if (e.status == EV_END_OF_TRACK) continue;
            got.push_back({status_kind(e.status), e.clocks});
            // The lead-in note must carry the non groove flag, which sets it apart from the notes
            // of the riff's main part.
            if (e.status == EV_NOTE_ON && e.clocks == 360 && !k.flags3) {
                EXPECT_TRUE(e.flags & EVF_NON_GROOVE);
            }
        }
        EXPECT_EQ(got, k.stream) << "flags3 " << int(k.flags3);
    }
}

TEST(MainComposer, ANoteJustBeforeAChordChangeTakesTheNewChord) {
    SmallSong s;
    // Roots on the downbeat and 100 ms (24 clocks at 120 bpm) before the next measure.
    for (RIFF& r : s.musician->grooves[0].riffs)
        mc::load_riff(r, {mc::note(0, 36, 200), mc::note(456, 36, 20)}, 480, COMPILE_KIND_FIXUP);
    const auto out = compose_song(s, 8);
    std::vector<std::pair<uint32_t, int>> roots;
    // The limit lies just before the fourth measure, so its anticipation at 1416 is the last root
    // seen: 7, for the chord that starts at 1440.
    for (const EVENT32& e : out)
        if (is_note_on_status(e.status) && e.clocks < 1440) roots.push_back({e.clocks, e.data1 % 12});
    // C, then A minor anticipated at 456 and kept at 480, then F anticipated at 936.
    const std::vector<std::pair<uint32_t, int>> expected = {{0, 0}, {456, 9}, {480, 9}, {936, 5}, {960, 5}, {1416, 7}};
    EXPECT_EQ(roots, expected);
}
