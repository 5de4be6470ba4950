/*
 * Wraps one POSIX file descriptor and turns failed calls into CFileException with the path. Only
 * open reports failure by return value and an optional cause. Transfers loop until complete, and
 * using a closed file raises an exception, except in flush and close, which do nothing then.
 */
#include "core/fileio/CFile.h"

#include "core/base/message_boxes.h"
#include "core/model/exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile() {
    // Ignores a close error, because a destructor must not throw; call close() first to learn of
    // one.
    if (m_fd >= 0) ::close(m_fd);
}

int CFile::cause_from_errno(int error) { return file_cause_of_errno(error); }

void CFile::raise(int cause) const { throw CFileException(cause, m_path); }

bool CFile::open(const std::string& path, unsigned flags, int* cause) {
    close();
    int oflags = O_CLOEXEC;
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    // Creating also empties a file that exists.
    if (flags & modeCreate) oflags |= O_CREAT | O_TRUNC;
    const int fd = ::open(path.c_str(), oflags, 0666);
    if (fd < 0) {
        if (cause) *cause = cause_from_errno(errno);
        return false;
    }
    struct stat st {};
    // POSIX lets a directory be opened for reading, so it is refused here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (cause) *cause = CFileException::accessDenied;
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

// Takes over the descriptor, which this object will close.
void CFile::attach(int fd, const std::string& path) {
    close();
    m_fd = fd;
    m_path = path;
}

uint32_t CFile::read(void* buffer, uint32_t count) {
    if (m_fd < 0) raise(CFileException::generic);
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise(cause_from_errno(errno));
        }
        // End of file is the only way to return fewer bytes than asked; short reads continue the
        // loop.
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

void CFile::write(const void* buffer, uint32_t count) {
    if (m_fd < 0) raise(CFileException::generic);
    const auto* in = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise(cause_from_errno(errno));
        }
        // Without this, a write that makes no progress would loop forever.
        if (n == 0) raise(CFileException::diskFull);
        done += static_cast<uint32_t>(n);
    }
}

uint64_t CFile::seek(int64_t offset, SeekFrom from) {
    if (m_fd < 0) raise(CFileException::generic);
    const int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    const off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (at < 0) raise(CFileException::badSeek);
    return static_cast<uint64_t>(at);
}

uint64_t CFile::get_length() const {
    if (m_fd < 0) raise(CFileException::generic);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) raise(cause_from_errno(errno));
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::get_position() const {
    if (m_fd < 0) raise(CFileException::generic);
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0) raise(CFileException::badSeek);
    return static_cast<uint64_t>(at);
}

void CFile::flush() {
    if (m_fd < 0) return;
    // EINVAL and EROFS mean the descriptor does not support syncing, which is no loss of data.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) raise(cause_from_errno(errno));
}

void CFile::close() {
    if (m_fd >= 0) {
        const int fd = m_fd;
        // Cleared before closing, so that even after a throw the descriptor is not closed twice.
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR) raise(cause_from_errno(errno));
    }
}
