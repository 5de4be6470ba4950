/*
 * Checks a song as a whole: its fresh state, reset, track records and ids, audibility, selection,
 * transposing and the compose modes kept in its band styles. The fixture can fill a song with
 * tracks, lists and a style store, and one shared check compares any song with the state of a new
 * one, so construction and reset are held to the same result. Track order, track ids and the ids
 * in the store are tied together: musicians refer to tracks by id, and band style events refer to
 * stored styles by id. Tests that need a store must therefore build it after the tracks they pass
 * to it.
 */
#include "song_fixture.h"

#include "core/styles/voicing_tables.h"

#include <cstring>
#include <set>

using test::SongFixture;
using test::g_engine_log;

namespace {

// Builds on the shared song fixture and adds builders for riffs, a style store and a full song.
// They go from small to large: the full song builds the store, and the store builds its riffs.
class SongTest : public SongFixture {
protected:
    CSongTrack* track(CSong& s, int i) { return s.m_tracks.get_at(i); }

    // Copies at most size - 1 characters and writes no terminator when the text is longer, so the
    // last byte of the field must already be zero.
    static void set_name(char* field, std::size_t size, const char* text) { std::strncpy(field, text, size - 1); }

    static RIFF& add_riff(VORBIN_STYLE& v, uint32_t id) {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a reference.
        EXPECT_EQ(v.riffs.append(1, ERR_OUT_OF_MEMORY), 0);
        RIFF& r = v.riffs.back();
        r.id = id;
        EVENT32 note{};
        note.status = 0x90;
        note.data1 = 60;
        note.data2 = 100;
        note.dur = 60;
        EVENT32 end{};
        end.clocks = 480;
        end.status = EV_END_OF_TRACK;
        // The note goes in at index 0 and the end at index 1, which keeps the list in clock order.
        // The end event's clock and r.end are both 480 and have to agree.
        r.events.insert(0, note, ERR_OUT_OF_MEMORY);
        r.events.insert(1, end, ERR_OUT_OF_MEMORY);
        r.end = 480;
        return r;
    }

    // Two band styles, each with a drummer, a bass player and a drum-fill musician; each
    // musician has a groove and a transition with a riff; one voicing table.
    static void build_store(CSong& song, uint32_t bass_track_id, uint32_t fill_track_id) {
        // An ASSERT that fails in here leaves only this helper; the calling test goes on with a
        // partly built store.
        ISR_SONG& store = *song.m_isr_song;
        ASSERT_EQ(add_voicing_table(store, "Close"), 0);
        for (int b = 0; b < 2; ++b) {
            ASSERT_EQ(store.band_styles.append(1, ERR_OUT_OF_MEMORY), 0);
            BAND_STYLE& bs = store.band_styles.back();
            // Every id in the store is drawn from the song's own counter. One band style takes 1
            // id and each musician 5: itself, a groove with its riff, and a transition with its
            // riff. That makes 1 + 3 x 5 = 16 per style, a number the reset test depends on.
            bs.id = song.m_id_counter.next_id();
            set_name(bs.name, sizeof bs.name, b ? "Swing" : "Rock");
            const uint8_t composers[] = {COMPOSER_DRUMS, COMPOSER_BASS, COMPOSER_DRUM_FILL};
            for (uint8_t composer : composers) {
                ASSERT_EQ(bs.musicians.append(1, ERR_OUT_OF_MEMORY), 0);
                MUSICIAN_STYLE& m = bs.musicians.back();
                m.id = song.m_id_counter.next_id();
                m.composer_type = composer;
                // The bass and drum-fill musicians are bound to the tracks passed in. The drummer
                // gets track id 0, which belongs to no track.
                m.track_id = composer == COMPOSER_BASS ? bass_track_id : (composer == COMPOSER_DRUM_FILL ? fill_track_id : 0);
                // The bass player starts in a different mode from the other two, so a lookup that
                // finds the wrong musician shows up in the mode tests.
                m.track_mode = composer == COMPOSER_BASS ? TRACK_MODE_COMPOSE : TRACK_MODE_KEEP;
                set_name(m.voicing_table, sizeof m.voicing_table, "Close");
                ASSERT_EQ(m.grooves.append(1, ERR_OUT_OF_MEMORY), 0);
                m.grooves.back().id = song.m_id_counter.next_id();
                add_riff(m.grooves.back(), song.m_id_counter.next_id());
                ASSERT_EQ(m.transitions.append(1, ERR_OUT_OF_MEMORY), 0);
                m.transitions.back().id = song.m_id_counter.next_id();
                add_riff(m.transitions.back(), song.m_id_counter.next_id());
            }
        }
    }

