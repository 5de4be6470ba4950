// Dialogs built from tables: layout, background and text colour on the screen, the
// keys of the default and Cancel buttons, data exchange and the shaded button row.
#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "capture.h"
#include "common/test_support.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

constexpr int ID_NAME_LABEL = 5230;
constexpr int ID_NAME = 5231;
constexpr int ID_COUNT = 5232;
constexpr int ID_LOUD = 5233;
constexpr int ID_SLOW = 5234;
constexpr int ID_FAST = 5235;
constexpr int ID_PANEL = 5236;
constexpr int ID_HELP = 582;
constexpr int ID_MIGRATE = 33131;   // above the window id range
constexpr COLORREF LABEL_COLOUR = RGB(200, 0, 30);

// Places and sizes are in dialog units, which become pixels when the dialog is created. The
// "Count:" label gives only a position and leaves its size open. The list of ids after the items
// names the buttons of the row, from left to right.
const DIALOG_TEMPLATE SAMPLE = {
    "Sample Dialog",
    200,
    110,
    {
        {ID_NAME_LABEL, DLG_STATIC, "Name of the song:", {6, 4, 150, 12}},
        {ID_NAME, DLG_EDIT, "", {6, 18, 120, 12}},
        {ID_STATIC, DLG_STATIC, "Count:", {6, 36}},
        {ID_COUNT, DLG_EDIT, "", {50, 34, 40, 12}},
        {ID_LOUD, DLG_CHECK_BOX, "Loud", {110, 34, 60, 12}},
        {ID_SLOW, DLG_RADIO, "Slow", {6, 54, 50, 12}, wxRB_GROUP},
        {ID_FAST, DLG_RADIO, "Fast", {60, 54, 50, 12}},
        {ID_PANEL, DLG_CUSTOM, "", {120, 50, 70, 20}},
        {ID_MIGRATE, DLG_BUTTON, "&Migrate", {160, 4, 36, 14}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 88, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 88, 65, 20}},
        {ID_HELP, DLG_BUTTON, "&Help", {138, 88, 44, 20}},
    },
    {IDOK, IDCANCEL, ID_HELP},
    DIALOG_BACKGROUND_BITMAP_ID,
    LABEL_COLOUR,
};

// A dialog with one item of every kind the tests touch. The factory and the exchanges are
// registered in the constructor because create builds the items and fills them from the members
// before it calls on_init.
class CSampleDlg : public CTemplateDialog {
public:
    explicit CSampleDlg(const DIALOG_TEMPLATE& t = SAMPLE) : CTemplateDialog(nullptr, t) {
        // The table only gives the place of a custom item; this function makes the window for it,
        // using the id, position and size handed in.
        set_item_factory(ID_PANEL, [this](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos,
                                          const wxSize& size) {
            custom = new wxPanel(parent, item.id, pos, size);
            return custom;
        });
        // The order of these calls is the order in which the fields are read back, and reading
        // stops at the first bad one. The 12 is the longest name accepted, and 1 to 16 is the
        // range of the count with both ends allowed.
        exchange_text(ID_NAME, m_name, 12);
        exchange_int(ID_COUNT, m_count, 1, 16);
        exchange_check(ID_LOUD, m_loud);
        // A radio group is tied to its first button, and the value is the place within the group:
        // 0 is Slow and 1 is Fast.
        exchange_radio(ID_SLOW, m_speed);
    }
    std::string m_name = "Blue";
    int m_count = 4;
    int m_loud = 1;
    int m_speed = 1;
    int initialised = 0;
    std::vector<int> commands;
    wxWindow* custom = nullptr;

protected:
    void on_init() override {
        ++initialised;
        auto* label = item<wxStaticText>(ID_NAME_LABEL);
        // Thin letters consist mostly of blended edges. Bold type at 1.6 times the size gives
        // solid pixels in the label colour, which the screen test counts.
        label->SetFont(label->GetFont().Bold().Scaled(1.6f));
    }
    void on_command(int id) override { commands.push_back(id); }
};

// Gives the colour expected where the texture repeats from the top left corner. With a texture 64
// pixels wide, x = 70 would read column 6.
wxColour texture_pixel(const wxImage& texture, int x, int y) {
    const int tx = x % texture.GetWidth(), ty = y % texture.GetHeight();
    return wxColour(texture.GetRed(tx, ty), texture.GetGreen(tx, ty), texture.GetBlue(tx, ty));
}

wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Compares each colour channel by itself, so the tolerance is the largest difference allowed in
// red, in green and in blue.
bool near(const wxColour& a, const wxColour& b, int tolerance) {
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

class ShownDialog : public ::testing::Test {
protected:
    // Creates the dialog and brings it to the front so that simulated keys reach it. It is also
    // called again on a dialog that was closed, so create has to succeed on one that is already
    // built.
    void show(CSampleDlg& dlg) {
        ASSERT_TRUE(dlg.create());
        dlg.Move(40, 40);
        dlg.Show();
        dlg.Raise();
        ASSERT_TRUE(gui_test::activate(&dlg));
    }
};

TEST(TemplateDialog, ItemsKeepTheirIdsPlacesAndClasses) {
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.create());
    EXPECT_EQ(dlg.GetTitle(), "Sample Dialog");
    // The 200 by 110 units of the table are the client area, without title bar and frame.
    EXPECT_EQ(dlg.GetClientSize(), dlg.ConvertDialogToPixels(wxSize(200, 110)));
    ASSERT_NE(dlg.item<wxTextCtrl>(ID_NAME), nullptr);
    EXPECT_EQ(dlg.item<wxTextCtrl>(ID_NAME)->GetRect(), wxRect(dlg.ConvertDialogToPixels(wxPoint(6, 18)),
                                                               dlg.ConvertDialogToPixels(wxSize(120, 12))));
    EXPECT_NE(dlg.item<CShadedButton>(IDOK), nullptr);
    EXPECT_TRUE(dlg.item<CShadedButton>(IDOK)->is_default());
    EXPECT_FALSE(dlg.item<CShadedButton>(IDCANCEL)->is_default());
    EXPECT_EQ(dlg.FindWindow(ID_PANEL), dlg.custom);   // the factory made the custom item
    EXPECT_EQ(dlg.initialised, 1);
    ASSERT_NE(dlg.item<CShadedButton>(ID_MIGRATE), nullptr);
    // The window has an id mapped into the range wx allows, while item and on_command go on using
    // the number from the table.
    EXPECT_EQ(dlg.item<CShadedButton>(ID_MIGRATE)->GetId(), menu_id(ID_MIGRATE));
    dlg.item<CShadedButton>(ID_MIGRATE)->click();
    EXPECT_EQ(dlg.commands, std::vector<int>{ID_MIGRATE});
    // The exchanged values are shown before on_init runs.
    EXPECT_EQ(dlg.item<wxTextCtrl>(ID_NAME)->GetValue(), "Blue");
    EXPECT_EQ(dlg.item<wxTextCtrl>(ID_COUNT)->GetValue(), "4");
    EXPECT_TRUE(dlg.item<wxRadioButton>(ID_FAST)->GetValue());
    // The button row is spread over the client width and shaded.
    const auto* help = dlg.item<CShadedButton>(ID_HELP);
    // GetRight is the last pixel inside the button, so one more is its edge. The table ends this
    // button at 138 + 44 = 182 of 200 units, so reaching the full width shows that the row was
    // laid out again.
    EXPECT_EQ(help->GetRect().GetRight() + 1, dlg.GetClientSize().x);
    EXPECT_TRUE(help->normal_image().has_block());
    EXPECT_EQ(help->normal_image().width(), help->GetSize().x);
}

TEST(TemplateDialog, TemplateWithoutGeometryStandsInOneColumn) {
    // The items have no rectangles and the dialog has size 0 by 0, so every position checked below
    // comes from the layout itself.
    const DIALOG_TEMPLATE column = {
        "Column",
        0,
        0,
        {
            {ID_NAME_LABEL, DLG_STATIC, "First"},
            {ID_NAME, DLG_EDIT},
            {ID_LOUD, DLG_CHECK_BOX, "Second"},
            {IDOK, DLG_DEFAULT_BUTTON, "OK"},
            {IDCANCEL, DLG_BUTTON, "Cancel"},
        },
        {IDOK, IDCANCEL},
    };
    CSampleDlg dlg(column);
    ASSERT_TRUE(dlg.create());
    const wxRect label = dlg.FindWindow(ID_NAME_LABEL)->GetRect();
    const wxRect edit = dlg.FindWindow(ID_NAME)->GetRect();
    const wxRect check = dlg.FindWindow(ID_LOUD)->GetRect();
    const wxRect ok = dlg.FindWindow(IDOK)->GetRect();
    const wxRect cancel = dlg.FindWindow(IDCANCEL)->GetRect();
    EXPECT_LT(label.GetBottom(), edit.y);
    EXPECT_LT(edit.GetBottom(), check.y);
    EXPECT_LT(check.GetBottom(), ok.y);
    EXPECT_EQ(ok.y, cancel.y);
    EXPECT_EQ(ok.GetRight() + 1, cancel.x);   // edge to edge
    EXPECT_EQ(cancel.GetRight() + 1, dlg.GetClientSize().x);
    // The table gives no size, so the client area has to grow with its contents for the button row
    // to fit inside.
    EXPECT_TRUE(dlg.GetClientRect().Contains(ok));
}

