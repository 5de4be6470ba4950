/*
 * Adds pitch bends and expression swells to the notes of one channel by rewriting the event list.
 * compose runs articulate, which copies the input to m_in, steps through the clocks that matter
 * and collects the result in m_written; the caller's list is swapped only at the end. A note's
 * articulation is chosen in articulate_note just before the note is written, because it may change
 * the note's pitch or length or absorb the next note. The chosen bend is then played out by
 * step_bend, with m_bend_state and m_next_bend_clock saying what comes next and m_context holding
 * the last bend sent.
 */
#include "core/compose/CBenderComposer.h"

#include "core/model/random_pool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

const BENDER_PROFILE g_no_bends{};
const EXPRESSION_PROFILE g_no_expression{};

constexpr uint8_t CC_DATA_ENTRY = 6;
constexpr uint8_t CC_EXPRESSION = 11;
constexpr uint8_t CC_RPN_LSB = 100;
constexpr uint8_t CC_RPN_MSB = 101;

// The 8192 units on either side of the centre span 12 semitones: 1 semitone gives 682 (rounded
// down), 2 give 1365 and 12 give 8192. Negative input gives a negative bend.
int32_t semitone_bend(int32_t semitones) { return semitones * 8192 / 12; }

}  // namespace

// Each shape climbs from 0 to 1365, which is semitone_bend(2), so bend_into_note can scale the
// height by 50 percent for each semitone it needs. The x values are clocks at a tempo of 120 and
// are scaled by m_bpm there.
void build_bend_shapes(CBreakpointCurve shapes[BEND_SHAPE_COUNT]) {
    static const CBreakpointCurve::POINT linear[] = {{0, 0}, {80, 1365}};
    static const CBreakpointCurve::POINT sine[] = {{0, 0}, {6, 149}, {12, 450}, {20, 1000}, {25, 1240}, {30, 1330}, {41, 1365}};
    static const CBreakpointCurve::POINT medium[] = {{0, 0}, {6, 91}, {11, 249}, {17, 825}, {22, 950}, {90, 1203}, {121, 1365}};
    static const CBreakpointCurve::POINT longer[] = {{0, 0}, {6, 520}, {22, 704}, {55, 945}, {98, 1200}, {244, 1365}};
    static const CBreakpointCurve::POINT inverted[] = {{0, 0}, {9, 150}, {17, 376}, {35, 1365}};
    auto fill = [](CBreakpointCurve& c, const auto& points) {
        c.clear();
        for (const auto& p : points) c.add_point(p.x, p.y);
    };
    fill(shapes[BEND_SHAPE_LINEAR], linear);
    fill(shapes[BEND_SHAPE_SINE], sine);
    fill(shapes[BEND_SHAPE_MEDIUM_TAPER], medium);
    fill(shapes[BEND_SHAPE_LONG_TAPER], longer);
    fill(shapes[BEND_SHAPE_INVERTED_TAPER], inverted);
}

CBenderComposer::CBenderComposer() { init_channel_contexts(&m_context, 0); }

// ---- notation -------------------------------------------------------------------

uint32_t CBenderComposer::pct(uint32_t a, uint32_t lo, uint32_t hi) {
    // Both limits are included: a = 200 with 40 to 45 gives 80 to 90. When lo is not below hi, hi
    // is used and nothing is drawn from the pool.
    const uint32_t p = lo >= hi ? hi : lo + random_pool_next() % (hi - lo + 1);
    return a * p / 100;
}

uint32_t CBenderComposer::scaled_length(uint32_t len, uint32_t cap, uint32_t rate) {
    const uint32_t v = len * rate / 100;
    // The floor of 5 is tested before the cap, so a very short length comes out as 5 even when cap
    // is smaller.
    if (v < 5) return 5;
    return std::min(v, cap);
}

void CBenderComposer::split_steps(uint32_t len, uint32_t n, uint32_t& first, uint32_t& step) {
    if (n <= 1) {
        first = len;
        step = 0;
        return;
    }
    // The first wait is longer than the others, which are 4/5 of it, and takes up what rounding
    // leaves over. For len 100 and n 3: s = 500 / 13 = 38, step = 30, used = 98, so first becomes
    // 40 and 40 + 30 + 30 = 100.
    const uint32_t s = len * 5 / (4 * n + 1);
    first = s;
    step = s * 4 / 5;
    const uint64_t used = uint64_t{first} + uint64_t{n - 1} * step;
    if (len > used) first += static_cast<uint32_t>(len - used);
}

bool CBenderComposer::is_held(uint32_t i) const { return m_in[i].dur >= m_profile->min_held_duration; }

bool CBenderComposer::is_phrase_start(uint32_t t) const {
    // The two seconds are measured from the start of the last note, not from its end.
    return m_last_note == NO_NOTE || !shorter_than_ms(t - m_last_note_clock, 2000);
}

bool CBenderComposer::near_beat(uint32_t t) const {
    // The distance is taken to the nearer multiple of 120, on either side: t = 230 gives a = 110
    // and a distance of 10, which is near at m_bpm 120 (limit 12). With 120 clocks to a beat, 2 *
    // m_bpm clocks last one second, so m_bpm / 10 is about 50 ms at any tempo; the other fractions
    // of m_bpm here work the same way.
    const uint32_t a = t % 120;
    return std::min(a, 120 - a) < static_cast<uint32_t>(m_bpm / 10);
}

uint32_t CBenderComposer::gap(uint32_t n, uint32_t m) const {
    const uint32_t end = note_end(n);
    // Overlapping notes have a gap of 0; the test also keeps the unsigned subtraction from
    // wrapping.
    return m_in[m].clocks > end ? m_in[m].clocks - end : 0;
}

