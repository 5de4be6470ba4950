/*
 * Gives an item's height: fixed for two kinds, otherwise font or own height plus the top and
 * bottom insets.
 */
#include "core/measures/CMeasureTemplateItem.h"

std::int32_t CMeasureTemplateItem::get_height() const {
    switch (m_kind) {
    case TIME_SIG: return 20;
    case PART_NAME: return 21;
    case MEASURE_NUMBER:
    case STYLE_NAME:
    case COMMENTS:
    case CHORDS: return m_font_height + m_top_inset + m_bottom_inset;
    default: return m_height + m_top_inset + m_bottom_inset;
    }
}
