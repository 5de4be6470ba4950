/*
 * Checks a growable array of timed events, mostly by building small lists with known clocks and
 * comparing the outcome with values worked out by hand. The rule behind nearly every case is that
 * a list is either empty with no array, or holds its events in time order followed by one End Of
 * Track on the clock of the last event. Counts therefore include that terminator, while the lists
 * of clocks and data bytes compared here leave it out. The later tests work differently: they feed
 * seeded random or generated lists to a fast routine and to a plain reference, then compare the
 * two arrays byte for byte, so stale flags count as failures too. Seeds are fixed, which makes a
 * failing step or round repeatable.
 */
#include "core/model/CEventList.h"
#include "core/model/event_cursor.h"
#include "core/model/exceptions.h"
#include "core/platform/platform_rand.h"

#include "common/test_support.h"
#include "event_list_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <memory>

using namespace evtest;
using V = std::vector<uint32_t>;

TEST(EventList, AppendAndRemoveKeepTheTerminatorRule) {
    CEventList list;
    EXPECT_TRUE(well_formed(list));
    list.append(note(100));
    // One append into an empty list yields two entries, because the End Of Track is added along
    // with the first event. It takes that event's clock, 100, and a duration of 1.
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list[1].status, EV_END_OF_TRACK);
    EXPECT_EQ(list[1].clocks, 100u);
    EXPECT_EQ(uint16_t{list[1].dur}, 1);
    EXPECT_EQ(list.capacity(), 128u);

    list.remove_at(1);  // the terminator: nothing
    EXPECT_EQ(list.count(), 2u);
    list.remove_at(7);  // past the end: nothing
    EXPECT_EQ(list.count(), 2u);
    list.remove_at(0);  // last real event: fully empty
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_EQ(list.events(), nullptr);

    list.append(note(0));
    list.append(note(50));
    list.append(note(90));
    // Index 2 is the note at 90 and index 3 the terminator, so this drops the last real event
    // while others remain. The End Of Track then has to follow the note at 50 rather than stay at
    // 90.
    list.remove_at(2);
    EXPECT_EQ(clocks(list), (V{0, 50}));
    EXPECT_TRUE(well_formed(list));
    EXPECT_EQ(list.last_event(false)->clocks, 50u);
    EXPECT_EQ(list.last_event(true)->status, EV_END_OF_TRACK);
}

TEST(EventList, AppendEventRaisesShortNotesOnly) {
    CEventList list;
    // Duration 1 is below the minimum. append_event lifts it for the note but leaves the
    // controller at 1, whereas insert_event_values lifts it for a controller as well.
    list.append_event(0, 0x90, 60, 100, 1);
    list.append_event(0, 0xB0, 7, 100, 1);
    EXPECT_EQ(uint16_t{list[0].dur}, g_min_event_duration);
    EXPECT_EQ(uint16_t{list[1].dur}, 1);
    list.insert_event_values(false, 0, 0xB0, 10, 0, 1);  // raised whatever the status
    EXPECT_EQ(uint16_t{list[0].dur}, g_min_event_duration);
}

TEST(EventList, InsertPlacesByTime) {
    CEventList list;
    list.insert(note(100, 1), false);
    list.insert(note(200, 2), false);
    list.insert(note(100, 3), false);  // before the event already on 100
    list.insert(note(100, 4), true);   // behind the events on 100
    list.insert(note(0, 5), true);
    list.insert(note(900, 6), false);  // later than all: terminator follows
    // Traced by data1: 1 and 2 give 1,2; 3 goes ahead of 1 on clock 100; 4 goes behind 1 but
    // before 2 on clock 200; 5 takes the front at clock 0; 6 lands at the end on 900.
    EXPECT_EQ(data1s(list), (std::vector<uint8_t>{5, 3, 1, 4, 2, 6}));
    EXPECT_EQ(list[list.count() - 1].clocks, 900u);
    EXPECT_TRUE(well_formed(list));
    // Going behind the events on a clock amounts to finding the first event on clock + 1. For
    // 0xFFFFFFFF that sum is 0 in 32 bits, which would put the event first instead of just before
    // the terminator.
    list.insert(note(0xFFFFFFFFu, 7), true);  // clock + 1 must not wrap to the front
    EXPECT_EQ(list[list.count() - 2].data1, 7);
    EXPECT_TRUE(well_formed(list));
}

TEST(EventList, InsertFromOwnArraySurvivesGrowth) {
    CEventList list;
    // The smallest growth settings make the array move often, so the reference passed to insert
    // below is repeatedly one into memory that is being replaced. The event has to be read before
    // the old array goes.
    list.set_growth(1, 1);
    list.append(note(10, 42));
    for (int i = 0; i < 20; ++i) list.insert(list[0], true);  // source lies in the array that grows
    // Written as i + 1 < count so that an empty list ends the loop at once; count - 1 would wrap
    // to a huge unsigned value.
    for (uint32_t i = 0; i + 1 < list.count(); ++i) EXPECT_EQ(list[i].data1, 42);
    EXPECT_TRUE(well_formed(list));
}

TEST(EventList, BendRangeRpnGoesBeforeEventsOnItsClock) {
    CEventList list;
    list.append(note(480));
    list.insert_bend_range_rpn(480, 12, 3);
    // Three controllers, the note and the terminator. Controllers 101 and 100 select the parameter
    // and 6 then sets its value, so their order matters, and all three must come before the note
    // on the same clock for the new range to apply to it.
    ASSERT_EQ(list.count(), 5u);
    EXPECT_EQ(data1s(list), (std::vector<uint8_t>{101, 100, 6, 60}));
    EXPECT_EQ(list[2].data2, 12);
    // 0xB3 is a controller status with channel 3 in its low four bits, taken from the last
    // argument.
    EXPECT_EQ(list[0].status, 0xB3);
    EXPECT_TRUE(is_bend_range_rpn(list.events(), 3));
}

