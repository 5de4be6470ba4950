// Following MIDI Time Code sent into the loopback input: arming, cue, chase, start at
// the offset position, and drop-out.
#include "Sequencer32/engine_fixture.h"

namespace enginetest {
namespace {

constexpr int INPUT = 3;
constexpr uint32_t FPS = 25;

struct Smpte {
    uint32_t h, m, s, f;
};
Smpte from_frames(uint32_t total) {
    return Smpte{total / (FPS * 3600), total / (FPS * 60) % 60, total / FPS % 60, total % FPS};
}
plat::LParam packed(const Smpte& t) { return plat::LParam(t.f | t.s << 8 | t.m << 16 | t.h << 24); }

class TimeCodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        open_ports(2, true);   // thru goes to port 0, the song plays on port 1
        sync.clock_source = 1;
        sync.smpte_format = 1;   // 25 frames
        sync.offset_seconds = 10;
        seq32_set_smpte_dlg_handle(dialog);
        seq32_clear_mtc_message_pending();
    }
    // Sends the eight quarter frames of a time, then a controller that thru passes on:
    // when it comes out, the engine has taken the quarter frames.
    void send_frame(uint32_t total_frames, uint8_t rate_code = 1) { send_time(from_frames(total_frames), rate_code); }
    void send_time(const Smpte& t, uint8_t rate_code) {
        const uint32_t nibbles[8] = {t.f & 15, t.f >> 4, t.s & 15, t.s >> 4, t.m & 15, t.m >> 4, t.h & 15,
                                     (t.h >> 4) | uint32_t(rate_code) << 1};
        for (uint32_t piece = 0; piece < 8; ++piece)
            plat::loopback_inject(INPUT, 0xF1 | (piece << 4 | nibbles[piece]) << 8);
        const size_t seen = msgs_on(0).size();
        plat::loopback_inject(INPUT, msg3(0xB0, 100, 0));
        ASSERT_TRUE(wait_real([&] { return msgs_on(0).size() > seen; }));
        fake_now += 80;   // two frames at 25 per second
        tick();
    }
};

TEST_F(TimeCodeTest, ArmsCuesAndStartsAtTheOffsetPosition) {
    download({{vars(1, 0), {ev(0, 0x90, 60, 100, 10), ev(240, 0x90, 62, 100, 10), ev(480, 0x90, 64, 100, 10),
                            ev(960, 0x90, 65, 100, 10), eot(2000)}}});
    ASSERT_EQ(init(), 1);
    start();
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_SMPTE_ARMED);
    run_for(1000);   // armed: waits without limit before the first quarter frame
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_SMPTE_ARMED);

    const uint32_t offset = 10 * FPS;
    send_frame(offset);   // received as 0:00:10:02
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_SMPTE_CUED);
    std::vector<Posted> cue = posts.of(WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS);
    ASSERT_EQ(cue.size(), 1u);
    // Cue one second ahead: 0:00:11:02 less the offset is 1080 ms, at 120 bpm 259 clocks.
    EXPECT_EQ(cue[0].lp, 259);
    ASSERT_EQ(posts.of(WM_SEQ_SMPTE_CHASE_TIME).size(), 1u);
    EXPECT_EQ(posts.of(WM_SEQ_SMPTE_CHASE_TIME)[0].wnd, dialog);
    EXPECT_EQ(posts.of(WM_SEQ_SMPTE_CHASE_TIME)[0].lp, packed(from_frames(offset + 2)));
    // The view's answer: relocate, send the mute state again, report it done.
    seq32_smpte_cue_playback_pointers(uint32_t(cue[0].lp));
    const uint8_t audible[256] = {1};
    seq32_set_track_audibility(audible);
    seq32_set_smpte_track_pointers_set(1);

    uint32_t k = 2;
    for (; seq32_get_isr_state() == ISR_STATE_SMPTE_CUED && k < 60; k += 2) {
        seq32_clear_mtc_message_pending();
        send_frame(offset + k);
    }
    ASSERT_EQ(seq32_get_isr_state(), ISR_STATE_PLAYING);
    EXPECT_EQ(k, 28u);   // the frame sent as 0:00:11:01 (received 11:03) passed the cue point
    std::vector<Posted> started = posts.of(WM_SEQ_SMPTE_PLAYBACK_STARTED);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].lp, 0);
    EXPECT_GE(posts.of(WM_SEQ_SMPTE_CHASE_TIME).size(), 10u);
    EXPECT_TRUE(posts.of(WM_SEQ_ISR_STATE_CHANGE).size() == 2u);   // 0 at init, 1 at start: the rest is direct

    for (; k < 72; k += 2) {
        seq32_clear_mtc_message_pending();
        send_frame(offset + k);
    }
    // Played from the cue on: the notes before it stay silent.
    std::vector<Heard> notes = notes_on(1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].msg, msg3(0x90, 64, 100));
    EXPECT_GE(notes[0].position, 480u);
    EXPECT_LE(notes[0].position, 490u);
    // The position follows the code: last received 0:00:12:22 is 2880 ms into the song.
    EXPECT_EQ(seq32_get_current_play_clocks(), 691u);
    std::vector<Posted> display = posts.of(WM_SEQ_DISPLAY_SMPTE_TIME);
    ASSERT_FALSE(display.empty());
    EXPECT_EQ(display.back().wnd, bar);
    EXPECT_EQ(display.back().lp, packed(from_frames(offset + 72)));

    // Drop-out: no quarter frame for 500 ms ends the song.
    run_for(600, 10);
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);
    ASSERT_EQ(posts.of(WM_SEQ_STOP_PLAYBACK).size(), 1u);
    ASSERT_EQ(posts.of(WM_SEQ_SMPTE_DROPPED).size(), 1u);
    EXPECT_EQ(posts.of(WM_SEQ_SMPTE_DROPPED)[0].wnd, view);
}

