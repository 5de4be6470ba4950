#pragma once
// The application object: start-up and shut-down in their fixed order, the eight
// document templates, the commands that need no song window, the playback keys,
// and the operations on the active song that the rest of the program uses.
#include <wx/app.h>
#include <wx/docview.h>

#include <memory>
#include <string>
#include <vector>

class wxSingleInstanceChecker;
class CAppSettings;
class CMainFrame;
class CVorbelDoc;

class CMainApp : public wxApp {
public:
    // The single-instance lock's name (the user's id is appended).
    static constexpr const char* INSTANCE_NAME = "mUtEx79VORBELPro1234fi8v3a34rEAG453taw4se32t4_6";
    static constexpr const char* ALREADY_RUNNING_TEXT = "VORBEL Rozavediradi is already running...";

    CMainApp();
    ~CMainApp() override;

    // The toolkit starts, then the MIDI system is looked for on a thread of its own while
    // OnInit goes on. Not before: the toolkit's start adds to the environment and sets the
    // locale, which no other thread may read meanwhile (a variable added moves the
    // environment's table, and a thread reading the old one read freed memory).
    bool Initialize(int& argc, wxChar** argv) override;
    void CleanUp() override;
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    // A toolkit assertion goes to standard error: its box would stop the program, before
    // any window at start-up, with nothing a user could do about it.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    // --- start-up and shut-down
    // The whole start-up; false ends the program (see g_start_aborted).
    bool start_up(const std::vector<std::string>& args);
    // Exit steps 3-14: the layout files, the settings, the device tables, then the engine.
    void shut_down();
    // "Settings.ini" (after the recent-file list when asked) and the harmony presets;
    // false when either could not be written.
    bool save_settings(bool with_recent_files);
    // Takes the single-instance lock with `name` in `folder`; false after telling the
    // user when another copy holds it.
    bool acquire_single_instance(const std::string& name, const std::string& folder);
    void release_single_instance();
    // Closes the main window the normal way, each changed song asking first; a desktop
    // log-out (SIGTERM) and Ctrl+C in a terminal (SIGINT) come here.
    void request_close();

    // --- the active song and the transport
    CVorbelDoc* get_active_document() const;
    wxView* get_active_view() const;
    void play_active_song();
    void rewind_active_song();
    void rewind_and_play_active_song();
    int compose_active_song();
    void stop_playback();
    void collect_open_documents(std::vector<CVorbelDoc*>& docs) const;
    void broadcast_update(int hint);

    // --- documents
    CVorbelDoc* open_document_file(const std::string& path);
    void close_untouched_song(CVorbelDoc* opened);
    CVorbelDoc* new_empty_song();
    CVorbelDoc* new_song();

    // --- commands
    void on_file_new();
    void on_file_open();
    void on_close_all();
    void on_close_window();
    void on_about();
    void on_panic();
    // MIDI Devices...: stops playback, runs the dialog, then tells every song that the
    // ports may have changed, whatever button closed it.
    void on_midi_devices();
    void on_configure_midi_devices();
    void on_paste_midi_into_new_song();
    // Convert Band (or Drum) Style Library: an old library file into one style file per style.
    void on_convert_style_library(bool drums);

    CMainFrame* main_frame() const { return m_main_frame; }
    wxDocManager* doc_manager() const { return m_doc_manager; }
    CAppSettings& settings() { return *m_settings; }
    bool first_file_new_pending() const { return m_first_file_new; }

    wxDocTemplate* m_tracks_template = nullptr;
    wxDocTemplate* m_measures_template = nullptr;
    wxDocTemplate* m_event_list_template = nullptr;
    wxDocTemplate* m_piano_roll_template = nullptr;
    wxDocTemplate* m_style_editor_template = nullptr;
    wxDocTemplate* m_progression_style_template = nullptr;
    wxDocTemplate* m_chord_voicings_template = nullptr;
    wxDocTemplate* m_style_wizard_template = nullptr;
    CVorbelDoc* m_last_active_doc = nullptr;
    int m_scroll_views_during_playback = 1;
    int m_start_playback_on_midi_input = 0;
    int m_engine_kind = 2;
    int m_wizard_requests[3] = {};

    // Milliseconds from the start of OnInit until the main window was shown.
    long startup_ms() const { return m_startup_ms; }

private:
    void load_settings();
    void create_document_templates();
    void open_first_song(const std::string& file);
    void add_commands();

    std::unique_ptr<CAppSettings> m_settings;
    std::unique_ptr<wxSingleInstanceChecker> m_instance_checker;
    wxDocManager* m_doc_manager = nullptr;
    CMainFrame* m_main_frame = nullptr;
    bool m_first_file_new = true;
    bool m_close_requested = false;   // a log-out came before the main window
    std::string m_last_open_name;
    std::string m_last_library_folder;   // where the style library conversions last found a library
    long m_startup_ms = 0;
};

// Creates the lock of `name` (the user's id appended) in `folder`; false after
// "VORBEL Rozavediradi is already running..." when another process holds it, or
// "Unable to start: ..." with why when the lock cannot be made.
bool take_single_instance_lock(wxSingleInstanceChecker& checker, const std::string& name, const std::string& folder);

wxDECLARE_APP(CMainApp);
