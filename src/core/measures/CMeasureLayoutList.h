#pragma once
// The song's measure layout templates, each in force from the clock of its item event
// until the next one.
#include "core/measures/CMeasureTemplate.h"
#include "core/model/CMeasureItemEventList.h"

#include <memory>
#include <vector>

class CSong;

class CMeasureLayoutList {
public:
    CMeasureLayoutList();
    ~CMeasureLayoutList();
    CMeasureLayoutList(const CMeasureLayoutList&) = delete;
    CMeasureLayoutList& operator=(const CMeasureLayoutList&) = delete;

    void remove_all();
    // Appends the item event after the existing ones (not in clock order); returns the index.
    int add_template(uint32_t clock, std::unique_ptr<CMeasureTemplate> layout);
    CMeasureTemplate* get_template(int index) const;
    int template_count() const { return static_cast<int>(m_templates.size()); }
    // The last template item at or before the clock, or null.
    EVENT32* template_item_at(uint32_t clock);
    // The first template item at or after the clock (End Of Track when none; null when empty).
    EVENT32* next_template_item(uint32_t clock);
    static int template_index(const EVENT32& item);

    CMeasureItemEventList& items() { return m_items; }

    // The song's list, made on first use (the song keeps it as an opaque pointer).
    static CMeasureLayoutList& of(CSong& song);

private:
    std::vector<std::unique_ptr<CMeasureTemplate>> m_templates;
    CMeasureItemEventList m_items;
};
