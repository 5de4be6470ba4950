#pragma once
// A channel strip of the mixing board: owns its elements and places them at
// the group's origin on the board.
#include "core/base/win_types.h"

#include <memory>
#include <vector>

class CMixingBoard;
class CBoardElement;

class CBoardElementGroup {
public:
    CBoardElementGroup(CMixingBoard* board, int group_index, POINT origin, int width = 0, int height = 0);
    virtual ~CBoardElementGroup();
    CBoardElementGroup(const CBoardElementGroup&) = delete;
    CBoardElementGroup& operator=(const CBoardElementGroup&) = delete;

    // Takes the element, ties it to the board and this group and derives its
    // board rectangle, centre and size from m_rect. Returns the element.
    CBoardElement* add_element(std::unique_ptr<CBoardElement> element);
    CBoardElement* get_element(int index) const { return m_elements[static_cast<size_t>(index)].get(); }
    int element_count() const { return static_cast<int>(m_elements.size()); }

    // The strip's area on the board, right and bottom inclusive; empty without a size.
    RECT rect() const { return RECT{m_origin.x, m_origin.y, m_origin.x + m_width - 1, m_origin.y + m_height - 1}; }

    CMixingBoard* m_board;
    int m_group_index;
    POINT m_origin;
    int m_width;
    int m_height;
    unsigned m_background_id = 0;   // bitmap drawn under the elements, 0 none

private:
    std::vector<std::unique_ptr<CBoardElement>> m_elements;
};