int CBenderComposer::interval_below(int note) const {
    const uint8_t* hepta = m_derived_masks[SCALE_HEPTATONIC - 2];
    // The distance in semitones down to the neighbouring tone of the seven-tone mask, counted from
    // the current chord's root, so the answer depends on where the song lookups stand.
    return note - nth_mask_tone(-1, note, hepta, m_chord.root);
}

int64_t CBenderComposer::next_note_on(uint32_t after) const {
    for (uint32_t i = after + 1; i < m_in.size(); ++i) {
        if (m_in[i].status == EV_END_OF_TRACK) return -1;
        // A note absorbed by a slide or hammer-on no longer matches here, since its status was
        // changed to EV_BENDER_ZONE.
        if (m_in[i].status == EV_NOTE_ON + ARTICULATED_CHANNEL) return i;
    }
    return -1;
}

int64_t CBenderComposer::InputCursor::search(const std::vector<EVENT32>& in, uint32_t n) {
    uint32_t k = n + 1;
    while (k < in.size() && in[k].status != EV_END_OF_TRACK && !m_match(in[k])) ++k;
    // A failed search is remembered too: m_searched is set even when the result is -1.
    m_found = k < in.size() && in[k].status != EV_END_OF_TRACK ? int64_t{k} : -1;
    m_searched = true;
    return m_found;
}

// ---- output ---------------------------------------------------------------------

void CBenderComposer::chase(const EVENT32& ev) {
    // m_context describes the articulated channel alone; events of other channels leave it as it
    // is.
    if ((ev.status & 0x0F) != ARTICULATED_CHANNEL) return;
    if (is_pitch_bend_status(ev.status)) {
        // data1 holds the low 7 bits and data2 the high 7, so 0 and 64 give 8192, the centre.
        m_context.pitch_bend = static_cast<uint16_t>(ev.data1 | (ev.data2 << 7));
    } else if (is_controller_status(ev.status)) {
        if (ev.data1 == CC_EXPRESSION) m_context.expression = ev.data2;
        else if (ev.data1 == CC_RPN_LSB) m_context.rpn_lsb = ev.data2;
        else if (ev.data1 == CC_RPN_MSB) m_context.rpn_msb = ev.data2;
    }
}

// Does not update m_context; a caller passing on a bend or a controller that matters later must
// call chase as well.
void CBenderComposer::write(const EVENT32& ev) { m_written.add(ev); }

void CBenderComposer::Written::start(uint32_t capacity) {
    m_count = 0;
    if (capacity <= m_capacity) return;
    // The old events are not needed, so the block is freed rather than resized. Pointer and
    // capacity are cleared before malloc, so that a throw leaves an empty buffer and no dangling
    // pointer.
    std::free(m_events);
    m_events = nullptr;
    m_capacity = 0;
    m_events = static_cast<EVENT32*>(std::malloc(std::size_t(capacity) * sizeof(EVENT32)));
    if (!m_events) throw std::bad_alloc();
    m_capacity = capacity;
}

void CBenderComposer::Written::grow() {
    // Grows by half plus 128, so 1000 becomes 1628, up to MAX_EVENTS. A buffer already full at
    // that limit throws.
    const uint64_t capacity = std::min<uint64_t>(uint64_t{m_capacity} + m_capacity / 2 + 128, CEventList::MAX_EVENTS);
    if (capacity <= m_count) throw std::bad_alloc();
    // The result goes to p first: when realloc fails, the old block still exists and m_events must
    // go on owning it.
    auto* p = static_cast<EVENT32*>(std::realloc(m_events, std::size_t(capacity) * sizeof(EVENT32)));
    if (!p) throw std::bad_alloc();
    m_events = p;
    m_capacity = static_cast<uint32_t>(capacity);
}

void CBenderComposer::Written::close_into(CEventList& list) {
    list.free_events();
    if (m_count == 0) return;
    EVENT32 end{};
    // The end mark takes the clock of the last event written. With no events the list is left
    // empty, without an end mark.
    make_end_of_track(end, m_events[m_count - 1].clocks);
    add(end);
    // The buffer itself is handed to the list, not copied. The members are cleared so that it is
    // not reused or freed here, and the next start allocates a new one. add(end) may move the
    // buffer, so m_events is read only after it.
    list.set_events(m_events, m_count, m_capacity);
    m_events = nullptr;
    m_count = m_capacity = 0;
}

void CBenderComposer::note_written(const EVENT32& ev) {
    // slide_between_notes leaves a pending note when it joins two notes: the pitch heard last is
    // then the second one's, at the second one's start, although only the first is written.
    if (m_pending_last_note != NO_NOTE) {
        m_last_note = m_pending_last_note;
        m_last_note_clock = m_pending_last_note_clock;
        m_pending_last_note = NO_NOTE;
    } else {
        m_last_note = ev.data1;
        m_last_note_clock = ev.clocks;
    }
    m_latest_note_end = std::max(m_latest_note_end, ev.clocks + ev.dur);
}

// Bends outside the 14-bit range (deep vibratos, falls from a low base) are clamped.
void CBenderComposer::send_bend(uint32_t clock, int32_t value, uint8_t channel) {
    // Chasing the bend just written keeps m_context.pitch_bend equal to the last one sent, which
    // next_bend_phase and start_trailing read.
    EVENT32 ev{};
    make_pitch_bend(ev, channel, clock, static_cast<uint16_t>(std::clamp(value, 0, 16383)));
    m_written.add(ev);
    chase(ev);
}

void CBenderComposer::send_expression(uint32_t clock, int32_t value, uint8_t channel) {
    EVENT32 ev{};
    make_controller(ev, channel, clock, CC_EXPRESSION, static_cast<uint8_t>(std::clamp(value, 0, 127)));
    m_written.add(ev);
    chase(ev);
}

