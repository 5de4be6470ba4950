// Songs through the system clipboard: Export MIDI File to Clipboard, a second program
// reading and offering the format by name, and Paste MIDI File Into New Song.
#include "gui/app/CMainFrame.h"
#include "gui/controls/CShadedButton.h"
#include "doc_fixture.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CMidiExportSettingsDlg.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/midi_export_settings.h"
#include "core/fileio/song_data_edit.h"

#include <wx/clipbrd.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <cstdlib>

namespace {

using SettingsAnswer = Answering<CMidiExportSettingsDlg>;

// Serves as the answer given for the settings dialog: the button's own handler runs on the click,
// and the return code it leaves is what the caller of the dialog gets.
int press_ok(CMidiExportSettingsDlg* dlg) {
    dlg->item<CShadedButton>(IDOK)->click();
    return dlg->GetReturnCode();
}

// Equality covers start, pitch and length only; channel and velocity take no part in the
// comparisons below.
struct Note {
    uint32_t clock;
    int note;
    uint32_t dur;
    bool operator==(const Note&) const = default;
};

// Reading stops at the end-of-track event or at the end of the list, whichever comes first, and
// events that are not note-ons are skipped.
std::vector<Note> notes(const CEventList& list) {
    std::vector<Note> out;
    for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i)
        if (is_note_on_status(list[i].status)) out.push_back({list[i].clocks, list[i].data1, list[i].dur});
    return out;
}

// Packs the three values of an event into one number beside its clock, so that lists compare with
// a single ==. The tempo event added in SetUp, with 0, 0 and 90, becomes {1920, 9000000}.
std::vector<std::pair<uint32_t, uint32_t>> meta(const CEventList& list) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i)
        out.emplace_back(list[i].clocks, list[i].data1 * 1000u + list[i].data2 + list[i].dur * 100000u);
    return out;
}

// The quotes keep a name with spaces, such as Standard MIDI File, one argument; the client starts
// only with exactly three arguments after its own name.
wxString client_command(const std::string& mode, const std::string& name, const std::string& file) {
    return wxString::FromUTF8(std::string(SMF_CLIPBOARD_CLIENT) + " " + mode + " \"" + name + "\" \"" + file + "\"");
}

// The client's end, heard while this program's loop keeps answering its clipboard requests.
class ClientProcess : public wxProcess {
public:
    // The base version is not called, because it may delete the object, and these objects live on
    // the stack.
    void OnTerminate(int, int status) override {
        code = status;
        done = true;
    }
    int code = -1;
    bool done = false;
};

// Runs the client to its end; its exit code.
int client(const std::string& mode, const std::string& name, const std::string& file) {
    ClientProcess process;
    const long pid = wxExecute(client_command(mode, name, file), wxEXEC_ASYNC, &process);
    // Negative results mark failures on this side, -1 for no start and -2 for a timeout, apart
    // from the client's own codes of 0 to 6.
    if (pid <= 0) return -1;
    if (!gui_test::pump_until([&] { return process.done; }, 15000)) {
        wxKill(pid, wxSIGKILL);
        // The end of the killed client has to be delivered while `process` still exists, so the
        // loop runs again before returning.
        gui_test::pump_until([&] { return process.done; }, 5000);
        return -2;
    }
    return process.code;
}

class SongClipboard : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        // The export settings are global and outlive a test, so each test starts from fresh ones.
        g_midi_export_settings = MIDI_EXPORT_SETTINGS{};
        CSong& s = song();
        CSongTrack& piano = *s.m_tracks.get_at(0);
        piano.m_kind = TRACK_KIND_MIDI;
        piano.m_name = "Piano";
        // 3840 / 240 gives 16 notes, pitches 60 to 75; the bass below adds 3840 / 480 = 8,
        // together the 24 that mido counts.
        for (uint32_t c = 0; c < 3840; c += 240) piano.m_event_list.append_event(c, 0x90, 60 + c / 240, 100, 120);
        CSongTrack& bass = *s.m_tracks.get_at(1);
        bass.m_kind = TRACK_KIND_MIDI;
        bass.m_channel = 1;
        for (uint32_t c = 0; c < 3840; c += 480) bass.m_event_list.append_event(c, 0x91, 36, 90, 480);
        s.m_tempo_list.append_event(1920, EV_TEMPO, 0, 0, 90);
        s.m_time_sig_list.append_time_sig(2400, 3, 4);
    }
    void TearDown() override {
        set_song_data_dialog_hooks(saved_dialogs);
        SongDocTest::TearDown();
    }
    // The Paste dialog answers with `answer` (1 OK, 0 Cancel), whichever window it has.
    void answer_paste_dialog(int answer) {
        // Starts from the saved hooks each time, so a later call replaces the earlier answer.
        SONG_DATA_DIALOG_HOOKS hooks = saved_dialogs;
        hooks.paste_dialog = [answer](CSong&, CCopyBuffer&, SONG_PASTE_SETTINGS&, bool, const char*) { return answer; };
        set_song_data_dialog_hooks(hooks);
    }
    void export_to_clipboard() {
        wxTEST_DIALOG(run(cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD), SettingsAnswer(press_ok));
    }
    test::TempDir dir;
    // Empty hooks are installed as the fixture is constructed, and the value returned by that call
    // is what TearDown puts back.
    SONG_DATA_DIALOG_HOOKS saved_dialogs = set_song_data_dialog_hooks({});
};

}  // namespace

