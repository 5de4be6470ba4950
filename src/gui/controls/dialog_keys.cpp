#include "gui/controls/dialog_keys.h"

#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/base/toolkit_calls.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace {

constexpr int GDK_KEY_PRESS = 8;

// True while GTK handles a key press.
bool handling_key_press() {
    struct GTK_CALLS : TOOLKIT_CALLS {
        void* (*current_event)() = nullptr;
        int (*event_type)(const void*) = nullptr;
        void (*free_event)(void*) = nullptr;
        GTK_CALLS() {
            find(current_event, "gtk_get_current_event");
            find(event_type, "gdk_event_get_event_type");
            find(free_event, "gdk_event_free");
        }
    };
    static const GTK_CALLS gtk;
    void* event = gtk.complete ? gtk.current_event() : nullptr;
    if (!event) return false;
    const bool key = gtk.event_type(event) == GDK_KEY_PRESS;
    gtk.free_event(event);
    return key;
}

// GTK's list box takes Enter before anyone: it reports a double click and activates
// the window's GTK default (which no drawn button is). In a dialog the key goes on as
// the Enter it was, to the dialog's own key hook and then to the one below.
class ListBoxEnter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_LISTBOX_DCLICK || !handling_key_press()) return Event_Skip;
        auto* list = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!list || !dynamic_cast<wxDialog*>(wxGetTopLevelParent(list))) return Event_Skip;
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(list);
        enter.SetId(list->GetId());
        enter.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        list->HandleWindowEvent(enter);
        return Event_Processed;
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

// In a dialog GTK gives Space to more controls: a drop list opens, a tree row toggles,
// a slider or spin arrows step.
bool takes_space_key(const wxWindow* w) {
    if (!w) return false;
    if (is_edit_window(w) || is_button_window(w) || is_listbox_window(w)) return true;
    if (!dynamic_cast<const wxDialog*>(wxGetTopLevelParent(const_cast<wxWindow*>(w)))) return false;
    return dynamic_cast<const wxChoice*>(w) || dynamic_cast<const wxSlider*>(w) ||
           dynamic_cast<const wxSpinButton*>(w) || dynamic_cast<const wxTreeCtrl*>(w);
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

void install_dialog_enter_key() {
    static bool installed = false;
    if (installed || !wxTheApp) return;
    installed = true;
    wxTheApp->Bind(wxEVT_CHAR_HOOK, &on_unhandled_char_hook);
    wxEvtHandler::AddFilter(new ListBoxEnter);   // lives to the end of the process, as the filter list does
}
