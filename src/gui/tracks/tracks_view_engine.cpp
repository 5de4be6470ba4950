/*
 * Answers the messages the sequencer engine posts to the tracks view's frame. The frame's handler
 * looks up the view, and on_message passes the message to a function that updates the song or
 * document and, where views must follow, sends a hint. The meters form a loop of their own: a
 * track event raises a meter and starts the engine's countdown, and the countdown messages lower
 * the meters until none is left and the countdown is switched off. Both ends repaint through
 * redraw_track_meters, which the playback hook also uses at play start.
 */
#include "gui/tracks/tracks_view_engine.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "core/Sequencer32/engine_records.h"
#include "core/base/settings_values.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/track_meters.h"

#include <wx/docview.h>

#include <algorithm>
#include <array>

namespace {

// The engine posts no further position until this one is taken, so the views it moves
// are followed at the pace they can take it.
void on_fg_sync(CVorbelDoc& doc, CSong& song, plat::LParam position) {
    // While the position is held, the message's value is dropped, yet the pending mark below is
    // still cleared; otherwise the engine would send no further positions.
    if (!song.m_hold_position_sync) {
        song.set_current_clocks_quiet(static_cast<uint32_t>(position));
        // The song's clock has moved by now even when the setting keeps the views from scrolling.
        if (shell_services().scroll_views_during_playback()) doc.broadcast_current_clocks();
    }
    if (sequencer_dll_loaded()) seq32_clear_fg_sync_pending();
}

void on_playback_stopped(CVorbelDoc& doc, CSong& song) {
    // The controllers are reset before the tracks' settings are sent; in the other order the reset
    // could undo what was just sent.
    if (g_settings_values.sequencer_reset_controllers_on_stop && sequencer_dll_loaded()) seq32_reset_controllers();
    if (g_settings_values.sequencer_send_tracks_midi_data_on_stop) song.m_tracks.send_settings_once_per_port_channel();
    song_engine_set_smpte_dialog_handle(0);
    shell_services().transport_refresh_all();
    doc.send_hint(HINT_PLAYBACK_STOPPED);
}

void on_recording_stopped(CVorbelDoc& doc, CSong& song) {
    // A recording's end is first handled as a playback stop, so views get the stop hint before any
    // hint about new song data.
    on_playback_stopped(doc, song);
    if (song.take_recording()) doc.send_hint(HINT_SONG_CHANGED);
}

// The value packs root, flats and mode into its three low bytes. 0x0008020E gives root 14 % 12 =
// 2, flats 2 and mode 8 % 7 = 1. The remainders keep the root within 0 to 11 and the mode within 0
// to 6.
void on_key_sig_change(CVorbelDoc& doc, plat::LParam value) {
    const auto v = static_cast<uint32_t>(value);
    doc.m_playback_key_root = static_cast<uint8_t>((v & 0xFF) % 12);
    doc.m_playback_key_flats = static_cast<int32_t>((v >> 8) & 0xFF);
    doc.m_playback_key_mode = static_cast<uint8_t>(((v >> 16) & 0xFF) % 7);
    doc.send_hint(HINT_PLAYBACK_KEY_SIG);
}

// The restart waits for the code in a modal dialog: it runs after this message, since
// the engine's messages are not delivered again while one of them is being handled.
void on_smpte_lost(CTracksView& view, CSong& song, plat::LParam was_recording) {
    // A drop-out during recording never restarts playback, whatever the setting.
    if (!g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped || was_recording != 0) return;
    if (song.m_waiting_for_smpte || shell_services().transport_wait_dialog_up()) return;
    // The call is queued on the view itself, so wxWidgets discards it if the view is destroyed
    // first. Song and play state are read again when it runs, as either may have changed since.
    view.CallAfter([&view] {
        if (CSong* s = view.song(); s && s->get_play_state() == 0) s->play(false);
    });
}

void on_smpte_cue(CSong& song, plat::LParam position) {
    if (song.m_sync_settings.clock_source != 1 || !sequencer_dll_loaded()) return;
    // The pointers are cued and the audibility sent before the flag reports the track pointers as
    // set.
    seq32_smpte_cue_playback_pointers(static_cast<uint32_t>(position));
    song.send_track_audibility();
    seq32_set_smpte_track_pointers_set(1);
}

void on_track_led(CTracksView& view, CSong& song, plat::WParam velocity, plat::LParam track) {
    // Track numbers outside 0 to SONG_TRACK_COUNT - 1 become -1, which matches no row in the
    // repaint below.
    const int index = track < 0 || track >= SONG_TRACK_COUNT ? -1 : static_cast<int>(track);
    if (!raise_track_meter(song, static_cast<int>(std::min<plat::WParam>(velocity, 255)), index)) return;
    redraw_track_meters(view, nullptr, index);
    // One countdown serves all meters, so a window handle already registered means there is
    // nothing to start.
    if (!sequencer_dll_loaded() || seq32_get_led_countdown_hwnd() != 0) return;
    // The engine takes the interval as 16 bits. Without the upper limit 70000 would wrap to 4464;
    // the lower limit turns 0 into 1.
    const int interval = std::clamp(g_settings_values.track_meters_countdown_interval_ms, 1, 65535);
    seq32_setup_track_led_countdown_notification(view.engine_window(), WM_SEQ_TRACK_LED_COUNTDOWN,
                                                 static_cast<uint16_t>(interval));
}

void on_led_countdown(CTracksView& view, CSong& song) {
    std::array<std::uint8_t, SONG_TRACK_COUNT> flags{};
    // A result of 0 ends the countdown by registering no window, which lets the next track event
    // start it again. The repaint still follows, so the last step down is shown.
    if (decay_track_meters(song, flags) == 0 && sequencer_dll_loaded())
        seq32_setup_track_led_countdown_notification(0, 0, 0);
    redraw_track_meters(view, flags.data(), 0);
}

void on_message(CTracksView& view, CEngineMessageEvent& event) {
    CVorbelDoc* doc = view.doc();
    CSong* song = view.song();
    if (!doc || !song) {
        event.Skip();
        return;
    }
    switch (event.message()) {
        case WM_SEQ_FG_SYNC: on_fg_sync(*doc, *song, event.lparam()); break;
        case WM_SEQ_STOP_PLAYBACK: on_playback_stopped(*doc, *song); break;
        case WM_SEQ_STOP_RECORDING: on_recording_stopped(*doc, *song); break;
        case WM_SEQ_TEMPO_CHANGE:
            // The limits apply before the value is narrowed: 70000 becomes 300 and 5 becomes 20.
            doc->m_playback_tempo = static_cast<uint16_t>(std::clamp<plat::WParam>(event.wparam(), 20, 300));
            doc->send_hint(HINT_PLAYBACK_TEMPO);
            break;
        case WM_SEQ_KEY_SIG_CHANGE: on_key_sig_change(*doc, event.lparam()); break;
        case WM_SEQ_ISR_STATE_CHANGE: doc->send_hint(HINT_ENGINE_STATE_CHANGED); break;
        case WM_SEQ_SMPTE_DROPPED: on_smpte_lost(view, *song, event.lparam()); break;
        case WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS: on_smpte_cue(*song, event.lparam()); break;
        case WM_SEQ_TRACK_LED_EVENT: on_track_led(view, *song, event.wparam(), event.lparam()); break;
        case WM_SEQ_TRACK_LED_COUNTDOWN: on_led_countdown(view, *song); break;
        case VLSEQ_WM_COMMAND: {   // a command the song posts to its window (Rewind and Play's Play)
            // Sent through the document as a menu event, the posted command runs the same handler
            // as the menu item.
            wxCommandEvent command(wxEVT_MENU, menu_id(static_cast<int>(event.wparam())));
            doc->ProcessEvent(command);
            break;
        }
        default: event.Skip(); break;
    }
}

}  // namespace

