// "Configure MIDI Devices..." and "Add Device" driven through their real lists and
// buttons: the device table and port/channel map they change, the questions and
// refusals, Cancel restoring only the map, and the automatic General MIDI set-up.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/document_hints.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "device_dialogs_fixture.h"
#include "gui_test_support.h"
#include "core/midi/device_files.h"
#include "core/midi/device_text.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/midi/style_patches.h"
#include "gui/midi/CAddDeviceDlg.h"
#include "gui/midi/CConfigureDevicesDlg.h"
#include "gui/midi/CEditDrumDeviceDlg.h"
#include "gui/midi/CEditInstrumentDeviceDlg.h"
#include "core/base/app_services.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace devices_test;
namespace fs = std::filesystem;

// A row of the port list stands for one channel: row = port * 16 + channel, both counted from 0.
// The texts in the rows count from 1.
wxListBox* ports_of(CConfigureDevicesDlg* d) { return d->item<wxListBox>(CONFIGURE_DEVICES_PORT_LIST_ID); }
wxListBox* devices_of(CConfigureDevicesDlg* d) { return d->item<wxListBox>(CONFIGURE_DEVICES_DEVICE_LIST_ID); }
bool enabled(CConfigureDevicesDlg* d, int id) { return d->find_item(id)->IsEnabled(); }

std::string map_name(int port, int channel) {
    // The name is stored in a field of fixed size, so its text is taken with that size as the
    // limit. Port and channel count from 0.
    return std::string(devtext::field_text(g_port_channel_map.ports[port].device_names[channel], DEVICE_NAME_SIZE));
}

