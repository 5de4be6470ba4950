#pragma once
// What the event list editor does to single events and to its list, without a window:
// the texts of its columns, typed, stepped and dragged values, type changes, the move of
// an event to its sorted place after a time edit, the insertion of a composed event with
// the bank select events of its device, and the texts of the riff event list dialog.
#include "core/model/event32.h"

#include <cstdint>
#include <string>
#include <vector>

class CEventList;
class CSong;
class CTimeSigEventList;
struct MIDI_DEVICE;
struct GRID_COLUMN;

// The column types a layout stores for the editor.
enum EventColumn : int {
    EVCOL_SELECT, EVCOL_TIME, EVCOL_CHANNEL, EVCOL_TYPE, EVCOL_DATA1, EVCOL_DATA2, EVCOL_DURATION,
    EVCOL_COMPILED_TYPE, EVCOL_COMPILED_VALUE, EVCOL_COMPILED_CHANNEL, EVCOL_BENDER_ZONE_TYPE,
    EVCOL_OCTAVE_OFFSET, EVCOL_NOTE_OFFSET, EVCOL_NOTE_OFFSET_ABS, EVCOL_PLAY_SLASH, EVCOL_NO_TONIC_OVERRIDE,
    EVCOL_WRAP, EVCOL_BEND_INTO, EVCOL_NON_GROOVE,
    EVCOL_COUNT
};

extern const char* const g_bender_zone_type_names[16];
extern const char* const g_controller_plain_names[128];
// The kinds the Type menu offers, in menu order.
const std::vector<std::uint8_t>& event_type_menu_kinds(bool riff_mode);
// The bender zone types the menu offers (those with a name of their own).
int bender_zone_menu_count();

// The default columns of the "Normal" and "Style" layouts.
std::vector<GRID_COLUMN> default_event_list_columns(bool style);

// What the cells need of the edited track.
struct EVENT_LIST_TRACK {
    int port = 0;
    int channel = -1;                 // 0-15, or -1 when the track has none
    std::uint16_t bank = 0x4000;
    bool has_channel() const { return channel >= 0 && channel <= 15; }
};

// The program name of a patch change at `index` of the list, with its bank taken from
// the bank selects just before it (at most two of them); the number when no device
// names it.
std::string format_program_name(const CEventList& list, std::uint32_t index, const EVENT_LIST_TRACK& track,
                                bool with_number);

// Display text of a column; empty where the column shows nothing for the event.
std::string event_cell_text(const CEventList& list, std::uint32_t index, int column, const EVENT_LIST_TRACK& track,
                            CTimeSigEventList& times);
bool event_cell_visible(const EVENT32& ev, int column);
bool event_cell_enabled(const EVENT32& ev, int column);
bool event_cell_drags(int column);

// The value columns (channel, data, duration, compiled values, offsets): the text an
// in-place edit starts with, the typed text taken, a step and a drag (+1 / -1).
// take and step store even an unchanged value; drag returns false when nothing changed.
std::string event_cell_edit_text(const EVENT32& ev, int column);
void event_cell_take_text(EVENT32& ev, int column, const std::string& text);
void event_cell_step(EVENT32& ev, int column, int step);
bool event_cell_drag(EVENT32& ev, int column, int direction);
// Flag columns: the mask, 0 for other columns.
std::uint8_t event_flag_mask(int column);
// Whether a value change repaints the whole view (other cells read the value).
bool event_change_repaints_all(const EVENT32& ev, int column, bool track_has_channel);

// The Type menu's choice: true when the kind changed. A channel kind keeps the old
// channel (0 when the old status had none).
bool change_event_kind(EVENT32& ev, std::uint8_t kind);

// Moves the event at `index` to `new_clocks` and to its sorted place (a stable sort: a
// later time lands before the events already there, an earlier one after them); the
// End Of Track stays last at the last event's time. Returns the event's new index;
// `moved` is false when the order held and the End Of Track kept its time.
std::uint32_t move_event_to_time(CEventList& list, std::uint32_t index, std::uint32_t new_clocks, bool& moved);

// The event of a new insertion: a note-on at 0 (60, 90, 120) in a list of fewer than two
// events, else a copy of the current event's five fields.
EVENT32 insert_template(const CEventList& list, int current_row);
// Inserts `ev` before the events at its time; a patch change chosen from a device's list
// takes that record's program and brings the device's bank selects before it. Returns
// the index of `ev`.
std::uint32_t insert_composed_event(CEventList& list, const EVENT32& ev, const MIDI_DEVICE* device,
                                    std::uint32_t patch_index);

// A bender value -8192..8191 as data bytes (limited to the range first).
void bender_value_to_data(int value, std::uint8_t& data1, std::uint8_t& data2);
int bender_value_of(const EVENT32& ev);

// The event list dialog: the status column ("NoteOn:2"), one row's sixteen texts, and a
// field taken from its edit text (decimal, status hexadecimal).
std::string event_status_name(std::uint8_t status);
std::vector<std::string> event_row_texts(const EVENT32& ev);
enum EventField : int {
    EVF_FIELD_CLOCKS, EVF_FIELD_STATUS, EVF_FIELD_DATA1, EVF_FIELD_DATA2, EVF_FIELD_DUR, EVF_FIELD_CTYPE,
    EVF_FIELD_CVAL, EVF_FIELD_CCHN, EVF_FIELD_OCTOFF, EVF_FIELD_BZTYPE, EVF_FIELD_NOFF, EVF_FIELD_COUNT
};
std::string event_field_text(const EVENT32& ev, int field);
void set_event_field(EVENT32& ev, int field, const std::string& text);
// The dialog's four flag boxes, in their order.
extern const std::uint8_t g_event_dialog_flags[4];

// The copy range the editor pre-sets: the time selection (thru = end - 1), else the
// measure at the song position; `selected_events` when the list has marks and no time
// selection.
struct EVENT_LIST_COPY_RANGE {
    std::uint32_t from = 0;
    std::uint32_t thru = 0;
    bool selected_events = false;
};
EVENT_LIST_COPY_RANGE event_list_copy_range(CSong& song, const CEventList& list);

// Leading integer of a text ("12abc" 12, "abc" 0), as the cells read typed values.
int leading_int(const std::string& text);

// The riff's events as a working list for the event list dialog (End Of Track ended),
// and the working list written back through the song's riff event limit. A failed write
// leaves the riff as it was and returns the error code.
struct RIFF;
void copy_riff_events(const RIFF& riff, CEventList& working);
int replace_riff_events(CSong& song, RIFF& riff, const CEventList& working);
