// "MIDI Devices..." and its two dialogs over the loopback ports: what the lists offer,
// what OK opens and saves, the questions and refusals that keep the dialog open, the
// report of a port that fails, and the order of the outputs.
#include "midi_ports_fixture.h"

#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CErrorsDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/document_hints.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/sequencer_binding.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "gui/midi/COrderOutputPortsDlg.h"
#include "core/platform/platform_midi.h"

#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace midi_test {
namespace {

namespace fs = std::filesystem;
using gui_test::Answering;

const Names LOOPBACK = {"Loopback 1", "Loopback 2", "Loopback 3", "Loopback 4"};

wxListBox* inputs_of(CMidiDevicesDlg* dlg) { return dlg->item<wxListBox>(MIDI_DEVICES_INPUT_LIST_ID); }
wxListBox* outputs_of(CMidiDevicesDlg* dlg) { return dlg->item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID); }

// A question or warning box: notes its text and default button, answers with `button`.
struct SeenBox {
    std::string text;
    bool no_is_default = false;
};
Answering<wxMessageDialog> box_answer(SeenBox& seen, int button) {
    return Answering<wxMessageDialog>([&seen, button](wxMessageDialog* box) {
        seen.text = box->GetMessage().utf8_string();
        seen.no_is_default = (box->GetMessageDialogStyle() & wxNO_DEFAULT) != 0;
        return button;
    });
}

// Chooses the rows and presses OK; the end code tells whether the dialog closed (0: open).
int choose_and_press_ok(CMidiDevicesDlg* dlg, const Names& inputs, const Names& outputs) {
    choose(inputs_of(dlg), inputs);
    choose(outputs_of(dlg), outputs);
    dlg->SetReturnCode(0);
    press(dlg, IDOK);
    return dlg->GetReturnCode();
}

// One message out of the engine's port `port`, and the loopback ports that heard it
// (the engine's timer sends it, so it is waited for).
std::vector<int> ports_hearing_a_message_on(uint8_t port) {
    for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) plat::loopback_tap_clear(p);
    EVENT32 ev{};
    ev.status = 0xB0;
    ev.data1 = 7;
    ev.data2 = 99;
    seq32_send_midi_msg(port, &ev);
    std::vector<int> heard;
    gui_test::pump_until([&] {
        heard.clear();
        for (int p = 0; p < plat::LOOPBACK_PORTS; ++p)
            for (const plat::TappedMessage& m : plat::loopback_tap_read(p))
                if (m.msg == (0xB0u | 7u << 8 | 99u << 16)) heard.push_back(p);
        return !heard.empty();
    }, 2000);
    return heard;
}

}  // namespace

TEST_F(MidiPorts, TheListsOfferThePresentDevicesWithTheLastChoiceFirstAndSelected) {
    EXPECT_TRUE(midi_devices_command_enabled());
    // The last opening: an input in other letter case, and a device that is gone.
    set_lists({"loopback 3"}, {"Loopback 3", "Gone Synth", "Loopback 1"});
    Names inputs, outputs, chosen_inputs, chosen_outputs;
    std::string title;
    int stops_while_open = -1;
    wxTEST_DIALOG(run_midi_devices_command(), Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      title = dlg->GetTitle().utf8_string();
                      inputs = rows(inputs_of(dlg));
                      outputs = rows(outputs_of(dlg));
                      chosen_inputs = selected_rows(inputs_of(dlg));
                      chosen_outputs = selected_rows(outputs_of(dlg));
                      stops_while_open = stops;
                      press(dlg, IDCANCEL);
                      return dlg->GetReturnCode();
                  }));
    EXPECT_EQ(title, "MIDI Devices");
    EXPECT_EQ(inputs, LOOPBACK);
    EXPECT_EQ(chosen_inputs, Names{"Loopback 3"});
    EXPECT_EQ(outputs, (Names{"Loopback 3", "Loopback 1", MIDI_MAPPER, "Loopback 2", "Loopback 4"}));
    EXPECT_EQ(chosen_outputs, (Names{"Loopback 3", "Loopback 1"}));
    EXPECT_GE(stops_while_open, 1);   // playback stopped before the dialog showed

    // Cancel opened nothing and saved nothing; every song was told all the same.
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 0);
    EXPECT_FALSE(fs::exists(settings_file_path()));
    EXPECT_EQ(g_settings_values.midi_output_port_02, "Gone Synth");
    for (const std::vector<int>& song : hints()) EXPECT_EQ(song, std::vector<int>{HINT_DEVICES_CHANGED});
}