TEST_F(SongClipboard, ExportThenPasteIntoNewSongKeepsNotesTemposAndSignatures) {
    export_to_clipboard();
    ASSERT_TRUE(find_smf_clipboard_format());
    std::string ours;
    ASSERT_TRUE(read_smf_clipboard_data(ours));
    ASSERT_EQ(ours.rfind("MThd", 0), 0u);

    // Another program finds the format by its name and reads a file other tools parse.
    const std::string file = (dir / "from-clipboard.mid").string();
    // The client is a separate process, so this also shows that the data can be fetched by name
    // from outside this program.
    ASSERT_EQ(client("read", "Standard MIDI File", file), 0);
    EXPECT_EQ(test::read_file(file), ours);
    const std::string mido = "/usr/bin/python3 -c \"import mido,sys; m=mido.MidiFile(sys.argv[1]); "
                             "sys.exit(0 if sum(1 for t in m.tracks for e in t if e.type=='note_on' and e.velocity) "
                             "== 24 else 1)\" '" + file + "'";
    EXPECT_EQ(std::system(mido.c_str()), 0) << "mido parses the file with its 24 notes";

    CSong& source = song();
    answer_paste_dialog(1);
    // Sent to the main frame, not through run(), which would hand the command to the fixture's
    // document.
    wxCommandEvent paste(wxEVT_MENU, menu_id(cmd::PASTE_MIDI_INTO_NEW_SONG));
    g_main_frame->ProcessWindowEvent(paste);
    CVorbelDoc* pasted = wxGetApp().get_active_document();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, doc);
    CSong& copy = pasted->song();
    // Tracks without notes are dropped on both sides, so empty tracks do not matter, but the order
    // of the tracks with notes does.
    std::vector<std::vector<Note>> want, got;
    for (int i = 0; i < source.m_tracks.get_size(); ++i)
        if (auto n = notes(source.m_tracks.get_at(i)->m_event_list); !n.empty()) want.push_back(n);
    for (int i = 0; i < copy.m_tracks.get_size(); ++i)
        if (auto n = notes(copy.m_tracks.get_at(i)->m_event_list); !n.empty()) got.push_back(n);
    EXPECT_EQ(got, want);
    EXPECT_EQ(meta(copy.m_tempo_list), meta(source.m_tempo_list));
    EXPECT_EQ(meta(copy.m_time_sig_list), meta(source.m_time_sig_list));
}

TEST_F(SongClipboard, CancellingThePasteDialogLeavesTheSong) {
    export_to_clipboard();
    CSongTrack& piano = *song().m_tracks.get_at(0);
    const std::vector<Note> before = notes(piano.m_event_list);
    piano.m_event_list.free_events();
    // Counted after the track is emptied, so that only an undo item added by the paste could
    // change it.
    const int undo_items = doc->get_undo_manager()->undo_count();
    answer_paste_dialog(0);
    test::BoxRecorder boxes;
    run(cmd::PASTE_MIDI_FILE);
    EXPECT_TRUE(notes(piano.m_event_list).empty());
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_items);
    EXPECT_TRUE(boxes.boxes.empty()) << "Cancel is no failure";
    // The same clipboard with OK brings the notes back, which shows that the empty track above
    // came from the Cancel.
    answer_paste_dialog(1);
    run(cmd::PASTE_MIDI_FILE);
    EXPECT_EQ(notes(piano.m_event_list), before);
}

TEST_F(SongClipboard, AFormatNamedInAnotherCaseIsFound) {
    const std::string file = (dir / "offered.mid").string();
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    const std::string bytes("MThd\0\0\0\6\0\0\0\1\0\x78MTrk\0\0\0\4\0\xff\x2f\0", 26);
    test::write_file(file, bytes);
    {
        // The inner block closes the clipboard again before the client needs to open it.
        wxClipboardLocker lock;
        wxTheClipboard->Clear();   // what an earlier test left
    }
    ASSERT_FALSE(find_smf_clipboard_format());
    ClientProcess process;
    // Started without waiting, since the client must still be running to hand over its data; it
    // stays for 8 seconds, longer than the 5 second wait below.
    const long pid = wxExecute(client_command("offer", "standard midi file", file), wxEXEC_ASYNC, &process);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(gui_test::pump_until([] { return find_smf_clipboard_format(); }, 5000));
    std::string read;
    EXPECT_TRUE(read_smf_clipboard_data(read));
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(state(cmd::PASTE_MIDI_FILE).enabled);
    wxKill(pid, wxSIGTERM);
    // `process` must hear of the client's end before it goes out of scope.
    gui_test::pump_until([&] { return process.done; }, 5000);
}

TEST_F(SongClipboard, TheFirstExportWithASelectionMakesTheContextAvailableForTheRun) {
    EXPECT_EQ(+g_midi_export_settings.initialised, 0u);   // a packed field: compared by value
    song().set_selection(1920, 3840, false, nullptr);
    export_to_clipboard();
    EXPECT_EQ(+g_midi_export_settings.context_unavailable, 0u);
    // The second export runs without a selection, in contrast to the first, and must leave the
    // flag at 0.
    song().clear_selection(false, nullptr, true, false);
    export_to_clipboard();
    EXPECT_EQ(+g_midi_export_settings.context_unavailable, 0u) << "nothing sets it back";
    EXPECT_EQ(+g_midi_export_settings.initialised, 1u);
}
