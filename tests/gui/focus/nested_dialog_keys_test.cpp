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

    CVorbelDoc* doc = nullptr;
    SETTINGS_VALUES saved_settings = g_settings_values;
};

}  // namespace

TEST_F(NestedDialogKeys, SplitRangeOverMidiToStyleTakesDigitsTabAndEnterAtOnce) {
    gui_test::RealDialogs real;
    std::string focus_after_tab;
    bool split_seen = false, split_closed = false;
    int measures_shown = 0;
    // While Split Range runs: "7" into its count, Tab, then Enter.
    auto in_split = [&] {
        CSplitRangeDlg* split = nullptr;
        ASSERT_TRUE(gui_test::pump_until([&] { return (split = shown_dialog<CSplitRangeDlg>()) && split->IsActive(); }, 5000));
        split_seen = true;
        gui_test::pump_events(100);
        gui_test::type_keys("7", 10);
        auto* count = split->item<CValueEdit>(SR_MEASURES_ID);
        gui_test::pump_until([&] { return count->get_value() == 7; }, 1000);
        measures_shown = count->get_value();
        wxWindow* before = wxWindow::FindFocus();
        focus_test::key(WXK_TAB);
        gui_test::pump_until([&] { return wxWindow::FindFocus() != before; }, 1000);
        if (wxWindow* after = wxWindow::FindFocus(); after && after != before) focus_after_tab = after->GetName().utf8_string();
        focus_test::key(WXK_RETURN);
        split_closed = gui_test::pump_until([&] { return !shown_dialog<CSplitRangeDlg>(); }, 2000);
        if (!split_closed) split->EndModal(wxID_CANCEL);
    };
    std::unique_ptr<gui_test::Later> split_later;
    gui_test::Later in_m2s([&] {
        CMidiToStyleDlg* m2s = nullptr;
        ASSERT_TRUE(gui_test::pump_until([&] { return (m2s = shown_dialog<CMidiToStyleDlg>()) != nullptr; }, 5000));
        gui_test::pump_events(200);
        focus_test::click(m2s->find_item(M2S_ADVANCED_ID), middle(m2s->find_item(M2S_ADVANCED_ID)));
        auto* ranges = m2s->item<CReportListCtrl>(M2S_RANGES_ID);
        ASSERT_TRUE(gui_test::pump_until([&] { return ranges->IsShownOnScreen() && ranges->GetItemCount() > 0; }));
        wxRect row;
        ranges->GetItemRect(0, row);
        focus_test::click(ranges, wxPoint(row.x + 20, row.y + row.height / 2));
        wxWindow* split_button = m2s->find_item(M2S_SPLIT_RANGE_ID);
        ASSERT_TRUE(gui_test::pump_until([&] { return split_button->IsEnabled(); }));
        // Fires inside Split Range's own event loop, which the click below starts.
        split_later = std::make_unique<gui_test::Later>(in_split, 400);
        focus_test::click(split_button, middle(split_button));
        gui_test::pump_until([&] { return split_closed || !split_seen; }, 8000);
        m2s->EndModal(wxID_CANCEL);
    });
    gui_test::Later stop([&] {   // should the keys do nothing
        if (auto* split = shown_dialog<CSplitRangeDlg>()) split->EndModal(wxID_CANCEL);
        if (auto* m2s = shown_dialog<CMidiToStyleDlg>()) m2s->EndModal(wxID_CANCEL);
    }, 25000);
    ASSERT_TRUE(gui_test::menu_bar_item(menu_id(cmd::MIDI_TO_STYLE)).enabled);
    wxCommandEvent choose(wxEVT_MENU, menu_id(cmd::MIDI_TO_STYLE));
    g_main_frame->ProcessWindowEvent(choose);

    EXPECT_TRUE(split_seen) << "Split Range did not open";
    EXPECT_EQ(measures_shown, 7) << "the digit typed did not reach the count";
    EXPECT_FALSE(focus_after_tab.empty()) << "Tab did not move the focus";
    EXPECT_TRUE(split_closed) << "Enter did not close Split Range";
    EXPECT_EQ(CMidiToStyleDlg::s_split_choices.measures, 7) << "Enter did not confirm what was typed";
}
