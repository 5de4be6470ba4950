/*
 * Keeps pressed keys in press order with the time of each press, and answers questions about them
 * by note, colour or position. Lookups by note use the earliest entry.
 */
#include "core/compose/CHeldNoteList.h"

#include "core/model/event32.h"
#include "core/platform/platform_time.h"

// Pressing a note already in the list adds a second entry, so it takes two removals before the
// note counts as released.
void CHeldNoteList::add_note(int note) { m_keys.add(new HELD_KEY{note, plat::tick_count_ms()}); }

int CHeldNoteList::find(int note) const {
    for (int i = 0; i < m_keys.get_size(); ++i)
        if (m_keys.get_at(i)->note == note) return i;
    return -1;
}

int CHeldNoteList::remove_note(int note) {
    const int index = find(note);
    if (index < 0) return 0;
    m_keys.remove_at(index);
    return 1;
}

int CHeldNoteList::clear() {
    const int n = m_keys.get_size();
    m_keys.remove_all();
    return n;
}

bool CHeldNoteList::has_black_key() const {
    for (const HELD_KEY* key : m_keys)
        if (is_black_key(key->note)) return true;
    return false;
}

bool CHeldNoteList::has_white_key() const {
    for (const HELD_KEY* key : m_keys)
        if (!is_black_key(key->note)) return true;
    return false;
}

uint32_t CHeldNoteList::get_note_time(int note) const {
    const int index = find(note);
    return index < 0 ? 0 : m_keys.get_at(index)->down_ms;
}

// Note 0 is also a valid MIDI note, so a caller needs count() to tell it from a bad index.
int CHeldNoteList::note_at(int index) const {
    if (index < 0 || index >= m_keys.get_size()) return 0;
    return m_keys.get_at(index)->note;
}
