// The Insert Event dialog (types, bender value, patch and controller lists, a note from
// a MIDI input) and the riff's Event List dialog (single and multiple edits, deletes,
// keep and cancel).
#include "event_list_support.h"

#include "core/Sequencer32/engine_records.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "core/model/CEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "gui/eventlist/CEventListDlg.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/eventlist/CInsertEventDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace eventlist_test;
using gui_test::Answering;

namespace {

std::string value(const wxTextCtrl* edit) { return std::string(edit->GetValue().utf8_str()); }

class InsertDialog : public ::testing::Test {
protected:
    // The fields are set before prepare(), which fills the controls from them. The dialog is not
    // run modally; the tests call its handlers and take_event() directly.
    void open(const EVENT32& templ, int has_channel = 1) {
        dlg = std::make_unique<CInsertEventDlg>(nullptr);
        dlg->m_time_sig_list = &song.m_time_sig_list;
        dlg->m_event = templ;
        dlg->m_track_channel = 0;
        dlg->m_has_channel = has_channel;
        dlg->prepare();
    }
    // SetSelection() on a wxChoice sends no event, so the handler that a user's choice would
    // trigger is called by hand.
    void choose_type(int type) {
        dlg->m_type->SetSelection(type);
        dlg->on_type_changed();
    }
    // Destroy() may put off the deletion until the program is idle, so the pointer is released to
    // avoid a second delete. Pumping then lets the dialog go while song, whose time signature list
    // it points to, still exists. A test that never called open() has no dialog here.
    void TearDown() override {
        if (dlg) dlg->Destroy();
        dlg.release();
        gui_test::pump_until_idle();
    }
    CSong song;
    std::unique_ptr<CInsertEventDlg> dlg;
};

}  // namespace

// The bend is typed into the duration field, limited to -8192..8191 and stored with 8192 added,
// low seven bits first. For example, 1000 gives 9192 = 71 * 128 + 104, so data1 is 104 and data2
// is 71; -9000 is limited to 0 and 0, 9000 to 127 and 127.
TEST_F(InsertDialog, BenderValueSetsBothDataBytes) {
    open(event(0, 0x90));
    choose_type(CInsertEventDlg::BENDER);
    struct Case {
        const char* typed;
        const char* d1;
        const char* d2;
    } cases[] = {{"1000", "104", "71"}, {"-9000", "0", "0"}, {"9000", "127", "127"}};
    for (const Case& c : cases) {
        dlg->m_duration->SetValue(c.typed);   // a user's typing: the change event follows
        EXPECT_EQ(value(dlg->m_data1), c.d1) << c.typed;
        EXPECT_EQ(value(dlg->m_data2), c.d2) << c.typed;
    }
    ASSERT_TRUE(dlg->take_event());
    EXPECT_EQ(dlg->m_event.status, 0xE0);
    EXPECT_EQ(dlg->m_event.data1, 127);
}

TEST_F(InsertDialog, NoteDurationZeroIsStoredAsOneAndControllerNumbersAreLimited) {
    open(event(0, 0x93, 62, 90, 120));
    // The low four bits of the status are the channel counted from 0, so 0x93 selects entry 3. The
    // channel survives the change to Controller below, where the status becomes 0xB3.
    EXPECT_EQ(dlg->m_channel->GetSelection(), 3);
    // Octaves are counted from 0: 62 = 5 * 12 + 2, which is D5, and note 60 is C5.
    EXPECT_EQ(value(dlg->m_data1), "D5");
    dlg->m_duration->SetValue("0");
    ASSERT_TRUE(dlg->take_event());
    EXPECT_EQ(+dlg->m_event.dur, 1);   // a packed field: compared by value
    EXPECT_EQ(dlg->m_event.data1, 62);
    choose_type(CInsertEventDlg::CONTROLLER);
    EXPECT_EQ(dlg->m_list->GetCount(), 128u);
    EXPECT_EQ(dlg->m_list->GetString(7), "7. Volume");
    // A number above the range is limited to 127 both in the list's selection and in the event
    // taken afterwards.
    dlg->m_data1->SetValue("300");
    EXPECT_EQ(dlg->m_list->GetSelection(), 127);
    ASSERT_TRUE(dlg->take_event());
    EXPECT_EQ(dlg->m_event.status, 0xB3);
    EXPECT_EQ(dlg->m_event.data1, 127);
    EXPECT_EQ(+dlg->m_event.dur, 1);
    dlg->m_data2->SetValue("abc");   // no integer: the dialog stays open after a message
    wxTEST_DIALOG(EXPECT_FALSE(dlg->take_event()), wxExpectModal<wxMessageDialog>(wxID_OK));
}

