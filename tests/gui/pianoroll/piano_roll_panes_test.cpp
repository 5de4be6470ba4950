// The piano roll's Keys, Scale, Splitter and Status panes, driven by mouse input on
// the real panes of a track's piano roll opened from View > Piano Roll (and of a
// riff's): auditions on the loopback port, selection by pitch, the drum legends, the
// lane's height by the splitter, clicks on the scale and the read-outs.
#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "common/song_riff.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "tracks/tracks_support.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollKeys.h"
#include "gui/pianoroll/CPianoRollScale.h"
#include "gui/pianoroll/CPianoRollSplitter.h"
#include "gui/pianoroll/CPianoRollStatus.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/tracks/CTracksGrid.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

using tracks_test::LoopbackOutputs;

namespace {

struct SHORT_MESSAGE {
    int status, data1, data2;
    friend bool operator==(const SHORT_MESSAGE&, const SHORT_MESSAGE&) = default;
};
std::ostream& operator<<(std::ostream& os, const SHORT_MESSAGE& m) {
    return os << std::hex << m.status << std::dec << " " << m.data1 << " " << m.data2;
}

// What reached the port's tap so far (the port hands messages on asynchronously).
std::vector<SHORT_MESSAGE> sent(int port) {
    std::vector<SHORT_MESSAGE> out;
    for (std::uint32_t m : LoopbackOutputs::sent(port))
        out.push_back({int(m & 0xFF), int((m >> 8) & 0xFF), int((m >> 16) & 0xFF)});
    return out;
}

// What reached the tap once it holds at least `count` messages (or 2 s passed).
std::vector<SHORT_MESSAGE> sent_at_least(int port, std::size_t count) {
    gui_test::pump_until([&] { return sent(port).size() >= count; }, 2000);
    return sent(port);
}

// A mouse event as the toolkit delivers it to the pane.
void mouse(wxWindow* pane, wxEventType type, int x, int y, bool ctrl = false, bool shift = false) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetControlDown(ctrl);
    e.SetShiftDown(shift);
    e.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
    e.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(e);
}

void click(wxWindow* pane, int x, int y, bool ctrl = false, bool shift = false) {
    mouse(pane, wxEVT_LEFT_DOWN, x, y, ctrl, shift);
    mouse(pane, wxEVT_LEFT_UP, x, y, ctrl, shift);
}

void right_click(wxWindow* pane, int x, int y) {
    mouse(pane, wxEVT_RIGHT_DOWN, x, y);
    mouse(pane, wxEVT_RIGHT_UP, x, y);
}

wxImage picture_of(CPianoRollPane* pane) {
    const wxSize size = pane->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    pane->paint(dc, size);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A song track with notes of pitches 60, 62, 60 and 64 in its piano roll, opened as
// View > Piano Roll does on port 1, channel 1.
struct PianoRollPanes : tracks_test::TracksWindow {
    CPianoRollView* roll = nullptr;
    CPianoRollWnd* window = nullptr;

    void open() {
        CSongTrack& t = midi_track(0, 0, 0);
        CEventList& l = t.m_event_list;
        l.clear_selection();
        for (int pitch : {62, 60, 64}) l.append_event(std::uint32_t(l.count()) * 480, 0x90, std::uint8_t(pitch), 90, 240);
        grid->set_current_row(0);
        const int id = menu_id(cmd::VIEW_PIANO_ROLL);
        wxCommandEvent run(wxEVT_MENU, id);
        g_main_frame->ProcessWindowEvent(run);
        gui_test::pump_until_idle();
        for (wxView* v : doc->GetViewsVector())
            if (auto* r = dynamic_cast<CPianoRollView*>(v)) roll = r;
        ASSERT_NE(roll, nullptr);
        window = roll->window();
        ASSERT_NE(window, nullptr);
        static_cast<wxAuiMDIChildFrame*>(roll->GetFrame())->Activate();   // its tab in front
        gui_test::display_caught_up();
        CPianoRollModel& m = window->model();
        m.set_v_level(6);   // 16-pixel rows
        m.set_h_level(2);   // 4 clocks a pixel
        m.m_top_note = 72;
        m.m_left_clock = 0;
        window->layout_panes();
        gui_test::display_caught_up();
    }
    CPianoRollModel& model() { return window->model(); }
    CEventList& list() { return *roll->list(); }
    int row_y(int note) { return model().y_of(note) + model().m_row_height / 2; }
    // The Escape key as the window, which has the keys, gets it.
    void press_escape() {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }
    std::vector<int> selected_pitches() {
        std::vector<int> pitches;
        for (std::uint32_t i = 0; i < list().count(); ++i)
            if (list()[i].flags & EVF_SELECTED) pitches.push_back(list()[i].data1);
        return pitches;
    }
};

}  // namespace

