/*
 * Connects the song edit commands to their dialogs. The six range edits share one hook and one
 * template, which starts each dialog from its kept record and stores the options again on OK. The
 * other edits have a lambda each that passes the document's song and the start values to the
 * dialog.
 */
#include "gui/document/song_edit_dialog_hooks.h"

#include "gui/base/CSongWindowView.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CAdjustDlg.h"
#include "gui/document/CChangeKeySigDlg.h"
#include "gui/document/CChangeTimeSigDlg.h"
#include "gui/document/CDeleteTempoChangesDlg.h"
#include "gui/document/CInsertMeasuresDlg.h"
#include "gui/document/CInsertTempoChangesDlg.h"
#include "gui/document/CTransposeChordsDlg.h"
#include "gui/document/CControllerFillDlg.h"
#include "gui/document/CHumanizeDlg.h"
#include "gui/document/CQuantizeDlg.h"
#include "gui/document/CVelocityCompressorDlg.h"
#include "gui/document/CVelocityScaleDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/song/CSong.h"

namespace {

// The record of each dialog's last OK, for the run.
struct KEPT_RECORDS {
    ADJUST_OPTIONS adjust;
    QUANTIZE_OPTIONS quantize;
    HUMANIZE_OPTIONS humanize;
    VELOCITY_SCALE_OPTIONS velocity_scale;
    VELOCITY_COMPRESSOR_OPTIONS velocity_compressor;
    CONTROLLER_FILL_OPTIONS controller_fill;
};
// One set for the whole program, not one per song: options confirmed in one song are the start for
// the next song as well.
KEPT_RECORDS g_kept;

// The event list the song's active window edits (a piano roll or an event list editor),
// which the dialogs then start on; null for the other windows.
const CEventList* active_view_list(CVorbelDoc* doc) {
    wxDocManager* manager = doc ? doc->GetDocumentManager() : nullptr;
    wxView* view = manager ? manager->GetCurrentView() : nullptr;
    const auto* window = dynamic_cast<const CSongWindowView*>(view);
    // The manager's current view can belong to another document, whose event list must not be used
    // with this song, so the document is compared too. A null view fails the window test first and
    // is never dereferenced.
    return window && view->GetDocument() == doc ? window->shown_event_list() : nullptr;
}

// DLG must offer m_song, m_options and run(), and OPTIONS must have a head. OPTIONS is deduced
// from both the record and the prepare function, so a pair that does not match fails to compile.
template <class DLG, class OPTIONS>
void run_range_edit(CSong& song, const CEventList* view_list, OPTIONS& kept, void (*prepare)(OPTIONS&),
                    bool controller_fill) {
    // This works on the kept record itself, so what it changes stays even after Cancel.
    prepare(kept);
    // The launch values go into a copy. They depend on the song and the active window, and after
    // Cancel they must not replace what was kept.
    OPTIONS start = kept;
    range_edit_launch(song, start.head, view_list, controller_fill);
    DLG dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_options = start;
    // Only OK stores the options, including changes made in the dialog.
    if (dlg.run() == IDOK) kept = dlg.m_options;
}

void run_range_edit_command(CVorbelDoc* doc, int command) {
    CSong& song = doc->song();
    const CEventList* list = active_view_list(doc);
    switch (command) {
        case cmd::ADJUST: run_range_edit<CAdjustDlg>(song, list, g_kept.adjust, &prepare_adjust_options, false); break;
        case cmd::QUANTIZE: run_range_edit<CQuantizeDlg>(song, list, g_kept.quantize, &prepare_quantize_options, false); break;
        case cmd::HUMANIZE: run_range_edit<CHumanizeDlg>(song, list, g_kept.humanize, &prepare_humanize_options, false); break;
        case cmd::VELOCITY_SCALE:
            run_range_edit<CVelocityScaleDlg>(song, list, g_kept.velocity_scale, &prepare_velocity_scale_options, false);
            break;
        case cmd::VELOCITY_COMPRESSOR:
            run_range_edit<CVelocityCompressorDlg>(song, list, g_kept.velocity_compressor,
                                                   &prepare_velocity_compressor_options, false);
            break;
        case cmd::CONTROLLER_FILL:
            // The only range edit that passes true for controller_fill to the launch step.
            run_range_edit<CControllerFillDlg>(song, list, g_kept.controller_fill, &prepare_controller_fill_options, true);
            break;
        default: break;
    }
}

}  // namespace

void install_song_edit_dialog_hooks() {
    DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
    h.range_edit = &run_range_edit_command;
    h.transpose_chords = [](CVorbelDoc* doc, const CLOCK_RANGE& range, TRANSPOSE_CHORDS_KEPT& how) {
        return run_transpose_chords_dialog(doc->song(), range, how);
    };
    // This hook returns nothing, as do the time signature and delete tempo ones, so the command is
    // not told whether the user confirmed.
    h.change_key_sig = [](CVorbelDoc* doc, const KEY_SIG_START& start) { run_change_key_sig_dialog(doc->song(), start); };
    h.change_time_sig = [](CVorbelDoc* doc, const TIME_SIG_START& start) {
        run_change_time_sig_dialog(doc->song(), start);
    };
    // Returns the dialog's answer and passes the ramp by reference, so the caller can read the
    // values after OK.
    h.insert_tempo_changes = [](CVorbelDoc* doc, const CLOCK_RANGE& range, TEMPO_CHANGES_KEPT& ramp) {
        return run_insert_tempo_changes_dialog(doc->song(), range, ramp);
    };
    h.delete_tempo_changes = [](CVorbelDoc* doc, const CLOCK_RANGE& range) {
        run_delete_tempo_changes_dialog(doc->song(), range);
    };
    // The values go both ways: the caller's start counts go in, and the dialog can write its own
    // back.
    h.insert_measures = [](CVorbelDoc* doc, INSERT_MEASURES_START& values) {
        return run_insert_measures_dialog(doc->song(), values);
    };
}
