#pragma once
// Scrolling a window that has hidden children.
#include <functional>

class wxWindow;

// wxGTK moves every child's allocation as a window scrolls, hidden children too, and GTK
// refuses a hidden widget an allocation with a critical warning, one a child and scroll
// step. While `scroll` runs, the window's hidden children are visible to GTK but kept
// unmapped (not drawn, no input); then they are hidden again.
void scroll_with_hidden_children(wxWindow* window, const std::function<void()>& scroll);
