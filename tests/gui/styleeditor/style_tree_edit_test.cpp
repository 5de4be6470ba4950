// The style tree's editing as a user does it: nodes dragged with the mouse (Control
// copies), renamed with F2, copied and pasted from their menus, several grooves deleted
// from the check list, mute and solo cleared, a riff exported, Alt+click, Shift+F10 and
// the expand keys. Each change is undone again through Edit > Undo.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CChecklistDlg.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CShadedButton.h"
#include "core/document/CUndoManager.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/riff_export_command.h"
#include "core/fileio/style_files.h"
#include "gui/styles/CCompilerSetupDlg.h"
#include "common/test_support.h"
#include "compose/band_song.h"
#include "core/model/event32.h"
#include "gui/document/CLoadGroovesDlg.h"
#include "style_editor_fixture.h"
#include "gui/styleeditor/CSelectMusicianTypeDlg.h"
#include "gui/styleeditor/CStyleTreeEditing.h"
#include "gui/styleeditor/style_tree_menus.h"

#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

class StyleTreeEdit : public StyleEditor {
protected:
    // Ctrl+V on the groove selected adds one riff to it; typed again only when the first
    // reached no window (nothing pasted in the wait).
    template <class GROOVE>
    ::testing::AssertionResult ctrl_v_pastes_one_riff_into(const GROOVE& groove) {
        const std::size_t riffs = groove.riffs.count();
        gui_test::act_until([&] { key('v', wxMOD_CONTROL); }, [&] { return groove.riffs.count() > riffs; },
                            2000, 2);
        if (groove.riffs.count() == riffs + 1) return ::testing::AssertionSuccess();
        wxWindow* focus = wxWindow::FindFocus();
        return ::testing::AssertionFailure()
               << groove.riffs.count() << " riffs after Ctrl+V, " << riffs << " before, with the keys in "
               << (focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("no window"))
               << (tree()->GetEditControl() ? ", the tree renaming a node" : "");
    }
    void SetUp() override {
        StyleEditor::SetUp();
        ASSERT_EQ(song().add_riffs(&groove(0, 0), 1), 0);   // three riffs in the first groove
        name_riffs_by_place(song());   // orders read as names
        for (BAND_STYLE& b : song().m_isr_song->band_styles)
            for (MUSICIAN_STYLE& m : b.musicians) m.track_id = 0;
        global_copy_buffer().clear();
        open_with_ctrl_3();
        before = snapshot();
    }

    VORBIN_STYLE& groove(int m, int g) { return musician(0, m).grooves[std::size_t(g)]; }
    template <class Array>
    static std::string names(const Array& a) { return style_item_names(a); }
    std::string snapshot() { return style_store_snapshot(song()); }
    // Every node of the tree names a record of its own.
    bool tree_ids_unique() {
        std::set<std::uint32_t> ids;
        bool unique = true;
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
            unique = ids.insert(style_node_id(*tree(), item)).second && unique;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree()->GetFirstChild(item, cookie); c.IsOk(); c = tree()->GetNextChild(item, cookie))
                walk(c);
        };
        walk(tree()->GetRootItem());
        return unique;
    }
    // Edit > Undo as the main window's menu sends it; the store is back as it was.
    void undo_and_expect_restored() {
        EXPECT_TRUE(tree_ids_unique());
        wxCommandEvent undo(wxEVT_MENU, menu_id(cmd::EDIT_UNDO));
        g_main_frame->ProcessWindowEvent(undo);
        gui_test::pump_until_idle();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(tree_ids_unique());
    }
    // The node's point, in the tree's client coordinates.
    wxPoint node_point(std::uint32_t id) {
        const wxRect r = node_rect(id);
        return r.GetPosition() + wxPoint(std::min(r.width / 2, 12), r.height / 2);
    }
    // The node's right-click menu; the command `choose` is chosen from it (0: none).
    gui_test::SHOWN_MENU node_menu(std::uint32_t id, int choose = 0) {
        const wxPoint at = node_point(id);
        return gui_test::use_popup(tree(), [&] { click_at(tree(), at, wxMOUSE_BTN_RIGHT); },
                                   choose ? menu_id(choose) : 0);
    }
    // A press on `from`, the pointer moved in `steps` over `over` (if any) to `to`, and a
    // release there, with Control held for the release when `copy`.
    void drag(std::uint32_t from, std::uint32_t to, bool copy, std::uint32_t over = 0,
              const std::function<void()>& while_dragging = {}, int steps = 8) {
        const wxPoint a = node_point(from);
        const wxPoint b = node_point(to);
        const wxPoint via = over ? node_point(over) : b;
        std::vector<wxPoint> path;
        // A few small moves on the node itself start the drag.
        for (int x = 2; x <= 8; x += 2) path.push_back(a + wxPoint(x, 0));
        for (int step = 1; step <= steps; ++step) path.push_back(a + (via - a) * step / steps);
        if (over)
            for (int step = 1; step <= 4; ++step) path.push_back(via + (b - via) * step / 4);
        EXPECT_TRUE(gui_test::drag(tree(), a, path, copy ? wxMOD_CONTROL : wxMOD_NONE, while_dragging))
            << "the press reached no window";
    }
    // The riff holds one uncompiled note on channel 0 (as riffs keep them).
    static void one_note(RIFF& riff, std::uint8_t number) {
        riff.events.clear();
        ASSERT_EQ(riff.events.append(2, 1), 0);
        riff.events[0] = band::note(0, number, 60);
        make_end_of_track(riff.events[1], 480);
    }
    void key(int code, int modifiers = wxMOD_NONE) {
        tree()->SetFocus();
        gui_test::pump_until([&] { return wxWindow::FindFocus() == tree(); });
        gui_test::key(code, modifiers);
    }

    std::string before;
};

