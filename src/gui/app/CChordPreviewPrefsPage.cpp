#include "gui/app/CChordPreviewPrefsPage.h"

#include "gui/base/command_ids.h"

namespace {

constexpr int PREVIEW_SETTINGS_ID = 5790;

const DIALOG_TEMPLATE PAGE_TEMPLATE = {
    "", 128, 24,
    {
        {PREVIEW_SETTINGS_ID, DLG_BUTTON, "Chord preview settings", {4, 4, 120, 16}},
    },
    {},
};

}  // namespace

CChordPreviewPrefsPage::CChordPreviewPrefsPage() : CSAPrefsSubDlg(PREFS_CHORD_PREVIEW, PAGE_TEMPLATE) {}

void CChordPreviewPrefsPage::set_up() {
    // The button is the menu command; without its dialog it is disabled like the menu item.
    if (wxWindow* button = find_item(PREVIEW_SETTINGS_ID))
        button->Enable(app_command_enabled(cmd::CHORD_PREVIEW_SETTINGS));
}

void CChordPreviewPrefsPage::on_command(int id) {
    if (id == PREVIEW_SETTINGS_ID) run_app_command(cmd::CHORD_PREVIEW_SETTINGS);
}

REGISTER_DIALOG_TEMPLATE(PAGE_TEMPLATE)
