/*
 * Decides which keys an in-place edit with suggestions uses for itself: the keys that end the edit
 * are tried first, and the arrows go to the list only while it exists. A true return means the key
 * was used up.
 */
#include "gui/controls/CSuggestionEdit.h"

#include <wx/window.h>

CSuggestionEdit::~CSuggestionEdit() { m_list.destroy(); }

void CSuggestionEdit::show_suggestions(const std::vector<std::string>& items) {
    // The window comes first, because set_items can place the list only when there is one.
    m_list.create(owner());
    m_list.set_items(items);
}

bool CSuggestionEdit::take_key(int key_code, bool ctrl) {
    // Ctrl with Left or Right ends the edit, so that the owner can move on from it.
    if (ctrl && (key_code == WXK_LEFT || key_code == WXK_NUMPAD_LEFT || key_code == WXK_RIGHT ||
                 key_code == WXK_NUMPAD_RIGHT)) {
        end_with_key(key_code == WXK_LEFT || key_code == WXK_NUMPAD_LEFT ? 37 : 39);
        return true;
    }
    // Without a test, or with an incomplete text, Space falls through and returns false.
    if (key_code == WXK_SPACE && !ctrl && m_space_ends && m_space_ends(m_text)) {
        end_with_key(32);
        return true;
    }
    if (!m_list.exists()) return false;
    if (key_code == WXK_UP || key_code == WXK_NUMPAD_UP) {
        m_list.select_previous();
        return true;
    }
    if (key_code == WXK_DOWN || key_code == WXK_NUMPAD_DOWN) {
        m_list.select_next();
        return true;
    }
    return false;
}
