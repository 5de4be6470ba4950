// The style editor opened with Ctrl+3 on a song: its tree with the node pictures, pages
// switched by clicks on nodes and header-bar tabs, the title, F1, the splitter, the
// deferred rebuild, the song page and the tool bar.
#include "style_editor_fixture.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "core/fileio/CCopyBuffer.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/window_messages.h"
#include "document/style_store_builder.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/song_files.h"
#include "gui_test_support.h"
#include "style_editor_fixture.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CEditSongForm.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CStyleEditorToolbar.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/band_style_commands.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>

namespace {

// The node pictures are checked after the patch table has been put back, so the tree must have
// picked them while it was being built. That is why the fill flag, the patches and the empty title
// are set before the editor opens.
TEST_F(StyleEditor, CtrlThreeShowsTheTreeWithItsPicturesAndTheSongNodeSelected) {
    // The F picture for a band style with the fill flag; picture 8 for a banjo patch;
    // the M picture for a patch the table does not have.
    band(1).fill_length = 1;
    // The patch table is global to the program. It is put back as soon as the editor has opened,
    // so the later tests do not meet the one-record table made here.
    STYLE_PATCH_TABLE saved_patches = g_style_patch_table;
    g_style_patch_table.allocate();
    // With a count of 1 the musician whose patch is "Nowhere" matches no record and gets the plain
    // musician picture.
    g_style_patch_table.count = 1;
    std::strcpy(g_style_patch_table.records[0].name, "Five String");
    g_style_patch_table.records[0].instrument_type = 11;
    std::strcpy(musician(0, 0).style_patch, "Five String");
    std::strcpy(musician(0, 1).style_patch, "Nowhere");
    // An empty title makes the editor supply one. "Untitled" is expected both as the root's label
    // and in the song itself, so opening the editor writes to the song here.
    song().m_title.clear();
    open_with_ctrl_3();
    g_style_patch_table = saved_patches;

    // The riff the song remembered is not selected: the first build selects the song node.
    EXPECT_EQ(tree()->GetSelection(), tree()->GetRootItem());
    EXPECT_EQ(shown_page(), STYLE_PAGE::SONG);
    EXPECT_EQ(tree()->GetItemText(tree()->GetRootItem()), "Untitled");
    EXPECT_EQ(song().m_title, "Untitled");
    EXPECT_EQ(image_of(band(0).id), STYLE_PICTURE_BAND_STYLE);
    EXPECT_EQ(image_of(band(1).id), STYLE_PICTURE_FILL_BAND_STYLE);
    EXPECT_EQ(image_of(musician(0, 0).id), 8);
    EXPECT_EQ(image_of(musician(0, 1).id), STYLE_PICTURE_MUSICIAN);
    EXPECT_EQ(image_of(musician(0, 0).transitions[0].id), STYLE_PICTURE_TRANSITION);
    // Grooves first, then transitions, each followed by its riffs.
    const wxTreeItemId m = view->find_item_by_id(musician(0, 0).id);
    // The cookie holds the place in the list of children. GetFirstChild sets it and each
    // GetNextChild moves it on, so the calls must share one cookie and one parent and must run in
    // this order.
    wxTreeItemIdValue cookie;
    wxTreeItemId child = tree()->GetFirstChild(m, cookie);
    EXPECT_EQ(tree()->GetItemText(child), "Groove 1.1.1");
    child = tree()->GetNextChild(m, cookie);
    EXPECT_EQ(tree()->GetItemText(child), "Groove 1.1.2");
    EXPECT_EQ(tree()->GetItemText(tree()->GetNextChild(m, cookie)), "Transition 1.1.1");
    // Counted from the inside out: a groove or transition with its 2 riffs is 3 nodes, a musician
    // with 2 grooves and 1 transition is 1 + 9 = 10, a band style with 3 musicians is 31, and the
    // song with 2 band styles is 1 + 62 = 63.
    EXPECT_EQ(view->item_count(), 1 + 2 * (1 + 3 * (1 + 3 * (1 + 2))));
    EXPECT_EQ(title(), song_title() + " - Style Editor (Ctrl+3)");
    // The sash starts at 250 when no other width has been kept. The splitter test below aims its
    // drag from this same number.
    EXPECT_EQ(view->splitter()->GetSashPosition(), 250);
    // The song records that its editor is open: 1 while the window exists, and 0 after it closes,
    // as the splitter test checks.
    EXPECT_EQ(song().m_style_editor_open, 1u);
    tree()->ExpandAll();
    gui_test::keep_window_shot(view->GetFrame(), "issue-57-style-editor");
}

// Follows one chain of page choices, so each step depends on the page that the step before it left
// showing. A step put in between must leave the same page and the same musician selected, or the
// later checks change their meaning.
TEST_F(StyleEditor, NodesAndTabsSwitchPagesAndTheTitle) {
    open_with_ctrl_3();
    click_node(musician(0, 1).id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_GROOVES);
    EXPECT_EQ(title(), song_title() + " - Style Editor (Ctrl+3) - Musician - Grooves");
    click_tab(MUSICIAN_PAGE_CHORDS);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_CHORDS);
    EXPECT_EQ(title(), song_title() + " - Style Editor (Ctrl+3) - Musician - Chords");
    gui_test::keep_window_shot(view->GetFrame(), "issue-57-musician-tabs");
    // A right press switches too; a disabled tab (harmony, of a bass) does nothing.
    click_tab(MUSICIAN_PAGE_TRANSITIONS, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);
    click_tab(MUSICIAN_PAGE_HARMONY);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);
    // Double clicks and releases are no page choices.
    for (int mouse : {PANEL_LEFT_DOUBLE_CLICK, PANEL_LEFT_UP, PANEL_RIGHT_UP, PANEL_MOVE})
        send_window_message(view->GetFrame(), WM_HEADER_BAR_CLICK, mouse, MUSICIAN_PAGE_MAIN);
    // Each of the four messages named the main tab, so a single one taken as a choice would have
    // replaced the transitions page. Waiting for idle gives a delayed switch time to show up.
    gui_test::pump_until_idle();
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);
    // The help context belongs to the page shown, not to the window: 473 for the transitions page
    // here, then 467 for a riff's main page and 463 for the song.
    EXPECT_EQ(gui_test::f1_help_context(view->GetFrame()), 473);

    // The next musician shows the same page; with Control held, its own last page.
    click_node(musician(0, 2).id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);
    // The second musician is moved to its main page so that it differs from the transitions page
    // last used on the first. Without this, the check with Control held would pass even if the key
    // were ignored.
    click_tab(MUSICIAN_PAGE_MAIN);
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_CONTROL);
    // The simulated key press arrives some time after the call. Clicking before the toolkit
    // reports Control as down would be a plain selection, which carries the current page over to
    // the next musician.
    ASSERT_TRUE(gui_test::pump_until([] { return wxGetKeyState(WXK_CONTROL); }));
    click_node(musician(0, 1).id);
    sim.KeyUp(WXK_CONTROL);
    // Control must be seen as released before the next click, or that click would count as one
    // with the key held too.
    gui_test::pump_until([] { return !wxGetKeyState(WXK_CONTROL); });
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);

    click_node(musician(1, 0).transitions[0].riffs[0].id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::RIFF_MAIN);
    EXPECT_EQ(title(), song_title() + " - Style Editor (Ctrl+3) - Transition Riff - Main");
    EXPECT_EQ(gui_test::f1_help_context(view->GetFrame()), 467);
    click_node(song().m_song_id);
    EXPECT_EQ(gui_test::f1_help_context(view->GetFrame()), 463);
}

