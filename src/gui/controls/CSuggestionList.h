#pragma once
// The drop-down of a suggestion edit: a borderless pop-up under or over the edit (on the
// side with room) listing suggestions, one of them highlighted. Choosing a row, by the
// arrow keys of the edit or a click, copies its text into the edit. The list object lives
// as long as its edit; its window only from `create` to `destroy`. Other code feeds it
// through `set_items` (recent chords, chords played on a MIDI keyboard).
#include "core/base/win_types.h"

#include <wx/font.h>
#include <wx/gdicmn.h>

#include <string>
#include <vector>

class CInPlaceEdit;
class wxDC;
class wxMouseEvent;
class wxPopupWindow;
class wxWindow;

class CSuggestionList {
public:
    explicit CSuggestionList(CInPlaceEdit* edit) : m_edit(edit) {}
    ~CSuggestionList();
    CSuggestionList(const CSuggestionList&) = delete;
    CSuggestionList& operator=(const CSuggestionList&) = delete;

    std::string m_font_face = "MS Sans Serif";
    int m_font_size_times_10 = 80;
    int m_border_width = 1;
    COLORREF m_border_color = RGB(0, 0, 0);
    COLORREF m_background_color = RGB(255, 255, 255);
    COLORREF m_text_color = RGB(0, 0, 0);
    COLORREF m_highlight_color = RGB(0, 64, 255);
    COLORREF m_highlight_text_color = RGB(255, 255, 255);

    // Makes the pop-up for the edit, which lies on `owner`. Throws CResourceException.
    void create(wxWindow* owner);
    void destroy();
    bool exists() const { return m_window != nullptr; }
    wxPopupWindow* window() const { return m_window; }

    // Replaces the suggestions (the highlight stays where it was) and places the list.
    void set_items(const std::vector<std::string>& items);
    const std::vector<std::string>& items() const { return m_items; }
    int current() const { return m_current; }
    int line_height() const { return m_line_height; }

    // Each highlights a row (wrapping at both ends) and copies its text into the edit.
    void select_first();
    void select_next();
    void select_previous();
    // A click at y in the list's client coordinates.
    void click_at(int y);

    // Where a list `height` pixels high goes beside the edit, both in the owner's client
    // coordinates: the side where it fits (the preferred one when both do), else the
    // larger side.
    static wxRect place_rect(const wxRect& edit, const wxRect& owner_client, int height, bool prefer_top);

private:
    void apply_current();
    void place();
    void paint(wxDC& dc);
    void on_click(wxMouseEvent& event);

    CInPlaceEdit* m_edit;
    wxWindow* m_owner = nullptr;
    wxPopupWindow* m_window = nullptr;
    std::vector<std::string> m_items;
    wxFont m_font;
    int m_line_height = 1;
    int m_current = 0;
};
