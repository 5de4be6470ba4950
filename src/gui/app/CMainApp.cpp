/*
 * Runs the program from start-up to exit and carries out the main window's commands. start_up()
 * installs the hooks, takes the single-instance lock and then sets up folders, settings, engine,
 * document templates and main frame, in an order where later steps use earlier ones. Commands
 * arrive through the table filled by add_commands(), while FilterEvent() sees keys and clicks
 * before the windows do. Songs are reached through the document manager, either as the active
 * view's document or by a walk over the open ones. OnExit() undoes the set-up, and g_start_aborted
 * tells it what to leave out.
 */
#include "gui/app/CMainApp.h"

#include "core/app/song_templates.h"
#include "core/app/startup_steps.h"
#include "gui/app/CAboutDlg.h"
#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CMigrateDlg.h"
#include "gui/app/progress_run.h"
#include "gui/app/CRecentFileHistory.h"
#include "gui/base/CResourceManager.h"
#include "gui/app/CSongDocManager.h"
#include "gui/app/test_menu_hooks.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/window_placement.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/base/shell_hooks.h"
#include "gui/app/shell_startup.h"
#include "gui/app/song_queries.h"
#include "gui/app/preferences_command.h"
#include "gui/base/stand_in_views.h"
#include "gui/app/wx_message_boxes.h"
#include "gui/app/wx_midi_clipboard.h"
#include "gui/compose/CSongProgressionStyleView.h"
#include "gui/app/control_hooks.h"
#include "gui/app/main_shell_services.h"
#include "gui/controls/multiple_choice_list.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/dialog_keys.h"
#include "gui/base/modal_boxes.h"
#include "gui/base/key_dispatch.h"
#include "gui/base/mouse_capture.h"
#include "core/base/CAppSettings.h"
#include "core/base/CFilePath.h"
#include "core/base/CRegistryKey.h"
#include "core/base/app_services.h"
#include "core/base/atomic_file.h"
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/program_folder.h"
#include "core/base/settings_values.h"
#include "core/document/document_hints.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/document_shell_hooks.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/style_tool_file_hooks.h"
#include "core/legacy/COldFormatConverter.h"
#include "core/legacy/style_library.h"
#include "core/midi/device_files.h"
#include "core/midi/sequencer_binding.h"
#include "gui/midi/CConfigureDevicesDlg.h"
#include "gui/midi/CConfigureStylePatchesDlg.h"
#include "gui/midi/CExportStylePatchesDlg.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/song/style_tool_hooks.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/measures/CChordPreviewSettingsDlg.h"
#include "gui/measures/CChordVoicingsView.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksView.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CWizardStyleView.h"

#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/snglinst.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <set>

namespace {

// The recent-file list lives in the application profile.
void load_recent_files(wxDocManager* manager) {
    // Runs from the oldest entry to the newest, because each added file goes to the front of the
    // history: File1 is added last and ends on top. Empty slots are skipped.
    for (int i = CRecentFileHistory::FILE_COUNT; i >= 1; --i) {
        const std::string path = read_profile_string("Recent File List", "File" + std::to_string(i), {});
        if (!path.empty()) manager->AddFileToHistory(wxString::FromUTF8(path));
    }
}

void save_recent_files(wxDocManager* manager) {
    wxFileHistory* history = manager->GetFileHistory();
    if (!history) return;
    // Writes the full number of slots. With 2 files in the history, File3 and up are written
    // empty, so that entries from an earlier run do not come back.
    for (int i = 0; i < CRecentFileHistory::FILE_COUNT; ++i) {
        const std::string path = i < static_cast<int>(history->GetCount()) ? history->GetHistoryFile(i).utf8_string() : "";
        write_profile_string("Recent File List", "File" + std::to_string(i + 1), path);
    }
}

void on_quit_signal(int) { wxGetApp().request_close(); }

void update_transport_bar() {
    // The hook may not be installed, in which case there is no bar to refresh.
    if (g_shell_hooks.update_transport_bar) g_shell_hooks.update_transport_bar();
}

}  // namespace

CMainApp::CMainApp() : m_settings(std::make_unique<CAppSettings>()) { g_main_frame = nullptr; }

CMainApp::~CMainApp() = default;

// Replaces wx's assertion dialog with a line on stderr, so a failed assertion does not stop the
// program with a modal box.
void CMainApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                               const wxChar* msg) {
    std::fprintf(stderr, "wxWidgets assertion \"%s\" failed in %s() at %s:%d: %s\n", wxString(cond).utf8_str().data(),
                 wxString(func).utf8_str().data(), wxString(file).utf8_str().data(), line,
                 wxString(msg).utf8_str().data());
}

