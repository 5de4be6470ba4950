#pragma once
// A page of the Style Builder: a form in the wizard's frame, made afresh each time it
// is shown, that reads what it shows from the frame's shared data.
#include "gui/controls/CTemplateForm.h"
#include "core/stylebuilder/CWizardStyleData.h"

#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

class CSong;
class CVorbelDoc;
class CWizardStyleChildFrame;
class CWizardStyleData;

// The centred header text of every page.
inline constexpr int STYLE_BUILDER_HEADER_ID = 6164;
// The caption beside a picture button of the id.
constexpr int picture_caption_id(int picture_id) { return picture_id + 10000; }
// The buttons most pages have.
inline constexpr int STYLE_BUILDER_BACK_ID = 6162;
inline constexpr int STYLE_BUILDER_NEXT_ID = 6165;

class CWizardStylePage : public CTemplateForm {
public:
    CWizardStylePage(wxWindow* parent, CWizardStyleChildFrame* frame, const DIALOG_TEMPLATE& form, int code);
    ~CWizardStylePage() override;

    // Builds the controls, sets the header font, then runs the page's own set-up.
    void initial_update();
    int code() const { return m_code; }
    CWizardStyleChildFrame* frame() const { return m_frame; }
    CWizardStyleData& data() const;
    CVorbelDoc* document() const;
    CSong* song() const;
    // Replaces the header text.
    void set_header(const std::string& text);
    // A document update hint from another window; most pages ignore them.
    virtual void on_document_update(int /*hint*/) {}
    // The page's control of the id (its buttons), null when it has none.
    wxWindow* button(int id) const;
    wxWindow* find_item(int id) const override;
    // The foot row: "<< Back", "Next >>" and the buttons beside them, in a panel of the
    // frame below the page (the frame lays it out there); null for a page without them.
    wxWindow* foot_row() const { return m_foot; }

protected:
    virtual void on_initial_update() {}
    // Tells the other views after a change the page made to the song
    // (HINT_SONG_CHANGED with this page as sender).
    void song_changed();
    // Runs the handler when the button of the id is pressed.
    void on_button(int id, std::function<void()> handler);
    // Makes the form's item of the id a picture button (before the page is built): no
    // caption, the picture pair with magenta as the see-through colour, the pointing
    // hand and the tool tip. Its caption beside it (picture_caption_id) answers a click
    // as the picture does.
    void make_picture_button(int id, unsigned hover_bitmap, unsigned normal_bitmap, const char* tool_tip);

private:
    void link_captions();
    // The template's last row of push buttons goes into a panel of its own beside the
    // page, which the page's text never runs under at any height of the pane or place of
    // its scroll bar: the page scrolls above it and the row stays in view, its right-hand
    // buttons at the right edge of a pane narrower than the page.
    void make_foot_row();
    void place_right_buttons();

    CWizardStyleChildFrame* m_frame;
    int m_code;
    std::vector<int> m_pictures;
    wxWeakRef<wxWindow> m_foot;
    std::vector<std::pair<wxWindow*, int>> m_right_buttons;   // with their place in the panel
};

using STYLE_BUILDER_PAGE_FACTORY = std::function<CWizardStylePage*(wxWindow* parent, CWizardStyleChildFrame* frame)>;
// One registration per page code (style_builder_pages.cpp); the last one holds.
void register_style_builder_page(int code, STYLE_BUILDER_PAGE_FACTORY factory);
// The factory of a page class constructed as PAGE(parent, frame).
template <class PAGE>
CWizardStylePage* make_style_builder_page_of(wxWindow* parent, CWizardStyleChildFrame* frame) {
    return new PAGE(parent, frame);
}
// The page of the code (the first page for codes outside 1-10); null when it could
// not be made.
CWizardStylePage* make_style_builder_page(int code, wxWindow* parent, CWizardStyleChildFrame* frame);
