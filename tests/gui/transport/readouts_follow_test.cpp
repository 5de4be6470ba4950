// The transport's PUNCH and LOOP read-outs show the song's ranges at once after every
// command that can move them, fired as a user fires it, and after the Undo and the Redo
// that follow each: a chord typed past the song's ending (which takes the ending and the
// ranges along), the chord sheet's punch keys, Insert Measures, deleted measures, the
// Punch, Loop & Recording Settings, Load Band Style and Compose.
#include "core/app/transport_readouts.h"
#include "core/document/CUndoManager.h"
#include "core/measures/CMeasureTemplateItem.h"
#include "gui/controls/CSuggestionEdit.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CBitmapTextCtrl.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/CCopySongDataDlg.h"
#include "gui/document/CInsertMeasuresDlg.h"
#include "gui/document/CPunchLoopSettingsDlg.h"
#include "measures/new_song_sheet.h"

#include <wx/checkbox.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using gui_test::keys;
using gui_test::type;

// The click runs the button's own handler, so the code handed back is the one the dialog set for
// itself.
int push(CTemplateDialog* dlg, int id) {
    dlg->item<CShadedButton>(id)->click();
    return dlg->GetReturnCode();
}

struct RANGES {
    std::uint32_t punch_in, punch_out, loop_from, loop_to;
    bool operator==(const RANGES&) const = default;
};

// The values fill RANGES by position, so their order here must match the order of its fields.
RANGES ranges_of(const CSong& s) { return {s.m_punch_in, s.m_punch_out, s.m_loop_from, s.m_loop_to}; }

// The four read-outs show what the song holds.
void expect_readouts_show(CSong& song, const std::string& after) {
    std::string in, out, from, to;
    // The expected texts come from the same song through the read-out functions, so the check
    // finds a bar that was not refreshed, whatever the format of the text.
    readout_punch(&song, in, out);
    readout_loop(&song, from, to);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_PUNCH_IN), in) << after;
    EXPECT_EQ(g_transport_bar->field_text(FIELD_PUNCH_OUT), out) << after;
    EXPECT_EQ(g_transport_bar->field_text(FIELD_LOOP_FROM), from) << after;
    EXPECT_EQ(g_transport_bar->field_text(FIELD_LOOP_TO), to) << after;
}

// Each test gets a new song on a focused chord sheet, with the replay after composing turned off
// so that F7 does not start playback.
class TransportReadouts : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings_values.composer_replay_after_compose = 0;
        gui_test::open_new_song_sheet(doc, view);
        // A fatal failure inside the helper returns only from the helper, so it is checked here
        // before view is used.
        ASSERT_FALSE(HasFatalFailure());
        sheet = view->canvas();
        gui_test::focus_sheet(view);
        // Measures count from 0 here, so the start of measure 1 is the length of the first one.
        // The tests multiply by it, which holds as long as the measures are equally long.
        measure = doc->song().m_time_sig_list.measure_to_clocks(1);
    }
    void TearDown() override {
        gui_test::close_song(doc);
        g_settings_values = saved;
    }
    // The sheet's cursor on the measure (1-based): Ctrl+Home, then Ctrl+Right.
    void to_measure(int one_based) {
        keys(sheet, WXK_HOME, wxMOD_CONTROL);
        // Measure 1 needs no step; measure 20 takes 19 steps and puts the cursor at 19 * measure.
        for (int m = 1; m < one_based; ++m) type(WXK_RIGHT, wxMOD_CONTROL);
        ASSERT_EQ(sheet->navigator().cursor(), std::uint32_t(one_based - 1) * measure);
    }
    void type_chord(const std::string& name) {
        // The first letter typed on the sheet opens the chord edit. The rest must wait until it is
        // open, or the sheet would receive them instead.
        ASSERT_TRUE(gui_test::act_until([&] { type(name[0]); },
                                        [&] { return sheet->chord_edit() && sheet->chord_edit()->is_open(); },
                                        gui_test::scaled_ms(1000)));
        for (char c : name.substr(1)) type(c);
        type(WXK_RETURN);
        // Return closes the edit, and a null pointer from the sheet tells that it is gone.
        ASSERT_TRUE(gui_test::pump_until([&] { return sheet->chord_edit() == nullptr; }, 2000));
    }

    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* sheet = nullptr;
    std::uint32_t measure = 0;
    // Copied when the fixture is constructed, which is before SetUp changes the replay setting.
    SETTINGS_VALUES saved = g_settings_values;
};

}  // namespace