bool CMainApp::Initialize(int& argc, wxChar** argv) {
    if (!wxApp::Initialize(argc, argv)) return false;
    // Placed between wx's own initialisation and OnInit(), so the choice stands before start_up()
    // loads the engine. CleanUp() ends it.
    plat::midi_choose_backend_early();
    return true;
}

void CMainApp::CleanUp() {
    plat::midi_end_early_choice();   // before the exit's destructors tear down what it uses
    wxApp::CleanUp();
}

bool CMainApp::OnInit() {
    // The command line is ours to read: song paths are no wx options ("/register" ended in main).
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
    return start_up(args);
}

// Returns true when this process now holds the lock. On false the user has already been told why,
// so callers need not report again.
bool take_single_instance_lock(wxSingleInstanceChecker& checker, const std::string& name, const std::string& folder) {
    // The user id is part of the name, so that two users on one machine do not block each other.
    const wxString user_name = wxString::FromUTF8(name) + "-" + wxGetUserId();
    // Cleared first, so that the cause shown below cannot come from an older, unrelated failure.
    errno = 0;
    if (!checker.Create(user_name, wxString::FromUTF8(folder))) {
        // Copied at once, since building the message may change errno.
        const int err = errno;
        warning_box("Unable to start: the lock file in " + folder + " cannot be made.\n" + errno_cause_text(err));
        return false;
    }
    if (checker.IsAnotherRunning()) {
        warning_box(CMainApp::ALREADY_RUNNING_TEXT);
        return false;
    }
    return true;
}

// The lock lasts as long as the checker object, so on success it is kept in the member. On failure
// it is dropped.
bool CMainApp::acquire_single_instance(const std::string& name, const std::string& folder) {
    m_instance_checker = std::make_unique<wxSingleInstanceChecker>();
    if (take_single_instance_lock(*m_instance_checker, name, folder)) return true;
    m_instance_checker.reset();
    return false;
}

void CMainApp::release_single_instance() { m_instance_checker.reset(); }

// Works at any stage of the run. With a main window it closes that; during start-up it gets open
// modal boxes out of the way and leaves m_close_requested for start_up() to act on once the window
// exists.
void CMainApp::request_close() {
    m_close_requested = true;
    if (m_main_frame)
        m_main_frame->Close();
    else
        close_after_modal_boxes([] {});   // start-up goes on to the main window, which closes then
}

// Brings the program up in a fixed order and returns false when it cannot run. Each of those exits
// sets g_start_aborted, so that OnExit() does not shut down an engine that never came up or write
// the recent file list. The step numbers in the comments are labels and not the running order: 15
// comes before 14.
bool CMainApp::start_up(const std::vector<std::string>& args) {
    wxStopWatch clock;
    install_wx_ui_hooks();
    install_shell_services();
    install_control_hooks();
    install_document_shell_hooks();
    install_style_tool_file_hooks();
    install_dialog_hooks();
    install_test_menu_hooks();
    install_missing_style_patch_dialog();
    install_old_format_loader();
    install_wx_midi_clipboard();
    install_modal_box_tracking();
    install_mouse_capture_guard();
    install_dialog_keys();
    // Needed before the first bitmap is fetched, as wx cannot decode an image format without its
    // handler.
    wxInitAllImageHandlers();
    // Handled on this thread once the event loop runs, by closing the main window.
    SetSignalHandler(SIGTERM, &on_quit_signal);
    SetSignalHandler(SIGINT, &on_quit_signal);
    prepare_process_for_saves();

    // 2-3. One copy per user.
    if (!acquire_single_instance(INSTANCE_NAME, instance_lock_folder(current_data_root()))) {
        g_start_aborted = 1;
        return false;
    }
    // 4. Data folders, made before anything is written into them.
    if (!init_data_folders()) {
        report_error(g_last_error_code);
        g_start_aborted = 1;
        return false;
    }
    // 5. Settings, and the folders they name.
    load_settings();
    // Swept before the shipped files are copied in, so that no copy under way is taken for a leftover.
    remove_interrupted_saves(current_data_root(), 3);
    // Runs alongside the engine start to save time. Code that needs the user's templates or styles
    // must come after the wait() further down.
    std::future<int> user_folders = start_preparing_user_folders(get_program_folder(), current_data_root());
    // 6. The previous major version's device files.
    previous_version_handover(g_devices_folder);
    // 7. The engine.
    if (!load_sequencer_dll()) {
        // Unlike the other failures here, this one sets its own error text first, which
        // report_error() then shows.
        set_app_error_text("Unable to connect with sequencer", false);
        report_error(g_last_error_code);
        g_start_aborted = 1;
        return false;
    }
    m_engine_kind = g_sequencer_engine_kind;
    // A missing poster is no reason to stop: the user is warned and start-up goes on.
    if (!install_engine_poster()) warning_box("Unable to receive messages from the sequencer.");
    // Gives the core code its way back to the application for stopping playback, sounding the bell
    // and saving settings. The lambdas hold this, so they must not be called after the application
    // object is gone.
    set_app_service_handlers({[this] { stop_playback(); }, [] { wxBell(); }, [this] { return save_settings(false); }});
    // 10. Engine and tables.
    g_help_system.set_help_file_path(get_program_folder() + g_settings_values.help_file_name);
    if (!init_sequencer()) {
        report_error(g_last_error_code);
        g_start_aborted = 1;
        return false;
    }
    g_form_background_bitmap = g_resource_manager.get_bitmap(FORM_BACKGROUND_BITMAP_ID);
    // 11-12. Recent files and the document templates.
    m_doc_manager = new CSongDocManager;
    // At the limit wx closes its first document to make room for a new one, so the number is set
    // far above ordinary use.
    m_doc_manager->SetMaxDocsOpen(1000);
    load_recent_files(m_doc_manager);
    // Must come before the first song, since on_file_new() creates documents through
    // m_tracks_template.
    create_document_templates();
    // 13. The main frame.
    m_main_frame = new CMainFrame(m_doc_manager);
    SetTopWindow(m_main_frame);
    // Needs the frame, which it dereferences to register the commands.
    add_commands();
    // 15. First run opens maximised.
    if (g_settings_values.first_time_run) m_main_frame->Maximize(true);
    m_main_frame->Show();
    // Measures the time until the window is shown; opening the first song is not included.
    m_startup_ms = clock.Time();
    // Catches a close asked for before the frame existed. It is queued rather than run here, so
    // that the window closes from the event loop after start_up() has finished.
    if (m_close_requested) CallAfter([this] { request_close(); });
    // 14. The first song.
    std::string file;
    // Arguments starting with "-" are passed over and the last remaining one wins: "-x a.cmp
    // b.cmp" opens b.cmp.
    for (const std::string& a : args)
        if (!a.empty() && a[0] != '-') file = a;
    user_folders.wait();   // the starting song's template and styles
    open_first_song(file);
    // Cleared after the flag has decided on maximising, so that the next saved settings no longer
    // describe a first run.
    g_settings_values.first_time_run = 0;
    // Queued so that preparing the fonts does not delay the end of start-up.
    CallAfter([] { CMeasuresCanvas::prepare_fonts(); });
    return true;
}

