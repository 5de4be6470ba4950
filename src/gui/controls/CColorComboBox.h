#pragma once
// The program's combo box: drawn in the text and background colours of the settings
// (combo_box_ex_text_color, combo_box_ex_background_color) with the program's drop
// button picture. When the two colours are equal it looks like a standard one.
#include <wx/odcombo.h>

#include <cstddef>
#include <string>
#include <vector>

class CColorComboBox : public wxOwnerDrawnComboBox {
public:
    // wxCB_READONLY for a drop-down list, none for a combo the user may type into.
    CColorComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);
    ~CColorComboBox() override;

    // The selected item's text; empty when nothing is selected.
    std::string get_selected_text() const;
    // The same into the caller's buffer of `size` bytes (an empty string when none).
    void copy_selected_text(char* buffer, std::size_t size) const;
    // Replaces the items (the combo's sort style applies) and selects the one at the
    // index when there is one.
    void fill(const std::vector<std::string>& strings, int index);

    bool own_colours() const { return m_background_color != m_text_color; }
    const wxColour& background_colour() const { return m_background_color; }
    const wxColour& text_colour() const { return m_text_color; }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    wxColour m_background_color;
    wxColour m_text_color;
    wxBitmap* m_drop_bitmap = nullptr;
};
