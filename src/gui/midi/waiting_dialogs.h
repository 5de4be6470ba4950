#pragma once
// The two dialogs that wait before a song plays: for the first MIDI input ("Start
// Playback on MIDI Input") and for incoming MIDI Time Code to reach the song's cue
// point. The engine's posted messages update and close them.
#include "gui/controls/CTemplateDialog.h"
#include "core/platform/platform_post.h"

#include <cstdint>
#include <string>

class CEngineMessageEvent;
class CSong;

inline constexpr int SMPTE_STATUS_ID = 6161;

class CWaitingForMidiInputDlg : public CTemplateDialog {
public:
    CWaitingForMidiInputDlg(wxWindow* parent, CSong& song);
    ~CWaitingForMidiInputDlg() override;
    // IDCANCEL at once, showing nothing, while another one is open.
    int do_modal_once();
    static bool is_open();
    plat::WindowHandle engine_window() const { return m_handle; }

protected:
    void on_init() override;

private:
    void on_message(CEngineMessageEvent& event);
    CSong& m_song;
    plat::WindowHandle m_handle = 0;
    bool m_armed = false;
};

class CWaitingForSmpteDlg : public CTemplateDialog {
public:
    CWaitingForSmpteDlg(wxWindow* parent, int expected_format);
    // Builds the window and makes it the engine's time code dialog.
    void attach();
    plat::WindowHandle engine_window() const { return m_handle; }
    std::string status_text() const;
    // The format mismatch message after the engine reported one, else empty.
    const std::string& mismatch() const { return m_mismatch; }

protected:
    void on_cancel() override;

private:
    void on_message(CEngineMessageEvent& event);
    int m_expected_format;
    plat::WindowHandle m_handle = 0;
    std::string m_mismatch;
};

// "Chasing SMPTE: hh:mm:ss:ff " of hours << 24 | minutes << 16 | seconds << 8 | frames.
std::string smpte_chase_text(std::uint32_t time);
// The message for a received time code format that is not the song's.
std::string smpte_mismatch_text(int expected, int received);

// Fills the song's playback hooks with these dialogs.
void install_waiting_dialog_hooks();
