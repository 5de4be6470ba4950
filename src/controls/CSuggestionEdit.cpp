/*
 * Opens the suggestion list with the edit's owner() before handing it the items to show, and
 * destroys it in the destructor so that no list outlives its edit.
 */
#include "controls/CSuggestionEdit.h"

#include <wx/window.h>

CSuggestionEdit::~CSuggestionEdit() { m_list.destroy(); }

void CSuggestionEdit::show_suggestions(const std::vector<std::string>& items) {
    m_list.create(owner());
    m_list.set_items(items);
}

bool CSuggestionEdit::take_key(int key_code) {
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
