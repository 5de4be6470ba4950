/*
 * Opens, saves, closes and undoes one song, which it owns through m_song and which points back at
 * its document and carries the undo manager. Opening passes through OnCreate, OnOpenDocument and
 * DoOpenDocument, with m_read_before_windows telling the later steps that the file is already
 * read. Song files are written through OnSaveDocument, while MIDI files and templates have export
 * calls of their own. Changes reach the windows in two ways: set_modified renews the flag and the
 * titles, and send_hint hands the views a description of what changed.
 */
#include "gui/document/CVorbelDoc.h"

#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_hooks.h"
#include "core/document/CUndoManager.h"
#include "core/document/song_document_files.h"
#include "gui/document/CHintObject.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/base/modal_boxes.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(CVorbelDoc, wxDocument);

wxBEGIN_EVENT_TABLE(CVorbelDoc, wxDocument)
    EVT_MENU(menu_id(CVorbelDoc::ID_FILE_SAVE), CVorbelDoc::on_menu_save)
    EVT_MENU(menu_id(CVorbelDoc::ID_FILE_SAVE_AS), CVorbelDoc::on_menu_save_as)
    EVT_MENU(menu_id(CVorbelDoc::ID_FILE_SAVE_ALL), CVorbelDoc::on_menu_save_all)
    EVT_MENU(menu_id(CVorbelDoc::ID_FILE_SAVE_AS_TEMPLATE), CVorbelDoc::on_menu_save_as_template)
    EVT_MENU(menu_id(CVorbelDoc::ID_EDIT_UNDO), CVorbelDoc::on_menu_undo)
    EVT_MENU(menu_id(CVorbelDoc::ID_EDIT_REDO), CVorbelDoc::on_menu_redo)
    EVT_UPDATE_UI(menu_id(CVorbelDoc::ID_EDIT_UNDO), CVorbelDoc::on_update_undo)
    EVT_UPDATE_UI(menu_id(CVorbelDoc::ID_EDIT_REDO), CVorbelDoc::on_update_redo)
wxEND_EVENT_TABLE()

namespace {

// Both hooks are shared by all documents of the program, not kept per song.
AskSavePathFn g_ask_save_path;
MidiExportSettingsFn g_midi_export_settings;

// Texts and patterns alternate between the bars, and a double bar ends the list. The MIDI patterns
// belong here because on_file_save_as turns into an export when the chosen path is a MIDI file.
constexpr const char* SONG_FILTER =
    "All Songs (*.cmp;*.vls;*.mid)|*.cmp;*.vls;*.mid|VORBEL Pro Songs (*.cmp)|*.cmp|"
    "VORBEL Live Songs (*.vls)|*.vls|MIDI Files (*.mid)|*.mid||";
constexpr const char* TEMPLATE_FILTER = "Song Templates (*.cmt)|*.cmt||";

wxString from_utf8(const std::string& s) { return wxString::FromUTF8(s); }
std::string to_utf8(const wxString& s) { return std::string(s.utf8_str()); }

void update_main_title() {
    shell_services().update_title();
}

void update_transport_bar() {
    if (g_shell_hooks.update_transport_bar) g_shell_hooks.update_transport_bar();
}

// Gives null for a null view, for a view without a frame and for a frame that is not a top level
// window, so callers test only the result.
wxTopLevelWindow* frame_window(wxView* view) {
    return view ? dynamic_cast<wxTopLevelWindow*>(view->GetFrame()) : nullptr;
}

}  // namespace

// Swaps the hook and hands the old one back, so that a caller can put it back later by passing it
// in again.
AskSavePathFn set_ask_save_path_hook(AskSavePathFn hook) {
    AskSavePathFn previous = std::move(g_ask_save_path);
    g_ask_save_path = std::move(hook);
    return previous;
}

MidiExportSettingsFn set_midi_export_settings_hook(MidiExportSettingsFn hook) {
    MidiExportSettingsFn previous = std::move(g_midi_export_settings);
    g_midi_export_settings = std::move(hook);
    return previous;
}

