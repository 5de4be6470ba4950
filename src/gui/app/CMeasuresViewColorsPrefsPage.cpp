/*
 * Hands the shared colour page one constant table that joins the measures view's colour rows to
 * the functions exporting and importing its scheme files.
 */
#include "gui/app/CMeasuresViewColorsPrefsPage.h"

#include "core/base/color_scheme_files.h"

namespace {

const CViewColorsPrefsPage::SCHEME PAGE_SCHEME = {MEASURES_COLOR_ROWS, MEASURES_COLOR_ROW_COUNT, 5839, 5838, &export_measures_color_scheme,
                                             &import_measures_color_scheme};

}  // namespace

CMeasuresViewColorsPrefsPage::CMeasuresViewColorsPrefsPage() : CViewColorsPrefsPage(PREFS_MEASURES_COLORS, PAGE_SCHEME, 352, 206, 110, 8) {}
