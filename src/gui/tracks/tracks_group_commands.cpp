// The Tracks menu's commands on groups of tracks: mute and solo, combine, patches from
// the style patches, compose modes, the meters switch and the layouts menu.
#include "gui/tracks/tracks_group_commands.h"

#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/track_routing_cells.h"
#include "gui/tracks/tracks_command_support.h"

#include "core/Sequencer32/engine_records.h"

#include <string>

namespace {

// ---- mute and solo: no undo item, as for a click on the cells ---------------------------

int flag_hint(bool solo) { return solo ? int(HINT_TRACK_SOLO_CHANGED) : int(HINT_TRACK_MUTE_CHANGED); }

// Binds its own handlers instead of using bind_command, as the menu item also shows the flag as a
// check mark. The command passes the held keys on, so it follows the same group rules as a click
// on the cell.
void bind_current_flag(CTracksView& view, int command, bool solo) {
    CTracksView* v = &view;
    v->Bind(wxEVT_MENU, [v, solo](wxCommandEvent&) {
        if (has_content(*v)) toggle_track_switch(*v->grid(), *current_track(*v), solo, CTracksGrid::key_modifiers());
    }, command);
    v->Bind(wxEVT_UPDATE_UI, [v, solo](wxUpdateUIEvent& e) {
        // Tested first: has_content ensures that the current track exists before its flag is read.
        const bool on = has_content(*v);
        e.Enable(on);
        e.Check(on && (solo ? current_track(*v)->m_solo : current_track(*v)->m_mute) != 0);
    }, command);
}

struct GROUP_COMMAND {
    int command;
    void (CTrackList::*apply)();
    bool solo;
};
// The table has static lifetime, so the menu handlers can keep references to its entries. The last
// value picks the solo or the mute hint and has to match the method beside it.
constexpr GROUP_COMMAND GROUP_COMMANDS[] = {
    {cmd::MUTE_SELECTED_TRACKS, &CTrackList::mute_selected_tracks, false},
    {cmd::MUTE_INSTRUMENT_TRACKS, &CTrackList::mute_instrument_tracks, false},
    {cmd::MUTE_DRUM_TRACKS, &CTrackList::mute_drum_tracks, false},
    {cmd::MUTE_ALL_TRACKS, &CTrackList::mute_all, false},
    {cmd::UNMUTE_ALL_TRACKS, &CTrackList::unmute_all, false},
    {cmd::SOLO_SELECTED_TRACKS, &CTrackList::solo_selected_tracks, true},
    {cmd::SOLO_INSTRUMENT_TRACKS, &CTrackList::solo_instrument_tracks, true},
    {cmd::SOLO_DRUM_TRACKS, &CTrackList::solo_drum_tracks, true},
    {cmd::SOLO_ALL_TRACKS, &CTrackList::solo_all, true},
    {cmd::UNSOLO_ALL_TRACKS, &CTrackList::unsolo_all, true},
};

// Changes the flags of the whole group first, then sends the audibility and the hint once for the
// lot, not track by track.
void run_group(CTracksView& view, const GROUP_COMMAND& group) {
    CSong& song = *view.song();
    (song.m_tracks.*group.apply)();
    song.send_track_audibility();
    view.doc()->send_hint(flag_hint(group.solo));
}


// ---- combine and patches ----------------------------------------------------------------

bool has_selection(const CTracksView& view) { return view.song() && view.song()->m_tracks.has_selected(); }

// Playback stops before the tracks are merged, and the undo item comes before the merge so that it
// holds the tracks as they were. The selection is tested again because bind_command's menu handler
// does not ask the enabling rule.
void combine(CTracksView& view) {
    if (!has_selection(view)) return;
    song_engine_stop_playback();
    record_undo(view, UNDO_TRACKS, "Combine Selected Tracks");
    if (!view.song()->m_tracks.merge_selected_tracks()) warning_box("Unable to find a blank track.");
    view.doc()->send_hint(HINT_TRACKS_CHANGED);
}

void send_patch_hint(CTracksView& view, const std::vector<CSongTrack*>& tracks) {
    DOCUMENT_HINT hint{HINT_TRACK_PATCH_CHANGED, true, {}, 0};
    hint.items.assign(tracks.begin(), tracks.end());
    view.doc()->send_hint(hint);
}

void reset_patches(CTracksView& view) {
    CTrackList& tracks = view.song()->m_tracks;
    const std::string which = tracks.has_selected() ? "all selected style tracks" : "all style tracks";
    if (yes_no_box("This will reset the patches for " + which +
                   " in your song based on their style patches.\n\nDo you wish to proceed?") != IDYES)
        return;
    // Recorded after the question, so that answering No leaves no undo item, and before the
    // patches change. The call below fills the list with the changed tracks, and an empty list
    // sends no hint.
    record_undo(view, UNDO_TRACKS, "Reset Track Patches (all tracks)");
    std::vector<CSongTrack*> changed;
    tracks.apply_style_patch_outputs(changed);
    if (!changed.empty()) send_patch_hint(view, changed);
}

bool has_style_track(const CTracksView& view) {
    const CSongTrack* track = current_track(view);
    return track && track->is_style_track();
}

void reset_current_patch(CTracksView& view) {
    if (!has_style_track(view)) return;
    if (yes_no_box("This will reset the patch for the current track based on it's style patch.\n\nDo you wish to "
                   "proceed?") != IDYES)
        return;
    record_undo(view, UNDO_TRACKS, "Reset Track Patches (current track)");
    CSongTrack* track = current_track(view);
    // When the style patch could not be applied, neither the hint nor the modified mark follows.
    if (!view.song()->m_tracks.apply_style_patch_output(track)) return;
    send_patch_hint(view, {track});
    view.doc()->set_modified(true);
}

// ---- compose modes ----------------------------------------------------------------------
// Ids from SET_ALL_TRACKS_TO_COMPOSE: six per scope (All, Current, Drum, Instrument,
// Selected), within a scope Compose, Erase, Keep, each for the band style at the song
// position and then for every band style.

enum class ModeScope { all, current, drums, instruments, selected };
constexpr const char* SCOPE_NAMES[5] = {"All Tracks", "Current Track", "Drum Tracks", "Instrument Tracks",
                                                  "Selected Tracks"};
constexpr const char* MODE_NAMES[3] = {"Compose", "Erase", "Keep"};
// The stored modes in the order of MODE_NAMES: Compose is 2, Erase 0 and Keep 1, so the menu
// position cannot serve as the mode.
constexpr std::uint8_t MODES[3] = {2, 0, 1};

struct MODE_COMMAND {
    ModeScope scope;
    std::uint8_t mode;
    bool every_band_style;
};

// Splits the offset from the first id. Offset 9 gives 9 / 6 = 1, the current track; 9 % 6 / 2 = 1,
// Erase, which is stored as 0; and 9 % 2 = 1, every band style.
MODE_COMMAND mode_command(int command) {
    const int i = command - cmd::SET_ALL_TRACKS_TO_COMPOSE;
    return {ModeScope(i / 6), MODES[i % 6 / 2], i % 2 == 1};
}

BAND_STYLE* band_style_at_position(const CTracksView& view) {
    CSong* song = view.song();
    return song ? song->get_band_style_at(song->get_current_clocks()) : nullptr;
}

void set_mode(CTracksView& view, int command) {
    const MODE_COMMAND c = mode_command(command);
    CSong& song = *view.song();
    // The modes belong to the band styles, so the undo item records the style store rather than
    // the tracks. The scope then becomes five flags, of which exactly one is true.
    record_undo(view, UNDO_ALL_BAND_STYLES, compose_mode_command_name(command).c_str());
    song.set_style_track_mode(c.mode, c.every_band_style, c.scope == ModeScope::drums,
                              c.scope == ModeScope::instruments, c.scope == ModeScope::current,
                              c.scope == ModeScope::selected, c.scope == ModeScope::all);
    view.doc()->send_hint(HINT_SONG_CHANGED);
}

void bind_mode(CTracksView& view, int command) {
    CTracksView* v = &view;
    v->Bind(wxEVT_MENU, [v, command](wxCommandEvent&) { set_mode(*v, command); }, command);
    v->Bind(wxEVT_UPDATE_UI, [v, command](wxUpdateUIEvent& e) {
        const MODE_COMMAND c = mode_command(command);
        CSong* song = v->song();
        BAND_STYLE* here = band_style_at_position(*v);
        // A command for every band style needs at least one in the song; the others need one at
        // the song position.
        e.Enable(c.every_band_style ? song && song->m_isr_song->band_style_count() > 0 : here != nullptr);
        // The check mark is kept for the current track in the style at the position, where a
        // single mode can be compared; the other commands cover groups of tracks or every style.
        if (c.scope != ModeScope::current || c.every_band_style) return;
        CSongTrack* track = current_track(*v);
        e.Check(here && track && track->get_mode_in_band_style(here) == c.mode);
    }, command);
}

// ---- meters and layouts -----------------------------------------------------------------

void switch_track_meters(CTracksView& view) {
    // Playback stops before the meters are renewed. The setting is stored the other way round: 0
    // means that the meters are on, which is why the menu item is checked for 0.
    song_engine_stop_playback();
    int& disabled = g_settings_values.disable_track_leds;
    disabled = disabled ? 0 : 1;
    view.renew_track_leds();
}

}  // namespace

