#pragma once
// "Track Type and Style Patch": makes a track a style or a MIDI track and gives it the
// chosen style patch's sound, each part as its box says. The boxes are remembered.
#include "gui/controls/CTemplateDialog.h"

class CSong;
class CSongTrack;

inline constexpr int TRACK_TYPE_HELP_ID = 298;

class CTrackTypeDlg : public CTemplateDialog {
public:
    static constexpr int ID_PATCH_LIST = 6129, ID_TYPE = 6130, ID_SET_PATCH = 6126, ID_SET_LEVEL = 6123,
                         ID_SET_VELOCITY = 6128, ID_SET_PAN = 6125, ID_SET_REVERB = 6127, ID_SET_CHORUS = 6122,
                         ID_SET_NAME = 6124;
    static constexpr int TYPE_MIDI = 0, TYPE_STYLE = 1;

    CTrackTypeDlg(wxWindow* parent, CSong& song, CSongTrack& track);

protected:
    void on_init() override;
    void on_ok() override;

private:
    bool checked(int id) const;
    void store_boxes() const;

    CSong& m_song;
    CSongTrack& m_track;
};

// Runs the dialog on the track; IDOK once the track was changed.
int run_track_type_dialog(wxWindow* parent, CSong& song, CSongTrack& track);
