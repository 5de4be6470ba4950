// (The file name sorts first, so its first test sees the ports as start-up left them.)
// Start-up and the MIDI ports: a fresh data root is asked for them; Yes runs "MIDI
// Devices...", whose choice the next start opens without asking; a saved port that is
// not there is reported and start-up goes on.
#include "midi_ports_fixture.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/CAppSettings.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CErrorsDlg.h"
#include "core/document/document_hints.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/sequencer_binding.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "gui/midi/midi_port_opening.h"
#include "core/platform/platform_synth.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/song_engine.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <thread>

#include <filesystem>

namespace midi_test {
namespace {

namespace fs = std::filesystem;
using gui_test::Answering;

// The ports' part of a start: the opening, and what it posts to the main window.
void start_up_ports() {
    open_midi_ports();
    gui_test::pump_until_idle();
}

}  // namespace

TEST(AFirstStart, AskedForTheMidiPortsAndWentOnWithoutThemAfterNo) {
    EXPECT_EQ(gui_test::MidiPortQuestionAnswer::answered(), 1);
    const MIDI_PORT_BLOCK& block = *seq32_get_midi_port_ptr();
    EXPECT_EQ(block.open_output_count, 0);
    EXPECT_EQ(block.input_opened[0], 0);
    EXPECT_EQ(port_block_names(false), Names{});
    EXPECT_EQ(port_block_names(true), Names{});
    EXPECT_FALSE(fs::exists(settings_file_path()));
}

TEST_F(MidiPorts, AtStartUpYesChoosesThePortsAndTheNextStartOpensThemWithoutAsking) {
    std::string question;
    bool no_is_default = true;
    int running_command = 0;
    wxTEST_DIALOG(start_up_ports(),
                  Answering<wxMessageDialog>([&](wxMessageDialog* box) {
                      question = box->GetMessage().utf8_string();
                      no_is_default = (box->GetMessageDialogStyle() & wxNO_DEFAULT) != 0;
                      return wxID_YES;
                  }),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      running_command = g_main_frame->running_command();   // F1 finds the command's topic
                      choose(dlg->item<wxListBox>(MIDI_DEVICES_INPUT_LIST_ID), {"Loopback 1"});
                      choose(dlg->item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID), {"Loopback 1"});
                      press(dlg, IDOK);
                      return dlg->GetReturnCode();
                  }));
    EXPECT_EQ(question, MIDI_PORTS_QUESTION);
    EXPECT_FALSE(no_is_default);
    EXPECT_EQ(running_command, cmd::MIDI_DEVICES);
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);
    EXPECT_EQ(seq32_get_midi_port_ptr()->input_opened[0], 1);
    const std::string saved = test::read_file(settings_file_path());
    EXPECT_NE(saved.find("midi_input_port_01=Loopback 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("midi_output_port_01=Loopback 1\r\n"), std::string::npos);
    for (const std::vector<int>& song : hints()) EXPECT_EQ(song, std::vector<int>{HINT_DEVICES_CHANGED});

    // The next start reads the saved lists and opens them; nobody is asked.
    set_lists({}, {});
    reset_port_block();
    wxGetApp().settings().load(settings_file_path());
    const int asked_before = gui_test::MidiPortQuestionAnswer::answered();
    start_up_ports();
    EXPECT_EQ(gui_test::MidiPortQuestionAnswer::answered(), asked_before);
    EXPECT_EQ(port_block_names(true), Names{"Loopback 1"});
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);
    EXPECT_EQ(seq32_get_midi_port_ptr()->input_opened[0], 1);
}

TEST_F(MidiPorts, AtStartUpCancelInTheDialogOpensNothingAtAll) {
    set_lists({"Loopback 1"}, {});   // an input alone is no choice: the question comes
    wxTEST_DIALOG(start_up_ports(), Answering<wxMessageDialog>([](wxMessageDialog*) { return wxID_YES; }),
                  Answering<CMidiDevicesDlg>([](CMidiDevicesDlg* dlg) {
                      press(dlg, IDCANCEL);
                      return dlg->GetReturnCode();
                  }));
    EXPECT_EQ(seq32_get_midi_port_ptr()->input_opened[0], 0);
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 0);
    EXPECT_EQ(g_settings_values.midi_input_port_01, "Loopback 1");
    EXPECT_FALSE(fs::exists(settings_file_path()));
    for (const std::vector<int>& song : hints()) EXPECT_EQ(song, std::vector<int>{HINT_DEVICES_CHANGED});
}

