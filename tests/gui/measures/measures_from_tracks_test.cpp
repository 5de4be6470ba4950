// The measures window reached the user's way: a new song composed by F7 in its tracks
// window, then Ctrl+2. What the window shows is read back from the display's picture:
// the staff lines, the chords and the hash marks of each mode in their colour.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "core/measures/CMeasurePainter.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "transport/first_song.h"
#include "core/song/CSong.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

namespace {

using K = MEASURE_ITEM_KINDS;

bool is(const wxImage& image, int x, int y, COLORREF c) {
    return image.GetRed(x, y) == (c & 0xFF) && image.GetGreen(x, y) == ((c >> 8) & 0xFF) &&
           image.GetBlue(x, y) == ((c >> 16) & 0xFF);
}

// Runs of the colour from (x, y) for `count` pixels in steps of (dx, dy).
int runs(const wxImage& image, int x, int y, int dx, int dy, int count, COLORREF c) {
    int found = 0;
    bool inside = false;
    for (int k = 0; k < count; ++k, x += dx, y += dy) {
        const bool hit = is(image, x, y, c);
        found += hit && !inside;
        inside = hit;
    }
    return found;
}

void key(wxWindow* focus, int code, int modifiers = wxMOD_NONE) {
    focus->SetFocus();
    gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000);
    gui_test::key(code, modifiers);
}

}  // namespace

TEST(MeasuresFromTracks, CtrlTwoOnAComposedSongShowsStaffChordsAndEachHashMode) {
    CMainApp& app = wxGetApp();
    const SETTINGS_VALUES saved = g_settings_values;
    g_settings_values.composer_replay_after_compose = 0;
    CVorbelDoc* doc = open_normal_song();
    ASSERT_NE(doc, nullptr);
    auto* tracks = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(tracks, nullptr);
    CSong& song = doc->song();

    key(tracks->grid(), WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([doc] { return doc->get_undo_manager()->undo_count() == 1; }, 20000));
    key(tracks->grid(), '2', wxMOD_CONTROL);
    CMeasuresView* view = nullptr;
    gui_test::pump_until([&] {
        for (wxView* v : doc->GetViewsVector())
            if (auto* m = dynamic_cast<CMeasuresView*>(v)) view = m;
        return view != nullptr;
    }, 2000);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app.doc_manager()->GetCurrentView(), view);
    gui_test::resize(wxGetTopLevelParent(view->GetFrame()), wxSize(900, 600));
    CMeasuresCanvas* canvas = view->canvas();
    CMeasureLayout& layout = canvas->layout();
    ASSERT_GE(layout.m_cells.count, 2);

    song.m_hash_mark_type = 4;   // quarters
    wxImage image = gui_test::window_picture(canvas, "measures-sheet");
    ASSERT_TRUE(image.IsOk());
    // Measure 2: no chord cursor, no selection.
    CMeasureCell& cell = layout.m_cells[1];
    const MEASURE_CELL_ITEM* staff = CMeasurePainter::find_item(cell, K::STAFF);
    const MEASURE_CELL_ITEM* chords = CMeasurePainter::find_item(layout.m_cells[0], K::CHORDS);
    const MEASURE_CELL_ITEM* hash = CMeasurePainter::find_item(cell, K::TICK_MARKS);
    ASSERT_NE(staff, nullptr);
    ASSERT_NE(chords, nullptr);
    ASSERT_NE(hash, nullptr);
    const COLORREF ink = g_settings_values.measure_staff_color;
    const COLORREF tick = g_settings_values.measure_tick_mark_color;
    const int middle = (staff->rect.left + staff->rect.right) / 2;
    EXPECT_EQ(runs(image, middle, staff->rect.top, 0, 1, staff->rect.bottom + 1 - staff->rect.top, ink), 5) << "five staff lines";

    // The first measure's chord is written in its chords item: pixels other than the background.
    ASSERT_NE(layout.m_cells[0].m_chord, nullptr);
    int written = 0;
    for (int y = chords->rect.top; y < chords->rect.bottom; ++y)
        for (int x = chords->rect.left; x < chords->rect.right; ++x)
            written += !is(image, x, y, g_settings_values.measures_view_background_color) &&
                       !is(image, x, y, g_settings_values.measure_chord_cursor_background_color);
    EXPECT_GT(written, 20);

    const RECT in = CMeasurePainter::inner_rect(*hash);
    const int row = in.top + 3;   // crosses the long and the short marks
    struct Mode {
        std::uint32_t type;
        int marks;
    };
    for (const Mode mode : {Mode{4, 4}, Mode{0, 8}, Mode{2, 12}, Mode{5, 0}}) {
        SCOPED_TRACE(mode.type);
        song.m_hash_mark_type = mode.type;
        image = gui_test::window_picture(canvas, "measures-sheet");
        EXPECT_EQ(runs(image, in.left, row, 1, 0, in.right + 2 - in.left, tick), mode.marks);
    }
    // H steps the mode from the keyboard: 3 is followed by none, none by quarters, and
    // quarters by 8ths again.
    song.m_hash_mark_type = 3;
    key(canvas, 'H');
    EXPECT_EQ(song.m_hash_mark_type, 5u);
    image = gui_test::window_picture(canvas, "measures-sheet");
    EXPECT_EQ(runs(image, in.left, row, 1, 0, in.right + 2 - in.left, tick), 0);
    key(canvas, 'H');
    EXPECT_EQ(song.m_hash_mark_type, 4u);
    image = gui_test::window_picture(canvas, "measures-sheet");
    EXPECT_EQ(runs(image, in.left, row, 1, 0, in.right + 2 - in.left, tick), 4);
    key(canvas, 'H');
    EXPECT_EQ(song.m_hash_mark_type, 0u);

    song.stop_if_playing();
    doc->Modify(false);
    app.doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
    g_settings_values = saved;
}