// Picks a catalogue line in Add Device (null: Cancel); notes what the list offered.
Answering<CAddDeviceDlg> add_answer(const char* name, Names* offered = nullptr) {
    return Answering<CAddDeviceDlg>([name, offered](CAddDeviceDlg* dlg) {
        auto* list = dlg->item<wxListBox>(ADD_DEVICE_LIST_ID);
        // The expectation answers in place of the modal loop, so the dialog is not on the screen
        // by itself and has to be shown for the picture.
        if (offered) {
            *offered = rows(list);
            dlg->Show();
            gui_test::keep_window_shot(dlg, "issue-43-add-device");
        }
        if (!name) return IDCANCEL;
        // The search respects upper and lower case, so the name must be written exactly as in the
        // catalogue.
        list->SetSelection(list->FindString(wxString::FromUTF8(name), true));
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
}

// Enters a device name and presses OK; blanks are passed on as typed, so tests can see how the
// dialog's caller treats them.
Answering<CEnterTextDlg> name_answer(const char* typed) {
    return Answering<CEnterTextDlg>([typed](CEnterTextDlg* dlg) {
        dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl()->ChangeValue(wxString::FromUTF8(typed));
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
}

// Opens the dialog through its menu command. The body works on the open dialog, end is the button
// that closes it, and the further expectations answer dialogs opened from it, in order.
class ConfigureDevices : public DeviceDialogs {
protected:
    void run(const std::function<void(CConfigureDevicesDlg*)>& body, int end,
             std::initializer_list<const wxModalExpectation*> more = {}) {
        run_dialog<CConfigureDevicesDlg>(cmd::CONFIGURE_MIDI_DEVICES, body, end, more);
    }
    static void run_command() { run_menu(cmd::CONFIGURE_MIDI_DEVICES); }
};

// A view that draws nothing and records the number of each hint it is sent, so a test can tell
// which updates the document gave out.
class HintView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override { hints.push_back(CHintObject::number_of(hint)); }
    std::vector<int> hints;
};


}  // namespace

TEST_F(ConfigureDevices, AnEmptyTableOffersOnlyAddAndAnAddedDeviceEnablesTheRest) {
    CVorbelDoc* song = wxGetApp().new_empty_song();
    auto* view = new HintView;
    // Setting the document also enters the view in the document's list of views, which is how the
    // hints reach it.
    view->SetDocument(song);
    Names offered;
    Names lines_before;
    // The flags start with the opposite of what is expected, so a body that did not run would fail
    // the test.
    bool buttons_before = true, buttons_after = false;
    Names devices_after;
    const Answering<CAddDeviceDlg> add_a = add_answer("Synth A", &offered), add_a_again = add_answer("Synth A");
    run(
        [&](CConfigureDevicesDlg* dlg) {
            EXPECT_EQ(dlg->GetTitle(), "Configure MIDI Devices");
            lines_before = rows(ports_of(dlg));
            // One enabled button is enough to make this true, while the check after the first add
            // needs all of its buttons enabled.
            buttons_before = enabled(dlg, CONFIGURE_DEVICES_REMOVE_ID) || enabled(dlg, CONFIGURE_DEVICES_COPY_ID) ||
                             enabled(dlg, CONFIGURE_DEVICES_ASSIGN_ID) || enabled(dlg, CONFIGURE_DEVICES_EDIT_ID);
            press(dlg, CONFIGURE_DEVICES_ADD_ID);
            buttons_after = enabled(dlg, CONFIGURE_DEVICES_REMOVE_ID) && enabled(dlg, CONFIGURE_DEVICES_COPY_ID) &&
                            enabled(dlg, CONFIGURE_DEVICES_ASSIGN_ID);
            press(dlg, CONFIGURE_DEVICES_ADD_ID);   // the same device again
            devices_after = rows(devices_of(dlg));
        },
        IDOK, {&add_a, &add_a_again});

    ASSERT_EQ(lines_before.size(), 512u);
    EXPECT_EQ(lines_before[0], "1: / Ch. 1:  No devices");
    EXPECT_EQ(lines_before[511], "32: / Ch. 16:  No devices");
    EXPECT_FALSE(buttons_before);
    EXPECT_EQ(offered, (Names{"Kit B", "Synth A", "Synth C"}));   // sorted
    EXPECT_TRUE(buttons_after);
    EXPECT_EQ(devices_after, Names{"Synth A"});
    EXPECT_EQ(boxes, Names{"Synth A is already in use.\n\nYou must remove or rename the current device before you "
                           "can add this one."});
    ASSERT_EQ(g_device_count, 1u);
    EXPECT_EQ(g_devices[0].patches.size(), 2u);
    // One hint for the whole dialog, although Add was pressed twice: the refused second device
    // brings no further update.
    EXPECT_EQ(view->hints, std::vector<int>{HINT_DEVICES_CHANGED});
    delete view;
    wxGetApp().doc_manager()->CloseDocument(song, true);
}

TEST_F(ConfigureDevices, RemovingRefusesTheLastDeviceAndAsksTwiceForAnAssignedOne) {
    have({"Synth A"});
    // Remove is pressed with the only device in the table. It is refused with a message and no
    // question, so no answer is needed.
    run([&](CConfigureDevicesDlg* dlg) { press(dlg, CONFIGURE_DEVICES_REMOVE_ID); }, IDOK);
    EXPECT_EQ(boxes, Names{"You may not delete the last device."});
    EXPECT_EQ(g_device_count, 1u);

    // have() adds to the table, so the devices are now Synth A, Kit B and Synth C, with indexes 0,
    // 1 and 2.
    have({"Kit B", "Synth C"});
    set_port_channel_device(2, 9, 1);   // Kit B on port 3, channel 10
    Names lines;
    boxes.clear();
    // Each attempt asks two questions and takes two answers from the front: Yes and No keep the
    // device, Yes and Yes remove it.
    answers = {IDYES, IDNO, IDYES, IDYES};   // removal meant, in use: No; then Yes and Yes
    run(
        [&](CConfigureDevicesDlg* dlg) {
            devices_of(dlg)->SetSelection(1);
            press(dlg, CONFIGURE_DEVICES_REMOVE_ID);
            // Agreeing to the first question alone must not have removed anything yet.
            EXPECT_EQ(g_device_count, 3u);
            // The row is selected again, so the second attempt does not depend on what the refused
            // one left selected.
            devices_of(dlg)->SetSelection(1);
            press(dlg, CONFIGURE_DEVICES_REMOVE_ID);
            lines = rows(ports_of(dlg));
        },
        IDOK);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].rfind("Remove Kit B?\n\nPlease note", 0), 0u);
    EXPECT_EQ(boxes[1], "Kit B is currently in use.\nDo you still wish to remove it?");
    ASSERT_EQ(g_device_count, 2u);
    // Synth C moves up from index 2 to 1. The channel that used Kit B falls back to Synth A, the
    // first device, and does not pass to the one now at the old index.
    EXPECT_EQ(g_devices[1].name_view(), "Synth C");
    EXPECT_EQ(map_name(2, 9), "Synth A");
    EXPECT_EQ(lines[2 * 16 + 9], "3: / Ch. 10:  Synth A");
}

