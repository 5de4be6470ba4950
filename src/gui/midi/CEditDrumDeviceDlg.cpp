/*
 * Adds a second level to the shared device editor: under the current kit there is a current note,
 * whose name and velocity offset have their own fields. show_kit fills the kit's fields and the
 * 128 note lines, picks a note and hands over to show_note; commit_kit stores the kit's fields and
 * ends in commit_note. Changing only the note goes through commit_note and show_note and leaves
 * the kit's own fields alone. Both commits must come before m_current or m_current_note changes,
 * since these say where the fields are stored.
 */
#include "gui/midi/CEditDrumDeviceDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/device_text.h"

#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The MSB, LSB and kit label texts have ids of their own, unlike the other static texts, because
// the code sets them while the dialog runs.
const DIALOG_TEMPLATE EDIT_DRUM_TEMPLATE = {
    "Edit Drum Device", 420, 232,
    {
        {ID_STATIC, DLG_STATIC, "Dev&ice name", {7, 6, 76, 9}},
        {EDIT_DRUM_NAME_ID, DLG_EDIT, "", {85, 4, 155, 12}},
        {ID_STATIC, DLG_STATIC, "Bank &select method", {7, 22, 76, 9}},
        {EDIT_DRUM_METHOD_ID, DLG_DROP_LIST, "", {85, 20, 155, 0}},
        {ID_STATIC, DLG_STATIC, "Patc&hes", {7, 40, 120, 9}},
        {EDIT_DRUM_KITS_ID, DLG_LIST_BOX, "", {7, 50, 120, 150}, wxLB_SINGLE | wxLB_HSCROLL},
        {ID_STATIC, DLG_STATIC, "Patch na&me", {133, 40, 107, 9}},
        {EDIT_DRUM_KIT_NAME_ID, DLG_EDIT, "", {133, 50, 107, 12}},
        {ID_STATIC, DLG_STATIC, "Ban&k number", {133, 68, 55, 9}},
        {EDIT_DRUM_BANK_ID, DLG_EDIT, "", {195, 66, 45, 12}},
        {ID_STATIC, DLG_STATIC, "MSB:", {133, 82, 20, 9}},
        {EDIT_DRUM_MSB_ID, DLG_STATIC, "", {155, 82, 22, 9}},
        {ID_STATIC, DLG_STATIC, "LSB:", {185, 82, 20, 9}},
        {EDIT_DRUM_LSB_ID, DLG_STATIC, "", {207, 82, 22, 9}},
        {ID_STATIC, DLG_STATIC, "Patch num&ber", {133, 96, 55, 9}},
        {EDIT_DRUM_PROGRAM_ID, DLG_EDIT, "", {195, 94, 45, 12}},
        {EDIT_DRUM_ADD_ID, DLG_BUTTON, "&Add Patch", {133, 114, 52, 15}},
        {EDIT_DRUM_DELETE_ID, DLG_BUTTON, "D&elete Patch", {188, 114, 52, 15}},
        {EDIT_DRUM_MOVE_UP_ID, DLG_BUTTON, "Move &Up", {133, 132, 52, 15}},
        {EDIT_DRUM_MOVE_DOWN_ID, DLG_BUTTON, "Move Do&wn", {188, 132, 52, 15}},
        {ID_STATIC, DLG_STATIC, "&Drum numbers and note names for", {250, 4, 163, 9}},
        {EDIT_DRUM_KIT_LABEL_ID, DLG_STATIC, "", {250, 14, 163, 9}},
        {EDIT_DRUM_NOTES_ID, DLG_LIST_BOX, "", {250, 26, 163, 118}, wxLB_SINGLE | wxLB_HSCROLL},
        {ID_STATIC, DLG_STATIC, "N&ote name", {250, 150, 50, 9}},
        {EDIT_DRUM_NOTE_NAME_ID, DLG_EDIT, "", {302, 148, 111, 12}},
        {ID_STATIC, DLG_STATIC, "&Velocity offset", {250, 166, 60, 9}},
        {EDIT_DRUM_VELOCITY_ID, DLG_EDIT, "", {312, 164, 40, 12}},
        {EDIT_DRUM_NEXT_NOTE_ID, DLG_BUTTON, "&Next Note", {250, 182, 52, 15}},
        {EDIT_DRUM_PREV_NOTE_ID, DLG_BUTTON, "&Prev Note", {305, 182, 52, 15}},
        {EDIT_DRUM_RESET_NOTE_ID, DLG_BUTTON, "&Reset Note", {360, 182, 53, 15}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 208, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 208, 65, 20}},
        help_button(73, {130, 208, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Filled by position, so the order must follow DEVICE_EDITOR_PARTS; two swapped ids would still
// compile. The base class keeps a reference to it, so it has to outlive the dialog.
const DEVICE_EDITOR_PARTS DRUM_PARTS = {
    EDIT_DRUM_NAME_ID, EDIT_DRUM_METHOD_ID, EDIT_DRUM_KITS_ID, EDIT_DRUM_KIT_NAME_ID,
    EDIT_DRUM_BANK_ID, EDIT_DRUM_PROGRAM_ID, EDIT_DRUM_MSB_ID, EDIT_DRUM_LSB_ID,
    EDIT_DRUM_ADD_ID, EDIT_DRUM_DELETE_ID, EDIT_DRUM_MOVE_UP_ID, EDIT_DRUM_MOVE_DOWN_ID,
    "You have a blank drum kit patch name, is this correct?",
    "Drum Kit list is full.",
    "Insufficient memory to add drum kit patch.",
    "You cannot delete the last drum kit patch.",
};

// Shared by show_kit and commit_note, so a renamed line looks like a freshly filled one: note 36
// named "Kick" gives "36. Kick", an unnamed one "36. ".
wxString note_line(int note, const char* name) { return wxString::Format("%u. ", note) + wxString::FromUTF8(name); }

}  // namespace

CEditDrumDeviceDlg::CEditDrumDeviceDlg(wxWindow* parent) : CDeviceEditDlg(parent, EDIT_DRUM_TEMPLATE, DRUM_PARTS) {
    m_spin.add_number_field(EDIT_DRUM_VELOCITY_ID, -127, 127, 10);
}

wxListBox* CEditDrumDeviceDlg::note_list() const { return item<wxListBox>(EDIT_DRUM_NOTES_ID); }

void CEditDrumDeviceDlg::on_init() {
    for (const int id : {EDIT_DRUM_NOTE_NAME_ID, EDIT_DRUM_VELOCITY_ID})
        edit(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            // Only typing and other real edits get here, as the show methods fill the fields
            // without text events. The button is thus enabled only when there may be something to
            // undo.
            find_item(EDIT_DRUM_RESET_NOTE_ID)->Enable();
            event.Skip();
        });
    note_list()->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { on_note_chosen(); });
    // The shared part ends in show_item, which comes back to show_kit here and leaves the first
    // kit on show with Reset disabled.
    CDeviceEditDlg::on_init();
}

