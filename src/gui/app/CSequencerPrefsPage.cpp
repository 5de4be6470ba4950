/*
 * Supplies the layout of one preferences page as data and hands it to the shared page class. That
 * class builds the window and moves the values, so no code of its own is needed here.
 */
#include "gui/app/CSequencerPrefsPage.h"

namespace {

// Rectangles are x, y, width and height. Check boxes 10 high stand 12 apart, which leaves a gap of
// 2, and an edit starts 2 above its label (98 against 100) so that their texts line up.
const DIALOG_TEMPLATE PAGE_TEMPLATE = {
    "", 276, 152,
    {
        {ID_STATIC, DLG_STATIC, "Delay before playback", {4, 6, 84, 8}},
        {5857, DLG_EDIT, "", {90, 4, 44, 12}},
        {ID_STATIC, DLG_STATIC, "ms", {138, 6, 12, 8}},
        {5860, DLG_CHECK_BOX, "Send MIDI track bank, patch, level, pan, reverb, chorus when playback stops",
         {4, 22, 268, 10}},
        {5859, DLG_CHECK_BOX, "Reset controllers when playback stops", {4, 34, 268, 10}},
        {5855, DLG_CHECK_BOX, "Center bender when resetting controllers", {4, 46, 268, 10}},
        {5856, DLG_CHECK_BOX, "Center mod wheel when resetting controllers", {4, 58, 268, 10}},
        {5861, DLG_CHECK_BOX, "Send MIDI reset all controllers message when resetting controllers", {4, 70, 268, 10}},
        {5858, DLG_CHECK_BOX, "Reset bender range when resetting controllers", {4, 82, 268, 10}},
        {ID_STATIC, DLG_STATIC, "Bender range:", {4, 100, 84, 8}},
        {5854, DLG_EDIT, "", {90, 98, 44, 12}},
        {ID_STATIC, DLG_STATIC, "Timer resolution:", {4, 116, 84, 8}},
        {5863, DLG_EDIT, "", {90, 114, 44, 12}},
        {ID_STATIC, DLG_STATIC, "ms", {138, 116, 12, 8}},
        {ID_STATIC, DLG_STATIC, "Timer interval:", {4, 132, 84, 8}},
        {5862, DLG_EDIT, "", {90, 130, 44, 12}},
        {ID_STATIC, DLG_STATIC, "ms", {138, 132, 12, 8}},
    },
    {},
};

}  // namespace

// The page number is also the index into PREFS_PAGES from which template_id() is read.
CSequencerPrefsPage::CSequencerPrefsPage() : CSAPrefsSubDlg(PREFS_SEQUENCER, PAGE_TEMPLATE) {}

REGISTER_DIALOG_TEMPLATE(PAGE_TEMPLATE)
