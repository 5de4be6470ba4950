#pragma once
// Turns a recorded riff into chord-relative compiled events: every note says what it
// is against the riff's reference chord (chord voice, scale degree, interval, drum
// note, wildcard), the sustain pedal is baked into note lengths, short notes and bend
// blips are dropped, pitch bends are scaled and optionally cut into bender zones, and
// compiled channels and the riff's statistics are filled in.
#include "core/model/CEventList.h"
#include "core/model/chord_types.h"
#include "core/model/compiled_note_types.h"
#include "core/model/event32.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/style_records.h"

#include <cstdint>
#include <string>
#include <vector>

class CRiffCompiler {
public:
    static constexpr int MAX_POLYPHONY = 32;
    static constexpr int MAX_CHORD_VOICES = 20;
    static constexpr uint16_t MAX_BEND_PERCENTAGE = 60000;

    CRiffCompiler();
    ~CRiffCompiler();
    CRiffCompiler(const CRiffCompiler&) = delete;
    CRiffCompiler& operator=(const CRiffCompiler&) = delete;

    // Compiles `work` (the riff's events, loaded by the caller) in place. Returns 0, or
    // ERR_USE_ERROR_STRING with the message in error_text and g_error_text. Sets the
    // riff's compiled bit on success and clears it on failure (except when the riff has
    // no events at all). `setup` may be corrected (a zero slope length becomes 1).
    int compile_event_list(RIFF& riff, COMPILER_SETUP& setup, CEventList& work);

    // Compiles the riff's own events with its own setup; on success the riff's event
    // array is replaced by the compiled events, on failure it is left as it was.
    static int compile_riff(RIFF& riff);

    std::string error_text;

    // Alternates the choice between 0x93 and 0x95 for thirds of shifting notes; shared by
    // all compiles so that consecutive riffs keep alternating.
    static bool third_toggle;

    // Compiled pitch-bend values: 14 bits, low seven in octoff, high seven in noff.
    static int bend_value(const EVENT32& ev) { return (ev.octoff & 0x7F) | ((ev.noff & 0x7F) << 7); }
    static void set_bend_value(EVENT32& ev, int value);

    // A bend of the 12-semitone span as the note it reaches from `note`, and the signed
    // rest of the bend (compiled bend units) beyond that whole semitone.
    static int bend_to_note(int note, int bend, int& rest);

private:
    // Per-channel state of the bender zone builder.
    struct ZONE_CHANNEL {
        int bend = 8192;
        int64_t ref_index = -1;  // input index of the reference note, -1 none
        EVENT32 ref{};
        int64_t ref_end = 0;
        bool zone_active = false;
        int direction = 0;
        int motion = 0;
        int64_t zone_start = 0;
        int64_t pos_ref = -1, pos_start = -1, pos_end = -1, pos_range = -1;
        int64_t pos_last_bend = -1;
        bool has_held = false;
        EVENT32 held{};
    };
    struct SOUNDING {
        int64_t index;
        int channel;
        int64_t end;
    };

    // ---- steps of the compile (events are worked on as a vector without terminator) ----
    void prepare_events(bool already_compiled);
    int apply_sustain();
    void drop_glitch_notes();
    int assign_note_types();
    void scan_chord_degrees();
    void compile_note_group(std::size_t first, std::size_t end);
    void count_voices(std::size_t first, std::size_t end);
    void compile_non_voice_note(EVENT32& ev);
    void set_voice_offset(EVENT32& ev, int note, int target) const;
    void compile_absolute_note(EVENT32& ev) const;
    void compile_shifting_note(EVENT32& ev);
    void choose_shifting_type(EVENT32& ev, int degree);
    void remove_bender_zone_events();
    void scale_pitch_bends();
    int thin_pitch_bends();
    void filter_bend_glitches();
    void pull_bends_to_notes();
    void assign_compiled_channels(RIFF& riff);
    static void mark_slash_bass_notes(EVENT32* events, uint32_t count, const RIFF& riff);
    int fail(const std::string& text);

public:
    // A chord-based fixup note of the event's own pitch (data1). `zone_event` leaves out
    // the sixth/seventh alternatives, which apply to notes only.
    void compile_fixup_note(EVENT32& ev, bool zone_event) const;

private:
    // ---- bender zones (CRiffCompiler_zones.cpp) ----
    void create_bender_zone_events();
    void compile_bender_percentages();
    void remove_pitch_range_events();
    void compile_zone_note(EVENT32& z, const EVENT32& ref, int bend) const;
    void open_zone(int channel, int64_t clock, int start_value, int64_t input_index);
    void close_zone(int channel, int value, int64_t closing_clock, bool note_or_list_ends);
    void set_zone_range(EVENT32& range, int b, EVENT32& ref) const;
    int motion_class(int channel, int value, int64_t t, int64_t zone_start, int64_t limit,
                     int64_t next_from) const;
    int64_t next_compiled_bend(int channel, int64_t from) const;
    int64_t next_compiled_note_or_bend(int channel, int64_t from) const;
    int bend_in_effect(int channel, int64_t clock) const;
    void add_bend(int channel, const EVENT32& bend);

    int pc(int note) const { return (note - m_ref_root + 12 * 11) % 12; }
    int octave_of(int note) const { return note < m_ref_root ? 0 : ((note - m_ref_root) / 12) * 12; }
    bool in_scale(int note) const { return m_scale_mask[pc(note)] != 0; }

    COMPILER_SETUP* m_setup = nullptr;
    RIFF* m_riff = nullptr;
    uint8_t m_bend_mode = 2;
    float m_slope_threshold = 0;
    uint8_t m_note_type = 0;
    uint8_t m_ref_root = 0;
    const CHORD_TYPE_INFO* m_ref_chord = nullptr;
    uint8_t m_scale_mask[12] = {};
    uint8_t m_voice_flags[128] = {};
    uint8_t m_voice_index[128] = {};
    uint8_t m_voice_count = 0;
    int m_has_fourth = 0, m_has_sixth = 0, m_has_seventh = 0, m_has_ninth = 0;

    std::vector<EVENT32> m_ev;   // the work events, End Of Track excluded
    std::vector<EVENT32> m_out;  // output of the bender zone builder
    ZONE_CHANNEL m_zone[16];
};
