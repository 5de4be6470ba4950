#pragma once
// The sheet's text extents, measured once per font and text. A repaint asks for the same
// chord names, part names and numbers again and again (the painter places them, the
// drawing centres them), and each measurement through the device context sets the font
// and lays the text out anew, which cost most of a repaint. A canvas makes its fonts
// once, so a font's address names it for the cache's lifetime.
#include "core/measures/CMeasurePainter.h"

#include <cstddef>
#include <string>
#include <unordered_map>

class wxDC;

class MeasureTextCache {
public:
    // The text's extent in the font; an unnamed font (the DC's own) is never cached.
    SIZE32 extent(wxDC& dc, const void* font, const std::string& text);
    void clear() { m_sizes.clear(); }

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
    // Songs of many measures bring many numbers: the cache starts over past this size.
    static constexpr std::size_t LIMIT = 8192;
    std::unordered_map<Key, SIZE32, KeyHash> m_sizes;
};
