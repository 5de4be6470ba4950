// The page of a groove or transition, reached by clicking its node: faders driven by
// real clicks, the weight and delete menus chosen from their popups, the column lists.
#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/CShadedButton.h"
#include "core/document/CUndoManager.h"
#include "core/styleeditor/weight_commands.h"
#include "style_editor_fixture.h"
#include "gui/styleeditor/CEditVorbinStyleForm.h"

#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/msgdlg.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using gui_test::Answering;

class VorbinPage : public StyleEditor {
protected:
    VORBIN_STYLE& groove(int g) { return musician(0, 0).grooves[std::size_t(g)]; }
    VORBIN_STYLE& transition(int t) { return musician(0, 0).transitions[std::size_t(t)]; }
    // The groove gets `count` riffs in all, riff i named "Riff i" with weight i + 1.
    void grow(VORBIN_STYLE& v, int count) {
        const int had = v.riff_count();
        ASSERT_EQ(v.riffs.append(std::size_t(count - had), 1), 0);
        for (int i = 0; i < count; ++i) {
            RIFF& r = v.riffs[std::size_t(i)];
            std::snprintf(r.name, sizeof r.name, "Riff %d", i);
            if (i >= had) r.id = 900000 + std::uint32_t(i) + 100 * v.id;
            r.weight = std::uint8_t(i + 1);
            // Only compiled riffs with events enter the pool.
            if (r.events.count() == 0) {
                ASSERT_EQ(r.events.append(1, 1), 0);
            }
            r.flags1 |= RIFF_F1_COMPILED;
        }
    }
    CEditVorbinStyleForm* open_page(std::uint32_t id) {
        open_with_ctrl_3();
        click_node(id);
        auto* page = dynamic_cast<CEditVorbinStyleForm*>(view->page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    CEditVorbinStyleForm* page() { return dynamic_cast<CEditVorbinStyleForm*>(view->page()); }
    // Waits for the page the last command made anew.
    CEditVorbinStyleForm* new_page(CStylePage* old) {
        EXPECT_TRUE(gui_test::pump_until([&] { return view->page() != old && page(); }));
        return page();
    }
    CFaderCtrl* fader(int i) { return page()->fader_bank()->fader(i); }
    wxPoint part_middle(const RECT& r) { return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // The riff weight menu from its button, the item of the id chosen.
    // With `expected` false the click is made once: a menu that does not come is the answer.
    gui_test::SHOWN_MENU weight_menu(int choose, bool expected = true) {
        wxWindow* button = page()->find_item(VORBIN_FORM_WEIGHTS_ID);
        return gui_test::use_popup(
            page(), [&] { click_at(button, wxPoint(10, button->GetSize().y / 2)); }, choose, {}, expected ? 3 : 1);
    }
    int undo_count() { return doc->get_undo_manager()->undo_count(); }
};

TEST_F(VorbinPage, TwelveRiffsFillTheColumnsTheCombosChoose) {
    grow(groove(0), 12);
    g_settings_values.weight_column_cnt_min = 0;   // raised to 1 and kept
    CEditVorbinStyleForm* p = open_page(groove(0).id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g_settings_values.weight_column_cnt_min, 1);
    EXPECT_EQ(p->item<CColorComboBox>(VORBIN_FORM_COLUMNS_MIN_ID)->GetSelection(), 0);
    EXPECT_EQ(p->item<CColorComboBox>(VORBIN_FORM_COLUMNS_MAX_ID)->GetString(5), "6 Columns Max");
    ASSERT_EQ(p->fader_bank()->count(), 12);
    EXPECT_EQ(fader(3)->GetId(), WEIGHT_FIRST_FADER_ID + 3);
    EXPECT_EQ(fader(3)->GetLabel(), "4 - Riff 3");
    EXPECT_FALSE(doc->IsModified());   // showing a page changes nothing

    view->GetFrame()->SetSize(900, 420);
    std::set<int> columns;
    gui_test::pump_until([&] {
        columns.clear();
        for (int i = 0; i < 12; ++i) columns.insert(fader(i)->GetPosition().x);
        return columns.size() >= 2;
    });
    EXPECT_GE(columns.size(), 2u);
    gui_test::keep_window_shot(view->GetFrame(), "issue-61-riff-weights");

    // One column at most: every fader at the same left edge.
    auto* max_combo = p->item<CColorComboBox>(VORBIN_FORM_COLUMNS_MAX_ID);
    max_combo->SetSelection(0);
    gui_test::send_command(max_combo, wxEVT_COMBOBOX, 0);
    gui_test::pump_until_idle();
    EXPECT_EQ(g_settings_values.weight_column_cnt_max, 1);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(fader(i)->GetPosition().x, fader(0)->GetPosition().x);
    const int one_column = fader(0)->GetSize().x;
    // A least count above the most wins.
    auto* min_combo = p->item<CColorComboBox>(VORBIN_FORM_COLUMNS_MIN_ID);
    min_combo->SetSelection(2);
    gui_test::send_command(min_combo, wxEVT_COMBOBOX, 2);
    gui_test::pump_until_idle();
    EXPECT_EQ(g_settings_values.weight_column_cnt_min, 3);
    EXPECT_LT(fader(0)->GetSize().x, one_column / 2);
}

TEST_F(VorbinPage, FaderClicksStoreIntoTheRiffAndMarkModifiedWithoutUndo) {
    grow(groove(0), 3);
    ASSERT_NE(open_page(groove(0).id), nullptr);
    const int undo_before = undo_count();
    click_at(fader(0), part_middle(fader(0)->parts().mute));
    ASSERT_TRUE(gui_test::pump_until([&] { return (groove(0).riffs[0].flags2 & RIFF_F2_MUTED) != 0; }));
    EXPECT_TRUE(doc->IsModified());
    click_at(fader(1), part_middle(fader(1)->parts().solo));
    ASSERT_TRUE(gui_test::pump_until([&] { return (groove(0).riffs[1].flags2 & RIFF_F2_SOLO) != 0; }));
    // A right click on the value takes the right-click value (0).
    groove(0).riffs[2].weight = 40;
    click_at(fader(2), part_middle(fader(2)->parts().value), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(gui_test::pump_until([&] { return groove(0).riffs[2].weight == 0; }));
    EXPECT_EQ(undo_count(), undo_before);
    // The pool follows: only the soloed riff remains.
    ASSERT_EQ(groove(0).riff_pool_count(), 1);
}

TEST_F(VorbinPage, AltClickSolosOnlyThatTransitionRiff) {
    grow(transition(0), 3);
    groove(0).riffs[0].flags2 |= RIFF_F2_SOLO;
    transition(0).riffs[0].flags2 |= RIFF_F2_MUTED;
    ASSERT_NE(open_page(transition(0).id), nullptr);
    gui_test::LoopbackOutputs outputs;
    alt_click_at(fader(2), part_middle(fader(2)->parts().name));
    ASSERT_TRUE(gui_test::pump_until([&] { return (transition(0).riffs[2].flags2 & RIFF_F2_SOLO) != 0; }));
    EXPECT_EQ(transition(0).riffs[0].flags2 & (RIFF_F2_SOLO | RIFF_F2_MUTED), 0);
    EXPECT_NE(transition(0).flags & VORBIN_SOLO, 0);
    EXPECT_NE(groove(0).riffs[0].flags2 & RIFF_F2_SOLO, 0);   // the grooves are not touched
    EXPECT_TRUE(fader(2)->m_solo);
    EXPECT_FALSE(fader(0)->m_mute);
    expect_composed();
}

TEST_F(VorbinPage, DoubleClickOnANameShowsThatRiff) {
    grow(groove(1), 3);
    ASSERT_NE(open_page(groove(1).id), nullptr);
    ASSERT_TRUE(gui_test::double_click_at(fader(2), part_middle(fader(2)->parts().name) + wxPoint(10, 0)));
    ASSERT_TRUE(gui_test::pump_until([&] { return view->selected_id() == groove(1).riffs[2].id; }));
    EXPECT_EQ(shown_page(), STYLE_PAGE::RIFF_MAIN);
}

namespace {

// The calls one window queues for later wait until the program takes in an Undo: they
// then run after it, as they do when the user types faster than the program takes in.
class CallsAfterTheUndo : public wxEventFilter {
public:
    explicit CallsAfterTheUndo(wxEvtHandler* of) : m_of(of) { wxEvtHandler::AddFilter(this); }
    ~CallsAfterTheUndo() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (!m_of) return Event_Skip;
        if (event.GetEventType() == wxEVT_MENU && event.GetId() == menu_id(cmd::EDIT_UNDO)) {
            for (auto& held : m_held) m_of->QueueEvent(held.release());   // queued before the undo runs
            m_held.clear();
            m_of = nullptr;
        } else if (event.GetEventType() == wxEVT_ASYNC_METHOD_CALL && event.GetEventObject() == m_of.get()) {
            m_held.emplace_back(event.Clone());
            return Event_Ignore;
        }
        return Event_Skip;
    }
    std::size_t held() const { return m_held.size(); }

private:
    wxWeakRef<wxEvtHandler> m_of;
    std::vector<std::unique_ptr<wxEvent>> m_held;
};

}  // namespace

// Ctrl+Z typed right after a name's double click, taken in before the riff is shown: the
// undo rebuilds the tree, and the riff is found again in the new one.
TEST_F(VorbinPage, AnUndoTypedAfterADoubleClickOnANameStillShowsThatRiff) {
    grow(groove(1), 3);
    ASSERT_NE(open_page(groove(1).id), nullptr);
    CStylePage* before = view->page();
    ASSERT_TRUE(weight_menu(509).shown);   // an undo step for the groove, its riffs keeping their ids
    ASSERT_NE(new_page(before), nullptr);
    const int undos = undo_count(), rebuilds = view->rebuild_count();
    {
        CallsAfterTheUndo held(page());
        ASSERT_TRUE(gui_test::double_click_at(fader(2), part_middle(fader(2)->parts().name) + wxPoint(10, 0)));
        ASSERT_TRUE(gui_test::pump_until([&] { return held.held() > 0; }));
        gui_test::pump_until_idle();
        // The tree takes the keys with a click on the selected node's picture.
        const wxRect label = node_rect(groove(1).id);
        click_at(tree(), wxPoint(label.x - 8, label.y + label.height / 2));
        ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == tree(); }));
        gui_test::key('z', wxMOD_CONTROL);
        ASSERT_TRUE(gui_test::pump_until([&] { return undo_count() < undos; })) << "the undo was not taken in";
        ASSERT_GT(view->rebuild_count(), rebuilds);
    }
    ASSERT_TRUE(gui_test::pump_until([&] { return view->selected_id() == groove(1).riffs[2].id; }));
    EXPECT_EQ(shown_page(), STYLE_PAGE::RIFF_MAIN);
    EXPECT_EQ(view->find_item_by_id(view->selected_id()), tree()->GetSelection());
}

