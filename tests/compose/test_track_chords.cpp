#include "core/base/settings_values.h"
#include "core/compose/CTrackChordRecognition.h"
#include "core/compose/create_chords_command.h"
#include "core/compose/track_chord_sources.h"
#include "core/midi/style_patches.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::string chord_name(const EVENT32& ev) {
    std::string name = flat_root_names[ev.data1 % 12];
    name += chord_type_table[valid_chord_type(ev.data2)].suffix;
    if (chord_bass(ev) != ev.data1) name += std::string("/") + flat_root_names[chord_bass(ev) % 12];
    return std::to_string(ev.clocks) + " " + name;
}

std::vector<std::string> chords_of(const CEventList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status == EV_CHORD) out.push_back(chord_name(list[i]));
    return out;
}
using Names = std::vector<std::string>;

EVENT32 note(uint32_t clock, int n, uint16_t dur, uint8_t channel = 0) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = static_cast<uint8_t>(0x90 | channel);
    ev.data1 = static_cast<uint8_t>(n);
    ev.data2 = 100;
    ev.dur = dur;
    return ev;
}
EVENT32 pedal(uint32_t clock, bool down) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = 0xB0;
    ev.data1 = 64;
    ev.data2 = down ? 127 : 0;
    return ev;
}

class TrackChordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        m_tempo.set_tempo_at(0, 120);
        m_time_sigs.set_hold(false);
        m_time_sigs.append_time_sig(0, 4, 4);
        m_rec.m_tempo_map = &m_tempo;
        m_rec.m_time_sigs = &m_time_sigs;
    }
    // Events in any order; stable by clock so pedal events keep their place.
    void source(std::vector<EVENT32> events) {
        std::stable_sort(events.begin(), events.end(),
                         [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
        m_rec.m_chord_notes.free_events();
        for (const EVENT32& ev : events) m_rec.m_chord_notes.append(ev);
    }
    static void triad(std::vector<EVENT32>& out, uint32_t clock, std::initializer_list<int> notes, uint16_t dur) {
        for (int n : notes) out.push_back(note(clock, n, dur));
    }
    Names run(uint32_t from = 0, uint32_t end = 100000) {
        EXPECT_EQ(m_rec.create_chords(from, end), 1);
        return chords_of(m_rec.m_chords);
    }

    CTempoEventList m_tempo;
    CTimeSigEventList m_time_sigs;
    CTrackChordRecognition m_rec;
};

TEST_F(TrackChordsTest, RolledTriadThenAddedSeventhChangesTheChordInPlace) {
    std::vector<EVENT32> ev = {note(0, 60, 460), note(10, 64, 450), note(20, 67, 440)};
    source(ev);
    EXPECT_EQ(run(), (Names{"0 C"}));
    ev.push_back(note(120, 70, 340));
    source(ev);
    EXPECT_EQ(run(), (Names{"0 C7"}));
}

TEST_F(TrackChordsTest, ChangesNearANewGroupAreDroppedAndLateOnesAreNewChords) {
    // A long C triad; a short Bb comes and goes; then a D starts a new group.
    auto build = [](uint32_t bb_clock) {
        return std::vector<EVENT32>{note(0, 60, 2000), note(0, 64, 2000), note(0, 67, 2000), note(bb_clock, 70, 50),
                                    note(1200, 62, 400)};
    };
    source(build(1100));  // C7 at 1100 lies 100 clocks (417 ms) before the next group
    EXPECT_EQ(run(), (Names{"0 C", "1200 Cadd9"}));
    source(build(900));  // 300 clocks before it, and 3750 ms after the chord began
    EXPECT_EQ(run(), (Names{"0 C", "900 C7", "1200 Cadd9"}));
}

TEST_F(TrackChordsTest, GraceNoteIsIgnored) {
    // D# (100 clocks, 417 ms) with E a semitone above 10 clocks later, outlasting it.
    source({note(0, 63, 100), note(10, 60, 400), note(10, 64, 400), note(10, 67, 400)});
    EXPECT_EQ(run(), (Names{"0 C"}));
    // Long enough (833 ms) not to be a grace note: it colours the chord.
    source({note(0, 63, 200), note(10, 60, 400), note(10, 64, 400), note(10, 67, 400)});
    const Names coloured = run();
    ASSERT_EQ(coloured.size(), 1u);
    EXPECT_NE(coloured[0], "0 C");
}

TEST_F(TrackChordsTest, SustainPedalKeepsNotesSounding) {
    std::vector<EVENT32> ev = {note(0, 60, 60), note(0, 64, 60), note(0, 67, 60), note(240, 69, 100)};
    source(ev);
    EXPECT_EQ(run(), (Names{"0 C"}));  // the A sounds alone
    ev.insert(ev.begin(), pedal(0, true));
    ev.push_back(pedal(480, false));
    source(ev);
    EXPECT_EQ(run(), (Names{"0 C6"}));
}

TEST_F(TrackChordsTest, RepeatedChordsAndSnapping) {
    std::vector<EVENT32> ev;
    triad(ev, 0, {60, 64, 67}, 400);
    triad(ev, 505, {60, 64, 67}, 400);     // 25 after the measure: snaps back
    triad(ev, 991, {67, 71, 74}, 400);     // 31 after the measure: snaps forward
    triad(ev, 1440 + 95, {60, 64, 67}, 300);  // 95: to 120 (35 past 60)
    source(ev);
    EXPECT_EQ(run(), (Names{"0 C", "1020 G", "1560 C"}));
    m_rec.m_keep_repeated = 1;
    EXPECT_EQ(run(), (Names{"0 C", "480 C", "1020 G", "1560 C"}));
    EXPECT_EQ(run(960), (Names{"1020 G", "1560 C"}));
}

// A piano striking a chord on every beat is named as the same chord held for the bar:
// all the notes of each strike count, not the first three read, even though the next
// strike comes sooner than a new chord may follow a change.
TEST_F(TrackChordsTest, AChordStruckOnEveryBeatIsNamedAsWhenHeld) {
    struct Case {
        std::vector<int> notes;   // in the order the track holds them
        const char* chord;
    };
    const Case cases[] = {
        {{57, 60, 62, 53}, "0 F6"},    // F3 A3 C4 D4: its first three read "Amsus4"
        {{57, 60, 50, 65}, "0 Dm7"},   // D3 A3 C4 F4: its first three read "Am/D"
        {{62, 65, 69, 72}, "0 Dm7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        std::vector<EVENT32> held, struck;
        for (int n : c.notes) held.push_back(note(0, n, 470));
        for (uint32_t beat = 0; beat < 8; ++beat)
            for (int n : c.notes) struck.push_back(note(beat * 120, n, 108));
        source(held);
        EXPECT_EQ(run(), (Names{c.chord}));
        source(struck);
        EXPECT_EQ(run(), (Names{c.chord}));
        m_rec.m_keep_repeated = 1;
        const Names every_beat = run();
        m_rec.m_keep_repeated = 0;
        ASSERT_EQ(every_beat.size(), 8u);
        EXPECT_EQ(every_beat[7], std::string("840") + (c.chord + 1));
    }
}

TEST_F(TrackChordsTest, NotesRequiredAndRootMethods) {
    source({note(0, 64, 400), note(0, 67, 400), note(0, 72, 400)});  // E G C
    EXPECT_EQ(run(), (Names{"0 C/E"}));
    m_rec.m_root_method = ROOT_GUESSED;
    EXPECT_EQ(run(), (Names{"0 C"}));
    m_rec.m_notes_required = 4;
    EXPECT_EQ(run(), Names{});
}

TEST_F(TrackChordsTest, BassTrackGivesTheBassWithinThirtyClocks) {
    m_rec.m_root_method = ROOT_FROM_BASS_TRACK;
    source({note(0, 64, 400), note(0, 67, 400), note(0, 71, 400)});  // E G B
    m_rec.m_bass_notes.append(note(29, 48, 400));
    EXPECT_EQ(run(), (Names{"0 Cmaj7"}));
    m_rec.m_bass_notes.free_events();
    m_rec.m_bass_notes.append(note(30, 48, 400));
    EXPECT_EQ(run(), (Names{"0 Em"}));
}

TEST_F(TrackChordsTest, Errors) {
    EXPECT_EQ(m_rec.create_chords(0, 1000), 0);
    EXPECT_EQ(m_rec.m_error, TRACK_CHORDS_NO_CHORD_NOTES);
    source({note(0, 60, 100), note(0, 64, 100), note(0, 67, 100)});
    m_rec.m_root_method = ROOT_FROM_BASS_TRACK;
    EXPECT_EQ(m_rec.create_chords(0, 1000), 0);
    EXPECT_EQ(m_rec.m_error, TRACK_CHORDS_NO_BASS_NOTES);
    EXPECT_TRUE(m_rec.m_chords.is_empty());
    m_rec.m_root_method = ROOT_FROM_LOWEST_NOTE;
    EXPECT_EQ(run(), (Names{"0 C"}));
    EXPECT_EQ(m_rec.m_error, TRACK_CHORDS_OK);
    EXPECT_EQ(std::string(create_chords_error_text(7)), "Unknown CTrackChordRecognition error");
}

TEST_F(TrackChordsTest, MoreNotesThanTheTableHolds) {
    std::vector<EVENT32> ev;
    for (int i = 0; i < 300; ++i) ev.push_back(note(uint32_t(i), (i % 3 == 0) ? 60 : (i % 3 == 1 ? 64 : 67), 2000));
    source(ev);
    const Names got = run();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "0 C");
    EXPECT_EQ(m_rec.m_sounding_count, 255);
}

// A small song: left hand on track 1, right hand on track 2, bass on track 3.
class SongChordsTest : public ::testing::Test {
protected:
    void SetUp() override { g_settings_values = SETTINGS_VALUES{}; }
    static void put(CSong& song, uint32_t id, std::initializer_list<EVENT32> events) {
        CEventList& list = song.find_track_by_id(id)->m_event_list;
        for (const EVENT32& ev : events) list.append(ev);
    }
    static void build(CSong& song) {
        put(song, 1, {note(0, 60, 460), note(480, 65, 460), note(960, 67, 460), note(1440, 57, 460)});
        put(song, 2, {note(0, 64, 460), note(0, 67, 460), note(2, 96, 100), note(480, 69, 460), note(480, 72, 460),
                      note(960, 71, 460), note(960, 74, 460), note(1440, 60, 460), note(1440, 64, 460)});
        put(song, 3, {note(0, 40, 460), note(480, 41, 460), note(960, 43, 460), note(1440, 45, 460)});
    }
};

TEST_F(SongChordsTest, ChordsFromTwoHandsAndABassTrack) {
    CSong song;
    build(song);
    CREATE_CHORDS_SETTINGS settings;
    settings.from = 0;
    settings.thru = 1919;
    settings.chord_track_ids = {1, 2};
    settings.chord_high = 84;  // leaves out the high melody note
    settings.root_method = 0;

    CTrackChordRecognition rec;
    load_track_chord_sources(song, settings, rec);
    ASSERT_EQ(rec.create_chords(settings.from, settings.thru + 1), 1);
    EXPECT_EQ(chords_of(rec.m_chords), (Names{"0 C", "480 F", "960 G", "1440 Am"}));

    settings.from = 480;
    load_track_chord_sources(song, settings, rec);
    ASSERT_EQ(rec.create_chords(settings.from, settings.thru + 1), 1);
    EXPECT_EQ(chords_of(rec.m_chords), (Names{"480 F", "960 G", "1440 Am"}));

    // The bass track's E under the first chord makes it C/E.
    settings.from = 0;
    settings.root_method = 2;
    settings.bass_track_id = 3;
    settings.bass_high = 47;
    load_track_chord_sources(song, settings, rec);
    ASSERT_EQ(rec.create_chords(settings.from, settings.thru + 1), 1);
    EXPECT_EQ(chords_of(rec.m_chords), (Names{"0 C/E", "480 F", "960 G", "1440 Am"}));

    // A bass range that holds none of the bass notes is the bass error.
    settings.bass_low = 100;
    load_track_chord_sources(song, settings, rec);
    EXPECT_EQ(rec.create_chords(settings.from, settings.thru + 1), 0);
    EXPECT_EQ(rec.m_error, TRACK_CHORDS_NO_BASS_NOTES);
}

TEST_F(SongChordsTest, WorkingSettingsFollowTheSelection) {
    CSong song;
    build(song);
    song.m_create_chords_settings->root_method = 2;
    song.m_create_chords_settings->chord_track_ids = {9};
    // Nothing selected: the whole song, the stored tracks.
    CREATE_CHORDS_SETTINGS working = prepare_create_chords_settings(song);
    EXPECT_EQ(working.from, 0u);
    EXPECT_EQ(working.thru, 1899u);   // the end of the last notes, past the last event's start
    EXPECT_EQ(working.thru, create_chords_last_clock(song));
    EXPECT_EQ(working.chord_track_ids, (std::vector<uint32_t>{9}));
    EXPECT_EQ(working.root_method, 2);

    // Selected tracks without a bass track: a stored bass method becomes the guess.
    song.set_selection(480, 960, false, nullptr);
    song.find_track_by_id(1)->m_selected = 1;
    song.find_track_by_id(2)->m_selected = 1;
    working = prepare_create_chords_settings(song);
    EXPECT_EQ(working.from, 480u);
    EXPECT_EQ(working.thru, 959u);
    EXPECT_EQ(working.chord_track_ids, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(working.root_method, 1);

    // The first selected bass track becomes the bass track.
    g_style_patch_table.allocate();
    STYLE_PATCH& bass = g_style_patch_table.records[g_style_patch_table.count++];
    bass = STYLE_PATCH{};
    std::strncpy(bass.name, "Slap Bass", sizeof bass.name - 1);
    bass.instrument_type = 3;
    CSongTrack* t3 = song.find_track_by_id(3);
    t3->m_kind = TRACK_KIND_MIDI;
    t3->m_style_patch_name = "Slap Bass";
    t3->m_selected = 1;
    working = prepare_create_chords_settings(song);
    g_style_patch_table.release();
    EXPECT_EQ(working.chord_track_ids, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(working.bass_track_id, 3u);
    EXPECT_EQ(working.root_method, 2);
}

TEST_F(SongChordsTest, PastedChordsReplaceTheRangeAndKeepTheProgression) {
    CSong song;
    for (uint32_t clock : {0u, 480u, 960u, 1440u}) song.m_chord_list.append_event(clock, EV_CHORD, 2, 1, 2);
    const uint8_t record[PROGRESSION_RECORD_SIZE] = {};
    for (uint32_t clock : {0u, 960u, 1920u}) song.m_progression_style_list.add_style(clock, record, false);

    CChordEventList made;
    made.append_event(480, EV_CHORD, 5, 0, 5);
    made.append_event(960, EV_CHORD, 7, 0, 7);
    EXPECT_TRUE(paste_created_chords(song, made, 480, 1439));
    EXPECT_EQ(chords_of(song.m_chord_list), (Names{"0 Dm", "480 F", "960 G", "1440 Dm"}));
    const CEventList& items = song.m_progression_style_list.items();
    std::vector<int> keep;
    for (uint32_t i = 0; i < items.count(); ++i)
        if (items[i].status == EV_MEASURE_ITEM) keep.push_back(items[i].flags & 0x01);
    EXPECT_EQ(keep, (std::vector<int>{1, 1, 0}));

    CSong bare;
    EXPECT_FALSE(paste_created_chords(bare, made, 0, 2000));
    EXPECT_EQ(chords_of(bare.m_chord_list), (Names{"480 F", "960 G"}));
}

}  // namespace

