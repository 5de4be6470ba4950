// The new controls as a user sees them, taken from the screen; kept as pictures when
// VORBEL_SCREENSHOT_DIR is set.
#include "core/base/settings_values.h"
#include "gui/controls/CChooseColorsDlg.h"
#include "gui/controls/CFaderBank.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CProgressBar.h"
#include "controls3/controls3_support.h"
#include "keyboard_strips.h"

#include <wx/panel.h>

namespace {

using Screens = controls3::ControlFrame;

// The three controls share one panel and one picture. The checks prove that they can be built and
// that the bank holds all its faders; how they look is judged from the picture.
TEST_F(Screens, FaderBankSliderAndProgress) {
    frame->SetSize(560, 260);
    auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(560, 260));
    CFaderBank bank(panel);
    // The area is 100 high, while six faders of 20 with 1 between them need 6 * 20 + 5 = 125, so
    // they cannot all stand whole in a single column.
    bank.m_area = RECT{10, 10, 550, 110};
    bank.m_fader_height = 20;
    bank.m_vertical_spacing = 1;
    // The bank gets its colours here from the global settings; the members of the look not set
    // below keep their initial values.
    const SETTINGS_VALUES& s = g_settings_values;
    bank.m_look.m_ValueCompleteColor = s.weight_fader_value_complete_color;
    bank.m_look.m_ValueBkColor = s.weight_fader_value_bk_color;
    bank.m_look.m_MuteBkColor = s.weight_fader_mute_bk_color;
    bank.m_look.m_SoloBkColor = s.weight_fader_solo_bk_color;
    bank.m_look.m_MuteBkColorOff = s.weight_fader_mute_bk_color_off;
    bank.m_look.m_SoloBkColorOff = s.weight_fader_solo_bk_color_off;
    ASSERT_TRUE(bank.build({{"Verse", 100, false, false}, {"Chorus", 64, true, false}, {"Bridge", 0, false, false},
                            {"Ending", 120, false, false}, {"Intro", 30, false, true}, {"Break", 5, false, false}}));
    bank.layout();
    // A window created with a parent belongs to that parent in wxWidgets, so the slider and the
    // bar are made with new and not deleted here.
    auto* slider = new CPercentSlider;
    ASSERT_TRUE(slider->create_control(panel, wxRect(10, 130, 200, 21), 1, wxWANTS_CHARS));
    slider->init_percent(0);
    slider->set_value(65, true);
    auto* bar = new CProgressBar;
    ASSERT_TRUE(bar->create_control(panel, wxRect(10, 170, 300, 20), 2));
    bar->set_range(3, false);
    bar->set_pos(1, true);
    // Drawing reaches the screen some time after the calls above, so the display must catch up
    // before the picture is taken.
    gui_test::display_caught_up();
    gui_test::keep_window_shot(frame, "issue-30-faders");
    EXPECT_EQ(bank.count(), 6);
}

TEST_F(Screens, ChooseColors) {
    // The colour list is given pointers into this look. It is declared before the dialog and so is
    // destroyed after it, which keeps the pointers good for the dialog's whole life.
    FADER_LOOK look;
    const std::pair<const char*, COLORREF*> colours[] = {
        {"m_BorderColor", &look.m_BorderColor},       {"m_ValueTextColor", &look.m_ValueTextColor},
        {"m_ValueBkColor", &look.m_ValueBkColor},     {"m_ValueCompleteColor", &look.m_ValueCompleteColor},
        {"m_NameTextColor", &look.m_NameTextColor},   {"m_NameTextDimmedColor", &look.m_NameTextDimmedColor},
        {"m_NameBkColor", &look.m_NameBkColor},       {"m_MuteTextColor", &look.m_MuteTextColor},
        {"m_MuteBkColor", &look.m_MuteBkColor},       {"m_MuteTextColorOff", &look.m_MuteTextColorOff},
        {"m_MuteBkColorOff", &look.m_MuteBkColorOff}, {"m_SoloTextColor", &look.m_SoloTextColor},
        {"m_SoloBkColor", &look.m_SoloBkColor},       {"m_SoloTextColorOff", &look.m_SoloTextColorOff},
        {"m_SoloBkColorOff", &look.m_SoloBkColorOff},
    };
    CChooseColorsDlg dlg(frame);
    for (const auto& [name, colour] : colours) dlg.m_color_list.add(name, colour);
    ASSERT_TRUE(dlg.create());
    dlg.Move(10, 10);
    dlg.Show();
    // The dialog is shown without a modal loop, so the test pumps events itself, for up to 3
    // seconds, until the window is on the screen.
    ASSERT_TRUE(gui_test::pump_until([&] { return dlg.IsShownOnScreen(); }, 3000));
    gui_test::display_caught_up();
    gui_test::keep_window_shot(&dlg, "issue-30-choose-colors");
    dlg.Hide();
}

TEST_F(Screens, Keyboards) {
    frame->SetSize(500, 280);
    auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(500, 280));
    auto* range = new CVoicingKeyboard;
    ASSERT_TRUE(range->create(5555, panel, keyboard_test::range_config(), wxRect(10, 10, 460, 102)));
    range->keys().select_range(36, 60);

    std::uint8_t root = 60, disabled = 0;
    VOICING_KEYBOARD_CONFIG config = keyboard_test::voicing_config(&root);
    // Keys 48, 52, 55 and 58 are C, E, G and B flat, a C7 chord over the root 48 set below.
    for (int key : {48, 52, 55, 58}) config.note_map[static_cast<std::size_t>(key)] = 1;
    config.root = 48;
    auto* voicing = new CVoicingKeyboard;
    voicing->m_option_value = [&disabled] { return &disabled; };
    voicing->m_number = 1;
    voicing->m_number_label = KEYBOARD_LABEL{true, 135, 2, 9, 11, 36, 22};
    ASSERT_TRUE(voicing->create(100, panel, config, wxRect(10, 130, 460, 102)));
    gui_test::display_caught_up();
    gui_test::keep_window_shot(range, "issue-30-note-range-keyboard");
    gui_test::keep_window_shot(voicing, "issue-30-voicing-keyboard");
    // The root comes from config.root: 48 is expected, not the 60 in the variable whose address
    // went into the configuration.
    EXPECT_EQ(voicing->keys().m_root, 48);
}

}  // namespace