// F1 as the program takes it from the tree (the application's key filter): the help
// viewer shows the part of the style editor's page about the page shown.
TEST_F(StyleEditor, F1FromTheTreeOpensThePartAboutTheShownPage) {
    open_with_ctrl_3();
    // Hands a made-up key press straight to the application's filter instead of typing it.
    // Event_Processed means that the filter took the key and it goes no further. The result joins
    // the help page and the anchor, as in "styleeditor.htm#song".
    const auto f1_shows = [this] {
        wxKeyEvent f1(wxEVT_KEY_DOWN);
        f1.m_keyCode = WXK_F1;
        // The tree is named as the source of the key, which is how the filter can tell where F1
        // was pressed.
        f1.SetEventObject(tree());
        EXPECT_EQ(wxGetApp().FilterEvent(f1), wxApp::Event_Processed);
        return g_help_system.current_page() + "#" + g_help_system.current_anchor();
    };
    click_node(musician(0, 1).id);
    click_tab(MUSICIAN_PAGE_CHORDS);
    EXPECT_EQ(f1_shows(), "styleeditor.htm#musicianchords");
    // The viewer's window is needed just for the picture, so a null one skips the shot and leaves
    // the test's outcome alone.
    if (wxHtmlWindow* page = g_help_system.html_window())
        gui_test::keep_window_shot(wxGetTopLevelParent(page), "issue-69-style-editor-topic");
    g_help_system.close_all();   // the viewer would take the next click
    gui_test::pump_until_idle();
    click_node(song().m_song_id);
    EXPECT_EQ(f1_shows(), "styleeditor.htm#song");
    g_help_system.close_all();
}