TEST(EventList, GrowthSteps) {
    CEventList list;
    std::vector<uint32_t> seen;
    for (int i = 0; i < 1500; ++i) {
        list.append(note(i));
        if (seen.empty() || seen.back() != list.capacity()) seen.push_back(list.capacity());
    }
    // Each step adds the larger of 128 and an eighth of the capacity. Up to 1152 the 128 wins;
    // then 1152 + 144 = 1296, 1296 + 162 = 1458 and 1458 + 182 = 1640. The 1500 events plus
    // terminator need 1501 entries, so 1640 is the last step.
    EXPECT_EQ(seen, (V{128, 256, 384, 512, 640, 768, 896, 1024, 1152, 1296, 1458, 1640}));

    CEventList big;
    EVENT32* arr = big.allocate_events(40000);
    for (uint32_t i = 0; i < 40000; ++i) arr[i] = note(i);
    // Count equals capacity, so the array is full and the next call must enlarge it. An eighth of
    // 40000 would be 5000, but the step is held to 4096.
    big.set_events(arr, 40000, 40000);
    big.grow_if_full();
    EXPECT_EQ(big.capacity(), 40000u + 4096u);
    EXPECT_EQ(CEventList::max_events(), 0x0FFFFFFFu);
}

TEST(EventList, OutOfMemoryLeavesTheListAsItWas) {
    // A caller's buffer is never grown: the list runs out of room.
    EVENT32 buffer[3];
    CEventList list(false, EVENT_ALLOC_CALLER);
    buffer[0] = note(0, 1);
    buffer[1] = note(10, 2);
    make_end_of_track(buffer[2], 10);
    // All three entries are in use, the terminator included, so one more event needs a fourth
    // entry and forces the growth that a caller's buffer can't have.
    list.set_events(buffer, 3, 3);
    EXPECT_THROW(list.append(note(20)), CMemoryException);
    EXPECT_EQ(list.last_error(), 2);
    // The failed append must leave pointer and count alone. Had the terminator been overwritten
    // before room was secured, the list would be left without its end.
    EXPECT_EQ(list.events(), buffer);
    EXPECT_EQ(list.count(), 3u);

    // Removal rebuilds into new memory; when that fails the old contents come back.
    list[0].flags |= EVF_SELECTED;
    EXPECT_THROW(list.remove_selected(), CMemoryException);
    EXPECT_EQ(list.events(), buffer);
    EXPECT_EQ(data1s(list), (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(well_formed(list));

    CEventList huge;
    // One more than max_events(), so the request is refused for its size. It reports error 3,
    // where a failed growth reports 2.
    EXPECT_THROW(huge.allocate_events(0x10000000u), CMemoryException);
    EXPECT_EQ(huge.last_error(), 3);
}

TEST(EventList, SwapNeverHandsAnArrayToAnotherAllocatorOrOwner) {
    // Each list frees what it holds when it goes: a malloc'd array reaching delete[],
    // or a borrowed one reaching any free, is caught by the address sanitizer (and a
    // double free by the C library).
    CEventList heap(true, EVENT_ALLOC_HEAP), array;
    heap.append(note(1));
    array.append(note(2));
    array.append(note(3));
    // The contents change places, but each list keeps its own allocation kind, as the alloc_type
    // checks below show. Exchanging the bare pointers would have each array released by the wrong
    // routine.
    heap.swap_events(array);
    EXPECT_EQ(clocks(heap), (V{2, 3}));
    EXPECT_EQ(clocks(array), (V{1}));
    EXPECT_EQ(heap.alloc_type(), uint32_t{EVENT_ALLOC_HEAP});
    EXPECT_EQ(array.alloc_type(), uint32_t{EVENT_ALLOC_ARRAY});
    EXPECT_TRUE(well_formed(heap) && well_formed(array));

    // Locals are destroyed in reverse order, so owner goes last and its array outlives the two
    // lists that may point at it.
    CEventList owner, borrower(false), other;
    owner.append(note(4));
    borrower.set_events(owner.events(), owner.count(), owner.capacity());
    other.append(note(5));
    // Here ownership travels with the array: borrower ends up owning the one holding 5, and other
    // ends up with owner's array, which it must not free. If the ownership flags stayed behind,
    // one array would be freed twice and the other leaked.
    borrower.swap_events(other);
    EXPECT_TRUE(borrower.owns_events());
    EXPECT_FALSE(other.owns_events());
    EXPECT_EQ(other.events(), owner.events());
    EXPECT_EQ(clocks(borrower), (V{5}));
}

TEST(EventList, UnknownAllocationKind) {
    test::BoxRecorder boxes;
    {
        // Kind 7 is not a known allocation kind. The list can still be constructed with it; the
        // error comes with the first append, which has to allocate. The inner scope ends the
        // list's life before the recorded boxes are read.
        CEventList list(true, 7);
        EXPECT_THROW(list.append(note(0)), CMemoryException);
        EXPECT_EQ(list.last_error(), 2);
        EXPECT_EQ(list.error_text(), "Unknown event list alloc type.");
        list.free_events();
    }
    // ASSERT rather than EXPECT, since the next line indexes the first box and must not run when
    // none was recorded.
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].text, "Unknown event list alloc type.");
}

