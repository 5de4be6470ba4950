/*
 * Describes one song track as a style part: its style patch, musician template and compiler setup,
 * with a reference root, a chord type and clock ranges. The song pointer and track id must be set
 * before the defaults are chosen or the track name is read, since the track is looked up by id on
 * each call. The chosen patch name then drives the rest: it is the key to the musician template
 * and it fixes the category that yields a compiler setup. Static name tables supply the patch when
 * the track's device gives none.
 */
#include "core/song/CMidiToStylePart.h"

#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patches.h"
#include "core/model/chord_types.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

const char* const midi_to_style_root_names[12] = {"C",        "C# / Db", "D",        "D# / Eb", "E",        "F",
                                                  "F# / Gb",  "G",       "G# / Ab",  "A",       "A# / Bb",  "B"};

namespace {

// Both ends are inclusive, so a single program has first equal to last.
struct ProgramSpan {
    int first, last;
    const char* name;
};

// The spans don't overlap, so their order has no effect on the result. They leave gaps, for
// example 8 to 15, 31 and 47. A name must be spelled exactly as in the lists below, or its
// category changes.
constexpr ProgramSpan PROGRAM_NAMES[] = {
    {0, 3, "Acoustic Grand Piano"},      {4, 4, "Electric Piano (rhodes)"},
    {5, 5, "Electric Piano (chorused)"}, {6, 7, "Clavinet"},
    {16, 17, "Percussive Organ"},        {18, 18, "Rock Organ"},
    {19, 20, "Hammond Organ"},           {21, 23, "Accordion"},
    {24, 24, "Acoustic Guitar (nylon)"}, {25, 25, "Acoustic Guitar (steel)"},
    {26, 26, "Electric Guitar (jazz)"},  {27, 27, "Electric Guitar (clean)"},
    {28, 30, "Electric Guitar (muted)"}, {32, 32, "Acoustic Bass"},
    {33, 34, "Fingered Bass"},           {35, 35, "Fretless Bass"},
    {36, 36, "Slap Bass (percussive)"},  {37, 37, "Slap Bass (smooth)"},
    {38, 38, "Synth Bass (fat)"},        {39, 39, "Synth Bass (smooth)"},
    {40, 41, "Violin"},                  {110, 110, "Violin"},
    {42, 43, "Cello"},                   {44, 46, "Strings (fast attack)"},
    {48, 48, "Strings (fast attack)"},   {49, 49, "Strings (slow attack)"},
    {50, 51, "Synth Strings"},           {55, 55, "Orchestra Hit"},
    {56, 56, "Trumpet"},                 {58, 60, "Trumpet"},
    {57, 57, "Trombone"},                {61, 61, "Brass Section"},
    {62, 63, "Synth Brass"},             {64, 67, "Alto Sax"},
    {68, 71, "Clarinet"},                {72, 79, "Flute"},
    {80, 80, "Synth Square"},            {81, 81, "Synth Sawtooth"},
    {82, 84, "Synth Charang"},           {85, 87, "Synth Bass + Lead"},
    {88, 88, "Pad New Age"},             {89, 89, "Pad Warm"},
    {90, 90, "Pad Polysynth"},           {93, 93, "Pad Metallic"},
    {94, 94, "Pad Halo"},                {95, 95, "Pad Sweep"},
    {96, 96, "FX Rain"},                 {97, 104, "FX Brightness"},
    {105, 105, "Banjo"},                 {111, 118, "Synth Drum"},
    {119, 119, "Reverse Cymbal"},        {120, 127, "Acoustic Grand Piano"},
};

const char* const BASS_PATCHES[] = {"Fingered Bass",      "Acoustic Bass",    "Fretless Bass",
                                    "Slap Bass (percussive)", "Slap Bass (smooth)", "Synth Bass (fat)",
                                    "Synth Bass (smooth)"};
const char* const MELODY_PATCHES[] = {"Alto Sax",     "Flute",         "Clarinet",          "Trumpet",
                                      "Trombone",     "Synth Square",  "Synth Sawtooth",    "Synth Charang",
                                      "Synth Bass + Lead", "Bass + Lead"};
const char* const DRUM_PATCHES[] = {"Standard Drum Kit", "TR-808 Drum Kit", "Reverse Cymbal", "Synth Drum"};

// N is deduced from the array, so a list can grow without a separate count. The whole name must
// match, including case.
template <size_t N>
bool listed(const std::string& name, const char* const (&names)[N]) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The first style patch of the table that is (or is not) a drum kit with this
// program and a bank the device accepts; "" when there is none.
std::string matching_style_patch(const MIDI_DEVICE& device, bool drum, uint32_t bank, uint8_t program) {
    // Takes the smaller of the stated count and the real number of records, so a count that is too
    // large can't index past the end.
    const uint32_t n = std::min<uint32_t>(g_style_patch_table.count,
                                          static_cast<uint32_t>(g_style_patch_table.records.size()));
    for (uint32_t i = 0; i < n; ++i) {
        const STYLE_PATCH& p = g_style_patch_table.records[i];
        if ((p.is_drum != 0) != drum || p.program != program) continue;
        if (!device_bank_matches(device, bank, p.bank)) continue;
        // The length is capped at the field size, so a name that fills its field without a
        // terminator is still read correctly.
        return std::string(p.name, strnlen(p.name, sizeof p.name));
    }
    return {};
}

}  // namespace

