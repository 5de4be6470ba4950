/*
 * Decides which page the style editor shows for a selected tree item, and derives the header bar,
 * help topic, title and tree picture. A page choice lives in two places: the tree's memory per
 * kind of item, and the item record's editor_page. Selecting an item goes through
 * choose_style_page and clicking a tab through store_chosen_page; for an existing item both
 * functions write the two places together. The title then reads the tree's memory while the help
 * topic reads the musician's record, so a choice has to be stored before either is asked for.
 */
#include "core/styleeditor/style_editor_rules.h"

#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"

#include <algorithm>

namespace {

bool is_page_of(int page, std::initializer_list<int> offered) {
    return std::find(offered.begin(), offered.end(), page) != offered.end();
}

// Indexed by the MUSICIAN_PAGE numbers, so the order here must follow them: index 3 is the harmony
// page, index 5 the grooves.
constexpr STYLE_PAGE MUSICIAN_PAGES[] = {STYLE_PAGE::MUSICIAN_MAIN,      STYLE_PAGE::MUSICIAN_RANGE,
                                         STYLE_PAGE::MUSICIAN_CHORDS,    STYLE_PAGE::MUSICIAN_HARMONY,
                                         STYLE_PAGE::MUSICIAN_DRUM_FILLS, STYLE_PAGE::MUSICIAN_GROOVES,
                                         STYLE_PAGE::MUSICIAN_TRANSITIONS};

}  // namespace

// A page the composer type does not offer falls back to harmony for a harmony composer and to
// grooves for the others. The sets accepted here are the complement of the tabs header_bar_state
// disables, so a change to one needs the same change to the other; otherwise a disabled tab could
// end up selected.
int correct_musician_page(int composer_type, int page) {
    switch (composer_type) {
        case COMPOSER_HARMONY: return is_page_of(page, {MUSICIAN_PAGE_MAIN, MUSICIAN_PAGE_HARMONY}) ? page : MUSICIAN_PAGE_HARMONY;
        case COMPOSER_DRUM_FILL:
            return is_page_of(page, {MUSICIAN_PAGE_MAIN, MUSICIAN_PAGE_DRUM_FILLS, MUSICIAN_PAGE_GROOVES})
                       ? page
                       : MUSICIAN_PAGE_GROOVES;
        case COMPOSER_DRUMS:
            return is_page_of(page, {MUSICIAN_PAGE_MAIN, MUSICIAN_PAGE_GROOVES, MUSICIAN_PAGE_TRANSITIONS})
                       ? page
                       : MUSICIAN_PAGE_GROOVES;
        // Only the two pages these types lack are replaced. Other numbers pass through unchanged,
        // even those above the last page, so the caller still has to check the range before
        // indexing with the result.
        default:
            return page == MUSICIAN_PAGE_HARMONY || page == MUSICIAN_PAGE_DRUM_FILLS ? MUSICIAN_PAGE_GROOVES : page;
    }
}

