#pragma once
// The song node's page: the realignment settings of the song's style store, the song's
// flag that silences the question about unused band styles on saving, the program-wide
// threshold of that question, and removing the unused band styles at once.
#include "gui/styleeditor/style_pages.h"

class CValueEdit;

inline constexpr int SONG_FORM_REALIGN_MEASURES_ID = 5464;
inline constexpr int SONG_FORM_ALIGN_CHORDS_ID = 5463;
inline constexpr int SONG_FORM_ALIGN_TIME_SIGS_ID = 5465;
inline constexpr int SONG_FORM_REMOVE_NOW_ID = 5466;
inline constexpr int SONG_FORM_THRESHOLD_ID = 5467;
inline constexpr int SONG_FORM_DONT_ASK_ID = 5468;

class CEditSongForm : public CStylePage {
public:
    CEditSongForm(wxWindow* parent, CSongTreeView* tree);

    void load_controls();
    // Every control back into its field at once; nothing before the set-up ended.
    void store_controls();

protected:
    void on_initial_update() override;
};
