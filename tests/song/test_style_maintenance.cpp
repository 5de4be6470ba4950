/*
 * Checks the song's style maintenance: dropping tracks and band styles that nothing uses,
 * reloading voicing tables, solo and mute bits, riff compiling, name lookups and copying musician
 * attributes. A test seeds tracks, musicians or riffs by hand, runs one operation, and compares
 * ids, names and flags with what was seeded. Musicians refer to tracks by id, and the band style
 * list refers to band styles by id, so much of the checking is that no reference dangles after a
 * removal. The tests steer the operations through global settings and tool hooks, so the order of
 * setting them and calling matters.
 */
#include "song_fixture.h"
#include "style_ops_fixture.h"

#include "common/test_support.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/song/style_tool_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using styleops::build_store;
using styleops::expect_store_invariants;

// A hook may capture locals of a test body by reference. Clearing the hook table on both sides of
// a test keeps such a hook from being called after those locals are gone.
class StyleMaintenance : public test::SongFixture {
protected:
    void SetUp() override {
        SongFixture::SetUp();
        g_style_tool_hooks = STYLE_TOOL_HOOKS{};
    }
    void TearDown() override {
        g_style_tool_hooks = STYLE_TOOL_HOOKS{};
        SongFixture::TearDown();
    }

    // Changes an existing slot in place and leaves its id alone, so the caller can hand `m_id` of
    // the returned track to musicians and links.
    CSongTrack& style_track(int row, const char* name) {
        CSongTrack& t = *song.m_tracks.get_at(row);
        t.m_kind = TRACK_KIND_STYLE;
        t.m_name = name;
        t.m_style_patch_name = "Grand Piano";
        return t;
    }
    // These events are not notes. A track that holds just these still counts as empty: "Orphan"
    // has both and is deleted, while "With Note" has the same pair plus one note and stays.
    static void add_level_offsets(CSongTrack& t) {
        t.m_event_list.append_event(0, EV_STYLE_LEVEL_OFFSET, 0, 10, 0);
        t.m_event_list.append_event(0, EV_TRACK_LEVEL_OFFSET, 0, 10, 0);
    }
    // Reads slots in list order, so one comparison shows both which tracks survived and that the
    // gaps closed.
    std::vector<std::string> track_names(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(song.m_tracks.get_at(i)->m_name);
        return out;
    }
    // Looks the band style up anew on each call, so an index can be used after band styles were
    // added or removed, where a reference kept from before might not hold.
    BAND_STYLE& band(int i) { return song.m_isr_song->band_styles[static_cast<std::size_t>(i)]; }

    CSong song;
};

TEST_F(StyleMaintenance, OrphanedStyleTracksAreDeletedAndMusiciansReleased) {
    build_store(song);  // band 0 "Rock" at 0, band 1 "Jazz" at 1920
    // Only the list entry goes here. The band style itself stays in the store, which is why
    // `band(1)` can still be used below.
    song.m_band_style_list.remove_at(1);  // Jazz no longer used
    CSongTrack& orphan = style_track(0, "Orphan");
    add_level_offsets(orphan);
    CSongTrack& with_note = style_track(1, "With Note");
    add_level_offsets(with_note);
    fill_notes(with_note, 0, {60});
    CSongTrack& voice = style_track(2, "Voice");
    add_level_offsets(voice);
    // "Voice" has no note and no musician, so this link from a track that is kept is what saves
    // it.
    with_note.m_linked_track_ids[0] = voice.m_id;
    CSongTrack& fed = style_track(3, "Fed");
    band(0).musicians[0].track_id = fed.m_id;
    band(0).musicians[1].track_id = 0xDEAD;  // names no track
    // The source names a track that exists, yet 0 is expected afterwards: it is cleared along with
    // the musician's own unresolved track id.
    band(0).musicians[1].harmony.source_track_id = fed.m_id;
    CSongTrack& jazz_track = style_track(4, "Jazz Track");
    band(1).musicians[0].track_id = jazz_track.m_id;
    band(1).musicians[0].harmony.source_track_id = 7;
    CSongTrack* midi = song.m_tracks.get_at(5);
    midi->m_name = "Empty MIDI";
    // It is as empty as the orphan and no musician feeds it. Its kind alone keeps it out of the
    // clean-up.
    midi->m_kind = TRACK_KIND_MIDI;

    // The two are "Orphan" and "Jazz Track". "Jazz Track" does have a musician, but that musician
    // belongs to a band style the list no longer names.
    EXPECT_EQ(song.clean_orphaned_style_tracks(), 2);

    // Six slots were named and two were deleted, so four names move up in their old order and the
    // fifth slot is blank.
    EXPECT_EQ(track_names(5), (std::vector<std::string>{"With Note", "Voice", "Fed", "Empty MIDI", ""}));
    EXPECT_EQ(band(0).musicians[0].track_id, fed.m_id);
    EXPECT_EQ(band(0).musicians[1].track_id, 0u);
    EXPECT_EQ(uint32_t{band(0).musicians[1].harmony.source_track_id}, 0u);
    EXPECT_EQ(band(1).musicians[0].track_id, 0u) << "a band style no measure uses keeps no tracks";
    EXPECT_EQ(uint32_t{band(1).musicians[0].harmony.source_track_id}, 0u);
    // Deleting tracks does not shorten the list; it is filled up again to its fixed size.
    EXPECT_EQ(song.m_tracks.get_size(), SONG_TRACK_COUNT);
}

