/*
 * Checks the tempo map: setting, ramping and stripping tempos, and converting between clocks and
 * milliseconds. Most tests edit a map through its own methods, then flatten it with tempos() and
 * compare the pairs of clock and bpm with a literal list. The expected times rest on 120 clocks to
 * a beat, so one clock lasts 60000 / (bpm * 120) ms. Stops and beeps go through process-wide
 * handlers, which AppCalls swaps for counters during a test.
 */
#include "core/base/app_services.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/model/CTempoEventList.h"

#include "event_list_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Counts the playback stops and beeps the tempo map asks for.
struct AppCalls {
    // The handlers installed by the constructor capture this object, so it has to stay where it
    // was built, and the destructor must put the previous handlers back before the counters
    // vanish.
    int stops = 0;
    int beeps = 0;
    AppServiceHandlers previous;
    AppCalls() {
        previous = set_app_service_handlers({[this] { ++stops; }, [this] { ++beeps; }});
    }
    ~AppCalls() { set_app_service_handlers(previous); }
};

// Leaves out the last event, the End Of Track. Writing the bound as i + 1 < count keeps an empty
// list, whose count is 0, from wrapping around as count - 1 would.
std::vector<std::pair<uint32_t, int>> tempos(const CTempoEventList& map) {
    std::vector<std::pair<uint32_t, int>> v;
    for (uint32_t i = 0; i + 1 < map.count(); ++i) v.emplace_back(uint32_t{map[i].clocks}, uint16_t{map[i].dur});
    return v;
}

using T = std::vector<std::pair<uint32_t, int>>;

}  // namespace

TEST(TempoMap, NewMapAnswersTheDefaultTempo) {
    CTempoEventList map;
    EXPECT_EQ(map.tempo_at(5000), 120);
    EXPECT_EQ(tempos(map), (T{{0, 120}}));
    ASSERT_NE(map.tempo_times(), nullptr);
    // One tempo and the End Of Track; the table carries both.
    ASSERT_EQ(map.tempo_count(), 2u);
    EXPECT_EQ(map.tempo_times()[0].kind, EV_TEMPO);
    EXPECT_EQ(map.tempo_times()[1].kind, EV_END_OF_TRACK);
    EXPECT_EQ(uint32_t{map.tempo_times()[1].ms}, 0u);
}

TEST(TempoMap, TempoTimesAndLookups) {
    CTempoEventList map;
    map.set_tempo_at(0, 120);
    map.set_tempo_at(960, 60);
    ASSERT_EQ(map.tempo_count(), 3u);
    EXPECT_EQ(uint32_t{map.tempo_times()[1].clocks}, 960u);
    // 960 clocks at 120 bpm are 8 beats of 500 ms, so 4000 ms. The 120 clocks from there to 1080
    // are one beat at 60 bpm, which adds 1000 ms.
    EXPECT_EQ(uint32_t{map.tempo_times()[1].ms}, 4000u);
    EXPECT_EQ(map.clocks_to_song_ms(1080), 5000u);
    EXPECT_EQ(map.clocks_to_song_ms(480), 2000u);
    EXPECT_EQ(map.clocks_to_song_ms(0), 0u);
    // A tempo applies from its own clock on: 959 still has the old one, 960 the new.
    EXPECT_EQ(map.tempo_at(959), 120);
    EXPECT_EQ(map.tempo_at(960), 60);
    EXPECT_EQ(map.tempo_at(100000), 60);
    EXPECT_EQ(map.tempo_event_at(959)->clocks, 0u);
    EXPECT_EQ(map.song_ms_to_clocks(5000), 1080u);
    EXPECT_EQ(map.song_ms_to_clocks(2000), 480u);
}

// The limits are 20 and 300 bpm. They keep a zero tempo, which would have no finite beat length,
// out of the time calculation.
TEST(TempoMap, TemposAreClampedOnEveryEntryPoint) {
    CTempoEventList map;
    map.set_tempo_at(0, 120);
    map.set_tempo_at(480, 500);
    EXPECT_EQ(tempos(map), (T{{0, 120}, {480, 300}}));
    map.set_tempo_at(0, 500);  // an existing event on the clock
    EXPECT_EQ(uint16_t{map[0].dur}, 300);
    map.set_tempo_at(0, 0);
    EXPECT_EQ(uint16_t{map[0].dur}, 20);
    // A start tempo replaces the whole map: the event at 480 is gone afterwards.
    map.set_start_tempo(0);  // a value from a file
    EXPECT_EQ(tempos(map), (T{{0, 20}}));
    map.set_start_tempo(1000);
    EXPECT_EQ(tempos(map), (T{{0, 300}}));
    EVENT32 zero{};
    zero.clocks = 960;
    zero.status = EV_TEMPO;
    map.append(zero);  // even through the plain list operations
    EXPECT_EQ(uint16_t{map[1].dur}, 20);
    EXPECT_GT(map.clocks_to_song_ms(2000), 0u);
}

// With hold off, the first tempo is moved to clock 0 wherever it was set, so that the song has a
// tempo from its start. With hold on it stays at 480.
TEST(TempoMap, FirstTempoSitsOnClockZeroUnlessHeld) {
    CTempoEventList map;
    map.set_tempo_at(480, 90);
    EXPECT_EQ(tempos(map), (T{{0, 90}}));
    CTempoEventList held;
    held.set_hold(true);
    held.set_tempo_at(480, 90);
    EXPECT_EQ(tempos(held), (T{{480, 90}}));
    EXPECT_EQ(held.tempo_at(0), 90);  // the first tempo also applies before it
}