TEST(EventList, HeapKindAndOwnership) {
    CEventList heap(true, EVENT_ALLOC_HEAP);
    for (int i = 0; i < 300; ++i) heap.append(note(i));
    // The end clock is exclusive: clocks 0 to 149 are marked, 150 events in all. The other 150
    // stay, and with the terminator the count is 151.
    heap.select_range(0, 150, true);
    heap.remove_selected();
    EXPECT_EQ(heap.count(), 151u);
    EXPECT_TRUE(well_formed(heap));

    CEventList a, b;
    a.append(note(5));
    b.swap_events(a);
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(b.count(), 2u);
    uint32_t n = 0;
    EVENT32* copy = b.copy_events(n);
    EXPECT_EQ(n, 2u);
    // Detaching hands the array to the caller, who frees it.
    std::unique_ptr<EVENT32[]> detached(b.events());
    b.detach_events();
    EXPECT_EQ(b.count(), 0u);
    // The copy's count n already includes the terminator, so it serves as both count and capacity.
    // The list owns the copy from here on, which is why the test doesn't free it.
    b.set_events(copy, n, n);
    b.make_private_copy();
    EXPECT_NE(b.events(), copy);
    EXPECT_EQ(clocks(b), (V{5}));
}

TEST(EventList, RemoveRange) {
    CEventList list;
    for (uint32_t c : {0u, 480u, 960u, 1440u}) list.append(note(c));
    // Both ends are included, so the range is 959 - 480 + 1 = 480 clocks long. The note at 480
    // goes, and with false as the last argument the gap closes: 960 moves to 480 and 1440 to 960.
    list.remove_range(480, 959, false);
    EXPECT_EQ(clocks(list), (V{0, 480, 960}));
    EXPECT_EQ(list[list.count() - 1].clocks, 960u);

    list.remove_range(100, 50, false);  // from > thru: nothing
    EXPECT_EQ(clocks(list), (V{0, 480, 960}));
    // With true the gap stays open. The notes at 0 and 480 go and the one at 960 keeps its clock.
    list.remove_range(0, 480, true);
    EXPECT_EQ(clocks(list), (V{960}));
    // The range covers every clock, and its length, thru - from + 1, would come to 0 in 32 bits.
    // Once no real event is left the terminator goes too.
    list.remove_range(0, 0xFFFFFFFFu, false);
    EXPECT_EQ(list.count(), 0u);
}

TEST(EventList, RemoveRangeWithFilterStaysSorted) {
    CEventList list;
    list.append(note(0));
    list.append(event(900, 0xB0, 7, 100));  // rejected by the filter: stays at 900
    list.append(note(1000));                // moves down to 520
    EVENT_FILTER f{};
    f.kinds = EF_NOTES;
    list.set_filter(f);
    // The filter protects the controller at 900 both from removal and from moving, while the note
    // at 1000 moves down by 480. They thus swap order, and without a fresh sort 900 would stand
    // before 520.
    list.remove_range(480, 959, false);
    EXPECT_EQ(clocks(list), (V{0, 520, 900}));
    EXPECT_TRUE(well_formed(list));
}

TEST(EventList, RemovingRangesAtOnceMatchesRemovingThemOneByOne) {
    // The ranges cover a single clock, two that touch at 239 and 240, one with its end between
    // events, and one reaching the largest clock.
    const std::vector<CLOCK_RANGE> ranges = {{0, 0}, {100, 239}, {240, 240}, {700, 959}, {2000, 0xFFFFFFFFu}};
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "with a filter" : "without a filter");
        const auto make = [&](CEventList& list) {
            for (uint32_t c = 0; c < 2400; c += 40) {
                list.append(note(c, static_cast<uint8_t>(40 + c % 50)));
                list.append(event(c, 0xB0, 7, static_cast<uint8_t>(c % 128)));
            }
            // Index 5 is the controller on clock 80, which lies outside the ranges. It survives,
            // so both ways of removing must treat its mark alike to pass the byte comparison.
            list[5].flags |= EVF_SELECTED;
            list[list.count() - 1].flags |= EVF_SELECTED;  // a stale mark on the terminator
            if (filtered) {
                EVENT_FILTER f{};
                f.kinds = EF_NOTES;
                list.set_filter(f);
            }
        };
        CEventList one_by_one, at_once;
        make(one_by_one);
        make(at_once);
        // The gaps are kept open, so clocks don't shift and the later ranges still mean the same
        // events. Closing them would move events between calls and the two results could not be
        // compared.
        for (const CLOCK_RANGE& r : ranges) one_by_one.remove_range(r.from, r.thru, true);
        at_once.remove_ranges(ranges);
        ASSERT_EQ(at_once.count(), one_by_one.count());
        EXPECT_EQ(std::memcmp(at_once.events(), one_by_one.events(), at_once.count() * sizeof(EVENT32)), 0);
        EXPECT_TRUE(well_formed(at_once));
        EXPECT_EQ(at_once[at_once.count() - 1].flags, 0) << "the End Of Track is made anew";
    }
    CEventList empty;
    empty.remove_ranges(ranges);
    EXPECT_EQ(empty.count(), 0u);
}

TEST(EventList, RemovingFromABorrowedArrayLeavesTheLenderAlone) {
    CEventList owner;
    for (uint32_t c : {0u, 10u, 20u}) owner.append(note(c));
    owner[1].flags |= EVF_SELECTED;
    CEventList borrower;
    borrower.set_events(owner.events(), owner.count(), owner.capacity());
    // Without this both lists would regard the array as theirs and free it twice.
    borrower.set_owns_events(false);
    borrower.remove_selected();
    EXPECT_EQ(clocks(borrower), (V{0, 20}));
    EXPECT_EQ(clocks(owner), (V{0, 10, 20}));
    // The removal built a new array for the remaining events, so the borrower now owns what it
    // holds and the lender's three notes are untouched.
    EXPECT_TRUE(borrower.owns_events());
}

