#pragma once
// The piano roll's measure table: one entry per measure from measure 0 with its
// signature and the clock where it ends. Past the last entry measures go on with the
// last entry's length, so the window can scroll and draw beyond the song's end.
#include <cstdint>
#include <string>
#include <vector>

class CSong;
class CTimeSigEventList;

struct PIANO_ROLL_MEASURE {
    std::uint8_t numerator = 4;
    std::uint8_t denominator = 4;
    std::uint32_t end = 480;
};

class CPianoRollMeasures {
public:
    CPianoRollMeasures() { reset(4, 4); }

    // One entry of the signature ending at one measure length (a denominator outside
    // 1..32 counts as 4, so a damaged style cannot divide by zero).
    void reset(int numerator, int denominator);
    void clear() { m_entries.clear(); }
    void add(int numerator, int denominator, std::uint32_t end);
    // From the song's time signatures up to its end plus `padding` measures.
    void rebuild(CSong& song, int padding);

    std::size_t count() const { return m_entries.size(); }
    static std::uint32_t measure_length(int numerator, int denominator);
    int measure_at(std::uint32_t clock);
    std::uint32_t measure_start(int index);
    const PIANO_ROLL_MEASURE& entry(int index);
    const PIANO_ROLL_MEASURE& entry_at(std::uint32_t clock);
    // Length of the measure after the table.
    std::uint32_t last_length();
    void clocks_to_mbt(std::uint32_t clock, int& measure, int& beat, int& tick);
    static std::string format_mbt(int measure, int beat, int tick, bool colons);

private:
    void ensure_entry();
    std::vector<PIANO_ROLL_MEASURE> m_entries;
};
