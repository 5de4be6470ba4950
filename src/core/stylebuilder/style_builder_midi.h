#pragma once
// What the Style Builder's MIDI pages decide without a window: the measures riffs are
// made from, the reference chord the source plays over, the tracks that have something
// to read, and the selection handed to MIDI To Style.
#include "core/stylebuilder/midi_to_style.h"

#include <cstdint>
#include <string>
#include <vector>

class CSong;
class CWizardStyleData;

// The largest one-based measure the measure edits offer: its start and end clocks fit
// the song's 32-bit clocks, so the riff range never ends at a wrapped clock.
int riff_measure_limit(CSong& song);
// The one-based edit values into the data's zero-based range, each held to 1..limit,
// "thru" raised to the first measure when smaller.
void set_riff_measures(CWizardStyleData& data, int first, int thru, int limit);
// [start of the first riff measure, start of the measure after the last).
uint32_t riff_range_from(CSong& song, const CWizardStyleData& data);
uint32_t riff_range_to(CSong& song, const CWizardStyleData& data);

// The reference chord at the first riff measure: the chord in force there (or the first
// chord after it), else, in a song without chords, the key's tonic as major or minor by
// its mode. What cannot be told stays as it was.
void take_reference_chord(CSong& song, CWizardStyleData& data);
// The chord handed to MIDI To Style: always given, so C major (0, 0) is used as such.
MIDI_TO_STYLE_CHORD reference_chord(const CWizardStyleData& data);
// The twelve root names and the chord type names by type index ("major", "minor", then
// the chord table's suffixes).
const std::vector<std::string>& reference_root_names();
std::vector<std::string> reference_type_names();

// Whether some ticked track has any event in the riff range.
bool ticked_tracks_have_events(CSong& song, const CWizardStyleData& data);
// The song's selection becomes the riff range over the ticked tracks: the old selection,
// event marks and track selection are cleared first; `sender` is told of the change.
void select_riff_source(CSong& song, const CWizardStyleData& data, void* sender);