// Whether any draw of the pass could bend or swell one of the musician's notes.
bool CBenderComposer::articulates(const MUSICIAN_STYLE& m) {
    const BENDER_PROFILE& b = m.bender;
    // Only the chances count here. The shape weights and the slide rate matter only after one of
    // these draws has succeeded.
    return b.slide_into_held_pct || b.bend_into_held_pct || b.slide_between_transition_pct ||
           b.slide_into_transition_pct || b.bend_into_transition_pct || b.hammer_on_pull_off_pct ||
           b.trailing_bend_pct || b.trailing_slide_pct || b.held_note_vibrato_pct || b.transition_note_vibrato_pct ||
           m.expression.swell_pct;
}

void CBenderComposer::take_profiles() {
    // Without a musician the default profiles are used, so the pointers are never null after this.
    // Must run again whenever the musician changes, as the weights are copied from the profile.
    m_profile = m_musician ? &m_musician->bender : &g_no_bends;
    m_expression_profile = m_musician ? &m_musician->expression : &g_no_expression;
    m_shape_weights.clear();
    m_shape_weights.add(BEND_SHAPE_LINEAR, m_profile->linear_bend_weight);
    m_shape_weights.add(BEND_SHAPE_SINE, m_profile->sine_bend_weight);
    m_shape_weights.add(BEND_SHAPE_MEDIUM_TAPER, m_profile->medium_taper_bend_weight);
    m_shape_weights.add(BEND_SHAPE_LONG_TAPER, m_profile->long_taper_bend_weight);
    m_shape_weights.add(BEND_SHAPE_INVERTED_TAPER, m_profile->inverted_taper_bend_weight);
}

// ---- the pass -------------------------------------------------------------------

int CBenderComposer::compose(CEventList& list, bool bends, bool expression) {
    // On failure here, on a 0 from articulate or on an exception, the caller's list keeps its
    // events, since only the final swap touches it.
    if (!prepare()) return 0;
    m_articulated_output.free_events();
    try {
        if (!articulate(list, bends, expression)) {
            m_articulated_output.free_events();
            return 0;
        }
    } catch (...) {
        m_articulated_output.free_events();
        throw;
    }
    list.swap_events(m_articulated_output);
    // After the swap this holds the caller's former events.
    m_articulated_output.free_events();
    return 1;
}

int CBenderComposer::articulate(const CEventList& events, bool bends, bool expression) {
    // Leaves room for a quarter more events than came in, so 1000 events start with 1250 places;
    // Written::grow covers anything beyond that.
    m_written.start(std::max<uint32_t>(128, events.count() + events.count() / 4));
    if (!articulate_events(events, bends, expression)) return 0;
    m_written.close_into(m_articulated_output);
    return 1;
}

int CBenderComposer::articulate_events(const CEventList& events, bool bends, bool expression) {
    m_bends = bends;
    m_expression = expression;
    m_clock = m_from;
    m_last_note = m_pending_last_note = NO_NOTE;
    m_last_note_clock = m_pending_last_note_clock = 0;
    m_latest_note_end = m_no_bend_before = m_no_trailing_before = 0;
    // 100 lies above every limit these counters are compared with (the highest is 2), so the first
    // note is not held back by them.
    m_notes_since_join = m_notes_since_bend = m_notes_since_slide = 100;
    m_bend_state = BEND_IDLE;
    m_next_bend_clock = NONE;
    m_trailing_start = m_vibrato_start = NONE;
    build_bend_shapes(m_shapes);
    m_expression_state = EXPRESSION_IDLE;
    m_next_expression_clock = NONE;
    m_profile = &g_no_bends;
    m_expression_profile = &g_no_expression;

    m_in.clear();
    // A working copy, because articulating changes notes in place and looks ahead at later ones,
    // while the input list must stay as it was.
    if (!events.is_empty()) m_in.assign(events.events(), events.events() + events.count());
    m_next_bend = InputCursor{[](const EVENT32& e) { return e.status == EV_PITCH_BEND + ARTICULATED_CHANNEL; }};
    m_next_expression = InputCursor{[](const EVENT32& e) {
        return e.status == EV_CONTROLLER + ARTICULATED_CHANNEL && e.data1 == CC_EXPRESSION;
    }};
    init_channel_contexts(&m_context, 0);
    // Picks up the bend, expression and RPN selection in force at m_from from the events before
    // it.
    if (!m_in.empty()) chase_channel_contexts(&m_context, m_in.data(), m_from, 0);

    uint32_t i = 0;
    // What lies before the range is copied without articulation, apart from dropped riff marks,
    // but note_written still runs so that the first note in the range knows its predecessor.
    for (; i < m_in.size() && m_in[i].status != EV_END_OF_TRACK && m_in[i].clocks < m_from; ++i) {
        if (m_drop_riff_marks && m_in[i].status == EV_RIFF) continue;
        write(m_in[i]);
        if (is_note_on_status(m_in[i].status)) note_written(m_in[i]);
    }
    if (m_in.empty()) return 1;

    if (!start_lookups()) return 0;
    take_profiles();

    const uint32_t in_count = static_cast<uint32_t>(m_in.size());  // not reread after every byte written
    // Musicians that neither bend nor swell leave every note as it is: the events pass
    // through at once, without stepping the song's clock (each pass draws from its own
    // pool, so the draws left out change nothing else).
    if (!any_musician_in_range(articulates)) {
        while (i < in_count && m_in[i].clocks <= m_thru && pass_event(i, in_count, false)) {
        }
        return 1;
    }
    bool input_ended = false;
    // The clock is 64 bits wide, so that it can pass an m_thru at the top of the 32-bit range and
    // end the loop.
    for (uint64_t clock = m_from; clock <= m_thru; clock = next_articulation_clock(i, input_ended)) {
        m_clock = static_cast<uint32_t>(clock);
        // start_lookups has already prepared the first clock, so only later ones advance.
        if (clock > m_from && !advance_lookups()) return 0;
        if (m_changes & CHANGED_MUSICIAN) take_profiles();
        // Most clocks step neither: their checks are made here, not in two calls.
        if (m_bend_state != BEND_IDLE && m_clock >= m_next_bend_clock) step_bend();
        // Bends and expression step before the events of the same clock are passed. A bend that
        // returns to centre at a note's end is thus idle again before a note starting on that
        // clock is considered.
        if (m_expression_state != EXPRESSION_IDLE && m_clock >= m_next_expression_clock) step_expression();
        // The End Of Track lies on the last note's start: its articulation is played
        // out to the end, so that no bend or expression is left off centre.
        if (input_ended) {
            if (m_bend_state == BEND_IDLE && m_expression_state == EXPRESSION_IDLE) return 1;
            continue;
        }
        while (i < in_count && m_in[i].clocks <= m_clock) {
            if (!pass_event(i, in_count, true)) {
                input_ended = true;
                break;
            }
        }
    }
    return 1;
}

