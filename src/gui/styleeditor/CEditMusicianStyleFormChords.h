#pragma once
// The musician's chords page: its voicing table, how far voicings may drift, the
// weights of eleven scales for wildcard notes, six percentages of wildcard and chord
// behaviour and the spacing of strummed chords. Every change is stored at once; the
// edits and the voicing table list mark the song modified, the sliders do not.
#include "gui/styleeditor/musician_page.h"

class CEngineMessageEvent;

inline constexpr int CHORDS_STRUM_SPACING_ID = 5356;
inline constexpr int CHORDS_RELATIVE_DRIFT_ID = 5383;
inline constexpr int CHORDS_ABSOLUTE_DRIFT_ID = 5382;
inline constexpr int CHORDS_VOICING_TABLE_ID = 5426;
// In the order of the record's scale weights.
inline constexpr int CHORDS_SCALE_WEIGHT_IDS[11] = {5365, 5364, 5369, 5424, 5401, 5391, 5375, 5374, 5384, 5381, 5358};
inline constexpr int CHORDS_LOWEST_TONIC_ID = 5372, CHORDS_CHANGE_SCALE_ID = 5362, CHORDS_RANDOM_JUMP_ID = 5379,
                     CHORDS_POWER_CHORDS_ID = 5357, CHORDS_STRUM_ID = 5355, CHORDS_CHANGE_NOTES_ID = 5393;

class CEditMusicianStyleFormChords : public CMusicianPage {
public:
    CEditMusicianStyleFormChords(wxWindow* parent, CSongTreeView* tree);

    void fill_controls();
    // Every control into the musician; nothing before the set-up ended.
    void store_controls();

protected:
    void on_initial_update() override;

private:
    void on_message(CEngineMessageEvent& event);
};
