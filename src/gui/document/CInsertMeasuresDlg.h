#pragma once
// "Insert measures": empty time at a point, as measures of a chosen signature (with a
// new key) or as ticks, into the chosen tracks and the song's measures; the punch and
// loop ranges can follow. It makes the change itself on OK.
#include "gui/controls/CTemplateDialog.h"
#include "core/document/dialog_start_values.h"

inline constexpr int IM_COUNT_MEASURES_ID = 5607;
inline constexpr int IM_COUNT_TICKS_ID = 5623;
inline constexpr int IM_UNIT_ID = 5616;
inline constexpr int IM_AT_ID = 5608;
inline constexpr int IM_BLANK_TRACKS_ID = 5610;
inline constexpr int IM_TRACKS_ID = 5613;
inline constexpr int IM_BLANK_MEASURES_ID = 5609;
inline constexpr int IM_NUMERATOR_ID = 5615;
inline constexpr int IM_DENOMINATOR_ID = 5614;
inline constexpr int IM_KEY_ROOT_ID = 5612;
inline constexpr int IM_KEY_MODE_ID = 5611;
inline constexpr int IM_ADJUST_LOOP_ID = 5605;
inline constexpr int IM_ADJUST_PUNCH_ID = 5606;
inline constexpr int INSERT_MEASURES_HELP_ID = 266;

class CInsertMeasuresDlg : public CTemplateDialog {
public:
    explicit CInsertMeasuresDlg(wxWindow* parent);
    // IDCANCEL at once without a song.
    int run();

    CSong* m_song = nullptr;
    INSERT_MEASURES_START m_values;

protected:
    void on_init() override;
    void on_ok() override;

private:
    void update_controls();
    void read_controls();
};

// True on OK, with the counts the user chose.
bool run_insert_measures_dialog(CSong& song, INSERT_MEASURES_START& values);
