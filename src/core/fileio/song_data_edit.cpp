/*
 * Copies, cuts, deletes and pastes song data through a CCopyBuffer, and moves Standard MIDI Files
 * to and from the system clipboard. Copy, cut and delete share one routine: it picks the tracks,
 * fills the buffer, and for a cut or delete then removes from the song what the buffer took. A
 * MIDI file from the clipboard is imported into a scratch song, copied from there into a private
 * buffer and pasted like other song data. The dialogs come from a hook record kept here, and a
 * null buffer usually means the program-wide one. Undo items are recorded before the song changes.
 */
#include "core/fileio/song_data_edit.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/midi_song_import.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_undo_hook.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Cut and delete record this type; a paste does so only when it brings band styles, and otherwise
// records UNDO_WHOLE_SONG.
constexpr int UNDO_SONG_AND_BAND_STYLES = 6;
constexpr int UNDO_WHOLE_SONG = 7;

// A function-local static is built on first use, so hooks can be set even while other globals are
// still being initialised.
SONG_DATA_DIALOG_HOOKS& dialog_hooks() {
    static SONG_DATA_DIALOG_HOOKS hooks;
    return hooks;
}

void send_song_hint(CSong& song, int hint) {
    if (song.m_document && g_song_document_hooks.update_all_views)
        g_song_document_hooks.update_all_views(song.m_document, nullptr, hint, nullptr);
}

// Call this before the change it covers. Without an undo manager or the hook nothing is recorded
// and the edit still goes ahead.
void add_undo(CSong& song, int type, const char* name) {
    if (song.m_undo_manager && g_song_add_undo_item) g_song_add_undo_item(song.m_undo_manager, &song, type, name);
}

