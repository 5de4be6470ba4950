/*
 * Carries out the edit, draw, erase and scrub tools on the model's event list, given pointer
 * positions and key states. Edits test first whether there is anything to do, then record one undo
 * item, then change the list, so a drop that changes nothing leaves no undo item. Erasing takes
 * two steps: notes are marked by index while the pointer moves and removed together at the end,
 * and the list must not change in between. Scrubbing leaves the list alone and keeps its own
 * record of the notes it has started, so that each can be stopped.
 */
#include "core/pianoroll/piano_roll_tools.h"

#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_edits.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "core/model/CEventList.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The same floor of 3 clocks as in painting and hit testing, so a note of duration 0 can still be
// outlined and heard.
std::uint32_t shown_length(const EVENT32& ev) { return std::max<std::uint32_t>(ev.dur, 3); }

// A note dragged from its start to x lasts that long, 3..65535 clocks (unsnapped).
std::uint16_t dragged_duration(const CPianoRollModel& model, std::uint32_t start, int x) {
    // Signed, so a pointer left of the start gives a negative length and ends at 3 instead of
    // wrapping to a huge one.
    const std::int64_t length = std::int64_t(model.clock_at(x)) - std::int64_t(start);
    return std::uint16_t(std::clamp<std::int64_t>(length, 3, 65535));
}

