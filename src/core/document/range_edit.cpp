/*
 * Turns the range and track choice of a range-edit dialog into one undoable edit of the song. A
 * launch fills the head from the song's selections, the dialog may change it, and apply_range_edit
 * then checks it, resolves the choice to track indexes, records the undo item and runs the
 * operation on each track's event list. The thru time stays inclusive in the head and becomes an
 * exclusive end just before the operations run.
 */
#include "core/document/range_edit.h"

#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/song/CSong.h"

#include <cstdio>

namespace {

bool is_track_index(CSong& song, int index) { return index >= 0 && index < song.m_tracks.get_size(); }

std::string track_name(CSong& song, int index) {
    return is_track_index(song, index) ? song.m_tracks.get_at(index)->m_name : std::string();
}

// The format must take exactly two ints. The name is added after formatting, so its length is not
// limited by the buffer.
std::string format_text(const char* format, int a, int b, const std::string& name) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text + name;
}

}  // namespace

std::vector<std::string> track_choice_texts(CSong& song, int track, bool offer_selected_events) {
    std::vector<std::string> texts;
    const int selected = song.count_selected_tracks();
    if (selected == 1)
        texts.emplace_back("1 selected track");
    else
        texts.push_back(std::to_string(selected) + " selected tracks");
    // Tracks are numbered from 1 for the user: track 0 reads "Only track 1: " and its name.
    texts.push_back("Only track " + std::to_string(track + 1) + ": " + track_name(song, track));
    texts.insert(texts.end(), {"All tracks", "Instrument tracks only", "Drum tracks only", "Style tracks only",
                               "MIDI tracks only"});
    // The position in the list doubles as the TRACK_CHOICE code, so this optional text must stay
    // last, at 7.
    if (offer_selected_events && is_track_index(song, track)) {
        const auto count = static_cast<int>(song.m_tracks.get_at(track)->m_event_list.count_selected());
        texts.push_back(format_text("%i selected event(s) on track %i: ", count, track + 1, track_name(song, track)));
    }
    return texts;
}

void range_edit_launch(CSong& song, RANGE_EDIT_HEAD& head, const CEventList* view_list, bool controller_fill) {
    const int current = song.get_current_track_index();
    if (song.count_selected_tracks() == 0) {
        head.track_choice = TRACK_CHOICE_ONE;
        head.track = current;
    } else {
        head.track_choice = TRACK_CHOICE_SELECTED;
    }
    if (song.has_selection()) {
        head.from_clocks = song.get_select_from();
        // The selection's end is exclusive and thru is inclusive, so 0 to 480 gives thru 479. The
        // test for 0 keeps the unsigned subtraction from wrapping.
        head.thru_clocks = song.get_select_to() == 0 ? 0 : song.get_select_to() - 1;
    } else {
        std::uint32_t start = 0, next = 0;
        song.m_time_sig_list.measure_bounds(song.get_current_clocks(), start, next);
        head.from_clocks = start;
        // A measure from 480 to 960 gives 480 through 959; bounds without a span give the single
        // clock at start.
        head.thru_clocks = next > start ? next - 1 : start;
        if (!controller_fill && head.track_choice == TRACK_CHOICE_ONE && is_track_index(song, current) &&
            song.m_tracks.get_at(current)->m_event_list.count_selected() > 0)
            head.track_choice = TRACK_CHOICE_SELECTED_EVENTS;
    }
    // This comes last so that the view's own track overrides the choice made from the track
    // selection. The range found above is kept.
    const int view_track = view_list ? song.index_of_event_list_track(view_list) : -1;
    if (view_track >= 0) {
        head.track = view_track;
        head.track_choice = !controller_fill && view_list->count_selected() > 0 ? TRACK_CHOICE_SELECTED_EVENTS
                                                                                : TRACK_CHOICE_ONE;
    }
}

void range_edit_all(CSong& song, RANGE_EDIT_HEAD& head) {
    head.from_clocks = 0;
    head.thru_clocks = song.get_last_clock(true);
}

std::vector<std::uint32_t> range_edit_tracks(CSong& song, const RANGE_EDIT_HEAD& head) {
    std::vector<std::uint32_t> indexes;
    song.collect_track_indices(head.track_choice, indexes, head.track);
    // A negative track stored as unsigned is a huge index, so this test drops it as well.
    std::erase_if(indexes, [&](std::uint32_t i) { return i >= static_cast<std::uint32_t>(song.m_tracks.get_size()); });
    return indexes;
}

RangeEditResult apply_range_edit(CSong& song, const RANGE_EDIT_HEAD& head, const char* undo_name,
                                 const RangeEditOperation& operation) {
    // Equal times pass, as a range of one clock. Both refusals come before playback is stopped.
    if (head.from_clocks > head.thru_clocks) return RangeEditResult::thru_before_from;
    const std::vector<std::uint32_t> indexes = range_edit_tracks(song, head);
    if (indexes.empty()) return RangeEditResult::no_tracks;
    song.stop_if_playing();
    if (song.m_undo_manager) {
        // The field carries the indexes to the undo manager, so it is filled just before the call
        // and cleared whether that succeeds or not. A failed undo item returns before any event is
        // changed.
        song.m_work_track_indices = indexes;   // the listed-tracks item copies these
        if (!song.m_undo_manager->add_song_item(UNDO_LISTED_TRACKS, undo_name, &song)) {
            song.m_work_track_indices.clear();
            return RangeEditResult::undo_failed;
        }
    }
    song.m_work_track_indices.clear();
    const bool selected_events = head.track_choice == TRACK_CHOICE_SELECTED_EVENTS;
    const std::uint32_t from = selected_events ? SELECTED_EVENTS_BOUND : head.from_clocks;
    // Thru 479 becomes the exclusive end 480. The highest value stays as it is, because adding 1
    // would wrap to 0.
    const std::uint32_t to = selected_events                              ? SELECTED_EVENTS_BOUND
                             : head.thru_clocks == SELECTED_EVENTS_BOUND ? head.thru_clocks
                                                                          : head.thru_clocks + 1;
    std::vector<CEventList*> edited;
    for (std::uint32_t index : indexes) {
        CEventList& events = song.m_tracks.get_at(static_cast<int>(index))->m_event_list;
        operation(events, from, to);
        edited.push_back(&events);
    }
    // The vector of lists ends with this call, so a view must not keep its address.
    if (song.m_document && g_song_document_hooks.update_all_views)
        g_song_document_hooks.update_all_views(song.m_document, nullptr, HINT_RANGE_EDITED, &edited);
    return RangeEditResult::done;
}

const char* range_edit_result_text(RangeEditResult result) {
    // undo_failed gives null too, so test the result itself to learn whether the edit ran.
    switch (result) {
        case RangeEditResult::thru_before_from: return THRU_BEFORE_FROM_TEXT;
        case RangeEditResult::no_tracks: return NO_TRACKS_FOUND_TEXT;
        default: return nullptr;
    }
}
