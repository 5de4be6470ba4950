/*
 * Draws and runs a push button or check box entirely by itself, with optional flat look, images,
 * cursor and drop-down menu. Mouse, keyboard, focus and activation handlers only change a few
 * state flags and ask for a repaint; is_pressed and m_hover then decide every colour, edge and
 * image in draw. A completed mouse click or space press ends in click, which toggles the check or
 * opens the menu and then sends wxEVT_BUTTON. Hover exists only for flat buttons and must be
 * cancelled whenever the pointer, focus, enabling or window activation is lost. The button also
 * listens to its top-level window and has to detach from it before it dies.
 */
#include "gui/controls/COwnerDrawButton.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "gui/controls/ui_resources.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textwrapper.h>
#include <wx/toplevel.h>

#include <vector>

namespace {

constexpr int IMAGE_INDENT = 3;
constexpr int FOCUS_INSET = 3;

wxColour sys(wxSystemColour c) { return wxSystemSettings::GetColour(c); }

// Lines of a caption broken at word boundaries to fit a width.
class CaptionLines : public wxTextWrapper {
public:
    std::vector<wxString> lines;

protected:
    // wxTextWrapper calls this once for each finished line, so the lines are collected in order,
    // top to bottom.
    void OnOutputLine(const wxString& line) override { lines.push_back(line); }
};

}  // namespace

void draw_3d_rect(wxDC& dc, const wxRect& r, const wxColour& top_left, const wxColour& bottom_right) {
    if (r.width <= 0 || r.height <= 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(top_left));
    // The top and left lines stop one pixel short, leaving both shared corners to the bottom-right
    // colour: at width 10 the top line covers x 0 to 8 and the right line takes x 9.
    dc.DrawRectangle(r.x, r.y, r.width - 1, 1);
    dc.DrawRectangle(r.x, r.y, 1, r.height - 1);
    dc.SetBrush(wxBrush(bottom_right));
    dc.DrawRectangle(r.x + r.width - 1, r.y, 1, r.height);
    dc.DrawRectangle(r.x, r.y + r.height - 1, r.width, 1);
}

COwnerDrawButton::COwnerDrawButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                   const wxSize& size, ButtonType type) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);   // the button paints every pixel itself
    Create(parent, id, pos, size, wxBORDER_NONE);
    SetLabel(label);
    m_check_box = type == CHECK_BOX;
    m_default = type == DEFAULT_PUSH;
    for (int slot : {BK_IN, BK_OUT, BK_FOCUS}) m_colours[slot] = sys(wxSYS_COLOUR_BTNFACE);
    for (int slot : {FG_IN, FG_OUT, FG_FOCUS}) m_colours[slot] = sys(wxSYS_COLOUR_BTNTEXT);
    // Comes after SetLabel, because a default size is filled in from the best size, which measures
    // the caption.
    SetInitialSize(size);

    Bind(wxEVT_PAINT, &COwnerDrawButton::on_paint, this);
    Bind(wxEVT_LEFT_DOWN, &COwnerDrawButton::on_left_down, this);
    Bind(wxEVT_LEFT_DCLICK, &COwnerDrawButton::on_left_down, this);   // a double click is a second click
    Bind(wxEVT_LEFT_UP, &COwnerDrawButton::on_left_up, this);
    Bind(wxEVT_MOTION, &COwnerDrawButton::on_motion, this);
    Bind(wxEVT_ENTER_WINDOW, &COwnerDrawButton::on_motion, this);
    Bind(wxEVT_LEAVE_WINDOW, &COwnerDrawButton::on_leave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &COwnerDrawButton::on_capture_lost, this);
    Bind(wxEVT_SET_FOCUS, &COwnerDrawButton::on_focus, this);
    Bind(wxEVT_KILL_FOCUS, &COwnerDrawButton::on_focus, this);
    Bind(wxEVT_KEY_DOWN, &COwnerDrawButton::on_key_down, this);
    Bind(wxEVT_KEY_UP, &COwnerDrawButton::on_key_up, this);
    Bind(wxEVT_SET_CURSOR, &COwnerDrawButton::on_set_cursor, this);
    // Kept in a member so that the destructor unbinds from the same window that was bound here,
    // even if the button has been moved to another parent.
    m_top_level = wxGetTopLevelParent(this);
    if (m_top_level) {
        m_top_level->Bind(wxEVT_ACTIVATE, &COwnerDrawButton::on_top_level_activate, this);
        m_top_level->Bind(wxEVT_DESTROY, &COwnerDrawButton::on_destroy, this);
    }
}

