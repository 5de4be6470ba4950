// The program as a process of its own, on a fresh data root: a desktop log-out
// (SIGTERM) runs the whole exit and writes the exit files in order, and an unreadable
// "Settings.ini" is reported at start-up and left byte for byte as it was.
#include "base/program_folder.h"
#include "common/test_support.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// A private data root, home and runtime folder for one run of the program.
struct ProgramRoot {
    test::TempDir dir;
    fs::path root = dir / "vorbel";
    fs::path config = root / "Application Data/Config";
    fs::path devices = root / "Application Data/Devices";
    fs::path runtime = dir / "run";
    ProgramRoot() {
        for (const fs::path& p : {dir / "home", dir / "config", dir / "data", config, devices, runtime})
            fs::create_directories(p);
        fs::permissions(runtime, fs::perms::owner_all);
    }
    std::vector<std::string> environment() const {
        const std::map<std::string, std::string> own = {
            {"HOME", (dir / "home").string()}, {"XDG_CONFIG_HOME", (dir / "config").string()},
            {"XDG_DATA_HOME", (dir / "data").string()}, {"XDG_RUNTIME_DIR", runtime.string()},
            {"VORBEL_HOME", root.string()}};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!own.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        for (const auto& [name, value] : own) env.push_back(name + "=" + value);
        return env;
    }
    // The single-copy lock lies in the data root while the program runs.
    bool running() const {
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().rfind("mUtEx79VORBELPro", 0) == 0) return true;
        return false;
    }
};

// One run of a program with its standard output on a pipe.
class Program {
public:
    Program(const std::string& path, std::vector<std::string> env, bool without_file_override,
            std::vector<std::string> args = {}) {
        args.insert(args.begin(), path);
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            // Root reads any file; the run must not, or a file that others cannot read is no test.
            if (without_file_override && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) != 0 ||
                                          prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH) != 0))
                _exit(77);
            std::vector<char*> envp;
            for (std::string& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execve(path.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
    }
    ~Program() {
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    // Reads standard output until a line holds `text`; false after the time limit.
    bool wait_for_output(const std::string& text, int timeout_ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (m_output.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buf[1024];
            const ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0) break;
            m_output.append(buf, static_cast<size_t>(n));
        }
        return m_output.find(text) != std::string::npos;
    }
    // The exit status after the program ended by itself, -1 when it did not within the limit.
    int wait_for_exit(int timeout_ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (m_status < 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_status;
    }
    bool wait_until(const std::function<bool()>& ready, int timeout_ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!ready() && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ready();
    }
    void terminate() { kill(m_pid, SIGTERM); }
    // Resident memory in kB, from the kernel's account of the process.
    long resident_kb() const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        return -1;
    }
    const std::string& output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = -1;
    std::string m_output;
};


void put_u32(std::string& s, uint32_t v, bool big_endian) {
    for (int i = 0; i < 4; ++i) s += char(big_endian ? v >> (24 - 8 * i) : v >> (8 * i));
}

// 154 bytes: a 24-bit BMP header declaring 30000 x 30000 pixels, and a few of them.
std::string huge_bmp() {
    std::string b = "BM";
    put_u32(b, 154, false);
    put_u32(b, 0, false);
    put_u32(b, 54, false);
    put_u32(b, 40, false);
    put_u32(b, 30000, false);
    put_u32(b, 30000, false);
    b += std::string("\x01\x00\x18\x00", 4);   // one plane, 24 bits
    b += std::string(24, '\0');
    return b + std::string(100, '\x7f');
}

// A grey PNG of 16000 x 16000 pixels, all black: about 250 kB of file.
std::string huge_png() {
    auto chunk = [](std::string& out, const char* type, const std::string& data) {
        put_u32(out, uint32_t(data.size()), true);
        const std::string body = type + data;
        out += body;
        put_u32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))), true);
    };
    constexpr uint32_t SIDE = 16000;
    std::string header;
    put_u32(header, SIDE, true);
    put_u32(header, SIDE, true);
    header += std::string("\x08\x00\x00\x00\x00", 5);   // 8-bit grey, no interlace
    z_stream z{};
    deflateInit(&z, 9);
    const std::string row(SIDE + 1, '\0');   // filter byte, then the pixels
    std::string packed;
    char buffer[1 << 16];
    for (uint32_t y = 0; y <= SIDE; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = y < SIDE ? uInt(row.size()) : 0;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, y < SIDE ? Z_NO_FLUSH : Z_FINISH);
            packed.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace

// Pictures in the data root's "Bitmaps/" that declare sizes no transport bar needs (a
// 154-byte BMP of 30000 x 30000 pixels, a small PNG of 16000 x 16000) are refused at
// start before they are decoded, each named in the box, and the program runs on with
// the memory it needs.
TEST(ProgramProcess, PicturesLargerThanTheTransportBarUsesAreRefusedByNameAtStart) {
    ProgramRoot run;
    const fs::path bitmaps = run.root / "Application Data/Bitmaps";
    fs::create_directories(bitmaps);
    const fs::path background = bitmaps / "transport_background_cyan.bmp", font = bitmaps / "transport_led_font_cyan.bmp";
    test::write_file(background, huge_bmp());
    test::write_file(font, huge_png());
    test::write_file(run.config / "Settings.ini", "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n"
                                                  "[MIDI Output Ports]\r\nmidi_output_port_01=MIDI Mapper\r\n");
    std::vector<std::string> env = run.environment();
    env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
    Program program("/proc/self/exe", env, false);
    const std::string limit = "; a picture here may be at most 8192 x 1024.";
    EXPECT_TRUE(program.wait_for_output("box: Unable to load one or more transport bitmaps.\n\n" + background.string() +
                                            ": the picture is 30000 x 30000 pixels" + limit + "\n" + font.string() +
                                            ": the picture is 16000 x 16000 pixels" + limit + "\n",
                                        30000))
        << program.output();
    ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000)) << program.output();
    EXPECT_LT(program.resident_kb(), 600 * 1024);
    program.terminate();
    EXPECT_EQ(program.wait_for_exit(30000), 0);
}

// A Standard MIDI File named on the command line opens (and so joins the recent files).
TEST(ProgramProcess, SigtermClosesTheWindowAndRunsTheWholeExit) {
    ProgramRoot run;
    const fs::path tune = run.dir / "tune.mid";
    test::write_file(tune, std::string("MThd\0\0\0\x06\0\x01\0\x01\0\x78", 14) +
                               std::string("MTrk\0\0\0\x0c\0\x90\x3c\x40\x78\x80\x3c\x40\0\xff\x2f\0", 20));
    // Ports chosen already, so that no question about them holds the start.
    test::write_file(run.config / "Settings.ini", "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n"
                                                  "[MIDI Output Ports]\r\nmidi_output_port_01=MIDI Mapper\r\n");
    gui_test::FileWrites writes({run.config.string(), run.devices.string()});
    Program program(get_program_folder() + "vorbel", run.environment(), false, {tune.string()});
    ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000)) << program.output();
    program.terminate();
    EXPECT_EQ(program.wait_for_exit(30000), 0);
    const std::vector<std::string> expected = {"Track Layouts.cfg", "Event List Layouts.cfg", "Settings.ini",
                                               "devices.ini", "stypatch.ini", "portchan.bin"};
    std::vector<std::string> exit_files = writes.order();   // the start-up seeds other files too
    std::erase_if(exit_files, [&](const std::string& f) { return std::find(expected.begin(), expected.end(), f) == expected.end(); });
    EXPECT_EQ(exit_files, expected);
    // A first start: the settings say so for the next one.
    EXPECT_NE(test::read_file(run.config / "Settings.ini").find("first_time_run=0\r\n"), std::string::npos);
    EXPECT_EQ(fs::file_size(run.devices / "portchan.bin"), 34304u);
    EXPECT_FALSE(run.running());
    EXPECT_NE(test::read_file(run.dir / "config/Halvern/registry.ini").find("File1=" + tune.string()), std::string::npos);
}

TEST(ProgramProcess, AnUnreadableSettingsFileIsReportedAndNeverReplaced) {
    ProgramRoot run;
    const fs::path settings = run.config / "Settings.ini";
    const std::string mine = "[Global Settings]\r\nfirst_time_run=0\r\n\r\n[Song]\r\nsong_default_filename=Mine\r\n";
    test::write_file(settings, mine);
    fs::permissions(settings, fs::perms::none);

    // The test program itself runs as the program, answering its boxes and printing them.
    std::vector<std::string> env = run.environment();
    env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
    Program program("/proc/self/exe", env, geteuid() == 0);
    const bool told = program.wait_for_output("box: Unable to load " + settings.string(), 20000);
    if (!told && program.wait_for_exit(0) == 77) GTEST_SKIP() << "cannot run without reading every file";
    ASSERT_TRUE(told) << program.output();
    EXPECT_TRUE(program.wait_for_output("Permission denied", 1000)) << program.output();
    ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000));
    program.terminate();
    EXPECT_EQ(program.wait_for_exit(30000), 0);

    fs::permissions(settings, fs::perms::owner_read);
    EXPECT_EQ(test::read_file(settings), mine);
    EXPECT_EQ(fs::status(settings).permissions(), fs::perms::owner_read);
    // The rest of the exit went on as usual.
    EXPECT_TRUE(fs::exists(run.devices / "portchan.bin"));
}

