#include "gui/base/mouse_capture.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <filesystem>
#include <utility>

namespace {

// A holder's handler may take the mouse again; the ending stops after this many.
constexpr int MAX_ENDINGS = 16;

bool is_inside(const wxWindow* window, const wxWindow* outer) {
    for (; window; window = window->GetParent())
        if (window == outer) return true;
    return false;
}

void tell_lost(wxWindow* holder) {
    wxMouseCaptureLostEvent event(holder->GetId());
    event.SetEventObject(holder);
    holder->GetEventHandler()->ProcessEvent(event);
}

bool is_button_release(wxEventType type) {
    return type == wxEVT_LEFT_UP || type == wxEVT_MIDDLE_UP || type == wxEVT_RIGHT_UP || type == wxEVT_AUX1_UP ||
           type == wxEVT_AUX2_UP;
}

std::string g_last_site;

class CaptureGuard : public wxEventFilter, public wxModalDialogHook {
public:
    int FilterEvent(wxEvent& event) override {
        wxWindow* holder = wxWindow::GetCapture();
        if (!holder) return Event_Skip;
        const wxEventType type = event.GetEventType();
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (is_button_release(type)) {
            // Once the release reached the window that waits for it: the drag is over
            // when no button is held any more, whatever the window made of the release.
            if (!m_release_check) {
                m_release_check = true;
                wxTheApp->CallAfter([this] {
                    m_release_check = false;
                    if (!wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) end_mouse_captures();
                });
            }
        } else if (type == wxEVT_ACTIVATE && window) {
            // A window that holds the mouse goes to the back, or another one comes forward.
            if (static_cast<wxActivateEvent&>(event).GetActive() != is_inside(holder, window)) end_mouse_captures();
        } else if (type == wxEVT_DESTROY && window == holder) {
            end_mouse_capture(holder);   // its handlers may be gone already: not told
        } else if (type == wxEVT_DESTROY && is_inside(holder, window)) {
            end_mouse_captures();
        }
        return Event_Skip;
    }

protected:
    // Before the toolkit's box takes the grab, which it does without telling wx's stack.
    int Enter(wxDialog*) override {
        end_mouse_captures();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    bool m_release_check = false;
};

}  // namespace

void start_mouse_capture(wxWindow* window, const std::source_location& site) {
    if (!window || window->HasCapture()) return;
    if (wxWindow::GetCapture()) end_mouse_captures();
    window->CaptureMouse();
    g_last_site = std::filesystem::path(site.file_name()).filename().string();
}

void end_mouse_capture(wxWindow* window) {
    if (!window || !window->HasCapture()) return;
    window->ReleaseMouse();
    // wx gave the mouse back to a window below it on its stack, whose drag is long over.
    if (wxWindow::GetCapture()) end_mouse_captures();
}

void end_mouse_captures() {
    for (int i = 0; i < MAX_ENDINGS; ++i) {
        wxWindow* holder = wxWindow::GetCapture();
        if (!holder) return;
        holder->ReleaseMouse();
        tell_lost(holder);
    }
}

void install_mouse_capture_guard() {
    static CaptureGuard* guard = nullptr;
    if (guard) return;
    guard = new CaptureGuard;   // lives to the end of the process, as the filter and hook lists do
    guard->Register();
    wxEvtHandler::AddFilter(guard);
}

std::string take_last_mouse_capture_site() { return std::exchange(g_last_site, {}); }
