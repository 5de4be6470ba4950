/*
 * Fits the program's dialogs to the plain function signatures that code without windows calls, and
 * stores these adapters as hooks. A request passes through a hook to its adapter, which shows a
 * dialog and hands the answer back through a reference, with a result that tells whether there is
 * one. The two install functions fill separate sets of hooks and neither calls the other.
 */
#include "gui/app/control_hooks.h"

#include "gui/app/CMigrateDlg.h"

#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "core/base/text_encoding.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CFolderBrowser.h"
#include "gui/controls/COverwriteDlg.h"
#include "gui/controls/clipboard_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/document/song_data_dialog_hooks.h"
#include "core/model/event_list_diagnostics.h"
#include "core/song/style_tool_hooks.h"
#include "gui/styles/CCompilerSetupDlg.h"
#include "gui/base/shell_hooks.h"
#include "gui/base/window_placement.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <vector>

namespace {

// wx takes the filter without the closing "||".
wxString wx_filter(std::string filter) {
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    // "Bitmap files|*.bmp||" arrives here as "Bitmap files|*.bmp", the pairs of description and
    // pattern that wx expects.
    return wxString::FromUTF8(filter);
}

// The desktop's own dialog; the path object adds the default extension.
bool show_plain_file_dialog(const FILE_DIALOG_REQUEST& request, std::string& chosen) {
    // The request's flags are translated one by one, each only for the kind of dialog it fits: the
    // overwrite prompt for saving, must-exist and multiple selection for opening.
    long style = request.save ? wxFD_SAVE : wxFD_OPEN;
    if (request.save && (request.flags & FILE_DIALOG_OVERWRITE_PROMPT)) style |= wxFD_OVERWRITE_PROMPT;
    if (!request.save && (request.flags & FILE_DIALOG_FILE_MUST_EXIST)) style |= wxFD_FILE_MUST_EXIST;
    if (!request.save && (request.flags & FILE_DIALOG_ALLOW_MULTI_SELECT)) style |= wxFD_MULTIPLE;
    // The initial name may carry its own folder, or be a wildcard that only picks a folder.
    const CFilePath initial(request.file_name);
    // A folder inside the initial name wins over the request's initial folder.
    std::string folder = initial.get_folder().empty() ? request.initial_folder : initial.get_folder();
    // The closing separator goes, but a lone "/" stays, since without it the root would become an
    // empty folder name.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    std::string name = initial.get_file_name();
    // A pattern such as "*.bmp" has done its work once its folder is taken; it must not show up as
    // the name of a file.
    if (name.find_first_of("*?") != std::string::npos) name.clear();
    wxFileDialog dialog(question_owner(), request.save ? "Save As" : "Open", wxString::FromUTF8(folder),
                        wxString::FromUTF8(name), wx_filter(request.filter), style);
    // Without a filter there is no list to pick from, so the index is set only when there is one.
    if (!request.filter.empty()) dialog.SetFilterIndex(request.filter_index);
    place_over_owner(&dialog, dialog.GetParent());
    if (dialog.ShowModal() != wxID_OK) return false;
    wxArrayString paths;
    // A wx dialog with wxFD_MULTIPLE gives its result through GetPaths, not GetPath. Only the
    // first of several chosen files is handed back.
    if (style & wxFD_MULTIPLE) dialog.GetPaths(paths);
    chosen = (paths.empty() ? dialog.GetPath() : paths[0]).utf8_string();
    return !chosen.empty();
}

// The program's dialog with its recent and favourite folders; it adds the default extension.
bool show_program_file_dialog(const FILE_DIALOG_REQUEST& request, std::string& chosen) {
    // The extension is passed on without its dot: ".bmp" becomes "bmp".
    std::string extension = request.default_extension;
    if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
    CFileDialog_Ex dialog(!request.save, extension, request.file_name, request.flags, request.filter,
                          question_owner());
    dialog.set_filter_index(request.filter_index);
    dialog.set_initial_folder(request.initial_folder);
    if (!request.initial_selection.empty()) dialog.set_initial_selection(request.initial_selection);
    if (dialog.DoModal() != IDOK) return false;
    chosen = dialog.get_path_name();
    return !chosen.empty();
}

// The request itself carries the choice between the two dialogs, so it can differ from one call to
// the next.
bool show_file_dialog(const FILE_DIALOG_REQUEST& request, std::string& chosen) {
    return request.plain ? show_plain_file_dialog(request, chosen) : show_program_file_dialog(request, chosen);
}

bool show_folder_browser(const std::string& start_folder, void* owner, const std::string& title,
                         std::string& chosen) {
    return CFolderBrowser::browse(start_folder, static_cast<wxWindow*>(owner), title, chosen);
}

// The style tools hand over a folder and take the choice back.
bool browse_style_folder(const std::string& title, std::string& folder) {
    // The separator marks the whole start as a folder, so "/data/styles" becomes "/data/styles/".
    // An empty start stays empty, as a separator would turn it into the root. The caller's folder
    // changes only after a choice.
    std::string start = folder;
    if (!start.empty() && start.back() != '/' && start.back() != '\\') start += '/';
    CFilePath path(start);
    if (!path.browse_folder(title)) return false;
    folder = path.get_path();
    return true;
}


// The selection goes both ways: it preselects an item and receives the chosen index, and stays as
// it was unless the dialog ends with OK.
bool choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& items,
            int& selection) {
    CChooseDlg dialog(question_owner());
    dialog.m_title = title;
    dialog.m_prompt = prompt;
    dialog.m_selection = selection;
    if (dialog.run(items) != IDOK) return false;
    selection = dialog.m_selection;
    return true;
}