TEST_F(StyleMaintenance, EmptyDrumFillsTrackGoesOnlyWithAutoRemove) {
    // The value serves as the setting and as the expected number of deleted tracks: 1 deletes the
    // one empty fills track, 0 leaves it although no musician feeds it.
    for (int auto_remove : {1, 0}) {
        SCOPED_TRACE(auto_remove);
        // A fresh song for each round, since the first round deletes the track that the second
        // needs.
        CSong s;
        g_settings_values.composer_drum_fills_auto_remove_empty_fills_track = auto_remove;
        CSongTrack& fills = *s.m_tracks.get_at(0);
        fills.m_kind = TRACK_KIND_STYLE;
        fills.m_name = "Drum Fills";
        EXPECT_EQ(s.clean_orphaned_style_tracks(), auto_remove);
        EXPECT_EQ(s.m_tracks.find_drum_fill_track(false) != nullptr, auto_remove == 0);
    }
}

TEST_F(StyleMaintenance, UnusedBandStylesAreRemovedAndIdsStillResolve) {
    build_store(song);
    // Adds a third band style that no list entry names. It is the one expected to go, taking the
    // count from 3 back to 2.
    ASSERT_EQ(song.add_band_styles(1), 0);
    const uint32_t rock = band(0).id, jazz = band(1).id;

    song.remove_unused_band_styles();

    ASSERT_EQ(song.m_isr_song->band_style_count(), 2);
    EXPECT_EQ(band(0).id, rock);
    EXPECT_EQ(band(1).id, jazz);
    expect_store_invariants(song, "after removing unused band styles");
}

TEST_F(StyleMaintenance, BandStylesRemovedFromTheSongAreDeletedAroundAnEdit) {
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        CSong s;
        build_store(s);
        g_settings_values.measures_view_delete_band_styles_from_style_editor = setting;
        const uint32_t rock = s.m_isr_song->band_styles[0].id;
        std::unordered_map<uint32_t, bool> ids;
        // First half of a pair of calls around an edit: with true it notes in `ids` which band
        // styles the song uses. The call with false after the edit needs the same map to tell
        // which ones have dropped out.
        s.delete_band_styles_removed_from_song(ids, true);
        // The edit: Jazz's change goes, and a change naming a missing band style appears.
        s.m_band_style_list.remove_at(1);
        // The id 424242 belongs to no band style in the store, so this entry cannot resolve and
        // has to be dropped by the second call.
        s.m_band_style_list.append_band_style(3840, 424242);
        s.m_band_style_list.fix_end_of_track();

        s.delete_band_styles_removed_from_song(ids, false);

        // With the setting on, Jazz is deleted from the store, and the two list events left are
        // Rock's change and the end mark. With it off neither call does anything: the map is never
        // filled and both band styles remain.
        if (setting) {
            ASSERT_EQ(s.m_isr_song->band_style_count(), 1);
            EXPECT_EQ(s.m_isr_song->band_styles[0].id, rock);
            EXPECT_EQ(s.m_band_style_list.count(), 2u) << "the change naming no band style is removed";
            expect_store_invariants(s, "after the edit");
        } else {
            EXPECT_EQ(s.m_isr_song->band_style_count(), 2);
            EXPECT_TRUE(ids.empty());
        }
    }
}

