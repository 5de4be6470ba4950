/*
 * Edits a set of HUMANIZE_OPTIONS on top of the shared range dialog. The range lives twice, in
 * m_options.head and in the base class's m_range: it's copied to m_range before showing and back
 * after reading. Five number fields pass through one table in both directions, and the percent
 * slider is handled separately. Since apply() passes m_options on, read_controls() has to run
 * before it for the user's entries to count.
 */
#include "gui/document/CHumanizeDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/range_edit_items.h"

#include <climits>

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {HU_FROM_ID, HU_THRU_ID, HU_ALL_ID, HU_TRACKS_ID};

// The escaped bytes are the UTF-8 form of the plus-minus sign.
const DIALOG_TEMPLATE HUMANIZE_TEMPLATE = {
    "Humanize", 262, 150,
    range_dialog_items(RANGE_IDS, 6,
                       {
                           {ID_STATIC, DLG_STATIC, "Drift range is from:", {7, 46}},
                           {HU_DRIFT_MIN_ID, DLG_CUSTOM, "", {92, 44, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "to:", {148, 46}},
                           {HU_DRIFT_MAX_ID, DLG_CUSTOM, "", {162, 44, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "clocks", {218, 46}},
                           {ID_STATIC, DLG_STATIC, "Drift rate is 1 clock of drift per:", {7, 63}},
                           {HU_DRIFT_RATE_ID, DLG_CUSTOM, "", {130, 61, 60, 12}},
                           {ID_STATIC, DLG_STATIC, "clocks of playback", {194, 63}},
                           {ID_STATIC, DLG_STATIC, "Drift direction change %:", {7, 80}},
                           {HU_DIRECTION_ID, DLG_CUSTOM, "", {110, 78, 145, 12}},
                           {ID_STATIC, DLG_STATIC, "Time variance:", {7, 97}},
                           {ID_STATIC, DLG_STATIC, "\xC2\xB1", {80, 97}},
                           {HU_TIME_VARIANCE_ID, DLG_CUSTOM, "", {88, 95, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Velocity variance:", {7, 113}},
                           {ID_STATIC, DLG_STATIC, "\xC2\xB1", {80, 113}},
                           {HU_VELOCITY_VARIANCE_ID, DLG_CUSTOM, "", {88, 111, 50, 12}},
                       },
                       128, HUMANIZE_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Pairs an edit with its option through a pointer to member. A new number option needs a row here
// as well as a template item and its limits in init_controls().
struct NUMBER {
    int id;
    std::int32_t HUMANIZE_OPTIONS::*field;
};
constexpr NUMBER NUMBERS[] = {
    {HU_DRIFT_MIN_ID, &HUMANIZE_OPTIONS::drift_min},
    {HU_DRIFT_MAX_ID, &HUMANIZE_OPTIONS::drift_max},
    {HU_DRIFT_RATE_ID, &HUMANIZE_OPTIONS::drift_rate},
    {HU_TIME_VARIANCE_ID, &HUMANIZE_OPTIONS::time_variance},
    {HU_VELOCITY_VARIANCE_ID, &HUMANIZE_OPTIONS::velocity_variance},
};

}  // namespace

CHumanizeDlg::CHumanizeDlg(wxWindow* parent)
    : CRangeEditDlg(parent, HUMANIZE_TEMPLATE, RANGE_IDS, true) {
    // Each id in the table becomes a CValueEdit, which the lookups in update_controls() and
    // read_controls() rely on.
    for (const NUMBER& n : NUMBERS) set_item_factory(n.id, CValueEdit::item_factory());
    set_item_factory(HU_DIRECTION_ID, percent_slider_item(0, 100));
}

void CHumanizeDlg::init_controls() {
    m_range = m_options.head;
    // Both drift bounds may be negative, so the range can lie on either side of zero.
    set_number_edit(*this, HU_DRIFT_MIN_ID, VET_INT, -HUMANIZE_DRIFT_LIMIT, HUMANIZE_DRIFT_LIMIT);
    set_number_edit(*this, HU_DRIFT_MAX_ID, VET_INT, -HUMANIZE_DRIFT_LIMIT, HUMANIZE_DRIFT_LIMIT);
    // The rate counts clocks of playback per clock of drift, so its lowest value is 1: a rate of
    // 96 means one clock of drift in 96 clocks played.
    set_number_edit(*this, HU_DRIFT_RATE_ID, VET_DURATION, 1, INT_MAX);
    set_number_edit(*this, HU_TIME_VARIANCE_ID, VET_CLOCKS, 0, HUMANIZE_VARIANCE_LIMIT);
    set_number_edit(*this, HU_VELOCITY_VARIANCE_ID, VET_7BIT);
}

void CHumanizeDlg::update_controls() {
    // Copied again so that show_range() shows the range now in m_options, even if the options were
    // replaced after init_controls().
    m_range = m_options.head;
    show_range();
    for (const NUMBER& n : NUMBERS) item<CValueEdit>(n.id)->set_value(m_options.*n.field);
    item<CPercentSlider>(HU_DIRECTION_ID)->set_value(m_options.direction_change_percent, true);
}

void CHumanizeDlg::read_controls() {
    // read_range() has to come before the copy to head; the other way round, the old range would
    // be saved.
    read_range();
    m_options.head = m_range;
    for (const NUMBER& n : NUMBERS) m_options.*n.field = item<CValueEdit>(n.id)->get_value();
    m_options.direction_change_percent = item<CPercentSlider>(HU_DIRECTION_ID)->get_value();
}

REGISTER_DIALOG_TEMPLATE(HUMANIZE_TEMPLATE)