    // A full song in memory: every track in use but the last 56, events on several
    // tracks, every map, ranges and a style store.
    void build_full_song(CSong& song) {
        // Fills 200 of the 256 tracks, leaving 56 blank at the end. Start clocks rise by 10 per
        // track, so the last one starts at 1990.
        for (int i = 0; i < 200; ++i) {
            CSongTrack* t = track(song, i);
            t->m_name = "Track " + std::to_string(i);
            t->m_channel = static_cast<uint8_t>(i % 16);
            fill_notes(*t, i % 16, {static_cast<uint8_t>(40 + i % 40), 64}, static_cast<uint32_t>(i) * 10);
        }
        track(song, 1)->m_kind = TRACK_KIND_STYLE;
        track(song, 2)->m_kind = TRACK_KIND_STYLE;
        // The name matters: the drum-fill musician plays its track only when the track is called
        // this.
        track(song, 2)->m_name = "Drum Fills";
        song.m_tempo_list.append_event(0, EV_TEMPO, 0, 0, 100);
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_time_sig_list.append_time_sig(1920, 3, 4);
        song.m_key_sig_list.ensure_start_key_sig();
        song.m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);
        song.m_comments_list.append_text(480, "intro");
        song.m_part_name_list.append_text(960, "A");
        song.m_measure_line_breaks_list.append_event(1920, EV_MEASURE_ITEM, 2, 0, 0);
        song.m_measures_per_line_list.ensure_start_item();
        build_store(song, track(song, 1)->m_id, track(song, 2)->m_id);
        // The event stores the id of the band style, not its index, so the store has to be built
        // first. The second event, at 3840, is the latest in the song and sets the last event
        // clock checked by the reset test.
        song.m_band_style_list.append_band_style(0, song.m_isr_song->band_styles[0].id);
        song.m_band_style_list.append_band_style(3840, song.m_isr_song->band_styles[1].id);
        song.set_drum_fill(1440, DRUM_FILL_FULL_MEASURE, 0);
        // These positions and the title all differ from those of a new song, so anything that
        // reset leaves behind fails the comparison.
        song.m_loop_from = 960;
        song.m_loop_to = 1919;
        song.m_punch_in = 480;
        song.m_punch_out = 959;
        song.m_select_from = 10;
        song.m_select_to = 20;
        song.m_title = "Full";
        song.m_current_clocks = 700;
    }

    // Used for a newly made song and for one after reset. It leaves out the track ids, since reset
    // keeps them and they need not be in sequence.
    static void expect_fresh(CSong& song) {
        EXPECT_EQ(song.m_tracks.get_size(), 256);
        for (int i = 0; i < 256; ++i) {
            CSongTrack* t = song.m_tracks.get_at(i);
            EXPECT_TRUE(t->is_blank()) << i;
            // Tracks hold a pointer back to their song, which has to survive the reset of the
            // record.
            EXPECT_EQ(t->m_song, &song);
            EXPECT_TRUE(t->m_name.empty());
        }
        EXPECT_EQ(song.m_title, "Untitled");
        EXPECT_EQ(song.m_loop_from, 0u);
        // The default loop covers two 4/4 measures and its end is inclusive: 2 x 1920 - 1 = 3839.
        EXPECT_EQ(song.m_loop_to, 3839u);
        EXPECT_EQ(song.m_punch_in, 0u);
        EXPECT_EQ(song.m_punch_out, 3839u);
        EXPECT_EQ(song.m_current_clocks, 0u);
        EXPECT_EQ(song.m_looping_disabled, 1u);
        EXPECT_EQ(song.m_saved_looping_disabled, 1);
        EXPECT_EQ(song.m_saved_loop_to, 3839u);
        EXPECT_EQ(song.m_recording_lead_in, 4);
        EXPECT_FALSE(song.has_selection());
        // The lists have different types, and an initializer list needs one element type, hence
        // the casts to their common base.
        for (const CEventList* l :
             {static_cast<const CEventList*>(&song.m_tempo_list), static_cast<const CEventList*>(&song.m_time_sig_list),
              static_cast<const CEventList*>(&song.m_key_sig_list), static_cast<const CEventList*>(&song.m_chord_list),
              static_cast<const CEventList*>(&song.m_measure_line_breaks_list),
              static_cast<const CEventList*>(&song.m_measures_per_line_list),
              static_cast<const CEventList*>(&song.m_band_style_list),
              static_cast<const CEventList*>(&song.m_drum_fill_list)})
            EXPECT_EQ(l->count(), 0u);
        EXPECT_EQ(song.m_comments_list.get_size(), 0);
        EXPECT_EQ(song.m_part_name_list.get_size(), 0);
        EXPECT_EQ(song.m_drum_fill_list.item_kind(), SONG_LIST_KIND_DRUM_FILLS);
        EXPECT_EQ(song.m_sync_settings.smpte_format, 3);
        EXPECT_EQ(song.m_create_chords_settings->notes_required, 3);
        EXPECT_TRUE(song.m_create_chords_settings->chord_track_ids.empty());
        EXPECT_EQ(song.m_error_location.band_style_index, 0xFFFF);
        // The store pointer must lead to the song's own member, not to a store used before.
        EXPECT_EQ(song.m_isr_song, &song.m_style_store);
    }
};

