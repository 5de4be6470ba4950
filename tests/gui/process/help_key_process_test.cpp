// F1 in a dialog opens the help viewer over the dialog, as the dialog's Help button does;
// Escape closes the viewer and leaves the dialog running; and a log-out (SIGTERM) with the
// viewer up again ends the program within seconds, its settings stored. The program runs
// as a process of its own, on a display of its own, once for each dialog.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/CHelpSystem.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/tracks/CTracksView.h"
#include "gui_test_support.h"
#include "help_dialogs.h"
#include "program_run.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace process_test;

namespace {

// In the program that a test runs (VORBEL_TEST_RUN_PROGRAM, its boxes kept up by
// VORBEL_TEST_REAL_BOXES), VORBEL_TEST_F1_IN=<command> opens that command's dialog once the
// first song's windows are up and types F1 in it; once the help viewer is up, Escape; once
// it is closed, F1 again. It says what it sees: "viewer over the dialog", "viewer closed,
// dialog runs", "viewer up again in <pid>", or "f1 fault: <what>". A key that reached no
// window (the window manager had not yet given the window the keyboard) is typed again.
class HelpKeyRun : public wxEventFilter {
public:
    HelpKeyRun() {
        const char* command = std::getenv("VORBEL_TEST_F1_IN");
        if (!command || !std::getenv("VORBEL_TEST_RUN_PROGRAM")) return;
        m_command = std::atoi(command);
        wxEvtHandler::AddFilter(this);
    }
    ~HelpKeyRun() override {
        if (m_command) wxEvtHandler::RemoveFilter(this);
    }
    int FilterEvent(wxEvent& event) override {
        if (m_command && !m_steps && event.GetEventType() == wxEVT_IDLE) {
            m_steps = std::make_unique<wxTimer>();
            m_steps->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { step(); });
            m_steps->Start(STEP_MS);
        }
        return Event_Skip;
    }

private:
    enum STAGE { SONG, DIALOG, VIEWER, CLOSED, AGAIN, DONE };
    static constexpr int STEP_MS = 50;
    static constexpr int RETRY_MS = 3000;   // far above a key's way to its window

    static void say(const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    static bool song_windows_up() {
        CMainApp& app = wxGetApp();
        CVorbelDoc* doc = app.main_frame() && app.main_frame()->IsShown() ? app.get_active_document() : nullptr;
        auto* tracks = doc ? dynamic_cast<CTracksView*>(doc->find_tracks_view()) : nullptr;
        return tracks && tracks->song_windows_opened() && find_song_view(doc, app.m_measures_template);
    }
    static wxDialog* shown_dialog() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d->IsShownOnScreen()) return d;
        return nullptr;
    }
    static wxTopLevelWindow* viewer() {
        wxWindow* page = g_help_system.html_window();
        auto* frame = page ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(page)) : nullptr;
        return frame && frame->IsShownOnScreen() ? frame : nullptr;
    }
    // The key, once the window has the keyboard; again when nothing came of it.
    void key_in(wxTopLevelWindow* window, int key, STAGE next) {
        if (!gui_test::has_keyboard(window)) return;
        wxUIActionSimulator().Char(key);
        m_stage = next;
        m_typed_at = std::chrono::steady_clock::now();
    }
    bool waited_long() const { return std::chrono::steady_clock::now() - m_typed_at > std::chrono::milliseconds(RETRY_MS); }

    void step() {
        switch (m_stage) {
            case SONG:
                if (!song_windows_up()) return;
                m_stage = DIALOG;
                wxTheApp->CallAfter([command = m_command] {
                    wxCommandEvent choose(wxEVT_MENU, menu_id(command));
                    wxGetApp().main_frame()->ProcessWindowEvent(choose);
                });
                return;
            case DIALOG:
                if ((m_dialog = shown_dialog())) key_in(m_dialog, WXK_F1, VIEWER);
                return;
            case VIEWER:
                if (wxTopLevelWindow* v = viewer()) {
                    say(v->GetParent() == m_dialog ? "viewer over the dialog" : "f1 fault: the viewer is not over the dialog");
                    key_in(v, WXK_ESCAPE, CLOSED);
                } else if (waited_long()) {
                    key_in(m_dialog, WXK_F1, VIEWER);
                }
                return;
            case CLOSED:
                if (!g_help_system.is_open()) {
                    if (m_dialog != shown_dialog()) {
                        say("f1 fault: Escape in the viewer ended the dialog");
                        m_stage = DONE;
                        return;
                    }
                    if (!m_said_closed) say("viewer closed, dialog runs");
                    m_said_closed = true;
                    key_in(m_dialog, WXK_F1, AGAIN);
                } else if (waited_long()) {
                    if (wxTopLevelWindow* v = viewer()) key_in(v, WXK_ESCAPE, CLOSED);
                }
                return;
            case AGAIN:
                if (viewer()) {
                    say("viewer up again in " + std::to_string(getpid()));
                    m_stage = DONE;
                } else if (waited_long()) {
                    key_in(m_dialog, WXK_F1, AGAIN);
                }
                return;
            case DONE: m_steps->Stop(); return;
        }
    }

    int m_command = 0;
    STAGE m_stage = SONG;
    wxDialog* m_dialog = nullptr;
    bool m_said_closed = false;
    std::chrono::steady_clock::time_point m_typed_at;
    std::unique_ptr<wxTimer> m_steps;
};
HelpKeyRun g_help_key_run;

class HelpKeyProcess : public ::testing::TestWithParam<HELP_DIALOG> {};

}  // namespace

TEST_P(HelpKeyProcess, F1ThenEscapeLeavesTheDialogAndALogOutWithTheViewerUpEndsTheProgram) {
    constexpr int START_MS = 60000, EXIT_MS = 20000;   // far above what a run needs
    ProgramRoot run;
    run.write_quiet_settings();
    std::vector<std::string> env = run.environment();
    env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
    env.push_back("VORBEL_TEST_REAL_BOXES=keep");
    env.push_back("VORBEL_TEST_F1_IN=" + std::to_string(GetParam().command));
    Program program(own_display_script(), env, false, {this_program()});
    const int pid = program.wait_for_number_after("viewer up again in ", START_MS);
    ASSERT_GT(pid, 0) << program.output();
    EXPECT_NE(program.output().find("viewer over the dialog"), std::string::npos) << program.output();
    EXPECT_NE(program.output().find("viewer closed, dialog runs"), std::string::npos) << program.output();
    EXPECT_EQ(program.output().find("f1 fault"), std::string::npos) << program.output();

    const auto asked = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    ASSERT_EQ(program.wait_for_exit(EXIT_MS), 0) << program.output();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    std::printf("%s: the program ended %.1f s after the log-out\n", GetParam().name, seconds);
    EXPECT_NE(test::read_file(run.config / "Settings.ini").find("first_time_run=0\r\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(run.devices / "portchan.bin"));
    EXPECT_FALSE(run.running());
}

INSTANTIATE_TEST_SUITE_P(Dialog, HelpKeyProcess, ::testing::ValuesIn(HELP_DIALOGS),
                         [](const ::testing::TestParamInfo<HELP_DIALOG>& info) { return std::string(info.param.name); });
