/*
 * Moves a harmony musician's voice and scale settings between a settings block and a named section
 * of an ini model held in memory. load and save carry the model from and to the file in the
 * folder, so set_folder has to come before them. read_preset and write_preset work on memory
 * alone; a written preset reaches the disk only with the next save. Both build their per-voice
 * keys with voice_key, so the two sides stay in step.
 */
#include "core/document/CHarmonyPresets.h"

#include <cctype>
#include <cstdint>

CHarmonyPresets g_harmony_presets;

namespace {

const char* const VOICE_KEYS[] = {"cut_duration_pct", "enabled", "interval_weights", "skip_pct",
                                  "time_shift", "transpose", "velocity_offset"};

// Voices count from 0 in memory and from 1 in the file: voice 0 with "transpose" gives
// "voice_1_transpose".
std::string voice_key(int voice, const char* what) {
    return "voice_" + std::to_string(voice + 1) + "_" + what;
}

// Keeps the low eight bits instead of clamping, so 300 in the file reads as 44.
std::uint8_t get_u8(const CIniFile& ini, std::string_view section, const std::string& key, int def) {
    return static_cast<std::uint8_t>(ini.get_int(section, key, def));
}

// The step through the unsigned byte lets both spellings of a negative value work: -3 and 253 each
// read as -3.
std::int8_t get_s8(const CIniFile& ini, std::string_view section, const std::string& key) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(ini.get_int(section, key, 0)));
}

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char are needed because tolower is undefined for negative values other
    // than EOF, which a signed char gives for bytes above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void CHarmonyPresets::set_folder(const std::string& folder) { m_folder = folder; }

std::string CHarmonyPresets::path() const {
    std::string p = m_folder;
    // An empty folder gets no slash, so the path stays relative instead of starting at the root.
    if (!p.empty() && p.back() != '/') p += '/';
    return p + FILE_NAME;
}

void CHarmonyPresets::load() { read(path()); }

void CHarmonyPresets::save() { write(path()); }

std::vector<std::string> CHarmonyPresets::combo_items() {
    list_sections();
    std::vector<std::string> items;
    items.reserve(m_sections.size() + 1);
    items.emplace_back(COMBO_PROMPT);
    for (const std::string& s : m_sections) items.push_back(s);
    return items;
}

std::vector<std::string> CHarmonyPresets::key_names() {
    std::vector<std::string> keys = {"chord_scale_weight",      "fit_to_key_sig_pct", "high_note",
                                     "interval_types",          "low_note",           "major_scale_weight",
                                     "pentatonic_scale_weight", "scale_change_on_note_pct"};
    // Eight keys above and seven for each voice: the 43 of KEY_COUNT corresponds to five voices.
    // Both lists are alphabetical, so the result is in sorted order as well.
    for (int v = 0; v < HARMONY_VOICES; ++v)
        for (const char* k : VOICE_KEYS) keys.push_back(voice_key(v, k));
    return keys;
}

void CHarmonyPresets::read_preset(std::string_view name, HARMONY_COMPOSER_SETTINGS& b) const {
    b.chord_notes_weight = get_u8(*this, name, "chord_scale_weight", 0);
    b.fit_to_key_sig_pct = get_u8(*this, name, "fit_to_key_sig_pct", 0);
    // With high_note and low_note missing, the defaults 127 and 0 leave the full MIDI note range
    // open.
    b.high_note = get_u8(*this, name, "high_note", 127);
    get_byte_list(name, "interval_types", b.row_intervals, HARMONY_ROWS, 0);
    b.low_note = get_u8(*this, name, "low_note", 0);
    b.major_scale_weight = get_u8(*this, name, "major_scale_weight", 20);
    b.pentatonic_weight = get_u8(*this, name, "pentatonic_scale_weight", 0);
    b.scale_change_pct = get_u8(*this, name, "scale_change_on_note_pct", 0);
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        b.cut_duration_pct[v] = get_u8(*this, name, voice_key(v, "cut_duration_pct"), 0);
        b.voice_on[v] = get_u8(*this, name, voice_key(v, "enabled"), 0);
        get_byte_list(name, voice_key(v, "interval_weights"), b.row_weights[v], HARMONY_ROWS, 0);
        b.skip_pct[v] = get_u8(*this, name, voice_key(v, "skip_pct"), 0);
        // Wraps at sixteen bits as get_s8 does at eight: 65535 and -1 both read as -1.
        b.time_shift[v] =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(get_int(name, voice_key(v, "time_shift"), 0)));
        b.transpose[v] = get_s8(*this, name, voice_key(v, "transpose"));
        b.velocity_offset[v] = get_s8(*this, name, voice_key(v, "velocity_offset"));
    }
}

void CHarmonyPresets::write_preset(std::string_view preset, const HARMONY_COMPOSER_SETTINGS& b) {
    // Keys added to an existing preset take the section's first spelling, so one
    // preset never splits into two headers that differ only in case.
    std::string name(preset);
    // The first match decides; without one, the given spelling is used. With "Jazz" in memory,
    // storing "jazz" writes to "Jazz".
    for (const auto& e : m_entries)
        if (equal_nocase(e->section, preset)) {
            name = e->section;
            break;
        }
    // A key added here needs its counterpart in read_preset and key_names, and KEY_COUNT has to
    // grow with it.
    set_int(name, "chord_scale_weight", b.chord_notes_weight);
    set_int(name, "fit_to_key_sig_pct", b.fit_to_key_sig_pct);
    set_int(name, "high_note", b.high_note);
    set_byte_list(name, "interval_types", b.row_intervals, HARMONY_ROWS);
    set_int(name, "low_note", b.low_note);
    set_int(name, "major_scale_weight", b.major_scale_weight);
    set_int(name, "pentatonic_scale_weight", b.pentatonic_weight);
    set_int(name, "scale_change_on_note_pct", b.scale_change_pct);
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        set_int(name, voice_key(v, "cut_duration_pct"), b.cut_duration_pct[v]);
        set_int(name, voice_key(v, "enabled"), b.voice_on[v]);
        set_byte_list(name, voice_key(v, "interval_weights"), b.row_weights[v], HARMONY_ROWS);
        set_int(name, voice_key(v, "skip_pct"), b.skip_pct[v]);
        set_int(name, voice_key(v, "time_shift"), b.time_shift[v]);
        set_int(name, voice_key(v, "transpose"), b.transpose[v]);
        set_int(name, voice_key(v, "velocity_offset"), b.velocity_offset[v]);
    }
}
