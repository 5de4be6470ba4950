/*
 * Answers the update events of a window's popup menus by asking the main frame about the same
 * command and copying its answer back. The constructor binds the handler and can run it over a
 * given menu at once; the destructor unbinds it, so the window must outlive the object.
 */
#include "gui/base/popup_menu_states.h"

#include "gui/base/shell_services.h"

#include <wx/menu.h>

CPopupMenuStates::CPopupMenuStates(wxWindow* window, wxMenu* menu) : m_window(window) {
    if (!m_window) return;
    m_window->Bind(wxEVT_UPDATE_UI, &CPopupMenuStates::on_update, this);
    if (menu) apply(*menu);
}

// Item by item: the menu's own update finds only the first item of an id, and a context
// menu may offer a command twice.
void CPopupMenuStates::apply(wxMenu& menu) {
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            apply(*sub);
            continue;
        }
        wxUpdateUIEvent state(item->GetId());
        state.SetEventObject(&menu);
        on_update(state);
        if (state.GetSetEnabled()) item->Enable(state.GetEnabled());
        if (state.GetSetChecked() && item->IsCheckable()) item->Check(state.GetChecked());
        if (state.GetSetText()) item->SetItemLabel(state.GetText());
    }
}

CPopupMenuStates::~CPopupMenuStates() {
    if (m_window) m_window->Unbind(wxEVT_UPDATE_UI, &CPopupMenuStates::on_update, this);
}

void CPopupMenuStates::on_update(wxUpdateUIEvent& event) {
    wxWindow* frame = shell_services().main_frame();
    if (!frame || !dynamic_cast<wxMenu*>(event.GetEventObject())) {
        event.Skip();
        return;
    }
    // The object set is the window, not a menu, so on_update would skip this event if it came back
    // here, and cannot call itself without end.
    wxUpdateUIEvent frame_state(event.GetId());
    frame_state.SetEventObject(m_window);
    frame->ProcessWindowEvent(frame_state);
    // A command the frame leaves unset comes out enabled.
    event.Enable(!frame_state.GetSetEnabled() || frame_state.GetEnabled());
    if (frame_state.GetSetChecked()) event.Check(frame_state.GetChecked());
    if (frame_state.GetSetText()) event.SetText(frame_state.GetText());
}
