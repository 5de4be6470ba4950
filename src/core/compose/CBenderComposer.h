#pragma once
// Plays a composed track through once more and adds the articulations of a guitar-like
// instrument on channel 0: slides and bends into notes, hammer-ons and pull-offs,
// slides joining two short notes, vibrato, trailing falls, and an expression swell on
// long notes. Bends assume a bend range of 12 semitones (8192 is the centre).
#include "core/compose/CBreakpointCurve.h"
#include "core/compose/CComposerCore.h"
#include "core/compose/CWeightedList.h"
#include "core/compose/vibrato_wave.h"
#include "core/model/CEventList.h"
#include "core/model/channel_context.h"
#include "core/model/random_pool.h"
#include "core/styles/composer_settings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Bend shapes of the bend into a note: x in clocks at 120 bpm, y in bend units, 1365
// being the full height (two semitones at the bend range of 12).
enum : int {
    BEND_SHAPE_LINEAR = 0,
    BEND_SHAPE_SINE = 1,
    BEND_SHAPE_MEDIUM_TAPER = 2,
    BEND_SHAPE_LONG_TAPER = 3,
    BEND_SHAPE_INVERTED_TAPER = 4,
    BEND_SHAPE_COUNT = 5,
};

// Builds the five bend shapes.
void build_bend_shapes(CBreakpointCurve shapes[BEND_SHAPE_COUNT]);

// Bend states.
enum : uint16_t {
    BEND_IDLE = 0,
    BEND_HAMMER = 1,
    BEND_HAMMER_2 = 2,
    BEND_SLIDE_UP = 3,
    BEND_SLIDE_DOWN = 4,
    BEND_INTO_NOTE = 5,
    BEND_UNUSED = 6,
    BEND_VIBRATO = 7,
    BEND_TRAILING_BEND = 8,
    BEND_TRAILING_SLIDE = 9,
    BEND_RETURN_TO_CENTRE = 10,
};

// Expression swell states.
enum : uint16_t {
    EXPRESSION_IDLE = 0,
    EXPRESSION_ENVELOPE = 1,
    EXPRESSION_WAIT_NOTE_END = 3,
};

inline constexpr uint16_t BEND_CENTRE = 8192;
inline constexpr uint8_t NO_NOTE = 128;

class CBenderComposer : public CComposerCore {
public:
    static constexpr uint32_t NONE = 0xFFFFFFFFu;
    static constexpr uint32_t BEND_STEP = 3;
    static constexpr uint32_t EXPRESSION_STEP = 3;
    static constexpr uint8_t ARTICULATED_CHANNEL = 0;

    CBenderComposer();

    // Replaces the list's contents with the articulated events. 1 on success, 0 on a
    // lookup failure (error set, list unchanged).
    int compose(CEventList& list, bool bends, bool expression);
    // The pass into m_articulated_output; 1 on success.
    int articulate(const CEventList& events, bool bends, bool expression);

    // ---- the pass's note articulations (N and M are indexes into the input copy) ----
    void articulate_note(uint32_t n);
    bool slide_into_note(uint32_t n, int64_t m, bool held);
    bool slide_between_notes(uint32_t n, int64_t m);
    bool bend_into_note(uint32_t n, int64_t m, bool held);
    bool hammer_on_pull_off(uint32_t n, int64_t m);
    // Called once the draw chose a trailing bend or slide.
    void plan_trailing(uint32_t n, int64_t m, uint32_t duration, uint32_t end, uint32_t& rem, bool slide);
    void start_trailing();
    void next_curve_change(uint32_t t, int32_t last);
    void step_bend();
    void next_bend_phase();

    // ---- vibrato and expression swell ----
    // The draws for a vibrato, then plan_chosen_vibrato when they call for one.
    void plan_vibrato(uint32_t from, uint32_t rem, uint32_t duration) {
        const bool held = duration >= m_profile->min_held_duration;
        if (held ? random_percent(m_profile->held_note_vibrato_pct)
                 : !shorter_than_ms(duration, 120) && random_percent(m_profile->transition_note_vibrato_pct))
            plan_chosen_vibrato(from, rem, held);
    }
    void plan_chosen_vibrato(uint32_t from, uint32_t rem, bool held);
    void start_vibrato();
    void next_vibrato_change(uint32_t t, int32_t last);
    // Called once the draw chose a swell.
    void start_expression_swell(uint32_t n);
    void step_expression();
    void next_expression_change(uint32_t t, int32_t last);
    void finish_expression();
    void restore_expression(uint32_t t);

    // ---- timing and random helpers: tempo-scaled clocks and milliseconds, random percentages ----
    // clocks_to_ms(clocks) < ms, and ms_to_clocks(ms), at the tempo in force (120 without one).
    bool shorter_than_ms(uint32_t clocks, uint32_t ms) const { return m_scale.shorter(m_bpm ? m_bpm : 120, clocks, ms); }
    uint32_t clocks(uint32_t ms) const { return m_scale.clocks(m_bpm ? m_bpm : 120, ms); }
    static uint32_t pct(uint32_t a, uint32_t lo, uint32_t hi);
    static uint32_t scaled_length(uint32_t len, uint32_t cap, uint32_t rate);
    static void split_steps(uint32_t len, uint32_t n, uint32_t& first, uint32_t& step);

    CEventList m_articulated_output{true, EVENT_ALLOC_HEAP};  // the kind of the main composer's output: swapped, not copied
    // Riff marks are left out of the output as it is written, not removed from it after.
    bool m_drop_riff_marks = false;
    bool m_bends = true;
    bool m_expression = true;
    const BENDER_PROFILE* m_profile = nullptr;
    const EXPRESSION_PROFILE* m_expression_profile = nullptr;
    CHANNEL_CONTEXT m_context{};

