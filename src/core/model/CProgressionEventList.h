#pragma once
// Progression style changes: an owning array of 88-byte progression settings records
// and a measure item list whose items point into it (item i holds index i, record i is
// its record). The record's fields belong to the style model; here it is opaque.
#include "core/model/CMeasureItemEventList.h"
#include "core/model/COwningPtrArray.h"

#include <array>
#include <cstdint>

inline constexpr std::size_t PROGRESSION_RECORD_SIZE = 88;
using PROGRESSION_RECORD = std::array<uint8_t, PROGRESSION_RECORD_SIZE>;

class CProgressionEventList : public COwningPtrArray<PROGRESSION_RECORD> {
public:
    CProgressionEventList();

    void remove_all();
    void set_item_kind(int kind) { m_items.set_item_kind(kind); }
    // `record` points at PROGRESSION_RECORD_SIZE bytes.
    EVENT32* add_style(uint32_t clock, const void* record, bool flag);
    EVENT32* insert_style(uint32_t clock, const void* record, bool flag);
    void remove_style(int index);
    void remove_range(uint32_t from, uint32_t thru, bool keep_times);
    void remove_marked_styles();
    void copy_styles_range(const CProgressionEventList& source, uint32_t from, uint32_t thru, uint32_t at);
    void paste(const CProgressionEventList& source, uint32_t from, uint32_t thru, uint32_t at, uint16_t times,
               bool overwrite);
    void shift_from(int32_t offset, uint32_t from);
    void snap_to_measures(CTimeSigEventList& time_sig_list);
    uint32_t storage_size() const;

    // The record an item names; null when its index lies past the records.
    const PROGRESSION_RECORD* record_of(const EVENT32& item) const;
    CMeasureItemEventList& items() { return m_items; }
    const CMeasureItemEventList& items() const { return m_items; }

private:
    void append_item(const EVENT32& item, uint32_t clock, const PROGRESSION_RECORD* record);
    void take_contents(CProgressionEventList& other);
    void reindex();

    CMeasureItemEventList m_items;
};
