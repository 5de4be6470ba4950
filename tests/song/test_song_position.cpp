// Song position, transport moves, loop and punch ranges, band style regions and the
// upkeep of ranges when clocks are inserted or deleted.
#include "song_fixture.h"
#include "test_song_playback_fixture.h"

#include "core/model/channel_context.h"

#include <functional>
#include <map>
#include <string>

namespace test {
namespace {

// Checks how a song moves its position and keeps its loop, punch and other ranges valid, first
// against recorded calls and at the end with the engine playing. PositionTest installs hooks that
// capture nothing and so write to the globals below: view hints, engine calls as text, loop
// contexts and posted messages. Its SetUp empties them, and tests clear them again between steps
// to look at one action alone. The table tests reset the song's fields before each case, because
// all cases share one song. The SongEngineTest cases follow the same moves through to the notes
// heard. Unless a time signature says otherwise, a measure is 480 clocks.
struct Hint {
    void* sender;
    int hint;
    uint32_t clocks;
};
std::vector<Hint> g_hints;
// Counts the calls that mark the document modified; a call with false adds nothing.
int g_modified = 0;
std::vector<std::string> g_calls;
// Holds the last loop context sent for each track, keyed by track index.
std::map<int, TRACK_CONTEXT> g_loop_contexts;
std::vector<playtest::Posted> g_posts;

// Runs without ticking an engine: the tap functions stand in for it, and g_calls shows what it
// would have been told and in which order.
class PositionTest : public SongFixture {
protected:
    void SetUp() override {
        SongFixture::SetUp();
        g_hints.clear();
        g_calls.clear();
        g_loop_contexts.clear();
        g_posts.clear();
        g_modified = 0;
        g_song_document_hooks.update_all_views = [](CVorbelDoc*, void* sender, int hint, void* object) {
            // The object is read as a clock only for the position hint. Other hints may carry
            // something else or null, so they store 0.
            g_hints.push_back({sender, hint, hint == HINT_CURRENT_CLOCKS && object ? *static_cast<uint32_t*>(object) : 0});
        };
        g_song_document_hooks.set_modified = [](CVorbelDoc*, bool modified) { g_modified += modified; };
        g_song_document_hooks.tracks_view_window = [](CVorbelDoc*) -> plat::WindowHandle { return 41; };
        g_song_engine_tap.stop_playback = [] {
            g_calls.push_back("stop");
            // Also clears the flag that a test sets to pretend that playback is running.
            g_engine_log.playing = false;
        };
        g_song_engine_tap.set_looping = [](uint32_t from, uint32_t to, uint8_t off) {
            // The third number is the off flag, so "looping:480:959:1" is a range sent while
            // looping is switched off.
            g_calls.push_back("looping:" + std::to_string(from) + ":" + std::to_string(to) + ":" + std::to_string(off));
        };
        g_song_engine_tap.track_context = [](int which, uint8_t track, const TRACK_CONTEXT& c) {
            // Contexts of every kind are logged, but only those for the loop start are kept for
            // inspection.
            if (which == SONG_CONTEXT_LOOP) g_loop_contexts[track] = c;
            g_calls.push_back("context:" + std::to_string(which) + ":" + std::to_string(track));
        };
        song.m_document = reinterpret_cast<CVorbelDoc*>(&m_token);
    }
    void TearDown() override {
        // The document pointer refers to an int member, so it is detached before the rest of the
        // teardown.
        song.m_document = nullptr;
        plat::set_poster(nullptr, nullptr);
        SongFixture::TearDown();
    }
    std::vector<int> hints() const {
        std::vector<int> out;
        for (const Hint& h : g_hints) out.push_back(h.hint);
        return out;
    }