// Handles the event at i and moves i past it. Returns false only at the End Of Track, and leaves i
// there.
bool CBenderComposer::pass_event(uint32_t& i, uint32_t in_count, bool articulate) {
    EVENT32& ev = m_in[i];
    if (ev.status == EV_END_OF_TRACK) return false;
    const uint8_t kind = status_kind(ev.status);
    // EV_BENDER_ZONE marks a second note that was joined to the one before it; writing it would
    // sound it twice.
    if (kind == EV_BENDER_ZONE || (m_drop_riff_marks && ev.status == EV_RIFF)) {
        ++i;
    } else if (!status_has_channel(ev.status) || (ev.status & 0x0F) != ARTICULATED_CHANNEL) {
        write(ev);
        if (is_note_on_status(ev.status)) note_written(ev);
        ++i;
    } else if (is_note_on_status(ev.status)) {
        // The counters rise before the note is looked at, so the note counts itself. After a slide
        // sets its counter to 0, the next notes see 1, 2 and 3, and slide_into_note, which needs
        // more than 2, allows only the third.
        ++m_notes_since_join;
        ++m_notes_since_bend;
        ++m_notes_since_slide;
        if (articulate) {
            if (m_expression && m_expression_state == EXPRESSION_IDLE && random_percent(m_expression_profile->swell_pct))
                start_expression_swell(i);
            if (m_bends && m_bend_state == BEND_IDLE) articulate_note(i);
        }
        // Written only after articulate_note, which may have changed its pitch and length and may
        // already have written a bend on the same clock, so that the note starts at the bent
        // pitch.
        write(m_in[i]);
        note_written(m_in[i]);
        ++i;
    } else if (is_controller_status(ev.status)) {
        // With RPN 0 selected, data entry sets the pitch bend range, which is not taken over from
        // the input.
        if (ev.data1 == CC_DATA_ENTRY && m_context.rpn_msb == 0 && m_context.rpn_lsb == 0) {
            ++i;
        } else if ((ev.data1 == CC_RPN_LSB || ev.data1 == CC_RPN_MSB) && i + 2 < in_count &&
                   is_bend_range_rpn(&ev, ARTICULATED_CHANNEL)) {
            i += 3;  // the range is written again when the track is finished
        } else {
            // The RPN selection is chased below because the data entry test above depends on it.
            write(ev);
            if (ev.data1 == CC_RPN_LSB || ev.data1 == CC_RPN_MSB || (ev.data1 == CC_EXPRESSION && m_expression))
                chase(ev);
            ++i;
        }
    } else if (is_pitch_bend_status(ev.status)) {
        write(ev);
        // articulate_note leaves a note alone while the input's own bend is off centre, and learns
        // of it through this.
        chase(ev);
        ++i;
    } else {
        write(ev);
        ++i;
    }
    return true;
}

// The next clock on which the pass has anything to do: the next input event, song
// change, bend step or expression step.
uint64_t CBenderComposer::next_articulation_clock(uint32_t i, bool input_ended) const {
    uint32_t next = next_lookup_clock();
    if (m_bend_state != BEND_IDLE) next = std::min(next, m_next_bend_clock);
    if (m_expression_state != EXPRESSION_IDLE) next = std::min(next, m_next_expression_clock);
    if (!input_ended && i < m_in.size()) next = std::min(next, uint32_t{m_in[i].clocks});
    // Moves on by at least one clock even when something is already due, so the loop in
    // articulate_events cannot stand still.
    return std::max<uint64_t>(next, uint64_t{m_clock} + 1);
}

// ---- articulating a note --------------------------------------------------------

