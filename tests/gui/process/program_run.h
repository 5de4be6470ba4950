#pragma once
// The program run as a process of its own by the process tests: a private data root, and
// one run of a program whose output the test reads and which ends with the test.
#include "common/slowness.h"
#include "common/test_support.h"

#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace process_test {

namespace fs = std::filesystem;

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
    // The settings of a user who chose the MIDI ports and turned the welcome box off: a
    // start that asks nothing.
    void write_quiet_settings() const {
        test::write_file(config / "Settings.ini",
                         "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n[MIDI Output Ports]\r\n"
                         "midi_output_port_01=MIDI Mapper\r\n\r\n[Don't Show]\r\ndont_show_welcome_message=1\r\n");
    }
    // The single-copy lock lies in the data root while the program runs.
    bool running() const {
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().rfind("mUtEx79VORBELPro", 0) == 0) return true;
        return false;
    }
};

// One run of a program with its standard output on a pipe. The program and whatever it
// starts (the display script's Xvfb, window manager and program) form a process group
// that ends with this object, however the test ends; and the program gets SIGKILL when
// this process dies (a crash, the per-test time limit, ctest's kill).
class Program {
public:
    Program(const std::string& path, std::vector<std::string> env, bool without_file_override,
            std::vector<std::string> args = {}) {
        args.insert(args.begin(), path);
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(126);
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
        if (m_pid > 0) setpgid(m_pid, m_pid);   // the group exists before a kill can come, whichever side runs first
        close(fds[1]);
        m_out = fds[0];
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (m_pid > 0 && m_status < 0) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    // The time limits below are an idle machine's (test::IdleTime): they grow with the load.
    // Reads standard output until a line holds `text`; false after the time limit.
    bool wait_for_output(const std::string& text, int timeout_ms) {
        test::IdleTime waited;
        while (m_output.find(text) == std::string::npos && waited.seconds() * 1000 < timeout_ms)
            if (!read_some()) break;
        return m_output.find(text) != std::string::npos;
    }
    // The number that follows `text` once its line is whole; 0 after the time limit.
    int wait_for_number_after(const std::string& text, int timeout_ms) {
        test::IdleTime waited;
        for (;;) {
            const size_t at = m_output.find(text);
            if (at != std::string::npos && m_output.find('\n', at) != std::string::npos)
                return std::atoi(m_output.c_str() + at + text.size());
            if (waited.seconds() * 1000 >= timeout_ms || !read_some()) return 0;
        }
    }
    // The exit status after the program ended by itself, -1 when it did not within the limit.
    int wait_for_exit(int timeout_ms) {
        test::IdleTime waited;
        while (m_status < 0 && waited.seconds() * 1000 < timeout_ms) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_status;
    }
    bool wait_until(const std::function<bool()>& ready, int timeout_ms) {
        test::IdleTime waited;
        while (!ready() && waited.seconds() * 1000 < timeout_ms) {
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

    // What the program wrote within 50 ms; false once its output has ended.
    bool read_some() {
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) return true;
        char buf[1024];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0) return false;
        m_output.append(buf, static_cast<size_t>(n));
        return true;
    }
};

// The program runs on a display of its own (its windows, grabs and clicks stay off this
// program's) through the display script; its process id comes on its output.
inline std::string own_display_script() { return (fs::path(VORBEL_TEST_DATA) / "../with-xvfb.sh").string(); }
inline std::string this_program() { return fs::read_symlink("/proc/self/exe").string(); }

}  // namespace process_test
