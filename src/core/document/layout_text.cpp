/*
 * Reads layout files into memory and breaks them into lines and numbers. The readers take a file's
 * whole text, split it and skip the comment lines; because splitting trims line ends, a line of
 * blanks alone arrives empty and counts as a comment.
 */
#include "core/document/layout_text.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace layout_text {

namespace {
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // A final LF adds no empty last line: "a\n" gives one line, "a\n\nb" gives three.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        while (!line.empty() && is_space(line.back())) line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    return lines;
}

int read_decimal(std::string_view text, bool* had_digits) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Digits past INT_MAX are read but no longer added, so value cannot overflow; 2147483648
        // still gets in, which negated is exactly INT_MIN.
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    }
    if (had_digits) *had_digits = digits;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A leading tab does not make a comment, only a space or ';' does.
bool is_comment_line(std::string_view line) { return line.empty() || line[0] == ' ' || line[0] == ';'; }

bool read_whole_file(const std::string& path, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file still succeeds, since inserting no characters marks buffer as failed, not in.
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

}  // namespace layout_text
