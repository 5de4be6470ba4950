/*
 * Keeps a growable array of events in clock order, closed by an End Of Track whose clock follows
 * the last event. Edits make room first, change the array and then let fix_end_of_track restore
 * the ending, while bulk removals rewrite the array through compact. Searches by clock rely on the
 * order, and several loops rely on the End Of Track to stop. Growth and removal can move or free
 * the array, so event pointers do not outlive the next edit. The selected flag marks events for
 * removal and copying, and the allocation kind and ownership flag decide how and whether an array
 * is freed.
 */
#include "core/model/CEventList.h"

#include "core/base/settings_values.h"
#include "core/model/event_search.h"

#include "core/base/message_boxes.h"
#include "core/model/exceptions.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <new>

// Shared by the lists: each constructor sets it again from the settings, and the methods that
// shorten or lengthen durations read it.
uint16_t g_min_event_duration = 3;

namespace {

const char* const UNKNOWN_ALLOC_TYPE = "Unknown event list alloc type.";

// A private copy of a terminated array, used when the source lies inside the list
// that is about to be emptied.
std::vector<EVENT32> terminated_copy(const EVENT32* events) {
    std::vector<EVENT32> v;
    if (!events) return v;
    const EVENT32* ev = events;
    while (ev->status != EV_END_OF_TRACK) ++ev;
    // The End Of Track is copied along, so a loop over the copy stops as it would on the source.
    v.assign(events, ev + 1);
    return v;
}

}  // namespace

CEventList::CEventList(bool owns_events, uint32_t alloc_type)
    : m_alloc_type(alloc_type), m_owns_events(owns_events ? 1 : 0) {
    // Raised to at least 1 while still signed, since a negative setting would turn into a huge
    // unsigned step.
    m_grow_min = static_cast<uint32_t>(std::max(g_settings_values.event_list_events_to_allocate_min, 1));
    m_grow_max = static_cast<uint32_t>(std::max(g_settings_values.event_list_events_to_allocate_max, 1));
    if (m_grow_max < m_grow_min) m_grow_max = m_grow_min;
    g_min_event_duration = static_cast<uint16_t>(g_settings_values.event_list_min_allowed_duration);
    std::memset(&m_filter, 0, sizeof m_filter);
}

// A list that does not own its array leaves it alone.
CEventList::~CEventList() {
    if (m_owns_events) CEventList::free_events();
}

// Does not return, so callers go on without a test. Code 2 stands for a failed allocation, 3 for
// more than MAX_EVENTS.
void CEventList::raise_memory(int code) {
    m_last_error = code;
    throw CMemoryException();
}

// The array has to go back to the allocator it came from. A caller's array counts as released
// though nothing is freed, so the list still forgets it; an unknown kind returns false and
// free_events then leaves its fields as they were. Ownership is not looked at here: the destructor
// and take_array test it first.
bool CEventList::release_array(EVENT32* events) {
    switch (m_alloc_type) {
        case EVENT_ALLOC_ARRAY: delete[] events; return true;
        case EVENT_ALLOC_HEAP: std::free(events); return true;
        case EVENT_ALLOC_CALLER: return true;
        default: warning_box(UNKNOWN_ALLOC_TYPE); return false;
    }
}

void CEventList::free_events() {
    if (!release_array(m_events)) return;
    m_events = nullptr;
    m_count = 0;
    m_capacity = 0;
    m_last_error = 0;
}

// Gives an array or throws, never null. The caller kind has no allocator and ends in code 2, so
// such a list cannot grow by itself.
EVENT32* CEventList::allocate_events(uint32_t n) {
    m_last_error = 0;
    if (n > MAX_EVENTS) raise_memory(3);
    EVENT32* p = nullptr;
    switch (m_alloc_type) {
        case EVENT_ALLOC_ARRAY: p = new (std::nothrow) EVENT32[n]; break;
        // malloc of 0 bytes may return null, which would be taken for a failure below.
        case EVENT_ALLOC_HEAP: p = static_cast<EVENT32*>(std::malloc(std::size_t(n ? n : 1) * sizeof(EVENT32))); break;
        case EVENT_ALLOC_CALLER: break;
        default: m_error_text = UNKNOWN_ALLOC_TYPE; break;
    }
    if (!p) raise_memory(2);
    return p;
}