    CSong song;
    int m_token = 0;
};

// ---- position ---------------------------------------------------------------------

TEST_F(PositionTest, TransportMovesInFourFour) {
    ASSERT_EQ(song.add_band_styles(1), 0);
    const uint32_t id = song.m_isr_song->band_styles[0].id;
    // Placements refer to a style by its id. These two stand at the starts of the third and
    // seventh measures and are the targets of the style change moves.
    song.m_band_style_list.append_band_style(960, id);
    song.m_band_style_list.append_band_style(2880, id);
    fill_notes(*song.m_tracks.get_at(0), 0, {60}, 3000);   // the song ends with measure 7 (3360)
    struct Case {
        const char* name;
        uint32_t from;
        bool looping;
        std::function<void(CSong&)> move;
        uint32_t to;
    };
    // The loop starts at 960 and the punch-in is 240. Rewind stops at the loop start only when it
    // lies behind: from 1500 it gives 960, from 500 it gives 0. Fast forward mirrors this. With
    // looping off, locate_to_loop_start uses the punch-in instead. Style moves look strictly past
    // the current position, so from 960 the way back leads to 0, and previous_measure stays put
    // inside the first measure.
    const Case cases[] = {
        {"rewind to the loop start", 1500, true, [](CSong& s) { s.rewind(); }, 960},
        {"rewind before the loop", 500, true, [](CSong& s) { s.rewind(); }, 0},
        {"rewind without looping", 1500, false, [](CSong& s) { s.rewind(); }, 0},
        {"fast forward to the loop", 500, true, [](CSong& s) { s.fast_forward(); }, 960},
        {"fast forward to the end", 1500, true, [](CSong& s) { s.fast_forward(); }, 3360},
        {"fast forward without looping", 500, false, [](CSong& s) { s.fast_forward(); }, 3360},
        {"next measure", 500, false, [](CSong& s) { s.next_measure(); }, 960},
        {"next measure from its start", 960, false, [](CSong& s) { s.next_measure(); }, 1440},
        {"previous from a measure start", 1440, false, [](CSong& s) { s.previous_measure(); }, 960},
        {"previous inside a measure", 1500, false, [](CSong& s) { s.previous_measure(); }, 1440},
        {"previous in the first measure", 200, false, [](CSong& s) { s.previous_measure(); }, 200},
        {"loop start without looping", 100, false, [](CSong& s) { s.locate_to_loop_start(); }, 240},
        {"loop start with looping", 100, true, [](CSong& s) { s.locate_to_loop_start(); }, 960},
        {"back to a style change", 1500, false, [](CSong& s) { s.rewind_to_style_change(); }, 960},
        {"back from a style change", 960, false, [](CSong& s) { s.rewind_to_style_change(); }, 0},
        {"back at 0", 0, false, [](CSong& s) { s.rewind_to_style_change(); }, 0},
        {"on to a style change", 1500, false, [](CSong& s) { s.fast_forward_to_style_change(); }, 2880},
        {"on past the last change", 2880, false, [](CSong& s) { s.fast_forward_to_style_change(); }, 3360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every case, since the moves work on the same song.
        song.m_loop_from = 960;
        song.m_loop_to = 1919;
        song.m_punch_in = 240;
        song.m_looping_disabled = c.looping ? 0 : 1;
        song.m_current_clocks = c.from;
        g_hints.clear();
        c.move(song);
        EXPECT_EQ(song.m_current_clocks, c.to);
        // A move that ends where it began, such as 200 to 200, is not checked for hints.
        if (c.to != c.from) {
            ASSERT_EQ(g_hints.size(), 1u);
            EXPECT_EQ(g_hints[0].hint, HINT_CURRENT_CLOCKS);
            EXPECT_EQ(g_hints[0].clocks, c.to);
        }
    }
}

TEST_F(PositionTest, MeasureMovesFollowTheTimeSignature) {
    song.m_time_sig_list.append_time_sig(0, 4, 4);
    // From 960 on a measure is three quarters, 360 clocks, so the next starts are 1320 and 1680.
    song.m_time_sig_list.append_time_sig(960, 3, 4);
    song.m_current_clocks = 960;
    song.next_measure();
    EXPECT_EQ(song.m_current_clocks, 1320u);
    song.next_measure();
    EXPECT_EQ(song.m_current_clocks, 1680u);
    // 1400 lies inside the measure from 1320 to 1680, so the first step back goes only to that
    // measure's own start.
    song.set_current_clocks(1400);
    song.previous_measure();
    EXPECT_EQ(song.m_current_clocks, 1320u);
    song.previous_measure();
    EXPECT_EQ(song.m_current_clocks, 960u);
    song.previous_measure();
    // Stepping back over the signature change uses the length of the measure before it: 960 less
    // 480.
    EXPECT_EQ(song.m_current_clocks, 480u);
}

TEST_F(PositionTest, MovingThePositionStopsOnlyThisSongsPlayback) {
    int sender = 0;
    g_engine_log.playing = true;
    // The sender is passed through to the hint unchanged, so a view can recognise its own move.
    song.set_current_clocks(480, &sender);
    EXPECT_EQ(g_calls, std::vector<std::string>{"stop"});
    ASSERT_EQ(g_hints.size(), 1u);
    EXPECT_EQ(g_hints[0].sender, &sender);
    EXPECT_EQ(g_hints[0].clocks, 480u);

    // The engine plays another song's window.
    g_calls.clear();
    // The engine reports a state other than 0, but not for this song's window, so the move must
    // leave it running.
    g_song_engine_tap.isr_state = [] { return uint8_t(4); };
    g_song_engine_tap.is_this_song_playing = [](plat::WindowHandle) { return false; };
    song.set_current_clocks(960);
    EXPECT_TRUE(g_calls.empty());
    // The quiet form only stores.
    g_hints.clear();
    song.set_current_clocks_quiet(1200);
    EXPECT_EQ(song.m_current_clocks, 1200u);
    EXPECT_TRUE(g_hints.empty());
}

TEST_F(PositionTest, RewindAndPlayPostsThePlayCommandToTheTracksView) {
    // Static, so that the hook's lambda can use it without a capture.
    static plat::WindowHandle view = 0;
    int view_token = 0;
    view = plat::register_window(&view_token);
    g_song_document_hooks.tracks_view_window = [](CVorbelDoc*) { return view; };
    plat::set_poster(
        [](void*, plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
            g_posts.push_back({wnd, msg, wp, lp});
            return true;
        },
        nullptr);
    // With looping off the target comes from the punch-in: 1500 lies in the measure that starts at
    // 3 times 480.
    song.m_punch_in = 1500;
    song.m_current_clocks = 3000;
    song.rewind_and_play();
    EXPECT_EQ(song.m_current_clocks, 1440u);   // the start of the punch-in measure
    // With looping on, the loop start is used instead of the punch-in.
    song.m_looping_disabled = 0;
    song.m_loop_from = 480;
    song.rewind_and_play();
    EXPECT_EQ(song.m_current_clocks, 480u);
    g_hints.clear();
    song.rewind_and_play();   // already there: not moved again
    EXPECT_TRUE(g_hints.empty());
    // The third call did not move the position but still posted its play command.
    ASSERT_EQ(g_posts.size(), 3u);
    for (const playtest::Posted& p : g_posts) {
        EXPECT_EQ(p.wnd, view);
        EXPECT_EQ(p.msg, VLSEQ_WM_COMMAND);
        EXPECT_EQ(p.wp, 33060u);
    }
    plat::unregister_window(view);
}

// ---- loop and punch -----------------------------------------------------------------

TEST_F(PositionTest, LoopSettersKeepAMinimumLength) {
    struct Case {
        const char* name;
        std::function<void(CSong&)> set;
        uint32_t from, to;
    };
    // An end at or before the start, or too close to it, is replaced by start plus 479, one full
    // measure: 480 gives 959 and 2000 gives 2479. For set_loop_to a distance of 20 clocks is too
    // close and 30 is enough. set_loop_range is less strict and keeps even 480 to 490.
    const Case cases[] = {
        {"range backwards", [](CSong& s) { s.set_loop_range(480, 100, false, false); }, 480, 959},
        {"range kept as given", [](CSong& s) { s.set_loop_range(480, 490, false, false); }, 480, 490},
        {"end before the start", [](CSong& s) { s.set_loop_to(100, false, false, false); }, 480, 959},
        {"end too close", [](CSong& s) { s.set_loop_to(500, false, false, false); }, 480, 959},
        {"end far enough", [](CSong& s) { s.set_loop_to(510, false, false, false); }, 480, 510},
        {"start past the end", [](CSong& s) { s.set_loop_from(2000, false, false, false); }, 2000, 2479},
        {"start at 0", [](CSong& s) { s.set_loop_from(0, false, false, false); }, 0, 1439},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from this two-measure loop, which is why moving the start to 0 leaves
        // the end at 1439.
        song.m_loop_from = 480;
        song.m_loop_to = 1439;
        c.set(song);
        EXPECT_EQ(song.m_loop_from, c.from);
        EXPECT_EQ(song.m_loop_to, c.to);
    }
}

TEST_F(PositionTest, LoopChangesHintSendAndClearTheSelectionMarkAsAsked) {
    song.m_loop_on_selection = 1;
    // For the range setter the first flag sends the loop to the engine and the second hints the
    // views. Here only the hint is asked for, and the selection mark survives.
    song.set_loop_range(960, 1919, false, true);
    EXPECT_EQ(song.m_loop_on_selection, 1);
    EXPECT_EQ(hints(), std::vector<int>{HINT_LOOP_CHANGED});
    EXPECT_TRUE(g_calls.empty());

    song.set_loop_from(480, true, false, false);
    EXPECT_EQ(song.m_loop_on_selection, 0);
    EXPECT_EQ(hints().size(), 1u);
    // The end 1919 is still the one stored by the earlier call, and the final 1 says that looping
    // is off.
    EXPECT_EQ(g_calls, std::vector<std::string>{"looping:480:1919:1"});

    g_calls.clear();
    song.toggle_looping(true);
    EXPECT_EQ(song.m_looping_disabled, 0u);
    EXPECT_EQ(g_calls, std::vector<std::string>{"looping:480:1919:0"});
    EXPECT_EQ(hints().back(), HINT_LOOP_CHANGED);
    // Called with false, the toggle flips the stored switch but sends nothing, so the call count
    // stays at 1.
    song.toggle_looping(false);
    EXPECT_EQ(song.m_looping_disabled, 1u);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(PositionTest, TheLoopGoesToTheEngineWithContextsChasedToItsStart) {
    CSongTrack& single = *song.m_tracks.get_at(0);
    single.m_channel = 2;
    // The fallback for the pan, used because no pan event precedes the loop start.
    single.m_pan = 30;
    fill_notes(single, 2, {60, 62, 64});
    // Chasing takes the last value before the loop start at 480: volume 90 from clock 100 counts,
    // 20 from clock 1000 does not.
    single.m_event_list.insert_event_values(false, 100, 0xB2, 7, 90, 0);
    single.m_event_list.insert_event_values(false, 1000, 0xB2, 7, 20, 0);   // after the loop start
    CSongTrack& multi = *song.m_tracks.get_at(1);
    multi.m_channel = TRACK_NO_CHANNEL;
    fill_notes(multi, 5, {40});
    multi.m_event_list.insert_event_values(false, 10, 0xB5, 10, 99, 0);
    song.m_loop_from = 480;
    song.m_loop_to = 959;
    song.send_loop_to_engine();
    // The contexts go out before the loop range that relies on them, one for each of the two
    // tracks filled here.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"context:2:0", "context:2:1", "looping:480:959:1"}));
    // A single-channel track keeps its context in slot 0, although it plays on channel 2. A track
    // without a channel uses the slot of each event's channel, here 5.
    const CHANNEL_CONTEXT& s = g_loop_contexts[0].channel[0];
    EXPECT_EQ(s.volume, 90);
    EXPECT_EQ(s.pan, 30);   // unset in the events: the track's own
    EXPECT_EQ(s.bend_range, 2);
    EXPECT_EQ(g_loop_contexts[1].channel[5].pan, 99);
    // A slot of the multi-channel track without events stays unset; no track value is filled in.
    EXPECT_EQ(g_loop_contexts[1].channel[0].pan, CONTEXT_NOT_SET);
}

TEST_F(PositionTest, PunchRangesKeepAMinimumLengthAndMayMoveTheLoop) {
    // Ten clocks are too short for a punch range, so the end becomes 960 plus 479. An end before
    // the start is treated the same way.
    song.set_punch_range(960, 970, false);
    EXPECT_EQ(song.m_punch_in, 960u);
    EXPECT_EQ(song.m_punch_out, 1439u);
    EXPECT_EQ(hints(), std::vector<int>{HINT_PUNCH_CHANGED});
    EXPECT_EQ(g_modified, 1);
    song.set_punch_range(960, 500, false);
    EXPECT_EQ(song.m_punch_out, 1439u);
    // Moving the start leaves 439 clocks to the old end, which is long enough for it to stay.
    song.set_punch_in(1000, false);
    EXPECT_EQ(song.m_punch_in, 1000u);
    EXPECT_EQ(song.m_punch_out, 1439u);
    song.set_punch_out_alt(5000, false);
    EXPECT_EQ(song.m_punch_out, 5000u);
    EXPECT_EQ(song.m_loop_from, 0u);   // the loop does not follow by default

    g_settings_values.loop_follows_punch = 1;
    // One measure of pre-roll puts the loop start 480 clocks ahead of the punch-in, 1920 to 1440,
    // while the loop end equals the punch-out.
    g_settings_values.loop_follows_punch_preroll_msr_cnt = 1;
    song.m_loop_on_selection = 1;
    g_calls.clear();
    song.set_punch_range(1920, 2879, false);
    EXPECT_EQ(song.m_loop_from, 1440u);
    EXPECT_EQ(song.m_loop_to, 2879u);
    EXPECT_EQ(song.m_loop_on_selection, 0);
    EXPECT_EQ(g_calls.back(), "looping:1440:2879:1");
    song.set_punch_range(240, 2879, true);   // told not to follow
    EXPECT_EQ(song.m_loop_from, 1440u);
}

TEST_F(PositionTest, LocateBandStyleTakesTheNearestPlacement) {
    ASSERT_EQ(song.add_band_styles(2), 0);
    BAND_STYLE* a = &song.m_isr_song->band_styles[0];
    BAND_STYLE* b = &song.m_isr_song->band_styles[1];
    song.m_band_style_list.append_band_style(1920, a->id);
    song.m_band_style_list.append_band_style(5760, a->id);
    // The placements are 2980 clocks behind and 860 ahead, so the nearest is the one at 5760.
    song.m_current_clocks = 4900;   // measure 10
    song.set_selection(0, 480, false, nullptr);
    // The three flags choose in turn whether the position, the punch range and the loop are set.
    ASSERT_TRUE(song.locate_band_style(a, true, true, true));
    EXPECT_EQ(song.m_current_clocks, 5760u);
    EXPECT_EQ(song.m_punch_in, 5760u);
    // No placement follows, so the region gets a length of 16 measures: 5760 plus 7680, less 1.
    EXPECT_EQ(song.m_punch_out, 13439u);   // 16 measures
    EXPECT_EQ(song.m_loop_from, 5760u);
    EXPECT_EQ(song.m_loop_to, 13439u);
    EXPECT_EQ(song.m_looping_disabled, 0u);   // switched on
    EXPECT_FALSE(song.has_selection());

    // A later change ends the region; only b's placements count for b.
    song.m_band_style_list.append_band_style(7680, b->id);
    song.m_current_clocks = 0;
    ASSERT_TRUE(song.locate_band_style(a, false, true, false));
    EXPECT_EQ(song.m_punch_in, 1920u);
    // The region ends one clock before the next placement at 5760, even though that one is the
    // same style.
    EXPECT_EQ(song.m_punch_out, 5759u);
    EXPECT_EQ(song.m_current_clocks, 0u);
    ASSERT_TRUE(song.locate_band_style(b, true, false, false));
    EXPECT_EQ(song.m_current_clocks, 7680u);

    EXPECT_FALSE(song.locate_band_style(nullptr, true, true, true));
    ASSERT_EQ(song.add_band_styles(1), 0);
    // This style exists but has no placement, so there is nothing to locate.
    EXPECT_FALSE(song.locate_band_style(&song.m_isr_song->band_styles[2], true, true, true));
}

// ---- range upkeep -------------------------------------------------------------------

TEST_F(PositionTest, RangesFollowInsertedClocks) {
    struct Case {
        uint32_t from, to, at, length, new_from, new_to;
    };
    // The end counts as the first clock after the range. That is why an insertion at 960 leaves 0
    // to 960 alone but shifts a range that starts there.
    const Case cases[] = {
        {960, 1920, 480, 480, 1440, 2400},   // after the insertion point: moved
        {960, 1920, 960, 480, 1440, 2400},   // starting at it: moved
        {480, 1920, 960, 480, 480, 2400},    // across it: grown
        {0, 960, 960, 480, 0, 960},          // ending at it: unchanged
    };
    for (const Case& c : cases) {
        // The ranges are adjusted in place through references, so copies are passed and the table
        // stays intact.
        uint32_t from = c.from, to = c.to;
        song.adjust_range_for_insertion(from, to, c.at, c.length);
        EXPECT_EQ(from, c.new_from) << c.from << ".." << c.to;
        EXPECT_EQ(to, c.new_to) << c.from << ".." << c.to;
    }
}

TEST_F(PositionTest, RangesFollowDeletedClocks) {
    // The song's end is what makes a removal from 0 to 4801 count as the whole song.
    fill_notes(*song.m_tracks.get_at(0), 0, {60}, 4800);   // the song ends at 4801
    struct Case {
        const char* name;
        uint32_t from, to, start, end, new_from, new_to;
    };
    // Removed clocks before or inside the range are subtracted: for 1440 to 2400 with 960 to 1920
    // removed, the start falls to 960 and the end to 1440. A range must not collapse, so one
    // swallowed by the removal takes the removed part's bounds, 1000 to 1200 becoming 960 to 1440.
    // A removal from the range's start past its end leaves one measure, and losing the whole song
    // leaves eight measures from 0.
    const Case cases[] = {
        {"nothing removed", 960, 1920, 480, 480, 960, 1920},
        {"removed after the range", 960, 1920, 1920, 2400, 960, 1920},
        {"whole song removed", 960, 1920, 0, 4801, 0, 3840},
        {"range after the removed part", 1920, 2880, 480, 960, 1440, 2400},
        {"removed part inside", 960, 2880, 1440, 1920, 960, 2400},
        {"removed part is the range", 960, 1440, 960, 1440, 960, 1440},
        {"range inside the removed part", 1000, 1200, 960, 1440, 960, 1440},
        {"punch over deleted measures 2-3", 1440, 2400, 960, 1920, 960, 1440},
        {"removal covers the start", 1440, 2400, 960, 2399, 960, 961},
        {"removal from inside past the end", 960, 1920, 1440, 2400, 960, 1440},
        {"removal from the start past the end", 960, 1920, 960, 2400, 960, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t from = c.from, to = c.to;
        song.adjust_range_for_deletion(from, to, c.start, c.end);
        EXPECT_EQ(from, c.new_from);
        EXPECT_EQ(to, c.new_to);
    }
}

}  // namespace
}  // namespace test

// ---- with the engine ------------------------------------------------------------------

namespace playtest {
namespace {

using Note = std::tuple<int, uint8_t, uint8_t>;

TEST_F(SongEngineTest, MovingThePositionStopsPlaybackAndTheNextPlayStartsThere) {
    add_track(0, 0, 0, {{0, 60}, {480, 62}, {960, 64}, {1440, 65}});
    start();
    run_for(500);
    EXPECT_EQ(notes(), (std::vector<Note>{{0, 0x90, 60}}));
    // next_measure counts from the song's stored position, so the engine's position, about 120, is
    // copied there first.
    song.set_current_clocks_quiet(seq32_get_current_play_clocks());
    song.next_measure();   // from 120 to 480
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);
    EXPECT_EQ(posted(WM_SEQ_STOP_PLAYBACK), 1u);
    EXPECT_EQ(song.m_current_clocks, 480u);

    // Two steps forward and one back give 960, 1440 and 960, now with the engine stopped.
    song.next_measure();
    song.next_measure();
    song.previous_measure();   // 960
    heard.clear();
    start();
    // The first stop message is still counted, so the end of this playback is the second.
    ASSERT_TRUE(run_until([] { return posted(WM_SEQ_STOP_PLAYBACK) > 1; }, 8000));
    EXPECT_EQ(notes(), (std::vector<Note>{{0, 0x90, 64}, {0, 0x90, 65}}));

    song.rewind();
    heard.clear();
    start();
    // 300 ms covers 72 clocks, so only the note at 0 can sound.
    run_for(300);
    EXPECT_EQ(notes(), (std::vector<Note>{{0, 0x90, 60}}));
}

TEST_F(SongEngineTest, FastForwardWithLoopingOnGoesToTheLoopAndPlaysIt) {
    add_track(0, 0, 0, {{0, 60}, {480, 62}, {960, 64}, {1440, 65}});
    // Must be on before fast_forward, which otherwise goes to the end of the song instead of the
    // loop start.
    song.m_looping_disabled = 0;
    song.set_loop_range(960, 1439, false, false);
    song.fast_forward();
    EXPECT_EQ(song.m_current_clocks, 960u);
    start();
    run_for(5000);   // 1200 clocks: the loop of one measure passes twice and a half
    const std::vector<Note> heard_notes = notes();
    EXPECT_GE(std::count(heard_notes.begin(), heard_notes.end(), Note{0, 0x90, 64}), 2);
    EXPECT_EQ(std::count(heard_notes.begin(), heard_notes.end(), Note{0, 0x90, 65}), 0);
    // Note 60 would sound only if playback had started at 0 or wrapped to the song's start instead
    // of the loop's.
    EXPECT_EQ(std::count(heard_notes.begin(), heard_notes.end(), Note{0, 0x90, 60}), 0);
}

}  // namespace
}  // namespace playtest