TEST_F(MidiPorts, OkOpensTheChosenPortsInListOrderAndSavesThemAtOnce) {
    wxTEST_DIALOG(run_midi_devices_command(), Answering<CMidiDevicesDlg>([](CMidiDevicesDlg* dlg) {
                      return choose_and_press_ok(dlg, {"Loopback 2"}, {MIDI_MAPPER, "Loopback 4"});
                  }));
    const MIDI_PORT_BLOCK& block = *seq32_get_midi_port_ptr();
    EXPECT_EQ(block.open_output_count, 2);
    EXPECT_EQ(block.input_opened[0], 1);
    // The list's order is the port order: port 0 is the mapper (the first loopback), 1 is the fourth.
    EXPECT_EQ(ports_hearing_a_message_on(0), std::vector<int>{0});
    EXPECT_EQ(ports_hearing_a_message_on(1), std::vector<int>{3});

    const std::string saved = test::read_file(settings_file_path());
    for (const char* line : {"midi_input_port_01=Loopback 2\r\n", "midi_input_port_02=\r\n",
                             "midi_output_port_01=MIDI Mapper\r\n", "midi_output_port_02=Loopback 4\r\n",
                             "midi_output_port_03=\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    for (const std::vector<int>& song : hints()) EXPECT_EQ(song, std::vector<int>{HINT_DEVICES_CHANGED});
}

TEST_F(MidiPorts, NoInputMustBeMeantAndNoOutputMayBeSavedAsAnEmptyList) {
    SeenBox no_input, no_input_again, no_output, no_output_again;
    std::vector<int> ends;
    wxTEST_DIALOG(run_midi_devices_command(),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      ends.push_back(choose_and_press_ok(dlg, {}, {"Loopback 1"}));   // No: stays open
                      ends.push_back(choose_and_press_ok(dlg, {}, {"Loopback 1"}));   // Yes
                      return dlg->GetReturnCode();
                  }),
                  box_answer(no_input, wxID_NO), box_answer(no_input_again, wxID_YES));
    EXPECT_EQ(no_input.text, "You have selected no MIDI input devices. Is this correct?");
    EXPECT_TRUE(no_input.no_is_default);
    EXPECT_EQ(ends, (std::vector<int>{0, IDOK}));
    EXPECT_EQ(g_settings_values.midi_input_port_01, ALLOW_NO_INPUT);
    EXPECT_EQ(g_settings_values.midi_output_port_01, "Loopback 1");
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);

    ends.clear();
    wxTEST_DIALOG(run_midi_devices_command(),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      // "Allow No Input" is no row: nothing is selected for it.
                      EXPECT_EQ(selected_rows(inputs_of(dlg)), Names{});
                      ends.push_back(choose_and_press_ok(dlg, {"Loopback 1"}, {}));   // Yes, reselect
                      ends.push_back(choose_and_press_ok(dlg, {"Loopback 1"}, {}));   // No
                      return dlg->GetReturnCode();
                  }),
                  box_answer(no_output, wxID_YES), box_answer(no_output_again, wxID_NO));
    EXPECT_EQ(no_output.text, "You have selected no MIDI output devices. Would you like to reselect?");
    EXPECT_FALSE(no_output.no_is_default);
    EXPECT_EQ(ends, (std::vector<int>{0, IDOK}));
    // The ports opened without an output, and the empty list was saved.
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 0);
    EXPECT_EQ(seq32_get_midi_port_ptr()->input_opened[0], 1);
    EXPECT_EQ(g_settings_values.midi_output_port_01, "");
    EXPECT_NE(test::read_file(settings_file_path()).find("midi_output_port_01=\r\n"), std::string::npos);
}

TEST_F(MidiPorts, ThirtyThreeOutputsAreRefusedAndTheDialogStaysOpen) {
    SeenBox warning;
    int end = -1;
    size_t rows_offered = 0;
    wxTEST_DIALOG(run_midi_devices_command(),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      // Five devices here; more rows stand in for a larger system.
                      for (int i = 1; i <= 30; ++i) outputs_of(dlg)->Append(wxString::Format("Extra %d", i));
                      Names all = rows(outputs_of(dlg));
                      rows_offered = all.size();
                      all.resize(33);
                      end = choose_and_press_ok(dlg, {"Loopback 1"}, all);
                      press(dlg, IDCANCEL);
                      return dlg->GetReturnCode();
                  }),
                  box_answer(warning, wxID_OK));
    EXPECT_EQ(rows_offered, 35u);
    EXPECT_EQ(warning.text, "VORBEL only supports 32 output devices");
    EXPECT_EQ(end, 0);
    // The port block keeps what the walk got to; nothing was opened or saved.
    EXPECT_EQ(port_block_names(true).size(), 32u);
    EXPECT_EQ(port_block_names(false), Names{"Loopback 1"});
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 0);
    EXPECT_FALSE(fs::exists(settings_file_path()));
}

