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

void CEditBandStyleFormProgression::bind_settings() {
    STYLE_ITEM_PATH path{};
    const bool found = m_tree && m_tree->get_current_path(path) && path.level >= STYLE_LEVEL_BAND_STYLE;
    m_settings = found && path.lpband_style ? &path.lpband_style->progression : nullptr;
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
