/*
 * Places two child panes around a vertical bar and moves the bar with the mouse. The handlers
 * share m_position, the bar's left edge: drags, double clicks and set_position change it, and
 * layout turns it into pane sizes and a repaint. A derived class supplies the panes during create
 * and is told of a move when a drag ends or when layout centres the bar by itself.
 */
#include "gui/controls/CSplitterBar.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "core/base/splitter_math.h"

#include <wx/dcbuffer.h>

namespace {
constexpr unsigned SPLITTER_CURSOR_ID = 5247;
}   // namespace

CSplitterBar::~CSplitterBar() {
    end_mouse_capture(this);
}

bool CSplitterBar::create(wxWindow* parent, long style, const wxRect& rect, int id) {
    // wxAutoBufferedPaintDC in on_paint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!Create(parent, id, rect.GetPosition(), rect.GetSize(), style | wxBORDER_NONE)) return false;
    m_left = create_left_pane();
    m_right = create_right_pane();
    if (!m_left || !m_right) {
        // Destroy deletes this object together with a pane already made as its child, so the
        // caller must not use it after this failure.
        Destroy();
        return false;
    }
    Bind(wxEVT_PAINT, &CSplitterBar::on_paint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layout(); });
    Bind(wxEVT_LEFT_DOWN, &CSplitterBar::on_left_down, this);
    Bind(wxEVT_MOTION, &CSplitterBar::on_motion, this);
    Bind(wxEVT_LEFT_UP, &CSplitterBar::on_left_up, this);
    Bind(wxEVT_LEFT_DCLICK, &CSplitterBar::on_double_click, this);
    // The capture is already gone here, so only the flag is dropped and the bar stays where the
    // last motion put it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    layout();
    return true;
}

wxRect CSplitterBar::bar_rect() const { return wxRect(m_position, 0, m_bar_width, GetClientSize().y); }

void CSplitterBar::set_position(int x, bool relayout) {
    m_position = x;
    if (relayout) layout();
}

void CSplitterBar::layout() {
    if (!m_left || !m_right) return;
    const wxSize size = GetClientSize();
    // Zero asks for centring, so set_position(0, true) centres the bar instead of moving it to the
    // left edge. The derived class hears of it before the panes get their new sizes.
    if (m_position == 0) {
        m_position = splitter_centre(size.x, m_bar_width);
        on_split_moved();
    }
    // With position 100, a bar 7 wide and a client width of 300, the left pane is 100 wide and the
    // right one starts at 107 with a width of 193. The max calls keep widths from going negative
    // in a small window.
    m_left->SetSize(0, 0, std::max(0, m_position), size.y);
    const int right = m_position + m_bar_width;
    m_right->SetSize(right, 0, std::max(0, size.x - right), size.y);
    Refresh();
}

void CSplitterBar::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (!m_left || !m_right) return;
    const wxRect bar = bar_rect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(191, 191, 191)));
    dc.DrawRectangle(bar);
    const std::pair<int, wxColour> lines[] = {{1, *wxWHITE}, {5, wxColour(127, 127, 127)}, {6, *wxBLACK}};
    for (const auto& [offset, colour] : lines) {
        dc.SetPen(wxPen(colour));
        dc.DrawLine(bar.x + offset, 0, bar.x + offset, bar.height);
    }
}

void CSplitterBar::on_left_down(wxMouseEvent& event) {
    if (!bar_rect().Contains(event.GetPosition())) return;
    m_dragging = true;
    start_mouse_capture(this);
}

void CSplitterBar::on_motion(wxMouseEvent& event) {
    const bool over = bar_rect().Contains(event.GetPosition());
    SetCursor(m_dragging || over ? g_resource_manager.get_cursor(SPLITTER_CURSOR_ID, wxCURSOR_SIZEWE)
                                 : wxCursor(wxCURSOR_ARROW));
    if (!m_dragging) return;
    // GTK has no inverted tracking line: the panes follow the pointer live.
    m_position = splitter_release_position(event.GetPosition().x, GetClientSize().x, m_left_min, m_right_min);
    layout();
}

void CSplitterBar::on_left_up(wxMouseEvent& event) {
    if (!m_dragging) return;
    // The drag ends first, so on_split_moved runs with the capture released and the panes in their
    // final places.
    end_drag();
    m_position = splitter_release_position(event.GetPosition().x, GetClientSize().x, m_left_min, m_right_min);
    layout();
    on_split_moved();
}

void CSplitterBar::end_drag() {
    m_dragging = false;
    end_mouse_capture(this);
}

void CSplitterBar::on_double_click(wxMouseEvent&) {
    m_position = splitter_centre(GetClientSize().x, m_bar_width);
    layout();
}
