/*
 * Runs the Preferences dialog and carries its outcome to the songs, the engine and the transport
 * bar. One PREFERENCES_CHANGES record links the two halves: the pages hold its address while the
 * dialog runs, and apply_preferences_changes reads its flags afterwards. run_preferences_command
 * keeps that order and stops playback before either.
 */
#include "gui/app/preferences_command.h"

#include "core/app/preferences.h"
#include "gui/app/CChordPreviewPrefsPage.h"
#include "gui/app/CFoldersPrefsPage.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CMeasuresViewColorsPrefsPage.h"
#include "gui/app/CMeasuresViewPrefsPage.h"
#include "gui/app/CMidiPrefsPage.h"
#include "gui/app/CPreferencesDlg.h"
#include "gui/app/CRecordingPrefsPage.h"
#include "gui/app/CSequencerPrefsPage.h"
#include "gui/app/CTracksPrefsPage.h"
#include "gui/app/CTracksViewColorsPrefsPage.h"
#include "gui/app/CTransportBar.h"
#include "gui/app/CTransportPrefsPage.h"
#include "gui/app/CUndoPrefsPage.h"
#include "gui/app/shell_startup.h"
#include "core/base/message_boxes.h"
#include "core/document/document_hints.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

void run_preferences_dialog(PREFERENCES_CHANGES& changes, wxWindow* parent) {
    changes.clear();
    CPreferencesDlg dlg(parent);
    // The order must match PREFS_PAGES, since the same index picks a page's caption and parent
    // there.
    CSAPrefsSubDlg* pages[PREFS_PAGE_COUNT] = {
        new CChordPreviewPrefsPage, new CFoldersPrefsPage,   new CMeasuresViewPrefsPage, new CMeasuresViewColorsPrefsPage,
        new CMidiPrefsPage,         new CRecordingPrefsPage, new CSequencerPrefsPage,     new CTracksPrefsPage,
        new CTracksViewColorsPrefsPage, new CTransportPrefsPage, new CUndoPrefsPage,
    };
    for (int i = 0; i < PREFS_PAGE_COUNT; ++i) {
        pages[i]->m_changes = &changes;
        const int parent_page = PREFS_PAGES[i].parent;
        // A negative parent marks a top-level page. All pages exist before the loop starts, so a
        // parent's pointer is valid at any index.
        dlg.add_page(pages[i], PREFS_PAGES[i].caption, parent_page >= 0 ? pages[parent_page] : nullptr);
    }
    dlg.set_title("Preferences");
    dlg.set_constant_text("");
    dlg.m_start_page = g_last_preferences_page;
    dlg.run();
    if (changes.needs_restart()) warning_box(PREFERENCES_RESTART_WARNING);
    // Read after the run and before dlg goes out of scope, so that the next dialog starts on this
    // page.
    g_last_preferences_page = dlg.m_current_page;
}

void apply_preferences_changes(const PREFERENCES_CHANGES& changes) {
    CMainApp& app = wxGetApp();
    std::vector<CVorbelDoc*> docs;
    app.collect_open_documents(docs);
    DOCUMENT_HINT hint;
    hint.hint = HINT_PREFERENCES_CHANGED;
    hint.has_object = true;
    hint.items = {changes.flags()};
    for (CVorbelDoc* doc : docs) doc->send_hint(hint);
    // The engine calls need the library loaded. The interrupt settings go out whatever changed,
    // while the recording buffer is replaced only when its own flag is set.
    if (sequencer_dll_loaded()) {
        send_isr_settings();
        if (changes.recording_buffer_changed) allocate_recording_buffer();
    }
    // Touches only the active song, and only if its tracks view is open and has a grid.
    if (changes.midi_changed)
        if (CVorbelDoc* doc = app.get_active_document())
            if (auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view()); view && view->grid())
                view->grid()->set_midi_thru_to_current_track();
    if (changes.transport_changed && g_transport_bar) g_transport_bar->reload_bitmaps();   // also without a song
}

void run_preferences_command() {
    CMainApp& app = wxGetApp();
    app.stop_playback();
    PREFERENCES_CHANGES changes;
    run_preferences_dialog(changes, app.main_frame());
    apply_preferences_changes(changes);
}
