// A user's road through the first song's windows that ended with the mouse held for good:
// the song composed and stopped, a track's piano roll, the style editor on a riff's piano
// roll below, the chord voicings above with a new voicing table named in its box, then
// ONE click on the riff roll's velocity lane. Afterwards nothing holds the mouse, as wx
// and as the display see it: another X client can grab the pointer, and clicks reach the
// windows again.
#include "capture_support.h"

#include "core/base/data_folders.h"
#include "core/document/CUndoManager.h"
#include "core/song/CSong.h"
#include "core/styleeditor/style_editor_rules.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksView.h"
#include "gui/measures/CChordVoicingsView.h"
#include "gui/measures/chord_voicing_forms.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/aui/auibook.h>
#include <wx/choice.h>

#include <cstring>

using namespace capture_test;

namespace {

class CaptureRoad : public SongRoad {
protected:
    // The id of the store's item named so under `parent`'s items (0 when none).
    template <class ITEMS>
    static std::uint32_t named(ITEMS& items, const char* name) {
        for (auto& item : items)
            if (std::strcmp(item.name, name) == 0) return item.id;
        return 0;
    }
};

}  // namespace

TEST_F(CaptureRoad, OneClickOnTheRiffRollsVelocityLaneAfterTheChordVoicingsLeavesNoGrab) {
    // One click on the chord sheet, Ctrl+Shift+M, F7, Stop.
    click(measures()->canvas(), centre(measures()->canvas()));
    key('M', wxMOD_CONTROL | wxMOD_SHIFT);
    const int undo_steps = doc->get_undo_manager()->undo_count();
    key(WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > undo_steps; },
                                     gui_test::scaled_ms(10000)))
        << "F7 composed nothing";
    gui_test::pump_until_idle();
    CBitmapPushButton* stop = transport_button(cmd::STOP);
    ASSERT_NE(stop, nullptr);
    click(stop, centre(stop));
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->song().get_play_state() == 0; }));

    // A click on track 3's Name, Ctrl+P: its piano roll.
    CTracksGrid* grid = tracks()->grid();
    click(grid, cell_centre(grid, 2, TRACK_NAME));
    key('P', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return find_view<CPianoRollView>() != nullptr; })) << "no piano roll";

    // Ctrl+3: the style editor, on Pop 8ths > Guitar > Offbeats > "Eighth Offbeats", Piano Roll tab.
    key('3', wxMOD_CONTROL);
    CSongTreeView* editor = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] {
        editor = find_view<CSongTreeView>();
        return editor && editor->rebuild_count() > 0;
    })) << "no style editor";
    BAND_STYLE* band = nullptr;
    for (BAND_STYLE& b : doc->song().m_isr_song->band_styles)
        if (std::strcmp(b.name, "Pop 8ths") == 0) band = &b;
    ASSERT_NE(band, nullptr);
    MUSICIAN_STYLE* guitar = nullptr;
    for (MUSICIAN_STYLE& m : band->musicians)
        if (std::strcmp(m.name, "Guitar") == 0) guitar = &m;
    ASSERT_NE(guitar, nullptr);
    VORBIN_STYLE* offbeats = nullptr;
    for (VORBIN_STYLE& g : guitar->grooves)
        if (std::strcmp(g.name, "Offbeats") == 0) offbeats = &g;
    ASSERT_NE(offbeats, nullptr);
    const std::uint32_t riff = named(offbeats->riffs, "Eighth Offbeats");
    ASSERT_NE(riff, 0u);
    for (const std::uint32_t node : {band->id, guitar->id, offbeats->id, riff}) click_node(*editor, node);
    click_tab(*editor, RIFF_PAGE_PIANO_ROLL);
    ASSERT_TRUE(gui_test::pump_until([&] { return editor->page() && editor->page()->page() == STYLE_PAGE::RIFF_PIANO_ROLL; }));
    auto* riff_page = dynamic_cast<CEditRiffFormPianoRoll*>(editor->page());
    ASSERT_NE(riff_page, nullptr);
    ASSERT_NE(riff_page->piano_roll(), nullptr);

    // A click on the sheet above, Ctrl+4: the chord voicings.
    click(measures()->canvas(), centre(measures()->canvas()));
    key('4', wxMOD_CONTROL);
    CChordVoicingsView* voicings = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] { return (voicings = find_view<CChordVoicingsView>()) != nullptr; }));
    ASSERT_TRUE(gui_test::show_drawn(voicings->GetFrame()));

    // New Voicing Table, "Audit Table", Enter.
    {
        gui_test::RealDialogs real;
        wxWindow* button = voicings->tables_form()->find_item(ID_NEW_VOICING_TABLE);
        ASSERT_NE(button, nullptr);
        const std::string fault = gui_test::in_modal_dialog([&] { click(button, centre(button)); }, nullptr, [](wxDialog* box) {
            gui_test::type_keys("Audit Table", 20);
            key(WXK_RETURN);
            return gui_test::pump_until([box] { return !box->IsModal(); }) ? "" : "Enter left the box open";
        });
        ASSERT_EQ(fault, "");
    }
    ASSERT_TRUE(gui_test::pump_until([&] {
        return voicings->tables_form()->table_list()->GetStringSelection() == "Audit Table";
    })) << "the table was not made";

    // ONE click on the riff roll's velocity lane below.
    CPianoRollControllers* lane = riff_page->piano_roll()->controllers();
    ASSERT_NE(lane, nullptr);
    // The style editor, coming forward with a change of the song waiting, makes its page
    // anew under the press: the press may reach no window then, but holds no mouse.
    gui_test::click_at(lane, centre(lane));
    gui_test::pump_until_idle();
    EXPECT_EQ(mouse_holder(), "");
    EXPECT_TRUE(gui_test::pointer_grab_free()) << "another client cannot grab the pointer";

    // Clicks reach the windows again: the tracks window comes forward from its tab.
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(g_main_frame->GetNotebook()->FindTab(tracks()->GetFrame(), &tabs, &index));
    const wxRect tab = tabs->GetPage(std::size_t(index)).rect;
    click(tabs, wxPoint(tab.x + tab.width / 3, tab.y + tab.height / 2));
    EXPECT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == tracks(); }))
        << "a click on the tracks window's tab did not bring it forward";
}
