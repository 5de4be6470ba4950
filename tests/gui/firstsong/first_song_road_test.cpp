// The README's "First song", step by step as a user takes it, on the fresh data root of
// this program: MIDI Devices with its proposal, File New, the chord sheet, chords typed
// on twelve measures (more than a new song's punch range), Load Band Style, Select All
// Measures, F7 and Space; the notes reach the loopback recorder. Then the help tutorial's
// last steps: File > Save keeps the song in "Songs/", and File > Export MIDI File writes a
// ".mid" that another program (python3-mido) reads.
#include "app/ui/CMainApp.h"
#include "app/ui/CMainFrame.h"
#include "ui/command_ids.h"
#include "base/message_boxes.h"
#include "base/settings_values.h"
#include "controls/CFileDialog_Ex.h"
#include "controls/CShadedButton.h"
#include "controls/CSuggestionEdit.h"
#include "document/CUndoManager.h"
#include "document/ui/CLoadStyleDlg.h"
#include "document/ui/CMidiExportSettingsDlg.h"
#include "document/ui/CVorbelDoc.h"
#include "gui_test_support.h"
#include "midi/midi_port_setup.h"
#include "midi/sequencer_binding.h"
#include "midi/ui/CMidiDevicesDlg.h"
#include "platform/platform_midi.h"
#include "song/CSong.h"
#include "song/song_engine.h"
#include "views/measures/CMeasuresCanvas.h"
#include "views/measures/CMeasuresView.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <wx/uiaction.h>

namespace {

using gui_test::Answering;

// Keys as the focused window takes them (the chord edit, once it opened, keeps the focus).
void type(int code, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator sim;
    sim.Char(code, modifiers);
    gui_test::pump_events(40);
}

void keys(wxWindow* focus, int code, int modifiers = wxMOD_NONE) {
    focus->SetFocus();
    gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000);
    wxUIActionSimulator sim;
    sim.Char(code, modifiers);
    gui_test::pump_events(40);
}

CMeasuresView* measures_view_of(CVorbelDoc* doc) {
    for (wxObject* view : doc->GetViews())
        if (auto* measures = dynamic_cast<CMeasuresView*>(view)) return measures;
    return nullptr;
}

int note_ons(const CSong& song, std::uint32_t from, std::uint32_t to) {
    int n = 0;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CEventList& list = const_cast<CSong&>(song).m_tracks.get_at(i)->m_event_list;
        for (std::uint32_t e = 0; e < list.count(); ++e)
            n += (list[e].status & 0xF0) == 0x90 && list[e].data2 > 0 && list[e].clocks >= from && list[e].clocks < to;
    }
    return n;
}

}  // namespace

