/*
 * Adds the quantize options to the shared range dialog. m_options is the working record:
 * update_controls shows it, read_controls refills it, and apply hands it to quantize_events. The
 * range is kept both in m_range, which the base class works with, and in m_options.head, so it is
 * copied across on every update and read. CRangeEditDlg carries on with OK once the grid has been
 * accepted here.
 */
#include "gui/document/CQuantizeDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CNoteLengthCombo.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CEventFilterDlg.h"
#include "gui/document/range_edit_items.h"

#include <wx/checkbox.h>

namespace {

// Given to both the template and the base class, so that they refer to the same range controls.
constexpr RANGE_EDIT_IDS RANGE_IDS = {QU_FROM_ID, QU_THRU_ID, QU_ALL_ID, QU_TRACKS_ID};

const DIALOG_TEMPLATE QUANTIZE_TEMPLATE = {
    "Quantize", 262, 178,
    range_dialog_items(RANGE_IDS, 6,
                       {
                           {ID_STATIC, DLG_STATIC, "Quantize to:", {7, 46}},
                           {QU_GRID_ID, DLG_CUSTOM, "", {62, 44, 110, 0}},
                           {ID_STATIC, DLG_STATIC, "Strength:", {7, 63}},
                           {QU_STRENGTH_ID, DLG_CUSTOM, "", {62, 61, 193, 12}},
                           {ID_STATIC, DLG_STATIC, "Sensitivity:", {7, 79}},
                           {QU_SENSITIVITY_ID, DLG_CUSTOM, "", {62, 77, 193, 12}},
                           {ID_STATIC, DLG_STATIC, "Offset by:", {7, 95}},
                           {QU_OFFSET_ID, DLG_CUSTOM, "", {62, 93, 60, 12}},
                           {ID_STATIC, DLG_STATIC, "clocks", {126, 95}},
                           {QU_STARTS_ID, DLG_CHECK_BOX, "Quantize start times", {7, 111, 110, 10}},
                           {QU_DURATIONS_ID, DLG_CHECK_BOX, "Quantize durations", {130, 111, 110, 10}},
                           {QU_EARLY_ID, DLG_CHECK_BOX, "Always quantize early notes at 100% strength", {7, 124, 220, 10}},
                           {QU_USE_FILTER_ID, DLG_CHECK_BOX, "Use event filter:", {7, 139, 82, 10}},
                           {QU_EDIT_FILTER_ID, DLG_BUTTON, "Edit event filter settings", {92, 136, 120, 15}},
                       },
                       154, QUANTIZE_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// The member pointer lets one row both show and read its option.
struct CHECK {
    int id;
    std::int32_t QUANTIZE_OPTIONS::*field;
};
constexpr CHECK CHECKS[] = {
    {QU_STARTS_ID, &QUANTIZE_OPTIONS::quantize_starts},
    {QU_DURATIONS_ID, &QUANTIZE_OPTIONS::quantize_durations},
    {QU_EARLY_ID, &QUANTIZE_OPTIONS::early_full_strength},
    {QU_USE_FILTER_ID, &QUANTIZE_OPTIONS::use_filter},
};

}  // namespace

CQuantizeDlg::CQuantizeDlg(wxWindow* parent)
    : CRangeEditDlg(parent, QUANTIZE_TEMPLATE, RANGE_IDS, true) {
    set_item_factory(QU_GRID_ID, [](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos,
                                    const wxSize& size) -> wxWindow* {
        return new CNoteLengthCombo(parent, item.id, pos, size, 0);
    });
    // Both sliders run from 1 to 100, so 0 percent is not offered.
    set_item_factory(QU_STRENGTH_ID, percent_slider_item(1, 100));
    set_item_factory(QU_SENSITIVITY_ID, percent_slider_item(1, 100));
    set_item_factory(QU_OFFSET_ID, CValueEdit::item_factory());
}

void CQuantizeDlg::init_controls() {
    m_range = m_options.head;
    item<CNoteLengthCombo>(QU_GRID_ID)->fill(-1);
    set_number_edit(*this, QU_OFFSET_ID, VET_INT, 1, 0, 60);
    item<CValueEdit>(QU_OFFSET_ID)->create_companion(VEC_DURATION_ARROW);
    // Check box events travel up to the parent window, so binding on the dialog catches those of
    // other boxes too, and the ID test lets only the filter box through.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (template_id(e.GetId()) != QU_USE_FILTER_ID) return;
        // Reading first saves pending edits from being overwritten by update_controls. A refused
        // grid text is not saved: the refresh puts the previous length back.
        read_controls();
        update_controls();
    });
}

void CQuantizeDlg::update_controls() {
    // The base class shows m_range, so it has to take the record's range before show_range.
    m_range = m_options.head;
    show_range();
    const QUANTIZE_OPTIONS& o = m_options;
    item<CNoteLengthCombo>(QU_GRID_ID)->set_length(o.grid);
    item<CPercentSlider>(QU_STRENGTH_ID)->set_value(o.strength, true);
    item<CPercentSlider>(QU_SENSITIVITY_ID)->set_value(o.sensitivity, true);
    item<CValueEdit>(QU_OFFSET_ID)->set_value(o.offset);
    for (const CHECK& c : CHECKS) item<wxCheckBox>(c.id)->SetValue(o.*c.field != 0);
    // The button follows the check box, but clearing the box leaves the filter settings in the
    // record for later use.
    find_item(QU_EDIT_FILTER_ID)->Enable(o.use_filter != 0);
    Refresh();
}

void CQuantizeDlg::read_controls() {
    read_range();
    QUANTIZE_OPTIONS& o = m_options;
    o.head = m_range;
    auto* grid = item<CNoteLengthCombo>(QU_GRID_ID);
    // Takes the text and not the list selection, so a typed length counts as well. A result of 240
    // is stored as the grid; 0 or less sets m_grid_refused and leaves o.grid alone, while the
    // other options are still read.
    const int typed = grid->length_of_text(grid->GetValue().utf8_string());
    m_grid_refused = typed < 1;
    if (!m_grid_refused) o.grid = typed;
    o.strength = item<CPercentSlider>(QU_STRENGTH_ID)->get_value();
    o.sensitivity = item<CPercentSlider>(QU_SENSITIVITY_ID)->get_value();
    o.offset = item<CValueEdit>(QU_OFFSET_ID)->get_value();
    for (const CHECK& c : CHECKS) o.*c.field = item<wxCheckBox>(c.id)->GetValue() ? 1 : 0;
}

void CQuantizeDlg::on_command(int id) {
    if (id == QU_EDIT_FILTER_ID) {
        // The filter is edited on a copy, which replaces the real one only if edit_event_filter
        // reports true. Other commands go on to the base class.
        EVENT_FILTER copy = m_options.filter;
        if (edit_event_filter(copy, this)) m_options.filter = copy;
        return;
    }
    CRangeEditDlg::on_command(id);
}

// The grid is checked before the base class gets to handle OK. If it is refused, the combo returns
// to the last accepted length, takes the focus and the dialog stays open.
void CQuantizeDlg::on_ok() {
    read_controls();
    if (m_grid_refused) {
        warning_box(GRID_REFUSED_TEXT);
        item<CNoteLengthCombo>(QU_GRID_ID)->set_length(m_options.grid);
        find_item(QU_GRID_ID)->SetFocus();
        return;
    }
    CRangeEditDlg::on_ok();
}

REGISTER_DIALOG_TEMPLATE(QUANTIZE_TEMPLATE)
