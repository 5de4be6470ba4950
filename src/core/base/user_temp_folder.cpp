/*
 * Finds or makes the user's private folder and opens files in it for writing. open_user_temp_file
 * asks user_temp_folder for the folder on each call, so nothing is cached; the runtime folder is
 * tried first, then the temporary one, and safe_private_folder vets each candidate before it is
 * used.
 */
#include "core/base/user_temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool safe_private_folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the path itself, so a link to a directory fails the S_ISDIR test; stat would
    // follow it.
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

std::string user_temp_folder() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::string p = std::string(run) + "/vorbel";
        if (safe_private_folder(p)) return p + "/";
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorbel-" + std::to_string(::getuid());
    if (safe_private_folder(p)) return p + "/";
    return {};
}

std::FILE* open_user_temp_file(const std::string& name, const char* mode) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return nullptr;
    const std::string folder = user_temp_folder();
    if (folder.empty()) return nullptr;
    const bool append = mode && mode[0] == 'a';
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open((folder + name).c_str(), flags, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, append ? "a" : "w");
    // fdopen takes over the descriptor only when it succeeds.
    if (!f) ::close(fd);
    return f;
}
