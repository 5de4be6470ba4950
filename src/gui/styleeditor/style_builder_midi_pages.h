#pragma once
// What the Style Builder's MIDI pages share: their control ids, boxes and form frame.
#include "gui/controls/dialog_template.h"

#include <vector>

inline constexpr int SB_RIFF_FIRST_MEASURE_ID = 6185;
inline constexpr int SB_RIFF_THRU_MEASURE_ID = 6197;
inline constexpr int SB_RIFF_GET_LOCATION_ID = 6186;
inline constexpr int SB_RIFF_ACTIVATE_MEASURES_ID = 6168;
inline constexpr int SB_TELL_ME_MORE_ID = 6202;
inline constexpr int SB_TRACK_LIST_ID = 6191;
inline constexpr int SB_SELECT_ALL_ID = 6166;
inline constexpr int SB_SELECT_NONE_ID = 6167;
inline constexpr int SB_REF_ROOT_ID = 6188;
inline constexpr int SB_REF_TYPE_ID = 6189;
inline constexpr int SB_SHOW_MIDI_TO_STYLE_ID = 6192;

inline constexpr const char* SB_NO_SELECTED_MEASURES_TEXT =
    "There are no selected measures. Activate \nthe Measures View, select the range of \nmeasures you want to use, "
    "switch back \nto the Style Builder and try again";
inline constexpr const char* SB_NO_MIDI_EVENTS_TEXT =
    "There were no MIDI events found in the \nmeasures you chose on the tracks you \nselected. Since no MIDI data "
    "was found,\nVORBEL cannot create a style for you.\n\nTry selecting a different range of measures\nor different "
    "tracks and try again.";

// A page's form: the header on top, the items, then "<< Back" and the forward button
// (captioned `next`) at the bottom right.
DIALOG_TEMPLATE midi_page_form(const char* header, std::vector<DIALOG_ITEM> items, const char* next = "Next >>");
