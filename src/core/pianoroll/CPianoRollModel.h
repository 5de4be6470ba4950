#pragma once
// Everything of the piano roll window that needs no display: what it shows (a song
// track's list, or a working copy of a riff's events), the coordinate model every pane
// uses (clock <-> x, note <-> y), zoom levels, scrolling, the pane layout, the view
// settings and the riff's stored view state. The window keeps one and drives it.
#include "core/base/win_types.h"
#include "core/pianoroll/CPianoRollMeasures.h"
#include "core/styles/style_records.h"

#include <array>
#include <vector>
#include <cstdint>
#include <string>

class CEventList;
class CSong;
class CVorbelDoc;

enum PIANO_ROLL_TOOL : int { PR_TOOL_EDIT = 0, PR_TOOL_DRAW = 1, PR_TOOL_ERASE = 2, PR_TOOL_SCRUB = 3 };

// The panes in their creation order, then the scroll bars and the zoom buttons.
enum PIANO_ROLL_PANE : int {
    PR_EDIT_AREA,
    PR_CONTROLLERS,
    PR_SPLITTER,
    PR_KEYS,
    PR_CONTROLLER_LEGEND,
    PR_SCALE,
    PR_TOOLBAR,
    PR_STATUS,
    PR_HSCROLL,
    PR_VSCROLL,
    PR_H_ZOOM_IN,
    PR_H_ZOOM_OUT,
    PR_V_ZOOM_IN,
    PR_V_ZOOM_OUT,
    PR_PANE_COUNT
};

// Scroll steps, as the scroll bars and the keys give them.
enum PIANO_ROLL_SCROLL : int { PR_LINE_BACK, PR_LINE_FORWARD, PR_PAGE_BACK, PR_PAGE_FORWARD, PR_THUMB };

struct PIANO_ROLL_RECT {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PIANO_ROLL_RECT&, const PIANO_ROLL_RECT&) = default;
};

class CPianoRollModel {
public:
    static constexpr int H_LEVELS = 9;
    static constexpr int V_LEVELS = 13;
    static constexpr std::array<int, H_LEVELS> CLOCKS_PER_PIXEL{1, 2, 4, 6, 8, 10, 12, 14, 16};
    static constexpr std::array<int, V_LEVELS> ROW_HEIGHTS{32, 28, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4};

    CPianoRollModel();

    // ---- what is shown ----
    // Riff mode, for a riff of the song's store: the band style's signature gives the
    // measures; the list gets the riff's events.
    bool attach_riff(CEventList* list, CSong* song, CVorbelDoc* doc, BAND_STYLE* band_style,
                     MUSICIAN_STYLE* musician, VORBIN_STYLE* parent, RIFF* riff);
    bool attach_track(CEventList* list, CSong* song, CVorbelDoc* doc);
    bool riff_mode() const { return m_riff_id != 0; }
    // The riff shown and the records above it, found again in the song by the riff's id
    // at each call (an undo or a load replaces the style arrays under an open window):
    // level 0 and no records once the riff is gone or in track mode.
    STYLE_ITEM_PATH riff_path() const;
    RIFF* riff() const { return riff_path().lpriff; }
    MUSICIAN_STYLE* musician() const { return riff_path().lpmusician; }
    // A song track whose song has a time selection.
    bool song_has_selection() const;
    void rebuild_measure_table();

    // ---- coordinates ----
    int x_of(std::uint32_t clock) const;
    std::uint32_t clock_at(int x) const;
    int y_of(int note) const { return (m_top_note - note) * m_row_height; }
    int note_at(int y) const;

    // ---- zoom: true when the level changed ----
    bool set_h_level(int level);
    bool set_v_level(int level);
    bool h_zoom_in() { return set_h_level(m_h_level - 1); }
    bool h_zoom_out() { return set_h_level(m_h_level + 1); }
    bool v_zoom_in() { return set_v_level(m_v_level - 1); }
    bool v_zoom_out() { return set_v_level(m_v_level + 1); }

