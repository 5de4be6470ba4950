// The MIDI File Export Settings dialog as Export MIDI File and Save As ".mid" show it:
// what it shows of the song, what it writes back, and Cancel.
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui_test_support.h"
#include "doc_fixture.h"
#include "core/base/data_folders.h"
#include "core/document/song_document_files.h"
#include "gui/document/CMidiExportSettingsDlg.h"
#include "core/fileio/midi_export_settings.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <filesystem>

namespace {

using SettingsAnswer = Answering<CMidiExportSettingsDlg>;

// Picks a row as a user would. wxChoice sends no event when SetSelection is called from code, so
// the wxEVT_CHOICE is built and sent by hand; without it the dialog would show the new row but not
// react to it. ProcessWindowEvent runs the handlers before returning, so callers can check the
// result on their next line.
void choose(CMidiExportSettingsDlg* dlg, int id, int row) {
    auto* list = dlg->item<wxChoice>(id);
    list->SetSelection(row);
    wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
    chosen.SetInt(row);
    chosen.SetEventObject(list);
    list->ProcessWindowEvent(chosen);
}

// Clicks a button and reads back the code the dialog set while handling the click, so the caller
// gets the dialog's own answer and not the id it passed in.
int press(CMidiExportSettingsDlg* dlg, int id) {
    dlg->item<CShadedButton>(id)->click();
    return dlg->GetReturnCode();
}

class ExportSettings : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        // The settings are a global record that a confirmed export changes, so each test has to
        // start from a fresh one.
        g_midi_export_settings = MIDI_EXPORT_SETTINGS{};   // as at start-up
        CSongTrack& piano = *song().m_tracks.get_at(0);
        piano.m_kind = TRACK_KIND_MIDI;
        piano.m_name = "Piano";
        // With 480 clocks to a measure, the three notes sit around the selection 1920 to 3840 used
        // below: one well before it, one on its first clock and one on its last.
        for (uint32_t clock : {0u, 1920u, 3839u}) piano.m_event_list.append_event(clock, 0x90, 60, 100, 60);
        // Stands in for the file dialog. The request is stored before the name is built, so the
        // first call answers out1.mid and the second out2.mid.
        set_ask_save_path_hook([this](const SAVE_PATH_REQUEST& request, std::string& path) {
            requests.push_back(request);
            path = (dir / ("out" + std::to_string(requests.size()) + ".mid")).string();
            return true;
        });
    }
    test::TempDir dir;
    std::vector<SAVE_PATH_REQUEST> requests;
};

}  // namespace

