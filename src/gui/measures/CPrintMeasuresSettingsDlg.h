/*
 * Declares the dialog and the ids of its controls. A caller points m_settings at the settings and
 * runs the dialog; on_init then prepares and fills the controls, on_command handles the buttons
 * while it is open, and on_ok reads the remaining controls back.
 */
#pragma once
// "Print Measures Settings", shown before every print of a measures view: the measure
// range, the measures per line, what prints in which colour and font, and the extra page
// margins. Colours and fonts change the settings at once; the rest on OK.
#include "gui/controls/CTemplateDialog.h"

class CPrintSettings;

// The template, the tables and on_command find controls by these numbers, so they must differ from
// each other and from the ids of the OK, Cancel and Help buttons.
enum : int {
    PMS_AUTHOR_COLOR_ID = 5920,
    PMS_AUTHOR_FONT_ID = 5921,
    PMS_BAND_STYLE_BK_COLOR_ID = 5922,
    PMS_BAND_STYLE_BORDER_COLOR_ID = 5923,
    PMS_BAND_STYLE_FONT_ID = 5924,
    PMS_BAND_STYLE_COLOR_ID = 5925,
    PMS_CHORD_FONT_ID = 5926,
    PMS_CHORD_COLOR_ID = 5927,
    PMS_COMMENTS_COLOR_ID = 5928,
    PMS_COMMENTS_FONT_ID = 5929,
    PMS_COPYRIGHT_COLOR_ID = 5930,
    PMS_COPYRIGHT_FONT_ID = 5931,
    PMS_DRUM_FILL_COLOR_ID = 5932,
    PMS_BOTTOM_MARGIN_ID = 5933,
    PMS_LEFT_MARGIN_ID = 5934,
    PMS_RIGHT_MARGIN_ID = 5935,
    PMS_TOP_MARGIN_ID = 5936,
    PMS_FIRST_MEASURE_ID = 5937,
    PMS_GET_VIEW_COLORS_ID = 5938,
    PMS_HASH_MARK_COLOR_ID = 5939,
    PMS_HASH_MARK_TYPE_ID = 5940,
    PMS_INSTRUCTIONS_COLOR_ID = 5941,
    PMS_INSTRUCTIONS_FONT_ID = 5942,
    PMS_LAST_MEASURE_ID = 5943,
    PMS_LINE_BREAK_ID = 5944,
    PMS_MEASURE_NUMBER_FONT_ID = 5945,
    PMS_MEASURE_NUMBER_COLOR_ID = 5946,
    PMS_MEASURE_NUMBER_TYPE_ID = 5947,
    PMS_MEASURES_PER_LINE_ID = 5948,
    PMS_HEADER_ON_PAGE_1_ONLY_ID = 5949,
    PMS_PAGE_BK_COLOR_ID = 5950,
    PMS_PAGE_NUMBER_COLOR_ID = 5951,
    PMS_PAGE_NUMBER_FONT_ID = 5952,
    PMS_PART_NAME_BK_COLOR_ID = 5953,
    PMS_PART_NAME_BORDER_COLOR_ID = 5954,
    PMS_PART_NAME_FONT_ID = 5955,
    PMS_PART_NAME_COLOR_ID = 5956,
    PMS_PRINT_AUTHOR_ID = 5957,
    PMS_PRINT_BAND_STYLES_ID = 5958,
    PMS_PRINT_CHORDS_ID = 5959,
    PMS_PRINT_COMMENTS_ID = 5960,
    PMS_PRINT_COPYRIGHT_ID = 5961,
    PMS_PRINT_DRUM_FILLS_ID = 5962,
    PMS_PRINT_HASH_MARKS_ID = 5963,
    PMS_PRINT_INSTRUCTIONS_ID = 5964,
    PMS_PRINT_MEASURE_NUMBER_ID = 5965,
    PMS_PAGE_NUMBER_ON_PAGE_1_ID = 5966,
    PMS_PRINT_PAGE_NUMBERS_ID = 5967,
    PMS_PRINT_PART_NAMES_ID = 5968,
    PMS_PRINT_SUBTITLE_ID = 5969,
    PMS_PRINT_TIME_SIGS_ID = 5970,
    PMS_PRINT_TITLE_ID = 5971,
    PMS_RESET_ID = 5972,
    PMS_BLACK_AND_WHITE_ID = 5973,
    PMS_TIME_SIGS_EVERY_LINE_ID = 5974,
    PMS_STAFF_COLOR_ID = 5975,
    PMS_SUBTITLE_COLOR_ID = 5976,
    PMS_SUBTITLE_FONT_ID = 5977,
    PMS_TIME_SIG_BK_COLOR_ID = 5978,
    PMS_TIME_SIG_FONT_ID = 5979,
    PMS_TIME_SIG_COLOR_ID = 5980,
    PMS_TITLE_COLOR_ID = 5981,
    PMS_TITLE_FONT_ID = 5982,
};

class CPrintMeasuresSettingsDlg : public CTemplateDialog {
public:
    explicit CPrintMeasuresSettingsDlg(wxWindow* parent);

    // Borrowed, not deleted here, and to be set before the dialog is initialised. The colour
    // buttons keep pointers into this object, so it must outlive their use. When null, the methods
    // that show, read or bulk-change the settings do nothing.
    CPrintSettings* m_settings = nullptr;

    void setup_controls();
    void show_settings();
    void read_settings();
    void on_get_view_colors();
    void on_black_and_white();
    // Asks first, like the two methods above, and leaves the measure range as it was.
    void on_reset();

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;
};
