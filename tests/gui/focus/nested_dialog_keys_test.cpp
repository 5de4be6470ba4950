// A dialog opened over a dialog takes the keys at once: Split Range over MIDI To Style,
// opened with real clicks (Advanced >>, a range, Split), takes the digits typed into its
// count, Tab moves on in it, and Enter confirms what was typed.
#include "focus_support.h"

#include "core/base/settings_values.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/CMidiToStyleDlg.h"
#include "gui/document/CMidiToStyleRangeDlgs.h"
#include "gui/document/CVorbelDoc.h"

#include <wx/uiaction.h>

#include <functional>

namespace {

template <class DIALOG>
DIALOG* shown_dialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<DIALOG*>(w); dialog && dialog->IsShown()) return dialog;
    return nullptr;
}

wxPoint middle(wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }

class NestedDialogKeys : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
        CSongTrack& t = *doc->song().m_tracks.get_at(0);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_name = "Piano";
        for (std::uint32_t c = 0; c < 8 * 480; c += 120) t.m_event_list.append_event(c, EV_NOTE_ON, 48, 100, 60);
        t.m_event_list.fix_end_of_track();
        doc->song().set_selection(0, 8 * 480 - 1, false, nullptr);
        g_settings_values.dont_show_midi_to_style_reference_chord = 1;
        g_settings_values.midi_to_style_dlg_always_start_advanced = 0;
        CMidiToStyleDlg::s_split_choices = SPLIT_RANGE_CHOICES{};
    }
    void TearDown() override {
        g_settings_values = saved_settings;
        CMidiToStyleDlg::s_split_choices = SPLIT_RANGE_CHOICES{};
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_events(20);
    }

    // MIDI To Style chosen from the menu, Advanced >> and the first range clicked; `in_m2s`
    // runs while it is up, then it is cancelled.
    void in_midi_to_style(const std::function<void(CMidiToStyleDlg&)>& in_m2s) {
        gui_test::Later later([&] {
            CMidiToStyleDlg* m2s = nullptr;
            ASSERT_TRUE(gui_test::pump_until([&] { return (m2s = shown_dialog<CMidiToStyleDlg>()) != nullptr; }, 5000));
            gui_test::pump_events(200);
            focus_test::click(m2s->find_item(M2S_ADVANCED_ID), middle(m2s->find_item(M2S_ADVANCED_ID)));
            auto* ranges = m2s->item<CReportListCtrl>(M2S_RANGES_ID);
            EXPECT_TRUE(gui_test::pump_until([&] { return ranges->IsShownOnScreen() && ranges->GetItemCount() > 0; }));
            wxRect row;
            ranges->GetItemRect(0, row);
            focus_test::click(ranges, wxPoint(row.x + 20, row.y + row.height / 2));
            in_m2s(*m2s);
            m2s->EndModal(wxID_CANCEL);
        });
        gui_test::Later stop([&] {   // should the keys do nothing
            for (int round = 0; round < 2; ++round)
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        }, 25000);
        ASSERT_TRUE(gui_test::menu_bar_item(menu_id(cmd::MIDI_TO_STYLE)).enabled);
        wxCommandEvent choose(wxEVT_MENU, menu_id(cmd::MIDI_TO_STYLE));
        g_main_frame->ProcessWindowEvent(choose);
    }
    // A click on the dialog's button, which opens another dialog: `in_nested` runs in that
    // one's event loop, once it is shown and active.
    template <class NESTED>
    void over(CTemplateDialog& parent, int button_id, const std::function<void(NESTED&)>& in_nested) {
        wxWindow* button = parent.find_item(button_id);
        ASSERT_TRUE(gui_test::pump_until([&] { return button->IsEnabled(); }));
        bool done = false;
        // Fires inside the nested dialog's own event loop, which the click below starts.
        gui_test::Later later(
            [&] {
                NESTED* nested = nullptr;
                const bool up = gui_test::pump_until([&] { return (nested = shown_dialog<NESTED>()) && nested->IsActive(); }, 5000);
                EXPECT_TRUE(up) << "the dialog did not open over the other one";
                if (up) in_nested(*nested);
                if (shown_dialog<NESTED>()) shown_dialog<NESTED>()->EndModal(wxID_CANCEL);
                done = true;
            },
            400);
        focus_test::click(button, middle(button));
        gui_test::pump_until([&] { return done; }, 10000);
    }

    CVorbelDoc* doc = nullptr;
    SETTINGS_VALUES saved_settings = g_settings_values;
};

}  // namespace

