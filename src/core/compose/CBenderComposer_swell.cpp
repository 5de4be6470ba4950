// Vibrato and expression swell of the articulation pass.
#include "core/compose/CBenderComposer.h"

#include "core/model/random_pool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Only plans: it leaves m_bend_state alone, and start_vibrato later begins from m_vibrato_start.
// When the vibrato does not fit, m_vibrato_start keeps the value it had.
void CBenderComposer::plan_chosen_vibrato(uint32_t from, uint32_t rem, bool held) {
    // Read from the live state, so a bend into the note must already be under way when this is
    // called.
    const bool after_bend = m_bend_state == BEND_INTO_NOTE;
    uint32_t delay;
    uint16_t depth;
    // The delay is a share of the tempo figure, used as clocks, so it lasts about the same time at
    // any tempo. For a held note without a bend at 120 bpm, 10 to 30 percent gives 12 to 36
    // clocks.
    if (!held)
        delay = after_bend ? pct(m_bpm, 2, 10) : pct(m_bpm, 4, 10);
    else
        delay = after_bend ? pct(m_bpm, 10, 20) : pct(m_bpm, 10, 30);
    depth = after_bend ? m_profile->vibrato_depth_after_bend : m_profile->vibrato_depth;
    m_vibrato_depth = depth;
    const uint32_t period = clocks(pct(m_profile->vibrato_period_ms, 100, 110));
    m_period_clocks = period;
    // A period of 0 clocks (no period set) cannot swing.
    if (period == 0 || uint64_t{rem} < uint64_t{delay} + 2ull * period) return;
    // Reached only when two whole periods fit after the delay: with a delay of 20 and a period of
    // 25, rem must be at least 70.
    m_vibrato_start = m_period_start = from + delay;
    m_vibrato_end = from + rem;
    m_period_end = from + delay + period;
    m_period_count = 1;
    // The swing builds up by period: an eighth of the depth here, then half, full, and 80 to 100
    // percent from the fourth on. A depth of 400 starts at 50 to 55.
    m_vibrato_amplitude = static_cast<uint16_t>(pct(depth / 8u, 100, 110));
}

// The bend in force becomes the base, so the vibrato swings around whatever an earlier bend left.
// It is also passed as the last value, so the search skips clocks that would only repeat it.
void CBenderComposer::start_vibrato() {
    m_vibrato_base = m_context.pitch_bend;
    next_vibrato_change(m_vibrato_start, m_vibrato_base);
    m_bend_state = BEND_VIBRATO;
}

// Looks ahead in steps of BEND_STEP for the next clock whose bend differs from last, leaving the
// pair in m_pending_bend and m_next_bend_clock. The vibrato's end stops the search even when the
// value is unchanged.
void CBenderComposer::next_vibrato_change(uint32_t t, int32_t last) {
    t += BEND_STEP;
    if (t >= m_period_end) {
        const uint32_t length = std::max<uint32_t>(1, clocks(pct(m_profile->vibrato_period_ms, 100, 110)));
        // The new period starts at the old one's end, not at t, so the step size adds no drift:
        // with an end of 100 and t at 101, it starts at 100.
        m_period_start = m_period_end;
        m_period_end = m_period_start + length;
        m_period_clocks = length;
        ++m_period_count;
        if (m_period_count == 2) m_vibrato_amplitude = static_cast<uint16_t>(pct(m_vibrato_depth / 2u, 100, 110));
        else if (m_period_count == 3) m_vibrato_amplitude = m_vibrato_depth;
        else m_vibrato_amplitude = static_cast<uint16_t>(pct(m_vibrato_depth, 80, 100));
    }
    const double amp = m_vibrato_amplitude;
    // amp * (sine + 1) / 2 lies in [0, amp]: converting it cuts its fraction off as
    // std::trunc would, without the rounding steps of a processor that has no
    // instruction for trunc.
    for (;;) {
        t = std::min(t, m_vibrato_end);
        // Clamping to m_vibrato_end can put t before a period that has just been opened. The
        // unsigned difference would wrap there, so the sine is taken at a negative offset instead.
        const double sine = t >= m_period_start ? m_wave.sample(t - m_period_start, m_period_clocks, m_centred_vibrato != 0)
                                                : CVibratoWave::sine(-double(m_period_start - t), m_period_clocks,
                                                                     m_centred_vibrato != 0);
        // With an amplitude of 400, the centred form runs from -200 to 200 around the base, and
        // the other from 0 to 400 above it.
        int32_t v;
        if (m_centred_vibrato)
            v = static_cast<int32_t>(amp * (sine + 1.0) / 2.0) - m_vibrato_amplitude / 2;
        else
            v = static_cast<int32_t>(amp * (sine + 1.0) / 2.0);
        m_pending_bend = m_vibrato_base + v;
        if (t >= m_vibrato_end || m_pending_bend != last) break;
        t += BEND_STEP;
    }
    m_next_bend_clock = t;
}

