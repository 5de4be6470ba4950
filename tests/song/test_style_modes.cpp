/*
 * Checks two edits that depend on the song position: keeping or deleting the progression item in
 * effect, and setting the compose mode of chosen style tracks. A fake document takes over the
 * global document and undo hooks for the length of a test, so the views, undo items and current
 * track the song asks for go through a record the test can read and set. The mode of a track fed
 * by a musician is kept in that musician; a style track without one keeps its own.
 */
#include "style_ops_fixture.h"

#include "core/song/CSongTrack.h"
#include "core/song/song_undo_hook.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using styleops::build_store;

struct Recorded {
    std::vector<std::pair<int, std::string>> undo;
    std::vector<int> hints;
    // -1 stands for no current track. The mode test relies on this default until it picks track 0.
    int current_track = -1;
};
// The hook lambdas capture nothing and reach the record through this pointer. It is set only while
// a `FakeDocument` lives, so there can be one at a time.
Recorded* g_recorded = nullptr;

// Stands in for the document: records undo items and hints, answers the current track.
class FakeDocument {
public:
    // The old hooks are saved in the initializer list, before the body overwrites them.
    explicit FakeDocument(CSong& song) : m_song(song), m_saved_hooks(g_song_document_hooks), m_saved_undo(g_song_add_undo_item) {
        g_recorded = &recorded;
        g_song_document_hooks.update_all_views = [](CVorbelDoc*, void*, int hint, void*) { g_recorded->hints.push_back(hint); };
        g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return g_recorded->current_track; };
        g_song_add_undo_item = [](CUndoManager*, CSong*, int type, const char* name) {
            g_recorded->undo.emplace_back(type, name);
        };
        // The song only needs non-null pointers here. The hooks ignore what they are given, so
        // neither cast pointer is used as the type it claims to be.
        song.m_document = reinterpret_cast<CVorbelDoc*>(this);
        song.m_undo_manager = reinterpret_cast<CUndoManager*>(this);
    }
    // Detaches the song and puts the old hooks back. The fake must be declared after its song, so
    // that it is destroyed first and the song is still there to be written to.
    ~FakeDocument() {
        m_song.m_document = nullptr;
        m_song.m_undo_manager = nullptr;
        g_song_document_hooks = m_saved_hooks;
        g_song_add_undo_item = m_saved_undo;
        g_recorded = nullptr;
    }
    Recorded recorded;

private:
    CSong& m_song;
    SONG_DOCUMENT_HOOKS m_saved_hooks;
    decltype(g_song_add_undo_item) m_saved_undo;
};

TEST(ProgressionItems, KeepAndDelete) {
    CSong song;
    FakeDocument doc(song);
    const std::array<uint8_t, PROGRESSION_RECORD_SIZE> record{};
    ASSERT_NE(song.m_progression_style_list.add_style(480, record.data(), false), nullptr);
    ASSERT_NE(song.m_progression_style_list.add_style(1920, record.data(), false), nullptr);

    // Clock 100 lies before the first item at 480, so no item is in effect, and a call that finds
    // nothing must leave no undo item and no hint.
    song.m_current_clocks = 100;
    EXPECT_EQ(song.get_current_progression_style(), nullptr);
    EXPECT_EQ(song.set_progression_to_keep(true, true), nullptr);
    EXPECT_TRUE(doc.recorded.undo.empty());
    EXPECT_TRUE(doc.recorded.hints.empty());

    // 960 falls between the items at 480 and 1920; the last one at or before the position counts,
    // so 480 is the one marked.
    song.m_current_clocks = 960;
    EVENT32* item = song.set_progression_to_keep(true, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->clocks, 480u);
    EXPECT_EQ(item->flags & 0x01, 0x01);
    ASSERT_EQ(doc.recorded.undo.size(), 1u);
    EXPECT_EQ(doc.recorded.undo[0].first, 19);
    EXPECT_EQ(doc.recorded.undo[0].second, "Set Progression Composer to Keep");
    EXPECT_EQ(doc.recorded.hints, std::vector<int>{HINT_PROGRESSION_STYLES_CHANGED});

    // 479 is one clock short of the first item, so nothing is deleted and 0 comes back.
    EXPECT_EQ(song.delete_progression_style_at(479), 0);
    EXPECT_EQ(song.m_progression_style_list.get_size(), 2);
    // The position need not match an item: 5000 takes the one in effect there, at 1920. The item
    // at 480 is then in effect for all later clocks.
    EXPECT_EQ(song.delete_progression_style_at(5000), 1);
    EXPECT_EQ(song.m_progression_style_list.get_size(), 1);
    song.m_current_clocks = 5000;
    EXPECT_EQ(song.get_current_progression_style()->clocks, 480u);
}

