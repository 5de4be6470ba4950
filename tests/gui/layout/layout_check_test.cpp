// The layout check against small windows whose custom-drawn texts are cut, one of each
// kind, and against the same windows with room for their texts.
#include "gui/controls/CBitmapCaption.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CMultiColumnListBox.h"
#include "gui_test_support.h"
#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include <set>

using namespace layout_test;

namespace {

// Must be wider than the narrow controls and narrower than the wide ones in the fonts in use, or
// one half of the test fails.
const char* const LONG_TEXT = "A rather long text that needs room";

// One control of each custom-drawn kind, `width` pixels wide, one above the other.
wxFrame* controls_of_width(int width) {
    // The 400 extra pixels keep the frame from limiting the controls. The caller must Destroy()
    // the frame, which takes the controls with it.
    auto* frame = new wxFrame(wxTheApp->GetTopWindow(), wxID_ANY, "check", wxPoint(0, 0), wxSize(width + 400, 600));
    auto* tree = new wxTreeCtrl(frame, 1, wxPoint(4, 4), wxSize(width, 60), wxTR_HIDE_ROOT | wxTR_NO_BUTTONS);
    tree->AppendItem(tree->AddRoot(""), LONG_TEXT);
    int y = 70;
    auto* report = new wxListCtrl(frame, 2, wxPoint(4, y), wxSize(width, 60), wxLC_REPORT);
    // The column is 90 pixels in the narrow window and 390 in the wide one; the caption is the
    // long text here, as the only cell is "short".
    report->AppendColumn(LONG_TEXT, wxLIST_FORMAT_LEFT, width - 30);
    report->InsertItem(0, "short");
    y += 66;
    auto* columns = new CMultiColumnListBox(frame, 3, wxPoint(4, y), wxSize(width, 40));
    columns->fill({LONG_TEXT}, -1);
    columns->set_column_width(width - 30);
    y += 46;
    auto* caption = new CBitmapCaption();
    caption->set_style(0, 0, 4);
    caption->create(0, wxRect(4, y, width, 20), frame, -12, "", LONG_TEXT, 4);
    y += 26;
    auto* combo = new CColorComboBox(frame, 5, wxPoint(4, y), wxSize(width, -1), wxCB_READONLY);
    combo->fill({"short", LONG_TEXT}, 0);
    frame->Show();
    gui_test::display_caught_up();
    return frame;
}

}  // namespace

TEST(LayoutCheck, FindsTextCutInsideCustomControls) {
    wxFrame* narrow = controls_of_width(120);
    const auto faults = check_layout(narrow, "narrow");
    std::set<int> ids;
    // A set, because one control may give several faults and only the ids matter.
    for (const LAYOUT_FAULT& f : faults) ids.insert(f.id);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5})) << describe(faults);
    narrow->Destroy();

    wxFrame* wide = controls_of_width(420);
    const auto none = check_layout(wide, "wide");
    EXPECT_TRUE(none.empty()) << describe(none);
    wide->Destroy();
    // Destroy() on a frame defers the deletion to idle time, so events are pumped to let both
    // frames go before the test ends.
    gui_test::pump_until_idle();
}