TEST_F(MidiPorts, APortThatFailsIsReportedAndTheSettingsWaitForAChoiceThatOpens) {
    set_lists({"Loopback 1"}, {"Loopback 1"});
    plat::MidiHandle held = 0;
    ASSERT_EQ(plat::midi_out_open(&held, 2), plat::MIDI_OK);   // another user has "Loopback 3"
    std::string caption, errors;
    std::vector<int> ends;
    wxTEST_DIALOG(run_midi_devices_command(),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      ends.push_back(choose_and_press_ok(dlg, {"Loopback 1"}, {"Loopback 2", "Loopback 3"}));
                      plat::midi_out_close(held);
                      ends.push_back(choose_and_press_ok(dlg, {"Loopback 1"}, {"Loopback 3"}));
                      return dlg->GetReturnCode();
                  }),
                  Answering<CErrorsDlg>([&](CErrorsDlg* dlg) {
                      caption = dlg->GetTitle().utf8_string();
                      errors = dlg->item<wxTextCtrl>(ERRORS_TEXT_ID)->GetValue().utf8_string();
                      // Meanwhile the settings are untouched and the port that opened is open.
                      EXPECT_EQ(g_settings_values.midi_output_port_01, "Loopback 1");
                      EXPECT_FALSE(fs::exists(settings_file_path()));
                      EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);
                      return wxID_OK;
                  }));
    EXPECT_EQ(caption, "VORBEL Rozavediradi - MIDI Device Errors");
    EXPECT_EQ(errors, "\"Loopback 3\" cannot be opened: it is already in use.\n\n");
    EXPECT_EQ(ends, (std::vector<int>{0, IDOK}));
    EXPECT_EQ(g_settings_values.midi_output_port_01, "Loopback 3");
    EXPECT_TRUE(fs::exists(settings_file_path()));
}

// "MIDI Mapper" plays to the first output, which the list opened before it: its one line
// says so in words, and no other line says that it plays.
TEST_F(MidiPorts, AMapperWhosePortIsTakenHasOneLineInWords) {
    set_lists({"Loopback 1"}, {"Loopback 1"});
    std::string errors;
    std::vector<int> ends;
    wxTEST_DIALOG(run_midi_devices_command(),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      ends.push_back(choose_and_press_ok(dlg, {"Loopback 1"}, {"Loopback 1", MIDI_MAPPER}));
                      ends.push_back(choose_and_press_ok(dlg, {"Loopback 1"}, {MIDI_MAPPER}));
                      return dlg->GetReturnCode();
                  }),
                  Answering<CErrorsDlg>([&](CErrorsDlg* dlg) {
                      errors = dlg->item<wxTextCtrl>(ERRORS_TEXT_ID)->GetValue().utf8_string();
                      return wxID_OK;
                  }));
    EXPECT_EQ(errors, "\"MIDI Mapper\" cannot be opened: \"Loopback 1\", where it plays, is already in use.\n\n");
    EXPECT_EQ(ends, (std::vector<int>{0, IDOK}));
    EXPECT_EQ(g_settings_values.midi_output_port_01, MIDI_MAPPER);
}

