#include "gui/controls/dialog_keys.h"

#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/base/key_dispatch.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace {

bool is_enter_key(unsigned gdk_key) {
    constexpr unsigned RETURN = 0xff0d, KEYPAD_ENTER = 0xff8d, ISO_ENTER = 0xfe34;
    return gdk_key == RETURN || gdk_key == KEYPAD_ENTER || gdk_key == ISO_ENTER;
}

// Space ticks or clears the box of the row it chose in a check list.
void toggle_tick(wxCheckListBox* list, int row) {
    if (row < 0 || row >= static_cast<int>(list->GetCount())) return;
    list->Check(static_cast<unsigned>(row), !list->IsChecked(static_cast<unsigned>(row)));
    wxCommandEvent ticked(wxEVT_CHECKLISTBOX, list->GetId());
    ticked.SetEventObject(list);
    ticked.SetInt(row);
    list->ProcessWindowEvent(ticked);
}

// GTK's lists answer Enter and Space before anyone with a double click (the list box) or
// an activation (the list view), as if the row were opened. In a dialog Space has chosen
// the row and does no more, but for a check list's tick; Enter goes on as the Enter it
// was, to the dialog's own key hook and then to the one below, since GTK would activate
// the window's GTK default, which no drawn button is. A double click of the mouse stays one.
class ListKeys : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_LISTBOX_DCLICK && type != wxEVT_LIST_ITEM_ACTIVATED) return Event_Skip;
        const unsigned key = key_being_pressed();
        auto* list = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (key == 0 || !list || !dynamic_cast<wxDialog*>(wxGetTopLevelParent(list))) return Event_Skip;
        if (!is_enter_key(key)) {
            if (auto* checks = dynamic_cast<wxCheckListBox*>(list)) toggle_tick(checks, static_cast<wxCommandEvent&>(event).GetInt());
            return Event_Processed;
        }
        if (type != wxEVT_LISTBOX_DCLICK) return Event_Skip;   // a list view's Enter passed the hooks: it keeps it
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(list);
        enter.SetId(list->GetId());
        enter.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        list->HandleWindowEvent(enter);
        return Event_Processed;
    }
};

// Only the text field with the keys shows a selection, as an edit without the focus hides
// its own on the original platform: a selection left in a field the keys left, or made
// in one while the keys were elsewhere, says that typing goes there. Each time the keys
// move within a dialog, and when it shows, the other fields' selections go.
void hide_selections_but(wxWindow* window, const wxWindow* focus) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        auto* entry = dynamic_cast<wxTextEntry*>(child);
        const auto* text = dynamic_cast<const wxTextCtrl*>(child);
        if (entry && child != focus && !(text && text->IsMultiLine())) {
            long from = 0, to = 0;
            entry->GetSelection(&from, &to);
            if (from != to) entry->SetInsertionPoint(entry->GetInsertionPoint());
        }
        hide_selections_but(child, focus);
    }
}

class OneSelection : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_SET_FOCUS && type != wxEVT_INIT_DIALOG) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        auto* dialog = window ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(window)) : nullptr;
        if (dialog) hide_selections_but(dialog, type == wxEVT_SET_FOCUS ? window : wxWindow::FindFocus());
        return Event_Skip;
    }
};

bool takes_enter(const wxWindow* focus) {
    const auto* edit = dynamic_cast<const wxTextCtrl*>(focus);
    // A text to read only has no use for Enter: it presses the default button.
    return edit && ((edit->IsMultiLine() && edit->IsEditable()) || edit->HasFlag(wxTE_PROCESS_ENTER));
}

void press_default_item(wxDialog& dialog) {
    wxWindow* item = dialog.GetDefaultItem();
    if (!item) item = dialog.FindWindow(dialog.GetAffirmativeId());
    press_push_button(item);
}

void on_unhandled_char_hook(wxKeyEvent& event) {
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* dialog = window ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(window)) : nullptr;
    if (!dialog || !handle_dialog_enter(event, wxWindow::FindFocus(), [dialog] { press_default_item(*dialog); }))
        event.Skip();
}

}  // namespace

bool handle_dialog_enter(wxKeyEvent& event, wxWindow* focus, const std::function<void()>& press_default) {
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) return false;
    if (takes_enter(focus) || dynamic_cast<wxButton*>(focus)) {
        event.Skip();   // the text's own line break, or GTK presses its button
        return true;
    }
    if (!press_push_button(focus)) press_default();
    return true;
}

bool press_push_button(wxWindow* window) {
    if (auto* drawn = dynamic_cast<COwnerDrawButton*>(window)) {
        if (drawn->IsEnabled()) drawn->click();
        return true;
    }
    auto* button = dynamic_cast<wxButton*>(window);
    if (!button) return false;
    if (button->IsEnabled()) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    return true;
}

void install_dialog_keys() {
    static bool installed = false;
    if (installed || !wxTheApp) return;
    installed = true;
    wxTheApp->Bind(wxEVT_CHAR_HOOK, &on_unhandled_char_hook);
    // They live to the end of the process, as the filter list does.
    wxEvtHandler::AddFilter(new ListKeys);
    wxEvtHandler::AddFilter(new OneSelection);
}
