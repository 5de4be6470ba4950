/*
 * Runs the part of a device editor that does not depend on the item type: it fills the controls
 * from *m_device, keeps m_current in step with the list box, and reaches the fields of an item
 * through the subclass's show_item and commit_item. Choosing, adding or moving an item first
 * commits the fields into the old one, then changes m_current, then shows the result; a refused
 * commit leaves m_current as it was. The device must be set before on_init, which takes the copy
 * that on_cancel moves back.
 */
#include "gui/midi/CDeviceEditDlg.h"

#include "core/base/app_services.h"
#include "core/base/message_boxes.h"
#include "gui/controls/multiple_choice_list.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <new>
#include <utility>

CDeviceEditDlg::CDeviceEditDlg(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template,
                               const DEVICE_EDITOR_PARTS& parts)
    : CTemplateDialog(parent, dialog_template), m_parts(parts) {
    m_spin.add_number_field(parts.bank, 0, static_cast<int>(DEVICE_NO_BANK), 10);
    m_spin.add_number_field(parts.program, 0, 128, 10);
}

wxTextCtrl* CDeviceEditDlg::edit(int id) const { return item<wxTextCtrl>(id); }
wxListBox* CDeviceEditDlg::item_list() const { return item<wxListBox>(m_parts.items); }

void CDeviceEditDlg::on_init() {
    try {
        m_backup = *m_device;
    } catch (const std::bad_alloc&) {
        warning_box("Insufficient memory to edit device");
        // Closes with end_dialog and not on_cancel, which would move the unfilled backup over the
        // device. CallAfter puts the closing off until on_init has returned.
        CallAfter([this] { end_dialog(IDCANCEL); });
        return;
    }
    edit(m_parts.device_name)->ChangeValue(wxString::FromUTF8(std::string(m_device->name_view())));
    auto* methods = item<wxChoice>(m_parts.method);
    for (const char* name : bank_select_method_names) methods->Append(name);
    // A stored method beyond the known names shows as the first entry, and OK then stores 0 unless
    // another is chosen.
    methods->SetSelection(m_device->bank_select_method < BANK_SELECT_METHOD_COUNT ? m_device->bank_select_method : 0);
    wxListBox* list = item_list();
    with_items([list](auto& items) {
        for (const auto& entry : items) list->Append(wxString::FromUTF8(entry.name));
    });
    list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { on_item_chosen(); });
    edit(m_parts.bank)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        show_bank_bytes();
        // Skip lets handlers bound earlier to the same field run too; the instrument editor's
        // handler that enables Reset on the bank field depends on it.
        event.Skip();
    });
    m_spin.watch_edits(this);
    m_current = 0;
    show_item();
}

// Kits and patches are vectors of different types, so the action must be a generic lambda that
// compiles for both.
template <class Action>
void CDeviceEditDlg::with_items(Action action) {
    if (m_device->kind == DEVICE_DRUM) action(m_device->kits);
    else action(m_device->patches);
}

void CDeviceEditDlg::on_command(int id) {
    if (id == m_parts.add) add_item();
    else if (id == m_parts.remove) delete_item();
    else if (id == m_parts.move_up) move_item(-1);
    else if (id == m_parts.move_down) move_item(1);
    else on_editor_command(id);
}

// The list already highlights the clicked row while m_current still names the old item. With item
// 2 current and row 5 clicked, the fields are committed into item 2; if they are refused, the
// highlight goes back to 2.
void CDeviceEditDlg::on_item_chosen() {
    // Read before the commit, because a rename there selects the old row again.
    const int row = item_list()->GetSelection();
    if (row == wxNOT_FOUND || static_cast<std::uint32_t>(row) == m_current) return;
    if (!commit_item()) {
        choose_list_row(item_list(), static_cast<int>(m_current));
        return;
    }
    m_current = static_cast<std::uint32_t>(row);
    show_item();
}

