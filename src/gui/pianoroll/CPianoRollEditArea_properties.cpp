/*
 * Runs the properties dialog for the note stored in m_properties_note, choosing the dialog for
 * several notes when the model calls for it. That dialog hands back properties which are applied
 * here after OK; after OK in the single-note dialog this code only moves the event if its time
 * changed. The window is notified and the panes repainted only after a change.
 */
#include "core/base/message_boxes.h"
#include "core/pianoroll/piano_roll_note_properties.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/pianoroll/CMultiNotePropertiesDlg.h"
#include "gui/pianoroll/CNotePropertiesDlg.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/utils.h>

#include <new>

void CPianoRollEditArea::show_note_properties() {
    if (!m_properties_note) {
        wxBell();
        return;
    }
    CPianoRollWnd* wnd = owner();
    CPianoRollModel& m = model();
    bool changed = false;
    try {
        if (note_properties_use_multiple(m)) {
            CMultiNotePropertiesDlg dlg(this);
            dlg.m_riff_host = m.riff_mode();
            dlg.m_wnd = wnd;
            if (m.riff_mode()) {
                const PIANO_ROLL_MEASURE& first = m.m_measures.entry(0);
                dlg.set_time_sig(first.numerator, first.denominator);
            } else if (m.m_song) {
                dlg.set_song_time_sigs(m.m_song->m_time_sig_list);
            }
            if (dlg.run() == IDOK) {
                apply_multi_note_properties(m, dlg.m_properties);
                changed = true;
            }
        } else {
            CNotePropertiesDlg dlg(this);
            dlg.m_wnd = wnd;
            dlg.m_note = m_properties_note;
            dlg.m_song = m.m_song;
            dlg.m_riff = m.riff();
            dlg.m_undo_name = NOTE_PROPERTIES_UNDO_NAME;
            if (dlg.run() == IDOK) {
                // The move may shift events within the array, so m_properties_note is not read
                // again after it.
                if (dlg.m_time_changed && m.m_list)
                    move_event(m.m_list->events(), m.m_list->count(), m_properties_note, dlg.m_new_time);
                changed = true;
            }
        }
    } catch (const std::bad_alloc&) {
        warning_box("Insufficient memory.");
    }
    // Cleared after Cancel and after a failed allocation as well, so a later call without a new
    // right press only beeps.
    m_properties_note = nullptr;
    if (!changed) return;
    wnd->notify_changed(1);
    Refresh(false);
    if (wxWindow* lane = wnd->pane(PR_CONTROLLERS)) lane->Refresh(false);
}
