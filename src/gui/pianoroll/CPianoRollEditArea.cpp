/*
 * Paints the note pane back to front from the window's model and keeps the bitmap and cursors it
 * needs. The constructor fetches those and then calls bind_tools, which connects the mouse tools
 * that share this object's state. Each paint starts from a white pane, adds rows, grid, riff
 * limits and notes, and then lays the play bar, focus frame, drag outlines and banner on top.
 * Along the way it rebuilds m_focus_rect and drops a dragged note that has become stale, so
 * painting also changes state.
 */
#include "gui/pianoroll/CPianoRollEditArea.h"

#include "gui/base/CResourceManager.h"
#include "gui/controls/drawing_helpers.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "core/model/event32.h"
#include "core/styles/style_records.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace {

constexpr unsigned BLACK_KEY_BITMAP = 291;
constexpr unsigned DRAW_CURSOR = 6021, ERASE_CURSOR = 6020, SCRUB_CURSOR = 6022;
const char* const NOT_COMPILED_BANNER = " This riff is not compiled ";

// Each channel is subtracted from 255: red (255, 0, 0) turns into cyan (0, 255, 255).
wxColour inverse_of(COLORREF c) { return wxColour(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

}  // namespace

CPianoRollEditArea::CPianoRollEditArea(CPianoRollWnd* owner) : CPianoRollPane(owner, "Edit Area") {
    m_black_key_bitmap = g_resource_manager.get_bitmap(BLACK_KEY_BITMAP);
    m_draw_cursor = g_resource_manager.get_cursor(DRAW_CURSOR, wxCURSOR_PENCIL);
    m_erase_cursor = g_resource_manager.get_cursor(ERASE_CURSOR, wxCURSOR_NO_ENTRY);
    m_scrub_cursor = g_resource_manager.get_cursor(SCRUB_CURSOR, wxCURSOR_HAND);
    bind_tools();
}

// The bitmap goes back to the resource manager instead of being deleted here. The cursors are held
// by value and go with the pane.
CPianoRollEditArea::~CPianoRollEditArea() { g_resource_manager.release_bitmap(m_black_key_bitmap); }

// The Edit tool falls to the default, which clears the pane's own cursor; set_zone_cursor then
// picks one for the part of a note under the pointer.
void CPianoRollEditArea::set_tool_cursor() {
    switch (model().m_tool) {
        case PR_TOOL_DRAW: SetCursor(m_draw_cursor); break;
        case PR_TOOL_ERASE: SetCursor(m_erase_cursor); break;
        case PR_TOOL_SCRUB: SetCursor(m_scrub_cursor); break;
        default: SetCursor(wxNullCursor); break;
    }
}

void CPianoRollEditArea::paint(wxDC& dc, const wxSize& size) {
    CPianoRollModel& m = model();
    const int width = size.x, height = size.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, width, height);

    // Rows, with the black keys patterned and the octave line above every B.
    const wxBrush black_keys = m_black_key_bitmap && m_black_key_bitmap->IsOk() ? wxBrush(*m_black_key_bitmap)
                                                                                  : wxBrush(wxColour(0xE0, 0xE0, 0xE0));
    const wxPen row_pen(wxColour(0x37, 0x37, 0x37)), octave_pen(colour_of(0xE3574B));
    // Row 0 is the top note and each row down is one semitone lower. Note 59 gives 59 % 12 = 11, a
    // B, so the line on its upper edge, towards note 60, gets the octave colour.
    for (int y = 0, note = m.m_top_note; y <= height; y += m.m_row_height, --note) {
        if (is_black_key(note)) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(black_keys);
            dc.DrawRectangle(0, y, width, m.m_row_height);
        }
        dc.SetPen(note % 12 == 11 ? octave_pen : row_pen);
        dc.DrawLine(0, y, width, y);
    }

    // Measure and beat lines.
    const PIANO_ROLL_GRID grid = piano_roll_grid_lines(m, width);
    dc.SetPen(wxPen(colour_of(0xDEDEDE)));
    for (int x : grid.beat_xs) dc.DrawLine(x, 0, x, height);
    // Measure lines come after the beat lines, so they win where both fall on the same x.
    dc.SetPen(row_pen);
    for (int x : grid.measure_xs) dc.DrawLine(x, 0, x, height);

    // The riff's start and end.
    const RIFF* riff = m.riff();
    if (riff) {
        dc.SetPen(wxPen(colour_of(0x2020FF), 1, wxPENSTYLE_SHORT_DASH));
        for (std::uint32_t clock : {riff->start, riff->end})
            if (clock >= m.m_left_clock && m.x_of(clock) <= width) dc.DrawLine(m.x_of(clock), 0, m.x_of(clock), height);
    }

    // Notes.
    if (m_current_note && !operation_intact()) m_current_note = nullptr;
    // The check above has to come first: after a list change the pointer may no longer lead to the
    // grabbed note.
    m_focus_rect = m_current_note ? piano_roll_note_rect(m, m_current_note, false) : RECT{};
    piano_roll_visible_notes(m, width, height, [&](const PIANO_ROLL_NOTE_CELL& cell) {
        // The right edge counts as part of the cell, the bottom edge does not: left 10 and right
        // 30 give a width of 21, top 40 and bottom 50 a height of 10.
        const int w = cell.right - cell.left + 1, h = cell.bottom - cell.top;
        const bool inverted = cell.selected || (cell.event == m_current_note && m_current_note);
        dc.SetPen(inverted ? *wxWHITE_PEN : *wxBLACK_PEN);
        dc.SetBrush(wxBrush(inverted ? inverse_of(cell.colour) : colour_of(cell.colour)));
        dc.DrawRectangle(cell.left, cell.top, w, h);
        // The hatch is a second rectangle over the filled one, in the same black or white as the
        // border.
        if (cell.hatched) {
            dc.SetBrush(wxBrush(inverted ? *wxWHITE : *wxBLACK, wxBRUSHSTYLE_FDIAGONAL_HATCH));
            dc.DrawRectangle(cell.left, cell.top, w, h);
        }
        // The last inverted cell visited wins, so with several selected notes just one gets the
        // dotted frame.
        if (inverted) m_focus_rect = RECT{cell.left, cell.top, cell.right, cell.bottom};
    });

    // The play cursor.
    if (m.m_track_view && m.m_play_position >= m.m_left_clock && m.x_of(m.m_play_position) < width) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        // A bar width of 0 in the model is still drawn one pixel wide.
        dc.DrawRectangle(m.x_of(m.m_play_position), 0, std::max(m.m_play_bar_width, 1), height);
    }

    if (m_focus_rect.right > m_focus_rect.left && m_focus_rect.bottom > m_focus_rect.top) {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(m_focus_rect.left, m_focus_rect.top, m_focus_rect.right - m_focus_rect.left + 1,
                         m_focus_rect.bottom - m_focus_rect.top);
    }

    // The drag outlines go over the notes but under the banner.
    paint_tool_overlay(dc, size);

    if (riff && !(riff->flags1 & RIFF_F1_COMPILED)) {
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
        const wxSize text = dc.GetTextExtent(NOT_COMPILED_BANNER);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(colour_of(0xD7FFFF)));
        // The box exceeds the text by 4 pixels each way and the text starts 2 pixels inside it. A
        // text 100 wide spans 6 to 106 in a box from 4 to 108.
        dc.DrawRectangle(4, 4, text.x + 4, text.y + 4);
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(NOT_COMPILED_BANNER, 6, 6);
    }
}
