/*
 * Lets the user choose the MIDI input and output ports and opens them. The selection travels as
 * port names, not rows: on_init selects the names found in the port block, and on_ok writes the
 * selected names back with take_inputs and take_outputs, then has open_port_block open them. Only
 * when that succeeds are the names copied to the settings and the dialog closed. The port block is
 * thus a working copy that can change although the dialog stays open. The output list can also be
 * reordered in a second dialog that works on the same list box.
 */
#include "gui/midi/CMidiDevicesDlg.h"

#include "core/base/app_services.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/midi_port_choice.h"
#include "core/midi/midi_port_setup.h"
#include "gui/midi/COrderOutputPortsDlg.h"
#include "gui/midi/midi_port_opening.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_synth.h"

#include <wx/listbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

const DIALOG_TEMPLATE MIDI_DEVICES_TEMPLATE = {
    "MIDI Devices", 300, 180,
    {
        {ID_STATIC, DLG_STATIC, "Input ports", {7, 6, 140, 9}},
        {MIDI_DEVICES_INPUT_LIST_ID, DLG_LIST_BOX, "", {7, 17, 140, 120}, wxLB_MULTIPLE},
        {MIDI_DEVICES_INPUT_NOTE_ID, DLG_STATIC, "", {7, 141, 140, 10}},
        {ID_STATIC, DLG_STATIC, "Output ports", {153, 6, 140, 9}},
        {MIDI_DEVICES_OUTPUT_LIST_ID, DLG_LIST_BOX, "", {153, 17, 140, 120}, wxLB_MULTIPLE},
        {MIDI_DEVICES_OUTPUT_NOTE_ID, DLG_STATIC, "", {153, 141, 140, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 158, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 158, 65, 20}},
        {MIDI_DEVICES_ORDER_BUTTON_ID, DLG_BUTTON, "&Order Output Ports", {130, 158, 110, 20}},
        help_button(MIDI_DEVICES_HELP_TOPIC, {240, 158, 60, 20}),
    },
    {IDOK, IDCANCEL, MIDI_DEVICES_ORDER_BUTTON_ID, HELP_BUTTON_ID},
};

const char* const NO_INPUT_QUESTION = "You have selected no MIDI input devices. Is this correct?";
// Yes means the opposite of what it means in the input question: here it returns to the lists,
// there it accepts the empty choice. take_inputs and take_outputs test the answers accordingly.
const char* const NO_OUTPUT_QUESTION = "You have selected no MIDI output devices. Would you like to reselect?";
const char* const DIALOG_NO_BUFFER_TEXT = "There were errors opening MIDI input and output devices.";
// Under the lists while the loopback ports stand in for a MIDI system.
const char* const LOOPBACK_INPUT_NOTE = "Loopback N returns output N";
const char* const LOOPBACK_OUTPUT_NOTE = "Loopback ports make no sound";

void fill(wxListBox* list, const std::vector<std::string>& names) {
    for (const std::string& name : names) list->Append(wxString::FromUTF8(name));
}

// Selects every row that one of the names is, letter case ignored (the first such row).
void select_names(wxListBox* list, const std::vector<std::string>& names) {
    // A name that is not in the list, such as that of a device no longer present, is skipped, and
    // rows already selected stay selected.
    for (const std::string& name : names) {
        const int row = list->FindString(wxString::FromUTF8(name), false);
        if (row != wxNOT_FOUND) list->SetSelection(row);
    }
}

std::vector<std::string> selected_names(const wxListBox* list) {
    wxArrayInt rows;
    list->GetSelections(rows);
    // GetSelections promises no order, so the rows are sorted to return the names from top to
    // bottom. The order of the output rows thereby becomes the order of the names in the port
    // block.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    for (const int row : rows) names.push_back(list->GetString(row).utf8_string());
    return names;
}

void warn_too_many(const char* kind) {
    char text[64];
    std::snprintf(text, sizeof text, "VORBEL only supports %u %s devices", unsigned{MIDI_PORT_LIST_SIZE}, kind);
    warning_box(text);
}

}  // namespace

CMidiDevicesDlg::CMidiDevicesDlg(wxWindow* parent) : CTemplateDialog(parent, MIDI_DEVICES_TEMPLATE) {}

wxListBox* CMidiDevicesDlg::input_list() const { return item<wxListBox>(MIDI_DEVICES_INPUT_LIST_ID); }
wxListBox* CMidiDevicesDlg::output_list() const { return item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID); }

