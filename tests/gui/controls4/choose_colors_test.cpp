// The colour button and the Choose Colors dialog: which buttons show, colours changed
// while it is open put back by Cancel, the export lines on the clipboard, and the
// pressed look with the swatch at the right.
#include "core/base/message_boxes.h"
#include "gui/controls/CChooseColorsDlg.h"
#include "gui/controls/CColorButton.h"
#include "controls3/controls3_support.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

class ChooseColors : public controls3::ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        for (int i = 0; i < 15; ++i) colours[i] = RGB(i, 2 * i, 3 * i);
        colours[0] = RGB(255, 0, 16);
        for (int i = 0; i < 15; ++i) dlg.m_color_list.add("m_Colour" + std::to_string(i), &colours[i]);
        dlg.m_color_list.m_names[0] = "m_BorderColor";
    }
    void TearDown() override {
        if (dlg.IsShown()) dlg.Hide();
        ControlFrame::TearDown();
    }
    void show() {
        ASSERT_TRUE(dlg.create());
        dlg.Move(20, 20);
        dlg.Show();
        dlg.Raise();
        ASSERT_TRUE(gui_test::activate(&dlg));
    }
    void click_item(int id) {
        wxWindow* item = dlg.find_item(id);
        ASSERT_NE(item, nullptr);
        click_at(item->GetScreenRect().GetPosition() + wxPoint(8, 6));
    }
    COLORREF colours[15]{};
    CChooseColorsDlg dlg{nullptr};
};

TEST_F(ChooseColors, FifteenColoursShowTheFirstColumn) {
    show();
    for (int i = 0; i < CHOOSE_COLORS_BUTTON_COUNT; ++i)
        EXPECT_EQ(dlg.button(i)->IsShown(), i < 15) << CHOOSE_COLORS_FIRST_BUTTON_ID + i;
    EXPECT_EQ(dlg.button(0)->GetLabel(), "m_BorderColor");
    EXPECT_EQ(dlg.button(14)->GetPosition().x, dlg.button(0)->GetPosition().x);
}

TEST_F(ChooseColors, CancelRestoresChangedColours) {
    show();
    // The buttons edit the caller's variables in place; two of them change meanwhile.
    colours[2] = RGB(10, 20, 30);
    colours[5] = RGB(200, 100, 50);
    click_item(IDCANCEL);
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.IsShown(); }));
    EXPECT_EQ(dlg.GetReturnCode(), IDCANCEL);
    EXPECT_EQ(colours[2], RGB(2, 4, 6));
    EXPECT_EQ(colours[5], RGB(5, 10, 15));
}

TEST_F(ChooseColors, OkKeepsAndExportCopiesLines) {
    show();
    colours[1] = RGB(1, 2, 3);
    click_item(CHOOSE_COLORS_EXPORT_ID);
    EXPECT_TRUE(dlg.IsShown());
    wxString text;
    EXPECT_TRUE(gui_test::pump_until([&] {
        wxClipboardLocker lock;
        wxTextDataObject data;
        if (!lock || !wxTheClipboard->GetData(data)) return false;
        text = data.GetText();
        return true;
    })) << "Export put no text on the clipboard";
    EXPECT_TRUE(text.StartsWith("m_BorderColor = RGB(255, 0, 16);\r\nm_Colour1 = RGB(1, 2, 3);\r\n")) << text;
    click_item(IDOK);
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.IsShown(); }));
    EXPECT_EQ(colours[1], RGB(1, 2, 3));   // OK keeps the colours as they are
}

using ColorButton = controls3::ControlFrame;

TEST_F(ColorButton, PressedIsSunkenWithTheSwatchAtTheRight) {
    COLORREF colour = RGB(0, 200, 0);
    auto* button = new CColorButton;
    ASSERT_TRUE(button->create_control(frame, wxRect(20, 20, 150, 24), 5061));
    button->SetLabel("m_ValueBkColor");
    button->m_color = &colour;
    gui_test::display_caught_up();
    const wxImage raised = controls3::drawn(*button);
    move_to(screen(button, 40, 12));
    press();
    EXPECT_TRUE(button->is_pressed());
    const wxImage sunken = controls3::drawn(*button);
    release();
    EXPECT_EQ(commands, std::vector<int>{5061});
    // The top-left edge is light when raised and dark when sunken.
    EXPECT_GT(controls3::pixel(raised, 0, 5).Red(), controls3::pixel(sunken, 0, 5).Red());
    // The swatch: 23 pixels wide, from 24 left of the inner right edge (3 inside the
    // button's), in a black frame; drawn before the press gave the focus (its dotted frame).
    const wxColour green(0, 200, 0);
    const int right = button->GetClientSize().x - 3;
    EXPECT_EQ(controls3::pixel(raised, right - 24, 12), *wxBLACK);
    EXPECT_EQ(controls3::pixel(raised, right - 23, 12), green);
    EXPECT_EQ(controls3::pixel(raised, right - 3, 12), green);
    EXPECT_EQ(controls3::pixel(raised, right - 2, 12), *wxBLACK);
    EXPECT_NE(controls3::pixel(raised, right - 1, 12), *wxBLACK);
    EXPECT_EQ(controls3::pixel(raised, right - 12, 4), *wxBLACK);   // one below the inner top
}

}  // namespace
