/*
 * Adopts elements into a strip, turning their strip-relative rectangles into board coordinates
 * once, at the moment they are added.
 */
#include "core/mixingboard/CBoardElementGroup.h"

#include "core/mixingboard/CBoardElement.h"

CBoardElementGroup::CBoardElementGroup(CMixingBoard* board, int group_index, POINT origin, int width, int height)
    : m_board(board), m_group_index(group_index), m_origin(origin), m_width(width), m_height(height) {}

CBoardElementGroup::~CBoardElementGroup() = default;

CBoardElement* CBoardElementGroup::add_element(std::unique_ptr<CBoardElement> element) {
    CBoardElement& e = *element;
    e.m_board = m_board;
    e.m_group = this;
    e.m_group_index = m_group_index;
    // With origin x 100, an element spanning 10 to 29 lands on 110 to 129, 20 wide, centred on
    // 119.
    e.m_board_rect = RECT{e.m_rect.left + m_origin.x, e.m_rect.top + m_origin.y,
                          e.m_rect.right + m_origin.x, e.m_rect.bottom + m_origin.y};
    e.m_width = e.m_rect.right - e.m_rect.left + 1;
    e.m_height = e.m_rect.bottom - e.m_rect.top + 1;
    e.m_center = POINT{(e.m_board_rect.left + e.m_board_rect.right) / 2,
                       (e.m_board_rect.top + e.m_board_rect.bottom) / 2};
    // The knob block must already be set here, or the pointer's centre stays at the middle of the
    // rectangle.
    if (auto* knob = dynamic_cast<BOARD_KNOB_BLOCK*>(e.kind_block(1))) {
        e.m_center.x += knob->center_offset.x;
        e.m_center.y += knob->center_offset.y;
    }
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}
