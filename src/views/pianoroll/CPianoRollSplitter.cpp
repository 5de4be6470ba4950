/*
 * A pane that shows the up-and-down resize cursor.
 */
#include "views/pianoroll/CPianoRollSplitter.h"

#include <wx/cursor.h>

CPianoRollSplitter::CPianoRollSplitter(CPianoRollWnd* owner) : CPianoRollPane(owner, "Splitter") {
    SetCursor(wxCursor(wxCURSOR_SIZENS));
}
