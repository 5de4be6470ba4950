#pragma once
// Disk faults for tests of the code that saves and copies files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {

// Runs `body` in a child process that sees `folder` as an empty file system of
// `bytes` bytes (a tmpfs in a private mount namespace), so that writes there fail with
// ENOSPC. Returns what `body` returned, or nothing when this machine allows no private
// mount (the caller skips). `body` must not use test assertions: it runs in the child.
std::optional<std::string> on_small_disk(const std::filesystem::path& folder, std::size_t bytes,
                                         const std::function<std::string()>& body);

// While one lives, every fsync of the test program is logged with the path of what was
// synced and, for a folder, the listing of the folder at that moment.
class SyncLog {
public:
    SyncLog();
    ~SyncLog();
    SyncLog(const SyncLog&) = delete;
    SyncLog& operator=(const SyncLog&) = delete;
    struct Sync {
        std::string path;
        bool folder;
        std::vector<std::string> names;   // a folder's entries, sorted
    };
    std::vector<Sync> syncs;
};

}  // namespace test