void CMainApp::load_settings() {
    // The path is built from g_config_folder, so the data folders must be initialised before this
    // is called.
    const std::string path = g_config_folder + CAppSettings::FILE_NAME;
    m_settings->load(path);
    // The file stays as it is, and the program runs on the defaults.
    if (m_settings->load_failed())
        warning_box("Unable to load " + path + ".\n" + m_settings->load_failure() +
                    "\n\nVORBEL runs with the default settings and leaves this file as it is.");
}

void CMainApp::create_document_templates() {
    // The templates differ in their view class and visibility alone, and share the document class
    // and file type. Each registers itself with the document manager, which deletes them, so the
    // raw pointers kept here are not to be freed.
    auto make = [this](long flags, wxClassInfo* view = CLASSINFO(CSongWindowView)) {
        return new wxDocTemplate(m_doc_manager, CVorbelDoc::FILE_FILTER, "*.cmp", wxString::FromUTF8(g_song_folder),
                                 CVorbelDoc::FILE_EXTENSION, CVorbelDoc::DOC_TYPE_NAME, CVorbelDoc::DOC_DESCRIPTION,
                                 CLASSINFO(CVorbelDoc), view, flags);
    };
    // The tracks window comes first, so new songs open in it; the others open from
    // their view commands and never appear in File New or Open.
    m_tracks_template = make(wxTEMPLATE_VISIBLE, CLASSINFO(CTracksView));
    install_tracks_view_hooks();
    m_measures_template = make(wxTEMPLATE_INVISIBLE, CLASSINFO(CMeasuresView));
    m_event_list_template = make(wxTEMPLATE_INVISIBLE, CLASSINFO(CEventListEditView));
    m_piano_roll_template = make(wxTEMPLATE_INVISIBLE, CLASSINFO(CPianoRollView));
    m_style_editor_template = make(wxTEMPLATE_INVISIBLE, CLASSINFO(CSongTreeView));
    m_progression_style_template = make(wxTEMPLATE_INVISIBLE, CLASSINFO(CSongProgressionStyleView));
    // The window code gets the template itself, so it must be called after that template is made.
    install_progression_style_window(m_progression_style_template);
    m_chord_voicings_template = make(wxTEMPLATE_INVISIBLE, CLASSINFO(CChordVoicingsView));
    m_style_wizard_template = make(wxTEMPLATE_INVISIBLE, CLASSINFO(CWizardStyleView));
}