// A page carries over to the next musician if it suits that musician's composer type. Drum fills
// do not suit the bass, so grooves appear instead, and chords do not suit the harmony musician, so
// its harmony page appears. The types are set before the editor opens.
TEST_F(StyleEditor, ADrumFillPageGivesWayToGroovesOnAnInstrumentMusician) {
    musician(0, 0).composer_type = COMPOSER_DRUM_FILL;
    musician(0, 2).composer_type = COMPOSER_HARMONY;
    open_with_ctrl_3();
    click_node(musician(0, 0).id);
    click_tab(MUSICIAN_PAGE_DRUM_FILLS);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_DRUM_FILLS);
    click_node(musician(0, 1).id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_GROOVES);
    click_tab(MUSICIAN_PAGE_CHORDS);
    click_node(musician(0, 2).id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_HARMONY);
}

TEST_F(StyleEditor, TheWheelOverTheSplitterDoesNothingAndADraggedWidthIsKept) {
    open_with_ctrl_3();
    CStyleEditorSplitter* splitter = view->splitter();
    // One wheel notch downwards, a rotation of -120 for a delta of 120, placed at x = 250 where
    // the sash lies. It goes directly to the splitter's handlers, so no pointer has to be moved.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.SetPosition(wxPoint(250, 50));
    wheel.SetEventObject(splitter);
    splitter->ProcessWindowEvent(wheel);
    gui_test::pump_until_idle();
    EXPECT_EQ(splitter->GetSashPosition(), 250);

    // A drag of the sash, then the next window of the run opens at the new width.
    const int sash_y = splitter->GetClientSize().y / 2;
    // The press has to land on the sash itself, so it starts half the sash's thickness to the
    // right of its position at 250, halfway down the window. The drag ends at x = 320.
    ASSERT_TRUE(gui_test::drag(splitter, wxPoint(250 + splitter->GetSashSize() / 2, sash_y), {wxPoint(320, sash_y)}));
    ASSERT_TRUE(gui_test::pump_until([&] { return splitter->GetSashPosition() != 250; }));
    // The width reached is read back rather than taken to be 320, so the checks below ask for the
    // same width again and not for an exact pixel.
    const int dragged = splitter->GetSashPosition();
    view->GetFrame()->Close();
    // A closed frame is destroyed later, from the event loop. The kept width and the open flag are
    // read once the document no longer lists the view, and from then on the old view pointer must
    // not be used.
    gui_test::pump_until([&] { return find_view<CSongTreeView>() == nullptr; });
    EXPECT_EQ(g_settings_values.style_editor_splitter_width, dragged);
    EXPECT_EQ(song().m_style_editor_open, 0u);
    open_with_ctrl_3();
    EXPECT_EQ(view->splitter()->GetSashPosition(), dragged);
}