TEST_F(StyleMaintenance, VoicingTablesWithAFileAreReloadedAtTheEnd) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "tables");
    g_settings_values.voicing_table_path = (dir / "tables").string();
    test::write_file(dir / "tables" / "Jazz.vt", "x");
    test::write_file(dir / "x.vt", "x");  // what "../x" would reach
    // The table is spelled in lower case but the file is "Jazz.vt". The match ignores case, and
    // the path handed to the loader has the file's spelling.
    ASSERT_EQ(song.add_voicing_table("jazz"), 0);
    ASSERT_EQ(song.add_voicing_table("Pop"), 0);
    ASSERT_EQ(song.add_voicing_table("../x"), 0);  // a name never leads out of the folder
    ASSERT_EQ(song.add_voicing_table("DeleteMe79"), 0);  // a user's name, however it reads
    std::vector<std::string> loaded;
    // Plays the part of the file loader: it notes the path, appends a table and passes on any
    // error code from adding it.
    g_style_tool_hooks.load_voicing_table_file = [&](CSong& s, const std::string& path) {
        loaded.push_back(path);
        // The file's own table, named as the file names it once the old one is gone.
        const int rc = s.add_voicing_table("Loaded");
        if (rc) return rc;
        // Taken after the add, so `back()` is the new table and not the one that was last before.
        VOICING_TABLE& t = s.m_isr_song->voicing_tables.back();
        set_style_text(t.name, "Jazz");
        // A mark that tells the loaded table from the old one, which never had this value set
        // here.
        t.low_note = 40;
        return 0;
    };

    ASSERT_EQ(song.refresh_voicing_tables(), 0);

    // One path only: "Pop" and "DeleteMe79" have no file, and "../x" is not followed even though
    // x.vt exists one folder up.
    EXPECT_EQ(loaded, std::vector<std::string>{(dir / "tables" / "Jazz.vt").string()});
    std::vector<std::string> names;
    for (const VOICING_TABLE& t : song.m_isr_song->voicing_tables) names.push_back(t.name);
    // The old "jazz" was first and is gone. Its replacement stands at the end, and the tables
    // without a file keep their order.
    EXPECT_EQ(names, (std::vector<std::string>{"Pop", "../x", "DeleteMe79", "Jazz"}));
    EXPECT_EQ(song.m_isr_song->voicing_tables.back().low_note, 40);

    // A load error is the result; the marked tables stay until then.
    g_style_tool_hooks.load_voicing_table_file = [](CSong&, const std::string&) { return 77; };
    // The reloaded "Jazz" still has its file, so the loader is called again and its 77 comes back
    // unchanged.
    EXPECT_EQ(song.refresh_voicing_tables(), 77);
}

TEST_F(StyleMaintenance, SoloAndMute) {
    build_store(song);
    MUSICIAN_STYLE& m = band(0).musicians[0];
    m.grooves[0].flags = VORBIN_MUTED;
    // Solo and mute are seeded together with an unrelated bit, to show that soloing clears by mask
    // and does not zero the whole byte.
    m.grooves[0].riffs[0].flags2 = RIFF_F2_SOLO | RIFF_F2_MUTED | RIFF_F2_HAS_BENDS;
    m.transitions[0].flags = VORBIN_SOLO;

    // Soloing one riff first clears solo and mute on all grooves and riffs of the musician, then
    // sets solo on the chosen riff and on its groove. Riff 0 of the same groove therefore ends
    // without solo.
    CSong::solo_groove_riff(&m, &m.grooves[1], &m.grooves[1].riffs[1]);

    EXPECT_EQ(m.grooves[0].flags, 0);
    EXPECT_EQ(m.grooves[0].riffs[0].flags2, RIFF_F2_HAS_BENDS);
    EXPECT_EQ(m.grooves[1].flags, VORBIN_SOLO);
    EXPECT_EQ(m.grooves[1].riffs[1].flags2, RIFF_F2_SOLO);
    EXPECT_EQ(m.grooves[1].riffs[0].flags2, 0);
    EXPECT_EQ(m.transitions[0].flags, VORBIN_SOLO) << "the transitions are not touched";

    const uint8_t mute = 1;
    // Each argument is a pointer, so a null one means "leave as it is". Here mute is set
    // everywhere and solo is not touched.
    song.set_all_mute_solo(&mute, nullptr);
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& mm : b.musicians)
            for (auto* items : {&mm.grooves, &mm.transitions})
                for (VORBIN_STYLE& v : *items) {
                    EXPECT_TRUE(v.flags & VORBIN_MUTED);
                    for (RIFF& r : v.riffs) EXPECT_TRUE(r.flags2 & RIFF_F2_MUTED);
                }
    EXPECT_EQ(m.grooves[1].flags, VORBIN_SOLO | VORBIN_MUTED) << "solo bits stay";
    EXPECT_EQ(m.transitions[0].flags, VORBIN_SOLO | VORBIN_MUTED);
}

