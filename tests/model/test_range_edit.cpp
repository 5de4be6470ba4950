/*
 * Exercises the editing operations of CEventList, from shifting, quantizing, velocity changes and
 * controller ramps to humanizing and pasting, along with its text dump, import and export. Tests
 * build short lists with ev(), note() and fill(), run an operation, then compare clocks and fields
 * with values worked out by hand, while invariants() checks order and terminator. For
 * adjust_range, scale_velocities and humanize the second clock is exclusive, and a second clock
 * not above the first makes the marked events the target instead. A paste range includes its last
 * clock. Operations with random choices repeat their result only when plat::srand runs right
 * before them.
 */
#include "core/model/CEventList.h"

#include "common/test_support.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <cstring>
#include <vector>

namespace {

// Value initialization zeroes the fields that have no parameter here, so events built with equal
// arguments can be compared as whole structs with memcmp.
EVENT32 ev(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 1, uint8_t flags = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = dur;
    e.flags = flags;
    return e;
}

// Status 0x90 is a MIDI Note On on the first channel. The low four bits hold the channel, so 0x99
// is the same kind of event on the tenth.
EVENT32 note(uint32_t clocks, uint8_t key = 60, uint8_t vel = 100, uint16_t dur = 120, uint8_t flags = 0) {
    return ev(clocks, 0x90, key, vel, dur, flags);
}

// Takes the events without a terminator. The list holds one afterwards and counts it, so a list
// filled with one note has a count() of 2 and its last real event sits at count() - 2.
void fill(CEventList& list, std::initializer_list<EVENT32> events) {
    for (const EVENT32& e : events) list.append(e);
}

// Empty, or sorted with exactly one End Of Track, last, on the clock of the last event.
::testing::AssertionResult invariants(const CEventList& list) {
    // An empty list must have neither events nor an array. Returning here also keeps the n - 1
    // index below from wrapping around.
    if (list.count() == 0) {
        if (list.events() != nullptr) return ::testing::AssertionFailure() << "empty list keeps an array";
        return ::testing::AssertionSuccess();
    }
    const uint32_t n = list.count();
    if (list[n - 1].status != EV_END_OF_TRACK) return ::testing::AssertionFailure() << "no terminator";
    // Must come before the terminator clock check, which reads list[n - 2]. With n at 1 that index
    // would wrap to a huge unsigned value.
    if (n < 2) return ::testing::AssertionFailure() << "lone terminator";
    // Visits the real events only. Equal neighbouring clocks are allowed; just a step backwards
    // counts as unsorted.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (list[i].status == EV_END_OF_TRACK) return ::testing::AssertionFailure() << "terminator at " << i;
        if (i > 0 && list[i].clocks < list[i - 1].clocks) return ::testing::AssertionFailure() << "unsorted at " << i;
    }
    if (list[n - 1].clocks != list[n - 2].clocks) return ::testing::AssertionFailure() << "terminator clock";
    return ::testing::AssertionSuccess();
}

// Leaves out the terminator. The condition is written i + 1 < count() because count() - 1 would
// wrap on an empty list and the loop would run far past the end.
std::vector<uint32_t> clocks_of(const CEventList& list) {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i + 1 < list.count(); ++i) v.push_back(list[i].clocks);
    return v;
}

// Returns the first match in list order, or null, and passes over the terminator. The pointer
// refers to the list's own event, so use it before the list is changed again.
const EVENT32* find(const CEventList& list, uint8_t status, uint8_t data1) {
    for (uint32_t i = 0; i + 1 < list.count(); ++i)
        if (list[i].status == status && list[i].data1 == data1) return &list[i];
    return nullptr;
}

}  // namespace

// A shift saturates at both ends of the 32-bit clock instead of wrapping. 300 - 500 becomes 0,
// which also moves key 61 to the front, and 0xFFFFFF00 + 0x1000 becomes 0xFFFFFFFF.
TEST(AdjustRange, ShiftsClampAndResort) {
    CEventList list;
    fill(list, {note(100, 60), note(300, 61), note(400, 62), note(0xFFFFFF00u, 63)});
    // The range 300 to 301 covers the single clock 300, because the upper bound is exclusive.
    // Passing 300 twice would address the marked events instead.
    list.adjust_range(300, 301, -500, 0, 0, 100, false, 0, false, 0);
    EXPECT_TRUE(invariants(list));
    EXPECT_EQ(list[0].data1, 61);
    EXPECT_EQ(list[0].clocks, 0u);
    list.adjust_range(0xFFFFFF00u, 0xFFFFFFFFu, 0x1000, 0, 0, 100, false, 0, false, 0);
    EXPECT_EQ(list[3].clocks, 0xFFFFFFFFu);
    EXPECT_TRUE(invariants(list));
}