TEST_F(ConfigureDevices, AssignChangesTheSelectedLinesAndCancelRestoresTheMapButNotTheDevices) {
    have({"Synth A", "Kit B"});
    std::vector<int> chosen, kept;
    Names lines;
    const Answering<CAddDeviceDlg> add_c = add_answer("Synth C");
    run(
        [&](CConfigureDevicesDlg* dlg) {
            wxListBox* ports = ports_of(dlg);
            // The list allows several rows at once, so it is cleared first; a row left selected
            // would be assigned as well.
            ports->DeselectAll();
            // Row 64 is port index 4, channel index 0, and row 103 is 6 * 16 + 7, so the block
            // ends at port 7, channel 8.
            for (int row = 64; row < 104; ++row) chosen.push_back(row);   // port 5 and 24 lines of ports 6-7
            for (const int row : chosen) ports->SetSelection(row);
            devices_of(dlg)->SetSelection(1);
            press(dlg, CONFIGURE_DEVICES_ASSIGN_ID);
            // The selection is read after Assign, because rewriting the lines must not lose it.
            kept = selected(ports);
            lines = rows(ports);
            // The list is scrolled so that the picture shows the start of the assigned block.
            ports->SetFirstItem(60);
            dlg->Show();
            gui_test::keep_window_shot(dlg, "issue-43-configure-midi-devices");
            press(dlg, CONFIGURE_DEVICES_ADD_ID);
        },
        IDOK, {&add_c});
    EXPECT_EQ(kept, chosen);
    // All 512 lines are compared, so a line changed outside the block fails as well as one missed
    // inside it.
    for (int row = 0; row < 512; ++row)
        EXPECT_EQ(ends_with(lines[row], ":  Kit B"), row >= 64 && row < 104) << row;
    EXPECT_EQ(map_name(4, 0), "Kit B");
    EXPECT_EQ(g_device_count, 3u);

    // Again, then Cancel: the map as it was at opening, the added device kept.
    const Answering<CAddDeviceDlg> cancel_add = add_answer(nullptr);
    run(
        [&](CConfigureDevicesDlg* dlg) {
            ports_of(dlg)->DeselectAll();
            for (int row = 64; row < 80; ++row) ports_of(dlg)->SetSelection(row);
            devices_of(dlg)->SetSelection(0);
            press(dlg, CONFIGURE_DEVICES_ASSIGN_ID);
            // Assign changes the global map at once, while the dialog is still open, so Cancel has
            // to put back a copy and not merely drop pending changes.
            EXPECT_EQ(map_name(4, 3), "Synth A");
            press(dlg, CONFIGURE_DEVICES_ADD_ID);   // cancelled: nothing added
        },
        IDCANCEL, {&cancel_add});
    // Name and index of the entry must come back together. The device count stays 3: Synth C from
    // the first run is kept, and the cancelled Add brought none.
    EXPECT_EQ(map_name(4, 3), "Kit B");
    EXPECT_EQ(g_port_channel_map.ports[4].device_indexes[3], 1);
    EXPECT_EQ(g_device_count, 3u);

    boxes.clear();
    run(
        [&](CConfigureDevicesDlg* dlg) {
            // With no line selected, Assign answers with a message and leaves the map alone.
            ports_of(dlg)->DeselectAll();
            press(dlg, CONFIGURE_DEVICES_ASSIGN_ID);
        },
        IDOK);
    EXPECT_EQ(boxes, Names{"You have no ports / channels selected to assign."});
}