// Programs outside 0 to 127 count as piano, while one that falls in a gap between spans reaches
// the last return. So 110 gives "Violin" and 200 gives "Acoustic Grand Piano".
const char* midi_to_style_patch_for_program(int program) {
    if (program >= 128 || program < 0) return "Acoustic Grand Piano";
    for (const ProgramSpan& s : PROGRAM_NAMES)
        if (program >= s.first && program <= s.last) return s.name;
    return "";
}

// Returns 0 for drums, 1 for bass, 3 for melody and 2 for any name in none of the lists. "Synth
// Bass (fat)" gives 1, but "Synth Bass + Lead" gives 3.
int midi_to_style_category(const std::string& name) {
    if (listed(name, BASS_PATCHES)) return 1;
    if (listed(name, MELODY_PATCHES)) return 3;
    if (listed(name, DRUM_PATCHES)) return 0;
    return 2;
}

// Bass and melody share one setup. Category 5 is accepted as drums although midi_to_style_category
// doesn't return it.
const char* midi_to_style_compiler_setup(int category) {
    switch (category) {
        case 0:
        case 5: return "Drum part";
        case 1:
        case 3: return "Bass part";
        case 2: return "Rhythm part using notes from recorded riff";
        default: return "";
    }
}

CMidiToStylePart::CMidiToStylePart(const CMidiToStylePart& other) { copy_from(other); }

CMidiToStylePart& CMidiToStylePart::operator=(const CMidiToStylePart& other) {
    if (this != &other) copy_from(other);
    return *this;
}

void CMidiToStylePart::copy_from(const CMidiToStylePart& other) {
    // Needed here as well as in the assignment operator: on a self-copy, emptying the ranges below
    // would destroy the source before the loop reads it.
    if (this == &other) return;
    // Only the pointer is copied, so both parts refer to the same song.
    m_song = other.m_song;
    m_track_id = other.m_track_id;
    m_style_patch_name = other.m_style_patch_name;
    m_musician_template = other.m_musician_template;
    m_compiler_setup_name = other.m_compiler_setup_name;
    m_reference_root = other.m_reference_root;
    m_chord_type = other.m_chord_type;
    m_ranges.remove_all();
    for (int i = 0; i < other.m_ranges.count(); ++i)
        m_ranges.add(other.m_ranges.m_from[static_cast<size_t>(i)], other.m_ranges.m_thru[static_cast<size_t>(i)]);
}

void CMidiToStylePart::clear() {
    m_style_patch_name.clear();
    m_musician_template.clear();
    m_compiler_setup_name.clear();
    // The song is let go, not deleted.
    m_song = nullptr;
    m_track_id = 0;
    m_reference_root = 0;
    m_chord_type = 0;
    m_ranges.remove_all();
}

std::string CMidiToStylePart::get_track_name(bool with_number) const {
    if (!m_song) return {};
    CSongTrack* track = m_song->find_track_by_id(m_track_id);
    if (!track) return {};
    if (!with_number) return track->m_name;
    char head[32];
    // The number is the track's current position counted from 1, so index 0 gives "Track 1: ". The
    // longest int needs 20 bytes with the text and terminator, which fits the buffer.
    std::snprintf(head, sizeof head, "Track %i: ", m_song->m_tracks.index_of(track) + 1);
    return head + track->m_name;
}

