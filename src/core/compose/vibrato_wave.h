#pragma once
// The sine of a vibrato at a clock of its period: sin(2 pi elapsed / period + pi) for a
// vibrato about the pitch, + 1.5 pi for one above it. A song's vibratos swing through a
// few period lengths clock by clock, so the samples are kept once worked out.
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

class CVibratoWave {
public:
    // The calling thread's samples, shared by its composers (see CTempoScale).
    static CVibratoWave& of_this_thread() {
        thread_local CVibratoWave wave;
        return wave;
    }

    static double sine(double elapsed, uint32_t period, bool centred) {
        const double phase = elapsed / (period ? period : 1u) * 2.0 * std::numbers::pi;
        return std::sin(phase + (centred ? std::numbers::pi : 1.5 * std::numbers::pi));
    }
    // sine(elapsed, period, centred), kept.
    double sample(uint32_t elapsed, uint32_t period, bool centred) {
        if (elapsed >= SAMPLES) return sine(elapsed, period, centred);
        ROW* row = row_of(period);
        if (!row) return sine(elapsed, period, centred);
        double& s = row->samples[centred ? elapsed : SAMPLES + elapsed];
        if (std::isnan(s)) s = sine(elapsed, period, centred);
        return s;
    }

private:
    static constexpr uint32_t SAMPLES = 256;
    static constexpr std::size_t ROWS = 32;
    struct ROW {
        uint32_t period;
        std::array<double, 2 * SAMPLES> samples;
    };
    ROW* row_of(uint32_t period) {
        if (m_last < m_rows.size() && m_rows[m_last].period == period) return &m_rows[m_last];
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].period == period) return &m_rows[m_last = i];
        if (m_rows.size() == ROWS) return nullptr;
        ROW& row = m_rows.emplace_back();
        row.period = period;
        row.samples.fill(std::nan(""));
        m_last = m_rows.size() - 1;
        return &row;
    }
    std::vector<ROW> m_rows;
    std::size_t m_last = 0;
};