// The corrected page is written back to the tree's memory, so a correction carries over to the
// next item. If the memory holds transitions (6) and a harmony musician is selected without
// Control, 6 becomes 3; a bass musician selected next starts from 3, which it lacks, and gets
// grooves (5).
STYLE_PAGE choose_style_page(const STYLE_ITEM_PATH& path, bool control_held, STYLE_TREE_PAGES& pages) {
    switch (path.level) {
        case STYLE_LEVEL_SONG:
            pages.song = 0;
            // The song has a single page, so both memories are reset to 0 instead of being read;
            // the record is optional here, unlike at the other levels.
            if (path.lpstore) path.lpstore->editor_page = 0;
            return STYLE_PAGE::SONG;
        case STYLE_LEVEL_BAND_STYLE: {
            if (!path.lpband_style) return STYLE_PAGE::BLANK;
            int page = control_held ? path.lpband_style->editor_page : pages.band_style;
            static constexpr STYLE_PAGE BAND_STYLE_PAGES[] = {STYLE_PAGE::BAND_STYLE_MAIN, STYLE_PAGE::BAND_STYLE_MIX,
                                                              STYLE_PAGE::BAND_STYLE_PROGRESSION};
            // The number may come from a record, so it is brought into 0 to 2 before it is stored
            // and used as an index.
            if (page < 0 || page > BAND_STYLE_PAGE_PROGRESSION) page = BAND_STYLE_PAGE_MAIN;
            pages.band_style = path.lpband_style->editor_page = static_cast<std::uint8_t>(page);
            return BAND_STYLE_PAGES[page];
        }
        case STYLE_LEVEL_MUSICIAN: {
            MUSICIAN_STYLE* m = path.lpmusician;
            if (!m) return STYLE_PAGE::BLANK;
            const int page = correct_musician_page(m->composer_type, control_held ? m->editor_page : pages.musician);
            pages.musician = m->editor_page = static_cast<std::uint8_t>(page);
            // The range check guards the table against a number that correct_musician_page let
            // through. Such a number shows the main page but stays stored as it was.
            return page >= 0 && page <= MUSICIAN_PAGE_TRANSITIONS ? MUSICIAN_PAGES[page] : STYLE_PAGE::MUSICIAN_MAIN;
        }
        case STYLE_LEVEL_VORBIN:
            if (!path.lpvorbin_style) return STYLE_PAGE::BLANK;
            // Grooves and transitions share one page, so both memories are reset whichever of the
            // two is selected.
            pages.groove = pages.transition = path.lpvorbin_style->editor_page = 0;
            return STYLE_PAGE::VORBIN;
        case STYLE_LEVEL_RIFF: {
            if (!path.lpriff) return STYLE_PAGE::BLANK;
            const int page = control_held ? path.lpriff->editor_page : pages.riff;
            // The page stays remembered; a drum riff only shows no revoicing page.
            pages.riff = path.lpriff->editor_page = static_cast<std::uint8_t>(page);
            // Only the piano roll and revoicing numbers are tested, so main also serves as the
            // fallback for an unknown number and for a drum riff whose remembered page is
            // revoicing.
            if (page == RIFF_PAGE_PIANO_ROLL) return STYLE_PAGE::RIFF_PIANO_ROLL;
            if (page == RIFF_PAGE_REVOICING && !is_drum_composer_musician(path.lpmusician))
                return STYLE_PAGE::RIFF_REVOICING;
            return STYLE_PAGE::RIFF_MAIN;
        }
        default: return STYLE_PAGE::BLANK;
    }
}

// Stores the page as given, without the correction choose_style_page applies, so the caller should
// pass a tab the item's bar offers. Each level checks its record before writing, so a false return
// leaves the tree's memory untouched as well.
bool store_chosen_page(const STYLE_ITEM_PATH& path, int page, STYLE_TREE_PAGES& pages) {
    const auto p = static_cast<std::uint8_t>(page);
    switch (path.level) {
        case STYLE_LEVEL_SONG:
            if (!path.lpstore) return false;
            pages.song = path.lpstore->editor_page = p;
            return true;
        case STYLE_LEVEL_BAND_STYLE:
            if (!path.lpband_style) return false;
            pages.band_style = path.lpband_style->editor_page = p;
            return true;
        case STYLE_LEVEL_MUSICIAN:
            if (!path.lpmusician) return false;
            pages.musician = path.lpmusician->editor_page = p;
            return true;
        case STYLE_LEVEL_VORBIN:
            if (!path.lpvorbin_style) return false;
            (path.is_transition ? pages.transition : pages.groove) = path.lpvorbin_style->editor_page = p;
            return true;
        case STYLE_LEVEL_RIFF:
            if (!path.lpriff) return false;
            pages.riff = path.lpriff->editor_page = p;
            return true;
        default: return false;
    }
}

// The main pages have number 0 and come out of the default case, together with the blank, song and
// vorbin pages. Those three have no tabs, so header_bar_state replaces their 0 with -1.
int page_number(STYLE_PAGE page) {
    switch (page) {
        case STYLE_PAGE::BAND_STYLE_MIX: return BAND_STYLE_PAGE_MIX;
        case STYLE_PAGE::BAND_STYLE_PROGRESSION: return BAND_STYLE_PAGE_PROGRESSION;
        case STYLE_PAGE::MUSICIAN_RANGE: return MUSICIAN_PAGE_RANGE;
        case STYLE_PAGE::MUSICIAN_CHORDS: return MUSICIAN_PAGE_CHORDS;
        case STYLE_PAGE::MUSICIAN_HARMONY: return MUSICIAN_PAGE_HARMONY;
        case STYLE_PAGE::MUSICIAN_DRUM_FILLS: return MUSICIAN_PAGE_DRUM_FILLS;
        case STYLE_PAGE::MUSICIAN_GROOVES: return MUSICIAN_PAGE_GROOVES;
        case STYLE_PAGE::MUSICIAN_TRANSITIONS: return MUSICIAN_PAGE_TRANSITIONS;
        case STYLE_PAGE::RIFF_PIANO_ROLL: return RIFF_PAGE_PIANO_ROLL;
        case STYLE_PAGE::RIFF_REVOICING: return RIFF_PAGE_REVOICING;
        default: return 0;
    }
}

