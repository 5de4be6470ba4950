#pragma once
// "Order MIDI Output Ports": moves the rows of the MIDI Devices dialog's output list up
// and down; OK writes the new order back into that list, Cancel leaves it.
#include "gui/controls/CTemplateDialog.h"

class wxListBox;

inline constexpr int ORDER_PORTS_LIST_ID = 5760;
inline constexpr int ORDER_PORTS_DOWN_ID = 5761;
inline constexpr int ORDER_PORTS_UP_ID = 5762;

class COrderOutputPortsDlg : public CTemplateDialog {
public:
    explicit COrderOutputPortsDlg(wxWindow* parent);

    wxListBox* m_output_list = nullptr;   // the caller's list; set before running

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    wxListBox* order_list() const;
    // Moves the selected row by one place (-1 up, +1 down) when it can go there.
    void move_selected(int by);
};
