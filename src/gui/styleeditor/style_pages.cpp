/*
 * Makes the style editor's pages and gives them their common behaviour. A table maps each page
 * kind to its factory, and make_style_page falls back to a blank or pending form where there is
 * none. A page is built in two steps: the constructor registers item factories, then
 * initial_update notes the selected item's id, builds the controls, sets up the header bar and
 * calls the page's own on_initial_update. Pages keep that id and not a pointer, and path() looks
 * the record up again at each use.
 */
#include "gui/styleeditor/style_pages.h"

#include "gui/base/CHelpSystem.h"
#include "gui/base/CResourceManager.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CBandStyleProgressionPage.h"
#include "gui/styleeditor/CEditBandStyleForm.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CEditMusicianForm.h"
#include "gui/styleeditor/CEditMusicianStyleFormChords.h"
#include "gui/styleeditor/CEditMusicianStyleFormDrumFills.h"
#include "gui/styleeditor/CEditMusicianStyleFormHarmony.h"
#include "gui/styleeditor/CEditMusicianStyleFormNoteRange.h"
#include "gui/styleeditor/CEditMusicianWeightsForm.h"
#include "gui/styleeditor/CEditRiffForm.h"
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"
#include "gui/styleeditor/CEditRiffRevoicingForm.h"
#include "gui/styleeditor/CEditVorbinStyleForm.h"
#include "gui/styleeditor/CEditSongForm.h"
#include "gui/styleeditor/CSongTreeView.h"

#include <algorithm>
#include <array>

namespace {

template <class PAGE>
CStylePage* make_page(wxWindow* parent, CSongTreeView* tree) {
    // The new page belongs to its parent window, as any wx child does, so the caller does not
    // delete it.
    return new PAGE(parent, tree);
}

// The pages built so far; each later page adds its registration here.
void register_built_pages(std::array<STYLE_PAGE_FACTORY, STYLE_PAGE_COUNT>& all) {
    all[static_cast<std::size_t>(STYLE_PAGE::SONG)] = make_page<CEditSongForm>;
    all[static_cast<std::size_t>(STYLE_PAGE::BAND_STYLE_MAIN)] = make_page<CEditBandStyleForm>;
    all[static_cast<std::size_t>(STYLE_PAGE::BAND_STYLE_MIX)] = make_page<CEditBandStyleFormMix>;
    all[static_cast<std::size_t>(STYLE_PAGE::BAND_STYLE_PROGRESSION)] = make_page<CBandStyleProgressionPage>;
    all[static_cast<std::size_t>(STYLE_PAGE::MUSICIAN_MAIN)] = make_page<CEditMusicianForm>;
    all[static_cast<std::size_t>(STYLE_PAGE::MUSICIAN_RANGE)] = make_page<CEditMusicianStyleFormNoteRange>;
    all[static_cast<std::size_t>(STYLE_PAGE::MUSICIAN_CHORDS)] = make_page<CEditMusicianStyleFormChords>;
    all[static_cast<std::size_t>(STYLE_PAGE::MUSICIAN_HARMONY)] = make_page<CEditMusicianStyleFormHarmony>;
    all[static_cast<std::size_t>(STYLE_PAGE::MUSICIAN_DRUM_FILLS)] = make_page<CEditMusicianStyleFormDrumFills>;
    all[static_cast<std::size_t>(STYLE_PAGE::MUSICIAN_GROOVES)] = make_page<CEditMusicianStyleFormGrooveWeights>;
    all[static_cast<std::size_t>(STYLE_PAGE::MUSICIAN_TRANSITIONS)] = make_page<CEditMusicianStyleFormTransWeights>;
    all[static_cast<std::size_t>(STYLE_PAGE::VORBIN)] = make_page<CEditVorbinStyleForm>;
    all[static_cast<std::size_t>(STYLE_PAGE::RIFF_MAIN)] = make_page<CEditRiffForm>;
    all[static_cast<std::size_t>(STYLE_PAGE::RIFF_PIANO_ROLL)] = make_page<CEditRiffFormPianoRoll>;
    all[static_cast<std::size_t>(STYLE_PAGE::RIFF_REVOICING)] = make_page<CEditRiffRevoicingForm>;
}

std::array<STYLE_PAGE_FACTORY, STYLE_PAGE_COUNT>& factories() {
    // Filled on the first call, so a registration made during static initialisation already finds
    // the whole table. As the built pages go in first, a later register_style_page for the same
    // kind replaces its entry.
    static std::array<STYLE_PAGE_FACTORY, STYLE_PAGE_COUNT> all = [] {
        std::array<STYLE_PAGE_FACTORY, STYLE_PAGE_COUNT> built;
        register_built_pages(built);
        return built;
    }();
    return all;
}

// An empty page: the tiled background and nothing that reacts.
const DIALOG_TEMPLATE BLANK_PAGE_TEMPLATE = {"", 242, 97, {}, {}, FORM_BACKGROUND_BITMAP_ID, STYLE_PAGE_TEXT_COLOUR};
REGISTER_DIALOG_TEMPLATE(BLANK_PAGE_TEMPLATE);
// A page of a kind whose form is still to come: the kind's header bar over the blank
// page, so that its tabs still switch pages.
const DIALOG_TEMPLATE PENDING_PAGE_TEMPLATE = {
    "", 242, 97, {{STYLE_HEADER_BAR_ID, DLG_CUSTOM, "", {0, 0, 75, 16}}}, {}, FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR};
REGISTER_DIALOG_TEMPLATE(PENDING_PAGE_TEMPLATE);

// Tells from the template whether the page has tabs, so a page gets a header bar just by listing
// the item.
bool has_header_bar(const DIALOG_TEMPLATE& t) {
    return std::any_of(t.items.begin(), t.items.end(),
                       [](const DIALOG_ITEM& i) { return i.id == STYLE_HEADER_BAR_ID; });
}

// The tabs of the page's kind: a press on one posts the click to the frame.
void build_header_bar(CBitmapPanel& bar, wxWindow* frame, STYLE_PAGE page, const MUSICIAN_STYLE* musician) {
    const HEADER_BAR_STATE state = header_bar_state(page, musician);
    const HEADER_BAR_LAYOUT& layout = header_bar_layout(state.kind);
    // Without a frame the bar is still drawn, but no window is set to receive its clicks.
    if (frame) {
        bar.m_notify_window = frame;
        bar.m_notify_message = WM_HEADER_BAR_CLICK;
    }
    bar.m_background_id = static_cast<int>(layout.background);
    // A region of no width is added all the same, with height 0, because the disabled and selected
    // numbers below are positions in this list.
    for (const HEADER_BAR_REGION& r : layout.regions)
        bar.add_region(static_cast<int>(r.selected), static_cast<int>(r.disabled), r.x, 0, r.width,
                       r.width ? HEADER_BAR_TAB_HEIGHT : 0);
    for (int index : state.disabled) bar.set_region_state(index, PANEL_REGION_DISABLED);
    // A negative number means that no tab is selected.
    if (state.selected >= 0) bar.select_region(state.selected);
    bar.size_to_bitmap();
}

}  // namespace

