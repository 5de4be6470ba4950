// Pictures of the Copy (as Copy and as Cut), Paste and Event Filter dialogs as they open, kept as
// "$VORBEL_SCREENSHOT_DIR/issue-28-*.png" when that variable is set.
#include "clipboard_fixture.h"
#include "gui/document/CCopySongDataDlg.h"
#include "gui/document/CEventFilterDlg.h"
#include "gui/document/CPasteSongDataDlg.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"

#include <wx/uiaction.h>

using namespace clipboard_test;

namespace {

template <class DLG>
Answering<DLG> photograph(const char* name) {
    return Answering<DLG>([name](DLG* d) {
        wxUIActionSimulator().MouseMove(0, 0);   // no control under the pointer looks hovered
        d->Show();
        gui_test::keep_window_shot(d, name);
        d->Hide();
        return IDCANCEL;
    });
}

}  // namespace

TEST(ClipboardScreenshots, CopyCutPasteAndEventFilter) {
    CSong song;
    fill_song(song, 4);
    song.m_chord_list.append_event(480, EV_CHORD, 0, 1, 0);
    song.m_tracks.get_at(1)->m_selected = song.m_tracks.get_at(2)->m_selected = 1;
    SONG_COPY_SETTINGS copy{};
    copy.from = 480;
    copy.thru = 1439;
    copy.track_scope = TRACK_CHOICE_ALL;
    copy.copy_all_track_properties = copy.include_track_events = copy.include_chords = copy.include_tempo = 1;
    copy.use_event_filter = 1;
    copy.adjust_punch = 1;
    copy.is_set = 1;
    SONG_COPY_SETTINGS one_track = copy;   // the one-track rule greys the lists
    one_track.track_scope = TRACK_CHOICE_ONE;
    one_track.track_index = 1;
    wxTEST_DIALOG(run_copy_song_data_dialog(song, one_track, SONG_DATA_COPY),
                  photograph<CCopySongDataDlg>("issue-28-copy-dialog"));
    wxTEST_DIALOG(run_copy_song_data_dialog(song, copy, SONG_DATA_CUT),
                  photograph<CCopySongDataDlg>("issue-28-cut-dialog"));

    CCopyBuffer buffer;
    copy.use_event_filter = 0;   // the record's filter is empty: it would take no event
    copy_song_data(song, &copy, SONG_DATA_COPY, &buffer, 1);
    SONG_PASTE_SETTINGS paste{};
    paste.repetitions = 2;
    paste.destination = PASTE_SEQUENTIAL;
    paste.starting_track = 4;
    paste.paste_mode = PASTE_OVERWRITE;
    paste.is_set = 1;
    wxTEST_DIALOG(run_paste_song_data_dialog(song, buffer, paste, false, nullptr),
                  photograph<CPasteSongDataDlg>("issue-28-paste-dialog"));

    EVENT_FILTER filter{};
    filter.kinds = EF_NOTES | EF_CONTROLLERS;
    filter.controllers[7] = filter.controllers[10] = 1;
    wxTEST_DIALOG(edit_event_filter(filter, nullptr), photograph<CEventFilterDlg>("issue-28-event-filter-dialog"));
}
