// Pictures of the artwork for the eye, written to the folder named by
// VORBEL_SCREENSHOT_DIR (the test is skipped without it): contact sheets of every
// shipped picture at 1:1 and 4:1, the transport bar composed the way it paints at 1000
// and 700 pixels, its read-outs up close, and the tracks tool bar with its enabled and
// disabled faces. Everything is loaded the way the windows load it.
#include "artwork_pictures.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace artwork_pictures;

namespace {

// The transport bar's background painting and its children at their places.
struct TRANSPORT_FACE { const char* name; int x, y; };
// The x values count from the background painting, so transport_bar adds its left border to them.
// The name is the middle of a file name: "stop" loads transport_stop_up.bmp.
const TRANSPORT_FACE transport_faces[] = {
    {"rewind_full", 29, 33}, {"rewind", 60, 33},   {"stop", 95, 33},         {"play", 126, 33},
    {"replay", 157, 33},     {"record", 202, 33},  {"compose", 233, 34},     {"fast_forward", 268, 33},
    {"fast_forward_full", 299, 33}, {"decrement_button", 638, 14}, {"increment_button", 698, 14}};
struct TRANSPORT_READOUT { int x, y, cells; const char* text; };
const TRANSPORT_READOUT transport_readouts[] = {
    {34, 8, 10, "   1.1.000"}, {136, 8, 10, "  0:00.000"}, {283, 8, 5, "  Int"},  {384, 7, 10, "   1.1.000"},
    {486, 7, 10, "   2.1.000"}, {384, 27, 10, "   5.1.000"}, {486, 27, 10, "   9.1.000"}, {384, 47, 10, "   Looping"},
    {486, 47, 10, "  Disabled"}, {666, 17, 3, "120"},      {643, 40, 13, "      C Major"}};

// Copies one 9-pixel cell of the font strip per character. The strip starts at character 32, so
// '1' (49) is glyph 17 and is read from x 153.
void draw_readout(wxDC& dc, const wxBitmap& font, const TRANSPORT_READOUT& r) {
    wxMemoryDC glyphs;
    glyphs.SelectObjectAsSource(font);
    const int last = 32 + font.GetWidth() / 9 - 1;
    for (int i = 0; i < r.cells; ++i) {
        // Cells past the end of the text become blanks. Where signed char has 8 bits, codes above
        // 127 turn negative, fail the range test below and also show glyph 0.
        const int ch = i < static_cast<int>(std::string(r.text).size()) ? static_cast<signed char>(r.text[i]) : ' ';
        const int glyph = ch >= 32 && ch <= last ? ch - 32 : 0;
        // The last cell is copied only 7 pixels wide, so ten cells cover 9 * 9 + 7 = 88 pixels.
        dc.Blit(r.x + i * 9, r.y, i == r.cells - 1 ? 7 : 9, 11, &glyphs, glyph * 9, 0);
    }
}

// Paints from back to front: background, metal, right end, buttons, lights, read-outs. Each layer
// covers the ones before it, so the order matters.
wxBitmap transport_bar(int client_width) {
    const int left_border = 2, right_border = 0;
    const wxBitmap background = file_bitmap("transport_background_cyan.bmp");
    const wxBitmap metal = file_bitmap("transport_background_blank_metal.bmp");
    const wxBitmap end = file_bitmap("transport_background_right_end.bmp");
    const wxBitmap font = file_bitmap("transport_led_font_cyan.bmp");
    wxBitmap bar(client_width, background.GetHeight(), 24);
    wxMemoryDC dc(bar);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    const int right = client_width - left_border;
    dc.DrawBitmap(background, left_border, 0);
    if (right >= background.GetWidth()) {
        // Tiling starts at the background's width although the background is drawn 2 pixels in, so
        // the first tile covers its last two columns. The clip stops the last tile at right, which
        // is 998 for a width of 1000.
        dc.SetClippingRegion(background.GetWidth(), 0, right - background.GetWidth(), bar.GetHeight());
        for (int x = background.GetWidth(); x < right; x += metal.GetWidth()) dc.DrawBitmap(metal, x, 0);
        dc.DestroyClippingRegion();
    }
    // The end piece keeps to the right edge but never starts left of 761. At a width of 700, right
    // is 698 and the piece is left out.
    if (right >= 761) dc.DrawBitmap(end, std::max(761, right - end.GetWidth() - right_border), 0);
    for (const TRANSPORT_FACE& f : transport_faces)
        dc.DrawBitmap(file_bitmap(std::string("transport_") + f.name + (std::string(f.name) == "play" ? "_down" : "_up") +
                                  ".bmp"),
                      left_border + f.x, f.y);
    // The light at 133 belongs to the play button at 126, 7 pixels further left; it is lit to
    // match that button's pressed picture, so the bar looks as it does during playback.
    for (int x : {102, 133, 209, 240})
        dc.DrawBitmap(file_bitmap(x == 133 ? "transport_red_light_on.bmp" : "transport_red_light_off.bmp"),
                      left_border + x, 23);
    for (const TRANSPORT_READOUT& r : transport_readouts) draw_readout(dc, font, r);
    return bar;
}

// The tracks tool bar's layout: x from 6, y 2, a separator 4 pixels after a button and
// the next button 6 pixels after the separator.
wxBitmap tracks_tool_bar(bool disabled) {
    const std::vector<std::vector<unsigned>> groups = {
        {621, 622}, {637, 636}, {623, 624}, {634, 626, 627, 625}, {639, 638, 628}, {630, 629, 632, 631, 633}};
    // Pairs of enabled and disabled picture. No disabled id is also an enabled one, so the
    // replacement loop below cannot change a button twice. Buttons without a pair look the same in
    // both bars.
    const std::vector<std::pair<unsigned, unsigned>> off = {{626, 643}, {627, 644}, {625, 645},
                                                            {639, 640}, {638, 641}, {628, 642}};
    wxBitmap bar(640, 28, 24);
    wxMemoryDC dc(bar);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 27, 640, 27);
    const wxBitmap separator = resource(419);
    int x = 6;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        int h = 0;
        for (unsigned id : groups[g]) {
            for (auto [on, gone] : off)
                if (disabled && id == on) id = gone;
            const wxBitmap face = masked(resource(id), ARTWORK_KEY::MAGENTA);
            dc.DrawBitmap(face, x, 2, true);
            x += face.GetWidth();
            h = face.GetHeight();
        }
        if (g + 1 < groups.size()) {
            // The separator is cut to 2 pixels by the height of the group's last button. With the
            // spaces around it, the next group starts 4 + 2 + 6 = 12 pixels on.
            dc.DrawBitmap(separator.GetSubBitmap(wxRect(0, 0, 2, h)), x + 4, 2);
            x += 4 + 2 + 6;
        }
    }
    return bar;
}

}  // namespace

