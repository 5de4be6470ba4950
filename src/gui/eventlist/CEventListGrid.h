#pragma once
// The event list editor's grid: one row per event of one list (the End Of Track last)
// against the columns of the "Normal" or "Style" layout. It follows the song position
// and moves it with its current row (not in riff mode), takes the step keys, typed first
// characters, Insert (Ctrl+Insert duplicates) and Delete, and records every change of
// the list as one undoable step of the edited track.
#include "core/grid/event_list_editing.h"
#include "gui/grid/CGridViewFast.h"

#include <cstdint>

class CEventList;
class CEventListEditView;
class CSong;
class CVorbelDoc;
class wxKeyEvent;

// What an opener hands the new editor.
struct EVENT_LIST_OPEN_PARAMS {
    CEventList* list = nullptr;
    int port = 0;
    int channel = -1;
    std::uint16_t bank = 0x4000;
    int style_layout = 0;
    int riff_mode = 0;
};

class CEventListGrid : public CGridViewFast {
public:
    CEventListGrid(wxWindow* parent, CEventListEditView* view, CSong* song, const EVENT_LIST_OPEN_PARAMS& params);

    // The view is gone; the grid waits for its own destruction and edits nothing. The list
    // lay in the song's track: an edit's end queued before the song closed reads none.
    void forget_view() {
        m_view = nullptr;
        m_song = nullptr;
        m_list = nullptr;
    }
    CEventListEditView* view() const { return m_view; }
    CVorbelDoc* doc() const;
    CSong* song() const { return m_song; }
    CEventList* list() const { return m_list; }
    bool riff_mode() const { return m_riff_mode; }
    const EVENT_LIST_TRACK& track() const { return m_track; }
    void set_track_output(int port, int channel, std::uint16_t bank);
    // Shows another list (the same track, whose events now lie in another record).
    void show_list(CEventList& list, int port, int channel, std::uint16_t bank);

    int build_grid() override;
    void rebuild_grid() override;
    void add_visible_rows(int count) override;
    void columns_changed() override;
    void on_current_row_changed(int flag) override;

    // The columns of the layout; false ("Unable to create layouts.") when the defaults
    // cannot be stored.
    bool load_columns();
    // The event of a data row; null past the list.
    EVENT32* event_at(int data_row) const;
    void go_to_clocks(std::uint32_t clocks);
    void fit_to_list();
    // Rebuilds the rows for a changed list and repaints.
    void list_changed();

    void insert_event();
    void duplicate_event();
    void delete_events();
    void copy_or_cut(bool cut);
    void paste();

    // Before a change of the list: an undo step of the track (when it is a song track)
    // and the document marked modified.
    void before_change(const char* undo_name);
    // Tells the other views that the list changed (HINT_RANGE_EDITED or HINT_TRACK_EVENTS_CHANGED).
    void notify(int hint);
    // Moves the current row as the Up or Down key would, after the current event.
    void post_row_key(int key_code);
    // What a typed character does on the current cell; true when taken.
    bool type_character(int character) override;
    // Makes the row current, half a page from the top, and repaints.
    void show_row(int row);

    int m_anchor_row = -1;

protected:
    void on_key_down(wxKeyEvent& event) override;

private:
    CEventListEditView* m_view;
    CSong* m_song;
    CEventList* m_list;
    EVENT_LIST_TRACK m_track;
    bool m_style_layout;
    bool m_riff_mode;
};
