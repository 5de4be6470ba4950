#pragma once
// "Configure Style Patches": binds each style patch name to a device, a port, the
// channels it may use, a device patch and mixer values. Edits act on the table at
// once; Cancel puts back the copy taken at opening. In missing-patch mode (a compose
// met an unknown name) the dialog closes only through OK.
#include "gui/controls/CPopupSpinCtrl.h"
#include "gui/controls/CTemplateDialog.h"
#include "core/midi/style_patches.h"

#include <cstdint>
#include <string>
#include <vector>

class wxChoice;
class wxListBox;

inline constexpr int STYLE_PATCHES_ADD_ID = 6096;
inline constexpr int STYLE_PATCHES_CHANNELS_ID = 6097;
inline constexpr int STYLE_PATCHES_CHORUS_ID = 6098;
inline constexpr int STYLE_PATCHES_DELETE_ID = 6099;
inline constexpr int STYLE_PATCHES_DEVICE_ID = 6100;
inline constexpr int STYLE_PATCHES_KEY_MAP_ID = 6101;
inline constexpr int STYLE_PATCHES_EDIT_NAME_ID = 6102;
inline constexpr int STYLE_PATCHES_BASS_PLAYER_ID = 6107;
inline constexpr int STYLE_PATCHES_LEVEL_ID = 6108;
inline constexpr int STYLE_PATCHES_PAN_ID = 6109;
inline constexpr int STYLE_PATCHES_PATCH_ID = 6110;
inline constexpr int STYLE_PATCHES_PORT_ID = 6111;
inline constexpr int STYLE_PATCHES_REVERB_ID = 6112;
inline constexpr int STYLE_PATCHES_LIST_ID = 6113;
inline constexpr int STYLE_PATCHES_TRACK_NAME_ID = 6114;
inline constexpr int STYLE_PATCHES_TYPE_ID = 6115;
inline constexpr int STYLE_PATCHES_VELOCITY_ID = 6116;
inline constexpr int STYLE_PATCHES_HELP_TOPIC = 367;

class CConfigureStylePatchesDlg : public CTemplateDialog {
public:
    explicit CConfigureStylePatchesDlg(wxWindow* parent);

    // Set before run.
    STYLE_PATCH_TABLE* m_table = nullptr;
    int m_missing_patch_mode = 0;
    // The record selected at opening in missing-patch mode (-1: the last).
    int m_missing_index = -1;

    // 1 when the controls were stored into the current record (or none is current);
    // 0 after the message.
    int store_current_style_patch();
    void show_current_style_patch();
    void fill_ports_and_patches();
    void fill_channels();

protected:
    void on_init() override;
    void on_ok() override;
    void on_cancel() override;
    void on_command(int id) override;

private:
    wxListBox* patch_list() const;
    wxListBox* style_list() const;
    wxListBox* channel_list() const;
    wxChoice* choice(int id) const;
    const STYLE_PATCH& current() const { return m_table->records[static_cast<std::size_t>(m_current)]; }
    void on_style_patch_chosen();
    void on_device_chosen();
    void clear_controls();
    void select_style_patch(int index);
    void add_style_patch();
    void delete_style_patch();
    void edit_style_patch_name();
    void edit_drum_key_map();
    void set_redraw(bool on);

    STYLE_PATCH_TABLE m_backup;
    int m_device_index = -1;
    int m_current = -1;
    std::vector<int> m_ports;      // the port of each Port entry
    std::vector<int> m_channels;   // the channel of each Channels line
    std::vector<std::string> m_output_names;
    CPopupSpinCtrl m_spin;
};

// The Settings menu's command on the global table.
void configure_style_patches(wxWindow* parent);
// Lets a compose that meets an unknown style patch name configure it in this dialog.
void install_missing_style_patch_dialog();