void CDeviceEditDlg::add_item() {
    const std::uint32_t limit = m_device->kind == DEVICE_DRUM ? MAX_DEVICE_KITS : MAX_DEVICE_PATCHES;
    if (item_count() >= limit) {
        warning_box(m_parts.list_full);
        return;
    }
    // The fields still hold the current item's edits, and show_item below would overwrite them.
    if (item_count() > 0 && !commit_item()) {
        choose_list_row(item_list(), static_cast<int>(m_current));
        return;
    }
    try {
        if (m_device->kind == DEVICE_DRUM) m_device->kits.push_back(untitled_kit());
        else m_device->patches.push_back(untitled_patch());
    } catch (const std::bad_alloc&) {
        warning_box(m_parts.no_memory);
        // Running out of memory gives up the whole session: the backup goes back, so edits
        // committed earlier are lost as well.
        on_cancel();
        return;
    }
    // Each list row must stand at the index of its item, so the line is added at the end, as the
    // item was.
    with_items([this](auto& items) { item_list()->Append(wxString::FromUTF8(items.back().name)); });
    m_current = item_count() - 1;
    show_item();
    // Here nothing is wrong with the field; the call just selects the name, ready to be typed
    // over.
    focus_bad_field(m_parts.item_name);
}

// Does not commit first: text typed into the doomed item's fields is dropped when show_item loads
// its successor. The question shows the stored name, not the one being typed.
void CDeviceEditDlg::delete_item() {
    const std::uint32_t count = item_count();
    if (count == 1) {
        warning_box(m_parts.last_item);
        return;
    }
    if (count == 0) return;
    std::string name;
    with_items([&](auto& items) { name = items[m_current].name; });
    if (yes_no_box("Delete " + name + "?", IDNO) != IDYES) return;
    with_items([this](auto& items) { items.erase(items.begin() + m_current); });
    item_list()->Delete(m_current);
    // The next item slides into the freed index. Deleting index 4 of 5 leaves four items, so
    // m_current falls back to 3.
    if (m_current >= item_count()) m_current = item_count() - 1;
    show_item();
    focus_bad_field(m_parts.item_name);
}

void CDeviceEditDlg::move_item(int delta) {
    if (item_count() == 0) return;
    const int row = item_list()->GetSelection();
    if (row == wxNOT_FOUND || !can_step(static_cast<std::uint32_t>(row), delta, item_count())) {
        // can_step has already beeped for a step past either end, so only the missing selection
        // beeps here.
        if (row == wxNOT_FOUND) app_default_beep();
        return;
    }
    if (!commit_item()) return;
    // Adding -1 to the unsigned index wraps round to the right value (3 becomes 2); can_step has
    // ruled out going below 0.
    const std::uint32_t other = m_current + delta;
    with_items([&](auto& items) {
        std::swap(items[m_current], items[other]);
        item_list()->SetString(m_current, wxString::FromUTF8(items[m_current].name));
        item_list()->SetString(other, wxString::FromUTF8(items[other].name));
    });
    m_current = other;
    show_item();
    focus_bad_field(m_parts.item_name);
}

bool CDeviceEditDlg::can_step(std::uint32_t index, int delta, std::uint32_t count) {
    // Tested before the step because the index is unsigned and 0 - 1 would wrap to a huge value.
    // With 128 entries, index 127 refuses +1.
    if ((delta < 0 && index == 0) || (delta > 0 && index + 1 >= count)) {
        app_default_beep();
        return false;
    }
    return true;
}

// The backup is kept until every check has passed, so after a refused item or device name Cancel
// can still undo what was already stored.
void CDeviceEditDlg::on_ok() {
    if (item_count() > 0 && !commit_item()) {
        choose_list_row(item_list(), static_cast<int>(m_current));
        return;
    }
    const std::string refusal =
        apply_device_rename(*m_device, edit(m_parts.device_name)->GetValue().utf8_string());
    if (!refusal.empty()) {
        warning_box(refusal);
        focus_bad_field(m_parts.device_name);
        return;
    }
    const int method = item<wxChoice>(m_parts.method)->GetSelection();
    if (method != wxNOT_FOUND) m_device->bank_select_method = static_cast<std::uint8_t>(method);
    m_backup = MIDI_DEVICE{};
    end_dialog(IDOK);
}