TEST_F(PianoRollPanes, KeysAuditionAndSelectByPitch) {
    LoopbackOutputs outputs(2);
    open();
    CPianoRollKeys* keys = window->keys();
    // A real click on the key of note 62 sounds it and stops it.
    LoopbackOutputs::clear();
    gui_test::click_at(keys, wxPoint(10, row_y(62)));
    ASSERT_TRUE(gui_test::pump_until([] { return sent(0).size() >= 2; }, 2000));
    EXPECT_EQ(sent(0), (std::vector<SHORT_MESSAGE>{{0x90, 62, 100}, {0x80, 62, 100}}));
    EXPECT_FALSE(keys->auditioning());
    EXPECT_EQ(window->status()->text(), "D5                 ");   // the read-out followed the pointer

    // Ctrl + click replaces the marks with the notes of that pitch; Ctrl + Shift adds.
    list()[list().count() - 2].flags |= EVF_SELECTED;   // the 64
    LoopbackOutputs::clear();
    click(keys, 10, row_y(60), true);
    EXPECT_EQ(selected_pitches(), (std::vector<int>{60, 60}));
    click(keys, 10, row_y(62), true, true);
    EXPECT_EQ(selected_pitches(), (std::vector<int>{60, 62, 60}));
    EXPECT_TRUE(doc->IsModified());
    // A time selection goes first, with every mark: a fresh selection of that pitch.
    song().set_selection(0, 960, true, nullptr);
    list()[1].flags |= EVF_SELECTED;
    click(keys, 10, row_y(64), true, true);
    EXPECT_FALSE(song().has_selection());
    EXPECT_EQ(selected_pitches(), (std::vector<int>{64}));
    EXPECT_TRUE(sent(0).empty());   // selecting sounds nothing

    // A drag plays the notes it passes; held below the pane it scrolls the rows by timer
    // and plays the note under the pointer, never one below 0.
    LoopbackOutputs::clear();
    mouse(keys, wxEVT_LEFT_DOWN, 10, row_y(60));
    EXPECT_TRUE(keys->auditioning());
    mouse(keys, wxEVT_MOTION, 10, row_y(59));
    EXPECT_EQ(sent_at_least(0, 3), (std::vector<SHORT_MESSAGE>{{0x90, 60, 100}, {0x80, 60, 100}, {0x90, 59, 100}}));
    const int below = keys->GetClientSize().y + 4 * model().m_row_height;
    const int top = model().m_top_note;
    mouse(keys, wxEVT_MOTION, 10, below);
    EXPECT_TRUE(keys->scrolling());
    EXPECT_TRUE(gui_test::pump_until([&] { return model().m_top_note <= top - 3; }, 3000));
    EXPECT_EQ(keys->audition_note(), model().note_at(below) < 0 ? 0 : model().note_at(below));
    mouse(keys, wxEVT_MOTION, 10, row_y(model().m_top_note));   // back inside: the scrolling stops
    EXPECT_FALSE(keys->scrolling());
    mouse(keys, wxEVT_LEFT_UP, 10, row_y(model().m_top_note));
    EXPECT_FALSE(keys->auditioning());
    // Every note-on has its note-off, and the last one stops the last note.
    std::vector<SHORT_MESSAGE> messages;
    int on = 0, off = 0;
    gui_test::pump_until([&] {
        messages = sent(0);
        on = off = 0;
        for (const SHORT_MESSAGE& m : messages) {
            on += m.status == 0x90;
            off += m.status == 0x80;
        }
        return on == off;
    }, 2000);
    EXPECT_EQ(on, off);
    EXPECT_GE(on, 5);
    EXPECT_EQ(messages.back(), (SHORT_MESSAGE{0x80, model().m_top_note, 100}));

    // Losing the mouse in a drag stops the note too.
    LoopbackOutputs::clear();
    mouse(keys, wxEVT_LEFT_DOWN, 10, row_y(60));
    wxMouseCaptureLostEvent lost(keys->GetId());
    lost.SetEventObject(keys);
    keys->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(keys->auditioning());
    EXPECT_EQ(sent_at_least(0, 2).back(), (SHORT_MESSAGE{0x80, 60, 100}));
    if (keys->HasCapture()) keys->ReleaseMouse();

    // So does Escape, which the window takes, and the mouse goes.
    LoopbackOutputs::clear();
    mouse(keys, wxEVT_LEFT_DOWN, 10, row_y(62));
    ASSERT_TRUE(keys->HasCapture());
    press_escape();
    EXPECT_FALSE(keys->auditioning());
    EXPECT_FALSE(keys->HasCapture());
    EXPECT_EQ(sent_at_least(0, 2).back(), (SHORT_MESSAGE{0x80, 62, 100}));
}