TEST_F(MidiPorts, OrderingMovesTheSelectedPortAndKeepsTheChosenOnes) {
    set_lists({"Loopback 1"}, {"Loopback 2", "Loopback 4"});
    Names offered, after_moves, after_cancel, final_rows, final_chosen;
    int first_selection = -2;
    std::string title;
    wxTEST_DIALOG(run_midi_devices_command(),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      press(dlg, MIDI_DEVICES_ORDER_BUTTON_ID);   // moves, then Cancel
                      after_cancel = rows(outputs_of(dlg));
                      press(dlg, MIDI_DEVICES_ORDER_BUTTON_ID);   // moves, then OK
                      final_rows = rows(outputs_of(dlg));
                      final_chosen = selected_rows(outputs_of(dlg));
                      press(dlg, IDCANCEL);
                      return dlg->GetReturnCode();
                  }),
                  Answering<COrderOutputPortsDlg>([&](COrderOutputPortsDlg* dlg) {
                      wxListBox* list = dlg->item<wxListBox>(ORDER_PORTS_LIST_ID);
                      title = dlg->GetTitle().utf8_string();
                      offered = rows(list);
                      first_selection = list->GetSelection();
                      press(dlg, ORDER_PORTS_DOWN_ID);
                      press(dlg, ORDER_PORTS_DOWN_ID);
                      press(dlg, IDCANCEL);
                      return dlg->GetReturnCode();
                  }),
                  Answering<COrderOutputPortsDlg>([&](COrderOutputPortsDlg* dlg) {
                      wxListBox* list = dlg->item<wxListBox>(ORDER_PORTS_LIST_ID);
                      press(dlg, ORDER_PORTS_UP_ID);   // the top row goes nowhere
                      list->SetSelection(4);           // "Loopback 3", the last row
                      press(dlg, ORDER_PORTS_DOWN_ID);   // the bottom row goes nowhere
                      press(dlg, ORDER_PORTS_UP_ID);
                      press(dlg, ORDER_PORTS_UP_ID);
                      EXPECT_EQ(list->GetSelection(), 2);   // it stays selected as it moves
                      list->SetSelection(0);
                      press(dlg, ORDER_PORTS_DOWN_ID);
                      list->SetSelection(wxNOT_FOUND);
                      press(dlg, ORDER_PORTS_UP_ID);   // nothing selected: nothing moves
                      after_moves = rows(list);
                      list->SetSelection(2);
                      dlg->Show();
                      gui_test::keep_window_shot(dlg, "issue-25-order-output-ports");
                      dlg->Hide();
                      press(dlg, IDOK);
                      return dlg->GetReturnCode();
                  }));
    EXPECT_EQ(title, "Order MIDI Output Ports");
    const Names start = {"Loopback 2", "Loopback 4", MIDI_MAPPER, "Loopback 1", "Loopback 3"};
    EXPECT_EQ(offered, start);
    EXPECT_EQ(first_selection, 0);
    EXPECT_EQ(after_cancel, start);
    EXPECT_EQ(after_moves, (Names{"Loopback 4", "Loopback 2", "Loopback 3", MIDI_MAPPER, "Loopback 1"}));
    EXPECT_EQ(final_rows, after_moves);
    EXPECT_EQ(final_chosen, (Names{"Loopback 4", "Loopback 2"}));
}

// The dialog as the user meets it: a click chooses a row in place of the last choice,
// and OK opens what the rows name.
// Nothing chosen yet (the first start): the output that sounds is proposed (only the
// mapper here), no loopback input, and a line under each list says what the loopback
// ports are. With VORBEL_SCREENSHOT_DIR set it is photographed there.
TEST_F(MidiPorts, WhileNoneAreChosenTheLikelyPortsAreProposedAndTheLoopbackPortsExplained) {
    set_lists({}, {});
    CMidiDevicesDlg dlg(g_main_frame);
    ASSERT_TRUE(dlg.create());
    dlg.Move(40, 40);
    dlg.Show();
    EXPECT_EQ(selected_rows(inputs_of(&dlg)), Names{});
    EXPECT_EQ(selected_rows(outputs_of(&dlg)), Names{MIDI_MAPPER});
    for (const int id : {MIDI_DEVICES_INPUT_NOTE_ID, MIDI_DEVICES_OUTPUT_NOTE_ID}) {
        auto* note = dlg.item<wxStaticText>(id);
        EXPECT_FALSE(note->GetLabel().empty());
        EXPECT_LE(note->GetTextExtent(note->GetLabel()).x, note->GetSize().x) << note->GetLabel();
        EXPECT_LE(note->GetTextExtent(note->GetLabel()).y, note->GetSize().y) << note->GetLabel();
    }
    EXPECT_EQ(dlg.item<wxStaticText>(MIDI_DEVICES_OUTPUT_NOTE_ID)->GetLabel(), "Loopback ports make no sound");
    gui_test::keep_window_shot(&dlg, "issue-55-midi-devices-first-start");
    dlg.Hide();
}

