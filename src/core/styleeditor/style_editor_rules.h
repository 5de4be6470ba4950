#pragma once
// What the style editor decides without a window: the page each kind of item shows
// (with the correction to the pages its kind offers), the header bar of a page, the
// help topic and the title for the selection, and the picture of a tree node.
#include "core/styleeditor/style_editor_layouts.h"
#include "core/styles/style_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One page of the right pane per form.
enum class STYLE_PAGE : int {
    BLANK,
    SONG,
    BAND_STYLE_MAIN,
    BAND_STYLE_MIX,
    BAND_STYLE_PROGRESSION,
    MUSICIAN_MAIN,
    MUSICIAN_RANGE,
    MUSICIAN_CHORDS,
    MUSICIAN_HARMONY,
    MUSICIAN_DRUM_FILLS,
    MUSICIAN_GROOVES,
    MUSICIAN_TRANSITIONS,
    VORBIN,
    RIFF_MAIN,
    RIFF_PIANO_ROLL,
    RIFF_REVOICING,
};
inline constexpr int STYLE_PAGE_COUNT = 16;

// Page numbers within a kind: the index of the page's tab in the header bar.
inline constexpr int BAND_STYLE_PAGE_MAIN = 0, BAND_STYLE_PAGE_MIX = 1, BAND_STYLE_PAGE_PROGRESSION = 2;
inline constexpr int MUSICIAN_PAGE_MAIN = 0, MUSICIAN_PAGE_RANGE = 1, MUSICIAN_PAGE_CHORDS = 2,
                     MUSICIAN_PAGE_HARMONY = 3, MUSICIAN_PAGE_DRUM_FILLS = 4, MUSICIAN_PAGE_GROOVES = 5,
                     MUSICIAN_PAGE_TRANSITIONS = 6;
inline constexpr int RIFF_PAGE_MAIN = 0, RIFF_PAGE_PIANO_ROLL = 1, RIFF_PAGE_REVOICING = 2;

// Item levels of the style store (STYLE_ITEM_PATH::level).
inline constexpr int STYLE_LEVEL_NONE = 0, STYLE_LEVEL_SONG = 1, STYLE_LEVEL_BAND_STYLE = 2,
                     STYLE_LEVEL_MUSICIAN = 3, STYLE_LEVEL_VORBIN = 4, STYLE_LEVEL_RIFF = 5;

// The page a tree last showed per kind of item; a musician starts on its grooves.
struct STYLE_TREE_PAGES {
    std::uint8_t song = 0;
    std::uint8_t band_style = 0;
    std::uint8_t musician = MUSICIAN_PAGE_GROOVES;
    std::uint8_t groove = 0;
    std::uint8_t transition = 0;
    std::uint8_t riff = 0;
};

// The musician page shown for a wanted page: each composer type offers only some.
int correct_musician_page(int composer_type, int page);
// The page for the selected item: the kind's last page (the item's own with Control
// held), corrected, written back into `pages` and the item's record. BLANK for no item.
STYLE_PAGE choose_style_page(const STYLE_ITEM_PATH& path, bool control_held, STYLE_TREE_PAGES& pages);
// A header-bar tab chose `page` for the item: it becomes the kind's and the record's
// page. False for no item.
bool store_chosen_page(const STYLE_ITEM_PATH& path, int page, STYLE_TREE_PAGES& pages);
// The page's number in its kind's header bar.
int page_number(STYLE_PAGE page);
// The message shown when the page cannot be made.
const char* page_failure_text(STYLE_PAGE page);

// F1's topic for the selection (null or level 0: nothing selected).
int style_editor_help_context(const STYLE_ITEM_PATH* path);
// The frame title: the document title in the style editor's pattern, then the kind and
// the page of the selected item.
std::string style_editor_title(const std::string& document_title, bool alternate, const STYLE_ITEM_PATH* path,
                               const STYLE_TREE_PAGES& pages);

// A page's header bar: which bar, its disabled tabs and its selected tab (-1 none).
struct HEADER_BAR_STATE {
    HEADER_BAR_KIND kind = HEADER_BAR_KIND::SONG;
    std::vector<int> disabled;
    int selected = -1;
};
// `musician` is the page's musician (for a riff page, the riff's), null otherwise.
HEADER_BAR_STATE header_bar_state(STYLE_PAGE page, const MUSICIAN_STYLE* musician);

// ---- tree pictures (image list indexes)

inline constexpr int STYLE_PICTURE_SONG = 0, STYLE_PICTURE_BAND_STYLE = 1, STYLE_PICTURE_FILL_BAND_STYLE = 2,
                     STYLE_PICTURE_MUSICIAN = 3, STYLE_PICTURE_GROOVE = 4, STYLE_PICTURE_TRANSITION = 5,
                     STYLE_PICTURE_RIFF = 6;
// The picture of an instrument type of a style patch (the M picture for none or unknown).
int instrument_type_picture(int instrument_type);
// The picture of a musician by its style patch name in the program's style patch table.
int musician_image_index(std::string_view style_patch_name);
// A fixed-size name field of a style record as text (it need not end in a zero).
template <std::size_t N>
std::string_view style_field_text(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n]) ++n;
    return {field, n};
}
int band_style_image_index(const BAND_STYLE& band_style);
