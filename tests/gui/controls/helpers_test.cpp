// Questions, the clipboard, file lists in combo boxes and the window queries.
#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/clipboard_helpers.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/base/key_dispatch.h"
#include "gui_test_support.h"
#include "core/model/CEventList.h"
#include "core/model/event_list_diagnostics.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

// Answers a message dialog with a fixed button id and passes its style flags out through the
// caller's reference. The flags are how a test learns which button was the default and which icon
// was asked for.
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectQuestion(long& style, int answer) : m_style(style), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        m_style = dlg->GetMessageDialogStyle();
        return m_answer;
    }

private:
    long& m_style;
    int m_answer;
};

TEST(Questions, YesNoDefaultButton) {
    long style = 0;
    bool yes = false;
    // The answer goes against the default: IDNO makes No the default button while the hook presses
    // Yes. The true result therefore follows the button pressed.
    wxTEST_DIALOG(yes = ask_yes_no("Delete it?", IDNO), ExpectQuestion(style, wxID_YES));
    EXPECT_TRUE(yes);
    EXPECT_TRUE(style & wxNO_DEFAULT);
    EXPECT_TRUE(style & wxICON_QUESTION);
    wxTEST_DIALOG(yes = ask_yes_no("Delete it?", 0), ExpectQuestion(style, wxID_NO));
    EXPECT_FALSE(yes);
    // In wx the flag for a Yes default is zero, so it can only be seen by the absence of
    // wxNO_DEFAULT.
    EXPECT_FALSE(style & wxNO_DEFAULT);
}

// Reads the clipboard as text. A failed lock or a clipboard without text gives "(none)", which no
// test here copies, so a failure cannot pass for a result. The lock ends with the function,
// leaving the clipboard free for the next copy.
std::string clipboard_text() {
    wxClipboardLocker lock;
    wxTextDataObject data;
    if (!lock || !wxTheClipboard->GetData(data)) return "(none)";
    return data.GetText().utf8_string();
}

TEST(Clipboard, TextStringsAndTheDumpWriter) {
    test::BoxRecorder boxes;
    EXPECT_EQ(copy_text_to_clipboard("first"), 1);
    EXPECT_EQ(clipboard_text(), "first");
    EXPECT_EQ(copy_strings_to_clipboard({}), 0);
    EXPECT_EQ(clipboard_text(), "first");   // untouched
    // The strings are joined with nothing between them, neither a space nor a line end, so the
    // three give "abc".
    EXPECT_EQ(copy_strings_to_clipboard({"a", "", "bc"}), 1);
    EXPECT_EQ(clipboard_text(), "abc");
    // The refused empty list must not raise a message box either; the return value 0 is the whole
    // report.
    EXPECT_TRUE(boxes.boxes.empty());

    // The developer dumps reach the clipboard through the writer start-up installed.
    CEventList list;
    list.append_event(0, 0x90, 60, 100, 120);
    EXPECT_TRUE(dump_to_clipboard(list));
    // The wording of the dump is left open. A CR LF pair is enough to show that the dump arrived,
    // as the "abc" copied before has none.
    EXPECT_NE(clipboard_text().find("\r\n"), std::string::npos);
}

TEST(Clipboard, FileBytesUnderANamedFormat) {
    test::TempDir dir;
    const std::string path = (dir / "song.mid").string();
    // The length is given because the data contains zero bytes. Built from the literal alone, the
    // string would stop after "MThd", at 4 bytes instead of 10.
    const std::string bytes("MThd\0\0\0\6\x01\x02", 10);
    test::write_file(path, bytes);
    std::string reason;
    ASSERT_EQ(copy_file_to_clipboard(path, "Standard MIDI File", &reason), 1) << reason;
    {
        // The scope around this lock closes the clipboard again before the next copy needs to open
        // it.
        wxClipboardLocker lock;
        wxCustomDataObject data(wxDataFormat("Standard MIDI File"));
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        EXPECT_EQ(std::string(static_cast<const char*>(data.GetData()), data.GetSize()), bytes);
    }
    test::write_file((dir / "empty.mid").string(), "");
    EXPECT_EQ(copy_file_to_clipboard((dir / "empty.mid").string(), "Standard MIDI File", &reason), 0);
    EXPECT_EQ(reason, "Unable to copy file " + (dir / "empty.mid").string() + " to clipboard (file size of zero).");
    EXPECT_EQ(copy_file_to_clipboard((dir / "none.mid").string(), "Standard MIDI File", &reason), 0);
    // rfind with start position 0 is a test for "begins with". The first line of the reason is
    // fixed, while the text after it is only required to be there, as the size check below does.
    EXPECT_EQ(reason.rfind("Unable to write " + (dir / "none.mid").string() + ".\n", 0), 0u);
    EXPECT_GT(reason.size(), ("Unable to write " + (dir / "none.mid").string() + ".\n").size());
    EXPECT_EQ(copy_file_to_clipboard(path, "", nullptr), 0);
}

