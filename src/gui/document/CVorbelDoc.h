#pragma once
// The document of every song window: owns one CSong, opens, saves and closes it,
// keeps the title's "*" in step with the modified flag, names new songs and sends
// the update hints to the song's views. The file logic that needs no window lives
// in document/song_document_files.h so that it runs without a display.
#include "core/base/win_types.h"
#include "core/document/document_hints.h"
#include "core/stylebuilder/midi_to_style.h"

#include <wx/docview.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSong;
class CUndoManager;
enum class SONG_VIEW_KIND;

// How the document asks the user for a path to save to. The default shows the
// file dialog; tests replace it. Returns false on Cancel.
struct SAVE_PATH_REQUEST {
    std::string folder;
    std::string suggested_name;
    std::string default_extension;
    std::string filter;           // "text|patterns|text|patterns||"
};
using AskSavePathFn = std::function<bool(const SAVE_PATH_REQUEST& request, std::string& path)>;
// Replaces the hook (an empty one restores the dialog); returns the previous one.
AskSavePathFn set_ask_save_path_hook(AskSavePathFn hook);

// Runs the MIDI export settings dialog before a Save As to a MIDI file; false on
// Cancel. Unset: the export runs with the current settings.
using MidiExportSettingsFn = std::function<bool(CSong& song)>;
MidiExportSettingsFn set_midi_export_settings_hook(MidiExportSettingsFn hook);

// Fills the hooks through which the song reaches its document and views.
void install_document_song_hooks();

class CVorbelDoc : public wxDocument {
public:
    // Commands of the document (the original command numbers; the menus carry
    // menu_id() of each, see gui/base/command_ids.h).
    static constexpr int ID_FILE_SAVE = 57603;
    static constexpr int ID_FILE_SAVE_AS = 57604;
    static constexpr int ID_FILE_SAVE_ALL = 32804;
    static constexpr int ID_FILE_SAVE_AS_TEMPLATE = 32805;
    static constexpr int ID_EDIT_UNDO = 57643;
    static constexpr int ID_EDIT_REDO = 57644;

    // The song file type the templates declare.
    static constexpr const char* FILE_FILTER = "VORBEL Songs (*.cmp)";
    static constexpr const char* FILE_EXTENSION = "cmp";
    static constexpr const char* DOC_TYPE_NAME = "Vorbel.Song";
    static constexpr const char* DOC_DESCRIPTION = "VORBEL Song";

    CVorbelDoc();
    ~CVorbelDoc() override;
    CVorbelDoc(const CVorbelDoc&) = delete;
    CVorbelDoc& operator=(const CVorbelDoc&) = delete;

    CSong& song() { return *m_song; }
    const CSong& song() const { return *m_song; }
    CSong* get_song() { return m_song.get(); }
    CUndoManager* get_undo_manager();

