#pragma once
// Text of the old file formats: Windows-1252 strings, NUL-terminated inside fixed fields.
#include <cstdint>
#include <string>
#include <string_view>

// Windows-1252 bytes as UTF-8.
std::string old_text_to_utf8(std::string_view bytes);

// The string of a fixed field of `width` bytes (up to its first NUL), as UTF-8.
std::string old_field_text(const uint8_t* field, uint32_t width);
