#include "controls3_support.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"
#include "gui/controls/CCustomControl.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/dcmemory.h>

#include <ostream>

namespace controls3 {

void ControlFrame::SetUp() {
    frame = new wxFrame(nullptr, wxID_ANY, "Controls", wxPoint(40, 40), wxSize(560, 360));
    frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { commands.push_back(e.GetId()); });
    // Controls stay where and as large as a test makes them: without a layout of its own a
    // frame fits its only child to its client area at each size event, and the window
    // manager's can come after the control was made, on a busy machine.
    frame->SetAutoLayout(true);
    frame->Show();
    // Above every other window, so that the pointer moved over a control reaches it.
    ASSERT_TRUE(gui_test::activate(frame));
    gui_test::display_caught_up();
}

void ControlFrame::TearDown() {
    frame->Destroy();
    gui_test::display_caught_up();
}

void ControlFrame::move_to(const wxPoint& point) { gui_test::pointer_to(point); }

// Counted from when the last press had arrived: the display stamped it before then.
void ControlFrame::wait_double_click_time() {
    const auto since = std::chrono::steady_clock::now() - m_last_press;
    const int left = 450 - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    if (left > 0) gui_test::pump_events(left);
}

void ControlFrame::press(int button) {
    wait_double_click_time();
    EXPECT_TRUE(gui_test::mouse_button(button, true)) << "the press reached no window";
    m_last_press = std::chrono::steady_clock::now();
}

void ControlFrame::double_click() {
    wait_double_click_time();
    EXPECT_TRUE(gui_test::mouse_double_click()) << "the double click reached no window";
    m_last_press = std::chrono::steady_clock::now();
}

void ControlFrame::release(int button) { gui_test::mouse_button(button, false); }

void ControlFrame::click_at(const wxPoint& point, int button) {
    move_to(point);
    press(button);
    release(button);
}

MessageLog::MessageLog(wxWindow* window) {
    window->Bind(EVT_ENGINE_MESSAGE, [this](CEngineMessageEvent& e) {
        entries.push_back(ENTRY{e.message(), e.wparam(), e.lparam()});
    });
}

Script::Script(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) { Start(120); }

void Script::Notify() {
    if (m_next < m_steps.size()) m_steps[m_next++]();
    else Stop();
}

wxImage drawn(CCustomControl& control) {
    wxBitmap bitmap(control.GetClientSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(90, 90, 90)));
        dc.Clear();
        control.draw(dc);
    }
    return bitmap.ConvertToImage();
}

wxImage resource_picture(unsigned id) {
    const auto bitmap = CResourceManager::load_resource_file(id);
    return bitmap ? bitmap->ConvertToImage() : wxImage();
}

wxImage data_picture(const std::string& name) {
    wxBitmap bitmap;
    load_bitmap_file(bitmap, name, nullptr, nullptr, true);
    return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

bool same_block(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixel(a, ax + x, ay + y) != pixel(b, bx + x, by + y)) return false;
    return true;
}

wxColour pixel(const wxImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return wxNullColour;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::ostream& operator<<(std::ostream& out, const MessageLog::ENTRY& e) {
    return out << "(" << e.message << ", " << e.wparam << ", " << e.lparam << ")";
}

}  // namespace controls3