COwnerDrawButton::~COwnerDrawButton() {
    // A window must not be destroyed while it still holds the mouse capture.
    end_mouse_capture(this);
    if (m_top_level) {
        m_top_level->Unbind(wxEVT_ACTIVATE, &COwnerDrawButton::on_top_level_activate, this);
        m_top_level->Unbind(wxEVT_DESTROY, &COwnerDrawButton::on_destroy, this);
    }
}

// The top-level window goes first when it is destroyed: nothing to unbind afterwards.
void COwnerDrawButton::on_destroy(wxWindowDestroyEvent& event) {
    // Destroy events travel up from child windows too, so only the one for the top-level window
    // itself clears the pointer.
    if (event.GetEventObject() == m_top_level) m_top_level = nullptr;
    event.Skip();
}

// --- set-up ---------------------------------------------------------------------

int COwnerDrawButton::set_bitmaps(unsigned hover_id, COLORREF hover_transparent, unsigned normal_id,
                                  COLORREF normal_transparent) {
    // Returns 0 on success, 1 for a bitmap without area and 2 when no mask could be made. An id
    // that loads nothing also gives 0 and just leaves its slot empty.
    m_hover_image = IMAGE_SLOT{};
    m_normal_image = IMAGE_SLOT{};
    auto load = [](unsigned id, COLORREF key, IMAGE_SLOT& slot) -> int {
        std::unique_ptr<wxBitmap> bitmap = CResourceManager::load_resource_file(id);
        if (!bitmap) return 0;
        if (bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return 1;
        auto* mask = new wxMask(*bitmap, wxColour(GetRValue(key), GetGValue(key), GetBValue(key)));
        if (!mask->GetBitmap().IsOk()) {
            // The bitmap takes ownership of the mask only in SetMask below, so on this path it has
            // to be deleted by hand.
            delete mask;
            return 2;
        }
        bitmap->SetMask(mask);
        slot = IMAGE_SLOT{*bitmap, bitmap->GetWidth(), bitmap->GetHeight()};
        return 0;
    };
    int result = load(hover_id, hover_transparent, m_hover_image);
    // The normal image is loaded only beside a hover image, since current_image shows nothing
    // without one.
    if (result == 0 && m_hover_image.bitmap.IsOk() && normal_id != 0)
        result = load(normal_id, normal_transparent, m_normal_image);
    // A failure of either image drops both, so the button never keeps half a pair.
    if (result != 0) {
        m_hover_image = IMAGE_SLOT{};
        m_normal_image = IMAGE_SLOT{};
    }
    Refresh();
    return result;
}

int COwnerDrawButton::set_flat(bool flat, bool repaint) {
    m_flat = flat;
    refresh_if(repaint);
    return 0;
}

int COwnerDrawButton::set_draw_border(bool on, bool repaint) {
    m_draw_border = on;
    refresh_if(repaint);
    return 0;
}

int COwnerDrawButton::set_flat_focus(bool on, bool repaint) {
    m_flat_focus = on;
    refresh_if(repaint);
    return 0;
}

int COwnerDrawButton::set_cursor(unsigned cursor_id, bool repaint) {
    // The old cursor goes first: with id 0 or a failed load, on_set_cursor finds no valid cursor
    // and leaves the choice to others.
    m_cursor = wxCursor();
    if (cursor_id == 0) return 0;
    m_cursor = load_cursor_resource(cursor_id);
    refresh_if(repaint);
    return m_cursor.IsOk() ? 0 : 1;
}

int COwnerDrawButton::set_menu(int menu_id, wxWindow* owner, bool repaint) {
    m_menu.reset();
    m_menu_owner = nullptr;
    m_menu_shown = false;
    int result = 0;
    if (menu_id != 0) {
        m_menu = load_menu_resource(menu_id);
        // The owner is kept only with a loaded menu. A null owner is allowed: drop_menu then uses
        // the parent.
        if (m_menu) m_menu_owner = owner;
        else result = 1;
    }
    refresh_if(repaint);
    return result;
}

void COwnerDrawButton::set_tooltip_text(const wxString& text, bool activate) {
    m_tooltip = text;
    activate_tooltip(activate);
}

void COwnerDrawButton::activate_tooltip(bool activate) {
    if (m_tooltip.empty()) return;
    if (activate) SetToolTip(m_tooltip);
    else UnsetToolTip();
}

void COwnerDrawButton::set_check(int check, bool repaint) {
    // A push button ignores the call. Setting the check from code sends no event, unlike a click.
    if (!m_check_box) return;
    m_check = check ? 1 : 0;
    refresh_if(repaint);
}

void COwnerDrawButton::set_default(bool on) {
    if (m_default == on) return;
    m_default = on;
    Refresh();
}

bool COwnerDrawButton::is_pressed() const {
    // A held mouse button counts only while the pointer is inside, so dragging out lifts the
    // button and dragging back presses it again.
    const bool held = (m_mouse_down && m_mouse_inside) || m_key_down;
    if (m_check_box) return held || m_check;
    // A push button stays down while its menu is open, as a check box stays down while checked.
    return held || m_menu_shown;
}

// --- behaviour ------------------------------------------------------------------

void COwnerDrawButton::click() {
    if (!IsEnabled()) return;
    if (m_check_box) {
        // Toggled before the event is sent, so the handler receives the new state, 1 or 0, in
        // GetInt.
        m_check = !m_check;
        Refresh();
    } else if (m_menu) {
        // PopupMenu returns when the menu has closed, so the button's own event follows any choice
        // made in the menu.
        drop_menu();
    }
    wxCommandEvent clicked(wxEVT_BUTTON, GetId());
    clicked.SetEventObject(this);
    clicked.SetInt(m_check);
    ProcessWindowEvent(clicked);
}

void COwnerDrawButton::drop_menu() {
    wxWindow* owner = m_menu_owner ? m_menu_owner : GetParent();
    if (!owner) return;
    m_menu_shown = true;
    Refresh();
    // Refresh only queues a repaint; Update carries it out now, so the pressed look is on screen
    // before the menu takes over.
    Update();
    // PopupMenu wants coordinates of the owner, which need not be the parent, so the button's
    // bottom-left corner goes by way of the screen.
    const wxPoint below = owner->ScreenToClient(ClientToScreen(wxPoint(0, GetClientSize().y)));
    owner->PopupMenu(m_menu.get(), below);
    m_menu_shown = false;
    Refresh();
}

bool COwnerDrawButton::Enable(bool enable) {
    // Asked before the button is disabled, because disabling can itself take the focus away.
    const bool had_focus = !enable && FindFocus() == this;
    const bool changed = wxControl::Enable(enable);
    if (!enable) {
        // Focus moves on to the next item, or to the parent when there is none.
        if (had_focus && GetParent() && (!Navigate() || FindFocus() == this || !FindFocus()))
            GetParent()->SetFocus();
        cancel_hover();
    }
    Refresh();
    return changed;
}

void COwnerDrawButton::cancel_hover() {
    if (m_flat && m_hover) {
        m_hover = false;
        Refresh();
    }
}

void COwnerDrawButton::track_hover(const wxPoint& point, bool left_down) {
    if (!m_flat || (left_down && !m_hover)) return;   // a drag from outside never hovers
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    // A button in an inactive window does not light up when the pointer passes over it.
    const bool active = top && top->IsActive();
    if (GetClientRect().Contains(point) && active && IsEnabled()) {
        if (!m_hover) {
            m_hover = true;
            Refresh();
        }
    } else {
        cancel_hover();
    }
}

void COwnerDrawButton::on_motion(wxMouseEvent& event) {
    event.Skip();
    // The capture keeps motion events coming from outside the button, which is how the pressed
    // look can follow the pointer.
    if (m_mouse_down) {
        const bool inside = GetClientRect().Contains(event.GetPosition());
        if (inside != m_mouse_inside) {
            m_mouse_inside = inside;
            Refresh();
        }
    }
    track_hover(event.GetPosition(), event.LeftIsDown());
}

void COwnerDrawButton::on_leave(wxMouseEvent& event) {
    event.Skip();
    // During a press, on_motion settles the hover from the pointer position instead.
    if (!m_mouse_down) cancel_hover();
}

void COwnerDrawButton::on_left_down(wxMouseEvent&) {
    if (!IsEnabled()) return;
    if (AcceptsFocus() && FindFocus() != this) SetFocus();
    m_mouse_down = true;
    m_mouse_inside = true;
    // Without the capture a release outside the button would go to another window and the button
    // would stay pressed.
    start_mouse_capture(this);
    Refresh();
}

void COwnerDrawButton::on_left_up(wxMouseEvent& event) {
    // A release whose press did not start here is no click.
    if (!m_mouse_down) return;
    m_mouse_down = false;
    // The capture is given up and the state cleared before click runs, since a menu or a handler's
    // dialog needs the mouse for itself.
    end_mouse_capture(this);
    const bool inside = GetClientRect().Contains(event.GetPosition());
    m_mouse_inside = false;
    Refresh();
    track_hover(event.GetPosition(), false);
    // Must stay last: the handler may do anything, and nothing here reads the button's state after
    // it.
    if (inside) click();
}

void COwnerDrawButton::on_capture_lost(wxMouseCaptureLostEvent&) {
    // A lost capture abandons the press: the button comes up and no click follows.
    m_mouse_down = false;
    m_mouse_inside = false;
    Refresh();
}

void COwnerDrawButton::on_focus(wxFocusEvent& event) {
    event.Skip();
    if (event.GetEventType() == wxEVT_KILL_FOCUS) {
        // The release of the space bar would go to the window that now has the focus, so the press
        // is dropped without a click.
        m_key_down = false;
        cancel_hover();
    }
    Refresh();
}

void COwnerDrawButton::on_key_down(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    // A held key repeats its key-down events; only the first one changes anything.
    if (!m_key_down) {
        m_key_down = true;
        Refresh();
    }
}

void COwnerDrawButton::on_key_up(wxKeyEvent& event) {
    // A space release counts only after a press seen here, so a key pressed in another window and
    // let go over this one does nothing.
    if (event.GetKeyCode() != WXK_SPACE || !m_key_down) {
        event.Skip();
        return;
    }
    m_key_down = false;
    Refresh();
    click();
}

void COwnerDrawButton::on_set_cursor(wxSetCursorEvent& event) {
    if (m_cursor.IsOk()) event.SetCursor(m_cursor);
    else event.Skip();
}

void COwnerDrawButton::on_top_level_activate(wxActivateEvent& event) {
    event.Skip();
    // A window that loses activation may get no further mouse event for the button, so the hover
    // would otherwise remain.
    if (!event.GetActive()) cancel_hover();
}

// --- drawing --------------------------------------------------------------------

wxSize COwnerDrawButton::content_size() const {
    // The mnemonic marks are removed before measuring, as draw_caption does before drawing, so
    // both work with the same text.
    const wxSize text = GetTextExtent(wxControl::RemoveMnemonics(GetLabel()));
    int width = text.x + 8;   // the edges and a little air
    if (m_hover_image.bitmap.IsOk()) width += m_hover_image.width + IMAGE_INDENT;
    return wxSize(width, text.y + 6);
}

wxSize COwnerDrawButton::DoGetBestSize() const {
    const wxSize content = content_size();
    // A caption of 40 by 15 without an image gives a content of 48 by 21 and a best size of 75 by
    // 25, the width being raised to its minimum.
    return wxSize(std::max(content.x + 8, 75), std::max(content.y + 4, 23));
}

void COwnerDrawButton::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    draw(dc);
}

