#pragma once
// "Enter/Edit Chords": the modeless window beside the chord sheet that writes the chord
// at the chord cursor with the mouse: a root button, optionally a slash bass, and a
// chord type from three lists. Every click writes the chord at once as one undo step;
// a right press on a root button or a list entry writes it and sounds it until the
// button is released. The window follows the cursor and keeps its place between runs.
#include "gui/controls/CTemplateDialog.h"
#include "core/measures/chord_entry.h"

class CEngineMessageEvent;
class CMeasuresView;
class CMultiColumnListBox;

class CChordEntryDlg : public CTemplateDialog {
public:
    static constexpr int ROOT_IDS[12] = {5118, 5123, 5122, 5126, 5125, 5127, 5129, 5128, 5115, 5114, 5117, 5116};
    static constexpr int SLASH_ID = 5134;
    static constexpr int SHARPS_ID = 5133;
    static constexpr int LEFT_LIST_ID = 5130;
    static constexpr int MIDDLE_LIST_ID = 5131;
    static constexpr int RIGHT_LIST_ID = 5124;
    static constexpr int CLEAR_ID = 5119;
    static constexpr int COMPOSE_ID = 5120;
    static constexpr int STOP_ID = 5135;
    static constexpr int SETTINGS_ID = 5132;
    static constexpr int CURRENT_CHORD_ID = 5121;
    static constexpr std::uint32_t WM_ROOT_RIGHT_DOWN = 1524;
    static constexpr std::uint32_t WM_ROOT_RIGHT_UP = 1525;
    static constexpr std::uint32_t WM_LIST_RIGHT_DOWN = 1526;
    static constexpr std::uint32_t WM_LIST_RIGHT_UP = 1527;

    explicit CChordEntryDlg(CMeasuresView* view);
    ~CChordEntryDlg() override;

    // Builds the window at its kept place and shows it; false when it could not be made.
    bool open();
    // Stores the place, silences a preview and destroys the window.
    void close_window();

    // Shows the chord at the cursor; with `undo` it is written again as an undo step.
    void refresh_from_cursor(bool undo);
    // Writes the chord of the texts at the cursor (with `undo` only: "Edit Chord").
    void apply(bool undo);

    const CHORD_ENTRY_TEXTS& texts() const { return m_texts; }
    bool show_sharps() const { return m_show_sharps; }
    bool preview_playing() const { return m_preview_playing; }
    CMultiColumnListBox* list(int id) const;

protected:
    void on_init() override;
    void place_window() override;
    void on_ok() override;
    void on_cancel() override;
    void on_command(int id) override;

private:
    void on_message(CEngineMessageEvent& event);
    void on_list(wxCommandEvent& event);
    void press_root(int pitch_class);
    void choose_type(CMultiColumnListBox* list, int index);
    void start_preview();
    void stop_preview();
    void label_buttons();
    void update_label();
    void focus_view();
    void settle_chord_edit();
    void store_placement();

    CMeasuresView* m_view;
    CHORD_ENTRY_TEXTS m_texts;
    bool m_show_sharps;
    bool m_preview_playing = false;
    bool m_applying = false;
};
