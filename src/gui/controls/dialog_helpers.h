#pragma once
// The look every dialog shares and small window jobs: the shaded button row, the
// tiled background, texts over it in a given colour, yes/no questions, context
// menus and their command-UI updates, and window queries.
#include "core/base/win_types.h"

#include <wx/gdicmn.h>

#include <string>
#include <vector>

class CShadedButton;
class wxBitmap;
class wxDC;
class wxEvtHandler;
class wxItemContainer;
class wxListCtrl;
class wxMenu;
class wxWindow;

// The dialog background texture.
inline constexpr unsigned DIALOG_BACKGROUND_BITMAP_ID = 113;

// Lays the given buttons (nulls skipped) out edge to edge in the first one's row and
// height, from its left edge to one pixel past the client area, and shades each with
// the dialog-button settings.
void arrange_dialog_buttons(wxWindow* dialog, const std::vector<CShadedButton*>& buttons);

// Static texts, check boxes, radio buttons and group boxes show the dialog's
// background through them in the text colour: true. Other controls keep their own
// colours: false.
bool transparent_ctl_color(wxWindow* control, COLORREF text_colour);

// Covers the rectangle with copies of the bitmap from its top-left corner; nothing
// for a missing bitmap.
void tile_bitmap(wxDC& dc, const wxBitmap* bitmap, const wxRect& rect);
void tile_cached_bitmap(wxDC& dc, unsigned bitmap_id, const wxRect& rect);
void tile_bitmap_background(wxDC& dc, wxWindow* window, unsigned bitmap_id);

// A question with Yes and No; No is the default button when default_button is IDNO.
bool ask_yes_no(const std::string& text, int default_button = 0);

// Shows the menu resource at the mouse pointer, its commands going to the owner:
// the ids of `rename_ids` get the texts of `rename_texts`, `checked_ids` are checked
// and `greyed_ids` disabled. Any list may be empty.
void show_context_menu(int menu_id, wxWindow* owner, const std::vector<int>& checked_ids = {},
                       const std::vector<int>& greyed_ids = {}, const std::vector<int>& rename_ids = {},
                       const std::vector<std::string>& rename_texts = {});
// Asks the owner's command-UI handlers about every item of the menu and its submenus.
void update_menu_command_ui(wxEvtHandler* owner, wxMenu* menu);

// Adds the names (or titles) of the entries a wildcard path finds to a combo box or
// list box, emptying it first when asked.
void fill_combo_with_files(const std::string& wildcard_path, wxItemContainer* combo, bool titles, bool clear);

bool has_visible_style(const wxWindow* window);
// The window that many parent steps up; null for 0 steps or when a step leaves the windows.
wxWindow* get_ancestor(wxWindow* window, int steps);
// The control in the top-level window that has its keys, whether or not the window is
// active yet: the toolkit keeps one per window (wx learns of it only once the window
// system gives the window the keys, and not at all for one opened from a menu's
// command). Null when none of its controls has them.
wxWindow* field_with_the_keys(wxWindow* top);
void client_to_screen_rect(const wxWindow* window, wxRect& rect);
void screen_to_client_rect(const wxWindow* window, wxRect& rect);
// Centres the window on the desktop's work area with the given size.
void center_window_with_size(wxWindow* window, int width, int height);

void clear_list_selection(wxListCtrl* list);
void select_list_row(wxListCtrl* list, long row, bool ensure_visible);
