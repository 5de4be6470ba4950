// The README's "First song", step by step as a user takes it, on the fresh data root of
// this program with the built-in synthesizer offered on a machine without an audio
// device: the first start's report says why nothing would sound and the device
// question follows; F7 composes and plays, and the first Play says why it is silent
// while the notes reach the loopback port. With the audio driver "file" and its file
// the same road asks nothing and the audio written is heard where the song has notes.
// Then the help tutorial's last steps: File > Save keeps the song in "Songs/", and
// File > Export MIDI File writes a ".mid" that another program (python3-mido) reads.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "content/synth_playback.h"
#include "gui/controls/CErrorsDlg.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CSuggestionEdit.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CMidiExportSettingsDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "measures/new_song_sheet.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/sequencer_binding.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "gui/midi/midi_port_opening.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_time.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui/base/command_ids.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gui_test::Answering;

using gui_test::keys;
using gui_test::measures_view_of;
using gui_test::type;

int note_ons(const CSong& song, std::uint32_t from, std::uint32_t to) {
    int n = 0;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CEventList& list = const_cast<CSong&>(song).m_tracks.get_at(i)->m_event_list;
        for (std::uint32_t e = 0; e < list.count(); ++e)
            n += (list[e].status & 0xF0) == 0x90 && list[e].data2 > 0 && list[e].clocks >= from && list[e].clocks < to;
    }
    return n;
}

bool playing() { return (song_engine_isr_state() & 0xFF) != 0; }

// The song's note starts, in seconds of the song, each track's time shift applied (as
// the engine plays the track), with the drum keys struck at each: none where only other
// instruments start.
std::map<double, std::set<int>> song_onsets(CSong& song) {
    std::map<std::uint32_t, std::set<int>> at;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CEventList& list = song.m_tracks.get_at(i)->m_event_list;
        const bool drums = song.m_tracks.get_at(i)->m_channel == 9;
        const int shift = song.m_tracks.get_at(i)->m_time_shift;
        for (std::uint32_t e = 0; e < list.count(); ++e)
            if ((list[e].status & 0xF0) == 0x90 && list[e].data2 > 0) {
                std::set<int>& keys = at[std::uint32_t(std::max(0, int(list[e].clocks) + shift))];
                if (drums) keys.insert(list[e].data1);
            }
    }
    std::map<double, std::set<int>> seconds;
    for (const auto& [c, keys] : at) seconds[song.m_tempo_list.clocks_to_song_ms(c) / 1000.0] = keys;
    return seconds;
}

// How much the sound's spectrum grew over the third of a millisecond before `at` (the
// rise of the log magnitudes in 512-frame windows centred there): a sharp start shows as a
// peak, to a fraction of a millisecond, even where other sounds go on.
double spectral_rise(const synth_playback::WAV& audio, double at) {
    constexpr size_t N = 512;
    const auto log_spectrum = [&](double centre) {
        std::vector<std::complex<double>> x(N);
        const long first = std::lround(centre * audio.rate) - long(N / 2);
        for (size_t i = 0; i < N; ++i) {
            const long frame = first + long(i);
            if (frame < 0 || size_t(frame + 1) * 2 > audio.samples.size()) continue;
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / (N - 1));
            x[i] = hann * (audio.samples[size_t(frame) * 2] + audio.samples[size_t(frame) * 2 + 1]) / 65536.0;
        }
        for (size_t i = 1, j = 0; i < N; ++i) {   // an in-place radix-2 FFT
            size_t bit = N >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        for (size_t len = 2; len <= N; len <<= 1)
            for (size_t i = 0; i < N; i += len)
                for (size_t k = 0; k < len / 2; ++k) {
                    const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * std::polar(1.0, -2 * M_PI * double(k) / double(len));
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                }
        std::vector<double> magnitude(N / 2);
        for (size_t k = 0; k < N / 2; ++k) magnitude[k] = std::log1p(100 * std::abs(x[k]));
        return magnitude;
    };
    const std::vector<double> before = log_spectrum(at - 1.0 / 3000), after = log_spectrum(at);
    double rise = 0;
    for (size_t k = 0; k < N / 2; ++k) rise += std::max(0.0, after[k] - before[k]);
    return rise;
}