TEST_F(StyleEditor, BandStylesLoadedElsewhereRebuildTheTreeOnceOnReactivation) {
    open_with_ctrl_3();
    click_node(musician(1, 1).id);
    // The number of builds so far is the baseline. The test asks for no further build while
    // another window is in front, then for exactly one when the editor comes back.
    const int builds = view->rebuild_count();
    // Bringing the tracks window forward makes the editor inactive, which is the condition for
    // putting the rebuild off.
    wxCommandEvent tracks(wxEVT_MENU, menu_id(cmd::VIEW_TRACKS));
    g_main_frame->ProcessWindowEvent(tracks);
    gui_test::pump_until_idle();
    // The five numbers are band styles, musicians, grooves, transitions and riffs. This adds a
    // third band style with one musician that has one groove, so band(2) exists in the song before
    // the tree knows of it.
    ASSERT_TRUE(fill_style_store(song(), {1, 1, 1, 0, 0}));
    // Two hints in a row, either of which could call for a rebuild, must end as a single pending
    // one.
    doc->send_hint(HINT_BAND_STYLES_CHANGED);
    doc->send_hint(HINT_SONG_CHANGED);
    gui_test::pump_until_idle();
    EXPECT_EQ(view->rebuild_count(), builds);
    EXPECT_TRUE(view->refresh_pending());
    EXPECT_FALSE(view->find_item_by_id(band(2).id).IsOk());

    wxCommandEvent editor(wxEVT_MENU, menu_id(cmd::VIEW_STYLE_EDITOR));
    g_main_frame->ProcessWindowEvent(editor);
    ASSERT_TRUE(gui_test::pump_until([&] { return view->rebuild_count() > builds; }));
    // The wait above ends at the first rebuild. Running on until idle lets a second one happen, if
    // there is one, before the exact count is checked.
    gui_test::pump_until_idle();
    EXPECT_EQ(view->rebuild_count(), builds + 1);
    EXPECT_TRUE(view->find_item_by_id(band(2).id).IsOk());
    // The selection is compared by id because a rebuild makes new tree items. The id is what still
    // names the same musician afterwards.
    EXPECT_EQ(view->selected_id(), musician(1, 1).id);
}

TEST_F(StyleEditor, AReopenedEditorSelectsItsOwnNodes) {
    open_with_ctrl_3();
    // The id is copied out because the node is looked up again in a second window, after the first
    // one and its tree are gone.
    const std::uint32_t riff = musician(1, 2).grooves[1].riffs[1].id;
    click_node(riff);
    view->GetFrame()->Close();
    gui_test::pump_until([&] { return find_view<CSongTreeView>() == nullptr; });
    EXPECT_EQ(song().m_style_editor_selection, riff);
    open_with_ctrl_3();
    EXPECT_EQ(tree()->GetSelection(), tree()->GetRootItem());
    // The song remembers the last selection, but a new window does not go there by itself. This
    // message selects a node by its id, and the selection is checked right after it without
    // waiting, so it must take effect during the call.
    send_window_message(view->GetFrame(), WM_STYLE_TREE_SELECT_ID, riff, 0);
    EXPECT_EQ(view->selected_id(), riff);
    EXPECT_EQ(tree()->GetItemText(tree()->GetSelection()), "New Riff");
}

