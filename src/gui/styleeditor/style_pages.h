#pragma once
// The pages of the style editor's right pane. Each kind of page is a form made by the
// factory registered for it; a kind without one shows the blank page. A page lives
// from one selection change (or tab click, or rebuild) to the next: it keeps the id of
// the tree's selected record and finds the record again by it whenever it reads or
// writes it, so that an undo, a load or a delete that replaces the style arrays while
// the page shows leaves it nothing stale.
#include "gui/controls/CTemplateForm.h"
#include "core/styleeditor/style_editor_rules.h"

#include <cstdint>
#include <functional>

class CBitmapPanel;
class CSong;
class CSongTreeView;
class CVorbelDoc;

class CStylePage : public CTemplateForm {
public:
    CStylePage(wxWindow* parent, CSongTreeView* tree, const DIALOG_TEMPLATE& form_template, STYLE_PAGE page);

    // Builds the controls, the header bar and loads the record; runs once.
    void initial_update();
    STYLE_PAGE page() const { return m_page; }
    bool initialised() const { return m_initialised; }
    CSongTreeView* tree() const { return m_tree; }
    CBitmapPanel* header_bar() const { return m_header_bar; }
    CVorbelDoc* document() const;
    CSong* song() const;
    // The page's record and the records above it, as the song holds them now: level 0
    // and no records once the record is gone or the page was replaced.
    STYLE_ITEM_PATH path() const;
    ISR_SONG* style_store() const { return path().lpstore; }
    BAND_STYLE* band_style() const { return path().lpband_style; }
    MUSICIAN_STYLE* musician() const { return path().lpmusician; }
    VORBIN_STYLE* vorbin_style() const { return path().lpvorbin_style; }
    RIFF* riff() const { return path().lpriff; }
    // Another page took its place: whatever still reaches it (a notice queued for it,
    // a handler running) finds no record from now on.
    void retire() { m_retired = true; }
    // Marks the song modified, never while the page is being set up.
    void set_document_modified();
    // A document update hint the tree does not rebuild for.
    virtual void on_document_update(int /*hint*/) {}

protected:
    // The page's own set-up after its controls exist (the controls filled without
    // change events: ChangeValue, SetValue).
    virtual void on_initial_update() {}

private:
    CSongTreeView* m_tree;
    STYLE_PAGE m_page;
    std::uint32_t m_id = 0;
    bool m_retired = false;
    CBitmapPanel* m_header_bar = nullptr;
    bool m_initialised = false;
};

using STYLE_PAGE_FACTORY = std::function<CStylePage*(wxWindow* parent, CSongTreeView* tree)>;
// Later pages plug in here; the last registration of a kind holds.
void register_style_page(STYLE_PAGE page, STYLE_PAGE_FACTORY factory);
// The page of the kind (for a kind without a factory, its header bar over the blank
// page); null when it could not be made.
CStylePage* make_style_page(STYLE_PAGE page, wxWindow* parent, CSongTreeView* tree);
// The kinds that have a page of their own.
bool style_page_is_built(STYLE_PAGE page);

// F1's topic for the tree's selection shown.
void show_style_editor_help(const CSongTreeView* tree);

// The header bar's control id on every page.
inline constexpr int STYLE_HEADER_BAR_ID = 6095;
inline constexpr COLORREF STYLE_PAGE_TEXT_COLOUR = RGB(244, 255, 204);