TEST(EventList, RemoveByStatus) {
    CEventList list;
    list.append(note(0));
    list.append(event(1, 0xB0, 7));
    list.append(event(2, 0xB3, 7));
    list.append(event(3, 0xE0));
    // With false the whole status byte must match, so 0xB3 on clock 2 stays. With true the channel
    // bits are ignored and the same 0xB0 takes it as well.
    list.remove_events_of_status(0xB0, false);
    EXPECT_EQ(clocks(list), (V{0, 2, 3}));
    list.remove_events_of_status(0xB0, true);
    EXPECT_EQ(clocks(list), (V{0, 3}));
    const uint8_t statuses[] = {0x90, 0xE0};
    list.remove_statuses(statuses, false);
    EXPECT_EQ(list.count(), 0u);
}

TEST(EventList, Searches) {
    CEventList list;
    list.append(event(0, 0x71, 4, 4));
    list.append(note(100));
    list.append(event(200, 0xB1, 7));
    list.append(event(480, 0x71, 3, 4));
    list.append(note(480));
    EXPECT_EQ(list.find_next_of_kind(1, 0x71)->clocks, 480u);
    EXPECT_EQ(list.find_next_of_kind(481, 0x71), nullptr);
    EXPECT_EQ(list.find_prev_of_kind(479, 0x71)->clocks, 0u);
    // The given clock is itself included when looking backwards: 479 misses the event on 480 and
    // falls back to clock 0, while 480 finds it.
    EXPECT_EQ(list.find_prev_of_kind(480, 0x71)->data1, 3);
    EXPECT_EQ(list.find_prev_of_kind(0xFFFFFFFFu, 0x90)->clocks, 480u);
    EXPECT_EQ(list.find_last_of_kind(0x71, true)->clocks, 480u);
    // With false the channel is ignored, so 0xB5 finds the 0xB1 on clock 200; with true the status
    // must be equal. Note that this is the reverse of the flag of remove_events_of_status, where
    // true ignores the channel.
    EXPECT_EQ(list.find_last_of_kind(0xB5, false)->clocks, 200u);
    EXPECT_EQ(list.find_last_of_kind(0xB5, true), nullptr);
    EXPECT_EQ(list.find_at_or_before(200)->status, 0xB1);
    EXPECT_EQ(list.find_at_or_before(300)->status, 0xB1);
    // On an exact hit the first event of that clock is returned, here the 0x71 and not the note
    // behind it. For a clock past all events the result is the last real event, hence the note
    // below.
    EXPECT_EQ(list.find_at_or_before(480)->status, 0x71);  // the first on the clock
    EXPECT_EQ(list.find_at_or_before(5000)->status, 0x90);  // never the terminator
    EXPECT_EQ(list.find_matching(list.events(), 0xB0, 1, 7)->clocks, 200u);
    // Channel 16 and data value 128 lie just beyond the valid 0 to 15 and 0 to 127 and act as
    // "any", so the note matches whatever its channel and key.
    EXPECT_EQ(list.find_matching_backwards(list.last_event(true), 0x90, 16, 128)->clocks, 480u);
    CEventList empty;
    EXPECT_EQ(empty.find_at_or_before(0), nullptr);
    EXPECT_EQ(empty.find_prev_of_kind(0, 0x71), nullptr);
}

TEST(EventList, FilterByKind) {
    CEventList list;
    EXPECT_TRUE(list.passes_filter(event(0, 0xB0, 7)));
    EVENT_FILTER f{};
    f.kinds = EF_NOTES | EF_PITCH_BEND | EF_CONTROLLERS;
    f.controllers[7] = 1;
    // The two masks cover the statuses 0x70 to 0x7F, one bit each: bit 1 of the low mask is 0x71,
    // and bit 6 of the high mask, which starts at 0x78, is 0x7E.
    f.program_kinds_lo = 1 << 1;  // time sig
    f.program_kinds_hi = 1 << 6;  // measure item
    list.set_filter(f);
    struct Row {
        uint8_t status, data1;
        bool passes;
    };
    // Some rows pass without a bit of their own: 0x7F, 0xF0 and 0xFC get through regardless, and
    // so does controller 200, which is above the 0 to 127 range of controller numbers. 0x83 passes
    // as a note and 0xE5 as a bend, so the channel plays no part.
    const Row rows[] = {{0x90, 0, true},  {0x83, 0, true},   {0xE5, 0, true},  {0xB0, 7, true},  {0xB0, 10, false},
                        {0xB0, 200, true}, {0xC0, 0, false}, {0xA0, 0, false}, {0xD0, 0, false}, {0x50, 0, false},
                        {0x60, 0, false},  {0x71, 0, true},  {0x70, 0, false}, {0x7E, 0, true},  {0x78, 0, false},
                        {0xFC, 0, true},   {0x7F, 0, true},  {0xF0, 0, true}};
    for (const Row& r : rows) EXPECT_EQ(list.passes_filter(event(0, r.status, r.data1)), r.passes) << int(r.status);
    f.kinds = EF_NOTES;
    list.set_filter(f);
    // The entry for controller 7 is still set in f, yet counts for nothing once EF_CONTROLLERS is
    // gone from kinds.
    EXPECT_FALSE(list.passes_filter(event(0, 0xB0, 7)));  // controller bytes need the controller bit
    list.clear_filter();
    EXPECT_TRUE(list.passes_filter(event(0, 0xC0)));
}

