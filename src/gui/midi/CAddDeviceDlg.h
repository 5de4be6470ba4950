#pragma once
// "Add Device": picks one device of the catalogue ("master.ini") by name.
#include "gui/controls/CTemplateDialog.h"

#include <cstdio>
#include <string>
#include <vector>

class wxListBox;

inline constexpr int ADD_DEVICE_LIST_ID = 5001;
inline constexpr int ADD_DEVICE_HELP_TOPIC = 71;

class CAddDeviceDlg : public CTemplateDialog {
public:
    explicit CAddDeviceDlg(wxWindow* parent);

    // Reads the catalogue's device list and runs the dialog; a catalogue that offers
    // nothing is reported instead and counts as Cancel.
    int choose();

    std::FILE* m_catalogue = nullptr;   // open, set by the caller
    std::string m_catalogue_path;
    std::string m_chosen_name;          // after OK

protected:
    void on_init() override;
    void on_ok() override;

private:
    wxListBox* device_list() const;

    std::vector<std::string> m_names;
};
