#pragma once
// Text is UTF-8 in memory and in new files; files of the older formats hold
// Windows-1252 and are converted when read.
#include <cstddef>
#include <string>
#include <string_view>

bool is_valid_utf8(std::string_view s);
// Windows-1252 bytes as UTF-8; the five unassigned codes become U+FFFD.
std::string cp1252_to_utf8(std::string_view bytes);
// Cuts UTF-8 text to at most max_bytes without splitting a character.
std::string cut_utf8(const std::string& text, std::size_t max_bytes);
