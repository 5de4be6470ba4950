#pragma once
// What the instrument and drum device editors share: the device's name and bank
// select method, the list of its items (patches or kits) with the name, bank and
// program of the current one, and Add, Delete and Move. Every edit acts on the device
// at once; Cancel puts back the copy taken at opening.
#include "gui/controls/CPopupSpinCtrl.h"
#include "gui/controls/CTemplateDialog.h"
#include "core/midi/device_editing.h"

#include <cstdint>
#include <string>

class wxListBox;
class wxTextCtrl;

// The ids and texts that differ between the two editors.
struct DEVICE_EDITOR_PARTS {
    int device_name, method, items, item_name, bank, program, msb, lsb;
    int add, remove, move_up, move_down;
    const char* blank_question;
    const char* list_full;
    const char* no_memory;
    const char* last_item;
};

class CDeviceEditDlg : public CTemplateDialog {
public:
    // The device to edit, set before run.
    MIDI_DEVICE* m_device = nullptr;

protected:
    CDeviceEditDlg(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template, const DEVICE_EDITOR_PARTS& parts);

    void on_init() override;
    void on_ok() override;
    void on_cancel() override;
    void on_command(int id) override;

    // Shows item m_current (clamped to the last), or empty fields without items.
    virtual void show_item() = 0;
    // Checks and stores the fields of the current item; false after the message, the
    // offending field focused.
    virtual bool commit_item() = 0;
    virtual void on_editor_command(int id) = 0;

    struct ITEM_HEAD {
        std::string name;
        int bank = 0;
        int program = 0;
    };
    // Reads and checks the name, bank and program of the current item.
    bool read_item_head(ITEM_HEAD& head);
    // Shows them, selects the item's line and names its bank's two bytes.
    void show_item_head(const char* name, std::uint32_t bank, std::uint8_t program);
    // Gives a renamed item its new line, keeping the selection.
    void rename_item_line(const char* stored, const std::string& name);
    // Reads a number field; false after the message, the field focused.
    bool read_number(int id, ItemNumberField field, int& out);
    bool read_name(int id, std::string& name, const char* comma_message);
    void set_text(int id, const std::string& text);
    void set_number(int id, int value);
    wxTextCtrl* edit(int id) const;
    wxListBox* item_list() const;
    void focus_bad_field(int id);
    std::uint32_t item_count() const { return m_device->item_count(); }
    // Sounds the beep and tells whether the step stays inside 0..count - 1.
    static bool can_step(std::uint32_t index, int delta, std::uint32_t count);

    std::uint32_t m_current = 0;
    CPopupSpinCtrl m_spin;

private:
    void on_item_chosen();
    void show_bank_bytes();
    void add_item();
    void delete_item();
    void move_item(int delta);
    template <class Action>
    void with_items(Action action);

    const DEVICE_EDITOR_PARTS& m_parts;
    MIDI_DEVICE m_backup;
};