TEST_F(ExportSettings, ExportShowsTheSongAndTheRecordKeepsTheChoices) {
    song().m_tracks.get_at(0)->m_selected = 1;
    // 1920 / 480 is 4 whole measures and 3840 / 480 is 8, which the dialog shows as 5.1.000 to
    // 9.1.000 because measures count from 1.
    song().set_selection(1920, 3840, false, nullptr);
    song().m_playback_lead_in = 2;
    bool written = false;
    wxTEST_DIALOG(written = doc->on_export_midi_file(), SettingsAnswer([](CMidiExportSettingsDlg* dlg) {
                      EXPECT_EQ(dlg->GetTitle(), "MIDI File Export Settings");
                      auto* tracks = dlg->item<wxChoice>(MES_TRACKS_ID);
                      EXPECT_EQ(tracks->GetString(1), "1 Selected Track(s) (ignores track mute and solo)");
                      EXPECT_EQ(tracks->GetSelection(), 1);
                      auto* measures = dlg->item<wxChoice>(MES_MEASURES_ID);
                      EXPECT_EQ(measures->GetString(1), "Export selected measures (5.1.000 to 9.1.000)");
                      EXPECT_EQ(measures->GetSelection(), 1);
                      EXPECT_EQ(dlg->item<wxChoice>(MES_FORMAT_ID)->GetSelection(), 1);
                      EXPECT_EQ(dlg->item<CValueEdit>(MES_LEAD_IN_ID)->get_value(), 2);   // the song's lead-in
                      // The first export with a selection offers the controller context.
                      auto* context = dlg->item<wxCheckBox>(MES_CONTEXT_ID);
                      EXPECT_TRUE(context->IsEnabled());
                      // Row 0 takes the selection out of the export and greys the context box. Row
                      // 1 has to be chosen again before the box is ticked, so that it is enabled
                      // when OK reads it.
                      choose(dlg, MES_MEASURES_ID, 0);
                      EXPECT_FALSE(context->IsEnabled());
                      choose(dlg, MES_MEASURES_ID, 1);
                      context->SetValue(true);
                      // Tracks, format and lead-in are all moved away from the values just shown,
                      // so the record checks after OK cannot pass on what the dialog opened with.
                      choose(dlg, MES_TRACKS_ID, 0);
                      choose(dlg, MES_FORMAT_ID, 0);
                      dlg->item<wxCheckBox>(MES_COMMENTS_ID)->SetValue(false);
                      dlg->item<CValueEdit>(MES_LEAD_IN_ID)->set_value(0);
                      keep_dialog_shot(dlg, "issue-29-export-settings");
                      return press(dlg, IDOK);
                  }));
    ASSERT_TRUE(written) << g_error_text;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter, "MIDI Files (*.mid)|*.mid||");
    EXPECT_EQ(requests[0].default_extension, "mid");
    EXPECT_EQ(requests[0].suggested_name, path_file_title(doc->GetFilename().utf8_string()) + ".mid");
    const std::string bytes = test::read_file(dir / "out1.mid");
    ASSERT_GT(bytes.size(), 14u);
    // A Standard MIDI File starts with a 14-byte header: 4 bytes of tag, 4 of length, then the
    // format as a big-endian 16-bit number in bytes 8 and 9. Byte 9 is therefore its low half, and
    // the size check above keeps the index in range.
    EXPECT_EQ(bytes[9], 0) << "format 0 was chosen";
    EXPECT_EQ(g_midi_folder, dir.path().string() + "/");
    const MIDI_EXPORT_SETTINGS& s = g_midi_export_settings;
    EXPECT_EQ(+s.format, 0);
    EXPECT_EQ(+s.track_choice, 0);
    EXPECT_EQ(+s.measure_choice, 1);
    EXPECT_EQ(+s.export_comments, 0u);
    EXPECT_EQ(+s.use_controller_context, 1u);
    EXPECT_EQ(+s.context_unavailable, 0u);

    // Save As ".mid" shows the record again; with tracks selected the Tracks list shows
    // them whatever was chosen. Cancel writes nothing and keeps the record.
    song().m_playback_lead_in = 0;
    // Starts as true so that only a false returned by the cancelled save can satisfy the check
    // below.
    bool saved = true;
    wxTEST_DIALOG(saved = doc->on_file_save_as(), SettingsAnswer([](CMidiExportSettingsDlg* dlg) {
                      EXPECT_EQ(dlg->item<wxChoice>(MES_TRACKS_ID)->GetSelection(), 1);
                      EXPECT_EQ(dlg->item<wxChoice>(MES_FORMAT_ID)->GetSelection(), 0);
                      EXPECT_FALSE(dlg->item<wxCheckBox>(MES_COMMENTS_ID)->GetValue());
                      EXPECT_TRUE(dlg->item<wxCheckBox>(MES_TEMPO_ID)->GetValue());
                      // Changed only to be thrown away: export_tempo must still be 1 after Cancel.
                      dlg->item<wxCheckBox>(MES_TEMPO_ID)->SetValue(false);
                      return press(dlg, IDCANCEL);
                  }));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(dir / "out2.mid"));
    EXPECT_EQ(+g_midi_export_settings.export_tempo, 1u);
    EXPECT_EQ(+g_midi_export_settings.format, 0);
}

TEST_F(ExportSettings, CancelAndMutedTracksWriteNothing) {
    wxTEST_DIALOG(run(cmd::EXPORT_MIDI_FILE),
                  SettingsAnswer([](CMidiExportSettingsDlg* dlg) { return press(dlg, IDCANCEL); }));
    EXPECT_TRUE(requests.empty()) << "no file name is asked for after Cancel";

    // No track is selected here, so the dialog opens on row 0, the choice that respects mute. With
    // every track muted nothing is left to export.
    for (int i = 0; i < song().m_tracks.get_size(); ++i) song().m_tracks.get_at(i)->m_mute = 1;
    test::BoxRecorder boxes;
    wxTEST_DIALOG(run(cmd::EXPORT_MIDI_FILE), SettingsAnswer([](CMidiExportSettingsDlg* dlg) {
                      EXPECT_EQ(dlg->item<wxChoice>(MES_TRACKS_ID)->GetSelection(), 0);
                      return press(dlg, IDOK);
                  }));
    // The name is asked for before the lack of data is reported, so one request is recorded
    // although no file appears.
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, "No track data to export.");
    EXPECT_FALSE(std::filesystem::exists(dir / "out1.mid"));
    // A failed export must not change the remembered MIDI folder.
    EXPECT_NE(g_midi_folder, dir.path().string() + "/");
}

TEST_F(ExportSettings, ExportCommandsAreEnabledOnlyWithTheDialog) {
    EXPECT_TRUE(state(cmd::EXPORT_MIDI_FILE).enabled);
    EXPECT_TRUE(state(cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD).enabled);
    // Setting the hook returns the previous one. It is put back at the end because the hook
    // outlives this test, and the EXPECT checks between do not return early, so that line is
    // reached.
    const MidiExportSettingsFn dialog = set_midi_export_settings_hook({});
    EXPECT_FALSE(state(cmd::EXPORT_MIDI_FILE).enabled);
    EXPECT_FALSE(state(cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD).enabled);
    set_midi_export_settings_hook(dialog);
}
