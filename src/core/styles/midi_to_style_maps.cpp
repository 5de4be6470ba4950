/*
 * Turns "key|value" lines into a sorted map; loading reads the whole file into one string and
 * hands it to the parser.
 */
#include "core/styles/midi_to_style_maps.h"

#include <fstream>
#include <sstream>

MIDI_TO_STYLE_MAP parse_midi_to_style_map(std::string_view text) {
    MIDI_TO_STYLE_MAP map;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // The file is read in binary mode, so a CRLF line still carries its carriage return, which
        // would end up in the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '/') continue;
        // The first bar splits: A|B|C gives key A, value B|C.
        const size_t bar = line.find('|');
        if (bar == std::string_view::npos) continue;
        map[std::string(line.substr(0, bar))] = std::string(line.substr(bar + 1));
    }
    return map;
}

MIDI_TO_STYLE_MAP load_midi_to_style_map(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse_midi_to_style_map(text.str());
}