TEST_F(TimeCodeTest, AFullTimeIsTakenTwoFramesAfterTheFrameItNames) {
    download({{vars(1, 0), {eot(100)}}});
    struct Row {
        uint8_t format;
        Smpte sent, received;
    };
    const Row rows[] = {
        {0, {0, 0, 10, 23}, {0, 0, 11, 1}},        // 24 per second: carries into the next second
        {1, {1, 2, 3, 10}, {1, 2, 3, 12}},         // 25 per second
        {3, {23, 59, 59, 28}, {23, 59, 59, 29}},   // 30 per second: never past the last frame of the day
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.format));
        sync.smpte_format = row.format;
        ASSERT_EQ(init(), 1);
        start();
        posts.clear();
        seq32_clear_mtc_message_pending();   // the dialog has shown the last time
        send_time(row.sent, row.format);
        std::vector<Posted> chase = posts.of(WM_SEQ_SMPTE_CHASE_TIME);
        ASSERT_EQ(chase.size(), 1u);
        EXPECT_EQ(chase[0].lp, packed(row.received));
        seq32_stop_playback();
    }
}

TEST_F(TimeCodeTest, AFrameRateOtherThanTheSongsIsReported) {
    download({{vars(1, 0), {eot(100)}}});
    ASSERT_EQ(init(), 1);
    start();
    send_frame(500, 2);   // 30 drop-frame code
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);
    std::vector<Posted> mismatch = posts.of(WM_SEQ_SMPTE_FORMAT_MISMATCH);
    ASSERT_EQ(mismatch.size(), 1u);
    EXPECT_EQ(mismatch[0].wnd, dialog);
    EXPECT_EQ(mismatch[0].lp, 2);
}

TEST_F(TimeCodeTest, CodeBeforeTheOffsetCuesTheSongStart) {
    download({{vars(1, 0), {eot(100)}}});
    ASSERT_EQ(init(), 1);
    start();
    send_frame(5 * FPS);   // 0:00:05:00 with an offset of 10 seconds
    EXPECT_EQ(seq32_get_current_play_clocks(), 0u);
    ASSERT_EQ(posts.of(WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS).size(), 1u);
    EXPECT_EQ(posts.of(WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS)[0].lp, 0);
    // The cue point is the offset itself: playing starts when the code reaches it.
    seq32_smpte_cue_playback_pointers(0);
    seq32_set_smpte_track_pointers_set(1);
    uint32_t k = 2;
    for (; seq32_get_isr_state() == ISR_STATE_SMPTE_CUED && k < 200; k += 2) send_frame(5 * FPS + k);
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_PLAYING);
    // Started by the first frame received at or after 0:00:10:00 (the code steps by two frames).
    const uint32_t received_at_start = 5 * FPS + k;
    EXPECT_GE(received_at_start, 10 * FPS);
    EXPECT_LT(received_at_start, 10 * FPS + 2);
}

TEST_F(TimeCodeTest, AnUnansweredCueMovesThreeSecondsFurther) {
    download({{vars(1, 0), {eot(100)}}});
    ASSERT_EQ(init(), 1);
    start();
    for (uint32_t k = 0; k <= 30; k += 2) send_frame(10 * FPS + k);
    std::vector<Posted> cue = posts.of(WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS);
    ASSERT_EQ(cue.size(), 2u);
    EXPECT_EQ(cue[0].lp, 259);   // 1080 ms
    // Not answered: the next frame (received 0:00:11:05) cues 4 seconds ahead, 0:00:15:05
    // less the offset: 5200 ms.
    EXPECT_EQ(cue[1].lp, 1248);
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_SMPTE_CUED);

    // Waiting for code that stops: the dialog is cancelled and the view told.
    run_for(600, 10);
    EXPECT_EQ(seq32_get_isr_state(), ISR_STATE_STOPPED);
    bool cancelled = false;
    for (const Posted& p : posts.of(VLSEQ_WM_COMMAND)) cancelled = cancelled || (p.wnd == dialog && p.wp == 2);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(posts.of(WM_SEQ_SMPTE_DROPPED).size(), 1u);
}

}  // namespace
}  // namespace enginetest