TEST_F(TransportReadouts, FollowEveryCommandThatMovesThePunchOrTheLoopAndItsUndoAndRedo) {
    CSong& song = doc->song();
    CTransportBar* bar = g_transport_bar;
    ASSERT_NE(bar, nullptr);
    // Looping on, by a click on the LOOP read-out, so that its range shows.
    if (song.m_looping_disabled) {
        // The field is clicked only while looping is off, as the click switches it over.
        wxWindow* loop = bar->field(FIELD_LOOP_FROM);
        ASSERT_TRUE(gui_test::click_at(loop, wxPoint(loop->GetClientSize().x / 2, loop->GetClientSize().y / 2)));
    }
    ASSERT_EQ(song.m_looping_disabled, 0u);
    expect_readouts_show(song, "the loop switched on");

    struct STEP {
        const char* what;
        std::function<void()> act;
        bool moves;   // the ranges it leaves differ from those before it
    };
    // The order matters: each step works on the song the one before it left. The lambdas hold
    // song, measure and doc by reference, so they must run within this test.
    const std::vector<STEP> steps = {
        {"\"g7\" typed on measure 20, past the song's ending", [&] {
             to_measure(20);
             type_chord("g7");
             // The punch range ends on its last clock, not one past it. Measure 20 covers 19 *
             // measure to 20 * measure - 1, hence the 1 added.
             EXPECT_EQ(song.m_punch_out + 1, 20 * measure) << "the punch range did not follow the ending";
         }, true},
        {"F9 on measure 3 (punch in before it)", [&] {
             to_measure(3);
             type(WXK_F9);
         }, true},
        {"F10 on measure 18 (punch out after it)", [&] {
             to_measure(18);
             type(WXK_F10);
         }, true},
        {"Edit > Insert Measures..., two at measure 2, adjusting punch and loop", [&] {
             wxTEST_DIALOG(gui_test::use_popup(g_main_frame, [] { wxUIActionSimulator().Char('e', wxMOD_ALT); },
                                               menu_id(cmd::INSERT_MEASURES)),
                           gui_test::Answering<CInsertMeasuresDlg>([&](CInsertMeasuresDlg* dlg) {
                               // The position is given as text made from clocks: one measure's
                               // length is the start of measure 2. With the new measures blank,
                               // the next step can delete those same two.
                               dlg->item<CValueEdit>(IM_COUNT_MEASURES_ID)->set_value(2);
                               dlg->item<CValueEdit>(IM_AT_ID)->SetLabel(
                                   wxString::FromUTF8(song.m_time_sig_list.clocks_to_text(measure)));
                               for (int id : {IM_BLANK_MEASURES_ID, IM_ADJUST_LOOP_ID, IM_ADJUST_PUNCH_ID})
                                   dlg->item<wxCheckBox>(id)->SetValue(true);
                               return push(dlg, IDOK);
                           }));
         }, true},
        {"measures 2 and 3 selected with Shift+Right and deleted", [&] {
             to_measure(2);
             // The selection grows by a step smaller than or equal to what is left, until it
             // reaches the end of measure 3. The limit of 64 keys ends the loop if it stops
             // growing, and the two assertions then report it.
             for (int step = 0; step < 64 && song.get_select_to() < 3 * measure; ++step) type(WXK_RIGHT, wxMOD_SHIFT);
             ASSERT_EQ(song.get_select_from(), measure);
             ASSERT_EQ(song.get_select_to(), 3 * measure);
             wxTEST_DIALOG(type(WXK_DELETE), gui_test::Answering<CCopySongDataDlg>([](CCopySongDataDlg* dlg) {
                               return push(dlg, IDOK);   // its start: punch and loop adjusted
                           }));
         }, true},
        {"Punch, Loop & Recording Settings (Ctrl+Alt+P), punch in on measure 6", [&] {
             wxTEST_DIALOG(keys(sheet, 'P', wxMOD_CONTROL | wxMOD_ALT),
                           gui_test::Answering<CPunchLoopSettingsDlg>([&](CPunchLoopSettingsDlg* dlg) {
                               // Five whole measures come before measure 6, so its start is 5 *
                               // measure.
                               dlg->item<CValueEdit>(PUNCH_IN_ID)->SetLabel(
                                   wxString::FromUTF8(song.m_time_sig_list.clocks_to_text(5 * measure)));
                               return push(dlg, IDOK);
                           }));
         }, true},
        {"Load Band Style \"Rock Straight.bsty\" on measure 1", [&] {
             to_measure(1);
             // This step and F7 are not required to move the ranges, but the read-outs must still
             // agree with the song after each.
             gui_test::load_band_style_at_cursor(sheet, "Rock Straight.bsty");
         }, false},
        {"F7", [&] {
             // Earlier steps have left entries in the undo list, so the end of composing is seen
             // as growth over this count, not as a fixed number.
             const int steps_before = doc->get_undo_manager()->undo_count();
             keys(sheet, WXK_F7);
             ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > steps_before; },
                                              gui_test::scaled_ms(20000)));
         }, false},
    };
    for (const STEP& step : steps) {
        SCOPED_TRACE(step.what);
        const RANGES before = ranges_of(song);
        step.act();
        // A fatal failure inside a step leaves only its lambda. Without this check the Undo below
        // could take back an earlier step.
        ASSERT_FALSE(HasFatalFailure());
        if (step.moves) {
            // Without a real move, read-outs that were never refreshed would still match the song
            // and the step would prove nothing.
            EXPECT_FALSE(ranges_of(song) == before) << "the ranges did not move";
        }
        expect_readouts_show(song, step.what);
        keys(sheet, 'Z', wxMOD_CONTROL);
        expect_readouts_show(song, std::string("Undo after ") + step.what);
        // Besides being checked itself, the Redo restores the step's result, which the next step
        // builds on.
        keys(sheet, 'Y', wxMOD_CONTROL);
        expect_readouts_show(song, std::string("Redo after ") + step.what);
    }
}