// How far the drums' strikes (`strikes`, seconds of the song) lie from their places in the
// audio, the song's time 0 lying at `song_start` of it: each found as the steepest rise
// of the spectrum within 15 ms of its place (never as far as another of the song's note
// starts, `starts`): (distance, place) pairs, sorted by distance.
std::vector<std::pair<double, double>> distances_from_places(const synth_playback::WAV& audio,
                                                             const std::vector<double>& strikes,
                                                             const std::vector<double>& starts, double song_start) {
    std::vector<std::pair<double, double>> distances;
    for (const double s : strikes) {
        double reach = 0.015;
        for (const double other : starts)
            if (other != s) reach = std::min(reach, std::fabs(other - s) / 2);
        double found = s, steepest = -1;
        for (double t = s - reach; t <= s + reach; t += 1.0 / 3000)
            if (const double rise = spectral_rise(audio, song_start + t); rise > steepest) steepest = rise, found = t;
        distances.emplace_back(found - s, s);
    }
    std::sort(distances.begin(), distances.end());
    return distances;
}


// Step 1 where the synthesizer cannot sound, answered as the README says: the report is
// read (its picture kept) and closed with Enter, Yes to the question, OK on what MIDI
// Devices proposes, Yes to having no MIDI input.
class FirstStartAnswers : public wxModalDialogHook {
public:
    FirstStartAnswers() { Register(); }
    ~FirstStartAnswers() override { Unregister(); }

    std::vector<std::string> reports, questions;
    std::vector<std::string> proposed;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* errors = dynamic_cast<CErrorsDlg*>(dialog)) {
            reports.push_back(errors->m_text);
            return wxID_NONE;   // it runs: the user reads it
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            questions.push_back(box->GetMessage().utf8_string());
            return wxID_YES;
        }
        if (auto* devices = dynamic_cast<CMidiDevicesDlg*>(dialog)) {
            auto* out = devices->item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID);
            for (unsigned i = 0; i < out->GetCount(); ++i)
                if (out->IsSelected(static_cast<int>(i))) proposed.push_back(out->GetString(i).utf8_string());
            devices->item<CShadedButton>(IDOK)->click();
            return devices->GetReturnCode();
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The report that runs for real: once its text has the focus, its picture is kept and
// Enter closes it, as the README's step 1 says.
class ReadTheReport : public wxTimer {
public:
    explicit ReadTheReport(std::string shot) : m_shot(std::move(shot)) { Start(100); }
    bool closed_by_enter = false;

    void Notify() override {
        auto* report = dynamic_cast<CErrorsDlg*>(wxGetTopLevelParent(wxWindow::FindFocus()));
        if (!report || !report->IsModal() || m_pressed) return;
        if (wxWindow::FindFocus() != report->find_item(ERRORS_TEXT_ID)) return;
        m_pressed = true;
        gui_test::keep_window_shot(report, m_shot);
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        gui_test::pump_until([report] { return !report->IsModal(); }, 2000);
        closed_by_enter = !report->IsModal();
        if (!closed_by_enter) report->EndModal(wxID_CANCEL);
    }

private:
    std::string m_shot;
    bool m_pressed = false;
};

// What the road leaves behind for the checks of each variant.
struct ROAD {
    CVorbelDoc* doc = nullptr;
    CMeasuresCanvas* sheet = nullptr;
    std::uint32_t measure = 0;
};

