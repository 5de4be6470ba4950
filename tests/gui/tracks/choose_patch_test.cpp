// Choose Patch on a track of the tracks view: the channel a channel-less track gets, the
// search, the audition over the loopback port, Cancel putting the old sound back, and the
// two check boxes kept between openings.
#include "core/base/settings_values.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/song/CSong.h"
#include "tracks_support.h"
#include "gui/tracks/CChoosePatchDlg.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace tracks_test;

// Lets wxTEST_DIALOG answer this dialog with a callback, whose return value becomes the result of
// ShowModal(). The dialog is built but not shown. It stands outside the unnamed namespace because
// a specialization has to be declared in a namespace enclosing the wxWidgets template, here the
// global one.
template <>
class wxExpectModal<CChoosePatchDlg> : public wxExpectModalBase<CChoosePatchDlg> {
public:
    wxExpectModal(std::function<int(CChoosePatchDlg*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(CChoosePatchDlg* dlg) const override { return m_act(dlg); }

private:
    std::function<int(CChoosePatchDlg*)> m_act;
};

namespace {

std::vector<std::string> items(wxListCtrl* list) {
    std::vector<std::string> out;
    for (long i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i).utf8_string());
    return out;
}

// The events are pumped after each selection, so the dialog has dealt with one choice before the
// next is made.
void select(wxListCtrl* list, long index) {
    list->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    gui_test::pump_until_idle();
}

// SetValue sends no event, so the click's event is built by hand and carries the new state.
void tick(wxCheckBox* box) {
    box->SetValue(!box->GetValue());
    wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
    e.SetInt(box->GetValue());
    e.SetEventObject(box);
    box->ProcessWindowEvent(e);
}

// A synth of four patches (the third in bank 129) on port 1, all channels.
class ChoosePatch : public TracksWindow {
protected:
    void SetUp() override {
        TracksWindow::SetUp();
        // The synth has to be the only device, as the port map below refers to it by index 0.
        g_devices.clear();
        MIDI_DEVICE synth;
        synth.kind = DEVICE_INSTRUMENT;
        synth.bank_select_method = BANK_SELECT_NORMAL;
        std::strcpy(synth.name, "Synth");
        for (const char* name : {"Grand Piano", "Strings", "E.Piano 2", "Bass"}) {
            DEVICE_PATCH p{};
            std::strcpy(p.name, name);
            // The size is the index of the patch being added: the third finds 2 there and gets
            // bank 129, program 2. The others are in bank 0 with programs 0, 1 and 3.
            p.bank = synth.patches.size() == 2 ? 129 : 0;
            p.program = std::uint8_t(synth.patches.size());
            synth.patches.push_back(p);
        }
        ASSERT_TRUE(append_device(synth));
        for (int ch = 0; ch < 16; ++ch) set_port_channel_device(0, ch, 0);
    }
    void TearDown() override {
        // The base class tears down first, and only then do the global devices, map and settings
        // go back.
        TracksWindow::TearDown();
        g_devices = saved_devices;
        g_port_channel_map = saved_map;
        g_settings_values = saved_settings;
    }
    // These copies are made when the fixture is constructed, before SetUp() clears the devices.
    // Copied any later, the original list would be lost.
    std::vector<MIDI_DEVICE> saved_devices = g_devices;
    PORT_CHANNEL_MAP saved_map = g_port_channel_map;
    SETTINGS_VALUES saved_settings = g_settings_values;
};

}  // namespace

TEST_F(ChoosePatch, AuditionsEachChoiceAndCancelPutsTheOldSoundBack) {
    LoopbackOutputs outputs;
    midi_track(0, 0, 0);
    midi_track(1, 0, 1);
    CSongTrack& t = midi_track(2, 0, TRACK_NO_CHANNEL);
    t.m_bank = 0;
    t.m_patch = 3;
    t.m_fixed_note = 40;
    doc->Modify(false);
    std::vector<std::string> found, all;
    int channel_on_open = -1;
    wxExpectModal<CChoosePatchDlg> act([&](CChoosePatchDlg* dlg) {
        channel_on_open = t.m_channel;
        all = items(dlg->m_patch_list);
        dlg->m_search->SetValue("piano");
        found = items(dlg->m_patch_list);
        dlg->m_search->SetValue("");
        // Drops whatever opening and searching sent, so the comparison starts with the first
        // choice.
        LoopbackOutputs::clear();
        // The order goes from bank 0 to 129 and back, so a bank select that is left out would
        // show.
        for (long i : {0L, 2L, 1L}) select(dlg->m_patch_list, i);
        dlg->m_force_note->SetSelection(37);
        wxCommandEvent e(wxEVT_CHOICE, dlg->m_force_note->GetId());
        // As with the check boxes, the selection alone is silent. The forced note moves away from
        // 40 here so that Cancel has something to put back.
        e.SetInt(37);
        dlg->m_force_note->ProcessWindowEvent(e);
        return wxID_CANCEL;
    });
    go_to(2, TRACK_PATCH);
    wxTEST_DIALOG(key(WXK_RETURN), act);
    EXPECT_EQ(channel_on_open, 2);   // channels 0 and 1 of the port are taken
    EXPECT_EQ(t.m_channel, 2);       // and it stays after Cancel
    EXPECT_EQ(all, (std::vector<std::string>{"Grand Piano", "Strings", "E.Piano 2", "Bass"}));
    EXPECT_EQ(found, (std::vector<std::string>{"Grand Piano", "E.Piano 2"}));
    EXPECT_EQ(t.m_patch, 3);
    EXPECT_EQ(t.m_bank, 0);
    EXPECT_EQ(t.m_fixed_note, 40);
    EXPECT_TRUE(doc->IsModified());
    // Heard: bank select (controller 0 and 32) and program change for each choice, then the old one.
    std::vector<std::uint32_t> expected;
    // Each message is packed with the status in the low byte, then the two data bytes. Bank 129
    // splits into 129 / 128 = 1 for controller 0 and 129 % 128 = 1 for controller 32, giving
    // 0x100B2 and 0x120B2, and program 2 gives 0x2C2. The 2 in the status is the track's new
    // channel. The last pair is the old patch.
    for (auto [bank, program] : {std::pair{0, 0}, {129, 2}, {0, 1}, {0, 3}}) {
        expected.push_back(0xB2u | (0u << 8) | (unsigned(bank / 128) << 16));
        expected.push_back(0xB2u | (32u << 8) | (unsigned(bank % 128) << 16));
        expected.push_back(0xC2u | (unsigned(program) << 8));
    }
    std::vector<std::uint32_t> sent;
    // Keeps controllers 0 and 32 and the program changes; notes and other controllers are passed
    // over.
    for (std::uint32_t m : LoopbackOutputs::sent(0))
        if ((m & 0xF0) == 0xB0 ? ((m >> 8) & 0xFF) == 0 || ((m >> 8) & 0xFF) == 32 : (m & 0xF0) == 0xC0)
            sent.push_back(m);
    // Only the beginning is compared and more may follow, but a shorter list would make the
    // iterator below run past the end.
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint32_t>(sent.begin(), sent.begin() + long(expected.size())), expected);
}