// Runs again for each new document. The functions set here capture nothing and get their document
// as an argument, so a repeat only assigns the same ones and serves every open song.
void install_document_song_hooks() {
    install_undo_manager_hooks();
    g_song_document_hooks.update_all_views = [](CVorbelDoc* doc, void* sender, int hint, void* object) {
        // The sender must have been a wxView pointer when it became a void pointer, since the cast
        // back adjusts nothing. A null sender leaves no view out.
        doc->send_hint(make_hint_from_song(hint, object, doc->get_song()), static_cast<wxView*>(sender));
    };
    g_song_document_hooks.set_modified = [](CVorbelDoc* doc, bool modified) { doc->set_modified(modified); };
    g_song_document_hooks.is_modified = [](CVorbelDoc* doc) { return doc->IsModified(); };
    set_undo_refresh_hook([] {
        update_transport_bar();
        update_main_title();
    });
}

// ---- life cycle ------------------------------------------------------------------------

void CVorbelDoc::SongDeleter::operator()(CSong* song) const { delete song; }

// The pointers are tied both ways here: the song knows its document and its undo manager, and the
// undo manager knows its song. The manager is a plain pointer because the song deletes it.
CVorbelDoc::CVorbelDoc() : m_song(new CSong) {
    install_document_song_hooks();
    m_song->m_document = this;
    auto* undo = new CUndoManager;
    undo->m_song = m_song.get();
    m_song->m_undo_manager = undo;
    bind_command_handlers();
}

// The song deletes its undo manager. The views are gone by now, so the application
// may point the engine at another song: its record of this one is cleared (a stale
// pointer could match a later document at the same address), and without any song
// left active the track LED notifications stop.
CVorbelDoc::~CVorbelDoc() {
    // The song still exists while this body runs; m_song releases it only afterwards.
    CShellServices& shell = shell_services();
    if (!shell.forget_document(this)) return;
    if (!shell.active_document() && sequencer_dll_loaded()) seq32_setup_track_led_event_notification(0, 0);
}

CUndoManager* CVorbelDoc::get_undo_manager() { return m_song->m_undo_manager; }

wxView* CVorbelDoc::find_tracks_view() const { return find_view(SONG_VIEW_KIND::tracks); }

// Finds the view by the exact class that the template of the kind creates, so a view of a derived
// class does not match. With several of the same kind the first one is returned, and null when the
// kind has no template.
wxView* CVorbelDoc::find_view(SONG_VIEW_KIND kind) const {
    wxDocTemplate* view_template = shell_services().view_template(kind);
    if (!view_template) return nullptr;
    for (wxView* view : GetViewsVector())
        if (view->GetClassInfo() == view_template->GetViewClassInfo()) return view;
    return nullptr;
}

bool CVorbelDoc::OnNewDocument() {
    // The framework step comes first because it sets a file name and title of its own, which
    // assign_new_song_name then replaces.
    if (!wxDocument::OnNewDocument()) return false;
    assign_new_song_name();
    return true;
}

void CVorbelDoc::assign_new_song_name() {
    const std::string path = make_new_song_path(g_song_folder);
    // The views are not notified here, since set_title retitles them on the next line.
    SetFilename(from_utf8(path), false);
    set_title(from_utf8(path_file_title(path)));
}

// The framework makes a document's first window before it reads the file: a file that is
// refused would show the song's windows, which take their places among the open ones
// (tiling them again), only to close them. The file is read first; a refused one leaves
// no window, and the framework drops the document.
bool CVorbelDoc::OnCreate(const wxString& path, long flags) {
    if (!(flags & wxDOC_NEW) && !path.empty()) {
        m_load_error = 0;
        // m_read_before_windows is still false at this point, so this call really reads the file.
        // New documents and empty paths skip it and go straight to the framework.
        if (!DoOpenDocument(path)) {
            update_transport_bar();
            return false;
        }
        // Set only after the read, because DoOpenDocument takes a set flag as a sign to skip the
        // file. When the framework later opens the same path, that call clears the flag and
        // returns the result already in m_load_error, so the file is read once.
        m_read_before_windows = true;
    }
    return wxDocument::OnCreate(path, flags);
}

