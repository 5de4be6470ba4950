/*
 * Edits the song's chord list by clock and works out the sounds and notes of the chord preview. An
 * undoable edit notes the song's ending and records the undo item before it touches the list;
 * afterwards the progression setting is applied and, where a chord may have been written late, the
 * ending is moved along. Event pointers into the list are used briefly and looked up again by
 * clock, because inserts and removals can shift the events.
 */
#include "core/document/measure_chords.h"

#include "core/base/ini_text.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/document/song_ending.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <strings.h>

namespace {

constexpr std::uint8_t ENHARMONIC_FLAGS = CHORD_ROOT_SHARP | CHORD_ROOT_FLAT | CHORD_BASS_SHARP | CHORD_BASS_FLAT;

// Clock, status and the flags outside ENHARMONIC_FLAGS stay as they are in the target, so a chord
// can be replaced in place.
void copy_chord_fields(EVENT32& to, const EVENT32& from) {
    to.data1 = from.data1;
    to.data2 = from.data2;
    set_chord_bass(to, chord_bass(from));
    to.flags = static_cast<std::uint8_t>((to.flags & ~ENHARMONIC_FLAGS) | (from.flags & ENHARMONIC_FLAGS));
}

// Spelling counts as a difference: the same root written with a sharp and then with a flat is an
// edit, not an unchanged chord.
bool same_chord(const EVENT32& a, const EVENT32& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && chord_bass(a) == chord_bass(b) &&
           (a.flags & ENHARMONIC_FLAGS) == (b.flags & ENHARMONIC_FLAGS);
}

void insert_chord(CSong& song, std::uint32_t clock, const EVENT32& chord) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_CHORD;
    copy_chord_fields(ev, chord);
    song.m_chord_list.insert(ev, false);
}

void keep_progression(CSong& song) {
    if (g_settings_values.measures_view_set_progression_to_keep_on_chord_edits)
        song.set_progression_to_keep(false, true);
}

// The undo item of a chord edit writing chords up to `last_clock` (0: none): the whole
// song's maps and ranges when the song's ending will follow the chords. Returns the
// ending as it stood.
SONG_ENDING record_chords_undo(CSong& song, CUndoManager* undo, const char* name, std::uint32_t last_clock = 0) {
    // The ending has to be found before the edit, as follow_song_end needs it as it stood; its
    // position also decides how much the undo item must cover.
    const SONG_ENDING ending = find_song_ending(song);
    if (undo) undo->add_song_item(takes_ending_along(ending, last_clock) ? UNDO_SONG : UNDO_CHORDS, name, &song);
    return ending;
}

void keep_ending_at_song_end(CSong& song, const SONG_ENDING& ending) {
    if (follow_song_end(song, ending)) tell_song_views(song, nullptr, HINT_BAND_STYLE_EVENTS_CHANGED);
}

// After a chord edit: the progression composer kept as the setting asks, and the song's
// ending at the song's end.
void chords_edited(CSong& song, const SONG_ENDING& ending) {
    keep_progression(song);
    keep_ending_at_song_end(song, ending);
}

int to_midi_byte(int value) { return std::clamp(value, 0, 127); }

// The first channel from 15 down that no non-blank track uses on the port.
int free_channel(CSong& song, int port) {
    for (int channel = 15; channel >= 0; --channel)
        if (!song.m_tracks.is_port_channel_used(port, channel)) return channel;
    // All 16 channels are taken; callers must test for this before narrowing the result to a byte.
    return -1;
}

// Leaves the sound untouched when the musician has no patch or the port no free channel, so the
// caller must fill in the defaults first.
void musician_sound(CSong& song, const std::string& musician, CHORD_PREVIEW_SOUND& sound) {
    const STYLE_PATCH* patch = find_style_patch(musician, g_style_patch_table, 0);
    if (!patch) return;
    const int channel = free_channel(song, patch->port);
    if (channel < 0) return;
    sound.port = patch->port;
    sound.channel = static_cast<std::uint8_t>(channel);
    // Banks above 0x4000 are held to that value, which means no bank.
    sound.bank = static_cast<std::uint16_t>(std::min<std::uint32_t>(patch->bank, 0x4000));
    sound.patch = patch->program;
}

}  // namespace

