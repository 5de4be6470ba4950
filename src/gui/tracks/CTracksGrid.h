#pragma once
// The grid of the tracks view: 256 rows, one per track slot of the song, against the
// columns of the song's layout. Besides the grid's own keys it takes the step keys
// ("+", "-", "[", "]"), typed first characters, M, S, R, K, C and E, Insert and Delete, and the
// wheel; a right press on a cell (or Shift+F10) opens the Tracks menu, one on a caption the
// layouts menu, and a resized or moved column is stored into the song's layout.
#include "core/song/CTrackList.h"
#include "gui/grid/CGridView.h"

#include <functional>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

class CSong;
class CTracksView;
class CVorbelDoc;
class wxKeyEvent;
class wxMouseEvent;

// The column types.
enum TrackColumn : int {
    TRACK_NUMBER, TRACK_NAME, TRACK_TYPE, TRACK_MUTE, TRACK_SOLO, TRACK_PORT, TRACK_CHANNEL, TRACK_BANK,
    TRACK_PATCH, TRACK_LEVEL, TRACK_VELOCITY, TRACK_PAN, TRACK_REVERB, TRACK_CHORUS, TRACK_PLAYER,
    TRACK_ACTION, TRACK_EDIT_STYLE, TRACK_TIME_SHIFT, TRACK_TRANSPOSE, TRACK_METERS, TRACK_EVENT_COUNT,
};

// Ids of the layouts menu besides the layouts themselves (index + 1).
inline constexpr int LAYOUT_MENU_DEFAULT = 500;
inline constexpr int LAYOUT_MENU_SAVE = 501;
inline constexpr int LAYOUT_MENU_DELETE = 502;

class CTracksGrid : public CGridView {
public:
    // The grid shows the song; the view (none in a benchmark) is its document's.
    CTracksGrid(wxWindow* parent, CTracksView* view, CSong* song);

    CTracksView* view() const { return m_view; }
    // The view is gone; the grid waits for its own destruction and edits nothing.
    void forget_view() {
        m_view = nullptr;
        m_song = nullptr;
    }
    CVorbelDoc* doc() const;
    CSong* song() const { return m_song; }

    int build_grid() override;
    // The song's layout becomes the view's columns (the grid is not rebuilt).
    void apply_layout();
    // apply_layout and a rebuild; with keep_place the current cell and scroll positions stay.
    void relayout(bool keep_place);
    void bind_cells_to_tracks();
    // The song's tracks or layout name are not the ones the grid was built on.
    bool shows_other_song() const;
    void set_midi_thru_to_current_track();
    // Colours, lines, margins and font from the settings (after the preferences changed them).
    void read_look();
    void columns_changed() override;
    void on_header_rclick(int column) override;
    void on_current_row_changed(int flag) override;
    void on_rclick(unsigned flags, int x, int y, CGridCell* cell) override;
    // The Tracks menu with Select below it, at a client point (the mouse when none).
    void show_context_menu(const wxPoint& at);
    // A drop of the Track column: the tracks (the selection, or the `from` row) moved or
    // copied to the `to` row; a beep or a warning when refused.
    void move_tracks(int from, int to);
    void copy_tracks(int from, int to);
    // The row at a client y, -1 when none.
    int track_row_at(int y) const { return row_at(y, nullptr); }
    // A choice of the layouts menu.
    void run_layout_command(int id);

    // What a typed character does on the current cell; true when taken.
    bool type_character(int character) override;
    // A wheel movement; false when it is too small to scroll.
    bool wheel(int rotation, bool ctrl);
    // Moves the current row as the Up or Down key would.
    void post_row_key(int key_code);
    // Ends the press of the mouse (a popup fader takes it over).
    void end_press();

    // The modifier keys of the last press, and of the keyboard now.
    CLICK_MODIFIERS click_modifiers() const { return m_click; }
    static CLICK_MODIFIERS key_modifiers();
    // Runs `action` with the track list reading these keys.
    void with_click_modifiers(const CLICK_MODIFIERS& keys, const std::function<void()>& action);

    // Measured once per text and font.
    int text_width(wxDC& dc, const std::string& text);
    // While a column is measured, cells report the width of their text here instead of
    // drawing it.
    void measure_text(int width) { m_measured_text = std::max(m_measured_text, width); }
    bool measuring() const { return m_measured_text >= 0; }
    int text_height(wxDC& dc);
    const std::vector<std::string>& output_names() const { return m_output_names; }
    void before_paint() override;
    // A column still at its built-in width widens to its caption and to the texts its
    // cells show now (a width the user chose is kept); true when one widened.
    bool fit_default_widths();

protected:
    void on_key_down(wxKeyEvent& event) override;

private:
    void note_press_keys(wxMouseEvent& event);
    void after_track_moves(int result);

    CTracksView* m_view;
    CSong* m_song;
    CLICK_MODIFIERS m_click;
    std::unordered_map<std::string, int> m_text_widths;
    int m_text_height = -1;
    int m_measured_text = -1;
    std::vector<std::string> m_output_names;
};
