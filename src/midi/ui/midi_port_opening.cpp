#include "midi/ui/midi_port_opening.h"

#include "ui/shell_services.h"
#include "ui/command_ids.h"
#include "base/message_boxes.h"
#include "controls/CErrorsDlg.h"
#include "controls/shared_dialogs.h"
#include "controls/unasked_boxes.h"
#include "midi/midi_port_setup.h"

#include <wx/app.h>

namespace {

const char* const START_UP_NO_BUFFER_TEXT = "VORBEL Rozavediradi could not open MIDI input and output devices.";

// Opens what the lists hold. Start-up goes on whatever failed; the report waits for
// the main window.
void open_listed_ports() {
    const PORT_OPEN_RESULT result = open_port_block();
    if (result.failed)
        wxTheApp->CallAfter([result] { report_port_errors(result, START_UP_NO_BUFFER_TEXT, question_owner()); });
}

void ask_for_midi_ports() {
    if (yes_no_box(MIDI_PORTS_QUESTION, IDYES) == IDYES && shell_services().main_frame()) {
        // The command itself: it stops playback, runs the dialog (whose OK opens the
        // ports and saves them) and tells every song; F1 in the dialog finds its topic.
        wxCommandEvent command(wxEVT_MENU, menu_id(cmd::MIDI_DEVICES));
        shell_services().main_frame()->ProcessWindowEvent(command);
        return;
    }
    open_listed_ports();
}

}  // namespace

void open_midi_ports() {
    reset_port_block();
    copy_port_names_to_port_block();
    if (choose_builtin_synth_output()) {
        if (!open_port_block().failed) {
            copy_port_names_from_port_block();
            return;
        }
        // Nothing sounds: the user is asked as on any first start.
        reset_port_block();
        copy_port_names_to_port_block();
    }
    if (port_lists_chosen())
        open_listed_ports();
    else
        wxTheApp->CallAfter([] { show_when_no_dialog_is_open(&ask_for_midi_ports); });
}

void report_port_errors(const PORT_OPEN_RESULT& result, const std::string& no_buffer_text, wxWindow* owner) {
    if (!result.failed) return;
    if (!result.have_error_buffer) {
        warning_box(no_buffer_text);
        return;
    }
    CErrorsDlg errors(owner);
    errors.m_caption = MIDI_DEVICE_ERRORS_CAPTION;
    wxString text = wxString::FromUTF8(result.errors);
    text.Replace("\r\n", "\n");   // the engine ends its lines the Windows way
    errors.m_text = text.utf8_string();
    errors.run();
}