// The controls are not built here but in initial_update, which leaves a derived constructor time
// to set factories for its own items.
CStylePage::CStylePage(wxWindow* parent, CSongTreeView* tree, const DIALOG_TEMPLATE& form_template, STYLE_PAGE page)
    : CTemplateForm(parent, form_template), m_tree(tree), m_page(page) {
    if (has_header_bar(form_template))
        set_item_factory(STYLE_HEADER_BAR_ID, [this](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos,
                                                     const wxSize& size) -> wxWindow* {
            auto* bar = new CBitmapPanel;
            bar->create(p, wxRect(pos, size), item.id);
            // Set when the form builds its items. It stays null for a template without a header
            // bar, and initial_update tests for that.
            m_header_bar = bar;
            return bar;
        });
    // F1 in a control: the form keeps its events from the frame, which answers the key.
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { show_style_editor_help(m_tree); });
}

void CStylePage::initial_update() {
    // A second call does nothing, so the controls and their handlers are made once.
    if (m_initialised) return;
    // The id comes first: path(), used below and by the pages, finds the record through it.
    if (m_tree) m_id = m_tree->selected_id();
    // Creates the controls, and with them m_header_bar, so the test below has to come after it.
    build();
    if (m_header_bar) {
        const MUSICIAN_STYLE* musician = path().lpmusician;
        build_header_bar(*m_header_bar, m_tree ? m_tree->GetFrame() : nullptr, m_page, musician);
        // The page scrolls over at least the header bar.
        const wxSize own = template_size();
        const wxSize bar = m_header_bar->GetSize();
        // Takes the larger size in each direction: a form of 242 by 97 with a bar of 300 by 16
        // scrolls over 300 by 97.
        SetVirtualSize(std::max(own.x, bar.x), std::max(own.y, bar.y));
    }
    on_initial_update();
    // Set last, so that set_document_modified ignores changes made while the page is being filled.
    m_initialised = true;
}

// Searches the song at each call, so a deleted item gives an empty path and not a stale pointer.
// The path is also empty with no song, for a retired page or for id 0, so callers must test its
// pointers before use.
STYLE_ITEM_PATH CStylePage::path() const {
    STYLE_ITEM_PATH found{};
    CSong* s = song();
    int level = 0, transition = 0;
    if (s && !m_retired && m_id) s->find_style_item_by_id(m_id, &level, &transition, nullptr, &found);
    return found;
}

CVorbelDoc* CStylePage::document() const { return m_tree ? m_tree->doc() : nullptr; }

CSong* CStylePage::song() const { return m_tree ? m_tree->get_song() : nullptr; }

void CStylePage::set_document_modified() {
    // Filling the controls may call this too, and that must not mark the document as changed.
    if (!m_initialised) return;
    if (CVorbelDoc* d = document()) d->set_modified(true);
}

void show_style_editor_help(const CSongTreeView* tree) {
    if (tree) g_help_system.show_topic(tree->help_context(), tree->GetFrame());
}

void register_style_page(STYLE_PAGE page, STYLE_PAGE_FACTORY factory) {
    const int i = static_cast<int>(page);
    // A page number outside the table is ignored.
    if (i >= 0 && i < STYLE_PAGE_COUNT) factories()[static_cast<std::size_t>(i)] = std::move(factory);
}

// A kind counts as built when its number is in range and its entry is not null.
bool style_page_is_built(STYLE_PAGE page) {
    const int i = static_cast<int>(page);
    return i >= 0 && i < STYLE_PAGE_COUNT && factories()[static_cast<std::size_t>(i)] != nullptr;
}

CStylePage* make_style_page(STYLE_PAGE page, wxWindow* parent, CSongTreeView* tree) {
    const int i = static_cast<int>(page);
    // The index is used only after style_page_is_built has checked its range. A registered factory
    // comes first, even for BLANK.
    if (style_page_is_built(page)) return factories()[static_cast<std::size_t>(i)](parent, tree);
    if (page == STYLE_PAGE::BLANK) return new CStylePage(parent, tree, BLANK_PAGE_TEMPLATE, STYLE_PAGE::BLANK);
    // A kind with no factory still gets its own page value, so the header bar shows the right tabs
    // and the user can switch away.
    return new CStylePage(parent, tree, PENDING_PAGE_TEMPLATE, page);
}