    // --- framework steps
    // A song file is read before the song's first window is made.
    bool OnCreate(const wxString& path, long flags) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& path) override;
    bool OnCloseDocument() override;
    // Waits for the modal boxes that run: the song's windows are not closed under them.
    bool Close() override;
    bool OnSaveModified() override;   // the original's SaveModified
    bool Save() override;             // File Save
    bool SaveAs() override;           // File Save As
    void Modify(bool modified) override;
    bool DeleteContents() override;   // the song stays until the document goes
    bool DoSaveDocument(const wxString& path) override;
    bool DoOpenDocument(const wxString& path) override;

    // --- operations for the rest of the program
    // The one call every editor makes after it changed the song.
    void set_modified(bool modified);
    // Keeps one "*" at the end of the title exactly while the song is modified.
    void update_title_mark();
    // The song's name as boxes, printed sheets and proposed file names carry it: the
    // title without its modified mark.
    std::string song_name() const;
    // Stores the title and retitles every view's frame.
    void set_title(const wxString& title);
    // Sets the title of every window of the document.
    void update_view_titles();
    // Gives a new song a file name in the song folder that no file has yet.
    void assign_new_song_name();

    // Sends one hint to every view but `skip`.
    void send_hint(int hint, wxView* skip = nullptr);
    void send_hint(const DOCUMENT_HINT& hint, wxView* skip = nullptr);
    // Sends HINT_CURRENT_CLOCKS with the song position.
    void broadcast_current_clocks(wxView* skip = nullptr);

    // Edit Undo and Redo: apply the newest item of a list, then tell every view.
    bool on_edit_undo();
    bool on_edit_redo();

    // True for every command the document answers (file, undo, transport, compose,
    // selection and song edit commands).
    static bool is_document_command(int command);
    // False for a command whose dialog is not there yet (its hook is unset): the
    // command is disabled and does nothing.
    static bool has_dialog(int command);
    // The tracks window of the song, or null.
    wxView* find_tracks_view() const;

    // Transport, compose, selection and song edit commands (CVorbelDoc_transport.cpp,
    // CVorbelDoc_compose.cpp, CVorbelDoc_edit.cpp), by their command numbers.
    // run_command is false for a number that is not one of them.
    bool run_command(int command);
    // Fills enable, check and text of a command; false when the command has no update.
    bool update_command(int command, wxUpdateUIEvent& event);
    void on_play();
    void on_record();
    void on_go_to();
    void on_runtime_song_transpose();
    // The compose command with the modifier keys as held now.
    void on_compose();
    // Composes in a mode over the ranges the selection and punch range give; name in:
    // the mode's name, out: the name recorded for undo.
    void compose_range(int mode, std::string& name);
    bool can_compose();
    void on_undo_history(bool redo);
    void on_transpose_song();
    void select_tracks(int kind);   // 0 all, 1 instruments, 2 drums, 3 MIDI, -1 none
    void on_paste_midi_file();

    // Style, drum fill, progression composer and export commands (CVorbelDoc_styles.cpp).
    bool run_style_command(int command);
    bool update_style_command(int command, wxUpdateUIEvent& event);
    static bool has_style_dialog(int command);
    bool on_export_midi_file();
    void on_export_midi_file_to_clipboard();
    // The export settings dialog on the song's record; false on Cancel or without it.
    bool run_midi_export_settings();
    static bool has_midi_export_settings_dialog();

    // Chords and styles from what was played (CVorbelDoc_track_styles.cpp).
    void on_create_chords_from_track_data();
    // MIDI To Style over the selection: with the dialog, or (the Style Builder) without
    // it on the parts as made. Sends HINT_SONG_CHANGED whatever happens.
    void run_midi_to_style(bool show_dialog, const MIDI_TO_STYLE_CHORD& chord = {});
    // The song's window of the kind, or null.
    wxView* find_view(SONG_VIEW_KIND kind) const;

    // File commands.
    bool on_file_save();
    bool on_file_save_as();
    static void on_file_save_all();
    bool on_file_save_as_template();

    // Placement of a view's frame, as the views keep it in their settings.
    void get_view_placement(wxView* view, WINDOWPLACEMENT& placement, bool& iconic, bool& maximized) const;
    void restore_view_placement(wxView* view, const WINDOWPLACEMENT& placement, bool iconic, bool maximized);
    bool is_any_view_maximized() const;

    // True once the song was loaded from or saved to its path in this run.
    bool has_been_saved() const { return GetDocumentSaved(); }

    // Error code of the last load (0 success).
    std::int32_t m_load_error = 0;
    // What playback last reported; written by the tracks view before its hints.
    std::uint16_t m_playback_tempo = 0;
    std::uint8_t m_playback_key_root = 0;
    std::uint8_t m_playback_key_mode = 0;
    std::int32_t m_playback_key_flats = 0;

private:
    bool m_read_before_windows = false;   // OnCreate has read the file the framework opens
    void on_menu_save(wxCommandEvent& event);
    void on_menu_save_as(wxCommandEvent& event);
    void on_menu_save_all(wxCommandEvent& event);
    void on_menu_save_as_template(wxCommandEvent& event);
    void on_menu_undo(wxCommandEvent& event);
    void on_menu_redo(wxCommandEvent& event);
    void on_update_undo(wxUpdateUIEvent& event);
    void on_update_redo(wxUpdateUIEvent& event);
    bool apply_undo(int from_redo);
    void bind_command_handlers();
    void launch_dialog(int command);
    bool run_edit_command(int command);
    bool update_edit_command(int command, wxUpdateUIEvent& event);
    // The mode name and mode of a compose command other than Compose itself; null and -1
    // for any other command.
    static const char* compose_command_name(int command);
    static int compose_command_mode(int command);
    // Asks for a path to save to (the hook, else the file dialog); false on Cancel.
    bool ask_save_path(const SAVE_PATH_REQUEST& request, std::string& path) const;

    struct SongDeleter {
        void operator()(CSong* song) const;
    };
    std::unique_ptr<CSong, SongDeleter> m_song;

    wxDECLARE_DYNAMIC_CLASS(CVorbelDoc);
    wxDECLARE_EVENT_TABLE();
};