TEST_F(MidiPorts, AtStartUpASavedPortThatIsGoneIsReportedAndTheRestOpen) {
    set_lists({"Loopback 2"}, {"Gone Synth", "Loopback 2"});
    std::string caption, errors;
    wxTEST_DIALOG(start_up_ports(), Answering<CErrorsDlg>([&](CErrorsDlg* dlg) {
                      caption = dlg->GetTitle().utf8_string();
                      errors = dlg->item<wxTextCtrl>(ERRORS_TEXT_ID)->GetValue().utf8_string();
                      return wxID_OK;
                  }));
    EXPECT_EQ(caption, "VORBEL Rozavediradi - MIDI Device Errors");
    EXPECT_EQ(errors, "MIDI Output Device: Gone Synth  - not found.\n\n");
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);
    EXPECT_EQ(seq32_get_midi_port_ptr()->input_opened[0], 1);
    // Reported, not dropped: the settings keep the name until the user chooses again.
    EXPECT_EQ(g_settings_values.midi_output_port_01, "Gone Synth");
    EXPECT_EQ(seq32_get_error_buffer(), nullptr);
}

// Where the built-in synthesizer reaches no audio device, "MIDI Mapper" would play to
// the first loopback port in silence: the first start says so and why, then asks; the
// dialog then proposes no synthesizer that fails, and what it keeps is not said twice.
TEST_F(MidiPorts, AFirstStartWhoseSynthesizerCannotSoundSaysWhyThenAsks) {
    gui_test::SynthWithoutAudioDevice no_audio;
    std::string errors;
    wxTEST_DIALOG(start_up_ports(), Answering<CErrorsDlg>([&](CErrorsDlg* dlg) {
                      errors = dlg->item<wxTextCtrl>(ERRORS_TEXT_ID)->GetValue().utf8_string();
                      return wxID_OK;
                  }),
                  Answering<wxMessageDialog>([](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetMessage().utf8_string(), MIDI_PORTS_QUESTION);
                      return wxID_NO;
                  }));
    EXPECT_EQ(errors.rfind("No sound: \"MIDI Mapper\" plays to \"Loopback 1\", which makes no sound, because "
                           "Built-in Synthesizer cannot open (no audio device (tried ",
                           0),
              0u)
        << errors;
    EXPECT_NE(errors.find("Choose another output port in Settings > MIDI Devices."), std::string::npos);
    // No: nothing is kept, and the next start asks again.
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 0);
    EXPECT_EQ(g_settings_values.midi_output_port_01, "");

    // Yes: MIDI Devices proposes the mapper (the synthesizer fails); OK keeps it without
    // the same report again.
    Names proposed;
    wxTEST_DIALOG(start_up_ports(), Answering<CErrorsDlg>([](CErrorsDlg*) { return wxID_OK; }),
                  Answering<wxMessageDialog>([](wxMessageDialog*) { return wxID_YES; }),
                  Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
                      proposed = selected_rows(dlg->item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID));
                      press(dlg, IDOK);
                      return dlg->GetReturnCode();
                  }),
                  Answering<wxMessageDialog>([](wxMessageDialog*) { return wxID_YES; }));   // no input is meant
    EXPECT_EQ(proposed, Names{MIDI_MAPPER});
    EXPECT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);
    EXPECT_EQ(g_settings_values.midi_output_port_01, MIDI_MAPPER);
    // The first Play is told why it is silent.
    EXPECT_EQ(take_first_play_note().rfind("No sound: ", 0), 0u);
    EXPECT_EQ(take_first_play_note(), "");
}

// The built-in synthesizer as a first start opens it where there is no sound card:
// writing to a file, with the given SoundFont.
class SynthToFile {
public:
    explicit SynthToFile(const fs::path& soundfont)
        : m_wav(fs::temp_directory_path() / ("first-start-" + std::to_string(getpid()) + ".wav")) {
        g_settings_values.synth_soundfont = soundfont.string();
        g_settings_values.synth_audio_driver = "file";
        g_settings_values.synth_audio_file = m_wav.string();
    }
    ~SynthToFile() {
        plat::synth_hold_loads(false);   // a closing waits for its load
        seq32_close_midi_output_ports();
        plat::synth_configure({});
        fs::remove(m_wav);
    }
    SynthToFile(const SynthToFile&) = delete;
    SynthToFile& operator=(const SynthToFile&) = delete;

private:
    gui_test::SynthWithoutAudioDevice m_no_device;
    fs::path m_wav;
};

const fs::path SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A damaged SoundFont, found as the ports open, is told in words once the window is up.
TEST_F(MidiPorts, AFirstStartWithADamagedSoundFontSaysSoInWordsThenAsks) {
    if (!fs::exists(SOUNDFONT)) GTEST_SKIP() << "no TimGM6mb SoundFont";
    const fs::path cut = fs::temp_directory_path() / ("cut-" + std::to_string(getpid()) + ".sf2");
    const std::string whole = test::read_file(SOUNDFONT.string());
    test::write_file(cut, whole.substr(0, whole.size() / 2));
    std::string errors;
    {
        SynthToFile synth(cut);
        wxTEST_DIALOG(start_up_ports(), Answering<CErrorsDlg>([&](CErrorsDlg* dlg) {
                          errors = dlg->item<wxTextCtrl>(ERRORS_TEXT_ID)->GetValue().utf8_string();
                          return wxID_OK;
                      }),
                      Answering<wxMessageDialog>([](wxMessageDialog*) { return wxID_NO; }));
    }
    fs::remove(cut);
    EXPECT_NE(errors.find("damaged SoundFont " + cut.string() + ": file is cut off"), std::string::npos) << errors;
}

