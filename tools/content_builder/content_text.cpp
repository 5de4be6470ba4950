/*
 * Cuts content text into lines of words and turns words into numbers, notes and options.
 * read_text_lines runs each line through split_words, and callers then pick words from a TEXT_LINE
 * by index. Bad words and numbers end in TEXT_LINE::fail, which throws with file and line, whereas
 * the two note parsers return -1 and leave the message to the caller.
 */
#include "content_text.h"

#include <cctype>
#include <fstream>

namespace content {

void TEXT_LINE::fail(const std::string& message) const {
    throw TextError(file + ":" + std::to_string(number) + ": " + message);
}

// The message quotes the first word, so the line must hold at least one, as those from
// read_text_lines do.
const std::string& TEXT_LINE::word(std::size_t i) const {
    if (i >= words.size()) fail("'" + words.front() + "' needs more words");
    return words[i];
}

long TEXT_LINE::number_at(std::size_t i, long low, long high) const { return parse_number(*this, word(i), low, high); }

namespace {

// Words end at white space; double quotes anywhere in a word keep spaces and are dropped.
std::vector<std::string> split_words(const TEXT_LINE& line, const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        // Outside quotes a '#' ends the line even in mid-word: F#2 gives just the word F, so a
        // sharp note has to be written "F#2" with its quotes.
        if (text[i] == '#') break;
        std::string word;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '#') {
            if (text[i] == '"') {
                const std::size_t end = text.find('"', i + 1);
                if (end == std::string::npos) line.fail("unclosed quote");
                word += text.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                word += text[i++];
            }
        }
        out.push_back(word);
    }
    return out;
}

}  // namespace

std::vector<TEXT_LINE> read_text_lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw TextError(path + ": cannot open");
    std::vector<TEXT_LINE> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        TEXT_LINE line;
        line.file = path;
        // Blank lines count too, so the number matches the file. It is set before splitting
        // because an unclosed quote already fails through this line.
        line.number = ++number;
        line.words = split_words(line, text);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

long parse_number(const TEXT_LINE& line, const std::string& text, long low, long high) {
    std::size_t used = 0;
    long v = 0;
    try {
        v = std::stol(text, &used);
    } catch (const std::exception&) {
        line.fail("'" + text + "' is no number");
    }
    // stol stops at the first character it cannot use: 12x gives 12 with 2 of 3 characters used,
    // and is refused here.
    if (used != text.size()) line.fail("'" + text + "' is no number");
    if (v < low || v > high)
        line.fail("'" + text + "' is outside " + std::to_string(low) + ".." + std::to_string(high));
    return v;
}

int parse_pitch_class(const std::string& text) {
    static const int naturals[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.empty()) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = naturals[letter - 'A'];
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '#')
            ++pc;
        else if (text[i] == 'b')
            --pc;
        else
            return -1;
    }
    // Adding 12 first lifts a flat below C back into range: Cb is -1 and becomes 11, while B# is
    // 12 and becomes 0.
    return (pc + 12) % 12;
}

int parse_note_name(const std::string& text) {
    // Walks back over the octave, minus sign included, so Bb-1 splits into Bb and -1.
    std::size_t digits = text.size();
    while (digits > 0 && (std::isdigit(static_cast<unsigned char>(text[digits - 1])) || text[digits - 1] == '-'))
        --digits;
    if (digits == 0 || digits == text.size() || parse_pitch_class(text.substr(0, digits)) < 0) return -1;
    // Counted from the natural, so the accidental may cross the octave: "Cb4" is B3.
    static const int naturals[7] = {9, 11, 0, 2, 4, 5, 7};
    int note = naturals[std::toupper(static_cast<unsigned char>(text[0])) - 'A'];
    for (std::size_t i = 1; i < digits; ++i) note += text[i] == '#' ? 1 : -1;
    int octave = 0;
    try {
        std::size_t used = 0;
        octave = std::stoi(text.substr(digits), &used);
        if (used != text.size() - digits) return -1;
    } catch (const std::exception&) {
        return -1;
    }
    // Octave -1 starts at note 0, so F#2 is 5 + 1 + 36 = 42.
    note += (octave + 1) * 12;
    return note >= 0 && note <= 127 ? note : -1;
}

std::vector<OPTION> parse_options(const TEXT_LINE& line, std::size_t first) {
    std::vector<OPTION> out;
    for (std::size_t i = first; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        // Splitting at the first '=' lets a value be empty or hold further ones; repeated keys
        // stay separate entries, in line order.
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0) line.fail("'" + w + "' is no name=value option");
        out.push_back({w.substr(0, eq), w.substr(eq + 1)});
    }
    return out;
}

}  // namespace content