TEST_F(StyleTreeEdit, RiffsDraggedMoveOrWithControlCopyAndEachDropIsUndone) {
    const int undo_items = song().m_undo_manager->undo_count();
    // The first of three riffs dropped on the third lands between the second and the third.
    drag(groove(0, 0).riffs[0].id, groove(0, 0).riffs[2].id, false);
    EXPECT_EQ(names(groove(0, 0).riffs), "B,A,C");
    EXPECT_EQ(view->selected_id(), groove(0, 0).riffs[1].id);
    EXPECT_TRUE(doc->IsModified());
    undo_and_expect_restored();

    // With Control held at the release, a copy before the target in another groove.
    const std::uint32_t b = groove(0, 0).riffs[1].id;
    drag(b, groove(1, 0).riffs[0].id, true);
    EXPECT_EQ(names(groove(0, 0).riffs), "A,B,C");
    EXPECT_EQ(names(groove(1, 0).riffs), "B,A,B");
    EXPECT_EQ(view->selected_id(), groove(1, 0).riffs[0].id);
    undo_and_expect_restored();

    // Onto its next sibling: nothing but a beep.
    drag(groove(0, 0).riffs[0].id, groove(0, 0).riffs[1].id, false);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(song().m_undo_manager->undo_count(), undo_items);
}

// Ctrl+Z typed while a riff is dragged, the button still down: the undo rebuilds the tree
// under the drag, and the drop lands on the riff the pointer chose before it.
TEST_F(StyleTreeEdit, AnUndoTypedWhileDraggingLeavesTheDropOnTheRiffChosen) {
    drag(groove(0, 0).riffs[0].id, groove(0, 0).riffs[2].id, false);
    ASSERT_EQ(names(groove(0, 0).riffs), "B,A,C");
    const std::uint32_t b = groove(0, 0).riffs[0].id, c = groove(0, 0).riffs[2].id;
    const int rebuilds = view->rebuild_count();
    drag(c, b, false, 0, [&] {
        gui_test::key('z', wxMOD_CONTROL);
        EXPECT_TRUE(gui_test::pump_until([&] { return view->rebuild_count() > rebuilds; }));
    });
    // Undone to A,B,C, then C dropped on B: before it.
    EXPECT_EQ(names(groove(0, 0).riffs), "A,C,B");
    EXPECT_TRUE(tree_ids_unique());
}

