/*
 * Builds a Style Builder page from its dialog template, moves the lowest row of push buttons into
 * a strip below the page, and makes pages by code through a registry. Controls exist only after
 * initial_update, which the frame calls once the page is constructed and added to its sizer;
 * derived pages then fill and bind them in on_initial_update. Button events from the strip are
 * sent back to the page, so a handler bound with on_button works wherever its button sits. Song
 * and shared data are reached through the frame.
 */
#include "gui/styleeditor/CWizardStylePage.h"

#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/base/command_ids.h"

#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <map>

void register_style_builder_pages();   // style_builder_pages.cpp

CWizardStylePage::CWizardStylePage(wxWindow* parent, CWizardStyleChildFrame* frame, const DIALOG_TEMPLATE& form, int code)
    : CTemplateForm(parent, form), m_frame(frame), m_code(code) {}

CWizardStylePage::~CWizardStylePage() {
    // The strip's parent is the page's parent, so it would stay behind when the page is destroyed.
    if (m_foot) m_foot->Destroy();
}

// The order matters: the strip takes its buttons from the built controls, and the derived page
// comes last so that it finds each control in its final place.
void CWizardStylePage::initial_update() {
    build();
    make_foot_row();
    link_captions();
    if (auto* header = item<wxStaticText>(STYLE_BUILDER_HEADER_ID); header && m_frame) {
        header->SetFont(m_frame->m_header_font);
        // The template's line was measured in the form's font, and GTK reports the label's
        // size in the new font only once it has drawn it: the text's own height instead.
        int height = 0;
        header->GetTextExtent(header->GetLabel(), nullptr, &height, nullptr, nullptr, &m_frame->m_header_font);
        header->SetSize(-1, -1, -1, std::max(height, header->GetBestSize().y), wxSIZE_USE_EXISTING);
    }
    on_initial_update();
}

// Needs a frame, unlike document() and song(), which give null without one.
CWizardStyleData& CWizardStylePage::data() const { return m_frame->m_data; }

CVorbelDoc* CWizardStylePage::document() const { return m_frame ? m_frame->document() : nullptr; }

CSong* CWizardStylePage::song() const {
    CVorbelDoc* doc = document();
    return doc ? &doc->song() : nullptr;
}

void CWizardStylePage::set_header(const std::string& text) {
    if (auto* header = item<wxStaticText>(STYLE_BUILDER_HEADER_ID)) header->SetLabel(wxString::FromUTF8(text));
}

void CWizardStylePage::song_changed() {
    if (CVorbelDoc* doc = document()) doc->send_hint(HINT_SONG_CHANGED, m_frame->GetView());
}

wxWindow* CWizardStylePage::button(int id) const { return find_item(id); }

wxWindow* CWizardStylePage::find_item(int id) const {
    if (wxWindow* found = CTemplateForm::find_item(id)) return found;
    // Buttons moved to the strip are no longer among the page's children, so they are looked for
    // there.
    return m_foot ? m_foot->FindWindow(menu_id(id)) : nullptr;
}

// The lowest push button sets the row. With buttons at y 116 and 236 in a form 260 high, the strip
// starts at 230 and is 30 units high; the buttons at 236 move into it and those at 116 stay. A
// form without push buttons gets no strip.
void CWizardStylePage::make_foot_row() {
    const DIALOG_TEMPLATE& form = form_template();
    const auto is_push_button = [](const DIALOG_ITEM& i) { return i.kind == DLG_BUTTON || i.kind == DLG_DEFAULT_BUTTON; };
    int row = -1;
    for (const DIALOG_ITEM& i : form.items)
        if (is_push_button(i)) row = std::max(row, i.rect.y);
    if (row < 0) return;
    constexpr int ABOVE_ROW = 6;   // dialog units of the page's background above the buttons
    const int row_top = ConvertDialogToPixels(wxPoint(0, std::max(0, row - ABOVE_ROW))).y;
    const wxSize whole = template_size();
    const int height = whole.y - row_top;
    auto* foot = new wxPanel(GetParent(), wxID_ANY, wxDefaultPosition, wxSize(whole.x, height), wxTAB_TRAVERSAL);
    m_foot = foot;
    foot->SetMinSize(wxSize(-1, height));
    // The buttons' commands end at the page, as those of its other controls do.
    foot->SetExtraStyle(foot->GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    foot->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { GetEventHandler()->ProcessEvent(event); });
    foot->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The page's tiles go on under the row: laid from the page's top edge.
    foot->Bind(wxEVT_PAINT, [this, foot](wxPaintEvent&) {
        wxPaintDC dc(foot);
        const int y = foot->GetPosition().y - GetPosition().y;
        const wxSize size = foot->GetClientSize();
        // With the strip 500 pixels below the page's top, tiling starts at -500, so the pattern
        // meets the page's without a seam.
        if (m_background) tile_cached_bitmap(dc, m_background, wxRect(0, -y, size.x, size.y + y));
    });
    for (const DIALOG_ITEM& i : form.items) {
        wxWindow* b = is_push_button(i) && i.rect.y >= row - ABOVE_ROW ? find_item(i.id) : nullptr;
        if (!b) continue;
        // Changes the position from the page's coordinates to the strip's, which begins at
        // row_top.
        const wxPoint at = b->GetPosition() - wxPoint(0, row_top);
        b->Reparent(foot);
        b->Move(at);
        // Buttons that start in the right half follow the right edge: in a form 490 wide, x 330
        // counts (660 >= 490) and x 20 does not.
        if (2 * i.rect.x >= form.width) m_right_buttons.emplace_back(b, at.x);
    }
    foot->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        place_right_buttons();
    });
    // The page scrolls to the end of its text: texts the toolkit's font made taller than
    // the template's lines reach further down than the row's place.
    int content_bottom = 0;
    for (wxWindow* child : GetChildren())
        if (child->IsShown()) content_bottom = std::max(content_bottom, child->GetRect().GetBottom() + 1);
    // The moved buttons are no longer children of the page, so they do not add to its scrolled
    // height.
    SetVirtualSize(whole.x, std::max(row_top, content_bottom + ConvertDialogToPixels(wxSize(0, ABOVE_ROW / 2)).y));
}

