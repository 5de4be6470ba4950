// The compose driver on a shipped style: "Medium Swing" (drummer, walking bass that
// bends its own notes, piano, the vibes that follow the bass, the drum-fill musician)
// placed at measures 1 and 17 of a 32-measure song with chords, two drum fills and the
// shipped "Jazz" progression style. Mode 0 writes every kind of track and the chords;
// one undo gives back the song byte for byte, redo the composed song, and the same seed
// the same song.
#include "content_fixture.h"

#include "core/document/CUndoManager.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/song_files.h"
#include "core/song/song_undo_hook.h"

#include <cstring>

namespace content_test {
namespace {

std::vector<uint8_t> native_save(CSong& song) {
    CMemFile mem;
    save_song_file(song, mem);
    return mem.bytes();
}

const MUSICIAN_STYLE* musician_named(const BAND_STYLE& band, const char* name) {
    for (const MUSICIAN_STYLE& m : band.musicians)
        if (std::string(m.name) == name) return &m;
    return nullptr;
}

struct SwingSong : ::testing::Test {
    STYLED_SONG s;
    CUndoManager* undo = nullptr;

    void SetUp() override {
        install_undo_manager_hooks();
        s.build("Medium Swing", 32, {1, 17}, {"C", "Am", "F", "G"}, {8, 24});
        CSong& song = *s.song;
        undo = new CUndoManager;   // the song deletes it, as a document's song does
        undo->m_song = &song;
        song.m_undo_manager = undo;
        PROGRESSION_SETTINGS jazz = g_new_progression;
        ASSERT_EQ(load_progression_preset_file(song, (content_dir() / "Progression Styles" / "Jazz.prog").string(),
                                               jazz),
                  0);
        song.m_progression_style_list.add_style(0, &jazz, false);
    }
    void TearDown() override {
        s.song.reset();   // while the hook that deletes its undo manager is still set
        g_song_add_undo_item = nullptr;
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};
    }

    const CSongTrack* track_named(const std::string& name) const {
        for (int i = 0; i < s.song->m_tracks.get_size(); ++i)
            if (s.song->m_tracks.get_at(i)->m_name == name) return s.song->m_tracks.get_at(i);
        return nullptr;
    }
    int notes_between(const CSongTrack* t, uint32_t from, uint32_t to) const {
        int n = 0;
        for (const NOTE& note : notes_of(t->m_event_list)) n += note.clock >= from && note.clock < to;
        return n;
    }
};

TEST_F(SwingSong, ComposeWritesEveryTrackAndUndoRedoAndSeedRepeatIt) {
    CSong& song = *s.song;
    // The maps supply their start events on first use, which the views make when they
    // draw the song and the undo item makes when it copies it: take the song as shown.
    song.get_last_event_clock();
    const std::vector<uint8_t> before = native_save(song);
    std::vector<EVENT32> chords_before(song.m_chord_list.events(),
                                       song.m_chord_list.events() + song.m_chord_list.count());
    s.compose(COMPOSE_ALL_TRACKS, 11);
    ASSERT_EQ(undo->undo_count(), 1);
    const uint32_t half = 16 * 480, end = 32 * 480;

    // The style tracks, in both placements of the band style.
    for (const char* name : {"Drums", "Bass", "Piano"}) {
        const CSongTrack* t = track_named(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_GE(notes_between(t, 0, half), 16) << name;
        EXPECT_GE(notes_between(t, half, end), 16) << name;
    }
    // The bass scoops into beat three by bending its own note: one bass track, no voice
    // track for a second channel.
    EXPECT_EQ(track_named("Bass Voice 2"), nullptr);
    // The harmony musician's track follows the bass within its range.
    const MUSICIAN_STYLE* vibes = musician_named(s.band(), "Vibes");
    ASSERT_NE(vibes, nullptr);
    const CSongTrack* vibes_track = s.track_of(*vibes);
    ASSERT_NE(vibes_track, nullptr);
    const std::vector<NOTE> vibes_notes = notes_of(vibes_track->m_event_list);
    EXPECT_GE(vibes_notes.size(), 20u);
    for (const NOTE& n : vibes_notes) {
        EXPECT_GE(n.note, vibes->harmony.low_note);
        EXPECT_LE(n.note, vibes->harmony.high_note);
    }
    // A fill over the second half of each marked measure.
    const CSongTrack* fills = song.m_tracks.find_drum_fill_track(false);
    ASSERT_NE(fills, nullptr);
    for (uint32_t m : {8u, 24u}) EXPECT_GT(notes_between(fills, s.clock_of_measure(m) + 240, s.clock_of_measure(m + 1)), 0);
    // The progression composer wrote new chords over the song.
    std::vector<EVENT32> chords_after(song.m_chord_list.events(), song.m_chord_list.events() + song.m_chord_list.count());
    EXPECT_FALSE(chords_before.size() == chords_after.size() &&
                 std::memcmp(chords_before.data(), chords_after.data(), chords_before.size() * sizeof(EVENT32)) == 0);

    const std::vector<uint8_t> composed = native_save(song);
    ASSERT_EQ(undo->undo(), 0);
    EXPECT_TRUE(native_save(song) == before) << "undo does not give back the song as it was";
    ASSERT_EQ(undo->redo(), 0);
    EXPECT_TRUE(native_save(song) == composed) << "redo does not give the composed song";

    ASSERT_EQ(undo->undo(), 0);
    s.compose(COMPOSE_ALL_TRACKS, 11);
    EXPECT_TRUE(native_save(song) == composed) << "the same seed composes another song";
}

}  // namespace
}  // namespace content_test