TEST_F(ChoosePatch, OkKeepsTheChoiceAndTheBoxesAreRememberedSorted) {
    CSongTrack& t = midi_track(0, 0, 4);
    // Shares port and channel with the first track, so the patch chosen there must reach this one
    // too.
    CSongTrack& b = midi_track(1, 0, 4);
    g_settings_values.choose_track_patch_dlg_single_column = 0;
    g_settings_values.choose_track_patch_dlg_sort = 0;
    wxExpectModal<CChoosePatchDlg> first([&](CChoosePatchDlg* dlg) {
        tick(dlg->m_sort);
        tick(dlg->m_single_column);
        EXPECT_EQ(items(dlg->m_patch_list), (std::vector<std::string>{"Bass", "E.Piano 2", "Grand Piano", "Strings"}));
        EXPECT_TRUE(dlg->m_patch_list->InReportView());
        // Row 1 of the sorted list. Unsorted it would be "Strings", so bank 129 and program 2
        // below also show that rows are mapped back to the right patch.
        select(dlg->m_patch_list, 1);   // "E.Piano 2"
        if (std::getenv("VORBEL_SCREENSHOT_DIR")) {
            // The callback runs without the dialog on screen, so it is shown just for the picture.
            dlg->Show();
            gui_test::keep_window_shot(dlg, "issue-24-choose-patch");
        }
        return wxID_OK;
    });
    go_to(0, TRACK_BANK);
    wxTEST_DIALOG(cell(0, TRACK_BANK)->on_lbutton_dblclk(0, 0, 0), first);
    EXPECT_EQ(t.m_bank, 129);
    EXPECT_EQ(t.m_patch, 2);
    EXPECT_EQ(b.m_bank, 129);
    EXPECT_EQ(b.m_patch, 2);
    EXPECT_EQ(g_settings_values.choose_track_patch_dlg_sort, 1);
    EXPECT_EQ(g_settings_values.choose_track_patch_dlg_single_column, 1);
    wxExpectModal<CChoosePatchDlg> second([&](CChoosePatchDlg* dlg) {
        EXPECT_TRUE(dlg->m_sort->GetValue());
        EXPECT_TRUE(dlg->m_single_column->GetValue());
        const long selected = dlg->m_patch_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        // Sorted, "E.Piano 2" is row 1; in the synth's own order it would be row 2.
        EXPECT_EQ(selected, 1);   // the track's patch
        return wxID_OK;
    });
    wxTEST_DIALOG(cell(0, TRACK_BANK)->on_lbutton_dblclk(0, 0, 0), second);
}

// The patch list takes Down and Space as a list does: Down goes to the next patch and
// Space chooses the patch it is on; the dialog stays open and the song silent.
TEST_F(ChoosePatch, DownAndSpaceInThePatchListChooseThePatchAndKeepItOpen) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    midi_track(0, 0, 0);
    gui_test::RealDialogs real;
    auto open = [&] {
        go_to(0, TRACK_PATCH);
        key(WXK_RETURN);
    };
    // The callback returns a string, where ASSERT macros can't be used, so it reports the first
    // fault as text and an empty string means success.
    const std::string fault = gui_test::in_modal_dialog(open, nullptr, [&](wxDialog* d) -> std::string {
        auto* dlg = dynamic_cast<CChoosePatchDlg*>(d);
        if (!dlg) return "another dialog opened";
        wxListCtrl* list = dlg->m_patch_list;
        auto chosen = [list] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); };
        wxRect row;
        if (!list->GetItemRect(0, row)) return "no first patch";
        // The click selects the first row and gives the list the focus that the simulated keys
        // need.
        if (!gui_test::click_at(list, wxPoint(row.x + 10, row.y + row.height / 2))) return "the click reached no list";
        if (!gui_test::pump_until([&] { return chosen() == 0; })) return "the click chose no patch";
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        if (!gui_test::pump_until([&] { return chosen() == 1; })) return "Down chose " + std::to_string(chosen());
        gui_test::key(' ');
        if (!dlg->IsModal()) return "Space closed the dialog";
        if (doc->song().is_this_song_playing()) return "Space played the song";
        return chosen() == 1 ? "" : "Space chose " + std::to_string(chosen());
    });
    EXPECT_EQ(fault, "");
    // Should Space have started the song, it is stopped here so it doesn't play on into the
    // teardown.
    doc->song().stop_if_playing();
}