void COwnerDrawButton::draw(wxDC& dc) {
    const bool pressed = is_pressed();
    const bool focused = FindFocus() == this;
    const wxRect item(wxPoint(0, 0), GetClientSize());
    wxRect work = item;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // A black frame marks the focused or default button. The work area then shrinks by a pixel on
    // each side, so the background and edges drawn next do not cover the frame.
    if (!m_flat && (focused || m_default)) {
        draw_3d_rect(dc, work, *wxBLACK, *wxBLACK);
        work.Deflate(1);
    }
    // Painted before edges, image and caption, all of which lie on top of it.
    draw_background(dc, work);
    if (!pressed) {
        if (!m_flat) draw_3d_edge(dc, work);
        else if (m_hover && m_draw_border) draw_border(dc, work);
    } else {
        if (!m_flat) draw_3d_rect(dc, work, sys(wxSYS_COLOUR_BTNSHADOW), sys(wxSYS_COLOUR_BTNSHADOW));
        else if (m_draw_border) draw_border(dc, work);
    }
    // Starts from the whole button and not the shrunken work area, so the caption does not move
    // when the frame comes or goes. An image, if any, narrows it before the caption is drawn.
    wxRect caption = item;
    if (const IMAGE_SLOT* image = current_image()) draw_image(dc, *image, caption);
    draw_caption(dc, caption);
    if (focused && (!m_flat || m_flat_focus))
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(work).Deflate(FOCUS_INSET));
}

