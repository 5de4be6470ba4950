#pragma once
// The Style Builder page where a band style gets its musicians: the band's musicians on
// the left, the musician style files of a musician folder on the right. Every change is
// made in the song at once; "Finished" places the band style and opens the style editor
// on it.
#include "gui/styleeditor/CWizardStylePage.h"

#include <string>

class CReportListCtrl;
class wxChoice;

namespace add_musicians_ids {
inline constexpr int FINISHED = 6163;
inline constexpr int ADD_MUSICIAN = 6169;
inline constexpr int AVAILABLE_LIST = 6170;
inline constexpr int CHOOSE_MORE = 6174;
inline constexpr int FOLDER_CHOOSER = 6176;
inline constexpr int COMPOSE_SAMPLE = 6179;
inline constexpr int BAND_LIST = 6181;
inline constexpr int REMOVE = 6190;
inline constexpr int STOP = 6196;
inline constexpr int FOLDER_LABEL = 5737;
inline constexpr int AUTO_COMPOSE = 5775;
}  // namespace add_musicians_ids

class CWizardStyle_AddMusiciansToBandStyle : public CWizardStylePage {
public:
    CWizardStyle_AddMusiciansToBandStyle(wxWindow* parent, CWizardStyleChildFrame* frame);

    void on_document_update(int hint) override;
    // Puts the band style at the data's measure, asking about another band style there;
    // false when the user cancelled or the band style has gone (the wizard then closes).
    bool place_band_style_in_song();

    const std::string& current_folder() const { return m_current_folder; }
    CReportListCtrl* band_list() const;
    CReportListCtrl* available_list() const;
    wxChoice* folder_chooser() const;

protected:
    void on_initial_update() override;

private:
    void fill_band_list();
    void fill_available_list();
    void update_buttons();
    // Closes the wizard when the song no longer holds the band style; true then.
    bool close_if_gone();
    void select_remembered_musician();
    void on_folder_chosen();
    void on_choose_more();
    void on_add_musician();
    void on_remove();
    void on_compose_sample();
    void on_finished();
    void on_band_double_click();
    void on_load_drum_style();

    std::string m_current_folder;
    std::string m_root_folder;
    int m_placed_once = 0;
};
