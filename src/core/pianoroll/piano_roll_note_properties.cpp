/*
 * Carries note properties between events and plain field values, for one note or for many. A
 * single note is read into NOTE_PROPERTIES and written back with each number brought into range.
 * For several notes, MULTI_NOTE_PROPERTIES holds one result event and a record of which fields
 * were set, and only those are copied to the notes in scope. The compiled type steers the rest: it
 * decides which values can be chosen, whether the note offset applies and whether a value is
 * accepted. The last two functions fill a time signature map, from one signature or from a song's
 * map.
 */
#include "core/pianoroll/piano_roll_note_properties.h"

#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_edits.h"
#include "core/model/CEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"
#include "core/song/gm_drum_names.h"
#include "core/styles/riff_stats.h"

#include <algorithm>
#include <cstdio>

namespace {

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

void set_bit(std::uint8_t& flags, std::uint8_t bit, bool on) {
    flags = std::uint8_t(on ? (flags | bit) : (flags & ~bit));
}

// The value of a chosen row when the type takes it, else 0.
std::uint8_t checked_value(std::uint8_t type, int row) {
    if (row < 0 || row > 255) return 0;
    return validate_compiled_value(type, std::uint8_t(row), nullptr) ? std::uint8_t(row) : 0;
}

}  // namespace

// The position of an entry is the value stored in the note, so order matters: "Voice 1" is row 0
// and is saved as 0. A type outside these ranges gets an empty list and label.
COMPILED_VALUE_CHOICES compiled_value_choices(std::uint8_t type) {
    COMPILED_VALUE_CHOICES c;
    if (in(type, 0x50, 0x63)) {
        for (int v = 1; v <= 20; ++v) c.entries.push_back("Voice " + std::to_string(v));
        c.label = "Voice:";
    } else if (type == 0x70 || type == 0xA0) {
        c.entries.assign(std::begin(degree_names), std::end(degree_names));
        c.label = "Fixup tone:";
    } else if (type == 0x71 || type == 0xA1) {
        c.entries.assign(std::begin(interval_names), std::end(interval_names));
        c.label = "Absolute tone:";
    } else if (type == 0x40) {
        for (int note = 0; note < 128; ++note) {
            const std::string name = note_name(note, 0);
            // A note without a drum name, null or empty, shows its note name alone, which keeps
            // all 128 rows in place.
            const char* drum = gm_drum_note_name(note);
            c.entries.push_back(drum && *drum ? std::string(drum) + " (" + name + ")" : name);
        }
        c.label = "Drum note:";
    } else if (in(type, 0xD0, 0xD3)) {
        c.entries.assign(std::begin(arpeggio_names), std::end(arpeggio_names));
        c.label = "Arp mode:";
    }
    return c;
}

// The label is returned in every case; enabled tells whether the octave offset means anything for
// this type.
const char* octave_offset_label(std::uint8_t type, bool& enabled) {
    enabled = true;
    if (in(type, 0x50, 0x63)) return "Riff chord voice:";
    if (in(type, 0x90, 0x96) || in(type, 0x70, 0x73) || in(type, 0xA0, 0xA1)) return "Octave offset:";
    enabled = false;
    return "n/a:";
}

// Notes of these types carry no note offset: both the single and the multiple edit set it to 0.
bool is_wildcard_compiled_type(std::uint8_t type) { return in(type, 0xB0, 0xB4) || in(type, 0xC0, 0xC3); }

NOTE_PROPERTIES note_properties_of(const EVENT32& note) {
    NOTE_PROPERTIES p;
    p.clocks = note.clocks;
    p.note = note.data1;
    p.velocity = note.data2;
    p.duration = note.dur;
    p.channel = note.status & 0x0F;
    p.ctype = note.ctype;
    p.cval = note.cval;
    // Only the low four bits are the channel; writing back preserves the upper four.
    p.compiled_channel = note.cchn & 0x0F;
    p.octave_offset = note.octoff;
    p.note_offset = note.noff;
    p.wrap = note.flags & EVF_WRAP;
    p.play_slash = note.flags & EVF_PLAY_SLASH;
    p.no_tonic_override = note.flags & EVF_NO_TONIC_OVERRIDE;
    p.noff_abs = note.flags & EVF_NOFF_ABS;
    return p;
}

bool apply_note_properties(EVENT32& note, const NOTE_PROPERTIES& f, bool riff_host) {
    // The upper bits keep the event a note-on while the channel changes: 0x90 with channel 3
    // becomes 0x93.
    note.status = std::uint8_t((note.status & 0xF0) | std::clamp(f.channel, 0, 15));
    note.data1 = std::uint8_t(clamp_7bit(f.note));
    note.data2 = std::uint8_t(clamp_7bit(f.velocity));
    note.dur = std::uint16_t(std::clamp(f.duration, 0, 65535));
    note.cchn = std::uint8_t((note.cchn & 0xF0) | std::clamp(f.compiled_channel, 0, 15));
    note.octoff = std::uint8_t(std::clamp(f.octave_offset, 0, 255));
    note.noff = std::int8_t(std::clamp(f.note_offset, -128, 127));
    set_bit(note.flags, EVF_WRAP, f.wrap);
    set_bit(note.flags, EVF_PLAY_SLASH, f.play_slash);
    set_bit(note.flags, EVF_NO_TONIC_OVERRIDE, f.no_tonic_override);
    set_bit(note.flags, EVF_NOFF_ABS, f.noff_abs);
    // A negative type means none was chosen. A riff then stores a raw MIDI note, while any other
    // host leaves the note's type alone. Either reset of the offset must follow the assignment of
    // noff above, or the entered offset would win.
    if (f.ctype >= 0) {
        note.ctype = std::uint8_t(f.ctype);
        if (is_wildcard_compiled_type(note.ctype)) note.noff = 0;
    } else if (riff_host) {
        note.ctype = CNT_RAW_MIDI_NOTE;
        note.noff = 0;
    }
    // Checked against the type just stored, so the type has to be settled first; a row that type
    // does not accept becomes 0.
    if (riff_host) note.cval = checked_value(note.ctype, f.cval);
    // The new time is reported but not written. Changing the clock here would break the list's
    // order, so the move is left to the caller.
    return f.clocks != note.clocks;
}

