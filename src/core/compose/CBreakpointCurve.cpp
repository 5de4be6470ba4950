/*
 * Keeps a curve's points in the order they were added and interpolates between neighbours. Nothing
 * sorts them, so callers must add them with rising x for span and value_at to make sense.
 */
#include "core/compose/CBreakpointCurve.h"

int CBreakpointCurve::add_point(uint32_t x, uint32_t y) {
    if (m_count >= MAX_POINTS) return 0;
    m_points[m_count++] = {x, y};
    return 1;
}

uint32_t CBreakpointCurve::span() const {
    if (m_count < 2) return 0;
    return m_points[m_count - 1].x - m_points[0].x;
}

void CBreakpointCurve::scale_into(CBreakpointCurve& target, uint32_t x_pct, uint32_t y_pct, uint32_t x_offset,
                                  uint32_t y_offset) const {
    for (uint32_t i = 0; i < m_count; ++i)
        target.add_point(x_offset + x_pct * m_points[i].x / 100, y_offset + y_pct * m_points[i].y / 100);
}

// The segment search stops at the first right point not left of x. With points (0, 0) and (10,
// 100), x = 4 gives 40 and x = 15 extrapolates to 150.
int32_t CBreakpointCurve::value_at(uint32_t x) const {
    if (m_count < 2) return 0;
    uint32_t end = 1;  // index of the segment's right point
    if (x < m_points[0].x) {
        end = 1;
    } else if (x > m_points[m_count - 1].x) {
        end = m_count - 1;
    } else {
        while (end < m_count - 1 && m_points[end].x < x) ++end;
    }
    const POINT& a = m_points[end - 1];
    const POINT& b = m_points[end];
    // Two points on the same x would otherwise divide by zero.
    if (a.x == b.x) return static_cast<int32_t>(a.y);
    // 64-bit products: far extrapolation must not overflow; the result is taken as 32 bits.
    const int64_t x0 = static_cast<int32_t>(a.x), x1 = static_cast<int32_t>(b.x);
    const int64_t y0 = static_cast<int32_t>(a.y), y1 = static_cast<int32_t>(b.y);
    const int64_t v = y0 + (y1 - y0) * (static_cast<int32_t>(x) - x0) / (x1 - x0);
    return static_cast<int32_t>(v);
}