void CBenderComposer::start_expression_swell(uint32_t n) {
    const EXPRESSION_PROFILE& p = *m_expression_profile;
    // restore_expression goes back to 127, not to a remembered level, so a channel at another
    // level gets no swell.
    if (m_context.expression != 127) return;
    const EVENT32& N = m_in[n];
    const uint32_t end = note_end(n);
    m_expression_channel = N.status & 0x0F;
    m_expression_note_end = end;
    // Overlap allowed with neighbouring notes, in clocks: 30 at 120 bpm. Expression acts on the
    // whole channel, so a longer overlap would make the swell heard on the other note too.
    const uint32_t w4 = m_bpm / 4;
    const int64_t expression = m_next_expression.after(m_in, n);
    if (expression >= 0 && m_in[expression].clocks < end) return;
    if (uint64_t{N.clocks} + w4 < m_latest_note_end) return;
    // Only the first note-on after this one is tested.
    for (uint32_t k = n + 1; k < m_in.size() && m_in[k].status != EV_END_OF_TRACK; ++k) {
        if (is_note_on_status(m_in[k].status)) {
            if (uint64_t{m_in[k].clocks} + w4 < end) return;
            break;
        }
    }
    if (N.dur < p.min_duration) return;

    const uint32_t t0 = m_clock;
    const uint32_t a = clocks(p.attack_ms), b = clocks(p.rise_ms), c = clocks(p.settle_ms);
    m_expression_curve.clear();
    m_expression_curve.add_point(t0, p.start_level);
    m_expression_curve.add_point(t0 + a, p.attack_level);
    m_expression_curve.add_point(t0 + a + b, p.peak_level);
    m_expression_curve.add_point(t0 + a + b + c, p.settle_level);
    // The curve's x values are absolute clocks, and a short note cuts the envelope off. Starting
    // at 1000 with phases of 60, 120 and 90, it would end at 1270, but a note ending at 1200 stops
    // it there, before the settle level.
    m_expression_end = std::min(t0 + a + b + c, end);
    send_expression(N.clocks, p.start_level, m_expression_channel);
    next_expression_change(t0, p.start_level);
    m_expression_state = EXPRESSION_ENVELOPE;
}

void CBenderComposer::next_expression_change(uint32_t t, int32_t last) {
    do {
        t = std::min(t + EXPRESSION_STEP, m_expression_end);
        m_pending_expression = std::clamp(m_expression_curve.value_at(t), 0, 127);
    } while (t < m_expression_end && m_pending_expression == last);
    m_next_expression_clock = t;
}

// Sends at most one change per call, stamped with its planned clock rather than m_clock.
void CBenderComposer::step_expression() {
    if (m_expression_state == EXPRESSION_IDLE || m_next_expression_clock == NONE || m_clock < m_next_expression_clock)
        return;
    switch (m_expression_state) {
        case EXPRESSION_ENVELOPE:
            send_expression(m_next_expression_clock, m_pending_expression, m_expression_channel);
            if (m_next_expression_clock < m_expression_end)
                next_expression_change(m_next_expression_clock, m_pending_expression);
            else
                finish_expression();
            break;
        case EXPRESSION_WAIT_NOTE_END:
            restore_expression(m_next_expression_clock);
            break;
        default:
            m_expression_state = EXPRESSION_IDLE;
            m_next_expression_clock = NONE;
            break;
    }
}

// An envelope that finishes early holds its last level until the note ends; only then does the
// channel return to 127.
void CBenderComposer::finish_expression() {
    if (m_clock >= m_expression_note_end) {
        restore_expression(m_clock);
    } else {
        m_expression_state = EXPRESSION_WAIT_NOTE_END;
        m_next_expression_clock = m_expression_note_end;
    }
}

void CBenderComposer::restore_expression(uint32_t t) {
    if (m_context.expression != 127) send_expression(t, 127, m_expression_channel);
    m_expression_state = EXPRESSION_IDLE;
    m_next_expression_clock = NONE;
}
