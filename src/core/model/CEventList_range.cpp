// Range editing of an event list: adjust, quantize, humanize, velocity scaling,
// controller fill, copy and paste with repeats, and the developer diagnostics.
#include "core/model/CEventList.h"

#include "core/base/atomic_file.h"
#include "core/base/message_boxes.h"
#include "core/model/event_search.h"
#include "core/platform/platform_rand.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

namespace {

constexpr uint32_t MAX_CLOCK = 0xFFFFFFFFu;
// A segment whose last clock is at or beyond this has no end: nothing is shortened.
constexpr uint32_t OPEN_SEGMENT_THRU = 0xFFFFFE1Fu;

uint32_t clamp_clock(int64_t clock) {
    return static_cast<uint32_t>(std::clamp<int64_t>(clock, 0, MAX_CLOCK));
}

uint16_t clamp_duration(int64_t length) {
    return static_cast<uint16_t>(std::clamp<int64_t>(length, g_min_event_duration, 65535));
}

bool is_eot(const EVENT32& ev) { return ev.status == EV_END_OF_TRACK; }

// Index bounds of the events a range names. from < to: the events with
// from <= clocks < to; otherwise the marked events, from the first marked one to the
// last event on the clock of the last marked one (each tested for its mark).
struct RangeWalk {
    uint32_t first = 0;        // first index to look at
    uint32_t end = 0;          // one past the last index to look at
    uint32_t start_clock = 0;  // the range as clocks, half-open
    uint32_t end_clock = 0;
    bool selection = false;
    bool empty() const { return first >= end; }
};

}  // namespace

// The walk of a range; an empty walk when the list is empty or nothing is marked.
static RangeWalk range_walk(CEventList& list, uint32_t from, uint32_t to) {
    RangeWalk w;
    if (list.count() == 0) return w;
    EVENT32* events = list.events();
    const uint32_t n = list.count();
    if (from < to) {
        w.first = list.index_of(list.find_first_at_or_after(from));
        uint32_t i = w.first;
        while (i < n && !is_eot(events[i]) && events[i].clocks < to) ++i;
        w.end = i;
        w.start_clock = from;
        w.end_clock = to;
        return w;
    }
    w.selection = true;
    EVENT32 *first = nullptr, *last = nullptr;
    list.selected_bounds(first, last);
    if (first == nullptr) return w;
    w.first = list.index_of(first);
    const uint32_t last_clock = last->clocks;
    uint32_t i = list.index_of(last);
    while (i < n && !is_eot(events[i]) && events[i].clocks <= last_clock) ++i;
    w.end = i;
    w.start_clock = first->clocks;
    w.end_clock = last_clock == MAX_CLOCK ? MAX_CLOCK : last_clock + 1;
    return w;
}

// ---- adjust -------------------------------------------------------------------

void CEventList::adjust_range(uint32_t from, uint32_t to, int32_t time_shift, int velocity_offset, int transpose,
                              int duration_percent, bool set_channel, int channel, bool set_duration,
                              uint32_t duration) {
    const RangeWalk w = range_walk(*this, from, to);
    bool moved = false;
    const uint8_t new_channel = static_cast<uint8_t>(std::clamp(channel, 0, 15));
    for (uint32_t i = w.first; i < w.end; ++i) {
        EVENT32& ev = m_events[i];
        if (w.selection && !(ev.flags & EVF_SELECTED)) continue;
        if (time_shift != 0) {
            const uint32_t clock = clamp_clock(int64_t{ev.clocks} + time_shift);
            if (clock != ev.clocks) moved = true;
            ev.clocks = clock;
        }
        if (is_note_on_status(ev.status)) {
            if (transpose != 0) ev.data1 = static_cast<uint8_t>(fold_note_into_range(ev.data1, transpose));
            if (velocity_offset != 0) ev.data2 = static_cast<uint8_t>(clamp_7bit(ev.data2 + velocity_offset));
            if (set_duration)
                ev.dur = clamp_duration(duration);
            else if (duration_percent != 100)
                ev.dur = clamp_duration(int64_t{ev.dur} * duration_percent / 100);
        }
        if (set_channel && status_has_channel(ev.status))
            ev.status = static_cast<uint8_t>((ev.status & 0xF0) | new_channel);
    }
    if (moved) sort_by_clocks();
    fix_end_of_track();
}