EVENT32* chord_exactly_at(CSong& song, std::uint32_t clock) {
    EVENT32* ev = song.m_chord_list.find_first_at_or_after(clock);
    // The search may return a later event or the End Of Track, so status and clock are both
    // checked; the type check keeps out chords whose type is not defined.
    if (!ev || ev->status != EV_CHORD || ev->clocks != clock || ev->data2 >= NUMBER_OF_CHORD_TYPES_DEFINED)
        return nullptr;
    return ev;
}

bool delete_chord_at(CSong& song, std::uint32_t clock) {
    EVENT32* ev = chord_exactly_at(song, clock);
    if (!ev) return false;
    song.m_chord_list.remove_at(song.m_chord_list.index_of(ev));
    return true;
}

void set_chord_at(CSong& song, std::uint32_t clock, const EVENT32* chord) {
    EVENT32* ev = chord_exactly_at(song, clock);
    if (ev && chord) copy_chord_fields(*ev, *chord);
    else if (ev) song.m_chord_list.remove_at(song.m_chord_list.index_of(ev));
    else if (chord) insert_chord(song, clock, *chord);
    keep_progression(song);
}

EVENT32* key_sig_at_position(CSong& song) { return song.m_key_sig_list.key_sig_at(song.get_current_clocks()); }

std::string chord_name_at_position(CSong& song, const EVENT32& chord) {
    // The name formatter takes a pointer to a non-const event, so it gets a copy of the caller's
    // const chord.
    EVENT32 copy = chord;
    return format_chord_name(&copy, key_sig_at_position(song));
}

void remember_recent_chord(std::vector<std::string>& recent, const std::string& typed, const std::string& name,
                           int max) {
    // The typed text is what gets removed, while the formatted name is what gets added; the two
    // may differ in spelling.
    recent.erase(std::remove_if(recent.begin(), recent.end(),
                                [&typed](const std::string& s) { return strcasecmp(s.c_str(), typed.c_str()) == 0; }),
                 recent.end());
    recent.push_back(name);
    const std::size_t limit = static_cast<std::size_t>(std::max(0, max));
    // The oldest entries are at the front: with 5 entries and a max of 3, the first 2 go. A
    // negative max counts as 0 and empties the list.
    if (recent.size() > limit) recent.erase(recent.begin(), recent.begin() + std::ptrdiff_t(recent.size() - limit));
}

ChordEditResult finish_chord_edit(CSong& song, CUndoManager* undo, std::uint32_t clock, const std::string& text) {
    EVENT32 parsed{};
    EVENT32* existing = chord_exactly_at(song, clock);
    ChordEditResult result = ChordEditResult::invalid;
    SONG_ENDING ending;
    if (parse_chord_name(text.c_str(), &parsed)) {
        // Retyping the same chord records no undo item, but its name still moves to the end of the
        // recent chords below.
        if (existing && same_chord(*existing, parsed)) {
            result = ChordEditResult::unchanged;
        } else {
            ending = record_chords_undo(song, undo, "Edit Chord", clock);
            // The undo item may have moved nothing, but look again all the same.
            if (EVENT32* ev = chord_exactly_at(song, clock)) copy_chord_fields(*ev, parsed);
            else insert_chord(song, clock, parsed);
            result = ChordEditResult::stored;
        }
        remember_recent_chord(song.m_recent_chords, text, chord_name_at_position(song, parsed),
                              g_settings_values.measures_view_max_recent_chords);
    } else if (existing && ini_text::trimmed(text).empty()) {
        record_chords_undo(song, undo, "Edit Chord");
        delete_chord_at(song, clock);
        result = ChordEditResult::deleted;
    }
    chords_edited(song, ending);
    return result;
}

void set_chord_with_undo(CSong& song, CUndoManager* undo, std::uint32_t clock, const EVENT32* chord) {
    // Removing a chord writes none, so 0 is passed as the last clock.
    const SONG_ENDING ending = record_chords_undo(song, undo, "Edit Chord", chord ? clock : 0);
    set_chord_at(song, clock, chord);   // keeps the progression composer as the setting asks
    keep_ending_at_song_end(song, ending);
}

void delete_chord_with_undo(CSong& song, CUndoManager* undo, std::uint32_t clock) {
    record_chords_undo(song, undo, "Delete Chord");
    delete_chord_at(song, clock);
    keep_progression(song);
}

