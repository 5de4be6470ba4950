// Count-in, metronome clicks and MIDI clock.
#include "Sequencer32/engine_fixture.h"

namespace enginetest {
namespace {

// Clicks go out as MIDI notes on port 1, apart from the song's notes on port 0, so a test can read
// each stream alone. Accented and plain clicks differ in both note and velocity, so a single
// message shows which was sent.
class ClickTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        metronome.click_while_playing = 1;
        metronome.accent_first_beat = 1;
        metronome.midi_click_on = 1;
        metronome.midi_click_port = 1;
        metronome.midi_click_channel = 9;
        metronome.click_note = 37;
        metronome.click_velocity = 80;
        metronome.accent_note = 76;
        metronome.accent_velocity = 110;
        // At most 50 ms pass between a click's note-on and its note-off, well inside the 500 ms
        // beat of the first test.
        metronome.midi_click_length_ms = 50;
    }
};

TEST_F(ClickTest, CountInClicksThenTheSongStartsWithTheMetronome) {
    open_ports(2, false);
    // Four beats of 500 ms hold the song back, so its clock 0 falls at 2000 ms.
    metronome.lead_in_beats = 4;
    download({{vars(0, 0), {ev(0, 0x90, 60, 100, 10), eot(2000)}}}, {}, {ev(0, 0x71, 3, 4, 120), eot(0)});
    ASSERT_EQ(init(), 1);
    start();
    const uint32_t t0 = fake_now;
    tick();
    // Ends after the click-off due at 3550 ms and before the next beat at 4000 ms, so the list
    // below is complete.
    run_for(3600);

    // Channel 9 gives status bytes 0x99 and 0x89; the note-off repeats the velocity of its
    // note-on.
    const uint32_t accent_on = msg3(0x99, 76, 110), accent_off = msg3(0x89, 76, 110);
    const uint32_t click_on = msg3(0x99, 37, 80), click_off = msg3(0x89, 37, 80);
    struct Expect {
        uint32_t msg;
        uint32_t ms;
    };
    const std::vector<Expect> expected = {
        // Count-in: four beats, the first accented; the song waits.
        {accent_on, 0}, {accent_off, 50}, {click_on, 500}, {click_off, 550}, {click_on, 1000}, {click_off, 1050},
        {click_on, 1500}, {click_off, 1550},
        // The song from clock 0 at 2000 ms: 3/4 with the first beat of each measure accented.
        {accent_on, 2000}, {accent_off, 2050}, {click_on, 2500}, {click_off, 2550}, {click_on, 3000},
        {click_off, 3050}, {accent_on, 3500}, {accent_off, 3550}};
    const std::vector<Heard> clicks = heard_on(1);
    ASSERT_EQ(clicks.size(), expected.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clicks[i].msg, expected[i].msg);
        EXPECT_EQ(clicks[i].at_ms - t0, expected[i].ms);
    }
    const std::vector<Heard> notes = notes_on(0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at_ms - t0, 2000u);
}

TEST_F(ClickTest, TheFirstClickIsOnTheNextBeatAfterTheStart) {
    open_ports(2, false);
    // Without accents the first click is note 37 wherever in the measure it falls.
    metronome.accent_first_beat = 0;
    download({{vars(), {eot(4000)}}});
    // A beat is 120 clocks: a start at 250 waits for 360, while a start at 240 is on a beat and
    // clicks at once.
    for (auto [start_at, first] : {std::pair<uint32_t, uint32_t>{250, 360}, {240, 240}}) {
        SCOPED_TRACE(start_at);
        // Cleared before init, so that the note-off init sends for the previous pass's click is
        // kept as the first message of this one.
        forget_heard();
        ASSERT_EQ(init(start_at), 1);
        start();
        ASSERT_TRUE(run_until([this] { return !notes_on(1).empty(); }, 2000));
        EXPECT_EQ(notes_on(1)[0].msg, msg3(0x99, 37, 80));
        EXPECT_GE(notes_on(1)[0].position, first);
        EXPECT_LE(notes_on(1)[0].position, first + 1);
        seq32_stop_playback();
        collect();
    }
    // The click still sounding when the next pass was set up was switched off then.
    EXPECT_EQ(heard_on(1).front().msg, msg3(0x89, 37, 80));
}

TEST_F(EngineTest, MidiClockStartsTicksEveryFiveClocksAndStops) {
    open_ports(3, false);
    download({{vars(), {eot(1000)}}});
    transport.send_midi_clock = 1;
    transport.midi_clock_port = 2;
    ASSERT_EQ(init(0, 120), 1);
    start();
    ASSERT_TRUE(run_until([] { return seq32_get_isr_state() == ISR_STATE_STOPPED; }, 1000));
    const std::vector<Heard> clock = heard_on(2);
    // Clocks at 0, 5, ... 120 make 25, and Start and Stop bring the total to 27.
    ASSERT_EQ(clock.size(), 27u);
    EXPECT_EQ(clock[0].msg, 0xF8u);
    EXPECT_EQ(clock[1].msg, 0xFAu);   // Start after the clocks due in the first tick
    // Start takes index 1, so the clock at index i is due at 5 * (i - 1): index 2 at 5, index 25
    // at 120.
    for (size_t i = 2; i < 26; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clock[i].msg, 0xF8u);
        EXPECT_GE(clock[i].position, 5 * (i - 1));
        EXPECT_LE(clock[i].position, 5 * (i - 1) + 1);
    }
    EXPECT_EQ(clock[26].msg, 0xFCu);
    EXPECT_TRUE(heard_on(0).empty());

    // Stopped by the host: Stop as well.
    forget_heard();
    // 100 ms is about 24 song clocks, far short of the end, so the Stop heard here comes from the
    // host's call.
    ASSERT_EQ(init(0, 5000), 1);
    start();
    run_for(100);
    seq32_stop_playback();
    collect();
    EXPECT_EQ(heard_on(2).back().msg, 0xFCu);
}

}  // namespace
}  // namespace enginetest
