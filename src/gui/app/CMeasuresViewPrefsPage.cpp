/*
 * Describes the page wholly as a template of four check boxes and one edit field; the constructor
 * just passes it to the base class.
 */
#include "gui/app/CMeasuresViewPrefsPage.h"

namespace {

// The fourth check box is 20 units high for its long label, so it ends at 60 and the last row
// starts below that.
const DIALOG_TEMPLATE PAGE_TEMPLATE = {
    "", 196, 82,
    {
        {5841, DLG_CHECK_BOX, "Preview chords with mouse", {4, 4, 188, 10}},
        {5842, DLG_CHECK_BOX, "Set progression composer to keep after chord edits", {4, 16, 188, 10}},
        {5813, DLG_CHECK_BOX, "Allow shift key to be used when entering chords", {4, 28, 188, 10}},
        {5814, DLG_CHECK_BOX,
         "When band style is deleted from measure, also delete it from the Style Editor if it is no longer being used",
         {4, 40, 188, 20}},
        {ID_STATIC, DLG_STATIC, "Default measures per line:", {4, 68, 90, 8}},
        {5840, DLG_EDIT, "", {96, 66, 40, 12}},
    },
    {},
};

}  // namespace

CMeasuresViewPrefsPage::CMeasuresViewPrefsPage() : CSAPrefsSubDlg(PREFS_MEASURES_VIEW, PAGE_TEMPLATE) {}

REGISTER_DIALOG_TEMPLATE(PAGE_TEMPLATE)