void CEventList::shift_from(int32_t offset, uint32_t from) {
    // Every event at or after `from`, whatever `from` is (a range ending at the last
    // clock would otherwise turn into the selection for from = 0xFFFFFFFF).
    if (m_count == 0 || offset == 0) return;
    bool moved = false;
    for (EVENT32* ev = find_first_at_or_after(from); ev && !is_eot(*ev); ++ev) {
        const uint32_t clock = clamp_clock(int64_t{ev->clocks} + offset);
        moved |= clock != ev->clocks;
        ev->clocks = clock;
    }
    if (moved) sort_by_clocks();
    fix_end_of_track();
}

// ---- quantize -----------------------------------------------------------------

uint16_t CEventList::quantize_duration(uint32_t length, uint32_t grid, uint32_t strength) {
    const uint64_t g = std::max<uint32_t>(grid, 1);
    const uint64_t gap = g - length % g;
    uint64_t value = length + gap * strength / 100;
    if (value > 1) --value;  // end one clock before the grid line
    return clamp_duration(static_cast<int64_t>(std::min<uint64_t>(value, 65535)));
}

void CEventList::quantize(uint32_t from, uint32_t to, uint32_t grid, uint32_t strength, uint32_t sensitivity,
                          int32_t offset, bool start_times, bool durations, bool early_full_strength) {
    const RangeWalk w = range_walk(*this, from, to);
    if (w.empty()) return;
    const uint64_t g = std::max<uint32_t>(grid, 1);
    const uint64_t window = g * sensitivity / 200;
    for (uint32_t i = w.first; i < w.end; ++i) {
        EVENT32& ev = m_events[i];
        if (w.selection && !(ev.flags & EVF_SELECTED)) continue;
        if (!passes_filter(ev)) continue;
        const uint64_t r = ev.clocks % g;
        int64_t when;
        bool take_time;
        if (r < g - r) {
            if (r > window) continue;
            when = int64_t{ev.clocks} - static_cast<int64_t>(uint64_t{strength} * r / 100);
            take_time = start_times;
        } else {
            if (g - r > window) continue;
            const uint64_t s = early_full_strength ? 100 : strength;
            when = int64_t{ev.clocks} + static_cast<int64_t>((g - r) * s / 100);
            take_time = start_times || early_full_strength;
        }
        when += offset;
        if (take_time) ev.clocks = clamp_clock(when);
        if (durations && is_note_on_status(ev.status))
            ev.dur = quantize_duration(ev.dur, static_cast<uint32_t>(g), strength);
    }
    sort_by_clocks();
}

// ---- velocities -------------------------------------------------------------------

void CEventList::compress_velocities(uint32_t from, uint32_t to, int strength, int center, int offset) {
    const RangeWalk w = range_walk(*this, from, to);
    for (uint32_t i = w.first; i < w.end; ++i) {
        EVENT32& ev = m_events[i];
        if (w.selection && !(ev.flags & EVF_SELECTED)) continue;
        if (!is_note_on_status(ev.status)) continue;
        const int64_t v = ev.data2;
        const int64_t result = v - (v - center) * strength / 100 + offset;
        ev.data2 = static_cast<uint8_t>(std::clamp<int64_t>(result, 1, 127));
    }
}

