#pragma once
// The two keyboard strips as their owners configure them over the shipped artwork: a
// range strip (range mode, octave shift, range label) and a voicing strip (toggle mode
// with root marks, option and play areas, root label with spinner).
#include "controls/CVoicingKeyboard.h"

namespace keyboard_test {

inline VOICING_KEYBOARD_CONFIG range_config() {
    VOICING_KEYBOARD_CONFIG c;
    c.background_id = 178;
    c.keys_rect = RECT{35, 42, 455, 97};
    use_standard_key_bed(c, false);
    c.mode = NRK_MODE_RANGE;
    c.first_key = 24;
    c.octave_shift = KEYBOARD_AREA{true, RECT{315, 21, 364, 34}};
    c.range_label = KEYBOARD_LABEL{true, 135, 9, 9, 11, 175, 22};
    c.notify_message = WM_NOTE_RANGE_KEYBOARD_2;
    return c;
}

inline VOICING_KEYBOARD_CONFIG voicing_config(std::uint8_t* root_value) {
    VOICING_KEYBOARD_CONFIG c;
    c.background_id = 179;
    c.keys_rect = RECT{35, 42, 455, 97};
    use_standard_key_bed(c, true);
    c.mode = NRK_MODE_TOGGLE;
    c.first_key = 36;
    c.option = KEYBOARD_AREA{true, RECT{130, 21, 155, 34}};
    c.option_off_id = 111;
    c.option_on_id = 110;
    c.play = KEYBOARD_AREA{true, RECT{235, 21, 260, 34}};
    c.audition_low = 48;
    c.audition_high = 84;
    c.root_label = KEYBOARD_LABEL{true, 135, 4, 9, 11, 364, 22};
    c.root_value = root_value;
    c.spinner = RECT{402, 14, 415, 42};
    c.notify_message = WM_NOTE_RANGE_KEYBOARD;
    return c;
}

}  // namespace keyboard_test