void CBenderComposer::articulate_note(uint32_t n) {
    // Picks at most one opening articulation, then plans a trailing fall and a vibrato in the time
    // that remains. Several checks first rule out notes that a bend would spoil.
    EVENT32& N = m_in[n];
    if (is_phrase_start(N.clocks)) m_notes_since_join = m_notes_since_bend = m_notes_since_slide = 100;
    // The articulations are reckoned from a centred wheel.
    if (m_context.pitch_bend != BEND_CENTRE) return;
    m_trailing_start = NONE;
    m_vibrato_start = NONE;
    m_centred_vibrato = 1;
    m_note_end = note_end(n);
    m_bend_channel = N.status & 0x0F;

    const uint32_t w4 = m_bpm / 4;
    const int64_t bend = m_next_bend.after(m_in, n);
    // A bend already in the input, more than about 125 ms before the note's end, means the note
    // has its own articulation.
    if (bend >= 0 && uint64_t{m_in[bend].clocks} + w4 < note_end(n)) return;
    // Pitch bend acts on the whole channel, so a note that overlaps an earlier one by more than
    // that margin is left alone; the check further down does the same for the following note.
    if (uint64_t{N.clocks} + w4 < m_latest_note_end) return;
    // Looked for only now: most notes are passed over before the next one matters.
    const int64_t m = next_note_on(n);
    if (m >= 0 && uint64_t{m_in[m].clocks} + w4 < note_end(n)) return;

    bool made = false;
    if (is_held(n)) {
        // Held notes are exempt from the spacing between articulations, so the counter tests in
        // the functions below let them through.
        m_notes_since_join = m_notes_since_bend = m_notes_since_slide = 100;
        if (random_percent(m_profile->slide_into_held_pct)) made = slide_into_note(n, m, true);
        if (!made && random_percent(m_profile->bend_into_held_pct)) made = bend_into_note(n, m, true);
    } else {
        // A very short note can only take a hammer-on or pull-off. An attempt that fails its own
        // rules returns false, and the next kind is then drawn for.
        if (!is_too_short(N.dur)) {
            if (random_percent(m_profile->slide_between_transition_pct)) made = slide_between_notes(n, m);
            if (!made && random_percent(m_profile->slide_into_transition_pct)) made = slide_into_note(n, m, false);
            if (!made && random_percent(m_profile->bend_into_transition_pct)) made = bend_into_note(n, m, false);
        }
        if (!made && random_percent(m_profile->hammer_on_pull_off_pct)) made = hammer_on_pull_off(n, m);
    }

    // Trailing and vibrato may use only the time after the opening articulation. The end is
    // computed again because joining two notes lengthens the first.
    const uint32_t from = m_bend_state != BEND_IDLE ? m_bend_end : N.clocks;
    const uint32_t end = note_end(n);
    uint32_t rem = end > from ? end - from : 0;
    // The trailing part is planned before the vibrato and takes its clocks out of rem, so the
    // vibrato fits before it.
    if (random_percent(m_profile->trailing_bend_pct))
        plan_trailing(n, m, N.dur, end, rem, false);
    else if (random_percent(m_profile->trailing_slide_pct))
        plan_trailing(n, m, N.dur, end, rem, true);
    plan_vibrato(from, rem, N.dur);
    // With an opening articulation under way nothing starts here; next_bend_phase starts the
    // planned parts when it ends.
    if (m_vibrato_start != NONE && m_bend_state == BEND_IDLE)
        start_vibrato();
    else if (m_trailing_start != NONE && m_bend_state == BEND_IDLE)
        start_trailing();
}

bool CBenderComposer::next_is_near_held(uint32_t n, int64_t m) const {
    // The 750 ms run from start to start, not across the gap between the notes.
    return m >= 0 && is_held(static_cast<uint32_t>(m)) && shorter_than_ms(m_in[m].clocks - m_in[n].clocks, 750);
}

bool CBenderComposer::direction_rules_pass(uint32_t n, int64_t m) {
    const EVENT32& N = m_in[n];
    if (N.data1 == m_last_note && !random_percent(m_profile->last_note_different_pct)) return false;
    if (m < 0) return true;
    const EVENT32& M = m_in[m];
    if (N.data1 == M.data1 && random_percent(m_profile->next_note_different_pct)) return false;
    // When drawn, this asks for three notes moving one way, the third close to the end of the
    // second: 60, 62, 64 passes, while 60, 62, 61 and 60, 62, 67 (more than 4 semitones) do not.
    if (random_percent(m_profile->next_2_notes_same_direction_pct)) {
        const int64_t p = next_note_on(static_cast<uint32_t>(m));
        if (p < 0) return false;
        const EVENT32& P = m_in[p];
        const uint32_t m_end = note_end(static_cast<uint32_t>(m));
        if (uint64_t{P.clocks} > uint64_t{M.clocks} + 2u * m_bpm) return false;
        const uint32_t off = P.clocks > m_end ? P.clocks - m_end : m_end - P.clocks;
        if (off > static_cast<uint32_t>(m_bpm / 20)) return false;
        if (std::abs(P.data1 - M.data1) > 4) return false;
        const bool rising = N.data1 < M.data1 && M.data1 < P.data1;
        const bool falling = N.data1 > M.data1 && M.data1 > P.data1;
        if (!rising && !falling) return false;
    }
    return true;
}

bool CBenderComposer::may_articulate_transition(uint32_t n, int64_t m) const {
    const EVENT32& N = m_in[n];
    if (m < 0) {
        // With no note to follow, the note must last at least a second and lie no more than 2
        // semitones below the last one.
        if (shorter_than_ms(N.dur, 1000)) return false;
        return m_last_note == NO_NOTE || N.data1 + 2 >= m_last_note;
    }
    const EVENT32& M = m_in[m];
    if (gap(n, static_cast<uint32_t>(m)) > static_cast<uint32_t>(m_bpm / 15) && shorter_than_ms(N.dur, 1000)) return false;
    if (near_beat(M.clocks)) {
        // A next note near the beat must be shorter than one and a half times this one: for a
        // length of 60, 89 passes and 90 does not.
        if (uint32_t{M.dur} * 2 >= uint32_t{N.dur} * 3) return false;
        const int64_t p = next_note_on(static_cast<uint32_t>(m));
        if (p < 0) return false;
        if (gap(static_cast<uint32_t>(m), static_cast<uint32_t>(p)) > static_cast<uint32_t>(m_bpm / 15)) return false;
    }
    if (m_last_note == NO_NOTE || !shorter_than_ms(N.clocks - m_last_note_clock, 501)) return true;
    // Soon after another note, only a level or upward move with a next note close by is accepted.
    if (M.data1 < N.data1) return false;
    return shorter_than_ms(M.clocks - N.clocks, 401);
}

