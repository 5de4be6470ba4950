#pragma once
// The transition settings of a musician's transition weights page: which slider and
// which edit shows which field of the musician.
#include "core/styles/style_records.h"

#include <cstdint>
#include <span>

struct TRANS_SLIDER {
    int id;
    const char* label;
    std::uint8_t MUSICIAN_STYLE::*field;
    bool percent;   // the value shown with a percent sign
};
// The sixteen sliders, 0..100 each.
std::span<const TRANS_SLIDER> transition_sliders();

struct TRANS_EDIT {
    int id;
    const char* label;
    std::uint32_t MUSICIAN_STYLE::*field;   // null: the starting interval (a byte)
};
inline constexpr int TRANS_EDIT_MAX_INTERVAL_ID = 5418, TRANS_EDIT_MAX_LENGTH_ID = 5414,
                     TRANS_EDIT_MIN_LENGTH_ID = 5415, TRANS_EDIT_BLANK_SPACE_ID = 5419,
                     TRANS_EDIT_ALIGN_ID = 5403;
inline constexpr int TRANS_CHECK_JOINING_ID = 5404, TRANS_CHECK_SHORTENING_ID = 5405;
// The five edits.
std::span<const TRANS_EDIT> transition_edits();
// An edit's value in the musician, and storing one (the interval keeps its low byte).
std::uint32_t transition_edit_value(const MUSICIAN_STYLE& m, const TRANS_EDIT& e);
void set_transition_edit_value(MUSICIAN_STYLE& m, const TRANS_EDIT& e, std::uint32_t value);
