// The Note Properties dialogs opened from the piano roll's note area: the full riff
// form (wildcard types, OK without a type), the short song-track form, a note played
// on the loopback input into the focused Note field, Undo after the single dialog, and
// the several-notes dialog changing only what was filled in, undone in one step.
#include "gui/app/CMainApp.h"
#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/Sequencer32/engine_records.h"
#include "common/song_riff.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_note_properties.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/midi/sequencer_binding.h"
#include "core/model/CEventList.h"
#include "core/model/compiled_note_types.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "gui/pianoroll/CMultiNotePropertiesDlg.h"
#include "gui/pianoroll/CNotePropertiesDlg.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <vector>

using gui_test::Answering;

namespace {

void press(CTemplateDialog* d, int id) {
    wxWindow* button = d->find_item(id);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A user's typing: the field's text, with its change event.
void type(CNotePropertiesBaseDlg* d, int id, const char* text) { d->edit(id)->text_ctrl()->SetValue(text); }

// A user's pick in a list: the row by its text, with its change event.
void choose(CNotePropertiesBaseDlg* d, int id, const std::string& text) {
    CColorComboBox* combo = d->combo(id);
    const int row = combo->FindString(wxString::FromUTF8(text), true);
    ASSERT_NE(row, wxNOT_FOUND) << text;
    combo->SetSelection(row);
    gui_test::send_command(combo, wxEVT_COMBOBOX, row);
}

std::string text(CNotePropertiesBaseDlg* d, int id) { return d->edit(id)->GetLabel().utf8_string(); }
bool shown(CNotePropertiesBaseDlg* d, int id) { return d->find_item(id)->IsShown(); }

EVENT32 note_event(std::uint32_t clocks, std::uint8_t pitch, std::uint8_t velocity) {
    EVENT32 ev{};
    ev.clocks = clocks;
    ev.status = 0x90;
    ev.data1 = pitch;
    ev.data2 = velocity;
    ev.dur = 120;
    return ev;
}

// A piano roll window in a frame of its own over a riff or over a song track.
struct NoteProperties : ::testing::Test {
    CVorbelDoc* doc = nullptr;
    wxFrame* frame = nullptr;
    CPianoRollWnd* roll = nullptr;
    CEventList working;   // the riff's working copy
    RIFF* riff = nullptr;

    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        frame = new wxFrame(g_main_frame, wxID_ANY, "Piano Roll");
        frame->SetClientSize(700, 450);
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        gui_test::pump_until_idle();
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSong& song() { return doc->song(); }
    CEventList& track_list() { return song().m_tracks.get_at(0)->m_event_list; }

    void open_riff(const std::vector<EVENT32>& notes) {
        CSong& s = song();
        const SONG_RIFF made = add_song_riff(s, 3, 4);
        ASSERT_NE(made.riff, nullptr);
        BAND_STYLE& band = *made.band;
        MUSICIAN_STYLE& musician = *made.musician;
        riff = made.riff;
        riff->events.clear();
        for (const EVENT32& ev : notes) riff->events.insert(riff->events.count(), ev, 1);
        EVENT32 end{};
        end.clocks = notes.back().clocks + 1;
        end.status = EV_END_OF_TRACK;
        riff->events.insert(riff->events.count(), end, 1);
        roll = new CPianoRollWnd;
        ASSERT_TRUE(roll->create_for_riff(frame, wxRect(0, 0, 700, 450), &working, &s, doc, &band, &musician,
                                          &musician.grooves[0], riff, frame));
        frame->Show();
        gui_test::display_caught_up();
    }
    void open_track(const std::vector<EVENT32>& notes) {
        song().m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
        for (const EVENT32& ev : notes) track_list().append(ev);
        roll = new CPianoRollWnd;
        ASSERT_TRUE(roll->create_for_track(frame, wxRect(0, 0, 700, 450), &track_list(), doc));
        frame->Show();
        gui_test::display_caught_up();
    }
    CEventList& list() { return *roll->model().m_list; }
    // The right press's choice, then the dialog the note area opens, answered.
    template <class DLG>
    void open_properties(EVENT32* note, std::function<int(DLG*)> answer) {
        roll->edit_area()->m_properties_note = note;
        wxTEST_DIALOG(roll->edit_area()->show_note_properties(), Answering<DLG>(answer));
        EXPECT_EQ(roll->edit_area()->m_properties_note, nullptr);
    }
};

template <class DLG>
int ok(DLG* d) {
    press(d, IDOK);
    return d->GetReturnCode();
}

}  // namespace

TEST_F(NoteProperties, RiffFormTakesWildcardTypesAndMakesRawNotesWithoutAType) {
    EVENT32 first = note_event(0, 60, 100);
    first.noff = 5;   // no compiled type yet (0 has no name)
    EVENT32 second = note_event(360, 64, 90);
    second.ctype = 0x70;
    second.cval = 2;
    open_riff({first, second});
    ASSERT_EQ(working.count(), 3u);

    // OK without a compiled type: a raw MIDI note with note offset 0.
    open_properties<CNotePropertiesDlg>(&working[0], [](CNotePropertiesDlg* d) {
        EXPECT_EQ(d->GetTitle(), "Note Properties");
        EXPECT_EQ(d->combo(NP_TYPE_ID)->GetCount(), unsigned(NUMBER_OF_COMPILED_NOTE_TYPES));
        EXPECT_EQ(d->combo(NP_TYPE_ID)->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(text(d, NP_NOTE_OFFSET_ID), "5");
        EXPECT_EQ(text(d, NP_TIME_ID), "1.1.000");
        for (int id : {NP_TYPE_ID, NP_VALUE_ID, NP_OCTAVE_ID, NP_WRAP_ID, NP_NOFF_ABS_ID}) EXPECT_TRUE(shown(d, id)) << id;
        EXPECT_FALSE(shown(d, NP_HINT_ID));
        EXPECT_EQ(gui_test::f1_help_context(d), NP_HELP_RIFF);
        return ok(d);
    });
    EXPECT_EQ(working[0].ctype, 0xF0);
    EXPECT_EQ(working[0].noff, 0);
    EXPECT_EQ(working[0].data1, 60);

    // A wildcard groove type drops the note offset typed with it; the time moves the
    // note in its 3/4 riff (measure 2 beat 1 = 360).
    open_properties<CNotePropertiesDlg>(&working[0], [](CNotePropertiesDlg* d) {
        EXPECT_EQ(d->combo(NP_TYPE_ID)->get_selected_text(), compiled_note_type_name(0xF0, false));
        choose(d, NP_TYPE_ID, "Wildcard groove note using pool scale");
        EXPECT_FALSE(d->combo(NP_VALUE_ID)->IsEnabled());
        EXPECT_EQ(d->item<wxStaticText>(NP_VALUE_LABEL_ID)->GetLabel(), "n/a:");
        type(d, NP_NOTE_OFFSET_ID, "7");
        type(d, NP_TIME_ID, "2.1.100");
        type(d, NP_VELOCITY_ID, "77");
        return ok(d);
    });
    ASSERT_EQ(working[1].data2, 77);   // moved behind the note at 360
    EXPECT_EQ(working[1].clocks, 460u);
    EXPECT_EQ(working[1].ctype, 0xB0);
    EXPECT_EQ(working[1].noff, 0);

    // A chord fixup note shows its value list; the screenshot of the full form.
    open_properties<CNotePropertiesDlg>(&working[0], [](CNotePropertiesDlg* d) {
        EXPECT_EQ(d->combo(NP_TYPE_ID)->get_selected_text(), compiled_note_type_name(0x70, false));
        EXPECT_EQ(d->combo(NP_VALUE_ID)->get_selected_text(), "3rd");
        EXPECT_EQ(d->item<wxStaticText>(NP_VALUE_LABEL_ID)->GetLabel(), "Fixup tone:");
        EXPECT_EQ(d->item<wxStaticText>(NP_OCTAVE_LABEL_ID)->GetLabel(), "Octave offset:");
        choose(d, NP_TYPE_ID, compiled_note_type_name(0x52, false));
        EXPECT_EQ(d->combo(NP_VALUE_ID)->GetCount(), 20u);
        EXPECT_EQ(d->item<wxStaticText>(NP_OCTAVE_LABEL_ID)->GetLabel(), "Riff chord voice:");
        choose(d, NP_TYPE_ID, compiled_note_type_name(0x70, false));
        d->Show();
        gui_test::display_caught_up();
        gui_test::keep_window_shot(d, "issue-40-note-properties");
        press(d, IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(working[0].ctype, 0x70);   // Cancel changed nothing
}

TEST_F(NoteProperties, SongTrackFormIsShortAndUndoRestoresTheNote) {
    open_track({note_event(0, 60, 100), note_event(480, 62, 90)});
    const EVENT32 before = list()[1];
    CUndoManager& undo = *doc->get_undo_manager();
    const int items = undo.undo_count();
    int riff_height = 0;
    {   // the riff's full form, for its height
        CNotePropertiesDlg full(frame);
        RIFF some_riff{};
        EVENT32 ev = before;
        full.m_note = &ev;
        full.m_riff = &some_riff;
        ASSERT_TRUE(full.create());
        riff_height = full.GetSize().y;
    }
    open_properties<CNotePropertiesDlg>(&list()[1], [&](CNotePropertiesDlg* d) {
        for (int id : {NP_TIME_ID, NP_NOTE_ID, NP_VELOCITY_ID, NP_DURATION_ID, NP_CHANNEL_ID}) EXPECT_TRUE(shown(d, id)) << id;
        for (int id : {NP_TYPE_ID, NP_TYPE_LABEL_ID, NP_VALUE_ID, NP_COMPILED_CHANNEL_ID, NP_OCTAVE_ID, NP_NOTE_OFFSET_ID,
                       NP_WRAP_ID, NP_PLAY_SLASH_ID, NP_NOFF_ABS_ID, NP_NO_TONIC_ID})
            EXPECT_FALSE(shown(d, id)) << id;
        EXPECT_LT(d->GetSize().y, riff_height - 40);
        // The buttons sit right under the Channel list.
        const wxRect channel = d->find_item(NP_CHANNEL_ID)->GetRect();
        const wxRect okay = d->find_item(IDOK)->GetRect();
        EXPECT_GT(okay.y, channel.GetBottom());
        EXPECT_LT(okay.y, channel.GetBottom() + 20);
        EXPECT_EQ(gui_test::f1_help_context(d), NP_HELP_TRACK);
        press(d, HELP_BUTTON_ID);
        EXPECT_EQ(g_help_system.last_context(), NP_HELP_TRACK);
        g_help_system.close_all();
        EXPECT_EQ(text(d, NP_NOTE_ID), "D5");
        type(d, NP_NOTE_ID, "E5");
        type(d, NP_VELOCITY_ID, "0");   // below the field's range: 1
        type(d, NP_DURATION_ID, "500");
        choose(d, NP_CHANNEL_ID, "10");
        return ok(d);
    });
    EXPECT_EQ(list()[1].data1, 64);
    EXPECT_EQ(list()[1].data2, 1);
    EXPECT_EQ(+list()[1].dur, 500);   // a packed field: compared by value
    EXPECT_EQ(list()[1].status, 0x99);
    EXPECT_EQ(list()[1].ctype, before.ctype);
    EXPECT_EQ(undo.undo_count(), items + 1);
    EXPECT_EQ(undo.undo_name(), NOTE_PROPERTIES_UNDO_NAME);
    EXPECT_TRUE(doc->IsModified());
    gui_test::pump_until_idle();
    wxCommandEvent undo_command(wxEVT_MENU, menu_id(CVorbelDoc::ID_EDIT_UNDO));
    doc->ProcessEvent(undo_command);
    gui_test::pump_until_idle();
    EXPECT_EQ(std::memcmp(&track_list()[1], &before, sizeof before), 0);
}

TEST_F(NoteProperties, MultipleNotesChangeOnlyWhatWasFilledInAndUndoInOneStep) {
    open_track({note_event(0, 60, 100), note_event(240, 62, 90), note_event(480, 64, 80), note_event(720, 65, 70)});
    list()[1].flags |= EVF_SELECTED;
    list()[3].flags |= EVF_SELECTED;
    list()[3].flags |= EVF_WRAP;
    const std::vector<EVENT32> before(list().events(), list().events() + list().count());
    CUndoManager& undo = *doc->get_undo_manager();
    const int items = undo.undo_count();
    open_properties<CMultiNotePropertiesDlg>(&list()[0], [](CMultiNotePropertiesDlg* d) {
        EXPECT_EQ(d->GetTitle(), "Note Properties - Multiple Notes");
        EXPECT_TRUE(shown(d, NP_HINT_ID));
        for (int id : {NP_TIME_ID, NP_NOTE_ID, NP_VELOCITY_ID, NP_DURATION_ID}) EXPECT_EQ(text(d, id), "") << id;
        EXPECT_EQ(d->combo(NP_CHANNEL_ID)->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(d->check(NP_WRAP_ID)->Get3StateValue(), wxCHK_UNDETERMINED);
        type(d, NP_VELOCITY_ID, "  33 ");
        d->Show();
        gui_test::display_caught_up();
        gui_test::keep_window_shot(d, "issue-40-multiple-note-properties");
        return ok(d);
    });
    for (std::uint32_t i = 0; i < list().count(); ++i) {
        EVENT32 want = before[i];
        if (i == 1 || i == 3) want.data2 = 33;
        EXPECT_EQ(std::memcmp(&list()[i], &want, sizeof want), 0) << i;
    }
    EXPECT_EQ(undo.undo_count(), items + 1);
    EXPECT_EQ(undo.undo_name(), MULTIPLE_NOTE_PROPERTIES_UNDO_NAME);

    // A time for all of them re-sorts the list; a check box set clears a flag on both.
    open_properties<CMultiNotePropertiesDlg>(&list()[0], [](CMultiNotePropertiesDlg* d) {
        type(d, NP_TIME_ID, "1.1.000");
        d->check(NP_WRAP_ID)->Set3StateValue(wxCHK_UNCHECKED);
        return ok(d);
    });
    EXPECT_EQ(list()[0].clocks, 0u);
    for (std::uint32_t i = 0; i + 1 < list().count(); ++i) EXPECT_LE(list()[i].clocks, list()[i + 1].clocks);
    for (std::uint32_t i = 0; i < list().count(); ++i) {
        if (list()[i].flags & EVF_SELECTED) { EXPECT_EQ(list()[i].flags & EVF_WRAP, 0) << i; }
    }

    // Cancel records nothing; each OK is one undo step.
    open_properties<CMultiNotePropertiesDlg>(&list()[0], [](CMultiNotePropertiesDlg* d) {
        type(d, NP_VELOCITY_ID, "5");
        press(d, IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(undo.undo_count(), items + 2);
    wxCommandEvent undo_command(wxEVT_MENU, menu_id(CVorbelDoc::ID_EDIT_UNDO));
    doc->ProcessEvent(undo_command);
    doc->ProcessEvent(undo_command);
    gui_test::pump_until_idle();
    ASSERT_EQ(track_list().count(), before.size());
    for (std::uint32_t i = 0; i < track_list().count(); ++i)
        EXPECT_EQ(std::memcmp(&track_list()[i], &before[i], sizeof(EVENT32)), 0) << i;
}

TEST_F(NoteProperties, NotePlayedOnTheInputFillsTheFocusedNoteField) {
    std::string in;
    ASSERT_TRUE(plat::midi_in_name(0, &in));
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::snprintf(block->input_names[0], VLSEQ_PORT_NAME_SIZE, "%s", in.c_str());
    ASSERT_EQ(seq32_open_midi_input_ports(), 1) << in;
    open_track({note_event(0, 60, 100)});
    auto* dlg = new CNotePropertiesDlg(frame);
    dlg->m_note = &list()[0];
    dlg->m_song = &song();
    dlg->m_wnd = roll;
    ASSERT_TRUE(dlg->create());
    dlg->Show();
    EXPECT_FALSE(dlg->listening());
    dlg->edit(NP_NOTE_ID)->focus_entry();
    ASSERT_TRUE(gui_test::pump_until([&] { return dlg->listening(); }));
    int waited = 0;
    EXPECT_TRUE(gui_test::pump_until([&] {
        if (waited++ % 50 == 0) plat::loopback_inject(0, 0x007F4590);   // note-on 69 (A5)
        return text(dlg, NP_NOTE_ID) == "A5";
    })) << text(dlg, NP_NOTE_ID);
    // Once the focus leaves the field, input notes are no longer taken.
    dlg->edit(NP_VELOCITY_ID)->focus_entry();
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg->listening(); }));
    plat::loopback_inject(0, 0x007F4090);
    gui_test::pump_events(200);   // a while for a note that must not be taken
    EXPECT_EQ(text(dlg, NP_NOTE_ID), "A5");
    // A note arriving after the dialog is gone reaches nobody.
    dlg->edit(NP_NOTE_ID)->focus_entry();
    ASSERT_TRUE(gui_test::pump_until([&] { return dlg->listening(); }));
    dlg->Destroy();
    gui_test::pump_until_idle();
    plat::loopback_inject(0, 0x007F4090);
    gui_test::pump_events(100);   // a while for it to reach nobody, harmlessly
    seq32_close_midi_input_ports();
    block->input_names[0][0] = 0;
    EXPECT_EQ(list()[0].data1, 60);   // the dialog never came to OK
}
