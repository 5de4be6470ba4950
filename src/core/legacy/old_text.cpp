/*
 * Decodes text fields of the old formats: finds where the string ends, then converts its
 * Windows-1252 bytes to UTF-8.
 */
#include "core/legacy/old_text.h"

#include "core/base/text_encoding.h"

#include <cstring>

std::string old_text_to_utf8(std::string_view bytes) { return cp1252_to_utf8(bytes); }

std::string old_field_text(const uint8_t* field, uint32_t width) {
    // A field without a NUL is used at full width.
    const void* end = std::memchr(field, 0, width);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const uint8_t*>(end) - field) : width;
    return old_text_to_utf8(std::string_view(reinterpret_cast<const char*>(field), length));
}
