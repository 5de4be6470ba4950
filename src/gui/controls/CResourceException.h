#pragma once
// Thrown when a window, menu or other user-interface resource cannot be made; the
// callers catch it with their own messages.
#include <stdexcept>
#include <string>

class CResourceException : public std::runtime_error {
public:
    explicit CResourceException(const std::string& what) : std::runtime_error(what) {}
};