void CEditDrumDeviceDlg::show_kit() {
    // The last kit cannot be deleted, so this is the state of a device opened without kits, until
    // one is added.
    if (m_device->kits.empty()) {
        for (const int id : {EDIT_DRUM_KIT_NAME_ID, EDIT_DRUM_BANK_ID, EDIT_DRUM_PROGRAM_ID, EDIT_DRUM_NOTE_NAME_ID,
                             EDIT_DRUM_VELOCITY_ID})
            set_text(id, {});
        find_item(EDIT_DRUM_RESET_NOTE_ID)->Disable();
        return;
    }
    if (m_current >= m_device->kits.size()) m_current = item_count() - 1;
    const DRUM_KIT& kit = m_device->kits[m_current];
    show_item_head(kit.name, kit.bank, kit.program);
    wxArrayString lines;
    // -1 means no named note has been found yet. A kit whose first name is at note 35 opens at 35;
    // one without names opens at 0.
    m_current_note = -1;
    for (int note = 0; note < 128; ++note) {
        lines.push_back(note_line(note, kit.note_names[note]));
        if (m_current_note < 0 && kit.note_names[note][0]) m_current_note = note;
    }
    if (m_current_note < 0) m_current_note = 0;
    // Freezing keeps the list from repainting while its 128 lines are replaced.
    note_list()->Freeze();
    note_list()->Set(lines);
    note_list()->Thaw();
    show_note();
    // Scrolls the chosen note to the top after show_note has selected it; otherwise a first named
    // note further down could be out of sight.
    note_list()->SetFirstItem(m_current_note);
    item<wxStaticText>(EDIT_DRUM_KIT_LABEL_ID)->SetLabel(wxString::FromUTF8(kit.name));
}

