// The Style Builder's window: opened from Styles > Style Builder... (brought forward when
// the song has one), its first page, the page history behind "<< Back", and closing
// from the window's close box or File > Close Window, which asks first.
#include "style_builder_fixture.h"

#include "core/app/help_contexts.h"
#include "common/test_support.h"

#include <wx/aui/auibook.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

using u32s = std::vector<uint32_t>;

TEST_F(StyleBuilderTest, CommandOpensOneWindowAndBringsItForward) {
    EXPECT_TRUE(command_enabled());
    open();
    EXPECT_EQ(page_code(), SB_PAGE_MAIN);
    EXPECT_TRUE(history().empty());
    auto* header = dynamic_cast<wxStaticText*>(page()->FindWindow(STYLE_BUILDER_HEADER_ID));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetLabel(), "VORBEL Pro Style Builder");
    EXPECT_EQ(header->GetFont().GetPointSize(), 18);
    EXPECT_EQ(frame->GetTitle().utf8_string(), doc->GetUserReadableName().utf8_string() + " - Style Builder");
    EXPECT_EQ(gui_test::f1_help_context(page()), HELP_CONTEXT_STYLE_BUILDER);

    // Another window of the song comes forward; the command brings the Style Builder back.
    CWizardStyleChildFrame* first = frame;
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    for (wxView* v : doc->GetViewsVector())
        if (v->GetFrame() != first) {
            notebook->SetSelection(size_t(notebook->GetPageIndex(v->GetFrame())));
            break;
        }
    gui_test::pump_until_idle();
    ASSERT_NE(notebook->GetPage(size_t(notebook->GetSelection())), first);
    ASSERT_EQ(run_style_builder(), first);
    EXPECT_EQ(notebook->GetPage(size_t(notebook->GetSelection())), first);
    int wizards = 0;
    for (wxView* v : doc->GetViewsVector()) wizards += dynamic_cast<CWizardStyleView*>(v) != nullptr;
    EXPECT_EQ(wizards, 1);
}

TEST_F(StyleBuilderTest, PagesFollowTheHistoryAndBackStopsAtItsFirstEntry) {
    open();
    // Back with an empty history and with one entry does nothing.
    frame->go_back();
    EXPECT_EQ(page_code(), SB_PAGE_MAIN);
    frame->m_page_history = {SB_PAGE_MAIN};
    frame->go_back();
    EXPECT_EQ(history(), u32s{SB_PAGE_MAIN});

    wxWeakRef<CWizardStylePage> first(page());
    frame->go_to_page(SB_PAGE_CREATE_BAND_STYLE);
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_CREATE_BAND_STYLE}));
    EXPECT_NE(page(), first.get());
    // The page a button handler ran on is gone once the handler returned.
    EXPECT_TRUE(gui_test::pump_until([&] { return !first; }));
    frame->go_back();
    EXPECT_EQ(history(), u32s{SB_PAGE_MAIN});
    EXPECT_EQ(page_code(), SB_PAGE_MAIN);
}

TEST_F(StyleBuilderTest, CodesWithoutAPageShowTheFirstPage) {
    open();
    for (int code : {-1, 11, 4711}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(frame->show_page(code));
        EXPECT_EQ(page_code(), SB_PAGE_MAIN);
    }
}

// How the user closes the window.
enum class CLOSE_BY { close_box, close_window_command };

void close_as_user(CWizardStyleChildFrame* wizard, CLOSE_BY how) {
    if (how == CLOSE_BY::close_box) {
        wxAuiNotebook* notebook = g_main_frame->GetNotebook();
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, notebook->GetId());
        event.SetSelection(notebook->GetPageIndex(wizard));
        event.SetEventObject(notebook);
        notebook->GetEventHandler()->ProcessEvent(event);
    } else {
        wizard->Activate();
        gui_test::pump_until_idle();
        wxCommandEvent run(wxEVT_MENU, menu_id(cmd::CLOSE_WINDOW));
        g_main_frame->ProcessWindowEvent(run);
    }
    gui_test::pump_until_idle();
}

TEST_F(StyleBuilderTest, ClosingAsksFirstUnlessClosedWithoutAsking) {
    for (CLOSE_BY how : {CLOSE_BY::close_box, CLOSE_BY::close_window_command}) {
        SCOPED_TRACE(static_cast<int>(how));
        open();
        {
            test::BoxRecorder no(IDNO);
            close_as_user(frame, how);
            ASSERT_EQ(no.boxes.size(), 1u);
            EXPECT_EQ(no.boxes[0].text, "Close the Style Builder?");
            EXPECT_EQ(no.boxes[0].default_button, IDYES);
        }
        ASSERT_EQ(find_style_builder(doc), frame);
        {
            test::BoxRecorder yes(IDYES);
            close_as_user(frame, how);
            EXPECT_EQ(yes.boxes.size(), 1u);
        }
        EXPECT_TRUE(wait_closed());
        const auto docs = wxGetApp().doc_manager()->GetDocumentsVector();
        EXPECT_NE(std::find(docs.begin(), docs.end(), doc), docs.end());   // the song stays open
    }
    open();
    test::BoxRecorder boxes(IDNO);
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
