#pragma once
// What the chord voicing editor does to a song's voicing tables, apart from its windows:
// the checks of a table name, deleting a table with its musicians moved, taking an
// imported table in, the C initialiser of a table, a voicing's notes to and from the
// marks of its keyboard, and the per-root voicing choices to and from their lists.
#include "core/styles/style_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int VOICING_KEYBOARD_BASE_KEY = 36;
inline constexpr std::uint8_t NO_CHORD_SPECIFIC_VOICING = 255;

// The names of the chord types in table order: "major", "minor", then the suffixes.
std::vector<std::string> chord_type_list_names();
// The root names of the preview root list, C to B.
const std::array<const char*, 12>& chord_root_names();

enum class TABLE_NAME_CHECK { ok, blank, in_use };
// Removes the trailing blanks of the name, then checks it against the store.
TABLE_NAME_CHECK check_voicing_table_name(const ISR_SONG& store, std::string& name);
// The message of a refused name (empty for ok).
std::string table_name_refusal(TABLE_NAME_CHECK check);

// The name a table carries while its own rename prompt is open, so that keeping the
// old name (in any case) is not taken as in use.
inline constexpr const char* RENAME_PLACEHOLDER = "~~||  +    ";

// Renames the table and every musician that named it. ERR_* code.
int rename_voicing_table(ISR_SONG& store, int index, const std::string& name);
// Deletes the table; only after a successful delete are the musicians that named it
// moved to the table that is now first. ERR_* code; on an error nothing changed.
int delete_voicing_table_moving_musicians(ISR_SONG& store, int index);
// The same with the store's delete given (tests make it fail).
int delete_voicing_table_moving_musicians(ISR_SONG& store, int index,
                                          const std::function<int(ISR_SONG&, int)>& remove);

// A table just appended by a load, compared by name (ignoring case) with the tables
// before it. At a match `overwrite(name)` decides: true replaces the earlier table,
// false drops the new one. Returns the index to select, or -1 to keep the selection.
int take_imported_voicing_table(ISR_SONG& store, const std::function<bool(const std::string&)>& overwrite);
// The file title a table is written under: cut to 64 bytes at a character boundary.
std::string exported_table_name(const std::string& file_title);

// The C initialiser of a table's first voicings; `invalid` tells whether an empty bank
// or an invalid pattern length was met.
std::string voicing_table_dump(const VOICING_TABLE& table, bool& invalid);

// The marks of a voicing's keyboard: keys 36 + root + note (up to key 127), and the key
// of the restart note (-1 when none).
void voicing_to_marks(const VOICING& voicing, int root, std::uint8_t* marks, int& restart_key);
// The voicing's pattern from the marked keys, lowest first: the first note moved by
// octaves into 0..11, the others at the same distances; at most eight notes (true when
// more were marked: the marks should then be rebuilt from the voicing). The octave step
// is fitted.
bool voicing_from_marks(VOICING& voicing, int root, const std::uint8_t* marks, int restart_key);

// The list row (0 = "None") of a root's choice, and the choices from the 12 list rows.
int chord_specific_row(const VOICING_BANK& bank, int root);
void set_chord_specific_choices(VOICING_BANK& bank, const std::array<int, 12>& rows);
