// The tracks view on a song: columns by layout, keys and wheel, value and routing cells
// with their group rules, mute and solo, the popup fader over the loopback ports, the
// welcome message, and playing the song from its window.
#include "gui/app/CMainApp.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CValueSliderCtrl.h"
#include "gui/base/command_ids.h"
#include "common/test_support.h"
#include "core/base/settings_values.h"
#include "gui/controls/CInPlaceEdit.h"
#include "core/grid/CTrackLayouts.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_engine.h"
#include "tracks_support.h"
#include "gui/tracks/CTrackCell.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/track_routing_cells.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <algorithm>
#include <chrono>
#include <set>

using namespace tracks_test;

template <>
class wxExpectModal<CNeverShowAgainDlg> : public wxExpectModalBase<CNeverShowAgainDlg> {
protected:
    int OnInvoked(CNeverShowAgainDlg* dlg) const override {
        caption = dlg->GetTitle().utf8_string();
        checked = dlg->m_check_box->GetValue();
        cancel_shown = dlg->m_cancel_button->IsShown();
        return wxID_OK;
    }

public:
    mutable std::string caption;
    mutable bool checked = false;
    mutable bool cancel_shown = true;
};

namespace {

int status_of(std::uint32_t msg) { return int(msg & 0xFF); }
int data1_of(std::uint32_t msg) { return int((msg >> 8) & 0xFF); }
int data2_of(std::uint32_t msg) { return int((msg >> 16) & 0xFF); }

struct SavedLayouts {
    std::vector<std::unique_ptr<CGridLayout>> layouts = std::move(g_track_layouts.m_layouts);
    std::string default_name = g_settings_values.tracks_view_default_layout_name;
    ~SavedLayouts() {
        g_track_layouts.m_layouts = std::move(layouts);
        g_settings_values.tracks_view_default_layout_name = default_name;
    }
};

}  // namespace

// ---- layout ------------------------------------------------------------------------

TEST_F(TracksWindow, LayoutsByNameWithTheDefaultColumnsAsTheLastResort) {
    SavedLayouts saved;
    g_track_layouts.remove_all();
    song().m_track_layout_name = "Nowhere";
    grid->relayout(false);
    // No such layout, no default one, no "Mix": the 21 columns under "Mix", stored nowhere.
    EXPECT_EQ(song().m_track_layout_name, "Mix");
    ASSERT_EQ(grid->column_count(), 21);
    EXPECT_EQ(grid->captions()[19], "Meters");
    EXPECT_EQ(grid->widths()[19], 67);
    EXPECT_EQ(grid->row_object_count(), 256);
    grid->set_column_width(1, 90);
    grid->columns_changed();
    EXPECT_EQ(g_track_layouts.get_count(), 0);

    CGridLayout* mine = g_track_layouts.append("Mine");
    mine->m_columns = {{30, TRACK_NUMBER, "Track"}, {40, TRACK_LEVEL, "Level"}, {40, TRACK_PAN, "Pan"}};
    g_track_layouts.append("mine")->m_columns = {{30, TRACK_NUMBER, "Track"}};
    grid->run_layout_command(1);
    EXPECT_EQ(song().m_track_layout_name, "Mine");
    ASSERT_EQ(grid->column_count(), 3);
    EXPECT_EQ(grid->row_object(255)->m_cells.size(), 3u);
    // A resize goes into the layout of the song's name, compared with case.
    grid->set_column_width(2, 77);
    grid->columns_changed();
    EXPECT_EQ(mine->m_columns[2].width, 77);
    EXPECT_EQ(g_track_layouts.get_at(1)->m_columns[0].width, 30);

    // An empty name takes the default layout's.
    g_settings_values.tracks_view_default_layout_name = "mine";
    song().m_track_layout_name.clear();
    grid->relayout(false);
    EXPECT_EQ(song().m_track_layout_name, "mine");
    EXPECT_EQ(grid->column_count(), 1);
}

// ---- keys and wheel ----------------------------------------------------------------

TEST_F(TracksWindow, WheelScrollsByWholeNotches) {
    auto wheel = [&](int rotation, bool ctrl) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        e.m_wheelRotation = rotation;
        e.m_wheelDelta = 120;
        e.SetControlDown(ctrl);
        grid->GetEventHandler()->ProcessEvent(e);
        return grid->first_visible_row();
    };
    grid->set_vscroll_pos(100);
    EXPECT_EQ(wheel(-119, false), 100);
    EXPECT_EQ(wheel(-120, false), 101);
    EXPECT_EQ(wheel(-240, false), 102);
    EXPECT_EQ(wheel(120, false), 101);
    EXPECT_EQ(wheel(-120, true), 104);
    EXPECT_EQ(wheel(360, true), 101);
}