TEST_F(InsertDialog, PatchesOfATrackWithoutChannelAreNumbers) {
    // With has_channel 0 there is no channel from which a device's patch names could be looked up,
    // so the list shows the 128 program numbers and a row is the program itself.
    open(event(0, 0xC0, 5), 0);
    EXPECT_EQ(dlg->m_type->GetStringSelection(), "Patch Change");
    EXPECT_EQ(dlg->m_list->GetCount(), 128u);
    EXPECT_EQ(dlg->m_list->GetSelection(), 5);
    dlg->m_list->SetSelection(42);
    dlg->on_list_changed();
    EXPECT_EQ(value(dlg->m_data1), "42");
    ASSERT_TRUE(dlg->take_event());
    EXPECT_EQ(dlg->m_event.data1, 42);
    EXPECT_EQ(dlg->m_patch_chosen, 0);
}

TEST_F(InsertDialog, NotePlayedOnTheInputWritesItsNameWhileTheNoteFieldHasTheFocus) {
    std::string in;
    ASSERT_TRUE(plat::midi_in_name(0, &in));
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    // The name goes into the first input slot of the port block, cut to the slot's size and
    // terminated. Opening then returns the number of ports opened, here one.
    std::snprintf(block->input_names[0], VLSEQ_PORT_NAME_SIZE, "%s", in.c_str());
    ASSERT_EQ(seq32_open_midi_input_ports(), 1) << in;
    open(event(0, 0x90, 60));
    dlg->Show();
    // A played note is written while this field has the focus, so the test shows the dialog and
    // waits for the focus before it plays.
    dlg->m_data1->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == dlg->m_data1; }));
    // Played until the input thread, started with the port, hears it.
    int waited = 0;
    EXPECT_TRUE(gui_test::pump_until([&] {
        // The message is packed with its first byte lowest: 0x90 is the status, 0x45 the note 69
        // and 0x7F the velocity. It is sent at the first poll and repeated at every fiftieth.
        if (waited++ % 50 == 0) plat::loopback_inject(0, 0x007F4590);   // note-on 69 (A5)
        return value(dlg->m_data1) == "A5";
    })) << value(dlg->m_data1);
    gui_test::keep_window_shot(dlg.get(), "issue-36-insert-event");
    // For a controller, data1 is a controller number, so the note 64 played below must leave the 7
    // alone.
    choose_type(CInsertEventDlg::CONTROLLER);
    dlg->m_data1->SetValue("7");
    plat::loopback_inject(0, 0x007F4090);
    gui_test::pump_events(200);   // a while for a note that must not be written
    EXPECT_EQ(value(dlg->m_data1), "7");
    // The port block is shared with the rest of the program, so the port is closed and its name
    // cleared for the tests that follow.
    seq32_close_midi_input_ports();
    block->input_names[0][0] = 0;
}

// The editor's Insert on its End Of Track row shows the row's note.
TEST_F(EditorWindow, InsertOnTheEndOfTrackRowStartsFromANoteOfItsData1) {
    CEventList& l = track(0).m_event_list;
    l.append(event(0, 0x90, 60));
    l.append(event(240, 0x90, 64));
    // Two notes were appended and the list put its End Of Track behind them, at index 2. Its data1
    // becomes the pitch that the dialog offers: 48 = 4 * 12, which is C4.
    l[2].data1 = 48;   // the End Of Track's data byte
    open_editor();
    grid->put_current_cell(2, 1);
    grid->set_current_row(2, 1);
    auto answer = [](CInsertEventDlg* dlg) {
        EXPECT_EQ(dlg->m_type->GetStringSelection(), "Note");
        EXPECT_EQ(dlg->m_data1->GetValue(), "C4");
        return wxID_CANCEL;
    };
    wxTEST_DIALOG(key(WXK_INSERT), Answering<CInsertEventDlg>(answer));
    EXPECT_EQ(list().count(), 3u);
}

// ---- the riff's Event List dialog --------------------------------------------------------

namespace {

// Builds a riff of four notes, 60 to 63, spaced 120 clocks apart, and keeps a copy of its events
// for comparison. The editor fixture underneath supplies the document that the dialog marks as
// modified.
class RiffDialog : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        riff = std::make_unique<RIFF>();
        for (std::uint32_t c : {0u, 120u, 240u, 360u}) {
            EVENT32 ev = event(c, 0x90, std::uint8_t(60 + c / 120));
            // One note alone carries the wrap flag, so a selection that includes it and others has
            // no common value for that flag.
            ev.flags = c == 120 ? EVF_WRAP : 0;
            riff->events.insert(riff->events.count(), ev, 1);
        }
        // The riff's End Of Track is inserted by hand, at the clock of the last note.
        EVENT32 end{};
        end.status = EV_END_OF_TRACK;
        end.clocks = 360;
        riff->events.insert(riff->events.count(), end, 1);
        original.assign(riff->events.begin(), riff->events.end());
    }
    std::vector<std::vector<int>> riff_shape() const {
        std::vector<std::vector<int>> out;
        for (const EVENT32& ev : riff->events) out.push_back({int(ev.clocks), ev.status, ev.data1, ev.data2});
        return out;
    }
    // Deselects every row before selecting the wanted ones, then calls the handler so that the
    // edit fields show the finished selection and not a state in between.
    static void select(CEventListDlg* dlg, std::initializer_list<long> rows) {
        for (long r = 0; r < dlg->m_list->GetItemCount(); ++r) dlg->m_list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
        for (long r : rows) dlg->m_list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dlg->on_selection_changed();
    }
    std::unique_ptr<RIFF> riff;
    std::vector<EVENT32> original;
};

}  // namespace

