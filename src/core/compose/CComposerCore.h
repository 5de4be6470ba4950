#pragma once
// The base of every composer: the parameter block the caller fills (song, range and
// the event lists to follow), its validation, and the lookups that track, as the clock
// moves on, the tempo, key, chord (with its scale and masks), band style, musician and
// riff in force. Composers report failure by returning 0 with a code and a text.
#include "core/compose/CWeightedList.h"
#include "core/compose/chord_scales.h"
#include "core/compose/tempo_scale.h"
#include "core/model/event32.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cstdint>
#include <string>

class CSong;
class CCompEventList;
class CTempoEventList;
class CTimeSigEventList;
class CKeySigEventList;
class CChordEventList;
struct MAIN_PLAY_STATE;

// Failure codes of the composers.
enum : uint16_t {
    COMPOSER_ERR_NULL_SONG = 101,
    COMPOSER_ERR_FROM_CLOCKS = 102,
    COMPOSER_ERR_THRU_CLOCKS = 103,
    COMPOSER_ERR_NO_BAND_STYLE_EVENT = 104,
    COMPOSER_ERR_BAND_STYLE_ID = 105,
    COMPOSER_ERR_NO_MUSICIAN_EVENT = 106,
    COMPOSER_ERR_MUSICIAN_NOT_FOUND = 107,
    COMPOSER_ERR_RIFF_NOT_FOUND = 108,
    COMPOSER_ERR_NO_CHORDS = 109,
    COMPOSER_ERR_NO_TEMPO_EVENT = 110,
    COMPOSER_ERR_RIFF_STATISTICS = 111,
    COMPOSER_ERR_TOO_MANY_NOTES = 1000,
};
// compose() result when a memory or file exception was caught.
inline constexpr int COMPOSER_EXCEPTION_RESULT = 100;

// Bits of m_changes.
enum : uint32_t {
    CHANGED_BAND_STYLE = 0x01,
    CHANGED_MUSICIAN = 0x02,
    CHANGED_TEMPO = 0x04,
    CHANGED_CHORD = 0x08,
    CHANGED_KEY = 0x10,
};

inline constexpr uint32_t COMPOSER_NO_CLOCK = 0xFFFFFFFFu;

class CEventList;
// Lets a pass's output list grow in steps of about its input's size.
void size_output_like(CEventList& out, uint32_t input_count);

class CComposerCore {
public:
    CComposerCore();
    ~CComposerCore();
    CComposerCore(const CComposerCore&) = delete;
    CComposerCore& operator=(const CComposerCore&) = delete;

    // ---- parameter block (filled by the caller; copy_settings copies it) ----
    CSong* m_song = nullptr;
    uint32_t m_from = COMPOSER_NO_CLOCK;
    uint32_t m_thru = COMPOSER_NO_CLOCK;  // inclusive
    uint32_t m_alignment_clocks = 960;
    CCompEventList* m_band_style_list = nullptr;  // may be null
    CCompEventList* m_musician_list = nullptr;
    CTempoEventList* m_tempo_list = nullptr;
    CTimeSigEventList* m_time_sig_list = nullptr;
    CKeySigEventList* m_key_sig_list = nullptr;
    CChordEventList* m_chord_list = nullptr;
    const uint8_t* m_drum_note_map = nullptr;  // 128 entries; null: identity
    uint32_t fit_to_key = 0;
    uint32_t major_to_dominant = 0;
    uint32_t minor6_to_major6 = 0;

    // ---- operations ----
    int prepare();
    static void copy_settings(CComposerCore& to, const CComposerCore& from);
    int start_lookups();
    // Takes the changes due at m_clock into m_changes; 0 on a failed lookup.
    int advance_lookups() {
        if (m_clock < next_lookup_clock()) {
            m_changes = 0;
            return 1;
        }
        return take_lookup_changes();
    }
    // The next clock at which advance_lookups finds a change; COMPOSER_NO_CLOCK when none.
    uint32_t next_lookup_clock() const { return m_next_lookup_clock; }
    int rewind_lookups(uint32_t clock);
    void take_next_chord();
    int set_band_style(EVENT32* ev);
    int set_musician(EVENT32* ev);
    void set_tempo(EVENT32* ev);
    void set_key(EVENT32* ev);
    void set_chord(EVENT32* ev);
    void rebuild_scales();
    int band_style_at(BAND_STYLE** out, uint32_t clock);
    int set_current_riff(uint32_t id);
    void fill_scale_type_weights();
    void set_scale_type(uint16_t type);
    const uint8_t* mask_of_scale_type(uint16_t type) const;
    void choose_transition_mask(int16_t& interval, const uint8_t*& mask, uint8_t kind, uint8_t flag,
                                uint32_t length) const;
    static uint16_t pick_from_pool(const STYLE_POOL_ENTRY* pool, uint16_t count);
    static int choose_weighted_index(const uint8_t* weights, int n) { return ::choose_weighted_index(weights, n); }
    static int choose_weighted_index(const int32_t* weights, int n) { return ::choose_weighted_index(weights, n); }

