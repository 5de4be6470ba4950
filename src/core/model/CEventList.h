#pragma once
// The one container of events: a growable array of EVENT32 kept sorted by clocks and
// closed by exactly one End Of Track (or empty: no array at all). Every track, riff,
// song map and temporary list of events is one.
#include "core/model/COwningPtrArray.h"
#include "core/model/clock_range.h"
#include "core/model/event32.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

struct CHANNEL_CONTEXT;

#pragma pack(push, 1)
// Which events the range operations touch; dialogs build it and hand it in.
struct EVENT_FILTER {
    uint8_t kinds;              // 0x01 notes, 0x02 patch, 0x04 key AT, 0x08 channel AT,
                                // 0x10 pitch bend, 0x20 controllers, 0x40 custom ctl, 0x80 bender zones
    uint8_t program_kinds_lo;   // bit n: kind 0x70 + n
    uint8_t program_kinds_hi;   // bit n: kind 0x78 + n (n = 0-6)
    uint8_t controllers[128];   // nonzero: that controller number passes
};
#pragma pack(pop)
static_assert(sizeof(EVENT_FILTER) == 131);

enum : uint8_t {
    EF_NOTES = 0x01,
    EF_PATCH = 0x02,
    EF_KEY_AFTERTOUCH = 0x04,
    EF_CHANNEL_AFTERTOUCH = 0x08,
    EF_PITCH_BEND = 0x10,
    EF_CONTROLLERS = 0x20,
    EF_CUSTOM_CONTROLLERS = 0x40,
    EF_BENDER_ZONES = 0x80,
};

// Allocation kinds of an event array.
enum : uint32_t {
    EVENT_ALLOC_ARRAY = 0,   // new[] / delete[]
    EVENT_ALLOC_HEAP = 1,    // malloc / free
    EVENT_ALLOC_CALLER = 2,  // a caller's buffer: never grown or freed by the list
};

// Shortest note length any list operation writes; refreshed by every list construction.
extern uint16_t g_min_event_duration;

class CEventList;
using CEventListArray = COwningPtrArray<CEventList>;

class CEventList {
public:
    static constexpr uint32_t MAX_EVENTS = 0x0FFFFFFF;
    static constexpr std::size_t MAX_PENDING_NOTES = 256;

    explicit CEventList(bool owns_events = true, uint32_t alloc_type = EVENT_ALLOC_ARRAY);
    // Virtual so that owning arrays of lists destroy derived lists completely.
    virtual ~CEventList();
    CEventList(const CEventList&) = delete;
    CEventList& operator=(const CEventList&) = delete;

    // ---- storage ----
    virtual void free_events();
    virtual void fix_end_of_track();
    static uint32_t max_events() { return MAX_EVENTS; }
    EVENT32* allocate_events(uint32_t n);
    void grow_if_full();
    // Room for `more` events and the End Of Track beyond the count, made at once.
    void reserve(uint32_t more);
    EVENT32* add_empty_event();
    void set_events(EVENT32* events, uint32_t count, uint32_t capacity);
    void detach_events();
    // Exchanges the events; lists of different allocation kinds exchange copies.
    void swap_events(CEventList& other);
    void make_private_copy();
    void set_owns_events(bool owns) { m_owns_events = owns ? 1 : 0; }
    void set_growth(uint32_t min, uint32_t max) {
        m_grow_min = min;
        m_grow_max = max;
    }
    // A new array (delete[] it) with all events and the terminator; null and 0 when empty.
    EVENT32* copy_events(uint32_t& count) const;
    int last_error() const { return m_last_error; }
    const std::string& error_text() const { return m_error_text; }