    // ---- scrolling: true when the left clock or the top note changed ----
    bool scroll_h(PIANO_ROLL_SCROLL step, int thumb = 0);
    // rows: the number of whole rows in the Edit Area; `whole_page` with Ctrl.
    bool scroll_v(PIANO_ROLL_SCROLL step, int rows, bool whole_page = false, int thumb = 0);
    // The scroll bars' ranges and positions (range max inclusive).
    int hscroll_max() const { return int(m_measures_count()) + 100; }
    int hscroll_pos() { return m_measures.measure_at(m_left_clock); }
    // Raises the top note so note 0 is never above the bottom; true when it did.
    bool fit_top_note(int edit_height);
    // Moves the top note so that the notes shown lie in view: as many of them as fit,
    // from the highest down; true when it moved (not when they showed already or there
    // are none).
    bool bring_notes_into_view(int edit_height);
    int vscroll_max(int edit_height) const;
    int vscroll_pos() const { return 127 - m_top_note; }
    // Play cursor: stores it; when outside left .. right (edit width) the left clock
    // moves to its measure's start and true comes back.
    bool follow_play_position(std::uint32_t clock, int edit_width);

    // ---- layout of the client W x H ----
    std::array<PIANO_ROLL_RECT, PR_PANE_COUNT> layout(int width, int height) const;
    void set_drum_mode(int drum);

    // ---- settings and the riff's view state ----
    void load_settings();
    void save_settings(int outer_width, int outer_height);
    void restore_riff_view_state(const RIFF* riff);
    void store_riff_view_state();

    // ---- snap ----
    int snap_value() const { return m_snap_on ? m_snap_clocks : 1; }
    std::uint32_t snap(std::uint32_t clock) const;

    // ---- state, read by every pane ----
    CEventList* m_list = nullptr;
    CVorbelDoc* m_doc = nullptr;
    CSong* m_song = nullptr;
    std::uint32_t m_riff_id = 0;   // 0: a track's events
    bool m_track_view = false;
    int m_drum_mode = 0;
    std::uint32_t m_left_clock = 0;
    std::uint32_t m_play_position = 0;
    int m_top_note = 71;
    int m_clocks_per_pixel = 4;
    int m_row_height = 8;
    int m_h_level = 2;
    int m_v_level = 10;
    CPianoRollMeasures m_measures;
    int m_tool = PR_TOOL_EDIT;
    int m_solo = 0;
    int m_snap_on = 1;
    int m_snap_clocks = 60;
    std::uint8_t m_new_event_channel = 0;
    std::uint8_t m_audition_port = 0;
    std::uint8_t m_audition_channel = 0;
    // The Controllers pane's lane: 0 velocity, 1 controller, 2 pitch wheel.
    int m_lane_kind = 0;
    int m_lane_controller = 0;
    // geometry
    int m_toolbar_height = 34;
    int m_scale_height = 17;
    int m_keys_width = 75;
    int m_legend_width = 75;
    int m_splitter_height = 5;
    int m_controller_height = 20;
    int m_stored_controller_height = 20;
    int m_hscroll_height = 16;
    int m_vscroll_width = 16;
    int m_zoom_button_size = 16;
    int m_play_bar_width = 1;
    int m_colons = 0;
    int m_initial_width = 400;
    int m_initial_height = 300;
    // The 128 drum names of the device that plays the edited events (a copy, so a
    // reloaded device table cannot leave it dangling); empty when there is none.
    std::vector<std::string> m_device_drum_names;
    // Notes an Erase drag has marked (indexes into the list, sorted): hidden from
    // painting and hit tests until the drag ends.
    std::vector<std::uint32_t> m_erase_marks;
    bool is_erase_marked(const EVENT32* ev) const;

private:
    void set_shown(CEventList* list, CSong* song, CVorbelDoc* doc, std::uint32_t riff_id);
    std::size_t m_measures_count() const { return m_measures.count(); }
};

// What a piano roll view does with a document hint about its shown list.
enum PIANO_ROLL_HINT_ACTION : int {
    PR_HINT_NOTHING,
    PR_HINT_REPAINT,          // the note panes
    PR_HINT_CLOSE,            // its track went
    PR_HINT_REBUILD,          // measure table, note panes, titles
    PR_HINT_PLAY_POSITION,    // the play cursor
    PR_HINT_SOLO,             // the window's solo from the track
    PR_HINT_KEYS,             // the Keys pane's names
};
struct DOCUMENT_HINT;
// `payload` is null for a hint without a payload; `track_list` is the list of the
// track a track hint names (for the patch, channel and bank hints).
PIANO_ROLL_HINT_ACTION piano_roll_hint_action(int hint, const DOCUMENT_HINT* payload, const CEventList* shown,
                                              const std::vector<const CEventList*>& hinted_track_lists);
