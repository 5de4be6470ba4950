#pragma once
// The rules of the Paste dialog on its record: which parts of the clipboard's song
// data may be pasted and are ticked, by paste mode, and the checks of OK. The window
// shows this record and reads its controls back into it.
#include "core/fileio/song_copy_settings.h"

#include <string>
#include <vector>

class CSong;

// The parts of a paste, each a check box of the dialog.
enum PASTE_PART : int {
    PASTE_PART_PROPERTIES,
    PASTE_PART_EVENTS,
    PASTE_PART_TEMPO,
    PASTE_PART_TIME_SIGS,
    PASTE_PART_KEY_SIGS,
    PASTE_PART_BAND_STYLES,
    PASTE_PART_LINKED,
    PASTE_PART_CHORDS,
    PASTE_PART_DRUM_FILLS,
    PASTE_PART_PROGRESSION,
    PASTE_PART_COMMENTS,
    PASTE_PART_PART_NAMES,
    PASTE_PART_LINE_BREAKS,          // no box: always off
    PASTE_PART_MEASURES_PER_LINE,    // no box: always off
    PASTE_PART_CONTROLLER_CONTEXT,   // no box: carried along
    PASTE_PART_COUNT,
};

struct PASTE_DIALOG_ENABLES {
    bool part[PASTE_PART_COUNT] = {};
    bool destination = false;
    bool start_track = false;
    bool repetitions = true;
};

// Repetitions are pasted as 16-bit counts: the dialog offers no more.
inline constexpr int PASTE_REPETITIONS_MAX = 65535;

class CPasteSongDataForm {
public:
    // The clipboard's copy record and song; both stay the caller's.
    CPasteSongDataForm(const SONG_COPY_SETTINGS& copied, CSong& copied_song, bool fixed_repetitions);

    SONG_PASTE_SETTINGS settings{};
    std::string error_text;   // of the last validating read

    static std::vector<std::string> destination_texts();
    static std::vector<std::string> paste_mode_texts();
    // "1. Piano" for each of the song's tracks.
    static std::vector<std::string> start_track_texts(CSong& song);
    static int32_t& field(SONG_PASTE_SETTINGS& s, PASTE_PART part);

    // Before the record is shown: fixed repetitions become 1.
    void before_show();
    // What the clipboard offers for the destination and mode: ticks the parts anew
    // (the user's unticking lasts until the next change of either) and says what may
    // be used.
    PASTE_DIALOG_ENABLES update_enables();
    // "Paste band style changes" clicked: "Paste band styles linked" follows it.
    bool linked_enabled() const { return settings.paste_band_styles != 0; }
    // After the controls were read: the hidden list parts are off; with `validate`,
    // the first fault's message goes to error_text and the result is false.
    bool after_read(bool validate);

private:
    const SONG_COPY_SETTINGS& m_copied;
    CSong& m_copied_song;
    bool m_fixed_repetitions;
};
