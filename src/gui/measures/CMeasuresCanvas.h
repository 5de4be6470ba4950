#pragma once
// The chord sheet of the measures window: lays the song out into lines of measures
// on every paint, paints them with the measure painter, the chord cursor and the time
// selection, and moves the cursor and the first shown measure by keys, wheel and
// scroll bar.
#include "core/measures/CMeasureLayout.h"
#include "core/measures/CMeasurePainter.h"
#include "core/measures/CMeasuresNavigator.h"
#include "core/model/event32.h"
#include "gui/base/key_dispatch.h"
#include "gui/measures/measure_text_cache.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CEngineMessageEvent;
class CMeasureCell;
class CMidiChordEntry;
class wxMenu;
class wxMouseCaptureLostEvent;
class CSong;
class CSuggestionEdit;
class CUndoManager;
class wxDC;

inline constexpr std::uint32_t WM_CHORD_EDIT_DONE = 1870;   // from the chord edit to the sheet
inline constexpr int CHORD_EDIT_ID = 101;

class CMeasuresCanvas : public wxWindow, public CKeyPlace {
public:
    // `sender` names the view to the song's hints (its own moves are not sent back).
    CMeasuresCanvas(wxWindow* parent, CSong* song, void* sender);
    ~CMeasuresCanvas() override;

    // Registers the default template and brings the song position into view.
    void initial_update();
    // The view is deleted before its frame takes the sheet: the chord edit closes, the MIDI
    // input goes, and nothing reaches the view or its song any more.
    void detach();
    // Lays out (and paints) at once.
    void redraw();
    // Paints the sheet as the window shows it into another device context.
    void paint_to(wxDC& dc, const wxSize& size) { paint(dc, size); }

    // The document's hints that concern the sheet.
    void on_song_changed();
    void on_current_clocks(std::uint32_t clock);
    void on_playback_stopped();

    CMeasureLayout& layout() { return m_layout; }
    CMeasuresNavigator& navigator() { return m_nav; }
    int playing_measure() const { return m_playing_measure; }
    RECT cursor_rect() const { return m_cursor_rect; }
    // The sheet's keys act at the chord cursor: its measure, brought into view first.
    wxRect key_place() const override;
    void show_key_place() override;
    std::string position_text() const;
    // Called with the position text after each cursor move.
    std::function<void(const std::string&)> on_position_text;
    // Called when a key changed the song without an undo step (hash marks, loop follows punch).
    std::function<void()> on_modified;
    // The Insert key: the document's Insert Measures command.
    std::function<void()> on_insert_measures;
    // Runs a command of the view (typed letters, keys and double clicks that stand for one).
    std::function<void(int command)> on_command;
    // The document's undo manager (null: no undo items).
    std::function<CUndoManager*()> undo_manager;

    // ---- typed chords ----
    // Opens the chord edit over the chord cursor, holding the first character when not 0.
    void open_chord_edit(int first_character);
    void close_chord_edit();
    CSuggestionEdit* chord_edit() const { return m_chord_edit.get(); }
    // The end of the chord edit (the edit's notify message).
    void on_chord_edit_done(bool cancelled, int key);
    // Ends the chord edit at once as a change of focus does (an ended edit whose message
    // still waits is handled now): what it holds is stored before another window writes.
    void settle_chord_edit();
    // A key reached the sheet while an edit that a key ended waits for its notify message
    // (a busy program): that edit is stored and the cursor moved first, so that the keys
    // typed after Enter or Ctrl+Right act in the order typed.
    void settle_ended_chord_edit();
    // The Delete key without a time selection: deletes the chord at the cursor as one undo step.
    void delete_chord_at_cursor_with_undo();
    // A typed character on the sheet.
    void type_character(int character, bool shift, bool ctrl, bool alt);

    // ---- chord preview ----
    // Sounds the chord exactly at the cursor (the bass too unless `chord_only`); false when
    // nothing was played. A sounding preview stops first.
    bool preview_chord(bool chord_only);
    static void stop_chord_preview();
    // Loads the sheet's fonts into the toolkit (once, while the program is idle), so
    // that the first sheet opened paints as fast as later ones.
    static void prepare_fonts();
    static bool chord_preview_sounding();

