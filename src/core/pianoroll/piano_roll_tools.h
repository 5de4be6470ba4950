#pragma once
// The piano roll's note tools without a window: where an Edit drag of a note ends
// (pitch, time or duration) and the outline that follows the mouse, the rubber band
// and its selection, the note the Draw tool inserts, the Erase tool's marks and the
// Scrub tool's sounding notes, and the hover text of a note. The note pane drives them
// with pixel points and refreshes and announces afterwards.
#include "core/base/win_types.h"
#include "core/model/event32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPianoRollModel;

inline constexpr const char* PR_UNDO_ADD_NOTE = "Piano Roll - Add Note";
inline constexpr const char* PR_UNDO_ERASE_NOTES = "Piano Roll - Erase Note(s)";
inline constexpr const char* PR_UNDO_EDIT_PITCH = "Piano Roll - Edit Pitch";
inline constexpr const char* PR_UNDO_EDIT_TIME = "Piano Roll - Edit Note Time";
inline constexpr const char* PR_UNDO_EDIT_DURATION = "Piano Roll - Edit Duration";

// The zone of a rubber-band drag, beside the grab zones of a note.
inline constexpr int PR_ZONE_RUBBER_BAND = 4;

// ---- Edit tool ------------------------------------------------------------------------

enum PIANO_ROLL_SELECT_MODE : int {
    PR_SELECT_REPLACE = 1,
    PR_SELECT_ADD = 2,
    PR_SELECT_TOGGLE = 3,
    PR_SELECT_REMOVE = 4
};
// Ctrl removes, else Shift adds, else Alt toggles, else the band replaces the selection.
int piano_roll_select_mode(bool ctrl, bool shift, bool alt);

// The outline of a note being dragged in `zone` with the mouse at `mouse`: a pitch drag
// moves the start rectangle to the mouse's row, a duration drag puts its right edge at
// the mouse (at least 3 pixels right of its left edge), a move drag puts its left edge
// at the mouse less the grab offset.
RECT piano_roll_drag_outline(const CPianoRollModel& model, int zone, const EVENT32& note, const RECT& start,
                             POINT mouse, int grab_offset);

// Ends an Edit drag of the note-on at `index` released at `at`: records the zone's undo
// item and changes the note (pitch: the row at the release, 0..127; time: the snapped
// clock of the left edge; duration: up to the release, 3..65535, unsnapped). False, with
// nothing recorded, when a move ends at the note's own clock or the index is no note.
bool piano_roll_finish_note_drag(CPianoRollModel& model, std::uint32_t index, int zone, POINT at, int grab_offset);

// The rubber band in pixels: from the cell of the origin (note limited to 0..127) to
// the corner clock's x and the bottom of the corner note's row, normalised.
RECT piano_roll_band_rect(const CPianoRollModel& model, std::uint32_t origin_clock, int origin_note,
                          std::uint32_t corner_clock, int corner_note);
// Selects the note-ons the band touches in `mode` (replace first clears every
// selection; in track mode the other modes first turn a time selection into marked
// events). True when the change is to be announced: a replace, or a flag changed.
bool piano_roll_band_select(CPianoRollModel& model, const RECT& band, int mode);

// ---- Draw tool ------------------------------------------------------------------------

// The note a Draw press at `at` starts: the snapped clock, channel of new events,
// velocity 90, no duration yet. False when the row is outside 0..127.
bool piano_roll_draw_template(const CPianoRollModel& model, POINT at, EVENT32& note);
// The drawn note's duration at the release: a drag gives the clocks up to `release_x`
// (3..65535); a click, or a drag of no more than 3 pixels, the last drawn duration.
std::uint16_t piano_roll_drawn_duration(const CPianoRollModel& model, const EVENT32& note, bool moved, int release_x,
                                        std::uint16_t last_duration);
// Records the undo item and inserts the note in clock order.
EVENT32* piano_roll_insert_drawn(CPianoRollModel& model, const EVENT32& note);

// ---- Erase tool -----------------------------------------------------------------------
// Marked notes stay in the list untouched (hidden from painting and hit tests) until
// the drag is released, so a cancelled drag leaves the list exactly as it was.

// Marks the note under the point; the note newly marked, or null.
const EVENT32* piano_roll_mark_erased(CPianoRollModel& model, POINT at);
// Removes the marked notes with one undo item; a list left with only its End Of Track
// loses that too. False, with nothing recorded, when nothing is marked.
bool piano_roll_erase_marked(CPianoRollModel& model);

// ---- Scrub tool -----------------------------------------------------------------------

class CPianoRollScrub {
public:
    static constexpr std::size_t MAX_NOTES = 128;
    // Sounds one message: 0x90 or 0x80, the note and its velocity.
    using SEND = std::function<void(std::uint8_t status, std::uint8_t note, std::uint8_t velocity)>;

    // Starts at a clock: the notes sounding there start sounding.
    void start(const CPianoRollModel& model, std::uint32_t clock, const SEND& send);
    // The notes that no longer hold the clock stop, those that now do start.
    void move(const CPianoRollModel& model, std::uint32_t clock, const SEND& send);
    // Every sounding note stops.
    void stop(const SEND& send);
    bool active() const { return m_active; }
    std::size_t sounding() const { return m_notes.size(); }

private:
    struct NOTE {
        std::uint8_t note, velocity;
        std::uint32_t start, end;
        std::uint32_t index;   // of the note-on in the list
    };
    void add_sounding(const CPianoRollModel& model, std::uint32_t clock, const SEND& send);

    std::vector<NOTE> m_notes;
    std::uint32_t m_from = 0;   // the first event looked at
    bool m_active = false;
};

// ---- hover ----------------------------------------------------------------------------

// "Time:1.1.000  Note:C5  Ch:1  Vel:90  Dur:120  ..." for a note-on; empty without one.
std::string piano_roll_hover_text(CPianoRollModel& model, const EVENT32* ev);
