#pragma once
// The musician's drum fills page: the 25 settings of a drum fill musician (pattern
// repeats, hanging snares, toms and rolls, crashes, roll kinds, crash cymbal weights and
// the drum notes of snare, toms and cymbals). Every change is stored at once and marks
// the song modified.
#include "gui/styleeditor/musician_page.h"

class CEngineMessageEvent;

inline constexpr std::uint32_t WM_DRUM_FILL_SLIDER_CHANGED = 1860;

class CEditMusicianStyleFormDrumFills : public CMusicianPage {
public:
    CEditMusicianStyleFormDrumFills(wxWindow* parent, CSongTreeView* tree);

    void fill_controls();
    void store_controls();

protected:
    void on_initial_update() override;

private:
    void on_message(CEngineMessageEvent& event);
    void changed();
};