TEST(EventList, SelectionMarks) {
    CEventList list;
    for (uint32_t c : {0u, 100u, 200u, 300u}) list.append(note(c));
    // The end is exclusive, so only the notes on 100 and 200 are marked.
    EXPECT_TRUE(list.select_range(100, 300, true));
    EXPECT_EQ(list.count_selected(), 2u);
    EXPECT_TRUE(list.has_several_selected());
    EVENT32 *first, *last;
    list.selected_bounds(first, last);
    EXPECT_EQ(first->clocks, 100u);
    EXPECT_EQ(last->clocks, 200u);
    // The range 5 to 5 is empty, so the note passes only because it is marked. The unmarked
    // list[0] fails the same range and passes 0 to 1.
    EXPECT_TRUE(list.in_range_or_selected(list[1], 5, 5));
    EXPECT_FALSE(list.in_range_or_selected(list[0], 5, 5));
    EXPECT_TRUE(list.in_range_or_selected(list[0], 0, 1));

    // An empty range marks nothing and returns false, yet the earlier marks are still cleared: a
    // new selection replaces the old one.
    EXPECT_FALSE(list.select_range(100, 100, true));
    EXPECT_FALSE(list.has_selected());

    list[list.count() - 1].flags |= EVF_SELECTED;
    // Indexes outside the list are clamped, so -5 to 99 means all four notes. The terminator is
    // not among them, and the mark set on it just above is removed.
    EXPECT_TRUE(list.select_by_index(-5, 99, false));
    EXPECT_EQ(list.count_selected(), 4u);
    EXPECT_EQ(list[list.count() - 1].flags & EVF_SELECTED, 0);
    list.clear_selection_by_index(2, 99);
    EXPECT_EQ(list.count_selected(), 2u);
    EXPECT_EQ(list.clear_selection()->status, EV_END_OF_TRACK);
    EXPECT_FALSE(list.has_selected());
    // With nothing marked the bounds must be written as null; first and last still hold pointers
    // from the earlier call.
    list.selected_bounds(first, last);
    EXPECT_EQ(first, nullptr);
}

TEST(EventList, MergeOrdersTies) {
    auto theirs = terminated({note(0, 2), note(100, 2), note(300, 2)});
    for (bool theirs_first : {false, true}) {
        CEventList list;
        list.append(note(100, 1));
        list.append(note(200, 1));
        list.merge(theirs.data(), theirs_first);
        EXPECT_EQ(clocks(list), (V{0, 100, 100, 200, 300}));
        // Index 1 is the first of the two notes on clock 100, so its data1 tells which side won
        // the tie.
        EXPECT_EQ(list[1].data1, theirs_first ? 2 : 1);
        EXPECT_TRUE(well_formed(list));
    }
    CEventList list;
    list.merge(nullptr, false);
    EXPECT_EQ(list.count(), 0u);
    // A null array counts as an empty one, so the result is the three notes of the other side plus
    // the terminator.
    list.merge_arrays(theirs.data(), nullptr);
    EXPECT_EQ(list.count(), 4u);
    // Source and target are the same array, so the merged result has to be complete before the old
    // array is released. Each note then appears twice.
    list.merge(list.events(), false);  // with itself
    EXPECT_EQ(clocks(list), (V{0, 0, 100, 100, 300, 300}));
    // The source starts at the third entry of the list's own array and runs to the terminator, as
    // no length is passed. The first pair, on clock 0, is left out.
    list.assign(list.events() + 2);
    EXPECT_EQ(clocks(list), (V{100, 100, 300, 300}));
}

TEST(EventList, CopyRangeFromHonoursRangeSelectionAndFilter) {
    CEventList src;
    for (uint32_t c : {0u, 100u, 200u, 300u}) src.append(note(c));
    src.append(event(250, 0xB0, 7));  // out of order on purpose: appended in place
    src.sort_by_clocks();
    CEventList dst;
    dst.copy_range_from(100, 300, src);
    EXPECT_EQ(clocks(dst), (V{100, 200, 250}));
    src[0].flags |= EVF_SELECTED;
    // After the sort the clocks are 0, 100, 200, 250, 300, which puts the controller at index 3.
    src[3].flags |= EVF_SELECTED;  // the controller at 250
    EVENT_FILTER f{};
    f.kinds = EF_NOTES;
    src.set_filter(f);
    // The range 0 to 0 is empty, so only marked events qualify: the note at 0 and the controller
    // at 250. The filter then rejects the controller.
    dst.copy_range_from(0, 0, src);
    EXPECT_EQ(clocks(dst), (V{0}));
    // Copying a list onto itself leaves it alone; emptying the target first would lose the source.
    dst.copy_range_from(0, 1000, dst);
    EXPECT_EQ(clocks(dst), (V{0}));
}

TEST(EventList, SortIsStable) {
    CEventList list;
    std::vector<EVENT32> raw = {note(300, 1), note(100, 2), note(300, 3), note(100, 4), note(0, 5)};
    for (auto& e : raw) list.append(e);
    list.sort_by_clocks();
    // Events on equal clocks keep the order in which they were appended: 2 before 4 on clock 100,
    // 1 before 3 on clock 300.
    EXPECT_EQ(data1s(list), (std::vector<uint8_t>{5, 2, 4, 1, 3}));
    EXPECT_TRUE(well_formed(list));
}

