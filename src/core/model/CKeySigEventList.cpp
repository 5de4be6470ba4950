/*
 * Keeps the key signature list usable by pinning its first event to clock 0, or adding a C Ionian
 * one when it is empty. Lookups, inserts and realigning first pass through ensure_start_key_sig,
 * which does nothing while m_hold is set, and m_hold starts as 1. Realigning marks unwanted events
 * with EVF_SELECTED and removes them in one go, so it discards an earlier selection. The static
 * helpers translate between a pitch class with its spelling and a row of key_name_table.
 */
#include "core/model/CKeySigEventList.h"

#include "core/base/settings_values.h"

#include "core/model/CTimeSigEventList.h"

namespace {

const char* const mode_names[KEY_MODE_COUNT] = {"Ionian (major)", "Dorian", "Phrygian", "Lydian",
                                                "Mixolydian", "Aeolian (minor)", "Locrian"};
// Both arrays turn a pitch class into a row of key_name_table, so a change to that table's order
// must be made here too. Pitch class 3 gives row 4 (D#) with sharps and row 5 (Eb) with flats,
// while 5 gives row 7 (F) in both.
const int sharp_index[12] = {0, 1, 3, 4, 6, 7, 8, 10, 11, 13, 14, 16};
const int flat_index[12] = {0, 2, 3, 5, 6, 7, 9, 10, 12, 13, 15, 16};

void sanitize_key_sig(EVENT32& ev) {
    ev.data1 = static_cast<uint8_t>(ev.data1 % 12);
    ev.data2 = static_cast<uint8_t>(valid_key_mode(ev.data2));
}
}  // namespace

const KEY_NAME_ENTRY key_name_table[KEY_NAME_COUNT] = {
    {"C", 0, false},  {"C#", 1, false}, {"Db", 1, true},  {"D", 2, false},  {"D#", 3, false}, {"Eb", 3, true},
    {"E", 4, false},  {"F", 5, true},   {"F#", 6, false}, {"Gb", 6, true},  {"G", 7, false},  {"G#", 8, false},
    {"Ab", 8, true},  {"A", 9, false},  {"A#", 10, false}, {"Bb", 10, true}, {"B", 11, false},
};

const char* key_mode_name(int mode) { return mode_names[valid_key_mode(mode)]; }

CKeySigEventList::CKeySigEventList() : CEventList(true, EVENT_ALLOC_ARRAY) {}

void CKeySigEventList::ensure_start_key_sig() {
    if (m_hold || m_guard) return;
    // While append runs, m_guard makes a nested call return at once instead of adding a second
    // signature.
    m_guard = 1;
    try {
        if (m_count == 0) {
            EVENT32 ev{};
            ev.status = EV_KEY_SIG;  // C Ionian, sharps
            append(ev);
        } else {
            m_events[0].clocks = 0;
        }
    } catch (...) {
        m_guard = 0;
        throw;
    }
    m_guard = 0;
}

EVENT32* CKeySigEventList::insert_key_sig(const EVENT32& ev) {
    EVENT32 copy = ev;
    sanitize_key_sig(copy);
    EVENT32* stored = insert(copy, false);
    // The position is noted before ensure_start_key_sig, and the result is rebuilt from it, so the
    // returned pointer fits the array as it stands afterwards.
    const uint32_t index = stored ? index_of(stored) : 0;
    ensure_start_key_sig();
    return (stored && index < m_count) ? m_events + index : nullptr;
}

EVENT32* CKeySigEventList::first_at_or_after(uint32_t clock) {
    ensure_start_key_sig();
    return find_first_at_or_after(clock);
}

EVENT32* CKeySigEventList::key_sig_at(uint32_t clock) {
    ensure_start_key_sig();
    // A clock ahead of the first signature falls through to the next one.
    if (EVENT32* ev = find_prev_of_kind(clock, EV_KEY_SIG)) return ev;
    return find_next_of_kind(clock, EV_KEY_SIG);
}

void CKeySigEventList::realign_key_sigs(CTimeSigEventList& time_sig_list) {
    ensure_start_key_sig();
    clear_selection();
    if (m_count == 0) return;
    // Stopping at i + 1 < m_count leaves the last event, the terminator, where it is.
    for (uint32_t i = 0; i + 1 < m_count; ++i) m_events[i].clocks = time_sig_list.measure_start_at(m_events[i].clocks);
    for (uint32_t i = 0; i + 1 < m_count; ++i) {
        EVENT32& cur = m_events[i];
        EVENT32& next = m_events[i + 1];
        // Of several signatures on one clock the first stays, since only the later neighbour is
        // marked.
        if (g_settings_values.event_lists_strip_multiple_key_sigs_on_same_clocks && next.status == EV_KEY_SIG && next.clocks == cur.clocks)
            next.flags |= EVF_SELECTED;
        if (g_settings_values.event_lists_strip_duplicate_key_sigs && i > 0 && !(cur.flags & EVF_SELECTED)) {
            const EVENT32& prev = m_events[i - 1];
            if (cur.data1 == prev.data1 && cur.data2 == prev.data2 &&
                (cur.flags & KEY_SIG_FLATS) == (prev.flags & KEY_SIG_FLATS))
                cur.flags |= EVF_SELECTED;
        }
    }
    remove_selected();
}

int CKeySigEventList::key_name_index(int pitch_class, bool flats) {
    if (pitch_class < 0) pitch_class = 0;
    pitch_class %= 12;
    return flats ? flat_index[pitch_class] : sharp_index[pitch_class];
}

void CKeySigEventList::key_from_name_index(int index, int& pitch_class, bool& flats) {
    if (index < 0) index = 0;
    if (index >= KEY_NAME_COUNT) index = KEY_NAME_COUNT - 1;
    pitch_class = key_name_table[index].pitch_class;
    flats = key_name_table[index].flats;
}

void CKeySigEventList::set_default_key_spelling(EVENT32& ev) {
    // Only the KEY_SIG_FLATS bit changes; the black keys and F get flats, the other tonics sharps.
    switch (ev.data1 % 12) {
        case 1: case 3: case 5: case 6: case 8: case 10: ev.flags |= KEY_SIG_FLATS; break;
        default: ev.flags &= static_cast<uint8_t>(~KEY_SIG_FLATS); break;
    }
}