void CMainApp::open_first_song(const std::string& file) {
    // A song named on the command line opens instead of the template; a failed open
    // has told the user and leaves the empty main window. File New keeps its first-call
    // rule for the next new song.
    if (!file.empty())
        open_document_file(file);
    else
        on_file_new();
}

// Ends things in the reverse sense of start_up(): engine and tables first, then bitmaps, then the
// poster and the document manager. After an aborted start, the engine shutdown and the recent file
// list are left out.
int CMainApp::OnExit() {
    release_single_instance();
    if (!g_start_aborted) shut_down();
    g_help_system.release();
    if (g_form_background_bitmap) {
        // Handed back before free_all(), and the pointer is cleared so that nothing can reach the
        // freed bitmap through it.
        g_resource_manager.release_bitmap(g_form_background_bitmap);
        g_form_background_bitmap = nullptr;
    }
    g_resource_manager.free_all();
    remove_engine_poster();
    // The history belongs to the document manager, so it has to be written before the delete.
    if (m_doc_manager && !g_start_aborted) save_recent_files(m_doc_manager);
    delete m_doc_manager;
    m_doc_manager = nullptr;
    return wxApp::OnExit();
}

void CMainApp::shut_down() {
    g_settings_values.first_time_run = 0;
    // Playback stops before the tables and engine it uses are taken down.
    stop_playback();
    // Saving is passed as a callback so that the shutdown decides when it happens. It passes false
    // because OnExit() writes the recent file list itself.
    shut_down_tables_and_engine([this] { return save_settings(false); });
}

// Returns true when both the settings and the harmony presets were saved. A failed settings file
// does not keep the presets from being tried, and a hook that is not installed counts as no
// failure.
bool CMainApp::save_settings(bool with_recent_files) {
    if (with_recent_files && m_doc_manager) save_recent_files(m_doc_manager);
    // A file that cannot be written is reported and the rest goes on.
    bool saved = m_settings->save_and_report(g_config_folder + CAppSettings::FILE_NAME);
    if (g_shell_hooks.save_harmony_presets && !g_shell_hooks.save_harmony_presets()) saved = false;
    return saved;
}

// --- the active song ------------------------------------------------------------

wxView* CMainApp::get_active_view() const { return m_doc_manager ? m_doc_manager->GetCurrentView() : nullptr; }

// Null when there is no main frame, no current view or a document of another class, so callers
// must test the result.
CVorbelDoc* CMainApp::get_active_document() const {
    if (!m_main_frame) return nullptr;
    wxView* view = get_active_view();
    return view ? wxDynamicCast(view->GetDocument(), CVorbelDoc) : nullptr;
}

void CMainApp::play_active_song() {
    // With no active song or no installed hook the command does nothing, which lets the Space key
    // arrive at any time.
    if (CVorbelDoc* doc = get_active_document(); doc && g_shell_hooks.play_song) g_shell_hooks.play_song(doc);
}

void CMainApp::rewind_active_song() {
    if (CVorbelDoc* doc = get_active_document(); doc && g_shell_hooks.rewind_song) g_shell_hooks.rewind_song(doc);
}

void CMainApp::rewind_and_play_active_song() {
    if (CVorbelDoc* doc = get_active_document(); doc && g_shell_hooks.rewind_and_play_song)
        g_shell_hooks.rewind_and_play_song(doc);
}

// Returns what the compose hook returns, and 0 when there is no active song or no hook to call.
int CMainApp::compose_active_song() {
    CVorbelDoc* doc = get_active_document();
    return doc && g_shell_hooks.compose_song ? g_shell_hooks.compose_song(doc) : 0;
}

void CMainApp::stop_playback() { song_engine_stop_playback(); }

// Leaves docs empty when there is no manager. The set filters out repeats, while the vector keeps
// the manager's order.
void CMainApp::collect_open_documents(std::vector<CVorbelDoc*>& docs) const {
    docs.clear();
    if (!m_doc_manager) return;
    std::set<CVorbelDoc*> seen;
    for (wxDocument* d : m_doc_manager->GetDocumentsVector())
        if (auto* doc = wxDynamicCast(d, CVorbelDoc); doc && seen.insert(doc).second) docs.push_back(doc);
}

void CMainApp::broadcast_update(int hint) {
    // The songs are gathered into a separate list first, so the loop does not run over the
    // manager's own list while views react to the hint.
    std::vector<CVorbelDoc*> docs;
    collect_open_documents(docs);
    for (CVorbelDoc* doc : docs) doc->send_hint(hint);
}

// --- documents -------------------------------------------------------------------

