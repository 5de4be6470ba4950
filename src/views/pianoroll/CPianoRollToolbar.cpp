/*
 * Stores the chosen tool in the shared model; numbers outside Edit to Scrub become Edit.
 */
#include "views/pianoroll/CPianoRollToolbar.h"

#include "document/CPianoRollModel.h"

CPianoRollToolbar::CPianoRollToolbar(CPianoRollWnd* owner) : CPianoRollPane(owner, "Toolbar") {}

void CPianoRollToolbar::select_tool(int tool) { model().m_tool = tool >= PR_TOOL_EDIT && tool <= PR_TOOL_SCRUB ? tool : PR_TOOL_EDIT; }
