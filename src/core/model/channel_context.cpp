/*
 * Works out which controller values are in force at a clock by replaying a track's events, and
 * writes the events that lead from one such state to another. A caller sets up contexts with
 * init_channel_contexts, since chasing and feeding change only what the events mention.
 * CONTEXT_ALL_CHANNELS means an array of 16 contexts, one for each channel; other channel values
 * use a single one. write_context_changes compares two states and edits the list at one clock,
 * using the selection flag to mark events for removal.
 */
#include "core/model/channel_context.h"

#include "core/model/CEventList.h"
#include "core/model/event_search.h"

#include <cstring>

namespace {

constexpr uint8_t CC_MODULATION = 1;
constexpr uint8_t CC_BREATH = 2;
constexpr uint8_t CC_DATA_ENTRY = 6;
constexpr uint8_t CC_VOLUME = 7;
constexpr uint8_t CC_PAN = 10;
constexpr uint8_t CC_EXPRESSION = 11;
constexpr uint8_t CC_SUSTAIN = 64;
constexpr uint8_t CC_REVERB = 91;
constexpr uint8_t CC_CHORUS = 93;
constexpr uint8_t CC_RPN_LSB = 100;
constexpr uint8_t CC_RPN_MSB = 101;
constexpr uint8_t MIX_BEND_RANGE = 85;  // return-to-track-mix code of the bend range
// Equal to CC_VOLUME but never mixed up with it, because it is matched only on
// EV_CUSTOM_CONTROLLER events.
constexpr uint8_t CUSTOM_TRACK_LEVEL = 7;

// State before any event. CONTEXT_NOT_SET marks values that no event has given, which differs from
// a real 0. The bend rests at 8192, the middle of the 14-bit range, and the memset leaves the
// offsets, used and the RPN numbers at 0.
void set_defaults(CHANNEL_CONTEXT& c) {
    std::memset(&c, 0, sizeof c);
    c.track_level = 127;
    c.expression = 127;
    c.volume = CONTEXT_NOT_SET;
    c.pan = CONTEXT_NOT_SET;
    c.reverb = CONTEXT_NOT_SET;
    c.chorus = CONTEXT_NOT_SET;
    c.modulation = 0;
    c.breath = 127;
    c.sustain = 0;
    c.pitch_bend = 8192;
    c.bend_range = CONTEXT_NOT_SET;
}

// Returns null for controllers the context doesn't track, which lets the feed loop skip them.
// Callers that don't test the result must pass a number listed here.
uint8_t* controller_field(CHANNEL_CONTEXT& c, uint8_t number) {
    switch (number) {
        case CC_MODULATION: return &c.modulation;
        case CC_BREATH: return &c.breath;
        case CC_VOLUME: return &c.volume;
        case CC_PAN: return &c.pan;
        case CC_EXPRESSION: return &c.expression;
        case CC_SUSTAIN: return &c.sustain;
        case CC_REVERB: return &c.reverb;
        case CC_CHORUS: return &c.chorus;
        case CC_RPN_LSB: return &c.rpn_lsb;
        case CC_RPN_MSB: return &c.rpn_msb;
        default: return nullptr;
    }
}

int16_t* offset_field(CHANNEL_CONTEXT& c, uint8_t kind) {
    switch (kind) {
        case EV_STYLE_LEVEL_OFFSET: return &c.style_level_offset;
        case EV_RIFF_LEVEL_OFFSET: return &c.riff_level_offset;
        case EV_TRACK_LEVEL_OFFSET: return &c.track_level_offset;
        default: return nullptr;
    }
}

// Offsets lie unaligned in the packed record.
int16_t get_offset(const CHANNEL_CONTEXT& c, uint8_t kind) {
    int16_t v = 0;
    const int16_t* p = offset_field(const_cast<CHANNEL_CONTEXT&>(c), kind);
    std::memcpy(&v, p, sizeof v);
    return v;
}

void set_offset(CHANNEL_CONTEXT& c, uint8_t kind, int16_t value) { std::memcpy(offset_field(c, kind), &value, sizeof value); }

uint16_t get_bend(const CHANNEL_CONTEXT& c) {
    uint16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&c) + offsetof(CHANNEL_CONTEXT, pitch_bend), sizeof v);
    return v;
}

void set_bend(CHANNEL_CONTEXT& c, uint16_t v) {
    std::memcpy(reinterpret_cast<uint8_t*>(&c) + offsetof(CHANNEL_CONTEXT, pitch_bend), &v, sizeof v);
}

}  // namespace

