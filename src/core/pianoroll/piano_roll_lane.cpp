/*
 * Turns the events in view into lane marks and mouse drags into edits of the same list. A drag
 * runs press, any number of moves, then release or cancel; press records the undo item and resets
 * the drag state. Velocities are written to the list during the moves, with old values kept for
 * cancel. Controller and pitch wheel drags only collect points and a clock range, which release
 * applies to the list in one go. Release and cancel both finish in end_drag, which empties the
 * shared drag state.
 */
#include "core/pianoroll/piano_roll_lane.h"

#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_edits.h"
#include "core/model/event_search.h"
#include "core/song/CSong.h"

#include <algorithm>

// The clamp covers points below the baseline in a tall lane: y 27 means 100, and y 140 still means
// 0.
int piano_roll_lane_value_at(int y) { return std::clamp(PR_LANE_BASELINE - y, 0, 127); }

// The channel is not compared. Velocity falls through to false, which keeps notes out of reach of
// the range removal.
bool piano_roll_lane_owns(const EVENT32& ev, int kind, int controller) {
    if (kind == LANE_CONTROLLER) return is_controller_status(ev.status) && ev.data1 == controller;
    if (kind == LANE_PITCH_WHEEL) return is_pitch_bend_status(ev.status);
    return false;
}

// ---- painting -------------------------------------------------------------------------

std::vector<PIANO_ROLL_LANE_MARK> piano_roll_lane_marks(const CPianoRollModel& model, int width, int height) {
    std::vector<PIANO_ROLL_LANE_MARK> marks;
    const CEventList* list = model.m_list;
    if (!list || list->count() == 0) return marks;
    // At least 1, because it divides the clock distance below.
    const auto cpp = std::uint32_t(std::max(model.m_clocks_per_pixel, 1));
    const int kind = model.m_lane_kind, controller = model.m_lane_controller;
    for (std::uint32_t i = first_index_at_or_after(list->events(), list->count(), model.m_left_clock);
         i < list->count(); ++i) {
        const EVENT32& ev = (*list)[i];
        if (ev.status == EV_END_OF_TRACK) break;
        // One pixel right of the grid line of its clock.
        const std::uint32_t column = (ev.clocks - model.m_left_clock) / cpp;
        // Later events lie further right still, as the list is in clock order, so painting can
        // stop here.
        if (column >= std::uint32_t(width)) break;
        const int x = int(column) + 1;
        if (kind == LANE_VELOCITY) {
            // Notes an Erase drag has marked are gone from the note area; so are their bars.
            if (is_note_on_status(ev.status) && !model.is_erase_marked(&ev))
                marks.push_back({x, PR_LANE_BASELINE - ev.data2, height, false});
        } else if (kind == LANE_CONTROLLER) {
            if (!piano_roll_lane_owns(ev, kind, controller)) continue;
            // A bar for 0 would start at the baseline and be a sliver at most, so a box four rows
            // high on the bottom edge stands in.
            if (ev.data2 == 0) marks.push_back({x, height - 4, height, true});
            else marks.push_back({x, PR_LANE_BASELINE - ev.data2, height, false});
        } else if (kind == LANE_PITCH_WHEEL && is_pitch_bend_status(ev.status)) {
            // These two data bytes make the 14-bit value 64 * 128 = 8192, the wheel at rest.
            if (ev.data1 == 0 && ev.data2 == 64) {
                marks.push_back({x, 62, 67, true});
            } else {
                const int y = PR_LANE_BASELINE - ev.data2;
                // The bar joins the value to the centre line at 64, and the added 1 makes that
                // line or the lowest row part of it. With data2 = 96, y is 31 and the bar runs 31
                // to 65; with data2 = 32, y is 95 and it runs 64 to 96.
                marks.push_back({x, std::min(y, 64), std::max(y, 64) + 1, false});
            }
        }
    }
    return marks;
}

