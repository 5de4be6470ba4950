#include "core/base/atomic_file.h"
#include "core/base/side_by_side.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <unordered_map>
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

// The leftovers found in one folder, by the name of the file each was saving.
using Leftovers = std::unordered_map<std::string, std::vector<std::string>>;

Leftovers find_temporaries_in(const std::string& folder) {
    Leftovers found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (is_temporary_name(name, std::string()))
            found[name.substr(1, name.rfind(TEMP_TAG) - 1)].push_back(folder + "/" + name);
    }
    ::closedir(dir);
    return found;
}

// A replacement under way: the temporary, written and held locked until the rename.
struct Replacement {
    std::string path, folder, base, temp;   // folder: "." or with its trailing '/'
    int fd = -1;
    int lock = -1;
};

// The folder as opendir takes it.
std::string bare_folder(const Replacement& r) { return r.folder == "." ? r.folder : r.folder.substr(0, r.folder.size() - 1); }

Replacement replacement_of(const std::string& path) {
    Replacement r;
    r.path = path;
    const std::size_t slash = path.find_last_of('/');
    r.folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    r.base = slash == std::string::npos ? path : path.substr(slash + 1);
    return r;
}

// Writes the temporary through `fill`; 0, or the errno of the failing step (the
// temporary is gone then). The data is not yet flushed. The leftovers of earlier,
// interrupted saves of the file are the caller's to remove first.
int begin_replacement(Replacement& r, mode_t mode, const std::function<int(int fd)>& fill, bool* not_created) {
    if (not_created) *not_created = false;
    r.temp = (r.path.find('/') == std::string::npos ? std::string() : r.folder) + "." + r.base + TEMP_TAG + "XXXXXX";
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

// Closes the flushed temporary (flush_error: the flush's errno) and renames it over the
// file; the folder is left to the caller.
int rename_replacement(Replacement& r, int flush_error) {
    int err = flush_error;
    if (::close(r.fd) != 0 && !err) err = errno;
    if (!err && ::rename(r.temp.c_str(), r.path.c_str()) != 0) err = errno;
    if (err) ::unlink(r.temp.c_str());
    if (r.lock >= 0) ::close(r.lock);
    r.fd = r.lock = -1;
    return err;
}

int flush_file(int fd) { return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0; }

// Opens a regular file to copy; its permissions in `mode`.
int open_source(const std::string& from, int& in, mode_t& mode) {
    in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st {};
    int err = ::fstat(in, &st) == 0 ? 0 : errno;
    if (!err && !S_ISREG(st.st_mode)) err = EINVAL;
    if (err) ::close(in);
    mode = st.st_mode & 07777;
    return err;
}

// The one way a single file is replaced: `fill` writes the contents into the temporary.
int replace_file(const std::string& path, mode_t mode, const std::function<int(int fd)>& fill, bool* not_created) {
    Replacement r = replacement_of(path);
    // What an earlier, interrupted save of this file left behind.
    remove_temporaries_in(bare_folder(r), r.base, 0);
    if (const int err = begin_replacement(r, mode, fill, not_created)) return err;
    if (const int err = rename_replacement(r, flush_file(r.fd))) return err;
    return sync_folder(r.folder);
}

// The leftovers of many saves' folders, each folder searched once.
using LeftoversByFolder = std::unordered_map<std::string, Leftovers>;

// Removes what interrupted saves of r's file left behind.
void remove_leftovers_of(LeftoversByFolder& leftovers, const Replacement& r) {
    auto [folder, first] = leftovers.try_emplace(r.folder);
    if (first) folder->second = find_temporaries_in(bare_folder(r));
    const auto found = folder->second.find(r.base);
    if (found == folder->second.end()) return;
    for (const std::string& path : found->second) remove_if_abandoned(path);
    folder->second.erase(found);
}

// Copies `from` over r.path, flushed and renamed; the folder is left to the caller.
int copy_into(const std::string& from, Replacement& r) {
    int in = -1;
    mode_t mode = 0;
    if (const int err = open_source(from, in, mode)) return err;
    int err = begin_replacement(r, mode, [&](int out) { return copy_all(in, out); }, nullptr);
    ::close(in);
    return err ? err : rename_replacement(r, flush_file(r.fd));
}

// Temporaries written and not yet flushed, at most this many: their flushes wait for the
// disk together, and their two descriptors each stay well below the usual limit of 1024.
constexpr std::size_t BATCH_FILES = 256;
// Flushes mostly wait for the disk, so more of them run at once than there are cores.
constexpr std::size_t FLUSH_THREADS = 32;

}  // namespace

