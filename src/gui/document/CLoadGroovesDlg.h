#pragma once
// Load Grooves (and Load Transitions): grooves or transitions chosen from the folders of
// groove style files under a base folder, auditioned in the song with "Click to Compose
// a Sample", given a swing feel or, for a drummer, one forced drum note, and loaded
// into one musician. Every sample, the load and Cancel first take out what the dialog
// added before, so Cancel leaves the musician as it was.
#include "gui/controls/CTemplateDialog.h"
#include "core/styleeditor/load_grooves_session.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CReportListCtrl;
class CSong;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

inline constexpr int LG_ITEM_LIST_ID = 5627;
inline constexpr int LG_FOLDER_LIST_ID = 5628;
inline constexpr int LG_SAMPLE_ID = 5626;
inline constexpr int LG_STOP_ID = 5637;
inline constexpr int LG_PUNCH_LOOP_ID = 5625;
inline constexpr int LG_MUTE_EXISTING_ID = 5635;
inline constexpr int LG_FEEL_LABEL_ID = 5631;
inline constexpr int LG_FEEL_ID = 5632;
inline constexpr int LG_DRUM_NOTE_LABEL_ID = 5630;
inline constexpr int LG_DRUM_NOTE_ID = 5629;
inline constexpr int LG_PROMPT_ID = 5633;
inline constexpr int LG_PREVIEW_GROUP_ID = 5636;
inline constexpr int LG_MODIFY_GROUP_ID = 5634;

inline constexpr int LOAD_GROOVES_MIN_WIDTH = 638;
inline constexpr int LOAD_GROOVES_MIN_HEIGHT = 300;

class CLoadGroovesDlg : public CTemplateDialog {
public:
    explicit CLoadGroovesDlg(wxWindow* parent);
    ~CLoadGroovesDlg() override;

    void set_caption(const std::string& caption) { m_caption = caption; }
    // With its trailing separator.
    void set_base_folder(const std::string& folder) {
        m_base_folder = folder;
        if (!m_base_folder.empty() && m_base_folder.back() != '/') m_base_folder += '/';
    }

    int m_kind = 0;   // 0 grooves, 1 transitions
    MUSICIAN_STYLE* m_musician = nullptr;
    BAND_STYLE* m_band_style = nullptr;
    CSong* m_song = nullptr;
    // Composes the song; run after the sample's handler returned.
    std::function<void()> m_compose;
    // Runs once, just before the dialog first changes the song (the caller records its
    // undo item there, so that a run that changes nothing marks nothing).
    std::function<void()> m_before_first_change;

    const std::string& folder_path() const { return m_folder_path; }
    CReportListCtrl* folder_list() const;
    CReportListCtrl* item_list() const;
    // Whether the run changed the song: something loaded or a sample composed.
    bool changed_song() const;

protected:
    void on_init() override;
    void on_ok() override;
    void on_cancel() override;
    void on_command(int id) override;
    // Centred, unless a remembered rectangle lies on the desktop.
    void place_window() override;

private:
    bool transitions() const { return m_kind != 0; }
    void before_change();
    bool drum_grooves() const;
    void set_up_buttons();
    void store_rect();
    void fill_folders();
    void on_folder_changed();
    void fill_items();
    void on_items_changed();
    void on_feel_chosen();
    void on_drum_note_chosen();
    void read_options();
    void remove_added();
    void load_selected();
    void prepare_added();
    void compose_sample();
    void load_and_close();
    void record_layout();
    void lay_out();

    std::string m_caption;
    std::string m_base_folder;
    std::string m_folder_path;
    std::unique_ptr<CLoadGroovesSession> m_session;
    std::uint8_t m_drum_note = 0;
    int m_feel = 0;
    bool m_punch_loop_done = false;
    bool m_sample_composed = false;
    bool m_filling = false;
    struct ANCHOR {
        int id;
        wxRect rect;
    };
    std::vector<ANCHOR> m_anchors;
    wxSize m_template_client;
};
