// A musician's groove and transition weights pages, reached from its node and tabs:
// faders clicked, menus chosen from their popups, the drum list and the sliders.
#include "core/base/message_boxes.h"
#include "gui/controls/CChecklistDlg.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "core/styleeditor/style_main_forms.h"
#include "core/styleeditor/transition_settings.h"
#include "core/styleeditor/weight_commands.h"
#include "style_editor_fixture.h"
#include "gui/styleeditor/CEditMusicianWeightsForm.h"

#include <wx/modalhook.h>
#include <wx/testing.h>

namespace {

using gui_test::Answering;

// Fixture for both weights pages. A test writes the musician's data first, opens the page with
// open(), works its controls and then reads the result back from the song. Commands run from the
// weights menu replace the page, so page() and fader() look it up afresh on each call, and a page
// pointer kept across such a command must not be used, only compared.
class WeightPages : public StyleEditor {
protected:
    MUSICIAN_STYLE& m() { return musician(0, 0); }
    // The musician gets `count` grooves (transitions) in all, with these weights.
    void weights(bool transitions, const std::vector<int>& w) {
        auto& list = transitions ? m().transitions : m().grooves;
        // Grooves are only ever added: a list already longer than `w` keeps its extra entries and
        // their weights. A failed ASSERT leaves this helper but not the test that called it.
        while (list.count() < w.size())
            ASSERT_EQ(transitions ? song().add_transitions(&m(), 1) : song().add_grooves(&m(), 1), 0);
        for (std::size_t i = 0; i < w.size(); ++i) list[i].weight = std::uint8_t(w[i]);
    }
    std::vector<int> weights_of(bool transitions) {
        std::vector<int> out;
        for (const VORBIN_STYLE& v : transitions ? m().transitions : m().grooves) out.push_back(v.weight);
        return out;
    }
    CMusicianWeightsPage* open(bool transitions) {
        open_with_ctrl_3();
        click_node(m().id);
        // The musician may already open on its grooves page, so the tab is clicked only if another
        // page is up.
        if (shown_page() != STYLE_PAGE::MUSICIAN_GROOVES) click_tab(MUSICIAN_PAGE_GROOVES);
        if (transitions) click_tab(MUSICIAN_PAGE_TRANSITIONS);
        return page();
    }
    // Null when the view shows some other kind of page, so tests check open() before they use
    // fader().
    CMusicianWeightsPage* page() { return dynamic_cast<CMusicianWeightsPage*>(view->page()); }
    CFaderCtrl* fader(int i) { return page()->fader_bank()->fader(i); }
    wxPoint middle(const RECT& r) { return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // `choose` is the command id of the menu entry, not its position. The result tells whether the
    // menu came up and what it listed.
    gui_test::SHOWN_MENU button_menu(int id, int choose) {
        wxWindow* button = page()->find_item(id);
        return gui_test::use_popup(page(), [&] { click_at(button, wxPoint(10, button->GetSize().y / 2)); }, choose);
    }
    void wait_for_new_page(CStylePage* old) {
        ASSERT_TRUE(gui_test::pump_until([&] { return view->page() != old && page(); }));
    }
    // "Set All ... To..." answered with `typed`; the number it offered.
    int set_all_to(const char* typed) {
        // Stays -1 if the dialog never appears, which matches none of the numbers the tests
        // expect.
        int offered = -1;
        // Taken before the menu runs, since the command puts a new page in its place and the wait
        // below needs the old one to compare with.
        CStylePage* old = view->page();
        wxTEST_DIALOG(button_menu(MUSICIAN_WEIGHTS_BUTTON_ID, 503),
                      Answering<CEnterNumberDlg>([&offered, typed](CEnterNumberDlg* d) {
                          offered = d->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->get_value();
                          // ChangeValue sends no text event; the number is read when OK is
                          // clicked, and the dialog's own return code is passed on as the answer.
                          d->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->text_ctrl()->ChangeValue(typed);
                          d->item<CShadedButton>(IDOK)->click();
                          return d->GetReturnCode();
                      }));
        wait_for_new_page(old);
        return offered;
    }
};

TEST_F(WeightPages, NoGroovesNoFadersAndTheMenusOff) {
    m().composer_type = COMPOSER_RHYTHM;
    // One flag per groove, all set to 1, so every groove is deleted.
    ASSERT_EQ(song().delete_grooves(&m(), std::vector<std::uint8_t>(m().grooves.count(), 1).data()), 0);
    CMusicianWeightsPage* p = open(false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fader_bank()->count(), 0);
    EXPECT_FALSE(p->find_item(MUSICIAN_WEIGHTS_BUTTON_ID)->IsEnabled());
    EXPECT_FALSE(p->find_item(GROOVE_WEIGHTS_DELETE_ID)->IsEnabled());
    EXPECT_FALSE(p->find_item(GROOVE_WEIGHTS_DRUM_NOTE_ID)->IsShown());
    // The cascade slider depends on the composer type, not on there being grooves: it is usable
    // here and disabled for drums in the next test.
    EXPECT_TRUE(p->item<CPercentSlider>(GROOVE_WEIGHTS_CASCADE_ID)->IsEnabled());
}

TEST_F(WeightPages, ADrumMusicianShowsItsDrumListAboveTheFadersAndKeepsTheSlidersStill) {
    m().composer_type = COMPOSER_DRUMS;
    m().groove_cascade_pct = 40;
    m().force_drum_note = 0;
    weights(false, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    CMusicianWeightsPage* p = open(false);
    ASSERT_NE(p, nullptr);
    gui_test::pump_until_idle();   // the sliders' own fill reports
    // Filling the controls must not count as an edit.
    EXPECT_FALSE(doc->IsModified());
    wxWindow* drums = p->find_item(GROOVE_WEIGHTS_DRUM_NOTE_ID);
    ASSERT_TRUE(drums->IsShown());
    // GetBottom() is the last pixel row inside the rectangle, so + 1 is the first row below it and
    // 6 is the gap. A list at y 0 and 20 high has its bottom at 19, which puts the fader at 26.
    EXPECT_EQ(fader(0)->GetPosition().y, drums->GetRect().GetBottom() + 1 + 6);
    auto* cascade = p->item<CPercentSlider>(GROOVE_WEIGHTS_CASCADE_ID);
    EXPECT_FALSE(cascade->IsEnabled());
    EXPECT_EQ(cascade->get_value(), 40);
    view->GetFrame()->SetSize(900, 460);
    // The new layout arrives with later events. In the low window the twelve faders no longer fit
    // one column, so the last one gets another x than the first.
    gui_test::pump_until([&] { return fader(11)->GetPosition().x != fader(0)->GetPosition().x; });
    EXPECT_NE(fader(11)->GetPosition().x, fader(0)->GetPosition().x);
    gui_test::keep_window_shot(view->GetFrame(), "issue-61-groove-weights");

    auto* combo = p->item<CColorComboBox>(GROOVE_WEIGHTS_DRUM_NOTE_ID);
    combo->SetSelection(3);
    // SetSelection alone sends no event, so the page hears of the choice only through this
    // command.
    gui_test::send_command(combo, wxEVT_COMBOBOX, 3);
    gui_test::pump_until_idle();
    EXPECT_EQ(m().force_drum_note, forced_drum_note_of_row(3));
    // The note started at 0, so this makes sure that row 3 stands for a real change and the check
    // above can't pass by itself.
    EXPECT_NE(m().force_drum_note, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(m().groove_cascade_pct, 40);
}

TEST_F(WeightPages, HalveGroovesDoubleTransitionsAndEachPageRemembersItsNumber) {
    m().composer_type = COMPOSER_RHYTHM;
    weights(false, {1, 2, 3, 4, 127, 0});
    weights(true, {63, 64, 0});
    CMusicianWeightsPage* p = open(false);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->fader_bank()->count(), 6);
    const gui_test::SHOWN_MENU shown = button_menu(MUSICIAN_WEIGHTS_BUTTON_ID, 509);
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.items[0].label, "Clear All Groove Weights");
    EXPECT_EQ(shown.items[6].label, "Solo All Grooves");
    wait_for_new_page(p);
    // Halving rounds down but never silences a groove that could play: 3 becomes 1, 127 becomes
    // 63, and 1 stays 1 instead of falling to 0. A weight of 0 stays 0.
    EXPECT_EQ(weights_of(false), (std::vector<int>{1, 1, 1, 2, 63, 0}));
    EXPECT_STREQ(doc->get_undo_manager()->m_undo_list[0]->name, "Halve Groove Weights");
    // 50 is offered before any number has been typed; the next call is offered the 33 typed here.
    // Set All also raises the groove that was at 0.
    EXPECT_EQ(set_all_to("33"), 50);
    EXPECT_EQ(weights_of(false), (std::vector<int>(6, 33)));
    EXPECT_EQ(set_all_to("20"), 33);

    click_tab(MUSICIAN_PAGE_TRANSITIONS);
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(page()->kind(), WEIGHT_KIND::TRANSITION);
    CStylePage* old = view->page();
    ASSERT_TRUE(button_menu(MUSICIAN_WEIGHTS_BUTTON_ID, 508).shown);
    wait_for_new_page(old);
    // Doubling stops at 127: 63 becomes 126, 64 would be 128 and is held at 127, and 0 stays 0.
    EXPECT_EQ(weights_of(true), (std::vector<int>{126, 127, 0}));
    EXPECT_EQ(set_all_to("7"), 50);   // the groove page's number is its own

    // Undo gives the musician back whole.
    ASSERT_TRUE(doc->on_edit_undo());
    // The first undo takes back Set All, this one the doubling, so the weights are those set at
    // the start.
    ASSERT_TRUE(doc->on_edit_undo());
    EXPECT_EQ(weights_of(true), (std::vector<int>{63, 64, 0}));
}

TEST_F(WeightPages, AltClickOnATransitionSolosItAloneAndComposes) {
    m().composer_type = COMPOSER_RHYTHM;
    weights(false, {10, 10});
    weights(true, {10, 10, 10});
    m().grooves[1].flags = VORBIN_SOLO;
    m().transitions[0].flags = VORBIN_MUTED;
    m().transitions[0].riffs[0].flags2 = RIFF_F2_SOLO;
    ASSERT_NE(open(true), nullptr);
    gui_test::LoopbackOutputs outputs;
    doc->Modify(false);
    alt_click_at(fader(2), middle(fader(2)->parts().name));
    ASSERT_TRUE(gui_test::pump_until([&] { return (m().transitions[2].flags & VORBIN_SOLO) != 0; }));
    // Soloing the third transition clears the mute on the first, and below also the solo on a riff
    // inside it.
    EXPECT_EQ(m().transitions[0].flags, 0);
    EXPECT_EQ(m().transitions[0].riffs[0].flags2 & RIFF_F2_SOLO, 0);
    EXPECT_EQ(m().grooves[1].flags, VORBIN_SOLO);   // the grooves are left alone
    EXPECT_TRUE(fader(2)->m_solo);
    expect_composed();
}

TEST_F(WeightPages, DoubleClickingTheThirdTransitionSelectsTheSeventhChild) {
    m().composer_type = COMPOSER_RHYTHM;
    weights(false, {1, 1, 1, 1});
    weights(true, {1, 1, 1});
    ASSERT_NE(open(true), nullptr);
    ASSERT_TRUE(gui_test::double_click_at(fader(2), middle(fader(2)->parts().name) + wxPoint(10, 0)));
    // The musician's children are its four grooves and then its transitions, so the third
    // transition is child 4 + 3 = 7. Comparing ids shows that the grooves were counted in.
    ASSERT_TRUE(gui_test::pump_until([&] { return view->selected_id() == m().transitions[2].id; }));
    EXPECT_EQ(shown_page(), STYLE_PAGE::VORBIN);
}

TEST_F(WeightPages, FaderWeightsFeedTheGroovePoolAndDeleteMutedWithNoneMuted) {
    m().composer_type = COMPOSER_RHYTHM;
    weights(false, {10, 10, 10});
    CMusicianWeightsPage* p = open(false);
    ASSERT_NE(p, nullptr);
    click_at(fader(0), middle(fader(0)->parts().value), wxMOUSE_BTN_RIGHT);   // to 0
    ASSERT_TRUE(gui_test::pump_until([&] { return m().grooves[0].weight == 0; }));
    EXPECT_TRUE(doc->IsModified());
    // Of the grooves with riffs (the first two) only the second is left to play.
    ASSERT_EQ(m().groove_pool.count(), 1);
    EXPECT_EQ(m().groove_pool[0].index, 1);

    const int before = doc->get_undo_manager()->undo_count();
    ASSERT_TRUE(button_menu(GROOVE_WEIGHTS_DELETE_ID, WEIGHT_MENU_DELETE_MUTED).shown);
    // The command adds its undo entry even though it finds no muted groove, and all three grooves
    // remain.
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() == before + 1; }));
    EXPECT_STREQ(doc->get_undo_manager()->m_undo_list[0]->name, "Delete Muted Grooves");
    EXPECT_EQ(m().grooves.count(), 3);

    // "Select Grooves To Delete..." is the tree's check list.
    std::vector<std::string> listed;
    // Both statements are run by the macro: the menu choice opens the check list, and the pump
    // then waits until the deletion has left two grooves.
    wxTEST_DIALOG(button_menu(GROOVE_WEIGHTS_DELETE_ID, WEIGHT_MENU_SELECT_DELETE);
                  gui_test::pump_until([&] { return m().grooves.count() == 2; }),
                  gui_test::Answering<CChecklistDlg>([&](CChecklistDlg* d) {
                      listed = d->m_items;
                      // One check per groove in list order; only the first is marked for deletion.
                      d->m_checks = {1, 0, 0};
                      return IDOK;
                  }));
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), before + 2);
}

}  // namespace

