/*
 * Maps the controls of a transition page to the musician fields they show, through two constant
 * tables of ids, labels and member pointers. Slider rows lead straight to byte fields. Edit rows
 * lead to 32-bit fields, except one row with a null pointer, so edits are read and stored through
 * the two functions at the end, which must agree on what null means.
 */
#include "core/styleeditor/transition_settings.h"

namespace {

const TRANS_SLIDER SLIDERS[] = {
    {5411, "Transition into chords %:", &MUSICIAN_STYLE::trans_into_chords_pct, true},
    {5413, "Transition into riff %:", &MUSICIAN_STYLE::trans_into_riff_pct, true},
    {5412, "Transition into notes %:", &MUSICIAN_STYLE::trans_into_notes_pct, true},
    {5420, "Use original duration:", &MUSICIAN_STYLE::trans_original_duration, false},
    {5417, "Staccato duration:", &MUSICIAN_STYLE::trans_staccato_duration, false},
    {5416, "Slap it (very short):", &MUSICIAN_STYLE::trans_slap_duration, false},
    {5360, "Cascade %:", &MUSICIAN_STYLE::trans_cascade_pct, true},
    {5361, "Change direction %:", &MUSICIAN_STYLE::trans_change_direction_pct, true},
    {5402, "3rd roll up %:", &MUSICIAN_STYLE::trans_third_roll_up_pct, true},
    {5353, "Approach from below %:", &MUSICIAN_STYLE::trans_approach_below_pct, true},
    {5376, "Hold through trans %:", &MUSICIAN_STYLE::trans_hold_pct, true},
    {5409, "Linear:", &MUSICIAN_STYLE::cadence_linear, false},
    {5406, "Cascade:", &MUSICIAN_STYLE::cadence_cascade, false},
    {5408, "5 of 1:", &MUSICIAN_STYLE::cadence_five_of_one, false},
    {5410, "Tritonic:", &MUSICIAN_STYLE::cadence_tritonic, false},
    {5407, "Chromatic:", &MUSICIAN_STYLE::cadence_chromatic, false},
};

// Null stands in the first row because its field is a byte, and a pointer to a byte member cannot
// be held in the 32-bit member pointer of TRANS_EDIT.
const TRANS_EDIT EDITS[] = {
    {TRANS_EDIT_MAX_INTERVAL_ID, "Maximum starting interval:", nullptr},
    {TRANS_EDIT_MAX_LENGTH_ID, "Maximum transition length:", &MUSICIAN_STYLE::trans_max_length},
    {TRANS_EDIT_MIN_LENGTH_ID, "Minimum transition length:", &MUSICIAN_STYLE::trans_min_length},
    {TRANS_EDIT_BLANK_SPACE_ID, "Blank space required for transition:", &MUSICIAN_STYLE::trans_blank_space},
    {TRANS_EDIT_ALIGN_ID, "Transition right alignment clocks:", &MUSICIAN_STYLE::trans_alignment_clocks},
};

}  // namespace

std::span<const TRANS_SLIDER> transition_sliders() { return SLIDERS; }

std::span<const TRANS_EDIT> transition_edits() { return EDITS; }

std::uint32_t transition_edit_value(const MUSICIAN_STYLE& m, const TRANS_EDIT& e) {
    return e.field ? m.*e.field : m.trans_max_start_interval;
}

void set_transition_edit_value(MUSICIAN_STYLE& m, const TRANS_EDIT& e, std::uint32_t value) {
    // Casting keeps the low eight bits of the interval, so 300 is stored as 44, while the other
    // edits store the full value.
    if (e.field)
        m.*e.field = value;
    else
        m.trans_max_start_interval = static_cast<std::uint8_t>(value);
}
