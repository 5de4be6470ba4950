/*
 * Runs the two waits through engine messages: each dialog registers its window, hands the handle
 * to the engine and reacts in on_message until end_dialog closes it. The MIDI input dialog starts
 * the song itself when the message comes, while for SMPTE the hook starts the engine first and the
 * dialog only follows its progress. Both hooks keep the dialog on their stack, so its members can
 * still be read after the window closes.
 */
#include "gui/midi/waiting_dialogs.h"

#include "gui/base/shell_services.h"
#include "gui/base/engine_messages.h"
#include "core/base/app_services.h"
#include "core/base/message_boxes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <wx/stattext.h>

#include <cstdio>

namespace {

// Set by on_init and cleared by the destructor of the same dialog, so it covers the whole life of
// the one that is showing.
bool g_midi_wait_open = false;

const DIALOG_TEMPLATE WAITING_FOR_INPUT_TEMPLATE = {
    "Waiting for MIDI input", 220, 70,
    {
        {ID_STATIC, DLG_STATIC, "Playback will start when a MIDI event is received", {8, 8}},
        {ID_STATIC, DLG_STATIC,
         "This feature may be toggled off and on by selecting 'Start Playback on MIDI Input' from the Settings menu.",
         {8, 20, 204, 20}},
        {IDCANCEL, DLG_DEFAULT_BUTTON, "Cancel", {78, 46, 65, 20}},
    },
    {IDCANCEL},
};

const DIALOG_TEMPLATE WAITING_FOR_SMPTE_TEMPLATE = {
    "Waiting for SMPTE", 180, 54,
    {
        {SMPTE_STATUS_ID, DLG_STATIC, "Waiting for SMPTE sync...", {8, 10, 164, 10}},
        {IDCANCEL, DLG_DEFAULT_BUTTON, "Cancel", {58, 30, 65, 20}},
    },
    {IDCANCEL},
};

constexpr const char* FORMAT_NAMES[4] = {"24 Frame", "25 Frame", "30 Frame Drop", "30 Frame Non Drop"};
// The range is checked before the table is read: 2 gives "30 Frame Drop", while -1 or 4 gives
// "Unknown format".
std::string format_name(int code) { return code >= 0 && code < 4 ? FORMAT_NAMES[code] : "Unknown format"; }

void stop_engine() {
    // The dialog's handle is withdrawn before playback stops, so the engine no longer holds it
    // when the dialog closes.
    if (sequencer_dll_loaded()) seq32_set_smpte_dlg_handle(0);
    app_stop_playback();
}

}  // namespace

std::string smpte_chase_text(std::uint32_t t) {
    char text[48];
    // 0x01020304 gives "Chasing SMPTE: 01:02:03:04 ". Each field is one byte, at most three
    // digits, so the text always fits the buffer.
    std::snprintf(text, sizeof text, "Chasing SMPTE: %02u:%02u:%02u:%02u ", t >> 24, (t >> 16) & 0xFF, (t >> 8) & 0xFF,
                  t & 0xFF);
    return text;
}

std::string smpte_mismatch_text(int expected, int received) {
    return "The SMPTE format that was received does not match the SMPTE format for your song\n\nExpected: " +
           format_name(expected) + "\nReceived: " + format_name(received) + ".";
}

// ---- waiting for MIDI input ------------------------------------------------------

CWaitingForMidiInputDlg::CWaitingForMidiInputDlg(wxWindow* parent, CSong& song)
    : CTemplateDialog(parent, WAITING_FOR_INPUT_TEMPLATE), m_song(song) {}

CWaitingForMidiInputDlg::~CWaitingForMidiInputDlg() {
    // Only on_init sets m_armed. A second dialog refused by do_modal_once never ran it, so its
    // destructor neither disarms the engine nor clears the flag of the one still open.
    if (m_armed && sequencer_dll_loaded()) seq32_set_midi_input_starts_playback(0, 0);
    if (m_armed) g_midi_wait_open = false;
}

bool CWaitingForMidiInputDlg::is_open() { return g_midi_wait_open; }

int CWaitingForMidiInputDlg::do_modal_once() {
    if (g_midi_wait_open) return IDCANCEL;
    return run();
}

