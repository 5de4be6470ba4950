#pragma once
// What the tests of the bitmap controls share: a shown frame at a fixed place for
// real mouse input, the messages a window receives, and pictures to compare with.
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCustomControl;

namespace controls3 {

// A frame shown at (40, 40) on the test display, ready for input.
class ControlFrame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A client point of a window on the screen.
    static wxPoint screen(wxWindow* window, int x, int y) { return window->ClientToScreen(wxPoint(x, y)); }
    // Moves the pointer there and lets the moves arrive.
    void move_to(const wxPoint& point);
    // Presses come at least a double-click time apart, so that none pairs with the last.
    void press(int button = wxMOUSE_BTN_LEFT);
    void double_click();
    void release(int button = wxMOUSE_BTN_LEFT);
    void click_at(const wxPoint& point, int button = wxMOUSE_BTN_LEFT);

    wxFrame* frame = nullptr;
    std::vector<int> commands;   // wxEVT_BUTTON ids the frame saw
    wxUIActionSimulator sim;

private:
    void wait_double_click_time();
    std::chrono::steady_clock::time_point m_last_press;
};

// The window messages (posted or sent) a window receives, in order.
class MessageLog {
public:
    struct ENTRY {
        std::uint32_t message;
        std::uintptr_t wparam;
        std::intptr_t lparam;
        friend bool operator==(const ENTRY&, const ENTRY&) = default;
    };
    explicit MessageLog(wxWindow* window);
    std::vector<ENTRY> entries;
};

// Runs one step at each tick (120 ms apart), as long as it lives: the way a test acts
// while a modal loop of the program runs. A step that reads what the step before did
// relies on that step's own wait for its input to arrive (gui_test::pointer_to ...).
class Script : public wxTimer {
public:
    explicit Script(std::vector<std::function<void()>> steps);
    void Notify() override;

private:
    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
};

// The control drawn into a bitmap of its client size, over a grey ground.
wxImage drawn(CCustomControl& control);
// A bitmap resource, or a picture file of the data folder's "Bitmaps/".
wxImage resource_picture(unsigned id);
wxImage data_picture(const std::string& name);
// The w × h block at (ax, ay) of a equals the one at (bx, by) of b.
bool same_block(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by, int w, int h);
wxColour pixel(const wxImage& image, int x, int y);

std::ostream& operator<<(std::ostream& out, const MessageLog::ENTRY& entry);

}  // namespace controls3
