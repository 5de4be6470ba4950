#pragma once
// The in-place edit with a suggestion list under or over it. While the list exists, Up
// and Down step through the suggestions instead of ending the edit; the list goes with
// the edit. Ctrl+Left and Ctrl+Right end it with end key 37 or 39; Space ends it with
// end key 32 when the owner's test says the text so far is complete.
#include "gui/controls/CInPlaceEdit.h"
#include "gui/controls/CSuggestionList.h"

#include <functional>
#include <string>
#include <vector>

class CSuggestionEdit : public CInPlaceEdit {
public:
    CSuggestionEdit() : m_list(this) {}
    ~CSuggestionEdit() override;

    // Opens the list beside the open edit with these suggestions.
    void show_suggestions(const std::vector<std::string>& items);

    CSuggestionList m_list;
    // Given the text, whether Space ends the edit; unset, Space is typed.
    std::function<bool(const std::string&)> m_space_ends;

protected:
    bool take_key(int key_code, bool ctrl) override;
};