// Makes room for one more event. The step is an eighth of the capacity held between the two
// bounds: with bounds of 16 and 64, a capacity of 800 asks for 100 and gets 64.
void CEventList::grow_if_full() {
    m_last_error = 0;
    if (m_count < m_capacity) return;
    uint32_t step = std::max(m_capacity / 8, m_grow_min);
    step = std::min(step, m_grow_max);
    if (step == 0) step = 1;  // bounds set to 0 by a caller must not stall growth
    // Added in 64 bits, so the sum cannot wrap before it is compared with the limit.
    uint64_t new_capacity = uint64_t(m_capacity) + step;
    if (new_capacity > MAX_EVENTS) {
        // Near the limit the step is cut to what is left; it is an error only when the list is
        // already full.
        if (m_count >= MAX_EVENTS) raise_memory(3);
        new_capacity = MAX_EVENTS;
    }
    if (m_alloc_type == EVENT_ALLOC_HEAP && m_owns_events && m_events) {
        // Grown where it lies when the heap has room after it: a long list is not copied.
        auto* p = static_cast<EVENT32*>(std::realloc(m_events, std::size_t(new_capacity) * sizeof(EVENT32)));
        // A failed realloc leaves the old block as it was, and m_events still points to it.
        if (!p) raise_memory(2);
        // realloc has already dealt with the old block. Detaching keeps set_events from freeing it
        // a second time, but also sets the count to 0, hence the saved copy.
        const uint32_t count = m_count;
        detach_events();
        set_events(p, count, static_cast<uint32_t>(new_capacity));
        return;
    }
    EVENT32* p = allocate_events(static_cast<uint32_t>(new_capacity));
    if (m_count) std::memcpy(p, m_events, std::size_t(m_count) * sizeof(EVENT32));
    // The old array is freed only here, after the copy, so a failed allocation above leaves the
    // list intact.
    set_events(p, m_count, static_cast<uint32_t>(new_capacity));
}

// Makes room in one step for the given number of events and one element more, such as the End Of
// Track: 10 elements and 5 more need a capacity of 16. Unlike growth it allocates exactly that.
void CEventList::reserve(uint32_t more) {
    m_last_error = 0;
    const uint64_t wanted = uint64_t{m_count} + more + 1;
    if (wanted <= m_capacity) return;
    if (wanted > MAX_EVENTS) raise_memory(3);
    EVENT32* p = allocate_events(static_cast<uint32_t>(wanted));
    if (m_count) std::memcpy(p, m_events, std::size_t(m_count) * sizeof(EVENT32));
    set_events(p, m_count, static_cast<uint32_t>(wanted));
}

// The zeroed element goes behind the last one, even behind an End Of Track; filling it in and
// restoring the ending is left to the caller.
EVENT32* CEventList::add_empty_event() {
    grow_if_full();
    EVENT32* ev = m_events + m_count;
    std::memset(ev, 0, sizeof *ev);
    ++m_count;
    return ev;
}

// Frees the present array first, so the new one must be a different block, made by this list's
// kind of allocator.
void CEventList::set_events(EVENT32* events, uint32_t count, uint32_t capacity) {
    free_events();
    m_events = events;
    m_count = count;
    m_capacity = capacity;
}

// Forgets the array without freeing it; someone else must already hold the pointer.
void CEventList::detach_events() {
    m_events = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void CEventList::swap_events(CEventList& other) {
    if (m_alloc_type == other.m_alloc_type) {
        // An array goes with its ownership: whoever freed it before still does.
        std::swap(m_events, other.m_events);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_owns_events, other.m_owns_events);
        return;
    }
    // An array is only ever freed by the allocator that made it, so across kinds each
    // list takes a copy of the other's events in its own kind.
    EVENT32* mine = other.m_count ? allocate_events(other.m_count) : nullptr;
    EVENT32* theirs = nullptr;
    try {
        theirs = m_count ? other.allocate_events(m_count) : nullptr;
    } catch (...) {
        // Neither list has changed yet, so only the first copy has to be given back.
        release_array(mine);
        throw;
    }
    if (mine) std::memcpy(mine, other.m_events, std::size_t(other.m_count) * sizeof(EVENT32));
    if (theirs) std::memcpy(theirs, m_events, std::size_t(m_count) * sizeof(EVENT32));
    // Kept because take_array overwrites m_count before the other list needs it.
    const uint32_t my_count = m_count;
    take_array(mine, other.m_count);
    other.take_array(theirs, my_count);
}

// Capacity equals count afterwards, so the next append grows the array.
void CEventList::take_array(EVENT32* events, uint32_t count) {
    if (m_owns_events) release_array(m_events);
    m_events = events;
    m_count = m_capacity = count;
    m_owns_events = 1;
}

// Gives the list an array it may write to. An empty list has nothing to copy and stays as it is.
void CEventList::make_private_copy() {
    if (m_count == 0) return;
    EVENT32* p = allocate_events(m_count);
    std::memcpy(p, m_events, std::size_t(m_count) * sizeof(EVENT32));
    if (m_owns_events) {
        set_events(p, m_count, m_count);
    } else {
        // The old array belongs to someone else: leave it, and own the copy.
        m_events = p;
        m_capacity = m_count;
        m_owns_events = 1;
    }
}

