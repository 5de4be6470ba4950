#include "core/base/atomic_file.h"
#include "core/base/side_by_side.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner read and write always: a read-only original must not give a file that the
// program cannot save again.
constexpr mode_t OWNER_READ_WRITE = S_IRUSR | S_IWUSR;

mode_t default_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

mode_t replacement_mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    return default_file_mode();
}

int write_all(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

int copy_all(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t r = ::read(from, buffer, sizeof buffer);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (r == 0) return 0;
        if (const int err = write_all(to, buffer, static_cast<std::size_t>(r))) return err;
    }
}

// Flushes the folder's entries, so that the rename is on disk too. A folder that cannot
// be opened for reading, or a file system that cannot sync one (EINVAL), is left as it is.
int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return err;
}

// A temporary is named "." + the file's name + TEMP_TAG + six random characters.
constexpr const char* TEMP_TAG = ".vorbel-save-";
constexpr std::size_t TEMP_RANDOM = 6;

// The name of a file is `base`'s temporary (any file's, when base is empty).
bool is_temporary_name(const std::string& name, const std::string& base) {
    const std::size_t tag = name.rfind(TEMP_TAG);
    if (name.size() < 2 || name[0] != '.' || tag == std::string::npos || tag < 2) return false;
    if (name.size() != tag + std::strlen(TEMP_TAG) + TEMP_RANDOM) return false;
    return base.empty() || (base.size() == tag - 1 && name.compare(1, tag - 1, base) == 0);
}

// Removes one leftover when it is ours and no save still writes it: a regular file of
// this user that nobody holds locked (a save holds its temporary locked until the end).
void remove_if_abandoned(const std::string& path) {
    struct stat before {};
    if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_uid != ::getuid()) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_ino == before.st_ino &&
        opened.st_dev == before.st_dev)
        ::unlink(path.c_str());
    ::close(fd);
}

void remove_temporaries_in(const std::string& folder, const std::string& base, int depth) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> leftovers, subfolders;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (is_temporary_name(name, base)) {
            leftovers.push_back(folder + "/" + name);
        } else if (depth > 0) {
            struct stat st {};
            const std::string path = folder + "/" + name;
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) subfolders.push_back(path);
        }
    }
    ::closedir(dir);
    for (const std::string& path : leftovers) remove_if_abandoned(path);
    for (const std::string& sub : subfolders) remove_temporaries_in(sub, base, depth - 1);
}

// A replacement under way: the temporary, written and held locked until the rename.
struct Replacement {
    std::string path, folder, temp;
    int fd = -1;
    int lock = -1;
};

// Writes the temporary through `fill`; 0, or the errno of the failing step (the
// temporary is gone then). The data is not yet flushed.
int begin_replacement(Replacement& r, mode_t mode, const std::function<int(int fd)>& fill, bool* not_created) {
    if (not_created) *not_created = false;
    const std::size_t slash = r.path.find_last_of('/');
    r.folder = slash == std::string::npos ? std::string(".") : r.path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? r.path : r.path.substr(slash + 1);
    // What an earlier, interrupted save of this file left behind.
    remove_temporaries_in(slash == std::string::npos ? std::string(".") : r.path.substr(0, slash), base, 0);
    r.temp = (slash == std::string::npos ? std::string() : r.folder) + "." + base + TEMP_TAG + "XXXXXX";
    r.fd = ::mkostemp(r.temp.data(), O_CLOEXEC);   // O_EXCL: never follows a planted link
    if (r.fd < 0) {
        if (not_created) *not_created = true;
        return errno;
    }
    // Held on a second descriptor until the rename, so that the temporary is never
    // taken for a leftover while this save writes it.
    r.lock = ::open(r.temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (r.lock >= 0) ::flock(r.lock, LOCK_EX);
    int err = ::fchmod(r.fd, mode | OWNER_READ_WRITE) == 0 ? 0 : errno;
    if (!err) err = fill(r.fd);
    if (err) {
        ::close(r.fd);
        ::unlink(r.temp.c_str());
        if (r.lock >= 0) ::close(r.lock);
        r.fd = r.lock = -1;
    }
    return err;
}

// Flushes the temporary and renames it over the file; the folder is left to the caller.
int finish_replacement(Replacement& r) {
    int err = ::fsync(r.fd) != 0 && errno != EINVAL ? errno : 0;
    if (::close(r.fd) != 0 && !err) err = errno;
    if (!err && ::rename(r.temp.c_str(), r.path.c_str()) != 0) err = errno;
    if (err) ::unlink(r.temp.c_str());
    if (r.lock >= 0) ::close(r.lock);
    r.fd = r.lock = -1;
    return err;
}

// Copies `from` over r.path, flushed and renamed; the folder is left to the caller.
int copy_into(const std::string& from, Replacement& r) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st {};
    int err = ::fstat(in, &st) == 0 ? 0 : errno;
    if (!err && !S_ISREG(st.st_mode)) err = EINVAL;
    if (!err) err = begin_replacement(r, st.st_mode & 07777, [&](int out) { return copy_all(in, out); }, nullptr);
    ::close(in);
    return err ? err : finish_replacement(r);
}

// The one way a file is replaced: `fill` writes the contents into the temporary.
int replace_file(const std::string& path, mode_t mode, const std::function<int(int fd)>& fill, bool* not_created) {
    Replacement r;
    r.path = path;
    if (const int err = begin_replacement(r, mode, fill, not_created)) return err;
    if (const int err = finish_replacement(r)) return err;
    return sync_folder(r.folder);
}

}  // namespace

int write_file_atomically(const std::string& path, std::string_view bytes, bool* not_created) {
    return replace_file(
        path, replacement_mode(path), [&](int fd) { return write_all(fd, bytes.data(), bytes.size()); },
        not_created);
}

int copy_file_atomically(const std::string& from, const std::string& to) {
    Replacement r;
    r.path = to;
    if (const int err = copy_into(from, r)) return err;
    return sync_folder(r.folder);
}

int copy_files_atomically(const std::vector<std::pair<std::string, std::string>>& copies) {
    // A new data root gets about three hundred files. Each flush waits for its own disk
    // writes (without a journal, or on a virtual disk, one after another), so the copies
    // run side by side and wait together; each folder is flushed once at the end. Every
    // file is still complete or absent after a crash.
    std::vector<std::string> folder_of(copies.size());   // empty where the copy failed
    side_by_side(copies.size(), [&](std::size_t i) {
        Replacement r;
        r.path = copies[i].second;
        if (copy_into(copies[i].first, r) == 0) folder_of[i] = r.folder;
    });
    int copied = 0;
    std::vector<std::string> folders;
    for (const std::string& folder : folder_of) {
        if (folder.empty()) continue;
        ++copied;
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& folder : folders) sync_folder(folder);
    return copied;
}

void remove_interrupted_saves(const std::string& folder, int depth) { remove_temporaries_in(folder, std::string(), depth); }
