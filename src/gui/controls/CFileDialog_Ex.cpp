#include "gui/controls/CFileDialog_Ex.h"

#include "gui/base/command_ids.h"
#include "gui/base/desktop_open.h"
#include "gui/base/window_placement.h"
#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/base/text_encoding.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/controls/ui_resources.h"
#include "core/model/utils.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/generic/filectrlg.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <vector>

namespace {

constexpr COLORREF MAGENTA = RGB(255, 0, 255);
constexpr int FOLDER_HELP_ID = 427;
constexpr std::size_t DESCRIPTION_BUFFER_SIZE = 260;
constexpr int MIN_CLIENT_WIDTH = 420;
constexpr int MIN_CLIENT_HEIGHT = 300;

// Dialog units: the file control on top, the panel of the folder combos and the
// buttons below it. layout_controls keeps the panel's offsets at any size.
const DIALOG_TEMPLATE FILE_DIALOG_TEMPLATE = {
    "Open", 400, 270,
    {
        {FILE_LIST_ID, DLG_CUSTOM, "", {4, 4, 392, 220}},
        {RECENT_LABEL_ID, DLG_STATIC, "&Recent:", {6, 233}},
        {RECENT_COMBO_ID, DLG_DROP_LIST, "", {41, 231, 247, 0}},
        {FAVORITES_LABEL_ID, DLG_STATIC, "&Favorites:", {6, 252}},
        {FAVORITES_COMBO_ID, DLG_DROP_LIST, "", {41, 250, 247, 0}},
        {OPTIONS_BUTTON_ID, DLG_BUTTON, "O&ptions", {292, 248, 50, 14}},
        {FILE_OK_BUTTON_ID, DLG_DEFAULT_BUTTON, "&Ok", {345, 231, 50, 14}},
        {FILE_CANCEL_BUTTON_ID, DLG_BUTTON, "&Cancel", {345, 248, 50, 14}},
    },
    {},
    0,   // no texture: the file list is the dialog's face
    RGB(0, 0, 0),
    true,
};

std::unique_ptr<wxMenu> options_menu() {
    auto menu = std::make_unique<wxMenu>();
    auto add = [](wxMenu& m, int command, const char* text) { m.Append(menu_id(command), text); };
    add(*menu, CMD_ADD_TO_RECENT, "Add Current Folder To Recent Folders...");
    add(*menu, CMD_ADD_TO_FAVORITES, "Add Current Folder To Favorites...");
    menu->AppendSeparator();
    add(*menu, CMD_EDIT_RECENT, "Edit Recent Folders...");
    add(*menu, CMD_EDIT_FAVORITES, "Edit Favorites...");
    menu->AppendSeparator();
    add(*menu, CMD_RELOAD_RECENT, "Reload Recent Folders");
    add(*menu, CMD_RELOAD_FAVORITES, "Reload Favorites");
    add(*menu, CMD_RELOAD_BOTH, "Reload Both");
    menu->AppendSeparator();
    add(*menu, CMD_AUTO_SIZING, "Auto Sizing...");
    auto* view = new wxMenu;
    add(*view, CMD_DEFAULT_VIEW, "Use Windows Default View");
    add(*view, CMD_LIST_VIEW, "Use List View");
    add(*view, CMD_DETAILS_VIEW, "Use Details View");
    menu->AppendSubMenu(view, "Default View");
    return menu;
}

std::string with_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// wx takes the filter without the closing "||".
wxString wx_wildcard(std::string filter) {
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    return filter.empty() ? wxString("All Files (*)|*") : wxString::FromUTF8(filter);
}

bool has_wildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

}  // namespace

const DIALOG_TEMPLATE& file_dialog_template() { return FILE_DIALOG_TEMPLATE; }

CFileDialog_Ex::CFileDialog_Ex(bool open, const std::string& default_extension, const std::string& initial_file_name,
                               std::uint32_t flags, const std::string& filter, wxWindow* parent)
    : CFileDialog_Ex(open, default_extension, initial_file_name, flags, filter, parent, FILE_DIALOG_TEMPLATE) {}

