/*
 * Parses the text files of compiler setups and progression styles into lists of named presets, and
 * looks presets up by name. Both readers work alike: a heading line appends a preset with its
 * starting values, and the lines after it change the last preset in the list until the next
 * heading. A setting before the first heading is an error, as are unknown names. The lookups
 * return references into the caller's list, so that list must stay alive and unchanged while a
 * result is in use.
 */
#include "presets.h"


namespace content {

namespace {

struct KIND_NAME {
    const char* name;
    uint8_t code;
};

// Entries are found by name, so their order is free and the codes need not ascend; "fill" with 18
// stands between 2 and 3. The code is what gets stored in the setup.
const KIND_NAME kind_names[] = {
    {"raw", 0},         {"drums", 1},         {"absolute-drums", 2}, {"fill", 18},        {"arp", 3},
    {"arp-split", 4},   {"arp-lower", 5},     {"arp-upper", 6},      {"chord", 7},        {"chord-split", 8},
    {"chord-lower", 9}, {"chord-upper", 10},  {"auto-chord", 11},    {"fixup", 12},       {"absolute", 13},
    {"shifting", 14},   {"wild-pool", 19},    {"wild-chord", 15},    {"wild-penta", 16},  {"wild-major", 17},
    {"arp-up", 20},     {"arp-down", 21},     {"arp-round", 22},     {"arp-random", 23},
};

struct FLAG_NAME {
    const char* name;
    uint8_t bit;
};

// Words allowed after "compile", with the bit that each one turns on.
const FLAG_NAME compile_flag_names[] = {
    {"notes", CSF_COMPILE_NOTES},
    {"pitch-bends", CSF_COMPILE_PITCH_BENDS},
    {"absolute-offsets", CSF_ABSOLUTE_OFFSETS},
    {"absolute-pitch-bends", CSF_ABSOLUTE_PITCH_BENDS},
    {"chromatic-pitch-bends", CSF_CHROMATIC_PITCH_BENDS},
    {"minor-7-for-6", CSF_MINOR_7_FOR_6},
    {"slash-bass", CSF_SLASH_BASS_NOTES},
};

// The upper limit of 9999 fits in 16 bits, so the cast keeps the value.
uint16_t u16(const TEXT_LINE& line) { return static_cast<uint16_t>(line.number_at(1, 0, 9999)); }

// Applies one line to the setup under construction. A repeated number line replaces the earlier
// value, whereas flags add up, since no line of the text clears a bit.
void read_setup_line(const TEXT_LINE& line, COMPILER_SETUP& s) {
    const std::string& key = line.words[0];
    if (key == "kind") {
        const int code = compile_kind_of(line.word(1));
        // Must come before the cast: -1 as uint8_t would be stored as 255.
        if (code < 0) line.fail("unknown compile kind '" + line.word(1) + "'");
        s.compile_kind = static_cast<uint8_t>(code);
    } else if (key == "compile") {
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            bool known = false;
            for (const FLAG_NAME& f : compile_flag_names)
                if (line.words[i] == f.name) {
                    // Or-ing lets one line name several flags, and a later "compile" line adds to
                    // them: "compile notes" followed by "compile slash-bass" leaves both set.
                    s.compile_flags |= f.bit;
                    known = true;
                }
            if (!known) line.fail("unknown compile flag '" + line.words[i] + "'");
        }
    } else if (key == "one-voicing-per-riff") {
        s.voicing_flags |= CSV_ONE_VOICING_PER_RIFF;
    } else if (key == "note-glitch") {
        s.note_glitch_clocks = u16(line);
    } else if (key == "bend-glitch") {
        s.bend_glitch_clocks = u16(line);
    } else if (key == "bend-spike") {
        s.bend_spike_amplitude = u16(line);
    } else if (key == "pitch-holding") {
        s.pitch_holding_clocks = u16(line);
    } else if (key == "pitch-in-motion") {
        // The lower bound is 1, unlike the clock counts read through u16, and it agrees with the
        // starting value that read_compiler_presets sets.
        s.pitch_in_motion_clocks = static_cast<uint16_t>(line.number_at(1, 1, 9999));
    } else if (key == "bend-slope") {
        s.bend_slope_threshold = u16(line);
    } else {
        line.fail("unknown compiler setup line '" + key + "'");
    }
}

// Each "a=b" option of the line sets the byte field named a.
struct BYTE_FIELD {
    const char* group;
    const char* name;
    uint8_t PROGRESSION_SETTINGS::*field;
};

// The group is the first word of the line and the name is the part before "=", so the same option
// name could serve in two groups. Values are limited to 0..100 individually; nothing here requires
// a group to add up to 100.
const BYTE_FIELD progression_fields[] = {
    {"rhythm", "slow", &PROGRESSION_SETTINGS::slow_weight},
    {"rhythm", "medium-slow", &PROGRESSION_SETTINGS::medium_slow_weight},
    {"rhythm", "medium", &PROGRESSION_SETTINGS::medium_weight},
    {"rhythm", "medium-fast", &PROGRESSION_SETTINGS::medium_fast_weight},
    {"rhythm", "fast", &PROGRESSION_SETTINGS::fast_weight},
    {"ending", "tonic", &PROGRESSION_SETTINGS::end_on_tonic_weight},
    {"ending", "fifth", &PROGRESSION_SETTINGS::end_on_fifth_weight},
    {"ending", "other", &PROGRESSION_SETTINGS::end_on_other_weight},
    {"patterns", "mono-diatonic", &PROGRESSION_SETTINGS::mono_diatonic_weight},
    {"patterns", "mono-multi", &PROGRESSION_SETTINGS::mono_multi_weight},
    {"patterns", "diatonic", &PROGRESSION_SETTINGS::diatonic_weight},
    {"patterns", "multi", &PROGRESSION_SETTINGS::multi_weight},
    {"colours", "pop", &PROGRESSION_SETTINGS::pop_weight},
    {"colours", "breezy", &PROGRESSION_SETTINGS::breezy_weight},
    {"colours", "blues", &PROGRESSION_SETTINGS::blues_weight},
    {"colours", "jazz", &PROGRESSION_SETTINGS::jazz_weight},
};

// Handles the lines with a layout of their own first; other keys are taken as a group of weights
// from progression_fields.
void read_progression_line(const TEXT_LINE& line, PROGRESSION_SETTINGS& p) {
    const std::string& key = line.words[0];
    if (key == "start-on-tonic") {
        p.start_on_tonic_pct = static_cast<uint8_t>(line.number_at(1, 0, 100));
    } else if (key == "syncopation") {
        p.syncopated_chords_pct = static_cast<uint8_t>(line.number_at(1, 0, 100));
    } else if (key == "swing") {
        p.swing = static_cast<uint8_t>(line.number_at(1, 0, 1));
    } else if (key == "key-and-time") {
        // "song" follows the song's maps; else "<key> <mode number> <n>/<d>".
        if (line.word(1) == "song") {
            // Returns early, so the key, mode and time signature already in the record stay there
            // unused by this choice.
            p.use_measure_key_and_time_sig = 1;
            return;
        }
        // For example, "key-and-time D 1 6/8" clears the follow-the-song switch and stores key D,
        // mode 1, numerator 6 and denominator 8.
        const int key_pc = parse_pitch_class(line.word(1));
        if (key_pc < 0) line.fail("'" + line.word(1) + "' is no key");
        p.use_measure_key_and_time_sig = 0;
        p.key = static_cast<uint8_t>(key_pc);
        p.mode = static_cast<uint8_t>(line.number_at(2, 0, 6));
        const std::string& meter = line.word(3);
        const std::size_t slash = meter.find('/');
        if (slash == std::string::npos) line.fail("'" + meter + "' is no time signature");
        p.ts_numerator = static_cast<uint8_t>(parse_number(line, meter.substr(0, slash), 1, 19));
        p.ts_denominator = static_cast<uint8_t>(parse_number(line, meter.substr(slash + 1), 2, 32));
    } else {
        // In "rhythm slow=40 fast=60" two options match and set two fields. The flag stays false
        // when the line yields no options at all, so a bare or misspelt key still ends in an error
        // after the loop.
        bool group_known = false;
        for (const OPTION& o : parse_options(line, 1)) {
            bool found = false;
            for (const BYTE_FIELD& f : progression_fields)
                if (key == f.group && o.key == f.name) {
                    p.*f.field = static_cast<uint8_t>(parse_number(line, o.value, 0, 100));
                    found = true;
                }
            if (!found) line.fail("unknown progression setting '" + key + " " + o.key + "'");
            group_known = true;
        }
        if (!group_known) line.fail("unknown progression line '" + key + "'");
    }
}

}  // namespace

