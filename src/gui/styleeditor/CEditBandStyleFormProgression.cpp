/*
 * Binds the progression style form to the band style of the page it lies on. initial_update binds
 * the settings first, then sets up and loads the controls, and turns on m_initialised last, when
 * the form is complete.
 */
#include "gui/styleeditor/CEditBandStyleFormProgression.h"

#include "core/styleeditor/style_editor_rules.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_pages.h"
#include "core/styles/style_records.h"

CEditBandStyleFormProgression::CEditBandStyleFormProgression(wxWindow* parent, CSongTreeView* tree)
    : CProgressionStyleEditorForm(parent), m_tree(tree) {
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { show_style_editor_help(m_tree); });
}

CVorbelDoc* CEditBandStyleFormProgression::document() const { return m_tree ? m_tree->doc() : nullptr; }

// The band style of the page the form lies on.
void CEditBandStyleFormProgression::bind_settings() {
    // The parent must be a CStylePage that has a band style; otherwise m_settings becomes null.
    const auto* page = dynamic_cast<const CStylePage*>(GetParent());
    BAND_STYLE* band = page ? page->band_style() : nullptr;
    m_settings = band ? &band->progression : nullptr;
}

void CEditBandStyleFormProgression::initial_update() {
    bind_settings();
    init_controls();
    load_controls();
    // The page scrolls; the form shows whole inside it.
    SetScrollRate(0, 0);
    SetSize(template_size());
    m_initialised = true;
}
