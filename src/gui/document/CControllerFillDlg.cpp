/*
 * Edits a CONTROLLER_FILL_OPTIONS record in a range dialog, by hand or starting from a preset. The
 * presets box works as a menu and not as a setting: choosing a row changes the record, and the box
 * goes back to row 0 after each read or update. choose_preset therefore reads the controls, lets
 * the preset change m_options and shows the result. The ramp is written by the apply override in
 * the header, from the same record.
 */
#include "gui/document/CControllerFillDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/controller_names.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"

#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {CF_FROM_ID, CF_THRU_ID, CF_ALL_ID, CF_TRACKS_ID};

// The presets box takes the top row at 6, so the range controls start at 25, below it.
const DIALOG_TEMPLATE CONTROLLER_FILL_TEMPLATE = {
    "Controller Fill", 262, 150,
    range_dialog_items(RANGE_IDS, 25,
                       {
                           {CF_PRESETS_ID, DLG_CUSTOM, "", {7, 6, 248, 0}},
                           {ID_STATIC, DLG_STATIC, "Controller:", {7, 65}},
                           {CF_CONTROLLER_ID, DLG_CUSTOM, "", {50, 63, 120, 0}},
                           {ID_STATIC, DLG_STATIC, "Channel:", {180, 65}},
                           {CF_CHANNEL_ID, DLG_CUSTOM, "", {215, 63, 40, 0}},
                           {ID_STATIC, DLG_STATIC, "Start value:", {7, 84}},
                           {CF_START_ID, DLG_CUSTOM, "", {50, 82, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "End value:", {120, 84}},
                           {CF_END_ID, DLG_CUSTOM, "", {162, 82, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Insert a controller every:", {7, 102}},
                           {CF_INTERVAL_ID, DLG_CUSTOM, "", {100, 100, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "clocks", {154, 102}},
                       },
                       126, CONTROLLER_FILL_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CControllerFillDlg::CControllerFillDlg(wxWindow* parent)
    : CRangeEditDlg(parent, CONTROLLER_FILL_TEMPLATE, RANGE_IDS, false) {
    for (int id : {CF_START_ID, CF_END_ID, CF_INTERVAL_ID}) set_item_factory(id, CValueEdit::item_factory());
    for (int id : {CF_CONTROLLER_ID, CF_CHANNEL_ID, CF_PRESETS_ID}) set_item_factory(id, color_combo_item());
}

void CControllerFillDlg::init_controls() {
    m_range = m_options.head;
    set_number_edit(*this, CF_START_ID, VET_7BIT);
    set_number_edit(*this, CF_END_ID, VET_7BIT);
    set_number_edit(*this, CF_INTERVAL_ID, VET_CLOCKS, 1, 65535);
    // The names are listed in controller order because the row itself is stored as the controller
    // number, without a lookup.
    item<CColorComboBox>(CF_CONTROLLER_ID)
        ->fill(std::vector<std::string>(g_controller_names.begin(), g_controller_names.end()), 7);
    item<CColorComboBox>(CF_CHANNEL_ID)->fill(channel_texts(), 0);
    std::vector<std::string> texts;
    for (int i = 0; i < CONTROLLER_FILL_PRESET_COUNT; ++i) texts.emplace_back(controller_fill_preset_text(i));
    auto* presets = item<CColorComboBox>(CF_PRESETS_ID);
    presets->fill(preset_texts(texts), 0);
    // Control held at the moment of the choice keeps the controller.
    presets->Bind(wxEVT_COMBOBOX,
                  [this](wxCommandEvent& e) { choose_preset(e.GetSelection(), wxGetKeyState(WXK_CONTROL)); });
}

void CControllerFillDlg::choose_preset(int row, bool control_held) {
    // Row 0 is the resting position of the box and stands for no preset. A box without a selection
    // reports -1 and is ignored too.
    if (row < 1) return;
    // Reading first brings the typed values into m_options, so whatever the preset leaves alone is
    // kept. With control_held this matters for the controller: the one to keep is the one now in
    // the box, not the one from an earlier read.
    read_controls();
    choose_controller_fill_preset(m_options, row, control_held);
    update_controls();
}

void CControllerFillDlg::update_controls() {
    // The range is taken from the record again, so that a change made to m_options.head since the
    // last read is shown.
    m_range = m_options.head;
    show_range();
    const CONTROLLER_FILL_OPTIONS& o = m_options;
    // Values outside the lists show the nearest row, so controller 130 selects row 127. The record
    // itself changes only at the next read.
    item<CColorComboBox>(CF_CONTROLLER_ID)->SetSelection(std::clamp(o.controller, 0, 127));
    item<CColorComboBox>(CF_CHANNEL_ID)->SetSelection(std::clamp(o.channel, 0, 15));
    item<CValueEdit>(CF_START_ID)->set_value(o.start_value);
    item<CValueEdit>(CF_END_ID)->set_value(o.end_value);
    item<CValueEdit>(CF_INTERVAL_ID)->set_value(o.interval);
    item<CColorComboBox>(CF_PRESETS_ID)->SetSelection(0);
}

void CControllerFillDlg::read_controls() {
    read_range();
    CONTROLLER_FILL_OPTIONS& o = m_options;
    // read_range has just filled m_range; the copy is needed because update_controls and the
    // options given to the fill use the head of the record.
    o.head = m_range;
    // Here the clamp also covers a box without a selection: -1 becomes controller 0, and below it
    // channel 0.
    o.controller = std::clamp(item<CColorComboBox>(CF_CONTROLLER_ID)->GetSelection(), 0, 127);
    o.channel = std::clamp(item<CColorComboBox>(CF_CHANNEL_ID)->GetSelection(), 0, 15);
    o.start_value = item<CValueEdit>(CF_START_ID)->get_value();
    o.end_value = item<CValueEdit>(CF_END_ID)->get_value();
    o.interval = item<CValueEdit>(CF_INTERVAL_ID)->get_value();
    // Once the values have been read they stand for themselves, so the box stops naming a preset.
    item<CColorComboBox>(CF_PRESETS_ID)->SetSelection(0);
}

REGISTER_DIALOG_TEMPLATE(CONTROLLER_FILL_TEMPLATE)