void init_channel_contexts(CHANNEL_CONTEXT* contexts, int channel) {
    if (contexts == nullptr) return;
    const int n = channel == CONTEXT_ALL_CHANNELS ? 16 : 1;
    for (int i = 0; i < n; ++i) set_defaults(contexts[i]);
}

// Clears only the used flags and keeps the values, so a chase builds on what the contexts already
// hold. After it, used tells which contexts got an event in this run.
void chase_channel_contexts(CHANNEL_CONTEXT* contexts, const EVENT32* events, uint32_t clock, int channel) {
    if (contexts == nullptr) return;
    const bool per_channel = channel == CONTEXT_ALL_CHANNELS;
    for (int i = 0; i < (per_channel ? 16 : 1); ++i) contexts[i].used = 0;
    if (events == nullptr) return;
    feed_channel_contexts(contexts, events, clock, channel);
}

// Applies events strictly before clock, so those on the clock itself are left out, and returns how
// many events it passed. A caller can go on from events plus that count with the same contexts.
// events must not be null and must end in EV_END_OF_TRACK, since nothing else stops the loop on a
// late clock.
uint32_t feed_channel_contexts(CHANNEL_CONTEXT* contexts, const EVENT32* events, uint32_t clock, int channel) {
    const bool per_channel = channel == CONTEXT_ALL_CHANNELS;
    const EVENT32* ev = events;
    for (; ev->status != EV_END_OF_TRACK && ev->clocks < clock; ++ev) {
        // Notes and key aftertouch, most of a track, carry no controller state.
        if (ev->status >= EV_NOTE_OFF && ev->status < EV_CONTROLLER) continue;
        const uint8_t kind = status_kind(ev->status);
        if (!status_has_channel(ev->status)) {
            // Events without a channel go to the first context, even when there are 16.
            CHANNEL_CONTEXT& c = contexts[0];
            if (offset_field(c, kind) != nullptr) {
                // The signed offset is kept in the unsigned dur: 65526 reads back as -10.
                set_offset(c, kind, static_cast<int16_t>(ev->dur));
                c.used = 1;
            } else if (kind == EV_RETURN_TO_TRACK_MIX && !per_channel) {
                switch (ev->data1) {
                    case CC_VOLUME:
                        set_offset(c, EV_STYLE_LEVEL_OFFSET, 0);
                        set_offset(c, EV_RIFF_LEVEL_OFFSET, 0);
                        c.track_level = 127;
                        break;
                    case CC_PAN: c.pan = CONTEXT_NOT_SET; break;
                    case MIX_BEND_RANGE: c.bend_range = CONTEXT_NOT_SET; break;
                    case CC_REVERB: c.reverb = CONTEXT_NOT_SET; break;
                    case CC_CHORUS: c.chorus = CONTEXT_NOT_SET; break;
                    default: break;
                }
                c.used = 1;
            }
            continue;
        }
        const int event_channel = ev->status & 0x0F;
        // A single channel skips the others; larger values let all through, into one context or
        // into 16.
        if (channel < CONTEXT_ALL_CHANNELS && event_channel != channel) continue;
        // Notes, patches and aftertouch carry no controller state.
        if (kind != EV_CONTROLLER && kind != EV_CUSTOM_CONTROLLER && kind != EV_PITCH_BEND) continue;
        CHANNEL_CONTEXT& c = contexts[per_channel ? event_channel : 0];
        c.used = 1;
        if (kind == EV_CUSTOM_CONTROLLER) {
            if (ev->data1 == CUSTOM_TRACK_LEVEL) c.track_level = ev->data2;
        } else if (kind == EV_PITCH_BEND) {
            set_bend(c, static_cast<uint16_t>(get_14bit_value(*ev)));
        } else if (ev->data1 == CC_DATA_ENTRY) {
            // Data entry sets the bend range only while RPN 0/0 is selected. Controllers 101 and
            // 100 are stored by the branch below, so 101 = 0, 100 = 0, 6 = 12 gives a range of 12,
            // while a 6 after 100 = 1 is ignored.
            if (c.rpn_msb == 0 && c.rpn_lsb == 0) c.bend_range = ev->data2;
        } else if (uint8_t* field = controller_field(c, ev->data1)) {
            *field = ev->data2;
        }
    }
    return static_cast<uint32_t>(ev - events);
}

void CEventList::chase_contexts(CHANNEL_CONTEXT* contexts, uint32_t clock, int channel) const {
    // An empty list passes null, as it has no terminator for the loop to stop at.
    chase_channel_contexts(contexts, m_count ? m_events : nullptr, clock, channel);
}

