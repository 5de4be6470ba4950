#pragma once
// Operations on the style store's chord voicing tables: adding, copying and deleting
// tables and voicings, fitting a voicing's octave step, expanding patterns into the
// 20-note lists the composers read, and binding a musician to its table.
#include "core/styles/style_records.h"

#include <cstdint>

// The program's built-in table, loaded at start-up from "Default.vt"; not part of any
// song. A musician whose table name matches no store table binds to it when it is named
// "Default".
extern VOICING_TABLE g_default_voicing_table;

inline constexpr uint8_t VOICING_TABLE_DEFAULT_LOW = 36;
inline constexpr uint8_t VOICING_TABLE_DEFAULT_HIGH = 71;

// Each returns an ERR_* code (0 on success); on an error the tables are unchanged.
int add_voicing_table(ISR_SONG& store, const char* name);
// Appends a table named `name` holding copies of the source table's banks (its note
// range is not copied). A source index that is not a table gives
// ERR_INVALID_VOICING_TABLE_INDEX before anything is appended.
int copy_voicing_table(ISR_SONG& store, int source, const char* name);
// The last table cannot be deleted.
int delete_voicing_table(ISR_SONG& store, int index);
int add_voicing(VOICING_BANK* bank);
int delete_voicing(VOICING_BANK* bank, int index);

// Case is ignored, as the editor compares names.
bool voicing_table_exists(const ISR_SONG* store, const char* name);
void rename_voicing_table_references(ISR_SONG* store, const char* old_name, const char* new_name);

// The smallest multiple of 12 that puts the repeated restart note above the highest
// pattern note; 12 for an empty pattern.
void fit_voicing_octave(VOICING& v);
// Tables with a zero or inverted note range get 36..71 (run after a load).
void fix_voicing_table_note_ranges(ISR_SONG& store);
void expand_voicing_table(VOICING_TABLE& table);
void expand_voicing_tables(ISR_SONG& store);

// Points the musician's bank pointer at its table (names compared with case); falls
// back to the built-in table. 1 when bound, 0 with a null pointer when not.
int bind_musician_voicing_table(ISR_SONG* store, MUSICIAN_STYLE& musician);
