/*
 * Builds a popup menu from a table of items, gives each item the state the main frame reports for
 * its command, and sends the choice back to the main frame as a menu event. run_tool_bar_menu does
 * this by passing main_menu_state to choose_tool_menu_item, which runs nothing itself and so also
 * serves callers with states of their own. The remaining functions work on a bar's item vector,
 * whose order is the order on screen.
 */
#include "gui/controls/tool_bar_menus.h"

#include "gui/base/popup_menu_states.h"
#include "gui/controls/CBitmapCaption.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_services.h"

MENU_COMMAND_STATE main_menu_state(int command, wxWindow* source) {
    MENU_COMMAND_STATE state;
    if (!shell_services().main_frame()) return state;
    wxUpdateUIEvent update(menu_id(command));
    update.SetEventObject(source);
    shell_services().main_frame()->ProcessWindowEvent(update);
    // An update in which no handler called Enable counts as enabled; only an explicit
    // Enable(false) greys the item.
    state.enabled = !update.GetSetEnabled() || update.GetEnabled();
    state.set_checked = update.GetSetChecked();
    state.checked = update.GetChecked();
    return state;
}

int choose_tool_menu_item(const std::vector<TOOL_MENU_ITEM>& items, wxWindow* button, wxWindow* owner, int flags,
                          const std::function<MENU_COMMAND_STATE(int command)>& state) {
    CPopupMenu menu;
    menu.create();
    for (const TOOL_MENU_ITEM& item : items) {
        if (item.command == 0) {
            menu.append_separator();
            continue;
        }
        menu.append(item.text, item.command);
        const MENU_COMMAND_STATE s = state(item.command);
        menu.enable(item.command, s.enabled);
        if (s.set_checked) menu.check(item.command, s.checked);
    }
    CPopupMenuStates states(owner);   // the popup's own update agrees with the states set here
    const int chosen = menu.track_at_window(true, flags, button, owner);
    return chosen > 0 ? chosen : 0;
}

int run_tool_bar_menu(const std::vector<TOOL_MENU_ITEM>& items, wxWindow* button, wxWindow* owner, int flags) {
    const int chosen = choose_tool_menu_item(items, button, owner, flags,
                                             [owner](int command) { return main_menu_state(command, owner); });
    // Without a main frame the choice is dropped and reported as 0. Otherwise the command has
    // already been handled when its id is returned.
    if (chosen <= 0 || !shell_services().main_frame()) return 0;
    wxCommandEvent command(wxEVT_MENU, menu_id(chosen));
    shell_services().main_frame()->ProcessWindowEvent(command);
    return chosen;
}

std::vector<int> tool_menu_commands(const std::vector<TOOL_MENU_ITEM>& items) {
    std::vector<int> commands;
    for (const TOOL_MENU_ITEM& item : items) commands.push_back(item.command);
    return commands;
}

bool add_tool_bar_separator(wxWindow* bar, int id, unsigned bitmap, std::vector<wxWindow*>& items) {
    auto* separator = new CBitmapCaption;
    separator->set_style(static_cast<int>(bitmap), 0, 0);
    if (!separator->create(0, wxRect(0, 0, 2, 24), bar, 0, "", "", id)) return false;
    items.push_back(separator);
    return true;
}

// x stays at the last button's right edge while a separator is placed, so step is counted from
// there and includes the gap. With x = 4, gap = 3 and step = 8, a 20 pixel button ends at x = 24,
// the separator goes to 27 and the next button to 32.
void lay_out_tool_bar_items(const std::vector<wxWindow*>& items, int x, int height, int gap, int step) {
    for (wxWindow* item : items) {
        if (auto* b = dynamic_cast<CBitmapPushButton*>(item)) {
            int width = 0;
            b->get_bitmap_size(width, height);
            b->SetSize(x, 2, width, height);
            x += width;
        } else {
            item->SetSize(x + gap, 2, 2, height);
            x += step;
        }
    }
}

// The first item with the id decides: if it is not a button the result is null and the search
// stops.
CBitmapPushButton* find_tool_button(const std::vector<wxWindow*>& items, int id) {
    for (wxWindow* item : items)
        if (item->GetId() == id) return dynamic_cast<CBitmapPushButton*>(item);
    return nullptr;
}