// Steps 2-6: a new empty song, twelve measures of chords, "Pop 8ths" and its ending on
// the last measure, Select All Measures, F7, which composes and plays.
void road_to_f7(ROAD& road) {
    CMainApp& app = wxGetApp();
    // 2. File > New (Ctrl+N), "-- New Empty Song --".
    const size_t songs_before = app.doc_manager()->GetDocuments().size();
    wxTEST_DIALOG(keys(g_main_frame, 'n', wxMOD_CONTROL), Answering<wxSingleChoiceDialog>([](wxSingleChoiceDialog* dlg) {
                      EXPECT_EQ(dlg->GetSelection(), 4);   // "Normal"; row 0 is "-- New Empty Song --"
                      dlg->SetSelection(0);
                      return wxID_OK;
                  }));
    ASSERT_EQ(app.doc_manager()->GetDocuments().size(), songs_before + 1);
    road.doc = app.get_active_document();
    ASSERT_NE(road.doc, nullptr);
    CSong& song = road.doc->song();
    road.measure = song.m_time_sig_list.measure_to_clocks(1);
    ASSERT_EQ(song.m_punch_out + 1, 8 * road.measure) << "a new empty song's punch range is 8 measures";

    // 3. View > Measures (Ctrl+2); chords typed on measures 1-12, Ctrl+Right between them.
    keys(g_main_frame, '2', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return measures_view_of(road.doc) != nullptr; }, 3000));
    CMeasuresCanvas* sheet = road.sheet = measures_view_of(road.doc)->canvas();
    ASSERT_EQ(sheet->navigator().cursor(), 0u);
    const char* chords[] = {"c", "am", "f", "g7"};
    for (int m = 0; m < 12; ++m) {
        if (m > 0) keys(sheet, WXK_RIGHT, wxMOD_CONTROL);
        ASSERT_EQ(sheet->navigator().cursor(), static_cast<std::uint32_t>(m) * road.measure);
        keys(sheet, chords[m % 4][0]);
        ASSERT_TRUE(gui_test::pump_until([&] { return sheet->chord_edit() && sheet->chord_edit()->is_open(); }));
        for (const char* c = chords[m % 4] + 1; *c; ++c) type(*c);
        type(WXK_RETURN);
        ASSERT_TRUE(gui_test::pump_until([&] { return sheet->chord_edit() == nullptr; }, 2000));
    }
    int typed = 0;
    for (std::uint32_t i = 0; i < song.m_chord_list.count(); ++i) typed += song.m_chord_list[i].status == EV_CHORD;
    EXPECT_EQ(typed, 12);

    // 4. Ctrl+Home takes the cursor back to the first measure, where Load Band Style
    // (Shift+B) puts "Pop 8ths.bsty" from the data root's band styles.
    keys(sheet, WXK_HOME, wxMOD_CONTROL);
    ASSERT_EQ(sheet->navigator().cursor(), 0u);
    gui_test::load_band_style_at_cursor(sheet, "Pop 8ths.bsty");
    ASSERT_EQ(song.m_isr_song->band_style_count(), 1);
    ASSERT_EQ(song.m_band_style_list.count() > 0 && song.m_band_style_list[0].clocks == 0, true)
        << "the band style starts at the first measure";
    // Its ending from "Endings" goes on the last measure.
    for (int m = 1; m < 12; ++m) keys(sheet, WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_EQ(sheet->navigator().cursor(), 11 * road.measure);
    gui_test::load_band_style_at_cursor(sheet, "Endings/Pop 8ths Ending.bsty");
    ASSERT_EQ(song.m_isr_song->band_style_count(), 2);
    const EVENT32* ending = song.m_band_style_list.find_prev_of_kind(12 * road.measure - 1, EV_BAND_STYLE);
    ASSERT_TRUE(ending && ending->clocks == 11 * road.measure) << "the ending starts at the last measure";
    EXPECT_TRUE(song.find_band_style(event_id(*ending))->flags & BAND_IS_ENDING);

    // 5. The other way the README gives: a click on the first measure's number, Shift and
    // a click on the right end of the fourth measure select measures 1 to 4.
    // A point on the measure number's line of a cell, `from_right` pixels left of the cell's right end when given.
    const auto click = [&](int measure_index, int from_right, bool shift) {
        wxPoint at = gui_test::measure_item_point(sheet, measure_index, MEASURE_ITEM_KINDS::MEASURE_NUMBER, 2);
        if (from_right > 0) at.x = sheet->layout().m_cells[measure_index].m_rect.right - from_right;
        EXPECT_TRUE(gui_test::click_at(sheet, at, wxMOUSE_BTN_LEFT, shift ? wxMOD_SHIFT : wxMOD_NONE))
            << "the click reached no window";
    };
    click(0, 0, false);
    click(3, 3, true);
    EXPECT_EQ(song.get_select_from(), 0u);
    EXPECT_EQ(song.get_select_to(), 4 * road.measure);

    // 5. Select > Select All Measures (Ctrl+Shift+M); 6. F7 composes and plays.
    keys(sheet, 'M', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(song.has_selection());
    EXPECT_EQ(song.get_select_to(), 12 * road.measure);
    ASSERT_EQ(g_settings_values.composer_replay_after_compose, 1) << "F7 plays, as the README says";
    const int64_t f7_ns = plat::monotonic_ns();
    keys(sheet, WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([&] { return road.doc->get_undo_manager()->undo_count() > 0; }, 20000));
    EXPECT_EQ(road.doc->get_undo_manager()->undo_name(), "Compose 1.1.000 to 13.1.000");
    for (std::uint32_t m = 0; m < 12; ++m)
        EXPECT_GT(note_ons(song, m * road.measure, (m + 1) * road.measure), 0) << "measure " << m + 1 << " got no notes";
    // The song closes: the band strikes the last measure's first beat and nothing after it.
    EXPECT_EQ(note_ons(song, 11 * road.measure + road.measure / 8, 13 * road.measure), 0);
    ASSERT_TRUE(gui_test::pump_until(playing, gui_test::scaled_ms(5000))) << "F7 did not play";
    // Seen late on a busy machine, but no further on than the time since F7 takes it
    // from measure 1.
    const std::uint32_t seen_at = song.get_current_clocks();
    const auto since_f7_ms = std::uint32_t((plat::monotonic_ns() - f7_ns) / 1000000);
    EXPECT_LE(seen_at, song.m_tempo_list.song_ms_to_clocks(since_f7_ms) + road.measure / 4) << "it plays from measure 1";
}

// Step 7: Space stops, Space plays on from there, Space stops, W goes back to the start.
void space_and_w(ROAD& road) {
    CSong& song = road.doc->song();
    keys(road.sheet, WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until([] { return !playing(); }, 3000));
    const std::uint32_t stopped_at = song.get_current_clocks();
    EXPECT_GT(stopped_at, 0u);
    keys(road.sheet, WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until(playing, 3000));
    EXPECT_GE(song.get_current_clocks() + road.measure, stopped_at) << "it plays on from where it stopped";
    keys(road.sheet, WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until([] { return !playing(); }, 3000));
    keys(road.sheet, 'w');
    EXPECT_TRUE(gui_test::pump_until([&] { return song.get_current_clocks() == 0; }, 2000));
}

// The lists as a fresh data root has them: nothing chosen, nothing open.
void no_ports_chosen() {
    reset_port_block();
    for (int i = 0; i < MIDI_PORT_LIST_SIZE; ++i) *midi_input_port_setting(i) = *midi_output_port_setting(i) = "";
}

void close_road(ROAD& road) {
    no_ports_chosen();
    if (!road.doc) return;
    road.doc->song().stop_if_playing();
    road.doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(road.doc, true);
    gui_test::pump_until_idle();
}

}  // namespace