TEST_F(TracksWindow, RStartsAPanEditButRecordsInTheLevelColumn) {
    LoopbackOutputs outputs;
    midi_track(0, 0, 0).m_event_list.append_event(9600, EV_NOTE_ON, 60, 100, 60);
    go_to(0, TRACK_PAN);
    type("r");
    ASSERT_NE(grid->inplace_edit(), nullptr);
    EXPECT_EQ(song_engine_isr_state(), 0);
    key(WXK_ESCAPE);
    grid->SetFocus();
    go_to(0, TRACK_LEVEL);
    type("r");
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 5; }));
    song().stop_sequencer();
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }));
}

// ---- value cells -------------------------------------------------------------------

TEST_F(TracksWindow, LevelStepsThroughNotSetAndReachesItsGroup) {
    CSongTrack& a = midi_track(0, 0, 2);
    CSongTrack& b = midi_track(1, 0, 2);
    CSongTrack& other = midi_track(2, 0, 3);
    CSongTrack& alone = midi_track(3, 0, TRACK_NO_CHANNEL);
    midi_track(4, 0, TRACK_NO_CHANNEL);
    go_to(0, TRACK_LEVEL);
    struct Step { const char* key; int level; } steps[] = {{"+", 0}, {"-", 128}, {"]", 9}, {"[", 128}, {"]", 9}, {"+", 10}};
    for (const Step& s : steps) {
        type(s.key);
        EXPECT_EQ(a.m_level, s.level) << s.key;
        EXPECT_EQ(b.m_level, s.level) << s.key;
    }
    EXPECT_EQ(other.m_level, TRACK_NOT_SET);
    a.m_level = 127;
    type("]");
    EXPECT_EQ(a.m_level, 127);
    EXPECT_TRUE(doc->IsModified());
    // A track without a channel changes alone.
    go_to(3, TRACK_LEVEL);
    type("+");
    EXPECT_EQ(alone.m_level, 0);
    EXPECT_EQ(track(4).m_level, TRACK_NOT_SET);
}

TEST_F(TracksWindow, TypedValuesAndTheKeysThatEndTheEdit) {
    CSongTrack& a = midi_track(0, 1, 5);
    CSongTrack& b = midi_track(1, 1, 5);
    go_to(0, TRACK_PAN);
    type("l10");
    key(WXK_RETURN);
    EXPECT_EQ(a.m_pan, 54);
    EXPECT_EQ(b.m_pan, 54);
    struct Case { int column; const char* text; int expected; } cases[] = {
        {TRACK_PAN, "R 20", 84}, {TRACK_PAN, "c", 64}, {TRACK_PAN, "R70", 128}, {TRACK_PAN, "L70", 0},
        {TRACK_LEVEL, "129", 128}, {TRACK_REVERB, "-5", 0}, {TRACK_CHORUS, "77", 77},
    };
    auto value = [&](int column) {
        switch (column) {
            case TRACK_PAN: return int(a.m_pan);
            case TRACK_LEVEL: return int(a.m_level);
            case TRACK_REVERB: return int(a.m_reverb);
            default: return int(a.m_chorus);
        }
    };
    for (const Case& c : cases) {
        grid->SetFocus();
        go_to(0, c.column);
        key(WXK_RETURN);   // Enter opens the edit with the value selected
        ASSERT_NE(grid->inplace_edit(), nullptr) << c.text;
        type(c.text);
        key(WXK_RETURN);
        EXPECT_EQ(value(c.column), c.expected) << c.text;
    }
    // Escape keeps the old value; Down takes the new one and moves to the next track.
    grid->SetFocus();
    go_to(0, TRACK_CHORUS);
    type("5");
    key(WXK_ESCAPE);
    EXPECT_EQ(a.m_chorus, 77);
    grid->SetFocus();
    type("5");
    key(WXK_DOWN);
    EXPECT_EQ(a.m_chorus, 5);
    EXPECT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 1; }));
    grid->SetFocus();
    type("9");
    key(WXK_UP);
    EXPECT_EQ(b.m_chorus, 9);
    EXPECT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 0; }));
}

