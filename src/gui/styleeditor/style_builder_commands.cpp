// The style editor's ways into the Style Builder: the tree's "Add Musicians in Style
// Builder..." and the tool bar's button and its Load and Create menu items.
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/styleeditor/style_toolbar_rules.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_builder_commands.h"
#include "gui/styleeditor/style_tree_commands.h"

#include <wx/aui/tabmdi.h>

namespace {

constexpr int ADD_MUSICIANS_IN_STYLE_BUILDER = 33130;

void activate_tree_frame(CSongTreeView& view) {
    // The cast gives null for a frame of another kind, and then nothing is activated.
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view.GetFrame())) frame->Activate();
}

// In each row the first function tells whether the command applies to the item and the second runs
// it. Loading needs a band style in the path, while creating applies to every item.
const STYLE_TREE_COMMAND BUILDER_COMMANDS[] = {
    {ADD_MUSICIANS_IN_STYLE_BUILDER, stcmd::LOAD_IN_STYLE_BUILDER,
     [](CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.lpband_style != nullptr; },
     [](CSongTreeView& v, const STYLE_ITEM_PATH& p) { edit_in_style_builder(v, p.lpband_style ? p.lpband_style->id : 0); }},
    {0, stcmd::NEW_WITH_STYLE_BUILDER, [](CSongTreeView&, const STYLE_ITEM_PATH&) { return true; },
     [](CSongTreeView& v, const STYLE_ITEM_PATH&) { create_with_style_builder(v); }},
};

}  // namespace

std::span<const STYLE_TREE_COMMAND> style_tree_builder_commands() { return BUILDER_COMMANDS; }

// Takes an id and not a pointer, because the call may be repeated later, when a BAND_STYLE pointer
// could be out of date.
void edit_in_style_builder(CSongTreeView& view, uint32_t band_style_id) {
    CVorbelDoc* doc = view.doc();
    if (!doc) return;
    // Once the open one has gone, the same command starts the new one.
    if (close_style_builder_in_use(doc)) {
        // CallAfter runs the command again from the top once the current event is done, so
        // document and band style are both looked up anew.
        view.CallAfter([&view, band_style_id] { edit_in_style_builder(view, band_style_id); });
        return;
    }
    CSong& song = doc->song();
    const BAND_STYLE* band_style = song.find_band_style(band_style_id);
    // Leaves before any start request is set if the band style no longer exists.
    if (!band_style) return;
    activate_tree_frame(view);
    song.locate_band_style(band_style, true, true, true);
    // The request must be in place before run_style_builder, as the builder's first page acts on
    // it.
    g_style_builder_band_style_id = band_style_id;
    run_style_builder(doc);
}

void create_with_style_builder(CSongTreeView& view) {
    CVorbelDoc* doc = view.doc();
    if (!doc) return;
    if (close_style_builder_in_use(doc)) {
        view.CallAfter([&view] { create_with_style_builder(view); });
        return;
    }
    // The start request for a new style, likewise set before the builder runs.
    g_style_builder_create_pending = 1;
    run_style_builder(doc);
}
