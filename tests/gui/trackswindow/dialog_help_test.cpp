// F1 typed in a dialog opened from somewhere other than a menu of the main window (the
// tracks tool bar, the grid's header menu, a dialog's button) shows the dialog's own
// topic, the one its Help button shows; so does the same dialog opened from the menu.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CEventFilterDlg.h"
#include "gui/document/CQuantizeDlg.h"
#include "gui/document/CTrackTypeDlg.h"
#include "gui/grid/CGridHeader.h"
#include "gui/tracks/CChoosePatchDlg.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksToolBar.h"
#include "gui/tracks/CTracksView.h"
#include "tracks/tracks_support.h"

#include <wx/aui/tabmdi.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <functional>
#include <string>

using namespace tracks_test;

namespace {

constexpr int TRACK_TYPE_BUTTON = 2885, CHOOSE_PATCH_BUTTON = 2886;
constexpr int SAVE_LAYOUT_HELP_ID = 411;

// The topic F1 shows in the dialog that `open` brings up over `below`; -1 when none came up.
int f1_topic_in(const std::function<void()>& open, const wxDialog* below = nullptr) {
    int topic = -1;
    gui_test::in_modal_dialog(open, below, [&](wxDialog* d) {
        topic = gui_test::asked_help_topic(d, true, HELP_BUTTON_ID);
        return std::string();
    });
    return topic;
}

class DialogHelpRoads : public TracksWindow {
protected:
    void SetUp() override {
        TracksWindow::SetUp();
        midi_track(0, 0, 0);
        go_to(0, 0);
    }
    void click_tool(int id) {
        static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
        gui_test::display_caught_up();
        CTracksToolBar* bar = find_tracks_tool_bar(view->GetFrame());
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(gui_test::click_at(bar->button(id), wxPoint(12, 12)));
    }
    gui_test::RealDialogs real;
};

TEST_F(DialogHelpRoads, TheTracksToolBarsDialogsAndTheLayoutPrompt) {
    EXPECT_EQ(f1_topic_in([this] { click_tool(TRACK_TYPE_BUTTON); }), TRACK_TYPE_HELP_ID) << "Track Type, tool bar";
    EXPECT_EQ(f1_topic_in([] {
                  wxCommandEvent e(wxEVT_MENU, menu_id(cmd::EDIT_TRACK_TYPE));
                  g_main_frame->ProcessWindowEvent(e);
              }),
              TRACK_TYPE_HELP_ID)
        << "Track Type, Tracks menu";
    EXPECT_EQ(f1_topic_in([this] { click_tool(CHOOSE_PATCH_BUTTON); }), CHOOSE_PATCH_HELP_ID) << "Choose Patch";
    // The grid header's menu: "Save as new layout..." asks for the name.
    wxWindow* header = grid->header();
    CTracksGrid* owner = grid;   // the menu's
    EXPECT_EQ(f1_topic_in([header, owner] {
                  gui_test::use_popup(owner, [header] {
                      gui_test::click_at(header, wxPoint(10, header->GetClientSize().y / 2), wxMOUSE_BTN_RIGHT);
                  }, LAYOUT_MENU_SAVE);
              }),
              SAVE_LAYOUT_HELP_ID)
        << "Save Layout";
}

TEST_F(DialogHelpRoads, EventFilterOverQuantize) {
    int topic = -1;
    const std::string fault = gui_test::in_modal_dialog(
        [] {
            wxCommandEvent e(wxEVT_MENU, menu_id(cmd::QUANTIZE));
            g_main_frame->ProcessWindowEvent(e);
        },
        nullptr,
        [&](wxDialog* quantize) {
            auto* use = dynamic_cast<wxCheckBox*>(quantize->FindWindow(QU_USE_FILTER_ID));
            wxWindow* edit = quantize->FindWindow(QU_EDIT_FILTER_ID);
            if (!use || !edit) return std::string("no event filter controls");
            if (!use->GetValue()) gui_test::click_at(use, wxPoint(8, use->GetSize().y / 2));
            if (!gui_test::pump_until([&] { return edit->IsEnabled(); })) return std::string("the filter's button stays off");
            topic = f1_topic_in([edit] { gui_test::click_at(edit, wxPoint(edit->GetSize().x / 2, edit->GetSize().y / 2)); },
                                quantize);
            return std::string();
        });
    EXPECT_EQ(fault, "");
    EXPECT_EQ(topic, EVENT_FILTER_HELP_ID);
}

}  // namespace
