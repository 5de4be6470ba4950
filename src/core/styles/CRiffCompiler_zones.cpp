// Bender zones: a channel's pitch-bend movement is cut into zones anchored to the one
// note sounding on the channel, so that a bend from one chord tone to another can be
// re-targeted when the riff plays over another chord.
#include "core/styles/CRiffCompiler.h"

#include <algorithm>
#include <cmath>

namespace {

// These values sit in the high four bits of cchn, with the channel in the low four. A reference
// event starts as 4, but set_zone_range may change it to 1, 2 or 3, so readers must accept 1 to 4
// as a reference.
enum : int { ZONE_REFERENCE = 4, ZONE_START = 5, ZONE_END = 6, ZONE_RANGE = 15 };

constexpr const char* TOO_MANY_NOTES_TEXT =
    "Event list has too many notes playing simultaneously in create_bender_zone_events";

int channel_of(const EVENT32& e) { return e.status & 0x0F; }
// A ctype of 0 means uncompiled: such notes and bends pass through the zone builder untouched and
// never open, move or close a zone.
bool is_compiled_note(const EVENT32& e) { return is_note_on_status(e.status) && e.ctype != 0; }
bool is_compiled_bend(const EVENT32& e) { return is_pitch_bend_status(e.status) && e.ctype != 0; }
bool is_zone_event(const EVENT32& e) { return status_kind(e.status) == EV_BENDER_ZONE; }
int zone_type(const EVENT32& e) { return e.cchn >> 4; }

// Returns 1 for rising and 2 for falling. An equal value keeps the old direction, so a repeated
// bend in the middle of a slide does not count as a turn.
int direction(int old_direction, int old_value, int new_value) {
    if (new_value < old_value) return 2;
    if (new_value > old_value) return 1;
    return old_direction;
}

}  // namespace

// Rounds the bend to the nearest semitone, 12 semitones being 8191 units upward and 8192 downward,
// because the centre is 8192 and the top is 16383. For example, 10240 from note 60 is 2048 units
// up, which gives 3 semitones, note 63 and a rest of 1.
int CRiffCompiler::bend_to_note(int note, int bend, int& rest) {
    int result;
    if (bend > 8191) {
        const int e = bend - 8192;
        int h = 12 * e / 8191;
        // The remainder is brought back to bend units and compared with half a semitone, 341
        // units. A bend of 9900 is 1708 units up: 2 semitones with 342 left over, so it becomes 3.
        if ((12 * e % 8191) / 12 >= (8191 / 12) / 2) ++h;
        result = std::min(note + h, 127);
        const int whole = 8192 + (result - note) * 8191 / 12;
        // After rounding up, the bend lies short of the whole semitone and the rest is held at 0.
        // The rest is therefore never negative here and never positive in the downward branch. If
        // the note was stopped at 127, the rest carries the part of the bend that could not be
        // reached.
        rest = std::max(bend - whole, 0);
    } else {
        const int e = 8192 - bend;
        int h = 12 * e / 8192;
        if ((12 * e % 8192) / 12 >= (8192 / 12) / 2) ++h;
        result = std::max(note - h, 0);
        const int whole = 8192 - (note - result) * 8192 / 12;
        rest = std::min(bend - whole, 0);
    }
    return result;
}

// Describes the note that `bend` reaches from `ref` in the same chord-relative terms as `ref`
// itself. Chord-based references have the reached pitch compiled afresh; other types keep the
// reference's compilation and are shifted by set_voice_offset.
void CRiffCompiler::compile_zone_note(EVENT32& z, const EVENT32& ref, int bend) const {
    int rest = 0;
    const int note = bend_to_note(ref.data1, bend, rest);
    if (ref.ctype == CNT_CHORD_FIXUP || ref.ctype == CNT_CHORD_ABSOLUTE) {
        z.data1 = static_cast<uint8_t>(note);
        z.data2 = ref.data2;
        z.cval = 0;
        z.octoff = 0;
        z.noff = 0;
        z.flags = 0;
        compile_fixup_note(z, true);
    } else {
        // Copying the reference overwrites the whole event, so the zone event's own time, status
        // and type/channel byte are saved first and put back.
        const uint32_t clocks = z.clocks;
        const uint8_t status = z.status, cchn = z.cchn;
        z = ref;
        z.clocks = clocks;
        z.status = status;
        z.cchn = cchn;
        z.data1 = static_cast<uint8_t>(note);
        set_voice_offset(z, note, ref.data1);
    }
    // Must come last, since the copy above brings in the reference note's length. The signed rest
    // is stored as 16-bit two's complement, so readers have to cast it back to int16_t.
    z.dur = static_cast<uint16_t>(static_cast<int16_t>(rest));
}

