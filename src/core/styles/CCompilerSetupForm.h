#pragma once
// The state of the "Compiler Setup" editor's controls and the rules that move a setup
// block into them and back. The window shows this state; the rules live here so they
// run without a display.
#include "core/styles/compiler_setup.h"

#include <string>
#include <vector>

class CCompilerSetupForm {
public:
    // "Notes" group
    bool compile_notes = false;        // "Compile notes:"
    int kind_row = -1;                 // compile-kind combo row; -1 no selection
    bool absolute_offsets = false;
    bool minor_7_for_6 = false;
    bool minor_major_6 = false;
    bool slash_bass = false;
    bool one_voicing = false;
    unsigned note_glitch_clocks = 0;
    // "Pitch Bends" group
    bool compile_bends = false;        // "Compile pitch bends:"
    int bend_mode = 0;                 // 0 "Relative pitch bends", 1 "Absolute pitch bends"
    bool chromatic_bends = false;
    unsigned bend_spike_amplitude = 0;
    unsigned bend_glitch_clocks = 0;
    unsigned pitch_holding_clocks = 0;
    unsigned pitch_in_motion_clocks = 0;
    unsigned bend_slope_threshold = 0;

    // The presets combo: "--- Presets ---" then the preset titles; index 0 selected.
    std::vector<std::string> preset_items;
    int preset_selection = 0;

    // Controls of each group other than its check box are usable only while it is on;
    // a value in a disabled control is still stored.
    bool notes_group_enabled() const { return compile_notes; }
    bool bends_group_enabled() const { return compile_bends; }

    // Takes a copy of the block to edit and shows it.
    void attach(const COMPILER_SETUP& setup);
    // The block being edited.
    const COMPILER_SETUP& block() const { return m_block; }
    // Shows the block in the controls; a compile kind no row has leaves the combo
    // without selection.
    void show_block();
    // Reads the controls into the block: all eight compile_flags bits, bit 0 of
    // voicing_flags (the other bits kept), the row's code (clamped to the table),
    // values cut to 16 bits, and a slope length of 0 stored as 1.
    void read_controls();
    // OK: reads the controls and returns the block with the finishing rules of
    // finish_compiler_setup_edit applied, for the caller to copy back.
    COMPILER_SETUP ok();

    // Refills the presets combo from the folder and selects `title` (the first item
    // when it is not there).
    void fill_presets(const std::string& folder, const std::string& title = {});
    // The name "Save" proposes: the selected preset's title, empty for the first item.
    std::string proposed_preset_name() const;
    // Choosing a preset item loads that file into the block and the controls; a failure
    // is reported and block and controls stay as they were. Returns 0 or 1; choosing the first item does nothing.
    int choose_preset(const std::string& folder, int index);
    // "Save" after the name was entered: reads the controls, saves the preset (asking
    // before an overwrite) and reselects it in the refilled combo.
    PresetSaveResult save_preset(const std::string& folder, const std::string& name);

private:
    COMPILER_SETUP m_block{};
};
