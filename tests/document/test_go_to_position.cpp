// Go To's position text: whole numbers only, each field held to what a position can be.
#include "core/document/go_to_position.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

TEST(GoToPosition, FieldsAreHeldToAPositionAndOtherTextIsNoPosition) {
    CSong song;
    CTimeSigEventList& ts = song.m_time_sig_list;
    ts.ensure_start_time_sig();
    // 4/4, then 3/4 from measure 5. Past the song's end is a position; past what a clock
    // holds is not.
    ts.append_time_sig(ts.measure_to_clocks(4), 3, 4);
    const auto at = [&](int measure, int beat, int tick) { return ts.mbt_to_clocks(measure - 1, beat - 1, tick); };
    int last = 0;
    ts.clocks_to_mbt(static_cast<uint32_t>(INT32_MAX), last, nullptr, nullptr, false);
    if (ts.mbt_to_clocks(last, 0, 0) > static_cast<uint32_t>(INT32_MAX)) --last;
    const uint32_t beat_ticks = CTimeSigEventList::beat_length(*ts.time_sig_at(0));
    const struct {
        const char* text;
        std::optional<uint32_t> clock;
    } cases[] = {
        {"2.3.010", at(2, 3, 10)},
        {" 2 : 3 : 10 ", at(2, 3, 10)},
        {"3", at(3, 1, 0)},
        {"0", at(1, 1, 0)},
        {"-5", at(1, 1, 0)},
        {"99999", at(99999, 1, 0)},
        {"99999999999999999999.2", at(last + 1, 2, 0)},
        {"2.9", at(2, 4, 0)},           // 4/4: the fourth beat
        {"5.9", at(5, 3, 0)},           // 3/4: the third
        {"2.1.99999", at(2, 1, static_cast<int>(beat_ticks) - 1)},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"2.x", std::nullopt},
        {"2..1", std::nullopt},
        {"1.1.1.1", std::nullopt},
        {"1.1.000abc", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(go_to_clock(song, c.text), c.clock) << '"' << c.text << '"';
}
