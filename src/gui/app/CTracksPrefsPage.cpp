/*
 * Lets the shared page class move most options and handles the font size itself, because it is
 * typed in points but stored in tenths of a point. Closing with OK compares the font and row
 * height before and after, and tells the user when either has changed.
 */
#include "gui/app/CTracksPrefsPage.h"

#include "core/base/message_boxes.h"
#include "gui/controls/dialog_exchange.h"

namespace {

const DIALOG_TEMPLATE PAGE_TEMPLATE = {
    "", 144, 124,
    {
        {5868, DLG_CHECK_BOX, "Disable track meters", {4, 4, 136, 10}},
        {5888, DLG_CHECK_BOX, "Send MIDI bank changes", {4, 16, 136, 10}},
        {5892, DLG_CHECK_BOX, "Send MIDI patch changes", {4, 28, 136, 10}},
        {5891, DLG_CHECK_BOX, "Send MIDI pan changes", {4, 40, 136, 10}},
        {5890, DLG_CHECK_BOX, "Send MIDI level changes", {4, 52, 136, 10}},
        {5893, DLG_CHECK_BOX, "Send MIDI reverb changes", {4, 64, 136, 10}},
        {5889, DLG_CHECK_BOX, "Send MIDI chorus changes", {4, 76, 136, 10}},
        {ID_STATIC, DLG_STATIC, "Tracks view font point size:", {4, 94, 100, 8}},
        {CTracksPrefsPage::FONT_SIZE_ID, DLG_EDIT, "", {104, 92, 36, 12}},
        {ID_STATIC, DLG_STATIC, "Tracks view row height:", {4, 110, 100, 8}},
        {5887, DLG_EDIT, "", {104, 108, 36, 12}},
    },
    {},
};

}  // namespace

CTracksPrefsPage::CTracksPrefsPage() : CSAPrefsSubDlg(PREFS_TRACKS, PAGE_TEMPLATE) {}

void CTracksPrefsPage::put() {
    CSAPrefsSubDlg::put();
    // A stored 105 stands for 10.5 points, so the number must pass through the formatter on its
    // way to the edit.
    if (wxWindow* font = find_item(FONT_SIZE_ID))
        set_window_text(font, format_font_size(g_settings_values.tracks_view_font_size_times_10));
}

void CTracksPrefsPage::get() {
    CSAPrefsSubDlg::get();
    std::int32_t& size = g_settings_values.tracks_view_font_size_times_10;
    // Without the control the setting keeps its value.
    if (wxWindow* font = find_item(FONT_SIZE_ID)) size = parse_font_size(get_window_text(font), size);
}

void CTracksPrefsPage::on_ok() {
    // Both values are copied first because the base's on_ok overwrites these same settings;
    // afterwards there would be nothing left to compare with.
    const std::int32_t font = g_settings_values.tracks_view_font_size_times_10;
    const std::int32_t row_height = g_settings_values.tracks_view_default_row_height;
    CSAPrefsSubDlg::on_ok();
    if (font != g_settings_values.tracks_view_font_size_times_10 ||
        row_height != g_settings_values.tracks_view_default_row_height)
        info_box(TRACKS_VIEW_CHANGES_INFO);
}

REGISTER_DIALOG_TEMPLATE(PAGE_TEMPLATE)
