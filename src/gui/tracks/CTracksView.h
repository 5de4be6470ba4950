#pragma once
// The song's main window: its 256 tracks against the columns of the song's layout, in
// the song's frame. The engine posts its notifications to this window while the song
// plays; closing the window stops the song. The grid (CTracksGrid) does the drawing and
// the editing; the view answers the document's update hints.
#include "gui/base/CSongWindowView.h"

class CSong;
class CTracksGrid;
class CVorbelDoc;
struct DOCUMENT_HINT;

class CTracksView : public CSongWindowView {
public:
    CTracksView() = default;
    ~CTracksView() override;

    bool OnCreate(wxDocument* document, long flags) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool delete_window) override;
    std::string frame_title() const override;
    wxWindow* keyboard_window() const override;

    CVorbelDoc* doc() const;
    CSong* song() const;
    CTracksGrid* grid() const { return m_grid; }
    // Whether the windows the song asks for at opening were opened (or asked for).
    bool song_windows_opened() const { return m_song_windows_opened; }
    // The engine's track meter messages to this window, or none while meters are off.
    void renew_track_leds();

protected:
    void create_content(wxWindow* frame) override;

private:
    void on_tracks_changed();
    void on_preferences_changed(const DOCUMENT_HINT* payload);
    void on_patches_changed(const wxObject* hint);
    void loop_the_selection();
    void show_welcome();
    // What the song asks for once it is read: its chord sheet, style editor and
    // information, and the windows' tiling when no placement is stored.
    void open_windows_of_the_song(bool first_run);

    CTracksGrid* m_grid = nullptr;
    int m_last_position = -1;
    bool m_song_windows_opened = false;
    bool m_initialised = false;   // the placement is stored at closing only once it was made

    wxDECLARE_DYNAMIC_CLASS(CTracksView);
};

// Set once the welcome message was queued in this run.
extern bool g_tracks_welcome_shown;

// The song's tracks window and current track for the song and engine layers.
void install_tracks_view_hooks();