std::vector<int> piano_roll_lane_guides(int kind, int height) {
    std::vector<int> ys;
    if (kind == LANE_PITCH_WHEEL) {
        for (int y : {32, 64, 96})
            if (y < height) ys.push_back(y);
    } else {
        // Starting at 7 puts the lines on round values: y 7, 27, 47 and so on to 127 stand for
        // 120, 100, 80 and so on to 0.
        for (int y = 7; y <= PR_LANE_BASELINE && y < height; y += 20) ys.push_back(y);
    }
    return ys;
}

PIANO_ROLL_LEGEND piano_roll_lane_legend(int kind, int height) {
    PIANO_ROLL_LEGEND legend;
    if (kind == LANE_PITCH_WHEEL) {
        // The 14-bit value around the centre line.
        legend.indent_chars = 7;
        legend.line_ys = {32, 64, 96};
        legend.labels = {{1, "8191", 0}, {32, "4096", 1}, {64, "0", 1}, {96, "-4096", 1}, {127, "-8192", 2}};
        return legend;
    }
    legend.indent_chars = 5;
    legend.line_ys = piano_roll_lane_guides(kind, height);
    // Value 0 lies on the bottom line and gets no label.
    for (int y : legend.line_ys)
        if (y < PR_LANE_BASELINE) legend.labels.push_back({y, std::to_string(PR_LANE_BASELINE - y), 1});
    return legend;
}

// ---- dragging -------------------------------------------------------------------------

namespace {

// The inner max keeps the upper bound from dropping below 0 in a lane without size, as std::clamp
// needs its bounds in order.
POINT clamped(POINT p, int width, int height) {
    return POINT{std::clamp<int>(p.x, 0, std::max(width - 1, 0)), std::clamp<int>(p.y, 0, std::max(height - 1, 0))};
}

int undo_count(const CPianoRollModel& model) {
    return model.m_song && model.m_song->m_undo_manager ? model.m_song->m_undo_manager->undo_count() : 0;
}

const char* undo_name(int kind, bool erase) {
    if (kind == LANE_VELOCITY) return "Piano Roll - Edit Velocities";
    if (kind == LANE_CONTROLLER) return erase ? "Piano Roll - Erase Controllers" : "Piano Roll - Edit Controllers";
    return erase ? "Piano Roll - Erase Pitch Bends" : "Piano Roll - Edit Pitch Bends";
}

}  // namespace

bool CPianoRollLane::press(POINT point, int width, int height) {
    CEventList* list = m_model.m_list;
    const int kind = m_model.m_lane_kind;
    if (!list || dragging()) return false;
    const bool erase = m_model.m_tool == PR_TOOL_ERASE;
    // The eraser has nothing to take from the velocity lane.
    if (erase && kind == LANE_VELOCITY) return false;
    m_last_point = clamped(point, width, height);
    m_trace.clear();
    m_old_velocities.clear();
    // The range starts inverted, with from above to, which stands for empty: the first widen_range
    // sets both ends, and remove_range_of_lane refuses it until then.
    m_range_from = 0xFFFFFFFF;
    m_range_to = 0;
    m_drawn_events.free_events();
    // Address and length serve as a fingerprint of the list, which cancel compares before it
    // trusts any stored index.
    m_press_events = list->events();
    m_press_count = list->count();
    if (kind == LANE_VELOCITY) {
        m_selected_count = int(list->count_selected());
        const CSong* song = m_model.riff_mode() ? nullptr : m_model.m_song;
        // Fixed for the whole drag: with no marks and no time selection every note may change,
        // otherwise velocity_eligible checks each one.
        m_edit_all = m_selected_count == 0 && (!song || !song->has_selection());
    }
    const int before = undo_count(m_model);
    piano_roll_record_undo(m_model, undo_name(kind, erase));
    const int after = undo_count(m_model);
    // Recording can quietly do nothing, so only a grown count proves that an item was added. Zero
    // keeps cancel from discarding an item that belongs to another edit.
    m_undo_count_after_press = after > before ? after : 0;
    m_erasing = erase;
    m_drawing = !erase;
    return true;
}