TEST_F(TracksWindow, OffsetsStayWithTheTrackAndBlankTracksTurnMidiByMixEditsOnly) {
    CSongTrack& a = midi_track(0, 0, 4);
    CSongTrack& b = midi_track(1, 0, 4);
    go_to(0, TRACK_VELOCITY);
    type("[");
    EXPECT_EQ(a.m_velocity_offset, -10);
    EXPECT_EQ(b.m_velocity_offset, 0);
    a.m_velocity_offset = -127;
    type("-");
    EXPECT_EQ(a.m_velocity_offset, -128);
    go_to(0, TRACK_TRANSPOSE);
    type("]]");
    EXPECT_EQ(a.m_transpose, 24);
    go_to(0, TRACK_TIME_SHIFT);
    type("]");
    EXPECT_EQ(a.m_time_shift, 10);
    EXPECT_EQ(b.m_time_shift, 0);

    for (int column : {TRACK_VELOCITY, TRACK_TIME_SHIFT, TRACK_TRANSPOSE}) {
        go_to(10, column);
        type("+");
        EXPECT_EQ(track(10).m_kind, TRACK_KIND_BLANK) << column;
    }
    for (int column : {TRACK_LEVEL, TRACK_PAN, TRACK_REVERB, TRACK_CHORUS}) {
        track(11).m_kind = TRACK_KIND_BLANK;
        go_to(11, column);
        type("+");
        EXPECT_EQ(track(11).m_kind, TRACK_KIND_MIDI) << column;
    }
}

// ---- routing cells -----------------------------------------------------------------

