/*
 * Carries one errno value through the steps of a save: the first failure is kept, the later
 * writing steps are skipped, and the descriptor is still closed.
 */
#include "base/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t new_file_mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    // umask can be read only by setting it, so the old value goes back at once. A mask of 022
    // gives a new file the mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write may take fewer bytes than asked, so the loop goes on from there.
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

}  // namespace

int write_file_atomically(const std::string& path, std::string_view bytes, bool* not_created) {
    if (not_created) *not_created = false;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());   // O_EXCL: never follows a planted link
    if (fd < 0) {
        if (not_created) *not_created = true;
        return errno;
    }
    // mkstemp makes the file private to its owner, so the wanted mode is set explicitly.
    int err = ::fchmod(fd, new_file_mode(path)) == 0 ? 0 : errno;
    if (!err) err = write_all(fd, bytes);
    // EINVAL means the file does not support syncing, which is no failure here.
    if (!err && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err) ::unlink(temp.c_str());
    return err;
}
