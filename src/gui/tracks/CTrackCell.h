#pragma once
// The base of the tracks view's cells: the track of the cell's row, the view's
// background, texts drawn as one line centred in height, and the in-place edit of a
// value (Enter, a double click or a typed first character start it; Up or Down that end
// it move the current row on, so the next track's value can be typed at once).
// A cell of a blank track draws nothing. A column without a cell of its own (meters) uses
// the base as it is: an empty cell.
#include "core/base/win_types.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/grid/CGridCell.h"

#include <wx/colour.h>

#include <string>

class CSong;
class CSongTrack;
class CTracksGrid;
class wxDC;

class CTrackCell : public CGridCell {
public:
    void draw_background(wxDC& dc, const wxRect& cell_rect) override;
    void draw(wxDC&, const wxRect&) override {}
    int on_enter_key() override;
    int begin_edit(int first_character) override;
    void end_edit(int cancelled, int ending_key) override;

    CSongTrack* m_track = nullptr;

protected:
    // The cells with an in-place edit give its text and take the typed one.
    virtual bool has_edit() const { return false; }
    virtual std::string edit_text() const { return {}; }
    virtual void take_typed(const std::string&) {}

    CTracksGrid& grid() const;
    CSong& song() const;
    bool blank_track() const;
    // One line in the cell font, centred in height; left-aligned at the content's left
    // edge or centred across it. `colour` as given, or the DC's text colour.
    void draw_text(wxDC& dc, const wxRect& rect, const std::string& text, bool centred) const;
    void draw_text(wxDC& dc, const wxRect& rect, const std::string& text, bool centred, COLORREF colour) const;
    // The content rectangle grown by the view's cell margins less a border.
    wxRect bar_rect(const wxRect& content, int border) const;
    // The document is modified and the view repainted.
    void changed() const;
};

