/*
 * Shows an ADJUST_OPTIONS record in a range dialog and moves its values between the record and the
 * controls. update_controls writes the record out and read_controls brings it back, so a handler
 * that changes m_options reads first and updates afterwards. The range exists twice, as m_range
 * for the base dialog and as m_options.head for the edit, and both directions have to copy it. The
 * edit itself is the apply override in the header, which hands m_options to adjust_events.
 */
#include "gui/document/CAdjustDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"

#include <wx/checkbox.h>

#include <algorithm>

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {AD_FROM_ID, AD_THRU_ID, AD_ALL_ID, AD_TRACKS_ID};

const DIALOG_TEMPLATE ADJUST_TEMPLATE = {
    "Adjust", 262, 170,
    range_dialog_items(RANGE_IDS, 6,
                       {
                           {ID_STATIC, DLG_STATIC, "Velocity offset:", {7, 46}},
                           {AD_VELOCITY_ID, DLG_CUSTOM, "", {72, 44, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Transpose:", {140, 46}},
                           {AD_TRANSPOSE_ID, DLG_CUSTOM, "", {190, 44, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Time shift:", {7, 63}},
                           {AD_TIME_SHIFT_ID, DLG_CUSTOM, "", {72, 61, 60, 12}},
                           {ID_STATIC, DLG_STATIC, "clocks", {136, 63}},
                           {ID_STATIC, DLG_STATIC, "Duration %:", {7, 80}},
                           {AD_DURATION_PERCENT_ID, DLG_CUSTOM, "", {72, 78, 168, 12}},
                           {AD_SET_CHANNEL_ID, DLG_CHECK_BOX, "Set all events to channel:", {7, 97, 120, 10}},
                           {AD_CHANNEL_ID, DLG_CUSTOM, "", {130, 95, 40, 0}},
                           {AD_SET_DURATION_ID, DLG_CHECK_BOX, "Set all note durations to:", {7, 114, 120, 10}},
                           {AD_DURATION_ID, DLG_CUSTOM, "", {130, 112, 60, 12}},
                           {AD_RESET_ID, DLG_BUTTON, "&Reset", {200, 111, 55, 14}},
                       },
                       146, ADJUST_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CAdjustDlg::CAdjustDlg(wxWindow* parent)
    : CRangeEditDlg(parent, ADJUST_TEMPLATE, RANGE_IDS, true) {
    // Each DLG_CUSTOM entry listed in this template needs a factory set in this constructor; a new
    // custom entry must be added here too.
    for (int id : {AD_VELOCITY_ID, AD_TRANSPOSE_ID, AD_TIME_SHIFT_ID, AD_DURATION_ID})
        set_item_factory(id, CValueEdit::item_factory());
    // The slider's limits come from the settings, so the percentages on offer are not fixed in
    // this class.
    set_item_factory(AD_DURATION_PERCENT_ID, percent_slider_item(g_settings_values.adjust_dlg_min_duration_pct,
                                                                 g_settings_values.adjust_dlg_max_duration_pct));
    set_item_factory(AD_CHANNEL_ID, color_combo_item());
}

void CAdjustDlg::init_controls() {
    m_range = m_options.head;
    set_number_edit(*this, AD_VELOCITY_ID, VET_CHAR);
    set_number_edit(*this, AD_TRANSPOSE_ID, VET_CHAR, 1, 0, 12);
    set_number_edit(*this, AD_TIME_SHIFT_ID, VET_INT, 1, 0, 60);
    item<CValueEdit>(AD_TIME_SHIFT_ID)->create_companion(VEC_DURATION_ARROW);
    set_number_edit(*this, AD_DURATION_ID, VET_DURATION, 1, 65535, 60);
    item<CColorComboBox>(AD_CHANNEL_ID)->fill(channel_texts(), 0);
    // Check box events travel up from the child windows, so one handler on the dialog serves both
    // boxes. Reading first keeps what was typed in the other controls; updating then switches the
    // dependent controls on or off.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        read_controls();
        update_controls();
    });
}

void CAdjustDlg::update_controls() {
    m_range = m_options.head;
    show_range();
    const ADJUST_OPTIONS& o = m_options;
    item<CValueEdit>(AD_VELOCITY_ID)->set_value(o.velocity_offset);
    item<CValueEdit>(AD_TRANSPOSE_ID)->set_value(o.transpose);
    item<CValueEdit>(AD_TIME_SHIFT_ID)->set_value(o.time_shift);
    item<CValueEdit>(AD_DURATION_ID)->set_value(o.duration);
    item<CPercentSlider>(AD_DURATION_PERCENT_ID)->set_value(o.duration_percent, true);
    item<wxCheckBox>(AD_SET_CHANNEL_ID)->SetValue(o.set_channel != 0);
    item<wxCheckBox>(AD_SET_DURATION_ID)->SetValue(o.set_duration != 0);
    // The clamp keeps the row within 0 to 15: a stored channel of 20 selects row 15, and -1
    // selects row 0.
    item<CColorComboBox>(AD_CHANNEL_ID)->SetSelection(std::clamp(o.channel, 0, 15));
    find_item(AD_CHANNEL_ID)->Enable(o.set_channel != 0);
    // A fixed duration and a percentage exclude each other. With set_duration at 1 the duration
    // edit is on and the slider off, with 0 the other way round. The disabled one is still read by
    // read_controls, so its value is there when the box is switched again.
    item<CValueEdit>(AD_DURATION_ID)->enable(o.set_duration != 0);
    find_item(AD_DURATION_PERCENT_ID)->Enable(o.set_duration == 0);
    Refresh();
}

void CAdjustDlg::read_controls() {
    // read_range has to come before the copy to o.head; the other way round the record would keep
    // the range of the previous read.
    read_range();
    ADJUST_OPTIONS& o = m_options;
    o.head = m_range;
    o.velocity_offset = item<CValueEdit>(AD_VELOCITY_ID)->get_value();
    o.transpose = item<CValueEdit>(AD_TRANSPOSE_ID)->get_value();
    o.time_shift = item<CValueEdit>(AD_TIME_SHIFT_ID)->get_value();
    o.duration = item<CValueEdit>(AD_DURATION_ID)->get_value();
    o.duration_percent = item<CPercentSlider>(AD_DURATION_PERCENT_ID)->get_value();
    o.set_channel = item<wxCheckBox>(AD_SET_CHANNEL_ID)->GetValue() ? 1 : 0;
    o.set_duration = item<wxCheckBox>(AD_SET_DURATION_ID)->GetValue() ? 1 : 0;
    // Without a selection the box reports -1, which the clamp turns into channel 0.
    o.channel = std::clamp(item<CColorComboBox>(AD_CHANNEL_ID)->GetSelection(), 0, 15);
}

void CAdjustDlg::on_command(int id) {
    if (id == AD_RESET_ID) {
        // The controls are read before the reset so that any option the reset leaves alone keeps
        // what the user has just entered instead of an older stored value.
        read_controls();
        reset_adjust_options(m_options);
        update_controls();
        return;
    }
    // Any other id belongs to the base class; without this call its own commands would go
    // unanswered.
    CRangeEditDlg::on_command(id);
}

REGISTER_DIALOG_TEMPLATE(ADJUST_TEMPLATE)