struct AtomicFileBatch::State {
    LeftoversByFolder leftovers;
    std::vector<Replacement> pending;   // in the order written
    std::vector<std::string> folders;   // renamed into, to flush, in order
    int error = 0;
    std::string failed_path;
    int renamed = 0;

    void remove_leftovers(const Replacement& r) { remove_leftovers_of(leftovers, r); }

    void fail(int err, const std::string& path) {
        if (error) return;
        error = err;
        failed_path = path;
    }

    int add(Replacement& r, mode_t mode, const std::function<int(int fd)>& fill, bool* not_created) {
        remove_leftovers(r);
        if (const int err = begin_replacement(r, mode, fill, not_created)) return err;
        // The disk starts writing now; the flush later only waits for what is left.
        ::sync_file_range(r.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        pending.push_back(std::move(r));
        if (pending.size() >= BATCH_FILES) flush();
        return 0;
    }

    // Each temporary flushed, then renamed in the order written: of two writes of one
    // file the later one stays.
    void flush() {
        std::vector<int> flushed(pending.size());
        side_by_side(pending.size(), [&](std::size_t i) { flushed[i] = flush_file(pending[i].fd); }, FLUSH_THREADS);
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (const int err = rename_replacement(pending[i], flushed[i])) {
                fail(err, pending[i].path);
            } else {
                ++renamed;
                if (std::find(folders.begin(), folders.end(), pending[i].folder) == folders.end())
                    folders.push_back(pending[i].folder);
            }
        }
        pending.clear();
    }
};

AtomicFileBatch::AtomicFileBatch() : m_state(std::make_unique<State>()) {}

AtomicFileBatch::~AtomicFileBatch() { finish(); }

int AtomicFileBatch::write(const std::string& path, std::string_view bytes, bool* not_created) {
    Replacement r = replacement_of(path);
    return m_state->add(
        r, replacement_mode(path), [&](int fd) { return write_all(fd, bytes.data(), bytes.size()); }, not_created);
}

int AtomicFileBatch::copy(const std::string& from, const std::string& to) {
    int in = -1;
    mode_t mode = 0;
    if (const int err = open_source(from, in, mode)) return err;
    Replacement r = replacement_of(to);
    const int err = m_state->add(r, mode, [&](int out) { return copy_all(in, out); }, nullptr);
    ::close(in);
    return err;
}

int AtomicFileBatch::finish() {
    State& s = *m_state;
    s.flush();
    for (const std::string& folder : s.folders)
        if (const int err = sync_folder(folder)) s.fail(err, folder);
    s.folders.clear();
    return s.error;
}

int AtomicFileBatch::error() const { return m_state->error; }

const std::string& AtomicFileBatch::failed_path() const { return m_state->failed_path; }

bool AtomicFileBatch::is_pending(const std::string& path) const {
    for (const Replacement& r : m_state->pending)
        if (r.path == path) return true;
    return false;
}

int AtomicFileBatch::renamed() const { return m_state->renamed; }

int write_file_atomically(const std::string& path, std::string_view bytes, bool* not_created) {
    return replace_file(
        path, replacement_mode(path), [&](int fd) { return write_all(fd, bytes.data(), bytes.size()); },
        not_created);
}

int copy_file_atomically(const std::string& from, const std::string& to) {
    int in = -1;
    mode_t mode = 0;
    if (const int err = open_source(from, in, mode)) return err;
    const int err = replace_file(to, mode, [&](int out) { return copy_all(in, out); }, nullptr);
    ::close(in);
    return err;
}

int copy_files_atomically(const std::vector<std::pair<std::string, std::string>>& copies) {
    // A new data root gets a few hundred files. Each flush waits for its own disk writes,
    // so the copies run side by side and wait together; each folder is searched for
    // leftovers once and flushed once at the end. Every file is still complete or
    // absent after a crash.
    std::vector<Replacement> replacements;
    LeftoversByFolder leftovers;
    for (const auto& copy : copies) {
        replacements.push_back(replacement_of(copy.second));
        remove_leftovers_of(leftovers, replacements.back());
    }
    std::vector<char> copied(copies.size(), 0);
    side_by_side(copies.size(), [&](std::size_t i) { copied[i] = copy_into(copies[i].first, replacements[i]) == 0; });
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (copied[i] && std::find(folders.begin(), folders.end(), replacements[i].folder) == folders.end())
            folders.push_back(replacements[i].folder);
    for (const std::string& folder : folders) sync_folder(folder);
    return static_cast<int>(std::count(copied.begin(), copied.end(), 1));
}

void remove_interrupted_saves(const std::string& folder, int depth) { remove_temporaries_in(folder, std::string(), depth); }
