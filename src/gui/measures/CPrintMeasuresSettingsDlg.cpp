/*
 * Builds the print settings dialog from tables that tie a control id to a field of CPrintSettings
 * by pointer to member, so that one loop can create, show or read a whole group of controls. The
 * template function lays out the items, the constructor supplies factories for the custom ones,
 * and on_init prepares the controls and then shows the settings. Colour buttons and the font
 * dialog work straight on the settings object, while numbers, lists, check boxes and margins are
 * copied back by read_settings on OK.
 */
#include "gui/measures/CPrintMeasuresSettingsDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CColorButton.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/measures/CPrintSettings.h"
#include "gui/measures/CPrinterFontSettingsDlg.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int PRINT_MEASURES_HELP_ID = 565;

using S = CPrintSettings;

// A check box and the switch it shows.
struct CHECK_ITEM {
    int id;
    std::int32_t S::*setting;
};
// The box for the page number on page 1 is not in this table because its field has the opposite
// sense: skip_page_number_on_page_1 is 0 when the box is checked. show_settings and read_settings
// treat it on its own.
constexpr CHECK_ITEM CHECKS[] = {
    {PMS_PRINT_CHORDS_ID, &S::print_chords},
    {PMS_PRINT_MEASURE_NUMBER_ID, &S::print_measure_number},
    {PMS_PRINT_COMMENTS_ID, &S::print_comments},
    {PMS_PRINT_BAND_STYLES_ID, &S::print_band_style_changes},
    {PMS_PRINT_PART_NAMES_ID, &S::print_part_names},
    {PMS_PRINT_TIME_SIGS_ID, &S::print_time_sigs},
    {PMS_TIME_SIGS_EVERY_LINE_ID, &S::m_show_time_sigs_on_every_line},
    {PMS_PRINT_HASH_MARKS_ID, &S::print_hash_marks},
    {PMS_PRINT_DRUM_FILLS_ID, &S::print_drum_fill_marks},
    {PMS_PRINT_TITLE_ID, &S::print_title},
    {PMS_PRINT_SUBTITLE_ID, &S::print_subtitle},
    {PMS_PRINT_INSTRUCTIONS_ID, &S::print_instructions},
    {PMS_PRINT_AUTHOR_ID, &S::print_author},
    {PMS_PRINT_COPYRIGHT_ID, &S::print_copyright},
    {PMS_PRINT_PAGE_NUMBERS_ID, &S::print_page_numbers},
    {PMS_LINE_BREAK_ID, &S::line_break_before_part_names},
    {PMS_HEADER_ON_PAGE_1_ONLY_ID, &S::display_header_on_page_1_only},
};

// A colour button and its field: a colour of the settings or the colour of a font.
struct COLOR_ITEM {
    int id;
    // Exactly one of color and font is non-null in each entry. color_field tests color first and
    // otherwise follows font, so an entry with both null would dereference a null member pointer.
    COLORREF S::*color;
    PRINT_FONT S::*font;
};
// The constructor, setup_controls, the repaint loops and on_command walk this table.
// on_get_view_colors and on_black_and_white name their fields one by one instead, so a new colour
// needs its own line there.
constexpr COLOR_ITEM COLORS[] = {
    {PMS_STAFF_COLOR_ID, &S::staff_color, nullptr},
    {PMS_PAGE_BK_COLOR_ID, &S::page_bk_color, nullptr},
    {PMS_CHORD_COLOR_ID, nullptr, &S::chord_font},
    {PMS_MEASURE_NUMBER_COLOR_ID, nullptr, &S::measure_number_font},
    {PMS_COMMENTS_COLOR_ID, nullptr, &S::comments_font},
    {PMS_BAND_STYLE_COLOR_ID, nullptr, &S::band_style_font},
    {PMS_BAND_STYLE_BK_COLOR_ID, &S::band_style_name_bk_color, nullptr},
    {PMS_BAND_STYLE_BORDER_COLOR_ID, &S::band_style_name_border_color, nullptr},
    {PMS_PART_NAME_COLOR_ID, nullptr, &S::part_name_font},
    {PMS_PART_NAME_BK_COLOR_ID, &S::part_name_bk_color, nullptr},
    {PMS_PART_NAME_BORDER_COLOR_ID, &S::part_name_border_color, nullptr},
    {PMS_TIME_SIG_COLOR_ID, nullptr, &S::time_sig_font},
    {PMS_TIME_SIG_BK_COLOR_ID, &S::time_sig_bk_color, nullptr},
    {PMS_HASH_MARK_COLOR_ID, &S::hash_mark_color, nullptr},
    {PMS_DRUM_FILL_COLOR_ID, &S::drum_fill_mark_color, nullptr},
    {PMS_TITLE_COLOR_ID, nullptr, &S::title_font},
    {PMS_SUBTITLE_COLOR_ID, nullptr, &S::subtitle_font},
    {PMS_INSTRUCTIONS_COLOR_ID, nullptr, &S::instructions_font},
    {PMS_AUTHOR_COLOR_ID, nullptr, &S::author_font},
    {PMS_COPYRIGHT_COLOR_ID, nullptr, &S::copyright_font},
    {PMS_PAGE_NUMBER_COLOR_ID, nullptr, &S::page_number_font},
};

