#pragma once
// The song's time signature map: divides the clock axis into measures and beats and
// converts between clocks and measure:beat:tick positions.
#include "core/model/CEventList.h"

#include <string>

class CTimeSigEventList : public CEventList {
public:
    CTimeSigEventList();

    // Signatures with a numerator of 0 or a denominator other than 1-32 (powers of
    // two) are dropped here, whatever operation brought them in.
    void fix_end_of_track() override;

    static bool is_valid_time_sig(int numerator, int denominator);
    // numerator x 480 / denominator
    static uint32_t measure_length(const EVENT32& ts);
    // 480 / denominator
    static uint32_t beat_length(const EVENT32& ts);

    void set_hold(bool hold) { m_hold = hold ? 1 : 0; }
    bool hold() const { return m_hold != 0; }
    void set_colon_separator(bool colons) { m_colons = colons ? 1 : 0; }

    void ensure_start_time_sig();
    EVENT32* first_at_or_after(uint32_t clock);
    // Null when the signature is not valid.
    EVENT32* insert_time_sig(const EVENT32& ev);
    EVENT32* append_time_sig(uint32_t clock, int numerator, int denominator);
    void update_measure_numbers();

    // 0-based unless one_based (measure and beat + 1). beat and tick may be null.
    void clocks_to_mbt(uint32_t clock, int& measure, int* beat, int* tick, bool one_based);
    int measure_at(uint32_t clock);
    uint32_t measure_to_clocks(int measure);
    uint32_t measure_start_at(uint32_t clock);
    void measure_bounds(uint32_t clock, uint32_t& start, uint32_t& next_start);
    bool is_in_measure_of(uint32_t clock, uint32_t reference);
    uint32_t mbt_to_clocks(int measure, int beat, int tick);
    std::string clocks_to_text(uint32_t clock);
    std::string format_mbt(int measure, int beat, int tick) const;
    void parse_mbt(const std::string& text, int& measure, int& beat, int& tick);
    uint32_t text_to_clocks(const std::string& text);
    void strip_redundant();

    // The signature in effect at a clock (null when none is so early in a held map).
    EVENT32* time_sig_at(uint32_t clock);

protected:
    int32_t m_hold = 1;
    int32_t m_colons = 0;
    int32_t m_guard = 0;
};
