#pragma once
// "Create Chords From Track Data": the range, the chord tracks, how the chord roots are
// found (with the bass track and its note range), the chord note range, the notes a
// chord needs and the two scoring switches, over the working settings.
#include "core/compose/CCreateChordsForm.h"
#include "gui/controls/CTemplateDialog.h"

#include <memory>

class CSong;

inline constexpr int CC_FROM_ID = 5701;
inline constexpr int CC_THRU_ID = 5702;
inline constexpr int CC_ALL_ID = 5703;
inline constexpr int CC_TRACKS_ID = 5704;
inline constexpr int CC_ROOT_LOWEST_ID = 5705;   // the three root method radio buttons in order
inline constexpr int CC_ROOT_GUESS_ID = 5706;
inline constexpr int CC_ROOT_BASS_ID = 5707;
inline constexpr int CC_BASS_LABEL_ID = 5708;
inline constexpr int CC_BASS_TRACK_ID = 5709;
inline constexpr int CC_BASS_RANGE_LABEL_ID = 5710;
inline constexpr int CC_BASS_LOW_ID = 5711;
inline constexpr int CC_BASS_DASH_ID = 5712;
inline constexpr int CC_BASS_HIGH_ID = 5713;
inline constexpr int CC_CHORD_LOW_ID = 5714;
inline constexpr int CC_CHORD_HIGH_ID = 5715;
inline constexpr int CC_NOTES_REQUIRED_ID = 5716;
inline constexpr int CC_SCORE_REPEATED_ID = 5717;
inline constexpr int CC_SCORE_SEVENTHS_ID = 5718;
inline constexpr int CREATE_CHORDS_HELP_ID = 564;

class CCreateChordsDlg : public CTemplateDialog {
public:
    CCreateChordsDlg(wxWindow* parent, CSong& song, CREATE_CHORDS_SETTINGS& settings);

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    void load();
    void store();
    void show_bass_controls();

    CSong& m_song;
    CCreateChordsForm m_form;
};

// True on OK, with the settings edited.
bool run_create_chords_dialog(CSong& song, CREATE_CHORDS_SETTINGS& settings);
