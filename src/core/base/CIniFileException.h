#pragma once
// Raised when an ini file cannot be written. The cause numbers are those of
// get_file_exception_text, so callers can show "Unable to save %s.\n%s".
#include <stdexcept>
#include <string>

class CIniFileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        generic = 1,
        file_not_found = 2,
        bad_path = 3,
        too_many_open_files = 4,
        access_denied = 5,
        hardware_io = 10,
        disk_full = 13,
        file_too_large = 15,
    };

    CIniFileException(int cause, std::string file_name)
        : std::runtime_error("Unable to save " + file_name), m_cause(cause), m_file_name(std::move(file_name)) {}

    // Cause number for an errno value.
    static int cause_from_errno(int err);

    int m_cause;
    std::string m_file_name;
};
