// A note moved in a riff's piano roll with the display's pointer is heard at the next
// compose: the move leaves the riff marked not compiled and the roll says " This riff is
// not compiled "; F7 compiles the riff before the band plays it, and the roll's words go.
#include "core/base/data_folders.h"
#include "core/pianoroll/piano_roll_edit_commands.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"
#include "style_editor_fixture.h"

#include <cstring>

namespace {

// The first song's template, "Normal", with its Pop 8ths band style.
class RiffRollCompile : public StyleEditorFixture {
protected:
    void SetUp() override {
        g_settings_values.composer_replay_after_compose = 0;
        g_piano_roll_tool = PR_TOOL_EDIT;   // a new piano roll starts with the last tool chosen
        doc = gui_test::open_song_file(current_data_root() + "/Templates/Normal.cmt");
        ASSERT_NE(doc, nullptr);
    }
    template <class ITEM, class ITEMS>
    static ITEM* named(ITEMS& items, const char* name) {
        for (ITEM& item : items)
            if (std::strcmp(item.name, name) == 0) return &item;
        return nullptr;
    }
    // Whether the roll's note pane shows the banner's colour at its top left corner.
    static bool banner_shown(CPianoRollEditArea* area, const char* picture) {
        EXPECT_TRUE(gui_test::redrawn(area));
        const wxImage image = gui_test::window_picture(area, picture);
        EXPECT_TRUE(image.IsOk());
        return image.IsOk() && image.GetRed(6, 5) == 0xFF && image.GetGreen(6, 5) == 0xFF && image.GetBlue(6, 5) == 0xD7;
    }
};

}  // namespace

TEST_F(RiffRollCompile, AMovedNoteLeavesTheRiffNotCompiledUntilComposeCompilesIt) {
    BAND_STYLE* band = named<BAND_STYLE>(song().m_isr_song->band_styles, "Pop 8ths");
    ASSERT_NE(band, nullptr);
    MUSICIAN_STYLE* bass = named<MUSICIAN_STYLE>(band->musicians, "Bass");
    ASSERT_NE(bass, nullptr);
    VORBIN_STYLE* groove = named<VORBIN_STYLE>(bass->grooves, "Pumping");
    ASSERT_NE(groove, nullptr);
    RIFF* riff = named<RIFF>(groove->riffs, "Root Eighths");
    ASSERT_NE(riff, nullptr);
    ASSERT_NE(riff->flags1 & RIFF_F1_COMPILED, 0) << "the shipped riff comes compiled";
    const std::uint32_t riff_id = riff->id;

    // Ctrl+3, Pop 8ths > Bass > Pumping > Root Eighths, the Piano Roll tab.
    open_with_ctrl_3();
    ASSERT_FALSE(HasFatalFailure());
    for (std::uint32_t node : {band->id, bass->id, groove->id, riff_id}) {
        click_node(node);
        ASSERT_FALSE(HasFatalFailure());
    }
    click_tab(RIFF_PAGE_PIANO_ROLL);
    ASSERT_TRUE(gui_test::pump_until([&] { return shown_page() == STYLE_PAGE::RIFF_PIANO_ROLL; }));
    auto* page = dynamic_cast<CEditRiffFormPianoRoll*>(view->page());
    ASSERT_TRUE(page && page->piano_roll());
    CPianoRollWnd* roll = page->piano_roll();
    CPianoRollEditArea* area = roll->edit_area();
    gui_test::display_caught_up();
    EXPECT_FALSE(banner_shown(area, "riff-roll-compiled"));

    // The first note, the root C2, dragged by its middle up to E2.
    CPianoRollModel& model = roll->model();
    std::size_t moved = 0;
    while (moved < model.m_list->count() && !is_note_on_status((*model.m_list)[std::uint32_t(moved)].status)) ++moved;
    ASSERT_LT(moved, riff->events.count());
    const EVENT32 before = riff->events[moved];
    ASSERT_EQ(before.data1, 36);
    const RECT r = piano_roll_note_rect(model, &(*model.m_list)[std::uint32_t(moved)], false);
    const wxPoint from((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const wxPoint to(from.x, from.y + model.y_of(40) - model.y_of(36));
    ASSERT_TRUE(gui_test::drag(area, from, {from + (to - from) / 2, to})) << "the press reached no window";
    ASSERT_TRUE(gui_test::pump_until([&] { return riff->events[moved].data1 == 40; })) << "the move did not reach the riff";
    EXPECT_EQ(riff->flags1 & RIFF_F1_COMPILED, 0) << "the moved note keeps its old compiled meaning";
    EXPECT_TRUE(banner_shown(area, "riff-roll-not-compiled")) << "the roll does not say the riff is not compiled";
    gui_test::keep_window_shot(wxGetTopLevelParent(area), "issue-111-riff-not-compiled");

    // F7: the riff is compiled before it is played, the moved note now the chord's third.
    const int steps = doc->get_undo_manager()->undo_count();
    gui_test::key(WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > steps; }, 20000))
        << "F7 composed nothing";
    wxGetApp().stop_playback();
    EXPECT_NE(riff->flags1 & RIFF_F1_COMPILED, 0);
    EXPECT_EQ(riff->events[moved].data1, 40);
    EXPECT_TRUE(riff->events[moved].ctype != before.ctype || riff->events[moved].cval != before.cval ||
                riff->events[moved].noff != before.noff || riff->events[moved].octoff != before.octoff)
        << "the note kept the compiled meaning of the root";
    page = dynamic_cast<CEditRiffFormPianoRoll*>(view->page());
    ASSERT_TRUE(page && page->piano_roll());
    EXPECT_FALSE(banner_shown(page->piano_roll()->edit_area(), "riff-roll-compiled-by-f7"));
}