TEST_F(TracksWindow, ChannelsBanksAndPatchesTypedAndStepped) {
    CSongTrack& a = midi_track(0, 1, 3);
    CSongTrack& b = midi_track(1, 1, 3);
    struct Case { int column; const char* text; int expected; } cases[] = {
        {TRACK_BANK, "1,5", 133}, {TRACK_BANK, "0,0", 0}, {TRACK_BANK, "200", 200}, {TRACK_BANK, "20000", 16384},
        {TRACK_BANK, ",5", 0}, {TRACK_BANK, "512,5", 16384}, {TRACK_PATCH, "300", 128}, {TRACK_PATCH, "12", 12},
        {TRACK_PORT, "6", 5}, {TRACK_CHANNEL, "0", 0}, {TRACK_CHANNEL, "1", 0}, {TRACK_CHANNEL, "40", 16},
        {TRACK_CHANNEL, "17", 16}, {TRACK_CHANNEL, "4", 3}, {TRACK_PORT, "2", 1},
    };
    for (const Case& c : cases) {
        grid->SetFocus();
        go_to(0, c.column);
        if (c.column == TRACK_BANK || c.column == TRACK_PATCH) {
            cell(0, c.column)->begin_edit(0);   // Ctrl+Enter
        } else {
            key(WXK_RETURN);
        }
        ASSERT_NE(grid->inplace_edit(), nullptr) << c.text;
        type(c.text);
        key(WXK_RETURN);
        const int value = c.column == TRACK_BANK ? a.m_bank
                          : c.column == TRACK_PATCH ? a.m_patch
                          : c.column == TRACK_PORT  ? a.m_port
                                                    : a.m_channel;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    // The bank and patch of the edited track go to its group; a step down from not set.
    a.m_bank = TRACK_NO_BANK;
    grid->SetFocus();
    go_to(0, TRACK_BANK);
    type("-");
    EXPECT_EQ(a.m_bank, 16383);
    EXPECT_EQ(b.m_bank, 16383);
    EXPECT_EQ(b.m_patch, 12);
}

TEST_F(TracksWindow, PatchCellTexts) {
    CSongTrack& t = midi_track(0, 0, TRACK_NO_CHANNEL);
    t.m_patch = 0;
    t.m_bank = 0;
    EXPECT_EQ(track_patch_text(t), "0");   // no device: the number
    t.m_patch = TRACK_NOT_SET;
    t.m_fixed_note = 36;
    EXPECT_EQ(track_patch_text(t), "Note 36 - (no patch)");
    t.m_fixed_note = TRACK_NOT_SET;
    EXPECT_EQ(track_patch_text(t), "---");
    // The shipped drum device on channel 10: the kit's name, and the forced note's.
    t.m_channel = 9;
    t.m_patch = 0;
    const std::string kit = track_patch_text(t);
    EXPECT_NE(kit, "0");
    t.m_fixed_note = 36;
    const std::string forced = track_patch_text(t);
    EXPECT_EQ(forced.substr(forced.size() - kit.size() - 3), " - " + kit);
}

// ---- mute and solo -----------------------------------------------------------------

TEST_F(TracksWindow, MuteAndSoloClicksFollowTheModifierKeys) {
    CSongTrack& a = midi_track(0, 0, 9);
    CSongTrack& b = midi_track(1, 0, 9);
    CSongTrack& c = midi_track(2, 0, 1);
    c.m_mute = 1;
    press(0, TRACK_MUTE, true);   // Ctrl: the port/channel group follows
    EXPECT_EQ(a.m_mute, 1);
    EXPECT_EQ(b.m_mute, 1);
    EXPECT_EQ(c.m_mute, 1);
    EXPECT_TRUE(doc->IsModified());
    press(0, TRACK_MUTE);         // plain: the track alone
    EXPECT_EQ(a.m_mute, 0);
    EXPECT_EQ(b.m_mute, 1);
    press(1, TRACK_MUTE, true, true);   // Ctrl+Shift: and every other track unmuted
    EXPECT_EQ(a.m_mute, 0);
    EXPECT_EQ(b.m_mute, 0);
    EXPECT_EQ(c.m_mute, 0);
    // Ctrl+right on a soloed track unsolos every track; without Ctrl the cell is not asked
    // (the Tracks menu opens instead, dismissed here).
    a.m_solo = 1;
    b.m_solo = 1;
    {
        gui_test::WhenReady dismiss(gui_test::menu_up, [] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        press(0, TRACK_SOLO, false, false, false, true);
    }
    EXPECT_EQ(b.m_solo, 1);
    gui_test::menus_closed();   // GTK lets go of the closed menu's grab
    press(0, TRACK_SOLO, true, false, false, true);
    EXPECT_EQ(a.m_solo, 0);
    EXPECT_EQ(b.m_solo, 0);
    press(2, TRACK_SOLO, true, false, false, true);
    EXPECT_EQ(a.m_solo + b.m_solo + c.m_solo, 3);
    // Blank tracks take neither.
    press(20, TRACK_MUTE);
    press(20, TRACK_SOLO);
    EXPECT_EQ(track(20).m_mute + track(20).m_solo, 0);
    // The keys M and S work on the current track.
    go_to(1, TRACK_LEVEL);
    type("m");
    EXPECT_EQ(b.m_mute, 1);
}

// ---- the popup fader ---------------------------------------------------------------

// The fader's reports as it moves and closes (the fader itself is driven by real input
// in its own tests): the controller goes out live, the group follows at the end.
TEST_F(TracksWindow, TheLevelFaderSendsController7AndTheGroupFollows) {
    LoopbackOutputs outputs;
    CSongTrack& a = midi_track(0, 0, 2);
    CSongTrack& b = midi_track(1, 0, 2);
    a.m_level = 100;
    go_to(0, TRACK_LEVEL);
    CGridCell* level = cell(0, TRACK_LEVEL);
    level->on_popup_value_changed(110);
    level->on_popup_value_changed(300);
    EXPECT_EQ(a.m_level, 127);
    EXPECT_EQ(b.m_level, TRACK_NOT_SET);   // the group follows when the fader closes
    level->on_popup_value_done(127);
    EXPECT_EQ(b.m_level, 127);
    EXPECT_TRUE(doc->IsModified());
    std::vector<int> sent;
    for (std::uint32_t msg : LoopbackOutputs::sent(0))
        if (status_of(msg) == 0xB2 && data1_of(msg) == 7) sent.push_back(data2_of(msg));
    EXPECT_EQ(sent, (std::vector<int>{110, 127}));
}

// Real pointer input: a press held past 100 ms, or moved 2 pixels, opens the fader; the
// drag is heard as controller 7 on the track's port and channel, and the group follows.
TEST_F(TracksWindow, DraggingTheLevelFaderSendsController7ToTheGroup) {
    LoopbackOutputs outputs;
    CSongTrack& a = midi_track(0, 0, 2);
    CSongTrack& b = midi_track(1, 0, 2);
    // The ports just opened widen the Port column after the next paint, which makes the
    // cells anew and ends a hold begun before it: painted and settled first.
    grid->Refresh();
    grid->Update();
    gui_test::pump_until_idle();
    gui_test::display_caught_up();
    wxUIActionSimulator sim;
    for (bool by_move : {false, true}) {
        SCOPED_TRACE(by_move ? "moved" : "held");
        wxRect rect;   // where the cell is now: a column widened since moves it
        grid->get_cell_rect(rect, 0, column_of(TRACK_LEVEL));
        const wxPoint at = grid->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        a.m_level = b.m_level = 100;
        LoopbackOutputs::clear();
        gui_test::pointer_to(at);
        ASSERT_EQ(wxGetMousePosition(), at);
        // The fader runs its own event loop: the drag goes on from a timer, each step once
        // the fader shows what the last one did. Up: it holds the mouse; moved: the
        // track's level follows live. Released then, or at the limit, so the loop ends.
        bool fader_up = false, released = false;
        wxString held_by;   // what held the mouse when no fader came
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(gui_test::scaled_ms(5000));
        wxTimer drag;
        drag.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (released) return;
            const wxWindow* capture = wxWindow::GetCapture();
            if (!fader_up && capture && capture->GetId() == VALUE_SLIDER_ID && capture->IsShownOnScreen()) {
                fader_up = true;
                sim.MouseMove(at.x, at.y - 20);
            } else if ((fader_up && a.m_level != 100) || std::chrono::steady_clock::now() > limit) {
                if (!fader_up)
                    held_by = capture ? wxString(capture->GetClassInfo()->GetClassName()) : wxString("no window");
                released = true;
                sim.MouseUp();
            }
        });
        drag.Start(20);
        // A press that reached no window (the grid not yet where it is drawn) is made again.
        ASSERT_TRUE(gui_test::press_at(grid, grid->ScreenToClient(at)) || released) << "the press reached no window";
        if (by_move && !released) sim.MouseMove(at.x, at.y - 3);
        const bool done = gui_test::pump_until([&] { return released && b.m_level > 100; }, 6000);
        drag.Stop();
        if (!released) sim.MouseUp();
        ASSERT_TRUE(fader_up) << "the fader did not come up; the mouse held by " << held_by
                              << ", the left button " << (wxGetMouseState().LeftIsDown() ? "down" : "up");
        ASSERT_TRUE(done);
        EXPECT_EQ(b.m_level, a.m_level);
        std::vector<int> sent;
        for (std::uint32_t msg : LoopbackOutputs::sent(0))
            if (status_of(msg) == 0xB2 && data1_of(msg) == 7) sent.push_back(data2_of(msg));
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), a.m_level);
        gui_test::display_caught_up();
    }
}