TEST_F(ConfigureDevices, ACopiedDrumDeviceHasItsOwnNoteNames) {
    have({"Synth A", "Kit B"});
    // One answer for each press of Copy, used in this order: blanks only, a comma, a name in use
    // written in capitals, and a good name with blanks at its end.
    const Answering<CEnterTextDlg> blank = name_answer("   "), comma = name_answer("Kit, copy"),
                                   used = name_answer("SYNTH A"), good = name_answer("Kit Copy   ");
    Names devices;
    run(
        [&](CConfigureDevicesDlg* dlg) {
            for (int i = 0; i < 4; ++i) {
                // Kit B is selected again before each press, so the outcome of the press before
                // cannot change which device is copied.
                devices_of(dlg)->SetSelection(1);
                press(dlg, CONFIGURE_DEVICES_COPY_ID);
            }
            devices = rows(devices_of(dlg));
        },
        IDOK, {&blank, &comma, &used, &good});
    // Three of the four names are refused. SYNTH A counts as the same name as Synth A, so case
    // makes no difference; the fourth is accepted without its trailing blanks.
    EXPECT_EQ(boxes, (Names{"Blank device names are not allowed", "Commas are not allowed in device names.",
                            "SYNTH A is already in use."}));
    EXPECT_EQ(devices, (Names{"Synth A", "Kit B", "Kit Copy"}));
    ASSERT_EQ(g_device_count, 3u);
    MIDI_DEVICE& copy = g_devices[2];
    ASSERT_EQ(copy.kind, DEVICE_DRUM);
    ASSERT_EQ(copy.kits.size(), 1u);
    EXPECT_STREQ(copy.kits[0].note_names[38], "Snare");
    // The copy is changed directly in the table. The original must keep Snare, which shows that
    // the kits and their note names were copied and are not shared.
    std::strcpy(copy.kits[0].note_names[38], "Changed");
    EXPECT_STREQ(g_devices[1].kits[0].note_names[38], "Snare");
}

TEST_F(ConfigureDevices, ExportAndImportCarryADeviceThroughADevFile) {
    have({"Synth A", "Kit B"});
    std::vector<FILE_DIALOG_REQUEST> asked;
    const std::string file = (dir / "exported.dev").string();
    // The hook stands in for the file dialog and gives the same file for saving and for opening,
    // noting each request for the checks below.
    const FileDialogHook previous = set_file_dialog_hook([&](const FILE_DIALOG_REQUEST& r, std::string& chosen) {
        asked.push_back(r);
        chosen = file;
        return true;
    });
    run(
        [&](CConfigureDevicesDlg* dlg) {
            devices_of(dlg)->SetSelection(1);
            press(dlg, CONFIGURE_DEVICES_EXPORT_ID);
        },
        IDOK);
    ASSERT_TRUE(fs::exists(file));
    // The exported device is taken out of the table, and the map is checked again so that it fits
    // the shorter table before the dialog opens.
    remove_device(1);
    validate_port_channel_map();
    Names devices;
    run(
        [&](CConfigureDevicesDlg* dlg) {
            press(dlg, CONFIGURE_DEVICES_IMPORT_ID);
            devices = rows(devices_of(dlg));
        },
        IDOK);
    // The former hook goes back before the assertions below, since a failing ASSERT leaves the
    // test at once.
    set_file_dialog_hook(previous);
    ASSERT_EQ(asked.size(), 2u);
    // The first request is for saving and proposes the device's name without an extension; the
    // second is for opening.
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].file_name, "Kit B");
    EXPECT_EQ(asked[0].filter, "Devices (*.dev)|*.dev||");
    EXPECT_FALSE(asked[1].save);
    EXPECT_EQ(devices, (Names{"Synth A", "Kit B"}));
    // The note names are part of the file: note 36 is again Kick in the device that was read back.
    EXPECT_STREQ(g_devices[1].kits[0].note_names[36], "Kick");
}

TEST_F(ConfigureDevices, AddingTheGeneralMidiDeviceToAnEmptySetUpConfiguresPortOne) {
    // The real catalogue and device file are copied over the ones in the test's folder, so the
    // General MIDI set-up runs on actual data.
    for (const char* name : {"master.ini", "General MIDI.spn"})
        fs::copy_file(fs::path(VORBEL_TEST_DATA) / ".." / ".." / "resources" / "Application Data" / "Devices" / name, dir / name, fs::copy_options::overwrite_existing);
    // Yes accepts the offer to set up port 1, which comes up because the table was empty before
    // the device was added.
    answers = {IDYES};
    const Answering<CAddDeviceDlg> add_gm = add_answer("General MIDI");
    Names devices;
    std::string drum_line;
    run(
        [&](CConfigureDevicesDlg* dlg) {
            press(dlg, CONFIGURE_DEVICES_ADD_ID);
            devices = rows(devices_of(dlg));
            // Row 9 is port 1, channel 10, the drum channel in General MIDI.
            drum_line = ports_of(dlg)->GetString(9).utf8_string();
        },
        IDOK, {&add_gm});
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("automatically configure your system to use the General MIDI device on port 1"),
              std::string::npos);
    // One device was picked, but the drum device joins it and takes channel 10, while channel 1
    // gets the melodic one.
    EXPECT_EQ(devices, (Names{"General MIDI", "General MIDI Drums"}));
    EXPECT_EQ(drum_line, "1: / Ch. 10:  General MIDI Drums");
    EXPECT_EQ(map_name(0, 0), "General MIDI");
    EXPECT_GT(g_style_patch_table.count, 0u);
}


