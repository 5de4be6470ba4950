// Track level events, the return to the track mix, the live mix setters, the LED
// countdown and the per-track event copies.
#include "Sequencer32/engine_fixture.h"

#include <algorithm>

namespace enginetest {
namespace {

TRACK_CONTEXT default_context() {
    TRACK_CONTEXT ctx{};
    for (CHANNEL_CONTEXT& c : ctx.channel) {
        c.track_level = 127;
        c.expression = 127;
        c.volume = 128;
        c.pan = 128;
        c.reverb = 128;
        c.chorus = 128;
        c.breath = 127;
        c.pitch_bend = 8192;
        c.bend_range = 128;
    }
    return ctx;
}

class TrackMixTest : public EngineTest {};

TEST_F(TrackMixTest, LevelEventsScaleTheVolumeAndTheMixReturns) {
    open_ports(1, false);
    download({{vars(0, 4),
               {ev(0, 0x7C, 0, 0, uint16_t(-20)), ev(10, 0x7A, 0, 0, 5), ev(20, 0x50, 7, 64), ev(30, 0xB0, 10, 5),
                ev(40, 0x7D, 10), ev(50, 0x7D, 7), ev(60, 0x7D, 85), eot(100)}}});
    TRACK_CONTEXT initial = default_context();
    initial.channel[0].volume = 90;
    initial.channel[0].pan = 64;
    initial.channel[0].bend_range = 7;
    TRACK_CONTEXT current = initial;
    current.channel[0].volume = 100;
    seq32_set_initial_track_context(0, &initial);
    seq32_set_current_track_context(0, &current);
    ASSERT_EQ(init(0, 90), 1);
    start();
    run_for(500);
    EXPECT_EQ(msgs_on(0), (std::vector<uint32_t>{
                              msg3(0xB4, 7, 80),    // 100 - 20
                              msg3(0xB4, 7, 85),    // + 5 style offset
                              msg3(0xB4, 7, 42),    // 85 * (64 * 100 / 127) / 100
                              msg3(0xB4, 10, 5),    // a pan change
                              msg3(0xB4, 10, 64),   // pan back to the song start's
                              msg3(0xB4, 7, 70),    // level back: initial volume, level 127, track offset stays
                              msg3(0xB4, 101, 0), msg3(0xB4, 100, 0), msg3(0xB4, 6, 7)}));
}

TEST_F(TrackMixTest, LiveMixSettersChangeSingleChannelTracksOnly) {
    open_ports(1, false);
    download({{vars(0, 2), {eot(100)}}, {vars(0, 16), {eot(100)}, false}});
    seq32_set_playback_track_pan(1, 33);          // multi-channel: nothing changes
    seq32_send_playback_track_level(0, 1);        // volume not set: nothing, even forced
    seq32_set_playback_track_level(0, 110);
    seq32_set_playback_track_pan(0, 20);
    ASSERT_EQ(init(0, 5000), 1);
    start();
    tick();
    collect();
    EXPECT_TRUE(msgs_on(0).empty());
    seq32_send_playback_track_level(0, 0);   // audible: sends the computed volume
    uint8_t audible[256] = {0, 1};
    seq32_set_track_audibility(audible);     // track 0 muted, track 1 un-muted with its whole context
    seq32_send_playback_track_level(0, 0);   // muted and not forced: nothing
    seq32_send_playback_track_level(0, 1);   // forced
    collect();
    const std::vector<uint32_t> m = msgs_on(0);
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m.front(), msg3(0xB2, 7, 110));
    EXPECT_EQ(m.back(), msg3(0xB2, 7, 110));
    for (uint32_t msg : m) EXPECT_FALSE((msg & 0xF0) == 0xB0 && ((msg >> 8) & 0x7F) == 10);   // no pan for track 1
    EXPECT_EQ(std::count(m.begin(), m.end(), msg3(0xB2, 7, 110)), 2);
}

TEST_F(TrackMixTest, CountdownPostsUntilStoppedAndTheSongKnowsItIsPlaying) {
    open_ports(1, false);
    download({{vars(), {eot(10000)}}});
    seq32_setup_track_led_countdown_notification(view, WM_SEQ_TRACK_LED_COUNTDOWN, 100);
    EXPECT_EQ(seq32_get_led_countdown_hwnd(), view);
    EXPECT_EQ(seq32_is_this_song_playing(view), 0);   // stopped
    run_for(350);                                      // in every state
    EXPECT_EQ(posts.of(WM_SEQ_TRACK_LED_COUNTDOWN).size(), 3u);
    seq32_setup_track_led_countdown_notification(0, 0, 100);
    EXPECT_EQ(seq32_get_led_countdown_hwnd(), 0u);
    run_for(300);
    EXPECT_EQ(posts.of(WM_SEQ_TRACK_LED_COUNTDOWN).size(), 3u);

    ASSERT_EQ(init(), 1);
    start();
    EXPECT_EQ(seq32_is_this_song_playing(view), 1);
    EXPECT_EQ(seq32_is_this_song_playing(dialog), 0);
}

TEST_F(TrackMixTest, ReplacingATracksEventsWarnsWhenAsked) {
    std::vector<std::string> boxes;
    static std::vector<std::string>* sink = nullptr;
    sink = &boxes;
    plat::set_message_box_hook([](const std::string&, const std::string& text, int) {
        sink->push_back(text);
        return plat::MB_OK_RESULT;
    });
    const EVENT32 events[] = {ev(0, 0x90, 60, 100, 10), eot(10)};
    seq32_init_track_vars();
    EXPECT_EQ(seq32_alloc_track_ptr(3, events, 2), 1);
    EXPECT_EQ(seq32_alloc_track_ptr(3, nullptr, 0), 1);   // frees the copy
    EXPECT_EQ(boxes, (std::vector<std::string>{"vl16_alloc_track_ptr - possible memory leak"}));
    EXPECT_EQ(seq32_alloc_track_ptr(3, events, 2), 1);    // nothing left to replace: no box
    EXPECT_EQ(boxes.size(), 1u);
    plat::set_message_box_hook(nullptr);
}

// Each download copies into the block the track kept from the last one: a shorter list
// must not play the old one's tail, a longer one gets a bigger block.
TEST_F(TrackMixTest, ADownloadReplacesTheLastOnesEventsWhateverTheirCount) {
    open_ports(1, false);
    auto notes_of = [&](const std::vector<EVENT32>& events) {
        forget_heard();
        download({{vars(0, 0), events}});
        EXPECT_EQ(init(0, 480), 1);
        start();
        tick();
        EXPECT_TRUE(run_until([] { return seq32_get_isr_state() == ISR_STATE_STOPPED; }, 5000));
        std::vector<uint32_t> on;
        for (const Heard& h : notes_on(0)) on.push_back(h.msg);
        return on;
    };
    std::vector<EVENT32> many;
    for (uint32_t i = 0; i < 40; ++i) many.push_back(ev(i * 10, 0x90, uint8_t(40 + i), 100, 5));
    EXPECT_EQ(notes_of(many).size(), 40u);
    EXPECT_EQ(notes_of({ev(0, 0x90, 60, 100, 5), ev(10, 0x90, 61, 100, 5)}),
              (std::vector<uint32_t>{msg3(0x90, 60, 100), msg3(0x90, 61, 100)}));
    many.push_back(ev(400, 0x90, 90, 100, 5));
    const std::vector<uint32_t> more = notes_of(many);
    ASSERT_EQ(more.size(), 41u);
    EXPECT_EQ(more.back(), msg3(0x90, 90, 100));
}

}  // namespace
}  // namespace enginetest