TEST_F(StyleEditor, AnAddedGrooveGoesBeforeTheTransitionsOrFirst) {
    // Appends a third band style beside the two of the fixture. Its musician is therefore
    // musician(2, 0), used below for the case without grooves.
    ASSERT_TRUE(fill_style_store(song(), {1, 1, 0, 2, 0}));   // a musician with transitions only
    open_with_ctrl_3();
    auto children = [&](std::uint32_t id) {
        std::vector<std::string> texts;
        wxTreeItemIdValue cookie;
        const wxTreeItemId parent = view->find_item_by_id(id);
        // The loop ends when the tree returns an item that is not valid, which also covers a node
        // without children: the result is then an empty list.
        for (wxTreeItemId c = tree()->GetFirstChild(parent, cookie); c.IsOk(); c = tree()->GetNextChild(parent, cookie))
            texts.push_back(tree()->GetItemText(c).utf8_string());
        return texts;
    };
    MUSICIAN_STYLE& m = musician(0, 0);
    ASSERT_EQ(song().add_grooves(&m, 1), 0);
    // The groove has to be in the song first, since the tree is given just its id and the parent
    // item. With two grooves present, the new node goes in third place, before the transition.
    ASSERT_TRUE(view->add_tree_node(view->find_item_by_id(m.id), m.grooves.back().id).IsOk());
    EXPECT_EQ(children(m.id), (std::vector<std::string>{"Groove 1.1.1", "Groove 1.1.2", "New Groove", "Transition 1.1.1"}));
    EXPECT_EQ(view->selected_id(), m.grooves.back().id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::VORBIN);

    // With no groove to follow, the new node has to become the first child rather than land after
    // the transitions.
    MUSICIAN_STYLE& bare = musician(2, 0);
    ASSERT_EQ(song().add_grooves(&bare, 1), 0);
    ASSERT_TRUE(view->add_tree_node(view->find_item_by_id(bare.id), bare.grooves.back().id).IsOk());
    EXPECT_EQ(children(bare.id), (std::vector<std::string>{"New Groove", "Transition 1.1.1", "Transition 1.1.2"}));
}

TEST_F(StyleEditor, TheSongPageStoresItsFieldsAtOnce) {
    open_with_ctrl_3();
    // The song node is selected on opening, so the page in view is the song's form. The cast gives
    // null if another page is shown.
    auto* form = dynamic_cast<CEditSongForm*>(view->page());
    ASSERT_NE(form, nullptr);
    // Filling the page at set-up stored nothing and left the song unmodified.
    EXPECT_FALSE(doc->IsModified());
    auto* realign = form->item<CValueEdit>(SONG_FORM_REALIGN_MEASURES_ID);
    // SetValue sends a text event as typing would, which is what makes the form store the number.
    // ChangeValue would set the text silently.
    realign->text_ctrl()->SetValue("4");
    gui_test::pump_until_idle();
    EXPECT_EQ(song().m_isr_song->realign_measures, 4);
    EXPECT_TRUE(doc->IsModified());
    // Clears the mark left by the first field, so that the next check shows whether the threshold
    // alone marks the song as changed.
    doc->Modify(false);

    // The threshold is the program's: 0 stores the edit's minimum and the song stays unmodified.
    form->item<CValueEdit>(SONG_FORM_THRESHOLD_ID)->text_ctrl()->SetValue("0");
    gui_test::pump_until_idle();
    EXPECT_EQ(g_settings_values.styles_delete_unused_styles_threshold, 1);
    EXPECT_FALSE(doc->IsModified());

    // Two unused band styles reach the threshold of 1: saving asks about them ...
    static int prompts = 0;
    // The replacement prompt just counts its calls, in a static variable because the lambda
    // captures nothing. The previous prompt is kept and set again below, as the setting outlives
    // this test.
    const UnusedBandStylesPrompt previous = set_unused_band_styles_prompt([](CSong&, int) { ++prompts; });
    const wxString path = wxString::FromUTF8(std::string(std::getenv("HOME")) + "/unused.cmp");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_EQ(prompts, 1);

    auto* dont_ask = form->item<wxCheckBox>(SONG_FORM_DONT_ASK_ID);
    wxRect r = dont_ask->GetRect();
    // The rectangle is in the form's coordinates, so the click is aimed at the form. Six pixels
    // from the left edge falls on the box rather than on the middle of its label.
    click_at(form, wxPoint(r.x + 6, r.y + r.height / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return song().m_no_style_cleanup_prompt != 0; }));
    EXPECT_TRUE(doc->IsModified());
    // ... and no longer once the box is ticked.
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_EQ(prompts, 1);
    set_unused_band_styles_prompt(previous);
    gui_test::keep_window_shot(view->GetFrame(), "issue-57-song-page");
}