// The remainder drops the octave: 14 % 12 = 2 gives "D".
std::string CMidiToStylePart::get_reference_root_name() const { return midi_to_style_root_names[m_reference_root % 12]; }

std::string CMidiToStylePart::get_chord_type_name() const {
    if (m_chord_type == 0) return "major";
    if (m_chord_type == 1) return "minor";
    // This check must come before the table is indexed.
    if (m_chord_type >= NUMBER_OF_CHORD_TYPES_DEFINED) return "Unknown";
    const char* suffix = chord_type_table[m_chord_type].suffix;
    // The size is taken from the array field, because sizeof on the local pointer would give the
    // size of a pointer.
    return std::string(suffix, strnlen(suffix, sizeof chord_type_table[0].suffix));
}

std::string CMidiToStylePart::get_ranges_text() const {
    std::string text;
    if (!m_song) return text;
    for (int i = 0; i < m_ranges.count(); ++i) {
        if (i > 0) text += ",  ";
        text += m_song->m_time_sig_list.clocks_to_text(m_ranges.m_from[static_cast<size_t>(i)]);
        text += " - ";
        text += m_song->m_time_sig_list.clocks_to_text(m_ranges.m_thru[static_cast<size_t>(i)]);
    }
    return text;
}

// The order matters: patch name, then musician template, then compiler setup, each found from what
// came before. With no device match, program 33 on a non-drum track gives "Fingered Bass",
// category 1 and "Bass part", unless the compiler map has an entry for the template.
void CMidiToStylePart::choose_default_style_patch(const MIDI_TO_STYLE_MAP& style_patch_map,
                                                  const MIDI_TO_STYLE_MAP& musician_compiler_map) {
    CSongTrack* track = m_song ? m_song->find_track_by_id(m_track_id) : nullptr;
    if (!track) {
        m_style_patch_name.clear();
    } else if (track->is_style_track()) {
        m_style_patch_name = track->m_style_patch_name;   // the musician keeps the track's own patch
    } else {
        std::string name;
        const MIDI_DEVICE* device = get_port_channel_device(track->m_port, track->m_channel);
        uint32_t index = 0;
        if (device && device->kind == DEVICE_DRUM) {
            // An unknown kit gets the standard name at once. A known kit without a matching style
            // patch leaves the name empty and goes on to the fallback below.
            if (!find_device_patch_index(*device, track->m_bank, track->m_patch, index))
                name = "Standard Drum Kit";
            else
                name = matching_style_patch(*device, true, device->kits[index].bank, device->kits[index].program);
        } else if (device && device->kind == DEVICE_INSTRUMENT) {
            // On success the bank and program come from the device's own entry, not from the
            // track.
            if (find_device_patch_index(*device, track->m_bank, track->m_patch, index))
                name = matching_style_patch(*device, false, device->patches[index].bank,
                                            device->patches[index].program);
        }
        // Reached when there is no device, it is of another kind, or no patch matched.
        if (name.empty()) {
            if (track->is_drum_track()) {
                name = track->m_patch == 25 ? "TR-808 Drum Kit" : "Standard Drum Kit";
            } else {
                int program = track->m_patch;
                // A value of 128 or more is no program number, so the first patch event in the
                // track supplies it. If there is none, the value stays out of range and the lookup
                // gives the piano.
                if (program >= 128) {
                    const CEventList& events = track->m_event_list;
                    for (uint32_t i = 0; i < events.count(); ++i) {
                        // The mask drops the low four bits, the channel, so a patch event on any
                        // channel counts.
                        if ((events[i].status & 0xF0) == EV_PATCH) {
                            program = events[i].data1;
                            break;
                        }
                    }
                }
                name = midi_to_style_patch_for_program(program);
            }
        }
        m_style_patch_name = name;
    }

    // Without an entry the template keeps its earlier value, which is then the key for the
    // compiler lookup.
    if (auto it = style_patch_map.find(m_style_patch_name); it != style_patch_map.end())
        m_musician_template = it->second;
    m_compiler_setup_name = midi_to_style_compiler_setup(midi_to_style_category(m_style_patch_name));
    // An entry for the musician template takes precedence over the setup derived from the
    // category, so this must come last.
    if (auto it = musician_compiler_map.find(m_musician_template); it != musician_compiler_map.end())
        m_compiler_setup_name = it->second;
}