TEST(TempoMap, HeldEmptyMapBeepsAndReportsNoTimes) {
    // Declared before the map, so it is destroyed after it and the handlers outlive every call the
    // map makes.
    AppCalls calls;
    CTempoEventList map;
    map.set_hold(true);
    // The lookup still answers the default 120, but beeps because there is no event to take it
    // from.
    EXPECT_EQ(map.tempo_at(100), 120);
    EXPECT_EQ(calls.beeps, 1);
    EXPECT_EQ(map.build_tempo_times(), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unable to generate tempo times.");
    EXPECT_EQ(map.clocks_to_song_ms(100), 0u);
}

TEST(TempoMap, Ramp) {
    CTempoEventList map;
    // Arguments are start clock, end clock, first tempo, last tempo and step in clocks. At 240 the
    // value is 100 + 20 * 240 / 960 = 105.
    map.ramp(0, 960, 100, 120, 240);
    EXPECT_EQ(tempos(map), (T{{0, 100}, {240, 105}, {480, 110}, {720, 115}, {960, 120}}));
    EXPECT_FALSE(map.hold());

    CTempoEventList down;
    down.set_tempo_at(0, 140);
    down.set_tempo_at(480, 90);
    down.set_tempo_at(2000, 70);
    // The ramp replaces the 90 already at 480 and leaves the tempos outside its range alone. That
    // makes 23 entries: 140 at 0, the 21 ramp values, and 70 at 2000.
    down.ramp(480, 960, 100, 80, 0);  // step 0 counts as 1: one tempo per value change
    const auto t = tempos(down);
    EXPECT_EQ(t.front(), (std::pair<uint32_t, int>{0, 140}));
    EXPECT_EQ(t[1], (std::pair<uint32_t, int>{480, 100}));
    EXPECT_EQ(t[t.size() - 2], (std::pair<uint32_t, int>{960, 80}));
    EXPECT_EQ(t.back(), (std::pair<uint32_t, int>{2000, 70}));
    EXPECT_EQ(t.size(), 2u + 21u + 1u - 1u);  // 100..80 is 21 values, 80 lands on 960
    EXPECT_TRUE(evtest::well_formed(down));

    CTempoEventList flat;
    // Equal ends give a single tempo, and as the first one in an unheld map it lands on clock 0
    // instead of 480.
    flat.ramp(480, 960, 100, 100, 10);
    EXPECT_EQ(tempos(flat), (T{{0, 100}}));
}

TEST(TempoMap, StripRedundant) {
    CTempoEventList map;
    map.set_tempo_at(0, 120);
    map.set_tempo_at(480, 120);
    map.set_tempo_at(960, 90);
    // The plain list insert puts a second tempo on clock 960, where set_tempo_at would change the
    // existing one. Stripping keeps the 90 and drops this 70, as well as the repeated 120 at 480.
    map.insert_event_values(true, 960, EV_TEMPO, 0, 0, 70);
    map.strip_redundant();
    EXPECT_EQ(tempos(map), (T{{0, 120}, {960, 90}}));
    EXPECT_EQ(map.tempo_count(), 3u);
}

TEST(TempoMap, EveryChangeStopsPlayback) {
    AppCalls calls;
    CTempoEventList map;
    map.set_tempo_at(0, 120);
    int before = calls.stops;
    map.set_tempo_at(480, 100);
    // Only growth is checked, since one edit may ask for more than one stop.
    EXPECT_GT(calls.stops, before);
    before = calls.stops;
    map.remove_at(1);
    EXPECT_GT(calls.stops, before);
    before = calls.stops;
    map.set_start_tempo(90);
    EXPECT_GT(calls.stops, before);
    before = calls.stops;
    map.tempo_at(0);  // reading changes nothing
    EXPECT_EQ(calls.stops, before);
}

// Milliseconds through the tempo-time table agree with a clock-by-clock summation
// to within one clock, over tempo changes and ramps, and convert back.
TEST(TempoMap, MillisecondsAgreeWithSummation) {
    CTempoEventList map;
    map.set_tempo_at(0, 97);
    // The two ramps span 231 and 228 different values, which is how the map gets past the 300
    // changes required below.
    map.ramp(480, 9600, 60, 290, 1);
    map.set_tempo_at(12000, 133);
    map.ramp(14000, 30000, 250, 23, 7);
    map.set_tempo_at(31111, 300);
    map.set_tempo_at(40000, 20);
    ASSERT_TRUE(evtest::well_formed(map));
    const auto changes = tempos(map);
    ASSERT_GT(changes.size(), 300u);

    double reference = 0.0;
    std::size_t k = 0;
    for (uint32_t c = 0; c <= 45000; ++c) {
        while (k + 1 < changes.size() && changes[k + 1].first <= c) ++k;
        const int bpm = changes[k].second;
        ASSERT_EQ(map.tempo_at(c), bpm) << c;
        const double one_clock = 60000.0 / (bpm * 120.0);
        const uint32_t ms = map.clocks_to_song_ms(c);
        // The reference is advanced at the end of each pass, so here it is the exact start time of
        // clock c.
        ASSERT_LE(std::fabs(ms - reference), one_clock) << "clock " << c;
        const uint32_t back = map.song_ms_to_clocks(ms);
        // Whole milliseconds lose a fraction. Even at 300 bpm a clock lasts 1.67 ms, so the way
        // back may land one clock early but not late.
        ASSERT_LE(back, c);
        ASSERT_GE(back + 1, c) << "clock " << c << " ms " << ms;
        reference += one_clock;
    }
    // The engine's table holds whole milliseconds of the same exact times.
    for (uint32_t i = 0; i < map.tempo_count(); ++i)
        EXPECT_EQ(uint32_t{map.tempo_times()[i].ms}, map.clocks_to_song_ms(map.tempo_times()[i].clocks)) << i;
}