TEST_F(TracksWindow, AShortPressOpensNoFader) {
    CSongTrack& a = midi_track(0, 0, 2);
    a.m_level = 100;
    go_to(0, TRACK_LEVEL);
    press(0, TRACK_LEVEL);   // released at once: the hold timer finds the button up
    gui_test::pump_events(250);   // past the hold time: no fader must come
    EXPECT_EQ(a.m_level, 100);
    EXPECT_EQ(wxGetApp().GetTopWindow()->IsEnabled(), true);
}

// ---- hints -------------------------------------------------------------------------

TEST_F(TracksWindow, DevicesChangedSendsEachGroupOnce) {
    LoopbackOutputs outputs;
    for (int row = 0; row < 256; ++row) {
        CSongTrack& t = midi_track(row, (row / 16) % 2, row % 16);
        t.m_level = 90;
    }
    LoopbackOutputs::clear();
    // Every send is out when the hint returns: none waits for a timer tick of the engine.
    doc->send_hint(HINT_DEVICES_CHANGED);
    std::vector<std::uint32_t> all = LoopbackOutputs::sent(0);
    const std::vector<std::uint32_t> second = LoopbackOutputs::sent(1);
    all.insert(all.end(), second.begin(), second.end());
    std::multiset<int> level_channels;
    for (std::uint32_t m : all)
        if ((status_of(m) & 0xF0) == 0xB0 && data1_of(m) == 7) level_channels.insert(status_of(m) & 0x0F);
    EXPECT_EQ(level_channels.size(), 32u);   // one level per group, 16 channels on each of 2 ports
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(level_channels.count(ch), 2u) << ch;
}

