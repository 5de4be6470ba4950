/*
 * Edits the voicing tables of a song store and converts voicings to and from the forms the editor
 * shows. Musicians refer to a table by name, so renaming and deleting also rewrite those
 * references, using the old name saved beforehand. The keyboard functions are a pair: one marks
 * the keys of a pattern, the other rebuilds the pattern from marked keys. The list functions pair
 * up likewise, with rows one higher than voicing indexes.
 */
#include "core/measures/voicing_table_edits.h"

#include "core/base/error_codes.h"
#include "core/base/text_encoding.h"
#include "core/model/chord_types.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/voicing_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The read is bounded by the array size, so a field filled to its last byte without a terminator
// is still handled.
template <std::size_t N>
std::string name_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace

std::vector<std::string> chord_type_list_names() {
    std::vector<std::string> names{"major", "minor"};
    // The first two types are named by words above; the table's suffixes serve from index 2 on.
    for (int type = 2; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type) names.emplace_back(g_chord_table[type].suffix);
    return names;
}

const std::array<const char*, 12>& chord_root_names() {
    static const std::array<const char*, 12> names{"C",       "C# / Db", "D", "D# / Eb", "E",       "F",
                                                   "F# / Gb", "G",       "G# / Ab", "A", "A# / Bb", "B"};
    return names;
}

// The caller's string itself is shortened, so a name made up of blanks comes back empty. Leading
// blanks are kept.
TABLE_NAME_CHECK check_voicing_table_name(const ISR_SONG& store, std::string& name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (name.empty()) return TABLE_NAME_CHECK::blank;
    if (voicing_table_exists(&store, name.c_str())) return TABLE_NAME_CHECK::in_use;
    return TABLE_NAME_CHECK::ok;
}

std::string table_name_refusal(TABLE_NAME_CHECK check) {
    switch (check) {
    case TABLE_NAME_CHECK::blank: return "A blank name is not allowed.";
    case TABLE_NAME_CHECK::in_use: return "This name is already in use. Please choose another.";
    case TABLE_NAME_CHECK::ok: break;
    }
    return {};
}

int rename_voicing_table(ISR_SONG& store, int index, const std::string& name) {
    if (index < 0 || index >= store.voicing_table_count()) return ERR_INVALID_VOICING_TABLE_INDEX;
    VOICING_TABLE& table = store.voicing_tables[static_cast<std::size_t>(index)];
    // Copied out, because the next step overwrites the field while the references still hold the
    // old name.
    const std::string old_name = name_of(table.name);
    set_style_text(table.name, name.c_str());
    // The new name is read back from the field, so the references match what was stored and not
    // what was asked for.
    rename_voicing_table_references(&store, old_name.c_str(), name_of(table.name).c_str());
    return ERR_NO_ERROR;
}

int delete_voicing_table_moving_musicians(ISR_SONG& store, int index,
                                          const std::function<int(ISR_SONG&, int)>& remove) {
    if (index < 0 || index >= store.voicing_table_count()) return ERR_INVALID_VOICING_TABLE_INDEX;
    // The name is needed after the table is gone.
    const std::string old_name = name_of(store.voicing_tables[static_cast<std::size_t>(index)].name);
    // An error returns before the references are touched, so the musicians keep naming a table
    // that is still there.
    if (const int err = remove(store, index)) return err;
    // When the deleted table was the last one left, there is nothing to move to and the references
    // keep the old name.
    if (store.voicing_table_count() > 0)
        rename_voicing_table_references(&store, old_name.c_str(), name_of(store.voicing_tables[0].name).c_str());
    return ERR_NO_ERROR;
}

int delete_voicing_table_moving_musicians(ISR_SONG& store, int index) {
    return delete_voicing_table_moving_musicians(store, index,
                                                 [](ISR_SONG& s, int i) { return delete_voicing_table(s, i); });
}

int take_imported_voicing_table(ISR_SONG& store, const std::function<bool(const std::string&)>& overwrite) {
    const int count = store.voicing_table_count();
    if (count < 1) return -1;
    // The load appends, so the new table is at the end and the loop compares it with the ones
    // before it.
    const int last = count - 1;
    const std::string name = name_of(store.voicing_tables[static_cast<std::size_t>(last)].name);
    for (int i = 0; i < last; ++i) {
        if (strcasecmp(name_of(store.voicing_tables[static_cast<std::size_t>(i)].name).c_str(), name.c_str()) != 0)
            continue;
        if (overwrite(name)) {
            // The new table moves into the earlier slot, then the emptied last entry is erased, so
            // no other index shifts. With four tables and a match at 1, slot 1 takes table 3,
            // three tables remain and 1 is returned.
            store.voicing_tables[static_cast<std::size_t>(i)] =
                std::move(store.voicing_tables[static_cast<std::size_t>(last)]);
            store.voicing_tables.erase(static_cast<std::size_t>(last));
            return i;
        }
        store.voicing_tables.erase(static_cast<std::size_t>(last));
        return -1;
    }
    // No earlier table has the name: the new one stays at the end and is selected.
    return last;
}

