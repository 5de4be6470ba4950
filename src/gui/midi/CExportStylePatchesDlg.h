#pragma once
// "Export Style Patches" and "Import Style Patches": the ".spn" file of the devices
// folder that the style patch table is written to, or read from, chosen by the
// device label its first line holds.
#include "gui/controls/CTemplateDialog.h"

#include <string>

class wxComboBox;
class wxListBox;

inline constexpr int EXPORT_STYLE_PATCHES_DEVICE_ID = 6103;
inline constexpr int EXPORT_STYLE_PATCHES_FILE_ID = 6104;
inline constexpr int EXPORT_STYLE_PATCHES_HELP_TOPIC = 369;
inline constexpr int IMPORT_STYLE_PATCHES_FILE_ID = 6105;
inline constexpr int IMPORT_STYLE_PATCHES_LIST_ID = 6106;
inline constexpr int IMPORT_STYLE_PATCHES_HELP_TOPIC = 368;

class CExportStylePatchesDlg : public CTemplateDialog {
public:
    explicit CExportStylePatchesDlg(wxWindow* parent);

    // After OK: the file name in the devices folder, its full path, the device label.
    std::string m_file_name;
    std::string m_path;
    std::string m_device_name;

protected:
    void on_init() override;
    void on_ok() override;

private:
    wxComboBox* device_combo() const;
    void show_file_of(const wxString& device);
};

class CImportStylePatchesDlg : public CTemplateDialog {
public:
    explicit CImportStylePatchesDlg(wxWindow* parent);

    std::string m_device_name;   // after OK

protected:
    void on_init() override;
    void on_ok() override;

private:
    wxListBox* list() const;
};

// The Settings menu's operations: 1 when done, cancelled or declined; 0 after a
// failure (its message shown).
int export_style_patches(wxWindow* parent);
int import_style_patches(wxWindow* parent);