    EVENT32* events() { return m_events; }
    const EVENT32* events() const { return m_events; }
    uint32_t count() const { return m_count; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t alloc_type() const { return m_alloc_type; }
    bool owns_events() const { return m_owns_events != 0; }
    uint32_t grow_min() const { return m_grow_min; }
    uint32_t grow_max() const { return m_grow_max; }
    bool is_empty() const { return m_count == 0; }
    EVENT32& operator[](uint32_t i) { return m_events[i]; }
    const EVENT32& operator[](uint32_t i) const { return m_events[i]; }
    // Index of an element of this list.
    uint32_t index_of(const EVENT32* ev) const { return static_cast<uint32_t>(ev - m_events); }
    // find_first_at_or_after over this list (null when empty).
    EVENT32* find_first_at_or_after(uint32_t clock);

    // ---- End Of Track ----
    void drop_end_of_track();
    EVENT32* last_event(bool with_terminator);

    // ---- adding ----
    EVENT32* append(const EVENT32& ev) {
        if (EVENT32* slot = end_of_track_slot()) {
            // What append_with_fix comes to when there is room: the event takes the End
            // Of Track's place, and a new one follows on its clock. Inline, so that an
            // event built field by field goes straight into the array.
            const EVENT32 copy = ev;
            *slot = copy;
            close_after(copy.clocks);
            return slot;
        }
        return append_with_fix(ev);
    }
    // append of a copy of `event` with its clocks, dur and flags replaced. The copy is
    // made in the array, not first on the stack: an event read back whole just after its
    // fields were written one by one stalls the processor.
    EVENT32* append_placed(const EVENT32& event, uint32_t clocks, uint16_t dur, uint8_t flags) {
        if (EVENT32* slot = end_of_track_slot()) {
            std::memmove(slot, &event, sizeof event);
            slot->clocks = clocks;
            slot->dur = dur;
            slot->flags = flags;
            close_after(clocks);
            return slot;
        }
        EVENT32 copy = event;
        copy.clocks = clocks;
        copy.dur = dur;
        copy.flags = flags;
        return append_with_fix(copy);
    }
    // append of an event of these fields, the others 0, made in the array (see
    // append_placed); unlike append_event, a short note keeps its length.
    EVENT32* append_made(uint32_t clocks, uint8_t status, uint8_t data1, uint8_t data2, uint16_t dur) {
        if (EVENT32* slot = end_of_track_slot()) {
            *slot = EVENT32{};
            make_event_head(*slot, clocks, status, data1, data2, dur);
            close_after(clocks);
            return slot;
        }
        EVENT32 made{};
        make_event_head(made, clocks, status, data1, data2, dur);
        return append_with_fix(made);
    }
    EVENT32* append_event(uint32_t clocks, uint8_t status, uint8_t data1, uint8_t data2, uint16_t dur);
    EVENT32* insert(const EVENT32& ev, bool after);
    EVENT32* insert_event(const EVENT32& ev, bool after) { return insert(ev, after); }
    EVENT32* insert_event_values(bool after, uint32_t clocks, uint8_t status, uint8_t data1, uint8_t data2,
                                 uint16_t dur);
    void insert_bend_range_rpn(uint32_t clock, uint8_t range, int channel);

    // ---- removing ----
    void remove_at(uint32_t index);
    void remove_range(uint32_t from, uint32_t thru, bool keep_times);
    // remove_range(from, thru, true) of each range at once, in one pass over the list;
    // the ranges are sorted by `from` and do not overlap.
    void remove_ranges(std::span<const CLOCK_RANGE> ranges);
    void remove_selected();
    // As remove_selected where only the first `n` events can be selected: in place, the
    // rest moved down once, so that a long list is not copied for a few events.
    void remove_selected_among_first(uint32_t n);
    void remove_events_of_status(uint8_t status, bool by_kind);
    // Clears every mark and removes the events doomed(ev) picks (the End Of Track is
    // never offered): marking them and remove_selected, in one pass. True when any went.
    template <class Pick>
    bool clear_marks_and_remove(Pick doomed);
    void remove_statuses(std::span<const uint8_t> statuses, bool by_kind);

    // ---- searching ----
    EVENT32* find_next_of_kind(uint32_t clock, uint8_t kind);
    EVENT32* find_prev_of_kind(uint32_t clock, uint8_t kind);
    EVENT32* find_last_of_kind(uint8_t status, bool exact);
    EVENT32* find_at_or_before(uint32_t clock);
    EVENT32* find_matching(EVENT32* from, uint8_t kind, int channel, int data1);
    EVENT32* find_matching_backwards(EVENT32* from, uint8_t kind, int channel, int data1);

    // ---- filter ----
    void set_filter(const EVENT_FILTER& filter);
    void clear_filter() { m_filter_on = 0; }
    bool filter_on() const { return m_filter_on != 0; }
    const EVENT_FILTER& filter() const { return m_filter; }
    bool passes_filter(const EVENT32& ev) const;

    // ---- selection marks (EVF_SELECTED) ----
    uint32_t count_selected() const;
    bool has_selected() const;
    bool has_several_selected() const;
    void selected_bounds(EVENT32*& first, EVENT32*& last);
    // from < to: from <= clocks < to; otherwise the marked events.
    bool in_range_or_selected(const EVENT32& ev, uint32_t from, uint32_t to) const;
    EVENT32* clear_selection();
    // clear_selection, telling whether the events before the End Of Track are in order.
    bool clear_selection_in_order();
    void clear_selection_by_index(int64_t first, int64_t last);
    bool select_range(uint32_t from, uint32_t to, bool clear_others);
    bool select_by_index(int64_t first, int64_t last, bool clear_others);

    // ---- whole list ----
    void assign(const EVENT32* events);
    // assign(other.events()), then other emptied; the array itself changes hands when
    // both lists own arrays of one kind.
    void take_events(CEventList& other);
    void merge_arrays(const EVENT32* a, const EVENT32* b);
    void merge(const EVENT32* events, bool theirs_first);
    void copy_range_from(uint32_t from, uint32_t to, const CEventList& source);
    void sort_by_clocks();

    // ---- queries ----
    bool has_events_in(uint32_t from, uint32_t to, bool notes_only) const;
    bool has_only_benign_events() const;
    int count_channels() const;
    void split_by_channel(CEventListArray& lists) const;

    // ---- note pairing ----
    void remember_last_event();
    void close_pending_note(const EVENT32& note_off);
    const std::vector<uint32_t>& pending_notes() const { return m_pending_notes; }

    // ---- range editing (defined in CEventList_range.cpp) ----
    void adjust_range(uint32_t from, uint32_t to, int32_t time_shift, int velocity_offset, int transpose,
                      int duration_percent, bool set_channel, int channel, bool set_duration, uint32_t duration);
    void shift_from(int32_t offset, uint32_t from);
    void quantize(uint32_t from, uint32_t to, uint32_t grid, uint32_t strength, uint32_t sensitivity, int32_t offset,
                  bool start_times, bool durations, bool early_full_strength);
    static uint16_t quantize_duration(uint32_t length, uint32_t grid, uint32_t strength);
    void compress_velocities(uint32_t from, uint32_t to, int strength, int center, int offset);
    void scale_velocities(uint32_t from, uint32_t to, int start_velocity, int end_velocity, bool percent);
    void fill_controller(uint32_t from, uint32_t to, int controller, int channel, int start_value, int end_value,
                         uint32_t step);
    void humanize(uint32_t from, uint32_t to, int direction_change_percent, int drift_min, int drift_max,
                  int drift_rate, int time_variance, int velocity_variance);
    static bool random_percent(int percent);
    void paste(const EVENT32* source, uint32_t from, uint32_t thru, uint32_t at, uint16_t times, bool overwrite);
    void paste_own(uint32_t from, uint32_t thru, uint32_t at, uint16_t times, bool overwrite);
    void copy_segment(const EVENT32* source, uint32_t from, uint32_t thru, uint32_t to_clock);
    void copy_segment_from_list(const CEventList& source, uint32_t from, uint32_t thru, uint32_t to_clock);
    void dump(std::vector<std::string>& lines, bool crlf) const;
    void fill_random(uint32_t count, uint32_t start);
    bool export_events(const std::string& path) const;
    bool import_events(const std::string& path);

    // ---- controller context (defined with CHANNEL_CONTEXT) ----
    void chase_contexts(CHANNEL_CONTEXT* contexts, uint32_t clock, int channel) const;
    // Leaves the list in order with no event marked; `clean` says it was so already
    // (after an earlier call), so that it is not read for marks first.
    void write_context_changes(const CHANNEL_CONTEXT* in_force, const CHANNEL_CONTEXT* target, uint32_t clock,
                               bool all_channels, int channel, bool clean = false);
    EVENT32* find_at_clock(EVENT32* from, uint32_t clock, uint8_t kind, int channel, int data1);

protected:
    // Frees an array of this list's kind; false (and a message) for an unknown kind.
    bool release_array(EVENT32* events);
    // Keeps the events keep(ev, index) accepts (possibly changed), in their order, in place;
    // the End Of Track is made anew. Restores the order by time when keep moved one.
    // The events before `first` are kept as they are: the caller knows them kept
    // unchanged and in order.
    template <class Keep>
    void compact(Keep keep, uint32_t first = 0);
    // The index of the first event from `from` on, before the End Of Track, that is
    // marked, out of order or picked by stop(ev); the End Of Track's index (or the count)
    // when none is.
    template <class Stop>
    uint32_t unmarked_prefix(uint32_t from, Stop stop) const;
    // remove_selected where the events before index n are known to be unmarked and in
    // order, and the event at n (if any before the End Of Track) is marked or misplaced.
    void remove_selected_from(uint32_t n);
    [[noreturn]] void raise_memory(int code);
    // append as the steps of its definition: grow if full, drop the End Of Track, store
    // the event, fix_end_of_track.
    EVENT32* append_with_fix(const EVENT32& ev);
    // Frees the array if owned, then owns `events` (of this list's kind) instead.
    void take_array(EVENT32* events, uint32_t count);
    // The End Of Track's slot when an event can take it in place (a plain list with room
    // and its End Of Track last), else null.
    EVENT32* end_of_track_slot() {
        if (m_plain_end_of_track && m_count && m_count < m_capacity && m_events[m_count - 1].status == EV_END_OF_TRACK) {
            m_last_error = 0;
            return m_events + m_count - 1;
        }
        return nullptr;
    }
    // A new End Of Track on the clock, after the event that took the old one's slot.
    void close_after(uint32_t clocks) {
        EVENT32& end = m_events[m_count++];
        end = EVENT32{};
        end.clocks = clocks;
        end.status = EV_END_OF_TRACK;
        end.dur = 1;
    }

    EVENT32* m_events = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_alloc_type = EVENT_ALLOC_ARRAY;
    uint32_t m_owns_events = 1;
    uint32_t m_grow_min = 128;
    uint32_t m_grow_max = 4096;
    int32_t m_last_error = 0;
    std::string m_error_text;
    EVENT_FILTER m_filter{};
    int32_t m_filter_on = 0;
    std::vector<uint32_t> m_pending_notes;
    // False in the lists whose fix_end_of_track keeps state of their own: append then
    // always calls it, where a plain list only moves its End Of Track up.
    bool m_plain_end_of_track = true;
};

template <class Keep>
inline void CEventList::compact(Keep keep, uint32_t first) {
    m_last_error = 0;
    if (m_count == 0) return;
    if (!m_owns_events) make_private_copy();  // never write into an array lent to us
    // The kept events move down in place: no second array, no append per event. Locals:
    // a byte written through the array could be our own count for the compiler.
    EVENT32* const events = m_events;
    const uint32_t count = m_count;
    uint32_t kept = first;
    bool sorted = true;
    for (uint32_t i = first; i < count && events[i].status != EV_END_OF_TRACK; ++i) {
        // Moved whole into the next free slot, then judged (and changed) there: an event
        // refused there is written over or cut off. Changed before it is moved, its bytes
        // would be read back right after being written, which stalls the processor.
        EVENT32& e = events[kept];
        if (kept != i) std::memcpy(&e, events + i, sizeof e);
        if (!keep(e, i)) continue;
        if (kept && e.clocks < events[kept - 1].clocks) sorted = false;
        ++kept;
    }
    if (kept == 0) {
        free_events();
        return;
    }
    // The End Of Track made anew, on the last kept event.
    m_count = kept;
    make_end_of_track(*add_empty_event(), m_events[kept - 1].clocks);
    fix_end_of_track();
    // Events a filter kept in a removed range keep their times while later ones move
    // down past them: restore the order.
    if (!sorted) sort_by_clocks();
}

template <class Stop>
uint32_t CEventList::unmarked_prefix(uint32_t from, Stop stop) const {
    const EVENT32* const events = m_events;
    const uint32_t count = m_count;
    uint32_t i = from;
    for (uint32_t last_clock = i ? events[i - 1].clocks : 0; i < count && events[i].status != EV_END_OF_TRACK; ++i) {
        const EVENT32& e = events[i];
        if ((e.flags & EVF_SELECTED) || e.clocks < last_clock || stop(e)) break;
        last_clock = e.clocks;
    }
    return i;
}

template <class Pick>
bool CEventList::clear_marks_and_remove(Pick doomed) {
    // The events up to the first marked, misplaced or doomed one stay as they are:
    // they are read once, and written only when something is to change.
    const uint32_t first = unmarked_prefix(0, doomed);
    bool any = false;
    for (uint32_t i = first; i < m_count && m_events[i].status != EV_END_OF_TRACK && !any; ++i) any = doomed(m_events[i]);
    if (!any) {
        for (uint32_t i = first; i < m_count; ++i)
            if (m_events[i].flags & EVF_SELECTED) m_events[i].flags &= static_cast<uint8_t>(~EVF_SELECTED);
        return false;
    }
    compact(
        [&](EVENT32& e, uint32_t) {
            if (doomed(e)) return false;
            e.flags &= static_cast<uint8_t>(~EVF_SELECTED);
            return true;
        },
        first);
    return true;
}