// The copy comes from new[] whatever the list's own kind, so the receiver frees it with delete[].
// It includes the End Of Track; an empty list gives null and a count of 0.
EVENT32* CEventList::copy_events(uint32_t& count) const {
    count = 0;
    if (m_count == 0 || !m_events) return nullptr;
    EVENT32* p = new (std::nothrow) EVENT32[m_count];
    if (!p) throw CMemoryException();
    std::memcpy(p, m_events, std::size_t(m_count) * sizeof(EVENT32));
    count = m_count;
    return p;
}

EVENT32* CEventList::find_first_at_or_after(uint32_t clock) {
    return ::find_first_at_or_after(clock, m_events, m_count);
}

// Restores the ending after an edit: a present End Of Track is made again from the event before
// it, a missing one is added.
void CEventList::fix_end_of_track() {
    if (m_count == 0) return;
    EVENT32& last = m_events[m_count - 1];
    if (last.status == EV_END_OF_TRACK) {
        // An End Of Track with nothing before it is not kept: the list becomes empty.
        if (m_count == 1) {
            free_events();
            return;
        }
        make_end_of_track(last, m_events[m_count - 2].clocks);
    } else {
        // Read before add_empty_event, which may replace the array and leave the reference
        // dangling.
        const uint32_t clock = last.clocks;
        EVENT32* ev = add_empty_event();
        make_end_of_track(*ev, clock);
    }
}

// Only the count falls; the freed slot takes the next event.
void CEventList::drop_end_of_track() {
    if (m_count && m_events[m_count - 1].status == EV_END_OF_TRACK) --m_count;
}

// Without the terminator a list that holds nothing else gives null.
EVENT32* CEventList::last_event(bool with_terminator) {
    if (m_count == 0) return nullptr;
    if (with_terminator) return m_events + m_count - 1;
    if (m_events[m_count - 1].status != EV_END_OF_TRACK) return m_events + m_count - 1;
    return m_count >= 2 ? m_events + m_count - 2 : nullptr;
}

EVENT32* CEventList::append_with_fix(const EVENT32& ev) {
    const EVENT32 copy = ev;  // ev may lie in our own array, which growth replaces
    m_last_error = 0;
    grow_if_full();
    drop_end_of_track();
    // An index survives the growth that fix_end_of_track may cause; a pointer would not.
    const uint32_t index = m_count;
    m_events[m_count++] = copy;
    fix_end_of_track();
    // An End Of Track appended to an empty list is removed again by the fix, and null tells the
    // caller that nothing was kept.
    return index < m_count ? m_events + index : nullptr;
}

EVENT32* CEventList::append_event(uint32_t clocks, uint8_t status, uint8_t data1, uint8_t data2, uint16_t dur) {
    EVENT32 ev{};
    ev.clocks = clocks;
    ev.status = status;
    ev.data1 = data1;
    ev.data2 = data2;
    // Only note-ons are lengthened: with a minimum of 3, a note of 1 becomes 3 while a controller
    // keeps its 1.
    ev.dur = (is_note_on_status(status) && dur < g_min_event_duration) ? g_min_event_duration : dur;
    return append(ev);
}

// Decides the place among events on the same clock. With events at 0, 96, 96 and 192, a new one at
// 96 goes to index 1, or to index 3 with after set, found by looking for 97.
EVENT32* CEventList::insert(const EVENT32& ev, bool after) {
    const EVENT32 copy = ev;
    if (m_count == 0) return append(copy);
    m_last_error = 0;
    grow_if_full();
    uint32_t pos;
    if (after && copy.clocks == 0xFFFFFFFFu) {
        // clock + 1 would wrap to 0: the copy goes behind everything but the terminator
        pos = m_events[m_count - 1].status == EV_END_OF_TRACK ? m_count - 1 : m_count;
    } else {
        pos = index_of(find_first_at_or_after(after ? copy.clocks + 1 : copy.clocks));
    }
    // Shifts the tail, End Of Track included, by one; grow_if_full has made sure of the slot. The
    // ranges overlap, hence memmove.
    std::memmove(m_events + pos + 1, m_events + pos, std::size_t(m_count - pos) * sizeof(EVENT32));
    m_events[pos] = copy;
    ++m_count;
    fix_end_of_track();
    return pos < m_count ? m_events + pos : nullptr;
}

EVENT32* CEventList::insert_event_values(bool after, uint32_t clocks, uint8_t status, uint8_t data1, uint8_t data2,
                                         uint16_t dur) {
    EVENT32 ev{};
    ev.clocks = clocks;
    ev.status = status;
    ev.data1 = data1;
    ev.data2 = data2;
    // Lengthens whatever the status is, unlike append_event.
    ev.dur = dur < g_min_event_duration ? g_min_event_duration : dur;
    return insert(ev, after);
}