void COwnerDrawButton::draw_3d_edge(wxDC& dc, const wxRect& r) const {
    // Four lines as the classic raised edge: light outside top-left, dark outside bottom-right.
    const int left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
    auto line = [&dc](const wxColour& c, int x0, int y0, int x1, int y1, int x2, int y2) {
        dc.SetPen(wxPen(c));
        // DrawLine leaves out its end point, so the coordinates below run one pixel past the last
        // one wanted.
        dc.DrawLine(x0, y0, x1, y1);
        dc.DrawLine(x1, y1, x2, y2);
    };
    line(sys(wxSYS_COLOUR_BTNHIGHLIGHT), left, bottom - 1, left, top, right, top);
    line(sys(wxSYS_COLOUR_3DLIGHT), left + 1, bottom - 1, left + 1, top + 1, right, top + 1);
    // The dark lines come after the light ones and take over the corners they share, such as the
    // top-right pixel.
    line(sys(wxSYS_COLOUR_3DDKSHADOW), left, bottom - 1, right - 1, bottom - 1, right - 1, top - 1);
    line(sys(wxSYS_COLOUR_BTNSHADOW), left + 1, bottom - 2, right - 2, bottom - 2, right - 2, top);
}

void COwnerDrawButton::draw_background(wxDC& dc, const wxRect& rect) {
    const bool in = m_hover || is_pressed();
    // Pressed or hovered wins over focused, and focused over the plain colour.
    const ColourSlot slot = in ? BK_IN : (FindFocus() == this ? BK_FOCUS : BK_OUT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_colours[slot]));
    dc.DrawRectangle(rect);
}