TEST(AdjustRange, NoteChangesAndChannels) {
    CEventList list;
    fill(list, {note(0, 120, 100, 5), note(10, 5, 10, 480), ev(20, 0xB3, 7, 90), ev(30, EV_TEMPO, 0, 0, 120),
                note(500, 60, 100, 480)});
    // Velocity -20, transpose +12, length 50 percent and channel 9 apply in one call. Key 120 + 12
    // is 132, above 127, so it drops an octave to 120, while key 5 simply becomes 17. Length 5
    // halves to 2 and is lifted to 3. Velocity 10 - 20 stops at 0.
    list.adjust_range(0, 480, 0, -20, 12, 50, true, 9, false, 0);
    EXPECT_EQ(list[0].data1, 120);  // 132 folded down an octave
    EXPECT_EQ(list[0].data2, 80);
    EXPECT_EQ(+list[0].dur, 3);  // raised to the minimum length
    EXPECT_EQ(list[1].data1, 17);
    EXPECT_EQ(list[1].data2, 0);  // a velocity may become 0
    EXPECT_EQ(+list[1].dur, 240);
    // The channel change replaces the low four bits of channel messages, notes and controllers
    // alike. The tempo event at clock 30 lies in the range too but keeps its status, since it
    // carries no channel.
    EXPECT_EQ(list[0].status, 0x99);
    EXPECT_EQ(list[2].status, 0xB9);
    EXPECT_EQ(list[2].data2, 90);  // not a note
    EXPECT_EQ(list[3].status, EV_TEMPO);
    EXPECT_EQ(list[4].status, 0x90);  // outside the range
    EXPECT_EQ(+list[4].dur, 480);

    // Now a fixed length replaces the percentage. The length field has 16 bits, so 100000 is held
    // at 65535 instead of wrapping to 34464.
    list.adjust_range(0, 1000, 0, 0, 0, 100, false, 0, true, 100000);
    // The unary plus hands the macro an int copy of the field, so no reference is bound to the
    // struct member itself.
    EXPECT_EQ(+list[0].dur, 65535);
    EXPECT_TRUE(invariants(list));
}

TEST(AdjustRange, SelectionNamesTheMarkedEvents) {
    CEventList list;
    fill(list, {note(0, 60), note(100, 61, 100, 120, EVF_SELECTED), note(200, 62), note(300, 63, 100, 120, EVF_SELECTED),
                note(300, 64), note(400, 65)});
    // Equal bounds select the marked events, here keys 61 and 63, wherever they lie. They move
    // from 100 and 300 to 1100 and 1300, behind the rest. Key 64 shares clock 300 with key 63 but
    // is unmarked, so it stays.
    list.adjust_range(5, 5, 1000, 0, 0, 100, false, 0, false, 0);
    EXPECT_EQ(clocks_of(list), (std::vector<uint32_t>{0, 200, 300, 400, 1100, 1300}));
    EXPECT_EQ(list[4].data1, 61);
    EXPECT_EQ(list[5].data1, 63);
    EXPECT_TRUE(invariants(list));

    CEventList unmarked;
    fill(unmarked, {note(0), note(10)});
    // With equal bounds and no marks there is nothing to edit. The call must not fall back to the
    // whole list or to the event at clock 0.
    unmarked.adjust_range(0, 0, 50, 0, 0, 100, false, 0, false, 0);
    EXPECT_EQ(clocks_of(unmarked), (std::vector<uint32_t>{0, 10}));
}

