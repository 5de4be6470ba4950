#pragma once
// Making a track a style or a MIDI track and giving it a style patch's sound: the part
// of the Track Type dialog that needs no window. The caller asks the user before a style
// track turns MIDI, since that drops it from every band style.
#include <string>

class CSong;
class CSongTrack;
struct STYLE_PATCH;

struct TRACK_TYPE_OPTIONS {
    bool set_patch = true;      // port, channel, bank and program
    bool set_level = true;
    bool set_velocity = true;
    bool set_pan = true;
    bool set_reverb = true;
    bool set_chorus = true;
    bool set_name = true;       // the patch's suggested track name
    bool strip_leading_v = true;
};

// The patch's suggested name as a track name: with `strip_leading_v` a leading "(V)"
// goes and the blanks at both ends with it.
std::string track_name_from_suggestion(const std::string& suggested, bool strip_leading_v);

// Records the undo item, changes the kind (dropping a track that turns MIDI from the
// band styles, its links and its style patch name), applies the ticked parts of the
// patch and sends the result to the track's output.
void change_track_type(CSong& song, CSongTrack& track, bool to_style, const STYLE_PATCH& patch,
                       const TRACK_TYPE_OPTIONS& options);
