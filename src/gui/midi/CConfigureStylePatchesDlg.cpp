/*
 * Edits a table of style patches in place, showing one record at a time. The fields are written
 * back by store_current_style_patch() before another record is shown or added and on OK, so
 * m_current must name the record whose values are on screen, or be -1 for none. Choosing a device
 * fills the ports and patches, and choosing a port fills the channels; m_ports and m_channels
 * translate their rows back into numbers. Cancel restores m_backup, taken at opening. In the
 * missing-patch mode, started through a global hook, Cancel is refused.
 */
#include "gui/midi/CConfigureStylePatchesDlg.h"

#include "core/base/app_services.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/device_text.h"
#include "core/midi/midi_devices.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patch_editing.h"
#include "core/midi/style_patch_lookups.h"
#include "gui/midi/CEditDrumKeyMapDlg.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <new>

namespace {

// Channels is a multiple-selection list because a record keeps one flag per channel, while the
// patch list allows a single choice.
const DIALOG_TEMPLATE CONFIGURE_STYLE_PATCHES_TEMPLATE = {
    "Configure Style Patches", 400, 256,
    {
        {ID_STATIC, DLG_STATIC, "&Style patches", {7, 4, 120, 9}},
        {STYLE_PATCHES_LIST_ID, DLG_LIST_BOX, "", {7, 14, 120, 196}, wxLB_SINGLE | wxLB_HSCROLL},
        {STYLE_PATCHES_ADD_ID, DLG_BUTTON, "&Add", {7, 214, 38, 15}},
        {STYLE_PATCHES_DELETE_ID, DLG_BUTTON, "De&lete", {47, 214, 38, 15}},
        {STYLE_PATCHES_EDIT_NAME_ID, DLG_BUTTON, "&Edit Name", {87, 214, 40, 15}},
        {ID_STATIC, DLG_STATIC, "De&vice", {135, 4, 130, 9}},
        {STYLE_PATCHES_DEVICE_ID, DLG_DROP_LIST, "", {135, 14, 130, 0}},
        {ID_STATIC, DLG_STATIC, "P&ort", {135, 32, 130, 9}},
        {STYLE_PATCHES_PORT_ID, DLG_DROP_LIST, "", {135, 42, 130, 0}},
        {ID_STATIC, DLG_STATIC, "&Channels", {135, 60, 40, 9}},
        {STYLE_PATCHES_CHANNELS_ID, DLG_LIST_BOX, "", {135, 70, 36, 100}, wxLB_MULTIPLE},
        {ID_STATIC, DLG_STATIC, "Level", {180, 72, 40, 9}},
        {STYLE_PATCHES_LEVEL_ID, DLG_EDIT, "", {222, 70, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Velocity", {180, 88, 40, 9}},
        {STYLE_PATCHES_VELOCITY_ID, DLG_EDIT, "", {222, 86, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Pan", {180, 104, 40, 9}},
        {STYLE_PATCHES_PAN_ID, DLG_EDIT, "", {222, 102, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Reverb", {180, 120, 40, 9}},
        {STYLE_PATCHES_REVERB_ID, DLG_EDIT, "", {222, 118, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Chorus", {180, 136, 40, 9}},
        {STYLE_PATCHES_CHORUS_ID, DLG_EDIT, "", {222, 134, 40, 12}},
        {ID_STATIC, DLG_STATIC, "&Patch", {272, 4, 121, 9}},
        {STYLE_PATCHES_PATCH_ID, DLG_LIST_BOX, "", {272, 14, 121, 156}, wxLB_SINGLE | wxLB_HSCROLL},
        {ID_STATIC, DLG_STATIC, "Suggested &track name:", {135, 178, 88, 9}},
        {STYLE_PATCHES_TRACK_NAME_ID, DLG_EDIT, "", {225, 176, 168, 12}},
        {ID_STATIC, DLG_STATIC, "Instrument type:", {135, 194, 88, 9}},
        {STYLE_PATCHES_TYPE_ID, DLG_DROP_LIST, "", {225, 192, 95, 0}},
        {STYLE_PATCHES_BASS_PLAYER_ID, DLG_CHECK_BOX, "Is a Bass Player", {325, 194, 70, 10}},
        {STYLE_PATCHES_KEY_MAP_ID, DLG_BUTTON, "Edit Drum &Key Map", {135, 214, 80, 15}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 234, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 234, 65, 20}},
        help_button(STYLE_PATCHES_HELP_TOPIC, {130, 234, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// The order is a contract: show_current_style_patch() and store_current_style_patch() pair these
// ids by position with level, velocity, pan, reverb and chorus. A change here must be made in
// both, including their loop limit of 5.
constexpr int VALUE_FIELDS[] = {STYLE_PATCHES_LEVEL_ID, STYLE_PATCHES_VELOCITY_ID, STYLE_PATCHES_PAN_ID,
                                STYLE_PATCHES_REVERB_ID, STYLE_PATCHES_CHORUS_ID};
constexpr int STYLE_PATCH_NAME_HELP_TOPIC = 48;

wxString ui_text(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }
// Returns a copy, so the text stays valid when the record is later changed or deleted.
std::string name_of(const STYLE_PATCH& record) {
    return std::string(devtext::field_text(record.name, STYLE_PATCH_NAME_SIZE));
}

}  // namespace

CConfigureStylePatchesDlg::CConfigureStylePatchesDlg(wxWindow* parent)
    : CTemplateDialog(parent, CONFIGURE_STYLE_PATCHES_TEMPLATE) {
    // Velocity is the one field that accepts negative values, from -127 to 127; the others run
    // from 0 to 127.
    m_spin.add_number_field(STYLE_PATCHES_LEVEL_ID, 0, 127, 10);
    m_spin.add_number_field(STYLE_PATCHES_VELOCITY_ID, -127, 127, 10);
    for (const int id : {STYLE_PATCHES_PAN_ID, STYLE_PATCHES_REVERB_ID, STYLE_PATCHES_CHORUS_ID})
        m_spin.add_number_field(id, 0, 127, 10);
}

wxListBox* CConfigureStylePatchesDlg::style_list() const { return item<wxListBox>(STYLE_PATCHES_LIST_ID); }
wxListBox* CConfigureStylePatchesDlg::patch_list() const { return item<wxListBox>(STYLE_PATCHES_PATCH_ID); }
wxListBox* CConfigureStylePatchesDlg::channel_list() const { return item<wxListBox>(STYLE_PATCHES_CHANNELS_ID); }
wxChoice* CConfigureStylePatchesDlg::choice(int id) const { return item<wxChoice>(id); }

// m_table must be set before the dialog runs. In normal use no row is selected here, and the form
// is filled when the user picks one.
void CConfigureStylePatchesDlg::on_init() {
    app_stop_playback();
    try {
        // Copied before anything touches the table, even before allocate() below, so that Cancel
        // can return it to its state at opening.
        m_backup = *m_table;
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        // Without a backup Cancel could not work, so the dialog closes, but only after
        // initialisation has returned. Calling end_dialog() directly bypasses on_cancel(), which
        // would move the failed backup over the table.
        CallAfter([this] { end_dialog(IDCANCEL); });
        return;
    }
    if (!m_table->has_array()) m_table->allocate();
    m_output_names = open_output_names();
    wxListBox* list = style_list();
    // Rows are added in record order, so a row number is also an index into records. Adding and
    // deleting keep it that way.
    for (std::uint32_t i = 0; i < m_table->count; ++i) list->Append(ui_text(name_of(m_table->records[i])));
    for (const char* type : instrument_type_names) choice(STYLE_PATCHES_TYPE_ID)->Append(type);
    choice(STYLE_PATCHES_TYPE_ID)->SetSelection(0);
    list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { on_style_patch_chosen(); });
    choice(STYLE_PATCHES_DEVICE_ID)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_device_chosen(); });
    choice(STYLE_PATCHES_PORT_ID)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { fill_channels(); });
    m_spin.watch_edits(this);
    if (m_missing_patch_mode && m_table->count > 0) {
        // An index outside the table falls back to the last record: with 5 records, both -1 and 9
        // select row 4.
        const int index = m_missing_index >= 0 && static_cast<std::uint32_t>(m_missing_index) < m_table->count
                              ? m_missing_index
                              : static_cast<int>(m_table->count) - 1;
        list->SetSelection(index);
        list->SetFirstItem(index);
        // Selecting a row from code sends no list event, so the form has to be filled explicitly.
        show_current_style_patch();
    }
    // In this mode records can be corrected but not added, deleted or renamed, and OK is the way
    // out.
    if (m_missing_patch_mode)
        for (const int id : {static_cast<int>(IDCANCEL), STYLE_PATCHES_ADD_ID, STYLE_PATCHES_DELETE_ID,
                             STYLE_PATCHES_EDIT_NAME_ID})
            find_item(id)->Disable();
}

// Freezes nest, so each call with false needs its matching call with true on every path, early
// returns included. A missed one leaves the lists frozen.
void CConfigureStylePatchesDlg::set_redraw(bool on) {
    for (const int id : {STYLE_PATCHES_LIST_ID, STYLE_PATCHES_DEVICE_ID, STYLE_PATCHES_PORT_ID,
                         STYLE_PATCHES_CHANNELS_ID, STYLE_PATCHES_PATCH_ID}) {
        wxWindow* window = find_item(id);
        if (on) {
            window->Thaw();
            window->Refresh();
        } else {
            window->Freeze();
        }
    }
}

// Empties the form but leaves the style list and m_current alone. m_ports and m_channels are
// cleared with the lists they describe, since their entries are looked up by row.
void CConfigureStylePatchesDlg::clear_controls() {
    for (const int id : {STYLE_PATCHES_DEVICE_ID, STYLE_PATCHES_PORT_ID}) choice(id)->Clear();
    channel_list()->Clear();
    patch_list()->Clear();
    m_ports.clear();
    m_channels.clear();
    // ChangeValue() sets the text without sending a text event, so filling or clearing the form
    // does not look like typing.
    for (const int id : VALUE_FIELDS) item<wxTextCtrl>(id)->ChangeValue({});
    item<wxTextCtrl>(STYLE_PATCHES_TRACK_NAME_ID)->ChangeValue({});
    item<wxCheckBox>(STYLE_PATCHES_BASS_PLAYER_ID)->SetValue(false);
    choice(STYLE_PATCHES_TYPE_ID)->SetSelection(0);
    m_device_index = -1;
}

// Makes the selected row current and fills the form from its record. The controls must already be
// empty, because device names, ports and patches are appended; select_style_patch() sees to that.
void CConfigureStylePatchesDlg::show_current_style_patch() {
    set_redraw(false);
    m_current = style_list()->GetSelection();
    // wxNOT_FOUND is negative, so an empty selection also ends here, for example after the last
    // record was deleted. The redraw is switched back on before leaving.
    if (m_current < 0 || static_cast<std::uint32_t>(m_current) >= m_table->count) {
        m_current = -1;
        style_list()->SetSelection(wxNOT_FOUND);
        set_redraw(true);
        return;
    }
    for (const std::string& name : mapped_device_names()) choice(STYLE_PATCHES_DEVICE_ID)->Append(ui_text(name));
    const STYLE_PATCH& record = current();
    item<wxTextCtrl>(STYLE_PATCHES_TRACK_NAME_ID)
        ->ChangeValue(ui_text(devtext::field_text(record.suggested_track_name, STYLE_PATCH_NAME_SIZE)));
    const int values[] = {record.level, record.velocity, record.pan, record.reverb, record.chorus};
    for (int i = 0; i < 5; ++i) item<wxTextCtrl>(VALUE_FIELDS[i])->ChangeValue(wxString::Format("%d", values[i]));
    item<wxCheckBox>(STYLE_PATCHES_BASS_PLAYER_ID)->SetValue(record.is_bass_player != 0);
    // A stored type beyond the known names shows as the first entry instead of selecting a row
    // that does not exist.
    choice(STYLE_PATCHES_TYPE_ID)->SetSelection(record.instrument_type < INSTRUMENT_TYPE_COUNT ? record.instrument_type : 0);
    // The device is worked out from the port/channel map: whichever device plays the record's port
    // on its first enabled channel. If channels[9] is the first entry equal to 1, the lookup uses
    // channel index 9. With no channel enabled or a failed lookup, no device is selected and the
    // port, channel and patch lists stay empty.
    const auto* first = std::find(std::begin(record.channels), std::end(record.channels), 1);
    std::uint16_t device = 0;
    if (first != std::end(record.channels) &&
        get_port_channel_device_index(record.port, static_cast<int>(first - std::begin(record.channels)), device)) {
        m_device_index = device;
        choice(STYLE_PATCHES_DEVICE_ID)->SetStringSelection(ui_text(g_devices[device].name_view()));
        fill_ports_and_patches();
    }
    set_redraw(true);
}

// Appends to the port and patch lists, so the caller must have emptied them. Needs a valid device
// and a current record, and otherwise does nothing.
void CConfigureStylePatchesDlg::fill_ports_and_patches() {
    if (m_device_index < 0 || static_cast<std::uint32_t>(m_device_index) >= g_device_count || m_current < 0) return;
    const STYLE_PATCH& record = current();
    const auto device_index = static_cast<std::uint16_t>(m_device_index);
    m_ports = device_ports(device_index);
    int record_port_entry = wxNOT_FOUND;
    // Each port row has the same position as its entry in m_ports, which is how a selection is
    // turned back into a port number.
    for (std::size_t i = 0; i < m_ports.size(); ++i) {
        choice(STYLE_PATCHES_PORT_ID)->Append(ui_text(format_style_patch_port(m_ports[i], m_output_names)));
        if (m_ports[i] == record.port) record_port_entry = static_cast<int>(i);
    }
    const MIDI_DEVICE& device = g_devices[device_index];
    // Drum devices offer their kits and instrument devices their patches. Other kinds leave the
    // list empty.
    if (device.kind == DEVICE_DRUM)
        for (const DRUM_KIT& kit : device.kits) patch_list()->Append(ui_text(kit.name));
    else if (device.kind == DEVICE_INSTRUMENT)
        for (const DEVICE_PATCH& patch : device.patches) patch_list()->Append(ui_text(patch.name));
    // The index found is used directly as a row, which holds because the names were appended in
    // the device's own order.
    std::uint32_t item_index = 0;
    if (device.kind != DEVICE_INACTIVE && find_device_patch_index(device, record.bank, record.program, item_index))
        patch_list()->SetSelection(static_cast<int>(item_index));
    // If the chosen device does not play the record's port, no port is selected and the channel
    // list stays empty until the user picks one.
    if (record_port_entry != wxNOT_FOUND) {
        choice(STYLE_PATCHES_PORT_ID)->SetSelection(record_port_entry);
        fill_channels();
    }
}

// Also runs when the user picks another port, so it clears its own list first. The selected
// channels come from the stored record, not from what was selected on screen before.
void CConfigureStylePatchesDlg::fill_channels() {
    channel_list()->Clear();
    m_channels.clear();
    const int entry = choice(STYLE_PATCHES_PORT_ID)->GetSelection();
    if (entry == wxNOT_FOUND || m_device_index < 0 || m_current < 0) return;
    m_channels = device_port_channels(m_ports[static_cast<std::size_t>(entry)], static_cast<std::uint16_t>(m_device_index));
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        // Channels are stored from zero and shown from one, so index 9 appears as 10.
        channel_list()->Append(wxString::Format("%u", m_channels[i] + 1));
        if (current().channels[m_channels[i]]) channel_list()->SetSelection(static_cast<int>(i));
    }
}

// Rebuilds only the lists that depend on the device; the values, track name and type keep what the
// user entered. An unknown name gives -1, and fill_ports_and_patches() then leaves the lists
// empty.
void CConfigureStylePatchesDlg::on_device_chosen() {
    set_redraw(false);
    choice(STYLE_PATCHES_PORT_ID)->Clear();
    channel_list()->Clear();
    patch_list()->Clear();
    std::uint16_t device = 0;
    m_device_index = find_device_index(choice(STYLE_PATCHES_DEVICE_ID)->GetStringSelection().utf8_string(), &device)
                         ? device
                         : -1;
    fill_ports_and_patches();
    set_redraw(true);
}

// Returns 1 when the form was stored or no record is shown, and 0 after a warning. On 0 the list
// selection may already have moved, so callers that stop there set it back to m_current.
int CConfigureStylePatchesDlg::store_current_style_patch() {
    if (m_current < 0) return 1;
    if (static_cast<std::uint32_t>(m_current) >= m_table->count) {
        warning_box("Invalid list box index.");
        return 0;
    }
    STYLE_PATCH_FORM form;
    form.suggested_track_name = item<wxTextCtrl>(STYLE_PATCHES_TRACK_NAME_ID)->GetValue().utf8_string();
    const int port_entry = choice(STYLE_PATCHES_PORT_ID)->GetSelection();
    // Without a selected port, form.port keeps its default and m_ports is not indexed with
    // wxNOT_FOUND.
    if (port_entry != wxNOT_FOUND) form.port = m_ports[static_cast<std::size_t>(port_entry)];
    wxArrayInt rows;
    channel_list()->GetSelections(rows);
    // Rows are not channel numbers, since only channels that belong to the device are listed. If
    // m_channels holds 2 and 9, row 1 means channel 9.
    for (const int row : rows) form.channels.push_back(m_channels[static_cast<std::size_t>(row)]);
    form.device_index = m_device_index;
    if (const int row = patch_list()->GetSelection(); row != wxNOT_FOUND)
        form.patch_name = patch_list()->GetString(row).utf8_string();
    // The numbers are handed over as typed; this function does not convert or check them itself.
    // store_style_patch_form() answers with a refusal text, or an empty string on success.
    std::string* values[] = {&form.level, &form.velocity, &form.pan, &form.reverb, &form.chorus};
    for (int i = 0; i < 5; ++i) *values[i] = item<wxTextCtrl>(VALUE_FIELDS[i])->GetValue().utf8_string();
    form.is_bass_player = item<wxCheckBox>(STYLE_PATCHES_BASS_PLAYER_ID)->GetValue();
    // No selection is -1, which becomes type 0.
    form.instrument_type = std::max(0, choice(STYLE_PATCHES_TYPE_ID)->GetSelection());
    const std::string refusal = store_style_patch_form(m_table->records[static_cast<std::size_t>(m_current)], form);
    if (refusal.empty()) return 1;
    warning_box(refusal);
    return 0;
}

// Discards whatever the form shows, so edits worth keeping must be stored first. The redraw is
// switched on again before show_current_style_patch(), which does its own freezing and sets
// m_current.
void CConfigureStylePatchesDlg::select_style_patch(int index) {
    set_redraw(false);
    clear_controls();
    style_list()->SetSelection(index);
    set_redraw(true);
    show_current_style_patch();
}

void CConfigureStylePatchesDlg::on_style_patch_chosen() {
    const int row = style_list()->GetSelection();
    // A click on the record already shown must not rebuild the form, or unsaved edits would be
    // lost.
    if (row == m_current) return;
    if (!store_current_style_patch()) {
        // The list has already moved to the new row, so it goes back to the record whose values
        // were refused and are still on screen.
        style_list()->SetSelection(m_current);
        return;
    }
    select_style_patch(row);
}

void CConfigureStylePatchesDlg::on_command(int id) {
    switch (id) {
        case STYLE_PATCHES_ADD_ID: add_style_patch(); break;
        case STYLE_PATCHES_DELETE_ID: delete_style_patch(); break;
        case STYLE_PATCHES_EDIT_NAME_ID: edit_style_patch_name(); break;
        case STYLE_PATCHES_KEY_MAP_ID: edit_drum_key_map(); break;
        default: break;
    }
}

void CConfigureStylePatchesDlg::add_style_patch() {
    // The form is about to be cleared for the new record, so the current one is stored first,
    // before the name is even asked for.
    if (!store_current_style_patch()) {
        style_list()->SetSelection(m_current);
        return;
    }
    if (m_table->count >= MAX_STYLE_PATCHES) {
        warning_box("The style patch list is full.");
        return;
    }
    char buffer[STYLE_PATCH_NAME_SIZE * 4] = "New style patch";
    if (!enter_text_buffer(buffer, sizeof buffer, "Enter Style Patch Name", "Enter Style Patch Name",
                           STYLE_PATCH_NAME_HELP_TOPIC))
        return;
    std::string name = buffer;
    // The new name has no record yet, hence -1; renaming passes its own row here instead.
    if (const std::string refusal = check_style_patch_name(*m_table, name, -1); !refusal.empty()) {
        warning_box(refusal);
        return;
    }
    append_style_patch(*m_table, name);
    style_list()->Append(ui_text(name));
    // The new record is the last one, in the table and in the list alike.
    select_style_patch(static_cast<int>(m_table->count) - 1);
    style_list()->SetFocus();
}

// Does not store the form first, since the record it belongs to is the one being deleted.
void CConfigureStylePatchesDlg::delete_style_patch() {
    const int row = style_list()->GetSelection();
    if (row == wxNOT_FOUND || m_table->count == 0) return;
    if (yes_no_box("Delete " + name_of(m_table->records[static_cast<std::size_t>(row)]) + "?", IDNO) != IDYES) return;
    ::delete_style_patch(*m_table, static_cast<std::uint32_t>(row));
    style_list()->Delete(static_cast<unsigned>(row));
    // The old index now points to a different record or past the end, so it must not be used for
    // storing.
    m_current = -1;
    const int count = static_cast<int>(m_table->count);
    // Selects the record that moved into the gap, or the new last one. Deleting row 4 of 5 leaves
    // 4 records, and min(4, 3) selects row 3; an empty table selects nothing.
    select_style_patch(count == 0 ? wxNOT_FOUND : std::min(row, count - 1));
    style_list()->SetFocus();
}

// Writes the name straight into the record and leaves the rest of the form unstored. Cancel still
// undoes it through m_backup.
void CConfigureStylePatchesDlg::edit_style_patch_name() {
    const int row = style_list()->GetSelection();
    if (row == wxNOT_FOUND || static_cast<std::uint32_t>(row) >= m_table->count) return;
    STYLE_PATCH& record = m_table->records[static_cast<std::size_t>(row)];
    // The zeros after the copied field keep the text terminated even when the name fills it
    // completely.
    char buffer[STYLE_PATCH_NAME_SIZE * 4] = {};
    std::copy_n(record.name, STYLE_PATCH_NAME_SIZE, buffer);
    if (!enter_text_buffer(buffer, sizeof buffer, "Enter Style Patch Name", "Enter Style Patch Name",
                           STYLE_PATCH_NAME_HELP_TOPIC))
        return;
    std::string name = buffer;
    devtext::trim_trailing_blanks(name);
    if (devtext::equals_ignore_case(name, name_of(record))) return;
    if (const std::string refusal = check_style_patch_name(*m_table, name, row); !refusal.empty()) {
        warning_box(refusal);
        return;
    }
    devtext::copy_name(record.name, STYLE_PATCH_NAME_SIZE, name);
    style_list()->SetString(static_cast<unsigned>(row), ui_text(name));
    style_list()->SetSelection(row);
    style_list()->SetFocus();
}

void CConfigureStylePatchesDlg::edit_drum_key_map() {
    if (m_current < 0 || m_table->count == 0) return;
    // The note names below are looked up from the record, so the choices on screen are stored into
    // it before that.
    store_current_style_patch();
    STYLE_PATCH& record = m_table->records[static_cast<std::size_t>(m_current)];
    // The range is tested before g_devices is indexed, since m_device_index is -1 when no device
    // is chosen.
    const bool drum_device = m_device_index >= 0 && static_cast<std::uint32_t>(m_device_index) < g_device_count &&
                             g_devices[m_device_index].kind == DEVICE_DRUM;
    CEditDrumKeyMapDlg key_map(this);
    key_map.m_key_map = record.drum_key_map;
    key_map.m_note_names = key_map_note_names(record, drum_device, general_midi_drum_note_names());
    key_map.run();
}

// Earlier records were stored when the user left them, so only the one on screen remains. If it is
// refused, the dialog stays open and the backup is kept.
void CConfigureStylePatchesDlg::on_ok() {
    if (!store_current_style_patch()) {
        style_list()->SetSelection(m_current);
        return;
    }
    m_backup = STYLE_PATCH_TABLE{};
    end_dialog(IDOK);
}

void CConfigureStylePatchesDlg::on_cancel() {
    // Disabling the button does not cover other ways to cancel a dialog, so the request is refused
    // here as well.
    if (m_missing_patch_mode) return;
    *m_table = std::move(m_backup);
    end_dialog(IDCANCEL);
}

// Edits the global table itself; m_table has to be set before run(), because on_init() reads it.
void configure_style_patches(wxWindow* parent) {
    CConfigureStylePatchesDlg dialog(parent);
    dialog.m_table = &g_style_patch_table;
    dialog.run();
}

// Fills a hook so that core code can open this dialog without depending on the GUI. Call it before
// the hook is needed; the dialog then edits the table passed by the caller, not necessarily the
// global one.
void install_missing_style_patch_dialog() {
    g_missing_style_patch_dialog = [](STYLE_PATCH_TABLE& table, int index) {
        // Without an application object there is no top window to ask for, so the dialog gets no
        // parent.
        CConfigureStylePatchesDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        dialog.m_table = &table;
        dialog.m_missing_patch_mode = 1;
        dialog.m_missing_index = index;
        dialog.run();
    };
}

REGISTER_DIALOG_TEMPLATE(CONFIGURE_STYLE_PATCHES_TEMPLATE)
