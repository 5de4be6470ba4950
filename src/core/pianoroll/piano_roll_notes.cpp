/*
 * Turns the edited event list into pixels for painting and pointer work, and pixels back into
 * notes. Rectangles, hit testing and painting share one length rule: a note counts as at least 3
 * clocks long. Hit testing and painting both start a fixed span before the left edge, walk forward
 * through the events and stop early, so they need the list in clock order and closed by an End Of
 * Track event. A note's colour comes from its compiled type first, and from the owning track when
 * the type has no range. No event is changed here.
 */
#include "core/pianoroll/piano_roll_notes.h"

#include "core/base/hsv_colors.h"
#include "core/base/settings_values.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <algorithm>

namespace {

// Integer division gives 0 once a pixel covers more clocks than the note lasts, so both callers
// raise the result to 1. A note of 120 clocks at 8 clocks per pixel is 15 wide.
int note_width(const CPianoRollModel& model, const EVENT32& ev) {
    return int(std::max<std::uint32_t>(ev.dur, 3) / std::uint32_t(model.m_clocks_per_pixel));
}

}  // namespace

RECT piano_roll_note_rect(const CPianoRollModel& model, const EVENT32* ev, bool unclamped) {
    RECT r;
    if (!ev || !is_note_on_status(ev->status)) return r;
    const int x = model.x_of(ev->clocks);
    const int w = std::max(note_width(model, *ev), 1);   // as painted: never narrower than a pixel
    r.top = model.y_of(ev->data1);
    r.bottom = r.top + model.m_row_height;
    r.left = x < 0 && !unclamped ? 0 : x;
    // The right edge is the last painted column: x 10 and width 15 give 10..24. When one column is
    // left, the edge moves out by one, so x 10 and width 1 give 10..11 and the rectangle is not
    // empty.
    r.right = x + w == r.left + 1 ? x + w : x + w - 1;
    return r;
}

EVENT32* piano_roll_hit_test(const CPianoRollModel& model, POINT point) {
    CEventList* list = model.m_list;
    if (!list || list->is_empty()) return nullptr;
    const std::uint32_t clock = model.clock_at(point.x);
    const int note = model.note_at(point.y);
    // The test keeps the unsigned subtraction from wrapping near the start of the song. A note
    // that began before this clock is not found, even if it still sounds under the pointer.
    const std::uint32_t from = model.m_left_clock > PR_HIT_LOOKBACK ? model.m_left_clock - PR_HIT_LOOKBACK : 0;
    for (EVENT32* ev = list->find_first_at_or_after(from); ev && ev->status != EV_END_OF_TRACK; ++ev) {
        if (ev->clocks > clock) break;
        // The end clock is outside the note: a start of 480 and a duration of 120 hit from 480 to
        // 599. The sum is taken in 64 bits so that a note near the top of the clock range does not
        // wrap. Where notes of one pitch overlap, the first in list order wins.
        if (is_note_on_status(ev->status) && ev->data1 == note && !model.is_erase_marked(ev) &&
            std::uint64_t(ev->clocks) + std::max<std::uint32_t>(ev->dur, 3) > clock)
            return ev;
    }
    return nullptr;
}

// Splits the rectangle of piano_roll_note_rect into move, pitch and duration from left to right.
// From 75 pixels up the outer zones stay 25 wide; below that each takes about a third. With left
// 100 and right 130, 100..110 moves, 111..120 changes the pitch and 121..131 the duration. One
// column past the right edge still counts as the note.
int piano_roll_grab_zone(int x, const RECT& note) {
    if (x < note.left || x > note.right + 1) return PR_ZONE_NONE;
    const int w = note.right - note.left;
    if (w < 3) return PR_ZONE_DURATION;
    if (w >= 75) {
        if (x <= note.left + 25) return PR_ZONE_MOVE;
        if (x > note.right - 25) return PR_ZONE_DURATION;
        return PR_ZONE_PITCH;
    }
    if (x <= note.left + w / 3) return PR_ZONE_MOVE;
    if (x <= note.left + 2 * w / 3) return PR_ZONE_PITCH;
    return PR_ZONE_DURATION;
}

std::uint32_t piano_roll_paint_start_clock(std::uint32_t clock) {
    return clock > PR_PAINT_LOOKBACK ? clock - PR_PAINT_LOOKBACK : 0;
}

PIANO_ROLL_GRID piano_roll_grid_lines(CPianoRollModel& model, int width) {
    PIANO_ROLL_GRID grid;
    CPianoRollMeasures& measures = model.m_measures;
    const auto cpp = std::uint32_t(model.m_clocks_per_pixel);
    // Starts at the measure that holds the left edge, so the beats are counted from a true measure
    // start even when that lies left of the area.
    int measure = measures.measure_at(model.m_left_clock);
    std::uint64_t clock = measures.measure_start(measure);
    std::uint64_t boundary = std::uint64_t(measures.measure_start(measure + 1));
    std::uint32_t beat = PPQ * 4 / measures.entry(measure).denominator;
    while (clock <= 0xFFFFFFFFu && model.x_of(std::uint32_t(clock)) <= width) {
        const int x = model.x_of(std::uint32_t(clock));
        if (clock >= boundary) {
            if (x >= 0) grid.measure_xs.push_back(x);
            ++measure;
            beat = PPQ * 4 / measures.entry(measure).denominator;
            const std::uint64_t next = measures.measure_start(measure + 1);
            // When the next measure start does not advance, the last known length is repeated, so
            // the boundary keeps growing and lines continue past the measured part.
            boundary = next > boundary ? next : boundary + measures.last_length();
        } else if (beat / cpp > 2 && x >= 0) {
            grid.beat_xs.push_back(x);
        }
        clock += beat;
        if (clock > boundary) clock = boundary;   // an odd measure length still lands on its line
    }
    return grid;
}