// The view goes before its frame: messages still queued then find no view.
void bind_tracks_view_engine(CTracksView&, wxWindow* frame) {
    auto* doc_frame = dynamic_cast<wxDocChildFrameAnyBase*>(frame);
    if (!doc_frame) return;
    // The lambda holds the frame and asks it for the view at each message, which is why the view
    // parameter is left unnamed.
    frame->Bind(EVT_ENGINE_MESSAGE, [doc_frame](CEngineMessageEvent& event) {
        auto* view = dynamic_cast<CTracksView*>(doc_frame->GetView());
        if (view) on_message(*view, event);
        else event.Skip();
    });
}

int redraw_track_meters(CTracksView& view, const std::uint8_t* flags, int track) {
    CTracksGrid* grid = view.grid();
    if (!grid) return 0;
    const auto& columns = grid->columns();
    int column = -1;
    // The search starts at the first visible column, so a Meters column scrolled out to the left
    // is not found.
    for (int c = grid->first_visible_column(); c < int(columns.size()); ++c)
        if (columns[std::size_t(c)].type == TRACK_METERS) {
            column = c;
            break;
        }
    if (column < 0) return 0;
    // The flags array has SONG_TRACK_COUNT entries, so rows beyond that must not index it.
    const int rows = std::min(grid->row_object_count(), SONG_TRACK_COUNT);
    int refreshed = 0;
    for (int row = grid->first_visible_row(); row < rows; ++row) {
        if (flags ? !flags[row] : row != track) continue;
        wxRect rect;
        if (grid->get_cell_rect(rect, row, column) == GRID_NOT_VISIBLE) {
            // Rows run downwards: once a cell lies below the client area, the later ones do too
            // and the loop can end. Other cells out of sight are merely skipped.
            if (rect.y > grid->GetClientSize().y) break;
            continue;
        }
        grid->RefreshRect(rect, false);
        ++refreshed;
    }
    return refreshed;
}

void install_tracks_view_engine_hooks() {
    g_song_playback_hooks.redraw_meters = [](CSong& song) {
        CTracksView* view =
            song.m_document ? dynamic_cast<CTracksView*>(song.m_document->find_tracks_view()) : nullptr;
        if (!view) return;
        std::array<std::uint8_t, SONG_TRACK_COUNT> all;
        // With every flag set, all visible meter cells are repainted and the track argument has no
        // effect.
        all.fill(1);
        redraw_track_meters(*view, all.data(), 0);
    };
}