// A first start asks for the MIDI ports; a start whose saved ports are chosen asks
// nothing, and reports the one that is gone in the MIDI Device Errors dialog.
TEST(ProgramProcess, AFirstStartAsksForTheMidiPortsAndAGoneOneIsReported) {
    const std::string question = "box: You must select your MIDI devices before VORBEL can play and record music.";
    const std::string errors = "box: VORBEL Rozavediradi - MIDI Device Errors";
    for (const bool first : {true, false}) {
        ProgramRoot run;
        if (!first)
            test::write_file(run.config / "Settings.ini",
                             "[MIDI Input Ports]\r\nmidi_input_port_01=Loopback 1\r\n\r\n[MIDI Output Ports]\r\n"
                             "midi_output_port_01=Loopback 1\r\nmidi_output_port_02=Gone Synth\r\n");
        std::vector<std::string> env = run.environment();
        env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
        Program program("/proc/self/exe", env, false);
        EXPECT_TRUE(program.wait_for_output(first ? question : errors, 20000)) << program.output();
        ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000));
        program.terminate();
        EXPECT_EQ(program.wait_for_exit(30000), 0);
        program.wait_for_output("\n\n\n", 2000);   // the rest of its output, up to the end
        EXPECT_EQ(program.output().find(first ? errors : question), std::string::npos) << program.output();
    }
}

// A log-out or a closed window while a box runs (the welcome box of a first start, the
// error box about a broken file named on the command line, the MIDI Device Errors
// dialog before the main window): the box ends as its Cancel or only button would, and
// the exit runs whole.
TEST(ProgramProcess, AClosedWindowOrALogOutWhileABoxRunsEndsTheBoxAndRunsTheWholeExit) {
    const std::string ports = "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n[MIDI Output Ports]\r\n"
                              "midi_output_port_01=MIDI Mapper\r\n";
    const std::string gone_port = "[MIDI Input Ports]\r\nmidi_input_port_01=Loopback 1\r\n\r\n[MIDI Output Ports]\r\n"
                                  "midi_output_port_01=Loopback 1\r\nmidi_output_port_02=Gone Synth\r\n";
    struct CASE {
        std::string box;
        const std::string& settings;
        bool broken_file;
        std::string close;   // "sigterm", or the window the program closes itself
    };
    const CASE cases[] = {
        {"Welcome to VORBEL!", ports, false, "sigterm"},
        {"Welcome to VORBEL!", ports, false, "main"},
        {"Welcome to VORBEL!", ports, false, "song"},
        {"broken.mid", ports, true, "sigterm"},
        {"broken.mid", ports, true, "main"},
        {"VORBEL Rozavediradi - MIDI Device Errors", gone_port, false, "sigterm"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box + ", " + c.close);
        ProgramRoot run;
        test::write_file(run.config / "Settings.ini", c.settings);
        std::vector<std::string> args;
        if (c.broken_file) {
            test::write_file(run.dir / "broken.mid", "MThd\x01\x02");
            args.push_back((run.dir / "broken.mid").string());
        }
        std::vector<std::string> env = run.environment();
        env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
        env.push_back("VORBEL_TEST_REAL_BOXES=" + c.close);
        Program program("/proc/self/exe", env, false, args);
        ASSERT_TRUE(program.wait_for_output("box: ", 20000)) << program.output();
        ASSERT_TRUE(program.wait_for_output(c.box, 2000)) << program.output();
        if (c.close != "sigterm") {
            ASSERT_TRUE(program.wait_for_output("closing: " + c.close, 5000)) << program.output();
            // The song's window goes, the program stays until the log-out.
            if (c.close == "song") EXPECT_EQ(program.wait_for_exit(0), -1);
        }
        if (c.close != "main") program.terminate();
        EXPECT_EQ(program.wait_for_exit(30000), 0) << program.output();
        const std::string saved = test::read_file(run.config / "Settings.ini");
        EXPECT_NE(saved.find("first_time_run=0\r\n"), std::string::npos);
        // The welcome box's ticked "never show again" was not answered: it greets again.
        if (c.box == "Welcome to VORBEL!") {
            EXPECT_NE(saved.find("dont_show_welcome_message=0\r\n"), std::string::npos);
        }
        EXPECT_TRUE(fs::exists(run.devices / "portchan.bin"));
        EXPECT_FALSE(run.running());
    }
}