CVorbelDoc* CMainApp::open_document_file(const std::string& path) {
    if (!m_doc_manager) return nullptr;
    // With wxDOC_SILENT the given path is used without asking the user for a file. The result is
    // null when the open fails.
    wxDocument* d = m_doc_manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    auto* doc = wxDynamicCast(d, CVorbelDoc);
    // wx lists only the template's own extension; every song kind that opened is listed.
    if (doc) m_doc_manager->AddFileToHistory(doc->GetFilename());
    // Called after a failed open as well: a null document makes it return at once, so the song
    // already there is kept.
    close_untouched_song(doc);
    // A failed open leaves the window that was active before; the title names its song.
    // Every way of opening (recent files too) shows the opened song's values.
    if (m_main_frame) m_main_frame->update_title();
    update_transport_bar();
    return doc;
}

// Lets an opened or new song take the place of an empty one. The other song goes only when exactly
// two are open and it was never saved, is unmodified and has blank tracks. After start-up with a
// blank song, opening a.cmp leaves a.cmp alone; with three songs open nothing is closed.
void CMainApp::close_untouched_song(CVorbelDoc* opened) {
    if (!opened) return;
    std::vector<CVorbelDoc*> docs;
    collect_open_documents(docs);
    if (docs.size() != 2) return;
    // With two songs in the list, the one that is not the opened song is the candidate.
    CVorbelDoc* other = docs[0] == opened ? docs[1] : docs[0];
    if (other->has_been_saved() || other->IsModified()) return;
    if (!song_tracks_all_blank(other->get_song())) return;
    other->DeleteAllViews();   // closes the document with its last view, without asking
}

CVorbelDoc* CMainApp::new_empty_song() {
    if (!m_tracks_template) return nullptr;
    // Creating through the template makes the document and its view but does not initialise it, so
    // OnNewDocument() is called here. If that fails, deleting the views also deletes the document.
    wxDocument* d = m_tracks_template->CreateDocument(wxString(), wxDOC_NEW);
    if (!d) return nullptr;
    if (!d->OnNewDocument()) {
        d->DeleteAllViews();
        return nullptr;
    }
    return wxDynamicCast(d, CVorbelDoc);
}

CVorbelDoc* CMainApp::new_song() {
    CVorbelDoc* doc = new_empty_song();
    // A failed creation passes null on, which closes nothing.
    close_untouched_song(doc);
    return doc;
}

namespace {

// What a title bar takes beside its caption: the icon and three window buttons.
constexpr int TITLE_BAR_BUTTONS_WIDTH = 4 * 24;

}  // namespace

namespace {

// The template list: the proposed template is the dialog's choice from the start, and the
// list's once it shows, the list starting on a whole row (GTK scrolls a row chosen before
// it shows until it comes in view, cutting the top row).
class CTemplateChoiceDlg : public wxSingleChoiceDialog {
public:
    CTemplateChoiceDlg(wxWindow* parent, const wxArrayString& rows, int proposed)
        : wxSingleChoiceDialog(parent, "Select template:", "New Song - Select Song Template", rows) {
        wxListBox* list = nullptr;
        // Takes the first list box among the children as the template list, since the base class
        // offers no access to it.
        for (wxWindow* child : GetChildren())
            if (!list) list = dynamic_cast<wxListBox*>(child);
        if (!list || proposed <= 0) {
            // Row 0 is at the top already and needs no scrolling, so it is chosen directly. A
            // negative number means no proposal and leaves the base class's choice.
            if (proposed >= 0) SetSelection(proposed);
            return;
        }
        // GetSelection() answers from this member, so the proposal holds even before the list has
        // been shown.
        m_selection = proposed;
        Bind(wxEVT_SHOW, [list, proposed](wxShowEvent& event) {
            // Passes the event on, so that wx's own handling of the show event still runs.
            event.Skip();
            // Waits until the pending show work is done, because the list needs its real height
            // before a row can be scrolled to.
            if (event.IsShown()) list->CallAfter([list, proposed] { choose_list_row_in_view(list, proposed); });
        });
    }
};

}  // namespace

