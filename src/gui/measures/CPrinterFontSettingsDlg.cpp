/*
 * Edits one PRINT_FONT in place through m_font and shows a sample of it. on_init keeps a copy,
 * fills the controls and draws the sample; after that a change of face or style runs
 * update_sample, which first calls read_font, so the record follows the controls while the dialog
 * is open. OK reads once more, which catches sizes and margins typed since, and Cancel puts the
 * copy back.
 */
#include "gui/measures/CPrinterFontSettingsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/shared_dialogs.h"
#include "core/measures/CPrintSettings.h"
#include "gui/measures/measure_drawing.h"

#include <wx/checkbox.h>
#include <wx/fontenum.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int PRINTER_FONT_HELP_ID = 565;

const DIALOG_TEMPLATE PRINTER_FONT_TEMPLATE = {
    "Printer Font Settings", 236, 172,
    {
        {ID_STATIC, DLG_STATIC, "Font name:", {8, 8}},
        {PRINTER_FONT_NAME_ID, DLG_CUSTOM, "", {8, 20, 220, 14}},
        {ID_STATIC, DLG_STATIC, "Font point size:", {8, 42}},
        {PRINTER_FONT_SIZE_ID, DLG_EDIT, "", {72, 40, 44, 12}},
        {PRINTER_FONT_BOLD_ID, DLG_CHECK_BOX, "Bold", {130, 40, 60, 10}},
        {PRINTER_FONT_ITALIC_ID, DLG_CHECK_BOX, "Italic", {130, 54, 60, 10}},
        {PRINTER_FONT_UNDERLINE_ID, DLG_CHECK_BOX, "Underline", {130, 68, 60, 10}},
        {ID_STATIC, DLG_STATIC, "Top margin:", {8, 58}},
        {PRINTER_FONT_TOP_MARGIN_ID, DLG_EDIT, "", {72, 56, 44, 12}},
        {ID_STATIC, DLG_STATIC, "Bottom margin:", {8, 74}},
        {PRINTER_FONT_BOTTOM_MARGIN_ID, DLG_EDIT, "", {72, 72, 44, 12}},
        {PRINTER_FONT_SAMPLE_ID, DLG_EDIT, "", {8, 92, 220, 44}, wxTE_READONLY | wxTE_CENTRE},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 146, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 146, 65, 20}},
        help_button(PRINTER_FONT_HELP_ID, {140, 146, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

std::string three_decimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%-.3f", v);
    return text;
}

// A text that does not begin with a number reads as 0.
double read_number(wxTextCtrl* edit) {
    const std::string text = edit->GetValue().utf8_string();
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

CPrinterFontSettingsDlg::CPrinterFontSettingsDlg(wxWindow* parent) : CTemplateDialog(parent, PRINTER_FONT_TEMPLATE) {
    set_item_factory(PRINTER_FONT_NAME_ID,
                     [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
                         return new CColorComboBox(p, item.id, pos, size, wxCB_READONLY | wxCB_SORT);
                     });
}

// With no font set, the controls stay unfilled and no handler is bound.
void CPrinterFontSettingsDlg::on_init() {
    if (!m_font) return;
    // The copy must be taken before update_sample, whose read_font already writes to the record: a
    // size of 10.1234 becomes 10.123 there.
    m_saved_font = *m_font;
    if (!m_caption.empty()) SetTitle(wxString::FromUTF8(m_caption));
    show_font();
    update_sample();
    // GTK gives the box its frame and padding as it shows: the sample is fitted again.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) update_sample();
    });
    // Bound after the controls are filled, so only later changes come here. The size and margin
    // fields have no handler; their texts are read at the next update or on OK.
    item<CColorComboBox>(PRINTER_FONT_NAME_ID)->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { update_sample(); });
    for (int id : {PRINTER_FONT_BOLD_ID, PRINTER_FONT_ITALIC_ID, PRINTER_FONT_UNDERLINE_ID})
        item<wxCheckBox>(id)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { update_sample(); });
}

void CPrinterFontSettingsDlg::fill_font_list() {
    std::vector<std::string> faces;
    for (const wxString& face : wxFontEnumerator::GetFacenames()) faces.push_back(face.utf8_string());
    // A face the system lacks (the defaults name one rarely installed here) is listed
    // too, so that the record shows and keeps its own name.
    if (m_font && !m_font->face_name.empty() &&
        std::find(faces.begin(), faces.end(), m_font->face_name) == faces.end())
        faces.push_back(m_font->face_name);
    item<CColorComboBox>(PRINTER_FONT_NAME_ID)->fill(faces, -1);
    item<wxTextCtrl>(PRINTER_FONT_SAMPLE_ID)->ChangeValue("Sample Text");
}

