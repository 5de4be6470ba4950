/*
 * Lets the user pick event kinds and controller numbers, working on the dialog's own m_filter.
 * update_controls() shows that copy and read_controls() collects the controls into it, while a
 * preset changes the copy first and then has it shown. edit_event_filter() copies the caller's
 * filter in and writes it back only after OK.
 */
#include "gui/document/CEventFilterDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/controller_names.h"
#include "core/document/event_filter_presets.h"
#include "gui/document/color_combo_item.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>

#include <algorithm>
#include <iterator>

namespace {

const DIALOG_TEMPLATE EVENT_FILTER_TEMPLATE = {
    "Event Filter", 250, 240,
    {
        {ID_STATIC, DLG_STATIC, "Include these types of events:", {7, 6}},
        {EF_NOTES_ID, DLG_CHECK_BOX, "&Notes", {14, 19, 110, 10}},
        {EF_PATCH_ID, DLG_CHECK_BOX, "&Patch changes", {14, 31, 110, 10}},
        {EF_KEY_AFTERTOUCH_ID, DLG_CHECK_BOX, "&Key after touch", {14, 43, 110, 10}},
        {EF_CHANNEL_AFTERTOUCH_ID, DLG_CHECK_BOX, "Ch&annel after touch", {130, 19, 110, 10}},
        {EF_PITCH_WHEEL_ID, DLG_CHECK_BOX, "Pitch &wheel", {130, 31, 110, 10}},
        {EF_CONTROLLERS_ID, DLG_CHECK_BOX, "&Controllers", {130, 43, 110, 10}},
        {ID_STATIC, DLG_STATIC, "Include these controllers: (ctrl click to set multiples)", {7, 60}},
        {EF_CONTROLLER_LIST_ID, DLG_LIST_BOX, "", {7, 72, 236, 110}, wxLB_EXTENDED},
        {EF_PRESETS_ID, DLG_CUSTOM, "", {7, 190, 236, 0}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 214, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 214, 65, 20}},
        help_button(EVENT_FILTER_HELP_ID, {140, 214, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Ties a check box to its bit in the filter's kinds, so that showing and reading run over the same
// table and can't disagree.
struct KIND_BOX {
    int id;
    std::uint8_t bit;
};
constexpr KIND_BOX KIND_BOXES[] = {
    {EF_NOTES_ID, EF_NOTES},
    {EF_PATCH_ID, EF_PATCH},
    {EF_KEY_AFTERTOUCH_ID, EF_KEY_AFTERTOUCH},
    {EF_CHANNEL_AFTERTOUCH_ID, EF_CHANNEL_AFTERTOUCH},
    {EF_PITCH_WHEEL_ID, EF_PITCH_BEND},
    {EF_CONTROLLERS_ID, EF_CONTROLLERS},
};

}  // namespace

CEventFilterDlg::CEventFilterDlg(wxWindow* parent) : CTemplateDialog(parent, EVENT_FILTER_TEMPLATE) {
    set_item_factory(EF_PRESETS_ID, color_combo_item());
}

void CEventFilterDlg::on_init() {
    auto* list = item<wxListBox>(EF_CONTROLLER_LIST_ID);
    // The row number is the controller number: both update_controls() and read_controls() use row
    // n for controllers[n]. The names therefore have to stay in order, with no more of them than
    // the array has entries.
    for (const std::string& name : g_controller_names) list->Append(wxString::FromUTF8(name));
    item<CColorComboBox>(EF_PRESETS_ID)->fill(event_filter_preset_texts(), -1);
    item<CColorComboBox>(EF_PRESETS_ID)->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { choose_preset(e.GetSelection()); });
    // Ticking Controllers decides whether the list is enabled. Reading first keeps the user's
    // other changes, which update_controls() would otherwise overwrite with the old copy.
    find_item(EF_CONTROLLERS_ID)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        read_controls();
        update_controls();
    });
    update_controls();
    // Selecting scrolls the list; it opens at its first included controller instead.
    const std::uint8_t* flags = std::begin(m_filter.controllers);
    const std::uint8_t* end = std::end(m_filter.controllers);
    const std::uint8_t* first = std::find_if(flags, end, [](std::uint8_t f) { return f != 0; });
    // With controllers 7 and 10 included the search stops at entry 7 and the list opens at row 7;
    // with none included, first equals end and it opens at row 0.
    list->SetFirstItem(first == end ? 0 : static_cast<int>(first - flags));
}

void CEventFilterDlg::update_controls() {
    for (const KIND_BOX& box : KIND_BOXES) item<wxCheckBox>(box.id)->SetValue((m_filter.kinds & box.bit) != 0);
    auto* list = item<wxListBox>(EF_CONTROLLER_LIST_ID);
    // The list allows several selections, so each row is set or cleared explicitly; setting alone
    // would leave old rows selected.
    for (unsigned n = 0; n < list->GetCount(); ++n) {
        if (m_filter.controllers[n]) list->SetSelection(static_cast<int>(n));
        else list->Deselect(static_cast<int>(n));
    }
    // Disabling doesn't clear the rows or their flags, so ticking Controllers again brings back
    // the same choice.
    list->Enable((m_filter.kinds & EF_CONTROLLERS) != 0);
    // The preset box works like a menu: it returns to its first row and doesn't show which preset
    // the filter came from.
    item<CColorComboBox>(EF_PRESETS_ID)->SetSelection(0);
}

void CEventFilterDlg::read_controls() {
    for (const KIND_BOX& box : KIND_BOXES) {
        if (item<wxCheckBox>(box.id)->GetValue()) m_filter.kinds |= box.bit;
        else m_filter.kinds &= static_cast<std::uint8_t>(~box.bit);
    }
    auto* list = item<wxListBox>(EF_CONTROLLER_LIST_ID);
    for (unsigned n = 0; n < list->GetCount(); ++n) m_filter.controllers[n] = list->IsSelected(static_cast<int>(n)) ? 1 : 0;
    item<CColorComboBox>(EF_PRESETS_ID)->SetSelection(0);
}

void CEventFilterDlg::choose_preset(int row) {
    // The controls are redrawn only if the preset call returns true. Either way the preset box is
    // reset and the focus moves on to the Notes box.
    if (apply_event_filter_preset(m_filter, row)) update_controls();
    item<CColorComboBox>(EF_PRESETS_ID)->SetSelection(0);
    find_item(EF_NOTES_ID)->SetFocus();
}

void CEventFilterDlg::on_ok() {
    read_controls();
    end_dialog(IDOK);
}

bool edit_event_filter(EVENT_FILTER& filter, wxWindow* parent) {
    // Without a parent the dialog belongs to question_owner().
    CEventFilterDlg dlg(parent ? parent : question_owner());
    dlg.m_filter = filter;
    if (dlg.run() != IDOK) return false;
    filter = dlg.m_filter;
    return true;
}

REGISTER_DIALOG_TEMPLATE(EVENT_FILTER_TEMPLATE)