TEST_F(StyleTreeEdit, OnlyAcceptableNodesLightUpAndTheSongNodeDoesNotDrag) {
    // A riff passing its groove on the way up to the musician: the groove stays lit and
    // takes the riff (last among its riffs).
    const std::uint32_t riff = groove(0, 0).riffs[0].id;
    std::uint32_t lit = 0;
    drag(riff, musician(0, 0).id, false, 0, [&] {
        lit = style_node_id(*tree(), view->editing()->drop_item());
        gui_test::keep_window_shot(view->GetFrame(), "issue-59-drag");
    });
    EXPECT_EQ(lit, groove(0, 0).id) << "the musician under the pointer is not lit";
    EXPECT_EQ(names(groove(0, 0).riffs), "B,C,A");
    undo_and_expect_restored();

    // In one jump onto a musician: nothing acceptable was ever under the pointer.
    drag(groove(0, 1).riffs[0].id, musician(0, 1).id, false, 0, {}, 1);
    EXPECT_EQ(snapshot(), before);

    // Escape ends the drag: the release drops nothing.
    bool dragging = true;
    drag(groove(0, 0).riffs[0].id, groove(0, 0).riffs[2].id, false, 0, [&] {
        gui_test::key(WXK_ESCAPE);
        dragging = view->editing()->dragging();
    });
    EXPECT_FALSE(dragging);
    EXPECT_FALSE(tree()->HasCapture());
    EXPECT_EQ(snapshot(), before);

    // The song node.
    dragging = true;
    drag(song().m_song_id, band(1).id, false, 0, [&] { dragging = view->editing()->dragging(); });
    EXPECT_FALSE(dragging);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StyleTreeEdit, F2RenamesInPlaceToTheFieldsLengthWithTheClipboardOff) {
    const std::uint32_t riff = groove(0, 0).riffs[0].id;
    click_node(riff);
    key(WXK_F2);
    ASSERT_TRUE(gui_test::pump_until([&] { return view->editing()->editing_label(); }));
    view->toolbar()->update_buttons();
    EXPECT_FALSE(button_on(STB_COPY));
    EXPECT_FALSE(button_on(STB_CUT));
    EXPECT_FALSE(gui_test::menu_bar_item(menu_id(cmd::EDIT_COPY)).enabled);
    EXPECT_FALSE(gui_test::menu_bar_item(menu_id(cmd::EDIT_PASTE)).enabled);
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    gui_test::type_keys(std::string(40, 'r'), 5);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([&] { return !view->editing()->editing_label(); }));
    EXPECT_TRUE(gui_test::pump_until([&] { return tree()->GetEditControl() == nullptr; })) << "the editor closed";
    EXPECT_EQ(std::string(groove(0, 0).riffs[0].name), std::string(32, 'r'));
    EXPECT_TRUE(gui_test::pump_until([&] {
        return tree()->GetItemText(view->find_item_by_id(riff)).utf8_string() == std::string(32, 'r');
    })) << tree()->GetItemText(view->find_item_by_id(riff)).utf8_string();
    EXPECT_TRUE(doc->IsModified());

    // Copy and Cut are on for an item, off for the song node.
    view->toolbar()->update_buttons();
    EXPECT_TRUE(button_on(STB_COPY));
    EXPECT_TRUE(gui_test::menu_bar_item(menu_id(cmd::EDIT_COPY)).enabled);
    click_node(song().m_song_id);
    view->toolbar()->update_buttons();
    EXPECT_FALSE(button_on(STB_COPY));
    EXPECT_FALSE(button_on(STB_CUT));
}

// A second click on the chosen node opens its name's edit a moment later; Ctrl+1 typed
// at once takes the user to the tracks window, which keeps the keys: no edit opens behind
// it to bring the style editor back.
TEST_F(StyleTreeEdit, ANameEditDueAfterTheUserLeftOpensNone) {
    const std::uint32_t riff = groove(0, 0).riffs[0].id;
    CTracksView* tracks = find_view<CTracksView>();
    ASSERT_NE(tracks, nullptr);
    bool left_first = false;
    // The edit may open before Ctrl+1 arrives on a busy machine: that try proves nothing.
    for (int attempt = 0; attempt < 5 && !left_first; ++attempt) {
        view->GetFrame()->Raise();
        click_node(riff);
        gui_test::pump_events(800);   // past the double click's time
        click_at(tree(), node_point(riff));
        gui_test::key('1', wxMOD_CONTROL);
        left_first = wxGetApp().get_active_view() == tracks && !tree()->GetEditControl();
        if (tree()->GetEditControl()) gui_test::key(WXK_ESCAPE);
        gui_test::pump_until([&] { return !tree()->GetEditControl(); });
    }
    ASSERT_TRUE(left_first) << "Ctrl+1 never came before the edit";
    gui_test::pump_events(1500);
    EXPECT_EQ(wxGetApp().get_active_view(), tracks) << "the style editor came back in front";
    EXPECT_EQ(tree()->GetEditControl(), nullptr) << "a name edit opened behind the tracks window";
}

TEST_F(StyleTreeEdit, ABandStyleCopiedAndPastedOnTheSongIsABandStyleOfItsOwn) {
    musician(0, 0).track_id = 5;
    before = snapshot();
    const gui_test::SHOWN_MENU on_song = node_menu(song().m_song_id);
    ASSERT_NE(on_song.find(menu_id(cmd::EDIT_PASTE)), nullptr);
    EXPECT_FALSE(on_song.find(menu_id(cmd::EDIT_PASTE))->enabled);   // nothing in the clipboard

    node_menu(band(0).id, cmd::EDIT_COPY);
    EXPECT_EQ(global_copy_buffer().m_content_type, CCopyBuffer::CONTENT_BAND_STYLE);
    const gui_test::SHOWN_MENU shown = node_menu(song().m_song_id, cmd::EDIT_PASTE);
    ASSERT_NE(shown.find(menu_id(cmd::EDIT_PASTE)), nullptr);
    EXPECT_EQ(shown.find(menu_id(cmd::EDIT_PASTE))->label, "Paste Band Style");
    gui_test::pump_until_idle();
    ASSERT_EQ(song().m_isr_song->band_styles.count(), 3u);
    const BAND_STYLE& pasted = band(2);
    EXPECT_STREQ(pasted.name, "Band 1");
    EXPECT_NE(std::memcmp(&pasted.guid, &band(0).guid, sizeof(GUID)), 0);
    EXPECT_EQ(pasted.musicians[0].track_id, 0u);
    EXPECT_EQ(view->selected_id(), pasted.id);
    undo_and_expect_restored();
}