TEST(TemplateDialog, FirstBadFieldStopsTheReading) {
    test::BoxRecorder boxes;
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.create());
    dlg.item<wxTextCtrl>(ID_NAME)->SetValue("Red");
    dlg.item<wxTextCtrl>(ID_COUNT)->SetValue("4x");
    // The check box comes after the count in the exchange order, so this change must not reach
    // m_loud while the count is bad.
    dlg.item<wxCheckBox>(ID_LOUD)->SetValue(false);
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning);
    EXPECT_EQ(boxes.boxes[0].text, "Please enter an integer.");
    EXPECT_EQ(dlg.m_name, "Red");   // read before the bad field
    EXPECT_EQ(dlg.m_loud, 1);       // after it: untouched

    struct Case {
        const char* name;
        const char* count;
        const char* message;   // nullptr: accepted
    };
    // 17 is one above the range, and "Thirteen chars" has 14 characters against a limit of 12. The
    // last count shows that blanks around a number are ignored and that 16 itself is still
    // allowed.
    const Case cases[] = {
        {"Red", "17", "Please enter an integer between 1 and 16."},
        {"Thirteen chars", "3", "Please enter no more than 12 characters."},
        {"Red", " 16 ", nullptr},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        dlg.item<wxTextCtrl>(ID_NAME)->SetValue(c.name);
        dlg.item<wxTextCtrl>(ID_COUNT)->SetValue(c.count);
        const bool ok = dlg.TransferDataFromWindow();
        EXPECT_EQ(ok, c.message == nullptr) << c.count;
        if (c.message) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, c.message);
        }
    }
    EXPECT_EQ(dlg.m_count, 16);
    // The box was cleared at the start of the test, but its value is only read now, in the one
    // pass that got beyond the count.
    EXPECT_EQ(dlg.m_loud, 0);
    EXPECT_EQ(dlg.m_speed, 1);
}

TEST_F(ShownDialog, BackgroundIsTheTiledTextureAndLabelsShowItThroughInTheirColour) {
    wxBitmap* texture_bitmap = g_resource_manager.get_bitmap(DIALOG_BACKGROUND_BITMAP_ID);
    ASSERT_NE(texture_bitmap, nullptr);
    // The image is a copy of the pixels, so the bitmap can go back to the resource manager at
    // once. Each get_bitmap is paired with a release_bitmap.
    const wxImage texture = texture_bitmap->ConvertToImage();
    g_resource_manager.release_bitmap(texture_bitmap);

    CSampleDlg dlg;
    show(dlg);
    const wxImage shot = controls_test::capture_client(&dlg);
    controls_test::keep_screenshot(shot, "issue-20-sample-dialog");

    // Every pixel outside the items is the texture, tiled from the client area's corner.
    std::vector<wxRect> items;
    for (wxWindow* child : dlg.GetChildren()) items.push_back(child->GetRect());
    int background = 0, texture_match = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            // Pixels under a child window are left out, since the items paint themselves and would
            // not match the plain texture.
            if (std::any_of(items.begin(), items.end(), [&](const wxRect& r) { return r.Contains(x, y); })) continue;
            ++background;
            texture_match += pixel(shot, x, y) == texture_pixel(texture, x, y);
        }
    // Without this lower limit the next check could pass with nothing compared, as 0 matches out
    // of 0 pixels are also equal.
    ASSERT_GT(background, shot.GetWidth() * shot.GetHeight() / 4);
    EXPECT_EQ(texture_match, background);

    // The label: texture where there is no ink, and ink of the label colour.
    const wxRect label = dlg.FindWindow(ID_NAME_LABEL)->GetRect();
    int label_pixels = 0, label_texture = 0, label_ink = 0;
    // A COLORREF keeps its channels in an order of its own, so they are taken out one by one: 200,
    // 0 and 30.
    const wxColour ink(GetRValue(LABEL_COLOUR), GetGValue(LABEL_COLOUR), GetBValue(LABEL_COLOUR));
    for (int y = label.y; y <= label.GetBottom(); ++y)
        for (int x = label.x; x <= label.GetRight(); ++x) {
            ++label_pixels;
            label_texture += pixel(shot, x, y) == texture_pixel(texture, x, y);
            // Ink may differ by 6 in each channel, while the texture has to match exactly.
            label_ink += near(pixel(shot, x, y), ink, 6);
        }
    // Letters cover only a small part of a label. If it were filled with a plain colour behind the
    // text, far less than half would match the texture.
    EXPECT_GT(label_texture, label_pixels / 2);
    EXPECT_GT(label_ink, 20);
    dlg.Hide();
}