std::string exported_table_name(const std::string& file_title) {
    // One byte of the field is left for the terminator.
    return cut_utf8(file_title, sizeof(VOICING_TABLE::name) - 1);
}

std::string voicing_table_dump(const VOICING_TABLE& table, bool& invalid) {
    invalid = false;
    std::string text = "VOICING default_voicings[NUMBER_OF_CHORD_TYPES_DEFINED] = \r\n  {\r\n";
    char line[160];
    for (const VOICING_BANK& bank : table.banks) {
        // An empty bank still gets a row of zeros, so the rows stay in step with the chord types.
        if (bank.voicing_count() == 0) {
            text += "/* *** WARNING *** EMPTY VOICING */ {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},\r\n";
            invalid = true;
            continue;
        }
        const VOICING& v = bank.lpvoicings()[0];
        // A bad length sets the flag, but the row is written all the same.
        if (v.pattern_length < 1 || v.pattern_length > VOICING_PATTERN_MAX) invalid = true;
        std::snprintf(line, sizeof line, "  {%u, %u, %u, {%u, %u, %u, %u, %u, %u, %u, %u}},\r\n", v.restart_index,
                      v.octave_step, v.pattern_length, v.pattern[0], v.pattern[1], v.pattern[2], v.pattern[3],
                      v.pattern[4], v.pattern[5], v.pattern[6], v.pattern[7]);
        text += line;
    }
    text += "  };\r\n";
    return text;
}

void voicing_to_marks(const VOICING& voicing, int root, std::uint8_t* marks, int& restart_key) {
    // The caller's array must hold 128 bytes, one for each MIDI key.
    std::memset(marks, 0, 128);
    restart_key = -1;
    // Limits the loop to the pattern array even when the stored length is larger.
    const int length = std::min<int>(voicing.pattern_length, VOICING_PATTERN_MAX);
    for (int j = 0; j < length; ++j) {
        const int key = VOICING_KEYBOARD_BASE_KEY + root + voicing.pattern[j];
        // With root 2, note 4 lands on key 36 + 2 + 4 = 42. The first key above 127 ends the loop,
        // and if the restart note is not reached, restart_key stays -1.
        if (key > 127) break;
        marks[key] = 1;
        if (j == voicing.restart_index) restart_key = key;
    }
}

bool voicing_from_marks(VOICING& voicing, int root, const std::uint8_t* marks, int restart_key) {
    voicing.pattern_length = 0;
    std::memset(voicing.pattern, 0, sizeof voicing.pattern);
    bool overflow = false;
    // Holds the octave move of the first note for reuse on the later ones. With root 0 and keys
    // 52, 55 and 59, the first gives 16, which becomes 4 with a shift of -12; the others give 7
    // and 11.
    int shift = 0;
    for (int key = 0; key < 128; ++key) {
        if (!marks[key]) continue;
        // Reached at the ninth marked key; the eight lowest are already stored.
        if (voicing.pattern_length >= VOICING_PATTERN_MAX) {
            overflow = true;
            break;
        }
        int note;
        if (voicing.pattern_length == 0) {
            note = key - VOICING_KEYBOARD_BASE_KEY - root;
            // A key below the base is raised: key 30 with root 0 gives -6, then 6 with a shift of
            // 12.
            while (note < 0) {
                note += 12;
                shift += 12;
            }
            while (note > 11) {
                note -= 12;
                shift -= 12;
            }
        } else {
            note = key + shift - VOICING_KEYBOARD_BASE_KEY - root;
        }
        // Set before the length grows, so it is the index of the note being added.
        if (key == restart_key) voicing.restart_index = voicing.pattern_length;
        voicing.pattern[voicing.pattern_length++] = static_cast<std::uint8_t>(std::clamp(note, 0, 255));
    }
    // Comes last, when the pattern and its length are final.
    fit_voicing_octave(voicing);
    return overflow;
}

int chord_specific_row(const VOICING_BANK& bank, int root) {
    // Choice 2 in a bank of four voicings is row 3. A choice at or past the voicing count shows as
    // row 0.
    const int choice = bank.chord_specific[root % 12];
    return choice < bank.voicing_count() ? choice + 1 : 0;
}

void set_chord_specific_choices(VOICING_BANK& bank, const std::array<int, 12>& rows) {
    for (int r = 0; r < 12; ++r) {
        // Row 0 becomes -1 here and so fails the range test, as does a row past the bank's last
        // voicing; both store the "none" value.
        const int v = rows[r] - 1;
        bank.chord_specific[r] = v >= 0 && v < bank.voicing_count() ? static_cast<std::uint8_t>(v)
                                                                     : NO_CHORD_SPECIFIC_VOICING;
    }
}
