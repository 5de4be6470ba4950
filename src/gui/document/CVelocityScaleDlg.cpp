/*
 * Builds the velocity scale dialog and carries its values between the controls and m_options, with
 * m_range as the go-between for the range part. init_controls fills the two lists once; afterwards
 * update_controls shows the options and read_controls collects them. A preset is applied to
 * freshly read options and then shown, so both directions run on each choice.
 */
#include "gui/document/CVelocityScaleDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {VS_FROM_ID, VS_THRU_ID, VS_ALL_ID, VS_TRACKS_ID};

const DIALOG_TEMPLATE VELOCITY_SCALE_TEMPLATE = {
    "Velocity Scale", 262, 122,
    range_dialog_items(RANGE_IDS, 25,
                       {
                           {VS_PRESETS_ID, DLG_CUSTOM, "", {7, 6, 248, 0}},
                           {ID_STATIC, DLG_STATIC, "Range:", {7, 65}},
                           {VS_START_ID, DLG_CUSTOM, "", {40, 63, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "to:", {96, 65}},
                           {VS_END_ID, DLG_CUSTOM, "", {112, 63, 50, 12}},
                           {VS_PERCENTAGES_ID, DLG_CUSTOM, "", {7, 80, 248, 0}},
                       },
                       100, VELOCITY_SCALE_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CVelocityScaleDlg::CVelocityScaleDlg(wxWindow* parent)
    : CRangeEditDlg(parent, VELOCITY_SCALE_TEMPLATE, RANGE_IDS, true) {
    set_item_factory(VS_START_ID, CValueEdit::item_factory());
    set_item_factory(VS_END_ID, CValueEdit::item_factory());
    set_item_factory(VS_PERCENTAGES_ID, color_combo_item());
    set_item_factory(VS_PRESETS_ID, color_combo_item());
}

void CVelocityScaleDlg::init_controls() {
    m_range = m_options.head;
    // Both edits have the same type because they hold either velocities or percentages, depending
    // on the list filled next.
    set_number_edit(*this, VS_START_ID, VET_WORD);
    set_number_edit(*this, VS_END_ID, VET_WORD);
    // The order of the two texts is fixed by the code below: index 0 stands for percentages off
    // and index 1 for percentages on.
    item<CColorComboBox>(VS_PERCENTAGES_ID)
        ->fill({"Treat range as actual velocities", "Treat range as percentages"}, 0);
    std::vector<std::string> texts;
    for (const VELOCITY_SCALE_PRESET& p : VELOCITY_SCALE_PRESETS) texts.emplace_back(p.text);
    auto* presets = item<CColorComboBox>(VS_PRESETS_ID);
    presets->fill(preset_texts(texts), 0);
    presets->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        // Index 0 is the resting entry of the preset list, so only picks from 1 upward change the
        // options.
        if (e.GetSelection() < 1) return;
        // Takes in what the user has typed before the preset changes the options; update_controls
        // would otherwise overwrite it with older values.
        read_controls();
        choose_velocity_scale_preset(m_options, e.GetSelection());
        update_controls();
    });
}

void CVelocityScaleDlg::update_controls() {
    // show_range works from m_range, so the copy comes first.
    m_range = m_options.head;
    show_range();
    item<CValueEdit>(VS_START_ID)->set_value(m_options.range_start);
    item<CValueEdit>(VS_END_ID)->set_value(m_options.range_end);
    item<CColorComboBox>(VS_PERCENTAGES_ID)->SetSelection(m_options.percentages ? 1 : 0);
    item<CColorComboBox>(VS_PRESETS_ID)->SetSelection(0);
}

void CVelocityScaleDlg::read_controls() {
    // The reverse of update_controls: m_range is filled by read_range and only then stored as the
    // head of the options.
    read_range();
    m_options.head = m_range;
    m_options.range_start = item<CValueEdit>(VS_START_ID)->get_value();
    m_options.range_end = item<CValueEdit>(VS_END_ID)->get_value();
    m_options.percentages = item<CColorComboBox>(VS_PERCENTAGES_ID)->GetSelection() != 0 ? 1 : 0;
    // The values may now differ from the last preset, so the list returns to its resting entry.
    item<CColorComboBox>(VS_PRESETS_ID)->SetSelection(0);
}

REGISTER_DIALOG_TEMPLATE(VELOCITY_SCALE_TEMPLATE)