// Finishes a range event when the zone's end value `b` is known; until then it holds the start
// value written by open_zone. Afterwards it holds the lower of the two values, with the width in
// dur. A zone from 10240 down to 8192 ends up with value 8192 and width 2048.
void CRiffCompiler::set_zone_range(EVENT32& range, int b, EVENT32& ref) const {
    const int d = bend_value(range);
    int type = 4;
    // With chromatic bends the reference event also tells the zone's shape: 1 for level, 2 for
    // rising, 3 for falling.
    if (m_setup->compile_flags & CSF_CHROMATIC_PITCH_BENDS) type = b == d ? 1 : (b < d ? 3 : 2);
    ref.cchn = static_cast<uint8_t>((type << 4) | (ref.cchn & 0x0F));
    if (d < b) {
        range.dur = static_cast<uint16_t>(b - d);
    } else {
        set_bend_value(range, b);
        range.dur = static_cast<uint16_t>(d - b);
    }
}

// Returns an index into m_ev, or -1 if there is none. The search includes `from` itself, so
// callers pass the index after the current event when they want to skip it.
int64_t CRiffCompiler::next_compiled_bend(int channel, int64_t from) const {
    for (std::size_t i = static_cast<std::size_t>(std::max<int64_t>(from, 0)); i < m_ev.size(); ++i)
        if (is_compiled_bend(m_ev[i]) && channel_of(m_ev[i]) == channel) return int64_t(i);
    return -1;
}

int64_t CRiffCompiler::next_compiled_note_or_bend(int channel, int64_t from) const {
    for (std::size_t i = static_cast<std::size_t>(std::max<int64_t>(from, 0)); i < m_ev.size(); ++i) {
        const EVENT32& e = m_ev[i];
        if ((is_compiled_bend(e) || is_compiled_note(e)) && channel_of(e) == channel) return int64_t(i);
    }
    return -1;
}

int CRiffCompiler::bend_in_effect(int channel, int64_t clock) const {
    if (clock < 0) return 8192;
    // The binary search relies on m_ev being sorted by clock. Of several bends at the same clock
    // the last one counts, and with no earlier bend the centre value applies.
    auto it = std::upper_bound(m_ev.begin(), m_ev.end(), clock,
                               [](int64_t c, const EVENT32& e) { return c < int64_t(e.clocks); });
    while (it != m_ev.begin()) {
        --it;
        if (is_compiled_bend(*it) && channel_of(*it) == channel) return bend_value(*it);
    }
    return 8192;
}

// Classifies how the bend behaves from clock `t`: 1 when the value holds for at least
// pitch_holding_clocks, 3 when it moves steeply to the next bend, 2 when it has barely changed
// over the last pitch_in_motion_clocks, and 0 when none of these applies. `limit` is the end of
// the reference note, so later bends do not shorten the hold.
int CRiffCompiler::motion_class(int channel, int value, int64_t t, int64_t zone_start, int64_t limit,
                                int64_t next_from) const {
    const int64_t p = next_compiled_bend(channel, next_from);
    const int64_t p_clock = p >= 0 ? int64_t(m_ev[p].clocks) : 0;
    const int64_t g = p >= 0 ? std::min(p_clock, limit) : limit;
    if (g - t >= m_setup->pitch_holding_clocks) return 1;
    // The test against `t` prevents a division by zero when two bends share a clock. The slope is
    // in bend units per clock: 600 units over 10 clocks is 60.
    if (p >= 0 && p_clock < limit && p_clock != t) {
        const double slope = std::abs(bend_value(m_ev[p]) - value) / double(p_clock - t);
        if (slope >= m_slope_threshold) return 3;
    }
    // The look-back must not reach beyond the start of the zone, where the movement belonged to
    // something else.
    if (g < zone_start + m_setup->pitch_in_motion_clocks) return 0;
    const int l = bend_in_effect(channel, g - m_setup->pitch_in_motion_clocks);
    return std::abs(l - value) < m_setup->bend_slope_threshold ? 2 : 0;
}

