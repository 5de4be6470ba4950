#pragma once
// A piecewise-linear curve of up to 100 points held inline, in the order they were
// added: the bend shapes and expression envelopes of the articulation pass.
#include <cstdint>

class CBreakpointCurve {
public:
    static constexpr uint32_t MAX_POINTS = 100;

    struct POINT {
        uint32_t x;
        uint32_t y;
    };

    void clear() { m_count = 0; }
    // 0 (and nothing added) when the curve already holds MAX_POINTS points.
    int add_point(uint32_t x, uint32_t y);
    uint32_t get_count() const { return m_count; }
    const POINT& point(uint32_t i) const { return m_points[i]; }
    // Last x minus first x; 0 with fewer than two points.
    uint32_t span() const;
    // Appends every point to target as (x_offset + x_pct * x / 100, y_offset + y_pct * y / 100).
    void scale_into(CBreakpointCurve& target, uint32_t x_pct, uint32_t y_pct, uint32_t x_offset,
                    uint32_t y_offset) const;
    // Linear interpolation, extrapolated from the first or last segment outside the
    // points; 0 with fewer than two points.
    int32_t value_at(uint32_t x) const;

private:
    uint32_t m_count = 0;
    POINT m_points[MAX_POINTS] = {};
};
