#pragma once
// Preferences page "Undo": the memory each song's undo history may use.
#include "app/ui/CSAPrefsSubDlg.h"

class CUndoPrefsPage : public CSAPrefsSubDlg {
public:
    CUndoPrefsPage();
};
