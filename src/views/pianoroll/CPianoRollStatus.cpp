/*
 * Sets up the pane under the title Status.
 */
#include "views/pianoroll/CPianoRollStatus.h"

CPianoRollStatus::CPianoRollStatus(CPianoRollWnd* owner) : CPianoRollPane(owner, "Status") {}

void CPianoRollStatus::show_lane_value(wxPoint) {}
void CPianoRollStatus::show_note_position(wxPoint, int) {}
void CPianoRollStatus::show_key(wxPoint) {}
