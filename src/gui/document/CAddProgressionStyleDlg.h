#pragma once
// "Add Progression Style": where a progression style change goes (a measure, or a
// measure.beat.tick text when changes need not start a measure) and the ".prog"
// preset it starts from. The dialog changes nothing in the song; the document's
// command reads the two answers back.
#include "gui/controls/CTemplateDialog.h"

#include <string>

class CSong;

inline constexpr int APS_FOLDER_ID = 5002;
inline constexpr int APS_EXPLORE_ID = 5003;
inline constexpr int APS_PRESET_ID = 5004;
inline constexpr int APS_POSITION_ID = 5005;

class CAddProgressionStyleDlg : public CTemplateDialog {
public:
    CAddProgressionStyleDlg(wxWindow* parent, CSong& song);

    // Handed back on OK.
    std::string m_position_text;
    std::string m_preset_path;   // empty: no preset chosen

    // Kept for the run of the program: the folder the presets are listed from (empty:
    // the progression style folder setting at the next opening) and the last preset.
    static std::string s_preset_folder;
    static std::string s_last_preset;

    // The folder button's work after the user chose a folder.
    void change_folder(const std::string& folder);

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    void fill_presets();
    bool measure_mode() const;

    CSong& m_song;
};

// Runs the dialog on the song; true on OK with the answers.
bool run_add_progression_style_dialog(CSong& song, std::string& position_text, std::string& preset_path);
