#include "placement_check.h"

#include "gui/base/CHelpSystem.h"
#include "gui/base/window_placement.h"
#include "gui/controls/shared_dialogs.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cctype>

namespace placement_test {

namespace {

// Pixels the centring may miss by: rounding, and a window manager's frame (openbox's is
// 1 px at the sides and 12 px above) that it puts on after the window was placed.
constexpr int TOLERANCE = 16;
constexpr int SHOWN_MS = 5000;   // a window shows, settles or closes within this

// The desktop's message box runs GTK's own loop and has a widget only while it runs.
bool native_box(const wxTopLevelWindow* window) { return dynamic_cast<const wxMessageDialog*>(window) != nullptr; }

bool mapped(const wxTopLevelWindow* window) {
    static const auto is_mapped = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    return is_mapped && window->GetHandle() && is_mapped(window->GetHandle());
}

// Shown on the screen; the desktop's own dialogs (the message box, the folder chooser)
// are shown by GTK, not wx.
bool up(const wxTopLevelWindow* window) { return !window->IsBeingDeleted() && mapped(window); }

// The desktop's own dialogs (its message box, its folder chooser) are no top-level
// windows of wx's list: they are known by their runs, from the start of their modal loop
// to its end, as every modal dialog is.
class RunningBoxes : public wxModalDialogHook {
public:
    RunningBoxes() { Register(); }
    std::vector<wxTopLevelWindow*> boxes;

protected:
    int Enter(wxDialog* dialog) override {
        boxes.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { std::erase(boxes, dialog); }
};

// Every top-level window there is, up or not, each once.
std::vector<wxTopLevelWindow*> all_windows(const RunningBoxes& running) {
    std::vector<wxTopLevelWindow*> found = running.boxes;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(w); top && std::find(found.begin(), found.end(), top) == found.end())
            found.push_back(top);
    return found;
}

std::set<wxTopLevelWindow*> windows_up(const RunningBoxes& running) {
    std::set<wxTopLevelWindow*> found;
    for (wxTopLevelWindow* w : all_windows(running))
        if (up(w)) found.insert(w);
    return found;
}

bool is_help_viewer(const wxTopLevelWindow* window) {
    wxWindow* page = g_help_system.html_window();
    return page && wxGetTopLevelParent(page) == window;
}

// The window's frame once it lies where the program put it, framed.
PLACE_RECT settled_frame(wxTopLevelWindow* window) {
    gui_test::pump_until([&] { return window_placed(window); }, SHOWN_MS);
    gui_test::display_caught_up();
    return frame_rect(window);
}

std::string text(const PLACE_RECT& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// What is wrong with where the frame lies, or empty.
std::string placement_fault(const PLACE_RECT& frame, const PLACE_RECT& owner, const PLACE_RECT& work) {
    if (frame.x < work.x || frame.y < work.y || frame.x + frame.width > work.x + work.width ||
        frame.y + frame.height > work.y + work.height)
        return "not wholly on the screen's work area " + text(work);
    // Centred over the owner, or as near as the work area lets it be.
    const int x = std::clamp(owner.x + (owner.width - frame.width) / 2, work.x, work.x + work.width - frame.width);
    const int y = std::clamp(owner.y + (owner.height - frame.height) / 2, work.y, work.y + work.height - frame.height);
    if (std::abs(frame.x - x) > TOLERANCE || std::abs(frame.y - y) > TOLERANCE)
        return "not centred over its owner: at " + std::to_string(frame.x) + "," + std::to_string(frame.y) + ", not " +
               std::to_string(x) + "," + std::to_string(y);
    return {};
}

wxWindow* help_button(wxDialog* dialog) {
    wxWindow* help = dialog->FindWindow(HELP_BUTTON_ID);
    if (!help) help = dialog->FindWindow(wxID_HELP);
    return help && help->IsShownOnScreen() && help->IsEnabled() ? help : nullptr;
}

// Closes the window as its Cancel or close box would. The desktop's message box ends
// once its loop, which runs this, has its turn again.
void close(wxTopLevelWindow* window) {
    if (native_box(window)) {
        static const auto respond = reinterpret_cast<void (*)(void*, int)>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        constexpr int GTK_RESPONSE_DELETE_EVENT = -4;
        if (respond) respond(window->GetHandle(), GTK_RESPONSE_DELETE_EVENT);
        return;
    }
    if (is_help_viewer(window)) {
        g_help_system.close_all();
    } else if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) {
        dialog->EndModal(wxID_CANCEL);
    } else {
        window->Close();
    }
    gui_test::pump_until([&] { return !up(window); }, SHOWN_MS);
}

// Runs its work every moment until stopped, in whichever event loop runs.
class Watch : public wxTimer {
public:
    explicit Watch(std::function<void()> work) : m_work(std::move(work)) { Start(POLL_MS); }
    void Notify() override { m_work(); }

private:
    static constexpr int POLL_MS = 50;
    std::function<void()> m_work;
};

const RunningBoxes& running_boxes() {
    static const RunningBoxes& running = *new RunningBoxes;   // from the first walk to the end of the run
    return running;
}

void check(WALK& walk, const std::string& what, wxTopLevelWindow* window, wxTopLevelWindow* owner);

// Checks every window that comes up while it lives, against `owner`, as `what`; each
// once. A window that holds the event loop (a modal dialog) is checked in that loop.
class NewWindows : public Watch {
public:
    NewWindows(WALK& walk, std::string what, wxTopLevelWindow* owner)
        : Watch([this] { look(); }), m_walk(walk), m_what(std::move(what)), m_owner(owner),
          m_before(windows_up(running_boxes())) {}
    bool any() const { return !m_seen.empty(); }

private:
    void look() {
        for (wxTopLevelWindow* w : all_windows(running_boxes())) {
            if (m_before.count(w) || m_seen.count(w) || !up(w)) continue;
            m_seen.insert(w);
            check(m_walk, m_what, w, m_owner);
            return;   // the lists may have changed meanwhile
        }
    }
    WALK& m_walk;
    const std::string m_what;
    wxTopLevelWindow* const m_owner;
    const std::set<wxTopLevelWindow*> m_before;
    std::set<wxTopLevelWindow*> m_seen;
};

// The whole screen as the window lies on it (the main window fills it), when
// VORBEL_SCREENSHOT_DIR names a folder for the pictures.
void keep_screen_shot(const std::string& what) {
    if (!std::getenv("VORBEL_SCREENSHOT_DIR")) return;
    std::string name = what;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    gui_test::keep_window_shot(wxTheApp->GetTopWindow(), name);
}

void check(WALK& walk, const std::string& what, wxTopLevelWindow* window, wxTopLevelWindow* owner) {
    // A box the window opens by itself as it shows (a first-use note) is checked over it.
    NewWindows own_boxes(walk, what + " > its own box", window);
    const std::string title = window->GetTitle().utf8_string();
    const PLACE_RECT frame = settled_frame(window);
    own_boxes.Stop();
    const PLACE_RECT around = frame_rect(owner);
    const PLACE_RECT work = work_area_at(around.x + around.width / 2, around.y + around.height / 2);
    const std::string fault = placement_fault(frame, around, work);
    ++walk.windows;
    static auto t0 = std::chrono::steady_clock::now();
    std::printf("%6.1f ", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    std::printf("%-58s %-34s %-20s over %-20s%s\n", what.c_str(), ("\"" + title + "\"").c_str(), text(frame).c_str(),
                text(around).c_str(), fault.empty() ? "" : "  <- fault");
    if (!fault.empty()) walk.faults.push_back(what + " (\"" + title + "\" at " + text(frame) + "): " + fault);
    keep_screen_shot(what);
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && !native_box(window) && dialog->IsModal())
        if (wxWindow* help = help_button(dialog); help && walk.helped.insert(title).second)
            open_and_check(walk, what + " > Help", [help] {
                gui_test::click_at(help, wxPoint(help->GetSize().x / 2, help->GetSize().y / 2));
            }, dialog);
    close(window);
}

}  // namespace

void open_and_check(WALK& walk, const std::string& what, const std::function<void()>& open, wxTopLevelWindow* owner) {
    NewWindows windows(walk, what, owner);
    // Something that holds the action and is no window (a menu it opened) is ended with
    // Escape once nothing came.
    const auto started = std::chrono::steady_clock::now();
    bool escaped = false;
    Watch escape([&] {
        if (windows.any() || escaped ||
            std::chrono::steady_clock::now() - started < std::chrono::milliseconds(gui_test::scaled_ms(SHOWN_MS)))
            return;
        escaped = true;
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    open();
    gui_test::pump_until([&] { return windows.any(); }, SHOWN_MS);
    windows.Stop();
    escape.Stop();
    if (!windows.any()) walk.opened_nothing.push_back(what);
}

void WALK::report(const std::string& name) const {
    std::printf("%s: %d windows checked, %zu Help buttons clicked, %zu faults; %zu actions opened nothing:\n",
                name.c_str(), windows, helped.size(), faults.size(), opened_nothing.size());
    for (const std::string& n : opened_nothing) std::printf("  %s\n", n.c_str());
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace placement_test
