/*
 * Edits a song's punch and loop ranges together with the program-wide recording settings. on_init
 * loads the controls from m_song and g_settings_values, the two buttons change nothing but the
 * controls, and on_ok is where song and settings are written. The song stores inclusive range ends
 * while the fields show exclusive ones, so on_init adds 1 to each end and before() takes it off
 * again. The small tables pair control IDs with settings members, which keeps loading and storing
 * in step.
 */
#include "gui/document/CPunchLoopSettingsDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>

#include <algorithm>

namespace {

constexpr int PUNCH_LOOP_HELP_ID = 415;

const DIALOG_TEMPLATE PUNCH_LOOP_TEMPLATE = {
    "Punch, Loop & Recording Settings", 320, 210,
    {
        {ID_STATIC, DLG_STATIC, "Punch in time:", {8, 10}},
        {PUNCH_IN_ID, DLG_CUSTOM, "", {80, 8, 70, 12}},
        {ID_STATIC, DLG_STATIC, "Punch out time:", {158, 10}},
        {PUNCH_OUT_ID, DLG_CUSTOM, "", {222, 8, 70, 12}},
        {ID_STATIC, DLG_STATIC, "Loop from:", {8, 28}},
        {PUNCH_LOOP_FROM_ID, DLG_CUSTOM, "", {80, 26, 70, 12}},
        {ID_STATIC, DLG_STATIC, "Loop to:", {158, 28}},
        {PUNCH_LOOP_TO_ID, DLG_CUSTOM, "", {222, 26, 70, 12}},
        {PUNCH_ALL_ID, DLG_BUTTON, "&All", {8, 44, 60, 14}},
        {PUNCH_LOOP_EQUALS_PUNCH_ID, DLG_BUTTON, "&Loop = Punch", {74, 44, 70, 14}},
        {PUNCH_DISABLE_LOOPING_ID, DLG_CHECK_BOX, "Disable looping", {158, 46, 120, 10}},
        {ID_STATIC, DLG_LINE, "", {4, 64, 312, 1}},
        {PUNCH_LOOP_FOLLOWS_ID, DLG_CHECK_BOX, "Loop follows punch", {8, 72, 200, 10}},
        {ID_STATIC, DLG_STATIC, "Loop from precedes punch in by this many measures:", {8, 88}},
        {PUNCH_LOOP_PREROLL_ID, DLG_CUSTOM, "", {256, 86, 50, 12}},
        {ID_STATIC, DLG_STATIC, "When recording, start playback this many measures before punch in:", {8, 106}},
        {PUNCH_RECORDING_PREROLL_ID, DLG_CUSTOM, "", {256, 104, 50, 12}},
        {PUNCH_AUTO_ID, DLG_CHECK_BOX,
         "Automatically punch in && out when recording (otherwise punch values are used)", {8, 124, 288, 10}},
        {PUNCH_BLEND_ID, DLG_CHECK_BOX, "Blend new and old events when recording (otherwise old events are erased)",
         {8, 138, 288, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 184, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 184, 65, 20}},
        help_button(PUNCH_LOOP_HELP_ID, {140, 184, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// The four fields that share a factory and take their time display from the song's time
// signatures.
constexpr int TIME_IDS[] = {PUNCH_IN_ID, PUNCH_OUT_ID, PUNCH_LOOP_FROM_ID, PUNCH_LOOP_TO_ID};

// The member pointer lets the same row serve for loading in on_init and storing in on_ok.
struct CHECK_SETTING {
    int id;
    std::int32_t SETTINGS_VALUES::*setting;
};
// Only program settings belong here. The "Disable looping" box is handled separately because its
// value lives in the song.
constexpr CHECK_SETTING CHECKS[] = {
    {PUNCH_LOOP_FOLLOWS_ID, &SETTINGS_VALUES::loop_follows_punch},
    {PUNCH_AUTO_ID, &SETTINGS_VALUES::recording_use_auto_punch_mode},
    {PUNCH_BLEND_ID, &SETTINGS_VALUES::recording_use_blend_mode},
};
struct COUNT_SETTING {
    int id;
    std::int32_t SETTINGS_VALUES::*setting;
};
// The measure counts. A row here gives its control a factory, a value type, loading and storing,
// so the loops need no change for a new count.
constexpr COUNT_SETTING COUNTS[] = {
    {PUNCH_LOOP_PREROLL_ID, &SETTINGS_VALUES::loop_follows_punch_preroll_msr_cnt},
    {PUNCH_RECORDING_PREROLL_ID, &SETTINGS_VALUES::recording_preroll_msr_cnt},
};

// An end one past the inclusive end, read back one less (0 stays 0).
std::uint32_t before(int end) { return end > 0 ? std::uint32_t(end - 1) : 0; }

}  // namespace

// The song is held by reference and must outlive the dialog.
CPunchLoopSettingsDlg::CPunchLoopSettingsDlg(wxWindow* parent, CSong& song)
    : CTemplateDialog(parent, PUNCH_LOOP_TEMPLATE), m_song(song) {
    for (int id : TIME_IDS) set_item_factory(id, CValueEdit::item_factory());
    for (const COUNT_SETTING& c : COUNTS) set_item_factory(c.id, CValueEdit::item_factory());
}

void CPunchLoopSettingsDlg::on_init() {
    // Keeps the range as it was on opening, so that on_ok can tell whether the user changed it.
    m_punch_in = m_song.m_punch_in;
    m_punch_out = m_song.m_punch_out;
    for (int id : TIME_IDS) item<CValueEdit>(id)->set_time_mode(&m_song.m_time_sig_list, false);
    item<CValueEdit>(PUNCH_IN_ID)->set_value(int(m_song.m_punch_in));
    // The stored end is the last clock inside the range: 1919 is shown as 1920.
    item<CValueEdit>(PUNCH_OUT_ID)->set_value(int(m_song.m_punch_out + 1));
    item<CValueEdit>(PUNCH_LOOP_FROM_ID)->set_value(int(m_song.m_loop_from));
    item<CValueEdit>(PUNCH_LOOP_TO_ID)->set_value(int(m_song.m_loop_to + 1));
    const SETTINGS_VALUES& s = g_settings_values;
    for (const COUNT_SETTING& c : COUNTS) {
        auto* edit = item<CValueEdit>(c.id);
        edit->set_value_type(VET_CLOCKS, true);
        edit->set_value(s.*c.setting);
    }
    for (const CHECK_SETTING& c : CHECKS) item<wxCheckBox>(c.id)->SetValue(s.*c.setting != 0);
    item<wxCheckBox>(PUNCH_DISABLE_LOOPING_ID)->SetValue(m_song.m_looping_disabled != 0);
}

void CPunchLoopSettingsDlg::on_command(int id) {
    switch (id) {
        case PUNCH_ALL_ID:
            item<CValueEdit>(PUNCH_IN_ID)->set_value(0);
            // This end goes in without adding 1, because the field already means one past the
            // range. An end of 7680 is stored by OK as 7679.
            item<CValueEdit>(PUNCH_OUT_ID)->set_value(int(m_song.get_end_clocks(true)));
            break;
        case PUNCH_LOOP_EQUALS_PUNCH_ID:
            // The text as typed, confirmed or not.
            item<CValueEdit>(PUNCH_LOOP_FROM_ID)->SetLabel(item<CValueEdit>(PUNCH_IN_ID)->GetLabel());
            // The end is carried over as a number, unlike the start, and a negative one is raised
            // to 0.
            item<CValueEdit>(PUNCH_LOOP_TO_ID)->set_value(std::max(0, item<CValueEdit>(PUNCH_OUT_ID)->get_value()));
            break;
        default: break;
    }
}

void CPunchLoopSettingsDlg::on_ok() {
    m_song.m_looping_disabled = item<wxCheckBox>(PUNCH_DISABLE_LOOPING_ID)->GetValue() ? 1 : 0;
    // Negative entries become 0 before the cast to unsigned, where -1 would turn into 4294967295.
    const int loop_from = std::max(0, item<CValueEdit>(PUNCH_LOOP_FROM_ID)->get_value());
    // Set before the punch range, so that any change set_punch_range makes to the loop is not
    // overwritten by these fields.
    m_song.set_loop_range(std::uint32_t(loop_from), before(item<CValueEdit>(PUNCH_LOOP_TO_ID)->get_value()), false, false);
    const auto in = std::uint32_t(std::max(0, item<CValueEdit>(PUNCH_IN_ID)->get_value()));
    // Undoes the 1 added in on_init. An untouched end of 1919 goes out as 1920 and comes back as
    // 1919, so it compares equal and set_punch_range is not called for an unchanged range.
    const std::uint32_t out = before(item<CValueEdit>(PUNCH_OUT_ID)->get_value());
    // The loop follows only by the setting as it was before this OK.
    if (in != m_punch_in || out != m_punch_out) m_song.set_punch_range(in, out, false);
    SETTINGS_VALUES& s = g_settings_values;
    // Negative measure counts are stored as 0.
    for (const COUNT_SETTING& c : COUNTS) s.*c.setting = std::max(0, item<CValueEdit>(c.id)->get_value());
    for (const CHECK_SETTING& c : CHECKS) s.*c.setting = item<wxCheckBox>(c.id)->GetValue() ? 1 : 0;
    end_dialog(IDOK);
}

// The result of run is not needed, since on_ok has already stored everything by the time it
// returns.
void run_punch_loop_settings_dialog(CSong& song) {
    CPunchLoopSettingsDlg dlg(question_owner(), song);
    dlg.run();
}

REGISTER_DIALOG_TEMPLATE(PUNCH_LOOP_TEMPLATE)