TEST(FirstSong, TheReadmesRoadWithoutAnAudioDeviceSaysWhyItIsSilent) {
    gui_test::SynthWithoutAudioDevice no_audio;
    gui_test::RealDialogs real;
    ROAD road;

    // 1. The first start: the report names the cause, Enter closes it, the question
    // follows, MIDI Devices proposes the mapper.
    no_ports_chosen();
    {
        FirstStartAnswers answers;
        ReadTheReport read("issue-78-first-start-no-audio-device");
        open_midi_ports();
        ASSERT_TRUE(gui_test::pump_until([] { return seq32_get_midi_port_ptr()->open_output_count == 1; }, 20000));
        gui_test::pump_until_idle();
        ASSERT_EQ(answers.reports.size(), 1u);
        EXPECT_EQ(answers.reports[0].rfind("No sound: \"MIDI Mapper\" plays to \"Loopback 1\", which makes no sound, "
                                           "because Built-in Synthesizer cannot open (no audio device (tried ",
                                           0),
                  0u)
            << answers.reports[0];
        EXPECT_TRUE(read.closed_by_enter);
        ASSERT_GE(answers.questions.size(), 1u);
        EXPECT_EQ(answers.questions[0].rfind("You must select your MIDI devices before VORBEL can play", 0), 0u);
        EXPECT_EQ(answers.proposed, std::vector<std::string>{MIDI_MAPPER});
        EXPECT_EQ(g_settings_values.midi_output_port_01, MIDI_MAPPER);
    }

    road_to_f7(road);
    if (!HasFatalFailure()) {
        // The first Play says why nothing sounds, while the notes go out on Loopback 1.
        const std::string said = g_main_frame->shown_pane_text();
        EXPECT_EQ(said.rfind("No sound: \"MIDI Mapper\" plays to \"Loopback 1\"", 0), 0u) << said;
        EXPECT_NE(said.find("(no audio device (tried "), std::string::npos) << said;
        gui_test::keep_window_shot(g_main_frame, "issue-78-first-play-no-audio-device");
        int heard = 0;
        EXPECT_TRUE(gui_test::pump_until(
            [&] {
                heard = 0;
                for (const plat::TappedMessage& m : plat::loopback_tap_read(0))
                    heard += m.msg && (m.msg & 0xF0) == 0x90 && ((m.msg >> 16) & 0x7F) > 0;
                return heard > 10;
            },
            10000))
            << heard;
        space_and_w(road);
        // The second Play is not told again.
        EXPECT_EQ(take_first_play_note(), "");
    }

    // File > Save (Ctrl+S): the file dialog offers the song's name in "Songs/"; Save.
    std::vector<SAVE_PATH_REQUEST> asked;
    const AskSavePathFn file_dialog = set_ask_save_path_hook([&](const SAVE_PATH_REQUEST& request, std::string& path) {
        asked.push_back(request);
        path = request.folder + request.suggested_name;
        if (fs::path(path).extension().empty()) path += "." + request.default_extension;
        return true;
    });
    if (road.sheet && !HasFatalFailure()) {
        keys(road.sheet, 's', wxMOD_CONTROL);
        ASSERT_EQ(asked.size(), 1u);
        const fs::path saved = road.doc->GetFilename().utf8_string();
        EXPECT_EQ(saved.extension(), ".cmp");
        EXPECT_EQ(saved.parent_path().filename(), "Songs");
        EXPECT_TRUE(fs::exists(saved));
        EXPECT_FALSE(road.doc->IsModified());

        // File > Export MIDI File: OK on the settings, Save on the ".mid" name offered.
        wxTEST_DIALOG(
            {
                wxCommandEvent command(wxEVT_MENU, menu_id(cmd::EXPORT_MIDI_FILE));
                g_main_frame->ProcessWindowEvent(command);
            },
            Answering<CMidiExportSettingsDlg>([](CMidiExportSettingsDlg* dlg) {
                dlg->item<CShadedButton>(IDOK)->click();
                return dlg->GetReturnCode();
            }));
        ASSERT_EQ(asked.size(), 2u);
        const std::string midi = asked[1].folder + asked[1].suggested_name;
        ASSERT_TRUE(fs::exists(midi)) << midi;
        // It holds the composed notes, each at least a tick long (the ending's, cut by the
        // range's end, too).
        const std::string read_back =
            "/usr/bin/python3 -c \"import mido, sys\n"
            "ons = zero = 0\n"
            "for t in mido.MidiFile(sys.argv[1]).tracks:\n"
            "    at, on = 0, {}\n"
            "    for m in t:\n"
            "        at += m.time\n"
            "        if m.type == 'note_on' and m.velocity > 0: ons += 1; on[(m.channel, m.note)] = at\n"
            "        elif m.type in ('note_on', 'note_off') and (m.channel, m.note) in on:\n"
            "            zero += on.pop((m.channel, m.note)) == at\n"
            "sys.exit(0 if ons > 10 and zero == 0 else 1)\" '" + midi + "'";
        EXPECT_EQ(std::system(read_back.c_str()), 0) << "mido does not read the composed notes, each a tick long at least, from " << midi;
    }
    set_ask_save_path_hook(file_dialog);
    close_road(road);
}