TEST(AdjustRange, ShiftFromInsertsAndDeletesTime) {
    CEventList list;
    fill(list, {note(0), note(480), note(960)});
    // Events at or after clock 480 move, the one exactly on 480 included, which opens a gap of 480
    // clocks. The next call goes the other way: 960 and 1440 less 2000 would be negative, so both
    // stop at 0.
    list.shift_from(480, 480);
    EXPECT_EQ(clocks_of(list), (std::vector<uint32_t>{0, 960, 1440}));
    list.shift_from(-2000, 960);
    EXPECT_EQ(clocks_of(list), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_TRUE(invariants(list));
    CEventList last;
    fill(last, {note(0, 60, 100, 120, EVF_SELECTED), note(0xFFFFFFFFu)});
    // No exclusive upper bound fits above the largest clock, so bounds built from this argument
    // could come out equal and be taken for the selection. The marked note at 0 staying in place
    // shows that this does not happen.
    last.shift_from(-1, 0xFFFFFFFFu);  // the very last clock is a range, not the selection
    EXPECT_EQ(clocks_of(last), (std::vector<uint32_t>{0, 0xFFFFFFFEu}));
}

TEST(Quantize, StartTimes) {
    // Each row is one note on a grid of 120. A note goes to the nearest grid line, and an exact
    // middle goes up: 170 falls back to 120, while 180 reaches 240.
    struct Row {
        // Percent of half the grid that attracts notes. At 50 the reach is 30 clocks on either
        // side of a line, the edge included: 150 goes to 120 and 210 to 240, but 160 and 200 are
        // 40 away and stay.
        uint32_t sensitivity;
        // Added after the grid line is found, with the result held at 0 or above: 125 goes to 120
        // and then 127, while 5 goes to 0 and would reach -10.
        int32_t offset;
        bool early_full;
        // Percent of the distance that is covered. From 140 to 120 is 20 clocks, so 50 percent
        // gives 130, and 0 leaves the note where it was.
        uint32_t strength;
        uint32_t clock, expected;
    } rows[] = {
        {100, 0, false, 100, 130, 120}, {100, 0, false, 100, 170, 120}, {100, 0, false, 100, 180, 240},
        {100, 0, false, 100, 239, 240}, {50, 0, false, 100, 150, 120},  {50, 0, false, 100, 160, 160},
        {50, 0, false, 100, 210, 240},  {50, 0, false, 100, 200, 200},  {100, 0, false, 50, 140, 130},
        {100, -10, false, 100, 5, 0},   {100, 7, false, 100, 125, 127}, {100, 0, false, 0, 130, 130},
    };
    for (const auto& r : rows) {
        CEventList list;
        fill(list, {note(r.clock)});
        list.quantize(0, 100000, 120, r.strength, r.sensitivity, r.offset, true, false, r.early_full);
        EXPECT_EQ(list[0].clocks, r.expected) << r.clock << " s" << r.strength << " w" << r.sensitivity;
    }
}

TEST(Quantize, DurationsEarlyStrengthFilterAndOrder) {
    CEventList list;
    fill(list, {note(10, 60, 100, 100), ev(20, 0xB0, 7, 10), note(90, 61, 100, 10), note(300, 62, 100, 100)});
    EVENT_FILTER notes{};
    notes.kinds = EF_NOTES;
    list.set_filter(notes);
    // Early events move (with full strength) even when start times are off.
    list.quantize(0, 200, 120, 50, 100, 0, false, true, true);
    EXPECT_EQ(list[0].clocks, 10u);  // late event: start times off
    EXPECT_EQ(+list[0].dur, 109);     // 100 + 20 * 50 / 100 - 1
    EXPECT_EQ(list[1].clocks, 20u);  // controller filtered out
    EXPECT_EQ(list[2].clocks, 120u);
    // Full strength for early events applies to the start only. The length goes from 10 towards
    // 120 at 50 percent: 10 + 110 * 50 / 100 - 1 = 64.
    EXPECT_EQ(+list[2].dur, 64);  // quantized with the plain strength
    EXPECT_EQ(list[3].clocks, 300u);
    EXPECT_TRUE(invariants(list));

    // Moves that cross other events are sorted.
    CEventList crossing;
    fill(crossing, {note(100, 1), note(110, 2), note(115, 3)});
    // The three notes land together on 120. Events with equal clocks keep their earlier order, so
    // key 1 is still first.
    crossing.quantize(0, 1000, 120, 100, 100, 0, true, false, false);
    EXPECT_EQ(clocks_of(crossing), (std::vector<uint32_t>{120, 120, 120}));
    EXPECT_EQ(crossing[0].data1, 1);
    EXPECT_TRUE(invariants(crossing));
}

// A length moves towards the next multiple of the grid above it, less one clock. A length already
// on a multiple goes on to the following one, so 120 gives 239. Results stay between 3 and 65535:
// length 0 on grid 1 would give 0, and 65535 on grid 120 would give 65639. A grid of 0 returns the
// length unchanged.
TEST(Quantize, Durations) {
    struct Row {
        uint32_t length, grid, strength;
        uint16_t expected;
    } rows[] = {{100, 120, 100, 119}, {120, 120, 100, 239}, {10, 120, 50, 64}, {0, 1, 100, 3},
                {65535, 120, 100, 65535}, {5, 0, 100, 5}};
    for (const auto& r : rows) EXPECT_EQ(CEventList::quantize_duration(r.length, r.grid, r.strength), r.expected);
}

TEST(Velocities, CompressAndExpand) {
    CEventList list;
    fill(list, {note(0, 60, 100), note(1, 60, 20), ev(2, 0xB0, 7, 100), note(3, 60, 127), note(500, 60, 100)});
    // Pulls velocities towards the center 64 by 50 percent: 100 becomes 64 + 36 / 2 = 82 and 20
    // becomes 64 - 44 / 2 = 42. The controller at clock 2 has a value in data2 as well and must
    // keep it, and the note at 500 is out of range.
    list.compress_velocities(0, 480, 50, 64, 0);
    EXPECT_EQ(list[0].data2, 82);
    EXPECT_EQ(list[1].data2, 42);
    EXPECT_EQ(list[2].data2, 100);
    EXPECT_EQ(list[4].data2, 100);
    // At 100 percent the distance from the center vanishes, so the notes in range meet at 64 plus
    // the offset of 10.
    list.compress_velocities(0, 480, 100, 64, 10);
    EXPECT_EQ(list[0].data2, 74);
    EXPECT_EQ(list[1].data2, 74);
    EXPECT_EQ(list[3].data2, 74);
    // A negative percentage expands. With -200 the distance is tripled: 74 becomes 64 + 30 = 94,
    // and the offset of -100 takes it to -6, which is raised to 1. Unlike adjust_range, this call
    // does not let a velocity reach 0.
    list.compress_velocities(0, 480, -200, 64, -100);  // expansion limited to 1..127
    EXPECT_EQ(list[0].data2, 1);
}

TEST(Velocities, ScaleAlongALine) {
    CEventList list;
    fill(list, {note(0, 60, 100), note(240, 60, 100), note(479, 60, 100)});
    // The value on the line comes from the position in thousandths of the range, rounded down.
    // Clock 240 is at 500, giving 20 + 100 * 500 / 1000 = 70. Clock 479 is at 997, giving 119, so
    // the end value 120 belongs to the exclusive bound and is not reached.
    list.scale_velocities(0, 480, 20, 120, false);
    EXPECT_EQ(list[0].data2, 20);
    EXPECT_EQ(list[1].data2, 70);
    EXPECT_EQ(list[2].data2, 119);
    list.scale_velocities(0, 480, 100, 50, true);  // percent, falling
    EXPECT_EQ(list[0].data2, 20);
    EXPECT_EQ(list[1].data2, 52);  // 70 * 75 / 100
    EXPECT_EQ(list[2].data2, 60);  // 119 * 51 / 100 (position 997)

    // The selection runs from the first to the last marked clock + 1.
    CEventList marked;
    fill(marked, {note(100, 60, 1, 10, EVF_SELECTED), note(150, 60, 1), note(200, 60, 1, 10, EVF_SELECTED)});
    // The reversed bounds ask for the selection. Marks at 100 and 200 make a range of 101 clocks,
    // so the last note is at 100 * 1000 / 101 = 990, and 101 * 990 / 1000 gives 99.
    marked.scale_velocities(1, 0, 0, 101, false);
    EXPECT_EQ(marked[0].data2, 0);
    EXPECT_EQ(marked[1].data2, 1);  // not marked
    EXPECT_EQ(marked[2].data2, 99);  // position 990 of the 101 clocks

    // Long ranges do not overflow the position.
    CEventList wide;
    fill(wide, {note(0xF0000000u, 60, 100)});
    // Clock 0xF0000000 times 1000 does not fit in 32 bits, so the position needs a wider type. It
    // comes to 999, and 100 * 999 / 1000 gives 99.
    wide.scale_velocities(0, 0xF0000001u, 0, 100, false);
    EXPECT_EQ(wide[0].data2, 99);
}

TEST(ControllerFill, RampReplacesTheControllerOnEveryChannel) {
    CEventList list;
    fill(list, {ev(0, 0xB0, 10, 64), ev(100, 0xB3, 7, 1), note(240), ev(480, 0xB1, 7, 5), ev(600, 0xB0, 7, 99)});
    EVENT_FILTER callers{};
    callers.kinds = EF_PATCH;
    // The list gets a filter that does not let controllers through. The fill must still remove and
    // write controller events, and it must leave this filter in place and switched on afterwards.
    list.set_filter(callers);
    list.fill_controller(0, 480, 7, 0, 0, 127, 10);
    EXPECT_TRUE(invariants(list));
    EXPECT_TRUE(list.filter_on());
    EXPECT_EQ(list.filter().kinds, EF_PATCH);

    std::vector<const EVENT32*> ramp;
    // The upper limit of 600 keeps out the controller 7 event that was there before and lies
    // beyond the range. Since it also has status 0xB0, it would otherwise be taken for the end of
    // the ramp.
    for (uint32_t i = 0; i + 1 < list.count(); ++i)
        if (list[i].status == 0xB0 && list[i].data1 == 7 && list[i].clocks < 600) ramp.push_back(&list[i]);
    ASSERT_GE(ramp.size(), 40u);
    EXPECT_EQ(ramp.front()->clocks, 0u);
    EXPECT_EQ(ramp.front()->data2, 0);
    // The last event sits on the clock before `to` and carries the exact end value, whatever the
    // step size.
    EXPECT_EQ(ramp.back()->clocks, 479u);
    EXPECT_EQ(ramp.back()->data2, 127);
    // Values and clocks must both rise strictly, so the ramp holds no event that repeats the value
    // before it.
    for (std::size_t i = 1; i < ramp.size(); ++i) {
        EXPECT_GT(ramp[i]->data2, ramp[i - 1]->data2);
        EXPECT_GT(ramp[i]->clocks, ramp[i - 1]->clocks);
        EXPECT_EQ(+ramp[i]->dur, g_min_event_duration);
    }
    // The ramp's events come first on their clocks; other controllers stay.
    EXPECT_EQ(list[0].data1, 7);
    EXPECT_NE(find(list, 0xB0, 10), nullptr);
    EXPECT_EQ(find(list, 0xB3, 7), nullptr);
    EXPECT_EQ(find(list, 0xB1, 7), nullptr);  // at `to`: removed too
    EXPECT_NE(find(list, 0x90, 60), nullptr);
}

TEST(ControllerFill, EdgeValues) {
    CEventList flat;
    fill(flat, {note(0)});
    // Number 300 becomes 127 and channel 20 becomes 15, hence status 0xBF. Start and end value are
    // equal, so one event is enough, and the count of 3 is the note, that event and the
    // terminator.
    flat.fill_controller(100, 200, 300, 20, 64, 64, 0);  // clamped number, channel, step
    ASSERT_EQ(flat.count(), 3u);
    EXPECT_EQ(flat[1].clocks, 100u);
    EXPECT_EQ(flat[1].status, 0xBF);
    EXPECT_EQ(flat[1].data1, 127);
    EXPECT_EQ(flat[1].data2, 64);

    CEventList down;
    down.fill_controller(50, 40, 11, 2, 100, 0, 1);  // `to` raised to from + 1
    ASSERT_EQ(down.count(), 2u);
    EXPECT_EQ(down[0].clocks, 50u);
    EXPECT_EQ(down[0].data2, 0);  // the single step is the end value

    CEventList falling;
    // Steps of 30 clocks over 100: at clock 30 the fall is 127 * 30 / 100 = 38, which gives 89,
    // then 51 and 13. The end value 0 follows at clock 99, only 9 clocks after the last full step.
    falling.fill_controller(0, 100, 1, 0, 127, 0, 30);
    std::vector<int> values;
    for (uint32_t i = 0; i + 1 < falling.count(); ++i) values.push_back(falling[i].data2);
    EXPECT_EQ(values, (std::vector<int>{127, 89, 51, 13, 0}));
    EXPECT_EQ(falling[4].clocks, 99u);
}

TEST(Humanize, FixedSeedKeepsBoundsAndInvariants) {
    auto build = [](CEventList& list) {
        for (uint32_t i = 0; i < 200; ++i) list.append(note(i * 60, static_cast<uint8_t>(40 + i % 40), 64, 50));
        // The controller at 300 lies before the humanized range, so it must come through at its
        // clock.
        list.insert(ev(300, 0xB0, 7, 100), true);
    };
    CEventList a, b;
    build(a);
    build(b);
    // Seeding again before the second run is needed because the first one uses up random numbers.
    // Without it the two lists would differ.
    plat::srand(1234);
    a.humanize(600, 9000, 30, -5, 5, 10, 3, 10);
    plat::srand(1234);
    b.humanize(600, 9000, 30, -5, 5, 10, 3, 10);
    ASSERT_EQ(a.count(), b.count());
    EXPECT_EQ(std::memcmp(a.events(), b.events(), a.count() * sizeof(EVENT32)), 0);
    EXPECT_TRUE(invariants(a));

    // Every note keeps its pitch; notes in the range move by at most drift + variance.
    int moved = 0;
    // Marks original notes that have been matched, so two humanized notes of one pitch cannot
    // claim the same original.
    std::vector<bool> seen(200);
    for (uint32_t i = 0; i + 1 < a.count(); ++i) {
        const EVENT32& e = a[i];
        if (e.status != 0x90) {
            EXPECT_EQ(e.clocks, 300u);
            continue;
        }
        // Each pitch recurs every 40 notes: find the original by nearest clock.
        int best = -1;
        // Walks the originals of this pitch, whose indexes are 40 apart, which is 2400 clocks. A
        // note moves by 8 clocks at most, so the nearest unclaimed one is the right one.
        for (int k = e.data1 - 40; k < 200; k += 40) {
            if (k < 0 || seen[k]) continue;
            if (best < 0 || std::abs(int(k * 60) - int(e.clocks)) < std::abs(int(best * 60) - int(e.clocks))) best = k;
        }
        ASSERT_GE(best, 0);
        seen[best] = true;
        const uint32_t original = static_cast<uint32_t>(best) * 60;
        if (original < 600 || original >= 9000) {
            EXPECT_EQ(e.clocks, original);
            EXPECT_EQ(e.data2, 64);
        } else {
            // The drift stays within -5 to 5 and the variance adds up to 3 clocks, which makes 8.
            EXPECT_LE(std::abs(int(e.clocks) - int(original)), 8);
            EXPECT_LE(std::abs(int(e.data2) - 64), 10);
            moved += e.clocks != original;
        }
    }
    // The range holds 140 notes, numbers 10 to 149. The test asks only for a clear share of them
    // to move, because a random change can also be zero.
    EXPECT_GT(moved, 50);

    // A drift that cannot move (min = max = 0) and no variance changes nothing.
    CEventList still;
    fill(still, {note(0), note(100)});
    still.humanize(0, 1000, 50, 0, 0, 1, 0, 0);
    EXPECT_EQ(clocks_of(still), (std::vector<uint32_t>{0, 100}));
    CEventList none;
    fill(none, {note(0)});
    none.humanize(10, 0, 50, 0, 9, 1, 9, 9);  // nothing marked
    EXPECT_EQ(none[0].clocks, 0u);
    EXPECT_EQ(none[0].data2, 100);
}

TEST(Humanize, DriftFollowsItsRate) {
    // With no jitter and no direction changes the drift climbs one clock per rate
    // from its random start: a note 100 clocks later has moved 100 / rate more.
    CEventList list;
    fill(list, {note(0), note(100), note(200)});
    plat::srand(5);
    // The rate is 20, so the second note has drifted 100 / 20 = 5 clocks more than the first, and
    // the third 10 more. The lower limit of 0 keeps the drift from pushing the note at clock 0
    // against the start. The tolerance of 1 allows for rounding.
    list.humanize(0, 1000, 0, 0, 100000, 20, 0, 0);
    EXPECT_TRUE(invariants(list));
    const uint32_t first = list[0].clocks;
    EXPECT_NEAR(int(list[1].clocks) - 100 - int(first), 5, 1);
    EXPECT_NEAR(int(list[2].clocks) - 200 - int(first), 10, 1);
}

TEST(Paste, InsertRepeatsAndMovesLaterEvents) {
    CEventList target;
    fill(target, {note(0, 1), note(480, 2)});
    CEventList source;
    fill(source, {note(0, 10), note(480, 11, 100, 960), note(960, 12)});
    // The block 0 to 959 is 960 clocks long and excludes the source note at 960. Two copies from
    // 480 end at 480 + 2 * 960 = 2400, which is where the old event at 480 moves.
    target.paste(source.events(), 0, 959, 480, 2, false);
    EXPECT_TRUE(invariants(target));
    EXPECT_EQ(clocks_of(target), (std::vector<uint32_t>{0, 480, 960, 1440, 1920, 2400}));
    std::vector<int> keys;
    for (uint32_t i = 0; i + 1 < target.count(); ++i) keys.push_back(target[i].data1);
    EXPECT_EQ(keys, (std::vector<int>{1, 10, 11, 10, 11, 2}));
    EXPECT_EQ(+target[2].dur, 480);  // cut at the end of its copy
    EXPECT_EQ(+target[4].dur, 480);
}

TEST(Paste, OverwriteDropsTheCoveredEvents) {
    CEventList target;
    fill(target, {note(0, 1), note(300, 3, 100, 400), note(480, 2), note(2000, 4), note(2400, 5), note(3000, 6)});
    CEventList source;
    fill(source, {note(0, 10), note(480, 11)});
    // The copies cover 480 up to 2399, so the old notes at 480 and 2000 go, while the one at 2400
    // is the first behind the block and stays without moving. The note at 300 would sound until
    // 700 and is cut to 480 - 300 = 180.
    target.paste(source.events(), 0, 959, 480, 2, true);
    EXPECT_TRUE(invariants(target));
    EXPECT_EQ(clocks_of(target), (std::vector<uint32_t>{0, 300, 480, 960, 1440, 1920, 2400, 3000}));
    EXPECT_EQ(+target[1].dur, 180);  // note reaching into the paste shortened
    EXPECT_EQ(target[6].data1, 5);
}

TEST(Paste, OwnEventsEmptySourcesAndFilters) {
    CEventList list;
    fill(list, {note(0, 1), note(100, 2)});
    // The source is the list that is being changed. The copies must come from its events as they
    // were before the call, and a block may not pick up events pasted by an earlier repeat.
    list.paste_own(0, 119, 120, 3, false);
    EXPECT_EQ(clocks_of(list), (std::vector<uint32_t>{0, 100, 120, 220, 240, 340, 360, 460}));
    EXPECT_EQ(+list[1].dur, 20);  // own note cut where the paste begins
    EXPECT_TRUE(invariants(list));

    CEventList empty;
    empty.paste(list.events(), 100, 50, 0, 1, false);  // thru < from
    EXPECT_EQ(empty.count(), 0u);
    empty.paste(nullptr, 0, 100, 0, 1, false);
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_TRUE(invariants(empty));

    // copy_segment obeys the receiving list's filter and shortens notes at the end.
    CEventList source;
    fill(source, {note(0, 1, 100, 500), ev(10, 0xB0, 7, 1), note(200, 2, 100, 500)});
    CEventList dest;
    EVENT_FILTER notes{};
    notes.kinds = EF_NOTES;
    dest.set_filter(notes);
    // The filter of the receiving list decides, so the controller is dropped. Clocks move by 1000,
    // and notes end with the segment at 240: the one at 0 keeps 240 clocks, the one at 200 only
    // 40.
    dest.copy_segment_from_list(source, 0, 239, 1000);
    EXPECT_EQ(clocks_of(dest), (std::vector<uint32_t>{1000, 1200}));
    EXPECT_EQ(+dest[0].dur, 240);
    EXPECT_EQ(+dest[1].dur, 40);
    CEventList open;
    open.copy_segment(source.events(), 200, 0xFFFFFE1Fu, 0);
    EXPECT_EQ(+open[0].dur, 500);
}

namespace {

// Paste as a whole new list: our events before `at` (notes cut there), the block, then
// our events from the block's end (overwrite) or from `at` moved behind the block.
void paste_by_rebuilding(CEventList& list, const EVENT32* source, uint32_t from, uint32_t thru, uint32_t at,
                         uint16_t times, bool overwrite) {
    if (thru < from) return;
    // Computed in 64 bits, since a range over the full clock span has a length of 2 to the power
    // of 32, which would become 0 in a uint32_t.
    const uint64_t length = uint64_t{thru} - from + 1;
    if (source != nullptr)
        while (source->status != EV_END_OF_TRACK && source->clocks < from) ++source;
    CEventList temp;
    const uint64_t block_end = at + length * times;
    // The at > 0 test keeps at - 1 from wrapping to the largest clock, which would copy the entire
    // list. Ending the segment at at - 1 is also what cuts notes that reach into the paste.
    if (at > 0 && list.count()) temp.copy_segment(list.events(), 0, at - 1, 0);
    for (uint32_t k = 0; k < times; ++k) temp.copy_segment(source, from, thru, static_cast<uint32_t>(at + length * k));
    if (list.count()) {
        if (!overwrite && block_end <= 0xFFFFFFFFu) {
            CEventList rest;
            // Copied to start at clock 0, so the clocks in `rest` are distances from `at`. Adding
            // block_end in 64 bits then lets a sum that is too large be held at 0xFFFFFFFF. If the
            // block itself ends above that, the later events are left out.
            rest.copy_segment(list.find_first_at_or_after(at), at, 0xFFFFFFFFu, 0);
            for (uint32_t i = 0; i + 1 < rest.count(); ++i) {
                EVENT32 e = rest[i];
                e.clocks = static_cast<uint32_t>(std::min<uint64_t>(block_end + e.clocks, 0xFFFFFFFFu));
                temp.append(e);
            }
        } else if (overwrite && block_end <= 0xFFFFFFFFu) {
            const uint32_t b = static_cast<uint32_t>(block_end);
            temp.copy_segment(list.find_first_at_or_after(b), b, 0xFFFFFFFFu, b);
        }
    }
    uint32_t n = 0;
    EVENT32* copy = temp.copy_events(n);
    // The copied array belongs to this function and is freed on return, after assign() has used
    // it. If the new list is empty there is no array, and the list stays empty.
    std::unique_ptr<EVENT32[]> hold(copy);
    list.free_events();
    if (copy) list.assign(copy);
}

}  // namespace

TEST(Paste, InPlaceMatchesBuildingTheListAnew) {
    std::mt19937 rng(5);
    const auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    const auto random_list = [&](CEventList& list, uint32_t n) {
        uint32_t clock = pick(50);
        // A third of the steps add 0, so several events often share a clock. That is where the
        // order between old and pasted events can differ.
        for (uint32_t i = 0; i < n; ++i, clock += pick(3) * pick(200)) {
            if (pick(3) == 0)
                list.append(ev(clock, 0xB0, 7, static_cast<uint8_t>(pick(128))));
            else
                list.append(note(clock, static_cast<uint8_t>(40 + pick(40)), 90, static_cast<uint16_t>(1 + pick(2000))));
        }
    };
    for (int round = 0; round < 400; ++round) {
        CEventList a, b, source;
        random_list(a, pick(40));
        random_list(b, 0);
        for (uint32_t i = 0; i + 1 < a.count(); ++i) b.append(a[i]);
        random_list(source, pick(20));
        const bool own = pick(4) == 0;
        const uint32_t from = pick(3000), thru = from + pick(3000), at = pick(4) == 0 ? 0 : pick(8000);
        const uint16_t times = static_cast<uint16_t>(pick(4));
        const bool overwrite = pick(2) == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << from << "-" << thru << " at " << at << " x"
                                        << times << (overwrite ? " overwrite" : " insert") << (own ? " own" : ""));
        // A snapshot taken before the paste, because paste_own changes the array it reads from.
        // The count includes the terminator, which the reference function needs to find the end.
        std::vector<EVENT32> src(own ? a.events() : source.events(),
                                 (own ? a.events() : source.events()) + (own ? a.count() : source.count()));
        // An empty list has no array at all, so the reference gets a lone terminator to stop at.
        // The tested call still receives the null pointer.
        if (src.empty()) src.push_back(ev(0, EV_END_OF_TRACK));
        if (own)
            a.paste_own(from, thru, at, times, overwrite);
        else
            a.paste(source.events(), from, thru, at, times, overwrite);
        paste_by_rebuilding(b, src.data(), from, thru, at, times, overwrite);
        ASSERT_EQ(a.count(), b.count());
        // Compares whole structs, so fields that no test names must match as well. Empty lists are
        // skipped because both arrays are null.
        if (a.count()) { ASSERT_EQ(std::memcmp(a.events(), b.events(), a.count() * sizeof(EVENT32)), 0); }
        EXPECT_TRUE(invariants(a));
    }
}