TEST(EventList, Queries) {
    CEventList list;
    EXPECT_TRUE(list.has_only_benign_events());
    list.append(event(0, EV_STYLE_LEVEL_OFFSET, 0, 0, 0xFFF0));
    list.append(event(0, EV_TRACK_LEVEL_OFFSET));
    EXPECT_TRUE(list.has_only_benign_events());
    EXPECT_FALSE(list.has_events_in(0, 100, false) == false);
    // With true as the last argument the two level offsets on clock 0 don't count as events; once
    // the note on 50 is there the same call finds something.
    EXPECT_FALSE(list.has_events_in(0, 100, true));
    list.append(note(50, 60, 2));
    EXPECT_FALSE(list.has_only_benign_events());
    EXPECT_TRUE(list.has_events_in(0, 100, true));
    EXPECT_FALSE(list.has_events_in(51, 100, false));

    CEventList many;
    for (int i = 0; i < 11; ++i) many.append(event(i, EV_RETURN_TO_TRACK_MIX, 7));
    EXPECT_FALSE(many.has_only_benign_events());  // above the search threshold

    list.append(event(60, 0xB5, 7));
    list.append(event(70, 0x55, 7));
    // The note on channel 2, and 0xB5 and 0x55, which share channel 5. The two level offsets are
    // not counted, though the split below puts them in part 0.
    EXPECT_EQ(list.count_channels(), 2);  // 2 and 5
    CEventListArray parts;
    parts.add(new CEventList);  // replaced, not leaked
    list.split_by_channel(parts);
    // One slot per channel. A channel without events gets a null pointer rather than an empty
    // list, so callers must test before use.
    ASSERT_EQ(parts.get_size(), 16);
    EXPECT_EQ(clocks(*parts.get_at(0)), (V{0, 0}));
    EXPECT_EQ(clocks(*parts.get_at(2)), (V{50}));
    EXPECT_EQ(clocks(*parts.get_at(5)), (V{60, 70}));
    EXPECT_EQ(parts.get_at(1), nullptr);
}

TEST(EventList, PendingNotes) {
    CEventList list;
    list.append(note(100, 60, 1));
    list.remember_last_event();
    list.append(note(100, 62, 1));
    list.remember_last_event();
    list.append(note(100, 60, 2));
    list.remember_last_event();
    EVENT32 off{};
    make_note_off(off, 2, 102, 60, 0, 0);
    // A note-off is matched by channel and key among the remembered notes. Key 60 is pending on
    // channels 1 and 2, and this one must close the third note and not the first.
    list.close_pending_note(off);
    EXPECT_EQ(uint16_t{list[2].dur}, 3);  // 2 clocks raised to the minimum
    make_note_off(off, 1, 100 + 70000, 62, 0, 0);
    list.close_pending_note(off);
    // The duration has 16 bits, so 70000 is held at 65535; plain truncation would leave 70000 -
    // 65536 = 4464.
    EXPECT_EQ(uint16_t{list[1].dur}, 65535);
    make_note_off(off, 1, 580, 60, 0, 0);
    list.close_pending_note(off);
    EXPECT_EQ(uint16_t{list[0].dur}, 480);
    EXPECT_TRUE(list.pending_notes().empty());

    for (int i = 0; i < 300; ++i) {
        list.append(note(1000 + i));
        list.remember_last_event();
    }
    // More notes are remembered than the list of pending ones may hold, so its size stops at the
    // limit instead of growing with notes that never get an end.
    EXPECT_EQ(list.pending_notes().size(), CEventList::MAX_PENDING_NOTES);
}

// Random sequences of every mutating operation keep the list well formed.
TEST(EventList, InvariantsUnderRandomOperations) {
    plat::srand(7);
    CEventList list;
    // Small growth steps make the array move often during the run, so mistakes around reallocation
    // have more chances to show.
    list.set_growth(4, 16);
    auto r = [](int n) { return plat::rand() % n; };
    for (int step = 0; step < 4000; ++step) {
        const uint32_t c = static_cast<uint32_t>(r(2000));
        switch (r(12)) {
            case 0: list.insert(note(c, static_cast<uint8_t>(r(128))), r(2)); break;
            case 1: list.insert_event_values(r(2), c, static_cast<uint8_t>(0xB0 + r(16)), 7, 1, 1); break;
            case 2:
                if (list.count()) list.remove_at(static_cast<uint32_t>(r(static_cast<int>(list.count()))));
                break;
            case 3: list.remove_range(c, c + static_cast<uint32_t>(r(300)), r(2)); break;
            case 4:
                list.select_range(c, c + 200, r(2));
                list.remove_selected();
                break;
            case 5: {
                auto other = terminated({note(c), note(c + 10), note(c + 10)});
                list.merge(other.data(), r(2));
                break;
            }
            case 6: list.remove_events_of_status(0xB0, true); break;
            case 7: list.insert_bend_range_rpn(c, 2, r(16)); break;
            case 8: {
                CEventList copy;
                copy.copy_range_from(0, c, list);
                // Cuts the list down to the events before clock c. When none qualify the copy is
                // empty, so assign also has to cope with a source that has no events.
                list.assign(copy.events());
                break;
            }
            case 9:
                if (list.count() > 1) {
                    // The index stops short of the terminator: only a real event gets a new clock,
                    // and the sort right after restores the order before the list is checked.
                    list[static_cast<uint32_t>(r(static_cast<int>(list.count() - 1)))].clocks = c;
                    list.sort_by_clocks();
                }
                break;
            // append does not look for the right place, so the new clock is taken from the
            // terminator plus 0 to 4 and can't fall before the last event.
            case 10: list.append(note(list.count() ? list.last_event(true)->clocks + c % 5 : c)); break;
            default: list.insert(note(c), false); break;
        }
        ASSERT_TRUE(well_formed(list)) << "step " << step;
        if (list.count() > 400) list.remove_range(0, 1000, true);
    }
}