    CBreakpointCurve m_shapes[BEND_SHAPE_COUNT];
    CWeightedList m_shape_weights;

    uint16_t m_bend_state = BEND_IDLE;
    uint32_t m_next_bend_clock = NONE;
    uint32_t m_bend_end = 0;
    uint32_t m_note_end = 0;
    uint8_t m_bend_channel = 0;
    int32_t m_pending_bend = BEND_CENTRE;
    uint16_t m_slide_base = BEND_CENTRE;
    CBreakpointCurve m_bend_curve;
    uint8_t m_slide_steps = 0;
    uint8_t m_slide_step = 0;
    uint32_t m_first_step_clocks = 0;
    uint32_t m_step_clocks = 0;

    uint32_t m_trailing_start = NONE;
    uint32_t m_trailing_clocks = 0;
    uint8_t m_trailing_steps = 0;
    uint8_t m_trailing_slide = 0;

    uint32_t m_vibrato_start = NONE;
    uint32_t m_vibrato_end = 0;
    uint32_t m_period_clocks = 0;
    uint32_t m_period_start = 0;
    uint32_t m_period_end = 0;
    uint16_t m_vibrato_base = BEND_CENTRE;
    uint16_t m_vibrato_depth = 0;
    uint16_t m_period_count = 0;
    uint16_t m_vibrato_amplitude = 0;
    uint32_t m_centred_vibrato = 1;
    CVibratoWave& m_wave = CVibratoWave::of_this_thread();

    uint16_t m_expression_state = EXPRESSION_IDLE;
    uint32_t m_next_expression_clock = NONE;
    uint32_t m_expression_end = 0;
    uint32_t m_expression_note_end = 0;
    uint8_t m_expression_channel = 0;
    int32_t m_pending_expression = 127;
    CBreakpointCurve m_expression_curve;

    uint8_t m_last_note = NO_NOTE;
    uint32_t m_last_note_clock = 0;
    uint8_t m_pending_last_note = NO_NOTE;
    uint32_t m_pending_last_note_clock = 0;
    uint32_t m_latest_note_end = 0;
    uint32_t m_no_bend_before = 0;
    uint32_t m_no_trailing_before = 0;
    uint32_t m_notes_since_join = 100;
    uint32_t m_notes_since_bend = 100;
    uint32_t m_notes_since_slide = 100;

private:
    int articulate_events(const CEventList& events, bool bends, bool expression);
    // One input event at the pass's clock: written, dropped or articulated; false at the
    // End Of Track, which is left for the output's closing.
    bool pass_event(uint32_t& i, uint32_t in_count, bool articulate);
    void take_profiles();
    static bool articulates(const MUSICIAN_STYLE& m);
    void send_bend(uint32_t clock, int32_t value, uint8_t channel);
    void send_expression(uint32_t clock, int32_t value, uint8_t channel);
    void write(const EVENT32& ev);
    void note_written(const EVENT32& ev);
    void chase(const EVENT32& ev);
    void return_to_centre();
    // Input copy helpers.
    int64_t next_note_on(uint32_t after) const;
    uint32_t note_end(uint32_t i) const { return m_in[i].clocks + m_in[i].dur; }
    bool is_held(uint32_t i) const;
    bool is_too_short(uint32_t duration) const { return shorter_than_ms(duration, 120); }
    bool is_phrase_start(uint32_t t) const;
    bool near_beat(uint32_t t) const;
    uint32_t gap(uint32_t n, uint32_t m) const;
    int interval_below(int note) const;
    bool next_is_near_held(uint32_t n, int64_t m) const;
    bool direction_rules_pass(uint32_t n, int64_t m);
    bool may_articulate_transition(uint32_t n, int64_t m) const;
    bool may_slide_into_held(uint32_t n) const;

    std::vector<EVENT32> m_in;  // the input, which articulations may change

    // The output as the pass writes it, in an array of the heap kind that the output list
    // takes over at the end: the End Of Track is made once, not after every event.
    class Written {
    public:
        Written() = default;
        Written(const Written&) = delete;
        Written& operator=(const Written&) = delete;
        ~Written() { std::free(m_events); }
        // Empty, with room for `capacity` events.
        void start(uint32_t capacity);
        void add(const EVENT32& ev) {
            if (m_count == m_capacity) grow();
            std::memcpy(m_events + m_count++, &ev, sizeof ev);
        }
        // The events, closed by an End Of Track on the last one's clock, into `list` (of
        // the heap kind); an empty output leaves it empty.
        void close_into(CEventList& list);

    private:
        void grow();
        EVENT32* m_events = nullptr;
        uint32_t m_count = 0;
        uint32_t m_capacity = 0;
    };
    Written m_written;

    // Finds the first input event after a note that matches, before the End Of Track.
    // The pass asks about ever later notes and the events looked for (bends and
    // controllers) never change, so the search goes on from where it stopped.
    class InputCursor {
    public:
        using Match = bool (*)(const EVENT32&);
        InputCursor() = default;
        explicit InputCursor(Match match) : m_match(match) {}
        int64_t after(const std::vector<EVENT32>& in, uint32_t n) {
            if (m_searched && (m_found < 0 || m_found > int64_t{n})) return m_found;
            return search(in, n);
        }

    private:
        int64_t search(const std::vector<EVENT32>& in, uint32_t n);
        Match m_match = nullptr;
        int64_t m_found = -1;
        bool m_searched = false;  // m_found answers every later note: a match, or none
    };
    InputCursor m_next_bend;
    InputCursor m_next_expression;
    uint64_t next_articulation_clock(uint32_t i, bool input_ended) const;
};