TEST(Diagnostics, DumpLines) {
    CEventList list;
    fill(list, {ev(5, 0x93, 60, 100, 120), ev(7, EV_TEMPO, 0, 0, 90)});
    std::vector<std::string> lines;
    list.dump(lines, true);
    // Three heading lines, two events and the terminator. The channel is printed counting from 1,
    // so 0x93 shows as 4, and the tempo event shows none.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "======================================================\r\n");
    EXPECT_EQ(lines[1], "Event list dump\r\n");
    EXPECT_EQ(lines[3],
              "clocks:[000005] status:[0x93:Note On:4] data1:[60/0x3c] data2:[100/0x64] dur:[120/0x78]\r\n");
    EXPECT_EQ(lines[4], "clocks:[000007] status:[0x70:Tempo] data1:[00/0x00] data2:[00/0x00] dur:[90/0x5a]\r\n");
    EXPECT_EQ(lines[5], "clocks:[000007] status:[0xfc:End Of Track] data1:[00/0x00] data2:[00/0x00] dur:[01/0x01]\r\n");
    // The same vector is passed again, and index 1 holds the new title line, so dump() replaces
    // what was there. The flag picks CRLF or a plain LF.
    list.dump(lines, false);
    EXPECT_EQ(lines[1], "Event list dump\n");
}

