// The menus of the tracks view, chosen from with the keyboard as a user would: the port
// and channel menus of their cells, and the layouts menu of the header.
#include "gui/app/CMainApp.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/grid/CTrackLayouts.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "tracks_support.h"
#include "gui/grid/CGridHeader.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/track_routing_cells.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/testing.h>

using namespace tracks_test;
using gui_test::WhenReady;

namespace {

class LayoutName : public wxExpectModalBase<CEnterTextDlg> {
public:
    explicit LayoutName(std::string name) : m_name(std::move(name)) {}

protected:
    int OnInvoked(CEnterTextDlg* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Save Layout");
        dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl()->ChangeValue(wxString::FromUTF8(m_name));
        dlg->item<CShadedButton>(IDOK)->click();
        return dlg->GetReturnCode();
    }

private:
    std::string m_name;
};

// Presses Down `downs` times and Enter once the menu is up.
std::function<void()> pick(int downs) {
    return [downs] {
        wxUIActionSimulator sim;
        for (int i = 0; i < downs; ++i) sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    };
}

// A right press on a caption: the layouts, then the three commands.
void right_press_on_header(CTracksGrid* grid) {
    wxMouseEvent e(wxEVT_RIGHT_DOWN);
    e.SetPosition(wxPoint(10, grid->header()->GetClientSize().y / 2));
    e.SetEventObject(grid->header());
    grid->header()->GetEventHandler()->ProcessEvent(e);
    gui_test::menus_closed();
}

}  // namespace

TEST_F(TracksWindow, PortsShowTheOutputTheEngineRoutesThemTo) {
    LoopbackOutputs outputs(2);
    const std::vector<std::string> names = open_output_names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(port_cell_text(5, names), "6:" + names[1]);
    EXPECT_EQ(port_cell_text(0, names), "1:" + names[0]);
    EXPECT_EQ(port_cell_text(5, {}), "No Ports");
    // Ctrl+right click on the Port cell: the outputs, the second chosen.
    CSongTrack& t = midi_track(0, 0, 0);
    WhenReady choose(gui_test::menu_up, pick(2));
    press(0, TRACK_PORT, true, false, false, true);
    EXPECT_EQ(t.m_port, 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(TracksWindow, TheChannelMenuSetsAChannelOrNone) {
    CSongTrack& t = midi_track(0, 0, TRACK_NO_CHANNEL);
    WhenReady choose(gui_test::menu_up, pick(11));   // "No Channel", then "Channel 1" .. "Channel 10"
    press(0, TRACK_CHANNEL, true, false, false, true);
    EXPECT_EQ(t.m_channel, 9);
    gui_test::menus_closed();   // GTK lets go of the closed menu's grab
    WhenReady none(gui_test::menu_up, pick(1));
    press(0, TRACK_CHANNEL, true, false, false, true);
    EXPECT_EQ(t.m_channel, TRACK_NO_CHANNEL);
}

TEST_F(TracksWindow, TheHeadersMenuChoosesAndSavesLayouts) {
    std::vector<std::unique_ptr<CGridLayout>> saved = std::move(g_track_layouts.m_layouts);
    g_track_layouts.remove_all();
    g_track_layouts.append("Small")->m_columns = {{30, TRACK_NUMBER, "Track"}, {40, TRACK_LEVEL, "Level"}};
    auto right_press_on_caption = [&] { right_press_on_header(grid); };
    {
        WhenReady choose(gui_test::menu_up, pick(1));
        right_press_on_caption();
    }
    EXPECT_EQ(song().m_track_layout_name, "Small");
    EXPECT_EQ(grid->column_count(), 2);
    {
        LayoutName name("  Two columns ");
        WhenReady choose(gui_test::menu_up, pick(2));   // "Save as new layout..."
        wxTEST_DIALOG(right_press_on_caption(), name);
    }
    EXPECT_EQ(song().m_track_layout_name, "Two columns");
    ASSERT_EQ(g_track_layouts.get_count(), 2);
    EXPECT_EQ(g_track_layouts.get_at(1)->m_columns.size(), 2u);
    g_track_layouts.m_layouts = std::move(saved);
}

// Memory running out while a window takes its layout or a layout is saved: the user is
// told, the window opens all the same, and the store and the song keep what they had.
TEST_F(TracksWindow, LayoutFailuresAreToldAndLoseNothing) {
    struct Restore {
        std::vector<std::unique_ptr<CGridLayout>> layouts = std::move(g_track_layouts.m_layouts);
        ~Restore() {
            g_track_layouts.m_fail_allocations = false;
            g_track_layouts.m_layouts = std::move(layouts);
        }
    } restore;
    g_track_layouts.remove_all();
    g_track_layouts.append("Small")->m_columns = {{30, TRACK_NUMBER, "Track"}, {40, TRACK_LEVEL, "Level"}};
    {
        WhenReady choose(gui_test::menu_up, pick(1));
        right_press_on_header(grid);
    }
    ASSERT_EQ(song().m_track_layout_name, "Small");
    std::vector<std::string> told;
    auto box = gui_test::Answering<wxMessageDialog>([&](wxMessageDialog* d) {
        told.push_back(d->GetMessage().utf8_string());
        return wxID_OK;
    });

    g_track_layouts.m_fail_allocations = true;
    {
        LayoutName name("Lost");
        WhenReady choose(gui_test::menu_up, pick(2));   // "Save as new layout..."
        wxTEST_DIALOG(right_press_on_header(grid), name, box);
    }
    EXPECT_EQ(told, std::vector<std::string>{"Unable to save layout."});
    EXPECT_EQ(song().m_track_layout_name, "Small");
    ASSERT_EQ(g_track_layouts.get_count(), 1);   // no empty layout left behind
    EXPECT_EQ(g_track_layouts.get_at(0)->m_columns.size(), 2u);
    EXPECT_EQ(grid->column_count(), 2);

    told.clear();
    CVorbelDoc* other = nullptr;
    wxTEST_DIALOG(other = wxGetApp().new_empty_song(), box);
    g_track_layouts.m_fail_allocations = false;
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(told, std::vector<std::string>{"Unable to create track layout."});
    EXPECT_NE(tracks_view(other), nullptr);
    gui_test::settle_song_windows(other);
    other->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(other, true);
    gui_test::pump_until_idle(3000);
}
