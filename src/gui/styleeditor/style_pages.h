#pragma once
// The pages of the style editor's right pane. Each kind of page is a form made by the
// factory registered for it; a kind without one shows the blank page. A page lives
// from one selection change (or tab click, or rebuild) to the next: it finds its
// record again through the tree when it is made and edits it in place.
#include "gui/controls/CTemplateForm.h"
#include "core/styleeditor/style_editor_rules.h"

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
    // The record's path as it was when the page was made.
    const STYLE_ITEM_PATH& path() const { return m_path; }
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
    STYLE_ITEM_PATH m_path{};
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
