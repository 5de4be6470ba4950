/*
 * Keeps a control's value within its range, hands each change on to the controls linked to it and
 * posts notices to the board's window. A change runs through set_value in a fixed order: clamp,
 * compare, store, notify, follow the links, redraw. Until a group has adopted the element,
 * set_value does nothing, because it needs both owner pointers.
 */
#include "core/mixingboard/CBoardElement.h"

#include "core/mixingboard/CBoardElementGroup.h"
#include "core/mixingboard/CMixingBoard.h"
#include "core/platform/platform_post.h"

int board_kind_slot(int kind) {
    switch (kind) {
        case 1: return 0;
        case 3: return 1;
        case 4: return 2;
        case 2: return 3;
        default: return (kind >= 5 && kind <= BOARD_KIND_COUNT) ? kind - 1 : -1;
    }
}

CBoardElement::~CBoardElement() = default;

// Right and bottom are the last pixels inside: x 10 with width 20 gives right 29. Call it before
// add_element, which derives the board rectangle from this one.
void CBoardElement::set_rect(int x, int y, int width, int height) {
    m_rect = RECT{x, y, x + width - 1, y + height - 1};
}

// The notify flag becomes the force of the notice: when false, only elements with m_notify_always
// set report the change.
void CBoardElement::set_value(int value, bool notify, bool redraw) {
    if (!m_board || !m_group) return;
    if (m_kind == BOARD_KIND_SWITCH) {
        value = value < 0 ? 0 : (value > 1 ? 1 : value);
    } else {
        if (value < m_min) value = m_min;
        if (value > m_max) value = m_max;
    }
    if (value == m_value) return;   // also ends mutual links after one pass
    m_value = value;
    notify_changed(notify);
    for (std::uint32_t code : m_links) {
        if (CBoardElement* linked = find_linked(code)) linked->set_value(m_value, notify, true);
    }
    if (redraw) m_board->draw_element(*this);
}

void CBoardElement::add_link(int group_index, int element_index) {
    m_links.push_back(board_link_code(group_index, element_index));
}

// Code 0x00020001 means element 2 of group 1. It is looked up at each use, so a link may be added
// before its target exists.
CBoardElement* CBoardElement::find_linked(std::uint32_t link_code) const {
    if (!m_board) return nullptr;
    const int group_index = static_cast<int>(link_code & 0xFFFFu);
    const int element_index = static_cast<int>(link_code >> 16);
    if (group_index >= m_board->group_count()) return nullptr;
    CBoardElementGroup* group = m_board->get_group(group_index);
    if (!group || element_index >= group->element_count()) return nullptr;
    return group->get_element(element_index);
}

// A zero m_notify silences the element even when forced.
void CBoardElement::post(int what, bool force) const {
    if (!m_notify || !m_board) return;
    if (!m_board->m_notify_window || !plat::window_from_handle(m_board->m_notify_window)) return;
    if (!m_notify_always && !force) return;
    plat::post_message(m_board->m_notify_window, WM_BOARD_ELEMENT, static_cast<plat::WParam>(what),
                       reinterpret_cast<plat::LParam>(this));
}

void CBoardElement::notify_changed(bool force) const { post(BOARD_ELEMENT_VALUE_CHANGED, force); }
void CBoardElement::notify_clicked(bool force) const { post(BOARD_ELEMENT_CLICKED, force); }
void CBoardElement::notify_entry_chosen(bool force) const { post(BOARD_ELEMENT_ENTRY_CHOSEN, force); }

void CBoardElement::set_kind_block(int kind, std::unique_ptr<BOARD_KIND_BLOCK> block) {
    const int slot = board_kind_slot(kind);
    if (slot >= 0) m_blocks[static_cast<size_t>(slot)] = std::move(block);
}

BOARD_KIND_BLOCK* CBoardElement::kind_block(int kind) const {
    const int slot = board_kind_slot(kind);
    return slot >= 0 ? m_blocks[static_cast<size_t>(slot)].get() : nullptr;
}
