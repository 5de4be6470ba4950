// Copy..., Cut..., Delete... and Paste... of the tracks view: the Copy and Paste dialogs
// on the time selection (or the whole song) and the selected tracks (or all).
#include "gui/base/command_ids.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/CSong.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/tracks_command_support.h"
#include "gui/tracks/tracks_group_commands.h"

#include <cstring>

namespace {

// Shared by every tracks view for the run of the program, so each dialog opens with the
// choices made last time.
SONG_COPY_SETTINGS g_range_settings[3];   // by SONG_DATA_COPY, SONG_DATA_CUT, SONG_DATA_DELETE
SONG_PASTE_SETTINGS g_paste_settings;

// The range and tracks are filled for every use; the rest stays as the dialog left it.
SONG_COPY_SETTINGS& fill_range_params(CSong& song, int mode) {
    SONG_COPY_SETTINGS& s = g_range_settings[mode];
    if (!s.is_set) {
        std::memset(&s, 0, sizeof s);
        s.copy_all_track_properties = 1;
        s.include_track_events = 1;
        s.is_set = 1;
    }
    if (song.has_selection()) {
        s.from = std::int32_t(song.get_select_from());
        const std::uint32_t end = song.get_select_to();
        s.thru = std::int32_t(end ? end - 1 : 0);
    } else {
        s.from = 0;
        s.thru = std::int32_t(song.get_last_clock(false));
    }
    s.track_scope = song.m_tracks.has_selected() ? SCOPE_SELECTED : SCOPE_ALL;
    s.track_index = song.get_current_track_index();
    return s;
}

void run_range(CTracksView& view, int mode) {
    CSong& song = *view.song();
    SONG_COPY_SETTINGS& settings = fill_range_params(song, mode);
    if (mode == SONG_DATA_COPY) copy_song_data(song, &settings, SONG_DATA_COPY, nullptr, 0);
    else if (mode == SONG_DATA_CUT) cut_song_data(song, &settings, nullptr);
    else delete_song_data(song, &settings);
}

void paste(CTracksView& view) {
    SONG_PASTE_SETTINGS& s = g_paste_settings;
    if (!s.is_set) {
        std::memset(&s, 0, sizeof s);
        s.repetitions = 1;
        s.destination = PASTE_MIRROR;
        s.paste_mode = PASTE_SLIDE_TRACKS;
        s.paste_band_styles_linked = 1;
        s.is_set = 1;
    }
    s.starting_track = -1;   // the paste picks the track
    paste_song_data(*view.song(), &s, &global_copy_buffer(), 0, nullptr);
}


}  // namespace

void bind_tracks_range_commands(CTracksView& view) {
    bind_command(view, cmd::EDIT_COPY, [](CTracksView& v) { run_range(v, SONG_DATA_COPY); }, &has_song);
    bind_command(view, cmd::EDIT_CUT, [](CTracksView& v) { run_range(v, SONG_DATA_CUT); }, &has_song);
    bind_command(view, cmd::EDIT_DELETE, [](CTracksView& v) { run_range(v, SONG_DATA_DELETE); }, &has_song);
    CTracksView* v = &view;
    v->Bind(wxEVT_MENU, [v](wxCommandEvent&) {
        if (v->song() && global_copy_buffer().has_song_data()) paste(*v);
    }, cmd::EDIT_PASTE);
    v->Bind(wxEVT_UPDATE_UI, [v](wxUpdateUIEvent& e) {
        const CCopyBuffer& buffer = global_copy_buffer();
        e.Enable(v->song() && buffer.has_song_data());
        e.SetText(wxString::FromUTF8(buffer.get_paste_menu_text(1)));
    }, cmd::EDIT_PASTE);
}
