/*
 * Each chooser first looks in one shared set of replacement functions and runs the matching one;
 * if that member is empty, it shows a modal wx dialog over the top window, converting texts from
 * and to UTF-8.
 */
#include "app/ui/file_choosers.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <utility>

namespace {

FILE_CHOOSERS& choosers() {
    static FILE_CHOOSERS c;
    return c;
}

wxWindow* dialog_parent() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

}  // namespace

// Returning the old set lets a caller put it back later by passing it in again.
FILE_CHOOSERS set_file_choosers(FILE_CHOOSERS c) { return std::exchange(choosers(), std::move(c)); }

bool choose_open_file(const OPEN_FILE_REQUEST& request, std::string& path) {
    if (choosers().open_file) return choosers().open_file(request, path);
    wxFileDialog dialog(dialog_parent(), wxString::FromUTF8(request.title), wxString::FromUTF8(request.folder),
                        wxString::FromUTF8(request.name), wxString::FromUTF8(request.filter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // On Cancel `path` keeps the value the caller gave it.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

bool choose_folder(const std::string& title, const std::string& folder, std::string& path) {
    if (choosers().choose_folder) return choosers().choose_folder(title, folder, path);
    wxDirDialog dialog(dialog_parent(), wxString::FromUTF8(title), wxString::FromUTF8(folder));
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath().utf8_string();
    return true;
}
