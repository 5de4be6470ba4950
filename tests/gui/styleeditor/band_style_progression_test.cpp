// The band style's Progression tab: the progression style form bound to the selected
// band style's own progression style, reached by a click on the node and on the tab; an
// edit there changes what Compose Progression Only writes.
#include "style_editor_fixture.h"

#include "gui/compose/CProgressionStyleEditorForm.h"
#include "gui/controls/CPercentSlider.h"
#include "core/platform/platform_rand.h"
#include "gui/styleeditor/CBandStyleProgressionPage.h"
#include "gui/styleeditor/CEditBandStyleFormProgression.h"
#include "gui/styleeditor/CEditBandStyleForm.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/help_pages.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

class BandStyleProgression : public StyleEditor {
protected:
    void SetUp() override {
        StyleEditor::SetUp();
        g_settings_values.composer_replay_after_compose = 0;
        // Band 1 plays from measure 1, over no chords.
        song().m_band_style_list.append_band_style(0, band(0).id);
        doc->Modify(false);
    }
    CBandStyleProgressionPage* open_page() {
        click_node(band(0).id);
        click_tab(BAND_STYLE_PAGE_PROGRESSION);
        auto* page = dynamic_cast<CBandStyleProgressionPage*>(view->page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Styles > Compose > Compose Progression Only, as the menu bar dispatches it, from
    // the same point of the random sequence each time; the chords it wrote (clock, root).
    std::vector<std::pair<std::uint32_t, int>> compose_progression() {
        plat::srand(11);
        wxCommandEvent run(wxEVT_MENU, menu_id(cmd::COMPOSE_PROGRESSION));
        g_main_frame->ProcessWindowEvent(run);
        gui_test::pump_until_idle();
        std::vector<std::pair<std::uint32_t, int>> chords;
        for (std::uint32_t i = 0; i < song().m_chord_list.count(); ++i)
            if (song().m_chord_list[i].status == EV_CHORD)
                chords.emplace_back(song().m_chord_list[i].clocks, song().m_chord_list[i].data1);
        return chords;
    }
};

// The words of the help book's part for "page.htm#part": from its anchor to the next
// heading, without tags, blanks folded, in lower case.
std::string help_part_text(const std::string& page_and_part) {
    const std::string page = page_and_part.substr(0, page_and_part.find('#'));
    const std::string part = page_and_part.substr(page_and_part.find('#') + 1);
    std::ifstream in(std::filesystem::path(VORBEL_TEST_DATA) / "../../resources/help" / page);
    std::stringstream all;
    all << in.rdbuf();
    const std::string html = all.str();
    std::size_t at = html.find("name=\"" + part + "\"");
    if (at == std::string::npos) return "";
    at = html.find("</h2>", at);
    const std::string body = html.substr(at, html.find("<h2>", at) - at);
    std::string text;
    bool in_tag = false;
    for (char c : body) {
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) {
            const char folded = std::isspace(static_cast<unsigned char>(c)) ? ' ' : char(std::tolower(c));
            if (folded != ' ' || (!text.empty() && text.back() != ' ')) text += folded;
        }
    }
    return text;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// F1 on a band style page opens the part of the book that describes what the pages hold:
// their tabs and the main page's switches, and no control the pages lack.
TEST_F(BandStyleProgression, HelpDescribesTheBandStylePagesAsTheyAre) {
    open_with_ctrl_3();
    click_node(band(0).id);
    auto* main_page = dynamic_cast<CEditBandStyleForm*>(view->page());
    ASSERT_NE(main_page, nullptr);
    const char* part = find_help_page(view->help_context());
    ASSERT_NE(part, nullptr);
    const std::string text = help_part_text(part);
    ASSERT_FALSE(text.empty()) << part;
    for (const char* tab : {"main", "mixer", "progression"}) EXPECT_NE(text.find(tab), std::string::npos) << tab;
    for (wxWindow* child : main_page->GetChildren())
        if (auto* box = dynamic_cast<wxCheckBox*>(child); box && box->IsShown()) {
            std::string label = lower(box->GetLabel().utf8_string());
            if (!label.empty() && label.back() == ':') label.pop_back();
            EXPECT_NE(text.find(label), std::string::npos) << label;
        }
    for (const char* absent : {"mute", "solo", "list of musicians"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_F(BandStyleProgression, TabEditsTheBandStylesProgressionStyleAndTheComposerFollows) {
    open_with_ctrl_3();
    const auto in_c = compose_progression();
    ASSERT_FALSE(in_c.empty());
    undo();
    ASSERT_TRUE(song().m_chord_list.is_empty() || song().m_chord_list.count() == 1);
    doc->Modify(false);
    const int undo_items = doc->get_undo_manager()->undo_count();

    CBandStyleProgressionPage* page = open_page();
    ASSERT_NE(page, nullptr);
    CEditBandStyleFormProgression* form = page->form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(shown_page(), STYLE_PAGE::BAND_STYLE_PROGRESSION);
    EXPECT_EQ(form->settings(), &band(0).progression);
    EXPECT_EQ(form->item<wxTextCtrl>(ID_PROGRESSION_NAME)->GetValue(), "New Progression");
    EXPECT_NE(title().find(" - Band - Progression"), std::string::npos) << title();
    // F1 typed in the form: the band style pages' help.
    form->item<wxTextCtrl>(ID_PROGRESSION_NAME)->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == form->item<wxTextCtrl>(ID_PROGRESSION_NAME); });
    gui_test::key(WXK_F1);
    EXPECT_EQ(g_help_system.last_context(), 464);
    g_help_system.close_all();
    // The song form's own controls stay hidden.
    for (int id : {ID_PROGRESSION_KEEP, ID_PROGRESSION_TIME, ID_PROGRESSION_DELETE})
        EXPECT_FALSE(form->find_item(id)->IsShown()) << id;
    gui_test::pump_until_idle();
    EXPECT_FALSE(doc->IsModified());   // showing the record changes nothing
    gui_test::keep_window_shot(view->GetFrame(), "issue-76-band-style-progression");

    // "Use this key and time signature" ticked with a click, then D chosen as the key.
    auto* own_key = form->item<wxCheckBox>(ID_PROGRESSION_OWN_KEY);
    const wxRect box = own_key->GetRect();
    click_at(form, wxPoint(box.x + 6, box.y + box.height / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return band(0).progression.use_measure_key_and_time_sig == 0; }));
    auto* key = form->item<wxChoice>(ID_PROGRESSION_KEY);
    ASSERT_TRUE(key->IsEnabled());
    key->SetSelection(2);
    gui_test::send_command(key, wxEVT_CHOICE, 2);
    EXPECT_EQ(band(0).progression.key, 2);
    form->item<CPercentSlider>(5985)->set_value(30, true);   // "Blues:"
    ASSERT_TRUE(gui_test::pump_until([&] { return band(0).progression.blues_weight == 30; }));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_items);   // as the band style's other pages
    form->item<CPercentSlider>(5985)->set_value(0, true);
    ASSERT_TRUE(gui_test::pump_until([&] { return band(0).progression.blues_weight == 0; }));

    // The same choices, a tone higher.
    const auto in_d = compose_progression();
    ASSERT_EQ(in_d.size(), in_c.size());
    for (std::size_t i = 0; i < in_c.size(); ++i) {
        EXPECT_EQ(in_d[i].first, in_c[i].first);
        EXPECT_EQ(in_d[i].second, (in_c[i].second + 2) % 12) << i;
    }
}

// The tab chosen stays for the next band style selected, bound to that one's record.
TEST_F(BandStyleProgression, TabIsRememberedAcrossBandStyles) {
    open_with_ctrl_3();
    ASSERT_NE(open_page(), nullptr);
    click_node(band(1).id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::BAND_STYLE_PROGRESSION);
    auto* page = dynamic_cast<CBandStyleProgressionPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->form()->settings(), &band(1).progression);
    EXPECT_EQ(band(1).editor_page, BAND_STYLE_PAGE_PROGRESSION);
}
