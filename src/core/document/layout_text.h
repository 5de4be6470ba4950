#pragma once
// Text helpers shared by the layout files: line splitting, the decimal reading of
// the old runtime, and an atomic write.
#include <string>
#include <string_view>
#include <vector>

namespace layout_text {

// The lines of a text, split at LF with a CR before it dropped; trailing white
// space of each line cut.
std::vector<std::string> split_lines(std::string_view text);

// Leading decimal integer: optional blanks, an optional sign, then digits up to
// the first non-digit; 0 when there are none. Saturates instead of overflowing.
int read_decimal(std::string_view text, bool* had_digits = nullptr);

// True for a line the readers skip: empty, or starting with a blank or ';'.
bool is_comment_line(std::string_view line);


// Reads a whole file; false when it cannot be opened or read.
bool read_whole_file(const std::string& path, std::string& text);

}  // namespace layout_text