namespace {

TEST_F(WeightPages, TransitionSettingsStoreWhatChangesAndKeepTheHiddenOnes) {
    m().composer_type = COMPOSER_RHYTHM;
    m().trans_allow_shortening = 1;
    m().trans_max_length = 480;
    // The minimum length and joining have no visible control here, so their odd values must come
    // through all the edits below unchanged.
    m().trans_min_length = 777;
    m().trans_allow_joining = 1;
    m().trans_into_chords_pct = 30;
    m().trans_into_riff_pct = 40;
    m().trans_into_notes_pct = 50;
    m().cadence_tritonic = 9;
    CMusicianWeightsPage* p = open(true);
    ASSERT_NE(p, nullptr);
    gui_test::pump_until_idle();   // the sliders' own fill reports
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(p->find_item(TRANS_EDIT_MIN_LENGTH_ID)->IsShown());
    EXPECT_FALSE(p->find_item(TRANS_CHECK_JOINING_ID)->IsShown());
    EXPECT_EQ(p->item<CPercentSlider>(5410)->get_value(), 9);

    // Unchecking shortening disables the length at once and keeps its value.
    wxWindow* box = p->find_item(TRANS_CHECK_SHORTENING_ID);
    // The click is given in the page's coordinates: 6 pixels in from the box's left edge, at half
    // its height.
    click_at(p, box->GetPosition() + wxPoint(6, box->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return m().trans_allow_shortening == 0; }));
    EXPECT_FALSE(p->find_item(TRANS_EDIT_MAX_LENGTH_ID)->IsEnabled());
    EXPECT_EQ(m().trans_max_length, 480u);
    EXPECT_TRUE(doc->IsModified());

    // All three "Transition into" at 0 are stored like any other value.
    for (int id : {5411, 5412, 5413}) p->item<CPercentSlider>(id)->set_value(0, true);
    ASSERT_TRUE(gui_test::pump_until([&] {
        return m().trans_into_chords_pct == 0 && m().trans_into_riff_pct == 0 && m().trans_into_notes_pct == 0;
    }));
    EXPECT_EQ(m().trans_min_length, 777u);
    EXPECT_EQ(m().trans_allow_joining, 1);
    EXPECT_EQ(m().cadence_tritonic, 9);
    gui_test::keep_window_shot(view->GetFrame(), "issue-61-transition-weights");
}

}  // namespace