// Short names are tried before the texts of g_compile_kind_table, so a short name wins if both
// tables contain the same word.
int compile_kind_of(const std::string& name) {
    for (const KIND_NAME& k : kind_names)
        if (name == k.name) return k.code;
    for (const COMPILE_KIND_ENTRY& e : g_compile_kind_table)
        if (name == e.text) return e.code;
    return -1;
}

std::vector<COMPILER_PRESET> read_compiler_presets(const std::string& path) {
    std::vector<COMPILER_PRESET> out;
    for (const TEXT_LINE& line : read_text_lines(path)) {
        if (line.words[0] == "setup") {
            out.push_back({line.word(1), COMPILER_SETUP{}});
            // A setup that has no "pitch-in-motion" line keeps this 1, the smallest value such a
            // line may give.
            out.back().setup.pitch_in_motion_clocks = 1;
        } else if (out.empty()) {
            line.fail("a compiler setup line before the first 'setup'");
        } else {
            read_setup_line(line, out.back().setup);
        }
    }
    return out;
}

std::vector<PROGRESSION_SETTINGS> read_progression_presets(const std::string& path) {
    std::vector<PROGRESSION_SETTINGS> out;
    for (const TEXT_LINE& line : read_text_lines(path)) {
        if (line.words[0] == "progression") {
            // Every field is named by the file: start from zero, not from the defaults.
            out.push_back(PROGRESSION_SETTINGS{});
            // A style without a "key-and-time" line follows the song, with 4/4 stored beside it.
            out.back().ts_numerator = 4;
            out.back().ts_denominator = 4;
            out.back().use_measure_key_and_time_sig = 1;
            // The name has to be shorter than the array size, which leaves room for the
            // terminating zero.
            if (line.word(1).size() >= PROGRESSION_NAME_SIZE) line.fail("progression name too long");
            set_progression_name(out.back(), line.word(1).c_str());
        } else if (out.empty()) {
            line.fail("a progression line before the first 'progression'");
        } else {
            read_progression_line(line, out.back());
        }
    }
    return out;
}

// Names are compared exactly, case included. The readers do not refuse a repeated name, so the
// first preset of that name is the one found.
const COMPILER_PRESET& find_compiler_preset(const std::vector<COMPILER_PRESET>& presets, const std::string& name,
                                            const TEXT_LINE& line) {
    for (const COMPILER_PRESET& p : presets)
        if (p.name == name) return p;
    line.fail("no compiler setup named '" + name + "'");
}

const PROGRESSION_SETTINGS& find_progression_preset(const std::vector<PROGRESSION_SETTINGS>& presets,
                                                    const std::string& name, const TEXT_LINE& line) {
    for (const PROGRESSION_SETTINGS& p : presets)
        if (name == p.name) return p;
    line.fail("no progression style named '" + name + "'");
}

}  // namespace content