TEST_F(ShownDialog, EnterPressesTheDefaultButtonAndEscapeCancels) {
    CSampleDlg dlg;
    show(dlg);
    int default_clicks = 0;
    dlg.item<CShadedButton>(IDOK)->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        ++default_clicks;
        // Without Skip the click would end in this handler, and the dialog would not see it and
        // stay open.
        e.Skip();
    });
    // The focus is put in a text field and not on the button, so Enter has to find the default
    // button by way of the dialog.
    dlg.item<wxTextCtrl>(ID_COUNT)->SetFocus();
    dlg.item<wxTextCtrl>(ID_COUNT)->SetValue("9");
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == dlg.item<wxTextCtrl>(ID_COUNT); }));
    gui_test::key(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.IsShown(); }));
    EXPECT_EQ(default_clicks, 1);
    EXPECT_EQ(dlg.GetReturnCode(), IDOK);
    EXPECT_EQ(dlg.m_count, 9);

    // Clears the IDOK left by the first round, so the code checked after Escape can only come from
    // this one.
    dlg.SetReturnCode(0);
    show(dlg);
    dlg.item<wxTextCtrl>(ID_COUNT)->SetFocus();
    dlg.item<wxTextCtrl>(ID_COUNT)->SetValue("11");
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == dlg.item<wxTextCtrl>(ID_COUNT); }));
    gui_test::key(WXK_ESCAPE);
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.IsShown(); }));
    EXPECT_EQ(dlg.GetReturnCode(), IDCANCEL);
    EXPECT_EQ(dlg.m_count, 9);   // Cancel reads nothing

    // Alt and the "&" letter press that button; a disabled default button takes no Enter.
    show(dlg);
    dlg.item<wxTextCtrl>(ID_COUNT)->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == dlg.item<wxTextCtrl>(ID_COUNT); }));
    dlg.commands.clear();
    // The button's text is "&Migrate", so its letter is M. The command arrives with the table's
    // number, not the mapped window id.
    gui_test::key('m', wxMOD_ALT);
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.commands.empty(); }));
    EXPECT_EQ(dlg.commands, std::vector<int>{ID_MIGRATE});
    dlg.item<CShadedButton>(IDOK)->Disable();
    dlg.item<wxTextCtrl>(ID_COUNT)->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == dlg.item<wxTextCtrl>(ID_COUNT); }));
    gui_test::key(WXK_RETURN);
    EXPECT_TRUE(dlg.IsShown());
    // The count has stood at 1 since the first round: neither Escape nor Enter on a disabled
    // button pressed OK.
    EXPECT_EQ(default_clicks, 1);
    dlg.Hide();
}

TEST(TemplateDialog, RunIsModalAndAnsweredByTheTestHook) {
    // Plays the user in the modal dialog. Clicking OK runs the dialog's own handling, which reads
    // the fields into the members, so the count typed here is in m_count once run returns.
    class Answer : public wxExpectModalBase<CSampleDlg> {
    protected:
        int OnInvoked(CSampleDlg* dlg) const override {
            dlg->item<wxTextCtrl>(ID_COUNT)->SetValue("2");
            dlg->item<CShadedButton>(IDOK)->click();
            return dlg->GetReturnCode();
        }
    };
    CSampleDlg dlg;
    int result = 0;
    wxTEST_DIALOG(result = dlg.run(), Answer());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_count, 2);
}

TEST(ButtonRow, WidthsFollowTheFirstButton) {
    struct Case {
        int first_x;
        std::vector<int> widths;
        std::vector<int> lefts;
    };
    // The row is 300 wide. Starting at 10, the width 93 agrees with (300 - 2 * 10) / 3 rounded
    // down, which puts the buttons at 10, 103 and 196. The last one takes what is left up to the
    // edge: 300 - 196 = 104.
    const Case cases[] = {
        {0, {100, 100, 100}, {0, 100, 200}},
        {10, {93, 93, 104}, {10, 103, 196}},
    };
    for (const Case& c : cases) {
        wxDialog dialog(nullptr, wxID_ANY, "Row");
        dialog.SetClientSize(300, 100);
        std::vector<CShadedButton*> row;
        // The buttons start 70 apart and 50 wide. Of this only the first x, the y of 60 and the
        // height of 24 are still there after the arranging.
        for (int i = 0; i < 3; ++i)
            row.push_back(new CShadedButton(&dialog, 100 + i, "B", wxPoint(c.first_x + 70 * i, 60), wxSize(50, 24)));
        arrange_dialog_buttons(&dialog, row);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row[i]->GetRect(), wxRect(c.lefts[i], 60, c.widths[i], 24)) << c.first_x << " " << i;
            EXPECT_EQ(row[i]->normal_image().width(), c.widths[i]);   // shaded at the new size
        }
        arrange_dialog_buttons(&dialog, {});   // nothing to do
    }
}

}  // namespace