// Writes the reference, start, end and range events of a new zone at one clock. z.ref and
// z.ref_end must already describe the anchoring note. Callers add the zone's first bend after this
// call, because a bend counts as belonging to the zone only if its output position lies beyond
// pos_range.
void CRiffCompiler::open_zone(int channel, int64_t clock, int start_value, int64_t next_from) {
    ZONE_CHANNEL& z = m_zone[channel];
    EVENT32 base{};
    base.clocks = static_cast<uint32_t>(clock);
    base.status = static_cast<uint8_t>(EV_BENDER_ZONE | channel);

    EVENT32 ref = z.ref;
    ref.clocks = base.clocks;
    ref.status = base.status;
    ref.cchn = static_cast<uint8_t>((ZONE_REFERENCE << 4) | channel);
    ref.dur = 0;

    EVENT32 start = base;
    start.cchn = static_cast<uint8_t>((ZONE_START << 4) | channel);
    compile_zone_note(start, z.ref, start_value);
    // The end event is only a copy of the start for now; close_zone compiles it once the final
    // bend value is known.
    EVENT32 end = start;
    end.cchn = static_cast<uint8_t>((ZONE_END << 4) | channel);

    EVENT32 range = base;
    range.cchn = static_cast<uint8_t>((ZONE_RANGE << 4) | channel);
    set_bend_value(range, start_value);

    // Output positions are kept as indices, not pointers, because m_out may reallocate as it
    // grows.
    z.pos_ref = int64_t(m_out.size());
    m_out.push_back(ref);
    z.pos_start = int64_t(m_out.size());
    m_out.push_back(start);
    z.pos_end = int64_t(m_out.size());
    m_out.push_back(end);
    z.pos_range = int64_t(m_out.size());
    m_out.push_back(range);

    z.zone_active = true;
    z.zone_start = clock;
    z.direction = 0;
    z.motion = motion_class(channel, start_value, clock, clock, z.ref_end, next_from);
}

// Completes the four events written by open_zone: the end note, the zone length (kept in the
// reference event's dur, at most 65535) and the range. Does nothing if no zone is open. It has to
// run before z.ref changes, since the end note is compiled against it.
void CRiffCompiler::close_zone(int channel, int value, int64_t closing_clock, bool note_or_list_ends) {
    ZONE_CHANNEL& z = m_zone[channel];
    if (!z.zone_active) return;
    EVENT32& ref = m_out[z.pos_ref];
    compile_zone_note(m_out[z.pos_end], z.ref, value);
    ref.dur = static_cast<uint16_t>(std::clamp<int64_t>(closing_clock - int64_t(ref.clocks), 0, 0xFFFF));
    set_zone_range(m_out[z.pos_range], value, ref);
    // Only a bend of this zone marks its end; an older bend belongs to another zone.
    if (note_or_list_ends && z.pos_last_bend > z.pos_range) {
        m_out[z.pos_last_bend].ctype = 1;
        m_out[z.pos_last_bend].flags |= 0x01;
    }
    z.zone_active = false;
}

void CRiffCompiler::add_bend(int channel, const EVENT32& bend) {
    ZONE_CHANNEL& z = m_zone[channel];
    z.pos_last_bend = int64_t(m_out.size());
    m_out.push_back(bend);
    z.bend = bend_value(bend);
}

