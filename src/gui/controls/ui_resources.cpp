/*
 * Keeps a table of menu builders by id and runs the matching one on each load, the caller owning
 * the result; cursors are fetched from the resource manager.
 */
#include "gui/controls/ui_resources.h"

#include "gui/base/CResourceManager.h"

#include <wx/image.h>
#include <wx/menu.h>

#include <map>

namespace {

std::map<int, MenuResource>& menu_resources() {
    static std::map<int, MenuResource> resources;
    return resources;
}

}  // namespace

MenuResource register_menu_resource(int menu_id, MenuResource build) {
    auto& resources = menu_resources();
    MenuResource previous;
    if (auto it = resources.find(menu_id); it != resources.end()) previous = std::move(it->second);
    // An empty builder is erased rather than stored, because load_menu_resource calls whatever it
    // finds.
    if (build) resources[menu_id] = std::move(build);
    else resources.erase(menu_id);
    return previous;
}

std::unique_ptr<wxMenu> load_menu_resource(int menu_id) {
    const auto& resources = menu_resources();
    const auto it = resources.find(menu_id);
    return it == resources.end() ? nullptr : it->second();
}

wxCursor load_cursor_resource(unsigned cursor_id) {
    // The picture only proves that the cursor exists; it is not used further.
    wxImage picture;
    if (!CResourceManager::load_cursor_image(cursor_id, picture)) return wxCursor();
    return g_resource_manager.get_cursor(cursor_id);
}