TEST_F(TracksWindow, PatchChangedWhilePlayingMarksModifiedWithoutSends) {
    LoopbackOutputs outputs;
    CSongTrack& t = midi_track(0, 0, 0);
    t.m_event_list.append_event(9600, EV_NOTE_ON, 60, 100, 60);
    t.m_patch = 5;
    doc->Modify(false);
    doc->on_play();
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }));
    gui_test::pump_events(100);   // a while of playback, then the tap starts empty
    LoopbackOutputs::clear();
    DOCUMENT_HINT h;
    h.hint = HINT_TRACK_PATCH_CHANGED;
    h.has_object = true;
    h.items = {&t};
    doc->send_hint(h);
    EXPECT_TRUE(doc->IsModified());
    for (std::uint32_t m : LoopbackOutputs::sent(0)) EXPECT_NE(status_of(m), 0xC0);
    song().stop_sequencer();
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }));
    // Stopped, the listed track sends its settings.
    LoopbackOutputs::clear();
    doc->send_hint(h);
    const auto sent = LoopbackOutputs::sent(0);
    EXPECT_NE(std::find(sent.begin(), sent.end(), 0xC0u | (5u << 8)), sent.end());
}

TEST_F(TracksWindow, ASelectedTimeRangeIsTheLoopUntilItIsCleared) {
    CSong& s = song();
    const int saved = g_settings_values.sequencer_loop_selection;
    g_settings_values.sequencer_loop_selection = 1;
    s.m_looping_disabled = 1;
    s.m_loop_from = 0;
    s.m_loop_to = 3839;
    s.m_select_from = 1920;
    s.m_select_to = 3840;
    doc->send_hint(HINT_TIME_SELECTION_CHANGED);
    EXPECT_EQ(s.m_looping_disabled, 0u);
    EXPECT_EQ(s.m_loop_from, 1920u);
    EXPECT_EQ(s.m_loop_to, 3839u);
    s.m_select_to = 7680;   // a second selection keeps the first saved loop
    doc->send_hint(HINT_TIME_SELECTION_CHANGED);
    EXPECT_EQ(s.m_loop_to, 7679u);
    s.m_select_to = s.m_select_from;
    doc->send_hint(HINT_TIME_SELECTION_CHANGED);
    EXPECT_EQ(s.m_looping_disabled, 1u);
    EXPECT_EQ(s.m_loop_from, 0u);
    EXPECT_EQ(s.m_loop_to, 3839u);
    g_settings_values.sequencer_loop_selection = saved;
}

// ---- the welcome message -----------------------------------------------------------

TEST(TracksWelcome, OncePerRunAndNotAgainOnceSilenced) {
    CMainApp& app = wxGetApp();
    g_tracks_welcome_shown = false;
    g_settings_values.dont_show_welcome_message = 0;
    CVorbelDoc* first = nullptr;
    wxExpectModal<CNeverShowAgainDlg> welcome;
    wxTEST_DIALOG({
        first = app.new_empty_song();
        gui_test::pump_until_idle();
    }, welcome);
    EXPECT_EQ(welcome.caption, "Welcome to VORBEL!");
    EXPECT_TRUE(welcome.checked);
    EXPECT_FALSE(welcome.cancel_shown);
    EXPECT_EQ(g_settings_values.dont_show_welcome_message, 1);
    // A second window of the run shows nothing (an unexpected dialog fails the test).
    g_settings_values.dont_show_welcome_message = 0;
    CVorbelDoc* second = app.new_empty_song();
    gui_test::pump_until_idle();
    g_settings_values.dont_show_welcome_message = 1;
    for (CVorbelDoc* doc : {first, second})
        if (doc) app.doc_manager()->CloseDocument(doc, true);
}

// ---- moving and copying tracks -----------------------------------------------------

TEST_F(TracksWindow, MovedTracksAreShownAtTheirNewRowsAndCopiesNeedBlankTracks) {
    for (int row = 0; row < 4; ++row) midi_track(row, 0, row).m_name = std::string(1, char('A' + row));
    go_to(0, TRACK_LEVEL);
    grid->move_tracks(0, 3);
    EXPECT_EQ(grid->current_row(), 3);
    EXPECT_EQ(static_cast<CTrackCell*>(cell(2, TRACK_LEVEL))->m_track->m_name, "A");
    EXPECT_EQ(static_cast<CTrackCell*>(cell(0, TRACK_LEVEL))->m_track->m_name, "B");
    for (int row = 4; row < 255; ++row) midi_track(row, 1, 0);
    track(0).m_selected = 1;
    track(1).m_selected = 1;
    test::BoxRecorder boxes;
    grid->copy_tracks(0, 5);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "There are not enough consecutive blank tracks at the end of the tracks list to perform this operation.");
    EXPECT_EQ(track(5).m_port, 1);
}
