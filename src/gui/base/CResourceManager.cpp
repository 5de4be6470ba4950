/*
 * Loads numbered PNG pictures from the resource folder and shares them as counted bitmaps and as
 * cursors. A bitmap request goes to the cache first and to the loader only on a miss; the new
 * entry is then filed both by id, which owns it, and by bitmap address, which lets a release find
 * it from the pointer alone. The two maps must change together. Cursors have no count and stay
 * until everything is freed.
 */
#include "gui/base/CResourceManager.h"

#include "core/base/program_folder.h"
#include "core/base/settings_values.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <fstream>
#include <sstream>

CResourceManager g_resource_manager;
wxBitmap* g_form_background_bitmap = nullptr;

CResourceManager::CResourceManager() = default;

CResourceManager::~CResourceManager() { free_all(); }

// The folder name is appended directly, so the program folder has to end with its own separator.
std::string CResourceManager::resource_folder() { return get_program_folder() + "Bitmaps/"; }

namespace {

// An unreadable file is an absent picture, not an error box.
bool load_png(const std::string& path, wxImage& image) {
    const wxString name = wxString::FromUTF8(path);
    if (!wxFileName::FileExists(name)) return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    return image.LoadFile(name, wxBITMAP_TYPE_PNG) && image.IsOk();
}

// The hot spot listed for a cursor; lines that are not three numbers are skipped.
bool find_hot_spot(const std::string& table, unsigned cursor_id, int& x, int& y) {
    // A missing table reads as one without lines. The first line with the id wins.
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long id = 0, hx = 0, hy = 0;
        if (fields >> id >> hx >> hy && id == static_cast<long>(cursor_id)) {
            // Limited while still a long, so the cast to int cannot overflow: -3 becomes 0 and
            // 5000 becomes 4096.
            x = static_cast<int>(std::clamp(hx, 0L, 4096L));
            y = static_cast<int>(std::clamp(hy, 0L, 4096L));
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<wxBitmap> CResourceManager::load_resource_file(unsigned resource_id) {
    wxImage image;
    if (!load_png(resource_folder() + std::to_string(resource_id) + ".png", image)) return nullptr;
    return std::make_unique<wxBitmap>(image);
}

bool CResourceManager::load_cursor_image(unsigned cursor_id, wxImage& image) {
    const std::string folder = resource_folder() + "cursors/";
    if (!load_png(folder + std::to_string(cursor_id) + ".png", image)) return false;
    int x = 0, y = 0;
    // The result can be ignored: without a match x and y stay 0.
    find_hot_spot(folder + "hotspots.txt", cursor_id, x, y);
    // a hot spot outside the picture would point somewhere the user cannot see
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, std::min(x, image.GetWidth() - 1));
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, std::min(y, image.GetHeight() - 1));
    return true;
}

const wxCursor& CResourceManager::get_cursor(unsigned cursor_id, wxStockCursor fallback) {
    auto it = m_cursors.find(cursor_id);
    if (it == m_cursors.end()) {
        wxImage image;
        // The fallback is cached too, so a later call with another fallback still gets the first
        // one. Adding to a map leaves references handed out earlier valid.
        it = m_cursors.emplace(cursor_id, load_cursor_image(cursor_id, image) ? wxCursor(image) : wxCursor(fallback)).first;
    }
    return it->second;
}

void CResourceManager::set_loader(Loader loader) { m_loader = std::move(loader); }

wxBitmap* CResourceManager::get_bitmap(unsigned resource_id) {
    if (resource_id == 0) return nullptr;
    if (auto it = m_by_id.find(resource_id); it != m_by_id.end()) {
        ++it->second->reference_count;
        return it->second->bitmap.get();
    }
    std::unique_ptr<wxBitmap> bitmap = m_loader ? m_loader(resource_id) : load_resource_file(resource_id);
    // A failure is not cached; the next request tries the load again.
    if (!bitmap || !bitmap->IsOk()) return nullptr;
    auto entry = std::make_unique<BITMAP_CACHE_ENTRY>();
    entry->width = bitmap->GetWidth();
    entry->height = bitmap->GetHeight();
    entry->resource_id = resource_id;
    entry->reference_count = 1;
    entry->bitmap = std::move(bitmap);
    wxBitmap* result = entry->bitmap.get();
    // The entry is on the heap, so this plain pointer still holds after its owner moves into
    // m_by_id.
    m_by_bitmap[result] = entry.get();
    m_by_id[resource_id] = std::move(entry);
    return result;
}

int CResourceManager::release_bitmap(wxBitmap* bitmap) {
    if (!bitmap) return 1;
    const auto it = m_by_bitmap.find(bitmap);
    if (it == m_by_bitmap.end()) return 0;
    BITMAP_CACHE_ENTRY* entry = it->second;
    --entry->reference_count;
    // With the setting on, the last release takes the count from 1 to 0 and back to 1, so the
    // bitmap stays.
    if (entry->reference_count < 1 && g_settings_values.persistent_resource_usage) entry->reference_count = 1;
    if (entry->reference_count >= 1) return 1;
    // Copied first, because erasing from m_by_id destroys the entry and its bitmap.
    const unsigned id = entry->resource_id;
    m_by_bitmap.erase(it);
    m_by_id.erase(id);
    return 1;
}

int CResourceManager::reference_count(unsigned resource_id) const {
    const auto it = m_by_id.find(resource_id);
    return it == m_by_id.end() ? 0 : it->second->reference_count;
}

// Counts are not consulted: bitmap pointers and cursor references still held elsewhere dangle
// after this.
void CResourceManager::free_all() {
    m_by_bitmap.clear();
    m_by_id.clear();
    m_cursors.clear();
}