CFileDialog_Ex::CFileDialog_Ex(bool open, const std::string& default_extension, const std::string& initial_file_name,
                               std::uint32_t flags, const std::string& filter, wxWindow* parent,
                               const DIALOG_TEMPLATE& dialog_template)
    : CTemplateDialog(parent, dialog_template),
      m_settings_path(g_config_folder + FILE_DIALOG_SETTINGS_FILE),
      m_recent_path(g_config_folder + RECENT_FOLDERS_FILE),
      m_favorites_path(g_config_folder + FAVORITE_FOLDERS_FILE),
      m_open(open),
      m_ok_caption(open ? "&Open" : "&Save"),
      m_ok_bitmaps{open ? 149u : 152u, open ? 150u : 153u},
      m_default_extension(default_extension),
      m_initial_file_name(initial_file_name),
      m_filter(filter),
      m_flags(flags) {
    if (!load_menu_resource(FILE_DIALOG_OPTIONS_MENU)) register_menu_resource(FILE_DIALOG_OPTIONS_MENU, &options_menu);
    set_item_factory(FILE_LIST_ID, [this](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
        return make_file_ctrl(p, item, pos, size);
    });
    m_selection_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { select_initial_entry(); });
}

CFileDialog_Ex::~CFileDialog_Ex() { m_selection_timer.Stop(); }

wxWindow* CFileDialog_Ex::make_file_ctrl(wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos,
                                         const wxSize& size) {
    // The name may carry its own folder, or be a wildcard that only picks the folder.
    const CFilePath initial(m_initial_file_name);
    std::string folder = initial.get_folder().empty() ? m_initial_folder : initial.get_folder();
    if (folder.empty() || !wxDirExists(wxString::FromUTF8(folder))) folder = wxGetCwd().utf8_string();
    std::string name = initial.get_file_name();
    if (has_wildcard(name)) name.clear();
    long style = m_open ? wxFC_OPEN : wxFC_SAVE;
    if (m_open && (m_flags & FILE_DIALOG_ALLOW_MULTI_SELECT)) style |= wxFC_MULTIPLE;
    m_file_ctrl = new wxGenericFileCtrl(parent, item.id, wxString::FromUTF8(folder), wxString::FromUTF8(name),
                                        wx_wildcard(m_filter), style, pos, size);
    m_file_ctrl->SetFilterIndex(m_filter_index);
    if (!name.empty()) name_edit()->ChangeValue(wxString::FromUTF8(name));
    return m_file_ctrl;
}

wxTextCtrl* CFileDialog_Ex::name_edit() const {
    if (!m_file_ctrl) return nullptr;
    for (wxWindow* child : m_file_ctrl->GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) return text;
    return nullptr;
}

int CFileDialog_Ex::DoModal() {
    load_window_settings();
    if (!create()) return IDCANCEL;
    int result = IDCANCEL;
    do {
        m_reopen = false;
        begin_showing();
        result = ShowModal();
        end_showing();
    } while (m_reopen);
    return result == IDOK ? IDOK : IDCANCEL;
}

void CFileDialog_Ex::on_init() {
    SetTitle(m_open ? "Open" : "Save As");
    auto* ok = item<CShadedButton>(FILE_OK_BUTTON_ID);
    ok->SetLabel(wxString::FromUTF8(m_ok_caption));
    ok->set_bitmaps(m_ok_bitmaps[0], MAGENTA, m_ok_bitmaps[1], MAGENTA);
    auto* cancel = item<CShadedButton>(FILE_CANCEL_BUTTON_ID);
    cancel->set_bitmaps(145, MAGENTA, 146, MAGENTA);
    auto* options = item<CShadedButton>(OPTIONS_BUTTON_ID);
    options->set_bitmaps(151, MAGENTA, 0, MAGENTA);
    options->set_menu(FILE_DIALOG_OPTIONS_MENU, this);
    for (CShadedButton* b : {ok, cancel, options}) shade_in_place(b);

    Bind(wxEVT_CHOICE, &CFileDialog_Ex::on_combo, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { on_options_command(command_id(e.GetId())); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        layout_controls();
        e.Skip();
    });
    Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) { accept(); });
    Bind(wxEVT_CHAR_HOOK, &CFileDialog_Ex::on_char_hook, this);
    SetMinClientSize(wxSize(MIN_CLIENT_WIDTH, MIN_CLIENT_HEIGHT));
}

