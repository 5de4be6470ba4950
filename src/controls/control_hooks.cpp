#include "controls/control_hooks.h"

#include "base/CFilePath.h"
#include "controls/CFolderBrowser.h"
#include "controls/clipboard_helpers.h"
#include "model/event_list_diagnostics.h"
#include "song/style_tool_hooks.h"

#include <wx/app.h>
#include <wx/filedlg.h>

namespace {

constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;

wxWindow* active_window() {
    if (wxWindow* active = wxGetActiveWindow()) return wxGetTopLevelParent(active);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// wx takes the filter without the closing "||".
wxString wx_filter(std::string filter) {
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    return wxString::FromUTF8(filter);
}

// Until the program's own file dialog exists, both kinds of request show the plain
// one; for the program's kind the default extension is added here, as that dialog does.
bool show_file_dialog(const FILE_DIALOG_REQUEST& request, std::string& chosen) {
    long style = request.save ? wxFD_SAVE : wxFD_OPEN;
    if (request.flags & FILE_DIALOG_OVERWRITE_PROMPT) style |= wxFD_OVERWRITE_PROMPT;
    if (request.flags & OFN_FILEMUSTEXIST) style |= wxFD_FILE_MUST_EXIST;
    // The initial name may carry its own folder, or be a wildcard that only picks a folder.
    const CFilePath initial(request.file_name);
    std::string folder = initial.get_folder().empty() ? request.initial_folder : initial.get_folder();
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    std::string name = initial.get_file_name();
    if (name.find_first_of("*?") != std::string::npos) name.clear();
    wxFileDialog dialog(active_window(), request.save ? "Save As" : "Open", wxString::FromUTF8(folder),
                        wxString::FromUTF8(name), wx_filter(request.filter), style);
    if (!request.filter.empty()) dialog.SetFilterIndex(request.filter_index);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = dialog.GetPath().utf8_string();
    CFilePath path(chosen);
    if (!request.plain && path.get_file_name().find('.') == std::string::npos && !request.default_extension.empty()) {
        path.set_extension(request.default_extension);
        chosen = path.get_path();
    }
    return !chosen.empty();
}

bool show_folder_browser(const std::string& start_folder, void* owner, const std::string& title,
                         std::string& chosen) {
    return CFolderBrowser::browse(start_folder, static_cast<wxWindow*>(owner), title, chosen);
}

// The style tools hand over a folder and take the choice back.
bool browse_style_folder(const std::string& title, std::string& folder) {
    std::string start = folder;
    if (!start.empty() && start.back() != '/' && start.back() != '\\') start += '/';
    CFilePath path(start);
    if (!path.browse_folder(title)) return false;
    folder = path.get_path();
    return true;
}

}  // namespace

void install_control_hooks() {
    set_file_dialog_hook(&show_file_dialog);
    set_folder_browser_hook(&show_folder_browser);
    g_style_tool_hooks.browse_folder = &browse_style_folder;
    set_clipboard_text_writer([](const std::string& text) { return copy_text_to_clipboard(text) != 0; });
}