void CEventList::scale_velocities(uint32_t from, uint32_t to, int start_velocity, int end_velocity, bool percent) {
    const RangeWalk w = range_walk(*this, from, to);
    if (w.empty()) return;
    const uint64_t length = std::max<uint64_t>(uint64_t{w.end_clock} - w.start_clock, 1);
    const int64_t delta = std::abs(int64_t{end_velocity} - start_velocity);
    for (uint32_t i = w.first; i < w.end; ++i) {
        EVENT32& ev = m_events[i];
        if (w.selection && !(ev.flags & EVF_SELECTED)) continue;
        if (!is_note_on_status(ev.status)) continue;
        const uint64_t position = (uint64_t{ev.clocks} - w.start_clock) * 1000 / length;
        const int64_t amount = static_cast<int64_t>(static_cast<uint64_t>(delta) * position / 1000);
        const int64_t value = end_velocity >= start_velocity ? start_velocity + amount : start_velocity - amount;
        const int64_t v = percent ? int64_t{ev.data2} * value / 100 : value;
        ev.data2 = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 127));
    }
}

// ---- controller fill ----------------------------------------------------------------

void CEventList::fill_controller(uint32_t from, uint32_t to, int controller, int channel, int start_value,
                                 int end_value, uint32_t step) {
    const uint8_t number = static_cast<uint8_t>(clamp_7bit(controller));
    const int start = clamp_7bit(start_value);
    const int end = clamp_7bit(end_value);
    const uint8_t status = static_cast<uint8_t>(EV_CONTROLLER + std::clamp(channel, 0, 15));
    const uint64_t stride = std::max<uint32_t>(step, 1);
    if (from == MAX_CLOCK) from = MAX_CLOCK - 1;
    if (to < from + 1) to = from + 1;

    // Remove this controller from the range on every channel; the caller's filter is
    // put back afterwards.
    const EVENT_FILTER saved_filter = m_filter;
    const int32_t saved_filter_on = m_filter_on;
    EVENT_FILTER only{};
    only.kinds = EF_CONTROLLERS;
    only.controllers[number] = 1;
    set_filter(only);
    try {
        remove_range(from, to, true);
    } catch (...) {
        m_filter = saved_filter;
        m_filter_on = saved_filter_on;
        throw;
    }
    m_filter = saved_filter;
    m_filter_on = saved_filter_on;

    if (start == end) {
        insert_event_values(false, from, status, number, static_cast<uint8_t>(start), g_min_event_duration);
        return;
    }
    const uint64_t delta = static_cast<uint64_t>(std::abs(end - start));
    const uint64_t span = uint64_t{to} - from;
    int previous = -1;
    uint32_t last_clock = from;
    for (uint64_t clock = from; clock < to; clock += stride) {
        const int amount = static_cast<int>(delta * (clock - from) / span);
        const int value = end > start ? start + amount : start - amount;
        if (value == previous) continue;
        insert_event_values(false, static_cast<uint32_t>(clock), status, number, static_cast<uint8_t>(value),
                            g_min_event_duration);
        previous = value;
        last_clock = static_cast<uint32_t>(clock);
    }
    // The last insertion stands first on its clock.
    EVENT32* last = find_first_at_or_after(last_clock);
    if (last == nullptr || last->clocks != last_clock || !is_controller_status(last->status) || last->data1 != number) {
        warning_box("Unable to find previously inserted controller.");
        return;
    }
    if (last_clock == to - 1)
        last->data2 = static_cast<uint8_t>(end);
    else
        insert_event_values(false, to - 1, status, number, static_cast<uint8_t>(end), g_min_event_duration);
}

// ---- humanize -----------------------------------------------------------------------

bool CEventList::random_percent(int percent) { return plat::rand() % 100 < percent; }