TEST(FirstSong, TheReadmesRoadEndsWithNotesAtTheRecorder) {
    const int replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;   // Space plays, as the road says
    CMainApp& app = wxGetApp();

    // 1. MIDI Devices, OK on what it proposes (no real device here: the mapper, no input).
    ASSERT_TRUE(port_block_names(true).empty()) << "not a first start";
    std::vector<std::string> proposed;
    wxTEST_DIALOG(
        {
            wxCommandEvent command(wxEVT_MENU, menu_id(cmd::MIDI_DEVICES));
            g_main_frame->ProcessWindowEvent(command);
        },
        Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
            auto* out = dlg->item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID);
            for (unsigned i = 0; i < out->GetCount(); ++i)
                if (out->IsSelected(static_cast<int>(i))) proposed.push_back(out->GetString(i).utf8_string());
            dlg->item<CShadedButton>(IDOK)->click();
            return dlg->GetReturnCode();
        }),
        Answering<wxMessageDialog>([](wxMessageDialog*) { return wxID_YES; }));   // no input is meant
    EXPECT_EQ(proposed, std::vector<std::string>{MIDI_MAPPER});
    ASSERT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);

    // 2. File > New (Ctrl+N), "-- New Empty Song --".
    const size_t songs_before = app.doc_manager()->GetDocuments().size();
    wxTEST_DIALOG(keys(g_main_frame, 'n', wxMOD_CONTROL), Answering<wxSingleChoiceDialog>([](wxSingleChoiceDialog* dlg) {
                      EXPECT_EQ(dlg->GetSelection(), 4);   // "Normal"; row 0 is "-- New Empty Song --"
                      dlg->SetSelection(0);
                      return wxID_OK;
                  }));
    ASSERT_EQ(app.doc_manager()->GetDocuments().size(), songs_before + 1);
    CVorbelDoc* doc = app.get_active_document();
    ASSERT_NE(doc, nullptr);
    CSong& song = doc->song();
    const std::uint32_t measure = song.m_time_sig_list.measure_to_clocks(1);
    ASSERT_EQ(song.m_punch_out + 1, 8 * measure) << "a new empty song's punch range is 8 measures";

    // 3. View > Measures (Ctrl+2); chords typed on measures 1-12, Ctrl+Right between them.
    keys(g_main_frame, '2', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return measures_view_of(doc) != nullptr; }, 3000));
    CMeasuresCanvas* sheet = measures_view_of(doc)->canvas();
    ASSERT_EQ(sheet->navigator().cursor(), 0u);
    const char* chords[] = {"c", "am", "f", "g7"};
    for (int m = 0; m < 12; ++m) {
        if (m > 0) keys(sheet, WXK_RIGHT, wxMOD_CONTROL);
        ASSERT_EQ(sheet->navigator().cursor(), static_cast<std::uint32_t>(m) * measure);
        keys(sheet, chords[m % 4][0]);
        ASSERT_TRUE(gui_test::pump_until([&] { return sheet->chord_edit() && sheet->chord_edit()->is_open(); }));
        for (const char* c = chords[m % 4] + 1; *c; ++c) type(*c);
        type(WXK_RETURN);
        ASSERT_TRUE(gui_test::pump_until([&] { return sheet->chord_edit() == nullptr; }, 2000));
    }
    int typed = 0;
    for (std::uint32_t i = 0; i < song.m_chord_list.count(); ++i) typed += song.m_chord_list[i].status == EV_CHORD;
    EXPECT_EQ(typed, 12);

    // 4. Load Band Style (Shift+B): "Pop 8ths.bsty" from the data root's band styles.
    wxTEST_DIALOG(keys(sheet, 'B', wxMOD_SHIFT), Answering<CLoadStyleDlg>([](CLoadStyleDlg* dlg) {
                      dlg->name_edit()->ChangeValue("Pop 8ths.bsty");
                      wxWindow* ok = dlg->find_item(FILE_OK_BUTTON_ID);
                      wxCommandEvent click(wxEVT_BUTTON, ok->GetId());
                      click.SetEventObject(ok);
                      ok->GetEventHandler()->ProcessEvent(click);
                      return IDOK;
                  }));
    ASSERT_EQ(song.m_isr_song->band_style_count(), 1);

    // 5. Select > Select All Measures (Ctrl+Shift+M); 6. F7.
    keys(sheet, 'M', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(song.has_selection());
    EXPECT_EQ(song.get_select_to(), 12 * measure);
    keys(sheet, WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > 0; }, 20000));
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Compose 1.1.000 to 13.1.000");
    EXPECT_EQ(g_main_frame->shown_pane_text(), "Composed measures 1 to 12 (the selected measures)");
    EXPECT_GT(note_ons(song, 8 * measure, 12 * measure), 0) << "the measures past the punch range got notes";

    // 7. Space plays into the mapper's port (Loopback 1), Space stops.
    plat::loopback_tap_clear(0);
    keys(sheet, WXK_SPACE);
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
    keys(sheet, WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until([] { return (song_engine_isr_state() & 0xFF) == 0; }, 3000));

    // 8. File > Save (Ctrl+S): the file dialog offers the song's name in "Songs/"; Save.
    std::vector<SAVE_PATH_REQUEST> asked;
    const AskSavePathFn file_dialog = set_ask_save_path_hook([&](const SAVE_PATH_REQUEST& request, std::string& path) {
        asked.push_back(request);
        path = request.folder + request.suggested_name;
        if (std::filesystem::path(path).extension().empty()) path += "." + request.default_extension;
        return true;
    });
    keys(sheet, 's', wxMOD_CONTROL);
    ASSERT_EQ(asked.size(), 1u);
    const std::filesystem::path saved = doc->GetFilename().utf8_string();
    EXPECT_EQ(saved.extension(), ".cmp");
    EXPECT_EQ(saved.parent_path().filename(), "Songs");
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(doc->IsModified());

    // 9. File > Export MIDI File: OK on the settings, Save on the ".mid" name offered.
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
    ASSERT_TRUE(std::filesystem::exists(midi)) << midi;
    const std::string read_back = "/usr/bin/python3 -c \"import mido, sys; f = mido.MidiFile(sys.argv[1]); "
                                  "sys.exit(0 if sum(m.type == 'note_on' and m.velocity > 0 for t in f.tracks "
                                  "for m in t) > 10 else 1)\" '" + midi + "'";
    EXPECT_EQ(std::system(read_back.c_str()), 0) << "mido does not read the composed notes from " << midi;
    set_ask_save_path_hook(file_dialog);

    g_settings_values.composer_replay_after_compose = replay;
    reset_port_block();
    doc->Modify(false);
    app.doc_manager()->CloseDocument(doc, true);
}
