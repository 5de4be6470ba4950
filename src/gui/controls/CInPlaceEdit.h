#pragma once
// A floating one-line edit over another window that edits one value in place (grid
// cells, the tempo field, slider values, chord names). The owner makes it on the heap,
// sets the public members, calls `create`, and deletes it when the notify message
// arrives: wparam 1 when the edit was cancelled with Escape, else 0; lparam the key
// that ended it (9 Tab, 13 Enter or a click on the owner outside the edit, 27 Escape,
// 38 Up, 40 Down, 0 when the focus simply went elsewhere). `m_text` then holds the
// final text.
#include "core/base/win_types.h"

#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <string>

class wxCommandEvent;
class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxTextCtrl;
class wxWindow;
class wxWindowDestroyEvent;

inline constexpr int IN_PLACE_FILTER_NUMBER = 3;   // digits, '-', '.' and backspace

// Whether the keys go back to `owner` once its in-place edit has ended with `end_key`: not
// when the edit lost them to a press in another window of the owner's top-level window,
// which taking them back would bring the owner's window forward over again.
bool keys_return_to_owner(wxWindow* owner, int end_key);

class CInPlaceEdit {
public:
    CInPlaceEdit() = default;
    virtual ~CInPlaceEdit();
    CInPlaceEdit(const CInPlaceEdit&) = delete;
    CInPlaceEdit& operator=(const CInPlaceEdit&) = delete;

    std::uint32_t m_notify_message = 0;   // 0 posts nothing
    std::string m_text;
    int m_filter = 0;
    std::string m_font_face;               // empty: the default edit font
    int m_font_size = 0;                   // tenths of a point
    bool m_forward_clicks = false;         // a click that ends the edit also reaches the owner
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_foreground = RGB(0, 0, 0);

    // Opens the edit at the rectangle (the owner's client coordinates) with the focus
    // and all of the text selected. Throws CResourceException when the window cannot be made.
    void create(wxWindow* owner, const wxRect& rect, int id);

    // Types one character as the user would (through the filter), replacing the text that
    // the opening selected.
    void type_character(int character);
    // Ends the edit as a change of focus does: not cancelled, end key 0, the notify message posted.
    void end_edit() { finish(0, false); }

    int end_key() const { return m_end_key; }
    bool cancelled() const { return m_cancelled; }
    bool is_open() const { return m_edit != nullptr; }
    wxTextCtrl* edit_window() const { return m_edit; }

protected:
    // A key the edit takes before its own handling (true: handled, the edit stays open).
    virtual bool take_key(int /*key_code*/, bool /*ctrl*/) { return false; }
    wxWindow* owner() const { return m_owner; }
    // Ends the edit with that end key, not cancelled.
    void end_with_key(int key) { finish(key, false); }

private:
    void on_char_hook(wxKeyEvent& event);
    void on_char(wxKeyEvent& event);
    void on_text(wxCommandEvent& event);
    void on_kill_focus(wxFocusEvent& event);
    void on_owner_click(wxMouseEvent& event);
    void on_destroyed(wxWindowDestroyEvent& event);
    // Closes the window and posts the notify message, once.
    void finish(int key, bool cancelled);
    void unbind_owner();

    wxWindow* m_owner = nullptr;
    wxTextCtrl* m_edit = nullptr;
    int m_end_key = 0;
    bool m_cancelled = true;
    std::shared_ptr<bool> m_keyed;   // a key reached the edit since it opened
};
