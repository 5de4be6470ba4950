/*
 * Two ways to test file saving against the disk: a child process that works on a tiny tmpfs, and a
 * replacement fsync that records what is synced. on_small_disk forks, the child mounts the tmpfs
 * and runs the body, and the result comes back through a pipe, with the exit code telling the
 * parent how to read it. The replacement fsync finds the living SyncLog through a global pointer,
 * which its constructor sets and its destructor clears.
 */
#include "common/file_faults.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace test {
namespace {

constexpr int NO_PRIVATE_MOUNT = 77;

bool write_proc(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Root may mount in a new mount namespace; anyone else first becomes root of a new user
// namespace.
bool enter_private_mounts() {
    if (::geteuid() == 0) return ::unshare(CLONE_NEWNS) == 0;
    // The ids are read before unshare: inside the new user namespace they are unmapped until the
    // maps are written.
    const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // Linux lets a process without privilege write gid_map only after setgroups is denied.
    write_proc("/proc/self/setgroups", "deny");
    // With uid 1000 the line is "0 1000 1": root inside is 1000 outside, for one id.
    return write_proc("/proc/self/uid_map", "0 " + uid + " 1") && write_proc("/proc/self/gid_map", "0 " + gid + " 1");
}

SyncLog* g_sync_log = nullptr;

}  // namespace

std::optional<std::string> on_small_disk(const fs::path& folder, std::size_t bytes,
                                         const std::function<std::string()>& body) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::close(pipe_fds[0]);
        // The private remount keeps the tmpfs from spreading to the mounts the parent sees.
        if (!enter_private_mounts() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) != 0)
            ::_exit(NO_PRIVATE_MOUNT);
        const std::string result = body();
        const bool sent = ::write(pipe_fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);   // no exit handlers: the parent's state is not the child's
    }
    ::close(pipe_fds[1]);
    std::string result;
    char buffer[4096];
    // Reading to the end before waitpid matters: a result larger than the pipe holds would block
    // the child's write for ever.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == NO_PRIVATE_MOUNT) return std::nullopt;
    // The raw wait status is reported: exit code 1 shows as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed with status " + std::to_string(status);
    return result;
}

SyncLog::SyncLog() { g_sync_log = this; }
SyncLog::~SyncLog() { g_sync_log = nullptr; }

}  // namespace test

// Every fsync of the program comes here first (the definition in the program wins over
// the C library's), is logged while a SyncLog lives, and goes on to the kernel.
extern "C" int fsync(int fd) {
    if (test::SyncLog* log = test::g_sync_log) {
        char target[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
        struct stat st {};
        if (n > 0 && ::fstat(fd, &st) == 0) {
            test::SyncLog::Sync sync{std::string(target, static_cast<std::size_t>(n)), S_ISDIR(st.st_mode), {}};
            std::error_code ec;
            if (sync.folder)
                for (const auto& entry : fs::directory_iterator(sync.path, ec)) sync.names.push_back(entry.path().filename());
            std::sort(sync.names.begin(), sync.names.end());
            static std::mutex lock;   // copies flush from several threads
            std::lock_guard guard(lock);
            log->syncs.push_back(std::move(sync));
        }
    }
    // A direct system call, as calling fsync here would come back to this function.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
