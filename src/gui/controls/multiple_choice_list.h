#pragma once
// A list box of several choices (wxLB_MULTIPLE) behaves as such lists do on the
// original platform: a click or Space toggles one row and leaves the others as they
// are, and the arrow, Home, End and page keys move the caret without choosing. GTK's
// own multiple selection chooses the clicked or reached row alone.
class wxListBox;

void make_multiple_choice(wxListBox* list);

// The row the list's caret is on, -1 for none.
int list_caret_row(const wxListBox* list);
