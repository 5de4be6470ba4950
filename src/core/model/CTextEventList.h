#pragma once
// Texts placed at clocks (the song's comments and part names): an array of strings and
// a measure item list whose items point into it. Item i (in time order) holds index i
// and string i is its text.
#include "core/model/CMeasureItemEventList.h"

#include <string>
#include <vector>

class CTextEventList {
public:
    CTextEventList();
    virtual ~CTextEventList() = default;
    CTextEventList(const CTextEventList&) = delete;
    CTextEventList& operator=(const CTextEventList&) = delete;

    void remove_all();
    // The text an item names, "???" when its index lies past the texts.
    std::string get_event_text(const EVENT32& item) const;
    // For texts appended in time order.
    EVENT32* append_text(uint32_t clock, const std::string& text);
    EVENT32* insert_text(uint32_t clock, const std::string& text);
    void remove_text(int index);
    void remove_range(uint32_t from, uint32_t thru, bool keep_times);
    void copy_texts_range(const CTextEventList& source, uint32_t from, uint32_t thru, uint32_t at);
    void paste(const CTextEventList& source, uint32_t from, uint32_t thru, uint32_t at, uint16_t times,
               bool overwrite);
    void shift_from(int32_t offset, uint32_t from);
    virtual void remove_empty_texts();
    uint32_t storage_size() const;

    CMeasureItemEventList& items() { return m_items; }
    const CMeasureItemEventList& items() const { return m_items; }
    const std::vector<std::string>& texts() const { return m_texts; }
    int get_size() const { return static_cast<int>(m_texts.size()); }
    int grow_by() const { return m_grow_by; }

private:
    // Appends a copy of an item on a new clock with the next index, and its text.
    void append_item(const EVENT32& item, uint32_t clock, const std::string& text);
    // Puts the strings in the items' time order again after items moved past each other.
    void reindex();
    void take_contents(CTextEventList& other);

    int32_t m_grow_by;
    std::vector<std::string> m_texts;
    CMeasureItemEventList m_items;
};
