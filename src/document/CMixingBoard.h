#pragma once
// The mixing board's element groups and its notification window. Drawing is the
// window's business: draw_element is the hook a windowed board overrides.
#include "platform/platform_post.h"

#include <memory>
#include <vector>

class CBoardElement;
class CBoardElementGroup;

class CMixingBoard {
public:
    CMixingBoard();
    virtual ~CMixingBoard();
    CMixingBoard(const CMixingBoard&) = delete;
    CMixingBoard& operator=(const CMixingBoard&) = delete;

    CBoardElementGroup* add_group(int origin_x, int origin_y);
    CBoardElementGroup* get_group(int index) const;   // null past the end
    int group_count() const { return static_cast<int>(m_groups.size()); }

    virtual void draw_element(CBoardElement& element);

    plat::WindowHandle m_notify_window = 0;

private:
    std::vector<std::unique_ptr<CBoardElementGroup>> m_groups;
};