// Removes the copied range from the song: the tracks the buffer took and every
// included list.
void remove_copied_range(CSong& song, const SONG_COPY_SETTINGS& s, const CCopyBuffer& buffer) {
    // In this scope the clock range is ignored: selected events leave their tracks and the
    // song-wide lists stay untouched.
    const bool selected_events = s.track_scope == SCOPE_GIVEN_2;
    // The sign of the early grab is dropped, so 10 and -10 both move a start of 480 back to 470,
    // and a start of 5 is held at 0. The 64-bit type keeps the negation and the subtraction from
    // overflowing.
    const int64_t grab = s.early_grab_clocks < 0 ? -int64_t{s.early_grab_clocks} : s.early_grab_clocks;
    const int64_t f = std::max<int64_t>(0, int64_t{s.from} - grab);
    // A negative end means the end of the song. One below the 32-bit maximum still leaves room for
    // the exclusive end computed further down.
    const int64_t t = s.thru < 0 ? int64_t{0xFFFFFFFEu} : s.thru;
    // An end before the start gives no range, and then nothing is removed.
    const bool has_range = !selected_events && t >= f;
    const uint32_t from = static_cast<uint32_t>(f), thru = has_range ? static_cast<uint32_t>(t) : 0;
    const bool keep = s.keep_times != 0;

    if (s.include_track_events) {
        // The buffer's own track list is used, not the settings, so only tracks that were really
        // copied lose events.
        for (uint16_t index : buffer.m_track_indexes) {
            if (index >= song.m_tracks.get_size()) continue;
            CEventList& list = song.m_tracks.get_at(index)->m_event_list;
            if (selected_events) {
                list.remove_selected();
                continue;
            }
            if (!has_range) continue;
            // remove_range takes no filter argument, so the list's own filter is swapped for the
            // one in the settings, or for none, and put back after the removal.
            const bool had = list.filter_on();
            const EVENT_FILTER old = list.filter();
            if (s.use_event_filter)
                list.set_filter(s.event_filter);
            else
                list.clear_filter();
            list.remove_range(from, thru, keep);
            if (had)
                list.set_filter(old);
            else
                list.clear_filter();
        }
    }
    if (!has_range) return;
    if (s.include_band_styles) song.m_band_style_list.remove_range(from, thru, keep);
    if (s.include_chords) song.m_chord_list.remove_range(from, thru, keep);
    if (s.include_comments) song.m_comments_list.remove_range(from, thru, keep);
    if (s.include_part_names) song.m_part_name_list.remove_range(from, thru, keep);
    if (s.include_key_sigs) song.m_key_sig_list.remove_range(from, thru, keep);
    if (s.include_measure_line_breaks) song.m_measure_line_breaks_list.remove_range(from, thru, keep);
    if (s.include_measures_per_line) song.m_measures_per_line_list.remove_range(from, thru, keep);
    if (s.include_progression_styles) song.m_progression_style_list.remove_range(from, thru, keep);
    if (s.include_drum_fills) song.m_drum_fill_list.remove_range(from, thru, keep);
    if (s.include_tempo) song.m_tempo_list.remove_range(from, thru, keep);
    if (s.include_time_sigs) {
        CTimeSigEventList& list = song.m_time_sig_list;
        // The signature in force at the start is noted before the removal, because the range may
        // take it away. 4/4 stands in if the list has none.
        list.ensure_start_time_sig();
        int numerator = 4, denominator = 4;
        for (uint32_t i = 0; i < list.count(); ++i)
            if (list[i].status == EV_TIME_SIG) {
                numerator = list[i].data1;
                denominator = list[i].data2;
                break;
            }
        const bool was_held = list.hold();
        list.set_hold(true);
        list.remove_range(from, thru, keep);
        // The song's first signature stays at clock 0 whatever the range removed.
        EVENT32* first = list.count() ? &list[0] : nullptr;
        // When no signature is left at clock 0, the noted one goes back in there; the zeroed event
        // already has clock 0. If the removal leaves another signature at clock 0, that one
        // stands.
        if (!first || first->status != EV_TIME_SIG || first->clocks != 0) {
            EVENT32 ev{};
            ev.status = EV_TIME_SIG;
            ev.data1 = static_cast<uint8_t>(numerator);
            ev.data2 = static_cast<uint8_t>(denominator);
            // Denominator 4 gives 120 and 8 gives 60; max keeps a zero denominator from dividing
            // by zero.
            ev.dur = static_cast<uint16_t>(480 / std::max(1, denominator));
            list.insert(ev, false);
        }
        // Numbered only now, once both the removal and a possible reinsertion are done.
        list.update_measure_numbers();
        list.set_hold(was_held);
        // Turns the inclusive end into an exclusive one: 0 through 1919 becomes 0 to 1920. The top
        // value is kept, since adding one would wrap it to 0.
        const uint32_t end = thru == 0xFFFFFFFFu ? thru : thru + 1;
        // The punch range, like the loop below, follows the removal only when the scope is all
        // tracks and keep_times is off.
        if (s.adjust_punch && s.track_scope == SCOPE_ALL && !keep) {
            uint32_t in = song.m_punch_in, out = song.m_punch_out;
            song.adjust_range_for_deletion(in, out, from, end);
            song.set_punch_range(in, out, true);
        }
        if (s.adjust_loop && s.track_scope == SCOPE_ALL && !keep) {
            uint32_t lf = song.m_loop_from, lt = song.m_loop_to;
            song.adjust_range_for_deletion(lf, lt, from, end);
            song.set_loop_range(lf, lt, true, false);
        }
    }
}

// Must name the same song-wide lists that remove_copied_range clears. A flag missing here would
// make a copy of that list alone stop with the "no tracks" warning when no track matches.
bool includes_song_lists(const SONG_COPY_SETTINGS& s) {
    return s.include_band_styles || s.include_chords || s.include_comments || s.include_key_sigs ||
           s.include_measure_line_breaks || s.include_measures_per_line || s.include_part_names ||
           s.include_progression_styles || s.include_drum_fills || s.include_tempo || s.include_time_sigs;
}

// Where a paste starts when the record names no track of the song: track 0 when it is
// blank, else the first blank track from the current one on, else 0.
int default_start_track(CSong& song) {
    const int tracks = song.m_tracks.get_size();
    if (tracks == 0 || song.m_tracks.get_at(0)->is_blank()) return 0;
    // The search never looks before the current track: with tracks 1 and 5 blank and track 3
    // current, it gives 5. A negative current index starts it at 0.
    for (int i = std::max(0, song.get_current_track_index()); i < tracks; ++i)
        if (song.m_tracks.get_at(i)->is_blank()) return i;
    return 0;
}

}  // namespace

// Hands back the former hooks, so a caller can restore them later.
SONG_DATA_DIALOG_HOOKS set_song_data_dialog_hooks(SONG_DATA_DIALOG_HOOKS hooks) {
    SONG_DATA_DIALOG_HOOKS previous = std::move(dialog_hooks());
    dialog_hooks() = std::move(hooks);
    return previous;
}

