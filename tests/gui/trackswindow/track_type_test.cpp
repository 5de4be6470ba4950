// "Edit Track Type..." from the Tracks menu: the dialog's starting state, its refusals,
// the question before a style track turns MIDI, and one undo step for the change.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CShadedButton.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CTrackTypeDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "tracks/tracks_support.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <cstring>
#include <functional>

using namespace tracks_test;

// Runs the track type dialog without a user and checks what it does to the track, the settings and
// the undo list. The class here lets a test pass a function that receives the dialog in place of a
// modal run; its result is what the calling code gets back. Inside that function the helpers set
// the controls and press OK, which may end the dialog or leave it open after a refusal. The
// TrackType fixture fills the global style patch table with two known patches before the window
// opens and puts the globals back afterwards. The tests then look at the track once the menu
// command has returned.
template <>
class wxExpectModal<CTrackTypeDlg> : public wxExpectModalBase<CTrackTypeDlg> {
public:
    wxExpectModal(std::function<int(CTrackTypeDlg*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(CTrackTypeDlg* dlg) const override { return m_act(dlg); }

private:
    std::function<int(CTrackTypeDlg*)> m_act;
};

namespace {

bool ticked(CTrackTypeDlg* dlg, int id) { return dlg->item<wxCheckBox>(id)->GetValue(); }
// SetSelection raises no selection event, so this and select_type only change what the control
// holds; the choice counts when OK reads it.
void select_patch(CTrackTypeDlg* dlg, int row) { dlg->item<wxListBox>(CTrackTypeDlg::ID_PATCH_LIST)->SetSelection(row); }
void select_type(CTrackTypeDlg* dlg, int type) { dlg->item<wxChoice>(CTrackTypeDlg::ID_TYPE)->SetSelection(type); }
// OK pressed; the code the dialog ended with, 0 while it stays open.
int press_ok(CTrackTypeDlg* dlg) {
    // The code of an earlier press would otherwise remain, and a refused OK could look like an
    // accepted one. With 0 set first, anything else means the dialog ended.
    dlg->SetReturnCode(0);
    dlg->item<CShadedButton>(IDOK)->click();
    return dlg->GetReturnCode();
}

// Two patches: a bass whose suggested name carries the "(V)" mark, and drums on channel 10.
class TrackType : public TracksWindow {
protected:
    // The globals are copied first and the patch table is filled before the base class opens the
    // tracks window, so the window starts with the two test patches.
    void SetUp() override {
        saved_table = g_style_patch_table;
        saved_settings = g_settings_values;
        g_style_patch_table.allocate();
        STYLE_PATCH bass = make_default_style_patch("Acoustic Bass Patch");
        std::strcpy(bass.suggested_track_name, "(V) Acoustic Bass");
        bass.port = 1;
        bass.program = 32;
        // All channels are cleared and only entry 3 is set, which leaves channel 3 as the one the
        // track can be given.
        std::memset(bass.channels, 0, sizeof bass.channels);
        bass.channels[3] = 1;
        STYLE_PATCH drums = make_default_style_patch("Kit");
        std::strcpy(drums.suggested_track_name, "Drums");
        drums.is_drum = 1;
        std::memset(drums.channels, 0, sizeof drums.channels);
        drums.channels[9] = drums.channels[10] = 1;
        g_style_patch_table.records[0] = bass;
        g_style_patch_table.records[1] = drums;
        g_style_patch_table.count = 2;
        TracksWindow::SetUp();
    }
    // The window closes while the test's patches are still in place; only then do the saved
    // globals return.
    void TearDown() override {
        TracksWindow::TearDown();
        g_style_patch_table = saved_table;
        g_settings_values = saved_settings;
    }
    void edit_track_type() {
        // The event goes straight to the main frame, as if chosen from the menu, and the call
        // comes back only after the dialog has been answered.
        wxCommandEvent e(wxEVT_MENU, menu_id(cmd::EDIT_TRACK_TYPE));
        g_main_frame->ProcessWindowEvent(e);
        gui_test::pump_until_idle();
    }
    // An update event that no handler enables or disables counts as enabled, which is how a menu
    // treats it too.
    bool command_enabled() {
        wxUpdateUIEvent e(menu_id(cmd::EDIT_TRACK_TYPE));
        e.SetEventObject(g_main_frame);
        g_main_frame->ProcessWindowEvent(e);
        return !e.GetSetEnabled() || e.GetEnabled();
    }
    STYLE_PATCH_TABLE saved_table;
    SETTINGS_VALUES saved_settings;
};

TEST_F(TrackType, NamelessMidiTrackBecomesAStyleTrackInOneUndoStep) {
    go_to(2, 0);
    // Both settings are off, so a ticked name box can only come from the track having no name,
    // while the pan box shows the setting itself.
    g_settings_values.track_type_dlg_set_track_name = 0;
    g_settings_values.track_type_dlg_set_track_pan = 0;
    ASSERT_TRUE(command_enabled());
    const int undo_before = doc->get_undo_manager()->undo_count();
    {
        // The checks on the controls sit inside the function because the dialog can be reached
        // only while the command runs.
        wxExpectModal<CTrackTypeDlg> dialog([](CTrackTypeDlg* dlg) -> int {
            EXPECT_EQ(dlg->GetTitle(), "Track Type and Style Patch");
            auto* list = dlg->item<wxListBox>(CTrackTypeDlg::ID_PATCH_LIST);
            EXPECT_EQ(list->GetCount(), 2u);
            EXPECT_EQ(list->GetString(1), "Kit");
            EXPECT_EQ(dlg->item<wxChoice>(CTrackTypeDlg::ID_TYPE)->GetSelection(), CTrackTypeDlg::TYPE_MIDI);
            EXPECT_TRUE(ticked(dlg, CTrackTypeDlg::ID_SET_NAME));   // no name: ticked whatever the setting says
            EXPECT_FALSE(ticked(dlg, CTrackTypeDlg::ID_SET_PAN));
            EXPECT_TRUE(ticked(dlg, CTrackTypeDlg::ID_SET_PATCH));
            // The hook takes the place of the modal run, so the dialog is not on the screen by
            // itself. It is shown just for the picture and hidden again.
            dlg->Show();
            gui_test::display_caught_up();
            keep_screenshot(dlg, "issue-26-track-type-dialog");
            dlg->Hide();
            select_type(dlg, CTrackTypeDlg::TYPE_STYLE);
            select_patch(dlg, 0);
            return press_ok(dlg);
        });
        wxTEST_DIALOG(edit_track_type(), dialog);
    }
    // The values come from the first patch: port 1, channel 3 and program 32, with "(V) Acoustic
    // Bass" shortened to "Acoustic Bass".
    CSongTrack& t = track(2);
    EXPECT_EQ(t.m_kind, TRACK_KIND_STYLE);
    EXPECT_EQ(t.m_style_patch_name, "Acoustic Bass Patch");
    EXPECT_EQ(t.m_name, "Acoustic Bass");
    EXPECT_EQ(t.m_port, 1);
    EXPECT_EQ(t.m_channel, 3);
    EXPECT_EQ(t.m_patch, 32);
    EXPECT_EQ(g_settings_values.track_type_dlg_set_track_name, 0);   // a nameless track does not store it
    // Kind, name, port, channel and patch all change under a single undo item, so one undo is
    // enough to take them back.
    ASSERT_EQ(doc->get_undo_manager()->undo_count(), undo_before + 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Set Track Type to Style");
    doc->on_edit_undo();
    EXPECT_FALSE(track(2).is_style_track());
    EXPECT_TRUE(track(2).m_name.empty());
}

TEST_F(TrackType, MissingChoicesAndANoKeepTheDialogOpenAndTheTrackAsItWas) {
    CSongTrack& t = track(0);
    t.m_kind = TRACK_KIND_STYLE;
    t.m_name = "Old";
    t.m_style_patch_name = "kit";   // found without regard to case
    go_to(0, 0);
    // With this setting off the suggested name must be taken over whole, mark included.
    g_settings_values.tracks_view_strip_suggested_track_name_leading_v_on_track_type_dlg = 0;
    wxExpectModal<CTrackTypeDlg> dialog([&t](CTrackTypeDlg* dlg) -> int {
        EXPECT_EQ(dlg->item<wxListBox>(CTrackTypeDlg::ID_PATCH_LIST)->GetSelection(), 1);
        EXPECT_EQ(dlg->item<wxChoice>(CTrackTypeDlg::ID_TYPE)->GetSelection(), CTrackTypeDlg::TYPE_STYLE);
        {
            test::BoxRecorder boxes;
            // One choice is removed at a time. The patch is put back before the type is cleared,
            // so each OK meets a single missing choice and gives its own message.
            dlg->item<wxListBox>(CTrackTypeDlg::ID_PATCH_LIST)->SetSelection(wxNOT_FOUND);
            EXPECT_EQ(press_ok(dlg), 0);
            select_patch(dlg, 0);
            dlg->item<wxChoice>(CTrackTypeDlg::ID_TYPE)->SetSelection(wxNOT_FOUND);
            EXPECT_EQ(press_ok(dlg), 0);
            // ASSERT macros return nothing and cannot be used in a function that returns int. The
            // comma records the failure and then returns IDCANCEL, which ends the dialog before
            // the boxes are indexed.
            if (boxes.boxes.size() != 2u) return ADD_FAILURE() << boxes.boxes.size(), IDCANCEL;
            EXPECT_EQ(boxes.boxes[0].text, "You must choose a style patch.");
            EXPECT_EQ(boxes.boxes[1].text, "You must choose a track type.");
        }
        select_type(dlg, CTrackTypeDlg::TYPE_MIDI);
        {
            // The track is read while the dialog is still open: a No must leave its kind and name
            // as they were, not change them and restore them later.
            test::BoxRecorder no(IDNO);
            EXPECT_EQ(press_ok(dlg), 0);
            if (no.boxes.size() != 1u) return ADD_FAILURE() << no.boxes.size(), IDCANCEL;
            EXPECT_EQ(no.boxes[0].kind, BoxKind::question);
            EXPECT_TRUE(t.is_style_track());
            EXPECT_EQ(t.m_name, "Old");
        }
        // The same OK now gets a Yes and ends the dialog. Row 0 is still selected in the patch
        // list, so the new name comes from the bass patch and not from "Kit".
        test::BoxRecorder yes(IDYES);
        return press_ok(dlg);
    });
    wxTEST_DIALOG(edit_track_type(), dialog);
    EXPECT_EQ(t.m_kind, TRACK_KIND_MIDI);
    EXPECT_TRUE(t.m_style_patch_name.empty());
    EXPECT_EQ(t.m_name, "(V) Acoustic Bass");   // the clean-up setting is off
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Set Track Type to MIDI");
}

}  // namespace