TEST(StyleTrackModes, ChoosingTracks) {
    CSong song;
    FakeDocument doc(song);
    build_store(song);
    BAND_STYLE& rock = song.m_isr_song->band_styles[0];
    BAND_STYLE& jazz = song.m_isr_song->band_styles[1];
    // Tracks 0-2 are style tracks; 0 and 1 are played by Rock's musicians 0 and 1,
    // track 1 also by Jazz's musician 0. Track 3 is a MIDI track, track 4 is blank.
    for (int i = 0; i < 3; ++i) song.m_tracks.get_at(i)->m_kind = TRACK_KIND_STYLE;
    song.m_tracks.get_at(3)->m_kind = TRACK_KIND_MIDI;
    song.m_tracks.get_at(3)->m_event_list.append_event(0, 0x90, 60, 100, 10);
    rock.musicians[0].track_id = song.m_tracks.get_at(0)->m_id;
    rock.musicians[1].track_id = song.m_tracks.get_at(1)->m_id;
    // Sharing track 1 between two band styles shows whether a change reaches only the band style
    // in effect or both.
    jazz.musicians[0].track_id = song.m_tracks.get_at(1)->m_id;
    // Selects tracks 1 to 4 and leaves 0 out, so Rock's musician 0 shows that the selection is
    // obeyed.
    for (int i = 1; i < 5; ++i) song.m_tracks.get_at(i)->m_selected = 1;

    song.m_current_clocks = 0;  // Rock is in effect
    // The result says whether something was set, not how much: it is 1 although a musician and
    // track 2 both changed.
    EXPECT_EQ(song.set_style_track_mode(TRACK_MODE_KEEP, false, false, false, false, true, false), 1);
    EXPECT_EQ(rock.musicians[0].track_mode, TRACK_MODE_ERASE);  // not selected
    EXPECT_EQ(rock.musicians[1].track_mode, TRACK_MODE_KEEP);
    EXPECT_EQ(jazz.musicians[0].track_mode, TRACK_MODE_ERASE);  // not in effect
    EXPECT_EQ(song.m_tracks.get_at(2)->m_compose_mode, 1);     // no musician: the track's own mode
    EXPECT_EQ(song.m_tracks.get_at(3)->m_compose_mode, 0);     // a MIDI track is never changed
    EXPECT_EQ(song.m_tracks.get_at(4)->m_compose_mode, 0);     // nor a blank one

    // With these two flags the selection and the band style in effect no longer limit the change:
    // Rock's unselected musician 0 and Jazz's musician are set too.
    EXPECT_EQ(song.set_style_track_mode(TRACK_MODE_COMPOSE, true, false, false, false, false, true), 1);
    EXPECT_EQ(rock.musicians[0].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(rock.musicians[1].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(jazz.musicians[0].track_mode, TRACK_MODE_COMPOSE);

    // Nothing chosen: nothing set.
    EXPECT_EQ(song.set_style_track_mode(TRACK_MODE_KEEP, false, false, false, true, false, false), 0);

    // The current track with no band style in effect: its own mode becomes Erase.
    song.m_band_style_list.free_events();
    // Rock now starts at 1920 and the position is still 0, so no band style is in effect.
    song.m_band_style_list.append_band_style(1920, rock.id);
    song.m_band_style_list.fix_end_of_track();
    // Set to 1 beforehand so that the change to 0 can be seen.
    song.m_tracks.get_at(0)->m_compose_mode = 1;
    doc.recorded.current_track = 0;
    EXPECT_EQ(song.set_style_track_mode(TRACK_MODE_COMPOSE, false, false, false, true, false, false), 1);
    EXPECT_EQ(song.m_tracks.get_at(0)->m_compose_mode, 0);
    EXPECT_EQ(rock.musicians[0].track_mode, TRACK_MODE_COMPOSE);
}

}  // namespace