TEST_F(ConfigureDevices, EditingAPatchChecksItsFieldsAndCancelGivesTheOldPatchesBack) {
    have({"Synth A", "Kit B"});
    // This is a copy, not a reference: the editor changes the table, and the old patches are
    // needed for the comparison after Cancel.
    const std::vector<DEVICE_PATCH> before = g_devices[0].patches;
    Beeps beeps;
    // The boxes take these answers in order, so a box too many or in another place would shift all
    // that follow.
    answers = {IDOK, IDNO, IDYES, IDYES};   // the bank warning; blank name: No, then Yes; Delete: Yes
    std::vector<std::string> msb_lsb, after_add, after_delete;
    const auto edit = editor_answer<CEditInstrumentDeviceDlg>(
        [&](CEditInstrumentDeviceDlg* dlg) {
            EXPECT_EQ(dlg->GetTitle(), "Edit Instrument Device");
            auto* list = dlg->item<wxListBox>(EDIT_INSTRUMENT_PATCHES_ID);
            // There is no patch before the first one, so the button gives the single beep counted
            // below and the selection stays.
            press(dlg, EDIT_INSTRUMENT_PREV_ID);   // at the first patch
            // 16385 is one above the highest bank number allowed. Going to another patch checks
            // the fields first, so the move is refused and the focus returns to the bank field.
            field(dlg, EDIT_INSTRUMENT_BANK_ID)->SetValue("16385");
            choose_row(list, 1);
            EXPECT_EQ(list->GetSelection(), 0);
            EXPECT_EQ(wxWindow::FindFocus(), field(dlg, EDIT_INSTRUMENT_BANK_ID));
            EXPECT_TRUE(dlg->find_item(EDIT_INSTRUMENT_RESET_ID)->IsEnabled());
            field(dlg, EDIT_INSTRUMENT_BANK_ID)->SetValue("16384");
            // The bank number is split by 128: 16384 / 128 = 128 with remainder 0, so the highest
            // value allowed shows 128 and 0.
            msb_lsb = {label(dlg, EDIT_INSTRUMENT_MSB_ID), label(dlg, EDIT_INSTRUMENT_LSB_ID)};
            field(dlg, EDIT_INSTRUMENT_PATCH_NAME_ID)->SetValue("");
            press(dlg, EDIT_INSTRUMENT_NEXT_ID);   // No: stays on the blank name
            EXPECT_EQ(list->GetSelection(), 0);
            // A blank name is allowed after a Yes, so the move goes ahead and the first row of the
            // list becomes empty.
            press(dlg, EDIT_INSTRUMENT_NEXT_ID);   // Yes: stored blank
            EXPECT_EQ(list->GetSelection(), 1);
            // Reset was enabled while the first patch had unsaved changes; the patch just reached
            // has none.
            EXPECT_FALSE(dlg->find_item(EDIT_INSTRUMENT_RESET_ID)->IsEnabled());
            press(dlg, EDIT_INSTRUMENT_ADD_ID);
            after_add = rows(list);
            EXPECT_EQ(field(dlg, EDIT_INSTRUMENT_PATCH_NAME_ID)->GetValue(), "Untitled Patch");
            // Organ A is selected on purpose, since Add had moved on to the new patch at the end
            // of the list.
            choose_row(list, 1);
            press(dlg, EDIT_INSTRUMENT_DELETE_ID);
            after_delete = rows(list);
        },
        IDCANCEL);
    // The outer dialog ends with OK, so it is the editor's own Cancel that must bring the old
    // patches back.
    run([&](CConfigureDevicesDlg* dlg) { press(dlg, CONFIGURE_DEVICES_EDIT_ID); }, IDOK, {&edit});

    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(boxes, (Names{"Bank number must be between 0 and 16384.", "You have a blank patch name, is this correct?",
                            "You have a blank patch name, is this correct?", "Delete Organ A?"}));
    EXPECT_EQ(msb_lsb, (Names{"128", "0"}));
    EXPECT_EQ(after_add, (Names{"", "Organ A", "Untitled Patch"}));
    EXPECT_EQ(after_delete, (Names{"", "Untitled Patch"}));
    ASSERT_EQ(g_devices[0].patches.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_STREQ(g_devices[0].patches[i].name, before[i].name);
        EXPECT_EQ(g_devices[0].patches[i].bank, before[i].bank);
    }
}