// Each insert goes in front of the events already on the clock, so the three are inserted
// backwards and end up as 101, 100, 6. MIDI needs that order: 101 and 100 select the parameter,
// here 0 for the bend range, and 6 then sets its value.
void CEventList::insert_bend_range_rpn(uint32_t clock, uint8_t range, int channel) {
    const uint8_t status = static_cast<uint8_t>(EV_CONTROLLER + (channel & 0x0F));
    insert_event_values(false, clock, status, 6, range, 1);
    insert_event_values(false, clock, status, 100, 0, 1);
    insert_event_values(false, clock, status, 101, 0, 1);
}

void CEventList::remove_at(uint32_t index) {
    m_last_error = 0;
    // Taking out the only event empties the list instead of leaving a lone End Of Track.
    if (m_count == 1 || (m_count == 2 && index == 0 && m_events[1].status == EV_END_OF_TRACK)) {
        free_events();
        return;
    }
    if (index >= m_count || m_events[index].status == EV_END_OF_TRACK) return;
    std::memmove(m_events + index, m_events + index + 1, std::size_t(m_count - index - 1) * sizeof(EVENT32));
    --m_count;
    // If the last event went, the End Of Track has to move back to the clock of the new last one.
    fix_end_of_track();
}

// Both ends belong to the range. Removing 96 to 191 without keep_times has a length of 96 and
// moves an event at 192 to 96. Events in the range that the filter does not cover stay, at their
// own clocks.
void CEventList::remove_range(uint32_t from, uint32_t thru, bool keep_times) {
    m_last_error = 0;
    if (m_count == 0 || from > thru) return;
    // For 0 to 0xFFFFFFFF this wraps to 0, but then no clock lies beyond the range to be moved.
    const uint32_t length = thru - from + 1;
    compact([&](EVENT32& e, uint32_t) {
        if (e.clocks >= from && e.clocks <= thru) return !passes_filter(e);
        if (e.clocks > thru && !keep_times) e.clocks -= length;
        return true;
    });
}

// The ranges must be sorted by from and must not overlap. With 0 to 95 and 192 to 287, clock 100
// finds the first range, sees that it ends at 95, and the event stays. Later events keep their
// clocks.
void CEventList::remove_ranges(std::span<const CLOCK_RANGE> ranges) {
    m_last_error = 0;
    if (m_count == 0 || ranges.empty()) return;
    compact([&](EVENT32& e, uint32_t) {
        // The last range starting at or before the event is the only one that can hold it.
        const auto after = std::upper_bound(ranges.begin(), ranges.end(), e.clocks,
                                            [](uint32_t c, const CLOCK_RANGE& r) { return c < r.from; });
        if (after == ranges.begin() || e.clocks > std::prev(after)->thru) return true;
        return !passes_filter(e);
    });
}

void CEventList::remove_selected() {
    // Read first: a list in order with nothing marked comes out of the compaction with
    // only its End Of Track made anew, which needs no pass that writes.
    remove_selected_from(unmarked_prefix(0, [](const EVENT32&) { return false; }));
}

// The first n elements are taken as unmarked and stay untouched. If real events follow, compact
// works from there on; otherwise the list is just cut at n and closed again.
void CEventList::remove_selected_from(uint32_t n) {
    if (n < m_count && m_events[n].status != EV_END_OF_TRACK) {
        compact([](EVENT32& e, uint32_t) { return (e.flags & EVF_SELECTED) == 0; }, n);
        return;
    }
    m_last_error = 0;
    if (m_count == 0) return;
    // The cut below writes a new End Of Track, which must not land in an array that belongs to
    // someone else.
    if (!m_owns_events) make_private_copy();
    if (n == 0) {
        free_events();
        return;
    }
    // Drops the old End Of Track, so that the new one takes its slot.
    m_count = n;
    make_end_of_track(*add_empty_event(), m_events[n - 1].clocks);
    fix_end_of_track();
}

// Looks for marks only in the first n elements. Survivors move down in place and the rest follows
// in one block: with n at 4 and two marked, kept is 2, scanned is 4 and the tail moves down by 2.
void CEventList::remove_selected_among_first(uint32_t n) {
    m_last_error = 0;
    const uint32_t limit = std::min(n, m_count);
    uint32_t scanned = 0, kept = 0;
    for (; scanned < limit && m_events[scanned].status != EV_END_OF_TRACK; ++scanned)
        if ((m_events[scanned].flags & EVF_SELECTED) == 0) m_events[kept++] = m_events[scanned];
    // Nothing was marked, so the End Of Track needs no renewal either.
    if (kept == scanned) return;
    std::memmove(m_events + kept, m_events + scanned, std::size_t(m_count - scanned) * sizeof(EVENT32));
    m_count -= scanned - kept;
    if (m_count == 0) {
        free_events();
        return;
    }
    // The End Of Track made anew, as a rebuild makes it.
    EVENT32& last = m_events[m_count - 1];
    if (last.status == EV_END_OF_TRACK) {
        last = EVENT32{};
        last.status = EV_END_OF_TRACK;
    }
    fix_end_of_track();
}