TEST_F(StyleTreeEdit, ASoloedRiffPastedWithCtrlVComesUnsoloed) {
    groove(0, 0).riffs[0].flags2 = RIFF_F2_SOLO;
    before = snapshot();
    click_node(groove(0, 0).riffs[0].id);
    key('c', wxMOD_CONTROL);
    click_node(groove(1, 0).id);
    ASSERT_TRUE(ctrl_v_pastes_one_riff_into(groove(1, 0)));
    EXPECT_EQ(groove(1, 0).riffs[2].flags2 & RIFF_F2_SOLO, 0);
    EXPECT_EQ(groove(0, 0).riffs[0].flags2, RIFF_F2_SOLO);
    EXPECT_EQ(view->selected_id(), groove(1, 0).riffs[2].id);
    undo_and_expect_restored();
}

// Ins and Del run what the node's menu offers with those keys, one undo step each; the
// menu item is enabled on the node the key acts on.
TEST_F(StyleTreeEdit, InsAndDelRunTheMenusNewAndDeleteOneUndoStepEach) {
    // Undo brings whole records back: each step looks its items up again.
    auto m = [&]() -> MUSICIAN_STYLE& { return musician(0, 0); };
    auto band_styles = [&] { return song().m_isr_song->band_styles.count(); };
    // A click on the selected node would start renaming it.
    auto select = [&](std::uint32_t id) {
        if (view->selected_id() != id) click_node(id);
    };
    struct CASE {
        const char* what;
        std::function<std::uint32_t()> node;
        int key;
        int menu_command;
        std::function<bool()> done;
    };
    const CASE cases[] = {
        {"riff", [&] { return groove(0, 0).riffs[1].id; }, WXK_DELETE, 32914,
         [&] { return groove(0, 0).riffs.count() == 2; }},
        {"groove", [&] { return groove(0, 1).id; }, WXK_DELETE, 32818, [&] { return m().grooves.count() == 1; }},
        {"transition", [&] { return m().transitions[0].id; }, WXK_DELETE, 33036,
         [&] { return m().transitions.count() == 0; }},
        {"musician", [&] { return musician(0, 1).id; }, WXK_DELETE, 32865,
         [&] { return band(0).musicians.count() == 2; }},
        {"band style", [&] { return band(1).id; }, WXK_DELETE, 32775, [&] { return band_styles() == 1; }},
        {"riff into groove", [&] { return groove(0, 1).id; }, WXK_INSERT, 32821,
         [&] { return groove(0, 1).riffs.count() == 3; }},
        {"riff into transition", [&] { return m().transitions[0].id; }, WXK_INSERT, 33039,
         [&] { return m().transitions[0].riffs.count() == 3; }},
        {"band style", [&] { return style_node_id(*tree(), tree()->GetRootItem()); }, WXK_INSERT, 32944,
         [&] { return band_styles() == 3; }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t id = c.node();
        const gui_test::SHOWN_MENU shown = node_menu(id);
        ASSERT_NE(shown.find(menu_id(c.menu_command)), nullptr);
        EXPECT_TRUE(shown.find(menu_id(c.menu_command))->enabled);
        select(id);
        const int undo_items = song().m_undo_manager->undo_count();
        key(c.key);
        ASSERT_TRUE(gui_test::pump_until(c.done));
        EXPECT_EQ(song().m_undo_manager->undo_count(), undo_items + 1);
        undo_and_expect_restored();
    }

    // On a band style Ins asks for the new musician's type.
    select(band(0).id);
    const int undo_items = song().m_undo_manager->undo_count();
    wxTEST_DIALOG(key(WXK_INSERT), gui_test::Answering<CSelectMusicianTypeDlg>([](CSelectMusicianTypeDlg* d) {
                      d->item<CShadedButton>(IDOK)->click();
                      return d->GetReturnCode();
                  }));
    ASSERT_TRUE(gui_test::pump_until([&] { return band(0).musicians.count() == 4; }));
    EXPECT_EQ(view->selected_id(), band(0).musicians[3].id);
    EXPECT_EQ(song().m_undo_manager->undo_count(), undo_items + 1);
    undo_and_expect_restored();

    // On a musician Ins and Alt+Ins open its grooves and transitions pages, which take
    // the request to load and open their load dialog; cancelled, it changes nothing but
    // leaves its undo item.
    select(m().id);
    std::vector<std::string> titles;
    auto cancel_load = [&titles](CLoadGroovesDlg* d) {
        titles.push_back(d->GetTitle().utf8_string());
        return int(IDCANCEL);
    };
    wxTEST_DIALOG(
        {
            key(WXK_INSERT);
            gui_test::pump_until([&] { return titles.size() == 1; });
        },
        gui_test::Answering<CLoadGroovesDlg>(cancel_load));
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_GROOVES);
    EXPECT_EQ(view->m_add_on_open, 0);
    wxTEST_DIALOG(
        {
            key(WXK_INSERT, wxMOD_ALT);
            gui_test::pump_until([&] { return titles.size() == 2; });
        },
        gui_test::Answering<CLoadGroovesDlg>(cancel_load));
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);
    EXPECT_EQ(view->m_add_on_open, 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"Load Grooves", "Load Transitions"}));
    EXPECT_EQ(song().m_undo_manager->undo_count(), undo_items);   // cancelled with nothing loaded: no step
    EXPECT_EQ(snapshot(), before);

    // The song node has nothing to delete: the key, the tool bar and the Edit menu agree.
    select(style_node_id(*tree(), tree()->GetRootItem()));
    key(WXK_DELETE);
    key('x', wxMOD_CONTROL);
    EXPECT_EQ(song().m_undo_manager->undo_count(), undo_items);
    EXPECT_EQ(snapshot(), before);
    const gui_test::SHOWN_MENU deletes = tool_menu(STB_DELETE, 0);
    ASSERT_NE(deletes.find(menu_id(stcmd::DELETE_CURRENT)), nullptr);
    EXPECT_FALSE(deletes.find(menu_id(stcmd::DELETE_CURRENT))->enabled);
    EXPECT_FALSE(view->toolbar()->button(STB_CUT)->IsThisEnabled());
}

