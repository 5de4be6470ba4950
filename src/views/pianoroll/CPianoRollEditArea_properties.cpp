/*
 * Beeps when no note is chosen, and clears the choice either way.
 */
#include "views/pianoroll/CPianoRollEditArea.h"

#include <wx/utils.h>

void CPianoRollEditArea::show_note_properties() {
    if (!m_properties_note) wxBell();
    m_properties_note = nullptr;
}