TEST(ArtworkScreens, ContactSheetsTransportAndToolBar) {
    // The skip returns from the test here, so save never runs without a folder.
    if (!std::getenv("VORBEL_SCREENSHOT_DIR")) GTEST_SKIP() << "VORBEL_SCREENSHOT_DIR names no folder";
    const auto groups = {ARTWORK_GROUP::DIALOGS, ARTWORK_GROUP::CONTROLS, ARTWORK_GROUP::TRACKS_WINDOW,
                         ARTWORK_GROUP::TRANSPORT};
    save(contact_sheet(groups, 1, 1000), "issue-19-contact-1x.png");
    save(contact_sheet(groups, 4, 2400), "issue-19-contact-4x.png");
    save(transport_bar(1000), "issue-19-transport-1000.png");
    save(transport_bar(700), "issue-19-transport-700.png");
    const wxBitmap bar = transport_bar(1000);
    // The second crop reaches x 768, so it needs the 1000-pixel bar. Enlarged three times, the
    // crops are 930 and 510 wide and 192 high, which stack to 930 by 390.
    save(stacked({enlarged(bar.GetSubBitmap(wxRect(24, 0, 310, 64)), 3),
                  enlarged(bar.GetSubBitmap(wxRect(598, 0, 170, 64)), 3)},
                 6),
         "issue-19-led-readouts.png");
    save(enlarged(stacked({tracks_tool_bar(false), tracks_tool_bar(true)}, 4), 2), "issue-19-tracks-tool-bar.png");
}
