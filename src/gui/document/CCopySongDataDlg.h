#pragma once
// "Copy", "Cut" or "Delete": which part of a song a copy, cut or delete of song data
// takes. It edits its own copy of the caller's record (CCopySongDataForm holds the
// rules); the operation itself is the caller's.
#include "core/document/CCopySongDataForm.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int CS_PRESETS_ID = 5209;
inline constexpr int CS_FROM_ID = 5208;
inline constexpr int CS_THRU_ID = 5211;
inline constexpr int CS_ALL_ID = 5210;
inline constexpr int CS_TRACKS_ID = 5212;
inline constexpr int CS_TRACK_PROPERTIES_ID = 5189;
inline constexpr int CS_TRACK_MIX_ID = 5198;
inline constexpr int CS_TRACK_EVENTS_ID = 5203;
inline constexpr int CS_USE_FILTER_ID = 5213;
inline constexpr int CS_EDIT_FILTER_ID = 5207;
inline constexpr int CS_DELETE_HOLE_ID = 5205;
inline constexpr int CS_ADJUST_PUNCH_ID = 5188;
inline constexpr int CS_ADJUST_LOOP_ID = 5187;
inline constexpr int CS_TEMPO_ID = 5201;
inline constexpr int CS_TIME_SIGS_ID = 5202;
inline constexpr int CS_KEY_SIGS_ID = 5195;
inline constexpr int CS_BAND_STYLES_ID = 5190;
inline constexpr int CS_CHORDS_ID = 5191;
inline constexpr int CS_DRUM_FILLS_ID = 5194;
inline constexpr int CS_PROGRESSION_ID = 5200;
inline constexpr int CS_COMMENTS_ID = 5192;
inline constexpr int CS_PART_NAMES_ID = 5199;
inline constexpr int COPY_SONG_DATA_HELP_ID = 263;

class CCopySongDataDlg : public CRangeEditDlg {
public:
    explicit CCopySongDataDlg(wxWindow* parent);

    CCopySongDataForm m_form;   // set its mode and record before run()

    void update_controls() override;
    void read_controls() override;
    void choose_preset(int row);

protected:
    void init_controls() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    void on_check(int id);
};

// The Copy dialog for copy_song_data: 1 after OK with the record written back, 2 after Cancel.
int run_copy_song_data_dialog(CSong& song, SONG_COPY_SETTINGS& settings, int mode);