void CFileDialog_Ex::begin_showing() {
    fill_recent_combo();
    fill_favorites_combo();
    // Sized by the settings; the sized dialog goes over the window that asked for it (a
    // rectangle the user chose stays where it was).
    const PLACE_RECT owner = frame_rect(asking_window(GetParent()));
    const PLACE_RECT work = work_area_at(owner.x + owner.width / 2, owner.y + owner.height / 2);
    const SCREEN_RECT r = file_dialog_rect(m_settings, work.width, work.height);
    if (m_settings.use_windows_sizing) {
        SetSize(r.x, r.y, r.width, r.height);
    } else {
        SetSize(r.width, r.height);
        place_over_owner(this, GetParent());
    }
    layout_controls();
    // The name field is as tall as a line of its text needs: the height GTK gave it before
    // the dialog's compact look reached it was too low to show the text.
    if (wxTextCtrl* edit = name_edit()) {
        edit->SetMinSize(wxSize(-1, edit->GetSizeFromTextSize(edit->GetTextExtent("Xy")).y));
        m_file_ctrl->Layout();
    }
    apply_default_view();
    const int delay = g_settings_values.file_dialog_ex_initial_selection_delay_ms;
    if (delay > 0 && !m_initial_selection.empty()) m_selection_timer.StartOnce(delay);
    // The keyboard starts in the name box, its name selected when the dialog shows: a
    // typed name replaces it and Enter takes it.
    if (wxTextCtrl* edit = name_edit()) edit->SetFocus();
}

void CFileDialog_Ex::end_showing() {
    m_selection_timer.Stop();
    add_current_folder_to_recent(false);
    save_window_settings();
    save_recent_folders();
    save_favorite_folders();
}

// --- settings and lists --------------------------------------------------------------

void CFileDialog_Ex::set_settings_file(const std::string& name) { m_settings_path = g_config_folder + name; }

void CFileDialog_Ex::load_window_settings() { load_file_dialog_settings(m_settings_path, m_settings); }

void CFileDialog_Ex::save_window_settings() { save_file_dialog_settings(m_settings_path, m_settings); }

void CFileDialog_Ex::fill_combo(int combo_id, const char* header, const FOLDER_ENTRIES& entries) {
    auto* combo = item<wxChoice>(combo_id);
    if (!combo) return;
    combo->Clear();
    combo->Append(header);
    const std::size_t limit = static_cast<std::size_t>(m_settings.limit_path_char_count);
    for (const FOLDER_ENTRY& e : entries)
        combo->Append(wxString::FromUTF8(e.description + " (" + shorten_middle(e.folder, limit, "...") + ")"));
    combo->SetSelection(0);
}

void CFileDialog_Ex::fill_recent_combo() {
    m_recent = load_folder_entries(m_recent_path);
    fill_combo(RECENT_COMBO_ID, RECENT_COMBO_HEADER, m_recent);
}

void CFileDialog_Ex::fill_favorites_combo() {
    m_favorites = load_folder_entries(m_favorites_path);
    fill_combo(FAVORITES_COMBO_ID, FAVORITES_COMBO_HEADER, m_favorites);
}

void CFileDialog_Ex::save_recent_folders() {
    save_folder_entries(m_recent_path, RECENT_FOLDERS_HEADER, m_recent, m_settings.max_mru_items);
}

void CFileDialog_Ex::save_favorite_folders() { save_folder_entries(m_favorites_path, FAVORITE_FOLDERS_HEADER, m_favorites); }