// Split Range: "7" typed goes into its count at once, Tab moves on in it, and Enter
// confirms what was typed.
TEST_F(NestedDialogKeys, SplitRangeOverMidiToStyleTakesDigitsTabAndEnterAtOnce) {
    gui_test::RealDialogs real;
    int measures_shown = 0;
    bool tabbed = false, closed = false;
    in_midi_to_style([&](CMidiToStyleDlg& m2s) {
        over<CSplitRangeDlg>(m2s, M2S_SPLIT_RANGE_ID, [&](CSplitRangeDlg& split) {
            gui_test::pump_events(100);
            gui_test::type_keys("7", 10);
            auto* count = split.item<CValueEdit>(SR_MEASURES_ID);
            gui_test::pump_until([&] { return count->get_value() == 7; }, 1000);
            measures_shown = count->get_value();
            wxWindow* before = wxWindow::FindFocus();
            focus_test::key(WXK_TAB);
            tabbed = gui_test::pump_until([&] { return wxWindow::FindFocus() != before; }, 1000);
            focus_test::key(WXK_RETURN);
            closed = gui_test::pump_until([&] { return !shown_dialog<CSplitRangeDlg>(); }, 2000);
        });
    });
    EXPECT_EQ(measures_shown, 7) << "the digit typed did not reach the count";
    EXPECT_TRUE(tabbed) << "Tab did not move the focus";
    EXPECT_TRUE(closed) << "Enter did not close Split Range";
    EXPECT_EQ(CMidiToStyleDlg::s_split_choices.measures, 7) << "Enter did not confirm what was typed";
}

// Add Range and Edit Range over MIDI To Style: the focus is in their first time field,
// where End and Home move the caret and Tab moves on; Escape closes the dialog and gives
// the keys back to MIDI To Style.
TEST_F(NestedDialogKeys, RangeDialogsOverMidiToStyleTakeTheKeysAndGiveThemBack) {
    gui_test::RealDialogs real;
    for (int button : {M2S_ADD_RANGE_ID, M2S_EDIT_RANGE_ID}) {
        SCOPED_TRACE(button == M2S_ADD_RANGE_ID ? "Add Range" : "Edit Range");
        bool caret_moved = false, tabbed = false, closed = false, back = false;
        in_midi_to_style([&](CMidiToStyleDlg& m2s) {
            over<CAddRangeDlg>(m2s, button, [&](CAddRangeDlg& range) {
                gui_test::pump_events(100);
                auto* from = range.item<CValueEdit>(AR_FROM_ID)->text_ctrl();
                focus_test::key(WXK_END);
                focus_test::key(WXK_HOME);
                caret_moved = gui_test::pump_until([&] { return wxWindow::FindFocus() == from && from->GetInsertionPoint() == 0; }, 1000);
                focus_test::key(WXK_END);
                caret_moved = caret_moved && gui_test::pump_until([&] { return from->GetInsertionPoint() == from->GetLastPosition(); }, 1000);
                focus_test::key(WXK_TAB);
                tabbed = gui_test::pump_until([&] { return wxWindow::FindFocus() != from; }, 1000);
                focus_test::key(WXK_ESCAPE);
                closed = gui_test::pump_until([&] { return !shown_dialog<CAddRangeDlg>(); }, 2000);
            });
            back = gui_test::pump_until([&] {
                wxWindow* focus = wxWindow::FindFocus();
                return m2s.IsActive() && focus && wxGetTopLevelParent(focus) == &m2s;
            }, 2000);
        });
        EXPECT_TRUE(caret_moved) << "End and Home did not reach the first field";
        EXPECT_TRUE(tabbed) << "Tab did not move the focus";
        EXPECT_TRUE(closed) << "Escape did not close the dialog";
        EXPECT_TRUE(back) << "MIDI To Style did not take the keys back";
    }
}
