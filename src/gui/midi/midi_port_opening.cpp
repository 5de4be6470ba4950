#include "gui/midi/midi_port_opening.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CErrorsDlg.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/controls/unasked_boxes.h"
#include "core/midi/midi_port_setup.h"
#include "core/platform/platform_synth.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <functional>

namespace {

const char* const START_UP_NO_BUFFER_TEXT = "VORBEL Rozavediradi could not open MIDI input and output devices.";

// The notes the report showed last: the same ones are not shown again right after.
std::string g_told_notes;

void show_errors_box(const std::string& text, wxWindow* owner) {
    CErrorsDlg errors(owner);
    errors.m_caption = MIDI_DEVICE_ERRORS_CAPTION;
    errors.m_text = text;
    errors.run();
}

// The SoundFont loads behind the window: a load that fails is told once it has ended.
class SynthLoadWatch : public wxTimer {
public:
    static void start() {
        static SynthLoadWatch* watch = new SynthLoadWatch;   // lives as long as the event loop
        if (!watch->IsRunning()) watch->Start(100);
    }
    void Notify() override {
        if (plat::synth_loading()) return;
        Stop();
        const std::string why = plat::synth_take_load_failure();
        if (why.empty()) return;
        show_when_no_dialog_is_open([why] {
            show_errors_box(synth_load_failure_text(why), question_owner());
        });
    }
};

// The report of a start-up opening, once the main window is up; `then` runs after it.
void report_at_start(const PORT_OPEN_RESULT& result, std::function<void()> then = {}) {
    wxTheApp->CallAfter([result, then] {
        show_when_no_dialog_is_open([result, then] {
            report_port_errors(result, START_UP_NO_BUFFER_TEXT, question_owner());
            if (then) then();
        });
    });
}

// Opens what the lists hold. Start-up goes on whatever failed.
void open_listed_ports() { report_at_start(open_port_block()); }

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
        const PORT_OPEN_RESULT result = open_port_block();
        if (!result.failed && result.silence.empty()) {
            copy_port_names_from_port_block();
            report_at_start(result);   // a SoundFont used in place of a missing one
            return;
        }
        // Nothing sounds: the user hears why, then is asked as on any first start.
        reset_port_block();
        copy_port_names_to_port_block();
        report_at_start(result, &ask_for_midi_ports);
        return;
    }
    if (port_lists_chosen())
        open_listed_ports();
    else
        wxTheApp->CallAfter([] { show_when_no_dialog_is_open(&ask_for_midi_ports); });
}

void report_port_errors(const PORT_OPEN_RESULT& result, const std::string& no_buffer_text, wxWindow* owner) {
    SynthLoadWatch::start();
    const bool new_notes = !result.notes.empty() && result.notes != g_told_notes;
    g_told_notes = result.notes;
    if (!result.failed && !new_notes) return;
    if (result.failed && !result.have_error_buffer) {
        warning_box(no_buffer_text);
        if (!new_notes) return;
    }
    wxString text = wxString::FromUTF8((result.have_error_buffer ? result.errors : std::string()) + result.notes);
    text.Replace("\r\n", "\n");   // the engine ends its lines the Windows way
    show_errors_box(text.utf8_string(), owner);
}

std::string synth_load_failure_text(const std::string& why) {
    return std::string("\"") + plat::SYNTH_PORT_NAME + "\" cannot load its SoundFont: " + why +
           ". It makes no sound; choose another output port in Settings > MIDI Devices.\n\n";
}
