/*
 * Turns mouse input into value changes. A press finds the strip, then the element under the
 * pointer, and acts by the element's kind; moves drag a captured knob or fader, and the release
 * reports the result and lets go of the mouse. A held spinner steps through repeat_due, which must
 * be called with the same clock as the presses. The captured element, the drag state and the
 * repeat fields carry a gesture from one call to the next.
 */
#include "core/mixingboard/CMixingBoard.h"

#include "core/mixingboard/CBoardElement.h"
#include "core/mixingboard/CBoardElementGroup.h"
#include "core/mixingboard/board_kinds.h"

namespace {

// The platform's point-in-rectangle: right and bottom lie outside.
bool holds(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool inside_x(const CBoardElement& e, int x) { return x >= e.m_board_rect.left && x <= e.m_board_rect.right; }

}  // namespace

CMixingBoard::CMixingBoard() = default;
CMixingBoard::~CMixingBoard() = default;

// The index is taken before the push, so it equals the strip's position, the number that link
// codes use. A strip left at size 0 has its right and bottom before its origin, so the mouse
// cannot hit it.
CBoardElementGroup* CMixingBoard::add_group(int origin_x, int origin_y, int width, int height) {
    POINT origin{origin_x, origin_y};
    m_groups.push_back(std::make_unique<CBoardElementGroup>(this, group_count(), origin, width, height));
    return m_groups.back().get();
}

CBoardElementGroup* CMixingBoard::get_group(int index) const {
    if (index < 0 || index >= group_count()) return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

void CMixingBoard::draw_element(CBoardElement&) {}

CBoardElementGroup* CMixingBoard::group_at(POINT p) const {
    for (const auto& g : m_groups)
        if (holds(g->rect(), p)) return g.get();
    return nullptr;
}

CBoardElement* CMixingBoard::element_in_group_at(const CBoardElementGroup& group, POINT p) const {
    for (int i = 0; i < group.element_count(); ++i)
        if (holds(group.get_element(i)->m_board_rect, p)) return group.get_element(i);
    return nullptr;
}

// Only the first strip containing the point is searched, so an element reaching beyond its strip's
// area cannot be hit out there.
CBoardElement* CMixingBoard::element_at(POINT p) const {
    const CBoardElementGroup* g = group_at(p);
    return g ? element_in_group_at(*g, p) : nullptr;
}

void CMixingBoard::press(CBoardElement& e, POINT p, bool right_button, std::uint32_t now) {
    m_captured = &e;
    m_press_point = p;
    // The right button acts on spinners alone; other kinds become 0 and reach the default case,
    // which drops the captured element.
    switch (right_button ? (e.m_kind == BOARD_KIND_SPINNER ? e.m_kind : 0) : e.m_kind) {
        case BOARD_KIND_KNOB:
            e.set_value(knob_value_at(e, p.x, p.y), true, true);
            m_drag_state = 2;
            break;
        case BOARD_KIND_FADER: {
            auto* b = board_block<BOARD_FADER_BLOCK>(e, BOARD_KIND_FADER);
            if (!b) break;
            m_drag_state = 1;
            b->value_at_press = e.m_value;
            b->thumb_rect = fader_thumb_rect(e);
            const int thumb_left = e.m_board_rect.left + b->thumb_rect.left;
            const int thumb_top = e.m_board_rect.top + b->thumb_rect.top;
            if (p.x >= thumb_left && p.x <= thumb_left + b->thumb_width - 1 && p.y >= thumb_top &&
                p.y <= thumb_top + b->thumb_height - 1) {
                b->grab_offset = thumb_top + b->grab_line - p.y;
            } else {
                b->grab_offset = 0;
                e.set_value(fader_value_at(e, p.y), true, true);
            }
            break;
        }
        case BOARD_KIND_LABEL:
            e.notify_changed(true);
            break;
        case BOARD_KIND_SPINNER: {
            end_repeat();
            CBoardElement* target = e.m_links.empty() ? nullptr : e.find_linked(e.m_links.front());
            if (!target) break;
            const int step = spinner_step(e, right_button, p.y);
            // The spinner changes the element of its first link, not itself; the clamp in
            // set_value stops the steps at that element's limits.
            target->set_value(target->m_value + step, true, true);
            m_repeat_spinner = &e;
            m_repeat_target = target;
            m_repeat_step = step;
            m_repeat_deadline = now + SPINNER_FIRST_REPEAT_MS;
            schedule_repeat(m_repeat_deadline);
            break;
        }
        default:
            m_captured = nullptr;
            break;
    }
}

void CMixingBoard::left_down(POINT p, std::uint32_t now) {
    if (m_right_down) return;
    capture_mouse();
    m_left_down = true;
    if (CBoardElement* e = element_at(p)) press(*e, p, false, now);
}

void CMixingBoard::right_down(POINT p, std::uint32_t now) {
    if (m_left_down) return;
    capture_mouse();
    m_right_down = true;
    if (CBoardElement* e = element_at(p)) press(*e, p, true, now);
}

void CMixingBoard::left_up(POINT) {
    if (!m_left_down) return;   // its press was ignored
    m_left_down = false;
    if (CBoardElement* e = m_captured) {
        if ((e->m_kind == BOARD_KIND_KNOB || e->m_kind == BOARD_KIND_FADER) && m_drag_state != 0) {
            // A fader pressed on its thumb and not moved changed nothing.
            if (e->m_kind == BOARD_KIND_KNOB || m_drag_state == 2) e->notify_changed(true);
            m_drag_state = 0;
        }
    }
    end_repeat();
    m_captured = nullptr;
    release_mouse();
}

void CMixingBoard::right_up(POINT) {
    if (!m_right_down) return;
    m_right_down = false;
    end_repeat();
    m_captured = nullptr;
    release_mouse();
}

void CMixingBoard::mouse_move(POINT p) {
    CBoardElement* e = m_captured;
    if (!e || m_drag_state == 0) return;
    if (e->m_kind == BOARD_KIND_KNOB) {
        // Moves do not force a notice; the forced one waits for left_up.
        e->set_value(knob_value_at(*e, p.x, p.y), false, true);
    } else if (e->m_kind == BOARD_KIND_FADER) {
        auto* b = board_block<BOARD_FADER_BLOCK>(*e, BOARD_KIND_FADER);
        if (!b) return;
        // The pointer where the thumb was pressed: a held press moves nothing (the thumb's
        // place rounds the value, and read back it could differ by one).
        if (m_drag_state == 1 && p.x == m_press_point.x && p.y == m_press_point.y) return;
        m_drag_state = 2;
        if (inside_x(*e, p.x)) e->set_value(fader_value_at(*e, p.y + b->grab_offset), false, true);
        else e->set_value(b->value_at_press, false, true);   // off to the side: as before the press
    }
}

std::uint32_t CMixingBoard::repeat_due(std::uint32_t now) {
    if (!m_repeat_target) return 0;
    // The signed difference survives the clock's wrap: deadline 0xFFFFFFF0 and now 0x10 differ by
    // 32, so the step is due.
    if (static_cast<std::int32_t>(now - m_repeat_deadline) >= 0) {
        m_repeat_target->set_value(m_repeat_target->m_value + m_repeat_step, false, true);
        // Counted from now, so a late call makes one step instead of catching up on the missed
        // ones.
        m_repeat_deadline = now + SPINNER_REPEAT_MS;
    }
    return m_repeat_deadline;
}

void CMixingBoard::end_repeat() {
    if (!m_repeat_spinner) return;
    CBoardElement* spinner = m_repeat_spinner;
    // Both pointers are cleared before the notice, so repeating() is already false when it goes
    // out. The spinner's forced notice closes the hold, as the repeated steps were unforced.
    m_repeat_spinner = nullptr;
    m_repeat_target = nullptr;
    spinner->notify_changed(true);
}
