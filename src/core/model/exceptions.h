#pragma once
// The core's exception types. Event lists and the style store raise CMemoryException
// when they cannot get room; file readers and writers raise CFileException. Callers
// that guard file work catch both and report "Unable to save/load %s.\n%s".
#include <new>
#include <stdexcept>
#include <string>

class CMemoryException : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "Out of memory."; }
};

class CFileException : public std::exception {
public:
    // Causes in the numbering the error texts use (get_file_exception_text).
    enum Cause : int {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
        fileTooLarge = 15,
        quotaExceeded = 16,
        readOnlyDisk = 17,
        nameTooLong = 18,
    };

    CFileException(int cause, std::string file_name);

    int m_cause;
    std::string m_file_name;

    // The text of the cause, as the error table words it.
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};