void chord_preview_sounds(CSong& song, CHORD_PREVIEW_SOUND& chord, CHORD_PREVIEW_SOUND& bass) {
    chord = CHORD_PREVIEW_SOUND{};
    bass = CHORD_PREVIEW_SOUND{0, 14, 0x4000, 33};
    musician_sound(song, g_chord_preview_values.chord_musician, chord);
    musician_sound(song, g_chord_preview_values.bass_musician, bass);
    // Both musicians may be given the same free channel, since choosing one for the chord does not
    // reserve it. The bass then steps down one channel, from 0 round to 15.
    if (bass.port == chord.port && bass.channel == chord.channel)
        bass.channel = static_cast<std::uint8_t>(bass.channel == 0 ? 15 : bass.channel - 1);
}

std::vector<int> chord_preview_notes(const VOICING_TABLE& table, const EVENT32& chord, int high_note, int bass_low,
                                     int transpose, bool with_bass, int pick) {
    std::vector<int> notes;
    if (chord.data2 >= VOICING_BANKS_PER_TABLE) return notes;
    const VOICING_BANK& bank = table.banks[chord.data2];
    const int count = bank.voicing_count();
    if (count == 0) return notes;
    // Any pick is valid: with 3 voicings, 5 selects index 2, and a negative pick selects index 0.
    const VOICING& voicing = bank.lpvoicings()[std::max(0, pick) % count];
    const int length = std::min<int>(voicing.pattern_length, VOICING_PATTERN_MAX);
    if (length == 0) return notes;
    const int root = valid_pitch_class(chord.data1);
    int shift = 0;
    // Only the last pattern note decides the octave. Going up until it reaches high_note and then
    // down until it is not above leaves the highest fit: with last 10 and high_note 72 it climbs
    // to 82, then drops to 70.
    const int last = voicing.pattern[length - 1] + root;
    while (last + shift < high_note) shift += 12;
    while (last + shift > high_note) shift -= 12;
    if (with_bass) {
        int b = valid_pitch_class(chord_bass(chord));
        while (b < bass_low) b += 12;
        // The transpose comes after the octave choice, so the final note may lie below bass_low;
        // the chord notes can likewise pass high_note.
        notes.push_back(to_midi_byte(b + transpose));
    }
    for (int i = 0; i < length; ++i) notes.push_back(to_midi_byte(voicing.pattern[i] + root + shift + transpose));
    return notes;
}

bool drop_chords(CSong& song, CUndoManager* undo, std::uint32_t from, std::uint32_t to, std::uint32_t drop, bool copy) {
    if (from >= to) return false;
    // The last clock written is inclusive: moving [480, 960) to 1920 can write up to 2399.
    const SONG_ENDING ending = record_chords_undo(song, undo, "Drop Chords", drop + (to - 1 - from));
    CChordEventList& chords = song.m_chord_list;
    // The chords are copied out before anything is removed, because source and destination may
    // overlap.
    std::vector<EVENT32> moved;
    for (std::uint32_t i = 0; i < chords.count(); ++i)
        if (chords[i].status == EV_CHORD && chords[i].clocks >= from && chords[i].clocks <= to - 1)
            moved.push_back(chords[i]);
    chords.remove_range(drop, drop + (to - 1 - from), true);
    if (!copy) chords.remove_range(from, to - 1, true);
    for (EVENT32 ev : moved) {
        // Each chord keeps its distance from the range start: 600 in a range from 480 dropped at
        // 1920 lands at 2040. The subtraction cannot wrap, as only clocks from `from` on were
        // collected.
        ev.clocks = ev.clocks - from + drop;
        chords.insert(ev, true);
    }
    chords_edited(song, ending);
    return true;
}

bool drop_chord(CSong& song, CUndoManager* undo, std::uint32_t source, std::uint32_t drop, bool copy) {
    EVENT32* ev = chord_exactly_at(song, source);
    // Dropping a chord on itself must stop here, or the delete and insert below would record an
    // undo step for no change.
    if (!ev || source == drop) return false;
    // Taken by value, since the deletes below may shift or remove the event that ev points to.
    const EVENT32 chord = *ev;
    const SONG_ENDING ending = record_chords_undo(song, undo, "Drop Chord", drop);
    if (!copy) delete_chord_at(song, source);
    // Clearing the target first keeps a single chord at that clock.
    delete_chord_at(song, drop);
    insert_chord(song, drop, chord);
    chords_edited(song, ending);
    return true;
}

void tell_song_views(CSong& song, void* sender, int hint) {
    // Does nothing for a song without a document or when no hook is installed.
    if (song.m_document && g_song_document_hooks.update_all_views)
        g_song_document_hooks.update_all_views(song.m_document, sender, hint, nullptr);
}