// Moves the buttons left only when the strip is narrower than the template: at 800 pixels against
// 900 the shift is -100, and a button from x 700 goes to 600. Counting from the stored x keeps
// repeated resizing from adding up.
void CWizardStylePage::place_right_buttons() {
    if (!m_foot) return;
    const int shift = std::min(0, m_foot->GetClientSize().x - template_size().x);
    for (const auto& [b, x] : m_right_buttons) b->Move(x + shift, b->GetPosition().y);
    m_foot->Refresh();
}

void CWizardStylePage::on_button(int id, std::function<void()> handler) {
    Bind(wxEVT_BUTTON, [handler = std::move(handler)](wxCommandEvent&) { handler(); }, menu_id(id));
}

// Makes a click on a picture's caption act as a click on the picture itself. The picture is looked
// up again at each click.
void CWizardStylePage::link_captions() {
    for (const int id : m_pictures) {
        wxWindow* caption = find_item(picture_caption_id(id));
        if (!caption) continue;
        caption->SetCursor(wxCursor(wxCURSOR_HAND));
        caption->Bind(wxEVT_LEFT_UP, [this, id](wxMouseEvent& event) {
            event.Skip();
            if (auto* picture = dynamic_cast<COwnerDrawButton*>(find_item(id))) picture->click();
        });
    }
}

// Must be called before initial_update, which builds the controls and links the captions of the
// ids noted here. The factory keeps tool_tip as a bare pointer, so the text has to live until the
// button is made.
void CWizardStylePage::make_picture_button(int id, unsigned hover_bitmap, unsigned normal_bitmap, const char* tool_tip) {
    m_pictures.push_back(id);
    set_item_factory(id, [=](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
        constexpr COLORREF MAGENTA = RGB(255, 0, 255);
        constexpr unsigned POINTING_HAND_CURSOR = 5252;
        auto* button = new COwnerDrawButton(parent, menu_id(item.id), wxString(), pos, size);
        button->set_bitmaps(hover_bitmap, MAGENTA, normal_bitmap, MAGENTA);
        button->set_flat_focus(false, false);
        button->set_draw_border(false, false);
        button->set_flat(true, false);
        button->set_cursor(POINTING_HAND_CURSOR, false);
        button->set_tooltip_text(wxString::FromUTF8(tool_tip), true);
        return button;
    });
}

// --- the registry -------------------------------------------------------------------

namespace {

// A static inside the function exists from the first call on, whatever the order in which other
// statics are initialized.
std::map<int, STYLE_BUILDER_PAGE_FACTORY>& page_factories() {
    static std::map<int, STYLE_BUILDER_PAGE_FACTORY> all;
    return all;
}

void register_once() {
    // The initializer runs on the first call only, so the pages are registered once, when the
    // first page is asked for.
    static const bool registered = [] {
        register_style_builder_pages();
        return true;
    }();
    (void)registered;
}

}  // namespace

// Registering a code a second time replaces its earlier factory.
void register_style_builder_page(int code, STYLE_BUILDER_PAGE_FACTORY factory) {
    page_factories()[code] = std::move(factory);
}

CWizardStylePage* make_style_builder_page(int code, wxWindow* parent, CWizardStyleChildFrame* frame) {
    register_once();
    if (code < SB_PAGE_CREATE_BAND_STYLE || code > SB_PAGE_LAUNCH_MIDI_TO_STYLE) code = SB_PAGE_MAIN;
    auto& all = page_factories();
    auto found = all.find(code);
    // A code whose page is not there shows the first page.
    if (found == all.end() || !found->second) found = all.find(SB_PAGE_MAIN);
    // Null is returned only when the first page has no factory either; show_page then reports
    // false.
    if (found == all.end() || !found->second) return nullptr;
    return found->second(parent, frame);
}