void CEventList::humanize(uint32_t from, uint32_t to, int direction_change_percent, int drift_min, int drift_max,
                          int drift_rate, int time_variance, int velocity_variance) {
    const RangeWalk w = range_walk(*this, from, to);
    if (w.empty()) return;
    bool any = false;
    for (uint32_t i = w.first; i < w.end && !any; ++i) any = !w.selection || (m_events[i].flags & EVF_SELECTED);
    if (!any) return;

    if (drift_max < drift_min) drift_max = drift_min;
    // The draws in 64 bits: the bounds may span the whole int range.
    const int64_t low = drift_min, high = drift_max;
    const int64_t time_spread = std::max(time_variance, 0), velocity_spread = std::max(velocity_variance, 0);
    int direction = random_percent(direction_change_percent) ? -1 : 1;
    int64_t drift = low + plat::rand() % (high - low + 1);
    int64_t countdown = drift_rate;

    uint32_t next = w.first;
    for (uint64_t c = w.start_clock; c < w.end_clock;) {
        if (countdown > 1) {
            --countdown;
        } else {
            if (random_percent(direction_change_percent)) direction = -direction;
            if (drift >= high) direction = -1;
            if (drift <= low) direction = 1;
            drift = std::clamp(drift + direction, low, high);
            countdown = drift_rate;
        }
        while (next < m_count && !is_eot(m_events[next]) && m_events[next].clocks <= c) {
            EVENT32& ev = m_events[next++];
            if (!is_note_on_status(ev.status) || !in_range_or_selected(ev, from, to)) continue;
            const int64_t jitter = time_spread - plat::rand() % (2 * time_spread + 1);
            ev.clocks = clamp_clock(int64_t{ev.clocks} + drift + jitter);
            const int64_t velocity = ev.data2 + velocity_spread - plat::rand() % (2 * velocity_spread + 1);
            ev.data2 = static_cast<uint8_t>(std::clamp<int64_t>(velocity, 0, 127));
        }
        if (next >= m_count || is_eot(m_events[next]) || m_events[next].clocks >= w.end_clock) break;
        // The clocks up to the next event that only count down are passed in one step:
        // the same draws in the same order as walking them one by one.
        ++c;
        const uint64_t event_clock = m_events[next].clocks;
        if (countdown > 1 && c < event_clock) {
            const uint64_t skip = std::min<uint64_t>(static_cast<uint64_t>(countdown - 1), event_clock - c);
            countdown -= static_cast<int64_t>(skip);
            c += skip;
        }
    }
    sort_by_clocks();
}

// ---- copy and paste -----------------------------------------------------------------

namespace {

// The segment from..thru of a source placed to start at to_clock: where each of its
// events lands, and how long it lasts there (a note reaching past the segment's end is
// shortened).
class SegmentPlace {
public:
    SegmentPlace(uint32_t from, uint32_t thru, uint64_t to_clock)
        : m_from(from), m_to(to_clock), m_end(to_clock + (uint64_t{thru} - from) + 1), m_open(thru >= OPEN_SEGMENT_THRU) {}
    uint32_t clock(const EVENT32& ev) const {
        return static_cast<uint32_t>(std::min<uint64_t>(m_to + (uint64_t{ev.clocks} - m_from), MAX_CLOCK));
    }
    uint16_t dur(const EVENT32& ev, uint32_t clock) const {
        if (m_open || !is_note_on_status(ev.status) || uint64_t{clock} + ev.dur <= m_end) return ev.dur;
        const uint64_t room = m_end > clock ? m_end - clock : 0;
        return clamp_duration(static_cast<int64_t>(std::min<uint64_t>(room, 65535)));
    }

private:
    uint32_t m_from;
    uint64_t m_to;
    uint64_t m_end;
    bool m_open;
};

// Appends the source events with from <= clocks <= thru (passing the target's filter)
// moved to start at to_clock; notes reaching past the copied segment are shortened.
void copy_segment_to(CEventList& target, const EVENT32* source, uint32_t from, uint32_t thru, uint64_t to_clock) {
    if (source == nullptr || thru < from) return;
    const SegmentPlace place(from, thru, to_clock);
    for (const EVENT32* ev = source; !is_eot(*ev) && ev->clocks <= thru; ++ev) {
        if (ev->clocks < from || !target.passes_filter(*ev)) continue;
        const uint32_t clock = place.clock(*ev);
        target.append_placed(*ev, clock, place.dur(*ev, clock), ev->flags);
    }
}

// copy_segment_to into an array with room and without a filter: the events are written
// one after the other from `out` on; returns the end of what was written.
EVENT32* copy_segment_into(EVENT32* out, const EVENT32* source, uint32_t from, uint32_t thru, uint64_t to_clock) {
    const SegmentPlace place(from, thru, to_clock);
    for (const EVENT32* ev = source; !is_eot(*ev) && ev->clocks <= thru; ++ev) {
        if (ev->clocks < from) continue;
        const uint32_t clock = place.clock(*ev);
        const uint16_t dur = place.dur(*ev, clock);
        // Copied whole, then changed in place: stores only, nothing read back.
        std::memcpy(out, ev, sizeof *ev);
        out->clocks = clock;
        out->dur = dur;
        ++out;
    }
    return out;
}

}  // namespace