const char* page_failure_text(STYLE_PAGE page) {
    // The texts follow the order of STYLE_PAGE. The array size is fixed by STYLE_PAGE_COUNT, so a
    // page added to the enum and the count without a text here would leave a null pointer at the
    // end.
    static constexpr const char* TEXTS[STYLE_PAGE_COUNT] = {
        "Failed to create blank pane\n",
        "Failed to create song pane\n",
        "Failed to create band style pane\n",
        "Failed to create band style mix pane\n",
        "Failed to create band style progression pane\n",
        "Failed to create musician style pane\n",
        "Failed to create musician style note range pane\n",
        "Failed to create musician style chords pane\n",
        "Failed to create musician style harmony pane\n",
        "Failed to create musician style drum fills pane\n",
        "Failed to create groove weights pane\n",
        "Failed to create transitions weights pane\n",
        "Failed to create vorbin style pane\n",
        "Failed to create riff pane\n",
        "Failed to create riff piano roll pane\n",
        "Failed to create riff revoicing pane\n",
    };
    const int i = static_cast<int>(page);
    // A value outside the enum gets the blank page's message, so the result is never null while
    // the table is full.
    return i >= 0 && i < STYLE_PAGE_COUNT ? TEXTS[i] : TEXTS[0];
}

int style_editor_help_context(const STYLE_ITEM_PATH* path) {
    if (!path) return 34;
    switch (path->level) {
        case STYLE_LEVEL_SONG: return 463;
        case STYLE_LEVEL_BAND_STYLE: return 464;
        case STYLE_LEVEL_MUSICIAN: {
            // Indexed by the musician page number, and the topics do not rise with it: drum fills
            // (4) opens 474, while grooves (5) opens 472.
            static constexpr int BY_PAGE[] = {468, 469, 470, 471, 474, 472, 473};
            const int page = path->lpmusician ? path->lpmusician->editor_page : 0;
            // A missing musician counts as page 0, and a page past the last one opens the same
            // topic, 468.
            return page <= MUSICIAN_PAGE_TRANSITIONS ? BY_PAGE[page] : 468;
        }
        case STYLE_LEVEL_VORBIN: return 466;
        case STYLE_LEVEL_RIFF: return 467;
        default: return 34;
    }
}

// Builds the title by appending to the frame's base text. With the document "Waltz", alternate off
// and a musician on page 5, it gives "Waltz - Style Editor (Ctrl+3) - Musician - Grooves".
std::string style_editor_title(const std::string& document_title, bool alternate, const STYLE_ITEM_PATH* path,
                               const STYLE_TREE_PAGES& pages) {
    std::string title = alternate ? "Style Editor - " + document_title + " (Ctrl+3)"
                                  : document_title + " - Style Editor (Ctrl+3)";
    if (!path) return title;
    // The index is a page number, so each list below must keep the order of its kind's page
    // constants. A number outside the list adds nothing to the title.
    auto page_text = [](int page, std::initializer_list<const char*> names) {
        return page >= 0 && page < static_cast<int>(names.size()) ? std::string(" - ") + names.begin()[page]
                                                                  : std::string();
    };
    switch (path->level) {
        case STYLE_LEVEL_RIFF:
            title += path->is_transition ? " - Transition Riff" : " - Groove Riff";
            title += page_text(pages.riff, {"Main", "Piano Roll", "Revoicing"});
            break;
        case STYLE_LEVEL_VORBIN: title += path->is_transition ? " - Transition" : " - Groove"; break;
        case STYLE_LEVEL_MUSICIAN:
            title += " - Musician";
            title += page_text(pages.musician,
                               {"Main", "Range", "Chords", "Harmony", "Drum Fills", "Grooves", "Transitions"});
            break;
        case STYLE_LEVEL_BAND_STYLE:
            title += " - Band";
            title += page_text(pages.band_style, {"Main", "Mixer", "Progression"});
            break;
        // A selected song adds no suffix, as the document title already stands in the base text.
        default: break;
    }
    return title;
}

