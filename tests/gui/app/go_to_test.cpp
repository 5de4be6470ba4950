// Go To from the Transport menu: a text that is no position is said so and asked again,
// a position beyond the song is held to it.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/go_to_position.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

namespace {

// Types the text into Go To's box and presses OK.
gui_test::Answering<CEnterTextDlg> typed(const std::string& text) {
    return gui_test::Answering<CEnterTextDlg>([text](CEnterTextDlg* dlg) {
        EXPECT_EQ(dlg->GetTitle(), "Go To Measure.Beat.Tick");
        dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl()->ChangeValue(wxString::FromUTF8(text));
        dlg->item<CShadedButton>(IDOK)->click();
        return dlg->GetReturnCode();
    });
}

}  // namespace

TEST(GoTo, TextThatIsNoPositionIsAskedAgainAndAMeasureBeyondTheSongIsGoneTo) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    CSong& song = *doc->get_song();
    song.set_current_clocks(song.m_time_sig_list.mbt_to_clocks(0, 1, 0));
    std::string told;
    gui_test::Answering<wxMessageDialog> message([&](wxMessageDialog* box) {
        told = box->GetMessage().utf8_string();
        return wxID_OK;
    });
    auto abc = typed("abc");
    auto far = typed("99999");
    wxCommandEvent go_to(wxEVT_MENU, menu_id(cmd::GO_TO));
    wxTEST_DIALOG(g_main_frame->ProcessWindowEvent(go_to), abc, message, far);
    EXPECT_EQ(told, GO_TO_POSITION_TEXT);
    EXPECT_EQ(song.get_current_clocks(), song.m_time_sig_list.mbt_to_clocks(99998, 0, 0));

    auto zero = typed("0");
    wxTEST_DIALOG(g_main_frame->ProcessWindowEvent(go_to), zero);
    EXPECT_EQ(song.get_current_clocks(), 0u);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
}
