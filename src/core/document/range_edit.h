#pragma once
// What every range-edit dialog shares, without a window: the head of its option record
// (range and track choice), the values a launch starts from, the texts of the track
// choice combo, "&All", and the OK step that checks the range, records one undo item,
// runs the dialog's event operation on each chosen track and tells the views.
//
// A dialog's option record begins with a RANGE_EDIT_HEAD; its window side is
// CRangeEditDlg (gui/document/CRangeEditDlg.h), which explains the whole use.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEventList;
class CSong;

// Which tracks a range edit works on: the song's track scopes (song/CSong.h).
enum TRACK_CHOICE : std::int32_t {
    TRACK_CHOICE_SELECTED = 0,          // every selected track
    TRACK_CHOICE_ONE = 1,               // the track `track`
    TRACK_CHOICE_ALL = 2,               // all 256, blank ones included
    TRACK_CHOICE_INSTRUMENTS = 3,
    TRACK_CHOICE_DRUMS = 4,
    TRACK_CHOICE_STYLE = 5,
    TRACK_CHOICE_MIDI = 6,
    TRACK_CHOICE_SELECTED_EVENTS = 7,   // only the selected events of `track`
};

struct RANGE_EDIT_HEAD {
    std::uint32_t from_clocks = 0;
    std::uint32_t thru_clocks = 0;   // inclusive
    std::int32_t track_choice = TRACK_CHOICE_SELECTED;
    std::int32_t track = 0;          // for TRACK_CHOICE_ONE and TRACK_CHOICE_SELECTED_EVENTS
};

inline constexpr const char* THRU_BEFORE_FROM_TEXT = "The thru time must be greater than the from time.";
inline constexpr const char* NO_TRACKS_FOUND_TEXT = "No tracks of the type selected could be found.";
// Both bounds of a selected-events edit: the operations then take the selected events only.
inline constexpr std::uint32_t SELECTED_EVENTS_BOUND = 0xFFFFFFFFu;

// True for a one-track choice (1 or 7).
inline bool is_one_track_choice(std::int32_t choice) {
    return choice == TRACK_CHOICE_ONE || choice == TRACK_CHOICE_SELECTED_EVENTS;
}

// The track choice combo's texts in code order 0-6, and 7 when asked for and `track`
// is one of the song's tracks.
std::vector<std::string> track_choice_texts(CSong& song, int track, bool offer_selected_events);

// Launch steps after the remembered record was copied in: the track choice from the
// track selection, the range from the time selection or the measure of the song
// position, and the track of the view the command came from (the event list of an
// event list editor or piano roll; null for any other view). Controller Fill never
// offers the selected events.
void range_edit_launch(CSong& song, RANGE_EDIT_HEAD& head, const CEventList* view_list, bool controller_fill);

// "&All": the song start through the last clock of the measure of the song's last event.
void range_edit_all(CSong& song, RANGE_EDIT_HEAD& head);

// The song's tracks the head chooses, in ascending order (a track index outside the
// song gives none).
std::vector<std::uint32_t> range_edit_tracks(CSong& song, const RANGE_EDIT_HEAD& head);

// The operation on one track's events over [from, to) (both SELECTED_EVENTS_BOUND:
// the selected events).
using RangeEditOperation = std::function<void(CEventList& events, std::uint32_t from, std::uint32_t to)>;

enum class RangeEditResult { done, thru_before_from, no_tracks, undo_failed };

// OK of a range-edit dialog once its controls are read: the checks (a refusal changes
// nothing and shows no message: the dialog shows the text of the result and stays
// open), then the undo item under `undo_name` for the chosen tracks, the operation on
// each of them in ascending order and HINT_RANGE_EDITED with their event lists.
RangeEditResult apply_range_edit(CSong& song, const RANGE_EDIT_HEAD& head, const char* undo_name,
                                 const RangeEditOperation& operation);
// The message of a refusal; null for done.
const char* range_edit_result_text(RangeEditResult result);