// Turns a wx string list into UTF-8 strings, so that a whole list can be compared in one check,
// order included.
std::vector<std::string> strings(const wxArrayString& items) {
    std::vector<std::string> out;
    for (const wxString& s : items) out.push_back(s.utf8_string());
    return out;
}

TEST(WindowHelpers, TextColoursQueriesAndFileLists) {
    test::TempDir dir;
    // b.vt is written before a.vt and c.txt does not fit the pattern, so the lists below show that
    // names are filtered and come in alphabetical order.
    test::write_file((dir / "b.vt").string(), "x");
    test::write_file((dir / "a.vt").string(), "x");
    test::write_file((dir / "c.txt").string(), "x");
    // The controls made with new belong to this frame, which deletes them when it goes out of
    // scope at the end of the test.
    wxFrame frame(nullptr, wxID_ANY, "Helpers");
    auto* label = new wxStaticText(&frame, wxID_ANY, "Label");
    auto* check = new wxCheckBox(&frame, wxID_ANY, "Check");
    auto* edit = new wxTextCtrl(&frame, wxID_ANY, "");
    auto* combo = new wxComboBox(&frame, wxID_ANY);
    auto* list = new wxListBox(&frame, wxID_ANY);
    auto* button = new COwnerDrawButton(&frame, wxID_ANY, "B");

    EXPECT_TRUE(transparent_ctl_color(label, RGB(204, 255, 244)));
    EXPECT_EQ(label->GetForegroundColour(), wxColour(204, 255, 244));
    EXPECT_TRUE(transparent_ctl_color(check, RGB(0, 0, 0)));
    EXPECT_FALSE(check->UseForegroundColour()) << "black keeps the theme's colours, and with them the disabled look";
    EXPECT_TRUE(transparent_ctl_color(check, RGB(1, 2, 3)));
    EXPECT_EQ(check->GetForegroundColour(), wxColour(1, 2, 3));
    // The colour of an edit depends on the theme, so it is noted first and compared with itself
    // after the refused call.
    const wxColour edit_colour = edit->GetForegroundColour();
    EXPECT_FALSE(transparent_ctl_color(edit, RGB(1, 2, 3)));   // an edit keeps its own colours
    EXPECT_EQ(edit->GetForegroundColour(), edit_colour);

    EXPECT_TRUE(is_edit_window(edit));
    // A combo box with a text field counts as an edit window as well.
    EXPECT_TRUE(is_edit_window(combo));
    EXPECT_TRUE(is_button_window(button));
    EXPECT_TRUE(is_listbox_window(list));
    EXPECT_FALSE(is_edit_window(label));
    EXPECT_FALSE(is_button_window(nullptr));
    // The number counts steps up the chain of parents. One step from the label is the frame; 0
    // gives null and not the label itself, and 5 runs past the top window and gives null too.
    EXPECT_EQ(get_ancestor(label, 1), &frame);
    EXPECT_EQ(get_ancestor(label, 0), nullptr);
    EXPECT_EQ(get_ancestor(label, 5), nullptr);
    EXPECT_FALSE(has_visible_style(nullptr));

    combo->Append("kept");
    // The files are added behind what the combo box already holds, so "kept" stays first. The
    // names lose their ".vt" here; the call for the list box has both flags the other way round
    // and keeps it.
    fill_combo_with_files((dir / "*.vt").string(), combo, true, false);
    EXPECT_EQ(strings(combo->GetStrings()), (std::vector<std::string>{"kept", "a", "b"}));
    fill_combo_with_files((dir / "*.vt").string(), list, false, true);
    EXPECT_EQ(strings(list->GetStrings()), (std::vector<std::string>{"a.vt", "b.vt"}));
}

}  // namespace
