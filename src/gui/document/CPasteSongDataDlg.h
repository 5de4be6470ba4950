#pragma once
// "Paste": where and how the song data on the clipboard is pasted. What it offers
// follows what the clipboard holds (CPasteSongDataForm holds the rules); it edits its
// own copy of the caller's record and never changes the song or the clipboard.
#include "gui/controls/CTemplateDialog.h"
#include "core/document/CPasteSongDataForm.h"

#include <memory>
#include <string>

class CCopyBuffer;
class CSong;

inline constexpr int PS_TO_TIME_ID = 5770;
inline constexpr int PS_REPETITIONS_ID = 5787;
inline constexpr int PS_DESTINATION_ID = 5769;
inline constexpr int PS_START_TRACK_ID = 5788;
inline constexpr int PS_PASTE_MODE_ID = 5771;
inline constexpr int PS_TRACK_PROPERTIES_ID = 5786;
inline constexpr int PS_TRACK_EVENTS_ID = 5785;
inline constexpr int PS_TEMPO_ID = 5783;
inline constexpr int PS_TIME_SIGS_ID = 5784;
inline constexpr int PS_KEY_SIGS_ID = 5778;
inline constexpr int PS_BAND_STYLES_ID = 5772;
inline constexpr int PS_LINKED_ID = 5773;
inline constexpr int PS_CHORDS_ID = 5774;
inline constexpr int PS_DRUM_FILLS_ID = 5777;
inline constexpr int PS_PROGRESSION_ID = 5782;
inline constexpr int PS_COMMENTS_ID = 5775;
inline constexpr int PS_PART_NAMES_ID = 5781;
inline constexpr int PASTE_SONG_DATA_HELP_ID = 267;

class CPasteSongDataDlg : public CTemplateDialog {
public:
    // The song to paste into and the clipboard to paste from stay the caller's.
    CPasteSongDataDlg(wxWindow* parent, CSong* song, CCopyBuffer& buffer, bool fixed_repetitions,
                      const std::string& caption);

    // IDCANCEL at once without a song.
    int run();

    CPasteSongDataForm m_form;   // its record is what the dialog edits

    void update_controls();
    // False (with the message in the form) when validating finds a fault.
    bool read_controls(bool validate);

protected:
    void on_init() override;
    void on_ok() override;

private:
    void on_choice_changed();
    void on_band_styles_clicked();

    CSong* m_song;
    std::string m_caption;
};

// The Paste dialog for paste_song_data: 1 after OK with the record written back, 2 after Cancel.
int run_paste_song_data_dialog(CSong& song, CCopyBuffer& buffer, SONG_PASTE_SETTINGS& settings, bool fixed_repetitions,
                               const char* caption);