struct FONT_ITEM {
    int id;
    PRINT_FONT S::*font;
    const char* title;
};
// Hash marks and drum fills have a colour but no font, so they appear in COLORS and not here.
constexpr FONT_ITEM FONTS[] = {
    {PMS_CHORD_FONT_ID, &S::chord_font, "Chord Font"},
    {PMS_MEASURE_NUMBER_FONT_ID, &S::measure_number_font, "Measure Number Font"},
    {PMS_COMMENTS_FONT_ID, &S::comments_font, "Comments Font"},
    {PMS_BAND_STYLE_FONT_ID, &S::band_style_font, "Band Style Name Font"},
    {PMS_PART_NAME_FONT_ID, &S::part_name_font, "Part Name Font"},
    {PMS_TIME_SIG_FONT_ID, &S::time_sig_font, "Time Signature Font"},
    {PMS_TITLE_FONT_ID, &S::title_font, "Title Font"},
    {PMS_SUBTITLE_FONT_ID, &S::subtitle_font, "Subtitle Font"},
    {PMS_INSTRUCTIONS_FONT_ID, &S::instructions_font, "Instructions Font"},
    {PMS_AUTHOR_FONT_ID, &S::author_font, "Author Font"},
    {PMS_COPYRIGHT_FONT_ID, &S::copyright_font, "Copyright Font"},
    {PMS_PAGE_NUMBER_FONT_ID, &S::page_number_font, "Page Number Font"},
};

struct MARGIN_ITEM {
    int id;
    double S::*margin;
};
constexpr MARGIN_ITEM MARGINS[] = {
    {PMS_LEFT_MARGIN_ID, &S::extra_left_margin},
    {PMS_RIGHT_MARGIN_ID, &S::extra_right_margin},
    {PMS_TOP_MARGIN_ID, &S::extra_top_margin},
    {PMS_BOTTOM_MARGIN_ID, &S::extra_bottom_margin},
};

constexpr int NUMBER_IDS[] = {PMS_FIRST_MEASURE_ID, PMS_LAST_MEASURE_ID, PMS_MEASURES_PER_LINE_ID};

// The position in this list is the value stored in measure_number_display_type, so reordering the
// texts changes the meaning of existing settings. The clamps to 0..2 in show_settings and
// read_settings must follow its length.
const char* const MEASURE_NUMBER_TYPES[] = {"Print on every measure", "Print only on first measure of each line",
                                            "Print only on first measure of each page"};
// Stored by position as well, in hash_mark_type: 0 is 8th note hash marks and 5 shows none. The
// upper bound 5 in show_settings goes with these six texts.
const char* const HASH_MARK_TYPES[] = {"8th note hash marks",   "16th note hash marks",
                                       "Triplet hash marks",    "8th note slash marks",
                                       "Quarter note hash marks", "Do not display any hash marks"};

// One row of the body and header table: a switch, its colour, its font, and what else
// the row holds further right.
constexpr int ROW_TOP = 60, ROW_STEP = 17;
// Each column ends 4 units before the next: the check box runs from 8 to 120, the colour button
// from 124 to 214, the Font button from 218 to 258, and an extra control 104 wide from 262 to 366.
constexpr int COL_CHECK = 8, COL_COLOR = 124, COL_FONT = 218, COL_EXTRA = 262, COL_EXTRA2 = 370;