TEST_F(SongTest, NewSongState) {
    CSong song;
    expect_fresh(song);
    // Ids start at 1 and run one ahead of the index, which leaves 0 free to mean no track.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(track(song, i)->m_id, static_cast<uint32_t>(i + 1));
    // Despite its name this field holds the last id given out: it is 256 with 256 tracks, and the
    // next new id is 257.
    EXPECT_EQ(song.m_next_track_id, 256u);
    EXPECT_EQ(song.m_isr_song->band_style_count(), 0);
    EXPECT_EQ(song.m_isr_song->legacy_byte, 3);
    // The list of a new song holds no events, as expect_fresh has checked, so 4/4 is the answer
    // for an empty list.
    EXPECT_EQ(song.m_time_sig_list.time_sig_at(0)->data1, 4);
    EXPECT_EQ(song.m_time_sig_list.time_sig_at(0)->data2, 4);
    CSong other;
    EXPECT_NE(std::memcmp(&song.m_guid, &other.m_guid, sizeof(GUID)), 0);
}

TEST_F(SongTest, SettingsShapeTheNewSong) {
    // The settings are read while the song is constructed, so they have to be set before the CSong
    // line.
    g_settings_values.song_new_song_disable_looping = 0;
    g_settings_values.song_new_song_snap_clocks = 30;
    g_settings_values.composer_default_alignment_clocks = 480;
    g_settings_values.song_default_hash_mark_type = 3;
    CSong song;
    EXPECT_EQ(song.m_looping_disabled, 0u);
    EXPECT_EQ(song.m_snap_clocks, 30u);
    EXPECT_EQ(song.m_alignment_clocks, 480u);
    EXPECT_EQ(song.m_hash_mark_type, 3u);
}

TEST_F(SongTest, FullSongResetsAndEmpties) {
    CSong song;
    build_full_song(song);
    ASSERT_EQ(song.m_isr_song->band_style_count(), 2);
    ASSERT_EQ(song.m_isr_song->voicing_table_count(), 1);
    EXPECT_EQ(song.m_tracks.count_trailing_blank_tracks(), 56);
    EXPECT_EQ(song.get_last_event_clock(), 3840u);
    // Song and store draw from the same counter, so the song's next id depends on how many ids the
    // store has used. Reset adds 32 for the two band styles and 1 for the new song id.
    const uint32_t song_id = song.m_song_id;

    song.reset(true);
    expect_fresh(song);
    EXPECT_EQ(song.m_isr_song->band_style_count(), 0);
    EXPECT_EQ(song.m_isr_song->voicing_table_count(), 0);
    // The store's ids came from the same counter: 2 band styles x (1 + 3 musicians x 5 items).
    EXPECT_EQ(song.m_song_id, song_id + 2 * 16 + 1);
    // The records stay and keep their ids.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(track(song, i)->m_id, static_cast<uint32_t>(i + 1));

    build_full_song(song);
    // Filled again because the reset above left nothing to delete. delete_contents is checked only
    // for emptying events and store, not for bringing back the defaults.
    song.delete_contents();
    EXPECT_EQ(song.m_isr_song->band_style_count(), 0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(track(song, i)->m_event_list.count(), 0u);
    EXPECT_EQ(song.m_tempo_list.count(), 0u);
    EXPECT_EQ(song.m_drum_fill_list.count(), 0u);
}

TEST_F(SongTest, TrackIdsStayUniqueAcrossResets) {
    CSong song;
    // Ids scrambled by deletions, as after loading a file.
    song.delete_track(0, false);
    song.delete_track(0, false);
    // The two deletions before this gave ids 257 and 258 to reused records. Reset must keep both
    // those ids and the counter; starting again at 1 would produce ids already in use.
    song.reset(true);
    // Tracks move up after each deletion, so stepping the index by one removes every second track
    // of the starting order.
    for (int i = 0; i < 5; ++i) song.delete_track(i, false);
    song.insert_blank_track(3, false);
    std::set<uint32_t> ids;
    for (int i = 0; i < 256; ++i) ids.insert(track(song, i)->m_id);
    EXPECT_EQ(ids.size(), 256u);
    // The set is sorted, so its last element is the largest id. It has to equal the counter, or a
    // later id could repeat one in use.
    EXPECT_EQ(*ids.rbegin(), song.m_next_track_id);
    // 258 from before the reset, then five deletions and one insertion with a new id each, giving
    // 264.
    EXPECT_EQ(song.m_next_track_id, 258u + 6u);
}

TEST_F(SongTest, HashMarkTypeCycle) {
    // Steps hold the start value and the results of the two methods. Repeated next runs 0, 1, 2,
    // 3, 5, 0 and leaves out 4, while cycle runs 0, 1, 2, 3, 5, 4, 0. The value 7 is in neither
    // round and leads to 4 in both.
    CSong song;
    // next: none goes back to 8ths; cycle (the H key): none goes on to quarters.
    const std::tuple<uint32_t, uint32_t, uint32_t> steps[] = {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 5, 5},
                                                              {5, 0, 4}, {4, 0, 0}, {7, 4, 4}};
    for (auto [from, next, cycled] : steps) {
        song.m_hash_mark_type = from;
        song.next_hash_mark_type();
        EXPECT_EQ(song.m_hash_mark_type, next) << from;
        // Set again because the first call has changed the type, and both methods are tested from
        // the same start.
        song.m_hash_mark_type = from;
        song.cycle_hash_mark_type();
        EXPECT_EQ(song.m_hash_mark_type, cycled) << from;
    }
}

