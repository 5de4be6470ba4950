#pragma once
// Text is UTF-8 in memory and in new files; files of the older formats hold
// Windows-1252 and are converted when read.
#include <string>
#include <string_view>

bool is_valid_utf8(std::string_view s);
// Windows-1252 bytes as UTF-8; the five unassigned codes become U+FFFD.
std::string cp1252_to_utf8(std::string_view bytes);
