#pragma once
// The in-place edit with a suggestion list under or over it. While the list exists, Up
// and Down step through the suggestions instead of ending the edit; the list goes with
// the edit. Ctrl+Left and Ctrl+Right end it with end key 37 or 39.
#include "controls/CInPlaceEdit.h"
#include "controls/CSuggestionList.h"

#include <string>
#include <vector>

class CSuggestionEdit : public CInPlaceEdit {
public:
    CSuggestionEdit() : m_list(this) {}
    ~CSuggestionEdit() override;

    // Opens the list beside the open edit with these suggestions.
    void show_suggestions(const std::vector<std::string>& items);

    CSuggestionList m_list;

protected:
    bool take_key(int key_code, bool ctrl) override;
};