TEST_F(StyleEditor, ToolBarStatesFollowTheSelection) {
    // An empty copy buffer makes the Paste check mean something: the button must be on although
    // nothing has been copied.
    global_copy_buffer().clear();
    open_with_ctrl_3();
    // The song node: what can be carried out already, and the menus of New, Load, Delete
    // and Paste, which stay open to the song whatever their items offer.
    for (int id : {STB_NEW, STB_LOAD, STB_PASTE, STB_DELETE, STB_EXPAND, STB_COMPOSE, STB_REWIND, STB_STOP, STB_PLAY, STB_REWIND_AND_PLAY,
                   STB_FAST_FORWARD})
        EXPECT_TRUE(button_on(id)) << id;
    for (int id : {STB_CUT, STB_COPY, STB_PARENT, STB_PUNCH_LOOP, STB_GO_TO_MEASURE, STB_GO_TO_TRACK, STB_COMPILE})
        EXPECT_FALSE(button_on(id)) << id;
    // The menu text names what is selected. The song node cannot be deleted, so the item is
    // disabled and reads just "Delete".
    EXPECT_EQ(view->toolbar()->menu_state(stcmd::DELETE_CURRENT).text, "Delete");
    EXPECT_FALSE(view->toolbar()->menu_state(stcmd::DELETE_CURRENT).enabled);

    // An unplaced band style: no punch, loop or measure to go to.
    click_node(band(0).id);
    EXPECT_TRUE(button_on(STB_PARENT));
    EXPECT_FALSE(button_on(STB_PUNCH_LOOP));
    EXPECT_FALSE(button_on(STB_GO_TO_MEASURE));
    EXPECT_EQ(view->toolbar()->menu_state(stcmd::DELETE_CURRENT).text, "Delete Current Band Style");

    // Go to parent from a riff climbs one level.
    click_node(musician(0, 1).transitions[0].riffs[0].id);
    view->toolbar()->button(STB_PARENT)->SetFocus();
    wxCommandEvent parent(wxEVT_BUTTON, STB_PARENT);
    view->toolbar()->ProcessWindowEvent(parent);
    EXPECT_EQ(view->selected_id(), musician(0, 1).transitions[0].id);
}

TEST_F(StyleEditor, CollapseGroovesSelectsTheGrooveOfASelectedRiffOnly) {
    open_with_ctrl_3();
    const VORBIN_STYLE& groove = musician(0, 1).grooves[1];
    click_node(groove.riffs[0].id);
    // Collapsing would hide the selected riff, so the selection has to move up to its groove. The
    // groove's record follows as well, with its expanded flag going to 0.
    view->toolbar()->run_menu_command(stcmd::COLLAPSE_GROOVES);
    gui_test::pump_until_idle();
    EXPECT_EQ(view->selected_id(), groove.id);
    EXPECT_FALSE(tree()->IsExpanded(view->find_item_by_id(groove.id)));
    EXPECT_EQ(groove.expanded, 0);

    const RIFF& trans_riff = musician(0, 1).transitions[0].riffs[1];
    // Opens the grooves that the first half closed. The riff of a transition stays in view when
    // grooves are collapsed, so its selection must not move.
    tree()->ExpandAll();
    click_node(trans_riff.id);
    view->toolbar()->run_menu_command(stcmd::COLLAPSE_GROOVES);
    gui_test::pump_until_idle();
    EXPECT_EQ(view->selected_id(), trans_riff.id);
}