// Everything from the first table row down is placed from ROW_TOP and ROW_STEP. Adding a row also
// means adjusting the fixed row numbers passed to row_y.
DIALOG_TEMPLATE print_measures_template() {
    DIALOG_TEMPLATE t{"Print Measures Settings", 468, 372, {}, {IDOK, IDCANCEL, HELP_BUTTON_ID}};
    auto& items = t.items;
    items.push_back({ID_STATIC, DLG_STATIC, "Measures to print:", {8, 10}});
    // A DLG_CUSTOM item gets its control from the factory registered for its id in the
    // constructor, so a new custom id here needs one there.
    items.push_back({PMS_FIRST_MEASURE_ID, DLG_CUSTOM, "", {84, 8, 44, 12}});
    items.push_back({ID_STATIC, DLG_STATIC, "  -  ", {130, 10}});
    items.push_back({PMS_LAST_MEASURE_ID, DLG_CUSTOM, "", {146, 8, 44, 12}});
    items.push_back({ID_STATIC, DLG_STATIC, "Measures per line:", {8, 26}});
    items.push_back({PMS_MEASURES_PER_LINE_ID, DLG_CUSTOM, "", {84, 24, 44, 12}});
    items.push_back({PMS_STAFF_COLOR_ID, DLG_CUSTOM, "Staff color", {COL_EXTRA, 6, 90, 14}});
    items.push_back({PMS_PAGE_BK_COLOR_ID, DLG_CUSTOM, "Page background color", {COL_EXTRA, 22, 120, 14}});
    items.push_back({ID_STATIC, DLG_LINE, "", {4, 42, 460, 1}});
    items.push_back({ID_STATIC, DLG_STATIC, "Print", {COL_CHECK, 48}});
    items.push_back({ID_STATIC, DLG_STATIC, "Color", {COL_COLOR, 48}});
    items.push_back({ID_STATIC, DLG_STATIC, "Font", {COL_FONT, 48}});

    struct ROW {
        int check;
        const char* check_text;
        int color;
        const char* color_text;
        // 0 when the row has no font; the loop then leaves the Font button out.
        int font;
    };
    // The order fixes the row numbers used below: measure numbers are row 1, band styles 3, part
    // names 4, time signatures 5 and hash marks 6. Moving a row without changing those numbers
    // would leave its extra controls beside another row.
    const ROW rows[] = {
        {PMS_PRINT_CHORDS_ID, "Print chords", PMS_CHORD_COLOR_ID, "Chord name", PMS_CHORD_FONT_ID},
        {PMS_PRINT_MEASURE_NUMBER_ID, "Print measure number", PMS_MEASURE_NUMBER_COLOR_ID, "Measure number",
         PMS_MEASURE_NUMBER_FONT_ID},
        {PMS_PRINT_COMMENTS_ID, "Print comments / lyrics", PMS_COMMENTS_COLOR_ID, "Comments / lyrics",
         PMS_COMMENTS_FONT_ID},
        {PMS_PRINT_BAND_STYLES_ID, "Print band style changes", PMS_BAND_STYLE_COLOR_ID, "Band style text",
         PMS_BAND_STYLE_FONT_ID},
        {PMS_PRINT_PART_NAMES_ID, "Print part names", PMS_PART_NAME_COLOR_ID, "Part name text",
         PMS_PART_NAME_FONT_ID},
        {PMS_PRINT_TIME_SIGS_ID, "Print time signatures", PMS_TIME_SIG_COLOR_ID, "Time signature text",
         PMS_TIME_SIG_FONT_ID},
        {PMS_PRINT_HASH_MARKS_ID, "Print hash marks", PMS_HASH_MARK_COLOR_ID, "Hash marks", 0},
        {PMS_PRINT_DRUM_FILLS_ID, "Print drum fill marks", PMS_DRUM_FILL_COLOR_ID, "Drum fill mark", 0},
        {PMS_PRINT_TITLE_ID, "Print title", PMS_TITLE_COLOR_ID, "Title", PMS_TITLE_FONT_ID},
        {PMS_PRINT_SUBTITLE_ID, "Print subtitle", PMS_SUBTITLE_COLOR_ID, "Subtitle", PMS_SUBTITLE_FONT_ID},
        {PMS_PRINT_INSTRUCTIONS_ID, "Print instructions", PMS_INSTRUCTIONS_COLOR_ID, "Instructions",
         PMS_INSTRUCTIONS_FONT_ID},
        {PMS_PRINT_AUTHOR_ID, "Print author", PMS_AUTHOR_COLOR_ID, "Author", PMS_AUTHOR_FONT_ID},
        {PMS_PRINT_COPYRIGHT_ID, "Print copyright", PMS_COPYRIGHT_COLOR_ID, "Copyright", PMS_COPYRIGHT_FONT_ID},
        {PMS_PRINT_PAGE_NUMBERS_ID, "Print page numbers", PMS_PAGE_NUMBER_COLOR_ID, "Page number",
         PMS_PAGE_NUMBER_FONT_ID},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const int y = ROW_TOP + i * ROW_STEP;
        items.push_back({rows[i].check, DLG_CHECK_BOX, rows[i].check_text, {COL_CHECK, y + 2, 112, 10}});
        items.push_back({rows[i].color, DLG_CUSTOM, rows[i].color_text, {COL_COLOR, y, 90, 14}});
        if (rows[i].font) items.push_back({rows[i].font, DLG_BUTTON, "Font...", {COL_FONT, y, 40, 14}});
    }
    // Top of a row by its number: row 3 lies at 60 + 3 * 17 = 111. It also serves for places past
    // the table, such as row 14.
    auto row_y = [](int row) { return ROW_TOP + row * ROW_STEP; };
    items.push_back({PMS_MEASURE_NUMBER_TYPE_ID, DLG_CUSTOM, "", {COL_EXTRA, row_y(1), 184, 14}});
    items.push_back({PMS_BAND_STYLE_BK_COLOR_ID, DLG_CUSTOM, "Band style background", {COL_EXTRA, row_y(3), 104, 14}});
    items.push_back({PMS_BAND_STYLE_BORDER_COLOR_ID, DLG_CUSTOM, "Band style border", {COL_EXTRA2, row_y(3), 92, 14}});
    items.push_back({PMS_PART_NAME_BK_COLOR_ID, DLG_CUSTOM, "Part name background", {COL_EXTRA, row_y(4), 104, 14}});
    items.push_back({PMS_PART_NAME_BORDER_COLOR_ID, DLG_CUSTOM, "Part name border", {COL_EXTRA2, row_y(4), 92, 14}});
    items.push_back({PMS_TIME_SIG_BK_COLOR_ID, DLG_CUSTOM, "Time sig background", {COL_EXTRA, row_y(5), 104, 14}});
    items.push_back({PMS_TIME_SIGS_EVERY_LINE_ID, DLG_CHECK_BOX, "Show on every line", {COL_EXTRA2, row_y(5) + 2, 90, 10}});
    items.push_back({PMS_HASH_MARK_TYPE_ID, DLG_CUSTOM, "", {COL_EXTRA, row_y(6), 184, 14}});

    // Row 8 is the title row, at 196. From there down the rows have no extra controls of their
    // own, so the margins and page switches use that space.
    const int m = row_y(8);
    items.push_back({ID_STATIC, DLG_STATIC, "Extra margins (added to printer margins):", {COL_EXTRA, m + 2}});
    const std::pair<int, const char*> margins[] = {{PMS_LEFT_MARGIN_ID, "Left:"},
                                                   {PMS_RIGHT_MARGIN_ID, "Right:"},
                                                   {PMS_TOP_MARGIN_ID, "Top:"},
                                                   {PMS_BOTTOM_MARGIN_ID, "Bottom:"}};
    // Two by two: i % 2 picks the column and i / 2 the line. Bottom, i = 3, comes to x = 262 + 94
    // = 356 and y = 196 + 16 + 16 = 228.
    for (int i = 0; i < 4; ++i) {
        const int x = COL_EXTRA + (i % 2) * 94, y = m + 16 + (i / 2) * 16;
        items.push_back({ID_STATIC, DLG_STATIC, margins[i].second, {x, y + 2}});
        items.push_back({margins[i].first, DLG_EDIT, "", {x + 28, y, 36, 12}});
        items.push_back({ID_STATIC, DLG_STATIC, "inches", {x + 66, y + 2}});
    }
    items.push_back({PMS_LINE_BREAK_ID, DLG_CHECK_BOX, "Start a new line before measures with part names",
                     {COL_EXTRA, m + 52, 186, 10}});
    items.push_back({PMS_HEADER_ON_PAGE_1_ONLY_ID, DLG_CHECK_BOX, "Only print header on first page",
                     {COL_EXTRA, m + 66, 186, 10}});
    items.push_back({PMS_PAGE_NUMBER_ON_PAGE_1_ID, DLG_CHECK_BOX, "Print page number on first page",
                     {COL_EXTRA, m + 80, 186, 10}});

    // The table has 14 rows, numbered 0 to 13, so row 14 is the first free line: 60 + 14 * 17 + 4
    // = 302.
    const int b = row_y(14) + 4;
    items.push_back({ID_STATIC, DLG_LINE, "", {4, b - 2, 460, 1}});
    items.push_back({PMS_GET_VIEW_COLORS_ID, DLG_BUTTON, "Get colors from Measures View", {8, b + 4, 130, 14}});
    items.push_back({PMS_BLACK_AND_WHITE_ID, DLG_BUTTON, "Change colors to black && white", {144, b + 4, 130, 14}});
    items.push_back({PMS_RESET_ID, DLG_BUTTON, "Reset to default", {280, b + 4, 90, 14}});
    items.push_back({IDOK, DLG_DEFAULT_BUTTON, "OK", {0, b + 26, 65, 20}});
    items.push_back({IDCANCEL, DLG_BUTTON, "Cancel", {70, b + 26, 65, 20}});
    items.push_back(help_button(PRINT_MEASURES_HELP_ID, {140, b + 26, 65, 20}));
    // Replaces the height given at the top: 302 + 52 = 354, which leaves 6 units under the bottom
    // buttons.
    t.height = b + 52;
    return t;
}