void CEventList::copy_segment(const EVENT32* source, uint32_t from, uint32_t thru, uint32_t to_clock) {
    copy_segment_to(*this, source, from, thru, to_clock);
}

void CEventList::copy_segment_from_list(const CEventList& source, uint32_t from, uint32_t thru, uint32_t to_clock) {
    if (source.count() == 0 || thru < from) return;
    // A search that cannot change the source (find_first_at_or_after may lift a
    // stray terminator): the first event at or after `from` by clocks.
    const EVENT32* events = source.events();
    const EVENT32* first = std::lower_bound(events, events + source.count() - 1, from,
                                            [](const EVENT32& e, uint32_t c) { return e.clocks < c; });
    copy_segment_to(*this, first, from, thru, to_clock);
}

void CEventList::paste(const EVENT32* source, uint32_t from, uint32_t thru, uint32_t at, uint16_t times,
                       bool overwrite) {
    if (thru < from) return;
    const uint64_t length = uint64_t{thru} - from + 1;
    if (source != nullptr) {
        while (!is_eot(*source) && source->clocks < from) ++source;
    }
    uint32_t segment = 0, copied = 0;
    for (const EVENT32* ev = source; ev && !is_eot(*ev) && ev->clocks <= thru; ++ev) {
        ++segment;
        if (ev->clocks >= from) ++copied;
    }
    // A source in another list is copied straight to its place; one in this list is
    // copied aside first, as its events move.
    const bool own = source && source >= m_events && source < m_events + m_capacity;
    CEventList block(true, EVENT_ALLOC_ARRAY);
    uint64_t pasted64 = uint64_t{copied} * times;
    if (own || pasted64 >= MAX_EVENTS) {
        if (segment && times) block.reserve(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{segment} * times, MAX_EVENTS - 1)));
        for (uint32_t k = 0; k < times; ++k) copy_segment_to(block, source, from, thru, at + length * k);
        pasted64 = block.count() ? block.count() - 1 : 0;
    }
    const uint32_t pasted = static_cast<uint32_t>(pasted64);

    // Our events before `at` stay; from `tail` on they follow the block, moved behind it
    // when not overwriting; those between are overwritten.
    const uint64_t block_end = at + length * times;
    const uint32_t end = m_count && is_eot(m_events[m_count - 1]) ? m_count - 1 : m_count;
    const uint32_t head = at > 0 ? first_index_at_or_after(m_events, end, at) : 0;
    uint32_t tail = head;
    if (overwrite) tail = block_end <= MAX_CLOCK ? first_index_at_or_after(m_events, end, static_cast<uint32_t>(block_end)) : end;
    const uint32_t kept_after = end - tail;
    const uint32_t total = head + pasted + kept_after;
    if (total == 0) {
        free_events();
        return;
    }
    if (total >= MAX_EVENTS) raise_memory(3);

    // In place when the array is ours and large enough; else into a new one.
    EVENT32* out = m_events;
    uint32_t capacity = m_capacity;
    if (!m_owns_events || total + 1 > m_capacity) {
        capacity = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{total} + 1 + total / 8, MAX_EVENTS));
        out = allocate_events(capacity);
        if (head) std::memcpy(out, m_events, std::size_t(head) * sizeof(EVENT32));
        if (kept_after) std::memcpy(out + head + pasted, m_events + tail, std::size_t(kept_after) * sizeof(EVENT32));
    } else if (kept_after && tail != head + pasted) {
        std::memmove(out + head + pasted, m_events + tail, std::size_t(kept_after) * sizeof(EVENT32));
    }
    if (pasted && block.count()) {
        std::memcpy(out + head, block.events(), std::size_t(pasted) * sizeof(EVENT32));
    } else if (pasted) {
        EVENT32* w = out + head;
        for (uint32_t k = 0; k < times; ++k) w = copy_segment_into(w, source, from, thru, at + length * k);
    }

    // Notes before `at` end where the block starts (a note is at most 65535 clocks long).
    if (at > 0 && at - 1 < OPEN_SEGMENT_THRU) {
        for (uint32_t i = head; i > 0 && uint64_t{out[i - 1].clocks} + 65535 >= at; --i) {
            EVENT32& ev = out[i - 1];
            if (is_note_on_status(ev.status) && uint64_t{ev.clocks} + ev.dur > at)
                ev.dur = clamp_duration(std::min<int64_t>(int64_t{at} - ev.clocks, 65535));
        }
    }
    if (!overwrite) {
        const uint64_t shift = length * times;
        for (uint32_t i = head + pasted; i < total; ++i)
            out[i].clocks = static_cast<uint32_t>(std::min<uint64_t>(out[i].clocks + shift, MAX_CLOCK));
    }
    out[total] = EVENT32{};
    make_end_of_track(out[total], out[total - 1].clocks);

    if (out != m_events) {
        set_events(out, total + 1, capacity);
    } else {
        // The same array, but a subclass drops its derived state as for a new one.
        detach_events();
        free_events();
        m_events = out;
        m_count = total + 1;
        m_capacity = capacity;
    }
}