// Serves all three modes. A cancelled dialog, an empty track choice or a failed copy returns
// before anything is removed from the song.
void copy_song_data(CSong& song, SONG_COPY_SETTINGS* settings, int mode, CCopyBuffer* buffer, int without_dialog) {
    if (!settings) return;
    if (!without_dialog && dialog_hooks().copy_dialog) {
        // The dialog edits a copy, so Cancel leaves the caller's record as it was.
        SONG_COPY_SETTINGS edited = *settings;
        if (dialog_hooks().copy_dialog(song, edited, mode) != 1) return;
        *settings = edited;
    }
    // Declared out here because the removal still reads the buffer's track list after the copy;
    // the temporary must live until then.
    std::unique_ptr<CCopyBuffer> temporary;
    if (mode == SONG_DATA_DELETE || !buffer) {
        if (mode == SONG_DATA_DELETE && !buffer) {
            temporary = std::make_unique<CCopyBuffer>();
            buffer = temporary.get();
        } else if (!buffer) {
            buffer = &global_copy_buffer();
        }
    }
    song.collect_track_indices(settings->track_scope, song.m_work_track_indices, settings->track_index);
    // Indices past the last track are dropped here, before they reach the buffer.
    std::erase_if(song.m_work_track_indices,
                  [&](uint32_t i) { return i >= static_cast<uint32_t>(song.m_tracks.get_size()); });
    // A copy of its own, so the calls below do not depend on the song's shared work list, which is
    // emptied on each way out.
    const std::vector<uint32_t> indexes = song.m_work_track_indices;
    // Without tracks the chosen song lists are still copied; with none of those either
    // there is nothing to do.
    if (indexes.empty() && (settings->track_scope == SCOPE_GIVEN_2 || !includes_song_lists(*settings))) {
        // Selected events exist only in tracks, so that scope needs a track even when song lists
        // are ticked.
        song.m_work_track_indices.clear();
        warning_box("No tracks of the type selected could be found.");
        return;
    }
    CWaitCursor wait;
    // The buffer is filled before anything is removed. If that fails, a cut or delete stops here
    // with the song's data still in place.
    const int code = buffer->copy_song_data(settings, &song, indexes);
    if (code) {
        song.m_work_track_indices.clear();
        report_error(code);
        return;
    }
    if (mode == SONG_DATA_CUT || mode == SONG_DATA_DELETE) {
        // The order matters: playback stops before the lists change, undo is recorded while the
        // data is still there, and the views are told only after the lists are realigned.
        song.stop_if_playing();
        add_undo(song, UNDO_SONG_AND_BAND_STYLES, mode == SONG_DATA_CUT ? "Cut Song Data" : "Delete Song Data");
        remove_copied_range(song, *settings, *buffer);
        song.realign_event_lists();
        send_song_hint(song, HINT_SONG_CHANGED);
        song.clear_selection(true, nullptr, true, false);
    }
    song.m_work_track_indices.clear();
}

void cut_song_data(CSong& song, SONG_COPY_SETTINGS* settings, CCopyBuffer* buffer) {
    copy_song_data(song, settings, SONG_DATA_CUT, buffer, 0);
}

void delete_song_data(CSong& song, SONG_COPY_SETTINGS* settings) {
    copy_song_data(song, settings, SONG_DATA_DELETE, nullptr, 0);
}

// The return value is the dialog's answer; an error from the paste itself is shown here.
int paste_song_data(CSong& song, SONG_PASTE_SETTINGS* settings, CCopyBuffer* buffer, int reset_repetitions,
                    const char* title) {
    if (!buffer) buffer = &global_copy_buffer();
    if (!settings || !settings->is_set || !buffer->has_song_data()) return -1;
    // Defaults and dialog edits go into a copy, which reaches the caller's record only on OK.
    SONG_PASTE_SETTINGS edited = *settings;
    // The paste time always starts from the song's current position, whatever the record held,
    // capped to fit the signed field.
    edited.paste_time = static_cast<int32_t>(std::min<uint32_t>(song.get_current_clocks(), 0x7FFFFFFF));
    if (edited.starting_track < 0 || edited.starting_track >= song.m_tracks.get_size())
        edited.starting_track = default_start_track(song);
    if (reset_repetitions) edited.repetitions = 1;
    int answer = 1;
    if (dialog_hooks().paste_dialog)
        answer = dialog_hooks().paste_dialog(song, *buffer, edited, reset_repetitions != 0, title);
    if (answer != 1) return answer;
    *settings = edited;
    CWaitCursor wait;
    if (settings->paste_band_styles)
        add_undo(song, UNDO_SONG_AND_BAND_STYLES, "Paste Song And Style Data");
    else
        add_undo(song, UNDO_WHOLE_SONG, "Paste Song Data");
    const int code = buffer->paste(&song, settings, nullptr);
    if (code) report_error(code);
    song.clear_selection(true, nullptr, true, false);
    // Moves the current position to the paste time, which the dialog may have changed; a negative
    // time becomes 0.
    song.set_current_clocks(static_cast<uint32_t>(std::max(0, int32_t{settings->paste_time})));
    return 1;
}