// Removing the selected events in place, when they all lie among the first few, leaves
// the list exactly as the rebuilding removal does, byte for byte, End Of Track included.
TEST(EventList, RemovingSelectedEventsInPlaceMatchesTheRebuild) {
    struct Case {
        const char* name;
        std::vector<uint32_t> selected;   // indexes
        // The number of leading events the in-place removal is told to look at. Every selected
        // index is below it, and 9 for a list of six entries checks that a number past the end is
        // accepted.
        uint32_t first;
        bool terminated;
    };
    const Case cases[] = {
        {"some of the first", {0, 2}, 4, true},
        {"the first alone", {0}, 1, true},
        {"all before the end", {0, 1, 2, 3, 4}, 9, true},
        {"none", {}, 3, true},
        {"without an End Of Track", {1, 3}, 4, false},
        {"every event, no End Of Track", {0, 1, 2, 3, 4}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&](CEventList& list) {
            for (uint32_t i = 0; i < 5; ++i) {
                // The clocks come out as 0, 0, 0, 30, 40. The shared clock and the distinct cval
                // let the byte comparison notice events that changed places among equals.
                EVENT32 e = note(i < 3 ? 0 : 10 * i, static_cast<uint8_t>(60 + i));
                e.cval = static_cast<uint8_t>(i);
                list.append(e);
            }
            if (!c.terminated) list.drop_end_of_track();
            for (uint32_t i : c.selected) list[i].flags |= EVF_SELECTED;
        };
        CEventList a, b;
        make(a);
        make(b);
        a.remove_selected();
        b.remove_selected_among_first(c.first);
        ASSERT_EQ(a.count(), b.count());
        // An emptied list has no array, and memcmp must not be given a null pointer even for zero
        // bytes.
        if (a.count()) { EXPECT_EQ(std::memcmp(a.events(), b.events(), a.count() * sizeof(EVENT32)), 0); }
        EXPECT_EQ(b.events() == nullptr, a.events() == nullptr);
    }
}