// Cut copies the riff and deletes it in one undo step; the copy pastes elsewhere.
TEST_F(StyleTreeEdit, CtrlXCutsTheRiffAndItPastesElsewhere) {
    const std::uint32_t cut = groove(0, 0).riffs[0].id;
    const gui_test::SHOWN_MENU shown = node_menu(cut);
    ASSERT_NE(shown.find(menu_id(tree_cmd::CUT)), nullptr);
    EXPECT_TRUE(shown.find(menu_id(tree_cmd::CUT))->enabled);
    click_node(cut);
    view->toolbar()->update_buttons();
    EXPECT_TRUE(view->toolbar()->button(STB_CUT)->IsThisEnabled());
    EXPECT_TRUE(view->toolbar()->button(STB_DELETE)->IsThisEnabled());
    const int undo_items = song().m_undo_manager->undo_count();
    key('x', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return groove(0, 0).riffs.count() == 2; }));
    EXPECT_EQ(names(groove(0, 0).riffs), "B,C");
    EXPECT_EQ(global_copy_buffer().m_content_type, std::uint32_t(CCopyBuffer::CONTENT_RIFF));
    EXPECT_EQ(song().m_undo_manager->undo_count(), undo_items + 1);
    undo_and_expect_restored();

    click_node(groove(1, 0).id);
    ASSERT_TRUE(ctrl_v_pastes_one_riff_into(groove(1, 0)));
    EXPECT_EQ(names(groove(1, 0).riffs), "A,B,A");
}

