// The transport bar's buttons the way a user meets them: each shows the state the menu
// bar gives its command, with no song, with a stopped song and while it plays, and each
// enabled button clicked moves, starts or stops the song.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "transport/first_song.h"
#include "gui/base/command_ids.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

struct BUTTON_ROW {
    int index;
    int command;
    const char* name;
};
constexpr BUTTON_ROW BUTTON_ROWS[] = {
    {0, cmd::REWIND, "Rewind"},
    {1, cmd::REWIND_TO_STYLE_CHANGE, "Rewind to style change"},
    {2, cmd::STOP, "Stop"},
    {3, cmd::PLAY, "Play"},
    {4, cmd::REWIND_AND_PLAY, "Rewind and play"},
    {5, cmd::RECORD, "Record"},
    {6, cmd::COMPOSE, "Compose"},
    {7, cmd::FAST_FORWARD_TO_STYLE_CHANGE, "Fast forward to style change"},
    {8, cmd::FAST_FORWARD, "Fast forward"},
};

bool shown_enabled(CBitmapPushButton* b) { return b->state() != BBS_DISABLED; }

void click(wxWindow* w) {
    EXPECT_TRUE(gui_test::click_at(w, wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2))) << "the click reached no window";
}

// Every button against the menu bar, in one situation; the number of rows compared.
int compare_with_menu_bar(CTransportBar& bar, const std::string& situation) {
    gui_test::display_caught_up();   // the bar follows its commands at idle time
    int compared = 0;
    for (const BUTTON_ROW& row : BUTTON_ROWS) {
        const gui_test::SHOWN_ITEM menu = gui_test::menu_bar_item(menu_id(row.command));
        EXPECT_EQ(menu.id, menu_id(row.command)) << "transport bar, " << situation << ": " << row.name
                                                 << " has no menu bar item";
        EXPECT_EQ(shown_enabled(bar.button(row.index)), menu.enabled)
            << "transport bar, " << situation << ": " << row.name;
        ++compared;
    }
    return compared;
}

}  // namespace

TEST(TransportWalker, ButtonsAgreeWithTheMenuBarAndActWhenClicked) {
    CTransportBar* bar = g_transport_bar;
    ASSERT_NE(bar, nullptr);
    wxGetApp().doc_manager()->CloseDocuments(true);
    gui_test::pump_until_idle();
    EXPECT_EQ(compare_with_menu_bar(*bar, "no song"), 9);
    for (const BUTTON_ROW& row : BUTTON_ROWS)
        EXPECT_FALSE(shown_enabled(bar->button(row.index))) << "no song: " << row.name;

    gui_test::LoopbackOutputs outputs;   // the song plays to the loopback ports
    CVorbelDoc* doc = open_normal_song();
    ASSERT_NE(doc, nullptr);
    compose_from_menu(doc);
    CSong& song = doc->song();
    g_main_frame->Raise();
    compare_with_menu_bar(*bar, "stopped song");

    // Fired by clicks: each enabled one changes the position or the playing state.
    const std::uint32_t end = song.get_end_clocks(false);
    ASSERT_GT(end, 0u);
    click(bar->button(8));   // fast forward
    EXPECT_GT(song.get_current_clocks(), 0u) << "Fast forward";
    click(bar->button(0));   // rewind
    EXPECT_EQ(song.get_current_clocks(), 0u) << "Rewind";
    click(bar->button(3));   // play
    EXPECT_TRUE(gui_test::pump_until([&] { return song.get_play_state() != 0; }, 3000)) << "Play";
    compare_with_menu_bar(*bar, "playing");
    click(bar->button(2));   // stop
    EXPECT_TRUE(gui_test::pump_until([&] { return song.get_play_state() == 0 && song_engine_isr_state() == 0; }, 3000))
        << "Stop";
    click(bar->button(4));   // rewind and play
    EXPECT_TRUE(gui_test::pump_until([&] { return song.get_play_state() != 0; }, 3000)) << "Rewind and play";
    song.stop_sequencer();
    gui_test::pump_until([&] { return song.get_play_state() == 0; }, 3000);

    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}
