#pragma once
// The OK operations of the song-level edit dialogs that change the song's maps rather
// than its tracks: insert measures, the key over a range, the time signature from a
// measure, chord transpose and spelling, tempo ramps and tempo deletion. Each records
// its undo item first and tells the views after; a refusal changes nothing.
#include "core/document/dialog_start_values.h"

#include <cstdint>

class CSong;

// The time Insert Measures puts in: measures of the new signature, or ticks (64 bits).
std::uint64_t insert_measures_length(const INSERT_MEASURES_START& s);
// False, with nothing changed, when the song's end would pass the last clock.
bool insert_measures(CSong& song, const INSERT_MEASURES_START& s);
inline constexpr const char* INSERT_TOO_LONG_TEXT = "The inserted time would make the song too long.";

// The key from the start of the measure holding From up to the next key signature after Thru.
void change_key_sig(CSong& song, const KEY_SIG_START& key);
// The signature from the measure on (a measure below 0 counts as 0); later signatures
// move by the change of measure length once each.
void change_time_sig(CSong& song, const TIME_SIG_START& sig);

enum class TransposeChordsResult { done, nothing_chosen };
inline constexpr const char* NOTHING_TO_TRANSPOSE_TEXT = "You have selected nothing to transpose.";
TransposeChordsResult transpose_chords(CSong& song, const CLOCK_RANGE& range, const TRANSPOSE_CHORDS_KEPT& how);

enum CHORD_SPELLING : int { SPELL_SHARPS = 0, SPELL_FLATS = 1, SPELL_BY_KEY = 2 };
void respell_chords(CSong& song, const CLOCK_RANGE& range, int spelling);

// Tempos clamped to 20-300, the step to 1-65535.
void insert_tempo_changes(CSong& song, const CLOCK_RANGE& range, const TEMPO_CHANGES_KEPT& ramp);
// The tempo at clock 0 always stays.
void delete_tempo_changes(CSong& song, const CLOCK_RANGE& range);
