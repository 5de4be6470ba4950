// (The file name sorts first, so these run before other tests change the open songs.)
// The program as start-up leaves it: data folders under the test's private root,
// settings and default tables read, the engine running, the templates and the
// first song; and the exit sequence with its order and failures.
#include "core/base/CAppSettings.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/app/startup_steps.h"
#include "gui/base/shell_hooks.h"
#include "gui/app/shell_startup.h"
#include "core/base/program_folder.h"
#include "core/platform/platform_midi.h"
#include "common/test_support.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/midi/device_files.h"
#include "core/midi/midi_devices.h"
#include "core/midi/sequencer_binding.h"

#include <gtest/gtest.h>
#include <wx/snglinst.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(AppStartup, DataFoldersLieUnderThePrivateRootAndHoldTheDefaults) {
    const std::string root = std::getenv("VORBEL_HOME");
    EXPECT_EQ(g_data_folder, root + "/Application Data/");
    for (const std::string& f : {g_data_folder + "Compiler", g_bitmaps_folder, g_devices_folder, g_config_folder,
                                 g_exports_folder})
        EXPECT_TRUE(fs::is_directory(f)) << f;
    // The shipped device files were copied in and read.
    EXPECT_TRUE(fs::exists(g_devices_folder + "devices.ini"));
    EXPECT_FALSE(g_devices.empty());
    EXPECT_EQ(g_devices_file_path, g_devices_folder + "devices.ini");
    // Every folder the settings name lies under the root and exists; the shipped
    // voicing table was seeded into its folder.
    for (const std::string& f : user_folder_settings()) {
        EXPECT_EQ(f.rfind(root + "/", 0), 0u) << f;
        EXPECT_TRUE(fs::is_directory(f)) << f;
    }
    EXPECT_TRUE(fs::exists(g_settings_values.voicing_table_path + "Default.vt"));
    // The single-instance lock is in the data root, never in the runtime or home folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    auto holds_lock = [](const fs::path& folder) {
        bool lock = false;
        for (const auto& e : fs::directory_iterator(folder))
            lock = lock || e.path().filename().string().rfind(CMainApp::INSTANCE_NAME, 0) == 0;
        return lock;
    };
    EXPECT_TRUE(holds_lock(root));
    EXPECT_FALSE(holds_lock(runtime));
    EXPECT_FALSE(holds_lock(std::getenv("HOME")));
}

TEST(AppStartup, EngineRunsAndTheMainWindowShows) {
    EXPECT_TRUE(sequencer_dll_loaded());
    ASSERT_NE(g_main_frame, nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), g_main_frame);
    EXPECT_TRUE(g_main_frame->IsShown());
    EXPECT_EQ(g_start_aborted, 0);
    EXPECT_EQ(g_settings_values.first_time_run, 0);
    std::printf("start-up to the main window: %ld ms\n", wxGetApp().startup_ms());
    ::testing::Test::RecordProperty("startup_ms", static_cast<int>(wxGetApp().startup_ms()));
}

TEST(AppStartup, EightTemplatesOnTheSongDocumentTracksFirst) {
    CMainApp& app = wxGetApp();
    wxDocTemplate* const templates[] = {app.m_tracks_template,      app.m_measures_template,
                                        app.m_event_list_template,  app.m_piano_roll_template,
                                        app.m_style_editor_template, app.m_progression_style_template,
                                        app.m_chord_voicings_template, app.m_style_wizard_template};
    for (wxDocTemplate* t : templates) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetDocClassInfo(), CLASSINFO(CVorbelDoc));
        EXPECT_EQ(t->GetDefaultExtension(), "cmp");
    }
    EXPECT_EQ(app.doc_manager()->GetTemplatesVector().front(), app.m_tracks_template);
    EXPECT_TRUE(app.m_tracks_template->IsVisible());
    EXPECT_FALSE(app.m_measures_template->IsVisible());
}

TEST(AppStartup, FirstSongWithoutTemplateIsAnEmptyUnsavedSong) {
    // Start-up made the first song in a tracks window: new and untouched, whether it came
    // from the "Normal.cmt" shipped beside the program or is an empty song.
    CMainApp& app = wxGetApp();
    EXPECT_FALSE(app.first_file_new_pending());
    std::vector<CVorbelDoc*> docs;
    app.collect_open_documents(docs);
    ASSERT_GE(docs.size(), 1u);
    EXPECT_FALSE(docs.front()->has_been_saved());
    EXPECT_FALSE(docs.front()->IsModified());
    EXPECT_EQ(docs.front()->GetDocumentTemplate(), app.m_tracks_template);
}

namespace {

// Tries the lock from a second process, as a second copy of the program would;
// returns "1" when it got the lock, else "0" and the box it showed.
std::string try_lock_in_other_process(const std::string& name, const std::string& folder) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        test::BoxRecorder boxes;
        wxSingleInstanceChecker checker;
        std::string out = take_single_instance_lock(checker, name, folder) ? "1" : "0";
        if (!boxes.boxes.empty()) out += boxes.boxes[0].text;
        (void)!write(fds[1], out.data(), out.size());
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

}  // namespace