TEST_F(StyleEditor, GoToMeasureJumpsToOnePlacementAndOffersSeveral) {
    // A measure here is 480 clocks long and numbering starts at 1, so clock 480 * 6 is measure 7
    // and 480 * 9 is measure 10. The first band style has one place and the second has two.
    song().m_band_style_list.append_band_style(480 * 2, band(0).id);
    song().m_band_style_list.append_band_style(480 * 6, band(1).id);
    song().m_band_style_list.append_band_style(480 * 9, band(1).id);
    song().m_band_style_list.fix_end_of_track();
    open_with_ctrl_3();
    click_node(band(0).id);
    ASSERT_TRUE(button_on(STB_GO_TO_MEASURE));
    ASSERT_TRUE(button_on(STB_PUNCH_LOOP));
    CBitmapPushButton* go = view->toolbar()->button(STB_GO_TO_MEASURE);
    click_at(go, wxPoint(go->GetSize().x / 2, go->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return find_view<CMeasuresView>() != nullptr; }));
    EXPECT_EQ(song().get_current_clocks(), 480u * 2);

    // The jump brought the measures window forward, so the editor must be activated again before
    // its tree can be clicked.
    wxCommandEvent editor(wxEVT_MENU, menu_id(cmd::VIEW_STYLE_EDITOR));
    g_main_frame->ProcessWindowEvent(editor);
    gui_test::pump_until_idle();
    click_node(band(1).id);
    // Chooses the command with id 1001, the second of the two offered, which is why the position
    // ends at 480 * 9.
    const gui_test::SHOWN_MENU shown = gui_test::use_popup(view->toolbar(), [&] {
        click_at(go, wxPoint(go->GetSize().x / 2, go->GetSize().y / 2));
    }, 1001);
    ASSERT_TRUE(shown.shown);
    ASSERT_EQ(shown.items.size(), 2u);
    EXPECT_EQ(shown.items[0].label, "Go To Style at Measure 7");
    EXPECT_EQ(shown.items[1].label, "Go To Style at Measure 10");
    ASSERT_TRUE(gui_test::pump_until([&] { return song().get_current_clocks() == 480u * 9; }));
}

TEST_F(StyleEditor, RightClicksOnItemsShowTheirMenusAndTheEmptyAreaNone) {
    open_with_ctrl_3();
    const wxTreeItemId riff = view->find_item_by_id(musician(0, 0).grooves[0].riffs[0].id);
    tree()->EnsureVisible(riff);
    // Scrolling the node into view moves it, so its rectangle is read after the display has
    // settled. An earlier reading could aim the click at another node.
    gui_test::display_caught_up();
    wxRect r;
    ASSERT_TRUE(tree()->GetBoundingRect(riff, r, true));
    const gui_test::SHOWN_MENU shown = gui_test::use_popup(tree(), [&] {
        click_at(tree(), r.GetPosition() + wxPoint(r.width / 2, r.height / 2), wxMOUSE_BTN_RIGHT);
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(view->selected_id(), musician(0, 0).grooves[0].riffs[0].id);
    ASSERT_NE(shown.find(menu_id(32915)), nullptr);
    EXPECT_FALSE(shown.find(menu_id(32915))->enabled);   // export of a riff without events
    EXPECT_FALSE(shown.find(menu_id(32916))->enabled);
    EXPECT_TRUE(shown.find(menu_id(32883))->enabled);    // Refresh

    const gui_test::SHOWN_MENU none = gui_test::use_popup(
        tree(),
        [&] {
            click_at(tree(), wxPoint(tree()->GetClientSize().x - 5, tree()->GetClientSize().y - 5), wxMOUSE_BTN_RIGHT);
        },
        0, {}, 1);
    EXPECT_FALSE(none.shown);
}

TEST_F(StyleEditor, EditCurrentBandStyleAndTrackMusicianOpenItAtTheirItem) {
    // The second band style is placed at the start of the song, so an editor that simply opened at
    // the first one would fail the check.
    song().m_band_style_list.append_band_style(0, band(1).id);
    song().m_band_style_list.fix_end_of_track();
    wxCommandEvent edit(wxEVT_MENU, menu_id(cmd::EDIT_CURRENT_BAND_STYLE));
    g_main_frame->ProcessWindowEvent(edit);
    // The window may not exist yet, so each try looks for the view again and stores it. The test
    // then goes on with the view that met the condition.
    ASSERT_TRUE(gui_test::pump_until([&] {
        view = find_view<CSongTreeView>();
        return view && view->selected_id() == band(1).id;
    }, 3000));
    EXPECT_EQ(shown_page(), STYLE_PAGE::BAND_STYLE_MAIN);
    // The editor is closed so that the tool bar button has to open a new one. With the old window
    // still there, the band style would already be selected.
    view->GetFrame()->Close();
    gui_test::pump_until([&] { return find_view<CSongTreeView>() == nullptr; });

    // The measures tool bar's Edit Band Style button.
    wxCommandEvent measures(wxEVT_MENU, menu_id(cmd::VIEW_MEASURES));
    g_main_frame->ProcessWindowEvent(measures);
    CMeasuresView* sheet = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] { return (sheet = find_view<CMeasuresView>()) != nullptr; }));
    gui_test::display_caught_up();
    CBitmapPushButton* button = sheet->toolbar()->button(CMeasuresToolBar::EDIT_BAND_STYLE_ID);
    ASSERT_NE(button, nullptr);
    sheet->toolbar()->update_buttons();
    ASSERT_TRUE(button->IsThisEnabled());
    click_at(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] {
        view = find_view<CSongTreeView>();
        return view && view->selected_id() == band(1).id;
    }, 3000));
}