// Builds the template on the first call and hands out the same object afterwards. Being a local
// static, it is complete for whichever caller comes first.
const DIALOG_TEMPLATE& print_measures_dialog_template() {
    static const DIALOG_TEMPLATE t = print_measures_template();
    return t;
}

// 0.25 becomes 0.250. read_settings turns the text back with strtod, which follows the same C
// locale for the decimal point. Digits past the third are lost on OK: 0.12345 comes back as 0.123.
std::string three_decimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%-.3f", v);
    return text;
}

// Gives the address inside the settings object, not a copy, so that a button can work on the
// colour in place. The address stays valid as long as that object does, also when its fields are
// reloaded.
COLORREF* color_field(S& s, const COLOR_ITEM& c) { return c.color ? &(s.*c.color) : &((s.*c.font).color); }

}  // namespace

// The factories are registered before on_init runs, which already asks for the controls by id as
// the classes made here.
CPrintMeasuresSettingsDlg::CPrintMeasuresSettingsDlg(wxWindow* parent)
    : CTemplateDialog(parent, print_measures_dialog_template()) {
    for (int id : NUMBER_IDS) set_item_factory(id, CValueEdit::item_factory());
    for (const COLOR_ITEM& c : COLORS)
        set_item_factory(c.id, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
            auto* button = new CColorButton;
            button->create_control(p, wxRect(pos, size), item.id);
            button->SetLabel(wxString::FromUTF8(item.text));
            return static_cast<wxWindow*>(button);
        });
    for (int id : {PMS_MEASURE_NUMBER_TYPE_ID, PMS_HASH_MARK_TYPE_ID})
        set_item_factory(id, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
            return static_cast<wxWindow*>(new CColorComboBox(p, item.id, pos, size, wxCB_READONLY));
        });
}