bool CBenderComposer::may_slide_into_held(uint32_t n) const {
    const EVENT32& N = m_in[n];
    // After a last note of 64, 62 is accepted and 61 is not, unless a new phrase begins.
    return m_last_note == NO_NOTE || is_phrase_start(N.clocks) || (m_notes_since_join > 1 && N.data1 + 2 >= m_last_note);
}

// Writes the note lower, on the next scale tone down, and steps the bend up by semitones to the
// intended pitch. From 64 with c = 2 the note becomes 62 and, from a centred wheel, the bends are
// 8874 and 9557; the bend then stays up until the note ends or a later phase moves it.
bool CBenderComposer::slide_into_note(uint32_t n, int64_t m, bool held) {
    EVENT32& N = m_in[n];
    if (is_too_short(N.dur)) return false;
    if (m_notes_since_bend <= 2 || m_notes_since_slide <= 2) return false;
    if (m_notes_since_join <= 1 && m_last_note != NO_NOTE && shorter_than_ms(N.clocks - m_last_note_clock, 1000)) return false;
    const int c = interval_below(N.data1);
    if (held) {
        if (!may_slide_into_held(n)) return false;
    } else if (next_is_near_held(n, m) || !direction_rules_pass(n, m) || !may_articulate_transition(n, m)) {
        return false;
    }
    int steps = c;
    // Near the bottom of the range the pitch stops at 0 and the slide has just as many steps as
    // there is room for.
    if (N.data1 < c) {
        steps = N.data1;
        N.data1 = 0;
    } else {
        N.data1 = static_cast<uint8_t>(N.data1 - c);
    }
    if (steps <= 0) return false;
    const uint32_t dur = N.dur;
    uint32_t d = shorter_than_ms(dur, 288) ? pct(dur, 40, 45) : clocks(104 + random_pool_next() % 10);
    if (steps == 1) d = pct(d, 65, 75);
    // The slide may take at most 45 percent of the note, so most of it sounds at the intended
    // pitch.
    const uint32_t len = scaled_length(d, dur * 45 / 100, m_profile->slide_rate_pct);
    uint32_t first = 0, step = 0;
    split_steps(len, static_cast<uint32_t>(steps), first, step);
    m_first_step_clocks = first;
    m_step_clocks = step;
    m_next_bend_clock = N.clocks + first;
    m_slide_step = 1;
    m_slide_steps = static_cast<uint8_t>(steps);
    m_slide_base = m_context.pitch_bend;
    m_bend_end = N.clocks + len;
    m_notes_since_slide = 0;
    m_centred_vibrato = 0;
    m_bend_state = BEND_SLIDE_UP;
    return true;
}

// Joins this note and the next into one long note that slides by 1 or 2 semitones. The next must
// follow within about 25 ms, and a third must start within about 125 ms of the second's end.
bool CBenderComposer::slide_between_notes(uint32_t n, int64_t mi) {
    if (mi < 0) return false;
    const uint32_t m = static_cast<uint32_t>(mi);
    EVENT32& N = m_in[n];
    EVENT32& M = m_in[m];
    if (m_notes_since_join <= 1) return false;
    if (m_notes_since_slide < 2 &&
        (N.data1 >= M.data1 || (m_last_note != NO_NOTE && shorter_than_ms(m_clock - m_last_note_clock, 200))))
        return false;
    if (is_held(m) || is_too_short(M.dur)) return false;
    const uint32_t n_end = note_end(n);
    const uint32_t off = M.clocks > n_end ? M.clocks - n_end : n_end - M.clocks;
    if (off > static_cast<uint32_t>(m_bpm / 20) || M.data1 == N.data1) return false;
    const int interval = std::abs(M.data1 - N.data1);
    if (interval > 2) return false;
    const int64_t p = next_note_on(m);
    const uint32_t m_end = note_end(m);
    if (p < 0 || m_in[p].clocks < m_end || m_in[p].clocks > m_end + m_bpm / 4) return false;

    m_pending_last_note = M.data1;
    m_pending_last_note_clock = M.clocks;
    const uint32_t d = shorter_than_ms(N.dur, 288) ? pct(N.dur, 37, 45) : clocks(106 + random_pool_next() % 27);
    // Must be worked out before N.dur is changed, since the limits refer to the two notes'
    // separate lengths.
    const uint32_t len = scaled_length(d, std::min<uint32_t>(M.dur / 2, N.dur * 70 / 100), m_profile->slide_rate_pct);
    // The first note now lasts until the second one's end, limited to what the 16-bit duration can
    // hold.
    N.dur = static_cast<uint16_t>(std::min<uint32_t>(m_end - N.clocks, 0xFFFF));
    m_note_end = note_end(n);
    const bool up = N.data1 < M.data1;
    M.status = EV_BENDER_ZONE;  // dropped by the pass

    uint32_t first = 0, step = 0;
    split_steps(len, static_cast<uint32_t>(interval), first, step);
    m_first_step_clocks = first;
    m_step_clocks = step;
    // A single step lands exactly on the second note's start. Two steps straddle it: with len 40
    // and M at 480 the slide starts at 460, and its bends fall at 483 and 500.
    const uint32_t start = interval == 1 ? M.clocks - len : M.clocks - len / 2;
    m_next_bend_clock = start + first;
    m_slide_step = 1;
    m_slide_steps = static_cast<uint8_t>(interval);
    m_slide_base = BEND_CENTRE;
    m_bend_end = start + len;
    m_notes_since_join = 0;
    m_no_trailing_before = m_bend_end + m_bpm / 2;
    m_centred_vibrato = 0;
    m_bend_state = up ? BEND_SLIDE_UP : BEND_SLIDE_DOWN;
    return true;
}

