/*
 * Lets the user pick several musicians from one band style. on_init adds one row per musician in
 * array order, and on_ok relies on that to turn row numbers back into musicians.
 */
#include "gui/styleeditor/CChooseMusicianStylesDlg.h"

#include "core/base/message_boxes.h"

#include <wx/listbox.h>

#include <cstring>

namespace {

const DIALOG_TEMPLATE CHOOSE_MUSICIAN_STYLES_TEMPLATE = {
    "Choose Musician Styles", 200, 160,
    {
        {ID_STATIC, DLG_STATIC, "Ctrl-click to select musician styles", {7, 6}},
        {CChooseMusicianStylesDlg::ID_LIST, DLG_LIST_BOX, "", {7, 18, 186, 112}, wxLB_EXTENDED},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 136, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 136, 65, 20}},
    },
    {IDOK, IDCANCEL},
};

// Stops at the field's size, so a name that fills its array without a terminating zero is still
// read within bounds.
std::string field_text(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }

}  // namespace

CChooseMusicianStylesDlg::CChooseMusicianStylesDlg(wxWindow* parent)
    : CTemplateDialog(parent, CHOOSE_MUSICIAN_STYLES_TEMPLATE) {}

void CChooseMusicianStylesDlg::on_init() {
    if (!m_band_style || !m_chosen) return;
    auto* list = item<wxListBox>(ID_LIST);
    list->Clear();
    for (const MUSICIAN_STYLE& m : m_band_style->musicians)
        list->Append(wxString::FromUTF8(field_text(m.name, sizeof m.name) + " - " +
                                        field_text(m.style_patch, sizeof m.style_patch)));
}

void CChooseMusicianStylesDlg::on_ok() {
    auto* list = item<wxListBox>(ID_LIST);
    wxArrayInt picked;
    // An empty selection warns and keeps the dialog open, so OK never closes it without a pick.
    if (!list || list->GetSelections(picked) == 0) {
        warning_box("You have no musician styles selected.");
        return;
    }
    // Ascending rows give band style order: picks 4, 1 become 1, 4. The pointers appended below
    // refer to the band style's own records, not copies.
    picked.Sort([](int* a, int* b) { return *a - *b; });
    if (m_band_style && m_chosen)
        for (const int i : picked)
            if (i >= 0 && std::size_t(i) < m_band_style->musicians.count())
                m_chosen->push_back(&m_band_style->musicians[std::size_t(i)]);
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(CHOOSE_MUSICIAN_STYLES_TEMPLATE)
