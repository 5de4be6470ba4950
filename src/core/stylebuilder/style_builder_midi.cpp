/*
 * Turns the wizard's measure edits and track ticks into the input for making riffs from MIDI. The
 * riff measures are kept zero-based in CWizardStyleData, and two range helpers convert them to
 * clocks through the song's time signature list. The reference chord, the event check and the
 * selection build on those helpers, so changed edits have to go through set_riff_measures first.
 */
#include "core/stylebuilder/style_builder_midi.h"

#include "core/stylebuilder/CWizardStyleData.h"
#include "core/document/band_style_loads.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"

#include <algorithm>

int riff_measure_limit(CSong& song) { return last_placeable_measure(song); }

void set_riff_measures(CWizardStyleData& data, int first, int thru, int limit) {
    // std::clamp needs a low bound no greater than its high one, so a limit below 1 counts as 1.
    // Edits of 5 and 3 with a limit of 100 then become 5 and 5, stored as 4 and 4.
    if (limit < 1) limit = 1;
    first = std::clamp(first, 1, limit);
    thru = std::clamp(thru, first, limit);
    data.m_riff_from_measure = first - 1;
    data.m_riff_to_measure = thru - 1;
}

uint32_t riff_range_from(CSong& song, const CWizardStyleData& data) {
    return song.m_time_sig_list.measure_to_clocks(data.m_riff_from_measure);
}

uint32_t riff_range_to(CSong& song, const CWizardStyleData& data) {
    // The last measure is included, so the range ends where the next one starts: a stored 4 to 4
    // ends at the start of zero-based measure 5.
    return song.m_time_sig_list.measure_to_clocks(data.m_riff_to_measure + 1);
}

void take_reference_chord(CSong& song, CWizardStyleData& data) {
    const uint32_t at = riff_range_from(song, data);
    // A song with any chord never falls back on the key, even when no chord is found for this
    // clock.
    if (song.m_chord_list.has_events_in(0, UINT32_MAX, false)) {
        if (const EVENT32* chord = song.m_chord_list.chord_at(at)) {
            data.m_ref_root = chord->data1;
            data.m_ref_chord_type = chord->data2;
        }
        return;
    }
    const EVENT32* key = song.m_key_sig_list.key_sig_at(at);
    if (!key) return;
    // The remainder drops the octave or spelling part of the number: 14 gives 2, which is D in the
    // root list.
    data.m_ref_root = static_cast<uint8_t>(key->data1 % 12);
    switch (key->data2) {
        case 0: case 3: case 4: data.m_ref_chord_type = 0; break;             // Ionian, Lydian, Mixolydian
        case 1: case 2: case 5: case 6: data.m_ref_chord_type = 1; break;     // Dorian, Phrygian, Aeolian, Locrian
        default: break;
    }
}

MIDI_TO_STYLE_CHORD reference_chord(const CWizardStyleData& data) {
    return {data.m_ref_root, data.m_ref_chord_type};
}

const std::vector<std::string>& reference_root_names() {
    static const std::vector<std::string> names = {"C", "C# / Db", "D", "D# / Eb", "E", "F", "F# / Gb",
                                                   "G", "G# / Ab", "A", "A# / Bb", "B"};
    return names;
}

std::vector<std::string> reference_type_names() {
    std::vector<std::string> names = {"major", "minor"};
    // Types 0 and 1 are named by hand above, so starting at 2 keeps each list position equal to
    // its chord type.
    for (int type = 2; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type) names.emplace_back(g_chord_table[type].suffix);
    return names;
}

bool ticked_tracks_have_events(CSong& song, const CWizardStyleData& data) {
    const uint32_t from = riff_range_from(song, data), to = riff_range_to(song, data);
    // The flags and the tracks may differ in number; only indexes present in both are looked at.
    const int count = std::min<int>(song.m_tracks.get_size(), static_cast<int>(data.m_track_flags.size()));
    for (int i = 0; i < count; ++i) {
        const CSongTrack* track = song.m_tracks.get_at(i);
        if (track && data.m_track_flags[static_cast<std::size_t>(i)] && track->m_event_list.has_events_in(from, to, false))
            return true;
    }
    return false;
}

void select_riff_source(CSong& song, const CWizardStyleData& data, void* sender) {
    song.clear_selection(false, nullptr, true, true);
    const int count = std::min<int>(song.m_tracks.get_size(), static_cast<int>(data.m_track_flags.size()));
    for (int i = 0; i < count; ++i)
        if (CSongTrack* track = song.m_tracks.get_at(i))
            track->m_selected = static_cast<uint8_t>(data.m_track_flags[static_cast<std::size_t>(i)]);
    song.set_selection(riff_range_from(song, data), riff_range_to(song, data), true, sender);
}