// The selected tab starts as the page's number in its bar and is cleared to -1 for bars without
// tabs. The kind keeps its default, the song bar, for the blank and song pages.
HEADER_BAR_STATE header_bar_state(STYLE_PAGE page, const MUSICIAN_STYLE* musician) {
    HEADER_BAR_STATE s;
    s.selected = page_number(page);
    switch (page) {
        case STYLE_PAGE::BLANK:
        case STYLE_PAGE::SONG: s.selected = -1; break;
        case STYLE_PAGE::VORBIN:
            s.kind = HEADER_BAR_KIND::VORBIN;
            s.selected = -1;
            break;
        case STYLE_PAGE::BAND_STYLE_MAIN:
        case STYLE_PAGE::BAND_STYLE_MIX:
        case STYLE_PAGE::BAND_STYLE_PROGRESSION: s.kind = HEADER_BAR_KIND::BAND_STYLE; break;
        case STYLE_PAGE::RIFF_MAIN:
        case STYLE_PAGE::RIFF_PIANO_ROLL:
        case STYLE_PAGE::RIFF_REVOICING:
            s.kind = HEADER_BAR_KIND::RIFF;
            // Matches choose_style_page, which shows the main page in place of revoicing for a
            // drum musician's riff, so the disabled tab is not the selected one.
            if (is_drum_composer_musician(musician)) s.disabled = {RIFF_PAGE_REVOICING};
            break;
        default: {
            // The remaining pages are all musician pages. Without a musician the bar is that of a
            // bass composer, with harmony and drum fills (3 and 4) disabled.
            const int type = musician ? int(musician->composer_type) : int(COMPOSER_BASS);
            if (type == COMPOSER_DRUM_FILL) {
                s.kind = HEADER_BAR_KIND::DRUM_FILL_MUSICIAN;
                // These are the empty regions of this bar's layout, which are there only to keep
                // the indexes equal to the page numbers.
                s.disabled = {1, 2, 3, 6};
            } else {
                s.kind = HEADER_BAR_KIND::MUSICIAN;
                if (type == COMPOSER_HARMONY)
                    s.disabled = {1, 2, 4, 5, 6};
                else if (type == COMPOSER_DRUMS)
                    s.disabled = {1, 2, 3, 4};
                else
                    s.disabled = {3, 4};
            }
            break;
        }
    }
    return s;
}

int instrument_type_picture(int instrument_type) {
    // Types 1..14: Drum, Percussion, Bass, Piano, Organ, Acoustic Guitar, Electric
    // Guitar, Sax, Violin, Electric Piano, Banjo, Trumpet, Synth, Strings.
    static constexpr int BY_TYPE[] = {3, 10, 14, 9, 15, 13, 7, 11, 16, 20, 12, 8, 19, 18, 17};
    // The pictures are in alphabetical order and the types are not, so a table maps them: type 1,
    // Drum, has picture 10, and type 6, Acoustic Guitar, has picture 7. Type 0 and unknown types
    // get the musician picture.
    return instrument_type > 0 && instrument_type < static_cast<int>(std::size(BY_TYPE)) ? BY_TYPE[instrument_type]
                                                                                          : STYLE_PICTURE_MUSICIAN;
}

int musician_image_index(std::string_view style_patch_name) {
    const int index = find_style_patch_index(style_patch_name, g_style_patch_table, 0);
    // Covers a name that was not found as well as an index past the loaded records, so the lookup
    // below stays in bounds.
    if (index < 0 || static_cast<std::size_t>(index) >= g_style_patch_table.records.size())
        return STYLE_PICTURE_MUSICIAN;
    return instrument_type_picture(g_style_patch_table.records[static_cast<std::size_t>(index)].instrument_type);
}

// The band style's fill flag (its record field of file token 1010).
int band_style_image_index(const BAND_STYLE& band_style) {
    // There is no separate flag: any nonzero fill length makes the band style a fill.
    return band_style.fill_length ? STYLE_PICTURE_FILL_BAND_STYLE : STYLE_PICTURE_BAND_STYLE;
}