TEST_F(StyleMaintenance, CompileRiffWithSetup) {
    build_store(song);
    RIFF& riff = band(0).musicians[0].grooves[0].riffs[0];
    RIFF empty{};
    // A null riff is quietly accepted with 0, whereas a riff without events is an error with its
    // text in `g_error_text`.
    EXPECT_EQ(song.compile_riff_with_setup(nullptr), 0);
    EXPECT_EQ(song.compile_riff_with_setup(&empty), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "There are no events to compile.");

    // Copies, not references, because compiling rewrites the riff's own events and setup in place.
    const std::vector<EVENT32> before(riff.events.begin(), riff.events.end());
    const COMPILER_SETUP setup_before = riff.compiler_setup;
    // Changes the setup and then cancels by returning false. The riff must keep its old setup, so
    // the hook has to be working on a copy, or the change must be undone.
    g_style_tool_hooks.edit_compiler_setup = [](COMPILER_SETUP& setup) {
        setup.compile_kind = 9;
        return false;
    };
    EXPECT_EQ(song.compile_riff_with_setup(&riff), 0);
    EXPECT_EQ(std::memcmp(&riff.compiler_setup, &setup_before, sizeof setup_before), 0);
    ASSERT_EQ(riff.events.count(), before.size());
    EXPECT_EQ(std::memcmp(riff.lpevent32(), before.data(), sizeof(EVENT32) * before.size()), 0);

    // OK compiles the riff's events in place with the edited setup.
    CEventList notes;
    notes.append_event(0, 0x90, 60, 100, 120);
    notes.append_event(120, 0x90, 64, 100, 120);
    riff.events.clear();
    // The add makes room for exactly as many events as the copy below writes. The clear before it
    // makes that room start at the first event.
    ASSERT_EQ(song.add_riff_events(&riff, notes.count()), 0);
    std::memcpy(riff.lpevent32(), notes.events(), sizeof(EVENT32) * notes.count());
    g_style_tool_hooks.edit_compiler_setup = [](COMPILER_SETUP& setup) {
        setup.compile_kind = 1;  // notes kept as they are
        return true;
    };
    ASSERT_EQ(song.compile_riff_with_setup(&riff), 0) << g_error_text;
    EXPECT_EQ(riff.compiler_setup.compile_kind, 1);
    EXPECT_TRUE(riff.flags1 & RIFF_F1_COMPILED);
    // Two notes go in, so at least three events come out, counting the end mark that is checked
    // below.
    ASSERT_GE(riff.events.count(), 3);
    EXPECT_EQ(riff.events[0].ctype, 0x40);
    EXPECT_EQ(riff.events[0].cval, 60);
    EXPECT_EQ(riff.events[riff.events.count() - 1].status, EV_END_OF_TRACK);

    // A failed compile (more notes at once than the compiler takes) changes nothing.
    CEventList chord;
    // Pitches 30 to 69 give 40 notes, all starting at clock 0.
    for (uint8_t n = 30; n < 70; ++n) chord.append_event(0, 0x90, n, 100, 120);
    riff.events.clear();
    ASSERT_EQ(song.add_riff_events(&riff, chord.count()), 0);
    std::memcpy(riff.lpevent32(), chord.events(), sizeof(EVENT32) * chord.count());
    // The hook from the step before is still installed and sets the kind to 1. Finding 3 again
    // after the failure proves that the edited setup was not kept.
    riff.compiler_setup.compile_kind = 3;
    // The riff is still marked as compiled from the step before, so the saved value is not zero
    // and a cleared flag would show.
    const uint8_t flags1 = riff.flags1;
    EXPECT_NE(song.compile_riff_with_setup(&riff), 0);
    EXPECT_EQ(riff.compiler_setup.compile_kind, 3);
    EXPECT_EQ(riff.flags1, flags1);
    ASSERT_EQ(riff.events.count(), chord.count());
    EXPECT_EQ(std::memcmp(riff.lpevent32(), chord.events(), sizeof(EVENT32) * chord.count()), 0);
}