TEST(AppStartup, SecondInstanceIsRefused) {
    // The running program holds its lock: a second copy of the same user is told so.
    EXPECT_EQ(try_lock_in_other_process(CMainApp::INSTANCE_NAME, instance_lock_folder(current_data_root())), "0VORBEL Rozavediradi is already running...");

    // A lock of its own name and folder: held here, refused there; free again once released.
    test::TempDir dir;
    {
        wxSingleInstanceChecker held;
        ASSERT_TRUE(take_single_instance_lock(held, "vorbel-test-lock", dir.path().string()));
        EXPECT_EQ(try_lock_in_other_process("vorbel-test-lock", dir.path().string()),
                  "0VORBEL Rozavediradi is already running...");
    }
    EXPECT_EQ(try_lock_in_other_process("vorbel-test-lock", dir.path().string()), "1");

    // A copy that crashed leaves its lock behind; the next start takes it over.
    const pid_t crashed = fork();
    if (crashed == 0) {
        auto* checker = new wxSingleInstanceChecker;   // never released: the process just ends
        _exit(take_single_instance_lock(*checker, "vorbel-crash-lock", dir.path().string()) ? 0 : 1);
    }
    int status = 0;
    waitpid(crashed, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    bool stale_lock = false;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        stale_lock = stale_lock || entry.path().filename().string().rfind("vorbel-crash-lock", 0) == 0;
    EXPECT_TRUE(stale_lock);
    EXPECT_EQ(try_lock_in_other_process("vorbel-crash-lock", dir.path().string()), "1");
}

namespace {


// The engine library stays mapped while this lives, so its own records can be read
// after the program has unloaded it.
class EngineRecords {
public:
    EngineRecords() : m_module(dlopen((get_program_folder() + SEQUENCER_LIBRARY).c_str(), RTLD_NOW | RTLD_NOLOAD)) {}
    ~EngineRecords() {
        if (m_module) dlclose(m_module);
    }
    MIDI_PORT_BLOCK* ports() const {
        auto get = reinterpret_cast<vl16_fn_get_midi_port_ptr>(m_module ? dlsym(m_module, "vl16_get_midi_port_ptr") : nullptr);
        return get ? get() : nullptr;
    }
    static int open_ports(const MIDI_PORT_BLOCK& b) {
        int open = 0;
        for (int i = 0; i < VLSEQ_PORT_SLOTS; ++i) open += (b.output_opened[i] != 0) + (b.input_opened[i] != 0);
        return open + b.open_output_count;
    }

private:
    void* m_module;
};

// Opens the first loopback port both ways, so that the exit has ports to close.
void open_loopback_ports() {
    std::string out, in;
    ASSERT_TRUE(plat::midi_out_name(0, &out));
    ASSERT_TRUE(plat::midi_in_name(0, &in));
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    ASSERT_NE(block, nullptr);
    std::snprintf(block->output_names[0], VLSEQ_PORT_NAME_SIZE, "%s", out.c_str());
    std::snprintf(block->input_names[0], VLSEQ_PORT_NAME_SIZE, "%s", in.c_str());
    seq32_open_midi_output_ports();
    seq32_open_midi_input_ports();
}

// Brings the engine and tables back after an exit, so later tests find the program running.
void restart_engine() {
    EXPECT_FALSE(sequencer_dll_loaded());
    EXPECT_TRUE(load_sequencer_dll());
    EXPECT_EQ(init_sequencer(), 1) << g_error_text;
}

}  // namespace

TEST(AppExit, WritesTheFilesInOrderThenShutsTheEngineDown) {
    const std::string settings = g_config_folder + CAppSettings::FILE_NAME;
    fs::remove(settings);
    fs::remove(g_devices_folder + "portchan.bin");
    g_settings_values.first_time_run = 1;
    test::write_file(g_config_folder + "Harmony Presets.ini", "[Close]\nlow_note=48\n");
    g_shell_hooks.load_harmony_presets();
    open_loopback_ports();
    EngineRecords engine;
    ASSERT_NE(engine.ports(), nullptr);
    ASSERT_GT(EngineRecords::open_ports(*engine.ports()), 0);

    gui_test::FileWrites writes({g_config_folder, g_devices_folder});
    wxGetApp().shut_down();
    const std::vector<std::string> expected = {"Track Layouts.cfg", "Event List Layouts.cfg", "Settings.ini",
                                               "Harmony Presets.ini", "devices.ini", "stypatch.ini", "portchan.bin"};
    EXPECT_EQ(writes.order(), expected);
    EXPECT_NE(test::read_file(settings).find("first_time_run=0"), std::string::npos);
    EXPECT_NE(test::read_file(g_config_folder + "Harmony Presets.ini").find("[Close]"), std::string::npos);
    EXPECT_EQ(fs::file_size(g_devices_folder + "portchan.bin"), 34304u);
    // The engine closed every port and the program let go of it.
    EXPECT_EQ(EngineRecords::open_ports(*engine.ports()), 0);
    EXPECT_FALSE(sequencer_dll_loaded());
    restart_engine();
    fs::remove(g_config_folder + "Harmony Presets.ini");
    g_shell_hooks.load_harmony_presets();
}

TEST(AppExit, AFailingWriteIsReportedAndTheRestGoesOn) {
    // A folder where "Settings.ini" should be makes its write fail.
    const std::string settings = g_config_folder + CAppSettings::FILE_NAME;
    fs::remove(settings);
    fs::create_directories(settings + "/blocked");
    fs::remove(g_devices_folder + "portchan.bin");
    {
        test::BoxRecorder boxes;
        wxGetApp().shut_down();
        EXPECT_FALSE(boxes.boxes.empty());
    }
    fs::remove_all(settings);
    EXPECT_FALSE(sequencer_dll_loaded());
    EXPECT_TRUE(fs::exists(g_devices_folder + "portchan.bin"));
    restart_engine();
}