TEST_F(RiffDialog, SeveralRowsTakeOnlyTheFilledFieldsAndKeepUndecidedFlags) {
    auto answer = [this](CEventListDlg* dlg) {
        EXPECT_EQ(dlg->m_list->GetItemCount(), 4);   // no End Of Track row
        select(dlg, {0, 1, 2});
        // Of the three selected rows only row 1 has the flag. Left undetermined, the box must not
        // change it in any of them.
        EXPECT_EQ(dlg->m_flags[3]->Get3StateValue(), wxCHK_UNDETERMINED);
        // With several rows selected the field starts empty, and a field left empty is not
        // written. The save below therefore changes data2 in three rows and leaves their clocks,
        // status and data1 as they were.
        EXPECT_EQ(dlg->m_edits[EVF_FIELD_DATA2]->GetValue(), "");
        dlg->m_edits[EVF_FIELD_DATA2]->SetValue("64");
        dlg->save_edit();
        EXPECT_EQ(dlg->m_list->GetItemText(1, 3), "64");
        // One row: status 91 makes it a note-on of channel 2.
        select(dlg, {3});
        EXPECT_EQ(dlg->m_edits[EVF_FIELD_STATUS]->GetValue(), "90");
        dlg->m_edits[EVF_FIELD_STATUS]->SetValue("91");
        dlg->save_edit();
        // The status is typed in hexadecimal and its channel is counted from 0, while the list
        // shows channels from 1: 91 is shown as channel 2.
        EXPECT_EQ(dlg->m_list->GetItemText(3, 1), "NoteOn:2");
        // A clock past its neighbour re-sorts and leaves nothing selected.
        select(dlg, {0});
        // The first row moves from clock 0 to 200, past the note at 120, and so becomes row 1.
        dlg->m_edits[EVF_FIELD_CLOCKS]->SetValue("200");
        dlg->save_edit();
        EXPECT_TRUE(dlg->selected_rows().empty());
        EXPECT_EQ(dlg->m_list->GetItemText(1, 0), "200");
        select(dlg, {1, 2});
        dlg->Show();
        gui_test::display_caught_up();
        gui_test::keep_window_shot(dlg, "issue-36-event-list-dialog");
        dlg->Hide();
        return wxID_OK;
    };
    wxTEST_DIALOG(EXPECT_EQ(run_riff_event_list_dialog(nullptr, *doc, *riff), wxID_OK),
                  Answering<CEventListDlg>(answer));
    // The note at 120 now comes first. The first three notes have the data2 of 64 set for them
    // together; the last keeps 100 and has the new status.
    EXPECT_EQ(riff_shape(), (std::vector<std::vector<int>>{
                                {120, 0x90, 61, 64}, {200, 0x90, 60, 64}, {240, 0x90, 62, 64}, {360, 0x91, 63, 100},
                                {360, 0xFC, 0, 0}}));
    EXPECT_EQ(riff->events[0].flags, EVF_WRAP);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(RiffDialog, DeletingEveryRowAndKeepingEmptiesTheRiffWhileCancelKeepsIt) {
    auto delete_all = [](CEventListDlg* dlg) {
        select(dlg, {0, 1, 2, 3});
        dlg->delete_selected();
        EXPECT_EQ(dlg->m_list->GetItemCount(), 0);
        return wxID_OK;
    };
    auto cancel = [](CEventListDlg* dlg) {
        select(dlg, {0});
        dlg->delete_selected();
        return wxID_CANCEL;
    };
    // Cancel runs first because the other answer empties the riff. The count is asserted before
    // the bytes are compared, so memcmp() stays within both arrays.
    wxTEST_DIALOG(run_riff_event_list_dialog(nullptr, *doc, *riff), Answering<CEventListDlg>(cancel));
    ASSERT_EQ(riff->events.count(), original.size());
    EXPECT_EQ(std::memcmp(riff->events.begin(), original.data(), original.size() * sizeof(EVENT32)), 0);
    wxTEST_DIALOG(run_riff_event_list_dialog(nullptr, *doc, *riff), Answering<CEventListDlg>(delete_all));
    // Removing every visible row also takes the End Of Track, which the dialog does not list.
    EXPECT_EQ(riff->events.count(), 0u);
    EXPECT_EQ(run_riff_event_list_dialog(nullptr, *doc, *riff), -1);   // no events: no dialog
}