bool ok_cancel_box(const std::string& text) {
    wxMessageDialog box(question_owner(), wxString::FromUTF8(text), APPLICATION_TITLE,
                        wxOK | wxCANCEL | wxICON_EXCLAMATION);
    return box.ShowModal() == wxID_OK;
}

bool enter_document_text(const std::string& title, const std::string& prompt, int max_chars, int help_id,
                         std::string& text) {
    // One byte more than max_chars holds the closing zero, and a negative limit counts as 0. The
    // limit is in bytes: with 30, a letter that takes two bytes in UTF-8 uses up two of them.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(max_chars, 0)) + 1, '\0');
    // The text is cut before the copy so that it fits; the zeros already in the buffer end it, as
    // std::string::copy writes no terminator.
    cut_utf8(text, buffer.size() - 1).copy(buffer.data(), buffer.size() - 1);
    if (!enter_text_buffer(buffer.data(), buffer.size(), title, prompt, help_id)) return false;
    text = buffer.data();
    return true;
}

}  // namespace

// One question per file; the caller's run remembers the "all" answers. A rename
// changes the path and asks again until the answer is about a file.
OverwriteAnswer ask_overwrite_question(std::string& path) {
    // The dialog gets the path by reference and may change it, so the caller must go on with the
    // path as it is after the call.
    COverwriteDlg dialog(question_owner());
    switch (dialog.ask(path)) {
        case OVERWRITE_SKIP: return dialog.m_skip_all ? OverwriteAnswer::skip_all : OverwriteAnswer::skip;
        case OVERWRITE_REPLACE: return dialog.m_overwrite_all ? OverwriteAnswer::overwrite_all : OverwriteAnswer::overwrite;
        case OVERWRITE_NOT_EXISTING: return OverwriteAnswer::overwrite;   // renamed to a new file
        default: return OverwriteAnswer::cancel;
    }
}

// Captureless lambdas bridge the differences in signature: the number hook has its value last
// while enter_number takes it first, and the compiler setup's result counts as accepted only when
// it is 1.
void install_dialog_hooks() {
    g_doc_command_hooks.enter_text = &enter_document_text;
    g_doc_command_hooks.enter_number = [](const std::string& title, const std::string& prompt, int min, int max,
                                          int help_id, int& value) {
        return enter_number(value, title, prompt, min, max, help_id);
    };
    g_style_tool_hooks.choose = &choose;
    g_style_tool_hooks.overwrite_dialog = &ask_overwrite_question;
    g_style_tool_hooks.ok_cancel_box = &ok_cancel_box;
    g_style_tool_hooks.edit_compiler_setup = [](COMPILER_SETUP& setup) { return edit_compiler_setup(setup) == 1; };
    install_song_data_dialog_hooks();
    g_shell_hooks.run_migration_dialog = &run_migration_dialog;
}

void install_control_hooks() {
    set_file_dialog_hook(&show_file_dialog);
    set_folder_browser_hook(&show_folder_browser);
    g_style_tool_hooks.browse_folder = &browse_style_folder;
    // The writer's result is turned into a yes or no: anything but 0 counts as copied.
    set_clipboard_text_writer([](const std::string& text) { return copy_text_to_clipboard(text) != 0; });
}
