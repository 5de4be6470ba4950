#pragma once
// The piano roll window: one child window over a song track's events (track mode) or
// a working copy of a riff's events (riff mode). It lays out its panes, two scroll
// bars and four zoom buttons by fixed geometry, scrolls and zooms them together, takes
// the keyboard edits and announces every edit to its host with a posted message
// (wParam 1: events changed in place, 2: events inserted, removed or replaced).
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_edits.h"
#include "gui/base/key_dispatch.h"

#include <wx/window.h>

#include <array>
#include <cstdint>
#include <functional>

class CBitmapPushButton;
class CPianoRollControllerLegend;
class CPianoRollControllers;
class CPianoRollEditArea;
class CPianoRollKeys;
class CPianoRollPane;
class CPianoRollScale;
class CPianoRollSplitter;
class CPianoRollStatus;
class CPianoRollToolbar;
class wxScrollBar;
class wxScrollEvent;

// The host's messages.
inline constexpr std::uint32_t WM_PIANO_ROLL_CHANGED = 3319;
inline constexpr std::uint32_t WM_RIFF_PIANO_ROLL_CHANGED = 3320;
inline constexpr std::uint32_t WM_OPEN_RIFF_EVENT_LIST = 3343;

// Control ids of the zoom buttons and of the window itself.
enum : int {
    ID_PR_H_ZOOM_IN = 6016,
    ID_PR_H_ZOOM_OUT = 6017,
    ID_PR_V_ZOOM_IN = 6018,
    ID_PR_V_ZOOM_OUT = 6019,
    ID_PIANO_ROLL_WINDOW = 9999
};

class CPianoRollWnd : public wxWindow, public CKeyPlace {
public:
    CPianoRollWnd();
    ~CPianoRollWnd() override;

    // Riff mode; false when an argument is missing or the window cannot be made. True
    // at once when already created.
    bool create_for_riff(wxWindow* parent, const wxRect& rect, CEventList* list, CSong* song, CVorbelDoc* doc,
                         BAND_STYLE* band_style, MUSICIAN_STYLE* musician, VORBIN_STYLE* parent_style, RIFF* riff,
                         wxWindow* owner);
    bool create_for_track(wxWindow* parent, const wxRect& rect, CEventList* list, CVorbelDoc* doc);
    // Track mode over a song's list; the document may be missing (nothing is then
    // marked modified or followed).
    bool create_for_song_track(wxWindow* parent, const wxRect& rect, CEventList* list, CSong* song, CVorbelDoc* doc);
    bool created() const { return m_created; }

    CPianoRollModel& model() { return m_model; }
    // The host's target of the change message (0: none).
    void set_notification(wxEvtHandler* target, std::uint32_t message) {
        m_notify_target = target;
        m_notify_message = message;
    }

    // ---- editing services ----
    void record_undo(const char* name) { piano_roll_record_undo(m_model, name); }
    // After an edit of the list: a riff's edit leaves it not compiled; the host is told.
    void notify_changed(int code);
    void set_modified();
    void send_midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void nudge(PIANO_ROLL_NUDGE kind, int delta);
    void delete_events();
    void set_solo(bool on);
    void compile_riff(bool quick);
    void set_status_text(const std::string& text);
    void request_event_list_editor(bool ctrl_down);
    // Chooses a tool (0 Edit, 1 Draw, 2 Erase, 3 Scrub) unless it is current.
    void set_tool(int tool);
    // A MIDI file read into the riff (from the clipboard or a file asked for), as the
    // host offers it: whether it can now, and the reading. Without a host it stays off.
    struct MIDI_IMPORT {
        std::function<bool(bool from_clipboard)> can;
        std::function<void(bool from_clipboard)> run;
    };
    void set_midi_import(MIDI_IMPORT import) { m_midi_import = std::move(import); }
    bool can_import_midi(bool from_clipboard) const { return m_midi_import.can && m_midi_import.can(from_clipboard); }
    void import_midi(bool from_clipboard) {
        if (can_import_midi(from_clipboard) && m_midi_import.run) m_midi_import.run(from_clipboard);
    }

    // ---- repaint, scroll and zoom ----
    void invalidate_all();
    void invalidate_note_views();
    void update_hscroll();
    void update_vscroll();
    void set_play_position(std::uint32_t clock);
    void scroll_h(PIANO_ROLL_SCROLL step, int thumb = 0);
    void scroll_v(PIANO_ROLL_SCROLL step, bool ctrl = false, int thumb = 0);
    void h_zoom_in();
    void h_zoom_out();
    void v_zoom_in();
    void v_zoom_out();
    void h_zoom_full(bool in);
    void v_zoom_full(bool in);
    void set_drum_mode(int drum) { m_model.set_drum_mode(drum); }
    void layout_panes();
    void save_settings(bool refresh_riff);
    void rebuild_measure_table() { m_model.rebuild_measure_table(); }

    // A mouse operation of a pane is going on (the play cursor then waits). The note
    // tools set it.
    bool m_mouse_operation = false;

    CPianoRollEditArea* edit_area() const { return m_edit_area; }
    // Delete, the nudge letters and the clipboard keys act on the selected notes, which
    // come into view first; the other keys move the view or pick a tool.
    wxRect key_place() const override;
    void show_key_place() override;
    bool acts_at_place(const wxKeyEvent& key) const override;
    CPianoRollPane* pane(PIANO_ROLL_PANE which) const { return m_panes[std::size_t(which)]; }
    CPianoRollControllers* controllers() const;
    CPianoRollControllerLegend* legend() const;
    CPianoRollSplitter* splitter() const;
    CPianoRollKeys* keys() const;
    CPianoRollScale* scale() const;
    CPianoRollToolbar* toolbar() const;
    CPianoRollStatus* status() const;
    wxScrollBar* hscroll() const { return m_hscroll; }
    wxScrollBar* vscroll() const { return m_vscroll; }
    CBitmapPushButton* zoom_button(int id) const;
    int edit_rows() const;

private:
    // Playback stopped, the host told (`code` its message's parameter), the song modified.
    void announce_change(int code);
    bool create_window(wxWindow* parent, const wxRect& rect, long style);
    bool create_panes();
    void on_size(wxSizeEvent& event);
    void on_paint(wxPaintEvent& event);
    void on_scroll(wxScrollEvent& event);
    void on_wheel(wxMouseEvent& event);
    void on_key_down(wxKeyEvent& event);
    void on_char(wxKeyEvent& event);
    void on_kill_focus(wxFocusEvent& event);
    void on_destroy(wxWindowDestroyEvent& event);
    void refresh_cursor();

    CPianoRollModel m_model;
    bool m_created = false;
    wxWindow* m_owner = nullptr;
    wxEvtHandler* m_notify_target = nullptr;
    std::uint32_t m_notify_message = 0;
    MIDI_IMPORT m_midi_import;
    CPianoRollEditArea* m_edit_area = nullptr;
    std::array<CPianoRollPane*, PR_STATUS + 1> m_panes{};
    wxScrollBar* m_hscroll = nullptr;
    wxScrollBar* m_vscroll = nullptr;
    std::array<CBitmapPushButton*, 4> m_zoom{};
};
