// The bitmap-font read-out drawn with the transport's LED font, and the bitmap caption.
#include "gui/controls/CBitmapCaption.h"
#include "gui/controls/CBitmapTextCtrl.h"
#include "gui/controls/drawing_helpers.h"
#include "controls3_support.h"

#include <wx/bitmap.h>

namespace {

using controls3::drawn;
using controls3::pixel;
using controls3::same_block;

// The font bitmap holds its glyphs side by side, 9 pixels apart, starting with the space (32). The
// glyph of a character c therefore begins at x = (c - 32) * 9: '1' is 49, so glyph 17 at x = 153.
constexpr int CELL_W = 9, CELL_H = 11, CELLS = 9;

// The font is a member because each read-out is handed its address. font_image holds the same
// pixels in a form that can be compared with what a read-out draws.
class Readouts : public controls3::ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        ASSERT_TRUE(load_bitmap_file(font, "transport_led_font_cyan.bmp", nullptr, nullptr, true));
        font_image = font.ConvertToImage();
    }
    // A null text is allowed and gives an empty read-out. The title is separate from the text and
    // shows only when m_use_window_text asks for it. The frame is the parent and deletes the
    // control, so callers do not.
    CBitmapTextCtrl* make_readout(const char* text, const std::string& title = "now m.b.t") {
        auto* readout = new CBitmapTextCtrl;
        const BITMAP_TEXT_PARAMS params{frame, 30, 40, 840, text, WM_TRANSPORT_FIELD_CLICKED,
                                        CELLS, &font, CELL_W, CELL_H};
        EXPECT_TRUE(readout->create(params, title));
        return readout;
    }
    // Each cell shows the glyph of its character (a blank where there is none); the
    // last cell 2 pixels narrower.
    ::testing::AssertionResult shows(CBitmapTextCtrl& readout, const std::string& cells) {
        const wxImage image = drawn(readout);
        for (int i = 0; i < CELLS; ++i) {
            // Cells past the end of the expected string use glyph 0, the space. The string itself
            // must hold nothing below 32, or the glyph index would be negative, so bytes the font
            // lacks are written as spaces by the caller.
            const int glyph = i < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(i)] - 32 : 0;
            const int width = i == CELLS - 1 ? CELL_W - 2 : CELL_W;
            if (!same_block(image, i * CELL_W, 0, font_image, glyph * CELL_W, 0, width, CELL_H))
                return ::testing::AssertionFailure() << "cell " << i << " is not '" << char(glyph + 32) << "'";
        }
        return ::testing::AssertionSuccess();
    }
    wxBitmap font;
    wxImage font_image;
};

TEST_F(Readouts, TextInTheLedFontCellByCell) {
    CBitmapTextCtrl* readout = make_readout("1.1.000");
    // Nine cells of 9 pixels less the 2 cut from the last one: 79 by 11.
    EXPECT_EQ(readout->GetSize(), wxSize(CELLS * CELL_W - 2, CELL_H));
    EXPECT_EQ(readout->GetPosition(), wxPoint(30, 40));
    // 126 is '~'. The 0x7f used below is the first code past it and must come out blank.
    EXPECT_EQ(readout->m_last_char, 126);
    EXPECT_TRUE(shows(*readout, "1.1.000"));
    // The glyphs differ, so a wrong cell would show.
    EXPECT_FALSE(same_block(font_image, 17 * CELL_W, 0, font_image, 14 * CELL_W, 0, CELL_W, CELL_H));

    // Eleven characters for nine cells: the last two are cut off, and the text does not wrap or
    // shrink.
    readout->set_text("120:Looping", false);
    EXPECT_TRUE(shows(*readout, "120:Loopi"));
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x01A"
    // would be one character. Cells go by bytes: the two UTF-8 bytes c3 a9 give two blanks, which
    // makes seven cells in all.
    readout->set_text("\x01" "A\x7f" "B\xc3\xa9~", false);   // outside the font: blanks
    EXPECT_TRUE(shows(*readout, " A B  ~"));
    readout->set_number(-42, false);
    EXPECT_EQ(readout->get_text(), "-42");
    EXPECT_EQ(readout->get_number(), -42);
    // Text that is no number reads back as 0, so get_number alone cannot tell "Int" from "0".
    readout->set_text("Int", false);
    EXPECT_EQ(readout->get_number(), 0);

    readout->m_use_window_text = 1;   // the title for one paint; the text stays
    EXPECT_TRUE(shows(*readout, "now m.b.t"));
    EXPECT_EQ(readout->get_text(), "Int");
}