TEST_F(MidiPorts, ClicksChooseTheRowsAndOkOpensThem) {
    set_lists({"Loopback 2"}, {"Loopback 1"});
    CMidiDevicesDlg dlg(g_main_frame);
    ASSERT_TRUE(dlg.create());
    dlg.Move(40, 40);
    dlg.Show();
    dlg.Raise();
    ASSERT_TRUE(gui_test::activate(&dlg));
    EXPECT_EQ(selected_rows(inputs_of(&dlg)), Names{"Loopback 2"});
    EXPECT_EQ(selected_rows(outputs_of(&dlg)), Names{"Loopback 1"});
    wxUIActionSimulator sim;
    auto click_row = [&](wxListBox* list, const std::string& name) {
        const int row = list->FindString(wxString::FromUTF8(name), true);
        ASSERT_NE(row, wxNOT_FOUND) << name;
        wxPoint at(8, 1);
        while (at.y < list->GetClientSize().y && list->HitTest(at) != row) ++at.y;
        ASSERT_EQ(list->HitTest(at), row) << name;
        at.y += 3;
        EXPECT_TRUE(gui_test::click_at(list, at)) << name;
    };
    // A click toggles its row and leaves the others chosen.
    click_row(inputs_of(&dlg), "Loopback 3");
    click_row(outputs_of(&dlg), "Loopback 4");
    EXPECT_EQ(selected_rows(inputs_of(&dlg)), (Names{"Loopback 2", "Loopback 3"}));
    EXPECT_EQ(selected_rows(outputs_of(&dlg)), (Names{"Loopback 1", "Loopback 4"}));
    click_row(inputs_of(&dlg), "Loopback 2");
    EXPECT_EQ(selected_rows(inputs_of(&dlg)), Names{"Loopback 3"});
    gui_test::keep_window_shot(&dlg, "issue-25-midi-devices");

    CShadedButton* ok = dlg.item<CShadedButton>(IDOK);
    gui_test::click_at(ok, wxPoint(10, 6));
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.IsShown(); }));
    EXPECT_EQ(dlg.GetReturnCode(), IDOK);
    EXPECT_EQ(port_block_names(false), Names{"Loopback 3"});
    EXPECT_EQ(port_block_names(true), (Names{"Loopback 1", "Loopback 4"}));
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 2);
    EXPECT_EQ(g_settings_values.midi_output_port_02, "Loopback 4");
}

// Order MIDI Output Ports from the keyboard: Alt+D and Alt+U move the chosen port, and the
// arrow keys then go on from where it went.
TEST_F(MidiPorts, TheArrowKeysGoOnFromThePortMovedUpOrDown) {
    set_lists({"Loopback 1"}, {"Loopback 2", "Loopback 4"});
    gui_test::RealDialogs real;
    std::string chosen;
    const std::string fault = gui_test::in_modal_dialog(run_midi_devices_command, nullptr, [&](wxDialog* devices) {
        wxWindow* order = devices->FindWindow(MIDI_DEVICES_ORDER_BUTTON_ID);
        return gui_test::in_modal_dialog(
            [&] { gui_test::click_at(order, wxPoint(order->GetSize().x / 2, order->GetSize().y / 2)); }, devices,
            [&](wxDialog* d) {
                auto* list = static_cast<CTemplateDialog*>(d)->item<wxListBox>(ORDER_PORTS_LIST_ID);
                const auto chosen_now = [list] { return list->GetStringSelection().utf8_string(); };
                wxUIActionSimulator sim;
                // "Loopback 2" goes down to the second row, then the arrow goes one further.
                sim.Char('d', wxMOD_ALT);
                if (!gui_test::pump_until([list] { return list->GetString(1) == "Loopback 2"; })) return std::string("Alt+D moved nothing");
                sim.Char(WXK_DOWN);
                gui_test::pump_until([&] { return chosen_now() != "Loopback 2"; });
                chosen = chosen_now();
                sim.Char('u', wxMOD_ALT);
                gui_test::pump_until([list] { return list->GetString(1) == MIDI_MAPPER; });
                sim.Char(WXK_UP);
                gui_test::pump_until([&] { return list->GetSelection() != 1; });
                chosen += ", " + chosen_now();
                return std::string();
            });
    });
    EXPECT_EQ(fault, "");
    // Rows: Loopback 4, Loopback 2, MIDI Mapper ...; MIDI Mapper moved up over Loopback 2.
    EXPECT_EQ(chosen, std::string(MIDI_MAPPER) + ", Loopback 4");
}

}  // namespace midi_test
