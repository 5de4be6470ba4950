/*
 * Opens the range edit dialogs for the document's edit commands and remembers the options of each.
 * The installed hook receives a document and a command id, the switch picks the dialog class with
 * its record and prepare function, and run_range_edit() does the common work. The records in
 * g_kept last for the run and are replaced on OK.
 */
#include "document/ui/song_edit_dialog_hooks.h"

#include "app/ui/command_ids.h"
#include "base/message_boxes.h"
#include "controls/shared_dialogs.h"
#include "document/ui/CAdjustDlg.h"
#include "document/ui/CControllerFillDlg.h"
#include "document/ui/CHumanizeDlg.h"
#include "document/ui/CQuantizeDlg.h"
#include "document/ui/CVelocityCompressorDlg.h"
#include "document/ui/CVelocityScaleDlg.h"
#include "document/ui/CVorbelDoc.h"
#include "document/ui/doc_command_hooks.h"
#include "song/CSong.h"

namespace {

// The record of each dialog's last OK, for the run.
struct KEPT_RECORDS {
    // One record per dialog, so that the values confirmed in one do not show up in another.
    ADJUST_OPTIONS adjust;
    QUANTIZE_OPTIONS quantize;
    HUMANIZE_OPTIONS humanize;
    VELOCITY_SCALE_OPTIONS velocity_scale;
    VELOCITY_COMPRESSOR_OPTIONS velocity_compressor;
    CONTROLLER_FILL_OPTIONS controller_fill;
};
KEPT_RECORDS g_kept;

// Prepares the kept options, fits a copy to the song and runs the dialog on it. OPTIONS is deduced
// from the record, and a prepare function for another options type does not compile.
template <class DLG, class OPTIONS>
void run_range_edit(CSong& song, OPTIONS& kept, void (*prepare)(OPTIONS&), bool controller_fill) {
    prepare(kept);
    // The launch step works on a copy, so Cancel leaves the kept record as prepare() made it,
    // without the values taken from this song.
    OPTIONS start = kept;
    range_edit_launch(song, start.head, nullptr, controller_fill);
    DLG dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_options = start;
    // On OK the dialog's options become the starting point for its next opening.
    if (dlg.run() == IDOK) kept = dlg.m_options;
}

void run_range_edit_command(CVorbelDoc* doc, int command) {
    CSong& song = doc->song();
    switch (command) {
        case cmd::ADJUST: run_range_edit<CAdjustDlg>(song, g_kept.adjust, &prepare_adjust_options, false); break;
        case cmd::QUANTIZE: run_range_edit<CQuantizeDlg>(song, g_kept.quantize, &prepare_quantize_options, false); break;
        case cmd::HUMANIZE: run_range_edit<CHumanizeDlg>(song, g_kept.humanize, &prepare_humanize_options, false); break;
        case cmd::VELOCITY_SCALE:
            run_range_edit<CVelocityScaleDlg>(song, g_kept.velocity_scale, &prepare_velocity_scale_options, false);
            break;
        case cmd::VELOCITY_COMPRESSOR:
            run_range_edit<CVelocityCompressorDlg>(song, g_kept.velocity_compressor,
                                                   &prepare_velocity_compressor_options, false);
            break;
        // The one command that passes true, which range_edit_launch() receives as its controller
        // fill flag.
        case cmd::CONTROLLER_FILL:
            run_range_edit<CControllerFillDlg>(song, g_kept.controller_fill, &prepare_controller_fill_options, true);
            break;
        default: break;
    }
}

}  // namespace

void install_song_edit_dialog_hooks() {
    DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
    h.range_edit = &run_range_edit_command;
}