void CMidiDevicesDlg::on_init() {
    app_stop_playback();
    // A JACK server or ALSA sequencer started since the program was is found now.
    plat::midi_look_for_backend();
    // The lists start from the last opening (the port block), not from the settings;
    // while nothing is chosen, from the ports that most likely sound and play.
    const std::vector<std::string> input_devices = midi_input_device_names();
    fill(input_list(), input_devices);
    std::vector<std::string> inputs = port_block_names(false);
    // An empty block means nothing has been chosen yet, so a proposed port is selected instead. It
    // is only a selection in the list and enters the block when the user presses OK.
    if (inputs.empty()) inputs = {proposed_input_port(input_devices)};
    select_names(input_list(), inputs);
    const std::vector<std::string> output_devices = midi_output_device_names();
    const bool mapper = midi_mapper_present();
    std::vector<std::string> outputs = port_block_names(true);
    // The list is built from the names in the block as they stand, before the next line may
    // replace an empty set with the proposal.
    fill(output_list(), build_output_port_list(outputs, output_devices, mapper));
    if (outputs.empty()) outputs = {proposed_output_port(output_devices, mapper, !plat::synth_last_failure().empty())};
    select_names(output_list(), outputs);
    const bool loopback = plat::midi_backend_name() == "loopback";
    item<wxStaticText>(MIDI_DEVICES_INPUT_NOTE_ID)->SetLabel(loopback ? LOOPBACK_INPUT_NOTE : "");
    item<wxStaticText>(MIDI_DEVICES_OUTPUT_NOTE_ID)->SetLabel(loopback ? LOOPBACK_OUTPUT_NOTE : "");
    input_list()->SetFocus();
}

// Returns true when the dialog may go on. An empty choice clears the block first, and
// ALLOW_NO_INPUT is stored only after the user has confirmed it. After a No the block therefore
// stays empty, and a later on_init would propose a port again.
bool CMidiDevicesDlg::take_inputs() {
    const std::vector<std::string> names = selected_names(input_list());
    if (names.empty()) {
        set_port_block_names(false, {});
        if (yes_no_box(NO_INPUT_QUESTION, IDNO) != IDYES) return false;
        set_port_block_names(false, {ALLOW_NO_INPUT});
        return true;
    }
    // A false result is taken to mean more names than the block holds, and the dialog stays open
    // so the user can deselect some.
    if (set_port_block_names(false, names)) return true;
    warn_too_many("input");
    return false;
}

bool CMidiDevicesDlg::take_outputs() {
    const std::vector<std::string> names = selected_names(output_list());
    if (names.empty()) {
        set_port_block_names(true, {});
        // No accepts having no outputs and leaves the block empty; Yes, the default, keeps the
        // dialog open for another choice.
        return yes_no_box(NO_OUTPUT_QUESTION, IDYES) != IDYES;
    }
    if (set_port_block_names(true, names)) return true;
    warn_too_many("output");
    return false;
}

void CMidiDevicesDlg::on_ok() {
    // Outputs are looked at only once the inputs are accepted, so the user meets one question or
    // warning at a time. The inputs are already in the block if the outputs are then refused.
    if (!take_inputs() || !take_outputs()) return;
    const PORT_OPEN_RESULT opened = open_port_block();
    // The user may choose again or cancel after a failure; the settings keep the last
    // good choice. What opened in place of what was chosen is said, and kept.
    report_port_errors(opened, DIALOG_NO_BUFFER_TEXT, this);
    if (opened.failed) return;
    // Must come after the failure test, since this is the step that replaces the choice held in
    // the settings.
    copy_port_names_from_port_block();
    end_dialog(IDOK);
}

void CMidiDevicesDlg::on_command(int id) {
    if (id == MIDI_DEVICES_ORDER_BUTTON_ID) order_output_ports();
}

void CMidiDevicesDlg::order_output_ports() {
    wxListBox* list = output_list();
    // The selected names are noted before the order dialog runs, because it is handed this very
    // list box and a row number may stand for another port afterwards.
    std::vector<std::string> chosen;
    try {
        chosen = selected_names(list);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return;
    }
    // Names beyond the limit are dropped from the bottom of the list, so after an accepted reorder
    // those rows end up deselected.
    if (chosen.size() > MIDI_PORT_LIST_SIZE) chosen.resize(MIDI_PORT_LIST_SIZE);
    COrderOutputPortsDlg order(this);
    order.m_output_list = list;
    if (order.run() != IDOK) return;
    // Every row is set or cleared, as a row may still carry the selection of the port that stood
    // there before. If a chosen port moved from row 0 to row 2, row 2 is selected and row 0 is
    // cleared unless its new port was chosen too.
    for (unsigned row = 0; row < list->GetCount(); ++row) {
        const bool was_chosen =
            std::find(chosen.begin(), chosen.end(), list->GetString(row).utf8_string()) != chosen.end();
        if (was_chosen)
            list->SetSelection(static_cast<int>(row));
        else
            list->Deselect(static_cast<int>(row));
    }
}

REGISTER_DIALOG_TEMPLATE(MIDI_DEVICES_TEMPLATE)
