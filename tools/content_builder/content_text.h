#pragma once
// Reading the content text files: lines cut into words (double quotes keep spaces),
// numbers, note names and the errors that name the file and line.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

// A fault in a content file, with "file:line: " in front of the message.
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TEXT_LINE {
    std::string file;
    int number = 0;
    std::vector<std::string> words;  // never empty; '#' starts a comment

    [[noreturn]] void fail(const std::string& message) const;
    const std::string& word(std::size_t i) const;  // fails when missing
    long number_at(std::size_t i, long low, long high) const;
};

// The lines of a file that hold words, in order.
std::vector<TEXT_LINE> read_text_lines(const std::string& path);

// Whole number in low..high, or a TextError.
long parse_number(const TEXT_LINE& line, const std::string& text, long low, long high);

// "C4" is 60, "F#2" 42, "Bb1" 34; -1 when the text is no note name.
int parse_note_name(const std::string& text);

// Pitch class of "C", "F#", "Bb" ...; -1 when the text is none.
int parse_pitch_class(const std::string& text);

// "name=value" options after the leading words of a directive.
struct OPTION {
    std::string key, value;
};
std::vector<OPTION> parse_options(const TEXT_LINE& line, std::size_t first);

}  // namespace content
