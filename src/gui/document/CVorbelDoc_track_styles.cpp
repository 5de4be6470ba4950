// The document's commands that build from what was played: Create Chords From Track
// Data and MIDI To Style.
#include "core/base/app_services.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/compose/CTrackChordRecognition.h"
#include "core/compose/create_chords_command.h"
#include "core/compose/track_chord_sources.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/song/CSong.h"
#include "core/styles/compiler_setup.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_services.h"

namespace {

// Every way out of MIDI To Style, an exception's too, tells the views the song changed.
class SongChangedOnExit {
public:
    // Keeps a reference, so the document must outlive this object.
    explicit SongChangedOnExit(CVorbelDoc& doc) : m_doc(doc) {}
    ~SongChangedOnExit() { m_doc.send_hint(HINT_SONG_CHANGED); }
    // A copy would send the hint a second time when it is destroyed.
    SongChangedOnExit(const SongChangedOnExit&) = delete;
    SongChangedOnExit& operator=(const SongChangedOnExit&) = delete;

private:
    CVorbelDoc& m_doc;
};

}  // namespace

// Recognises the chords before touching the song's chords, so a failed attempt records no undo
// item and changes only the stored options.
void CVorbelDoc::on_create_chords_from_track_data() {
    CSong& song = *m_song;
    app_stop_playback();
    CREATE_CHORDS_SETTINGS working = prepare_create_chords_settings(song);
    if (!g_doc_command_hooks.create_chords || !g_doc_command_hooks.create_chords(this, working)) return;
    // Stored before recognition is tried, so that the dialog finds the user's choices again after
    // a failure.
    if (song.m_create_chords_settings) *song.m_create_chords_settings = working;

    CTrackChordRecognition recognition;
    load_track_chord_sources(song, working, recognition);
    // working.thru is the last clock included, while create_chords takes an end one past it: 0 to
    // 1919 goes in as 0 and 1920. paste_created_chords below takes thru itself.
    if (!recognition.create_chords(working.from, working.thru + 1)) {
        warning_box(create_chords_error_text(recognition.m_error));
        // The dialog comes back with the options just stored.
        wxView* view = find_view(SONG_VIEW_KIND::measures);
        if (!view) view = find_tracks_view();
        // Queued and not called directly, so this call returns before the dialog opens again and
        // repeated failures do not nest. wxQueueEvent takes ownership of the event. With neither
        // view open, the dialog does not return.
        if (view) wxQueueEvent(view, new wxCommandEvent(wxEVT_MENU, menu_id(cmd::CREATE_CHORDS_FROM_TRACK_DATA)));
        return;
    }
    if (CUndoManager* undo = get_undo_manager())
        if (!undo->add_song_item(UNDO_SONG, "Create Chords From Track Data", &song)) return;
    const bool kept = paste_created_chords(song, recognition.m_chords, working.from, working.thru);
    set_modified(true);
    send_hint(HINT_CHORDS_CHANGED);
    // The progression views are told only when the paste returns true.
    if (kept) send_hint(HINT_PROGRESSION_STYLES_CHANGED);
}

void CVorbelDoc::run_midi_to_style(bool show_dialog, const MIDI_TO_STYLE_CHORD& chord) {
    // Declared first so that it is destroyed last, after the parts and the target; an early return
    // below sends the hint too.
    SongChangedOnExit hint(*this);
    CSong& song = *m_song;
    if (!song.has_selection()) {
        warning_box(MIDI_TO_STYLE_NO_SELECTION_TEXT);
        return;
    }
    const MIDI_TO_STYLE_FOLDERS folders{g_settings_values.m2s_template_path, g_compiler_folder};
    const MIDI_TO_STYLE_MAPS maps = load_midi_to_style_maps(folders.templates);
    CMidiToStylePartList parts;
    make_midi_to_style_parts(song, maps, chord, parts);

    MIDI_TO_STYLE_TARGET target;
    if (show_dialog) {
        // Tested only on the dialog path; without the dialog an empty part list goes on to the
        // build.
        if (parts.count() == 0) {
            warning_box(MIDI_TO_STYLE_NO_EVENTS_TEXT);
            return;
        }
        if (!g_doc_command_hooks.midi_to_style ||
            !g_doc_command_hooks.midi_to_style(this, parts, maps.musician_compilers, target))
            return;
    } else {
        // No dialog has filled in the target, so the new style takes a free name based on the
        // document's file name.
        target.new_name = first_free_band_style_name(song, GetFilename().utf8_string());
    }
    // Recorded with the dialog or without: every run can be undone.
    if (CUndoManager* undo = get_undo_manager())
        if (!undo->add_song_item(UNDO_SONG_AND_STYLES, MIDI_TO_STYLE_UNDO_NAME, &song)) return;
    const std::uint32_t band_style_id = build_midi_to_style(song, parts, target, folders);
    set_modified(true);
    // An id of 0 means there is no band style to open in the editor.
    if (band_style_id != 0 && g_settings_values.midi_to_style_dlg_launch_style_editor)
        shell_services().open_style_editor(this, band_style_id, true);
}