TEST(Diagnostics, FillRandom) {
    CEventList list;
    fill(list, {ev(0, 0xB0, 7, 1)});
    plat::srand(3);
    list.fill_random(500, 1000);
    EXPECT_TRUE(invariants(list));
    // The 500 new notes plus the terminator. The controller put in beforehand is gone, so the list
    // is replaced and not extended.
    ASSERT_EQ(list.count(), 501u);
    EXPECT_EQ(list[0].clocks, 1000u);
    for (uint32_t i = 0; i < 500; ++i) {
        const EVENT32& e = list[i];
        EXPECT_EQ(e.status, 0x90);
        EXPECT_TRUE(e.data1 >= 48 && e.data1 <= 83);
        EXPECT_TRUE(e.data2 >= 70 && e.data2 <= 119);
        EXPECT_TRUE(e.dur >= 30 && e.dur <= 149);
        if (i > 0) {
            EXPECT_TRUE((e.clocks - list[i - 1].clocks) % 60 == 0 && e.clocks - list[i - 1].clocks <= 180);
        }
    }
}

TEST(Diagnostics, ExportImportRoundTrip) {
    test::TempDir dir;
    const std::string path = (dir / "events.txt").string();
    CEventList list;
    // Awkward values for the text form: a clock above the signed 32-bit range, every flag bit set,
    // a negative noff and a nonzero reserved field. A field lost or read with the wrong sign shows
    // up in the memcmp below.
    EVENT32 odd = ev(0x90000000u, 0x7A, 0, 0, 0xFFF0, 0xFF);
    odd.ctype = 0x71;
    odd.cval = 250;
    odd.cchn = 0xA5;
    odd.octoff = 3;
    odd.noff = -128;
    odd.reserved = 77;
    fill(list, {note(0, 60, 100, 120, EVF_PLAY_SLASH | EVF_WRAP), ev(10, 0xE5, 0, 64), odd});
    ASSERT_TRUE(list.export_events(path));
    const std::string text = test::read_file(path);
    EXPECT_EQ(text.rfind("// Exported event list\n", 0), 0u);
    EXPECT_NE(text.find("     0,   144,    60,   100,   120,     0,     0,     0,     0,     0,     0,     0,     0,     0,     1,     0,     0,     0,     0\n"),
              std::string::npos);

    CEventList back;
    fill(back, {note(5)});
    ASSERT_TRUE(back.import_events(path));
    ASSERT_EQ(back.count(), list.count());
    for (uint32_t i = 0; i < list.count(); ++i) {
        EVENT32 expected = list[i];
        // EVF_PLAY_SLASH is not carried by the text, which is why the first line shows a single 1
        // although the note has two flags. The bit is therefore cleared before comparing.
        expected.flags &= static_cast<uint8_t>(~EVF_PLAY_SLASH);
        EXPECT_EQ(std::memcmp(&expected, &back[i], sizeof(EVENT32)), 0) << i;
    }
}

