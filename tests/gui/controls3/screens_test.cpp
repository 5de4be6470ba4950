// A strip of the bitmap controls as the user sees them, with the popup slider open,
// taken from the screen; kept as a picture when VORBEL_SCREENSHOT_DIR is set.
#include "gui/base/CResourceManager.h"
#include "gui/controls/CBitmapCaption.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CBitmapTextCtrl.h"
#include "gui/controls/CBitmapToggleButton.h"
#include "gui/controls/CSegmentedBitmapCtrl.h"
#include "gui/controls/CValueSliderDlg.h"
#include "gui/controls/drawing_helpers.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "controls3_support.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/panel.h>

#include <cstdlib>

namespace {

// The controls are made as children of the frame and left to it, so the helpers keep no pointers;
// push returns its button only so that a test can change it further.
class Screens : public controls3::ControlFrame {
protected:
    void label(const char* text, int y) {
        auto* caption = new CBitmapCaption;
        caption->set_style(0, RGB(230, 230, 230), 6);
        caption->m_background_color = RGB(48, 52, 58);
        caption->create(0, wxRect(10, y, 110, 26), frame, -13, "", text, wxID_ANY);
    }
    // The 1 by 1 rectangle only sets the position. The size comes from the picture, so
    // size_to_bitmap has to follow load_bitmaps.
    CBitmapPushButton* push(int x, int y, const char* up, const char* down) {
        auto* button = new CBitmapPushButton;
        button->create(frame, wxRect(x, y, 1, 1), wxID_ANY, false);
        button->load_bitmaps(up, down, nullptr, nullptr, true, 0);
        button->size_to_bitmap();
        return button;
    }
    void readout(int x, int y, const wxBitmap* font, int cells, const char* text) {
        auto* r = new CBitmapTextCtrl;
        r->create(BITMAP_TEXT_PARAMS{frame, x, y, wxID_ANY, text, 0, cells, font, 9, 11}, "");
    }
};

// The screen's pixels of a rectangle.
wxImage grab(const wxRect& rect) {
    wxBitmap shot(rect.GetSize(), 24);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    // The bitmap is taken out of the memory DC before it is converted, because a bitmap still
    // selected into a DC should not be read elsewhere.
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

TEST_F(Screens, ControlsStripWithTheSliderOpen) {
    frame->SetBackgroundColour(wxColour(48, 52, 58));
    frame->SetClientSize(640, 330);
    label("Push buttons", 10);
    push(130, 11, "transport_play_up.bmp", "transport_play_down.bmp");
    push(165, 11, "transport_stop_up.bmp", "transport_stop_down.bmp");
    CBitmapPushButton* flat = push(200, 11, "transport_record_up.bmp", nullptr);
    flat->set_bitmaps(632, 0, 0, 0, RGB(255, 0, 255));
    flat->m_flat = 1;
    // The size is taken again because set_bitmaps has replaced the picture that push measured.
    flat->size_to_bitmap();

    label("Toggles", 46);
    auto* on = new CBitmapToggleButton;
    on->create(frame, wxRect(130, 52, 1, 1), wxID_ANY, false);
    on->set_bitmaps(111, 110);
    on->size_to_bitmap();
    on->m_on = 1;
    auto* off = new CBitmapToggleButton;
    off->create(frame, wxRect(165, 52, 1, 1), wxID_ANY, false);
    off->load_bitmaps("transport_red_light_off.bmp", "transport_red_light_on.bmp", true);
    off->size_to_bitmap();

    label("Panel, strip", 82);
    auto* panel = new CBitmapPanel;
    panel->create(frame, wxRect(130, 80, 1, 1), wxID_ANY);
    panel->m_background_id = 276;
    panel->size_to_bitmap();
    const int qx[] = {1, 16, 1, 16}, qy[] = {1, 1, 16, 16};
    // Four regions of 14 by 13 in two rows of two, 15 pixels apart: q = 2 puts picture 279 at (1,
    // 16), the lower left.
    for (int q = 0; q < 4; ++q) panel->add_region(277 + q, 0, qx[q], qy[q], 14, 13);
    panel->select_region(0);
    // The strip attaches to an existing child by its id, so this plain window 540 must be there
    // before attach is called.
    new wxWindow(frame, 540, wxPoint(170, 82), wxSize(10, 10));
    auto* strip = new CSegmentedBitmapCtrl;
    strip->attach(540, frame, 1, 103, {88, 271});

    label("Read-outs", 122);
    wxBitmap led, letters;
    load_bitmap_file(led, "transport_led_font_cyan.bmp", nullptr, nullptr, true);
    readout(130, 130, &led, 9, "1.1.000");
    readout(225, 130, &led, 9, "120 Int");
    letters = *CResourceManager::load_resource_file(135);
    readout(320, 130, &letters, 9, "C MAJOR");
    // The controls are drawn before the press, since from then on the press handler is busy
    // running the slider.
    gui_test::display_caught_up();

    // The slider opens from a press, as a grid cell opens it.
    label("Popup slider", 170);
    auto* owner = new wxPanel(frame, wxID_ANY, wxPoint(430, 170), wxSize(80, 26));
    owner->SetBackgroundColour(wxColour(27, 27, 27));
    SLIDER_POPUP_PARAMS params;
    params.initial_value = 100;
    params.caption = "LEVEL: Track 1: Piano";
    wxImage shot;
    // -1 means the slider has not returned yet; the wait below ends as soon as run has stored its
    // answer here.
    int result = -1;
    // run returns only when the slider has closed, so the script has to be set up before it and
    // acts while it runs: move the pointer, wait for the drawing, take the picture, let go of the
    // button. The picture must come before the release, because the release ends the slider with
    // IDOK.
    owner->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) {
        CValueSliderDlg slider(frame);
        controls3::Script script({
            [&] { gui_test::pointer_to(slider.window()->GetScreenPosition() + wxPoint(30, 70)); },   // the knob follows: 81
            [&] {
                gui_test::display_caught_up();   // drawn where it followed
                // The slider may reach beyond the frame, so the picture covers the smallest
                // rectangle that holds both.
                shot = grab(frame->GetScreenRect().Union(slider.window()->GetScreenRect()));
                gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
            },
        });
        result = slider.run(params);
    });
    move_to(screen(owner, 40, 13));
    // The setting is global and would carry over into other tests. It is put back before the first
    // ASSERT, which could leave the function early, and also when the wait runs out of time.
    const int saved = g_settings_values.tracks_view_display_fader_track_name;
    g_settings_values.tracks_view_display_fader_track_name = 1;   // the caption along the slider
    // Only the press is made here. The matching release is the script's last step, so the button
    // stays down while the slider is open.
    sim.MouseDown();
    gui_test::pump_until([&] { return result != -1; }, 5000);
    g_settings_values.tracks_view_display_fader_track_name = saved;
    EXPECT_EQ(result, IDOK);
    ASSERT_TRUE(shot.IsOk());
    // A variable that is unset or empty writes no file; the checks above run either way.
    if (const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR"); dir && *dir) {
        // The handler is added only when none is registered yet. wxImage takes ownership of it, so
        // it is not deleted here.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        shot.SaveFile(wxString::FromUTF8(std::string(dir) + "/issue-22-controls.png"), wxBITMAP_TYPE_PNG);
    }
}

}  // namespace
