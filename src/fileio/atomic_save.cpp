/*
 * Replaces a file in one step: a writer callback fills a temporary file beside the target, and a
 * rename puts it in place once its contents are flushed and closed. On failure the temporary file
 * is removed and the target keeps its old contents.
 */
#include "fileio/atomic_save.h"

#include "app/message_boxes.h"
#include "fileio/CFile.h"
#include "model/exceptions.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

int save_file_atomically(const std::string& path, const std::function<int(CFile& file)>& write) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The same folder means the same file system, which rename() needs. "songs/a.cmp" gives
    // "songs/.a.cmp.XXXXXX", and mkstemp fills in the X's.
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return set_error_text_f("Unable to save %s.\n%s", path.c_str(),
                                get_file_exception_text(CFile::cause_from_errno(errno)).c_str());
    }
    // The new file keeps the permissions of the one it replaces (mkstemp makes 0600).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    CFile file;
    file.attach(fd, temp);
    // A close that throws is ignored, so that the unlink still runs.
    const auto abandon = [&]() {
        try {
            file.close();
        } catch (...) {
        }
        ::unlink(temp.c_str());
    };
    try {
        // The writer's own code goes back unchanged, with no error text set here.
        if (const int code = write(file)) {
            abandon();
            return code;
        }
        file.flush();
        file.close();
        if (::rename(temp.c_str(), path.c_str()) != 0) throw CFileException(CFile::cause_from_errno(errno), path);
    } catch (const CFileException& e) {
        abandon();
        return set_error_text_f("Unable to save %s.\n%s", path.c_str(), get_file_exception_text(e.m_cause).c_str());
    } catch (...) {
        abandon();
        return set_error_text_f("Unable to save %s.", path.c_str());
    }
    return 0;
}
