/*
 * Places band styles into a song and checks how their musicians are matched to tracks: reuse by
 * patch and role, creation on blank rows, channel choice, track modes, tempo and row order. The
 * fixture registers style patches on several device ports, then a test builds musicians and
 * tracks, runs one placement or assignment call and follows the musician's track_id to the
 * resulting track. Patches and tool hooks are global while the song is a member, so two tests can
 * run fresh songs of their own against the same patches. Message boxes and dialogs are answered by
 * recorders and hooks, which have to be in place before the call under test.
 */
#include "song_fixture.h"

#include "common/test_support.h"
#include "core/midi/style_patch_lookups.h"
#include "core/song/CSong.h"
#include "core/song/song_undo_hook.h"
#include "core/styles/style_item_defaults.h"
#include "core/song/style_tool_hooks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Global because the undo hook's lambda captures nothing and needs somewhere to record. It
// outlives a test, so the test that reads it clears it first.
std::vector<std::string> g_undo_names;

// A musician by place: adding musicians moves the records.
struct MRef {
    // Kept as a pointer and not looked up again, so the band style itself must stay at its address
    // for as long as the reference is used.
    BAND_STYLE* band;
    std::size_t index;
    // The index is resolved on each access, so the reference survives later add_musician calls. A
    // plain pointer or reference taken from it does not, and should be taken only once the last
    // musician has been added.
    MUSICIAN_STYLE* operator->() const { return &band->musicians[index]; }
    MUSICIAN_STYLE& operator*() const { return band->musicians[index]; }
};

class BandPlacement : public test::SongFixture {
protected:
    void SetUp() override {
        SongFixture::SetUp();
        // The hooks are global, so each test starts from an empty set and installs just the ones
        // it needs.
        g_style_tool_hooks = STYLE_TOOL_HOOKS{};
        // A second and third device port: bass and drums on port 1, strings on port 2.
        add_style_patch("Finger Bass", 0, 3, 1, {0, 1}, 5, 33);
        // The settings of this patch all differ from one another, so that a field copied to the
        // wrong place on the new track shows up in the test that compares them.
        patch("Finger Bass").is_bass_player = 1;
        patch("Finger Bass").level = 100;
        patch("Finger Bass").velocity = -5;
        patch("Finger Bass").pan = 20;
        patch("Finger Bass").reverb = 30;
        patch("Finger Bass").chorus = 40;
        add_style_patch("Pick Bass", 0, 3, 1, {2});
        // A second bass patch lets a bass track exist whose patch name does not match a Finger
        // Bass musician, so the single bass track rule is what joins them, not the patch match.
        patch("Pick Bass").is_bass_player = 1;
        add_style_patch("Strings", 0, 0, 2, {4, 5}, 0, 48);
        add_style_patch("Kit 9 15", 1, 0, 1, {9, 15});
        // Channel 6 is the only one allowed here, so a single other track on port 3 is enough to
        // use the patch up.
        add_style_patch("Full Organ", 0, 0, 3, {6});
        ASSERT_EQ(song.add_band_styles(1), 0);
    }
    void TearDown() override {
        // Hooks installed by the tests capture locals by reference. They must be dropped before
        // another test could call them, when those locals are gone.
        g_style_tool_hooks = STYLE_TOOL_HOOKS{};
        g_song_add_undo_item = nullptr;
        SongFixture::TearDown();
    }

    // The lookup result is dereferenced unchecked, so the name must already have been added to the
    // table.
    static STYLE_PATCH& patch(const char* name) { return *find_style_patch(name, g_style_patch_table, 0); }

    // Refers straight into the store, so fetch it again after adding band styles rather than
    // holding on to it.
    BAND_STYLE& band(int i = 0) { return song.m_isr_song->band_styles[static_cast<std::size_t>(i)]; }

