/*
 * Supplies the patch side of the shared device editor: show_patch loads the current patch into the
 * fields and commit_patch checks and stores them. The base class calls both through show_item and
 * commit_item when the selection, the list or the dialog's end requires it, while step_patch and
 * Reset call them from here. Reset is enabled by an edit to a patch field and disabled each time
 * show_patch has made the fields match the device.
 */
#include "gui/midi/CEditInstrumentDeviceDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/device_text.h"

#include <wx/textctrl.h>

namespace {

const DIALOG_TEMPLATE EDIT_INSTRUMENT_TEMPLATE = {
    "Edit Instrument Device", 300, 232,
    {
        {ID_STATIC, DLG_STATIC, "&Device name", {7, 6, 76, 9}},
        {EDIT_INSTRUMENT_NAME_ID, DLG_EDIT, "", {85, 4, 208, 12}},
        {ID_STATIC, DLG_STATIC, "Bank &select method", {7, 22, 76, 9}},
        {EDIT_INSTRUMENT_METHOD_ID, DLG_DROP_LIST, "", {85, 20, 208, 0}},
        {ID_STATIC, DLG_STATIC, "Patc&hes", {7, 40, 140, 9}},
        {EDIT_INSTRUMENT_PATCHES_ID, DLG_LIST_BOX, "", {7, 50, 140, 150}, wxLB_SINGLE | wxLB_HSCROLL},
        {ID_STATIC, DLG_STATIC, "Patch na&me", {155, 40, 138, 9}},
        {EDIT_INSTRUMENT_PATCH_NAME_ID, DLG_EDIT, "", {155, 50, 138, 12}},
        {ID_STATIC, DLG_STATIC, "Ban&k number", {155, 68, 70, 9}},
        {EDIT_INSTRUMENT_BANK_ID, DLG_EDIT, "", {233, 66, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Bank MSB:", {155, 82, 40, 9}},
        {EDIT_INSTRUMENT_MSB_ID, DLG_STATIC, "", {197, 82, 22, 9}},
        {ID_STATIC, DLG_STATIC, "LSB:", {233, 82, 20, 9}},
        {EDIT_INSTRUMENT_LSB_ID, DLG_STATIC, "", {255, 82, 22, 9}},
        {ID_STATIC, DLG_STATIC, "Patch num&ber", {155, 96, 70, 9}},
        {EDIT_INSTRUMENT_PROGRAM_ID, DLG_EDIT, "", {233, 94, 40, 12}},
        {ID_STATIC, DLG_STATIC, "&Velocity offset", {155, 112, 70, 9}},
        {EDIT_INSTRUMENT_VELOCITY_ID, DLG_EDIT, "", {233, 110, 40, 12}},
        {ID_STATIC, DLG_STATIC, "&Transpose", {155, 128, 70, 9}},
        {EDIT_INSTRUMENT_TRANSPOSE_ID, DLG_EDIT, "", {233, 126, 40, 12}},
        {EDIT_INSTRUMENT_ADD_ID, DLG_BUTTON, "&Add Patch", {155, 146, 45, 15}},
        {EDIT_INSTRUMENT_DELETE_ID, DLG_BUTTON, "D&elete Patch", {202, 146, 45, 15}},
        {EDIT_INSTRUMENT_RESET_ID, DLG_BUTTON, "&Reset Patch", {249, 146, 45, 15}},
        {EDIT_INSTRUMENT_NEXT_ID, DLG_BUTTON, "&Next Patch", {155, 164, 45, 15}},
        {EDIT_INSTRUMENT_PREV_ID, DLG_BUTTON, "&Prev Patch", {202, 164, 45, 15}},
        {EDIT_INSTRUMENT_MOVE_UP_ID, DLG_BUTTON, "Move &Up", {155, 182, 45, 15}},
        {EDIT_INSTRUMENT_MOVE_DOWN_ID, DLG_BUTTON, "Move Do&wn", {202, 182, 45, 15}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 208, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 208, 65, 20}},
        help_button(72, {130, 208, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Must list its values in the order of DEVICE_EDITOR_PARTS, as the ids are plain ints and a mix-up
// would compile. The dialog holds a reference to it for its whole life.
const DEVICE_EDITOR_PARTS INSTRUMENT_PARTS = {
    EDIT_INSTRUMENT_NAME_ID, EDIT_INSTRUMENT_METHOD_ID, EDIT_INSTRUMENT_PATCHES_ID, EDIT_INSTRUMENT_PATCH_NAME_ID,
    EDIT_INSTRUMENT_BANK_ID, EDIT_INSTRUMENT_PROGRAM_ID, EDIT_INSTRUMENT_MSB_ID, EDIT_INSTRUMENT_LSB_ID,
    EDIT_INSTRUMENT_ADD_ID, EDIT_INSTRUMENT_DELETE_ID, EDIT_INSTRUMENT_MOVE_UP_ID, EDIT_INSTRUMENT_MOVE_DOWN_ID,
    "You have a blank patch name, is this correct?",
    "Patch list is full.",
    "Insufficient memory to add patch.",
    "You cannot delete the last patch.",
};

// The fields that belong to a patch: editing one enables Reset, and all are cleared when the
// device has no patches. A new patch field has to be added here as well as to show_patch and
// commit_patch.
constexpr int PATCH_FIELDS[] = {EDIT_INSTRUMENT_PATCH_NAME_ID, EDIT_INSTRUMENT_BANK_ID, EDIT_INSTRUMENT_PROGRAM_ID,
                                EDIT_INSTRUMENT_VELOCITY_ID, EDIT_INSTRUMENT_TRANSPOSE_ID};

}  // namespace

CEditInstrumentDeviceDlg::CEditInstrumentDeviceDlg(wxWindow* parent)
    : CDeviceEditDlg(parent, EDIT_INSTRUMENT_TEMPLATE, INSTRUMENT_PARTS) {
    // Both ranges fit the signed bytes that commit_patch stores.
    m_spin.add_number_field(EDIT_INSTRUMENT_VELOCITY_ID, -127, 127, 10);
    m_spin.add_number_field(EDIT_INSTRUMENT_TRANSPOSE_ID, -127, 127, 12);
}

void CEditInstrumentDeviceDlg::on_init() {
    for (const int id : PATCH_FIELDS)
        edit(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            find_item(EDIT_INSTRUMENT_RESET_ID)->Enable();
            // Passes the event on, so that other handlers of the field still see the edit.
            event.Skip();
        });
    // Comes last because it ends by showing the first patch, which disables Reset again.
    CDeviceEditDlg::on_init();
}

// Everything comes from the stored patch, so calling it without a commit throws away what was
// typed. That is how Reset works, and why each move to another patch commits first.
void CEditInstrumentDeviceDlg::show_patch() {
    if (m_device->patches.empty()) {
        for (const int id : PATCH_FIELDS) set_text(id, {});
    } else {
        // Pulls an index past the end back to the last patch; the empty list, where this would
        // wrap, is handled above.
        if (m_current >= m_device->patches.size()) m_current = item_count() - 1;
        const DEVICE_PATCH& patch = m_device->patches[m_current];
        show_item_head(patch.name, patch.bank, patch.program);
        set_number(EDIT_INSTRUMENT_VELOCITY_ID, patch.velocity_offset);
        set_number(EDIT_INSTRUMENT_TRANSPOSE_ID, patch.transpose);
    }
    // Done for both branches: with empty or freshly loaded fields there is nothing to reset.
    find_item(EDIT_INSTRUMENT_RESET_ID)->Disable();
}

// All or nothing: each field is read and checked before the patch is touched, so a refusal leaves
// the stored patch as it was. A device without patches commits trivially, which lets OK and Add go
// on.
bool CEditInstrumentDeviceDlg::commit_patch() {
    if (m_device->patches.empty()) return true;
    ITEM_HEAD head;
    int velocity = 0, transpose = 0;
    if (!read_item_head(head) || !read_number(EDIT_INSTRUMENT_VELOCITY_ID, ITEM_VELOCITY, velocity) ||
        !read_number(EDIT_INSTRUMENT_TRANSPOSE_ID, ITEM_TRANSPOSE, transpose))
        return false;
    DEVICE_PATCH& patch = m_device->patches[m_current];
    // Has to see the old stored name to notice a rename, so it precedes copy_name.
    rename_item_line(patch.name, head.name);
    devtext::copy_name(patch.name, PATCH_NAME_SIZE, head.name);
    patch.bank = static_cast<std::uint32_t>(head.bank);
    patch.program = static_cast<std::uint8_t>(head.program);
    patch.velocity_offset = static_cast<std::int8_t>(velocity);
    patch.transpose = static_cast<std::int8_t>(transpose);
    return true;
}

void CEditInstrumentDeviceDlg::step_patch(int delta) {
    // Tested from left to right: at either end can_step beeps and the fields stay uncommitted, and
    // a refused commit keeps the current patch on show.
    if (m_device->patches.empty() || !can_step(m_current, delta, item_count()) || !commit_patch()) return;
    // A step of -1 on the unsigned index wraps to the right result, 5 to 4, as can_step has
    // excluded 0.
    m_current += delta;
    show_patch();
    focus_bad_field(EDIT_INSTRUMENT_PATCH_NAME_ID);
}

void CEditInstrumentDeviceDlg::on_editor_command(int id) {
    switch (id) {
        case EDIT_INSTRUMENT_NEXT_ID: step_patch(1); break;
        case EDIT_INSTRUMENT_PREV_ID: step_patch(-1); break;
        case EDIT_INSTRUMENT_RESET_ID:
            if (m_device->patches.empty()) break;
            // Returns to the last committed values, not to those at opening. After Next and Prev,
            // for example, the earlier edits to this patch are already stored and Reset keeps
            // them.
            show_patch();
            // Moves the focus to the name, since show_patch has just disabled the button that was
            // pressed.
            focus_bad_field(EDIT_INSTRUMENT_PATCH_NAME_ID);
            break;
        default: break;
    }
}

REGISTER_DIALOG_TEMPLATE(EDIT_INSTRUMENT_TEMPLATE)