    // Sets the code and the text; returns 0 so failures read `return fail(...)`.
    int fail(uint16_t code, const std::string& text);
    int fail_f(uint16_t code, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    void clear_error() {
        m_error_code = 0;
        m_error_text.clear();
    }
    uint16_t error_code() const { return m_error_code; }
    const std::string& error_text() const { return m_error_text; }

    // The chord's chord-tone flags (7 bytes, degrees 1-7) and its chord-tone mask.
    const uint8_t* chord_tones() const { return m_chord_tone_flags; }
    const uint8_t* chord_tone_mask() const { return m_chord_tone_mask; }
    const uint8_t* chord_tone_ninth_mask() const { return m_chord_tone_ninth_mask; }

    // ---- working state ----
    uint16_t m_error_code = 0;
    std::string m_error_text;
    ISR_SONG* m_isr_song = nullptr;
    uint32_t m_changes = 0;

    EVENT32* m_band_style_event = nullptr;
    EVENT32* m_next_band_style_event = nullptr;
    uint32_t m_next_band_style_clock = COMPOSER_NO_CLOCK;
    EVENT32* m_musician_event = nullptr;
    EVENT32* m_next_musician_event = nullptr;
    uint32_t m_next_musician_clock = COMPOSER_NO_CLOCK;
    EVENT32* m_chord_event = nullptr;
    EVENT32* m_next_chord_event = nullptr;
    uint32_t m_next_chord_clock = COMPOSER_NO_CLOCK;
    EVENT32* m_tempo_event = nullptr;
    EVENT32* m_next_tempo_event = nullptr;
    uint32_t m_next_tempo_clock = COMPOSER_NO_CLOCK;
    EVENT32* m_key_event = nullptr;
    EVENT32* m_next_key_event = nullptr;
    uint32_t m_next_key_clock = COMPOSER_NO_CLOCK;
    uint32_t m_next_lookup_clock = COMPOSER_NO_CLOCK;  // the earliest of the five above

    MAIN_PLAY_STATE* m_play_state_ptr = nullptr;
    BAND_STYLE* m_band_style = nullptr;
    MUSICIAN_STYLE* m_musician = nullptr;
    uint32_t m_musician_clock = 0;
    RIFF* m_riff = nullptr;

    uint32_t m_clock = 0;
    uint16_t m_bpm = 120;
    int32_t m_quarter_window = 30;  // reset at each groove pass
    int32_t m_double_bpm = 240;
    int32_t m_bpm_window = 120;
    int32_t m_half_bpm = 60;
    int32_t m_quarter_bpm = 30;

    CHORD_SPEC m_chord{0, 0, 0};
    uint32_t m_chord_clock = 0;
    const CHORD_TYPE_INFO* m_chord_row = nullptr;
    uint8_t m_chord_class = 0;
    uint8_t m_chord_scale[7] = {0, 2, 4, 5, 7, 9, 11};
    const uint8_t* m_chord_tone_flags = nullptr;
    const uint8_t* m_chord_tone_mask = nullptr;
    const uint8_t* m_chord_tone_ninth_mask = nullptr;

    CWeightedList m_scale_weights;
    uint16_t m_scale_type = SCALE_CHORD_TONES;
    const uint8_t* m_scale_mask = nullptr;
    uint16_t m_scale_tone_count = 0;

    RIFF m_default_riff{};
    // The last riff set_current_riff found, by its id; forgotten by prepare, as the style
    // tree may have changed between passes.
    RIFF* m_found_riff = nullptr;
    uint32_t m_found_riff_id = 0;
    uint8_t m_chromatic_mask[12];
    uint8_t m_derived_masks[9][12];  // scale types 2-10

    uint8_t m_key_tonic = 0;
    uint8_t m_key_mode = 0;
    const uint8_t* m_key_mode_row = nullptr;

    // Milliseconds and clocks at the tempo in force, for the lengths weighed at every note.
    CTempoScale& m_scale = CTempoScale::of_this_thread();

protected:
    void init_default_riff();
    // True when `plays(musician)` holds for the musician found at the pass's start or
    // any that takes over through its end, or one of them is not found.
    bool any_musician_in_range(bool (*plays)(const MUSICIAN_STYLE&)) const;

private:
    // The scales of the last few chords: a song goes back and forth between a handful,
    // and building a chord's scales is a good share of a pass.
    struct SCALES {
        CHORD_SPEC chord;
        uint8_t key_tonic, key_mode, options, chord_class;
        const uint8_t* chord_tones;
        uint8_t chord_scale[7];
        uint8_t derived_masks[9][12];
    };
    static constexpr int SCALES_KEPT = 8;
    SCALES m_scales[SCALES_KEPT];
    int m_scales_count = 0;
    int m_scales_next = 0;

private:
    int take_lookup_changes();
    // Keeps m_next_lookup_clock after one of the next clocks was set.
    void note_next_lookup() {
        m_next_lookup_clock = std::min(std::min(std::min(m_next_tempo_clock, m_next_key_clock),
                                                std::min(m_next_chord_clock, m_next_band_style_clock)),
                                       m_next_musician_clock);
    }
    void find_next_tempo();
    void find_next_key();
    void find_next_chord_after(EVENT32* ev);
    void find_next_band_style();
    void find_next_musician();
};