bool CVorbelDoc::OnOpenDocument(const wxString& path) {
    // After an early read m_load_error already holds its result and must not be cleared. Otherwise
    // the song may be in use, so playback stops before the file is loaded into it.
    if (!m_read_before_windows) {
        m_load_error = 0;
        m_song->stop_if_playing();
    }
    if (!wxDocument::OnOpenDocument(path)) {
        update_transport_bar();
        return false;
    }
    if (m_load_error != 0) return false;
    set_title(from_utf8(path_file_title(to_utf8(path))));
    return true;
}

bool CVorbelDoc::DoOpenDocument(const wxString& path) {
    if (m_read_before_windows) {
        // The flag counts for one call only: a later open on this document has to read the file
        // again.
        m_read_before_windows = false;
        return m_load_error == 0;
    }
    m_load_error = load_song_document(*m_song, to_utf8(path));
    return m_load_error == 0;
}

bool CVorbelDoc::DoSaveDocument(const wxString& path) {
    m_load_error = 0;
    return save_song_document(*m_song, to_utf8(path)) == ERR_NO_ERROR;
}

bool CVorbelDoc::OnSaveDocument(const wxString& path) {
    const std::string file = to_utf8(path);
    // Any answer but Yes leaves before the framework writes, so the file, the title and the
    // modified flag stay as they are.
    if (is_old_format_song_file(file) && yes_no_box(OLD_FORMAT_QUESTION, IDNO) != IDYES) return false;
    if (!wxDocument::OnSaveDocument(path)) return false;
    // A save names the document after its file: the "*" goes with the modified flag.
    set_title(from_utf8(path_file_title(file)));
    return true;
}

std::string CVorbelDoc::song_name() const { return title_with_mark(to_utf8(GetTitle()), false); }