void CEventList::remove_events_of_status(uint8_t status, bool by_kind) {
    const uint8_t one[1] = {status};
    remove_statuses(one, by_kind);
}

void CEventList::remove_statuses(std::span<const uint8_t> statuses, bool by_kind) {
    if (m_count == 0) return;
    // Clearing every mark, marking the matching events and removing the marked ones, in
    // one pass. The last element is never marked (it is the End Of Track).
    bool doomed[256] = {};
    // One table for the 256 statuses makes the test a single lookup for each event. With by_kind,
    // statuses of the same kind as a given one are entered as well.
    for (uint8_t s : statuses) doomed[s] = true;
    if (by_kind)
        for (int x = 0; x < 256; ++x)
            for (uint8_t s : statuses)
                if (status_kind(static_cast<uint8_t>(x)) == status_kind(s)) doomed[x] = true;
    const uint32_t last = m_count - 1;
    const uint32_t first = unmarked_prefix(0, [&](const EVENT32& e) { return doomed[e.status]; });
    compact(
        [&](EVENT32& e, uint32_t i) {
            if (i < last && doomed[e.status]) return false;
            e.flags &= static_cast<uint8_t>(~EVF_SELECTED);
            return true;
        },
        first);
}

// Events on the clock itself count. The loop has no test of the count, so the list must end in an
// End Of Track.
EVENT32* CEventList::find_next_of_kind(uint32_t clock, uint8_t kind) {
    for (EVENT32* ev = find_first_at_or_after(clock); ev && ev->status != EV_END_OF_TRACK; ++ev)
        if (status_kind(ev->status) == kind) return ev;
    return nullptr;
}

EVENT32* CEventList::find_prev_of_kind(uint32_t clock, uint8_t kind) {
    if (m_count == 0) return nullptr;
    // Looking for clock + 1 includes events on the clock itself, and the last of several there is
    // met first. At 0xFFFFFFFF the sum would wrap to 0 and find nothing before it, so the search
    // starts at the end.
    const uint32_t p = clock == 0xFFFFFFFFu ? m_count : first_index_at_or_after(m_events, m_count, clock + 1);
    for (uint32_t i = p; i > 0; --i)
        if (status_kind(m_events[i - 1].status) == kind) return m_events + i - 1;
    return nullptr;
}

EVENT32* CEventList::find_last_of_kind(uint8_t status, bool exact) {
    for (uint32_t i = m_count; i > 0; --i) {
        EVENT32* ev = m_events + i - 1;
        if (exact ? ev->status == status : status_kind(ev->status) == status_kind(status)) return ev;
    }
    return nullptr;
}

// On an exact hit the first event of that clock is returned, otherwise the last earlier one: with
// 0, 96 and 96, clock 96 gives index 1 and clock 100 gives index 2.
EVENT32* CEventList::find_at_or_before(uint32_t clock) {
    if (m_count == 0) return nullptr;
    uint32_t i = first_index_at_or_after(m_events, m_count, clock);
    if (i < m_count && m_events[i].clocks == clock && m_events[i].status != EV_END_OF_TRACK) return m_events + i;
    while (i > 0) {
        --i;
        if (m_events[i].status != EV_END_OF_TRACK && m_events[i].clocks < clock) return m_events + i;
    }
    return nullptr;
}

EVENT32* CEventList::find_matching(EVENT32* from, uint8_t kind, int channel, int data1) {
    return ::find_event(from, kind, channel, data1);
}

EVENT32* CEventList::find_matching_backwards(EVENT32* from, uint8_t kind, int channel, int data1) {
    return ::find_event_backwards(from, m_events, kind, channel, data1);
}

void CEventList::set_filter(const EVENT_FILTER& filter) {
    std::memcpy(&m_filter, &filter, sizeof m_filter);
    m_filter_on = 1;
}

// True means that the filter covers the event: removals then take it out and range copies take it
// along. Without a filter that holds for each event.
bool CEventList::passes_filter(const EVENT32& ev) const {
    if (!m_filter_on) return true;
    const uint8_t kind = status_kind(ev.status);
    switch (kind) {
        case EV_NOTE_OFF:
        case EV_NOTE_ON: return m_filter.kinds & EF_NOTES;
        case EV_KEY_AFTERTOUCH: return m_filter.kinds & EF_KEY_AFTERTOUCH;
        case EV_CONTROLLER:
            if (!(m_filter.kinds & EF_CONTROLLERS)) return false;
            // Data bytes from 128 up are no controller numbers and pass without a look at the
            // table.
            return ev.data1 >= 128 || m_filter.controllers[ev.data1] != 0;
        case EV_PATCH: return m_filter.kinds & EF_PATCH;
        case EV_CHANNEL_AFTERTOUCH: return m_filter.kinds & EF_CHANNEL_AFTERTOUCH;
        case EV_PITCH_BEND: return m_filter.kinds & EF_PITCH_BEND;
        case EV_CUSTOM_CONTROLLER: return m_filter.kinds & EF_CUSTOM_CONTROLLERS;
        case EV_BENDER_ZONE: return m_filter.kinds & EF_BENDER_ZONES;
        default: break;
    }
    // The distance from the first kind is the bit number: 0x73 is bit 3 of the low mask, 0x7A bit
    // 2 of the high one.
    if (kind >= 0x70 && kind <= 0x77) return (m_filter.program_kinds_lo >> (kind - 0x70)) & 1;
    if (kind >= 0x78 && kind <= 0x7E) return (m_filter.program_kinds_hi >> (kind - 0x78)) & 1;
    return true;
}