bool CBenderComposer::bend_into_note(uint32_t n, int64_t m, bool held) {
    EVENT32& N = m_in[n];
    if (m_clock < m_no_bend_before || is_too_short(N.dur)) return false;
    if (m_notes_since_bend <= 2 || m_notes_since_slide <= 2) return false;
    if (!held && (next_is_near_held(n, m) || !direction_rules_pass(n, m) || !may_articulate_transition(n, m)))
        return false;
    const int c = interval_below(N.data1);
    const int32_t depth = semitone_bend(c);
    const uint32_t f = N.dur / 2;
    // A transition note always gets the sine shape, stretched or squeezed to half the note: the
    // shape spans 41, so f = 30 gives 73 percent. A held note draws its shape by weight, and that
    // is only ever squeezed.
    int shape = BEND_SHAPE_SINE;
    uint32_t x_pct;
    if (!held) {
        const uint32_t span = m_shapes[shape].span();
        x_pct = span ? f * 100 / span : 100;
    } else {
        shape = static_cast<int>(m_shape_weights.choose());
        if (shape == BEND_SHAPE_LONG_TAPER && m_shapes[shape].span() > f) shape = BEND_SHAPE_MEDIUM_TAPER;
        const uint32_t span = m_shapes[shape].span();
        x_pct = span > f ? f * 100 / span : 100;
    }
    m_bend_curve.clear();
    // The curve starts depth below the centre and climbs to it: for c = 2 it runs from 6827 to
    // 8192.
    m_shapes[shape].scale_into(m_bend_curve, x_pct * m_bpm / 120, 50u * static_cast<uint32_t>(c), N.clocks,
                               static_cast<uint32_t>(BEND_CENTRE - depth));
    m_bend_end = N.clocks + m_bend_curve.span();
    // Goes out before the note itself, so the note begins at the low pitch; next_curve_change then
    // finds the first value that differs.
    send_bend(N.clocks, BEND_CENTRE - depth, N.status & 0x0F);
    next_curve_change(N.clocks, BEND_CENTRE - depth);
    if (!held) m_notes_since_bend = 0;
    m_bend_state = BEND_INTO_NOTE;
    return true;
}

bool CBenderComposer::hammer_on_pull_off(uint32_t n, int64_t mi) {
    if (mi < 0) return false;
    const uint32_t m = static_cast<uint32_t>(mi);
    EVENT32& N = m_in[n];
    EVENT32& M = m_in[m];
    const uint32_t t = N.clocks % 60;
    // Accepts starts within 4 clocks of a multiple of 60: remainders 56 to 59 and 0 to 4.
    if (!(t > 55 || t < 5)) return false;
    if (N.dur > m_bpm * 3 / 4 || M.data1 == N.data1 || std::abs(M.data1 - N.data1) > 3) return false;
    const uint32_t n_end = note_end(n);
    const uint32_t off = M.clocks > n_end ? M.clocks - n_end : n_end - M.clocks;
    if (off > static_cast<uint32_t>(m_bpm / 20) || M.dur > m_bpm / 2) return false;
    const int64_t p = next_note_on(m);
    const uint32_t m_end = note_end(m);
    if (p < 0 || m_in[p].clocks < m_end || m_in[p].clocks > m_end + m_bpm / 4) return false;

    // Kept because N.data1 is about to take the second pitch.
    const int from_note = N.data1;
    N.dur = static_cast<uint16_t>(std::min<uint32_t>(m_end - N.clocks, 0xFFFF));
    m_note_end = note_end(n);
    N.data1 = M.data1;
    M.status = EV_BENDER_ZONE;
    // One note at the second pitch is bent to sound as the first until M.clocks, then released.
    // From 60 to 62 it is written as 62 with bend 6827; from 62 to 60, as 60 with bend 9557.
    send_bend(N.clocks, BEND_CENTRE - semitone_bend(M.data1 - from_note), N.status & 0x0F);
    m_bend_end = m_next_bend_clock = M.clocks;
    m_bend_state = BEND_HAMMER;
    return true;
}

void CBenderComposer::plan_trailing(uint32_t n, int64_t m, uint32_t duration, uint32_t end, uint32_t& rem, bool slide) {
    uint32_t steps = slide ? 3 + random_pool_next() % 2 : 5;
    // With another note close behind, the fall is allowed only if that note is at least 2
    // semitones lower, and it then covers just 2 steps.
    if (m >= 0 && m_in[m].clocks >= end && m_in[m].clocks < end + m_bpm / 3) {
        if (!(m_in[n].data1 >= m_in[m].data1 + 2)) return;
        steps = 2;
    }
    // At m_bpm 120, five steps take 24 + 4 * 15 = 84 clocks, drawn out to between 84 and 96.
    const uint32_t t = pct(m_bpm / 5 + (steps - 1) * (m_bpm / 8), 100, 115);
    // The fall must fit the remaining time and a third of the note, and the note must last a
    // second or more. end < t is tested before end - t, which would wrap.
    if (t > rem || duration < 2u * m_bpm || t > duration / 3 || end < t || end - t < m_no_trailing_before) return;
    m_trailing_start = end - t;
    m_trailing_clocks = t;
    m_trailing_steps = static_cast<uint8_t>(steps);
    m_trailing_slide = slide ? 1 : 0;
    rem -= t;
    // Keeps the next bend into a note about 125 ms, and the next trailing part about a second,
    // away from this note's end.
    m_no_bend_before = m_note_end + m_bpm / 4;
    m_no_trailing_before = m_note_end + 2u * m_bpm;
}