TEST_F(PianoRollPanes, DrumLegendsAndTheirRightClickCycle) {
    open();
    CPianoRollKeys* keys = window->keys();
    model().m_device_drum_names.clear();   // no drum device on this port and channel
    ASSERT_EQ(model().m_drum_mode, 0);
    EXPECT_EQ(keys->GetSize().x, g_settings_values.piano_roll_keys_legend_width);
    right_click(keys, 5, 5);   // no device table: straight to the General MIDI names
    EXPECT_EQ(model().m_drum_mode, 2);
    EXPECT_EQ(keys->GetSize().x, g_settings_values.piano_roll_drums_legend_width);
    EXPECT_EQ(window->legend()->GetSize().x, g_settings_values.piano_roll_drums_legend_width);
    right_click(keys, 5, 5);
    EXPECT_EQ(model().m_drum_mode, 0);
    EXPECT_EQ(keys->GetSize().x, g_settings_values.piano_roll_keys_legend_width);

    // Mode 1 (a drum track's window) without a device table shows the General MIDI names
    // on the legend's background.
    window->set_drum_mode(1);
    model().m_top_note = 40;
    window->layout_panes();
    const wxImage legend = picture_of(keys);
    EXPECT_EQ(pixel(legend, 60, model().y_of(36) + 1), wxColour(0xFF, 0xFF, 0xEC));
    int dark = 0;   // the text of the row of note 36, "Bass Drum 1 (C3)"
    for (int x = 2; x < 100; ++x)
        for (int y = model().y_of(36) + 2; y < model().y_of(35) - 1; ++y) dark += pixel(legend, x, y).Red() < 128;
    EXPECT_GT(dark, 20);
    right_click(keys, 5, 5);
    EXPECT_EQ(model().m_drum_mode, 2);

    // With the device's names the cycle goes through mode 1.
    model().m_device_drum_names.assign(128, "Box");
    window->set_drum_mode(0);
    right_click(keys, 5, 5);
    EXPECT_EQ(model().m_drum_mode, 1);
    right_click(keys, 5, 5);
    EXPECT_EQ(model().m_drum_mode, 2);

    // The screenshot: General MIDI names around the bass drum and a key's read-out.
    model().m_device_drum_names.clear();
    model().m_top_note = 45;
    window->layout_panes();
    mouse(keys, wxEVT_MOTION, 10, row_y(38));
    window->invalidate_all();
    window->status()->Refresh();
    gui_test::pump_until_idle();
    EXPECT_EQ(window->status()->text(), "D3                 ");
    gui_test::keep_window_shot(roll->GetFrame(), "issue-40-keys-and-status");
}

