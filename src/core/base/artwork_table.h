#pragma once
// Every picture the program ships with the size its windows are built around: the
// bitmap resources by id ("<program folder>Bitmaps/<id>.png"), the transport bar's
// pictures by file name (user-replaceable, in the data folder's "Bitmaps/") and the
// cursors by id. tools/make_bitmaps.py draws them; a test holds the two together.
// Each picture belongs to the group of the windows that show it.
#include <span>
#include <vector>

enum class ARTWORK_KIND { BITMAP, FILE, CURSOR };

enum class ARTWORK_GROUP {
    DIALOGS,
    CONTROLS,
    TRACKS_WINDOW,
    TRANSPORT,
    MEASURES_VIEW,
    MEASURES_TOOL_BAR,
    PIANO_ROLL,
    VOICING_EDITOR,
    STYLE_EDITOR,
    STYLE_PAGES,
};

// The colour a picture's transparent pixels have, when it has one.
enum class ARTWORK_KEY { NONE, MAGENTA, GREEN, TEAL };

struct ARTWORK_RGB {
    unsigned char red, green, blue;
};

// The key colour of a keyed picture; magenta for NONE.
ARTWORK_RGB artwork_key_colour(ARTWORK_KEY key);

struct ARTWORK_ITEM {
    ARTWORK_GROUP group;
    ARTWORK_KIND kind;
    unsigned id;        // bitmaps and cursors; 0 for files
    const char* file;   // files; null otherwise
    int width;
    int height;
    ARTWORK_KEY key;
    const char* role;
    // Bitmap fonts: one row of glyph cells, the first glyph being character 32.
    int cell_width = 0;
    int cell_height = 0;
    int glyphs = 0;
};

std::span<const ARTWORK_ITEM> artwork_items();
// The pictures of one group, in table order.
std::vector<ARTWORK_ITEM> artwork_items(ARTWORK_GROUP group);