uint32_t CEventList::count_selected() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_events[i].status != EV_END_OF_TRACK && (m_events[i].flags & EVF_SELECTED)) ++n;
    return n;
}

bool CEventList::has_selected() const {
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_events[i].status != EV_END_OF_TRACK && (m_events[i].flags & EVF_SELECTED)) return true;
    return false;
}

// Stops at the second marked event, so it need not count the rest.
bool CEventList::has_several_selected() const {
    int n = 0;
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_events[i].status != EV_END_OF_TRACK && (m_events[i].flags & EVF_SELECTED) && ++n > 1) return true;
    return false;
}

// Both stay null when nothing is marked, and both point to the same event when one is. Unmarked
// events may lie between them.
void CEventList::selected_bounds(EVENT32*& first, EVENT32*& last) {
    first = last = nullptr;
    for (uint32_t i = 0; i < m_count; ++i) {
        EVENT32* ev = m_events + i;
        if (ev->status == EV_END_OF_TRACK || !(ev->flags & EVF_SELECTED)) continue;
        if (!first) first = ev;
        last = ev;
    }
}

// A range that is empty or reversed, such as 0 and 0, asks for the selection instead;
// copy_range_from follows the same convention. The end clock itself is outside.
bool CEventList::in_range_or_selected(const EVENT32& ev, uint32_t from, uint32_t to) const {
    if (from < to) return ev.clocks >= from && ev.clocks < to;
    return (ev.flags & EVF_SELECTED) != 0;
}

EVENT32* CEventList::clear_selection() {
    // Written only where a mark is: a long list without marks is only read. Locals: a
    // byte written through the array could be our own count for the compiler.
    EVENT32* const events = m_events;
    const uint32_t count = m_count;
    for (uint32_t i = 0; i < count; ++i)
        if (events[i].flags & EVF_SELECTED) events[i].flags &= static_cast<uint8_t>(~EVF_SELECTED);
    // The last element, which may be the End Of Track.
    return count ? events + count - 1 : nullptr;
}

// Clears the marks and checks the clock order in the same pass. Equal clocks count as in order,
// and the check ends at the first End Of Track.
bool CEventList::clear_selection_in_order() {
    // Locals: a byte written through the array could be our own count for the compiler.
    EVENT32* const events = m_events;
    const uint32_t count = m_count;
    bool in_order = true;
    uint32_t i = 0;
    for (uint32_t last_clock = 0; i < count && events[i].status != EV_END_OF_TRACK; ++i) {
        EVENT32& e = events[i];
        if (e.flags & EVF_SELECTED) e.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        in_order &= e.clocks >= last_clock;
        last_clock = e.clocks;
    }
    // Elements from the End Of Track on lose their marks too, but do not affect the answer.
    for (; i < count; ++i)
        if (events[i].flags & EVF_SELECTED) events[i].flags &= static_cast<uint8_t>(~EVF_SELECTED);
    return in_order;
}

void CEventList::clear_selection_by_index(int64_t first, int64_t last) {
    if (m_count == 0) return;
    first = std::max<int64_t>(first, 0);
    // Worked out in signed 64 bits, so an index far out of range is clamped without wrapping; if
    // first ends up above last, nothing is cleared.
    last = std::min<int64_t>(last, int64_t(m_count) - 1);
    for (int64_t i = first; i <= last; ++i) m_events[i].flags &= static_cast<uint8_t>(~EVF_SELECTED);
}

// The end clock is outside the range. With clear_others an empty range clears the whole selection;
// without it older marks outside the range stay. The result tells whether this call marked an
// event.
bool CEventList::select_range(uint32_t from, uint32_t to, bool clear_others) {
    bool any = false;
    for (uint32_t i = 0; i < m_count; ++i) {
        EVENT32& ev = m_events[i];
        if (ev.status == EV_END_OF_TRACK) {
            ev.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        } else if (from < to && ev.clocks >= from && ev.clocks < to) {
            ev.flags |= EVF_SELECTED;
            any = true;
        } else if (clear_others) {
            ev.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        }
    }
    return any;
}