TEST_F(ConfigureDevices, ARenameInTheEditorRenamesTheMapEntriesAndSurvivesCancel) {
    have({"Synth A", "Kit B"});
    // Port 3, channel 4 refers to Synth A by index and name. The entry set below has the same name
    // in other letters, so the rename must find it without regard to case.
    set_port_channel_device(2, 3, 0);
    std::strcpy(g_port_channel_map.ports[4].device_names[0], "SYNTH a");   // as an older file may hold it
    const auto rename = editor_answer<CEditInstrumentDeviceDlg>(
        [&](CEditInstrumentDeviceDlg* dlg) {
            field(dlg, EDIT_INSTRUMENT_NAME_ID)->SetValue("KIT b");
            // KIT b is the name of the other device when case is ignored, so OK is refused and the
            // editor has to stay open for another try.
            press(dlg, IDOK);   // refused: stays open
            EXPECT_TRUE(dlg->IsModal() || dlg->IsShown());
            field(dlg, EDIT_INSTRUMENT_NAME_ID)->SetValue("Synth Z  ");
        },
        IDOK);
    Names devices;
    run(
        [&](CConfigureDevicesDlg* dlg) {
            // A double click on a device opens the same editor as the Edit button.
            gui_test::send_command(devices_of(dlg), wxEVT_LISTBOX_DCLICK, 0);
            devices = rows(devices_of(dlg));
        },
        IDCANCEL, {&rename});
    EXPECT_EQ(boxes, Names{"KIT b is already in use."});
    EXPECT_EQ(devices, (Names{"Synth Z", "Kit B"}));
    EXPECT_EQ(map_name(2, 3), "Synth Z");
    EXPECT_EQ(map_name(4, 0), "Synth Z");
    // The rename leaves the index alone: the entry still points to device 0.
    EXPECT_EQ(g_port_channel_map.ports[2].device_indexes[3], 0);
}

TEST_F(ConfigureDevices, EditingADrumDeviceKeepsNotesPerKitAndCancelGivesTheOldKitsBack) {
    have({"Synth A", "Kit B"});
    Beeps beeps;
    Names notes_before, notes_after, kits_after_move;
    std::string first_note, new_kit_note, kit_label;
    const auto edit = editor_answer<CEditDrumDeviceDlg>(
        [&](CEditDrumDeviceDlg* dlg) {
            EXPECT_EQ(dlg->GetTitle(), "Edit Drum Device");
            auto* notes = dlg->item<wxListBox>(EDIT_DRUM_NOTES_ID);
            auto* kits = dlg->item<wxListBox>(EDIT_DRUM_KITS_ID);
            first_note = field(dlg, EDIT_DRUM_NOTE_NAME_ID)->GetValue().utf8_string();   // first named: 36
            kit_label = label(dlg, EDIT_DRUM_KIT_LABEL_ID);
            notes_before = rows(notes);
            field(dlg, EDIT_DRUM_NOTE_NAME_ID)->SetValue("Big, Kick");
            // The comma stops the move to row 38, so the editor stays on note 36 and the next name
            // typed still belongs to that note.
            choose_row(notes, 38);
            field(dlg, EDIT_DRUM_NOTE_NAME_ID)->SetValue("Big Kick");
            choose_row(notes, 38);
            notes_after = rows(notes);
            choose_row(notes, 127);
            press(dlg, EDIT_DRUM_NEXT_NOTE_ID);   // beep
            // A new kit goes to the end of the list with no note named, so the selection starts at
            // note 0 with an empty name.
            press(dlg, EDIT_DRUM_ADD_ID);
            new_kit_note = field(dlg, EDIT_DRUM_NOTE_NAME_ID)->GetValue().utf8_string();
            EXPECT_EQ(notes->GetSelection(), 0);
            press(dlg, EDIT_DRUM_MOVE_DOWN_ID);   // the last kit: beep
            // The new kit moves from row 1 to row 0. Selection and name field must follow it and
            // not stay with the row.
            press(dlg, EDIT_DRUM_MOVE_UP_ID);
            kits_after_move = rows(kits);
            EXPECT_EQ(kits->GetSelection(), 0);
            EXPECT_EQ(field(dlg, EDIT_DRUM_KIT_NAME_ID)->GetValue(), "Untitled Drum Kit");
            gui_test::keep_window_shot(dlg, "issue-43-edit-drum-device");
        },
        IDCANCEL);
    run([&](CConfigureDevicesDlg* dlg) {
            devices_of(dlg)->SetSelection(1);
            press(dlg, CONFIGURE_DEVICES_EDIT_ID);
        },
        IDOK, {&edit});

    EXPECT_EQ(first_note, "Kick");
    EXPECT_EQ(kit_label, "Room");
    EXPECT_EQ(boxes, Names{"Commas are not allowed in note names."});
    ASSERT_EQ(notes_after.size(), 128u);
    // Row 36 is the only one that may differ. Row 38, which was chosen twice, must still have its
    // old name.
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(notes_after[note], note == 36 ? "36. Big Kick" : notes_before[note]) << note;
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(new_kit_note, "");
    EXPECT_EQ(kits_after_move, (Names{"Untitled Drum Kit", "Room"}));
    // Cancel takes back both the added kit and the renamed note, although the editor had already
    // shown them in its lists.
    ASSERT_EQ(g_devices[1].kits.size(), 1u);
    EXPECT_STREQ(g_devices[1].kits[0].note_names[36], "Kick");
}