bool CPianoRollLane::velocity_eligible(const EVENT32& ev) const {
    if (m_edit_all) return true;
    const CSong* song = m_model.riff_mode() ? nullptr : m_model.m_song;
    if (song) return song->is_event_selected(ev, *m_model.m_list);
    return (ev.flags & EVF_SELECTED) != 0;
}

bool CPianoRollLane::move_velocities(std::uint32_t c1, std::uint32_t c2, int value) {
    CEventList& list = *m_model.m_list;
    // The last clock the larger pixel column covers.
    const std::uint64_t last = std::uint64_t(c2) + std::uint64_t(std::max(m_model.m_clocks_per_pixel, 1)) - 1;
    const auto velocity = std::uint8_t(std::max(value, 1));   // a note-on keeps a velocity of at least 1
    bool changed = false;
    for (std::uint32_t i = first_index_at_or_after(list.events(), list.count(), c1); i < list.count(); ++i) {
        EVENT32& ev = list[i];
        if (ev.status == EV_END_OF_TRACK || ev.clocks > last) break;
        if (!is_note_on_status(ev.status) || !velocity_eligible(ev) || ev.data2 == velocity) continue;
        // emplace leaves an existing entry alone, so the value from before the drag survives
        // repeated passes: a note going 100, 80, 60 still has 100 stored.
        m_old_velocities.emplace(i, ev.data2);
        ev.data2 = velocity;
        changed = true;
    }
    return changed;
}

void CPianoRollLane::widen_range(std::uint32_t clock) {
    m_range_from = std::min(m_range_from, clock);
    m_range_to = std::max(m_range_to, clock);
}

bool CPianoRollLane::move(POINT point, int width, int height) {
    if (!dragging() || !m_model.m_list) return false;
    const POINT p = clamped(point, width, height);
    // The step covers every column between the previous and the current point, so a fast mouse
    // skips no notes. In the velocity lane all of them get the value at the current point.
    const int x1 = std::min(p.x, m_last_point.x), x2 = std::max(p.x, m_last_point.x);
    m_trace.push_back(RECT{x1, m_last_point.y, x2 + 1, std::max(height, m_last_point.y)});
    const std::uint32_t c1 = m_model.clock_at(x1), c2 = m_model.clock_at(x2);
    m_last_point = p;
    const int value = piano_roll_lane_value_at(p.y);
    const int kind = m_model.m_lane_kind;
    if (kind == LANE_VELOCITY) return move_velocities(c1, c2, value);
    const std::uint32_t clock = m_model.clock_at(p.x);
    if (m_erasing) {
        // The whole stretch the trace covers, the press point included.
        widen_range(c1);
        widen_range(c2);
        return false;
    }
    // This comes before the test for equal values, so old events under a flat stretch are removed
    // even though no new point is added there.
    widen_range(clock);
    EVENT32 ev{};
    ev.clocks = clock;
    const std::uint8_t channel = m_model.m_new_event_channel & 0x0F;
    ev.status = std::uint8_t((kind == LANE_CONTROLLER ? 0xB0 : 0xE0) | channel);
    ev.data1 = kind == LANE_CONTROLLER ? std::uint8_t(m_model.m_lane_controller & 0x7F) : 0;
    ev.data2 = std::uint8_t(value);
    ev.dur = 3;
    // A run of equal values keeps only its first point.
    const EVENT32* last = m_drawn_events.count() ? m_drawn_events.last_event(false) : nullptr;
    if (!last || last->status != ev.status || last->data1 != ev.data1 || last->data2 != ev.data2)
        m_drawn_events.append(ev);
    return false;
}

