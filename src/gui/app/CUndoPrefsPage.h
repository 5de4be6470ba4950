#pragma once
// Preferences page "Undo": the memory each song's undo history may use.
#include "gui/app/CSAPrefsSubDlg.h"

class CUndoPrefsPage : public CSAPrefsSubDlg {
public:
    CUndoPrefsPage();
};
