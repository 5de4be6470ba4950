/*
 * Points the document's command hooks at the functions that run the matching dialogs, and has the
 * waiting dialogs install theirs. It must run before a command is sent through these hooks.
 */
#include "midi/ui/transport_dialog_hooks.h"

#include "document/ui/CPunchLoopSettingsDlg.h"
#include "document/ui/CSongInfoDlg.h"
#include "document/ui/CVorbelDoc.h"
#include "document/ui/doc_command_hooks.h"
#include "midi/ui/CClockSourceDlg.h"
#include "midi/ui/CMetronomeSettingsDlg.h"
#include "midi/ui/waiting_dialogs.h"

void install_transport_dialog_hooks() {
    // The hooks use the document pointer unchecked, so callers must pass a real one.
    DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
    h.clock_source = [](CVorbelDoc* doc) { return run_clock_source_dialog(*doc); };
    h.metronome_settings = [](CVorbelDoc* doc) { run_metronome_settings_dialog(*doc); };
    h.punch_loop_recording_settings = [](CVorbelDoc* doc) { run_punch_loop_settings_dialog(doc->song()); };
    h.song_information = [](CVorbelDoc* doc) { run_song_info_dialog(*doc); };
    install_waiting_dialog_hooks();
}
