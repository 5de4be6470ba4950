/*
 * Lets the user build the device table and choose which device plays each port and channel. The
 * port list has one row per port/channel pair and the device list one row per entry of g_devices,
 * so a row number serves directly as an index; whatever adds, renames or removes a device must
 * keep that match, either by appending one row or by calling fill_lists(). The button handlers go
 * through selected_device() or their own check, then change the global tables through the core
 * functions. OK therefore has nothing left to store, while Cancel relies on the map copied in
 * on_init().
 */
#include "gui/midi/CConfigureDevicesDlg.h"

#include "core/base/CFilePath.h"
#include "core/base/app_services.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/device_configuration.h"
#include "core/midi/device_files.h"
#include "core/midi/device_text.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/sequencer_binding.h"
#include "core/midi/style_patch_lookups.h"
#include "gui/midi/CAddDeviceDlg.h"
#include "gui/midi/CEditDrumDeviceDlg.h"
#include "gui/midi/CEditInstrumentDeviceDlg.h"

#include <wx/listbox.h>

#include <cstdio>
#include <cstring>

namespace {

// The port list allows an extended selection because assign_device() works on many rows at once.
// The device list is single because its handlers read one index with GetSelection().
const DIALOG_TEMPLATE CONFIGURE_DEVICES_TEMPLATE = {
    "Configure MIDI Devices", 420, 222,
    {
        {ID_STATIC, DLG_STATIC, "Select ports and channels on the left, devices on the right then click the Assign button.",
         {7, 4, 406, 9}},
        {ID_STATIC, DLG_STATIC, "&Ports and Channels", {7, 18, 200, 9}},
        {CONFIGURE_DEVICES_PORT_LIST_ID, DLG_LIST_BOX, "", {7, 29, 200, 160}, wxLB_EXTENDED | wxLB_HSCROLL},
        {ID_STATIC, DLG_STATIC, "Available De&vices:", {213, 18, 132, 9}},
        {CONFIGURE_DEVICES_DEVICE_LIST_ID, DLG_LIST_BOX, "", {213, 29, 132, 160}, wxLB_SINGLE | wxLB_HSCROLL},
        {CONFIGURE_DEVICES_ADD_ID, DLG_BUTTON, "Add &Device", {351, 29, 62, 16}},
        {CONFIGURE_DEVICES_EDIT_ID, DLG_BUTTON, "&Edit", {351, 49, 62, 16}},
        {CONFIGURE_DEVICES_REMOVE_ID, DLG_BUTTON, "&Remove", {351, 69, 62, 16}},
        {CONFIGURE_DEVICES_COPY_ID, DLG_BUTTON, "&Copy", {351, 89, 62, 16}},
        {CONFIGURE_DEVICES_ASSIGN_ID, DLG_BUTTON, "&Assign", {351, 109, 62, 16}},
        {CONFIGURE_DEVICES_EXPORT_ID, DLG_BUTTON, "E&xport", {351, 129, 62, 16}},
        {CONFIGURE_DEVICES_IMPORT_ID, DLG_BUTTON, "I&mport", {351, 149, 62, 16}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 198, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 198, 65, 20}},
        help_button(CONFIGURE_DEVICES_HELP_TOPIC, {130, 198, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Used by both export and import. Label and pattern are separated by a bar, and a double bar ends
// the list.
const char* const DEVICE_FILTER = "Devices (*.dev)|*.dev||";
constexpr int PORT_LINES = PORT_CHANNEL_PORTS * PORT_CHANNEL_CHANNELS;

// Passes the length along because a string_view need not end in a zero. Bytes that are not valid
// UTF-8 give an empty wxString.
wxString ui_text(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

// Shows the status text and the wait cursor while the lists are rebuilt.
class ProcessingDevices {
public:
    // The hook is optional, so it is tested before each call.
    ProcessingDevices() {
        if (g_device_status_hook) g_device_status_hook("Processing Devices");
    }
    ~ProcessingDevices() {
        // Running this in the destructor resets the status text on each way out of the scope.
        if (g_device_status_hook) g_device_status_hook(std::string());
    }
    // A copy would reset the status text when it died, while the first object was still at work.
    ProcessingDevices(const ProcessingDevices&) = delete;
    ProcessingDevices& operator=(const ProcessingDevices&) = delete;

private:
    // The wait cursor lasts exactly as long as this object, so callers need only declare a local
    // one.
    CWaitCursor m_wait;
};

}  // namespace

CConfigureDevicesDlg::CConfigureDevicesDlg(wxWindow* parent) : CTemplateDialog(parent, CONFIGURE_DEVICES_TEMPLATE) {}

wxListBox* CConfigureDevicesDlg::port_list() const { return item<wxListBox>(CONFIGURE_DEVICES_PORT_LIST_ID); }
wxListBox* CConfigureDevicesDlg::device_list() const { return item<wxListBox>(CONFIGURE_DEVICES_DEVICE_LIST_ID); }

// The order matters: the map is copied before a handler can change it, and the output names are
// fetched before fill_lists() formats port lines with them.
void CConfigureDevicesDlg::on_init() {
    app_stop_playback();
    m_saved_map = std::make_unique<PORT_CHANNEL_MAP>(g_port_channel_map);
    m_output_names = open_output_names();
    fill_lists();
    update_buttons();
    device_list()->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { edit_device(); });
}

// Rebuilds both lists from the global tables and drops the user's selections: afterwards the first
// port line is selected, along with the device that plays it. A caller that wants another device
// selected must select it again, as edit_device() does.
void CConfigureDevicesDlg::fill_lists() {
    ProcessingDevices processing;
    wxListBox* ports = port_list();
    wxListBox* devices = device_list();
    ports->Freeze();
    devices->Freeze();
    wxArrayString lines;
    lines.reserve(PORT_LINES);
    // Channels run fastest, so row = port * PORT_CHANNEL_CHANNELS + channel. assign_device()
    // undoes this sum and depends on the same order.
    for (int port = 0; port < PORT_CHANNEL_PORTS; ++port)
        for (int channel = 0; channel < PORT_CHANNEL_CHANNELS; ++channel)
            lines.push_back(ui_text(format_port_channel_line(port, channel, m_output_names)));
    ports->Set(lines);
    ports->SetSelection(0);
    devices->Clear();
    for (const MIDI_DEVICE& device : g_devices) devices->Append(ui_text(device.name_view()));
    if (!g_devices.empty()) devices->SetSelection(g_port_channel_map.ports[0].device_indexes[0]);
    devices->Thaw();
    ports->Thaw();
}

// These four buttons need a device to act on. Add, Import and Export are left alone here.
void CConfigureDevicesDlg::update_buttons() {
    const bool any = !g_devices.empty();
    for (const int id : {CONFIGURE_DEVICES_EDIT_ID, CONFIGURE_DEVICES_REMOVE_ID, CONFIGURE_DEVICES_COPY_ID,
                         CONFIGURE_DEVICES_ASSIGN_ID})
        find_item(id)->Enable(any);
}

// Devices may have been added or removed since the map was copied, and those changes stay. The
// restored map is validated afterwards because its entries may no longer fit the present table.
void CConfigureDevicesDlg::on_cancel() {
    if (m_saved_map) g_port_channel_map = *m_saved_map;
    validate_port_channel_map();
    end_dialog(IDCANCEL);
}

void CConfigureDevicesDlg::on_command(int id) {
    switch (id) {
        case CONFIGURE_DEVICES_ADD_ID: add_device(); break;
        case CONFIGURE_DEVICES_EDIT_ID: edit_device(); break;
        case CONFIGURE_DEVICES_REMOVE_ID: remove_device(); break;
        case CONFIGURE_DEVICES_COPY_ID: copy_device(); break;
        case CONFIGURE_DEVICES_ASSIGN_ID: assign_device(); break;
        case CONFIGURE_DEVICES_EXPORT_ID: export_device(); break;
        case CONFIGURE_DEVICES_IMPORT_ID: import_device(); break;
        default: break;
    }
}

// Shows its own warning before returning -1, so callers just leave on a negative result and must
// not warn again.
int CConfigureDevicesDlg::selected_device() const {
    const int row = device_list()->GetSelection();
    if (row == wxNOT_FOUND) {
        warning_box("No device is selected");
        return -1;
    }
    if (static_cast<std::uint32_t>(row) >= g_device_count) {
        warning_box("Invalid device number.");
        return -1;
    }
    return row;
}

void CConfigureDevicesDlg::add_device() {
    if (g_device_count >= MAX_DEVICES) {
        warning_box("Device list is full.");
        return;
    }
    std::FILE* catalogue = std::fopen(g_master_file_path.c_str(), "r");
    if (!catalogue) {
        warning_box("Could not open " + g_master_file_path);
        return;
    }
    // Closes the catalogue on each return below. The file has to stay open past the chooser, since
    // add_device_from_master() reads the chosen device from the same handle.
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{catalogue};
    CAddDeviceDlg choose(this);
    choose.m_catalogue = catalogue;
    choose.m_catalogue_path = g_master_file_path;
    if (choose.choose() != IDOK) return;
    const std::string& name = choose.m_chosen_name;
    if (device_has_data(name)) {
        info_box(name + " is already in use.\n\nYou must remove or rename the current device before you can add this one.");
        return;
    }
    // When this succeeds, both lists are rebuilt in full and the catalogue entry is not read.
    // Otherwise the device comes from the master file and only one row is appended.
    if (configure_gm_device_automatically(name)) {
        fill_lists();
        update_buttons();
        return;
    }
    if (!add_device_from_master(catalogue, name)) return;
    // The new device is the last table entry, so appending its name at the end keeps rows and
    // indexes equal.
    device_list()->Append(ui_text(g_devices.back().name_view()));
    device_list()->SetSelection(static_cast<int>(device_list()->GetCount()) - 1);
    update_buttons();
}

void CConfigureDevicesDlg::edit_device() {
    const int index = selected_device();
    if (index < 0) return;
    MIDI_DEVICE& device = g_devices[index];
    // Copied before the editor opens, because the editor works on the record itself and can change
    // the name there. The old name is needed below to find the assignments to rename.
    const std::string old_name(device.name_view());
    if (device.kind == DEVICE_INSTRUMENT) {
        CEditInstrumentDeviceDlg editor(this);
        editor.m_device = &device;
        editor.run();
    } else if (device.kind == DEVICE_DRUM) {
        CEditDrumDeviceDlg editor(this);
        editor.m_device = &device;
        editor.run();
    } else {
        warning_box(device.kind == DEVICE_INACTIVE ? "The selected device is inactive." : "Unknown device type.");
        return;
    }
    // Without a new name the map and the lists need no update.
    if (devtext::equals_ignore_case(device.name_view(), old_name)) return;
    rename_port_channel_device(old_name, device.name_view());
    // Cancel puts this copy back: it must not lose the renamed device's assignments.
    if (m_saved_map) rename_port_channel_device(*m_saved_map, old_name, device.name_view());
    fill_lists();
    // fill_lists() has just selected the device of the first port line, so the edited one is
    // selected again.
    device_list()->SetSelection(index);
}

// Refuses to empty the table, then asks once in general and a second time if a port or channel
// uses the device. As at least one device remains, the buttons need no update afterwards.
void CConfigureDevicesDlg::remove_device() {
    if (g_device_count == 1) {
        warning_box("You may not delete the last device.");
        return;
    }
    const int index = selected_device();
    if (index < 0) return;
    const std::string name(g_devices[index].name_view());
    if (yes_no_box("Remove " + name +
                       "?\n\nPlease note that if you have edited this device, there is no way to retrieve the data at "
                       "a later time if you remove it now. If there is any chance that you will want access to this "
                       "device at a later time, export the device before removing it.",
                   IDNO) != IDYES)
        return;
    if (device_is_assigned(name) &&
        yes_no_box(name + " is currently in use.\nDo you still wish to remove it?", IDNO) != IDYES)
        return;
    // Removal shifts the table's rows and can change port lines too, so both lists are rebuilt
    // instead of deleting one row.
    remove_device_and_reassign(static_cast<std::uint32_t>(index));
    fill_lists();
}

void CConfigureDevicesDlg::copy_device() {
    const int index = selected_device();
    if (index < 0) return;
    if (g_device_count >= MAX_DEVICES) {
        warning_box("Device list is full.");
        return;
    }
    const MIDI_DEVICE& source = g_devices[index];
    if (source.kind == DEVICE_INACTIVE) {
        warning_box("The selected device is inactive.");
        return;
    }
    if (source.kind != DEVICE_INSTRUMENT && source.kind != DEVICE_DRUM) {
        warning_box("Unknown device type.");
        return;
    }
    // Zero-filled and larger than the name field, so the text stays terminated even when the name
    // takes up all DEVICE_NAME_SIZE bytes.
    char buffer[DEVICE_NAME_SIZE * 4] = {};
    std::memcpy(buffer, source.name, DEVICE_NAME_SIZE);
    const char* prompt = source.kind == DEVICE_DRUM ? "Enter the new drum device name below."
                                                    : "Enter the new instrument device name below.";
    if (!enter_text_buffer(buffer, sizeof buffer, "Enter Device Name", prompt, ADD_DEVICE_HELP_TOPIC)) return;
    std::string name = buffer;
    // An empty string means the name is accepted; otherwise it is the text to show. The check for
    // a name already in use follows separately.
    if (const std::string refusal = check_device_name(name); !refusal.empty()) {
        warning_box(refusal);
        return;
    }
    if (device_has_data(name)) {
        info_box(name + " is already in use.");
        return;
    }
    if (!append_device_copy(static_cast<std::uint32_t>(index), name)) {
        report_error(ERR_OUT_OF_MEMORY);
        end_dialog(IDCANCEL);
        return;
    }
    device_list()->Append(ui_text(g_devices.back().name_view()));
    device_list()->SetSelection(static_cast<int>(device_list()->GetCount()) - 1);
}

// Gives one device to each selected port line. It makes its own checks instead of calling
// selected_device(), and reports a missing port selection first.
void CConfigureDevicesDlg::assign_device() {
    wxListBox* ports = port_list();
    wxArrayInt rows;
    ports->GetSelections(rows);
    if (rows.empty()) {
        info_box("You have no ports / channels selected to assign.");
        return;
    }
    const int device = device_list()->GetSelection();
    if (device == wxNOT_FOUND || static_cast<std::uint32_t>(device) >= g_device_count) {
        info_box("You have no device selected to assign.");
        return;
    }
    ports->Freeze();
    for (const int row : rows) {
        // Splits the row back into its pair. With 16 channels per port, row 35 gives port 2 and
        // channel 3, both counted from zero.
        const int port = row / PORT_CHANNEL_CHANNELS, channel = row % PORT_CHANNEL_CHANNELS;
        set_port_channel_device(port, channel, static_cast<std::uint16_t>(device));
        ports->SetString(row, ui_text(format_port_channel_line(port, channel, m_output_names)));
    }
    // Replacing a row's text can disturb its selection, so the selection is rebuilt from the rows
    // read before the loop. The user can then assign another device to the same lines.
    ports->DeselectAll();
    for (const int row : rows) ports->SetSelection(row);
    ports->Thaw();
    ports->SetFocus();
}

void CConfigureDevicesDlg::export_device() {
    const int index = selected_device();
    if (index < 0) return;
    CFilePath path;
    if (!path.ask_save_path(g_devices_folder, std::string(g_devices[index].name_view()), "dev", DEVICE_FILTER, 0))
        return;
    // The leading :: is needed: without it the name would find this member function instead of the
    // core one. A nonzero result is an error code.
    if (const int code = ::export_device(path.get_path(), g_devices[index])) report_error(code);
}

void CConfigureDevicesDlg::import_device() {
    CFilePath path;
    if (!path.run_file_dialog(g_devices_folder, "*.dev", "dev", DEVICE_FILTER, 0, FILE_DIALOG_OPEN_FLAGS, false, {}))
        return;
    if (const int code = ::import_device(path.get_path())) {
        report_error(code);
        return;
    }
    // Rebuilt from the tables only after a successful import; the buttons follow in case the table
    // was empty before.
    fill_lists();
    update_buttons();
}

REGISTER_DIALOG_TEMPLATE(CONFIGURE_DEVICES_TEMPLATE)
