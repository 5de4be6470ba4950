#pragma once
// A shown frame whose panel owns the controls under test, with real input at hand and
// a record of the text changes and window messages that reach the panel.
#include "gui/base/engine_messages.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/testing.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdint>
#include <functional>
#include <vector>

using gui_test::Answering;

class ControlFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Controls", wxPoint(40, 40), wxSize(420, 260));
        owner = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(420, 260));
        owner->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            ++text_changes;
            e.Skip();
        });
        owner->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ++combo_events; });
        owner->Bind(EVT_ENGINE_MESSAGE, [this](CEngineMessageEvent& e) { messages.push_back(e.message()); });
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(gui_test::activate(frame));
    }
    void TearDown() override {
        frame->Destroy();
        gui_test::pump_until_idle();
    }
    // Presses and lets go of a key with the modifiers; the program handled it on return.
    static void key(int keycode, int modifiers = wxMOD_NONE) { gui_test::key(keycode, modifiers); }
    void hold(int keycode, bool down) {
        if (down) sim.KeyDown(keycode);
        else sim.KeyUp(keycode);
        gui_test::pump_until([keycode, down] { return wxGetKeyState(static_cast<wxKeyCode>(keycode)) == down; });
    }
    static void move_to(wxWindow* window, int x, int y) { gui_test::move_to(window, wxPoint(x, y)); }

    wxFrame* frame = nullptr;
    wxPanel* owner = nullptr;
    int text_changes = 0;
    int combo_events = 0;
    std::vector<std::uint32_t> messages;
    wxUIActionSimulator sim;
};