bool CFileDialog_Ex::add_current_folder_to(FOLDER_ENTRIES& entries, bool ask) {
    FOLDER_ENTRY entry{get_current_folder(), ""};
    if (entry.folder.empty()) return false;
    entry.description = last_folder_component(entry.folder);
    if (ask) {
        std::vector<char> buffer(DESCRIPTION_BUFFER_SIZE, '\0');
        cut_utf8(entry.description, DESCRIPTION_BUFFER_SIZE - 1).copy(buffer.data(), DESCRIPTION_BUFFER_SIZE - 1);
        entry.description = enter_text_buffer(buffer.data(), buffer.size(), "Description", "Enter folder description:",
                                              FOLDER_HELP_ID)
                                ? buffer.data()
                                : "";
    }
    return add_folder_entry(entries, entry);
}

void CFileDialog_Ex::add_current_folder_to_recent(bool ask) { add_current_folder_to(m_recent, ask); }

std::string CFileDialog_Ex::get_current_folder() const {
    return m_file_ctrl ? with_separator(m_file_ctrl->GetShownDirectory().utf8_string()) : std::string();
}

void CFileDialog_Ex::go_to_folder(const std::string& folder) {
    wxTextCtrl* edit = name_edit();
    if (!m_file_ctrl || !edit) return;
    const wxString kept = edit->GetValue();
    m_file_ctrl->SetDirectory(wxString::FromUTF8(with_separator(folder)));
    edit->ChangeValue(kept);
}

void CFileDialog_Ex::on_combo(wxCommandEvent& event) {
    const int id = template_id(event.GetId());
    const FOLDER_ENTRIES* entries = id == RECENT_COMBO_ID ? &m_recent : id == FAVORITES_COMBO_ID ? &m_favorites : nullptr;
    const int row = event.GetSelection();
    if (!entries || row <= 0 || row > static_cast<int>(entries->size())) return;   // the header changes nothing
    go_to_folder((*entries)[static_cast<std::size_t>(row - 1)].folder);
}

// --- the Options menu ------------------------------------------------------------------

void CFileDialog_Ex::on_options_command(int command) {
    switch (command) {
        case CMD_ADD_TO_FAVORITES:
            if (add_current_folder_to(m_favorites, true)) {
                save_favorite_folders();
                fill_favorites_combo();
            }
            break;
        case CMD_ADD_TO_RECENT:
            add_current_folder_to_recent(true);
            save_recent_folders();
            fill_recent_combo();
            break;
        case CMD_EDIT_RECENT:
            edit_list_file(m_recent_path, RECENT_FOLDERS_HEADER, m_recent, m_settings.max_mru_items);
            break;
        case CMD_EDIT_FAVORITES:
            edit_list_file(m_favorites_path, FAVORITE_FOLDERS_HEADER, m_favorites, -1);
            break;
        case CMD_RELOAD_RECENT: fill_recent_combo(); break;
        case CMD_RELOAD_FAVORITES: fill_favorites_combo(); break;
        case CMD_RELOAD_BOTH:
            fill_recent_combo();
            fill_favorites_combo();
            break;
        case CMD_AUTO_SIZING: auto_sizing(); break;
        case CMD_DETAILS_VIEW:
        case CMD_LIST_VIEW:
        case CMD_DEFAULT_VIEW:
            m_settings.default_view = command == CMD_DETAILS_VIEW ? 2 : command == CMD_LIST_VIEW ? 1 : 0;
            apply_default_view();
            return;   // the list keeps its own focus
        default: return;
    }
    focus_file_list();
}

void CFileDialog_Ex::edit_list_file(const std::string& path, const char* header, const FOLDER_ENTRIES& entries,
                                    int max) {
    // A new installation has no file yet: the editor gets the list as it stands.
    if (!file_exists(path)) save_folder_entries(path, header, entries, max);
    open_on_desktop(path, [path] { warning_box(path + "\nNo program on this desktop opens this file."); });
}

void CFileDialog_Ex::auto_sizing() {
    int border = m_settings.auto_size_border;
    if (!enter_number(border, "Auto Size", "Enter auto size border (0 for manual sizing):", 0, 65535, FOLDER_HELP_ID))
        return;
    const int was_manual = m_settings.use_windows_sizing;
    const int old_border = m_settings.auto_size_border;
    if (border <= 0) {
        m_settings.use_windows_sizing = 1;
    } else {
        m_settings.use_windows_sizing = 0;
        m_settings.auto_size_border = border;
    }
    if (m_settings.use_windows_sizing != was_manual ||
        (!m_settings.use_windows_sizing && m_settings.auto_size_border != old_border)) {
        m_reopen = true;   // DoModal shows the dialog again with the new sizing
        end_dialog(IDCANCEL);
    }
}