void CRiffCompiler::create_bender_zone_events() {
    for (ZONE_CHANNEL& z : m_zone) z = ZONE_CHANNEL{};
    m_out.clear();
    m_out.reserve(m_ev.size() + m_ev.size() / 2 + 16);
    std::vector<SOUNDING> sounding;
    const bool chromatic = (m_setup->compile_flags & CSF_CHROMATIC_PITCH_BENDS) != 0;
    const int64_t holding = m_setup->pitch_holding_clocks;

    // A zone that has no bend of its own yet is taken to end at its start, giving it length 0.
    auto last_bend_clock = [&](const ZONE_CHANNEL& z) {
        return z.pos_last_bend > z.pos_range ? int64_t(m_out[z.pos_last_bend].clocks) : z.zone_start;
    };
    // Repeats the channel's last bend at another clock, so that a zone opened while the bend is
    // off centre has a bend event at its start.
    auto last_bend_copy = [&](int ch, int64_t clock) {
        const ZONE_CHANNEL& z = m_zone[ch];
        EVENT32 b{};
        if (z.pos_last_bend >= 0) {
            b = m_out[z.pos_last_bend];
        } else {
            b.status = static_cast<uint8_t>(EV_PITCH_BEND | ch);
            b.cchn = static_cast<uint8_t>(ch);
            set_bend_value(b, z.bend);
        }
        b.clocks = static_cast<uint32_t>(clock);
        b.ctype = 1;
        b.flags |= 0x01;
        return b;
    };

    const std::size_t n = m_ev.size();
    // Runs one step past the last event so that open zones and held bends are finished as if at
    // End Of Track.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == n) {  // End Of Track
            for (int ch = 0; ch < 16; ++ch) {
                ZONE_CHANNEL& z = m_zone[ch];
                if (z.zone_active) close_zone(ch, z.bend, last_bend_clock(z), true);
                if (z.has_held) {  // its note was never tracked: keep the bend, uncompiled
                    z.held.ctype = 0;
                    m_out.push_back(z.held);
                    z.has_held = false;
                }
            }
            break;
        }
        const EVENT32 e = m_ev[i];
        const int64_t now = e.clocks;
        const int ch = channel_of(e);

        // Notes that have ended leave, earliest end first.
        std::vector<SOUNDING> leaving;
        std::erase_if(sounding, [&](const SOUNDING& s) {
            // A note ending exactly at the current clock has already left. A note at 0 with length
            // 96 is gone when the next one starts at 96, so that one is alone and becomes the new
            // reference.
            if (s.end > now) return false;
            leaving.push_back(s);
            return true;
        });
        std::stable_sort(leaving.begin(), leaving.end(),
                         [](const SOUNDING& a, const SOUNDING& b) { return a.end < b.end; });
        for (const SOUNDING& s : leaving) {
            ZONE_CHANNEL& z = m_zone[s.channel];
            if (z.ref_index != int64_t(s.index)) continue;
            const bool was_active = z.zone_active;
            if (was_active) close_zone(s.channel, z.bend, last_bend_clock(z), true);
            z.ref_index = -1;
            // The remaining note that started first takes over as reference, because `sounding`
            // keeps its order of entry.
            for (const SOUNDING& other : sounding) {
                if (other.channel != s.channel) continue;
                z.ref_index = int64_t(other.index);
                z.ref = m_ev[other.index];
                z.ref_end = other.end;
                break;
            }
            if (was_active && z.ref_index >= 0 && z.bend != 8192) {
                // The search for the next bend starts at event i, not i + 1, because that event
                // has not been handled yet and may itself be a bend.
                open_zone(s.channel, s.end, z.bend, int64_t(i));
                add_bend(s.channel, last_bend_copy(s.channel, s.end));
            }
        }

        if (e.ctype == 0 || (!is_note_on_status(e.status) && !is_pitch_bend_status(e.status))) {
            m_out.push_back(e);
            continue;
        }
        ZONE_CHANNEL& z = m_zone[ch];

        if (is_note_on_status(e.status)) {
            if (sounding.size() >= MAX_POLYPHONY) {
                error_text = TOO_MANY_NOTES_TEXT;
                m_out.push_back(e);
                continue;
            }
            const int64_t end = now + e.dur;
            sounding.push_back({int64_t(i), ch, end});
            // The count includes the note just added. A second note on a channel leaves the
            // reference and any open zone with the earlier note.
            const bool alone =
                std::count_if(sounding.begin(), sounding.end(), [&](const SOUNDING& s) { return s.channel == ch; }) == 1;
            if (alone) {
                z.ref_index = int64_t(i);
                z.ref = e;
                z.ref_end = end;
                const int64_t nb = next_compiled_bend(ch, int64_t(i) + 1);
                // Decides whether the zone begins with the note or with the bend. With a holding
                // time of 24, a bend 10 clocks into the note opens the zone at the note's start; a
                // bend 40 clocks in opens it at the bend itself.
                const bool bend_soon = nb >= 0 && int64_t(m_ev[nb].clocks) < end &&
                                       int64_t(m_ev[nb].clocks) < now + holding;
                if (z.has_held) {
                    if (bend_value(z.held) != 8192 || bend_soon) open_zone(ch, now, z.bend, int64_t(i) + 1);
                    EVENT32 held = z.held;
                    // A bend held from before the note is moved to the note's start, so that it
                    // falls inside the zone it belongs to.
                    held.clocks = static_cast<uint32_t>(now);
                    held.flags |= 0x01;
                    z.has_held = false;
                    add_bend(ch, held);
                } else if (z.bend != 8192) {
                    open_zone(ch, now, z.bend, int64_t(i) + 1);
                    add_bend(ch, last_bend_copy(ch, now));
                } else if (bend_soon) {
                    open_zone(ch, now, 8192, int64_t(i) + 1);
                    if (z.pos_last_bend >= 0) m_out[z.pos_last_bend].flags |= 0x01;
                }
            }
            // The note goes out after the zone events and the bend of the same clock, so they
            // precede it in the output.
            m_out.push_back(e);
            continue;
        }

        // A compiled pitch bend.
        EVENT32 b = e;
        const int v = bend_value(b);
        if (z.zone_active) {
            z.direction = direction(z.direction, z.bend, v);
            const int64_t nb = next_compiled_bend(ch, int64_t(i) + 1);
            bool starts_zone = false;
            // With bends 9000, 10000 and 9500 after the centre, the turn is found at 10000, by
            // looking one bend ahead. Bends at or after the end of the reference note are ignored.
            if (nb >= 0 && int64_t(m_ev[nb].clocks) < z.ref_end &&
                direction(z.direction, v, bend_value(m_ev[nb])) != z.direction) {
                // A turning point: the zone ends here and the next one starts here.
                close_zone(ch, v, now, false);
                open_zone(ch, now, v, int64_t(i) + 1);
                b.flags |= 0x01;
                starts_zone = true;
            } else {
                const int m = motion_class(ch, v, now, z.zone_start, z.ref_end, int64_t(i) + 1);
                const int stored = z.motion;
                const int previous = z.bend;
                auto mark_previous = [&] {
                    if (z.pos_last_bend > z.pos_range) {
                        m_out[z.pos_last_bend].ctype = 1;
                        m_out[z.pos_last_bend].flags |= 0x01;
                    }
                };
                // One held pitch follows another: the old zone ends at its last bend and a new one
                // starts directly at the new value. The clock is read and the bend marked before
                // open_zone, which moves pos_range and would make that bend look foreign.
                if (stored == 1 && m == 1) {
                    const int64_t at = last_bend_clock(z);
                    mark_previous();
                    close_zone(ch, previous, at, false);
                    open_zone(ch, now, v, int64_t(i) + 1);
                    b.flags |= 0x01;
                    starts_zone = true;
                } else if (stored == 1) {
                    // The pitch leaves a held value gradually: the held part is closed at its last
                    // bend, and the new zone starts from the old value so that it covers the
                    // movement.
                    const int64_t at = last_bend_clock(z);
                    mark_previous();
                    close_zone(ch, previous, at, false);
                    open_zone(ch, now, previous, int64_t(i) + 1);
                } else if (stored == 2 && m == 3) {
                    close_zone(ch, v, now, false);
                    open_zone(ch, now, v, int64_t(i) + 1);
                    b.flags |= 0x01;
                    starts_zone = true;
                }
                // An unclear class keeps the earlier one, so a single undecided bend does not lose
                // the zone's character.
                if (m != 0) z.motion = m;
            }
            // With chromatic bends only those at zone borders stay compiled. The last bend of a
            // zone may be switched off here and is set back to 1 when the zone is closed.
            if (chromatic && !starts_zone) b.ctype = 0;
            add_bend(ch, b);
        } else if (z.ref_index >= 0) {
            open_zone(ch, now, v, int64_t(i) + 1);
            b.flags |= 0x01;
            add_bend(ch, b);
        } else {
            // No note is sounding, so the bend matters only if a note is the next compiled event
            // on the channel; otherwise it stays uncompiled and leaves z.bend alone.
            const int64_t next = next_compiled_note_or_bend(ch, int64_t(i) + 1);
            if (next < 0 || is_pitch_bend_status(m_ev[next].status)) {
                b.ctype = 0;
                m_out.push_back(b);
            } else if (v == 8192) {
                // Type 2 keeps a return to centre compiled while compile_bender_percentages, which
                // takes only type 1, passes over it.
                b.ctype = 2;
                add_bend(ch, b);
            } else {
                if (z.has_held) {  // never happens after thinning; keep the older bend uncompiled
                    z.held.ctype = 0;
                    m_out.push_back(z.held);
                }
                z.held = b;
                z.has_held = true;
                // Held bends bypass add_bend, so the current value is set here; the next note
                // opens its zone from it.
                z.bend = v;
            }
        }
    }
    // Held bends that went out late are behind their own clock. The sort has to be stable, because
    // zone events must stay ahead of the bends at the same clock for compile_bender_percentages.
    std::stable_sort(m_out.begin(), m_out.end(), [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
    m_ev.swap(m_out);
    m_out.clear();
}

// Stores in each type 1 bend's dur its position within the zone's range, from 0 to
// MAX_BEND_PERCENTAGE. It remembers the latest zone events per channel, so m_ev must be in zone
// order. With low value 8192 and width 2048, a bend of 9216 gives 1024 * 60000 / 2048 = 30000.
void CRiffCompiler::compile_bender_percentages() {
    int64_t ref[16], start[16], end[16], range[16];
    std::fill(std::begin(ref), std::end(ref), -1);
    std::fill(std::begin(start), std::end(start), -1);
    std::fill(std::begin(end), std::end(end), -1);
    std::fill(std::begin(range), std::end(range), -1);
    for (std::size_t i = 0; i < m_ev.size(); ++i) {
        EVENT32& e = m_ev[i];
        const int ch = channel_of(e);
        if (is_zone_event(e)) {
            const int t = zone_type(e);
            if (t >= 1 && t <= 4) ref[ch] = int64_t(i);
            else if (t == ZONE_START) start[ch] = int64_t(i);
            else if (t == ZONE_END) end[ch] = int64_t(i);
            else if (t == ZONE_RANGE) range[ch] = int64_t(i);
            continue;
        }
        if (!is_pitch_bend_status(e.status) || e.ctype != 1) continue;
        const char* missing = nullptr;
        if (ref[ch] < 0) missing = "Bender zone reference note event not found in compile_bender_percentages";
        else if (start[ch] < 0) missing = "Bender zone starting note event not found in compile_bender_percentages";
        else if (end[ch] < 0) missing = "Bender zone ending note event not found in compile_bender_percentages";
        else if (range[ch] < 0) missing = "Bender zone pitch range event not found in compile_bender_percentages";
        // A bend without a complete zone is left uncompiled and the loop goes on, so error_text
        // ends up with the last such message.
        if (missing) {
            error_text = missing;
            e.ctype = 0;
            continue;
        }
        const EVENT32& g = m_ev[range[ch]];
        const int64_t d = bend_value(g), w = g.dur;
        // A bend outside its zone's range (possible after a split) is held to the range's ends.
        e.dur = w == 0 ? 0
                       : static_cast<uint16_t>(std::clamp<int64_t>((bend_value(e) - d) * MAX_BEND_PERCENTAGE / w, 0,
                                                                   MAX_BEND_PERCENTAGE));
    }
}

// May run only after compile_bender_percentages, which needs the range events to place each bend.
void CRiffCompiler::remove_pitch_range_events() {
    std::erase_if(m_ev, [](const EVENT32& e) { return is_zone_event(e) && zone_type(e) == ZONE_RANGE; });
}
