#pragma once
// A list box of several choices (wxLB_MULTIPLE) behaves as such lists do on the
// original platform: a click or Space toggles one row and leaves the others as they
// are, and the arrow, Home, End and page keys move the caret without choosing. GTK's
// own multiple selection chooses the clicked or reached row alone.
class wxListBox;

void make_multiple_choice(wxListBox* list);

// The row the list's caret is on, -1 for none.
int list_caret_row(const wxListBox* list);
// Chooses the row, and the caret goes with it, as a click puts both there: the next arrow
// key goes on from the row chosen (GTK's own choice of a row leaves the caret where it was).
void choose_list_row(wxListBox* list, int row);
// Chooses the row of a shown list, the caret with it, and scrolls it into view with the
// list starting on a whole row: GTK scrolls a chosen row in until its edge meets the
// list's, leaving the top row cut.
void choose_list_row_in_view(wxListBox* list, int row);