TEST_F(PianoRollPanes, SplitterLimitsTheLaneAndHidesItKeepingTheStoredHeight) {
    open();
    CPianoRollModel& m = model();
    m.m_controller_height = 100;
    m.m_stored_controller_height = 100;
    window->layout_panes();
    CPianoRollSplitter* splitter = window->splitter();
    ASSERT_EQ(window->controllers()->GetSize().y, 100);
    // Dragged far up: the band stops at the strip's top, the lane at 128 pixels.
    mouse(splitter, wxEVT_LEFT_DOWN, 20, 2);
    EXPECT_TRUE(splitter->dragging());
    mouse(splitter, wxEVT_MOTION, 20, -400);
    EXPECT_EQ(splitter->band().top, -28);
    wxWindow* band = window->FindWindow("Splitter Band");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->IsShown());
    EXPECT_EQ(band->GetPosition().y, splitter->GetPosition().y - 28);
    // The display shows it over the note area.
    band->Update();
    gui_test::pump_until_idle();
    const wxImage shown = gui_test::window_picture(window, "splitter-band");
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(pixel(shown, 300, splitter->GetPosition().y - 28 + 2), wxColour(64, 64, 64));
    mouse(splitter, wxEVT_LEFT_UP, 20, -400);
    EXPECT_FALSE(splitter->dragging());
    EXPECT_FALSE(band->IsShown());
    EXPECT_EQ(m.m_controller_height, 128);
    EXPECT_EQ(m.m_stored_controller_height, 128);
    EXPECT_EQ(window->controllers()->GetSize().y, 128);

    mouse(splitter, wxEVT_LEFT_DOWN, 20, 2);
    mouse(splitter, wxEVT_LEFT_UP, 20, 30);
    EXPECT_EQ(m.m_controller_height, 98);
    EXPECT_EQ(m.m_stored_controller_height, 98);
    // Down to the lowest point hides the lane; the stored height stays for the lane switch.
    mouse(splitter, wxEVT_LEFT_DOWN, 20, 2);
    mouse(splitter, wxEVT_LEFT_UP, 20, 500);
    EXPECT_EQ(m.m_controller_height, 0);
    EXPECT_EQ(m.m_stored_controller_height, 98);
    EXPECT_EQ(window->splitter()->GetPosition().y + 5, window->GetClientSize().y - 16);
    // A lost capture cancels a drag.
    mouse(splitter, wxEVT_LEFT_DOWN, 20, 2);
    mouse(splitter, wxEVT_MOTION, 20, -50);
    wxMouseCaptureLostEvent lost(splitter->GetId());
    lost.SetEventObject(splitter);
    splitter->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(splitter->dragging());
    mouse(splitter, wxEVT_LEFT_UP, 20, -50);
    EXPECT_EQ(m.m_controller_height, 0);
    if (splitter->HasCapture()) splitter->ReleaseMouse();
    // Escape cancels a drag too and lets the mouse go.
    mouse(splitter, wxEVT_LEFT_DOWN, 20, 2);
    mouse(splitter, wxEVT_MOTION, 20, -50);
    ASSERT_TRUE(splitter->HasCapture());
    press_escape();
    EXPECT_FALSE(splitter->dragging());
    EXPECT_FALSE(splitter->HasCapture());
    EXPECT_FALSE(band->IsShown());
    mouse(splitter, wxEVT_LEFT_UP, 20, -50);
    EXPECT_EQ(m.m_controller_height, 0);
}

TEST_F(PianoRollPanes, ScaleClicksSetThePositionAndShiftMovesTheNearerEnd) {
    open();
    CPianoRollModel& m = model();
    m.m_snap_on = 1;
    m.m_snap_clocks = 60;
    CPianoRollScale* scale = window->scale();
    click(scale, 50, 5);   // clock 200, snapped to 180
    EXPECT_EQ(song().get_current_clocks(), 180u);
    EXPECT_TRUE(gui_test::pump_until([&] { return m.m_play_position == 180; }, 1000));
    click(scale, 50, 5, true);
    EXPECT_EQ(song().get_current_clocks(), 200u);

    // Shift + click exactly halfway between the ends moves the end.
    song().set_selection(480, 960, true, nullptr);
    const wxImage before = picture_of(scale);
    click(scale, 180, 5, false, true);
    EXPECT_EQ(song().get_select_from(), 480u);
    EXPECT_EQ(song().get_select_to(), 720u);
    EXPECT_EQ(song().get_current_clocks(), 720u);
    // The selection's columns are shown inverted.
    song().clear_selection(true, nullptr, true, false);
    const wxImage plain = picture_of(scale);
    const wxColour inside = pixel(before, 150, 3), outside = pixel(plain, 150, 3);
    EXPECT_EQ(inside, wxColour(255 - outside.Red(), 255 - outside.Green(), 255 - outside.Blue()));
    EXPECT_EQ(pixel(before, 100, 3), pixel(plain, 100, 3));
}

