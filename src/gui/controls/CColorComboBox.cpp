/*
 * Paints a combo box in two colours taken from the settings at construction. own_colours() decides
 * the look: with two different colours the constructor puts in the program's drop button and tints
 * the box, and the two paint overrides use the stored colours; with equal ones the drawing stays
 * with the base class. Text goes in and out as UTF-8.
 */
#include "gui/controls/CColorComboBox.h"

#include "gui/base/CResourceManager.h"
#include "core/base/settings_values.h"
#include "core/base/text_encoding.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/dc.h>
#include <wx/textctrl.h>

#include <cstring>

namespace {

constexpr unsigned DROP_BUTTON_BITMAP = 104;

}  // namespace

CColorComboBox::CColorComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxOwnerDrawnComboBox(parent, id, wxString(), pos, size, 0, nullptr, style),
      m_background_color(colour_of(g_settings_values.combo_box_ex_background_color)),
      m_text_color(colour_of(g_settings_values.combo_box_ex_text_color)) {
    // The list the first drop-down makes is a window inside the box, which the toolkit
    // then takes for the control that gets the keys: a drop list would take them no
    // more (a click or Tab left them where they were).
    if (!GetTextCtrl())
        Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
            event.Skip();
            SetCanFocus(true);
        });
    // With equal colours m_drop_bitmap stays null, so the destructor has nothing to give back.
    if (!own_colours()) return;
    m_drop_bitmap = g_resource_manager.get_bitmap(DROP_BUTTON_BITMAP);
    if (m_drop_bitmap && m_drop_bitmap->IsOk()) SetButtonBitmaps(*m_drop_bitmap, false);
    if (wxTextCtrl* text = GetTextCtrl()) {
        text->SetBackgroundColour(m_background_color);
        text->SetForegroundColour(m_text_color);
    }
    SetBackgroundColour(m_background_color);
    SetForegroundColour(m_text_color);
}

CColorComboBox::~CColorComboBox() {
    // The picture belongs to the resource manager; this release pairs with the constructor's
    // get_bitmap.
    if (m_drop_bitmap) g_resource_manager.release_bitmap(m_drop_bitmap);
}

std::string CColorComboBox::get_selected_text() const {
    const int row = GetSelection();
    return row == wxNOT_FOUND ? std::string() : GetString(static_cast<unsigned>(row)).utf8_string();
}

void CColorComboBox::copy_selected_text(char* buffer, std::size_t size) const {
    if (!buffer || size == 0) return;
    // One byte is kept for the terminator that the copy below includes: a 16-byte buffer leaves 15
    // for text.
    const std::string text = cut_utf8(get_selected_text(), size - 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void CColorComboBox::fill(const std::vector<std::string>& strings, int index) {
    Clear();
    for (const std::string& s : strings) Append(wxString::FromUTF8(s));
    // The index counts rows as they stand after any sorting; one out of range, such as -1, leaves
    // nothing selected.
    if (index >= 0 && index < static_cast<int>(GetCount())) SetSelection(index);
}

void CColorComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // The highlight of a selected row comes from the base class, so OnDrawItem leaves the text
    // colour alone there too.
    if (!own_colours() || (flags & wxODCB_PAINTING_SELECTED)) {
        wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
        return;
    }
    dc.SetBrush(wxBrush(m_background_color));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

void CColorComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item == wxNOT_FOUND) return;
    if (own_colours() && !(flags & wxODCB_PAINTING_SELECTED)) dc.SetTextForeground(m_text_color);
    const wxString text = GetString(static_cast<unsigned>(item));
    // Centres the text vertically: a row 20 high with characters 14 high starts it 3 pixels down.
    dc.DrawText(text, rect.x + 3, rect.y + (rect.height - dc.GetCharHeight()) / 2);
}