TEST(FirstSong, TheReadmesRoadThroughTheFileDriverIsHeardWhereTheSongHasNotes) {
    gui_test::SynthWithoutAudioDevice no_audio;
    const fs::path wav = fs::temp_directory_path() / ("first-song-" + std::to_string(getpid()) + ".wav");
    const std::string driver = g_settings_values.synth_audio_driver;
    g_settings_values.synth_audio_driver = "file";
    g_settings_values.synth_audio_file = wav.string();
    ROAD road;

    // 1. The first start asks nothing: "MIDI Mapper" is the synthesizer, writing the file.
    no_ports_chosen();
    open_midi_ports();
    gui_test::pump_until_idle();
    EXPECT_EQ(g_settings_values.midi_output_port_01, MIDI_MAPPER);
    EXPECT_EQ(g_settings_values.midi_input_port_01, ALLOW_NO_INPUT);
    ASSERT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);

    road_to_f7(road);
    std::vector<double> played;   // the song's note starts, in seconds of the song
    std::vector<double> strikes;  // those where the drums strike
    std::map<double, std::set<int>> struck;   // the drum keys struck at each note start
    // When Space was typed, and when the engine had stopped (CLOCK_MONOTONIC): the song's
    // position follows the engine a notification later.
    int64_t space_ns = 0, stopped_ns = 0;
    if (!HasFatalFailure()) {
        EXPECT_EQ(g_main_frame->shown_pane_text(),
                  "Composed measures 1 to 12 (the selected measures); playing from measure 1 (Space stops)");
        gui_test::keep_window_shot(g_main_frame, "issue-78-first-play-with-audio");
        CSong& song = road.doc->song();
        gui_test::pump_until([&] { return song.get_current_clocks() >= 2 * road.measure; }, gui_test::scaled_ms(6000));
        space_ns = plat::monotonic_ns();
        keys(road.sheet, WXK_SPACE);
        ASSERT_TRUE(gui_test::pump_until([] { return !playing(); }, gui_test::scaled_ms(3000)));
        stopped_ns = plat::monotonic_ns();
        struck = song_onsets(song);
        for (const auto& [start, keys] : struck) {
            played.push_back(start);
            if (!keys.empty()) strikes.push_back(start);
        }
        gui_test::pump_events(2500);   // the file goes on: after the stop, silence
    }
    close_road(road);   // the ports close: the file is complete
    g_settings_values.synth_audio_driver = driver;
    g_settings_values.synth_audio_file.clear();

    const synth_playback::WAV audio = synth_playback::read_wav(wav.string());
    fs::remove(wav);
    ASSERT_EQ(audio.channels, 2);
    // Each message is written at the time it was due, however late a busy machine let the
    // engine send it: the song's time 0 lies where the engine started it, and each of its
    // note starts where the drums strike (every beat of the composed measures has some,
    // and they stand out of the mix to a fraction of a millisecond) within a few
    // milliseconds of its place. Silent once it stopped.
    const auto song_start_ns = reinterpret_cast<int64_t (*)()>(dlsym(sequencer_dll_handle(), "vl16test_song_start_ns"));
    ASSERT_NE(song_start_ns, nullptr);
    const double song_start = double(song_start_ns() - plat::synth_file_start_ns()) / 1e9;
    // What fell due a little before Space was typed was played, each note at its place
    // however late a tick sent it; nothing sounded after the engine had stopped.
    const double space_s = double(space_ns - song_start_ns()) / 1e9;
    const double stopped_s = double(stopped_ns - song_start_ns()) / 1e9;
    std::erase_if(strikes, [&](double s) { return s > space_s - 0.1; });
    std::erase_if(played, [&](double s) { return s > stopped_s; });
    ASSERT_GE(strikes.size(), 8u) << "too little of the song played";
    const std::vector<std::pair<double, double>> found = distances_from_places(audio, strikes, played, song_start);
    std::vector<double> off;
    for (const auto& [distance, place] : found) off.push_back(distance);
    const double typical = off[off.size() / 2];
    // The steepest rise of a window's spectrum comes a little before the sound it finds (2
    // to 3 ms), by up to 4 ms more or less from one drum's sample to another's (a slow
    // kick drum's comes late), and a message goes in at the synthesizer's block nearest
    // its time: each strike is held to the others of the same drum keys, which the finding
    // puts alike.
    std::map<std::set<int>, std::vector<double>> by_keys;   // the distances of each set of keys struck, sorted
    for (const auto& [distance, place] : found) by_keys[struck[place]].push_back(distance);
    const auto typical_of = [&](double place) {
        const std::vector<double>& d = by_keys[struck[place]];
        return d[d.size() / 2];
    };
    const auto keys_text = [](const std::set<int>& keys) {
        std::string text;
        for (int k : keys) text += (text.empty() ? "" : "+") + std::to_string(k);
        return text;
    };
    double farthest = 0;
    for (const auto& [distance, place] : found) farthest = std::max(farthest, std::fabs(distance - typical_of(place)));
    std::string each;
    for (const auto& [keys, distances] : by_keys) {
        each += " " + keys_text(keys) + ":";
        for (double d : distances) {
            char ms[16];
            std::snprintf(ms, sizeof ms, " %.2f", 1000 * d);
            each += ms;
        }
    }
    std::printf("%zu of the song's %zu note starts are drum strikes, found in the file %.2f to %.2f ms from their "
                "places (typically %.2f ms); by the drum keys struck, in ms:%s; the farthest %.2f ms from the typical "
                "of its keys\n",
                strikes.size(), played.size(), 1000 * off.front(), 1000 * off.back(), 1000 * typical, each.c_str(),
                1000 * farthest);
    EXPECT_LT(std::fabs(typical), 0.005) << "the song does not lie where it was played";
    for (const auto& [keys, distances] : by_keys)
        EXPECT_LT(std::fabs(distances[distances.size() / 2]), 0.005)
            << "the strikes of drum keys " << keys_text(keys) << " do not lie where they were played";
    for (const auto& [distance, place] : found)
        EXPECT_LT(std::fabs(distance - typical_of(place)), 0.003)
            << "a note start of the song lies that far from its place in the file: the strike of drum keys "
            << keys_text(struck[place]) << " at " << place << " s of the song, found " << 1000 * distance
            << " ms from it, " << 1000 * typical_of(place) << " ms typically for those keys, with "
            << std::count(played.begin(), played.end(), place) << " note starts there";
    EXPECT_GT(audio.rms(song_start, song_start + stopped_s), 0.005);
    const double length = double(audio.samples.size()) / audio.channels / audio.rate;
    // Nothing is struck after the stop: what rang then (a crash cymbal's tail, the reverb)
    // dies away, and no rise of the spectrum after it comes near the drums' strikes. For a
    // tenth of a second the tails of what the stop cut, loud with a large SoundFont, move
    // by as much as a third of a strike's rise.
    const double stop = song_start + stopped_s;
    ASSERT_GT(length - stop, 1.3) << "the file ends at the stop";
    std::vector<double> strike_rises;
    for (const auto& [distance, place] : found) strike_rises.push_back(spectral_rise(audio, song_start + place + distance));
    std::sort(strike_rises.begin(), strike_rises.end());
    double latest_rise = 0, latest_at = 0;
    for (double t = stop + 0.1; t < length - 0.01; t += 1.0 / 3000)
        if (const double rise = spectral_rise(audio, t); rise > latest_rise) latest_rise = rise, latest_at = t - stop;
    std::printf("after the stop: the steepest rise %.1f (%.2f s after it), the strikes' typically %.1f; level %.4f at "
                "the stop, %.4f a second later\n",
                latest_rise, latest_at, strike_rises[strike_rises.size() / 2], audio.rms(stop, stop + 0.3),
                audio.rms(stop + 1.0, stop + 1.3));
    EXPECT_LT(latest_rise, strike_rises[strike_rises.size() / 2] / 4)
        << "a sound struck " << latest_at << " s after the stop";
    EXPECT_LT(audio.rms(stop + 1.0, stop + 1.3), std::max(0.0005, audio.rms(stop, stop + 0.3) / 4)) << "sound after the stop";
}
