// Shared main of the GUI test programs: starts wxWidgets once with the real
// application object, so every test sees the program as the user would after
// start-up. wx asserts, error logs, any modal dialog that no test expected, any key
// that acts where the user does not see it and any GTK or GLib warning on standard
// error become test failures instead of a hung or noisy run; a test that runs past its
// time limit (grown with the load of the machine) ends the program.
//
// With VORBEL_TEST_RUN_PROGRAM set the program instead runs as the user runs it (its
// own event loop, its own exit), answering every modal dialog with OK and printing
// "box: <message>" for each; tests start it as a child process.
#include "gui/app/CMainApp.h"
#include "core/base/settings_values.h"
#include "gui/base/key_dispatch.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "common/slowness.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <poll.h>
#include <thread>
#include <vector>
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
        if (gui_test::RealDialogs::active()) return wxID_NONE;
        note_failure();
        const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ADD_FAILURE() << "unexpected modal dialog: \"" << dialog->GetTitle().utf8_string() << "\""
                      << (box ? ": " + box->GetMessage().utf8_string() : std::string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Standard error goes through a pipe: everything is passed on to the real standard
// error, and each test is failed for the GTK and GLib warnings printed while it ran.
class StderrWatch {
public:
    void start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_real = dup(STDERR_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        m_read = fds[0];
        m_reader = std::thread([this] { read_loop(); });
    }
    // The warnings printed since the last call, once everything written so far was read.
    std::string take_warnings() {
        if (m_read < 0) return {};
        const unsigned long mark = ++m_marks;
        std::fprintf(stderr, "%s%lu\n", MARK, mark);
        std::fflush(stderr);
        std::unique_lock lock(m_mutex);
        m_seen.wait_for(lock, std::chrono::seconds(5), [&] { return m_marks_seen >= mark; });
        return std::exchange(m_warnings, {});
    }
    int real_stderr() const { return m_real >= 0 ? m_real : STDERR_FILENO; }
    // Ends the watch before main returns, so that no reader outlives what it uses, and
    // whatever is printed later (a sanitizer's report at exit) goes straight out.
    void stop() {
        if (m_real >= 0) dup2(m_real, STDERR_FILENO);
        m_stopping = true;
        if (m_reader.joinable()) m_reader.join();
    }

private:
    static constexpr const char* MARK = "\x01stderr-watch-";
    void read_loop() {
        static const std::regex warning(R"((Gtk|Gdk|GLib(-[A-Za-z]+)?)-(WARNING|CRITICAL) \*\*)");
        std::string pending;
        char buf[4096];
        // A child process may hold the pipe open past the end, so the loop also looks
        // for the stop now and then.
        for (;;) {
            pollfd in{m_read, POLLIN, 0};
            if (poll(&in, 1, 100) == 0) {
                if (m_stopping) break;
                continue;
            }
            const ssize_t n = read(m_read, buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<size_t>(n));
            for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
                const std::string line = pending.substr(0, eol + 1);
                std::lock_guard lock(m_mutex);
                if (line.rfind(MARK, 0) == 0) {
                    m_marks_seen = std::stoul(line.substr(std::char_traits<char>::length(MARK)));
                    m_seen.notify_all();
                    continue;
                }
                (void)!write(m_real, line.data(), line.size());
                if (std::regex_search(line, warning)) m_warnings += line;
            }
        }
    }
    int m_read = -1, m_real = -1;
    std::thread m_reader;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::condition_variable m_seen;
    std::string m_warnings;
    unsigned long m_marks = 0, m_marks_seen = 0;
};
StderrWatch g_stderr;

// Fails the test for its GTK and GLib warnings, and ends the whole program when a
// test runs past its limit (a modal box that slipped past the hooks, a busy loop).
class TestGuard : public ::testing::EmptyTestEventListener {
public:
    explicit TestGuard(int limit_s) : m_limit(limit_s), m_watcher([this] { watch(); }) {}
    // gtest deletes its listeners at exit: the watcher must not outlive this one.
    ~TestGuard() override {
        m_stop = true;
        m_watcher.join();
    }
    void OnTestStart(const ::testing::TestInfo& test) override {
        g_stderr.take_warnings();   // what came before belongs to no test
        std::lock_guard lock(m_mutex);
        m_name = std::string(test.test_suite_name()) + "." + test.name();
        m_time = test::IdleTime();
        m_running = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        {
            std::lock_guard lock(m_mutex);
            m_running = false;
        }
        const std::string warnings = g_stderr.take_warnings();
        if (!warnings.empty()) ADD_FAILURE() << "GTK or GLib warnings on standard error:\n" << warnings;
    }

private:
    // The limit is the time an idle machine would have taken: it grows with the load.
    void watch() {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            test::machine_slowness();   // measured outside the lock, which the tests' thread takes
            std::lock_guard lock(m_mutex);
            if (!m_running || m_time.seconds() < m_limit) continue;
            const std::string text = "\n" + m_name + " ran past its limit of " + std::to_string(m_limit) +
                                     " s on an idle machine (" + std::to_string(int(m_time.wall_seconds())) +
                                     " s here): stopped\n";
            (void)!write(g_stderr.real_stderr(), text.data(), text.size());
            _exit(124);
        }
    }
    const int m_limit;
    std::mutex m_mutex;
    std::string m_name;
    test::IdleTime m_time;
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;   // last: it starts once the rest is made
};