TEST_F(SongTest, IdCounter) {
    // An upward counter steps first and then returns, so current_id is the last id given: 1, then
    // 2. A downward counter returns first and then steps, so its start value 100 is itself handed
    // out.
    CIdCounter up;
    EXPECT_EQ(up.current_id(), 1u);
    EXPECT_EQ(up.next_id(), 2u);
    up.set_current_id(40);
    EXPECT_EQ(up.next_id(), 41u);
    CIdCounter down(100, true);
    EXPECT_EQ(down.next_id(), 100u);
    EXPECT_EQ(down.next_id(), 99u);
}

TEST_F(SongTest, ErrorsAndLocation) {
    CSong song;
    // The fourth argument is the riff index and the last one the error code.
    song.set_error_location(1, 2, 3, 4, 1, 57);
    EXPECT_EQ(song.get_error_code(), 57);
    EXPECT_EQ(song.m_error_location.riff_index, 4);
    // clear_error returns an object that can be asked for the code at once, so the calls can be
    // chained.
    EXPECT_EQ(song.clear_error().get_error_code(), 0);
}

// ---- audibility ------------------------------------------------------------------

TEST_F(SongTest, AudibilityFollowsSoloThenMute) {
    struct Case {
        const char* what;
        uint8_t a_mute, a_solo, b_mute, b_solo, blank_solo;
        uint8_t a_audible, b_audible;
    };
    // Solo is looked at before mute: a muted track that is soloed is heard, and one without solo
    // is silent as soon as another track has it. With no solo anywhere, mute alone decides. A solo
    // on a blank track must not count, or it would silence the whole song with nothing to hear.
    const Case cases[] = {
        {"nothing set", 0, 0, 0, 0, 0, 1, 1},
        {"A muted and soloed", 1, 1, 0, 0, 0, 1, 0},
        {"A muted", 1, 0, 0, 0, 0, 0, 1},
        {"stale solo on a blank track", 0, 0, 0, 0, 1, 1, 1},
        {"both soloed", 0, 1, 1, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        CSong song;
        fill_notes(*track(song, 0), 0, {60});
        fill_notes(*track(song, 1), 1, {60});
        track(song, 0)->m_mute = c.a_mute;
        track(song, 0)->m_solo = c.a_solo;
        track(song, 1)->m_mute = c.b_mute;
        track(song, 1)->m_solo = c.b_solo;
        track(song, 2)->m_solo = c.blank_solo;
        // Emptied just before the call, so that the single entry expected below is the one this
        // call sends to the engine.
        g_engine_log.audibility.clear();
        song.send_track_audibility();
        EXPECT_EQ(song.m_track_audible[0], c.a_audible) << c.what;
        EXPECT_EQ(song.m_track_audible[1], c.b_audible) << c.what;
        // The solo on the blank track is removed from the track itself, not merely passed over.
        EXPECT_EQ(track(song, 2)->m_solo, 0) << c.what;
        // Stops the test before the next line indexes the log, which would be invalid if it were
        // empty.
        ASSERT_EQ(g_engine_log.audibility.size(), 1u);
        EXPECT_EQ(g_engine_log.audibility[0][1], c.b_audible);
    }
}

TEST_F(SongTest, SetTrackSoloClearsOthers) {
    CSong song;
    fill_notes(*track(song, 0), 0, {60});
    fill_notes(*track(song, 1), 0, {60});
    track(song, 1)->m_solo = 1;
    // The track is named by its event list. Setting its solo removes the solo of track 1, so only
    // track 0 remains audible afterwards.
    EXPECT_TRUE(song.set_track_solo(&track(song, 0)->m_event_list, 1));
    EXPECT_EQ(track(song, 1)->m_solo, 0);
    EXPECT_EQ(song.m_track_audible[0], 1);
    EXPECT_EQ(song.m_track_audible[1], 0);
    EXPECT_FALSE(song.set_track_solo(&track(song, 5)->m_event_list, 1));  // blank
    // A null event list is a valid argument and is answered with false, like a blank track.
    EXPECT_FALSE(song.set_track_solo(nullptr, 1));
}

// ---- tracks ----------------------------------------------------------------------

struct HintLog {
    std::vector<int> hints;
};
// Kept global because the hook below is a lambda that captures nothing and can reach no local of
// the test.
HintLog g_hints;

TEST_F(SongTest, DeleteAndInsertKeepTheTrackCount) {
    CSong song;
    // Only a non-null value so that the song counts as having a document; the hook ignores the
    // pointer it is given.
    static CVorbelDoc* const fake_doc = reinterpret_cast<CVorbelDoc*>(0x20);
    song.m_document = fake_doc;
    g_hints = {};
    g_song_document_hooks.update_all_views = [](CVorbelDoc*, void*, int hint, void*) { g_hints.hints.push_back(hint); };
    for (int i = 0; i < 6; ++i) fill_notes(*track(song, i), 0, {static_cast<uint8_t>(60 + i)});
    // Pointers are kept, not indexes, because the test follows the records while they change
    // place.
    CSongTrack* former4 = track(song, 4);
    CSongTrack* deleted = track(song, 3);
    ASSERT_TRUE(song.delete_track(3, true));
    EXPECT_EQ(track(song, 3), former4);
    EXPECT_EQ(song.m_tracks.get_size(), 256);
    // Deleting does not destroy the record. It is emptied, gets a new id and moves to the end, so
    // the number of tracks stays 256 and pointers to records remain valid.
    EXPECT_EQ(track(song, 255), deleted);
    // Ids 1 to 256 are taken by the new song, so the reused record gets 257. The old id is not
    // used again, which keeps references to the deleted track from finding the blank one.
    EXPECT_EQ(deleted->m_id, 257u);
    EXPECT_TRUE(deleted->is_blank());
    EXPECT_EQ(deleted->m_song, &song);
    // The deletion reports both hints in this order; views may react to each of them.
    EXPECT_EQ(g_hints.hints, (std::vector<int>{HINT_TRACKS_DELETED, HINT_TRACKS_CHANGED}));
    EXPECT_FALSE(song.delete_track(256, true));
    EXPECT_FALSE(song.delete_track(-1, true));

    ASSERT_TRUE(song.insert_blank_track(1, false));
    // Inserting takes the last track and moves it to the position asked for. That is the record
    // deleted above, which now gets its third id, 258.
    EXPECT_EQ(track(song, 1), deleted);
    EXPECT_EQ(deleted->m_id, 258u);
    EXPECT_FALSE(song.insert_blank_track(256, false));

    // Insertion uses up the last track, so it is refused while that track holds events, which
    // would otherwise be lost.
    for (int i = 0; i < 256; ++i) fill_notes(*track(song, i), 0, {1});
    EXPECT_FALSE(song.insert_blank_track(0, false));  // the last track holds events
}

TEST_F(SongTest, DeleteSelectedTracks) {
    CSong song;
    for (int i = 0; i < 4; ++i) fill_notes(*track(song, i), 0, {60});
    CSongTrack* keep1 = track(song, 1);
    CSongTrack* keep3 = track(song, 3);
    // The selected tracks are not neighbours. Removing track 0 moves track 2 to index 1, so a loop
    // that goes by the old indexes would delete the wrong one.
    track(song, 0)->m_selected = 1;
    track(song, 2)->m_selected = 1;
    EXPECT_TRUE(song.delete_selected_tracks(false));
    EXPECT_EQ(track(song, 0), keep1);
    EXPECT_EQ(track(song, 1), keep3);
    // Four tracks had notes and two are gone, so 256 - 2 = 254 are blank.
    EXPECT_EQ(song.m_tracks.count_trailing_blank_tracks(), 254);
}

TEST_F(SongTest, LookupsAndScopes) {
    CSong song;
    fill_notes(*track(song, 0), 0, {60});
    fill_notes(*track(song, 1), 9, {36});
    track(song, 1)->m_channel = 9;
    track(song, 2)->m_kind = TRACK_KIND_STYLE;
    track(song, 2)->m_selected = 1;
    EXPECT_EQ(song.find_track_by_id(track(song, 7)->m_id), track(song, 7));
    // Id 0 means no track and must not match a blank record.
    EXPECT_EQ(song.find_track_by_id(0), nullptr);
    EXPECT_EQ(song.index_of_track_id(99999), -1);
    EXPECT_EQ(song.find_track_by_event_list(&track(song, 9)->m_event_list), track(song, 9));
    // A list that belongs to no track of the song; the search compares addresses, so equal
    // contents would not help.
    CEventList stray;
    EXPECT_EQ(song.index_of_event_list_track(&stray), -1);
    EXPECT_EQ(song.get_current_track(), nullptr);

    struct Case {
        int scope;
        std::vector<uint32_t> expected;
    };
    // Blank tracks are left out of the instrument, drum and MIDI scopes. Track 1 counts as drums
    // and not as an instrument, and the style track 2 falls under instrument as well as style. The
    // given scope returns the number passed in, here 77, without checking it against the track
    // count.
    const Case cases[] = {{SCOPE_SELECTED, {2}}, {SCOPE_GIVEN, {77}}, {SCOPE_INSTRUMENT, {0, 2}},
                          {SCOPE_DRUM, {1}},     {SCOPE_STYLE, {2}},  {SCOPE_MIDI, {0, 1}}};
    for (const Case& c : cases) {
        // Starts with two values in it to show that the result replaces the contents and is not
        // added to them.
        std::vector<uint32_t> out{5, 5};
        song.collect_track_indices(c.scope, out, 77);
        EXPECT_EQ(out, c.expected) << c.scope;
    }
    std::vector<uint32_t> all;
    song.collect_track_indices(SCOPE_ALL, all, 0);
    // Unlike the other scopes, this one includes blank tracks.
    EXPECT_EQ(all.size(), 256u);
}

TEST_F(SongTest, OpenChannelForMusician) {
    CSong song;
    fill_notes(*track(song, 0), 0, {60});
    track(song, 0)->m_channel = 0;
    // The musician is zeroed, so the style patch name is the only thing the search can go by.
    MUSICIAN_STYLE m{};
    std::strcpy(m.style_patch, "Grand Piano");
    uint8_t port = 0, channel = 0, program = 0;
    uint16_t bank = 0;
    ASSERT_TRUE(song.find_open_channel_for_musician(&m, port, channel, bank, program));
    // Channel 0 is taken by the track with notes, so the first free one is 1.
    EXPECT_EQ(channel, 1);
    std::strcpy(m.style_patch, "Standard Drum Kit");
    ASSERT_TRUE(song.find_open_channel_for_musician(&m, port, channel, bank, program));
    // A drum patch is sent to the drum device's place, port 1 and channel 9, not simply to the
    // next free channel.
    EXPECT_EQ(port, 1);
    EXPECT_EQ(channel, 9);
    std::strcpy(m.style_patch, "Unknown");
    EXPECT_FALSE(song.find_open_channel_for_musician(&m, port, channel, bank, program));
}

// ---- song end, selection, transpose ----------------------------------------------

TEST_F(SongTest, SongEnd) {
    CSong song;
    // With true the end is rounded up to a multiple of 480. An empty song ends at clock 1, which
    // becomes 480. After the event at 500 the end is 501, which becomes 960. The last clock is one
    // less than the end, so 0 and 959.
    EXPECT_EQ(song.get_end_clocks(true), 480u);
    EXPECT_EQ(song.get_end_clocks(false), 1u);
    EXPECT_EQ(song.get_last_clock(false), 0u);
    track(song, 4)->m_event_list.append_event(500, 0x90, 60, 100, 10);
    EXPECT_EQ(song.get_end_clocks(true), 960u);
    EXPECT_EQ(song.get_end_clocks(false), 501u);
    EXPECT_EQ(song.get_last_clock(true), 959u);
    // Drum fills and progression styles do not lengthen the song.
    song.set_drum_fill(5000, DRUM_FILL_HALF_MEASURE, 0);
    EXPECT_EQ(song.get_last_event_clock(), 500u);
    song.m_part_name_list.append_text(2000, "B");
    // Part names do count towards the song's length, unlike the drum fill at 5000.
    EXPECT_EQ(song.get_last_event_clock(), 2000u);
}

TEST_F(SongTest, TimeSelection) {
    CSong song;
    fill_notes(*track(song, 0), 0, {60, 62});
    track(song, 0)->m_event_list[0].flags |= EVF_SELECTED;
    track(song, 0)->m_selected = 1;
    // An end before the start gives an empty selection at the start, 960, and does not swap the
    // two. The call also clears the flag of the event selected by hand, while the track's own
    // selection stays.
    song.set_selection(960, 480, false, nullptr);
    EXPECT_FALSE(song.has_selection());
    EXPECT_EQ(song.get_select_to(), 960u);
    EXPECT_EQ(track(song, 0)->m_event_list[0].flags & EVF_SELECTED, 0);
    EXPECT_EQ(track(song, 0)->m_selected, 1);
    song.set_selection(100, 200, false, nullptr);
    EXPECT_TRUE(song.is_in_selection(100));
    EXPECT_TRUE(song.is_in_selection(199));
    // The end of the selection is exclusive: 199 is inside and 200 is not.
    EXPECT_FALSE(song.is_in_selection(200));
    // This event has no selected flag of its own, so it is the song's time selection on a selected
    // track that counts here.
    EXPECT_TRUE(song.is_event_selected(track(song, 0)->m_event_list[1], track(song, 0)->m_event_list));
    // Goes further than set_selection, which left the track selected: with these arguments the
    // tracks are deselected too.
    song.clear_selection(false, nullptr, false, true);
    EXPECT_FALSE(song.is_in_selection(100));
    EXPECT_EQ(track(song, 0)->m_selected, 0);
    EXPECT_FALSE(song.is_event_selected(track(song, 0)->m_event_list[1], track(song, 0)->m_event_list));
    // With no time selection left, the event's own flag is enough.
    track(song, 0)->m_event_list[1].flags |= EVF_SELECTED;
    EXPECT_TRUE(song.is_event_selected(track(song, 0)->m_event_list[1], track(song, 0)->m_event_list));
}

TEST_F(SongTest, TransposeNotesChordsAndKeys) {
    CSong song;
    // Notes chosen near both ends of the range. Down by 5, note 2 would be -3 and stays at 0,
    // while 126 becomes 121.
    fill_notes(*track(song, 0), 0, {2, 126});
    fill_notes(*track(song, 1), 9, {36});
    track(song, 1)->m_channel = 9;  // drum device: untouched
    EVENT32 chord{};
    chord.status = EV_CHORD;
    chord.data1 = 1;
    chord.flags = CHORD_ROOT_SHARP;
    set_chord_bass(chord, 4);
    song.m_chord_list.insert(chord, false);
    // The flags after the amount stand for notes, chords and keys in turn. Chord root and bass
    // wrap around the octave where notes are limited: 1 - 5 gives 8 and 4 - 5 gives 11. The sharp
    // spelling of the root is left as it was.
    song.transpose(-5, true, true, true);
    EXPECT_EQ(track(song, 0)->m_event_list[0].data1, 0);
    EXPECT_EQ(track(song, 0)->m_event_list[1].data1, 121);
    EXPECT_EQ(track(song, 1)->m_event_list[0].data1, 36);
    EXPECT_EQ(song.m_chord_list[0].data1, 8);
    EXPECT_EQ(chord_bass(song.m_chord_list[0]), 11);
    EXPECT_EQ(song.m_chord_list[0].flags, CHORD_ROOT_SHARP);
    // No key was entered, so transposing has itself put one in the list. The assertion guards the
    // access on the next line.
    ASSERT_GT(song.m_key_sig_list.count(), 0u);
    const uint8_t key = song.m_key_sig_list[0].data1;
    // Leaves out the notes, so note 0 stays where it is while the chord root goes from 8 to 10.
    song.transpose(2, false, true, true);
    EXPECT_EQ(song.m_key_sig_list[0].data1, (key + 2) % 12);
    EXPECT_EQ(song.m_chord_list[0].data1, 10);
    EXPECT_EQ(track(song, 0)->m_event_list[0].data1, 0);
    song.transpose(12, true, false, false);
    // 121 + 12 = 133 is above the MIDI range and is held at 127. Notes held at a limit do not
    // return to their old pitch when the song is transposed back.
    EXPECT_EQ(track(song, 0)->m_event_list[1].data1, 127);
}

TEST_F(SongTest, RealignSnapsSongListsToMeasures) {
    CSong song;
    song.m_time_sig_list.ensure_start_time_sig();
    // From 1920 on a measure has 3 x 480 = 1440 clocks, so the next one starts at 3360. Both 2000
    // and 2100 lie in the measure that starts at 1920 and have to go back there.
    song.m_time_sig_list.append_time_sig(1920, 3, 4);
    song.m_band_style_list.append_band_style(2000, 5);
    song.set_drum_fill(1921, DRUM_FILL_FULL_MEASURE, 0);
    song.m_drum_fill_list[0].clocks = 2100;  // moved off its measure start
    song.realign_event_lists();
    EXPECT_EQ(song.m_band_style_list[0].clocks, 1920u);
    EXPECT_EQ(song.m_drum_fill_list[0].clocks, 1920u);
}

// ---- compose modes in band styles ------------------------------------------------

TEST_F(SongTest, ComposeModesLiveWithTheMusician) {
    CSong song;
    CSongTrack* bass = track(song, 0);
    CSongTrack* fills = track(song, 1);
    CSongTrack* midi = track(song, 2);
    bass->m_kind = TRACK_KIND_STYLE;
    fills->m_kind = TRACK_KIND_STYLE;
    // The mixed case is deliberate test input: the drum-fill track is recognized by name without
    // regard to case.
    fills->m_name = "drum FILLS";
    midi->m_kind = TRACK_KIND_MIDI;
    build_store(song, bass->m_id, fills->m_id);
    BAND_STYLE& rock = song.m_isr_song->band_styles[0];
    BAND_STYLE& swing = song.m_isr_song->band_styles[1];
    // Rock applies from 0 and Swing from 1920, so the clock passed to the calls below picks the
    // band style.
    song.m_band_style_list.append_band_style(0, rock.id);
    song.m_band_style_list.append_band_style(1920, swing.id);

    // Without a band style the track's own mode.
    bass->m_compose_mode = 1;
    EXPECT_EQ(bass->get_mode_in_band_style(nullptr), 1);
    // The track's own mode only tells keeping, 1, from everything else, 0, so erase and compose
    // cannot be told apart in it.
    for (auto [mode, own] : {std::pair{TRACK_MODE_KEEP, 1}, {TRACK_MODE_COMPOSE, 0}, {TRACK_MODE_ERASE, 0}}) {
        EXPECT_TRUE(bass->set_mode_in_band_style(mode, nullptr));
        EXPECT_EQ(bass->m_compose_mode, own);
    }

    MUSICIAN_STYLE* found = nullptr;
    EXPECT_EQ(bass->get_mode_in_band_style(&rock, 0, &found), TRACK_MODE_COMPOSE);
    // Besides the mode, the lookup hands back the musician it came from: the one whose track id is
    // the bass track's, at index 1.
    EXPECT_EQ(found, &rock.musicians[1]);
    EXPECT_TRUE(bass->set_mode_in_band_style_at(song, 2000, TRACK_MODE_ERASE));
    // Clock 2000 falls in Swing, so only that style's musician changes and Rock still composes.
    EXPECT_EQ(swing.musicians[1].track_mode, TRACK_MODE_ERASE);
    EXPECT_EQ(rock.musicians[1].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(bass->get_mode_in_band_style_at(song, 100), TRACK_MODE_COMPOSE);
    EXPECT_EQ(bass->find_musician_in_band_style(song, 2000), &swing.musicians[1]);

    // The drum-fill track is played by the drum-fill musician.
    EXPECT_TRUE(fills->set_mode_in_band_style(TRACK_MODE_COMPOSE, &rock));
    EXPECT_EQ(rock.musicians[2].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(fills->get_mode_in_band_style(&rock), TRACK_MODE_COMPOSE);
    // Another track that a drum-fill musician names is not played by it.
    fills->m_name = "Fills";
    // With the new name the musician's track id alone is not enough, and the answer falls back to
    // the track's own mode, set to 0 here.
    fills->m_compose_mode = 0;
    EXPECT_EQ(fills->get_mode_in_band_style(&rock), 0);

    // A MIDI track has no mode to set.
    EXPECT_FALSE(midi->set_mode_in_band_style(TRACK_MODE_KEEP, &rock));
    EXPECT_EQ(midi->m_compose_mode, 0);

    std::vector<uint8_t> modes;
    song.m_tracks.get_modes_in_band_style(&rock, modes);
    // The vector holds one entry for each track, in track order, whatever size it had before.
    ASSERT_EQ(modes.size(), 256u);
    EXPECT_EQ(modes[0], TRACK_MODE_COMPOSE);
    song.m_tracks.get_modes_in_band_style(nullptr, modes);
    // Without a band style the track's own mode is returned, and the loop above left that at 0
    // after its last step.
    EXPECT_EQ(modes[0], 0);

    bass->m_style_patch_name = "Slap Bass";
    bass->m_composer_type = 1;
    // Detaching reaches every band style in the store, not just one, and clears the track's own
    // patch name and composer type. The musicians stay, with track id 0, so a later lookup for
    // this track finds none.
    bass->detach_from_band_styles();
    EXPECT_EQ(rock.musicians[1].track_id, 0u);
    EXPECT_EQ(swing.musicians[1].track_id, 0u);
    EXPECT_EQ(bass->m_composer_type, 255);
    EXPECT_TRUE(bass->m_style_patch_name.empty());
    EXPECT_EQ(song.find_band_style_musician_for_track(&rock, bass), nullptr);
}

}  // namespace
