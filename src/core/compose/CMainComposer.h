#pragma once
// The composer of one style track: lays the chosen grooves' riffs end to end in song
// time (the riff stream), plays that stream event by event over the song's chords and
// renders each compiled riff note into a real note in m_output, which the caller
// splices into the track.
#include "core/compose/CBenderComposer.h"
#include "core/compose/CComposerCore.h"
#include "core/compose/main_play_state.h"
#include "core/model/CCompEventList.h"
#include "core/model/CEventList.h"
#include "core/model/event_cursor.h"
#include "core/model/channel_context.h"

#include <cstdint>

class CMainComposer : public CComposerCore {
public:
    CMainComposer();
    ~CMainComposer();

    // The song's riff realignment settings; compose() takes them from the style store.
    uint32_t m_realign_on_chords = 0;
    uint32_t m_realign_on_time_sigs = 0;
    uint32_t m_realign_measures = 0;

    // ---- compose flow ----
    // 1 success, 0 failure (error code and text set), 100 when an exception was caught.
    int compose(int compose_riffs, int compose_transitions);
    int compose_grooves(CEventList& out);
    uint32_t next_groove_clock(const EVENT32* cursor) const;
    int compose_transitions(CEventList& out);
    uint32_t next_transition_pass_clock(const CEventList& list, uint32_t pos, int active, const EVENT32* cursor) const;
    int compose_articulations(CEventList& list, int bends, int expression);
    int finish(CEventList& list);
    // finish on a list known to hold no placeholders and no marks.
    int finish_clean(CEventList& list);
    static void drop_transition_placeholders(CEventList& out);

    // ---- riff stream ----
    int build_riff_stream();
    int build_section_stream(uint32_t a, uint32_t b, MUSICIAN_STYLE* musician, uint32_t& last_start);
    void position_riff(uint32_t a, MAIN_PLAY_STATE& state, MUSICIAN_STYLE* musician, uint32_t last_start,
                       int first, RIFF* riff);
    static EVENT32* find_riff_entry(EVENT32* events, uint32_t e);
    // Whether the musician belongs to a band style that is an ending.
    bool plays_ending(const MUSICIAN_STYLE* musician) const;
    void pick_groove_riff(MAIN_PLAY_STATE& state, MUSICIAN_STYLE* musician);
    void emit_riff_piece(uint32_t a, uint32_t b, MAIN_PLAY_STATE& state);
    void truncate_riff_stream(uint32_t from);
    void build_realign_marks(uint32_t a, uint32_t b);
    uint32_t next_realign_clock(uint32_t a);
    uint8_t random_start_note(const MUSICIAN_STYLE* musician);
    void reset_play_state();
    void reset_channels();
    void snapshot_controllers(uint8_t* out, int channel_count, const EVENT32* first, const EVENT32* last) const;

    // ---- note rendering ----
    uint8_t render_note(CEventList& out, EVENT32& e, uint32_t next_note_clock);
    uint8_t render_drum_note(CEventList& out, EVENT32& e);
    uint8_t render_voicing_arpeggio(CEventList& out, EVENT32& e);
    uint8_t render_voicing_chording(CEventList& out, EVENT32& e);
    uint8_t render_chord_based(CEventList& out, EVENT32& e);
    uint8_t render_wildcard(CEventList& out, EVENT32& e, uint32_t next_note_clock);
    uint8_t render_transition_placeholder(CEventList& out, EVENT32& e);
    uint8_t render_other_note(CEventList& out, EVENT32& e);
    uint8_t play_tonic(CEventList& out, EVENT32& e);
    int scale_step_offset(int pitch, const EVENT32& e) const;
    void choose_chord_base();
    int fit_wildcard_length(int pitch, uint32_t ms, uint8_t& direction);
    static void power_chord(uint8_t out[3], const CHORD_SPEC& chord, int fifth, int low);
    static int random_offset(int mode, int n);
    uint8_t choose_roll_note();
    uint8_t choose_crash_note();
    static bool has_crash_near(const CEventList& list, uint32_t clock, uint32_t window, const uint8_t notes[4]);
    // Whether one of the cymbal notes is struck within from .. to (the list in time order).
    static bool has_crash_between(const CEventList& list, uint32_t from, uint32_t to, const uint8_t notes[4]);
    void pick_step_pattern(uint8_t percent);
    void choose_scale_and_pattern(uint8_t cascade_percent);

