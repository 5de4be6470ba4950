/*
 * Builds the compressor dialog and carries its values between the controls and m_options. The
 * constructor names a factory for the custom controls, init_controls prepares them, and from then
 * on update_controls copies options to controls while read_controls copies them back. The range
 * part makes the same trip through m_range, which show_range and read_range work on. Choosing a
 * preset runs the full circle: read, change the options, show them again.
 */
#include "gui/document/CVelocityCompressorDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {VC_FROM_ID, VC_THRU_ID, VC_ALL_ID, VC_TRACKS_ID};

const DIALOG_TEMPLATE VELOCITY_COMPRESSOR_TEMPLATE = {
    "Velocity Compressor / Expander", 262, 122,
    range_dialog_items(RANGE_IDS, 25,
                       {
                           {VC_PRESETS_ID, DLG_CUSTOM, "", {7, 6, 248, 0}},
                           {ID_STATIC, DLG_STATIC, "Center:", {7, 65}},
                           {VC_CENTER_ID, DLG_CUSTOM, "", {40, 63, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Offset:", {110, 65}},
                           {VC_OFFSET_ID, DLG_CUSTOM, "", {142, 63, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Strength:", {7, 82}},
                           {VC_STRENGTH_ID, DLG_CUSTOM, "", {48, 80, 207, 12}},
                       },
                       100, VELOCITY_COMPRESSOR_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CVelocityCompressorDlg::CVelocityCompressorDlg(wxWindow* parent)
    : CRangeEditDlg(parent, VELOCITY_COMPRESSOR_TEMPLATE, RANGE_IDS, true) {
    // The four ids set here are the DLG_CUSTOM items that the template above adds itself.
    set_item_factory(VC_CENTER_ID, CValueEdit::item_factory());
    set_item_factory(VC_OFFSET_ID, CValueEdit::item_factory());
    set_item_factory(VC_STRENGTH_ID, percent_slider_item(-100, 100));
    set_item_factory(VC_PRESETS_ID, color_combo_item());
}

void CVelocityCompressorDlg::init_controls() {
    m_range = m_options.head;
    set_number_edit(*this, VC_CENTER_ID, VET_7BIT);
    set_number_edit(*this, VC_OFFSET_ID, VET_CHAR);
    std::vector<std::string> texts;
    for (const VELOCITY_COMPRESSOR_PRESET& p : VELOCITY_COMPRESSOR_PRESETS) texts.emplace_back(p.text);
    auto* presets = item<CColorComboBox>(VC_PRESETS_ID);
    presets->fill(preset_texts(texts), 0);
    presets->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        // Entry 0 is no preset but the resting entry that update_controls and read_controls go
        // back to.
        if (e.GetSelection() < 1) return;
        // update_controls rewrites every control from m_options, so edits made since the last read
        // would be lost if they were not read in first.
        read_controls();
        choose_velocity_compressor_preset(m_options, e.GetSelection());
        update_controls();
    });
}

void CVelocityCompressorDlg::update_controls() {
    // The range goes into m_range before show_range, which displays it from there.
    m_range = m_options.head;
    show_range();
    item<CValueEdit>(VC_CENTER_ID)->set_value(m_options.center);
    item<CValueEdit>(VC_OFFSET_ID)->set_value(m_options.offset);
    item<CPercentSlider>(VC_STRENGTH_ID)->set_value(m_options.strength, true);
    item<CColorComboBox>(VC_PRESETS_ID)->SetSelection(0);
}

void CVelocityCompressorDlg::read_controls() {
    // read_range fills m_range, so it has to run before the copy into the options.
    read_range();
    m_options.head = m_range;
    m_options.center = item<CValueEdit>(VC_CENTER_ID)->get_value();
    m_options.offset = item<CValueEdit>(VC_OFFSET_ID)->get_value();
    m_options.strength = item<CPercentSlider>(VC_STRENGTH_ID)->get_value();
    // In the preset handler this resets the list before the preset is applied; the picked index
    // survives because the event holds its own copy.
    item<CColorComboBox>(VC_PRESETS_ID)->SetSelection(0);
}

REGISTER_DIALOG_TEMPLATE(VELOCITY_COMPRESSOR_TEMPLATE)
