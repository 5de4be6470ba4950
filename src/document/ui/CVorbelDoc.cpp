/*
 * Ties the wx document framework to the song document. The wx entry points Save() and SaveAs() and
 * the menu events meet in the same on_file_ handlers, so both routes give the same result. Changes
 * reach the views as hints: each send_hint() wraps its argument in a CHintObject and passes it to
 * UpdateAllViews(). The modified state and the star in the title are kept in step by
 * set_modified(), not by Modify() alone.
 */
#include "document/ui/CVorbelDoc.h"

#include "document/ui/CHintObject.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(CVorbelDoc, wxDocument);

wxBEGIN_EVENT_TABLE(CVorbelDoc, wxDocument)
    EVT_MENU(CVorbelDoc::ID_FILE_SAVE, CVorbelDoc::on_menu_save)
    EVT_MENU(CVorbelDoc::ID_FILE_SAVE_AS, CVorbelDoc::on_menu_save_as)
    EVT_MENU(CVorbelDoc::ID_FILE_SAVE_ALL, CVorbelDoc::on_menu_save_all)
    EVT_MENU(CVorbelDoc::ID_FILE_SAVE_AS_TEMPLATE, CVorbelDoc::on_menu_save_as_template)
wxEND_EVENT_TABLE()

namespace {
AskSavePathFn g_ask_save_path;
}

// Returns the hook that was installed before, so that a caller can put it back when done.
AskSavePathFn set_ask_save_path_hook(AskSavePathFn hook) {
    AskSavePathFn previous = std::move(g_ask_save_path);
    g_ask_save_path = std::move(hook);
    return previous;
}

void CVorbelDoc::SongDeleter::operator()(CSong*) const {}

CVorbelDoc::CVorbelDoc() = default;
CVorbelDoc::~CVorbelDoc() = default;

CUndoManager* CVorbelDoc::get_undo_manager() { return nullptr; }

// The base class goes first; if it refuses, no name is assigned.
bool CVorbelDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    assign_new_song_name();
    return true;
}

bool CVorbelDoc::OnOpenDocument(const wxString& path) {
    // Cleared before the load, so that an error left from an earlier open cannot fail this one.
    // The open succeeds when wx reports success and the load has also left this at 0.
    m_load_error = 0;
    return wxDocument::OnOpenDocument(path) && m_load_error == 0;
}

bool CVorbelDoc::OnSaveDocument(const wxString& path) { return wxDocument::OnSaveDocument(path); }
bool CVorbelDoc::OnCloseDocument() { return wxDocument::OnCloseDocument(); }
bool CVorbelDoc::OnSaveModified() { return wxDocument::OnSaveModified(); }
bool CVorbelDoc::Save() { return on_file_save(); }
bool CVorbelDoc::SaveAs() { return on_file_save_as(); }
void CVorbelDoc::Modify(bool modified) { wxDocument::Modify(modified); }
bool CVorbelDoc::DeleteContents() { return true; }
bool CVorbelDoc::DoSaveDocument(const wxString&) { return false; }
bool CVorbelDoc::DoOpenDocument(const wxString&) { return false; }

void CVorbelDoc::set_modified(bool modified) {
    Modify(modified);
    update_title_mark();
}

// Safe to call repeatedly, as the star is added once: "Song" becomes "Song*" when modified, stays
// "Song*" on the next change and returns to "Song" when the flag is cleared. An empty title gets
// no star.
void CVorbelDoc::update_title_mark() {
    wxString title = GetTitle();
    if (IsModified()) {
        if (!title.empty() && !title.EndsWith("*")) title += "*";
    } else if (title.EndsWith("*")) {
        title.RemoveLast();
    }
    set_title(title);
}

// Setting the title does not by itself refresh the windows, so each view is told to read the name
// again.
void CVorbelDoc::set_title(const wxString& title) {
    SetTitle(title);
    for (wxView* view : GetViewsVector()) view->OnChangeFilename();
}

void CVorbelDoc::assign_new_song_name() {}

void CVorbelDoc::send_hint(int hint, wxView* skip) {
    // The hint object lives on the stack for the length of the UpdateAllViews() call. A view that
    // needs its contents later must copy them and not keep the pointer.
    CHintObject object(hint);
    UpdateAllViews(skip, &object);
}

void CVorbelDoc::send_hint(const DOCUMENT_HINT& hint, wxView* skip) {
    CHintObject object(hint);
    UpdateAllViews(skip, &object);
}

void CVorbelDoc::broadcast_current_clocks(wxView* skip) {
    DOCUMENT_HINT hint;
    hint.hint = HINT_CURRENT_CLOCKS;
    hint.has_object = true;
    send_hint(hint, skip);
}

bool CVorbelDoc::on_file_save() { return false; }
bool CVorbelDoc::on_file_save_as() { return false; }
void CVorbelDoc::on_file_save_all() {}
bool CVorbelDoc::on_file_save_as_template() { return false; }

void CVorbelDoc::get_view_placement(wxView*, WINDOWPLACEMENT& placement, bool& iconic, bool& maximized) const {
    placement = WINDOWPLACEMENT{};
    iconic = false;
    maximized = false;
}

void CVorbelDoc::restore_view_placement(wxView*, const WINDOWPLACEMENT&, bool, bool) {}
bool CVorbelDoc::is_any_view_maximized() const { return false; }

void CVorbelDoc::on_menu_save(wxCommandEvent&) { on_file_save(); }
void CVorbelDoc::on_menu_save_as(wxCommandEvent&) { on_file_save_as(); }
void CVorbelDoc::on_menu_save_all(wxCommandEvent&) { on_file_save_all(); }
void CVorbelDoc::on_menu_save_as_template(wxCommandEvent&) { on_file_save_as_template(); }
