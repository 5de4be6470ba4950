#pragma once
// What a click on the popup spin arrows does to an edit's text: one step of a
// number or of a MIDI note name, kept inside the field's range.
#include <string>

inline constexpr int SPIN_MODE_NUMBER = 0;
inline constexpr int SPIN_MODE_NOTE = 2;   // any other mode leaves the edit unchanged

// The configuration of one edit that gets arrows.
struct SPIN_FIELD {
    int id = 0;             // control id of the edit
    int min = -32767;
    int max = 32767;
    int small_step = 1;     // left button
    int large_step = 10;    // right button
    int width = 13;         // of the arrows, in pixels
    int side = 1;           // 1 right of the edit, 0 left of it
    int gap = 2;            // pixels between edit and arrows
    int mode = SPIN_MODE_NUMBER;
};

// The edit's next text after adding `step`, or false when the mode changes nothing.
// Numbers: the text's leading decimal integer (0 when there is none; only the first
// 64 characters count), limited to min..max. Notes: the name read with C5 (60) as
// the fallback, limited to 0..127 and written without a flat sign.
bool spin_step_text(const SPIN_FIELD& field, const std::string& text, int step, std::string& result);
