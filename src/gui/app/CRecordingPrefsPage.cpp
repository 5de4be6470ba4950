/*
 * Supplies only the layout of the recording page, an edit field with its unit; loading, checking
 * and storing are left to CSAPrefsSubDlg.
 */
#include "gui/app/CRecordingPrefsPage.h"

namespace {

const DIALOG_TEMPLATE PAGE_TEMPLATE = {
    "", 152, 30,
    {
        {ID_STATIC, DLG_STATIC, "MIDI recording buffer size:", {4, 8, 90, 8}},
        {5853, DLG_EDIT, "", {96, 6, 44, 12}},
        {ID_STATIC, DLG_STATIC, "K", {142, 8, 8, 8}},
    },
    {},
};

}  // namespace

CRecordingPrefsPage::CRecordingPrefsPage() : CSAPrefsSubDlg(PREFS_RECORDING, PAGE_TEMPLATE) {}

REGISTER_DIALOG_TEMPLATE(PAGE_TEMPLATE)