// Walks from a given event to the first match on the clock. data1 is compared for controllers
// only, so a pitch bend, whose data1 is part of its value, is found whatever it holds. Channels
// from 16 up match any, and events without a channel pass the channel test.
EVENT32* CEventList::find_at_clock(EVENT32* from, uint32_t clock, uint8_t kind, int channel, int data1) {
    if (from == nullptr) return nullptr;
    for (EVENT32* ev = from; ev->status != EV_END_OF_TRACK && ev->clocks <= clock; ++ev) {
        if (ev->clocks != clock || status_kind(ev->status) != kind) continue;
        if (kind == EV_CONTROLLER && ev->data1 != data1) continue;
        if (channel < 16 && status_has_channel(ev->status) && (ev->status & 0x0F) != channel) continue;
        return ev;
    }
    return nullptr;
}

namespace {

// The first event on the clock of that kind, channel (any for >= 16) and data1.
EVENT32* find_on_clock(CEventList& list, uint32_t clock, uint8_t kind, int channel, int data1) {
    for (EVENT32* ev = list.find_first_at_or_after(clock); ev && ev->status != EV_END_OF_TRACK && ev->clocks == clock;
         ++ev) {
        if (status_kind(ev->status) != kind || ev->data1 != data1) continue;
        if (channel < 16 && status_has_channel(ev->status) && (ev->status & 0x0F) != channel) continue;
        return ev;
    }
    return nullptr;
}

// A complete pitch bend range setting on the clock (101/100 = 0, then data entry).
EVENT32* find_bend_range_rpn(CEventList& list, uint32_t clock, int channel) {
    for (EVENT32* ev = list.find_first_at_or_after(clock); ev && ev->status != EV_END_OF_TRACK && ev->clocks == clock;
         ++ev) {
        // The next event is tested before the one after it, because a terminator there means
        // nothing may be read beyond. Stopping is right in both cases: with fewer than three
        // events left on the clock, no later start can fit either.
        if (ev[1].status == EV_END_OF_TRACK || ev[1].clocks != clock) break;
        if (ev[2].status == EV_END_OF_TRACK || ev[2].clocks != clock) break;
        if (is_bend_range_rpn(ev, channel)) return ev;
    }
    return nullptr;
}

void mark(EVENT32* ev) { ev->flags |= EVF_SELECTED; }

EVENT32 make_event(uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2, uint16_t dur) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = status;
    ev.data1 = data1;
    ev.data2 = data2;
    ev.dur = dur;
    return ev;
}

}  // namespace

