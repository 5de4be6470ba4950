#include "gui/controls/multiple_choice_list.h"

#include "gui/base/toolkit_calls.h"

#include <wx/listbox.h>

#include <algorithm>
#include <memory>

namespace {

struct GTK_CALLS : TOOLKIT_CALLS {
    using SELECT_FUNCTION = int (*)(void*, void*, void*, int, void*);
    void (*get_cursor)(void*, void**, void**) = nullptr;
    void (*set_cursor)(void*, void*, void*, int) = nullptr;
    void* (*new_path)() = nullptr;
    void (*append_index)(void*, int) = nullptr;
    int* (*path_indices)(void*) = nullptr;
    void (*free_path)(void*) = nullptr;
    void* (*get_selection)(void*) = nullptr;
    void (*set_select_function)(void*, SELECT_FUNCTION, void*, void (*)(void*)) = nullptr;
    struct RECT_ {
        int x, y, width, height;
    };
    void* (*get_column)(void*, int) = nullptr;
    void (*background_area)(void*, void*, void*, RECT_*) = nullptr;
    void (*visible_rect)(void*, RECT_*) = nullptr;
    void (*scroll_to_point)(void*, int, int) = nullptr;

    GTK_CALLS() {
        find(get_cursor, "gtk_tree_view_get_cursor");
        find(set_cursor, "gtk_tree_view_set_cursor");
        find(new_path, "gtk_tree_path_new");
        find(append_index, "gtk_tree_path_append_index");
        find(path_indices, "gtk_tree_path_get_indices");
        find(free_path, "gtk_tree_path_free");
        find(get_selection, "gtk_tree_view_get_selection");
        find(set_select_function, "gtk_tree_selection_set_select_function");
        find(get_column, "gtk_tree_view_get_column");
        find(background_area, "gtk_tree_view_get_background_area");
        find(visible_rect, "gtk_tree_view_get_visible_rect");
        find(scroll_to_point, "gtk_tree_view_scroll_to_point");
    }
};

const GTK_CALLS& gtk() {
    static const GTK_CALLS calls;
    return calls;
}

int refuse_every_change(void*, void*, void*, int, void*) { return 0; }

// GTK chooses the row it puts the caret on: the choice refuses every change meanwhile.
void move_caret(wxListBox* list, int row) {
    const GTK_CALLS& g = gtk();
    if (!g.complete || row < 0 || row >= static_cast<int>(list->GetCount())) return;
    void* selection = g.get_selection(list->m_treeview);
    void* path = g.new_path();
    g.append_index(path, row);
    g.set_select_function(selection, &refuse_every_change, nullptr, nullptr);
    g.set_cursor(list->m_treeview, path, nullptr, 0);
    g.set_select_function(selection, nullptr, nullptr, nullptr);
    g.free_path(path);
}

void toggle_row(wxListBox* list, int row) {
    if (list->IsSelected(row)) list->Deselect(row);
    else list->SetSelection(row, true);
    wxCommandEvent changed(wxEVT_LISTBOX, list->GetId());
    changed.SetEventObject(list);
    changed.SetInt(row);
    changed.SetExtraLong(list->IsSelected(row));
    list->ProcessWindowEvent(changed);
}

// The row a key moves the caret to; -1 for a key that moves nothing.
int row_after_key(const wxListBox* list, int key) {
    const int caret = list_caret_row(list);
    const int page = std::max(1, list->GetCountPerPage() - 1);
    switch (key) {
        case WXK_UP:
        case WXK_NUMPAD_UP: return std::max(caret - 1, 0);
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN: return caret + 1;
        case WXK_HOME:
        case WXK_NUMPAD_HOME: return 0;
        case WXK_END:
        case WXK_NUMPAD_END: return static_cast<int>(list->GetCount()) - 1;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP: return std::max(caret - page, 0);
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN: return std::min(caret + page, static_cast<int>(list->GetCount()) - 1);
        default: return -1;
    }
}

void on_key_down(wxListBox* list, wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (event.HasAnyModifiers() || list->IsEmpty()) {
        event.Skip();
        return;
    }
    if (key == WXK_SPACE || key == WXK_NUMPAD_SPACE) {
        const int row = std::max(list_caret_row(list), 0);
        move_caret(list, row);
        toggle_row(list, row);
        return;
    }
    const int row = row_after_key(list, key);
    if (row < 0) event.Skip();
    else move_caret(list, row);
}

}  // namespace

int list_caret_row(const wxListBox* list) {
    const GTK_CALLS& g = gtk();
    void* path = nullptr;
    if (g.complete) g.get_cursor(list->m_treeview, &path, nullptr);
    if (!path) return -1;
    const int row = g.path_indices(path)[0];
    g.free_path(path);
    return row;
}

void choose_list_row(wxListBox* list, int row) {
    list->SetSelection(row);
    move_caret(list, row);
}

namespace {

// Scrolls the list to start on a whole row with `row` wholly shown at the bottom, unless it
// starts on a whole row with `row` shown already; nothing before the rows are laid out.
void place_on_whole_rows(wxListBox* list, int row) {
    const GTK_CALLS& g = gtk();
    void* path = g.new_path();
    g.append_index(path, row);
    GTK_CALLS::RECT_ cell{}, shown{};
    g.background_area(list->m_treeview, path, g.get_column(list->m_treeview, 0), &cell);
    g.free_path(path);
    g.visible_rect(list->m_treeview, &shown);
    if (cell.height <= 0 || shown.height <= 0) return;
    // cell.y counts from the top of what is shown.
    if (shown.y % cell.height == 0 && cell.y >= 0 && cell.y + cell.height <= shown.height) return;
    const int whole_rows = std::max(1, shown.height / cell.height);
    g.scroll_to_point(list->m_treeview, -1, std::max(0, row - whole_rows + 1) * cell.height);
}

}  // namespace

void choose_list_row_in_view(wxListBox* list, int row) {
    const GTK_CALLS& g = gtk();
    if (!g.complete || row < 0 || row >= static_cast<int>(list->GetCount())) return;
    list->SetSelection(row);
    move_caret(list, row);
    // GTK scrolls to the row once it has laid the rows out, as far as the row's edge, which
    // cuts the top row; on a busy machine that may come after any one moment. The list is
    // put back on a whole row whenever the program is idle, until the user acts on it.
    auto placing = std::make_shared<bool>(true);
    list->Bind(wxEVT_IDLE, [list, row, placing](wxIdleEvent& event) {
        event.Skip();
        if (*placing) place_on_whole_rows(list, row);
    });
    const auto user_acts = [placing](wxEvent& event) {
        *placing = false;
        event.Skip();
    };
    for (const auto& mouse : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MOUSEWHEEL}) list->Bind(mouse, user_acts);
    list->Bind(wxEVT_KEY_DOWN, user_acts);
}

void make_multiple_choice(wxListBox* list) {
    list->Bind(wxEVT_LEFT_DOWN, [list](wxMouseEvent& event) {
        const int row = list->HitTest(event.GetPosition());
        if (row == wxNOT_FOUND) {
            event.Skip();
            return;
        }
        list->SetFocus();
        move_caret(list, row);
        toggle_row(list, row);
    });
    // Both presses of a double click have toggled; GTK's own handling would choose the row alone.
    list->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    list->Bind(wxEVT_KEY_DOWN, [list](wxKeyEvent& event) { on_key_down(list, event); });
}