bool CPianoRollLane::remove_range_of_lane() {
    CEventList& list = *m_model.m_list;
    // An inverted range means the drag made no move.
    if (m_range_from > m_range_to || list.count() == 0) return false;
    const int kind = m_model.m_lane_kind, controller = m_model.m_lane_controller;
    std::vector<EVENT32> kept;
    kept.reserve(list.count());
    bool removed = false;
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list[i];
        if (ev.status != EV_END_OF_TRACK && piano_roll_lane_owns(ev, kind, controller) && ev.clocks >= m_range_from &&
            ev.clocks <= m_range_to)
            removed = true;
        else
            kept.push_back(ev);
    }
    if (!removed) return false;
    // assign gets a bare pointer without a length, so the array has to carry its own end marker.
    if (kept.empty() || kept.back().status != EV_END_OF_TRACK) make_end_of_track(kept.emplace_back(), 0);
    list.assign(kept.data());
    return true;
}

void CPianoRollLane::merge_drawn() {
    CEventList& list = *m_model.m_list;
    // The old curve must go before the merge, otherwise the new points would fall in the range and
    // be removed with it.
    remove_range_of_lane();
    // Of several points drawn at one clock only the one drawn last stays.
    std::uint32_t n = m_drawn_events.count();
    // The selected flag is borrowed below as a delete mark, so it has to start out clear on every
    // point.
    for (std::uint32_t i = 0; i < n; ++i) m_drawn_events[i].flags &= std::uint8_t(~EVF_SELECTED);
    m_drawn_events.sort_by_clocks();
    n = m_drawn_events.count();
    // Relies on the sort keeping points of equal clock in drawing order. For clocks 10, 10, 20 and
    // the end marker, n is 4, i takes 0 and 1, and only the first point is marked.
    for (std::uint32_t i = 0; i + 2 < n; ++i)   // the last entry is the End Of Track
        if (m_drawn_events[i].clocks == m_drawn_events[i + 1].clocks) m_drawn_events[i].flags |= EVF_SELECTED;
    m_drawn_events.remove_selected();
    list.merge(m_drawn_events.events(), false);
    list.sort_by_clocks();
}

void CPianoRollLane::end_drag() {
    m_drawn_events.free_events();
    m_old_velocities.clear();
    m_trace.clear();
    m_range_from = 0xFFFFFFFF;
    m_range_to = 0;
    m_drawing = m_erasing = false;
    m_undo_count_after_press = 0;
}

PIANO_ROLL_LANE_END CPianoRollLane::release() {
    PIANO_ROLL_LANE_END end;
    if (!dragging() || !m_model.m_list) {
        end_drag();
        return end;
    }
    const int kind = m_model.m_lane_kind;
    if (m_erasing) {
        // Velocity drags leave the notice at 0 here, because move already reported each change.
        if (kind != LANE_VELOCITY && remove_range_of_lane()) end.notice = 2;
    } else if (kind != LANE_VELOCITY && m_drawn_events.count() > 0) {
        merge_drawn();
        end.notice = 2;
    }
    end.modified = true;
    // Only now, since it clears the range and the points that the steps above consume.
    end_drag();
    return end;
}

PIANO_ROLL_LANE_END CPianoRollLane::cancel() {
    PIANO_ROLL_LANE_END end;
    if (!dragging()) return end;
    // An edit by key or an undo during the drag may have moved the notes: then no old
    // value may land on another note, and the press's undo item stays for what the
    // drag did.
    CEventList* list = m_model.m_list;
    CUndoManager* undo = m_model.m_song ? m_model.m_song->m_undo_manager : nullptr;
    // An equal count is taken to mean that the press's item is still the last one; an undo or
    // another recorded edit in between changes it.
    const bool own_item_newest = undo && m_undo_count_after_press && undo->undo_count() == m_undo_count_after_press;
    // When the press recorded nothing there is no count to compare, and the list's address and
    // length alone decide.
    const bool untouched = list && list->events() == m_press_events && list->count() == m_press_count &&
                           (own_item_newest || !m_undo_count_after_press);
    if (untouched) {
        for (const auto& [index, velocity] : m_old_velocities)
            if (index < list->count()) (*list)[index].data2 = velocity;
        if (!m_old_velocities.empty()) end.notice = 1;
        // Dropped only after the old values are back, as the item then describes no change.
        if (own_item_newest) undo->discard_last_undo_item();
    }
    end_drag();
    return end;
}