void CEventList::paste_own(uint32_t from, uint32_t thru, uint32_t at, uint16_t times, bool overwrite) {
    if (m_count == 0) return;
    paste(m_events, from, thru, at, times, overwrite);
}

// ---- diagnostics --------------------------------------------------------------------

namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

constexpr const char* EXPORT_HEADER = "// Exported event list";
constexpr int EXPORT_FIELDS = 19;
// Flag bits written one by one; 0x02 is not exported.
constexpr uint8_t EXPORTED_FLAGS[7] = {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

// Parses one exported line into an event; false when it does not hold exactly 19
// integers, each in the range of its field.
bool parse_export_line(std::string_view line, EVENT32& ev) {
    int64_t v[EXPORT_FIELDS];
    int n = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = line.find(',', pos);
        std::string field(line.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        const char* p = field.c_str();
        while (std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (*p == '\0' || n == EXPORT_FIELDS) return false;
        char* endp = nullptr;
        errno = 0;
        const long long x = std::strtoll(p, &endp, 10);
        if (endp == p || errno == ERANGE) return false;
        while (std::isspace(static_cast<unsigned char>(*endp))) ++endp;
        if (*endp != '\0') return false;
        v[n++] = x;
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    if (n != EXPORT_FIELDS) return false;
    auto in = [&](int i, int64_t lo, int64_t hi) { return v[i] >= lo && v[i] <= hi; };
    if (!in(0, 0, MAX_CLOCK) || !in(4, 0, 65535) || !in(7, 0, 15) || !in(8, 0, 15) || !in(10, -128, 127))
        return false;
    for (int i : {1, 2, 3, 5, 6, 9, 18})
        if (!in(i, 0, 255)) return false;
    for (int i = 11; i < 18; ++i)
        if (!in(i, 0, 1)) return false;
    ev = EVENT32{};
    ev.clocks = static_cast<uint32_t>(v[0]);
    ev.status = static_cast<uint8_t>(v[1]);
    ev.data1 = static_cast<uint8_t>(v[2]);
    ev.data2 = static_cast<uint8_t>(v[3]);
    ev.dur = static_cast<uint16_t>(v[4]);
    ev.ctype = static_cast<uint8_t>(v[5]);
    ev.cval = static_cast<uint8_t>(v[6]);
    ev.cchn = static_cast<uint8_t>(v[7] | (v[8] << 4));
    ev.octoff = static_cast<uint8_t>(v[9]);
    ev.noff = static_cast<int8_t>(v[10]);
    for (int k = 0; k < 7; ++k)
        if (v[11 + k]) ev.flags |= EXPORTED_FLAGS[k];
    ev.reserved = static_cast<uint8_t>(v[18]);
    return true;
}

}  // namespace

void CEventList::dump(std::vector<std::string>& lines, bool crlf) const {
    const char* eol = crlf ? "\r\n" : "\n";
    const std::string separator = "======================================================";
    lines.clear();
    lines.push_back(separator + eol);
    lines.push_back(std::string("Event list dump") + eol);
    lines.push_back(separator + eol);
    for (uint32_t i = 0; i < m_count; ++i) {
        const EVENT32& ev = m_events[i];
        std::string kind = event_kind_name(ev.status);
        if (status_has_channel(ev.status)) kind = format("%s:%i", kind.c_str(), (ev.status & 0x0F) + 1);
        lines.push_back(format("clocks:[%06i] status:[0x%02x:%s] data1:[%02i/0x%02x] data2:[%02i/0x%02x] "
                               "dur:[%02i/0x%02x]",
                               static_cast<int>(ev.clocks), ev.status, kind.c_str(), ev.data1, ev.data1, ev.data2,
                               ev.data2, ev.dur, ev.dur) +
                        eol);
    }
}

void CEventList::fill_random(uint32_t count, uint32_t start) {
    free_events();
    uint32_t clock = start;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t step = static_cast<uint32_t>(plat::rand() % 4) * 60;
        if (i > 0) clock = clamp_clock(int64_t{clock} + step);
        const uint8_t note = static_cast<uint8_t>(48 + plat::rand() % 36);
        const uint8_t velocity = static_cast<uint8_t>(70 + plat::rand() % 50);
        const uint16_t length = static_cast<uint16_t>(30 + plat::rand() % 120);
        append_event(clock, EV_NOTE_ON, note, velocity, length);
    }
}

bool CEventList::export_events(const std::string& path) const {
    std::string text = EXPORT_HEADER;
    text += '\n';
    for (uint32_t i = 0; i < m_count && !is_eot(m_events[i]); ++i) {
        const EVENT32& ev = m_events[i];
        // Clocks are unsigned: "%6u" keeps clocks of 2^31 and more readable back.
        text += format("%6u,%6i,%6i,%6i,%6i,%6i,%6i,%6i,%6i,%6i,%6i", ev.clocks, ev.status, ev.data1, ev.data2,
                       ev.dur, ev.ctype, ev.cval, ev.cchn & 0x0F, ev.cchn >> 4, ev.octoff, ev.noff);
        for (uint8_t bit : EXPORTED_FLAGS) text += format(",%6i", (ev.flags & bit) ? 1 : 0);
        text += format(",%6i\n", ev.reserved);
    }
    // A failed export never destroys an older file.
    if (write_file_atomically(path, text) != 0) {
        warning_box("Unable to create export file.");
        return false;
    }
    return true;
}

bool CEventList::import_events(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        warning_box(format("Unable to open import file %s.", path.c_str()));
        return false;
    }
    free_events();
    uint32_t skipped = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view text(line);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
        if (text.empty() || text.substr(0, 2) == "//") continue;
        EVENT32 ev;
        // A terminator in the middle would break the list: such lines are not taken.
        if (!parse_export_line(text, ev) || is_eot(ev)) {
            ++skipped;
            continue;
        }
        append(ev);
    }
    sort_by_clocks();
    if (skipped > 0) {
        warning_box(format("Text is not in the proper format - invalid item count.\n%u line%s skipped.", skipped,
                           skipped == 1 ? "" : "s"));
    }
    return skipped == 0;
}