TEST_F(PianoRollPanes, StatusReadsOutTheLaneKeysAndNotes) {
    open();
    CPianoRollStatus* status = window->status();
    window->controllers()->set_lane(LANE_PITCH_WHEEL, 0, true);
    status->show_lane_value(wxPoint(0, 0));
    EXPECT_EQ(status->text(), "1.1.000 8064          ");
    status->show_lane_value(wxPoint(120, 127));
    EXPECT_EQ(status->text(), "2.1.000 -8192          ");
    window->controllers()->set_lane(LANE_VELOCITY, 0, true);
    status->show_lane_value(wxPoint(30, 27));
    EXPECT_EQ(status->text(), "1.2.000 100          ");
    status->show_note_position(wxPoint(130, model().y_of(61)), 10);
    EXPECT_EQ(status->text(), "2.1.000 C#5          ");
    // A right press switches to numbers.
    right_click(status, 5, 5);
    EXPECT_FALSE(status->show_note_names());
    mouse(window->keys(), wxEVT_MOTION, 10, row_y(60));
    EXPECT_EQ(status->text(), "60                  ");
    status->Update();
    const wxImage face = picture_of(status);
    int dark = 0;
    for (int x = 3; x < face.GetWidth() - 3; ++x)
        for (int y = 3; y < face.GetHeight() - 3; ++y) dark += pixel(face, x, y).Red() < 100;
    EXPECT_GT(dark, 5);
}

TEST(PianoRollPanesRiff, ScaleTakesNoClickAndKeysSoundNoNoteBelowZero) {
    LoopbackOutputs outputs(2);
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    CSong& song = doc->song();
    const SONG_RIFF made = add_song_riff(song);
    ASSERT_NE(made.riff, nullptr);
    BAND_STYLE& band = *made.band;
    MUSICIAN_STYLE& musician = *made.musician;
    RIFF& riff = *made.riff;
    auto* frame = new wxFrame(g_main_frame, wxID_ANY, "Riff");
    frame->SetClientSize(600, 400);
    CEventList working;
    auto* roll = new CPianoRollWnd;
    ASSERT_TRUE(roll->create_for_riff(frame, wxRect(0, 0, 600, 400), &working, &song, doc, &band, &musician,
                                      &musician.grooves[0], &riff, frame));
    frame->Show();
    gui_test::display_caught_up();

    song.set_current_clocks(0);
    click(roll->scale(), 200, 5);
    click(roll->scale(), 300, 5, false, true);
    EXPECT_EQ(song.get_current_clocks(), 0u);
    EXPECT_FALSE(song.has_selection());

    // Rows below note 0 sound note 0 on the audition port, never a wrapped data byte.
    CPianoRollModel& m = roll->model();
    m.m_top_note = 3;
    m.set_v_level(10);
    LoopbackOutputs::clear();
    click(roll->keys(), 10, m.y_of(-4) + 2);
    // The musician's patch goes out before each note message; the notes are on channel 16.
    std::vector<SHORT_MESSAGE> notes;
    gui_test::pump_until([&] {
        notes.clear();
        for (const SHORT_MESSAGE& message : sent(m.m_audition_port))
            if ((message.status & 0xE0) == 0x80) notes.push_back({message.status & 0xF0, message.data1, message.data2});
        return notes.size() >= 2;
    }, 2000);
    EXPECT_EQ(notes, (std::vector<SHORT_MESSAGE>{{0x90, 0, 100}, {0x80, 0, 100}}));
    frame->Destroy();
    gui_test::pump_until_idle();
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
}
