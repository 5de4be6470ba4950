#pragma once
// One control of the mixing board (knob, fader, switch, label, value display...):
// its placement, its value with range, the elements that follow its value and
// the notification the board's owner receives. Drawing belongs to the board.
#include "core/base/win_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMixingBoard;
class CBoardElementGroup;

inline constexpr std::uint32_t WM_BOARD_ELEMENT = 3325;
inline constexpr int BOARD_ELEMENT_VALUE_CHANGED = 0;
inline constexpr int BOARD_ELEMENT_CLICKED = 1;
inline constexpr int BOARD_ELEMENT_ENTRY_CHOSEN = 2;

inline constexpr int BOARD_KIND_SWITCH = 3;
inline constexpr int BOARD_KIND_COUNT = 14;

// Parameters of one element kind; the board defines the concrete blocks.
struct BOARD_KIND_BLOCK {
    virtual ~BOARD_KIND_BLOCK() = default;
};

// Knob parameters: its face, the pointer's centre inside it and the pointer line.
struct BOARD_KNOB_BLOCK : BOARD_KIND_BLOCK {
    unsigned bitmap_id = 0;   // 0: no face
    POINT center_offset;
    int pointer_radius = 0;
    int pen_width = 0;
    COLORREF pen_colour = 0;
};

// Slot of a kind's block: kinds 1, 3, 4, 2, then 5-14 in order; -1 for no kind.
int board_kind_slot(int kind);

// Link code: low 16 bits group index, high 16 bits element index.
constexpr std::uint32_t board_link_code(int group_index, int element_index) {
    return (static_cast<std::uint32_t>(element_index) << 16) |
           (static_cast<std::uint32_t>(group_index) & 0xFFFFu);
}

class CBoardElement {
public:
    CBoardElement() = default;
    virtual ~CBoardElement();
    CBoardElement(const CBoardElement&) = delete;
    CBoardElement& operator=(const CBoardElement&) = delete;

    void set_rect(int x, int y, int width, int height);
    void set_value(int value, bool notify, bool redraw);
    void add_link(int group_index, int element_index);
    CBoardElement* find_linked(std::uint32_t link_code) const;

    void notify_changed(bool force) const;
    void notify_clicked(bool force) const;
    void notify_entry_chosen(bool force) const;

    // The element owns the block; it goes into the slot of the block's kind.
    void set_kind_block(int kind, std::unique_ptr<BOARD_KIND_BLOCK> block);
    BOARD_KIND_BLOCK* kind_block(int kind) const;

    CMixingBoard* m_board = nullptr;
    CBoardElementGroup* m_group = nullptr;
    int m_index = 0;
    int m_group_index = 0;
    int m_notify = 0;
    int m_notify_always = 0;
    RECT m_rect;
    RECT m_board_rect;
    POINT m_center;
    int m_width = 0;
    int m_height = 0;
    int m_kind = 0;
    int m_value = 0;
    std::string m_label;
    int m_min = 0;
    int m_max = 0;
    std::vector<std::uint32_t> m_links;
    int m_notify_on_click = 0;
    std::array<std::unique_ptr<BOARD_KIND_BLOCK>, BOARD_KIND_COUNT> m_blocks;

private:
    void post(int what, bool force) const;
};