    MRef add_musician(BAND_STYLE& b, const char* name, const char* style_patch, uint8_t composer,
                                 uint8_t musician_type) {
        // A position of -1 appends, which is why the new record is then read from the back. The
        // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_EQ(song.add_musicians(&b, 1, musician_type, -1), 0);
        MUSICIAN_STYLE& m = b.musicians.back();
        set_style_text(m.name, name);
        set_style_text(m.style_patch, style_patch);
        m.composer_type = composer;
        m.musician_type = musician_type;
        // The index is taken after the append, so it is count - 1: the third musician added gets
        // index 2.
        return MRef{&b, static_cast<std::size_t>(b.musician_count() - 1)};
    }

    // A style track at the next blank row.
    CSongTrack& add_style_track(const char* name, const char* style_patch, uint8_t composer = TRACK_NO_TYPE,
                                uint8_t musician_type = TRACK_NO_TYPE) {
        // Blank rows are taken from the top, so consecutive calls fill consecutive rows in an
        // otherwise empty song. Port and channel are left alone; a test that depends on them sets
        // them on the returned track.
        for (int i = 0; i < song.m_tracks.get_size(); ++i) {
            CSongTrack* t = song.m_tracks.get_at(i);
            if (!t->is_blank()) continue;
            t->m_kind = TRACK_KIND_STYLE;
            t->m_name = name;
            t->m_style_patch_name = style_patch;
            t->m_composer_type = composer;
            t->m_musician_type = musician_type;
            return *t;
        }
        // Records the failure but still returns row 0, so the caller has a valid reference and the
        // test can run on to its end.
        ADD_FAILURE() << "no blank track";
        return *song.m_tracks.get_at(0);
    }

    // A null result is how the tests see that a musician was left without a track.
    CSongTrack* track_of(const MUSICIAN_STYLE& m) { return song.find_track_by_id(m.track_id); }
    CSongTrack* track_of(const MRef& m) { return song.find_track_by_id(m->track_id); }

    static LOAD_BAND_STYLE_OPTIONS options(uint32_t measure, bool tempo = false) {
        // The three trailing ones switch on the remaining options, among them keeping track
        // references and the melody player. A test that wants one off changes the returned copy.
        return LOAD_BAND_STYLE_OPTIONS{measure, tempo ? 1u : 0u, 1, 1, 1};
    }

    // The song always owns exactly 256 distinct tracks with distinct ids.
    void expect_track_invariant() {
        // The size alone would not catch a sort that loses one track and lists another twice. The
        // sets would, since a repeated record or id makes them smaller than 256.
        ASSERT_EQ(song.m_tracks.get_size(), SONG_TRACK_COUNT);
        std::set<const CSongTrack*> records;
        std::set<uint32_t> ids;
        for (int i = 0; i < SONG_TRACK_COUNT; ++i) {
            records.insert(song.m_tracks.get_at(i));
            ids.insert(song.m_tracks.get_at(i)->m_id);
        }
        EXPECT_EQ(records.size(), 256u);
        EXPECT_EQ(ids.size(), 256u);
    }

    std::vector<uint32_t> band_style_events() {
        std::vector<uint32_t> out;
        // The list also holds other events such as End Of Track, so only band style events are
        // counted. Their clocks come back in list order, which lets a test check position and
        // order together.
        for (uint32_t i = 0; i < song.m_band_style_list.count(); ++i)
            if (song.m_band_style_list[i].status == EV_BAND_STYLE) out.push_back(song.m_band_style_list[i].clocks);
        return out;
    }

    CSong song;
};