TEST(Diagnostics, ImportSkipsBadLinesAndKeepsOneTerminator) {
    test::TempDir dir;
    const std::string path = (dir / "in.txt").string();
    test::write_file(path, "// comment\r\n"
                           "\r\n"
                           "  480,144,62,90,100,0,0,0,0,0,0,0,0,0,0,0,0,0,0  \r\n"
                           "  240,144,61,90,100,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                           "1,2,3\n"                                          // too few
                           "1,144,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"      // too many
                           "1,256,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"        // status out of range
                           "1,144,1,1,1,0,0,16,0,0,0,0,0,0,0,0,0,0,0\n"       // nibble out of range
                           "1,144,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,2,0\n"        // flag not 0/1
                           "-1,144,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"       // negative clock
                           "1,144,x,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"        // not a number
                           "900,252,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"      // a terminator
                           "9999999999999999999999,144,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                           "100,144,60,90,100,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    test::BoxRecorder boxes;
    CEventList list;
    // One bad line makes the result false, but the good lines are still loaded and sorted. The
    // last line counts although it has no line end.
    EXPECT_FALSE(list.import_events(path));
    EXPECT_TRUE(invariants(list));
    EXPECT_EQ(clocks_of(list), (std::vector<uint32_t>{100, 240, 480}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("Text is not in the proper format - invalid item count."), std::string::npos);
    // Comment and blank lines are not counted. The nine are the eight malformed lines and the one
    // with status 252, End Of Track, which is dropped because the list supplies its own
    // terminator. They are reported in a single box.
    EXPECT_NE(boxes.boxes[0].text.find("9 lines skipped"), std::string::npos);
}

TEST(Diagnostics, FileErrorsLeaveTheListAlone) {
    test::TempDir dir;
    test::BoxRecorder boxes;
    CEventList list;
    fill(list, {note(7)});
    // The missing file has to be noticed before the old events are discarded, so the note at 7 is
    // still there after the failure.
    EXPECT_FALSE(list.import_events((dir / "missing.txt").string()));
    EXPECT_EQ(clocks_of(list), (std::vector<uint32_t>{7}));
    EXPECT_FALSE(list.export_events((dir / "no-such-folder" / "out.txt").string()));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "Unable to create export file.");
}

#include "core/base/app_services.h"
#include "core/model/event_list_diagnostics.h"

TEST(Diagnostics, DumpToClipboard) {
    CEventList list;
    fill(list, {note(0)});
    std::string clip;
    int beeps = 0;
    AppServiceHandlers handlers;
    handlers.default_beep = [&] { ++beeps; };
    // The handlers are shared by the whole program, and these lambdas refer to local variables.
    // Both settings must be put back before the test returns, or later callers would reach
    // variables that no longer exist.
    const AppServiceHandlers old_handlers = set_app_service_handlers(handlers);
    EXPECT_FALSE(dump_to_clipboard(list));  // no clipboard writer
    const ClipboardTextWriter old = set_clipboard_text_writer([&](const std::string& t) {
        clip = t;
        return true;
    });
    EXPECT_TRUE(dump_to_clipboard(list));
    set_clipboard_text_writer(old);
    set_app_service_handlers(old_handlers);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(clip.rfind("======================================================\r\nEvent list dump\r\n", 0), 0u);
    // Three heading lines, the note and the terminator each end in one line feed.
    EXPECT_EQ(std::count(clip.begin(), clip.end(), '\n'), 5);
}

#include <random>

// Every operation, on random lists with random marks and arguments, keeps the list
// sorted and terminated and every note at least the shortest length; the operations
// that only change events keep their number.
TEST(RangeEditing, RandomOperationsKeepTheInvariants) {
    std::mt19937 rng(77);
    auto random_list = [&](CEventList& list) {
        const int n = static_cast<int>(rng() % 60);
        uint32_t clock = rng() % 100;
        for (int i = 0; i < n; ++i) {
            clock += rng() % 4 == 0 ? 0 : rng() % 200;
            const uint8_t kinds[] = {0x90, 0x90, 0xB0, 0xE0, 0xC0, EV_TEMPO, 0x7A};
            uint8_t status = kinds[rng() % 7];
            if (status >= 0x80) status = static_cast<uint8_t>(status | (rng() % 16));
            // Lengths start at 3, the shortest allowed, so the length check at the end also holds
            // for notes the operation did not touch. About a third of the events are marked.
            list.append(ev(clock, status, static_cast<uint8_t>(rng() % 128), static_cast<uint8_t>(rng() % 128),
                           static_cast<uint16_t>(3 + rng() % 1000), rng() % 3 == 0 ? EVF_SELECTED : 0));
        }
    };
    auto arg = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    for (int round = 0; round < 400; ++round) {
        CEventList list;
        random_list(list);
        const uint32_t before = list.count();
        // Since b is drawn freely it can also be below a, which means the selection for some
        // operations and an empty range for paste.
        const uint32_t a = arg(6000), b = rng() % 4 == 0 ? a : arg(6000);  // sometimes the selection
        const int op = round % 9;
        plat::srand(static_cast<uint32_t>(round));
        switch (op) {
            case 0:
                // The arguments deliberately leave the useful ranges: percentages up to 299 and
                // lengths up to 69999, while quantize below may get a grid of 0 and strengths
                // above 100.
                list.adjust_range(a, b, static_cast<int32_t>(arg(4000)) - 2000, static_cast<int>(arg(60)) - 30,
                                  static_cast<int>(arg(50)) - 25, static_cast<int>(arg(300)), arg(2), int(arg(16)),
                                  arg(2), arg(70000));
                break;
            case 1: list.shift_from(static_cast<int32_t>(arg(4000)) - 2000, a); break;
            case 2:
                list.quantize(a, b, arg(500), arg(150), arg(120), static_cast<int32_t>(arg(100)) - 50, arg(2), arg(2),
                              arg(2));
                break;
            case 3: list.compress_velocities(a, b, static_cast<int>(arg(400)) - 200, int(arg(128)), int(arg(40)) - 20); break;
            case 4: list.scale_velocities(a, b, int(arg(128)), int(arg(128)), arg(2)); break;
            case 5:
                list.humanize(a, b, int(arg(100)), int(arg(20)) - 10, int(arg(20)) - 10, int(arg(30)), int(arg(10)),
                              int(arg(20)));
                break;
            case 6: list.fill_controller(a, b, int(arg(128)), int(arg(16)), int(arg(128)), int(arg(128)), arg(50)); break;
            case 7: {
                CEventList source;
                random_list(source);
                list.paste(source.events(), a, b, arg(6000), static_cast<uint16_t>(arg(4)), arg(2));
                break;
            }
            default: list.paste_own(a, b, arg(6000), static_cast<uint16_t>(arg(4)), arg(2)); break;
        }
        ASSERT_TRUE(invariants(list)) << "round " << round << " op " << op;
        // Operations 0 to 5 alter events in place. The controller fill and the two pastes add or
        // remove some, so their count is not compared.
        if (op <= 5) {
            EXPECT_EQ(list.count(), before) << "round " << round << " op " << op;
        }
        for (uint32_t i = 0; i + 1 < list.count(); ++i) {
            if (is_note_on_status(list[i].status)) {
                ASSERT_GE(uint16_t{list[i].dur}, g_min_event_duration) << "round " << round;
            }
        }
    }
}
