// Shared main of the GUI test programs: starts wxWidgets once with the real
// application object, so every test sees the program as the user would after
// start-up. wx asserts, error logs and any modal dialog that no test expected
// become test failures instead of a hung run.
#include "app/ui/CMainApp.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(CMainApp);   // the program's main.cpp has wxIMPLEMENT_APP(CMainApp)

namespace {

// Failures outside any test (start-up, shut-down) still fail the run.
int g_failures_outside_tests = 0;
void note_failure() {
    if (!::testing::UnitTest::GetInstance()->current_test_info()) ++g_failures_outside_tests;
}

class GTestLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override {
        if (level <= wxLOG_Error) {
            note_failure();
            ADD_FAILURE() << "wxLogError: " << msg.utf8_string();
        } else
            std::fprintf(stderr, "wx log: %s\n", msg.utf8_string().c_str());
    }
};

// Registered first, so it is asked last: wxTEST_DIALOG hooks answer the dialogs
// a test expects; anything else is cancelled and counted as a failure.
class StrayDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        note_failure();
        ADD_FAILURE() << "unexpected modal dialog: \"" << dialog->GetTitle().utf8_string() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Gives a run outside run-isolated.sh its own data root, so it never touches the user's files.
std::string g_private_root;
void ensure_private_data_root() {
    if (std::getenv("VORBEL_HOME")) return;
    char tmpl[] = "/tmp/vorbel-gui-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    g_private_root = tmpl;
    for (const char* sub : {"home", "config", "data", "vorbel"})
        std::filesystem::create_directories(g_private_root + "/" + sub);
    setenv("HOME", (g_private_root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_private_root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_private_root + "/data").c_str(), 1);
    setenv("VORBEL_HOME", (g_private_root + "/vorbel").c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();   // needs no display
    ensure_private_data_root();
    setenv("VORBEL_MIDI_BACKEND", "loopback", 0);
    setenv("JACK_NO_START_SERVER", "1", 0);

    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        note_failure();
        ADD_FAILURE_AT(file.utf8_str(), line)
            << "wx assert in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
    });
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 2;
    }
    StrayDialogHook stray_dialogs;
    stray_dialogs.Register();
    delete wxLog::SetActiveTarget(new GTestLog);
    if (!wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the application's start-up failed\n");
        wxTheApp->OnExit();
        wxEntryCleanup();
        return 3;
    }
    gui_test::pump_events();
    int rc = RUN_ALL_TESTS();
    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
    gui_test::pump_events();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    stray_dialogs.Unregister();
    wxEntryCleanup();
    if (g_failures_outside_tests > 0) {
        std::fprintf(stderr, "%d failure(s) outside the tests (start-up or exit)\n", g_failures_outside_tests);
        rc = rc ? rc : 1;
    }
    if (!g_private_root.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_private_root, ec);
    }
    return rc;
}