// setup_controls must come first: show_settings sets numbers and selections, which need the ranges
// and list entries in place.
void CPrintMeasuresSettingsDlg::on_init() {
    setup_controls();
    show_settings();
}

// m_settings must be set before this runs: the colour buttons take their pointers here and nowhere
// else, and without settings they get none.
void CPrintMeasuresSettingsDlg::setup_controls() {
    // Kept at 1 or more so that the range from 1 to the maximum is not empty, even for a stored
    // maximum of 0.
    const int max_per_line = std::max(1, int(g_settings_values.measures_view_max_measures_per_line));
    item<CValueEdit>(PMS_MEASURES_PER_LINE_ID)->set_mode(VEM_NUMBER, 1, max_per_line);
    for (int id : {PMS_FIRST_MEASURE_ID, PMS_LAST_MEASURE_ID}) item<CValueEdit>(id)->set_mode(VEM_NUMBER, 1, INT_MAX);
    if (m_settings)
        for (const COLOR_ITEM& c : COLORS) item<CColorButton>(c.id)->m_color = color_field(*m_settings, c);
    item<CColorComboBox>(PMS_MEASURE_NUMBER_TYPE_ID)
        ->fill(std::vector<std::string>(std::begin(MEASURE_NUMBER_TYPES), std::end(MEASURE_NUMBER_TYPES)), -1);
    item<CColorComboBox>(PMS_HASH_MARK_TYPE_ID)
        ->fill(std::vector<std::string>(std::begin(HASH_MARK_TYPES), std::end(HASH_MARK_TYPES)), -1);
}