TEST_F(StyleMaintenance, NameTests) {
    build_store(song);
    MUSICIAN_STYLE& m = band(0).musicians[0];
    set_style_text(m.grooves[1].name, "Verse");
    set_style_text(m.grooves[1].riffs[0].name, "Fill A");
    // The calls run while the list is built, so a case holds a finished result next to the value
    // it should have.
    struct Case {
        int result;
        int expected;
    };
    // The last argument true ignores case, false compares exactly: "rock" finds "Rock" only with
    // true. The riff lookup covers just the groove it is given, so "Fill A" of groove 1 is not
    // found in groove 0.
    for (const Case& c : {Case{song.band_style_name_exists("Rock", false), 1},
                          Case{song.band_style_name_exists("rock", false), 0},
                          Case{song.band_style_name_exists("rock", true), 1},
                          Case{song.band_style_name_exists("Blues", true), 0},
                          Case{CSong::groove_name_exists(&m, "VERSE", true), 1},
                          Case{CSong::groove_name_exists(&m, "VERSE", false), 0},
                          Case{CSong::riff_name_exists(&m.grooves[1], "fill a", true), 1},
                          Case{CSong::riff_name_exists(&m.grooves[0], "Fill A", true), 0}})
        EXPECT_EQ(c.result, c.expected);
}

TEST_F(StyleMaintenance, CopyMusicianAttributesTakesOnlyFlaggedOnes) {
    build_store(song);
    MUSICIAN_STYLE& dst = band(1).musicians[0];
    MUSICIAN_STYLE& src = band(0).musicians[1];
    set_style_text(src.style_patch, "Slap Bass");
    set_style_text(src.name, "Template");
    set_style_text(dst.name, "Mine");
    src.scale_weights[10] = 77;
    src.options = 0xFF;
    dst.options = 0;
    src.transpose = -12;
    src.all_wildcards = 3;
    src.harmony.velocity_offset[0] = 9;
    src.port = 5;
    src.track_id = 99;
    const uint32_t dst_id = dst.id;
    const uint16_t dst_grooves = dst.groove_count();
    // Taken before the copy, because transitions are added to the target's own ones, and the
    // expected total is the old count plus the source's.
    const uint16_t dst_transitions = dst.transition_count();
    uint8_t flags[MUSICIAN_ATTRIBUTE_FLAGS];
    std::memset(flags, 1, sizeof flags);
    // All attributes are on except these three. In the checks the patch, the name and the grooves
    // are what stays as it was.
    flags[0] = flags[1] = flags[19] = 0;

    song.copy_musician_attributes(&dst, &src, flags);

    EXPECT_STRNE(dst.style_patch, "Slap Bass");
    EXPECT_STREQ(dst.name, "Mine");
    EXPECT_EQ(dst.groove_count(), dst_grooves);
    EXPECT_EQ(dst.transition_count(), dst_transitions + src.transition_count());
    EXPECT_EQ(dst.scale_weights[10], 77);
    // The source has 0xFF and the target 0, so 0xFF & 0x1F leaves 0x1F.
    EXPECT_EQ(dst.options, 0x1F) << "only bits 0 to 4 of the options";
    EXPECT_EQ(dst.transpose, -12);
    EXPECT_EQ(dst.all_wildcards, 3);
    EXPECT_EQ(dst.harmony.velocity_offset[0], 9);
    EXPECT_NE(dst.port, 5) << "never copied";
    EXPECT_NE(dst.track_id, 99u);
    EXPECT_EQ(dst.id, dst_id);
    expect_store_invariants(song, "after copying attributes");
}

