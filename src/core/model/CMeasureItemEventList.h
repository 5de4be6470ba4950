#pragma once
// A list of per-measure items (EV_MEASURE_ITEM events): measures-per-line changes,
// line breaks, drum-fill marks, and the items of the text and progression holders.
#include "core/model/CEventList.h"

class CTimeSigEventList;

// data1 of a measure item: what it is.
enum : uint8_t {
    MEASURE_ITEM_MEASURES_PER_LINE = 1,  // data2 = measures per line
    MEASURE_ITEM_TEXT = 3,               // bytes 6-7 = index of the text
    MEASURE_ITEM_PROGRESSION_STYLE = 4,  // bytes 6-7 = index of the record; flags 0x01 per item
};

// What a list holds, which decides how snap_to_measures cleans it.
enum : int {
    MEASURE_LIST_MEASURES_PER_LINE = 1,
    MEASURE_LIST_PROGRESSION_STYLES = 4,
    MEASURE_LIST_DRUM_FILLS = 5,
    MEASURE_LIST_OTHER = 6,
};

class CMeasureItemEventList : public CEventList {
public:
    CMeasureItemEventList() : CEventList(true, EVENT_ALLOC_ARRAY) {}

    void set_start_item(bool on) { m_start_item = on ? 1 : 0; }
    bool start_item() const { return m_start_item != 0; }
    void set_item_kind(int kind) { m_kind = kind; }
    int item_kind() const { return m_kind; }

    // With the start-item flag: a measures-per-line item on clock 0, always.
    void ensure_start_item();
    // Enforces the start item, then the item in force at the clock (the last one at or
    // before it, else the first one); null when the list is empty.
    EVENT32* item_at(uint32_t clock);
    void snap_to_measures(CTimeSigEventList& time_sig_list);

    // A measure item of the given kind with a 16-bit index in bytes 6-7.
    static EVENT32 make_indexed_item(uint32_t clock, uint8_t kind, uint16_t index, bool flag);

protected:
    int32_t m_start_item = 0;
    int32_t m_guard = 0;
    int32_t m_kind = MEASURE_LIST_OTHER;
};
