#pragma once
// The mixing board's strips (element groups), hit tests and what the mouse does to
// each element kind, and its notification window. Drawing and the mouse capture are
// the window's business: draw_element, capture_mouse and release_mouse are the hooks
// a windowed board overrides. Times are milliseconds of the caller's clock.
#include "core/base/win_types.h"
#include "core/platform/platform_post.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBoardElement;
class CBoardElementGroup;

class CMixingBoard {
public:
    CMixingBoard();
    virtual ~CMixingBoard();
    CMixingBoard(const CMixingBoard&) = delete;
    CMixingBoard& operator=(const CMixingBoard&) = delete;

    CBoardElementGroup* add_group(int origin_x, int origin_y, int width = 0, int height = 0);
    CBoardElementGroup* get_group(int index) const;   // null past the end
    int group_count() const { return static_cast<int>(m_groups.size()); }

    virtual void draw_element(CBoardElement& element);

    // Hit tests in board coordinates; the last column and row of a rectangle miss.
    CBoardElementGroup* group_at(POINT p) const;
    CBoardElement* element_in_group_at(const CBoardElementGroup& group, POINT p) const;
    CBoardElement* element_at(POINT p) const;

    // The mouse, in board coordinates. A press of one button while the other is
    // held is ignored; a double click is a second press.
    void left_down(POINT p, std::uint32_t now);
    void left_up(POINT p);
    void right_down(POINT p, std::uint32_t now);
    void right_up(POINT p);
    void mouse_move(POINT p);
    // A held spinner steps again once its time has come; returns the time of the
    // next step, 0 when no spinner is held.
    std::uint32_t repeat_due(std::uint32_t now);
    bool repeating() const { return m_repeat_target != nullptr; }

    plat::WindowHandle m_notify_window = 0;
    int m_drag_state = 0;   // 0 idle, 1 a fader pressed, 2 dragging
    POINT m_press_point{};   // where the last press was
    CBoardElement* m_captured = nullptr;
    bool m_left_down = false;
    bool m_right_down = false;

protected:
    virtual void capture_mouse() {}
    virtual void release_mouse() {}
    // A spinner is held: repeat_due wants a call at (or after) the given time.
    virtual void schedule_repeat(std::uint32_t /*when*/) {}

private:
    void press(CBoardElement& e, POINT p, bool right_button, std::uint32_t now);
    void end_repeat();

    std::vector<std::unique_ptr<CBoardElementGroup>> m_groups;
    CBoardElement* m_repeat_spinner = nullptr;
    CBoardElement* m_repeat_target = nullptr;
    int m_repeat_step = 0;
    std::uint32_t m_repeat_deadline = 0;
};