// Windows' rectangle intersection: right and bottom are outside.
bool intersects(const RECT& a, const RECT& b) {
    // Strict comparisons leave out rectangles that merely touch: 0..10 and 10..20 share no column,
    // and a band without width hits nothing.
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

// ---- Edit tool ------------------------------------------------------------------------

int piano_roll_select_mode(bool ctrl, bool shift, bool alt) {
    // With several keys held the first match wins: Ctrl before Shift before Alt.
    if (ctrl) return PR_SELECT_REMOVE;
    if (shift) return PR_SELECT_ADD;
    if (alt) return PR_SELECT_TOGGLE;
    return PR_SELECT_REPLACE;
}

// Changes just the sides the zone affects and keeps the rest of the start rectangle. The outline
// follows the pointer unsnapped in time; snapping of a move happens at the drop, in
// piano_roll_finish_note_drag.
RECT piano_roll_drag_outline(const CPianoRollModel& model, int zone, const EVENT32& note, const RECT& start,
                             POINT mouse, int grab_offset) {
    RECT r = start;
    switch (zone) {
        case PR_ZONE_PITCH: {
            r.top = model.y_of(clamp_7bit(model.note_at(mouse.y)));
            r.bottom = r.top + model.m_row_height;
            break;
        }
        case PR_ZONE_DURATION: r.right = std::max(mouse.x, r.left + 3); break;
        case PR_ZONE_MOVE:
            r.left = mouse.x - grab_offset;
            r.right = r.left + int(shown_length(note) / std::uint32_t(model.m_clocks_per_pixel));
            break;
        default: break;
    }
    return r;
}

// Applies a drop to the note at this index. Returns false, without an undo item, when the index is
// no note-on or the value would stay the same.
bool piano_roll_finish_note_drag(CPianoRollModel& model, std::uint32_t index, int zone, POINT at, int grab_offset) {
    CEventList* list = model.m_list;
    if (!list || index >= list->count() || !is_note_on_status((*list)[index].status)) return false;
    switch (zone) {
        case PR_ZONE_PITCH: {
            const auto pitch = std::uint8_t(clamp_7bit(model.note_at(at.y)));
            if (pitch == (*list)[index].data1) return false;
            piano_roll_record_undo(model, PR_UNDO_EDIT_PITCH);
            (*list)[index].data1 = pitch;
            return true;
        }
        case PR_ZONE_MOVE: {
            // The grab offset is taken off before snapping, so it is the note's start that lands
            // on the grid and not the pointer.
            const std::uint32_t clock = model.snap(model.clock_at(at.x - grab_offset));
            if (clock == (*list)[index].clocks) return false;
            piano_roll_record_undo(model, PR_UNDO_EDIT_TIME);
            // The clock is changed through move_event and not written in place like pitch and
            // duration, because the list has to stay in clock order. Afterwards the index may
            // belong to another event.
            move_event(list->events(), list->count(), &(*list)[index], clock);
            return true;
        }
        case PR_ZONE_DURATION: {
            const std::uint16_t dur = dragged_duration(model, (*list)[index].clocks, at.x);
            if (dur == (*list)[index].dur) return false;
            piano_roll_record_undo(model, PR_UNDO_EDIT_DURATION);
            (*list)[index].dur = dur;
            return true;
        }
        default: return false;
    }
}

RECT piano_roll_band_rect(const CPianoRollModel& model, std::uint32_t origin_clock, int origin_note,
                          std::uint32_t corner_clock, int corner_note) {
    // Both end rows belong to the band, whichever way it was drawn.
    const int origin_top = model.y_of(clamp_7bit(origin_note)), corner_top = model.y_of(corner_note);
    // The corners come as clocks and notes, so the band keeps its place in the music when the view
    // scrolls or zooms during the drag.
    const int origin_x = model.x_of(origin_clock), corner_x = model.x_of(corner_clock);
    RECT r;
    r.left = std::min(origin_x, corner_x);
    r.right = std::max(origin_x, corner_x);
    r.top = std::min(origin_top, corner_top);
    // Both tops are upper edges of rows, so one row height is added below the lower one: tops 40
    // and 16 with rows of 8 give 16..48.
    r.bottom = std::max(origin_top, corner_top) + model.m_row_height;
    return r;
}

// Marks the notes that the band touches, by the given mode, and tells whether the selection
// changed. In a song track a time selection is first dissolved, so that the result is held by the
// notes' marks.
bool piano_roll_band_select(CPianoRollModel& model, const RECT& band, int mode) {
    CEventList* list = model.m_list;
    if (!list || list->is_empty()) return false;
    CSong* song = model.riff_mode() ? nullptr : model.m_song;
    // A riff's selection lives in its notes alone: only a note whose mark changes counts.
    std::vector<bool> was_selected(list->count());
    // Taken before any clearing, so replacing a riff's selection with the very same notes counts
    // as no change.
    for (std::uint32_t i = 0; i < list->count(); ++i) was_selected[i] = ((*list)[i].flags & EVF_SELECTED) != 0;
    bool changed = false;
    if (mode == PR_SELECT_REPLACE) {
        if (song) {
            song->clear_selection(true, nullptr, true, false);
            changed = true;
        } else {
            list->clear_selection();
        }
    } else if (song && song->has_selection()) {
        // The range is read before it is cleared, then marked again event by event. Adding,
        // removing and toggling can then work on single notes of what was a time range.
        const std::uint32_t from = song->get_select_from(), to = song->get_select_to();
        song->clear_selection(true, nullptr, true, false);
        changed = list->select_range(from, to, false) || changed;
    }
    for (std::uint32_t i = 0; i < list->count(); ++i) {
        EVENT32& ev = (*list)[i];
        // The unclamped rectangle keeps a note's true start, so a band that reaches left of the
        // visible area still compares correctly.
        if (!is_note_on_status(ev.status) || !intersects(piano_roll_note_rect(model, &ev, true), band)) continue;
        if (mode == PR_SELECT_TOGGLE) ev.flags ^= EVF_SELECTED;
        else if (mode == PR_SELECT_REMOVE) ev.flags &= std::uint8_t(~EVF_SELECTED);
        else ev.flags |= EVF_SELECTED;
    }
    for (std::uint32_t i = 0; i < list->count() && !changed; ++i)
        changed = was_selected[i] != (((*list)[i].flags & EVF_SELECTED) != 0);
    return changed;
}

// ---- Draw tool ------------------------------------------------------------------------

bool piano_roll_draw_template(const CPianoRollModel& model, POINT at, EVENT32& note) {
    // Not clamped, unlike a pitch drag: a click outside the 128 rows draws nothing and leaves the
    // note untouched.
    const int pitch = model.note_at(at.y);
    if (pitch < 0 || pitch > 127) return false;
    note = EVENT32{};
    note.clocks = model.snap(model.clock_at(at.x));
    // Note-on in the high half, channel in the low half: channel 3 gives 0x93.
    note.status = std::uint8_t(0x90 | (model.m_new_event_channel & 0x0F));
    note.data1 = std::uint8_t(pitch);
    note.data2 = 90;
    note.dur = 0;
    return true;
}

std::uint16_t piano_roll_drawn_duration(const CPianoRollModel& model, const EVENT32& note, bool moved, int release_x,
                                        std::uint16_t last_duration) {
    // A plain click repeats the last duration. A drag is measured from the note's snapped start,
    // so releasing left of it gives the minimum of 3.
    return moved ? dragged_duration(model, note.clocks, release_x) : last_duration;
}

EVENT32* piano_roll_insert_drawn(CPianoRollModel& model, const EVENT32& note) {
    if (!model.m_list) return nullptr;
    piano_roll_record_undo(model, PR_UNDO_ADD_NOTE);
    return model.m_list->insert_event(note, true);
}

// ---- Erase tool -----------------------------------------------------------------------

const EVENT32* piano_roll_mark_erased(CPianoRollModel& model, POINT at) {
    const EVENT32* ev = piano_roll_hit_test(model, at);   // marked notes are no longer hit
    if (!ev) return nullptr;
    const std::uint32_t index = model.m_list->index_of(ev);
    auto& marks = model.m_erase_marks;
    // Inserted in ascending order, which piano_roll_erase_marked relies on. An index cannot come
    // twice, since the hit test passes over marked notes.
    marks.insert(std::lower_bound(marks.begin(), marks.end(), index), index);
    return ev;
}

bool piano_roll_erase_marked(CPianoRollModel& model) {
    CEventList* list = model.m_list;
    std::vector<std::uint32_t> marks;
    // Emptied before any return, so no mark outlives this call and points at a different event
    // later.
    marks.swap(model.m_erase_marks);
    if (!list || marks.empty()) return false;
    piano_roll_record_undo(model, PR_UNDO_ERASE_NOTES);
    if (marks.size() + 1 >= list->count()) {   // nothing but the End Of Track would be left
        list->free_events();
        return true;
    }
    CEventList kept;
    std::size_t next = 0;
    for (std::uint32_t i = 0; i < list->count(); ++i) {
        // One pass suffices because both sequences ascend: marks 1 and 3 of five events keep 0, 2
        // and 4. A repeated mark would block the comparison, and the later ones would be kept.
        if (next < marks.size() && marks[next] == i) {
            ++next;
            continue;
        }
        kept.append((*list)[i]);
    }
    list->assign(kept.events());
    return true;
}

// ---- Scrub tool -----------------------------------------------------------------------

void CPianoRollScrub::start(const CPianoRollModel& model, std::uint32_t clock, const SEND& send) {
    // Drops the record without sending note-offs, so a scrub still running has to be ended with
    // stop first.
    m_notes.clear();
    m_notes.reserve(MAX_NOTES);
    m_active = true;
    m_from = 0;
    if (CEventList* list = model.m_list; list && !list->is_empty())
        m_from = list->index_of(list->find_first_at_or_after(piano_roll_paint_start_clock(clock)));
    add_sounding(model, clock, send);
}

void CPianoRollScrub::add_sounding(const CPianoRollModel& model, std::uint32_t clock, const SEND& send) {
    CEventList* list = model.m_list;
    if (!list) return;
    for (std::uint32_t i = m_from; i < list->count() && m_notes.size() < MAX_NOTES; ++i) {
        const EVENT32& ev = (*list)[i];
        if (ev.status == EV_END_OF_TRACK || ev.clocks > clock) break;
        // The end clock still counts as sounding, as it does in move: a note at 480 lasting 120
        // sounds through 600. If the two tests differed, a note would be stopped and started again
        // at its end.
        if (!is_note_on_status(ev.status) || std::uint64_t(ev.clocks) + shown_length(ev) < clock) continue;
        // A note already sounding is recognised by its index and not by its pitch, so it is not
        // struck again on each move, while another note of the same pitch still is.
        if (std::any_of(m_notes.begin(), m_notes.end(), [i](const NOTE& n) { return n.index == i; })) continue;
        m_notes.push_back(NOTE{ev.data1, ev.data2, ev.clocks, std::uint32_t(ev.clocks + shown_length(ev)), i});
        send(0x90, ev.data1, ev.data2);
    }
}

void CPianoRollScrub::move(const CPianoRollModel& model, std::uint32_t clock, const SEND& send) {
    if (!m_active) return;
    // Notes are released before new ones start. This frees places under MAX_NOTES, and a note-off
    // cannot silence a new note of the same pitch.
    for (std::size_t i = 0; i < m_notes.size();) {
        if (m_notes[i].start <= clock && clock <= m_notes[i].end) {
            ++i;
            continue;
        }
        send(0x80, m_notes[i].note, 0);
        // The last note fills the gap, and i stays where it is so that this one is tested too.
        m_notes[i] = m_notes.back();
        m_notes.pop_back();
    }
    add_sounding(model, clock, send);
}

void CPianoRollScrub::stop(const SEND& send) {
    // Covers whatever is still sounding. After this move does nothing until the next start, and a
    // second stop sends nothing.
    for (const NOTE& n : m_notes) send(0x80, n.note, 0);
    m_notes.clear();
    m_active = false;
}

// ---- hover ----------------------------------------------------------------------------

std::string piano_roll_hover_text(CPianoRollModel& model, const EVENT32* ev) {
    if (!ev || !is_note_on_status(ev->status)) return {};
    int measure = 0, beat = 0, tick = 0;
    model.m_measures.clocks_to_mbt(ev->clocks, measure, beat, tick);
    const std::string time = CPianoRollMeasures::format_mbt(measure, beat, tick, model.m_colons != 0);
    char text[256];
    // The channel is shown from 1, so status 0x93 reads Ch:4. The duration is the stored one,
    // without the floor of 3. Text beyond 255 characters is cut off.
    std::snprintf(text, sizeof text, "Time:%s  Note:%s  Ch:%u  Vel:%u  Dur:%u  %s", time.c_str(),
                  note_name(ev->data1).c_str(), unsigned(ev->status & 0x0F) + 1, unsigned(ev->data2),
                  unsigned(ev->dur), describe_riff_event(ev, false).c_str());
    return text;
}