// Runs at the start and again after a reset. Anything typed but not yet taken over by
// read_settings is overwritten.
void CPrintMeasuresSettingsDlg::show_settings() {
    if (!m_settings) return;
    const S& s = *m_settings;
    // Measures are stored from 0 and shown from 1: a stored range of 0 to 31 appears as 1 to 32.
    item<CValueEdit>(PMS_FIRST_MEASURE_ID)->set_value(s.first_measure + 1);
    item<CValueEdit>(PMS_LAST_MEASURE_ID)->set_value(s.last_measure + 1);
    item<CValueEdit>(PMS_MEASURES_PER_LINE_ID)->set_value(s.measures_per_line);
    for (const CHECK_ITEM& c : CHECKS) item<wxCheckBox>(c.id)->SetValue(s.*c.setting != 0);
    item<wxCheckBox>(PMS_PAGE_NUMBER_ON_PAGE_1_ID)->SetValue(s.skip_page_number_on_page_1 == 0);
    // A type out of range falls on the nearest entry, 9 on the last, instead of asking the list
    // for a position it lacks.
    item<CColorComboBox>(PMS_HASH_MARK_TYPE_ID)->SetSelection(std::clamp(s.hash_mark_type, 0, 5));
    item<CColorComboBox>(PMS_MEASURE_NUMBER_TYPE_ID)->SetSelection(std::clamp(s.measure_number_display_type, 0, 2));
    for (const MARGIN_ITEM& m : MARGINS) item<wxTextCtrl>(m.id)->ChangeValue(three_decimals(s.*m.margin));
    // The buttons hold pointers to the colours, so a changed value needs only a repaint.
    for (const COLOR_ITEM& c : COLORS) item<wxWindow>(c.id)->Refresh();
}

// The reverse of show_settings, except for colours and fonts, which are already in the settings
// object.
void CPrintMeasuresSettingsDlg::read_settings() {
    if (!m_settings) return;
    S& s = *m_settings;
    // What was typed may lie outside the range, so it is clamped before use: 0 as first measure
    // becomes 1 and is stored as 0.
    auto value = [this](int id) {
        CValueEdit* e = item<CValueEdit>(id);
        return e->clamp(e->get_value());
    };
    s.first_measure = value(PMS_FIRST_MEASURE_ID) - 1;
    s.last_measure = value(PMS_LAST_MEASURE_ID) - 1;
    s.measures_per_line = value(PMS_MEASURES_PER_LINE_ID);
    // GetSelection gives wxNOT_FOUND, which is -1, when nothing is selected; that is stored as
    // type 0.
    s.hash_mark_type = std::max(0, item<CColorComboBox>(PMS_HASH_MARK_TYPE_ID)->GetSelection());
    s.measure_number_display_type = std::clamp(item<CColorComboBox>(PMS_MEASURE_NUMBER_TYPE_ID)->GetSelection(), 0, 2);
    for (const CHECK_ITEM& c : CHECKS) s.*c.setting = item<wxCheckBox>(c.id)->GetValue() ? 1 : 0;
    s.skip_page_number_on_page_1 = item<wxCheckBox>(PMS_PAGE_NUMBER_ON_PAGE_1_ID)->GetValue() ? 0 : 1;
    // A text that does not begin with a number reads as 0.
    for (const MARGIN_ITEM& m : MARGINS)
        s.*m.margin = std::strtod(item<wxTextCtrl>(m.id)->GetValue().utf8_string().c_str(), nullptr);
}

void CPrintMeasuresSettingsDlg::on_ok() {
    read_settings();
    end_dialog(IDOK);
}

