#pragma once
// The voicings of the program's built-in chord voicing table ("Default.vt"), made from
// the chord type table: for every chord type its full chord in root position, a couple
// of inversions, an open voicing over the root and, for chords with tensions, two
// rootless voicings. Every note is a chord tone of its type.
#include "core/styles/style_records.h"

// Replaces the voicings of all banks of `table` (name and note range stay); chord
// specific choices are cleared. Returns 0 or an ERR_* code.
int build_default_voicings(VOICING_TABLE& table);