// Removing by status, by a pick and by marks, from the first event on or from a long
// untouched stretch, against the plain definition: every mark cleared, the chosen events
// gone, the rest in time order (stable), the End Of Track made anew on the last one.
TEST(EventList, RemovalsMatchTheirDefinition) {
    std::mt19937 rng(5);
    const auto random_list = [&](CEventList& list, int n, bool disorder) {
        uint32_t clock = 0;
        for (int i = 0; i < n; ++i) {
            // About one event in three stays on the clock of the one before it, which gives the
            // stable order something to prove.
            clock += rng() % 3 ? static_cast<uint32_t>(rng() % 40) : 0;
            // Note keys run up to 139 so that some exceed 127, the ones the removal by pick looks
            // for further down.
            EVENT32 e = rng() % 2 ? note(clock, static_cast<uint8_t>(rng() % 140)) : event(clock, static_cast<uint8_t>(0xB0 + rng() % 2));
            if (rng() % 5 == 0) e.status = EV_RIFF;
            if (rng() % 7 == 0) e.flags |= EVF_SELECTED;
            e.cval = static_cast<uint8_t>(i);
            list.append(e);
        }
        // Moves one real event to an arbitrary clock, so the removal may meet a list that is out
        // of order and has to sort what is left.
        if (disorder && list.count() > 3) list[static_cast<uint32_t>(rng() % (list.count() - 1))].clocks = rng() % 400;
        if (list.count() && rng() % 4 == 0) list[list.count() - 1].flags |= EVF_SELECTED;
    };
    // What is left of the list when `gone` picks the events to remove; unless remade
    // always, a list where nothing goes only has its marks cleared.
    const auto expected = [](const CEventList& list, auto gone, bool remake_always) {
        std::vector<EVENT32> out;
        bool any = false;
        for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) {
            EVENT32 e = list[i];
            if (gone(e)) {
                any = true;
                continue;
            }
            e.flags &= static_cast<uint8_t>(~EVF_SELECTED);
            out.push_back(e);
        }
        if (!any && !remake_always) {
            out.assign(list.events(), list.events() + list.count());
            for (EVENT32& e : out) e.flags &= static_cast<uint8_t>(~EVF_SELECTED);
            return out;
        }
        std::stable_sort(out.begin(), out.end(), [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
        if (!out.empty()) {
            // Zeroed first, as the result is compared as raw bytes and any field left unset would
            // differ by chance.
            EVENT32 end{};
            make_end_of_track(end, out.back().clocks);
            out.push_back(end);
        }
        return out;
    };
    const auto same = [](const CEventList& list, const std::vector<EVENT32>& want) {
        return list.count() == want.size() &&
               (want.empty() || std::memcmp(list.events(), want.data(), want.size() * sizeof(EVENT32)) == 0);
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int n = static_cast<int>(rng() % 40);
        const bool disorder = round % 3 == 0;
        const bool lent = round % 5 == 0;
        const auto take = [&](CEventList& list, CEventList& lender) {
            random_list(lender, n, disorder);
            if (!lent) {
                list.assign(lender.events());
                // Overwrites every entry with the lender's, marks and terminator included, so that
                // the list starts out exactly alike whatever assign does to those fields.
                for (uint32_t i = 0; i < list.count(); ++i) list[i] = lender[i];
                return;
            }
            list.set_events(lender.events(), lender.count(), lender.capacity());
            list.set_owns_events(false);
        };
        // Each block below restores this state, so the three kinds of removal all work on the same
        // random list.
        const std::mt19937 start = rng;
        {
            CEventList list, lender;
            take(list, lender);
            // The expected result must be computed before the removal, since it reads the list as
            // it was.
            const auto want = expected(list, [](const EVENT32& e) { return e.status == EV_RIFF; }, true);
            list.remove_events_of_status(EV_RIFF, false);
            EXPECT_TRUE(same(list, want)) << "by status";
        }
        rng = start;
        {
            CEventList list, lender;
            take(list, lender);
            const auto placeholder = [](const EVENT32& e) { return is_note_on_status(e.status) && e.data1 > 127; };
            // Passes false, unlike the other two: when the pick matches nothing, the list only
            // loses its marks and is neither sorted nor given a new End Of Track.
            const auto want = expected(list, placeholder, false);
            list.clear_marks_and_remove(placeholder);
            EXPECT_TRUE(same(list, want)) << "by pick";
        }
        rng = start;
        {
            CEventList list, lender;
            take(list, lender);
            const auto want = expected(list, [](const EVENT32& e) { return (e.flags & EVF_SELECTED) != 0; }, true);
            list.remove_selected();
            EXPECT_TRUE(same(list, want)) << "by marks";
        }
    }
}

// Events made or copied straight into the array come out as append() of the same event
// would make them, where the End Of Track has room and where the list must grow.
TEST(EventList, PlacedAndMadeEventsMatchAppend) {
    for (uint32_t growth : {1u, 64u}) {
        CEventList placed, made, appended;
        for (CEventList* l : {&placed, &made, &appended}) l->set_growth(growth, growth);
        for (uint32_t i = 0; i < 40; ++i) {
            EVENT32 source = note(7 * i, static_cast<uint8_t>(i));
            // The source carries a clock, marks and a cval of its own. append_placed must replace
            // clock, duration and flags with its arguments but keep the cval of 9, which is what
            // moved spells out.
            source.cval = 9;
            source.flags = EVF_SELECTED;
            EVENT32 moved = source;
            moved.clocks = 10 * i;
            moved.dur = static_cast<uint16_t>(i);
            moved.flags = static_cast<uint8_t>(i);
            appended.append(moved);
            placed.append_placed(source, 10 * i, static_cast<uint16_t>(i), static_cast<uint8_t>(i));
            EVENT32 fresh{};
            make_event_head(fresh, 10 * i, 0xB1, 7, static_cast<uint8_t>(i), static_cast<uint16_t>(i));
            appended.append(fresh);
            // Each list uses its special call for one event of the pair and plain append for the
            // other, so the two kinds alternate and each must leave an end the other can continue
            // from.
            placed.append(fresh);
            made.append(moved);
            made.append_made(10 * i, 0xB1, 7, static_cast<uint8_t>(i), static_cast<uint16_t>(i));
        }
        for (const CEventList* l : {&placed, &made}) {
            ASSERT_EQ(l->count(), appended.count());
            EXPECT_EQ(std::memcmp(l->events(), appended.events(), appended.count() * sizeof(EVENT32)), 0);
        }
    }
}

// The galloping cursor answers as the list's own search, asked about clocks near the
// last and far from it, on lists in order, out of order, with a low End Of Track and
// without one; it leaves the list as that search leaves it.
TEST(EventList, CursorFindsWhatTheSearchFinds) {
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Two lists alike: one searched through the cursor, one by its own search.
        uint32_t last = 0;
        const auto make = [&](CEventList& list) {
            // Seeded from the round alone, so both calls build identical lists.
            std::mt19937 rng(static_cast<uint32_t>(round));
            uint32_t clock = 0;
            const int n = static_cast<int>(rng() % 60);
            for (int i = 0; i < n; ++i) {
                clock += rng() % 4 ? static_cast<uint32_t>(rng() % 30) : 0;
                list.append(note(clock));
            }
            if (round % 7 == 1 && list.count() > 2) list[1].clocks = clock + 5;  // out of order
            if (round % 7 == 2 && list.count() > 2) list[list.count() - 1].clocks = 0;  // End Of Track too early
            if (round % 7 == 3 && list.count() > 2) list.drop_end_of_track();
            last = clock;
        };
        CEventList list, plain;
        make(list);
        make(plain);
        CEventCursor cursor;
        cursor.start(list);
        std::mt19937 rng(static_cast<uint32_t>(round) + 1000);
        uint32_t at = 0;
        for (int q = 0; q < 50; ++q) {
            // Two queries in three go on 0 to 39 clocks from the last one; the third jumps
            // anywhere up to a little past the end, which often means going backwards. Every
            // eleventh starts again from 0.
            at = q % 3 ? at + static_cast<uint32_t>(rng() % 40) : static_cast<uint32_t>(rng() % (last + 60));
            if (q % 11 == 0) at = 0;
            const EVENT32* got = cursor.first_at_or_after(at);
            const EVENT32* want = plain.find_first_at_or_after(at);
            // The lists have separate arrays, so positions are compared instead of pointers, with
            // -1 standing for no result.
            ASSERT_EQ(got ? got - list.events() : -1, want ? want - plain.events() : -1) << "clock " << at;
        }
        ASSERT_EQ(list.count(), plain.count());
        if (list.count()) {
            EXPECT_EQ(std::memcmp(list.events(), plain.events(), list.count() * sizeof(EVENT32)), 0);
        }
    }
}
