/*
 * Supplies only the page's layout, a number field between two labels, and adds no behaviour of its
 * own to CSAPrefsSubDlg.
 */
#include "gui/app/CUndoPrefsPage.h"

namespace {

const DIALOG_TEMPLATE PAGE_TEMPLATE = {
    "", 188, 32,
    {
        {ID_STATIC, DLG_STATIC, "Memory used for undo: (enter 0 to disable undo)", {4, 2, 180, 8}},
        {5911, DLG_EDIT, "", {4, 14, 60, 12}},
        {ID_STATIC, DLG_STATIC, "K", {68, 16, 8, 8}},
    },
    {},
};

}  // namespace

CUndoPrefsPage::CUndoPrefsPage() : CSAPrefsSubDlg(PREFS_UNDO, PAGE_TEMPLATE) {}

REGISTER_DIALOG_TEMPLATE(PAGE_TEMPLATE)
