#include "gui/measures/measure_text_cache.h"

#include "gui/measures/measure_drawing.h"

SIZE32 MeasureTextCache::extent(wxDC& dc, const void* font, const std::string& text) {
    if (!font) return text_extent(dc, font, text);
    Key key{font, text};
    if (auto it = m_sizes.find(key); it != m_sizes.end()) return it->second;
    if (m_sizes.size() >= LIMIT) m_sizes.clear();
    const SIZE32 size = text_extent(dc, font, text);
    m_sizes.emplace(std::move(key), size);
    return size;
}