bool CEventList::select_by_index(int64_t first, int64_t last, bool clear_others) {
    if (m_count == 0) return false;
    first = std::max<int64_t>(first, 0);
    // Stops one short of the last element, where the End Of Track is; with a count of 1 this gives
    // -1 and nothing is marked.
    last = std::min<int64_t>(last, int64_t(m_count) - 2);
    bool any = false;
    for (int64_t i = 0; i < int64_t(m_count); ++i) {
        EVENT32& ev = m_events[i];
        if (ev.status == EV_END_OF_TRACK) {
            ev.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        } else if (i >= first && i <= last) {
            ev.flags |= EVF_SELECTED;
            any = true;
        } else if (clear_others) {
            ev.flags &= static_cast<uint8_t>(~EVF_SELECTED);
        }
    }
    return any;
}

// Takes the events up to the first End Of Track, in one block where that is possible and otherwise
// one append at a time.
void CEventList::assign(const EVENT32* events) {
    if (events && m_plain_end_of_track && m_alloc_type != EVENT_ALLOC_CALLER) {
        // The appends below come to one array of the events and a new End Of Track.
        uint32_t n = 0;
        while (events[n].status != EV_END_OF_TRACK) ++n;
        if (n == 0) {
            free_events();
            return;
        }
        // The limit itself is too many, as the new End Of Track needs one more element.
        if (n >= MAX_EVENTS) raise_memory(3);
        EVENT32* copy = allocate_events(n + 1);
        std::memcpy(copy, events, std::size_t(n) * sizeof(EVENT32));
        copy[n] = EVENT32{};
        make_end_of_track(copy[n], copy[n - 1].clocks);
        // The old array is freed only after the copy, so the source may lie inside this list.
        set_events(copy, n + 1, n + 1);
        return;
    }
    std::vector<EVENT32> own;
    // This route empties the list before it reads the source, so a source inside the list has to
    // be copied out first.
    if (events && m_events && events >= m_events && events < m_events + m_capacity) {
        own = terminated_copy(events);
        events = own.data();
    }
    free_events();
    if (!events) return;
    for (const EVENT32* ev = events; ev->status != EV_END_OF_TRACK; ++ev) append(*ev);
}

void CEventList::take_events(CEventList& other) {
    // The array can change hands only between two owning lists of the same kind. Otherwise the
    // events are copied and the other list keeps its own.
    if (!m_plain_end_of_track || m_alloc_type != other.m_alloc_type || !m_owns_events || !other.m_owns_events ||
        other.m_count == 0) {
        assign(other.m_events);
        return;
    }
    swap_events(other);
    // After the swap the other list holds our old array; freeing it leaves that list empty.
    other.free_events();
    // What assign would keep: the events up to the first End Of Track, and a new one.
    uint32_t n = 0;
    while (n < m_count && m_events[n].status != EV_END_OF_TRACK) ++n;
    if (n == 0) {
        free_events();
        return;
    }
    m_count = n;
    make_end_of_track(*add_empty_event(), m_events[n - 1].clocks);
}

// Both inputs must be in clock order and end in an End Of Track; null counts as empty.
void CEventList::merge_arrays(const EVENT32* a, const EVENT32* b) {
    std::vector<EVENT32> own_a, own_b;
    auto inside = [this](const EVENT32* p) { return p && m_events && p >= m_events && p < m_events + m_capacity; };
    if (inside(a)) {
        own_a = terminated_copy(a);
        a = own_a.data();
    }
    if (inside(b)) {
        own_b = terminated_copy(b);
        b = own_b.data();
    }
    free_events();
    auto ended = [](const EVENT32* p) { return !p || p->status == EV_END_OF_TRACK; };
    while (!ended(a) && !ended(b)) {
        // Strictly earlier: on equal clocks the events of a go before those of b.
        if (b->clocks < a->clocks)
            append(*b++);
        else
            append(*a++);
    }
    while (!ended(a)) append(*a++);
    while (!ended(b)) append(*b++);
}

// Whichever side is passed first wins on equal clocks. The result is built in a separate list, so
// our own events stay readable until the assign.
void CEventList::merge(const EVENT32* events, bool theirs_first) {
    CEventList merged(true, EVENT_ALLOC_ARRAY);
    if (theirs_first)
        merged.merge_arrays(events, m_events);
    else
        merged.merge_arrays(m_events, events);
    assign(merged.events());
}

void CEventList::copy_range_from(uint32_t from, uint32_t to, const CEventList& source) {
    // free_events below would empty the source. The copy needs the filter as well, because it is
    // the source's filter that is asked.
    if (&source == this) {
        CEventList copy(true, EVENT_ALLOC_ARRAY);
        copy.assign(m_events);
        if (m_filter_on) copy.set_filter(m_filter);
        copy_range_from(from, to, copy);
        return;
    }
    free_events();
    const EVENT32* src = source.events();
    const uint32_t n = source.count();
    if (!src || n == 0) return;
    if (from < to) {
        for (uint32_t i = first_index_at_or_after(src, n, from); i < n; ++i) {
            const EVENT32& ev = src[i];
            if (ev.status == EV_END_OF_TRACK || ev.clocks >= to) break;
            if (source.passes_filter(ev)) append(ev);
        }
    } else {
        // first at n means that no marked event has been found yet.
        uint32_t first = n, last = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (src[i].status == EV_END_OF_TRACK || !(src[i].flags & EVF_SELECTED)) continue;
            if (first == n) first = i;
            last = i;
        }
        if (first == n) return;
        for (uint32_t i = first; i <= last; ++i)
            if ((src[i].flags & EVF_SELECTED) && source.passes_filter(src[i])) append(src[i]);
    }
}