// Placement, clean-up and removal in sequence keep every style id resolving and the
// song at 256 tracks.
TEST_F(StyleMaintenance, MaintenanceSequenceKeepsIdsAndTracks) {
    test::BoxRecorder boxes;
    build_store(song);
    // Placement needs something to work with, so every musician gets a patch and a composer type
    // before any band style is placed.
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians) {
            set_style_text(m.style_patch, "Grand Piano");
            m.composer_type = COMPOSER_RHYTHM;
        }
    band(0).musicians[2].composer_type = COMPOSER_HARMONY;
    ASSERT_EQ(song.add_band_styles(1), 0);
    // Starts with no band style on any measure, so from here on only the placements decide what
    // the song uses.
    song.m_band_style_list.free_events();
    // Run after each step. An ASSERT in here leaves only the lambda, so the test goes on to the
    // next step.
    auto check = [&](const char* step) {
        expect_store_invariants(song, step);
        ASSERT_EQ(song.m_tracks.get_size(), SONG_TRACK_COUNT) << step;
        // A set drops duplicates, so a size of 256 means that no two tracks share an id.
        std::set<uint32_t> ids;
        for (int i = 0; i < SONG_TRACK_COUNT; ++i) ids.insert(song.m_tracks.get_at(i)->m_id);
        EXPECT_EQ(ids.size(), 256u) << step;
        for (BAND_STYLE& b : song.m_isr_song->band_styles)
            for (MUSICIAN_STYLE& m : b.musicians)
                if (m.track_id) {
                    EXPECT_NE(song.find_track_by_id(m.track_id), nullptr) << step;
                }
    };
    const LOAD_BAND_STYLE_OPTIONS options{0, 0, 1, 1, 1};
    song.place_band_style(0, &band(0), options);
    check("place Rock");
    song.place_band_style(2, &band(1), options);
    check("place Jazz");
    song.place_band_style(2, &band(0), options);  // Jazz leaves the song
    check("replace Jazz");
    // Jazz was replaced on measure 2, so its tracks are no longer fed by a band style in use. The
    // clean-up deletes them and resets Jazz's musicians to 0.
    EXPECT_GT(song.clean_orphaned_style_tracks(), 0);
    check("clean orphaned tracks");
    for (MUSICIAN_STYLE& m : band(1).musicians) EXPECT_EQ(m.track_id, 0u);
    song.remove_unused_band_styles();
    check("remove unused band styles");
    // Both Jazz and the band style added at the start go, leaving Rock out of three.
    EXPECT_EQ(song.m_isr_song->band_style_count(), 1);
    song.assign_musicians_with_undo(&band(0), 0, true);
    check("assign again");
}

// The measures view's edit that takes a band style off the song deletes the band style;
// the clean-up then removes the tracks only it fed.
TEST_F(StyleMaintenance, RemovingABandStyleFromTheSongRepairsTracksAndList) {
    test::BoxRecorder boxes;
    g_settings_values.measures_view_delete_band_styles_from_style_editor = 1;
    build_store(song);
    song.m_band_style_list.free_events();
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians) {
            set_style_text(m.style_patch, "Grand Piano");
            m.composer_type = COMPOSER_RHYTHM;
        }
    const LOAD_BAND_STYLE_OPTIONS options{0, 0, 1, 1, 1};
    song.place_band_style(0, &band(0), options);
    song.place_band_style(4, &band(1), options);
    const uint32_t rock = band(0).id;
    std::vector<uint32_t> jazz_tracks;
    // Copied out now, because after Jazz is deleted its musicians can no longer be asked.
    for (const MUSICIAN_STYLE& m : band(1).musicians) jazz_tracks.push_back(m.track_id);
    ASSERT_EQ(jazz_tracks.size(), 2u);
    // Without this the later check that the ids resolve to nothing would also pass for tracks that
    // never existed.
    for (uint32_t id : jazz_tracks) ASSERT_NE(song.find_track_by_id(id), nullptr);

    std::unordered_map<uint32_t, bool> ids;
    song.delete_band_styles_removed_from_song(ids, true);
    song.m_band_style_list.remove_at(1);  // the user clears measure 4
    // This must run before the track clean-up: it takes Jazz out of the store, and the clean-up
    // then finds Jazz's two tracks without a musician.
    song.delete_band_styles_removed_from_song(ids, false);
    ASSERT_EQ(song.m_isr_song->band_style_count(), 1);
    EXPECT_EQ(band(0).id, rock);

    EXPECT_EQ(song.clean_orphaned_style_tracks(), 2);
    for (uint32_t id : jazz_tracks) EXPECT_EQ(song.find_track_by_id(id), nullptr);
    for (const MUSICIAN_STYLE& m : band(0).musicians) EXPECT_NE(song.find_track_by_id(m.track_id), nullptr);
    expect_store_invariants(song, "after removing a band style from the song");
    EXPECT_EQ(song.m_tracks.get_size(), SONG_TRACK_COUNT);
}

}  // namespace