// Sets all the fields before the first read_font, which copies every one of them back; a control
// still unset would overwrite its value in the record.
void CPrinterFontSettingsDlg::show_font() {
    fill_font_list();
    auto* list = item<CColorComboBox>(PRINTER_FONT_NAME_ID);
    // The list is sorted, so the face is searched by name, with case, and not by its place in the
    // vector. An empty name is not added by fill_font_list; when nothing matches, the first face
    // is selected, and read_font then stores it.
    const int found = list->FindString(wxString::FromUTF8(m_font->face_name), true);
    list->SetSelection(found != wxNOT_FOUND ? found : (list->GetCount() > 0 ? 0 : wxNOT_FOUND));
    item<wxTextCtrl>(PRINTER_FONT_SIZE_ID)->ChangeValue(three_decimals(m_font->font_point_size));
    item<wxTextCtrl>(PRINTER_FONT_TOP_MARGIN_ID)->ChangeValue(three_decimals(m_font->top_margin));
    item<wxTextCtrl>(PRINTER_FONT_BOTTOM_MARGIN_ID)->ChangeValue(three_decimals(m_font->bottom_margin));
    item<wxCheckBox>(PRINTER_FONT_BOLD_ID)->SetValue(m_font->bold != 0);
    item<wxCheckBox>(PRINTER_FONT_ITALIC_ID)->SetValue(m_font->italic != 0);
    item<wxCheckBox>(PRINTER_FONT_UNDERLINE_ID)->SetValue(m_font->underline != 0);
}

// An empty size field reads as 0 and is stored as 1, and 900 is stored as 500; the field itself
// keeps the typed text.
void CPrinterFontSettingsDlg::read_font() {
    if (!m_font) return;
    const std::string face = item<CColorComboBox>(PRINTER_FONT_NAME_ID)->get_selected_text();
    // Without a selected text the old face name stays.
    if (!face.empty()) m_font->face_name = face;
    // Sizes the print cannot use are not stored: the file would only clamp them again.
    m_font->font_point_size = std::clamp(read_number(item<wxTextCtrl>(PRINTER_FONT_SIZE_ID)), 1.0, 500.0);
    m_font->top_margin = std::clamp(read_number(item<wxTextCtrl>(PRINTER_FONT_TOP_MARGIN_ID)), 0.0, CPrintSettings::MAX_LENGTH);
    m_font->bottom_margin =
        std::clamp(read_number(item<wxTextCtrl>(PRINTER_FONT_BOTTOM_MARGIN_ID)), 0.0, CPrintSettings::MAX_LENGTH);
    m_font->bold = item<wxCheckBox>(PRINTER_FONT_BOLD_ID)->GetValue() ? 1 : 0;
    m_font->italic = item<wxCheckBox>(PRINTER_FONT_ITALIC_ID)->GetValue() ? 1 : 0;
    m_font->underline = item<wxCheckBox>(PRINTER_FONT_UNDERLINE_ID)->GetValue() ? 1 : 0;
}

// Writes the controls to the record and then draws the sample from it. The sample shows face and
// style at a height taken from its box, so the point size has no effect on it.
void CPrinterFontSettingsDlg::update_sample() {
    read_font();
    if (!m_font) return;
    auto* sample = item<wxTextCtrl>(PRINTER_FONT_SAMPLE_ID);
    const auto font_of_height = [this](int height) {
        wxFont f = make_pixel_font(m_font->face_name, height);
        f.SetWeight(m_font->bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        f.SetStyle(m_font->italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        f.SetUnderlined(m_font->underline != 0);
        return f;
    };
    // The box's height, lower where the face writes the sample wider than the box's room
    // for text (the box less its frame and padding): the sample is shown whole.
    const int room = std::max(1, sample->GetSize().x - sample->GetSizeFromTextSize(0).x);
    // Starts at the box height and scales down by room / width: at height 40 with room 300 and a
    // text 400 wide, the next try is 40 * 300 / 400 = 30. A new height is below the last, because
    // width exceeds room, and height 1 is accepted whatever its width, so the loop ends.
    for (int height = std::max(1, sample->GetClientSize().y);;) {
        m_sample_font = font_of_height(height);
        sample->SetFont(m_sample_font);
        int width = 0;
        sample->GetTextExtent(sample->GetValue(), &width, nullptr);
        if (width <= room || height == 1) break;
        height = std::max(1, std::min(height - 1, height * room / width));
    }
    sample->Refresh();
}

void CPrinterFontSettingsDlg::on_ok() {
    read_font();
    end_dialog(IDOK);
}

void CPrinterFontSettingsDlg::on_cancel() {
    // Takes back what read_font has written since the dialog opened, sizes and margins included.
    if (m_font) *m_font = m_saved_font;
    end_dialog(IDCANCEL);
}

REGISTER_DIALOG_TEMPLATE(PRINTER_FONT_TEMPLATE)