void CEventList::sort_by_clocks() {
    // Makes sure that the last element is the End Of Track, which the sort then leaves out.
    fix_end_of_track();
    if (m_count < 3) return;
    // A stable sort by clocks: the same order as swapping neighbours only when the
    // later one is strictly earlier, without the quadratic passes.
    std::stable_sort(m_events, m_events + m_count - 1,
                     [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
    // Another event may be last now, so the End Of Track needs its clock again.
    fix_end_of_track();
}

bool CEventList::has_events_in(uint32_t from, uint32_t to, bool notes_only) const {
    if (m_count == 0) return false;
    for (uint32_t i = first_index_at_or_after(m_events, m_count, from); i < m_count; ++i) {
        const EVENT32& ev = m_events[i];
        if (ev.status == EV_END_OF_TRACK || ev.clocks >= to) break;
        if (!notes_only || is_note_on_status(ev.status)) return true;
    }
    return false;
}

// An empty list passes. One with more elements than the threshold, End Of Track included, fails
// without a look at its events.
bool CEventList::has_only_benign_events() const {
    if (m_count == 0) return true;
    if (static_cast<int64_t>(m_count) > g_settings_values.composer_orphan_track_benign_event_search_threshold) return false;
    for (uint32_t i = 0; i < m_count && m_events[i].status != EV_END_OF_TRACK; ++i)
        if (m_events[i].status < EV_STYLE_LEVEL_OFFSET || m_events[i].status > EV_RETURN_TO_TRACK_MIX) return false;
    return true;
}

int CEventList::count_channels() const {
    std::bitset<16> used;
    // The low four bits are the channel, so 0x83 and 0x93 set the same bit.
    for (uint32_t i = 0; i < m_count; ++i)
        if (status_has_channel(m_events[i].status)) used.set(m_events[i].status & 0x0F);
    return static_cast<int>(used.count());
}

// A list with fewer than two elements has no event to hand out and leaves the target array as it
// was.
void CEventList::split_by_channel(CEventListArray& lists) const {
    if (m_count < 2) return;
    lists.remove_all();
    lists.set_size(16);
    for (uint32_t i = 0; i < m_count && m_events[i].status != EV_END_OF_TRACK; ++i) {
        const EVENT32& ev = m_events[i];
        // Events without a channel go to the first list.
        const int ch = status_has_channel(ev.status) ? (ev.status & 0x0F) : 0;
        // Lists are made on first use, so the slot of an unused channel stays null.
        if (!lists.get_at(ch)) lists.set_at(ch, new CEventList(true, EVENT_ALLOC_ARRAY));
        lists.get_at(ch)->append(ev);
    }
}

// Has to follow directly on the append of the note, which is then the element before the End Of
// Track. An index is kept because growth moves the array; inserting or removing earlier events
// would make it point elsewhere. Beyond MAX_PENDING_NOTES the note is not remembered and keeps its
// duration.
void CEventList::remember_last_event() {
    if (m_pending_notes.size() >= MAX_PENDING_NOTES) return;
    if (m_count >= 2 && m_events[m_count - 1].status == EV_END_OF_TRACK) m_pending_notes.push_back(m_count - 2);
}

// Gives the oldest waiting note of the same channel and key its duration, so overlapping notes on
// one key are closed in the order they began.
void CEventList::close_pending_note(const EVENT32& note_off) {
    if (m_count == 0) return;
    for (auto it = m_pending_notes.begin(); it != m_pending_notes.end(); ++it) {
        if (*it >= m_count) continue;
        EVENT32& on = m_events[*it];
        if (!is_note_on_status(on.status) || (on.status & 0x0F) != (note_off.status & 0x0F) ||
            on.data1 != note_off.data1)
            continue;
        // Signed, so a note-off before its note-on gives a negative length and thus the minimum.
        // The field has 16 bits: 70000 is stored as 65535.
        const int64_t length = int64_t(note_off.clocks) - int64_t(on.clocks);
        if (length < g_min_event_duration)
            on.dur = g_min_event_duration;
        else
            on.dur = length > 65535 ? 65535 : static_cast<uint16_t>(length);
        // Erased so that the next note-off of this key finds the next note. The loop ends here
        // because erasing invalidates the iterator.
        m_pending_notes.erase(it);
        return;
    }
}
