/*
 * Describes the tracks view's colour rows and the functions that export and import them, and
 * leaves the work to the shared colours page.
 */
#include "gui/app/CTracksViewColorsPrefsPage.h"

#include "core/base/color_scheme_files.h"

namespace {

const CViewColorsPrefsPage::SCHEME PAGE_SCHEME = {TRACKS_COLOR_ROWS, TRACKS_COLOR_ROW_COUNT, 5872, 5869, &export_tracks_color_scheme,
                                             &import_tracks_color_scheme};

}  // namespace

CTracksViewColorsPrefsPage::CTracksViewColorsPrefsPage() : CViewColorsPrefsPage(PREFS_TRACKS_COLORS, PAGE_SCHEME, 340, 192, 102, 9) {}