    // ---- groove pass bookkeeping ----
    void revoice(CEventList& out, int fresh, int resumed);
    void start_added_notes(CEventList& out);
    uint32_t reentry_clock() const;
    void step_expression();
    void run_expression_sweep(CEventList& out);
    void add_bass_note(CEventList& out, int velocity, uint32_t duration);
    void add_melody_note(CEventList& out, int velocity, uint32_t duration);
    void add_rhythm_voicing(CEventList& out, int count, int velocity, uint32_t duration);
    void play_note(CEventList& out, int channel, int note, int velocity, uint32_t duration);
    void play_added_note(CEventList& out, int note, int velocity, uint32_t duration);
    void queue_pending_note(int channel, int note, int velocity, uint32_t start, uint32_t end);
    void emit_pending_notes(CEventList& out);
    void trim_held_notes();
    void release_held_notes(CEventList& out, uint32_t clock);
    void held_note_stats(CEventList& out, uint32_t clock, int& count, int& velocity, uint16_t& longest) const;
    bool rings_past(uint32_t end, uint32_t clock) const { return end >= clock + static_cast<uint32_t>(m_bpm / 4); }
    bool any_held_ringing(uint32_t clock) const;
    uint32_t latest_held_end() const;
    bool groove_blocked_by_chord_change(EVENT32* note, EVENT32*& skip_to);
    void start_riff_channels(CEventList& out);
    void apply_riff_controller(CEventList& out, EVENT32& e);
    void take_bender_zone_event(CEventList& out, EVENT32& e);
    void start_bender_zone(CHANNEL_STATE& ch);
    void step_bender_zone(CHANNEL_STATE& ch);
    static uint16_t bend_value(int32_t v, int32_t centre);
    uint16_t bend_from_curve(const CHANNEL_STATE& ch, const EVENT32& e) const;

    // ---- transitions ----
    enum : uint8_t { TRANSITION_CHORD = 0, TRANSITION_RIFF = 1, TRANSITION_NOTE = 2 };
    void schedule_transitions(uint32_t kinds, CEventList& list, uint32_t clock, uint32_t last_end, uint32_t floor);
    void update_next_transition_clock();
    void find_chord_transition(CEventList& list, uint32_t earliest);
    void find_riff_transition(CEventList& list, uint32_t earliest);
    void find_note_transition(CEventList& list, uint32_t from, uint32_t gap_start);
    int fit_transition(CTransitionWork& record, uint32_t target, uint32_t earliest, CEventList& list);
    RIFF* pick_transition_riff(MUSICIAN_STYLE* musician);
    void begin_transition(CEventList& work, const CTransitionWork& record, const CHANNEL_CONTEXT* q);
    void end_transition(CEventList& work, const CHANNEL_CONTEXT* q);
    void append_wildcard_note(CEventList& work, const EVENT32& e);
    // list.find_first_at_or_after, through the cursor while the pass follows that list.
    EVENT32* groove_at_or_after(CEventList& list, uint32_t clock);
    EVENT32* first_note_on_at_or_after(CEventList& list, uint32_t clock);
    static bool is_wildcard_note(const EVENT32& e);

    // ---- wildcard transition notes ----
    // A resolved or assumed note next to a run of unresolved ones.
    struct NOTE_REF {
        uint32_t clock;
        int note;
    };
    int resolve_wildcard_notes(CEventList& list);
    int resolve_wildcard_run(CEventList& list, const uint32_t* run, int length, NOTE_REF next, NOTE_REF prev);
    int choose_wildcard_note(EVENT32& e, NOTE_REF next, NOTE_REF prev, int length, int index, int& cadence);
    int five_of_one_note(int& out, int next_note, uint32_t next_clock);
    int tritonic_note(int next_note);
    const int16_t* choose_step_pattern(int remaining, const uint8_t* mask, int next, NOTE_REF prev, int cadence,
                                       int direction, int& score);
    int score_step_pattern(const int16_t* row, const uint8_t* mask, int next, NOTE_REF prev, int remaining,
                           int cadence);
    int prepare_target_scales(uint32_t clock);
    void load_cadence_weights();

    // ---- members ----
    CEventList m_output{true, EVENT_ALLOC_HEAP};
    uint16_t m_channel_count = 0;
    uint8_t m_identity_note_map[128];
    MAIN_PLAY_STATE m_play_state{};
    CHANNEL_STATE m_channels[16]{};
    CCompEventList m_riff_stream;
    CCompEventList m_realign_marks;
    CEventList m_transition_output{true, EVENT_ALLOC_HEAP};
    CEventCursor m_groove_cursor;  // over the groove while the transition pass reads it
    CBenderComposer m_bender;
    const int16_t* m_step_pattern = nullptr;
    uint32_t m_step_pattern_is_shaped = 0;
    CWeightedList m_transition_weights;
    CTransitionWork m_transition_work[3]{};
    uint32_t m_next_transition_clock = COMPOSER_NO_CLOCK;
    const int16_t* m_transition_step_pattern = nullptr;
    uint8_t m_target_root = 0;
    uint8_t m_target_triad[12] = {};
    uint8_t m_target_heptatonic[12] = {};
    uint8_t m_roll_kind = 0;
    uint8_t m_roll_kind_2 = 0;
    uint32_t m_in_transitions = 0;
    // The transition pass left m_output without placeholders or marks, and nothing since
    // has added any: finish need not look for them again.
    bool m_output_clean = false;
    uint32_t m_auto_chord_until = 0;

private:
    uint8_t drum_map(int note) const { return m_drum_note_map ? m_drum_note_map[note & 127] : static_cast<uint8_t>(note & 127); }
    uint8_t fixed_drum_note(uint8_t number, uint8_t general_midi) const;
    int voicing_pitch(int voice, const EVENT32& e) const;
    void fit_for_voicing_note(const EVENT32& e, int requested);
    uint32_t riff_piece_start() const { return m_play_state.riff_origin_song; }
};