TEST_F(VorbinPage, WeightCommandsRecordTheGrooveAndShowItAnew) {
    grow(groove(0), 5);
    for (int i = 0; i < 5; ++i) groove(0).riffs[std::size_t(i)].weight = std::uint8_t(i);
    CEditVorbinStyleForm* p = open_page(groove(0).id);
    ASSERT_NE(p, nullptr);
    const gui_test::SHOWN_MENU shown = weight_menu(509);
    ASSERT_TRUE(shown.shown);
    ASSERT_EQ(shown.items.size(), 10u);
    EXPECT_EQ(shown.items[4].label, "Double All Riff Weights");
    p = new_page(p);
    std::vector<int> weights;
    for (const RIFF& r : groove(0).riffs) weights.push_back(r.weight);
    EXPECT_EQ(weights, (std::vector<int>{0, 1, 1, 1, 2}));
    EXPECT_EQ(fader(4)->m_value, 2);
    EXPECT_STREQ(doc->get_undo_manager()->m_undo_list[0]->name, "Halve Riff Weights");

    // Set All ... To... offers the default, then the number last entered, on any page.
    int offered = -1;
    auto answer = [&offered](const char* typed) {
        return Answering<CEnterNumberDlg>([&offered, typed](CEnterNumberDlg* d) {
            EXPECT_EQ(d->GetTitle(), "Choose Weight");
            offered = d->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->get_value();
            d->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->text_ctrl()->ChangeValue(typed);
            d->item<CShadedButton>(IDOK)->click();
            return d->GetReturnCode();
        });
    };
    wxTEST_DIALOG(weight_menu(503), answer("33"));
    EXPECT_EQ(offered, 50);
    p = new_page(p);
    EXPECT_EQ(groove(0).riffs[3].weight, 33);
    click_node(groove(1).id);
    const int other_before = groove(1).riffs[0].weight;
    CStylePage* other_page = view->page();
    wxTEST_DIALOG(weight_menu(503), answer("12"));
    EXPECT_EQ(offered, 33);
    new_page(other_page);
    EXPECT_EQ(groove(1).riffs[0].weight, 12);

    // Undo gives the groove back whole.
    click_node(groove(0).id);
    ASSERT_TRUE(doc->on_edit_undo());
    gui_test::pump_until_idle();
    EXPECT_EQ(groove(1).riffs[0].weight, other_before);
    ASSERT_TRUE(doc->on_edit_undo());   // the 33
    ASSERT_TRUE(doc->on_edit_undo());   // the halving
    weights.clear();
    for (const RIFF& r : groove(0).riffs) weights.push_back(r.weight);
    EXPECT_EQ(weights, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(VorbinPage, AnEmptyGrooveOffersNoWeightMenuButStillTheAddMenu) {
    groove(0).riffs = {};
    CEditVorbinStyleForm* p = open_page(groove(0).id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fader_bank()->count(), 0);
    EXPECT_FALSE(weight_menu(0, false).shown);
    wxWindow* add = p->find_item(VORBIN_FORM_ADD_ID);
    const gui_test::SHOWN_MENU shown =
        gui_test::use_popup(p, [&] { click_at(add, wxPoint(10, add->GetSize().y / 2)); }, 0);
    ASSERT_TRUE(shown.shown);
    ASSERT_NE(shown.find(VORBIN_MENU_NEW_RIFF), nullptr);
    EXPECT_EQ(shown.find(VORBIN_MENU_NEW_RIFF)->label, "Create New Empty Riff");
}

TEST_F(VorbinPage, DeleteMenusRemoveTheMarkedRiffsWithAnUndoItem) {
    grow(groove(0), 4);
    groove(0).riffs[0].weight = 0;
    CEditVorbinStyleForm* p = open_page(groove(0).id);
    ASSERT_NE(p, nullptr);
    wxWindow* del = p->find_item(VORBIN_FORM_DELETE_ID);
    auto use_delete = [&](int choose) {
        return gui_test::use_popup(page(), [&] {
            del = page()->find_item(VORBIN_FORM_DELETE_ID);
            click_at(del, wxPoint(10, del->GetSize().y / 2));
        }, choose);
    };
    // None muted: nothing goes, but the command is still recorded.
    const int undo_before = undo_count();
    ASSERT_TRUE(use_delete(WEIGHT_MENU_DELETE_MUTED).shown);
    gui_test::pump_until_idle();
    EXPECT_EQ(groove(0).riff_count(), 4);
    EXPECT_EQ(undo_count(), undo_before + 1);
    EXPECT_STREQ(doc->get_undo_manager()->m_undo_list[0]->name, "Delete Muted Riffs");

    const std::uint32_t second = groove(0).riffs[1].id;
    ASSERT_TRUE(use_delete(WEIGHT_MENU_DELETE_UNWEIGHTED).shown);
    ASSERT_TRUE(gui_test::pump_until([&] { return groove(0).riff_count() == 3; }));
    EXPECT_EQ(groove(0).riffs[0].id, second);
    ASSERT_TRUE(gui_test::pump_until([&] { return page() && page()->fader_bank()->count() == 3; }));
    ASSERT_TRUE(doc->on_edit_undo());
    EXPECT_EQ(groove(0).riff_count(), 4);
}

}  // namespace
