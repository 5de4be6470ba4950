/*
 * Maintains the store's voicing tables and turns short patterns into full note lists.
 * fit_voicing_octave derives octave_step from a pattern, and expand_voicing_table then repeats the
 * pattern by that step into notes, so a changed pattern needs both, in that order. Musicians refer
 * to tables by name, and bind_musician_voicing_table turns the name into a pointer into the table.
 * Adding or deleting tables can move them, so musicians have to be bound again afterwards.
 */
#include "core/styles/voicing_tables.h"

#include "core/styles/style_item_defaults.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

VOICING_TABLE g_default_voicing_table{};

namespace {

bool same_name_nocase(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// The fixed-size name field read as a string that always ends inside the field.
template <std::size_t N>
std::string name_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace

int add_voicing_table(ISR_SONG& store, const char* name) {
    const int err = store.voicing_tables.append(1, ERR_MAX_VOICING_TABLES_EXCEEDED);
    if (err) return err;
    init_new_voicing_table(store.voicing_tables.back(), name ? name : "");
    return ERR_NO_ERROR;
}

int copy_voicing_table(ISR_SONG& store, int source, const char* name) {
    if (source < 0 || source >= store.voicing_table_count()) return ERR_INVALID_VOICING_TABLE_INDEX;
    // Copy the banks first: appending may move the source.
    VOICING_TABLE banks_only;
    // Running out of memory here becomes an error code while the store is still untouched.
    try {
        for (int b = 0; b < VOICING_BANKS_PER_TABLE; ++b) banks_only.banks[b] = store.voicing_tables[source].banks[b];
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    const int err = add_voicing_table(store, name);
    if (err) return err;
    VOICING_TABLE& t = store.voicing_tables.back();
    for (int b = 0; b < VOICING_BANKS_PER_TABLE; ++b) t.banks[b] = std::move(banks_only.banks[b]);
    return ERR_NO_ERROR;
}

// Musicians that name the deleted table keep the name, so their next binding goes to another match
// or the built-in table.
int delete_voicing_table(ISR_SONG& store, int index) {
    if (index < 0 || index >= store.voicing_table_count() || store.voicing_table_count() < 2)
        return ERR_INVALID_VOICING_TABLE_INDEX;
    store.voicing_tables.erase(static_cast<std::size_t>(index));
    return ERR_NO_ERROR;
}

// Compares the last pattern note with the restart note and adds 12 until the repeat is strictly
// higher: last 16 and restart 0 give 24, and so does last 12, since 12 is not above 12. An empty
// pattern takes pattern[0] as its last note, so with restart_index 0 the result is 12.
void fit_voicing_octave(VOICING& v) {
    v.octave_step = 0;
    const int length = std::min<int>(v.pattern_length, VOICING_PATTERN_MAX);
    const int last = length > 0 ? v.pattern[length - 1] : v.pattern[0];
    const int restart = v.restart_index < VOICING_PATTERN_MAX ? v.pattern[v.restart_index] : 0;
    int step = 0;
    while (last >= restart + step && step < 252) step += 12;  // 252: the largest step a byte holds
    v.octave_step = static_cast<uint8_t>(step);
}

int add_voicing(VOICING_BANK* bank) {
    if (!bank) return ERR_INVALID_VOICING_BANK_PTR;
    const int err = bank->voicings.append(1, ERR_MAX_VOINCINGS_EXCEEDED);
    if (err) return err;
    fit_voicing_octave(bank->voicings.back());
    return ERR_NO_ERROR;
}

int delete_voicing(VOICING_BANK* bank, int index) {
    if (!bank) return ERR_INVALID_VOICING_BANK_PTR;
    const int count = bank->voicing_count();
    if (index < 0 || index >= count) return ERR_INVALID_VOICING_INDEX;
    if (count == 1) {
        bank->voicings.clear();  // the chord specific choices stay; they now name nothing
        return ERR_NO_ERROR;
    }
    bank->voicings.erase(static_cast<std::size_t>(index));
    const int last = count - 2;
    // Choices are indexes into the voicings, so those past the erased one move down: deleting
    // index 1 of 4 turns choice 1 into 255 and 3 into 2, and leaves 0. Entries of 255 are skipped
    // first, or the shift would turn them into real voicings.
    for (uint8_t& choice : bank->chord_specific) {
        if (choice == 255) continue;
        if (choice == index) choice = 255;
        else if (choice > index) choice = static_cast<uint8_t>(std::min(choice - 1, last));
    }
    return ERR_NO_ERROR;
}

bool voicing_table_exists(const ISR_SONG* store, const char* name) {
    if (!store || !name) return false;
    for (const VOICING_TABLE& t : store->voicing_tables)
        if (same_name_nocase(name_of(t.name).c_str(), name)) return true;
    return false;
}

// Updates the musicians' references only; the table's own name is left to the caller. Old names
// match in any case, whereas binding to a store table needs the exact spelling.
void rename_voicing_table_references(ISR_SONG* store, const char* old_name, const char* new_name) {
    if (!store || !old_name || !new_name) return;
    for (BAND_STYLE& b : store->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians)
            if (same_name_nocase(name_of(m.voicing_table).c_str(), old_name)) set_style_text(m.voicing_table, new_name);
}

void fix_voicing_table_note_ranges(ISR_SONG& store) {
    for (VOICING_TABLE& t : store.voicing_tables) {
        if (t.low_note == 0 || t.high_note == 0 || t.high_note < t.low_note) {
            t.low_note = VOICING_TABLE_DEFAULT_LOW;
            t.high_note = VOICING_TABLE_DEFAULT_HIGH;
        }
    }
}

void expand_voicing_table(VOICING_TABLE& table) {
    for (VOICING_BANK& bank : table.banks) {
        for (VOICING& v : bank.voicings) {
            // A pattern read from a file may claim more notes than it holds.
            const int length = std::min<int>(v.pattern_length, VOICING_PATTERN_MAX);
            for (int k = 0; k < length; ++k) v.notes[k] = v.pattern[k];
            if (length == 0) {
                // Nothing to repeat: the restart note never comes round, so every entry
                // is the first pattern note one step up (and nothing past the pattern is read).
                for (uint8_t& n : v.notes) n = static_cast<uint8_t>(v.octave_step + v.pattern[0]);
                continue;
            }
            const int restart = v.restart_index < length ? v.restart_index : 0;
            int l = restart;
            uint8_t a = v.octave_step;
            // Pattern 0, 4, 7 with step 12 and restart 1 gives 0, 4, 7, 16, 19, 28, 31 and so on:
            // the note before the restart appears once, and each pass adds another step. Sums are
            // kept in a byte and wrap past 255.
            for (int k = length; k < VOICING_NOTES; ++k) {
                v.notes[k] = static_cast<uint8_t>(a + v.pattern[l]);
                if (++l >= length) {
                    l = restart;
                    a = static_cast<uint8_t>(a + v.octave_step);
                }
            }
        }
    }
}

void expand_voicing_tables(ISR_SONG& store) {
    for (VOICING_TABLE& t : store.voicing_tables) expand_voicing_table(t);
}

int bind_musician_voicing_table(ISR_SONG* store, MUSICIAN_STYLE& m) {
    m.lpvoicing_banks = nullptr;
    const std::string wanted = name_of(m.voicing_table);
    if (store) {
        for (const VOICING_TABLE& t : store->voicing_tables) {
            if (name_of(t.name) == wanted) {
                m.lpvoicing_banks = t.banks;
                return 1;
            }
        }
    }
    // The test is on the built-in table's own name, not the musician's, so a name that matches no
    // store table binds here too.
    if (same_name_nocase(name_of(g_default_voicing_table.name).c_str(), "Default")) {
        m.lpvoicing_banks = g_default_voicing_table.banks;
        return 1;
    }
    return 0;
}