COLORREF piano_roll_shade(COLORREF base, int shade, int shades) {
    if (shade <= 0 || shades <= 1) return base;
    // The darkening per shade shrinks as the range grows, within 30..60: 3 shades step by 60, 4 by
    // 40, 7 by 30 instead of 20. Shade 2 of 4 thus takes 80 off the brightness.
    const int step = std::clamp(120 / (shades - 1), 30, 60);
    // The three variables carry red, green and blue in and hue, saturation and value out, as the
    // conversions work in place.
    int h = int(GetRValue(base)), s = int(GetGValue(base)), v = int(GetBValue(base));
    rgb_to_hsv(h, s, v);
    v = std::max(v - step * shade, 0);   // never a negative value into the conversion
    hsv_to_rgb(h, s, v);
    return RGB(unsigned(h), unsigned(s), unsigned(v));
}

bool piano_roll_compiled_type_color(const EVENT32& ev, COLORREF& colour, bool& hatched) {
    const SETTINGS_VALUES& v = g_settings_values;
    struct RANGE {
        int first, shades;
        COLORREF base;
        int hatch;   // 0 never, 1 by the note offset, 2 every type but the second
    };
    // The ranges do not overlap, so their order has no effect on the result. Each covers first up
    // to first + shades - 1.
    const RANGE ranges[] = {
        {64, 3, v.piano_roll_drum_note_base_color, 0},
        {80, 4, v.piano_roll_chord_voicing_arpeggio_note_base_color, 1},
        {96, 4, v.piano_roll_chord_voicing_chording_note_base_color, 1},
        {112, 4, v.piano_roll_chord_based_note_base_color, 1},
        {144, 7, v.piano_roll_chord_based_shifting_note_base_color, 1},
        {160, 2, v.piano_roll_key_sig_based_note_base_color, 1},
        {176, 5, v.piano_roll_wildcard_groove_note_base_color, 0},
        {208, 4, v.piano_roll_wildcard_groove_arp_note_base_color, 2},
        {192, 4, v.piano_roll_wildcard_transition_note_base_color, 0},
        {240, 4, v.piano_roll_misc_note_base_color, 0},
        {7, 1, v.piano_roll_uncompiled_note_base_color, 0},
    };
    for (const RANGE& r : ranges) {
        if (ev.ctype < r.first || ev.ctype >= r.first + r.shades) continue;
        // Types 208..211 are shaded by the note's value, the others by their distance from the
        // start of the range: type 146 is shade 2 of the range at 144. A value beyond the number
        // of shades just darkens further, down to 0.
        const int shade = r.first == 208 ? ev.cval : ev.ctype - r.first;
        colour = piano_roll_shade(r.base, shade, r.shades);
        hatched = r.hatch == 1 ? (ev.noff != 0 || (ev.flags & EVF_NOFF_ABS) != 0) : r.hatch == 2 && ev.ctype != 209;
        return true;
    }
    // The colour is left untouched here; piano_roll_visible_notes then fills in the track's
    // colour.
    hatched = false;
    return false;
}

COLORREF piano_roll_track_color(const CPianoRollModel& model) {
    const SETTINGS_VALUES& v = g_settings_values;
    // The track is found through the list being edited. A riff skips the search and so ends at the
    // red below, as does a track that is neither style nor MIDI.
    const CSongTrack* track = model.m_song && !model.riff_mode() ? model.m_song->find_track_by_event_list(model.m_list)
                                                                 : nullptr;
    if (track && track->is_style_track())
        return track->is_drum_track() ? v.piano_roll_style_track_drum_note_color
                                      : v.piano_roll_style_track_instrument_note_color;
    if (track && track->is_midi_track())
        return track->is_drum_track() ? v.piano_roll_midi_track_drum_note_color
                                      : v.piano_roll_midi_track_instrument_note_color;
    return RGB(0xFF, 0, 0);
}

void piano_roll_visible_notes(const CPianoRollModel& model, int width, int height,
                              const std::function<void(const PIANO_ROLL_NOTE_CELL&)>& draw) {
    CEventList* list = model.m_list;
    if (!list || list->is_empty()) return;
    const COLORREF track_colour = piano_roll_track_color(model);
    for (const EVENT32* ev = list->find_first_at_or_after(piano_roll_paint_start_clock(model.m_left_clock));
         ev && ev->status != EV_END_OF_TRACK; ++ev) {
        const int x = model.x_of(ev->clocks);
        // Later events start at the same column or further right, so the walk can end here. The
        // row tests below must skip instead, since pitches come in no order.
        if (x > width) break;
        if (!is_note_on_status(ev->status) || ev->data1 > model.m_top_note || model.is_erase_marked(ev)) continue;
        const int top = model.y_of(ev->data1);
        if (top > height) continue;
        PIANO_ROLL_NOTE_CELL cell;
        cell.event = ev;
        cell.top = top;
        cell.bottom = top + model.m_row_height;
        cell.right = x + std::max(note_width(model, *ev), 1) - 1;
        cell.left = x;
        if (x < 0) {
            // The note ended at or before column 0, so nothing of it would show beside the hidden
            // border.
            if (cell.right < 1) continue;
            cell.left = -2;   // the left border stays hidden
        }
        // In a riff the mark on the note is the whole selection; in a song track the song decides,
        // since it may also hold a time selection.
        cell.selected = model.riff_mode() ? (ev->flags & EVF_SELECTED) != 0
                                          : model.m_song && model.m_song->is_event_selected(*ev, *list);
        if (!piano_roll_compiled_type_color(*ev, cell.colour, cell.hatched)) cell.colour = track_colour;
        draw(cell);
    }
}
