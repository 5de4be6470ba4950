// The measures window's chord entry window: opening, closing and following the cursor.
#include "core/song/CSong.h"
#include "gui/measures/CChordEntryDlg.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"

#include <wx/app.h>

CChordEntryDlg* CMeasuresView::chord_entry_window() const {
    // A closed window lives on until the next idle time; it is gone already.
    auto* entry = static_cast<CChordEntryDlg*>(m_chord_entry.get());
    const bool closed = !entry || entry->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(entry));
    return closed ? nullptr : entry;
}

void CMeasuresView::toggle_chord_entry_window() {
    if (CChordEntryDlg* entry = chord_entry_window()) {
        entry->close_window();
        return;
    }
    if (!GetFrame() || !song()) return;
    auto* entry = new CChordEntryDlg(this);
    if (!entry->open()) {
        entry->Destroy();
        return;
    }
    m_chord_entry = entry;
    if (m_canvas && wxWindow::FindFocus() != m_canvas) m_canvas->SetFocus();
}

// The window follows the chord cursor while the song is stopped.
void CMeasuresView::refresh_chord_entry_window() {
    CChordEntryDlg* entry = chord_entry_window();
    if (entry && song() && song()->get_play_state() == 0) entry->refresh_from_cursor(false);
}