// Colour buttons are looked up first, then Font buttons, then the three bulk commands; another id
// does nothing here. Check boxes and lists need no case, since their state is read on OK.
void CPrintMeasuresSettingsDlg::on_command(int id) {
    for (const COLOR_ITEM& c : COLORS)
        if (c.id == id) {
            item<CColorButton>(id)->choose_color();
            return;
        }
    for (const FONT_ITEM& f : FONTS)
        if (f.id == id) {
            if (!m_settings) return;
            // The font dialog works directly on the record inside the settings and puts the old
            // one back itself on Cancel, so its result needs no check here.
            CPrinterFontSettingsDlg dlg(this);
            dlg.m_font = &(m_settings->*f.font);
            dlg.m_caption = f.title;
            dlg.run();
            return;
        }
    switch (id) {
    case PMS_GET_VIEW_COLORS_ID: on_get_view_colors(); break;
    case PMS_BLACK_AND_WHITE_ID: on_black_and_white(); break;
    case PMS_RESET_ID: on_reset(); break;
    default: break;
    }
}

void CPrintMeasuresSettingsDlg::on_get_view_colors() {
    if (!m_settings || yes_no_box("Clear all colors and replace with Measures View colors?", IDYES) != IDYES) return;
    S& s = *m_settings;
    const SETTINGS_VALUES& v = g_settings_values;
    s.page_bk_color = v.measures_view_background_color;
    s.staff_color = v.measure_staff_color;
    s.chord_font.color = v.measure_chord_color;
    s.measure_number_font.color = v.measure_number_color;
    s.comments_font.color = v.measure_comment_text_color;
    s.part_name_font.color = v.measure_part_name_text_color;
    s.part_name_bk_color = v.measure_part_name_background_color;
    s.part_name_border_color = v.measure_part_name_outline_color;
    s.band_style_font.color = v.measure_style_name_text_color;
    s.band_style_name_bk_color = v.measure_style_name_background_color;
    s.band_style_name_border_color = v.measure_style_name_outline_color;
    s.time_sig_font.color = v.measure_time_sig_text_color;
    // The same colour as the page, so the background of a time signature does not stand out from
    // it.
    s.time_sig_bk_color = v.measures_view_background_color;
    s.drum_fill_mark_color = v.measure_drum_fill_active_color;
    s.hash_mark_color = v.measure_tick_mark_color;
    for (const COLOR_ITEM& c : COLORS) item<wxWindow>(c.id)->Refresh();
}

// Four backgrounds turn white, five lines and marks black, and twelve fonts black: together the 21
// colours of COLORS. A colour added there has to join one of these lists too.
void CPrintMeasuresSettingsDlg::on_black_and_white() {
    if (!m_settings || yes_no_box("Clear all colors and replace with black and white colors?", IDYES) != IDYES) return;
    S& s = *m_settings;
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF), black = RGB(0, 0, 0);
    for (COLORREF* c : {&s.page_bk_color, &s.part_name_bk_color, &s.band_style_name_bk_color, &s.time_sig_bk_color})
        *c = white;
    for (COLORREF* c : {&s.staff_color, &s.hash_mark_color, &s.part_name_border_color, &s.band_style_name_border_color,
                        &s.drum_fill_mark_color})
        *c = black;
    for (PRINT_FONT* f : {&s.chord_font, &s.measure_number_font, &s.comments_font, &s.part_name_font,
                          &s.band_style_font, &s.time_sig_font, &s.title_font, &s.subtitle_font, &s.instructions_font,
                          &s.author_font, &s.copyright_font, &s.page_number_font})
        f->color = black;
    for (const COLOR_ITEM& c : COLORS) item<wxWindow>(c.id)->Refresh();
}

// Deletes the settings file at the default path and then loads from that path. The file goes as
// soon as the question is answered with yes, not when the dialog is closed with OK.
void CPrintMeasuresSettingsDlg::on_reset() {
    if (!m_settings || yes_no_box("Reset all settings to their default values?", IDYES) != IDYES) return;
    // The measure range belongs to the print at hand, so it is carried across load, which may
    // overwrite it.
    const std::int32_t first = m_settings->first_measure, last = m_settings->last_measure;
    const std::string path = S::default_path();
    std::error_code ignored;
    // With an error_code, remove reports a failure there instead of throwing; a file that does not
    // exist is no error.
    std::filesystem::remove(std::filesystem::u8path(path), ignored);
    // load fills the same object, so the pointers held by the colour buttons stay valid. Pointing
    // m_settings at another object here would leave them on the old one.
    m_settings->load(path);
    m_settings->first_measure = first;
    m_settings->last_measure = last;
    show_settings();
    Refresh();
}

REGISTER_DIALOG_TEMPLATE(print_measures_dialog_template())