// Makes a new song from a template or a blank one. The first call of the run takes the default
// template without asking; later calls show the list. When there is no path or the file does not
// exist, a blank song is made instead.
void CMainApp::on_file_new() {
    std::string path;
    if (m_first_file_new) {
        m_first_file_new = false;
        // The folder and name are joined as they stand, so the template folder setting has to end
        // with a separator.
        path = g_settings_values.song_template_path + g_settings_values.song_default_template_name + ".cmt";
    } else {
        const SONG_TEMPLATE_CHOICES choices =
            list_song_templates(g_settings_values.song_template_path, g_settings_values.song_default_template_name);
        wxArrayString rows;
        for (const std::string& t : choices.titles) rows.Add(wxString::FromUTF8(t));
        CTemplateChoiceDlg dlg(m_main_frame, rows, choices.preselected);
        // The list's width would cut the caption short in the title bar: room for its bold
        // text beside the icon and the window buttons.
        wxFont title_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
        int title_width = 0;
        dlg.GetTextExtent(dlg.GetTitle(), &title_width, nullptr, nullptr, nullptr, &title_font);
        // Widens the dialog only when needed: a caption 300 wide needs 300 + 96 = 396, so a 350
        // wide dialog grows to 396 and a 450 wide one stays. The -1 keeps the height.
        if (dlg.GetSize().x < title_width + TITLE_BAR_BUTTONS_WIDTH) dlg.SetSize(title_width + TITLE_BAR_BUTTONS_WIDTH, -1);
        place_over_owner(&dlg, m_main_frame);
        if (dlg.ShowModal() != wxID_OK) return;
        const int row = dlg.GetSelection();
        // The rows and choices.paths share their index. Row 0, no selection and a row past the end
        // all give an empty path, which leads to a blank song.
        path = row > 0 && row < static_cast<int>(choices.paths.size()) ? choices.paths[row] : std::string();
    }
    CVorbelDoc* doc = nullptr;
    if (!path.empty() && wxFileName::FileExists(wxString::FromUTF8(path))) {
        // Kept and put back around the open, so that loading a template cannot move the folder in
        // which the song dialogs start.
        const std::string kept_folder = g_song_folder;
        wxDocument* d = m_tracks_template->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
        // The template creates the document without loading it, so the load happens here. On
        // failure the views, and the document with them, are removed and the later steps see null.
        if (d && !d->OnOpenDocument(wxString::FromUTF8(path))) {
            d->DeleteAllViews();
            d = nullptr;
        }
        g_song_folder = kept_folder;
        doc = wxDynamicCast(d, CVorbelDoc);
        if (doc) {
            doc->assign_new_song_name();
            doc->SetDocumentSaved(false);   // counts as a new song
            // Comes after the naming and saved mark, so that neither of them can leave the new
            // song flagged as changed.
            doc->Modify(false);
            close_untouched_song(doc);
        }
    } else {
        doc = new_song();
    }
    if (m_main_frame) m_main_frame->update_title();
    update_transport_bar();
}

void CMainApp::on_file_open() {
    CFilePath chosen;
    if (!chosen.ask_open_path(g_song_folder, m_last_open_name, {},
                              "All Songs (*.cmp;*.vls;*.mid)|*.cmp;*.vls;*.mid|VORBEL Pro Songs (*.cmp)|*.cmp|"
                              "VORBEL Live Songs (*.vls)|*.vls|MIDI Files (*.mid)|*.mid||",
                              {}, 0))
        return;
    const std::string path = chosen.get_path();
    // Keeps the bare file name without its folder; the next Open dialog proposes it.
    m_last_open_name = wxFileName(wxString::FromUTF8(path)).GetFullName().utf8_string();
    open_document_file(path);
    update_transport_bar();
}

void CMainApp::on_close_all() {
    // Passing false does not force the close: a song with unsaved changes can ask, and a refusal
    // stops the rest.
    if (m_doc_manager) m_doc_manager->CloseDocuments(false);
}

// Closes the whole song when the window is its tracks window or its last one, and otherwise that
// window alone.
void CMainApp::on_close_window() {
    wxView* view = get_active_view();
    if (!view) return;
    // The kind of window is told by the view class registered with the tracks template, so it
    // works for whichever song is active.
    const bool tracks_window = m_tracks_template && view->GetClassInfo() == m_tracks_template->GetViewClassInfo();
    if (tracks_window || view->GetDocument()->GetViewsVector().size() == 1) {
        m_doc_manager->CloseDocument(view->GetDocument(), false);   // the tracks window closes the song
        return;
    }
    if (wxWindow* frame = view->GetFrame()) frame->Close();   // one of the song's other windows
}

void CMainApp::on_about() {
    CAboutDlg dlg(m_main_frame);
    dlg.ShowModal();
}

void CMainApp::on_panic() {
    // The engine call is made only with the engine library loaded. The menu item has the same
    // test, but this also covers other callers.
    if (sequencer_dll_loaded()) seq32_panic();
}

void CMainApp::on_midi_devices() {
    // Playback stops before the dialog opens, as the devices it is using may be changed there.
    stop_playback();
    CMidiDevicesDlg dialog(m_main_frame);
    dialog.run();
    // Sent whatever the dialog's result was, so the views refresh after a cancel too.
    broadcast_update(HINT_DEVICES_CHANGED);
}

void CMainApp::on_configure_midi_devices() {
    stop_playback();
    CConfigureDevicesDlg dialog(m_main_frame);
    dialog.run();
    broadcast_update(HINT_DEVICES_CHANGED);
}

void CMainApp::on_paste_midi_into_new_song() {
    new_song();
    // The paste goes to the song that is active after new_song(), which is normally the one just
    // made.
    if (CVorbelDoc* doc = get_active_document()) doc->on_paste_midi_file();
    update_transport_bar();
}