void COwnerDrawButton::draw_border(wxDC& dc, const wxRect& rect) {
    const wxColour light = sys(wxSYS_COLOUR_BTNHIGHLIGHT), shadow = sys(wxSYS_COLOUR_BTNSHADOW);
    // Swapping the two colours makes the same rectangle look sunken instead of raised.
    if (is_pressed()) draw_3d_rect(dc, rect, shadow, light);
    else draw_3d_rect(dc, rect, light, shadow);
}

const COwnerDrawButton::IMAGE_SLOT* COwnerDrawButton::current_image() const {
    if (!m_hover_image.bitmap.IsOk()) return nullptr;
    // A check box shows its lit image for its state alone, so that hovering over an unchecked box
    // does not make it look checked.
    const bool lit = m_check_box ? is_pressed() : (is_pressed() || m_hover);
    // With just one image loaded, it serves every state.
    if (lit || !m_normal_image.bitmap.IsOk()) return &m_hover_image;
    return &m_normal_image;
}

void COwnerDrawButton::draw_image(wxDC& dc, const IMAGE_SLOT& image, wxRect& caption) const {
    const wxRect item(wxPoint(0, 0), GetClientSize());
    int x = item.x + (item.width - image.width) / 2;
    if (!GetLabel().empty()) {
        x = item.x + IMAGE_INDENT;
        // The caption gives way to the image: one 16 pixels wide covers x 3 to 18, and the caption
        // starts at 19 and is 19 narrower. Without a caption the image is centred.
        caption.x += image.width + IMAGE_INDENT;
        caption.width -= image.width + IMAGE_INDENT;
    }
    int y = item.y + (item.height - image.height) / 2;
    // The contents move a pixel down and right with the press; a check box stays put because it
    // can remain pressed for long.
    if (is_pressed() && !m_check_box) {
        ++x;
        ++y;
    }
    dc.DrawBitmap(image.bitmap, x, y, true);
}

