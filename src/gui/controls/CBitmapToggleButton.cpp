/*
 * Draws one of four bitmaps chosen from the on state and the hover flag, and flips the state at
 * the press of the left button. Clicks and pointer moves only change m_on and m_hover and ask for
 * a repaint; draw then picks the picture. The off bitmap alone gives the button its size, so it
 * has to be loaded before create is called with fit.
 */
#include "gui/controls/CBitmapToggleButton.h"

#include "gui/base/CResourceManager.h"
#include "gui/controls/drawing_helpers.h"

CBitmapToggleButton::CBitmapToggleButton() {
    Bind(wxEVT_LEFT_DOWN, &CBitmapToggleButton::on_left_down, this);
    // The second press of a quick pair arrives as a double click event; without this binding it
    // would be lost.
    Bind(wxEVT_LEFT_DCLICK, &CBitmapToggleButton::on_left_down, this);
    Bind(wxEVT_MOTION, &CBitmapToggleButton::on_motion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CBitmapToggleButton::on_leave, this);
}

bool CBitmapToggleButton::create(wxWindow* parent, const wxRect& rect, int id, bool fit) {
    if (!create_control(parent, rect, id)) return false;
    if (fit) size_to_bitmap();
    return true;
}

void CBitmapToggleButton::set_bitmaps(unsigned off_id, unsigned on_id, unsigned off_hover_id, unsigned on_hover_id) {
    const unsigned ids[LOOK_COUNT] = {off_id, on_id, off_hover_id, on_hover_id};
    for (int look = 0; look < LOOK_COUNT; ++look) {
        // A zero id or a failed load keeps whatever bitmap the slot already holds.
        if (ids[look] == 0) continue;
        if (auto bitmap = CResourceManager::load_resource_file(ids[look])) m_bitmaps[look] = *bitmap;
    }
    if (GetHandle()) Refresh();
}

bool CBitmapToggleButton::load_bitmaps(const char* off_path, const char* on_path, bool in_bitmap_folder,
                                       std::vector<std::string>* failures) {
    bool all_loaded = true;
    const char* paths[2] = {off_path, on_path};
    for (int look : {OFF, ON}) {
        if (!paths[look]) continue;
        // Emptied first, so a failed load does not leave the previous picture in use.
        m_bitmaps[look] = wxBitmap();
        std::string why;
        if (!load_bitmap_file(m_bitmaps[look], paths[look], nullptr, nullptr, in_bitmap_folder, &why)) {
            all_loaded = false;
            if (failures) failures->push_back(why);
        }
    }
    if (GetHandle()) Refresh();
    return all_loaded;
}

int CBitmapToggleButton::get_width() const { return bitmap_pixel_width(&m_bitmaps[OFF]); }
int CBitmapToggleButton::get_height() const { return bitmap_pixel_height(&m_bitmaps[OFF]); }

void CBitmapToggleButton::size_to_bitmap() {
    if (m_bitmaps[OFF].IsOk()) resize_keeping_corner(get_width(), get_height());
}

void CBitmapToggleButton::draw(wxDC& dc) {
    const bool hovering = m_hover && m_bitmaps[OFF_HOVER].IsOk() && m_bitmaps[ON_HOVER].IsOk();
    // Just the value 1 draws as on, while a click tests for 0. An owner writing m_on should keep
    // to 0 and 1: a 2 would draw as off, and the next click would make it 0.
    const LOOK look = m_on == 1 ? (hovering ? ON_HOVER : ON) : (hovering ? OFF_HOVER : OFF);
    draw_bitmap(dc, &m_bitmaps[look], 0, 0);
}

void CBitmapToggleButton::on_left_down(wxMouseEvent&) {
    if (m_locked) return;
    m_on = m_on == 0 ? 1 : 0;
    Refresh();
    // Paints before the command goes out, so the new look shows even if the handler takes long.
    Update();
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    command.SetInt(m_on);
    ProcessWindowEvent(command);
}

void CBitmapToggleButton::on_motion(wxMouseEvent& event) {
    if (m_locked || !m_bitmaps[OFF_HOVER].IsOk() || !m_bitmaps[ON_HOVER].IsOk()) {
        event.Skip();
        return;
    }
    const int hover = in_client(event.GetPosition()) ? 1 : 0;
    // Motion events come in streams; repainting only on a change avoids needless drawing.
    if (hover == m_hover) return;
    m_hover = hover;
    Refresh();
}

// The hover ends with the pointer's leave, not with a capture the button would hold.
void CBitmapToggleButton::on_leave(wxMouseEvent& event) {
    event.Skip();
    if (!m_hover) return;
    m_hover = 0;
    Refresh();
}