void MULTI_NOTE_PROPERTIES::take_check(MULTI_NOTE_FIELD f, std::uint8_t bit, int state) {
    // A check box that is neither on nor off stands for mixed notes: the field stays unset and
    // each note keeps its own bit.
    if (state != 0 && state != 1) return;
    set(f);
    set_bit(result.flags, bit, state == 1);
}

void MULTI_NOTE_PROPERTIES::take_compiled(int ctype, int cval_row, bool riff_host) {
    if (ctype >= 0) {
        result.ctype = std::uint8_t(ctype);
        if (is_wildcard_compiled_type(result.ctype)) {
            // The offset is set as a changed field too, otherwise the 0 would never reach the
            // notes.
            result.noff = 0;
            set(MNF_NOTE_OFFSET);
        }
    } else if (has(MNF_COMPILED_TYPE) && riff_host) {
        // Reached when the type field was set but no type was chosen, which in a riff means a raw
        // MIDI note.
        result.ctype = CNT_RAW_MIDI_NOTE;
        result.noff = 0;
        set(MNF_NOTE_OFFSET);
    }
    // Outside a riff any earlier change of the value is withdrawn, so the notes keep theirs.
    if (riff_host) result.cval = checked_value(result.ctype, cval_row);
    else changed[MNF_COMPILED_VALUE] = 0;
}

bool note_properties_use_multiple(const CPianoRollModel& model) {
    if (model.song_has_selection()) return true;
    return model.m_list && model.m_list->has_selected();
}

int apply_multi_note_properties(CPianoRollModel& model, const MULTI_NOTE_PROPERTIES& p) {
    CEventList* list = model.m_list;
    if (!list) return 0;
    piano_roll_record_undo(model, MULTIPLE_NOTE_PROPERTIES_UNDO_NAME);
    // A song track's notes in scope are those of its time selection, else the marked ones.
    const CSong* song = model.riff_mode() ? nullptr : model.m_song;
    const EVENT32& r = p.result;
    static constexpr struct {
        MULTI_NOTE_FIELD field;
        std::uint8_t bit;
    } bits[] = {{MNF_WRAP, EVF_WRAP},
                {MNF_PLAY_SLASH, EVF_PLAY_SLASH},
                {MNF_NOFF_ABS, EVF_NOFF_ABS},
                {MNF_NO_TONIC_OVERRIDE, EVF_NO_TONIC_OVERRIDE}};
    int changed = 0;
    for (std::uint32_t i = 0; i < list->count(); ++i) {
        EVENT32& ev = (*list)[i];
        if (ev.status == EV_END_OF_TRACK) break;
        if (!is_note_on_status(ev.status)) continue;
        // Scope is tested before the note's own clock is changed below, so a new time outside the
        // selection does not exclude the note being edited.
        if (song ? !song->is_event_selected(ev, *list) : !(ev.flags & EVF_SELECTED)) continue;
        for (const auto& b : bits)
            if (p.has(b.field)) set_bit(ev.flags, b.bit, r.flags & b.bit);
        if (p.has(MNF_VELOCITY)) ev.data2 = r.data2;
        // Every note in scope gets the same absolute time, not a shift: notes at 0, 96 and 192
        // with a result of 96 all end at 96.
        if (p.has(MNF_TIME)) ev.clocks = r.clocks;
        if (p.has(MNF_NOTE_OFFSET)) ev.noff = r.noff;
        if (p.has(MNF_NOTE)) ev.data1 = r.data1;
        if (p.has(MNF_DURATION)) ev.dur = r.dur;
        if (p.has(MNF_COMPILED_CHANNEL)) ev.cchn = std::uint8_t((ev.cchn & 0xF0) | (r.cchn & 0x0F));
        // The fixed 0x90 is fine because anything but a note-on was skipped above.
        if (p.has(MNF_CHANNEL)) ev.status = std::uint8_t(0x90 | (r.status & 0x0F));
        if (p.has(MNF_OCTAVE_OFFSET)) ev.octoff = r.octoff;
        if (p.has(MNF_COMPILED_TYPE)) ev.ctype = r.ctype;
        if (p.has(MNF_COMPILED_VALUE)) ev.cval = r.cval;
        // Counts the notes in scope, even those whose values already matched.
        ++changed;
    }
    // Sorted once after the loop, since the loop walks by index and new times may have put the
    // list out of order.
    if (p.has(MNF_TIME)) list->sort_by_clocks();
    return changed;
}

void set_single_time_sig(CTimeSigEventList& map, int numerator, int denominator) {
    map.free_events();
    // A refused signature falls back to 4/4, so that the emptied map still gets one at clock 0.
    if (!map.append_time_sig(0, numerator, denominator)) map.append_time_sig(0, 4, 4);
    map.update_measure_numbers();
}

void copy_song_time_sigs(const CTimeSigEventList& song_map, CTimeSigEventList& map) {
    map.assign(song_map.count() ? song_map.events() : nullptr);
    map.set_hold(false);
    // The opening signature has to be in place before the measures are numbered, as a copied map
    // may be empty.
    map.ensure_start_time_sig();
    map.update_measure_numbers();
}
