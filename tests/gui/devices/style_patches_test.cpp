// The style patch dialogs driven through their real controls from the Settings menu:
// Configure Style Patches (also in missing-patch mode), Edit Drum Key Map, Choose,
// Export and Import Style Patches.
#include "gui/base/command_ids.h"
#include "gui/base/CHelpSystem.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CValueEdit.h"
#include "device_dialogs_fixture.h"
#include "core/midi/device_text.h"
#include "core/midi/style_patch_editing.h"
#include "core/midi/style_patch_lookups.h"
#include "gui/midi/CChooseStylePatchDlg.h"
#include "gui/midi/CConfigureStylePatchesDlg.h"
#include "gui/midi/CEditDrumKeyMapDlg.h"
#include "gui/midi/CExportStylePatchesDlg.h"
#include "core/song/CSong.h"
#include "core/song/band_placement.h"
#include "core/song/gm_drum_names.h"
#include "core/styles/style_item_defaults.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include <filesystem>

namespace {

using namespace devices_test;
namespace fs = std::filesystem;

Answering<CEnterTextDlg> name_answer(const char* typed, std::string* preset = nullptr) {
    // The lambda keeps the typed pointer, not a copy of the text, so callers pass literals. When
    // preset is given, it receives the text the dialog proposed, read before the typed name
    // replaces it.
    return Answering<CEnterTextDlg>([typed, preset](CEnterTextDlg* dlg) {
        wxTextCtrl* edit = dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl();
        if (preset) *preset = edit->GetValue().utf8_string();
        edit->ChangeValue(wxString::FromUTF8(typed));
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
}

// SetStringSelection is silent like the list's SetSelection, so the choice event is sent by hand
// for the dialog to refill the controls that depend on this one.
void pick(wxChoice* choice, const char* text) {
    choice->SetStringSelection(text);
    gui_test::send_command(choice, wxEVT_CHOICE, choice->GetSelection());
}

std::string name_of(const STYLE_PATCH& record) {
    return std::string(devtext::field_text(record.name, STYLE_PATCH_NAME_SIZE));
}

// Starts each test with Synth A as device 0 and Kit B as device 1, and an empty style patch table
// that record() fills without going through the dialog.
class StylePatches : public DeviceDialogs {
protected:
    void SetUp() override {
        DeviceDialogs::SetUp();
        have({"Synth A", "Kit B"});
        // Port and channel are zero-based, and device index 1 is Kit B only because have() has
        // added it second.
        set_port_channel_device(0, 9, 1);   // drums on port 1, channel 10
    }
    void run(const std::function<void(CConfigureStylePatchesDlg*)>& body, int end,
             std::initializer_list<const wxModalExpectation*> more = {}) {
        run_dialog<CConfigureStylePatchesDlg>(cmd::CONFIGURE_STYLE_PATCHES, body, end, more);
    }
    // A record on port 1 with the given channels enabled (1-16).
    STYLE_PATCH& record(const char* name, std::initializer_list<int> channels) {
        // The returned reference points into the global table, so a caller should finish with it
        // before appending another record.
        append_style_patch(g_style_patch_table, name);
        STYLE_PATCH& r = g_style_patch_table.records[g_style_patch_table.count - 1];
        // Clearing first makes the given list the whole set of enabled channels, whatever the
        // append preset; channel 10 then sets channels[9].
        std::fill(std::begin(r.channels), std::end(r.channels), std::uint8_t{0});
        for (const int c : channels) r.channels[c - 1] = 1;
        return r;
    }
    void spn(const char* file, const char* label, std::initializer_list<const char*> names) {
        // A local table keeps the global one untouched, so a test can prepare files to import or
        // export without changing the current patches.
        STYLE_PATCH_TABLE table;
        for (const char* name : names) append_style_patch(table, name);
        test::write_file(dir / file, format_style_patch_table(table, label));
    }
};

wxListBox* list_of(CTemplateDialog* d, int id) { return d->item<wxListBox>(id); }
wxChoice* choice_of(CTemplateDialog* d, int id) { return d->item<wxChoice>(id); }

}  // namespace

// Walks through the life of records in one dialog session: two adds, two refused names, a rename
// that changes nothing and two deletes. Values are copied out inside the body because the dialog's
// controls can't be read after it closes.
TEST_F(StylePatches, AnEmptyTableGrowsByAddAndRecordsAreStoredRenamedAndDeleted) {
    std::string preset;
    // The five name dialogs open in this order. The trailing blanks of the first are there to show
    // that the stored name is trimmed.
    const auto bass = name_answer("Bass  ", &preset), kick = name_answer("Kick"), again = name_answer("BASS"),
               comma = name_answer("a,b"), own = name_answer("bass");
    answers = {IDOK, IDOK, IDYES, IDYES};   // the two refusals, then Delete Yes twice
    Names types, ports, patches_shown, after_last_delete;
    std::string device_shown;
    int channels_selected = 0;
    STYLE_PATCH stored{};
    run(
        [&](CConfigureStylePatchesDlg* dlg) {
            EXPECT_EQ(list_of(dlg, STYLE_PATCHES_LIST_ID)->GetCount(), 0u);
            EXPECT_EQ(choice_of(dlg, STYLE_PATCHES_TYPE_ID)->GetCount(), 15u);
            press(dlg, STYLE_PATCHES_ADD_ID);
            // These four reads capture the defaults a new record gets, before the test changes
            // anything.
            device_shown = choice_of(dlg, STYLE_PATCHES_DEVICE_ID)->GetStringSelection().utf8_string();
            ports = {choice_of(dlg, STYLE_PATCHES_PORT_ID)->GetStringSelection().utf8_string()};
            channels_selected = static_cast<int>(selected(list_of(dlg, STYLE_PATCHES_CHANNELS_ID)).size());
            patches_shown = {list_of(dlg, STYLE_PATCHES_PATCH_ID)->GetStringSelection().utf8_string()};
            // Above the upper limit on purpose: 200 is stored as 128.
            field(dlg, STYLE_PATCHES_LEVEL_ID)->SetValue("200");
            choice_of(dlg, STYLE_PATCHES_TYPE_ID)->SetSelection(1);   // "Drum" on an instrument device
            // Add stores the controls of the current record before it moves to the new one, which
            // is how the level and type typed above reach records[0].
            press(dlg, STYLE_PATCHES_ADD_ID);                        // stores Bass, adds Kick
            // A copy by value, since Bass is deleted before the dialog closes.
            stored = g_style_patch_table.records[0];
            // Names are compared without regard to case, so this one is refused and no record is
            // added.
            press(dlg, STYLE_PATCHES_ADD_ID);                        // "BASS": exists
            press(dlg, STYLE_PATCHES_ADD_ID);                        // a comma
            choose_row(list_of(dlg, STYLE_PATCHES_LIST_ID), 0);
            press(dlg, STYLE_PATCHES_EDIT_NAME_ID);                  // its own name in other case
            // Typing "bass" for Bass raises no box, and the list keeps the old spelling.
            EXPECT_EQ(rows(list_of(dlg, STYLE_PATCHES_LIST_ID)), (Names{"Bass", "Kick"}));
            choose_row(list_of(dlg, STYLE_PATCHES_LIST_ID), 1);
            press(dlg, STYLE_PATCHES_DELETE_ID);                     // the last: Bass becomes selected
            EXPECT_EQ(list_of(dlg, STYLE_PATCHES_LIST_ID)->GetSelection(), 0);
            dlg->Show();
            gui_test::keep_window_shot(dlg, "issue-43-configure-style-patches");
            press(dlg, STYLE_PATCHES_DELETE_ID);                     // the only one: nothing selected
            after_last_delete = rows(list_of(dlg, STYLE_PATCHES_LIST_ID));
            EXPECT_EQ(list_of(dlg, STYLE_PATCHES_LIST_ID)->GetSelection(), wxNOT_FOUND);
        },
        IDOK, {&bass, &kick, &again, &comma, &own});
    EXPECT_EQ(preset, "New style patch");
    EXPECT_EQ(device_shown, "Synth A");
    ASSERT_EQ(ports.size(), 1u);
    // rfind with position 0 tests for a prefix, so only the port number is checked and not the
    // text after it.
    EXPECT_EQ(ports[0].rfind("1: ", 0), 0u);
    EXPECT_EQ(channels_selected, 15);   // every channel of port 1 but the drums' 10
    EXPECT_EQ(patches_shown, Names{"Piano A"});
    EXPECT_EQ(name_of(stored), "Bass");
    EXPECT_EQ(stored.level, 128);
    EXPECT_EQ(stored.is_drum, 1u);
    // Four boxes for the four queued answers, in order: the refused duplicate, the refused comma
    // and the two delete questions.
    EXPECT_EQ(boxes, (Names{"The style patch name that you entered already exists.",
                            "Commas are not allowed in style patch names.", "Delete Kick?", "Delete Bass?"}));
    EXPECT_TRUE(after_last_delete.empty());
    EXPECT_EQ(g_style_patch_table.count, 0u);
}

TEST_F(StylePatches, ARecordWithoutChannelsNeedsAPortAndChannelsAndCancelRestores) {
    // With no channel enabled the dialog can't derive a device or port, so both start out blank.
    record("Lead", {});
    std::string device_before;
    int ports_before = -1;
    run(
        [&](CConfigureStylePatchesDlg* dlg) {
            choose_row(list_of(dlg, STYLE_PATCHES_LIST_ID), 0);
            device_before = choice_of(dlg, STYLE_PATCHES_DEVICE_ID)->GetStringSelection().utf8_string();
            ports_before = static_cast<int>(choice_of(dlg, STYLE_PATCHES_PORT_ID)->GetCount());
            // A refused OK leaves the dialog open, so the body goes on with the same controls.
            press(dlg, IDOK);   // refused: no port
            // Choosing a device fills the port list and selects its port, which moves the next OK
            // on to the channel check.
            pick(choice_of(dlg, STYLE_PATCHES_DEVICE_ID), "Synth A");
            press(dlg, IDOK);   // port 1 comes back selected, but no channel
            // Row 2 is channel 3, held in channels[2].
            list_of(dlg, STYLE_PATCHES_CHANNELS_ID)->SetSelection(2);
            field(dlg, STYLE_PATCHES_TRACK_NAME_ID)->SetValue("Lead line   ");
            // Storing writes straight into the global table while the dialog is still open, so
            // Cancel has to bring back the earlier contents and not merely drop the controls.
            EXPECT_TRUE(dlg->store_current_style_patch());
            EXPECT_EQ(g_style_patch_table.records[0].channels[2], 1);
        },
        IDCANCEL);
    EXPECT_EQ(device_before, "");
    EXPECT_EQ(ports_before, 0);
    EXPECT_EQ(boxes, (Names{"You must select a port for this style patch.",
                            "You have no channels selected for this style patch."}));
    EXPECT_EQ(g_style_patch_table.records[0].channels[2], 0);   // Cancel put the table back
    // The track name that append_style_patch had given is back too, so the whole record was
    // restored and not just its channels.
    EXPECT_STREQ(g_style_patch_table.records[0].suggested_track_name, "(V) Lead");
}

// The lookup itself opens the dialog for a name that isn't in the table, and the caller waits for
// a configured record. That is why every way out except OK has to be closed.
TEST_F(StylePatches, TheMissingPatchFlowOpensTheDialogThatClosesOnlyThroughOk) {
    record("Piano", {1});
    bool cancel_enabled = true, add_enabled = true;
    int code_after_escape = -1;
    const Answering<CConfigureStylePatchesDlg> missing([&](CConfigureStylePatchesDlg* dlg) {
        cancel_enabled = dlg->find_item(IDCANCEL)->IsEnabled();
        add_enabled = dlg->find_item(STYLE_PATCHES_ADD_ID)->IsEnabled();
        // The missing name has already been appended after Piano, so it is record 1 and is
        // selected.
        EXPECT_EQ(list_of(dlg, STYLE_PATCHES_LIST_ID)->GetSelection(), 1);
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        dlg->ProcessWindowEvent(escape);
        dlg->Close();
        // Still 0 after both Escape and Close, as neither has ended the dialog with a code.
        code_after_escape = dlg->GetReturnCode();
        // The preset channels are cleared so that the count of one below proves that exactly the
        // chosen channel was stored; row 4 is channel 5.
        list_of(dlg, STYLE_PATCHES_CHANNELS_ID)->DeselectAll();
        list_of(dlg, STYLE_PATCHES_CHANNELS_ID)->SetSelection(4);
        list_of(dlg, STYLE_PATCHES_PATCH_ID)->SetSelection(1);   // Organ A
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
    wxTestingModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(missing);
    // The answer queue is empty, so a message box raised before the dialog gets IDOK.
    const int index = find_style_patch_index("Strings", g_style_patch_table, 1);
    hook.CheckUnmetExpectations();
    EXPECT_FALSE(cancel_enabled);
    EXPECT_FALSE(add_enabled);
    EXPECT_EQ(code_after_escape, 0);
    ASSERT_EQ(index, 1);
    const STYLE_PATCH& strings = g_style_patch_table.records[1];
    EXPECT_EQ(name_of(strings), "Strings");
    EXPECT_EQ(strings.program, 1);   // Organ A
    EXPECT_EQ(std::count(std::begin(strings.channels), std::end(strings.channels), 1), 1);
    EXPECT_EQ(strings.channels[4], 1);
}

TEST_F(StylePatches, TheKeyMapOfADrumPatchShowsTheKitNamesAndMapsPiecesToNotes) {
    STYLE_PATCH& drums = record("Drums", {10});
    // Bank and program together match {Room,16384,8} in the catalogue, which is where the note
    // names come from. They are set through the reference before the next record is appended.
    drums.bank = 16384;
    drums.program = 8;   // the Room kit
    record("Keys", {1});
    Names notes, gm_notes;
    std::string first_piece;
    int first_note = -1;
    answers = {IDYES};   // Reset to General MIDI
    // First of three key map dialogs, used in the order given to run(): this one changes a piece,
    // the next resets it, and the last opens for an instrument patch.
    const Answering<CEditDrumKeyMapDlg> map_loose_kick([&](CEditDrumKeyMapDlg* dlg) {
        notes = rows(list_of(dlg, KEY_MAP_NOTES_ID));
        first_piece = list_of(dlg, KEY_MAP_PIECES_ID)->GetStringSelection().utf8_string();
        first_note = list_of(dlg, KEY_MAP_NOTES_ID)->GetSelection();
        // The map is indexed by the piece's General MIDI note and holds the note to play: Loose
        // Kick is 35, so choosing row 38 gives drum_key_map[35] = 38.
        choose_row(list_of(dlg, KEY_MAP_NOTES_ID), 38);
        dlg->Show();
        gui_test::keep_window_shot(dlg, "issue-43-edit-drum-key-map");
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
    const Answering<CEditDrumKeyMapDlg> reset([&](CEditDrumKeyMapDlg* dlg) {
        // The selection comes from the stored record, which shows that OK in the previous dialog
        // kept the change; Reset then returns the piece to its own note.
        EXPECT_EQ(list_of(dlg, KEY_MAP_NOTES_ID)->GetSelection(), 38);
        press(dlg, KEY_MAP_RESET_ID);
        EXPECT_EQ(list_of(dlg, KEY_MAP_NOTES_ID)->GetSelection(), 35);
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
    // Keys plays on Synth A, which has no drum notes of its own, so the list is expected to fall
    // back on the General MIDI names.
    const Answering<CEditDrumKeyMapDlg> instrument([&](CEditDrumKeyMapDlg* dlg) {
        gm_notes = rows(list_of(dlg, KEY_MAP_NOTES_ID));
        press(dlg, IDCANCEL);
        return dlg->GetReturnCode();
    });
    std::uint8_t after_map = 0;
    run(
        [&](CConfigureStylePatchesDlg* dlg) {
            choose_row(list_of(dlg, STYLE_PATCHES_LIST_ID), 0);
            EXPECT_EQ(choice_of(dlg, STYLE_PATCHES_DEVICE_ID)->GetStringSelection(), "Kit B");
            press(dlg, STYLE_PATCHES_KEY_MAP_ID);
            // Read between the two dialogs, because the second one resets the entry.
            after_map = g_style_patch_table.records[0].drum_key_map[35];
            press(dlg, STYLE_PATCHES_KEY_MAP_ID);
            choose_row(list_of(dlg, STYLE_PATCHES_LIST_ID), 1);
            press(dlg, STYLE_PATCHES_KEY_MAP_ID);
        },
        IDOK, {&map_loose_kick, &reset, &instrument});
    ASSERT_EQ(notes.size(), 128u);
    EXPECT_EQ(notes[36], "036. Kick");
    EXPECT_EQ(notes[38], "038. Snare");
    // A note the kit doesn't name still has its row, with the number alone, so that a row index
    // always equals its note.
    EXPECT_EQ(notes[35], "035. ");
    EXPECT_EQ(first_piece, "Loose Kick");
    EXPECT_EQ(first_note, 35);
    EXPECT_EQ(after_map, 38);
    // After Reset every note maps to itself, not only the piece that was changed.
    for (int n = 0; n < 128; ++n) EXPECT_EQ(g_style_patch_table.records[0].drum_key_map[n], n);
    ASSERT_EQ(gm_notes.size(), 128u);
    EXPECT_EQ(gm_notes[38], "038. " + std::string(gm_drum_note_name(38)));
    // The test never sets this flag itself.
    EXPECT_EQ(g_style_patch_table.records[0].is_drum, 1u);
}

TEST_F(StylePatches, ChooseStylePatchPreselectsOnlyAKnownName) {
    // An empty table gives a message and a null result without opening a dialog, so no modal hook
    // is needed yet.
    EXPECT_EQ(choose_style_patch(g_main_frame, "A"), nullptr);
    EXPECT_EQ(boxes, Names{"There are no style patches to choose from."});
    record("A", {1});
    record("B", {1});
    // Starts at a value other than wxNOT_FOUND, so the check below can't pass merely because the
    // variable was never written.
    int preselected = 0;
    int code_without_selection = -1;
    std::string help_page;
    const Answering<CChooseStylePatchDlg> choose([&](CChooseStylePatchDlg* dlg) {
        preselected = list_of(dlg, CHOOSE_STYLE_PATCH_LIST_ID)->GetSelection();
        wxKeyEvent f1(wxEVT_KEY_DOWN);   // as the toolkit sends it, through the application's filter
        f1.m_keyCode = WXK_F1;
        f1.SetEventObject(dlg);
        dlg->ProcessWindowEvent(f1);
        // Page and anchor are joined in the form page_for_context returns, and read before the
        // help windows are closed.
        help_page = g_help_system.current_page() + "#" + g_help_system.current_anchor();
        g_help_system.close_all();
        // Nothing is selected, so OK must leave the dialog open with its return code still 0.
        press(dlg, IDOK);
        code_without_selection = dlg->GetReturnCode();
        list_of(dlg, CHOOSE_STYLE_PATCH_LIST_ID)->SetSelection(1);
        dlg->Show();
        gui_test::keep_window_shot(dlg, "issue-43-choose-style-patch");
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
    wxTestingModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(choose);
    STYLE_PATCH* chosen = choose_style_patch(g_main_frame, "Zed");
    hook.CheckUnmetExpectations();
    EXPECT_EQ(preselected, wxNOT_FOUND);
    EXPECT_FALSE(help_page.empty());
    EXPECT_EQ(help_page, CHelpSystem::page_for_context(CHOOSE_STYLE_PATCH_HELP_TOPIC));
    EXPECT_EQ(code_without_selection, 0);
    // The result is a pointer into the global table and not a copy, so row 1 has to be the address
    // of records[1].
    EXPECT_EQ(chosen, &g_style_patch_table.records[1]);
}

TEST_F(StylePatches, ExportWritesTheSpnFileOfTheTypedNameAndAnEmptyTableDeletesIt) {
    spn("one.spn", "Device One", {"X"});
    record("Piano", {1});
    Names offered;
    std::string file_shown;
    answers = {IDNO, IDYES};   // overwrite "mine.spn"? No, then Yes
    // Builds the answer for one export. oks is the number of OK presses: a No to the overwrite
    // question leaves the dialog open and calls for a second press. The two result variables are
    // captured by reference, the rest by copy.
    const auto export_as = [&](const char* device, const char* file, int oks) {
        return Answering<CExportStylePatchesDlg>([=, &offered, &file_shown](CExportStylePatchesDlg* dlg) {
            auto* combo = dlg->item<wxComboBox>(EXPORT_STYLE_PATCHES_DEVICE_ID);
            offered.clear();
            for (unsigned i = 0; i < combo->GetCount(); ++i) offered.push_back(combo->GetString(i).utf8_string());
            // Entering a known device makes the dialog show that device's file name, here one.spn.
            combo->SetValue("Device One");
            file_shown = field(dlg, EXPORT_STYLE_PATCHES_FILE_ID)->GetValue().utf8_string();
            combo->SetValue(device);
            // Set after the device, since entering a known device fills this field and would
            // replace the typed name. ChangeValue raises no text event.
            field(dlg, EXPORT_STYLE_PATCHES_FILE_ID)->ChangeValue(file);
            dlg->Show();
            gui_test::keep_window_shot(dlg, "issue-43-export-style-patches");
            for (int i = 0; i < oks; ++i) press(dlg, IDOK);
            return dlg->GetReturnCode();
        });
    };
    const auto first = export_as("My Synth", "mine.spn", 1);
    {
        wxTestingModalHook hook(__FILE__, __LINE__, __func__);
        hook.AddExpectation(first);
        run_menu(cmd::EXPORT_STYLE_PATCHES);
        hook.CheckUnmetExpectations();
    }
    EXPECT_EQ(offered, Names{"Device One"});
    EXPECT_EQ(file_shown, "one.spn");
    ASSERT_TRUE(fs::exists(dir / "mine.spn"));
    std::string found;
    // The search goes by the label inside the file and ignores case, so "my synth" finds the file
    // exported for My Synth.
    EXPECT_TRUE(find_spn_file_for_device(found, "my synth"));
    EXPECT_EQ(found, "mine.spn");

    g_style_patch_table.count = 0;
    // The typed mine.txt becomes mine.spn, which exists from the first export, so the overwrite
    // question appears: the first OK gets No, the second Yes.
    const auto second = export_as("My Synth", "mine.txt", 2);   // another extension: ".spn" in its place
    {
        wxTestingModalHook hook(__FILE__, __LINE__, __func__);
        hook.AddExpectation(second);
        run_menu(cmd::EXPORT_STYLE_PATCHES);
        hook.CheckUnmetExpectations();
    }
    // My Synth is offered now because the list is built from the .spn files in the folder.
    EXPECT_EQ(offered, (Names{"Device One", "My Synth"}));
    // Both boxes belong to the second export; the first wrote a new file and asked nothing.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("The file:\n\n", 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "mine.spn"));   // an empty table deletes the file
    EXPECT_FALSE(fs::exists(dir / "mine.txt"));
}

TEST_F(StylePatches, ImportReplacesTheTableOrKeepsItAfterAFailure) {
    record("Old", {1});
    spn("set.spn", "Synth Set", {"New One", "New Two"});
    spn("gone.spn", "Gone Set", {"Never"});
    std::string file_label;
    // Builds the answer for one import: it picks the set by its label, notes the file name shown
    // and can spoil the file just before OK.
    const auto import_of = [&](const char* label, bool remove_file) {
        return Answering<CImportStylePatchesDlg>([=, this, &file_label](CImportStylePatchesDlg* dlg) {
            choose_row(list_of(dlg, IMPORT_STYLE_PATCHES_LIST_ID),
                       list_of(dlg, IMPORT_STYLE_PATCHES_LIST_ID)->FindString(label, true));
            file_label = dlg->find_item(IMPORT_STYLE_PATCHES_FILE_ID)->GetLabel().utf8_string();
            if (remove_file) {   // the file turns unreadable after it was listed
                fs::remove(dir / "gone.spn");
                // A directory under the same name fails to read even for root, who would get past
                // a mere change of permissions.
                fs::create_directory(dir / "gone.spn");
            }
            dlg->Show();
            gui_test::keep_window_shot(dlg, "issue-43-import-style-patches");
            press(dlg, IDOK);
            return dlg->GetReturnCode();
        });
    };
    const auto gone = import_of("Gone Set", true);
    // The reply goes to the first box; the two failure messages after it get the default IDOK.
    answers = {IDYES};
    {
        wxTestingModalHook hook(__FILE__, __LINE__, __func__);
        hook.AddExpectation(gone);
        run_menu(cmd::IMPORT_STYLE_PATCHES);
        hook.CheckUnmetExpectations();
    }
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "Could not open the Gone Set style patch table.");
    EXPECT_EQ(boxes[2], "Could not import style patches.");
    // The failed import has left the earlier record in place.
    ASSERT_EQ(g_style_patch_table.count, 1u);
    EXPECT_EQ(name_of(g_style_patch_table.records[0]), "Old");

    // Emptied so that the indexes below count from the second import.
    boxes.clear();
    answers = {IDYES};
    const auto good = import_of("Synth Set", false);
    {
        wxTestingModalHook hook(__FILE__, __LINE__, __func__);
        hook.AddExpectation(good);
        run_menu(cmd::IMPORT_STYLE_PATCHES);
        hook.CheckUnmetExpectations();
    }
    EXPECT_EQ(file_label, "set.spn");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].rfind("Synth Set successfully imported.", 0), 0u);
    // A lower bound, leaving room for a built-in drum kit besides the two records of the file.
    ASSERT_GE(g_style_patch_table.count, 2u);
    EXPECT_EQ(name_of(g_style_patch_table.records[0]), "New One");
}

TEST_F(StylePatches, ImportOfTheGeneralMidiSetOnAnEmptySetUpRunsTheAutomaticSetUpWithoutFurtherQuestion) {
    // SetUp has already added two devices, and the automatic set-up is offered only when there are
    // none.
    free_device_tables();
    clear_port_channel_map();
    for (const char* name : {"master.ini", "General MIDI.spn"})
        fs::copy_file(fs::path(VORBEL_TEST_DATA) / ".." / ".." / "resources" / "Application Data" / "Devices" / name,
                      dir / name, fs::copy_options::overwrite_existing);
    answers = {IDYES};
    const Answering<CImportStylePatchesDlg> gm([&](CImportStylePatchesDlg* dlg) {
        choose_row(list_of(dlg, IMPORT_STYLE_PATCHES_LIST_ID),
                   list_of(dlg, IMPORT_STYLE_PATCHES_LIST_ID)->FindString("General MIDI", true));
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
    wxTestingModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(gm);
    run_menu(cmd::IMPORT_STYLE_PATCHES);
    hook.CheckUnmetExpectations();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("automatically configure"), std::string::npos);
    // The automatic set-up takes the place of the usual import question, so that text must not
    // appear in any box.
    for (const std::string& box : boxes) EXPECT_EQ(box.find("Importing an external"), std::string::npos) << box;
    EXPECT_EQ(g_device_count, 2u);
    EXPECT_GT(g_style_patch_table.count, 0u);
}

// A band style placed into a song whose musician names an unknown style patch: the
// patch is configured in the missing-patch dialog and its track plays that patch.
TEST_F(StylePatches, PlacingABandStyleWithAnUnknownPatchConfiguresItAndTheTrackGetsIt) {
    g_style_patch_table.allocate();   // as start-up leaves it
    CSong song;
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE& band = song.m_isr_song->band_styles[0];
    ASSERT_EQ(song.add_musicians(&band, 1, MUSICIAN_BASS, -1), 0);
    // No record bears this name, and that is what makes the placement open the dialog.
    set_style_text(band.musicians[0].style_patch, "Strings");
    band.musicians[0].composer_type = COMPOSER_RHYTHM;
    // Only the patch is chosen; OK is accepted with the port and channels the dialog has preset.
    const Answering<CConfigureStylePatchesDlg> missing([](CConfigureStylePatchesDlg* dlg) {
        list_of(dlg, STYLE_PATCHES_PATCH_ID)->SetSelection(1);   // Organ A
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
    wxTestingModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(missing);
    song.place_band_style(0, &band, LOAD_BAND_STYLE_OPTIONS{0, 0, 1, 1, 1});
    hook.CheckUnmetExpectations();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].rfind("The style patch 'Strings' is not present on your system.", 0), 0u);
    ASSERT_EQ(g_style_patch_table.count, 1u);
    // Placing the style creates the track and leaves its id in the musician, so the id is read
    // only after the call.
    const CSongTrack* track = song.find_track_by_id(band.musicians[0].track_id);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_style_patch_name, "Strings");
    // Organ A is program 1 in the catalogue, so the track has taken the program picked in the
    // dialog; the port is zero-based.
    EXPECT_EQ(track->m_patch, 1);
    EXPECT_EQ(track->m_port, 0);
}