void CBenderComposer::start_trailing() {
    // The fall starts from the wheel's present value, so a note that was slid into falls from the
    // pitch it reached, not from the written one.
    const uint16_t base = m_context.pitch_bend;
    m_bend_end = m_note_end;
    if (m_trailing_slide) {
        m_slide_steps = m_trailing_steps;
        m_slide_base = base;
        uint32_t first = 0, step = 0;
        split_steps(m_trailing_clocks, m_trailing_steps, first, step);
        m_first_step_clocks = first;
        m_step_clocks = step;
        // Called ahead of time, the first step waits for m_trailing_start; called on or after it,
        // as when a vibrato has just ended, the first step is sent at once. Either way the longer
        // first wait follows step 1.
        if (m_clock < m_trailing_start) {
            m_slide_step = 1;
            m_next_bend_clock = m_trailing_start;
        } else {
            send_bend(m_clock, base - semitone_bend(1), m_bend_channel);
            m_slide_step = 2;
            m_next_bend_clock = m_clock + first;
        }
        m_bend_state = BEND_TRAILING_SLIDE;
    } else {
        const int32_t low = base - semitone_bend(m_trailing_steps);
        m_bend_curve.clear();
        m_bend_curve.add_point(m_trailing_start, base);
        // The curve reaches its low point 20 clocks before the note's end and holds it there.
        m_bend_curve.add_point(m_note_end >= 20 ? m_note_end - 20 : 0, static_cast<uint32_t>(low));
        m_bend_curve.add_point(m_note_end, static_cast<uint32_t>(low));
        next_curve_change(m_trailing_start, base);
        m_bend_state = BEND_TRAILING_BEND;
    }
}

void CBenderComposer::next_curve_change(uint32_t t, int32_t last) {
    do {
        // Skips samples equal to the last bend, so no repeated events are written, but always
        // stops at m_bend_end, where step_bend moves on to the next phase. m_bend_end and the
        // curve must be set beforehand.
        t = std::min(t + BEND_STEP, m_bend_end);
        m_pending_bend = m_bend_curve.value_at(t);
    } while (t < m_bend_end && m_pending_bend == last);
    m_next_bend_clock = t;
}

// ---- the bend state machine -----------------------------------------------------

void CBenderComposer::step_bend() {
    // Makes at most one step per call and stamps it with the scheduled clock; each case must then
    // set a new clock or hand over to next_bend_phase.
    if (m_bend_state == BEND_IDLE || m_next_bend_clock == NONE || m_clock < m_next_bend_clock) return;
    const uint32_t t = m_next_bend_clock;
    switch (m_bend_state) {
        case BEND_HAMMER:
        case BEND_HAMMER_2:
            send_bend(t, BEND_CENTRE, m_bend_channel);
            next_bend_phase();
            break;
        case BEND_SLIDE_UP:
        case BEND_SLIDE_DOWN:
        case BEND_TRAILING_SLIDE: {
            // Reckoned from the base at each step rather than added up, so rounding does not build
            // up: three semitones give 2048, not 3 * 682 = 2046.
            const int32_t delta = semitone_bend(m_slide_step);
            send_bend(t, m_bend_state == BEND_SLIDE_UP ? m_slide_base + delta : m_slide_base - delta, m_bend_channel);
            if (m_slide_step >= m_slide_steps) {
                next_bend_phase();
            } else {
                const bool first_wait = m_bend_state == BEND_TRAILING_SLIDE && m_slide_step == 1;
                ++m_slide_step;
                // At least one clock passes between steps, even when split_steps gave a step of 0.
                m_next_bend_clock = t + std::max<uint32_t>(1, first_wait ? m_first_step_clocks : m_step_clocks);
            }
            break;
        }
        case BEND_INTO_NOTE:
        case BEND_TRAILING_BEND:
            send_bend(t, m_pending_bend, m_bend_channel);
            if (t >= m_bend_end) next_bend_phase();
            else next_curve_change(t, m_pending_bend);
            break;
        case BEND_UNUSED:
            break;
        case BEND_VIBRATO:
            // Nothing is sent at the vibrato's end; next_bend_phase decides what the wheel needs.
            if (t >= m_vibrato_end) {
                next_bend_phase();
            } else {
                send_bend(t, m_pending_bend, m_bend_channel);
                next_vibrato_change(t, m_pending_bend);
            }
            break;
        case BEND_RETURN_TO_CENTRE:
            send_bend(t, BEND_CENTRE, m_bend_channel);
            m_bend_state = BEND_IDLE;
            m_next_bend_clock = NONE;
            break;
        default:
            m_bend_state = BEND_IDLE;
            m_next_bend_clock = NONE;
            break;
    }
}

void CBenderComposer::return_to_centre() {
    // While the note still sounds, centring the wheel would shift its pitch, so the return is put
    // off until m_note_end.
    if (m_clock >= m_note_end) {
        send_bend(m_clock, BEND_CENTRE, m_bend_channel);
        m_bend_state = BEND_IDLE;
        m_next_bend_clock = NONE;
    } else {
        m_bend_state = BEND_RETURN_TO_CENTRE;
        m_next_bend_clock = m_note_end;
    }
}

// The order is opening articulation, vibrato, trailing part, return to centre, with unplanned
// parts passed over.
void CBenderComposer::next_bend_phase() {
    const uint16_t previous = m_bend_state;
    if (previous == BEND_VIBRATO) {
        if (m_trailing_start != NONE) {
            start_trailing();
        } else if (m_context.pitch_bend == BEND_CENTRE) {
            // The wheel is already centred, so the state can go idle without another event.
            m_bend_state = BEND_IDLE;
            m_next_bend_clock = NONE;
        } else {
            return_to_centre();
        }
    } else if (previous != BEND_TRAILING_BEND && previous != BEND_TRAILING_SLIDE) {
        if (m_vibrato_start != NONE) start_vibrato();
        else if (m_trailing_start != NONE) start_trailing();
        else return_to_centre();
    } else {
        // A trailing part is the last phase of a note, so only the return is left.
        return_to_centre();
    }
}
