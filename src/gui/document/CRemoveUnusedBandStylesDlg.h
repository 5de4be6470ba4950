#pragma once
// "Remove Unused Band Styles": the question a save asks when the song holds band
// styles that none of its band style changes uses. Both answers first store the
// threshold (one for all songs) and the song's own "Don't ask anymore" flag.
#include "gui/controls/CTemplateDialog.h"

class CSong;

inline constexpr int RUB_DONT_ASK_ID = 5256;
inline constexpr int RUB_QUESTION_ID = 5257;
inline constexpr int RUB_THRESHOLD_ID = 5258;

class CRemoveUnusedBandStylesDlg : public CTemplateDialog {
public:
    CRemoveUnusedBandStylesDlg(wxWindow* parent, CSong& song, int unused_count);

    static std::string question_text(int unused_count);

protected:
    void on_init() override;
    void on_ok() override;
    void on_cancel() override;

private:
    void store_settings();

    CSong& m_song;
    int m_unused_count;
};

// The save's question: shows the dialog and, on OK, removes the unused band styles
// with an undo item; the views hear of it when anything changed.
void prompt_remove_unused_band_styles(CSong& song, int unused_count);
