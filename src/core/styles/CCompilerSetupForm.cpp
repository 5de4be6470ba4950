/*
 * Moves a compiler setup between a block and plain fields that a window can show. attach copies a
 * setup into m_block and show_block spreads it over the fields; read_controls goes the other way.
 * Edits to the fields reach the block only through read_controls, which is why save_preset and ok
 * call it before they use the block.
 */
#include "core/styles/CCompilerSetupForm.h"

#include <algorithm>

namespace {

// Values are limited before the cast, so 70000 becomes 65535 where the cast alone would give 4464.
uint16_t to_u16(unsigned v) { return static_cast<uint16_t>(std::min(v, 0xFFFFu)); }

void set_bit(uint8_t& bits, uint8_t mask, bool on) {
    bits = static_cast<uint8_t>(on ? (bits | mask) : (bits & ~mask));
}

}  // namespace

void CCompilerSetupForm::attach(const COMPILER_SETUP& setup) {
    m_block = setup;
    show_block();
}

void CCompilerSetupForm::show_block() {
    const COMPILER_SETUP& s = m_block;
    compile_notes = s.compile_flags & CSF_COMPILE_NOTES;
    compile_bends = s.compile_flags & CSF_COMPILE_PITCH_BENDS;
    absolute_offsets = s.compile_flags & CSF_ABSOLUTE_OFFSETS;
    bend_mode = (s.compile_flags & CSF_ABSOLUTE_PITCH_BENDS) ? 1 : 0;
    chromatic_bends = s.compile_flags & CSF_CHROMATIC_PITCH_BENDS;
    minor_7_for_6 = s.compile_flags & CSF_MINOR_7_FOR_6;
    minor_major_6 = s.compile_flags & CSF_MINOR_MAJOR_6;
    slash_bass = s.compile_flags & CSF_SLASH_BASS_NOTES;
    one_voicing = s.voicing_flags & CSV_ONE_VOICING_PER_RIFF;
    kind_row = compile_kind_row_of_code(s.compile_kind);
    note_glitch_clocks = s.note_glitch_clocks;
    bend_glitch_clocks = s.bend_glitch_clocks;
    bend_spike_amplitude = s.bend_spike_amplitude;
    pitch_holding_clocks = s.pitch_holding_clocks;
    pitch_in_motion_clocks = s.pitch_in_motion_clocks;
    bend_slope_threshold = s.bend_slope_threshold;
}

void CCompilerSetupForm::read_controls() {
    COMPILER_SETUP& s = m_block;
    uint8_t flags = 0;
    set_bit(flags, CSF_COMPILE_NOTES, compile_notes);
    set_bit(flags, CSF_COMPILE_PITCH_BENDS, compile_bends);
    set_bit(flags, CSF_ABSOLUTE_OFFSETS, absolute_offsets);
    set_bit(flags, CSF_ABSOLUTE_PITCH_BENDS, bend_mode == 1);
    set_bit(flags, CSF_CHROMATIC_PITCH_BENDS, chromatic_bends);
    set_bit(flags, CSF_MINOR_7_FOR_6, minor_7_for_6);
    set_bit(flags, CSF_MINOR_MAJOR_6, minor_major_6);
    set_bit(flags, CSF_SLASH_BASS_NOTES, slash_bass);
    s.compile_flags = flags;
    // This byte is changed in place because the form shows just one of its bits, whereas
    // compile_flags is built from 0 and replaced whole.
    set_bit(s.voicing_flags, CSV_ONE_VOICING_PER_RIFF, one_voicing);
    s.compile_kind = compile_kind_code_of_row(kind_row);
    s.note_glitch_clocks = to_u16(note_glitch_clocks);
    s.bend_glitch_clocks = to_u16(bend_glitch_clocks);
    s.bend_spike_amplitude = to_u16(bend_spike_amplitude);
    s.pitch_holding_clocks = to_u16(pitch_holding_clocks);
    // The compiler divides the slope threshold by this length, so 0 must not be stored.
    s.pitch_in_motion_clocks = std::max<uint16_t>(1, to_u16(pitch_in_motion_clocks));
    s.bend_slope_threshold = to_u16(bend_slope_threshold);
}

void CCompilerSetupForm::fill_presets(const std::string& folder, const std::string& title) {
    preset_items.assign(1, PRESETS_PLACEHOLDER_TEXT);
    for (std::string& t : list_compiler_presets(folder)) preset_items.push_back(std::move(t));
    preset_selection = 0;
    if (title.empty()) return;
    // The search starts behind the placeholder, which is not a preset; without a match the
    // selection stays at the 0 set above.
    const auto it = std::find(preset_items.begin() + 1, preset_items.end(), title);
    if (it != preset_items.end()) preset_selection = static_cast<int>(it - preset_items.begin());
}

std::string CCompilerSetupForm::proposed_preset_name() const {
    if (preset_selection <= 0 || preset_selection >= static_cast<int>(preset_items.size())) return {};
    return preset_items[static_cast<std::size_t>(preset_selection)];
}

int CCompilerSetupForm::choose_preset(const std::string& folder, int index) {
    if (index <= 0 || index >= static_cast<int>(preset_items.size())) return 0;
    preset_selection = index;
    const int rc = load_compiler_preset(folder, preset_items[static_cast<std::size_t>(index)], m_block);
    // The fields are refreshed only after a successful load; the row chosen above stays selected
    // either way.
    if (rc == 0) show_block();
    return rc;
}

PresetSaveResult CCompilerSetupForm::save_preset(const std::string& folder, const std::string& name) {
    read_controls();
    const PresetSaveResult result = save_compiler_preset(folder, name, m_block);
    if (result == PresetSaveResult::saved) {
        // The saved row is looked up by the file name without its extension, not by the typed
        // text.
        const std::string file = compiler_preset_file_name(name);
        fill_presets(folder, file.substr(0, file.size() - std::char_traits<char>::length(COMPILER_SETUP_EXTENSION)));
    }
    return result;
}

COMPILER_SETUP CCompilerSetupForm::ok() {
    read_controls();
    // The finishing rules change only this copy, so m_block still holds what the controls say if
    // editing goes on.
    COMPILER_SETUP s = m_block;
    finish_compiler_setup_edit(s);
    return s;
}