void CWaitingForMidiInputDlg::on_init() {
    g_midi_wait_open = true;
    m_armed = true;
    m_handle = register_engine_window(this);
    Bind(EVT_ENGINE_MESSAGE, &CWaitingForMidiInputDlg::on_message, this);
    if (sequencer_dll_loaded()) seq32_set_midi_input_starts_playback(m_handle, 1);
}

void CWaitingForMidiInputDlg::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_SEQ_MIDI_INPUT_STARTS_PLAYBACK) {
        event.Skip();
        return;
    }
    // In any state but 0 the message is dropped and the dialog stays open, still armed.
    if (song_engine_isr_state() != 0) return;
    if (sequencer_dll_loaded()) seq32_set_midi_input_starts_playback(0, 0);
    // Off while it starts the song, so that the play start does not wait again.
    int& start_on_input = shell_services().start_playback_on_midi_input();
    start_on_input = 0;
    m_song.play(false);
    start_on_input = 1;
    // The hook ignores the result, so a started song and a cancelled wait both end with IDCANCEL.
    end_dialog(IDCANCEL);
}

// ---- waiting for SMPTE -------------------------------------------------------------

CWaitingForSmpteDlg::CWaitingForSmpteDlg(wxWindow* parent, int expected_format)
    : CTemplateDialog(parent, WAITING_FOR_SMPTE_TEMPLATE), m_expected_format(expected_format) {}

std::string CWaitingForSmpteDlg::status_text() const {
    auto* status = item<wxStaticText>(SMPTE_STATUS_ID);
    return status ? status->GetLabel().utf8_string() : std::string();
}

// Registered before the engine starts, so that its first chase time finds the dialog.
void CWaitingForSmpteDlg::attach() {
    // A second call does nothing once a handle exists; when the window cannot be created, the
    // engine is not given one.
    if (m_handle || !create()) return;
    m_handle = register_engine_window(this);
    Bind(EVT_ENGINE_MESSAGE, &CWaitingForSmpteDlg::on_message, this);
    if (sequencer_dll_loaded()) seq32_set_smpte_dlg_handle(m_handle);
}

void CWaitingForSmpteDlg::on_cancel() {
    // The engine was already started before the dialog ran, so closing the window alone would
    // leave it going.
    stop_engine();
    end_dialog(IDCANCEL);
}

void CWaitingForSmpteDlg::on_message(CEngineMessageEvent& event) {
    switch (event.message()) {
        case WM_SEQ_SMPTE_CHASE_TIME:
            item<wxStaticText>(SMPTE_STATUS_ID)->SetLabel(smpte_chase_text(static_cast<std::uint32_t>(event.lparam())));
            if (sequencer_dll_loaded()) seq32_clear_mtc_message_pending();
            break;
        case WM_SEQ_SMPTE_PLAYBACK_STARTED:
            // Only the handle is withdrawn here; stop_engine would end the playback that has just
            // begun.
            if (sequencer_dll_loaded()) seq32_set_smpte_dlg_handle(0);
            end_dialog(IDCANCEL);
            break;
        case WM_SEQ_SMPTE_FORMAT_MISMATCH:
            stop_engine();
            end_dialog(IDCANCEL);
            // Only stored here; the hook shows it after run() returns.
            m_mismatch = smpte_mismatch_text(m_expected_format, int(event.lparam()));
            break;
        case VLSEQ_WM_COMMAND:
            if (event.wparam() == IDCANCEL) on_cancel();
            break;
        default: event.Skip(); break;
    }
}

void install_waiting_dialog_hooks() {
    g_song_playback_hooks.wait_for_midi_input = [](CSong& song) {
        CWaitingForMidiInputDlg dlg(question_owner(), song);
        dlg.do_modal_once();
    };
    g_song_playback_hooks.run_smpte_dialog = [](CSong&, std::uint8_t format, const std::function<void()>& start) {
        CWaitingForSmpteDlg dlg(question_owner(), format);
        // The order matters: the engine needs the handle before start(), and run() blocks until
        // the dialog closes, so a start placed after it would come too late.
        dlg.attach();
        start();
        dlg.run();
        // Told once the dialog is gone.
        if (!dlg.mismatch().empty()) info_box(dlg.mismatch());
    };
}

REGISTER_DIALOG_TEMPLATE(WAITING_FOR_INPUT_TEMPLATE)
REGISTER_DIALOG_TEMPLATE(WAITING_FOR_SMPTE_TEMPLATE)