// Returns true when the document may close. A changed song opened from tune.mid is first renamed
// to tune.cmp and marked as not saved, so that answering Yes leads through Save and on_file_save
// to the Save As dialog instead of writing the MIDI file.
bool CVorbelDoc::OnSaveModified() {
    const std::string path = to_utf8(GetFilename());
    if (IsModified() && is_midi_file_path(path)) {
        const std::string song_path = replace_extension(path, "cmp");
        SetFilename(from_utf8(song_path), false);
        // The song is not that file: Save must ask where to write.
        SetDocumentSaved(false);
        if (wxDocManager* manager = GetDocumentManager()) manager->AddFileToHistory(from_utf8(song_path));
    }
    if (!IsModified()) return true;
    // The song's name, under the program's name as every box.
    const std::string name = song_name();
    wxMessageDialog question(GetDocumentWindow(), from_utf8("Do you want to save changes to " + name + "?"),
                             APPLICATION_TITLE, wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    switch (question.ShowModal()) {
    // The result of Save decides, so a cancelled or failed save keeps the document open. No clears
    // the modified flag, so a second check does not ask again, and Cancel stops the close.
    case wxID_YES: return Save();
    case wxID_NO: Modify(false); return true;
    default: return false;
    }
}

// When modal boxes are running the close is put off and false is returned, which keeps the
// document for now.
bool CVorbelDoc::Close() {
    wxDocManager* manager = GetDocumentManager();
    const bool deferred = close_after_modal_boxes([this, manager] {
        // The document may be gone by the time this runs. Its address is only compared with the
        // manager's list, and the manager was fetched beforehand, so nothing is read through a
        // stale pointer. CloseDocument then comes back through Close.
        if (manager && std::ranges::count(manager->GetDocumentsVector(), this)) manager->CloseDocument(this);
    });
    return !deferred && wxDocument::Close();
}

bool CVorbelDoc::OnCloseDocument() {
    // Stops playback only when it is this song that plays; closing one document leaves another's
    // playback alone.
    if (m_song->is_this_song_playing()) m_song->stop_if_playing();
    const bool closed = wxDocument::OnCloseDocument();
    update_transport_bar();
    update_main_title();
    // This song's windows are still current until the manager deletes them after this
    // call: once they are gone, the title and the transport follow the song now active, or none.
    wxTheApp->CallAfter([] {
        update_transport_bar();
        update_main_title();
    });
    return closed;
}

bool CVorbelDoc::DeleteContents() { return true; }

void CVorbelDoc::Modify(bool modified) {
    wxDocument::Modify(modified);
    // The framework clears the flag by itself, for example after a save, so the main title is
    // renewed here. Setting the flag goes through set_modified, which renews it on its own.
    if (!modified) update_main_title();
}

// ---- titles -----------------------------------------------------------------------------

void CVorbelDoc::set_modified(bool modified) {
    // The flag must change first, because update_title_mark reads it through IsModified, and the
    // main title follows once the document's title is right.
    Modify(modified);
    update_title_mark();
    update_main_title();
}

void CVorbelDoc::update_title_mark() {
    // Starts from the present title, with or without its mark, so calling it repeatedly does not
    // pile up marks.
    set_title(from_utf8(title_with_mark(to_utf8(GetTitle()), IsModified())));
}

void CVorbelDoc::set_title(const wxString& title) {
    SetTitle(title);
    update_view_titles();
}

void CVorbelDoc::update_view_titles() {
    for (wxView* view : GetViewsVector()) view->OnChangeFilename();
}

// ---- hints ------------------------------------------------------------------------------

void CVorbelDoc::send_hint(int hint, wxView* skip) {
    // The hint object lives on the stack. That is enough because UpdateAllViews calls the views
    // before it returns, but a view must not keep the pointer.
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
    // The position is copied into the hint, so all views of this round get the same value.
    hint.clocks = m_song->m_current_clocks;
    send_hint(hint, skip);
}

// ---- undo and redo ------------------------------------------------------------------

bool CVorbelDoc::apply_undo(int from_redo) {
    CUndoManager* undo = get_undo_manager();
    if (!undo) return false;
    CWaitCursor wait;
    const int code = undo->apply_items(-1, from_redo);
    // The lists are realigned and the song marked as modified before any view is told, since the
    // views read the song while they handle the hint. This also happens after an error, as part of
    // the item may have been applied by then.
    m_song->realign_event_lists();
    set_modified(true);
    // A riff item is shown again by the style editor's own riff page when it shows that
    // riff; everything else may have changed anywhere in the song, and after a failure
    // the views rebuild whatever is left, before the box about it runs the events.
    const bool riff_shown = code == ERR_NO_ERROR && undo->m_last_type == UNDO_RIFF &&
                            g_doc_command_hooks.refresh_riff_view && g_doc_command_hooks.refresh_riff_view(this);
    if (!riff_shown) send_hint(HINT_SONG_CHANGED);
    if (code != ERR_NO_ERROR) report_error(code);
    return code == ERR_NO_ERROR;
}

bool CVorbelDoc::on_edit_undo() { return apply_undo(0); }
bool CVorbelDoc::on_edit_redo() { return apply_undo(1); }

void CVorbelDoc::on_menu_undo(wxCommandEvent&) { on_edit_undo(); }
void CVorbelDoc::on_menu_redo(wxCommandEvent&) { on_edit_redo(); }

void CVorbelDoc::on_update_undo(wxUpdateUIEvent& event) {
    CUndoManager* undo = get_undo_manager();
    // Covers a missing manager as well as an empty list; the name is asked for only when there is
    // an item. An item recorded as Velocity Scale gives the menu text "Undo Velocity Scale", and
    // an empty list gives a disabled plain "Undo".
    const bool any = undo && undo->undo_count() > 0;
    event.Enable(any);
    event.SetText(any ? "&Undo " + from_utf8(undo->undo_name()) + "\tCtrl+Z" : wxString("&Undo\tCtrl+Z"));
}

void CVorbelDoc::on_update_redo(wxUpdateUIEvent& event) {
    CUndoManager* undo = get_undo_manager();
    const bool any = undo && undo->redo_count() > 0;
    event.Enable(any);
    event.SetText(any ? "&Redo " + from_utf8(undo->redo_name()) + "\tCtrl+Y" : wxString("&Redo\tCtrl+Y"));
}

// ---- file commands --------------------------------------------------------------------

// The path object's dialog, as every other file name the program asks for.
bool CVorbelDoc::ask_save_path(const SAVE_PATH_REQUEST& request, std::string& path) const {
    // A set hook replaces the dialog completely, its answer included. With the dialog, the path is
    // written only after a choice, so Cancel leaves the caller's string as it was.
    if (g_ask_save_path) return g_ask_save_path(request, path);
    CFilePath chosen;
    if (!chosen.ask_save_path(request.folder, request.suggested_name, request.default_extension, request.filter, 0))
        return false;
    path = chosen.get_path();
    return true;
}

bool CVorbelDoc::Save() { return on_file_save(); }
bool CVorbelDoc::SaveAs() { return on_file_save_as(); }

bool CVorbelDoc::on_file_save() {
    const std::string path = to_utf8(GetFilename());
    const bool midi = is_midi_file_path(path);
    // Only a song that was loaded from or saved to its path in this run is written
    // there directly; a new song's reserved name may belong to a file made since.
    if (!midi && !path.empty() && GetDocumentSaved() && is_readable_file(path)) return OnSaveDocument(GetFilename());
    // Save As proposes song_name(), which comes from the title, so the title is first taken from
    // the MIDI file.
    if (midi) set_title(from_utf8(path_file_title(path)));
    return on_file_save_as();
}

bool CVorbelDoc::on_file_save_as() {
    SAVE_PATH_REQUEST request;
    request.folder = g_song_folder;
    request.suggested_name = song_name();
    request.default_extension = "cmp";
    request.filter = SONG_FILTER;
    std::string path;
    if (!ask_save_path(request, path)) return false;

    // An export is not a save: this branch leaves the document's file name, title, modified flag
    // and recent files list alone. Without a settings hook it goes straight to the export, and a
    // cancelled settings dialog ends the command.
    if (is_midi_file_path(path)) {
        if (g_midi_export_settings && !g_midi_export_settings(*m_song)) return false;
        return export_song_midi_file(*m_song, path) == ERR_NO_ERROR;
    }
    if (!OnSaveDocument(from_utf8(path))) {
        warning_box("Unable to save [" + path + "]");
        return false;
    }
    // The folder is remembered only after a successful write. The next Save As starts there, and
    // assign_new_song_name places new songs there too.
    g_song_folder = path_folder(path);
    if (wxDocManager* manager = GetDocumentManager()) manager->AddFileToHistory(from_utf8(path));
    update_main_title();
    return true;
}

// Without a dialog the result is false, unlike in on_file_save_as, where an unset hook lets the
// export go on.
bool CVorbelDoc::run_midi_export_settings() { return g_midi_export_settings && g_midi_export_settings(*m_song); }

bool CVorbelDoc::has_midi_export_settings_dialog() { return static_cast<bool>(g_midi_export_settings); }

void CVorbelDoc::on_file_save_all() {
    std::vector<CVorbelDoc*> docs;
    shell_services().collect_open_documents(docs);
    // Saves the modified songs one by one, each with its own path dialog if it needs one. The
    // result is not looked at, so cancelling one song does not keep the rest from being saved.
    for (CVorbelDoc* doc : docs)
        if (doc->IsModified()) doc->on_file_save();
}

bool CVorbelDoc::on_file_save_as_template() {
    SAVE_PATH_REQUEST request;
    request.folder = g_settings_values.song_template_path;
    request.default_extension = "cmt";
    request.filter = TEMPLATE_FILTER;
    std::string path;
    if (!ask_save_path(request, path)) return false;
    // Written without OnSaveDocument, so this command does not rename the document or clear its
    // modified flag.
    return save_song_template(*m_song, path) == ERR_NO_ERROR;
}

void CVorbelDoc::on_menu_save(wxCommandEvent&) { on_file_save(); }
void CVorbelDoc::on_menu_save_as(wxCommandEvent&) { on_file_save_as(); }
void CVorbelDoc::on_menu_save_all(wxCommandEvent&) { on_file_save_all(); }
void CVorbelDoc::on_menu_save_as_template(wxCommandEvent&) { on_file_save_as_template(); }

// ---- view placements ------------------------------------------------------------------

bool CVorbelDoc::is_any_view_maximized() const {
    for (wxView* view : GetViewsVector())
        if (wxTopLevelWindow* frame = frame_window(view); frame && frame->IsMaximized()) return true;
    return false;
}

void CVorbelDoc::get_view_placement(wxView* view, WINDOWPLACEMENT& placement, bool& iconic, bool& maximized) const {
    placement = WINDOWPLACEMENT{};
    // The size of the Win32 record: three 32-bit fields, two points of 8 bytes and a rectangle of
    // 16 make 12 + 16 + 16 = 44.
    placement.length = 44;
    placement.flags = 0;
    placement.showCmd = 1;   // SW_SHOWNORMAL
    iconic = false;
    if (wxWindow* frame = view ? view->GetFrame() : nullptr) {
        const wxRect r = frame->GetRect();
        // Right and bottom lie one past the last pixel, so the size comes back by subtraction:
        // left 10 and width 200 give right 210, and restore_view_placement gets 210 - 10 = 200.
        placement.rcNormalPosition = RECT{r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(), r.GetTop() + r.GetHeight()};
        if (wxTopLevelWindow* top = frame_window(view)) iconic = top->IsIconized();
        // A page of the window area fills it but for its tab row; a tiled one has a part.
        if (const wxWindow* area = frame->GetParent()) {
            const wxSize whole = area->GetClientSize();
            // The frame counts as sharing the area when it is below three quarters of it in either
            // direction, worked out in whole numbers. In an area 1000 wide, 749 gives 2996 < 3000
            // and sets the flag, while 750 does not.
            if (4 * r.GetWidth() < 3 * whole.x || 4 * r.GetHeight() < 3 * whole.y) placement.flags |= WPF_SHARED_AREA;
        }
    }
    // Tells whether any of the song's views is maximized, not just this one.
    maximized = is_any_view_maximized();
}

void CVorbelDoc::restore_view_placement(wxView* view, const WINDOWPLACEMENT& placement, bool iconic,
                                        bool maximized) {
    WINDOWPLACEMENT blank{};
    blank.length = placement.length;
    // A record with nothing but its length filled in holds no placement, and the frame keeps its
    // place. Records from get_view_placement do not look like this, because their showCmd is 1.
    if (placement == blank) return;
    wxWindow* frame = view ? view->GetFrame() : nullptr;
    if (!frame) return;
    const RECT& r = placement.rcNormalPosition;
    frame->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    auto* parent = dynamic_cast<wxAuiMDIParentFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    wxTopLevelWindow* top = frame_window(view);
    // Without the tabbed main window, or for a frame that is not a top level window, only the size
    // and position are restored.
    if (!parent || !top) return;
    // The stored states count only while no other window is active. Later windows ignore them and
    // are maximized just when one of the song's views already is, so a new window fits in with
    // those on screen.
    if (!parent->GetActiveChild()) {
        if (maximized) top->Maximize(true);
        if (iconic) top->Iconize(true);
    } else if (is_any_view_maximized()) {
        top->Maximize(true);
    }
}
