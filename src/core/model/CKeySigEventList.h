#pragma once
// The song's key signature map: tonic, mode and flat spelling in force at each clock.
#include "core/model/CEventList.h"

#include <string>

class CTimeSigEventList;

// One entry of the key list of the key signature dialogs.
struct KEY_NAME_ENTRY {
    const char* name;
    int pitch_class;
    bool flats;
};
inline constexpr int KEY_NAME_COUNT = 17;
extern const KEY_NAME_ENTRY key_name_table[KEY_NAME_COUNT];

inline constexpr int KEY_MODE_COUNT = 7;
// "Ionian (major)" ... "Locrian"; a mode above 6 reads as 0.
const char* key_mode_name(int mode);
// A mode from an event or a file, made safe to index a table with.
inline int valid_key_mode(int mode) { return (mode < 0 || mode >= KEY_MODE_COUNT) ? 0 : mode; }

class CKeySigEventList : public CEventList {
public:
    CKeySigEventList();

    void set_hold(bool hold) { m_hold = hold ? 1 : 0; }
    bool hold() const { return m_hold != 0; }

    void ensure_start_key_sig();
    // Stores a copy before the events on its clock; tonic taken mod 12, mode above 6 as 0.
    EVENT32* insert_key_sig(const EVENT32& ev);
    EVENT32* first_at_or_after(uint32_t clock);
    EVENT32* key_sig_at(uint32_t clock);
    void realign_key_sigs(CTimeSigEventList& time_sig_list);

    static int key_name_index(int pitch_class, bool flats);
    static void key_from_name_index(int index, int& pitch_class, bool& flats);
    static void set_default_key_spelling(EVENT32& ev);

protected:
    int32_t m_hold = 1;
    int32_t m_guard = 0;
};
