// The document's Compose commands: the mode from the command or the modifier keys,
// then one run of the compose driver over the selection or punch range.
#include "gui/base/shell_services.h"
#include "core/base/settings_values.h"
#include "gui/base/command_ids.h"
#include "core/compose/compose_driver.h"
#include "core/document/compose_command.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/song/CSong.h"

#include <wx/utils.h>
#include <wx/wupdlock.h>

namespace {

int held_compose_keys() {
    if (g_doc_command_hooks.compose_keys) return g_doc_command_hooks.compose_keys();
    int keys = 0;
    if (wxGetKeyState(WXK_CONTROL)) keys |= COMPOSE_KEY_CTRL;
    if (wxGetKeyState(WXK_ALT)) keys |= COMPOSE_KEY_ALT;
    if (wxGetKeyState(WXK_SHIFT)) keys |= COMPOSE_KEY_SHIFT;
    return keys;
}

}  // namespace

int CVorbelDoc::compose_command_mode(int command) {
    switch (command) {
        case cmd::COMPOSE_ALL_TRACKS_TEST: return COMPOSE_ALL_TRACKS;
        case cmd::COMPOSE_SELECTED_TRACKS: return COMPOSE_SELECTED_TRACKS;
        case cmd::COMPOSE_INSTRUMENTS: return COMPOSE_INSTRUMENT_TRACKS;
        case cmd::COMPOSE_DRUMS: return COMPOSE_DRUM_TRACKS;
        case cmd::COMPOSE_DRUM_FILLS: return COMPOSE_DRUM_FILLS;
        case cmd::COMPOSE_HARMONY: return COMPOSE_HARMONY;
        case cmd::COMPOSE_PROGRESSION: return COMPOSE_PROGRESSION;
        default: return -1;
    }
}

const char* CVorbelDoc::compose_command_name(int command) {
    const int mode = compose_command_mode(command);
    return mode < 0 ? nullptr : compose_mode_name(mode);
}

bool CVorbelDoc::can_compose() {
    return m_song->m_isr_song && m_song->m_isr_song->band_style_count() > 0 && m_song->m_band_style_list.count() != 0;
}

void CVorbelDoc::on_compose() {
    // Ctrl+F7 is Compose Selected Tracks by the accelerators; Ctrl reaches this
    // command only from a menu click, a tool or the chord entry dialog.
    const int mode = compose_mode_for_keys(
        held_compose_keys(), g_settings_values.composer_ctrl_key_always_composes_only_current_track != 0);
    std::string name = compose_mode_name(mode);
    compose_range(mode, name);
}

void CVorbelDoc::compose_range(int mode, std::string& name) {
    // Composing tells the song's windows of each step (the undo item, the chords, the
    // tracks, the position): they show the result once. A refusal's box leaves the
    // window as it is.
    wxWindowUpdateLocker frozen;
    if (wxWindow* main = shell_services().main_frame(); main && can_compose()) frozen.Lock(main);
    const COMPOSE_PLAN plan = run_compose_command(*m_song, mode);
    name = plan.name;
    const std::string status = compose_status_text(*m_song, plan);
    if (!status.empty()) shell_services().show_pane_text(status);
}