// Asks for an old style library and an output folder, then converts with a progress display.
// Cancelling either question ends it without converting.
void CMainApp::on_convert_style_library(bool drums) {
    stop_playback();
    const STYLE_LIBRARY_CONVERSION c = style_library_conversion(drums);
    // Starts in the folder of the last library chosen in this run, or in the proposed one the
    // first time. Drum and band libraries share this memory.
    const std::string start = m_last_library_folder.empty() ? c.library_folder : m_last_library_folder;
    CFilePath library, output(c.output_folder);
    if (!library.ask_open_path(start, c.library_name, {}, "Style Libraries (*.slb)|*.slb||", {}, 0)) return;
    m_last_library_folder = library.get_folder();
    // The folder chooser opens only in a folder that exists: make the proposed one first.
    std::error_code ec;
    std::filesystem::create_directories(c.output_folder, ec);
    if (!output.browse_folder("Choose Output Folder", m_main_frame)) return;
    const std::string folder = output.get_folder();
    // The user may have chosen a folder that is not there yet. The error code is not checked, so a
    // folder that cannot be made has to show up when the converter writes.
    std::filesystem::create_directories(folder, ec);
    // A temporary song for the converter to work in, so that no open song is touched.
    CSong scratch;
    ProgressRun progress(m_main_frame);
    STYLE_LIBRARY_HOOKS hooks;
    hooks.ask_overwrite = &ask_overwrite_question;
    // These lambdas refer to the local progress object, so the hooks must not be kept beyond this
    // function.
    hooks.progress_start = [&](uint64_t range, const std::string& label) { return progress.start(range, label); };
    hooks.progress_update = [&](uint64_t position) { return progress.update(position); };
    hooks.progress_close = [&] { progress.close(); };
    const int code = convert_old_style_library(scratch, library.get_path(), folder, c.extension, hooks);
    // Closes the display before an error box can appear, even if the converter returned early
    // without calling its close hook.
    progress.close();
    if (code) report_error(code);
}

// Registers the handler of each command with the main frame. An entry holds three functions: the
// action, the test for being enabled and the test for being checked. Empty braces mean there is no
// such test.
void CMainApp::add_commands() {
    CMainFrame& f = *m_main_frame;
    f.add_command(cmd::FILE_NEW, {[this] { on_file_new(); }, {}, {}});
    f.add_command(cmd::FILE_OPEN, {[this] { on_file_open(); }, {}, {}});
    // The action uses the active view without testing it and relies on the enabled test below for
    // there being one.
    f.add_command(cmd::FILE_CLOSE, {[this] { m_doc_manager->CloseDocument(get_active_view()->GetDocument(), false); },
                                    [this] { return get_active_view() != nullptr; }, {}});
    f.add_command(cmd::CLOSE_ALL, {[this] { on_close_all(); }, [this] { return !m_doc_manager->GetDocuments().empty(); }, {}});
    f.add_command(cmd::CLOSE_WINDOW, {[this] { on_close_window(); }, {}, {}});
    f.add_command(cmd::APP_ABOUT, {[this] { on_about(); }, {}, {}});
    f.add_command(cmd::PANIC, {[this] { on_panic(); }, [] { return sequencer_dll_loaded(); }, {}});
    f.add_command(cmd::MIDI_DEVICES, {[this] { on_midi_devices(); }, [] { return sequencer_dll_loaded(); }, {}});
    f.add_command(cmd::CONFIGURE_MIDI_DEVICES, {[this] { on_configure_midi_devices(); }, {}, {}});
    // The style patch commands stop playback first; what changed reaches the views as the devices' hint.
    f.add_command(cmd::CONFIGURE_STYLE_PATCHES, {[this] {
                                                     stop_playback();
                                                     configure_style_patches(m_main_frame);
                                                     broadcast_update(HINT_DEVICES_CHANGED);
                                                 }, {}, {}});
    f.add_command(cmd::EXPORT_STYLE_PATCHES, {[this] {
                                                  stop_playback();
                                                  if (!export_style_patches(m_main_frame)) warning_box("Could not export style patches.");
                                              }, {}, {}});
    f.add_command(cmd::IMPORT_STYLE_PATCHES, {[this] {
                                                  stop_playback();
                                                  if (!import_style_patches(m_main_frame)) warning_box("Could not import style patches.");
                                                  broadcast_update(HINT_DEVICES_CHANGED);
                                              }, {}, {}});
    f.add_command(wxID_EXIT, {[this] { m_main_frame->Close(); }, {}, {}});
    f.add_command(cmd::PREFERENCES, {[] { run_preferences_command(); }, {}, {}});
    // The Scroll Lock key flips the same member in FilterEvent(), and the check mark reads it, so
    // both ways stay in step.
    f.add_command(cmd::SCROLL_VIEWS, {[this] { m_scroll_views_during_playback = !m_scroll_views_during_playback; }, {},
                                      [this] { return m_scroll_views_during_playback != 0; }});
    f.add_command(cmd::START_ON_MIDI_INPUT,
                  {[this] { m_start_playback_on_midi_input = !m_start_playback_on_midi_input; },
                   [this] {
                       // Not offered while the active song's clock follows time code. With no
                       // active song the command stays enabled.
                       CVorbelDoc* doc = get_active_document();
                       return !(doc && song_clock_is_time_code(doc->get_song()));
                   },
                   [this] { return m_start_playback_on_midi_input != 0; }});
    f.add_command(cmd::PASTE_MIDI_INTO_NEW_SONG, {[this] { on_paste_midi_into_new_song(); }, &find_smf_clipboard_format, {}});
    f.add_command(cmd::CONVERT_BAND_STYLE_LIBRARY, {[this] { on_convert_style_library(false); }, {}, {}});
    f.add_command(cmd::CONVERT_DRUM_STYLE_LIBRARY, {[this] { on_convert_style_library(true); }, {}, {}});
    f.add_command(cmd::VIEW_EVENT_LIST, {[this] { open_event_list_for_current_track(get_active_document()); },
                                         [this] { return can_open_event_list(get_active_document()); }, {}});
    f.add_command(cmd::CHORD_PREVIEW_SETTINGS, {[this] { run_chord_preview_settings(m_main_frame); }, {}, {}});
    // The action calls the hook without a test of its own; the enabled test makes sure it is
    // installed.
    f.add_command(cmd::MIGRATE_FILES, {[this] {
                                           stop_playback();
                                           g_shell_hooks.run_migration_dialog(true);
                                       },
                                       [] { return static_cast<bool>(g_shell_hooks.run_migration_dialog); }, {}});
}

