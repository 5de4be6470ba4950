#pragma once
// The shared bitmap cache: every window that shows a bitmap resource asks for it by
// id and gives it back when done; each resource is loaded once. With the setting
// persistent_resource_usage on, a bitmap stays loaded until exit once asked for.
// Cursors are made once and kept until free_all.
#include <wx/bitmap.h>
#include <wx/cursor.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

struct BITMAP_CACHE_ENTRY {
    std::unique_ptr<wxBitmap> bitmap;
    int width = 0;
    int height = 0;
    unsigned resource_id = 0;
    int reference_count = 0;
};

class CResourceManager {
public:
    using Loader = std::function<std::unique_ptr<wxBitmap>(unsigned resource_id)>;

    CResourceManager();
    virtual ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Null for id 0 or a resource that does not load.
    wxBitmap* get_bitmap(unsigned resource_id);
    // 1 for null or a known bitmap, 0 for a pointer the cache did not hand out.
    int release_bitmap(wxBitmap* bitmap);
    void free_all();
    void dump() const {}

    std::size_t size() const { return m_by_id.size(); }
    int reference_count(unsigned resource_id) const;

    // Replaces how a resource is loaded (tests); an empty loader restores the file loader.
    void set_loader(Loader loader);

    // The folder of the program's bitmap resources ("<program folder>Bitmaps/"), and a
    // resource's file in it: "<id>.png".
    static std::string resource_folder();
    static std::unique_ptr<wxBitmap> load_resource_file(unsigned resource_id);
    // A cursor resource, made once per run: "cursors/<id>.png" in the resource folder,
    // its hot spot from "cursors/hotspots.txt" (lines "<id> <x> <y>"; none listed is the
    // top-left corner), kept inside the picture. A picture that does not load gives the
    // stock cursor that does the same job, so a window always has a cursor to show.
    const wxCursor& get_cursor(unsigned cursor_id, wxStockCursor fallback = wxCURSOR_ARROW);
    // The picture of a cursor with its hot spot set as the image's cursor options.
    static bool load_cursor_image(unsigned cursor_id, wxImage& image);

private:
    std::map<const wxBitmap*, BITMAP_CACHE_ENTRY*> m_by_bitmap;
    std::map<unsigned, std::unique_ptr<BITMAP_CACHE_ENTRY>> m_by_id;
    std::map<unsigned, wxCursor> m_cursors;
    Loader m_loader;
};

extern CResourceManager g_resource_manager;
extern wxBitmap* g_form_background_bitmap;

inline constexpr unsigned FORM_BACKGROUND_BITMAP_ID = 309;