TEST_F(StyleEditor, NewBandStyleOpensItInTheStyleEditor) {
    wxCommandEvent measures(wxEVT_MENU, menu_id(cmd::VIEW_MEASURES));
    g_main_frame->ProcessWindowEvent(measures);
    ASSERT_TRUE(gui_test::pump_until([&] { return find_view<CMeasuresView>() != nullptr; }));
    gui_test::display_caught_up();
    wxCommandEvent add(wxEVT_MENU, menu_id(cmd::NEW_BAND_STYLE));
    // The command runs a modal dialog and returns once the answer has closed it. The OK accepts
    // what the dialog offers, and the third band style is in the song by the next line.
    wxTEST_DIALOG(g_main_frame->ProcessWindowEvent(add),
                  gui_test::Answering<CEnterNumberDlg>([](CEnterNumberDlg*) { return IDOK; }));
    ASSERT_EQ(song().m_isr_song->band_style_count(), 3);
    const std::uint32_t added = band(2).id;
    ASSERT_TRUE(gui_test::pump_until([&] {
        view = find_view<CSongTreeView>();
        return view && view->selected_id() == added;
    }, 3000));
}

// Down through the tree and Up back to its top, the nodes scrolling by under the window's
// edge: each key moves the selection at once, and the toolkit never meets a node out of
// view (its assertion fails the test).
TEST_F(StyleEditor, ArrowingThroughTwoHundredNodesKeepsUp) {
    open_with_ctrl_3();
    tree()->ExpandAll();
    tree()->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == tree(); });
    // The root is selected at the start, so there is one step fewer than there are nodes. With the
    // 63 nodes of the fixture's song that is min(200, 62) = 62 steps.
    const int steps = std::min(200, view->item_count() - 1);
    // Down has to come first: the same number of Up steps then leads back to the root, where a
    // further key would move nothing.
    for (const int key : {WXK_DOWN, WXK_UP}) {
        SCOPED_TRACE(key == WXK_DOWN ? "Down" : "Up");
        wxUIActionSimulator sim;
        int moved = 0;
        for (int i = 0; i < steps; ++i) {
            const std::uint32_t before = view->selected_id();
            sim.Char(key);
            // A key that moves nothing within two seconds ends the pass, so a stuck tree does not
            // cost that wait for every remaining step. The count then tells how far the selection
            // came.
            if (!gui_test::pump_until([&] { return view->selected_id() != before; }, 2000)) break;
            ++moved;
        }
        EXPECT_EQ(moved, steps);
    }
}

}  // namespace
