// Whatever stops or moves the song, nothing the engine started keeps sounding.
#include "Sequencer32/engine_fixture.h"

#include <algorithm>

namespace enginetest {
namespace {

// Besides each sounding note's note-off, the channels the song played notes on get All
// Notes Off: a note-off the receiver lost must not leave its note sounding.
TEST_F(EngineTest, StopAndSongEndLetUpEveryPedalTheSongPressedAndEndEveryNote) {
    open_ports(2, false);
    TRACK_VARS multi = vars(1, 16);
    for (const bool song_end : {false, true}) {
        SCOPED_TRACE(song_end ? "song end" : "stop");
        download({{vars(0, 2), {ev(0, 0xB0, 64, 127), ev(0, 0x90, 60, 100, 400), ev(10, 0x90, 64, 100, 400)}},
                  {multi, {ev(0, 0xB3, 64, 100), ev(0, 0xBC, 64, 1), ev(5, 0xBC, 64, 0), ev(5, 0x95, 40, 90, 400)}},
                  {vars(0, 7), {ev(0, 0xB0, 64, 0)}}});
        ASSERT_EQ(init(0, song_end ? 60 : 0xFFFFFFFF), 1);
        start();
        run_for(60);   // 60 ms at 120 bpm: 14 clocks
        forget_heard();
        if (song_end)
            ASSERT_TRUE(run_until([] { return seq32_get_isr_state() == ISR_STATE_STOPPED; }, 1000));
        else
            seq32_stop_playback();
        collect();
        std::vector<uint32_t> first = msgs_on(0), second = msgs_on(1);
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        auto sorted = [](std::vector<uint32_t> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(first, sorted({msg3(0x82, 60, 0), msg3(0x82, 64, 0), msg3(0xB2, 64, 0), msg3(0xB2, 123, 0)}));
        EXPECT_EQ(second, sorted({msg3(0x85, 40, 0), msg3(0xB3, 64, 0), msg3(0xB5, 123, 0)}));
        forget_heard();
        seq32_stop_playback();   // a second stop sends nothing more
        collect();
        EXPECT_TRUE(m_heard.empty());
    }
}

}  // namespace
}  // namespace enginetest