void CDeviceEditDlg::on_cancel() {
    *m_device = std::move(m_backup);
    end_dialog(IDCANCEL);
}

// The text reaches name even when it is refused, so callers must look at the result before they
// use it.
bool CDeviceEditDlg::read_name(int id, std::string& name, const char* comma_message) {
    name = edit(id)->GetValue().utf8_string();
    if (const std::string refusal = check_item_name(name, comma_message); !refusal.empty()) {
        warning_box(refusal);
        focus_bad_field(id);
        return false;
    }
    return true;
}

bool CDeviceEditDlg::read_number(int id, ItemNumberField field, int& out) {
    const std::string refusal = read_item_number(field, edit(id)->GetValue().utf8_string(), out);
    if (refusal.empty()) return true;
    warning_box(refusal);
    focus_bad_field(id);
    return false;
}

// Checks in field order and stops at the first refusal, so head may be partly filled on false. An
// accepted blank name is not remembered: the question returns at each commit of that item.
bool CDeviceEditDlg::read_item_head(ITEM_HEAD& head) {
    if (!read_name(m_parts.item_name, head.name, "Commas are not allowed in patch names.")) return false;
    if (head.name.empty() && yes_no_box(m_parts.blank_question, IDNO) != IDYES) {
        focus_bad_field(m_parts.item_name);
        return false;
    }
    return read_number(m_parts.bank, ITEM_BANK, head.bank) && read_number(m_parts.program, ITEM_PROGRAM, head.program);
}

void CDeviceEditDlg::show_item_head(const char* name, std::uint32_t bank, std::uint8_t program) {
    set_text(m_parts.item_name, name);
    set_number(m_parts.bank, static_cast<int>(bank));
    set_number(m_parts.program, program);
    // Called by hand because ChangeValue, used by set_number, sends no wxEVT_TEXT.
    show_bank_bytes();
    choose_list_row(item_list(), static_cast<int>(m_current));
}

// Must run before the caller copies the new name into the item: stored is the old name, and after
// the copy the two could compare equal and leave the line unchanged.
void CDeviceEditDlg::rename_item_line(const char* stored, const std::string& name) {
    if (name == stored) return;
    item_list()->SetString(m_current, wxString::FromUTF8(name));
    choose_list_row(item_list(), static_cast<int>(m_current));
}

// Runs on each change to the bank text, so unreadable input blanks both labels without a message.
// The low seven bits are the LSB and the rest the MSB: bank 300 shows 2 and 44, since 2 * 128 + 44
// = 300.
void CDeviceEditDlg::show_bank_bytes() {
    int bank = 0;
    const bool valid = read_item_number(ITEM_BANK, edit(m_parts.bank)->GetValue().utf8_string(), bank).empty();
    item<wxStaticText>(m_parts.msb)->SetLabel(valid ? wxString::Format("%d", bank >> 7) : wxString());
    item<wxStaticText>(m_parts.lsb)->SetLabel(valid ? wxString::Format("%d", bank & 0x7F) : wxString());
}

// ChangeValue rather than SetValue: it sends no text event, so filling the fields from the device
// does not enable a Reset button.
void CDeviceEditDlg::set_text(int id, const std::string& text) { edit(id)->ChangeValue(wxString::FromUTF8(text)); }
void CDeviceEditDlg::set_number(int id, int value) { edit(id)->ChangeValue(wxString::Format("%d", value)); }

void CDeviceEditDlg::focus_bad_field(int id) {
    wxTextCtrl* field = edit(id);
    field->SetFocus();
    field->SelectAll();
}
