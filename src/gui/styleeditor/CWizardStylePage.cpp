#include "gui/styleeditor/CWizardStylePage.h"
#include "gui/base/classic_scrollbars.h"

#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/base/command_ids.h"

#include <wx/stattext.h>

#include <algorithm>
#include <map>

void register_style_builder_pages();   // style_builder_pages.cpp

CWizardStylePage::CWizardStylePage(wxWindow* parent, CWizardStyleChildFrame* frame, const DIALOG_TEMPLATE& form, int code)
    : CTemplateForm(parent, form), m_frame(frame), m_code(code) {
    // In a pane shorter than the page the buttons' row lies below its edge: the scroll
    // bar stands beside the page, where it shows without a pointer resting on it.
    use_classic_scrollbars(this);
}

void CWizardStylePage::initial_update() {
    build();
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

void CWizardStylePage::on_button(int id, std::function<void()> handler) {
    Bind(wxEVT_BUTTON, [handler = std::move(handler)](wxCommandEvent&) { handler(); }, menu_id(id));
}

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

std::map<int, STYLE_BUILDER_PAGE_FACTORY>& page_factories() {
    static std::map<int, STYLE_BUILDER_PAGE_FACTORY> all;
    return all;
}

void register_once() {
    static const bool registered = [] {
        register_style_builder_pages();
        return true;
    }();
    (void)registered;
}

}  // namespace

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
    if (found == all.end() || !found->second) return nullptr;
    return found->second(parent, frame);
}
