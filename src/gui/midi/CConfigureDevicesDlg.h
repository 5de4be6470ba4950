#pragma once
// "Configure MIDI Devices": the device table and which device plays each port and
// channel. Every change acts on the global tables at once; Cancel puts back only the
// port/channel map as it was at opening.
#include "gui/controls/CTemplateDialog.h"
#include "core/midi/port_channel_map.h"

#include <memory>
#include <string>
#include <vector>

class wxListBox;

inline constexpr int CONFIGURE_DEVICES_ADD_ID = 5168;
inline constexpr int CONFIGURE_DEVICES_ASSIGN_ID = 5169;
inline constexpr int CONFIGURE_DEVICES_COPY_ID = 5170;
inline constexpr int CONFIGURE_DEVICES_DEVICE_LIST_ID = 5171;
inline constexpr int CONFIGURE_DEVICES_EDIT_ID = 5172;
inline constexpr int CONFIGURE_DEVICES_EXPORT_ID = 5173;
inline constexpr int CONFIGURE_DEVICES_IMPORT_ID = 5174;
inline constexpr int CONFIGURE_DEVICES_PORT_LIST_ID = 5175;
inline constexpr int CONFIGURE_DEVICES_REMOVE_ID = 5176;
inline constexpr int CONFIGURE_DEVICES_HELP_TOPIC = 375;

class CConfigureDevicesDlg : public CTemplateDialog {
public:
    explicit CConfigureDevicesDlg(wxWindow* parent);

    void fill_lists();
    void update_buttons();

protected:
    void on_init() override;
    void on_cancel() override;
    void on_command(int id) override;

private:
    wxListBox* port_list() const;
    wxListBox* device_list() const;
    // The selected device's index, or -1 after the warning.
    int selected_device() const;
    void add_device();
    void edit_device();
    void remove_device();
    void copy_device();
    void assign_device();
    void export_device();
    void import_device();

    std::unique_ptr<PORT_CHANNEL_MAP> m_saved_map;
    std::vector<std::string> m_output_names;
};