// Gives a run outside run-isolated.sh its own data root, so it never touches the user's files.
std::string g_private_root;
void ensure_private_data_root() {
    if (std::getenv("VORBEL_HOME")) return;
    char tmpl[] = "/tmp/vorbel-gui-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    g_private_root = tmpl;
    for (const char* sub : {"home", "config", "data", "vorbel", "run"})
        std::filesystem::create_directories(g_private_root + "/" + sub);
    setenv("HOME", (g_private_root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_private_root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_private_root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_private_root + "/run").c_str(), 1);
    setenv("VORBEL_HOME", (g_private_root + "/vorbel").c_str(), 1);
}

// The program as the user runs it, with every modal dialog answered by OK (by No with
// VORBEL_TEST_BOX_ANSWER=no). With VORBEL_TEST_REAL_BOXES set the boxes stay open
// instead; its value "main" or "song" closes the main window or the active song's window
// while the first box runs.
class AnsweringDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        const wxString text = box ? box->GetMessage() : dialog->GetTitle();
        std::printf("box: %s\n", text.utf8_string().c_str());
        std::fflush(stdout);
        const char* real = std::getenv("VORBEL_TEST_REAL_BOXES");
        if (!real) {
            const char* answer = std::getenv("VORBEL_TEST_BOX_ANSWER");
            return answer && std::string(answer) == "no" ? wxID_NO : wxID_OK;
        }
        const std::string close = real;
        if (!m_close && (close == "main" || close == "song"))
            m_close = std::make_unique<gui_test::Later>([close] {
                wxWindow* window = wxTheApp->GetTopWindow();
                if (close == "song")
                    if (wxView* view = wxGetApp().get_active_view()) window = view->GetFrame();
                std::printf("closing: %s\n", window ? close.c_str() : "nothing");
                std::fflush(stdout);
                if (window) window->Close();
            }, 300);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::unique_ptr<gui_test::Later> m_close;
};

int run_program(int argc, char** argv) {
    AnsweringDialogHook answers;
    answers.Register();
    const int rc = wxEntry(argc, argv);
    answers.Unregister();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("VORBEL_TEST_RUN_PROGRAM")) return run_program(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();   // needs no display
    ensure_private_data_root();
    setenv("VORBEL_MIDI_BACKEND", "loopback", 0);
    setenv("JACK_NO_START_SERVER", "1", 0);
    setenv("VORBEL_SYNTH", "off", 0);   // the built-in synthesizer is tested on its own
    g_stderr.start();

    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        note_failure();
        ADD_FAILURE_AT(file.utf8_str(), line)
            << "wx assert in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
    });
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        g_stderr.stop();
        return 2;
    }
    StrayDialogHook stray_dialogs;
    stray_dialogs.Register();
    gui_test::MidiPortQuestionAnswer midi_port_answer;
    midi_port_answer.Register();
    delete wxLog::SetActiveTarget(new GTestLog);
    if (!wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the application's start-up failed\n");
        wxTheApp->OnExit();
        wxEntryCleanup();
        g_stderr.stop();
        return 3;
    }
    // Every key a test types is checked where the program routes it: it must act in the
    // active window, on a shown owner, at a place in view.
    set_key_rule_hook([](const std::string& breach) {
        note_failure();
        ADD_FAILURE() << "a key acted where the user does not see it: " << breach;
    });
    // The welcome message of the first song window waits in the queue; tests that want it
    // ask for it themselves.
    g_settings_values.dont_show_welcome_message = 1;
    // A first run tiles the start-up song's windows once its opening steps run; the tests
    // start from an untiled main window, so the steps queued for that song are dropped.
    std::vector<CVorbelDoc*> start_up_songs;
    wxGetApp().collect_open_documents(start_up_songs);
    for (CVorbelDoc* song : start_up_songs)
        if (wxView* tracks = song->find_tracks_view()) {
            wxTheApp->RemovePendingEventHandler(tracks);   // as a handler's destructor does
            tracks->DeletePendingEvents();
        }
    // As for a user who placed the tracks window before, new songs are not tiled by
    // themselves; the tests of the tiling clear the place.
    g_settings_values.tracks_view_window_placement.showCmd = 1;
    g_settings_values.tracks_view_window_placement.rcNormalPosition = RECT{0, 0, 800, 500};
    // Ctrl+C, and SIGTERM (a time limit, a stopped run), end a test run at once, unlike the
    // program, which closes its window. Given SIG_DFL, wxWidgets forgets the program's
    // handler but keeps its own catching the signal: the default action comes back here.
    for (const int stop : {SIGINT, SIGTERM}) {
        wxTheApp->SetSignalHandler(stop, SIG_DFL);
        std::signal(stop, SIG_DFL);
    }
    const std::string startup_warnings = g_stderr.take_warnings();
    if (!startup_warnings.empty()) {
        ++g_failures_outside_tests;
        std::fprintf(stderr, "GTK or GLib warnings during start-up:\n%s", startup_warnings.c_str());
    }
    gui_test::pump_events();

    // The guard goes before the result printer, so its failures show in the test's own result.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    const char* limit = std::getenv("VORBEL_GUI_TEST_TIMEOUT");
    listeners.Append(new TestGuard(limit ? std::atoi(limit) : 60));
    if (printer) listeners.Append(printer);
    int rc = RUN_ALL_TESTS();

    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
    gui_test::pump_events();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    set_key_rule_hook({});
    midi_port_answer.Unregister();
    stray_dialogs.Unregister();
    wxEntryCleanup();
    const std::string exit_warnings = g_stderr.take_warnings();
    if (!exit_warnings.empty()) {
        ++g_failures_outside_tests;
        std::fprintf(stderr, "GTK or GLib warnings during exit:\n%s", exit_warnings.c_str());
    }
    g_stderr.stop();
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