    // Sets the measures per line in force at the cursor (the digit keys, the command).
    void set_measures_per_line(int count);
    // ---- mouse ----
    // The Enter key and the Edit Chord command.
    void enter_key();
    // Punch in at the start of the cursor's measure; punch out at its end.
    void punch_in_before_measure();
    void punch_out_after_measure();
    // The drum fill menu at the mouse (inside the sheet) or the sheet's top-right corner.
    void drum_fill_menu();
    // The context menu at the point, or at the cursor cell from the keyboard (the cursor
    // stays); a mouse press first moves the cursor there.
    void context_menu(bool from_keyboard, wxPoint point);
    // Ends a drag or press without dropping.
    void end_drag();
    std::uint32_t drag_from() const { return m_drag_from; }
    std::uint32_t drag_to() const { return m_drag_to; }
    // Asks how a dropped band style is copied (0 a new reference, 1 an independent copy)
    // with the last choice preselected; -1 on Cancel.
    std::function<int(int last)> choose_band_style_copy;
    // A right press: true when the developer test menu took it (Ctrl held and allowed).
    std::function<bool(bool ctrl_down)> test_menu;
    // Tracks a pop-up menu at the point and returns the chosen menu id or wxID_NONE;
    // unset: the user chooses.
    std::function<int(wxMenu&, const wxPoint&)> track_menu;

    // ---- chords played on a MIDI keyboard ----
    // The active view's sheet takes the engine's MIDI-in notes and pitch wheel; when it is
    // deactivated it lets them go and forgets the keys held.
    void set_midi_chord_input(bool active);
    CMidiChordEntry& midi_chord_entry();

    // True while the left button is down on the sheet or a drag runs.
    bool mouse_busy() const { return m_mouse_down || m_drag_mode != 0; }
    int drag_mode() const { return m_drag_mode; }

private:
    void create_fonts();
    void update_client_rect();
    void paint(wxDC& dc, const wxSize& size);
    void paint_chord_cursor(wxDC& dc);
    std::uint32_t shown_selection_from() const;
    std::uint32_t shown_selection_to() const;
    void update_scroll_position();
    const wxFont* time_sig_font();

    void on_paint(wxPaintEvent&);
    void on_size(wxSizeEvent&);
    void on_key_down(wxKeyEvent&);
    void on_wheel(wxMouseEvent&);
    void on_scroll(wxScrollWinEvent&);
    void on_left_down(wxMouseEvent&);
    void on_left_up(wxMouseEvent&);
    void on_motion(wxMouseEvent&);
    void on_left_dclick(wxMouseEvent&);
    void on_right_down(wxMouseEvent&);
    void on_capture_lost(wxMouseCaptureLostEvent&);
    void on_scroll_timer(wxTimerEvent&);
    void start_edge_scroll(const wxPoint& p);
    void drop(int mode, std::uint32_t from, std::uint32_t to, const wxPoint& p, bool copy);
    void drop_band_style(const EVENT32& change, const wxPoint& p, bool copy);
    void update_drag_cursor(bool ctrl);
    // The cell under the point (fully visible ones only unless `any`), or null.
    const CMeasureCell* cell_at(const wxPoint& p, bool any);
    void move_cursor_to_point(const wxPoint& p);
    void show_menu(wxMenu& menu, const wxPoint& at);
    void on_char(wxKeyEvent&);
    void on_message(CEngineMessageEvent&);
    void after_move();
    struct MidiChordInput;
    struct MidiChordInputDeleter {
        void operator()(MidiChordInput* input) const;
    };
    MidiChordInput& midi_input();
    // The chord edit opened (the recognizer takes the key) or closed (its chords go).
    void midi_chord_edit_changed(bool opened);
    void on_midi_chord_message(CEngineMessageEvent& event);
    void on_chord_recognized();
    void step_chord_entry(bool backward, bool by_measure);

    CSong* m_song;
    void* m_sender;
    CMeasureLayout m_layout;
    CMeasuresNavigator m_nav{m_layout};
    wxFont m_fonts[CMeasureLayout::FONT_COUNT];
    std::map<int, wxFont> m_time_sig_fonts;
    std::vector<MEASURE_DRAW> m_ops;
    MeasureTextCache m_texts;   // the fonts are made once, with the canvas
    int m_playing_measure = -1;
    RECT m_cursor_rect{};
    std::unique_ptr<CSuggestionEdit> m_chord_edit;
    int m_mouse_down = 0;
    int m_drag_mode = 0;
    bool m_extend_selection = false;
    EVENT32 m_drag_band_style{};   // the pressed band style change, by value (status 0: none)
    std::uint32_t m_drag_from = 0, m_drag_to = 0, m_down_clock = 0;
    wxPoint m_down_point;
    wxTimer m_scroll_timer{this, 100};
    wxTimer m_scroll_repeat_timer{this, 101};
    std::unique_ptr<MidiChordInput, MidiChordInputDeleter> m_midi;
};
