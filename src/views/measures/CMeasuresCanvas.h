#pragma once
// The chord sheet of the measures window: lays the song out into lines of measures
// on every paint, paints them with the measure painter, the chord cursor and the time
// selection, and moves the cursor and the first shown measure by keys, wheel and
// scroll bar.
#include "document/CMeasureLayout.h"
#include "document/CMeasurePainter.h"
#include "document/CMeasuresNavigator.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CSong;
class wxDC;

class CMeasuresCanvas : public wxWindow {
public:
    // `sender` names the view to the song's hints (its own moves are not sent back).
    CMeasuresCanvas(wxWindow* parent, CSong* song, void* sender);

    // Registers the default template and brings the song position into view.
    void initial_update();
    // Lays out (and paints) at once.
    void redraw();

    // The document's hints that concern the sheet.
    void on_song_changed();
    void on_current_clocks(std::uint32_t clock);
    void on_playback_stopped();

    CMeasureLayout& layout() { return m_layout; }
    CMeasuresNavigator& navigator() { return m_nav; }
    int playing_measure() const { return m_playing_measure; }
    RECT cursor_rect() const { return m_cursor_rect; }
    std::string position_text() const;
    // Called with the position text after each cursor move.
    std::function<void(const std::string&)> on_position_text;
    // Called when a key changed the song without an undo step (hash marks, loop follows punch).
    std::function<void()> on_modified;
    // The Insert key: the document's Insert Measures command.
    std::function<void()> on_insert_measures;

private:
    void create_fonts();
    void update_client_rect();
    void paint(wxDC& dc, const wxSize& size);
    void paint_chord_cursor(wxDC& dc);
    void update_scroll_position();
    const wxFont* time_sig_font();

    void on_paint(wxPaintEvent&);
    void on_size(wxSizeEvent&);
    void on_key_down(wxKeyEvent&);
    void on_wheel(wxMouseEvent&);
    void on_scroll(wxScrollWinEvent&);
    void on_left_down(wxMouseEvent&);
    void after_move();

    CSong* m_song;
    void* m_sender;
    CMeasureLayout m_layout;
    CMeasuresNavigator m_nav{m_layout};
    wxFont m_fonts[CMeasureLayout::FONT_COUNT];
    std::map<int, wxFont> m_time_sig_fonts;
    wxBitmap m_buffer;
    std::vector<MEASURE_DRAW> m_ops;
    int m_playing_measure = -1;
    RECT m_cursor_rect{};
};