void CFileDialog_Ex::apply_default_view() {
    if (!m_file_ctrl) return;
    if (m_settings.default_view == 1) m_file_ctrl->ChangeToListMode();
    else if (m_settings.default_view == 2) m_file_ctrl->ChangeToReportMode();
}

void CFileDialog_Ex::focus_file_list() {
    if (m_file_ctrl) m_file_ctrl->GetFileList()->SetFocus();
}

void CFileDialog_Ex::select_initial_entry() {
    m_selection_timer.Stop();
    if (!m_file_ctrl || m_initial_selection.empty()) return;
    wxFileListCtrl* list = m_file_ctrl->GetFileList();
    const wxString wanted = wxString::FromUTF8(m_initial_selection);
    for (long row = 0; row < list->GetItemCount(); ++row) {
        if (!list->GetItemText(row).IsSameAs(wanted, false)) continue;
        clear_list_selection(list);
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->EnsureVisible(row);
        // The file control wrote the name into the name box anew: with the keys there (or
        // on their way there, before the dialog is active) it shows selected again, so that
        // a name typed replaces it.
        if (wxTextCtrl* edit = name_edit(); edit && (wxWindow::FindFocus() == edit || !IsActive())) edit->SelectAll();
        return;
    }
}

// --- layout ------------------------------------------------------------------------------

bool CFileDialog_Ex::has_its_size() const {
    const wxSize client = GetClientSize();
    return client.x >= MIN_CLIENT_WIDTH && client.y >= MIN_CLIENT_HEIGHT;
}

void CFileDialog_Ex::layout_controls() {
    wxWindow* cancel_w = find_item(FILE_CANCEL_BUTTON_ID);
    if (!m_file_ctrl || !cancel_w) return;
    const FILE_DIALOG_SETTINGS& s = m_settings;
    if (!has_its_size()) return;
    const wxSize client = GetClientSize();
    auto rect = [this](int id) { return find_item(id)->GetRect(); };
    const wxRect cancel = rect(FILE_CANCEL_BUTTON_ID), ok = rect(FILE_OK_BUTTON_ID), options = rect(OPTIONS_BUTTON_ID);
    const wxRect fav = rect(FAVORITES_COMBO_ID), fav_label = rect(FAVORITES_LABEL_ID);
    const wxRect rec = rect(RECENT_COMBO_ID), rec_label = rect(RECENT_LABEL_ID);

    const wxRect new_cancel(client.x - s.controls_right_border - cancel.width,
                            client.y - s.controls_bottom_border - cancel.height, cancel.width, cancel.height);
    const wxRect new_ok(client.x - s.controls_right_border - ok.width, new_cancel.y - (cancel.y - ok.y), ok.width,
                        ok.height);
    const wxRect new_options(new_cancel.x - (cancel.x - options.x), new_cancel.y, options.width, new_cancel.height);
    const int combo_left = s.controls_left_border + (fav.x - fav_label.x);
    const wxRect new_fav(combo_left, client.y - fav.height - s.controls_bottom_border,
                         std::max(new_options.x - s.controls_horizontal_spacing - combo_left, 1), fav.height);
    // The labels stand level with their combos (the desktop's combos are taller than the template's).
    const wxRect new_fav_label(s.controls_left_border, new_fav.y + (fav.height - fav_label.height) / 2,
                               fav_label.width, fav_label.height);
    const wxRect new_rec(combo_left, new_fav.y - (fav.y - rec.y), new_fav.width, fav.height);
    const wxRect new_rec_label(s.controls_left_border, new_rec.y + (rec.height - rec_label.height) / 2,
                               rec_label.width, rec_label.height);
    const wxRect list = m_file_ctrl->GetRect();
    const wxRect new_list(s.controls_left_border, list.y, std::max(client.x - s.controls_left_border - s.controls_right_border, 1),
                          std::max(new_rec.y - s.controls_vertical_spacing - list.y, 1));

    find_item(FILE_CANCEL_BUTTON_ID)->SetSize(new_cancel);
    find_item(FILE_OK_BUTTON_ID)->SetSize(new_ok);
    find_item(OPTIONS_BUTTON_ID)->SetSize(new_options);
    find_item(FAVORITES_COMBO_ID)->SetSize(new_fav);
    find_item(FAVORITES_LABEL_ID)->SetSize(new_fav_label);
    find_item(RECENT_COMBO_ID)->SetSize(new_rec);
    find_item(RECENT_LABEL_ID)->SetSize(new_rec_label);
    m_file_ctrl->SetSize(new_list);
    for (int id : {FILE_OK_BUTTON_ID, FILE_CANCEL_BUTTON_ID, OPTIONS_BUTTON_ID}) find_item(id)->Refresh();
}