// The SoundFont loads behind the window; a load that fails there (the file gone by
// then) is told once, in words, after the start has gone on without a word.
TEST_F(MidiPorts, ASoundFontThatFailsToLoadBehindTheWindowIsToldOnceInWords) {
    if (!fs::exists(SOUNDFONT)) GTEST_SKIP() << "no TimGM6mb SoundFont";
    const fs::path gone = fs::temp_directory_path() / ("gone-" + std::to_string(getpid()) + ".sf2");
    fs::copy_file(SOUNDFONT, gone, fs::copy_options::overwrite_existing);
    SynthToFile synth(gone);
    plat::synth_hold_loads(true);
    start_up_ports();   // no box: the synthesizer opened
    EXPECT_EQ(port_block_names(true), Names{MIDI_MAPPER});
    EXPECT_TRUE(plat::synth_loading());
    fs::remove(gone);
    std::string errors;
    int boxes = 0;
    auto load_behind_the_window = [&] {
        plat::synth_hold_loads(false);
        gui_test::pump_until([] { return !plat::synth_loading(); }, 5000);
        gui_test::pump_until([&] { return boxes > 0; }, 3000);
        gui_test::pump_events(400);   // a while for a second box, which must not come
    };
    wxTEST_DIALOG(
        load_behind_the_window(),
        Answering<CErrorsDlg>([&](CErrorsDlg* dlg) {
            ++boxes;
            EXPECT_EQ(dlg->GetTitle().utf8_string(), "VORBEL Rozavediradi - MIDI Device Errors");
            errors = dlg->item<wxTextCtrl>(ERRORS_TEXT_ID)->GetValue().utf8_string();
            return wxID_OK;
        }));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(errors.rfind("\"Built-in Synthesizer\" cannot load its SoundFont: damaged SoundFont " + gone.string(), 0),
              0u)
        << errors;
    EXPECT_NE(errors.find("choose another output port in Settings > MIDI Devices."), std::string::npos) << errors;
}

// Space while the SoundFont loads: the status bar says so, and the song starts once the
// load has ended, so that its first notes reach a synthesizer that can play them.
TEST_F(MidiPorts, SpaceWhileTheSoundFontLoadsSaysSoAndPlaysOnceItIsLoaded) {
    if (!fs::exists(SOUNDFONT)) GTEST_SKIP() << "no TimGM6mb SoundFont";
    SynthToFile synth(SOUNDFONT);
    plat::synth_hold_loads(true);
    start_up_ports();
    ASSERT_TRUE(plat::synth_loading());
    static int started;
    static bool loading_at_start;
    started = 0;
    loading_at_start = true;
    g_song_engine_tap.start_playback = [](uint8_t record) {
        ++started;
        loading_at_start = plat::synth_loading();
        seq32_start_playback(record);
    };
    // The load goes on once the Play has said it waits.
    std::thread release;
    std::string waiting_note;
    const auto show_note = g_song_playback_hooks.show_playback_note;
    g_song_playback_hooks.show_playback_note = [&](const std::string& text) {
        show_note(text);
        if (text != SYNTH_LOADING_NOTE || release.joinable()) return;
        waiting_note = g_main_frame->shown_pane_text();
        release = std::thread([] { plat::synth_hold_loads(false); });
    };
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc);
    CSongTrack& track = *doc->song().m_tracks.get_at(0);   // a note at the start
    track.m_kind = TRACK_KIND_MIDI;
    track.m_port = 0;
    track.m_channel = 0;
    track.m_event_list.append_event(0, EV_NOTE_ON, 60, 100, 60);
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    wxWindow* grid = view->grid();
    grid->SetFocus();
    gui_test::pump_until([grid] { return wxWindow::FindFocus() == grid; }, 2000);
    wxUIActionSimulator().Char(WXK_SPACE);
    gui_test::pump_until([] { return started > 0; }, 5000);
    if (release.joinable()) release.join();
    g_song_playback_hooks.show_playback_note = show_note;
    g_song_engine_tap.start_playback = nullptr;
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    g_song_engine_tap.stop_playback = nullptr;   // the fixture's counts stops without making them
    wxUIActionSimulator().Char(WXK_SPACE);        // stops it
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
    EXPECT_EQ(waiting_note, SYNTH_LOADING_NOTE);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(loading_at_start);
}

}  // namespace midi_test
