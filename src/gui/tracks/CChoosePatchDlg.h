#pragma once
// "Choose Patch": the bank and patch of one track picked by name from the device on its
// port and channel, heard at once, and the note all its notes are forced to. Cancel puts
// back the bank, patch and fixed note the track had and sends them again. A track without
// a channel gets the first free one of its port when the dialog opens, and keeps it.
#include "core/song/patch_choice.h"

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

class CSong;
class CSongTrack;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

inline constexpr int CHOOSE_PATCH_HELP_ID = 495;

class CChoosePatchDlg : public wxDialog {
public:
    static constexpr int ID_SEARCH = 5110, ID_LIST = 5111, ID_SINGLE_COLUMN = 5112, ID_SORT = 5113,
                         ID_FORCE_NOTE = 6204;

    CChoosePatchDlg(wxWindow* parent, CSong& song, CSongTrack& track);
    // IDOK or IDCANCEL (also at once, after a warning, when no device is installed).
    int run();

    wxTextCtrl* m_search = nullptr;
    wxListCtrl* m_patch_list = nullptr;
    wxCheckBox* m_single_column = nullptr;
    wxCheckBox* m_sort = nullptr;
    wxChoice* m_force_note = nullptr;

private:
    void rebuild_patch_list();
    void select_current_patch();
    void set_single_column(bool on);
    void fit_list_to_columns();
    void on_patch_selected(wxListEvent& event);
    void on_force_note_changed();
    void restore();
    void give_channel();

    CSong& m_song;
    CSongTrack& m_track;
    std::uint16_t m_saved_bank;
    std::uint8_t m_saved_patch;
    std::uint8_t m_saved_fixed_note;
    std::vector<PATCH_CHOICE> m_choices;
    bool m_filling = false;
    int m_list_room = 0;   // the list's client width as laid out, before any fitting
};