TEST_F(Readouts, MouseEventsAreSentAtOnce) {
    CBitmapTextCtrl* readout = make_readout(nullptr);
    EXPECT_EQ(readout->get_text(), "");
    controls3::MessageLog log(frame);
    // The event is handed straight to the control without running the event loop. An entry in the
    // log right afterwards proves the message was sent within the handler; a posted one would
    // still be waiting.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(readout);
    readout->GetEventHandler()->ProcessEvent(down);
    ASSERT_EQ(log.entries.size(), 1u);   // before any event was pumped

    log.entries.clear();
    click_at(screen(readout, 20, 5));
    click_at(screen(readout, 20, 5), wxMOUSE_BTN_RIGHT);
    double_click();
    using E = controls3::MessageLog::ENTRY;
    const auto m = WM_TRANSPORT_FIELD_CLICKED;
    // The last number tells the kind of event: 1 and 2 are left press and release, 4 and 5 the
    // same for the right button. In a double click the second press arrives as 3 in place of
    // another 1, and its release is again 2.
    EXPECT_EQ(log.entries, (std::vector<E>{{m, 840, 1}, {m, 840, 2}, {m, 840, 4}, {m, 840, 5},
                                           {m, 840, 1}, {m, 840, 2}, {m, 840, 3}, {m, 840, 2}}));
}

class Captions : public controls3::ControlFrame {
protected:
    // White background and black text let the tests count anything not white as ink. A bitmap id
    // of 0 gives a caption without a picture, and the 4 is the text's left margin, which the pixel
    // loop below relies on.
    CBitmapCaption* make_caption(const std::string& text, int bitmap_id) {
        auto* caption = new CBitmapCaption;
        caption->set_style(bitmap_id, RGB(0, 0, 0), 4);
        caption->m_background_color = RGB(255, 255, 255);
        EXPECT_TRUE(caption->create(0, wxRect(20, 200, 120, 24), frame, -16, "", text, 2884));
        return caption;
    }
    // Counts the columns holding at least one pixel that is not white. The break makes a column
    // count once however many of its pixels are inked, so the result measures how wide the text is
    // and not how heavy.
    static int inked_columns(const wxImage& image) {
        int columns = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < image.GetHeight(); ++y)
                if (pixel(image, x, y) != *wxWHITE) {
                    ++columns;
                    break;
                }
        return columns;
    }
};

TEST_F(Captions, FillBitmapAndTextAsItStands) {
    CBitmapCaption* separator = make_caption("", 419);
    // The picture is 2 by 32 but the caption only 24 high, so just the top 24 rows can be
    // compared. size_to_bitmap then gives the window the picture's full size.
    EXPECT_TRUE(same_block(drawn(*separator), 0, 0, controls3::resource_picture(419), 0, 0, 2, 24));
    separator->size_to_bitmap();
    EXPECT_EQ(separator->GetSize(), wxSize(2, 32));
    EXPECT_EQ(separator->get_bitmap_width(), 2);

    // With neither picture nor text nothing may be inked. This is the zero that the column counts
    // below start from.
    CBitmapCaption* blank = make_caption("", 0);
    const wxImage empty = drawn(*blank);
    EXPECT_EQ(inked_columns(empty), 0);
    // "&&" stays two ampersands and "&" one: no mnemonics.
    CBitmapCaption* one = make_caption("&", 0);
    CBitmapCaption* two = make_caption("&&", 0);
    // If "&&" were read as an escaped ampersand, both captions would draw one character and the
    // widths would be equal. The margin of 3 columns asks for a real second character, not a
    // difference in edge pixels.
    const int one_width = inked_columns(drawn(*one)), two_width = inked_columns(drawn(*two));
    EXPECT_GT(one_width, 3);
    EXPECT_GT(two_width, one_width + 3);
    // The text starts at m_text_left.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(drawn(*two), x, y), *wxWHITE);

    // A second create keeps the window, its font height and face.
    EXPECT_TRUE(two->create(0, wxRect(0, 0, 10, 10), frame, 30, "Serif", "other", 2885));
    EXPECT_EQ(two->m_font_height, -16);
    EXPECT_EQ(two->GetId(), 2884);
    EXPECT_EQ(two->GetLabel(), "&&");
}

TEST_F(Captions, ClickQueuesACommand) {
    CBitmapCaption* caption = make_caption("Tools", 0);
    wxObject* from = nullptr;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        from = e.GetEventObject();
        // Without Skip the event would end here and not reach the other handlers that listen for
        // the command.
        e.Skip();
    });
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    caption->GetEventHandler()->ProcessEvent(down);
    EXPECT_TRUE(commands.empty());   // posted, not sent
    ASSERT_TRUE(gui_test::pump_until([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<int>{2884});
    EXPECT_EQ(from, caption);
}

}  // namespace
