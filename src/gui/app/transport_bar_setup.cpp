// The transport bar in the main frame, and what the song windows and the song's
// playback tell it.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_hooks.h"
#include "gui/base/shell_services.h"
#include "gui/app/transport_follow.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/midi/transport_dialog_hooks.h"
#include "gui/midi/waiting_dialogs.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <wx/sizer.h>

bool transport_wait_dialog_up() { return CWaitingForMidiInputDlg::is_open(); }

void transport_refresh_all() {
    if (g_transport_bar) g_transport_bar->update_all();
}

// Turns a song's update hint into a refresh of just the fields it concerns; a hint without a case
// changes nothing. old_position matters only to HINT_CURRENT_CLOCKS, which compares the song there
// with the song at the new position.
void transport_follow_hint(CVorbelDoc& doc, int hint, const DOCUMENT_HINT* payload, std::uint32_t old_position) {
    CTransportBar* bar = g_transport_bar;
    CSong* song = doc.get_song();
    if (!bar || !song) return;
    switch (hint) {
        case HINT_TRACKS_CHANGED:
        case HINT_SONG_CHANGED: bar->update_all(); break;
        case HINT_ENGINE_STATE_CHANGED: bar->update_transport_buttons(song); break;
        case HINT_CURRENT_CLOCKS: {
            // The position carried by the hint goes before the song's own, which serves only when
            // there is no payload.
            const std::uint32_t now = payload ? payload->clocks : song->get_current_clocks();
            bar->update_position(song);
            // Tempo is refreshed only when the move changes it: going from a stretch at 120 to one
            // at 90 does so, a move within the first does not. The 0 here, like the -1s for the
            // key, is passed where there is no playback value to show.
            if (song->m_tempo_list.tempo_at(now) != song->m_tempo_list.tempo_at(old_position)) bar->update_tempo(song, 0);
            const EVENT32* key_now = song->m_key_sig_list.key_sig_at(now);
            const EVENT32* key_before = song->m_key_sig_list.key_sig_at(old_position);
            // The entries are compared by address, not by content, so passing from one key
            // signature to a separate but identical one still refreshes the field. With none at
            // either position both are null and nothing happens.
            if (key_now != key_before) bar->update_key_signature(song, -1, -1, -1);
            break;
        }
        case HINT_TIME_SELECTION_CHANGED: bar->update_selection(song); break;
        case HINT_PLAYBACK_TEMPO: bar->update_tempo(song, doc.m_playback_tempo); break;
        case HINT_LOOP_CHANGED: bar->update_loop(song); break;
        case HINT_PUNCH_CHANGED: bar->update_punch(song); break;
        case HINT_PLAYBACK_KEY_SIG:
            bar->update_key_signature(song, doc.m_playback_key_root, doc.m_playback_key_mode, doc.m_playback_key_flats);
            break;
        case HINT_TEMPO_CHANGED:
            bar->update_tempo(song, 0);
            bar->update_position(song);
            break;
        case HINT_KEY_SIGS_CHANGED: bar->update_key_signature(song, -1, -1, -1); break;
        case HINT_PLAYBACK_SETTINGS_CHANGED: bar->update_clock_source(song); break;
        default: break;
    }
}

// Creates the bar, lays it out over the frame's client window and connects the playback hooks to
// it. The client window must already exist, as the sizer takes it in here. The frame owns the bar
// as its child window, so nothing here deletes it.
void install_transport_bar(CMainFrame& frame) {
    auto* bar = new CTransportBar(&frame);
    g_transport_bar = bar;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 keeps the bar at its own height, while the client window's 1 takes all the
    // height left.
    sizer->Add(bar, 0, wxEXPAND);
    sizer->Add(frame.GetClientWindow(), 1, wxEXPAND);
    frame.SetSizer(sizer);
    frame.add_command(cmd::VIEW_TRANSPORT, {[&frame, bar] {
                                                bar->Show(!bar->IsShown());
                                                // Showing or hiding a window does not move its
                                                // neighbours; the new layout gives the bar's room to
                                                // the client window or takes it back.
                                                frame.Layout();
                                            },
                                            {}, [bar] { return bar->IsShown(); }});

    g_shell_hooks.update_transport_bar = [] { transport_refresh_all(); };
    // This hook and the next read g_transport_bar at each call instead of capturing the bar, so
    // without one they give a zero handle or do nothing.
    g_song_playback_hooks.transport_bar_window = [] {
        return g_transport_bar ? g_transport_bar->engine_window() : plat::WindowHandle(0);
    };
    g_song_playback_hooks.update_transport_buttons = [](CSong& song) {
        if (g_transport_bar) g_transport_bar->update_transport_buttons(&song);
    };
    g_song_playback_hooks.start_on_midi_input = [] { return wxGetApp().m_start_playback_on_midi_input != 0; };
    g_song_playback_hooks.show_playback_note = [](const std::string& text) {
        shell_services().show_pane_text(text);
        // Drawn now: a Play waiting for the synthesizer holds the event loop.
        if (wxWindow* frame = shell_services().main_frame()) frame->Update();
    };
    install_transport_dialog_hooks();
}