int paste_midi_file_from_clipboard(CSong& song) {
    if (!find_smf_clipboard_format()) return set_error_text_f("There is no Standard MIDI File on the clipboard");
    std::string bytes;
    {
        // The inner block ends the wait cursor before the Paste dialog can appear.
        CWaitCursor wait;
        if (!read_smf_clipboard_data(bytes)) return set_error_text_f("No MIDI file found on the clipboard.");
    }
    // The file's own maps only: no start tempo, signature or key is added.
    auto temp = std::make_unique<CSong>();
    // The import fills each of these lists only if the file has events of that kind, so a kind the
    // file lacks stays empty and brings nothing into the paste.
    temp->m_tempo_list.free_events();
    temp->m_tempo_list.set_hold(true);
    temp->m_time_sig_list.free_events();
    temp->m_time_sig_list.set_hold(true);
    temp->m_key_sig_list.free_events();
    temp->m_key_sig_list.set_hold(true);
    // The scratch song needs no undo. A failed import returns before the target song has been
    // touched.
    const int code = import_midi_bytes(*temp, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr);
    if (code) return code;

    SONG_COPY_SETTINGS copy{};
    copy.from = 0;
    // The range ends with the file's last event, so that an overwriting paste replaces
    // only the span the file covers.
    uint32_t last = 0;
    // Only track events set the end; a tempo change or marker after the last of them does not
    // extend the range.
    for (int i = 0; i < temp->m_tracks.get_size(); ++i) {
        const CEventList& list = temp->m_tracks.get_at(i)->m_event_list;
        for (uint32_t k = 0; k < list.count(); ++k) {
            const EVENT32& ev = list[k];
            if (ev.status == EV_END_OF_TRACK) break;
            // A note counts up to its last sounding clock: start 960 with length 120 gives 1079. A
            // zero length counts as its start, which also avoids 0 - 1 wrapping.
            const uint32_t end = is_note_on_status(ev.status) && ev.dur ? ev.clocks + ev.dur - 1 : ev.clocks;
            last = std::max(last, end);
        }
    }
    // The cap keeps the value from turning negative, which would mean the end of the song.
    copy.thru = static_cast<int32_t>(std::min<uint32_t>(last, 0x7FFFFFFF));
    copy.track_scope = SCOPE_ALL;
    copy.copy_all_track_properties = 1;
    copy.include_track_events = 1;
    copy.include_tempo = copy.include_time_sigs = copy.include_key_sigs = copy.include_comments = 1;
    copy.keep_times = 1;
    copy.is_set = 1;
    auto buffer = std::make_unique<CCopyBuffer>();
    copy_song_data(*temp, &copy, SONG_DATA_COPY, buffer.get(), 1);

    // Static, so choices confirmed in the dialog are offered again at the next MIDI paste. The
    // defaults are set only the first time; a start track of -1 lets paste_song_data choose one.
    static SONG_PASTE_SETTINGS paste{};
    if (!paste.is_set) {
        std::memset(&paste, 0, sizeof paste);
        paste.destination = PASTE_MIRROR;
        paste.paste_mode = PASTE_OVERWRITE;
        paste.paste_track_properties = paste.paste_track_events = paste.paste_comments = 1;
        paste.paste_key_sigs = paste.paste_tempo = paste.paste_time_sigs = 1;
        paste.starting_track = -1;
        paste.is_set = 1;
    }
    paste.repetitions = 1;
    // Cancel counts as success too, and a paste error has already been shown, so the answer is not
    // passed on.
    paste_song_data(song, &paste, buffer.get(), 1, nullptr);
    return ERR_NO_ERROR;
}

int export_song_to_clipboard(CSong& song, const MIDI_EXPORT_SETTINGS& settings) {
    CWaitCursor wait;
    std::string bytes;
    // Returning 0 keeps the caller from showing a second message for the same failure.
    if (!export_midi_bytes(song, settings, bytes)) return ERR_NO_ERROR;  // already shown
    return copy_smf_to_clipboard(bytes);
}
