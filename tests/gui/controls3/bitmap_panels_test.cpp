// The bitmap panel, the hot-spot panel and the segmented strip under real mouse input:
// what they report, to whom, and what they show.
#include "gui/controls/CBitmapHotSpotPanel.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/CSegmentedBitmapCtrl.h"
#include "controls3_support.h"

#include <wx/panel.h>

namespace {

using controls3::drawn;
using controls3::same_block;
using Entries = std::vector<controls3::MessageLog::ENTRY>;

// The piano roll's lane panel: background 276 and its pressed quarters 277-280.
constexpr int LANE_PANEL = 276;
// Quarters count row by row: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
constexpr int QUARTER_X[4] = {1, 16, 1, 16}, QUARTER_Y[4] = {1, 1, 16, 16};
// The left column covers x 1 to 14 and the right one 16 to 29, which leaves a line between them
// and at both edges of the 31 pixel panel.
constexpr int QUARTER_W = 14, QUARTER_H = 13;
// The message number given to the panels to report with; each of their log entries must carry it
// back.
constexpr std::uint32_t CLICK = 3400;

class Panels : public controls3::ControlFrame {
protected:
    // The centre of quarter q of a 276 panel on the screen.
    wxPoint quarter(wxWindow* panel, int q) {
        // Quarter 3, for example, gives (16 + 7, 16 + 6) = (23, 22).
        return screen(panel, QUARTER_X[q] + QUARTER_W / 2, QUARTER_Y[q] + QUARTER_H / 2);
    }
    // The background must be set before size_to_bitmap(), which grows the panel from 10 x 10 to 31
    // x 30. Reports go to the frame, where the tests attach their MessageLog.
    CBitmapPanel* make_panel() {
        auto* panel = new CBitmapPanel;
        EXPECT_TRUE(panel->create(frame, wxRect(40, 40, 10, 10), 820));
        panel->m_background_id = LANE_PANEL;
        panel->m_notify_window = frame;
        panel->m_notify_message = CLICK;
        panel->size_to_bitmap();
        return panel;
    }
};

// In the entries, wparam is the mouse event and lparam the index of the region, counted in the
// order of adding. Where regions overlap, the first one that is not disabled gets the click.
TEST_F(Panels, DisabledRegionsAreSeenThroughAndTheOtherButtonBlocks) {
    CBitmapPanel* panel = make_panel();
    EXPECT_EQ(panel->GetSize(), wxSize(31, 30));
    // Region 0 lies in front of region 1. Once it is disabled, a click on quarter 0 must be
    // reported for region 1.
    panel->add_region(277, 0, QUARTER_X[0], QUARTER_Y[0], QUARTER_W, QUARTER_H);
    panel->add_region(0, 0, 0, 0, 31, 30);   // the whole panel, behind the quarter
    panel->set_region_state(0, PANEL_REGION_DISABLED);
    panel->set_region_state(5, PANEL_REGION_SELECTED);   // no such region: ignored
    controls3::MessageLog log(frame);

    click_at(quarter(panel, 0));
    // The reports are posted, so the queue has to run empty before the log is read.
    gui_test::pump_until_idle();
    EXPECT_EQ(log.entries, (Entries{{CLICK, PANEL_LEFT_DOWN, 1}, {CLICK, PANEL_LEFT_UP, 1}}));

    // Left clicks while the right button is held post nothing, and the other way round.
    log.entries.clear();
    // The button that went down first owns the mouse until it is released. The left click inside
    // the right one is dropped here, and the right click inside the left one after it.
    press(wxMOUSE_BTN_RIGHT);
    press();
    release();
    release(wxMOUSE_BTN_RIGHT);
    press();
    press(wxMOUSE_BTN_RIGHT);
    release(wxMOUSE_BTN_RIGHT);
    release();
    gui_test::pump_until_idle();
    EXPECT_EQ(log.entries, (Entries{{CLICK, PANEL_RIGHT_DOWN, 1},
                                    {CLICK, PANEL_RIGHT_UP, 1},
                                    {CLICK, PANEL_LEFT_DOWN, 1},
                                    {CLICK, PANEL_LEFT_UP, 1}}));

    // A double click reports as one, and a point in no region posts nothing.
    log.entries.clear();
    // Cuts region 1 to the rows 0 to 14. The centre of quarter 0, (8, 7), is still inside it,
    // while (5, 25) now lies in no region.
    panel->m_regions[1]->rect = RECT{0, 0, 31, 15};
    double_click();
    move_to(screen(panel, 5, 25));
    press();
    release();
    gui_test::pump_until_idle();
    EXPECT_EQ(log.entries, (Entries{{CLICK, PANEL_LEFT_DOWN, 1},
                                    {CLICK, PANEL_LEFT_UP, 1},
                                    {CLICK, PANEL_LEFT_DOUBLE_CLICK, 1},
                                    {CLICK, PANEL_LEFT_UP, 1}}));
}

TEST_F(Panels, MovesOnlyWhenAskedAndTheLooksOfTheStates) {
    CBitmapPanel* panel = make_panel();
    // Selected pictures run 277 to 280 and disabled ones backwards, 280 to 277. Region 3 thus has
    // 280 when selected and 277 when disabled, so the picture shown gives away its state.
    for (int q = 0; q < 4; ++q) panel->add_region(277 + q, 280 - q, QUARTER_X[q], QUARTER_Y[q], QUARTER_W, QUARTER_H);
    controls3::MessageLog log(frame);
    move_to(quarter(panel, 0));
    move_to(quarter(panel, 1));
    gui_test::pump_until_idle();
    EXPECT_TRUE(log.entries.empty());
    panel->m_report_moves = 1;
    move_to(quarter(panel, 2));
    gui_test::pump_until_idle();
    ASSERT_FALSE(log.entries.empty());
    // One pointer move may arrive as several events, so only the last entry is compared.
    EXPECT_EQ(log.entries.back(), (controls3::MessageLog::ENTRY{CLICK, PANEL_MOVE, 2}));

    // Selected regions show their selected picture, disabled ones theirs, normal ones the background.
    panel->set_region_state(3, PANEL_REGION_DISABLED);
    panel->select_region(1);
    // Asking for region 3 still takes the selection away from region 1, although region 3 itself
    // does not change.
    panel->select_region(3);   // a disabled region stays disabled
    EXPECT_EQ(panel->m_regions[1]->state, PANEL_REGION_NORMAL);
    EXPECT_EQ(panel->m_regions[3]->state, PANEL_REGION_DISABLED);
    panel->select_region(0);
    const wxImage shown = drawn(*panel), background = controls3::resource_picture(LANE_PANEL);
    EXPECT_TRUE(same_block(shown, 1, 1, controls3::resource_picture(277), 0, 0, QUARTER_W, QUARTER_H));
    EXPECT_TRUE(same_block(shown, 16, 16, controls3::resource_picture(277), 0, 0, QUARTER_W, QUARTER_H));
    // Quarter 1 is normal again, so its place must show the background's own pixels from the same
    // spot.
    EXPECT_TRUE(same_block(shown, 16, 1, background, 16, 1, QUARTER_W, QUARTER_H));
}

TEST_F(Panels, ResizingSnapsBackToTheBitmap) {
    CBitmapPanel* panel = make_panel();
    // A new size comes back from the toolkit (a size event): each waits for its snap.
    panel->SetSize(120, 90);
    // The result is not used, as the check on the next line reports the size if the wait ran out.
    gui_test::pump_until([&] { return panel->GetSize() == wxSize(31, 30); });
    EXPECT_EQ(panel->GetSize(), wxSize(31, 30));
    EXPECT_EQ(panel->GetPosition(), wxPoint(40, 40));

    auto* holder = new wxPanel(frame, wxID_ANY, wxPoint(100, 150), wxSize(480, 40));
    // attach() finds this child by its id, and the strip ends up at the same position, (5, 5), but
    // with the size of its bitmap.
    new wxWindow(holder, 530, wxPoint(5, 5), wxSize(50, 10));   // the template's placeholder
    auto* strip = new CSegmentedBitmapCtrl;
    // Two steps up from the strip, by way of the holder, is the frame.
    ASSERT_TRUE(strip->attach(530, holder, 2, 102, {88, 271}));
    // Used twice, once for the size after attaching and once after a forced 40 x 40.
    const auto snapped = [&] { return gui_test::pump_until([&] { return strip->GetSize() == wxSize(460, 25); }); };
    EXPECT_TRUE(snapped()) << strip->GetSize().x << "x" << strip->GetSize().y;
    strip->SetSize(40, 40);
    EXPECT_TRUE(snapped()) << strip->GetSize().x << "x" << strip->GetSize().y;
    EXPECT_EQ(strip->GetSize(), wxSize(460, 25));
    EXPECT_EQ(strip->GetPosition(), wxPoint(5, 5));
}

// Spots carry ids of their own, here 10 to 13, and the report names the id and not the index.
// Leaving the panel cancels a press, while sliding onto another spot inside it does not.
TEST_F(Panels, HotSpotReportsThePressedSpotOrNothingWhenDraggedOut) {
    auto* panel = new CBitmapHotSpotPanel;
    ASSERT_TRUE(panel->create(frame, wxRect(60, 60, 31, 30), 821));
    ASSERT_TRUE(panel->set_background_bitmap(LANE_PANEL));
    // A picture that cannot be loaded gives false and leaves the old background in place: its 31 x
    // 30 are read back at the end.
    EXPECT_FALSE(panel->set_background_bitmap(64999));
    for (int q = 0; q < 4; ++q) panel->add_region(10 + q, 0, 277 + q, QUARTER_X[q], QUARTER_Y[q]);
    // No size was passed, so it comes from the picture: 16 + 14 = 30 and 16 + 13 = 29, with right
    // and bottom exclusive.
    EXPECT_EQ(panel->m_hot_spots[3]->rect, (RECT{16, 16, 30, 29}));
    panel->m_notify_message = CLICK;
    controls3::MessageLog log(frame);

    move_to(quarter(panel, 1));
    press();
    EXPECT_EQ(panel->m_hot_spots[1]->is_pressed, 1);
    EXPECT_TRUE(same_block(drawn(*panel), 16, 1, controls3::resource_picture(278), 0, 0, QUARTER_W, QUARTER_H));
    move_to(screen(panel, 80, 15));   // out of the panel: the click is off
    EXPECT_EQ(panel->m_hot_spots[1]->is_pressed, 0);
    // Back on the spot with the mouse button still down: the cancelled press must not come to life
    // again at the release.
    move_to(quarter(panel, 1));
    release();
    gui_test::pump_until_idle();
    EXPECT_TRUE(log.entries.empty());

    move_to(quarter(panel, 0));
    press();
    move_to(quarter(panel, 3));
    release();
    gui_test::pump_until_idle();
    // Pressed on spot 0 and released over spot 3, the panel reports id 10, the spot where the
    // press began.
    EXPECT_EQ(log.entries, (Entries{{CLICK, 0, 10}}));

    // The right button presses nothing.
    log.entries.clear();
    click_at(quarter(panel, 2), wxMOUSE_BTN_RIGHT);
    gui_test::pump_until_idle();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(panel->m_mouse_state, HOT_SPOT_IDLE);

    BITMAP_DESCRIPTION info;
    ASSERT_TRUE(panel->get_background_bitmap_info(info));
    EXPECT_EQ(info.width, 31);
    EXPECT_EQ(info.height, 30);
    // Rows are padded to whole 16-bit words. At 24 bits, 31 pixels need 93 bytes: (744 + 15) / 16
    // = 47 words, so 94 bytes.
    EXPECT_EQ(info.row_bytes, (31 * info.bits_per_pixel + 15) / 16 * 2);
}

TEST_F(Panels, SegmentEdgesBelongToTheLeftSegment) {
    auto* outer = new wxPanel(frame, wxID_ANY, wxPoint(20, 100), wxSize(500, 60));
    auto* inner = new wxPanel(outer, wxID_ANY, wxPoint(10, 10), wxSize(480, 40));
    new wxWindow(inner, 531, wxPoint(5, 5), wxSize(50, 10));
    auto* strip = new CSegmentedBitmapCtrl;
    // The numbers 88 and 271 are the last x of each segment: segment 0 covers 0 to 88 and segment
    // 1 covers 89 to 271.
    ASSERT_TRUE(strip->attach(531, inner, 3, 103, {88, 271}));   // three steps up: the frame
    // The refused call names another bitmap and no edges; the strip must keep what the first call
    // gave it.
    EXPECT_FALSE(strip->attach(531, inner, 1, 102, {}));          // only once
    EXPECT_EQ(strip->m_bitmap_id, 103);
    ASSERT_TRUE(gui_test::pump_until([&] { return strip->GetSize() == wxSize(460, 25); })) << "not sized to its bitmap";
    EXPECT_TRUE(same_block(drawn(*strip), 0, 0, controls3::resource_picture(103), 0, 0, 460, 25));

    controls3::MessageLog log(frame);
    // The clicks give segments 0, 0, 1 and 1. The one at 300 lies past the last edge and posts
    // nothing, so the fifth entry comes from the double click at x 40.
    for (int x : {0, 88, 89, 271, 300}) click_at(screen(strip, x, 12));
    move_to(screen(strip, 40, 12));
    double_click();   // the second click of the pair posts nothing
    EXPECT_EQ(log.entries, (Entries{{WM_BITMAP_SEGMENT_CLICK, 0, 0},
                                    {WM_BITMAP_SEGMENT_CLICK, 0, 0},
                                    {WM_BITMAP_SEGMENT_CLICK, 1, 0},
                                    {WM_BITMAP_SEGMENT_CLICK, 1, 0},
                                    {WM_BITMAP_SEGMENT_CLICK, 0, 0}}));
}

}  // namespace
