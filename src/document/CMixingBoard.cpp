/*
 * Owns the element groups in the order they were added and hands out raw pointers that stay valid
 * for as long as the board keeps the group.
 */
#include "document/CMixingBoard.h"

#include "document/CBoardElement.h"
#include "document/CBoardElementGroup.h"

CMixingBoard::CMixingBoard() = default;
CMixingBoard::~CMixingBoard() = default;

CBoardElementGroup* CMixingBoard::add_group(int origin_x, int origin_y) {
    POINT origin{origin_x, origin_y};
    // The count is read before the push, so the first group gets index 0, the number get_group()
    // finds it under.
    m_groups.push_back(std::make_unique<CBoardElementGroup>(this, group_count(), origin));
    return m_groups.back().get();
}

CBoardElementGroup* CMixingBoard::get_group(int index) const {
    if (index < 0 || index >= group_count()) return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

void CMixingBoard::draw_element(CBoardElement&) {}
