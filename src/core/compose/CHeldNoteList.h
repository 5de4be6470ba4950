#pragma once
// The keys held down, in the order they went down, each with its tick count; lets the
// measures view tell a single key tap from a chord.
#include "core/model/COwningPtrArray.h"

#include <cstdint>

struct HELD_KEY {
    int32_t note;
    uint32_t down_ms;  // plat::tick_count_ms when the key went down
};

using CHeldNoteArray = COwningPtrArray<HELD_KEY>;

class CHeldNoteList {
public:
    virtual ~CHeldNoteList() = default;

    int count() const { return m_keys.get_size(); }
    void add_note(int note);
    // 1 when the first entry of the note was found and deleted.
    int remove_note(int note);
    // Deletes every entry; returns how many there were.
    int clear();
    bool has_black_key() const;
    bool has_white_key() const;
    // 0 when the note is not held.
    uint32_t get_note_time(int note) const;
    // 0 when the index is outside the list.
    int note_at(int index) const;

private:
    int find(int note) const;
    CHeldNoteArray m_keys;
};