// --- OK and Cancel -------------------------------------------------------------------------

void CFileDialog_Ex::on_command(int id) {
    if (id == FILE_OK_BUTTON_ID) accept();
    else if (id == FILE_CANCEL_BUTTON_ID) end_dialog(IDCANCEL);
}

// Enter in the file list opens what is selected there: a folder is entered, a file chosen.
void CFileDialog_Ex::open_list_selection() {
    wxFileListCtrl* list = m_file_ctrl->GetFileList();
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return;
    const auto* data = reinterpret_cast<const wxFileData*>(list->GetItemData(row));
    if (!data) return;
    if (data->GetFileName() == "..") {
        m_file_ctrl->GoToParentDir();
    } else if (data->IsDir()) {
        go_to_folder(data->GetFilePath().utf8_string());
    } else {
        name_edit()->ChangeValue(data->GetFileName());
        accept();
    }
}

void CFileDialog_Ex::on_char_hook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() && m_file_ctrl &&
        FindFocus() == m_file_ctrl->GetFileList()) {
        open_list_selection();
        return;
    }
    event.Skip();   // the dialog's own keys
}

void CFileDialog_Ex::accept() {
    wxTextCtrl* edit = name_edit();
    if (!m_file_ctrl || !edit) return;
    const std::string typed = ini_text::trimmed(edit->GetValue().utf8_string());
    if (typed.empty()) return;
    const std::string folder = get_current_folder();
    std::string full = typed[0] == '/' ? typed : folder + typed;
    if (has_wildcard(typed)) {
        // A pattern filters the list, as the desktop's dialogs do.
        const CFilePath pattern(full);
        go_to_folder(pattern.get_folder());
        m_file_ctrl->GetFileList()->SetWild(wxString::FromUTF8(pattern.get_file_name()));
        return;
    }
    if (wxDirExists(wxString::FromUTF8(full))) {
        go_to_folder(full);
        edit->ChangeValue(wxString());
        return;
    }
    CFilePath path(full);
    if (path.extension().empty() && !m_default_extension.empty() && !(m_open && file_exists(full))) {
        path.set_extension(m_default_extension);
        full = path.get_path();
    }
    const std::string name = path.get_file_name();
    // A name refused stays in the box selected, as the desktop's dialogs leave it: the
    // next name typed replaces it.
    const auto refuse = [edit](const std::string& why) {
        warning_box(why);
        edit->SetFocus();
        edit->SelectAll();
    };
    if ((m_flags & FILE_DIALOG_PATH_MUST_EXIST) && !wxDirExists(wxString::FromUTF8(path.get_folder()))) {
        refuse(name + "\nPath does not exist.\nCheck the path and try again.");
        return;
    }
    if (m_open && (m_flags & FILE_DIALOG_FILE_MUST_EXIST) && !file_exists(full)) {
        refuse(name + "\nFile not found.\nCheck the file name and try again.");
        return;
    }
    if (!m_open && (m_flags & FILE_DIALOG_OVERWRITE_PROMPT) && file_exists(full) &&
        yes_no_box(name + " already exists.\nDo you want to replace it?", IDNO) != IDYES)
        return;
    m_path_name = full;
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(FILE_DIALOG_TEMPLATE)
