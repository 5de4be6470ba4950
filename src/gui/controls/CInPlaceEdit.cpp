#include "gui/controls/CInPlaceEdit.h"

#include "gui/controls/CResourceException.h"
#include "gui/controls/window_messages.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

wxColour to_colour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

bool number_character(int c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == WXK_BACK; }

}  // namespace

CInPlaceEdit::~CInPlaceEdit() {
    unbind_owner();
    if (m_edit) {
        m_edit->Unbind(wxEVT_DESTROY, &CInPlaceEdit::on_destroyed, this);
        m_edit->Destroy();
    }
}

void CInPlaceEdit::create(wxWindow* owner, const wxRect& rect, int id) {
    m_owner = owner;
    m_end_key = 0;
    m_cancelled = true;
    auto* edit = new wxTextCtrl();
    if (!owner || !edit->Create(owner, id, wxString(), rect.GetPosition(), rect.GetSize(), wxBORDER_SIMPLE)) {
        delete edit;
        throw CResourceException("Unable to create the in-place edit.");
    }
    m_edit = edit;
    if (!m_font_face.empty())
        edit->SetFont(wxFont(wxFontInfo(m_font_size / 10.0).FaceName(wxString::FromUTF8(m_font_face))));
    edit->SetBackgroundColour(to_colour(m_background));
    edit->SetForegroundColour(to_colour(m_foreground));
    edit->ChangeValue(wxString::FromUTF8(m_text));
    edit->Raise();
    edit->Bind(wxEVT_CHAR_HOOK, &CInPlaceEdit::on_char_hook, this);
    edit->Bind(wxEVT_CHAR, &CInPlaceEdit::on_char, this);
    edit->Bind(wxEVT_KILL_FOCUS, &CInPlaceEdit::on_kill_focus, this);
    edit->Bind(wxEVT_TEXT, &CInPlaceEdit::on_text, this);
    for (auto type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK, wxEVT_RIGHT_UP})
        edit->Bind(type, [](wxMouseEvent&) {});   // no context menu while editing
    edit->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    edit->Bind(wxEVT_DESTROY, &CInPlaceEdit::on_destroyed, this);
    owner->Bind(wxEVT_LEFT_DOWN, &CInPlaceEdit::on_owner_click, this);
    owner->Bind(wxEVT_LEFT_DCLICK, &CInPlaceEdit::on_owner_click, this);
    m_keyed = std::make_shared<bool>(false);
    edit->SetFocus();
    edit->SelectAll();
    // Again after GTK has placed the caret for the new focus (the selection ends at the
    // text's end, which scrolls it into view), unless a key came first: keys typed
    // quickly after the opening key must not be selected and then typed over.
    edit->CallAfter([edit, keyed = m_keyed] {
        if (!*keyed) edit->SelectAll();
    });
}

void CInPlaceEdit::type_character(int character) {
    if (!m_edit || (m_filter == IN_PLACE_FILTER_NUMBER && !number_character(character))) return;
    // At once, so that it stays ahead of the keys the user types next.
    *m_keyed = true;
    m_edit->SelectAll();
    m_edit->WriteText(wxString(wxUniChar(character)));
    m_edit->SetInsertionPointEnd();
}

void CInPlaceEdit::on_char_hook(wxKeyEvent& event) {
    if (m_keyed) *m_keyed = true;
    if (take_key(event.GetKeyCode(), event.ControlDown())) return;
    switch (event.GetKeyCode()) {
    case WXK_TAB: finish(9, false); break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: finish(13, false); break;
    case WXK_UP: finish(38, false); break;
    case WXK_DOWN: finish(40, false); break;
    case WXK_ESCAPE: finish(27, true); break;
    default: event.Skip(); break;
    }
}

// The number filter drops typed characters only; control keys (and so pasting) pass.
void CInPlaceEdit::on_char(wxKeyEvent& event) {
    const int c = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : event.GetKeyCode();
    const bool typed = c >= 32 && !event.ControlDown() && !event.AltDown();
    if (m_filter == IN_PLACE_FILTER_NUMBER && typed && !number_character(c)) return;
    event.Skip();
}

void CInPlaceEdit::on_text(wxCommandEvent& event) { m_text = event.GetString().utf8_string(); }

void CInPlaceEdit::on_kill_focus(wxFocusEvent& event) {
    event.Skip();
    finish(m_end_key, m_end_key == 27);
}

void CInPlaceEdit::on_owner_click(wxMouseEvent& event) {
    if (!m_edit) {
        event.Skip();
        return;
    }
    wxWindow* owner = m_owner;
    const bool forward = m_forward_clicks;
    finish(13, false);
    // The click reaches the owner after the notify message, as a press of its own
    // (a double click on the owner counts as a press too).
    if (forward && owner) {
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        static_cast<wxMouseState&>(press) = event;
        press.SetEventObject(owner);
        press.SetId(owner->GetId());
        press.SetTimestamp(event.GetTimestamp());
        owner->CallAfter([owner, press]() mutable { owner->HandleWindowEvent(press); });
    }
}

void CInPlaceEdit::on_destroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != m_edit) return;
    // Destroyed with its owner: nobody is left to tell.
    m_edit = nullptr;
    unbind_owner();
    m_owner = nullptr;
}

void CInPlaceEdit::unbind_owner() {
    if (!m_owner) return;
    m_owner->Unbind(wxEVT_LEFT_DOWN, &CInPlaceEdit::on_owner_click, this);
    m_owner->Unbind(wxEVT_LEFT_DCLICK, &CInPlaceEdit::on_owner_click, this);
}

void CInPlaceEdit::finish(int key, bool cancelled) {
    if (!m_edit) return;
    wxTextCtrl* edit = m_edit;
    m_edit = nullptr;
    m_end_key = key;
    m_cancelled = cancelled;
    m_text = edit->GetValue().utf8_string();
    unbind_owner();
    // The owner may delete this object before the window goes.
    edit->Unbind(wxEVT_CHAR_HOOK, &CInPlaceEdit::on_char_hook, this);
    edit->Unbind(wxEVT_CHAR, &CInPlaceEdit::on_char, this);
    edit->Unbind(wxEVT_TEXT, &CInPlaceEdit::on_text, this);
    edit->Unbind(wxEVT_KILL_FOCUS, &CInPlaceEdit::on_kill_focus, this);
    edit->Unbind(wxEVT_DESTROY, &CInPlaceEdit::on_destroyed, this);
    // The keys typed after the one that ended the edit belong to the owner, at once: a
    // hidden edit that keeps the focus leaves them to no window until the owner's
    // notify message runs, which a busy program handles only after them.
    if (key != 0 && m_owner && m_owner->AcceptsFocus() && wxWindow::FindFocus() == edit) m_owner->SetFocus();
    edit->Hide();
    // Never destroyed inside one of its own handlers; the owner may take it first.
    wxTheApp->CallAfter([ref = wxWeakRef<wxTextCtrl>(edit)] {
        if (ref) ref->Destroy();
    });
    post_window_message(m_owner, m_notify_message, cancelled ? 1 : 0, key);
}

bool keys_return_to_owner(wxWindow* owner, int end_key) {
    wxWindow* focus = wxWindow::FindFocus();
    if (end_key != 0 || !focus || focus == owner || owner->IsDescendant(focus)) return true;
    return wxGetTopLevelParent(focus) != wxGetTopLevelParent(owner);
}