// Starts from a song without style tracks, so each track found here was created by the placement.
// The two pianos share a patch and get channels 0 and 1, as the first one uses up the lower. The
// bass also gets channel 0 without a clash, because it sits on port 1 and the pianos on port 0.
TEST_F(BandPlacement, PlacingCreatesStyleTracksSetUpFromTheirPatches) {
    test::BoxRecorder boxes;
    MRef drums = add_musician(band(), "Drums", "Kit 9 15", COMPOSER_DRUMS, MUSICIAN_DRUMMER);
    MRef bass = add_musician(band(), "Bass", "Finger Bass", COMPOSER_BASS, MUSICIAN_BASS);
    MRef piano1 = add_musician(band(), "Piano", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    MRef piano2 = add_musician(band(), "Piano 2", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_2);
    MRef strings = add_musician(band(), "Strings", "Strings", COMPOSER_MELODY, MUSICIAN_MELODY);
    MRef fills = add_musician(band(), "Fills", "Kit 9 15", COMPOSER_DRUM_FILL, MUSICIAN_DRUMMER);
    // Counts calls of the title hook: one placement has to refresh the title exactly once, however
    // many musicians it places.
    int title_updates = 0;
    g_style_tool_hooks.update_title = [&] { ++title_updates; };

    song.place_band_style(0, &band(), options(0));

    ASSERT_EQ(band_style_events(), std::vector<uint32_t>{0});
    EXPECT_EQ(event_id(song.m_band_style_list[0]), band().id);
    // Raw musician pointers are fine here because no musician is added after the table is built.
    struct Expect {
        MUSICIAN_STYLE* m;
        uint8_t port, channel;
    };
    for (const Expect& e : {Expect{&*drums, 1, 9}, Expect{&*bass, 1, 0}, Expect{&*piano1, 0, 0},
                            Expect{&*piano2, 0, 1}, Expect{&*strings, 2, 4}}) {
        SCOPED_TRACE(e.m->name);
        CSongTrack* t = track_of(*e.m);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->is_style_track());
        EXPECT_EQ(t->m_name, e.m->name);
        EXPECT_EQ(t->m_style_patch_name, e.m->style_patch);
        EXPECT_EQ(t->m_composer_type, e.m->composer_type);
        EXPECT_EQ(t->m_musician_type, e.m->musician_type);
        EXPECT_EQ(t->m_port, e.port);
        EXPECT_EQ(t->m_channel, e.channel);
        EXPECT_EQ(e.m->track_mode, TRACK_MODE_COMPOSE);
    }
    CSongTrack* b = track_of(bass);
    EXPECT_EQ(b->m_bank, 5);
    EXPECT_EQ(b->m_patch, 33);
    EXPECT_EQ(b->m_level, 100);
    EXPECT_EQ(b->m_velocity_offset, -5);
    EXPECT_EQ(b->m_pan, 20);
    EXPECT_EQ(b->m_reverb, 30);
    EXPECT_EQ(b->m_chorus, 40);
    EXPECT_EQ(fills->track_id, 0u) << "the drum-fill musician plays the Drum Fills track";
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(title_updates, 1);

    // Non-drum style tracks first, one blank, the drum track, then the blank rest.
    std::vector<std::string> names;
    // Drums was the first musician added but ends at row 5, behind the four other style tracks and
    // the blank at row 4.
    for (int i = 0; i < 6; ++i) names.push_back(song.m_tracks.get_at(i)->m_name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bass", "Piano", "Piano 2", "Strings", "", "Drums"}));
    expect_track_invariant();
}

// Sets drum and other patches side by side. The kit allows 9 and 15, and the new drum track takes
// 9 although Other Kit is already there. The organ patch allows only 6, which Organ holds on the
// same port, so Organ 2 still gets a track but one without a channel, and a single message names
// the musician.
TEST_F(BandPlacement, ChannelsOfNewTracks) {
    // A drum patch takes its lowest allowed channel even when that one is in use.
    CSongTrack& other_kit = add_style_track("Other Kit", "Kit 9 15", TRACK_NO_TYPE, MUSICIAN_DRUMMER);
    other_kit.m_port = 1;
    other_kit.m_channel = 9;
    CSongTrack& organ = add_style_track("Organ", "Full Organ");
    organ.m_port = 3;
    organ.m_channel = 6;
    MRef drums = add_musician(band(), "Drums", "Kit 9 15", COMPOSER_DRUMS, MUSICIAN_PERCUSSIONIST);
    MRef organ2 = add_musician(band(), "Organ 2", "Full Organ", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_3);
    organ.m_composer_type = COMPOSER_MELODY;  // a different role: not reused

    test::BoxRecorder boxes;
    song.assign_musicians_to_tracks(&band(), 0, nullptr, false, 0);

    ASSERT_NE(track_of(drums), nullptr);
    EXPECT_EQ(track_of(drums)->m_channel, 9);
    ASSERT_NE(track_of(organ2), nullptr);
    EXPECT_NE(track_of(organ2), &organ);
    EXPECT_EQ(track_of(organ2)->m_channel, TRACK_NO_CHANNEL);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Could not find open channel for musician: Organ 2");
}

TEST_F(BandPlacement, ExistingTracksAreReusedByPatchAndRole) {
    // The patch name differs from the musician's only in case, so a match here shows that patch
    // names are compared without regard to case.
    CSongTrack& piano = add_style_track("Keys", "grand piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    CSongTrack& voice = add_style_track("Keys voice", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_2);
    piano.m_linked_track_ids[0] = voice.m_id;  // a voice track of Keys is never a musician's own
    // Neither drum track has a composer or musician type. An unset role does not stop a track from
    // being reused, unlike a role that differs.
    CSongTrack& kit = add_style_track("Kit", "Standard Drum Kit");
    CSongTrack& open_hat = add_style_track("open hi hat", "Standard Drum Kit");
    MRef p1 = add_musician(band(), "Piano", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    MRef p2 = add_musician(band(), "Piano 2", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_2);
    // Closed Hi Hat is added before Drummer and shares the patch of Kit, yet it must leave Kit
    // alone and get a track of its own, so that Drummer can still have Kit.
    MRef closed = add_musician(band(), "Closed Hi Hat", "Standard Drum Kit", COMPOSER_DRUMS, MUSICIAN_DRUMMER);
    MRef open = add_musician(band(), "Open Hi Hat", "Standard Drum Kit", COMPOSER_DRUMS, MUSICIAN_DRUMMER);
    MRef drummer = add_musician(band(), "Drummer", "Standard Drum Kit", COMPOSER_DRUMS, MUSICIAN_DRUMMER);

    song.assign_musicians_to_tracks(&band(), 0, nullptr, false, 0);

    EXPECT_EQ(track_of(p1), &piano);
    EXPECT_NE(track_of(p2), &voice);
    EXPECT_EQ(track_of(p2)->m_name, "Piano 2");
    EXPECT_EQ(track_of(open), &open_hat);
    EXPECT_EQ(track_of(closed)->m_name, "Closed Hi Hat") << "a drum piece takes only a track named like itself";
    EXPECT_EQ(track_of(drummer), &kit);
    expect_track_invariant();
}

// Both musicians ask to keep the same track. The first one gets it, and the second must be given
// another instead of sharing it.
TEST_F(BandPlacement, KeptReferenceAlreadyTakenGoesElsewhere) {
    CSongTrack& keys = add_style_track("Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    MRef a = add_musician(band(), "A", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    MRef b = add_musician(band(), "B", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    a->track_id = b->track_id = keys.m_id;

    song.assign_musicians_to_tracks(&band(), 0, nullptr, true, 0);

    EXPECT_EQ(track_of(a), &keys);
    ASSERT_NE(track_of(b), nullptr);
    EXPECT_NE(track_of(b), &keys);
    // The marks are indexed by row, not by track id, so the row is looked up first. The shared
    // track is marked 1 even though two musicians named it.
    EXPECT_EQ(song.m_track_assignment_marks[static_cast<std::size_t>(song.index_of_track_id(keys.m_id))], 1);
}

// The note's clock decides the outcome. Clocks 100 and 2000 lie outside 960 to 1920, so the bass
// track has nothing in the section and takes the new bass; clock 1000 lies inside, so the musician
// goes to another track. Each case uses a fresh song, because an assignment changes tracks and
// musicians.
TEST_F(BandPlacement, SingleBassTrackTakesSecondBassOnlyWithEventsOutsideTheSection) {
    struct Case {
        uint32_t note_clock;
        bool goes_to_bass_track;
    };
    // The section of the band style at measure 2 runs from 960 to 1920.
    for (const Case& c : {Case{100, true}, Case{1000, false}, Case{2000, true}}) {
        SCOPED_TRACE(c.note_clock);
        CSong s;
        ASSERT_EQ(s.add_band_styles(1), 0);
        BAND_STYLE& b = s.m_isr_song->band_styles[0];
        CSongTrack& bass_track = *s.m_tracks.get_at(0);
        bass_track.m_kind = TRACK_KIND_STYLE;
        bass_track.m_style_patch_name = "Pick Bass";
        bass_track.m_composer_type = COMPOSER_BASS;
        fill_notes(bass_track, 2, {40}, c.note_clock);
        s.m_band_style_list.append_band_style(960, b.id);
        // The second band style event ends the section at 1920. Without it the section would not
        // stop there, and the note at 2000 would no longer lie outside.
        s.m_band_style_list.append_band_style(1920, b.id);
        s.m_band_style_list.fix_end_of_track();
        // Clock 1200 falls between the two events, which makes 960 to 1920 the current section.
        s.m_current_clocks = 1200;
        s.m_one_bass_track = 1;
        ASSERT_EQ(s.add_musicians(&b, 1, MUSICIAN_BASS, -1), 0);
        MUSICIAN_STYLE& m = b.musicians[0];
        set_style_text(m.style_patch, "Finger Bass");
        set_style_text(m.name, "New Bass");
        m.composer_type = COMPOSER_BASS;

        s.assign_musicians_to_tracks(&b, 0, nullptr, false, 0);

        ASSERT_NE(s.find_track_by_id(m.track_id), nullptr);
        EXPECT_EQ(s.find_track_by_id(m.track_id) == &bass_track, c.goes_to_bass_track);
    }
}

// Choice 0 puts the new bass on the old track and takes that track off KEEP. Choice 1 gives the
// new bass its own track set to ERASE, and choice 2 gives it its own track set to COMPOSE; both
// leave the old track on KEEP. Cancel ends up the same as choice 2.
TEST_F(BandPlacement, SingleBassTrackOnKeepAsksHowToLoad) {
    struct Case {
        int choice;  // -1 cancel
        bool on_old_track;
        uint8_t musician_mode;
        uint8_t old_track_compose_mode;
    };
    for (const Case& c : {Case{0, true, TRACK_MODE_COMPOSE, 0}, Case{1, false, TRACK_MODE_ERASE, TRACK_MODE_KEEP},
                          Case{2, false, TRACK_MODE_COMPOSE, TRACK_MODE_KEEP},
                          Case{-1, false, TRACK_MODE_COMPOSE, TRACK_MODE_KEEP}}) {
        SCOPED_TRACE(c.choice);
        CSong s;
        ASSERT_EQ(s.add_band_styles(1), 0);
        BAND_STYLE& b = s.m_isr_song->band_styles[0];
        CSongTrack& bass_track = *s.m_tracks.get_at(0);
        bass_track.m_kind = TRACK_KIND_STYLE;
        bass_track.m_style_patch_name = "Pick Bass";
        fill_notes(bass_track, 2, {40}, 0);  // no band style: every event lies outside
        ASSERT_EQ(s.add_musicians(&b, 1, MUSICIAN_BASS, -1), 0);
        MUSICIAN_STYLE& m = b.musicians[0];
        set_style_text(m.style_patch, "Finger Bass");
        m.composer_type = COMPOSER_BASS;
        // One mode per track row. Row 0 is the bass track, and its KEEP is what brings up the
        // question.
        std::vector<uint8_t> modes(SONG_TRACK_COUNT, 0);
        modes[0] = TRACK_MODE_KEEP;
        std::vector<std::string> asked;
        // Stands in for the selection dialog. Returning false means cancel, whatever the selection
        // holds, and reading the items with at() makes a list of fewer than three throw.
        g_style_tool_hooks.choose = [&](const std::string& title, const std::string& prompt,
                                        const std::vector<std::string>& items, int& selection) {
            asked = {title, prompt, items.at(0), items.at(1), items.at(2)};
            selection = c.choice;
            return c.choice >= 0;
        };
        test::BoxRecorder boxes;

        s.assign_musicians_to_tracks(&b, 0, modes.data(), false, 0);

        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text,
                  "You have requested that all bass parts go to a single track but your bass track is on KEEP in the "
                  "current section.\n\nPlease select from the following dialog box.");
        EXPECT_EQ(asked, (std::vector<std::string>{"Load Style", "Select a bass player loading method:",
                                                   "Use the new bass player.", "Use the original bass player.",
                                                   "Use both."}));
        ASSERT_NE(s.find_track_by_id(m.track_id), nullptr);
        EXPECT_EQ(s.find_track_by_id(m.track_id) == &bass_track, c.on_old_track);
        EXPECT_EQ(m.track_mode, c.musician_mode);
        EXPECT_EQ(bass_track.m_compose_mode, c.old_track_compose_mode);
    }
}

// The rows start as MIDI, Piano, Drums, blank1, blank2 and end as Piano, blank1, Drums, blank2,
// MIDI. The separators are existing blank tracks moved up in their order, not new ones, so the
// song keeps its 256 tracks. Comparing pointers works because sorting reorders the tracks without
// copying them.
TEST_F(BandPlacement, SortPutsStyleTracksFirstWithBlanksBetweenGroups) {
    CSongTrack* midi = song.m_tracks.get_at(0);
    fill_notes(*midi, 0, {60});
    midi->m_name = "MIDI";
    add_style_track("Piano", "Grand Piano");
    add_style_track("Drums", "Standard Drum Kit");
    CSongTrack* blank1 = song.m_tracks.get_at(3);
    CSongTrack* blank2 = song.m_tracks.get_at(4);

    song.sort_style_tracks();

    EXPECT_EQ(song.m_tracks.get_at(0)->m_name, "Piano");
    EXPECT_EQ(song.m_tracks.get_at(1), blank1);
    EXPECT_EQ(song.m_tracks.get_at(2)->m_name, "Drums");
    EXPECT_EQ(song.m_tracks.get_at(3), blank2);
    EXPECT_EQ(song.m_tracks.get_at(4), midi);
    expect_track_invariant();
}

TEST_F(BandPlacement, PlacingReplacesTheMeasuresBandStyleAndSetsItsTempo) {
    // Band styles are added before any reference to one is taken, since adding could move those
    // already in the store. With the one from SetUp this makes three.
    ASSERT_EQ(song.add_band_styles(2), 0);
    band(0).tempo = 100;
    band(1).tempo = 140;
    band(2).tempo = 90;
    add_musician(band(1), "Piano", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    song.place_band_style(0, &band(0), options(0, true));
    song.place_band_style(3, &band(0), options(3, false));
    const uint32_t m1 = song.m_time_sig_list.measure_to_clocks(1);
    const uint32_t m3 = song.m_time_sig_list.measure_to_clocks(3);

    // The new section runs from measure 1 to the next band style at measure 3, clocks 480 to 1440.
    // Its tempo of 140 must hold up to clock 1439 through a single tempo event, while the 100 at
    // clock 0 stays.
    song.place_band_style(1, &band(1), options(1, true));
    EXPECT_EQ(band_style_events(), (std::vector<uint32_t>{0, m1, m3}));
    EXPECT_EQ(song.m_tempo_list.tempo_at(m1), 140);
    EXPECT_EQ(song.m_tempo_list.tempo_at(m3 - 1), 140);
    int tempo_events_in_section = 0;
    for (uint32_t i = 0; i < song.m_tempo_list.count(); ++i)
        if (song.m_tempo_list[i].status == EV_TEMPO && song.m_tempo_list[i].clocks >= m1 &&
            song.m_tempo_list[i].clocks < m3)
            ++tempo_events_in_section;
    EXPECT_EQ(tempo_events_in_section, 1);
    EXPECT_EQ(song.m_tempo_list.tempo_at(0), 100);

    // Another band style on the same measure replaces the first.
    song.place_band_style(1, &band(2), options(1, false));
    EXPECT_EQ(band_style_events(), (std::vector<uint32_t>{0, m1, m3}));
    EXPECT_EQ(event_id(*song.m_band_style_list.find_at_or_before(m1)), band(2).id);

    // A band style not in the store changes nothing.
    BAND_STYLE stranger{};
    // Membership in the store is what counts: a valid pointer with an unknown id is ignored just
    // like a null pointer.
    stranger.id = 999999;
    song.place_band_style(2, &stranger, options(2));
    song.place_band_style(2, nullptr, options(2));
    EXPECT_EQ(band_style_events().size(), 3u);
    expect_track_invariant();
}

// Turning the melody player off does not leave the lead without a track. It is placed as usual but
// set to ERASE, and musicians not marked as main melody stay on COMPOSE.
TEST_F(BandPlacement, MelodyPlayerOffErasesMainMelodyMusicians) {
    MRef lead = add_musician(band(), "Lead", "Strings", COMPOSER_MELODY, MUSICIAN_MELODY);
    MRef keys = add_musician(band(), "Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    lead->main_melody = 1;
    LOAD_BAND_STYLE_OPTIONS o = options(0);
    o.enable_melody_player = 0;

    song.place_band_style(0, &band(), o);

    EXPECT_NE(track_of(lead), nullptr);
    EXPECT_EQ(lead->track_mode, TRACK_MODE_ERASE);
    EXPECT_EQ(keys->track_mode, TRACK_MODE_COMPOSE);
}

// Keys already names a track, so its KEEP survives the calls. Strings has no track yet, so its
// ERASE is replaced by COMPOSE when it is placed.
TEST_F(BandPlacement, AssignWithUndoKeepsModesOfPlacedMusicians) {
    g_undo_names.clear();
    g_song_add_undo_item = [](CUndoManager*, CSong*, int type, const char* name) {
        EXPECT_EQ(type, 6);
        g_undo_names.push_back(name);
    };
    CSongTrack& keys_track = add_style_track("Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    MRef keys = add_musician(band(), "Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    MRef strings = add_musician(band(), "Strings", "Strings", COMPOSER_MELODY, MUSICIAN_MELODY);
    keys->track_id = keys_track.m_id;
    keys->track_mode = TRACK_MODE_KEEP;
    strings->track_mode = TRACK_MODE_ERASE;

    // An id of 0 assigns all musicians and a given id just that one, which also picks the plural
    // or singular undo name. Three calls leave two undo items: the last, with true as its final
    // argument, adds none.
    song.assign_musicians_with_undo(&band(), 0, false);
    song.assign_musicians_with_undo(&band(), strings->id, false);
    song.assign_musicians_with_undo(&band(), 0, true);

    EXPECT_EQ(track_of(keys), &keys_track);
    EXPECT_EQ(keys->track_mode, TRACK_MODE_KEEP);
    ASSERT_NE(track_of(strings), nullptr);
    EXPECT_EQ(strings->track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(g_undo_names, (std::vector<std::string>{"Assign Musicians To Tracks", "Assign Musician To Track"}));
}

// Both tracks have the same patch, and what separates them is that a musician's track_id names one
// of them. The other remains in the song but loses its composer and musician types, so its old
// role no longer counts in matching.
TEST_F(BandPlacement, UnassignedTracksLoseTheirRoles) {
    CSongTrack& played = add_style_track("Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    CSongTrack& loose = add_style_track("Old", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_2);
    add_musician(band(), "Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1)->track_id = played.m_id;

    song.unlink_unassigned_tracks();

    EXPECT_EQ(played.m_composer_type, COMPOSER_RHYTHM);
    EXPECT_EQ(loose.m_composer_type, TRACK_NO_TYPE);
    EXPECT_EQ(loose.m_musician_type, TRACK_NO_TYPE);
}

TEST_F(BandPlacement, DialogCommandPlacesAtTheCurrentMeasureOnOk) {
    add_musician(band(), "Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    // Ten clocks into measure 2, so that the event's time can be told apart from the current
    // position.
    song.m_current_clocks = song.m_time_sig_list.measure_to_clocks(2) + 10;
    std::vector<LOAD_BAND_STYLE_OPTIONS> shown;
    bool ok = false;
    // The lambda sees ok by reference, so the same hook cancels the first call and accepts the
    // second.
    g_style_tool_hooks.band_style_options_dialog = [&](LOAD_BAND_STYLE_OPTIONS& o) {
        shown.push_back(o);
        return ok;
    };

    song.assign_band_style_to_measure(&band());
    EXPECT_TRUE(band_style_events().empty()) << "Cancel changes nothing";
    ok = true;
    song.assign_band_style_to_measure(&band());

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].measure, 2u);
    EXPECT_EQ(shown[1].use_tempo_from_style, 1u);
    EXPECT_EQ(shown[1].keep_track_references, 1u);
    // The event goes to the start of the measure, clock 960, while the current position stays at
    // 970.
    EXPECT_EQ(band_style_events(), std::vector<uint32_t>{song.m_time_sig_list.measure_to_clocks(2)});
    EXPECT_EQ(song.m_current_clocks, song.m_time_sig_list.measure_to_clocks(2) + 10);
}

TEST_F(BandPlacement, FailuresAreReportedAndTheOtherMusiciansStillPlaced) {
    // Every row in use: only an existing track can be had.
    for (int i = 0; i < SONG_TRACK_COUNT; ++i) {
        CSongTrack* t = song.m_tracks.get_at(i);
        t->m_name = "Track " + std::to_string(i);
        // A track with notes is not blank, so filling all the rows leaves no room to create a
        // track.
        fill_notes(*t, 0, {60});
    }
    CSongTrack& keys = *song.m_tracks.get_at(7);
    keys.m_kind = TRACK_KIND_STYLE;
    keys.m_style_patch_name = "Grand Piano";
    CSongTrack& no_patch = *song.m_tracks.get_at(8);
    no_patch.m_kind = TRACK_KIND_STYLE;  // a style track without a patch never asks
    // The two musicians that must fail come before the one that can be placed, which shows that a
    // failure does not end the run.
    MRef strings = add_musician(band(), "Strings", "Strings", COMPOSER_MELODY, MUSICIAN_MELODY);
    MRef bass = add_musician(band(), "Bass", "Finger Bass", COMPOSER_BASS, MUSICIAN_BASS);
    MRef piano = add_musician(band(), "Keys", "Grand Piano", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1);
    test::BoxRecorder boxes;
    // The count is compared after the placement to show that failed matches and the track without
    // a patch added nothing to the patch table.
    const uint32_t patches = g_style_patch_table.count;

    song.place_band_style(0, &band(), options(0));

    EXPECT_EQ(track_of(piano), &keys);
    EXPECT_EQ(track_of(strings), nullptr);
    EXPECT_EQ(track_of(bass), nullptr);
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes) texts.push_back(b.text);
    const std::string no_track = "Unable to find matching style track and unable to create a new style track.";
    EXPECT_EQ(texts, (std::vector<std::string>{no_track, no_track}));
    EXPECT_EQ(g_style_patch_table.count, patches);
    expect_track_invariant();

    // Without devices a missing style patch cannot be made up.
    free_device_tables();
    MRef ghost = add_musician(band(), "Ghost", "Theremin", COMPOSER_MELODY, MUSICIAN_MELODY);
    boxes.boxes.clear();
    // The last argument limits the assignment to the new musician, and the ones placed or refused
    // earlier are not tried again.
    song.assign_musicians_to_tracks(&band(), 0, nullptr, true, ghost->id);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, "Style patch 'Theremin' not found.");
    EXPECT_EQ(ghost->track_id, 0u);
}

}  // namespace