TEST_F(ConfigureDevices, AnEditedPatchIsKeptAfterOk) {
    have({"Synth A"});
    const auto edit = editor_answer<CEditInstrumentDeviceDlg>(
        [&](CEditInstrumentDeviceDlg* dlg) {
            field(dlg, EDIT_INSTRUMENT_PATCH_NAME_ID)->SetValue("Grand");
            field(dlg, EDIT_INSTRUMENT_TRANSPOSE_ID)->SetValue("-12");
            // The rows of the choice follow the values of the bank select constants, so the
            // constant serves as the row number.
            dlg->item<wxChoice>(EDIT_INSTRUMENT_METHOD_ID)->SetSelection(BANK_SELECT_NONE);
            gui_test::keep_window_shot(dlg, "issue-43-edit-instrument-device");
        },
        IDOK);
    run([&](CConfigureDevicesDlg* dlg) { press(dlg, CONFIGURE_DEVICES_EDIT_ID); }, IDOK, {&edit});
    EXPECT_TRUE(boxes.empty());
    // OK was pressed without going to another patch first, so it has to store the fields still
    // being edited as well.
    EXPECT_STREQ(g_devices[0].patches[0].name, "Grand");
    EXPECT_EQ(g_devices[0].patches[0].transpose, -12);
    EXPECT_EQ(g_devices[0].bank_select_method, BANK_SELECT_NONE);
}

TEST_F(ConfigureDevices, PortLinesNameTheOutputEachPortReachesAfterAFailedOpen) {
    have({"Synth A"});
    std::string first, second;
    // The two real output names are needed to build the list below, so the test stops here if the
    // platform offers fewer than two.
    ASSERT_TRUE(plat::midi_out_name(0, &first));
    ASSERT_TRUE(plat::midi_out_name(1, &second));
    set_port_block_names(true, {first, "No Such Synth", second});
    EXPECT_EQ(seq32_open_midi_output_ports(), 0);   // the second name failed and takes no port
    Names lines;
    run([&](CConfigureDevicesDlg* dlg) { lines = rows(ports_of(dlg)); }, IDOK);
    // The ports are closed and the names cleared before the assertions, so a failure below does
    // not leave them set for other tests.
    seq32_close_midi_output_ports();
    set_port_block_names(true, {});
    ASSERT_EQ(lines.size(), 512u);
    EXPECT_EQ(lines[0], "1:" + first + " / Ch. 1:  Synth A");
    EXPECT_EQ(lines[16], "2:" + second + " / Ch. 1:  Synth A");
    EXPECT_EQ(lines[32], "3:" + first + " / Ch. 1:  Synth A");   // port 3 wraps to the first open output
}
