#pragma once
// A song with its windows open, and its Style Builder started as a user starts it:
// Styles > Style Builder... from the menu bar. Pages are read back from the frame and
// their buttons pressed as a click presses them.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_records.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/CWizardStylePage.h"
#include "gui/styleeditor/CWizardStyleView.h"
#include "gui/styleeditor/CWizardStyle_AddMusiciansToBandStyle.h"
#include "gui/base/command_ids.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// A format-0 file in the temporary folder: one measure of C4 quarter notes at 480
// clocks a quarter.
inline std::filesystem::path write_style_source_midi_file(const std::string& name) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::string track;
    const unsigned char tempo[] = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    track.append(reinterpret_cast<const char*>(tempo), sizeof tempo);
    for (int n = 0; n < 4; ++n) {
        const unsigned char on[] = {0x00, 0x90, 60, 100};
        const unsigned char off[] = {0x83, 0x60, 0x80, 60, 0};   // 480 later
        track.append(reinterpret_cast<const char*>(on), sizeof on);
        track.append(reinterpret_cast<const char*>(off), sizeof off);
    }
    const unsigned char end[] = {0x00, 0xFF, 0x2F, 0x00};
    track.append(reinterpret_cast<const char*>(end), sizeof end);
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    const uint32_t n = uint32_t(track.size());
    const char size[] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    out.write(size, 4);
    out << track;
    return path;
}

// The panel that holds the page's "<< Back", "Next >>" or "Finished" beside the page's own
// controls; null for a page without them.
inline wxWindow* foot_row_of(CWizardStylePage* page) {
    for (const int id : {STYLE_BUILDER_BACK_ID, STYLE_BUILDER_NEXT_ID, add_musicians_ids::FINISHED})
        if (wxWindow* b = page->button(id)) return b->GetParent() == page ? nullptr : b->GetParent();
    return nullptr;
}

// The window's rectangle in the client coordinates of `outer`, one of its parents, as the
// window lies now.
inline wxRect rect_in(const wxWindow* window, const wxWindow* outer) {
    wxPoint at = window->GetPosition();
    for (const wxWindow* w = window->GetParent(); w && w != outer; w = w->GetParent())
        at += w->GetPosition() + w->GetClientAreaOrigin();
    return {at, window->GetSize()};
}

// Each control or text of the page that shows under its foot row at some place of the
// page's scroll bar, from its top to its end, with the first such place ("" when none);
// the page is left at its top.
inline std::string under_foot_row(CWizardStylePage* page, const std::string& name) {
    wxWindow* foot = foot_row_of(page);
    wxWindow* frame = page->GetParent();
    if (!foot || !frame) return "";
    int unit_x = 0, unit_y = 0;
    page->GetScrollPixelsPerUnit(&unit_x, &unit_y);
    const int last = unit_y > 0 ? (page->GetVirtualSize().y - page->GetClientSize().y + unit_y - 1) / unit_y : 0;
    std::string faults;
    std::set<const wxWindow*> told;
    for (int y = 0; y <= std::max(last, 0); ++y) {
        page->Scroll(0, y);
        const wxRect row = rect_in(foot, frame);
        const wxRect shown(rect_in(page, frame).GetPosition() + page->GetClientAreaOrigin(), page->GetClientSize());
        for (const wxWindow* child : page->GetChildren()) {
            if (child == foot || !child->IsShown() || told.count(child)) continue;
            const wxRect seen = rect_in(child, frame).Intersect(shown);
            if (seen.IsEmpty() || !seen.Intersects(row)) continue;
            told.insert(child);
            faults += name + " (" + std::to_string(shown.height) + " pixels high, scrolled " +
                      std::to_string(y * unit_y) + "): " + wxString(child->GetClassInfo()->GetClassName()).utf8_string() +
                      " \"" + child->GetLabel().Left(30).utf8_string() + "\" under the foot row\n";
        }
    }
    page->Scroll(0, 0);
    return faults;
}

class StyleBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_style_builder_midi_file_pending = 0;
        g_style_builder_band_style_id = 0;
        g_style_builder_create_pending = 0;
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
    }
    void TearDown() override {
        g_style_builder_midi_file_pending = 0;
        g_style_builder_band_style_id = 0;
        g_style_builder_create_pending = 0;
        for (CVorbelDoc* d : extra_docs) close_song(d);
        close_song(doc);
    }
    static void close_song(CVorbelDoc* d) {
        if (!d) return;
        d->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(d, true);
        gui_test::pump_until_idle();
    }

    // The state of Styles > Style Builder... in the menu bar, as the menu shows it.
    static bool command_enabled() { return gui_test::menu_bar_item(menu_id(cmd::STYLE_BUILDER)).enabled; }

    // Runs Styles > Style Builder... from the menu bar for the active song; the song's
    // Style Builder afterwards (null when the command was disabled or opened none).
    CWizardStyleChildFrame* run_style_builder() {
        if (!command_enabled()) return nullptr;
        wxCommandEvent run(wxEVT_MENU, menu_id(cmd::STYLE_BUILDER));
        run.SetEventObject(g_main_frame);
        g_main_frame->ProcessWindowEvent(run);
        gui_test::pump_until_idle();
        frame = find_style_builder(doc);
        return frame;
    }
    // The same, failing the test when no Style Builder opened.
    void open() {
        ASSERT_NE(run_style_builder(), nullptr);
        ASSERT_NE(frame->page(), nullptr);
    }

    // None once the Builder closed: a click that closed it freed its frame.
    CWizardStylePage* page() const { return frame && find_style_builder(doc) == frame ? frame->page() : nullptr; }
    template <class PAGE>
    PAGE* page_as() const {
        return dynamic_cast<PAGE*>(page());
    }
    int page_code() const { return page() ? page()->code() : -1; }
    std::vector<uint32_t> history() const {
        return frame && find_style_builder(doc) == frame ? frame->m_page_history : std::vector<uint32_t>{};
    }

    // The page's button of the id as the user sees it: shown and enabled, or not.
    bool button_usable(int id) const {
        wxWindow* b = page() ? page()->button(id) : nullptr;
        return b && b->IsShownOnScreen() && b->IsEnabled();
    }
    // Clicks the page's button of the id, then runs what it queued; false when the page
    // has no such button or the user could not press it (hidden or disabled).
    bool click(int id) {
        if (!button_usable(id)) return false;
        auto* b = dynamic_cast<COwnerDrawButton*>(page()->button(id));
        if (!b) return false;
        b->click();
        gui_test::pump_until_idle();
        return true;
    }

    // Another new song, with its windows open, closed after the test.
    CVorbelDoc* open_other_song() {
        CVorbelDoc* other = wxGetApp().new_empty_song();
        if (!other) return nullptr;
        extra_docs.push_back(other);
        gui_test::settle_song_windows(other);
        return other;
    }
    // Brings the song's windows forward, making it the active song.
    static void bring_forward(CVorbelDoc* d) {
        for (wxView* v : d->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())) f->Activate();
        gui_test::pump_until_idle();
    }

    // A band style on the song's first measure, the one the Builder works on once open()
    // ran: every page has what it shows.
    std::uint32_t place_a_band_style() {
        CSong& song = doc->song();
        EXPECT_EQ(song.add_band_styles(1), 0);
        BAND_STYLE& band = song.m_isr_song->band_styles.back();
        set_style_text(band.name, "Walk Band");
        band.time_sig_numerator = 4;
        song.m_band_style_list.append_band_style(0, band.id);
        song.m_band_style_list.fix_end_of_track();
        return band.id;
    }

    // Waits until the Style Builder's window has gone.
    bool wait_closed() {
        const bool gone = gui_test::pump_until([this] { return find_style_builder(doc) == nullptr; });
        if (gone) frame = nullptr;
        return gone;
    }

    CVorbelDoc* doc = nullptr;
    CWizardStyleChildFrame* frame = nullptr;
    std::vector<CVorbelDoc*> extra_docs;   // other songs a test opened, closed after it
};