TEST_F(StyleTreeEdit, DeleteGroovesFromTheCheckList) {
    ASSERT_TRUE(song().add_grooves(&musician(0, 0), 2) == 0);
    song().m_isr_song->band_styles[0].musicians[1].grooves.clear();
    view->rebuild(true);
    before = snapshot();
    // A musician without grooves offers nothing to delete.
    const gui_test::SHOWN_MENU empty = node_menu(musician(0, 1).id);
    ASSERT_NE(empty.find(menu_id(32866)), nullptr);
    EXPECT_FALSE(empty.find(menu_id(32866))->enabled);

    // OK with nothing ticked deletes nothing and records nothing.
    const int undo_items = doc->song().m_undo_manager->undo_count();
    std::vector<std::string> listed;
    wxTEST_DIALOG(node_menu(musician(0, 0).id, 32866), gui_test::Answering<CChecklistDlg>([&](CChecklistDlg* d) {
                      listed = d->m_items;
                      EXPECT_EQ(d->m_title, "Delete Grooves");
                      EXPECT_EQ(d->m_message, "Select the grooves to delete");
                      return IDOK;
                  }));
    EXPECT_EQ(listed, (std::vector<std::string>{"Groove 1.1.1", "Groove 1.1.2", "New Groove", "New Groove"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(doc->song().m_undo_manager->undo_count(), undo_items);

    // Three of four ticked.
    wxTEST_DIALOG(node_menu(musician(0, 0).id, 32866), gui_test::Answering<CChecklistDlg>([](CChecklistDlg* d) {
                      d->m_checks = {1, 0, 1, 1};
                      return IDOK;
                  }));
    gui_test::pump_until_idle();
    EXPECT_EQ(names(musician(0, 0).grooves), "Groove 1.1.2");
    EXPECT_EQ(view->selected_id(), musician(0, 0).id);
    undo_and_expect_restored();
}

TEST_F(StyleTreeEdit, DeletingAllRiffsOfAGrooveLeavesItSelectedAndEmpty) {
    wxTEST_DIALOG(node_menu(groove(0, 0).id, 32819), gui_test::Answering<CChecklistDlg>([](CChecklistDlg* d) {
                      EXPECT_EQ(d->m_title, "Delete Groove Riffs");
                      d->m_checks.assign(d->m_items.size(), 1);
                      return IDOK;
                  }));
    gui_test::pump_until_idle();
    EXPECT_EQ(groove(0, 0).riffs.count(), 0u);
    EXPECT_EQ(view->selected_id(), groove(0, 0).id);
    undo_and_expect_restored();
}

TEST_F(StyleTreeEdit, ClearMuteAndSoloOnAGrooveRemembersTheChoice) {
    VORBIN_STYLE& g = groove(0, 0);
    g.flags = VORBIN_MUTED | VORBIN_SOLO;
    g.riffs[0].flags2 = RIFF_F2_MUTED | RIFF_F2_SOLO;
    before = snapshot();
    // A riff has no such command.
    EXPECT_EQ(node_menu(g.riffs[0].id).find(menu_id(33132)), nullptr);

    int preselected = -1;
    wxTEST_DIALOG(node_menu(g.id, 33132), gui_test::Answering<CChooseDlg>([&](CChooseDlg* d) {
                      EXPECT_EQ(d->m_title, "Clear Mute and Solo");
                      EXPECT_GE(d->m_selection, 0);   // the first entry at start, else the last choice
                      d->m_selection = 1;   // mute only
                      return IDOK;
                  }));
    EXPECT_EQ(g.flags, VORBIN_SOLO);
    EXPECT_EQ(g.riffs[0].flags2, RIFF_F2_SOLO);
    undo_and_expect_restored();

    wxTEST_DIALOG(node_menu(g.id, 33132), gui_test::Answering<CChooseDlg>([&](CChooseDlg* d) {
                      preselected = d->m_selection;
                      return IDCANCEL;
                  }));
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StyleTreeEdit, ClearTrackAssignmentAsksNothingAndAssignIsOffForAnUnplacedBandStyle) {
    musician(0, 1).track_id = 7;
    before = snapshot();
    const gui_test::SHOWN_MENU band_menu = node_menu(band(0).id);
    ASSERT_NE(band_menu.find(menu_id(32773)), nullptr);
    EXPECT_FALSE(band_menu.find(menu_id(32773))->enabled) << "no measure uses the band style";

    node_menu(musician(0, 1).id, 32864);
    gui_test::pump_until_idle();
    EXPECT_EQ(musician(0, 1).track_id, 0u);
    undo_and_expect_restored();
}

TEST_F(StyleTreeEdit, ExportRiffWritesTheSelectedRiffOnItsMusiciansChannel) {
    test::TempDir dir;
    musician(0, 1).channel = 5;
    // A note of its own in the riff exported and in its neighbours.
    one_note(groove(1, 0).riffs[0], 60);
    one_note(groove(1, 0).riffs[1], 62);
    one_note(groove(0, 0).riffs[1], 64);
    before = snapshot();
    const std::string file = (dir / "riff.mid").string();
    const FileDialogHook saved_dialog = set_file_dialog_hook([&](const FILE_DIALOG_REQUEST& r, std::string& chosen) {
        EXPECT_TRUE(r.save);
        chosen = file;
        return true;
    });
    const RiffExportSettingsFn saved_settings = set_riff_export_settings_hook([](MIDI_EXPORT_SETTINGS&) { return true; });
    node_menu(groove(1, 0).riffs[1].id, 32915);
    gui_test::pump_until_idle();
    set_file_dialog_hook(saved_dialog);
    set_riff_export_settings_hook(saved_settings);

    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string csv = (dir / "riff.csv").string();
    ASSERT_EQ(std::system(("midicsv '" + file + "' '" + csv + "'").c_str()), 0);
    const std::string listing = test::read_file(csv);
    EXPECT_NE(listing.find("Note_on_c, 5, 62, 100"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(", 60, 100"), std::string::npos);
    EXPECT_EQ(listing.find(", 64, 100"), std::string::npos);
    const std::string mido = "/usr/bin/python3 -c \"import mido,sys; m=mido.MidiFile(sys.argv[1]); "
                             "n=[(e.channel,e.note) for t in m.tracks for e in t if e.type=='note_on' and e.velocity]; "
                             "sys.exit(0 if n==[(5,62)] else 1)\" '" + file + "'";
    EXPECT_EQ(std::system(mido.c_str()), 0) << "mido finds the one note on channel 6";
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StyleTreeEdit, ShiftF10OpensTheMenuOfAScrolledOutNodeAtIt) {
    view->expand_all(true);
    const std::uint32_t last = band(1).musicians[2].transitions[0].riffs[1].id;
    click_node(last);
    const wxTreeItemId item = view->find_item_by_id(last);
    tree()->ScrollTo(tree()->GetRootItem());
    gui_test::display_caught_up();
    ASSERT_FALSE(tree()->IsVisible(item)) << "the tree is tall enough to hide the node";
    const wxPoint pointer = wxGetMousePosition();
    const gui_test::SHOWN_MENU shown = gui_test::use_popup(tree(), [&] { key(WXK_F10, wxMOD_SHIFT); }, 0, [&] {
        gui_test::keep_window_shot(view->GetFrame(), "issue-59-keyboard-menu");
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_NE(shown.find(menu_id(32915)), nullptr) << "the riff's menu";
    EXPECT_TRUE(tree()->IsVisible(item));
    EXPECT_EQ(wxGetMousePosition(), pointer) << "the pointer stays where it was";
}

TEST_F(StyleTreeEdit, CollapseAllKeepsTheBandStylesInViewAndF12ExpandsAgain) {
    view->expand_all(true);
    node_menu(song().m_song_id, 32941);
    gui_test::pump_until_idle();
    const wxTreeItemId root = tree()->GetRootItem();
    EXPECT_TRUE(tree()->IsExpanded(root));
    for (int b = 0; b < 2; ++b) {
        const wxTreeItemId item = view->find_item_by_id(band(b).id);
        EXPECT_TRUE(tree()->IsVisible(item));
        EXPECT_FALSE(tree()->IsExpanded(item));
        EXPECT_EQ(band(b).expanded, 0);
        EXPECT_EQ(musician(b, 0).expanded, 0);
    }
    key(WXK_F12);
    EXPECT_TRUE(tree()->IsExpanded(view->find_item_by_id(musician(1, 2).id)));
    EXPECT_EQ(musician(1, 2).expanded, 1);
    key(WXK_F12, wxMOD_ALT);
    EXPECT_FALSE(tree()->IsExpanded(view->find_item_by_id(band(1).id)));
    EXPECT_TRUE(tree()->IsExpanded(root));
    // F5 rebuilds the tree with the song node selected.
    click_node(band(1).id);
    const int rebuilds = view->rebuild_count();
    key(WXK_F5);
    EXPECT_EQ(view->rebuild_count(), rebuilds + 1);
    EXPECT_EQ(tree()->GetSelection(), tree()->GetRootItem());
}

TEST_F(StyleTreeEdit, AltClickSolosTheRiffAndComposesOnlyItsPattern) {
    // A drummer whose groove has a kick riff and a snare riff, placed on the song.
    ASSERT_EQ(song().add_band_styles(1), 0);
    BAND_STYLE& drums = band(2);
    ASSERT_EQ(song().add_musicians(&drums, 1, MUSICIAN_DRUMMER, -1), 0);
    MUSICIAN_STYLE& drummer = drums.musicians[0];
    ASSERT_EQ(song().add_grooves(&drummer, 2), 0);
    ASSERT_EQ(song().add_riffs(&drummer.grooves[0], 2), 0);
    ASSERT_EQ(song().add_riffs(&drummer.grooves[1], 1), 0);
    band::load_riff(drummer.grooves[0].riffs[0], {band::note(0, 36, 30), band::note(240, 36, 30)}, 480, 1);
    band::load_riff(drummer.grooves[0].riffs[1], {band::note(0, 38, 30), band::note(240, 38, 30)}, 480, 1);
    band::load_riff(drummer.grooves[1].riffs[0], {band::note(120, 42, 30)}, 480, 1);
    song().place_band_style(0, &drums, LOAD_BAND_STYLE_OPTIONS{0, 0, 1, 1, 1});
    drummer.grooves[1].flags = VORBIN_SOLO;   // soloed before: the click takes it away
    view->rebuild(true);
    const std::uint32_t riff = drummer.grooves[0].riffs[1].id;
    const std::uint32_t track_id = drummer.track_id;
    ASSERT_NE(song().find_track_by_id(track_id), nullptr);

    // The compose plays the song again once it is written: on ports, not into the box
    // that says there are none.
    gui_test::LoopbackOutputs outputs;
    EXPECT_TRUE(gui_test::click_at(tree(), node_point(riff), wxMOUSE_BTN_LEFT, wxMOD_ALT));
    gui_test::pump_until_idle(5000);
    EXPECT_EQ(view->selected_id(), riff);
    const MUSICIAN_STYLE& m = band(2).musicians[0];
    EXPECT_EQ(m.grooves[0].flags & VORBIN_SOLO, VORBIN_SOLO);
    EXPECT_EQ(m.grooves[1].flags & VORBIN_SOLO, 0);
    EXPECT_EQ(m.grooves[0].riffs[1].flags2 & RIFF_F2_SOLO, RIFF_F2_SOLO);
    EXPECT_EQ(m.grooves[0].riffs[0].flags2 & RIFF_F2_SOLO, 0);
    ASSERT_EQ(song().m_undo_manager->undo_name().rfind("Compose ", 0), 0u) << song().m_undo_manager->undo_name();

    // The drum track holds the snare riff's notes and nothing else.
    const CSongTrack* track = song().find_track_by_id(track_id);
    ASSERT_NE(track, nullptr);
    std::set<int> notes;
    const CEventList& list = track->m_event_list;
    for (std::uint32_t i = 0; i < list.count(); ++i)
        if ((list[i].status & 0xF0) == 0x90 && list[i].data2) notes.insert(list[i].data1);
    EXPECT_EQ(notes, std::set<int>{38});
}

TEST_F(StyleTreeEdit, ToolBarCopyAndPasteActAsTheTreesOwn) {
    const std::uint32_t transition = musician(0, 1).transitions[0].id;
    click_node(transition);
    view->toolbar()->update_buttons();
    ASSERT_TRUE(button_on(STB_COPY));
    CBitmapPushButton* copy = view->toolbar()->button(STB_COPY);
    click_at(copy, wxPoint(copy->GetSize().x / 2, copy->GetSize().y / 2));
    EXPECT_EQ(global_copy_buffer().m_content_type, CCopyBuffer::CONTENT_VORBIN_STYLE);

    click_node(musician(0, 0).id);
    CBitmapPushButton* paste = view->toolbar()->button(STB_PASTE);
    const gui_test::SHOWN_MENU shown = gui_test::use_popup(view->toolbar(), [&] {
        click_at(paste, wxPoint(paste->GetSize().x / 2, paste->GetSize().y / 2));
    }, menu_id(stcmd::PASTE));
    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.find(menu_id(stcmd::PASTE))->enabled);
    EXPECT_FALSE(shown.find(menu_id(stcmd::PASTE_AND_ASSIGN))->enabled) << "no band style in the clipboard";
    gui_test::pump_until_idle();
    EXPECT_EQ(names(musician(0, 0).transitions), "Transition 1.1.1,Transition 1.2.1");
    EXPECT_EQ(view->selected_id(), musician(0, 0).transitions[1].id);
    undo_and_expect_restored();
}

TEST_F(StyleTreeEdit, CompileCancelledChangesNothingAndQuickCompileIsOneUndoStep) {
    RIFF& riff = groove(0, 0).riffs[0];
    one_note(riff, 60);
    const std::vector<EVENT32> source(riff.events.begin(), riff.events.end());
    click_node(riff.id);
    // Compile Riff... cancelled in its setup dialog changes nothing.
    view->toolbar()->update_buttons();
    ASSERT_TRUE(button_on(STB_COMPILE));
    CBitmapPushButton* compile = view->toolbar()->button(STB_COMPILE);
    wxTEST_DIALOG(gui_test::use_popup(view->toolbar(), [&] {
                      click_at(compile, wxPoint(compile->GetSize().x / 2, compile->GetSize().y / 2));
                  }, menu_id(stcmd::COMPILE_RIFF)),
                  gui_test::Answering<CCompilerSetupDlg>([](CCompilerSetupDlg*) { return IDCANCEL; }));
    EXPECT_EQ(riff.flags1 & RIFF_F1_COMPILED, 0);

    gui_test::use_popup(view->toolbar(), [&] {
        click_at(compile, wxPoint(compile->GetSize().x / 2, compile->GetSize().y / 2));
    }, menu_id(stcmd::QUICK_COMPILE_RIFF));
    gui_test::pump_until_idle();
    EXPECT_EQ(riff.flags1 & RIFF_F1_COMPILED, RIFF_F1_COMPILED);
    EXPECT_EQ(song().m_undo_manager->undo_name(), "Quick Compile Riff");
    wxCommandEvent undo(wxEVT_MENU, menu_id(cmd::EDIT_UNDO));
    g_main_frame->ProcessWindowEvent(undo);
    gui_test::pump_until_idle();
    ASSERT_EQ(riff.events.count(), source.size());
    EXPECT_EQ(std::memcmp(riff.events.begin(), source.data(), sizeof(EVENT32) * source.size()), 0);
}

TEST_F(StyleTreeEdit, SaveDrumStyleWritesTheFileTheUserNames) {
    test::TempDir dir;
    set_style_text(band(1).name, "Rock: Live");
    FILE_DIALOG_REQUEST asked;
    const std::string file = (dir / "rock.dsty").string();
    const FileDialogHook saved = set_file_dialog_hook([&](const FILE_DIALOG_REQUEST& r, std::string& chosen) {
        asked = r;
        chosen = file;
        return true;
    });
    node_menu(band(1).id, 32780);
    gui_test::pump_until_idle();
    set_file_dialog_hook(saved);
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.default_extension, "dsty");
    EXPECT_EQ(std::filesystem::path(asked.file_name).filename().string(), "Rock_ Live.dsty");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(g_last_drum_style_folder, dir.path().string() + "/");
}

}  // namespace
