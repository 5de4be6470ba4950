#pragma once
// The sheet's texts, measured and laid out once per font and text. A repaint asks for
// the same chord names, part names and numbers again and again (the painter places them,
// the drawing centres and draws them); through the device context each measurement and
// each drawing sets the font and lays the text out anew, which cost most of a paint. A
// canvas makes its fonts once, so a font's address names it for the cache's lifetime.
#include "core/measures/CMeasurePainter.h"

#include <cstddef>
#include <string>
#include <unordered_map>

class wxDC;
class wxFont;
class wxWindow;
typedef struct _PangoLayout PangoLayout;

class MeasureTextCache {
public:
    MeasureTextCache() = default;
    MeasureTextCache(const MeasureTextCache&) = delete;
    MeasureTextCache& operator=(const MeasureTextCache&) = delete;
    ~MeasureTextCache() { clear(); }

    // The text's extent in the font; an unnamed font (the DC's own) is never cached.
    SIZE32 extent(wxDC& dc, const void* font, const std::string& text);
    // Draws the text in the font and colour, its top left corner at (x, y), with the
    // layout kept from an earlier paint where the DC draws through cairo.
    void draw(wxDC& dc, const wxFont& font, const std::string& text, int x, int y, COLORREF colour);
    // The window's text resolution, which wxWidgets draws at too (the desktop's font
    // scale); a change starts the cache over.
    void take_resolution(wxWindow& window);
    void clear();

private:
    struct Key {
        const void* font;
        std::string text;
        bool operator==(const Key& o) const { return font == o.font && text == o.text; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.text) ^ (std::hash<const void*>()(k.font) * 31);
        }
    };
    struct Entry {
        SIZE32 size{};
        bool measured = false;
        PangoLayout* layout = nullptr;
    };
    Entry& entry(const void* font, const std::string& text);

    // Songs of many measures bring many numbers: the cache starts over past this size.
    static constexpr std::size_t LIMIT = 8192;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    double m_resolution = 0;   // dots per inch; 0: the font map's own
};
