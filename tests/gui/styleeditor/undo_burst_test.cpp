// Undo and redo typed to the main window while the style editor shows a page, the keys
// coming faster than the program takes them in (as on a busy machine): each acts after
// the one before has ended, in the order typed, and nothing reads the style records that
// an undo or redo replaced: the page, the tool bar, the title and the tree show the
// records as they are.
#include "style_editor_fixture.h"

#include <wx/eventfilter.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace {

// Keys pressed and let go on the display's keyboard (xdotool's names), one after
// another, all of them before the program takes in the first.
void type_at_once(const std::string& keys) {
    ASSERT_EQ(std::system(("xdotool key --delay 0 " + keys).c_str()), 0);
}

// While it lives, the first Undo command the program takes in has the keys typed at
// once just before it runs: they come while the program is busy with the undo.
class KeysDuringTheFirstUndo : public wxEventFilter {
public:
    explicit KeysDuringTheFirstUndo(std::string keys) : m_keys(std::move(keys)) { wxEvtHandler::AddFilter(this); }
    ~KeysDuringTheFirstUndo() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (!m_keys.empty() && event.GetEventType() == wxEVT_MENU && event.GetId() == menu_id(cmd::EDIT_UNDO))
            type_at_once(std::exchange(m_keys, std::string()));
        return Event_Skip;
    }

private:
    std::string m_keys;
};

class StyleEditorUndoBurst : public StyleEditor {
protected:
    int undo_count() { return doc->get_undo_manager()->undo_count(); }
    int redo_count() { return doc->get_undo_manager()->redo_count(); }
    std::size_t band_count() { return song().m_isr_song->band_styles.count(); }

    // The tree takes the keys with a click on the selected node's picture (a click on
    // its label would begin renaming it).
    void give_the_tree_the_keys() {
        const wxTreeItemId item = tree()->GetSelection();
        ASSERT_TRUE(item.IsOk());
        tree()->EnsureVisible(item);
        gui_test::display_caught_up();
        wxRect label;
        ASSERT_TRUE(tree()->GetBoundingRect(item, label, true));
        click_at(tree(), wxPoint(label.x - 8, label.y + label.height / 2));
        ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == tree(); }));
    }
    // Two undo steps that each replace the song's whole band style array: the second
    // band style cut, then pasted on the song node.
    void cut_and_paste_a_band_style() {
        const int undos = undo_count();
        click_node(band(1).id);
        gui_test::key('x', wxMOD_CONTROL);
        ASSERT_TRUE(gui_test::pump_until([&] { return band_count() == 1; }));
        click_node(song().m_song_id);
        gui_test::key('v', wxMOD_CONTROL);
        ASSERT_TRUE(gui_test::pump_until([&] { return band_count() == 2; }));
        ASSERT_EQ(undo_count(), undos + 2);
    }
    void keys_taken_in() {
        gui_test::display_caught_up();
        gui_test::pump_until_idle();
    }
    // The page, title and tool bar show the tree's selection as the song holds it now.
    void expect_shown_as_selected() {
        STYLE_ITEM_PATH selected{};
        ASSERT_TRUE(view->get_current_path(selected));
        ASSERT_NE(view->page(), nullptr);
        const STYLE_ITEM_PATH shown = view->page()->path();
        EXPECT_EQ(shown.level, selected.level);
        EXPECT_EQ(shown.lpband_style, selected.lpband_style);
        EXPECT_EQ(shown.lpmusician, selected.lpmusician);
        EXPECT_EQ(shown.lpvorbin_style, selected.lpvorbin_style);
        EXPECT_EQ(shown.lpriff, selected.lpriff);
        EXPECT_EQ(title(), view->frame_title());
        const bool in_band = selected.lpband_style != nullptr;
        EXPECT_EQ(button_on(STB_PARENT), in_band);
        EXPECT_EQ(button_on(STB_GO_TO_MEASURE), in_band && song().is_band_style_used(selected.lpband_style));
        const wxTreeItemId node = tree()->GetSelection();
        ASSERT_TRUE(node.IsOk());
        EXPECT_EQ(view->find_item_by_id(view->selected_id()), node);
    }
};

// Ctrl+Z then Ctrl+Y, typed before the program took in the first: the paste is undone,
// then done again.
TEST_F(StyleEditorUndoBurst, KeysTypedFasterThanTheProgramTakesThemInActInTheOrderTyped) {
    open_with_ctrl_3();
    cut_and_paste_a_band_style();
    const int undos = undo_count();
    give_the_tree_the_keys();
    type_at_once("ctrl+z ctrl+y");
    keys_taken_in();
    EXPECT_EQ(undo_count(), undos);
    EXPECT_EQ(redo_count(), 0);
    EXPECT_EQ(band_count(), 2u);
}

// Ctrl+Z typed, and Ctrl+Z, Ctrl+Y, Ctrl+Z coming while the program shows the first
// undo, on each kind of page: both steps undone, the cut done again and undone again.
TEST_F(StyleEditorUndoBurst, UndoUndoRedoUndoWhileTheFirstUndoIsShownOnEveryPage) {
    song().m_band_style_list.append_band_style(0, band(0).id);   // Go to Measure has a place
    open_with_ctrl_3();
    // Grooves and riffs get new ids as band styles come in: each node is found in its turn.
    const struct {
        const char* name;
        std::function<std::uint32_t()> id;
        int tab;   // -1: the page the node shows
        STYLE_PAGE page;
    } pages[] = {
        {"band style", [&] { return band(0).id; }, BAND_STYLE_PAGE_MAIN, STYLE_PAGE::BAND_STYLE_MAIN},
        {"mixer", [&] { return band(0).id; }, BAND_STYLE_PAGE_MIX, STYLE_PAGE::BAND_STYLE_MIX},
        {"musician", [&] { return musician(0, 1).id; }, MUSICIAN_PAGE_MAIN, STYLE_PAGE::MUSICIAN_MAIN},
        {"grooves", [&] { return musician(0, 1).id; }, MUSICIAN_PAGE_GROOVES, STYLE_PAGE::MUSICIAN_GROOVES},
        {"groove", [&] { return musician(0, 1).grooves[1].id; }, -1, STYLE_PAGE::VORBIN},
        {"riff", [&] { return musician(0, 2).transitions[0].riffs[1].id; }, RIFF_PAGE_MAIN, STYLE_PAGE::RIFF_MAIN},
        {"piano roll", [&] { return musician(0, 2).grooves[0].riffs[0].id; }, RIFF_PAGE_PIANO_ROLL,
         STYLE_PAGE::RIFF_PIANO_ROLL},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        cut_and_paste_a_band_style();
        const int undos = undo_count();
        const std::uint32_t id = p.id();
        click_node(id);
        if (p.tab >= 0 && shown_page() != p.page) click_tab(p.tab);
        ASSERT_EQ(shown_page(), p.page);
        give_the_tree_the_keys();
        {
            KeysDuringTheFirstUndo more("ctrl+z ctrl+y ctrl+z");
            type_at_once("ctrl+z");
            keys_taken_in();
        }
        EXPECT_EQ(undo_count(), undos - 2);
        EXPECT_EQ(redo_count(), 2);
        EXPECT_EQ(band_count(), 2u);
        // A groove or riff is no record with the paste's ids any more: the song node then.
        EXPECT_EQ(view->selected_id(), view->find_item_by_id(id).IsOk() ? id : song().m_song_id);
        expect_shown_as_selected();
    }
}

}  // namespace
