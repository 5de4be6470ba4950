/*
 * Fits the general weight fader page to the riffs of one groove or transition. The base class runs
 * the faders, and the overrides here supply the items, the weight targets, the pool rebuild, solo,
 * undo and deletion for riffs. The current style is looked up from the selection when it is
 * needed; only whether it is a transition is remembered, and that picks the wording, the solo
 * function and the tree commands. Adding a riff is handed to the tree's commands through a popup
 * menu.
 */
#include "gui/styleeditor/CEditVorbinStyleForm.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CPopupMenu.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_tree_commands.h"
#include "gui/base/CResourceManager.h"

#include <wx/weakref.h>

namespace {

constexpr unsigned VORBIN_FORM_DIVIDER_BITMAP = 350;

// The weight fader text is a placeholder item; its id goes to the base class in VORBIN_IDS as the
// fader area.
const DIALOG_TEMPLATE VORBIN_FORM_TEMPLATE = {
    "",
    376,
    94,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Vsty / main", {0, 0, 75, 16}},
        {VORBIN_FORM_ADD_ID, DLG_BUTTON, "Add New Riffs...", {2, 28, 87, 16}},
        {VORBIN_FORM_DELETE_ID, DLG_BUTTON, "Delete Riffs...", {98, 28, 87, 16}},
        {VORBIN_FORM_WEIGHTS_ID, DLG_BUTTON, "Riff Weights...", {194, 28, 87, 16}},
        {ID_STATIC, DLG_STATIC, "Tip: Alt + Click a riff to compose using just that riff and not the others.",
         {290, 28, 84, 34}},
        {ID_STATIC, DLG_STATIC, "Riff Weights:", {2, 50, 93, 10}},
        {VORBIN_FORM_COLUMNS_MIN_ID, DLG_CUSTOM, "", {100, 48, 64, 12}},
        {VORBIN_FORM_COLUMNS_MAX_ID, DLG_CUSTOM, "", {168, 48, 66, 12}},
        {ID_STATIC, DLG_BITMAP, "", {0, 68, 316, 6}, 0, VORBIN_FORM_DIVIDER_BITMAP},
        {VORBIN_FORM_FADER_AREA_ID, DLG_STATIC, "--weight faders--", {4, 76, 51, 8}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(VORBIN_FORM_TEMPLATE);

// Filled by position, so the order must match the members of WEIGHT_PAGE_IDS. The minimum column
// id comes before the maximum, although its number is the higher one.
constexpr WEIGHT_PAGE_IDS VORBIN_IDS = {VORBIN_FORM_ADD_ID,        VORBIN_FORM_DELETE_ID,      VORBIN_FORM_WEIGHTS_ID,
                                        VORBIN_FORM_FADER_AREA_ID, VORBIN_FORM_COLUMNS_MIN_ID, VORBIN_FORM_COLUMNS_MAX_ID};

}  // namespace

CEditVorbinStyleForm::CEditVorbinStyleForm(wxWindow* parent, CSongTreeView* tree)
    : CWeightFaderPage(parent, tree, VORBIN_FORM_TEMPLATE, STYLE_PAGE::VORBIN, VORBIN_IDS, WEIGHT_KIND::RIFF) {}

void CEditVorbinStyleForm::on_initial_update() {
    // A groove or transition deleted elsewhere leaves the page blank.
    const STYLE_ITEM_PATH p = path();
    if (!song() || p.level != STYLE_LEVEL_VORBIN || !p.lpvorbin_style) return;
    // Set before anything else is built, because solo_alone and on_add rely on it for as long as
    // the page lives.
    m_is_transition = p.is_transition != 0;
    const char* kind = m_is_transition ? "transition" : "groove";
    find_item(VORBIN_FORM_ADD_ID)->SetToolTip(std::string("Add riffs to this ") + kind + ".");
    find_item(VORBIN_FORM_DELETE_ID)->SetToolTip(std::string("Delete riffs from this ") + kind + ".");
    find_item(VORBIN_FORM_WEIGHTS_ID)->SetToolTip("More riff weight commands.");
    // When the shared set-up reports failure the page is retired and not left half working.
    if (!setup_weight_page()) retire();
}

// A style that is no longer there gives an empty list, so the caller needs no null test of its
// own.
std::vector<FADER_ITEM> CEditVorbinStyleForm::fader_items() const {
    const VORBIN_STYLE* v = vorbin_style();
    return v ? riff_fader_items(*v) : std::vector<FADER_ITEM>{};
}

// Unlike fader_items this takes the style as writable, since the targets are there for changing
// the riffs' weights. A missing style again gives an empty list.
std::vector<WEIGHT_TARGET> CEditVorbinStyleForm::targets() {
    VORBIN_STYLE* v = vorbin_style();
    return v ? riff_targets(*v) : std::vector<WEIGHT_TARGET>{};
}

// The song is used without a test, so callers must know that the page still has one; the result of
// the build goes back to the base class as it is.
int CEditVorbinStyleForm::rebuild_pool() { return song()->build_riff_pool(vorbin_style()); }

// The index is the riff's position in the style's riffs, the same number child_of returns, and it
// is not checked here, so it must lie within the list.
void CEditVorbinStyleForm::solo_alone(int index) {
    const STYLE_ITEM_PATH p = path();
    RIFF* riff = &p.lpvorbin_style->riffs[static_cast<std::size_t>(index)];
    if (m_is_transition)
        CSong::solo_transition_riff(p.lpmusician, p.lpvorbin_style, riff);
    else
        CSong::solo_groove_riff(p.lpmusician, p.lpvorbin_style, riff);
}

// Returns false when there is no document, no undo manager or the step could not be added, which
// tells the caller that the change cannot be undone.
bool CEditVorbinStyleForm::record_weight_undo(const std::string& name) {
    CUndoManager* undo = document() ? document()->get_undo_manager() : nullptr;
    return undo && undo->add_vorbin_style_item(name.c_str(), vorbin_style());
}

// Only a bare pointer reaches the song, without a length, so the marks must cover every riff that
// delete_riffs looks at.
int CEditVorbinStyleForm::delete_marked(const std::vector<std::uint8_t>& marks) {
    return song()->delete_riffs(vorbin_style(), marks.data());
}

// Offers an empty or a loaded riff and runs the matching tree command. Grooves and transitions
// have separate command ids for both choices.
void CEditVorbinStyleForm::on_add() {
    if (!vorbin_style()) return;
    const int new_riff = m_is_transition ? 33039 : 32821;
    const int load_riff = m_is_transition ? 33038 : 32820;
    // Asked again after the menu: the song may have changed while it was up.
    auto usable = [&](int id) -> const STYLE_TREE_COMMAND* {
        // A command is usable when it is known, has something to run, the tree has a current path,
        // and its own test, if it has one, agrees. Otherwise the result is null.
        const STYLE_TREE_COMMAND* c = find_style_tree_command(id);
        STYLE_ITEM_PATH now{};
        return c && c->run && tree()->get_current_path(now) && (!c->enabled || c->enabled(*tree(), now)) ? c : nullptr;
    };
    // Starts as a value that matches neither menu item, so without a choice the id below becomes 0
    // and nothing runs.
    int chosen = -1;
    try {
        CPopupMenu menu;
        menu.create();
        menu.append("Create New Empty Riff", VORBIN_MENU_NEW_RIFF);
        menu.append("Load Riff...", VORBIN_MENU_LOAD_RIFF);
        // The tree's own commands; disabled until the tree carries them out.
        menu.enable(VORBIN_MENU_NEW_RIFF, usable(new_riff) != nullptr);
        menu.enable(VORBIN_MENU_LOAD_RIFF, usable(load_riff) != nullptr);
        chosen = menu.track_at_window(true, POPUP_LEFT_EDGE, find_item(VORBIN_FORM_ADD_ID), this);
    } catch (const std::exception&) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    // In a groove, Load Riff returns 101 and gives 32820; in a transition the same choice gives
    // 33038. Any other result gives 0.
    const int id = chosen == VORBIN_MENU_NEW_RIFF ? new_riff : chosen == VORBIN_MENU_LOAD_RIFF ? load_riff : 0;
    if (const STYLE_TREE_COMMAND* c = id ? usable(id) : nullptr) {
        CSongTreeView* view = tree();
        // The command runs later, when the tree may be gone. The weak reference turns null once
        // the tree control is destroyed, and the queued call then leaves the view pointer alone.
        wxWeakRef<wxWindow> alive(view->tree_ctrl());
        CallAfter([c, view, alive] {
            // The path is fetched again at the moment of running, as the selection may have moved
            // since the command was queued.
            STYLE_ITEM_PATH p{};
            if (alive && view->get_current_path(p)) c->run(*view, p);
        });
    }
}
