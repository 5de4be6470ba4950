#pragma once
// The program's open and save dialog: a file control with a panel below it holding the
// Recent and Favorites folder combos, the Options button (menu 583) and the program's
// OK and Cancel buttons. It remembers the folders the user worked in (every close
// puts the current folder at the top of Recent), keeps favourite folders with their
// descriptions, opens auto-sized to the work area less a border (or at a fixed
// rectangle), lays its controls out again when resized, and can select a given file a
// moment after opening. Its settings and both lists are the three files of
// base/file_dialog_files.h in the configuration folder.
//
//   CFileDialog_Ex dlg(true, "cmp", "", FILE_DIALOG_OPEN_FLAGS, "Songs (*.cmp)|*.cmp||", parent);
//   dlg.set_initial_folder(folder);
//   if (dlg.DoModal() == IDOK) open(dlg.get_path_name());
#include "core/base/file_dialog_files.h"
#include "gui/controls/CTemplateDialog.h"

#include <wx/timer.h>

#include <cstdint>
#include <string>

class wxGenericFileCtrl;
class wxTextCtrl;

// Items of the panel.
inline constexpr int FILE_LIST_ID = 1120;
inline constexpr int RECENT_LABEL_ID = 5498;
inline constexpr int RECENT_COMBO_ID = 5497;
inline constexpr int FAVORITES_LABEL_ID = 5496;
inline constexpr int FAVORITES_COMBO_ID = 5495;
inline constexpr int OPTIONS_BUTTON_ID = 5500;
inline constexpr int FILE_OK_BUTTON_ID = 5499;
inline constexpr int FILE_CANCEL_BUTTON_ID = 5494;

// Menu 583 of the Options button.
inline constexpr int FILE_DIALOG_OPTIONS_MENU = 583;
inline constexpr int CMD_ADD_TO_RECENT = 32808;
inline constexpr int CMD_ADD_TO_FAVORITES = 32807;
inline constexpr int CMD_EDIT_RECENT = 32811;
inline constexpr int CMD_EDIT_FAVORITES = 32810;
inline constexpr int CMD_RELOAD_RECENT = 32814;
inline constexpr int CMD_RELOAD_FAVORITES = 32813;
inline constexpr int CMD_RELOAD_BOTH = 32812;
inline constexpr int CMD_AUTO_SIZING = 32809;
inline constexpr int CMD_DEFAULT_VIEW = 32817;
inline constexpr int CMD_LIST_VIEW = 32816;
inline constexpr int CMD_DETAILS_VIEW = 32815;

inline constexpr const char* RECENT_COMBO_HEADER = "--- Pick from recently used folders below ---";
inline constexpr const char* FAVORITES_COMBO_HEADER = "--- Pick from favorite folders below (use options to add) ---";

// The dialog's own items, for a dialog that adds a panel of its own to them.
const DIALOG_TEMPLATE& file_dialog_template();

class CFileDialog_Ex : public CTemplateDialog {
public:
    // `default_extension` without its dot; `filter` in the "Text|*.txt|...||" form.
    CFileDialog_Ex(bool open, const std::string& default_extension, const std::string& initial_file_name,
                   std::uint32_t flags, const std::string& filter, wxWindow* parent);
    ~CFileDialog_Ex() override;

    // Counted from 0.
    void set_filter_index(int index) { m_filter_index = index; }
    void set_initial_folder(const std::string& folder) { m_initial_folder = folder; }
    // The file to select in the list shortly after the dialog opens.
    void set_initial_selection(const std::string& name) { m_initial_selection = name; }
    // True from the dialog's showing until that file is selected.
    bool selecting_initial_entry() const { return m_selection_timer.IsRunning(); }

    // Shows the dialog, again while a change of sizing asks for it; IDOK or IDCANCEL.
    int DoModal();
    // The chosen file after IDOK.
    const std::string& get_path_name() const { return m_path_name; }

    void load_window_settings();
    void save_window_settings();
    void fill_recent_combo();
    void fill_favorites_combo();
    void save_recent_folders();
    void save_favorite_folders();
    void add_current_folder_to_recent(bool ask);
    // The folder the file list shows, ending in '/'.
    std::string get_current_folder() const;
    void go_to_folder(const std::string& folder);
    virtual void layout_controls();
    // GTK reports smaller clients (a pixel or two, then sizes on the way) before the dialog
    // has its own size, never below its minimum: laid out in those, the file control would
    // squeeze its check box below GTK's least height. A layout waits for the dialog's size.
    bool has_its_size() const;

    // A command of menu 583.
    void on_options_command(int command);
    // What the delayed selection does: the initial selection's entry, if the list has it.
    void select_initial_entry();

    FILE_DIALOG_SETTINGS& settings() { return m_settings; }
    const FOLDER_ENTRIES& recent() const { return m_recent; }
    const FOLDER_ENTRIES& favorites() const { return m_favorites; }
    wxGenericFileCtrl* file_ctrl() const { return m_file_ctrl; }
    // The file control's name entry.
    wxTextCtrl* name_edit() const;
    // The OK button's work: enters a folder, checks the name, asks before an overwrite.
    void accept();
    bool reopen() const { return m_reopen; }

protected:
    // A dialog with more items than the base template (which it must include).
    CFileDialog_Ex(bool open, const std::string& default_extension, const std::string& initial_file_name,
                   std::uint32_t flags, const std::string& filter, wxWindow* parent,
                   const DIALOG_TEMPLATE& dialog_template);
    // Window settings in another file of the configuration folder.
    void set_settings_file(const std::string& name);

    void on_init() override;
    void on_command(int id) override;
    // Each showing: both lists from their files, the size, the view and the delayed
    // selection; the end of each showing writes the folder to Recent and all three files.
    virtual void begin_showing();
    virtual void end_showing();

private:
    wxWindow* make_file_ctrl(wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size);
    void fill_combo(int combo_id, const char* header, const FOLDER_ENTRIES& entries);
    bool add_current_folder_to(FOLDER_ENTRIES& entries, bool ask);
    void on_combo(wxCommandEvent& event);
    void apply_default_view();
    void auto_sizing();
    void edit_list_file(const std::string& path, const char* header, const FOLDER_ENTRIES& entries, int max);
    void focus_file_list();
    void open_list_selection();
    void on_char_hook(wxKeyEvent& event);

    FILE_DIALOG_SETTINGS m_settings;
    std::string m_settings_path;
    std::string m_recent_path;
    std::string m_favorites_path;
    std::string m_initial_selection;
    bool m_reopen = false;
    bool m_open;
    FOLDER_ENTRIES m_recent;
    FOLDER_ENTRIES m_favorites;
    std::string m_ok_caption;
    unsigned m_ok_bitmaps[2];

    std::string m_default_extension;
    std::string m_initial_file_name;
    std::string m_initial_folder;
    std::string m_filter;
    std::uint32_t m_flags;
    int m_filter_index = 0;
    std::string m_path_name;
    wxGenericFileCtrl* m_file_ctrl = nullptr;
    wxTimer m_selection_timer;
};
