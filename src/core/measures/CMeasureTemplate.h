#pragma once
// An ordered list of template items that says what a measure shows and where, with the
// band heights worked out when the template is prepared.
#include "core/measures/CMeasureTemplateItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMeasureTemplate {
public:
    // At most this many items of kinds 1-15: a cell holds no more placed items.
    static constexpr int MAX_ITEMS = 24;

    CMeasureTemplate() = default;
    virtual ~CMeasureTemplate() = default;
    CMeasureTemplate(const CMeasureTemplate&) = delete;
    CMeasureTemplate& operator=(const CMeasureTemplate&) = delete;

    // Takes ownership; null when the template is full.
    CMeasureTemplateItem* add(std::unique_ptr<CMeasureTemplateItem> item);
    int size() const { return static_cast<int>(m_items.size()); }
    CMeasureTemplateItem* at(int i) const { return m_items[static_cast<std::size_t>(i)].get(); }

    // Sum of the rows of a band list; a last row that no end-of-row item closes adds nothing.
    static std::int32_t get_band_height(const std::vector<CMeasureTemplateItem*>& band);

    std::int32_t m_above_height = 0;
    std::int32_t m_below_height = 0;
    std::int32_t m_on_staff_height = 0;
    std::int32_t m_staff_height = 0;
    std::int32_t m_total_height = 0;

private:
    std::vector<std::unique_ptr<CMeasureTemplateItem>> m_items;
};