void COwnerDrawButton::draw_caption(wxDC& dc, wxRect rect) const {
    const wxString text = wxControl::RemoveMnemonics(GetLabel());
    if (text.empty()) return;
    const bool pressed = is_pressed();
    // Same shift as the image, so the two move together. The rectangle is a copy, and the caller's
    // stays unchanged.
    if (pressed && !m_check_box) rect.Offset(1, 1);
    dc.SetFont(GetFont());
    CaptionLines wrap;
    // Wrap takes a non-const window for measuring. The width is kept at 1 or more, since a wide
    // image can leave the caption no room at all.
    wrap.Wrap(const_cast<COwnerDrawButton*>(this), text, std::max(1, rect.width));
    int line_height = dc.GetCharHeight();
    int text_width = 0;
    for (const wxString& line : wrap.lines) text_width = std::max(text_width, dc.GetTextExtent(line).x);
    const int text_height = line_height * static_cast<int>(wrap.lines.size());
    // The block of lines is centred as a whole, and draw_lines centres each line within it: in a
    // width of 100 a widest line of 60 puts the block 20 pixels in, and a line of 40 starts 10
    // further on.
    const wxRect text_rect(rect.x + (rect.width - text_width) / 2, rect.y + (rect.height - text_height) / 2,
                           text_width, text_height);
    auto draw_lines = [&](const wxRect& r, const wxColour& c) {
        dc.SetTextForeground(c);
        int y = r.y;
        for (const wxString& line : wrap.lines) {
            dc.DrawText(line, r.x + (r.width - dc.GetTextExtent(line).x) / 2, y);
            y += line_height;
        }
    };
    if (!IsEnabled()) {
        wxRect raised = text_rect;
        raised.Offset(1, 1);
        // The light copy, one pixel down and right, has to come first: the shadow-coloured text
        // over it leaves only a light rim, which gives the engraved look of a disabled button.
        draw_lines(raised, sys(wxSYS_COLOUR_BTNHIGHLIGHT));
        draw_lines(text_rect, sys(wxSYS_COLOUR_BTNSHADOW));
    } else {
        draw_lines(text_rect, m_colours[(m_hover || pressed) ? FG_IN : FG_OUT]);
    }
}