// Sees events before the windows they are meant for. Event_Skip lets an event go on as usual and
// Event_Processed ends it here. Focus changes and mouse presses are only noted for the song
// windows, while keys may be turned into transport, tab, scroll or help commands.
int CMainApp::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SET_FOCUS) CSongChildFrame::on_focus(dynamic_cast<wxWindow*>(event.GetEventObject()));
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN)
        if (auto* clicked = dynamic_cast<wxWindow*>(event.GetEventObject())) {
            const auto& press = static_cast<wxMouseEvent&>(event);
            // The position is relative to the clicked window, so it is turned into screen
            // coordinates, which mean the same for each window.
            CSongChildFrame::on_press(clicked, clicked->ClientToScreen(press.GetPosition()), false, press.GetButton());
        }
    // Everything other than the two key events passes through untouched from here on.
    if (type != wxEVT_KEY_DOWN && type != wxEVT_CHAR_HOOK) return Event_Skip;
    const auto& key = static_cast<wxKeyEvent&>(event);
    auto* target = dynamic_cast<wxWindow*>(key.GetEventObject());
    if (type == wxEVT_KEY_DOWN) CSongChildFrame::on_focus(target, true);
    // Key events without a window as their source are credited to the window that has the focus.
    wxWindow* owner = target ? target : wxWindow::FindFocus();
    // The routing decision is made in route_key(); the switch carries it out. PRESSED, MENU_BAR
    // and SWALLOWED need nothing more than to keep the key from the window.
    switch (route_key(key)) {
        case KEY_ROUTE::TO_OWNER: return Event_Skip;
        case KEY_ROUTE::PRESSED:
        case KEY_ROUTE::MENU_BAR:
        case KEY_ROUTE::SWALLOWED: return Event_Processed;
        case KEY_ROUTE::PLAY_OR_STOP:
            // Only the low byte of the engine state is tested: 0x01 stops playback, while 0x100
            // has a zero low byte and starts the active song.
            if ((song_engine_isr_state() & 0xFF) != 0)
                stop_playback();
            else
                play_active_song();
            return Event_Processed;
        case KEY_ROUTE::REWIND:
            rewind_active_song();
            return Event_Processed;
        case KEY_ROUTE::TAB:
            // When no song window takes the Tab key, it goes on to its owner, so that it still
            // moves between controls elsewhere.
            return CSongChildFrame::on_tab_key(owner, key.ShiftDown()) ? Event_Processed : Event_Skip;
        case KEY_ROUTE::SCROLL_LOCK:
            m_scroll_views_during_playback = !m_scroll_views_during_playback;
            return Event_Processed;
        case KEY_ROUTE::HELP:
            // The topic of the window the key came to, else of the command whose dialog is open.
            if (!m_main_frame) return Event_Skip;
            m_main_frame->show_help_for_f1(owner);
            return Event_Processed;
    }
    return Event_Skip;
}