// Needs at least one kit and a note in 0..127; the callers check for an empty device. It also
// serves Reset, because it reloads the stored values over whatever was typed.
void CEditDrumDeviceDlg::show_note() {
    const DRUM_KIT& kit = m_device->kits[m_current];
    set_text(EDIT_DRUM_NOTE_NAME_ID, kit.note_names[m_current_note]);
    set_number(EDIT_DRUM_VELOCITY_ID, kit.velocity_offsets[m_current_note]);
    note_list()->SetSelection(m_current_note);
    // Last, once the fields match the stored note again.
    find_item(EDIT_DRUM_RESET_NOTE_ID)->Disable();
}

// With no kits there is nothing to store and the commit succeeds. The kit's fields are stored
// before the note is checked, so a refused note gives false although the kit's name, bank and
// program are already in place.
bool CEditDrumDeviceDlg::commit_kit() {
    if (m_device->kits.empty()) return true;
    ITEM_HEAD head;
    if (!read_item_head(head)) return false;
    DRUM_KIT& kit = m_device->kits[m_current];
    // Compares with the stored name, so it comes before copy_name.
    rename_item_line(kit.name, head.name);
    devtext::copy_name(kit.name, PATCH_NAME_SIZE, head.name);
    kit.bank = static_cast<std::uint32_t>(head.bank);
    kit.program = static_cast<std::uint8_t>(head.program);
    return commit_note();
}

// Reads both fields before writing either, so a refusal leaves the note untouched. Unlike a kit
// name, a blank note name is accepted without a question.
bool CEditDrumDeviceDlg::commit_note() {
    if (m_device->kits.empty()) return true;
    std::string name;
    int velocity = 0;
    if (!read_name(EDIT_DRUM_NOTE_NAME_ID, name, "Commas are not allowed in note names.") ||
        !read_number(EDIT_DRUM_VELOCITY_ID, ITEM_VELOCITY, velocity))
        return false;
    DRUM_KIT& kit = m_device->kits[m_current];
    if (name != kit.note_names[m_current_note]) {
        note_list()->SetString(m_current_note, note_line(m_current_note, name.c_str()));
        // When a click started this commit, the selection briefly returns to the old note;
        // on_note_chosen has already saved the clicked row.
        note_list()->SetSelection(m_current_note);
    }
    devtext::copy_name(kit.note_names[m_current_note], PATCH_NAME_SIZE, name);
    kit.velocity_offsets[m_current_note] = static_cast<std::int8_t>(velocity);
    return true;
}

void CEditDrumDeviceDlg::on_note_chosen() {
    // The lines stand in note order, so the row is the note number.
    const int row = note_list()->GetSelection();
    if (m_device->kits.empty() || row == wxNOT_FOUND || row == m_current_note) return;
    if (!commit_note()) {
        note_list()->SetSelection(m_current_note);
        return;
    }
    m_current_note = row;
    show_note();
}

void CEditDrumDeviceDlg::step_note(int delta) {
    // The order matters: a step past note 0 or 127 beeps and stops before the commit, leaving the
    // typed text in the fields unstored.
    if (m_device->kits.empty() || !can_step(static_cast<std::uint32_t>(m_current_note), delta, 128) || !commit_note())
        return;
    m_current_note += delta;
    show_note();
    focus_bad_field(EDIT_DRUM_NOTE_NAME_ID);
}

void CEditDrumDeviceDlg::on_editor_command(int id) {
    switch (id) {
        case EDIT_DRUM_NEXT_NOTE_ID: step_note(1); break;
        case EDIT_DRUM_PREV_NOTE_ID: step_note(-1); break;
        case EDIT_DRUM_RESET_NOTE_ID:
            if (m_device->kits.empty()) break;
            // Drops the typed note name and velocity only; the kit's name, bank and program fields
            // keep their edits.
            show_note();
            focus_bad_field(EDIT_DRUM_NOTE_NAME_ID);
            break;
        default: break;
    }
}

REGISTER_DIALOG_TEMPLATE(EDIT_DRUM_TEMPLATE)