std::string compose_mode_command_name(int command) {
    const MODE_COMMAND c = mode_command(command);
    // The position is worked out again because MODE_COMMAND holds the stored mode: for offset 0
    // that is 2, which would pick Keep instead of Compose from MODE_NAMES.
    const int mode_index = (command - cmd::SET_ALL_TRACKS_TO_COMPOSE) % 6 / 2;
    return std::string("Set ") + SCOPE_NAMES[int(c.scope)] + " to " + MODE_NAMES[mode_index] +
           (c.every_band_style ? " (all band styles)" : "");
}

void bind_tracks_group_commands(CTracksView& view) {
    bind_current_flag(view, cmd::MUTE_CURRENT_TRACK, false);
    bind_current_flag(view, cmd::SOLO_CURRENT_TRACK, true);
    for (const GROUP_COMMAND& group : GROUP_COMMANDS)
        bind_command(view, group.command, [&group](CTracksView& v) { run_group(v, group); }, &has_song);
    bind_command(view, cmd::COMBINE_TRACKS, &combine, &has_selection);
    bind_command(view, cmd::RESET_PATCHES, &reset_patches, &has_song);
    bind_command(view, cmd::RESET_CURRENT_PATCH, &reset_current_patch, &has_style_track);
    // Relies on the ids being consecutive in the order that mode_command decodes: five scopes of
    // six, 30 commands.
    for (int c = cmd::SET_ALL_TRACKS_TO_COMPOSE; c <= cmd::SET_SELECTED_TRACKS_TO_KEEP_ALL; ++c) bind_mode(view, c);
    CTracksView* v = &view;
    v->Bind(wxEVT_MENU, [v](wxCommandEvent&) { switch_track_meters(*v); }, cmd::ENABLE_TRACK_METERS);
    v->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(g_settings_values.disable_track_leds == 0); },
            cmd::ENABLE_TRACK_METERS);
    bind_command(view, cmd::TRACK_LAYOUTS, [](CTracksView& tv) { tv.grid()->on_header_rclick(0); }, &has_song);
}