// Handles each value by the same rule. An event already on the clock is marked for removal if it
// repeats the value in force and kept otherwise, even if it differs from the target. Only when
// there is none, and the two states differ, is the target written. With volume 100 in force and 80
// wanted, an existing 90 stays and an empty clock gets 80. Nothing is done on an empty list or a
// null state.
void CEventList::write_context_changes(const CHANNEL_CONTEXT* in_force, const CHANNEL_CONTEXT* target, uint32_t clock,
                                       bool all_channels, int channel, bool clean) {
    // Removal goes by the selection flag, so an old selection would be deleted along with the
    // marked events. Passing clean skips the clearing and promises both that nothing is selected
    // and that the list is in order.
    const bool in_order = clean || clear_selection_in_order();
    if (m_count == 0 || in_force == nullptr || target == nullptr) return;
    static constexpr uint8_t controllers[] = {CC_VOLUME, CC_PAN,    CC_REVERB,     CC_CHORUS,
                                              CC_SUSTAIN, CC_EXPRESSION, CC_MODULATION, CC_BREATH};
    const int pairs = all_channels ? 16 : 1;
    for (int p = 0; p < pairs; ++p) {
        const CHANNEL_CONTEXT& now = in_force[p];
        const CHANNEL_CONTEXT& want = target[p];
        // search limits which existing events count, write is the channel of new ones. With a
        // single context a channel outside 0-15 is written as 0.
        const int search = all_channels ? p : CONTEXT_ALL_CHANNELS;
        const int write = all_channels ? p : (channel >= 0 && channel < 16 ? channel : 0);
        // The low four bits of a status hold the channel, so it can be combined with the kind.
        auto on_channel = [write](uint8_t kind) { return static_cast<uint8_t>(kind | write); };

        // Level offsets carry no channel, so they are left alone when 16 channels are written.
        if (!all_channels) {
            for (uint8_t kind : {EV_STYLE_LEVEL_OFFSET, EV_RIFF_LEVEL_OFFSET, EV_TRACK_LEVEL_OFFSET}) {
                const int16_t had = get_offset(now, kind);
                const int16_t wanted = get_offset(want, kind);
                // The search starts afresh each time, since an insert shifts the events and older
                // pointers no longer hold.
                EVENT32* ev = find_at_clock(find_first_at_or_after(clock), clock, kind, CONTEXT_ANY_CHANNEL, 0);
                if (ev != nullptr) {
                    if (static_cast<int16_t>(ev->dur) == had) mark(ev);
                } else if (had != wanted) {
                    // The offset lives in dur: inserted as it is, not raised to a note length.
                    insert(make_event(clock, kind, 0, 0, static_cast<uint16_t>(wanted)), false);
                }
            }
        }

        for (uint8_t number : controllers) {
            // Not tested for null: every number in the table has a field.
            const uint8_t had = *controller_field(const_cast<CHANNEL_CONTEXT&>(now), number);
            const uint8_t wanted = *controller_field(const_cast<CHANNEL_CONTEXT&>(want), number);
            EVENT32* ev = find_on_clock(*this, clock, EV_CONTROLLER, search, number);
            if (ev != nullptr) {
                if (ev->data2 == had) mark(ev);
            } else if (had != wanted) {
                // A value that is not set can't be sent as a controller, so an event returning
                // that controller to the track mix takes its place. It has no channel, so the
                // search keeps several channels from adding one each.
                if (wanted >= CONTEXT_NOT_SET) {
                    if (!find_on_clock(*this, clock, EV_RETURN_TO_TRACK_MIX, CONTEXT_ANY_CHANNEL, number))
                        insert_event_values(false, clock, EV_RETURN_TO_TRACK_MIX, number, 0, 1);
                } else {
                    insert_event_values(false, clock, on_channel(EV_CONTROLLER), number, wanted, 1);
                }
            }
        }

        if (EVENT32* ev = find_on_clock(*this, clock, EV_CUSTOM_CONTROLLER, search, CUSTOM_TRACK_LEVEL)) {
            // A track level that is not set has no event to express it, so nothing is written
            // then.
            if (ev->data2 == now.track_level) mark(ev);
        } else if (now.track_level != want.track_level && want.track_level < CONTEXT_NOT_SET) {
            insert_event_values(false, clock, on_channel(EV_CUSTOM_CONTROLLER), CUSTOM_TRACK_LEVEL, want.track_level, 1);
        }

        // An existing bend range setting on the clock is treated like the other
        // controllers: removed when it repeats the range in force, otherwise kept.
        if (EVENT32* rpn = find_bend_range_rpn(*this, clock, search)) {
            if (rpn[2].data2 == now.bend_range) {
                // The three events act as one setting and go together; a leftover data entry would
                // apply to whatever RPN was selected before.
                mark(rpn);
                mark(rpn + 1);
                mark(rpn + 2);
            }
        } else if (now.bend_range != want.bend_range) {
            if (want.bend_range >= CONTEXT_NOT_SET) {
                if (!find_on_clock(*this, clock, EV_RETURN_TO_TRACK_MIX, CONTEXT_ANY_CHANNEL, MIX_BEND_RANGE))
                    insert_event_values(false, clock, EV_RETURN_TO_TRACK_MIX, MIX_BEND_RANGE, 0, 1);
            } else {
                insert_bend_range_rpn(clock, want.bend_range, write);
            }
        }

        const uint16_t had_bend = get_bend(now);
        const uint16_t wanted_bend = get_bend(want);
        // Uses find_at_clock because find_on_clock would also demand a matching data1, which here
        // is half of the bend value.
        if (EVENT32* ev = find_at_clock(find_first_at_or_after(clock), clock, EV_PITCH_BEND, search, 0)) {
            if (get_14bit_value(*ev) == had_bend) mark(ev);
        } else if (had_bend != wanted_bend) {
            EVENT32 bend = make_event(clock, on_channel(EV_PITCH_BEND), 0, 0, g_min_event_duration);
            set_14bit_value(bend, wanted_bend);
            insert(bend, false);
        }
    }
    // Out of order, marked events can't be located by a search on the clock, so the whole list is
    // scanned.
    if (!in_order) {
        remove_selected();
        return;
    }
    // Only events on the clock are marked: in a list in order nothing else is read.
    const uint32_t end = m_count && m_events[m_count - 1].status == EV_END_OF_TRACK ? m_count - 1 : m_count;
    // Finds the first marked event so that removal can start there. If events 10 to 12 lie on the
    // clock and only 12 is marked, n stops at 12.
    uint32_t n = first_index_at_or_after(m_events, end, clock);
    while (n < end && m_events[n].clocks == clock && !(m_events[n].flags & EVF_SELECTED)) ++n;
    // The walk left the clock without meeting a mark, so n moves to the end and no later event is
    // examined.
    if (n < end && !(m_events[n].flags & EVF_SELECTED)) n = end;
    remove_selected_from(n);
}
