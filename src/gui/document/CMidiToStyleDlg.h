#pragma once
// "MIDI To Style": the band style to build into, the reference chord the material is
// played in, and per source track the style patch, musician template, compiler setup
// and ranges. A simple view takes one riff length for every track; the advanced view
// edits the parts one by one and auditions the chosen tracks.
#include "gui/controls/CTemplateDialog.h"
#include "core/stylebuilder/midi_to_style.h"
#include "core/song/midi_to_style_split.h"

#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

class CSong;
class CVorbelDoc;
class CReportListCtrl;

inline constexpr int M2S_ADD_RANGE_ID = 5646;
inline constexpr int M2S_ADVANCED_ID = 5650;
inline constexpr int M2S_ALWAYS_ADVANCED_ID = 5651;
inline constexpr int M2S_COMPILER_ID = 5652;
inline constexpr int M2S_COMPILER_LABEL_ID = 5653;
inline constexpr int M2S_COMPOSER_GROUP_ID = 5654;
inline constexpr int M2S_ROCK_FEEL_ID = 5655;
inline constexpr int M2S_DELETE_RANGE_ID = 5657;
inline constexpr int M2S_BAND_STYLE_ID = 5658;
inline constexpr int M2S_EDIT_RANGE_ID = 5659;
inline constexpr int M2S_PLAY_ID = 5660;
inline constexpr int M2S_LISTEN_GROUP_ID = 5661;
inline constexpr int M2S_RANGES_ID = 5662;
inline constexpr int M2S_RANGES_GROUP_ID = 5665;
inline constexpr int M2S_ROOT_ID = 5666;
inline constexpr int M2S_TYPE_ID = 5667;
inline constexpr int M2S_RIFF_LENGTH_ID = 5668;
inline constexpr int M2S_RIFF_LENGTH_LABEL_ID = 5669;
inline constexpr int M2S_SPLIT_RANGE_ID = 5670;
inline constexpr int M2S_STOP_ID = 5677;
inline constexpr int M2S_STYLE_PATCH_ID = 5678;
inline constexpr int M2S_STYLE_PATCH_LABEL_ID = 5679;
inline constexpr int M2S_TEMPLATE_ID = 5680;
inline constexpr int M2S_TEMPLATE_LABEL_ID = 5681;
inline constexpr int M2S_PARTS_ID = 5682;
inline constexpr int MIDI_TO_STYLE_HELP_ID = 569;
inline constexpr int MIDI_TO_STYLE_WELCOME_TIMER = 4213;

inline constexpr const char* M2S_NO_PART_GROUP_TEXT = "Composer Data - Select a track to edit this information";

class CMidiToStyleDlg : public CTemplateDialog {
public:
    explicit CMidiToStyleDlg(wxWindow* parent);
    ~CMidiToStyleDlg() override;
    // IDCANCEL at once without a song or parts.
    int run();

    CVorbelDoc* m_doc = nullptr;   // its views hear of auditions; may be null
    CSong* m_song = nullptr;
    CMidiToStylePartList* m_parts = nullptr;
    const MIDI_TO_STYLE_MAP* m_compiler_map = nullptr;

    // Results after "Create Style".
    int m_band_style_index = -1;
    std::string m_band_style_name;
    int m_rock_feel = 0;

    // State, read by the tests.
    CMidiToStylePart* m_current_part = nullptr;
    int m_current_index = -1;
    int m_view_mode = 1;   // 1 simple, 2 advanced
    bool m_playing = false;
    std::uint32_t m_select_from = 0;
    std::uint32_t m_select_to = 0;

    // What Split offers next; kept for the run of the program.
    static SPLIT_RANGE_CHOICES s_split_choices;

    void set_view_mode(int mode);
    void play();
    void stop();

protected:
    void on_init() override;
    void on_ok() override;
    void on_cancel() override;
    void on_command(int id) override;

private:
    CReportListCtrl* parts_list() const;
    CReportListCtrl* ranges_list() const;
    void fill_parts_list();
    void write_part_row(int row);
    void on_part_selection();
    void enable_composer_data(bool on);
    void show_part(const CMidiToStylePart* part);
    void update_range_buttons();
    void on_combo(int id);
    void on_band_style_choice();
    void add_range();
    void edit_range();
    // The selected rows of the ranges list; a beep when there is none.
    std::vector<long> chosen_ranges() const;
    void delete_ranges();
    void split_ranges();
    void refresh_ranges(bool all_rows);
    void on_welcome_timer();

    std::uint8_t m_saved_solo[256] = {};
    std::uint8_t m_saved_mute[256] = {};
    bool m_first_advanced = true;
    int m_list_to_buttons_offset = 0;
    wxTimer m_welcome_timer;
};

// Runs the dialog on the parts; true on "Create Style" with the target filled in.
bool run_midi_to_style_dialog(CVorbelDoc* doc, CMidiToStylePartList& parts, const MIDI_TO_STYLE_MAP& compiler_map,
                              MIDI_TO_STYLE_TARGET& target);
