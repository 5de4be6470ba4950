#pragma once
// The file object that native files are written to and read from: an open file on
// disk, or (CMemFile) a block of memory. Every failure of the underlying file raises
// CFileException with a cause, so that the save and load operations that own the file
// can report it; the token stream above never catches them itself.
#include <cstdint>
#include <string>

class CFile {
public:
    enum : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,  // create, or truncate an existing file
    };
    enum SeekFrom : int { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a file by path; false with the cause (CFileException numbering) on failure.
    bool open(const std::string& path, unsigned flags, int* cause = nullptr);
    // Takes over an open descriptor (closed by close()).
    void attach(int fd, const std::string& path);

    // Reads up to count bytes; returns how many were read (fewer only at the end).
    virtual uint32_t read(void* buffer, uint32_t count);
    virtual void write(const void* buffer, uint32_t count);
    virtual uint64_t seek(int64_t offset, SeekFrom from);
    virtual uint64_t get_length() const;
    virtual uint64_t get_position() const;
    // Pushes the written bytes to the storage device.
    virtual void flush();
    virtual void close();

    void seek_to_begin() { seek(0, begin); }
    bool is_open() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // The cause of a failed system call, from its errno.
    static int cause_from_errno(int error);

protected:
    [[noreturn]] void raise(int cause) const;
    int m_fd = -1;
    std::string m_path;
};
