// The style editor's pictures for the eye (skipped without VORBEL_SCREENSHOT_DIR):
// contact sheets at 1:1 and 4:1 of the editor's and of its pages' pictures, and the band style mix page composed from its pictures
// at the places its board puts them: header bar with the mixer tab selected, three
// strips with knobs, read-outs, fader thumbs and the tree's pictures beside it.
#include "artwork_pictures.h"
#include "core/styleeditor/style_editor_layouts.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace artwork_pictures;

namespace {

// Each character is copied from one row of equally wide cells, so the text always advances by
// MIXER_DIGIT_WIDTH. A character outside the picture's range falls back to the first cell instead
// of reading beyond the row.
void draw_readout(wxDC& dc, const wxBitmap& digits, int x, int y, const std::string& text) {
    wxMemoryDC glyphs;
    glyphs.SelectObjectAsSource(digits);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps a char above 127 from turning into a negative code before the range
        // check.
        const int code = static_cast<unsigned char>(text[i]);
        const int glyph = code >= MIXER_DIGIT_FIRST && code < MIXER_DIGIT_FIRST + MIXER_DIGIT_COUNT
                              ? code - MIXER_DIGIT_FIRST : 0;
        dc.Blit(x + static_cast<int>(i) * MIXER_DIGIT_WIDTH, y, MIXER_DIGIT_WIDTH, MIXER_DIGIT_HEIGHT, &glyphs,
                glyph * MIXER_DIGIT_WIDTH, 0);
    }
}

// The first four values stand in the order of the knobs' rows, as knob_values copies them by
// position. In chorus, reverb and pan a negative value means OFF; velocity and level are signed
// amounts.
struct STRIP_VALUES { int chorus, reverb, velocity, pan, level; const char* name; };

// The array reference accepts exactly three strips, matching the page width and the loop below.
// The extra 160 pixels hold the tree's pictures.
wxBitmap mix_page(const STRIP_VALUES (&strips)[3]) {
    const int top = HEADER_BAR_HEIGHT;
    wxBitmap page(3 * MIXER_STRIP_WIDTH + 160, top + MIXER_STRIP_HEIGHT, 24);
    wxMemoryDC dc(page);
    const wxBitmap tile = resource(MIXER_PAGE_TILE_BITMAP);
    for (int y = 0; y < page.GetHeight(); y += tile.GetHeight())
        for (int x = 0; x < page.GetWidth(); x += tile.GetWidth()) dc.DrawBitmap(tile, x, y);
    const HEADER_BAR_LAYOUT& bar = header_bar_layout(HEADER_BAR_KIND::BAND_STYLE);
    dc.DrawBitmap(resource(bar.background), 0, 0);
    dc.DrawBitmap(resource(bar.regions[1].selected), bar.regions[1].x, 0);
    const wxBitmap knob = resource(MIXER_KNOB_BITMAP), digits = resource(MIXER_DIGITS_BITMAP);
    for (int s = 0; s < 3; ++s) {
        const STRIP_VALUES& v = strips[s];
        const int ox = s * MIXER_STRIP_WIDTH, oy = top;
        dc.DrawBitmap(resource(MIXER_STRIP_BITMAP), ox, oy);
        const int knob_values[] = {v.chorus, v.reverb, v.velocity, v.pan};
        // Formats a value by its row: 0 chorus, 1 reverb, 2 velocity, 3 pan, 4 level. The results
        // for the values used here are three characters long, so the read-outs line up.
        auto text = [](int value, int row) {
            char buf[16];
            // Pan counts from the centre at 64: 20 gives L44, 64 gives CTR and 127 gives R63. A
            // negative pan drops through to OFF below.
            if (row == 3 && value >= 0) {
                if (value == 64) return std::string("CTR");
                std::snprintf(buf, sizeof buf, value < 64 ? "L%02i" : "R%02i", value < 64 ? 64 - value : value - 64);
                return std::string(buf);
            }
            if (row != 2 && row != 4 && value < 0) return std::string("OFF");
            // A value of -100 or less would need four characters, so character 96 takes the place
            // of the minus sign and the hundreds digit: -127 becomes character 96 followed by 27.
            if (value <= -100) {
                std::snprintf(buf, sizeof buf, "%c%02i", 96, -(value + 100));
                return std::string(buf);
            }
            std::snprintf(buf, sizeof buf, "%3i", value);
            return std::string(buf);
        };
        // Only a display advances the row, so mixer_strip_elements must list each knob before its
        // own read-out. A knob after the fourth display would index past knob_values.
        int row = 0;
        for (const MIXER_STRIP_ELEMENT& e : mixer_strip_elements) {
            if (e.kind == MIXER_KNOB) {
                const int value = knob_values[row];
                // Velocity turns over -127 to 127, the other knobs over -1 to 127, so their OFF
                // position is the leftmost stop.
                const int lo = row == 2 ? -127 : -1, hi = 127;
                dc.DrawBitmap(knob, ox + e.x, oy + e.y);
                // The pointer sweeps 270 degrees clockwise, from 225 at lo to -45 at hi. Velocity
                // 0 gives 225 - 270 * 127 / 254 = 90, straight up. The sine is subtracted below
                // because y grows downwards.
                const double angle = (225 - 270.0 * (value - lo) / (hi - lo)) * M_PI / 180;
                const int cx = ox + e.x + e.width / 2, cy = oy + e.y + e.height / 2;
                dc.SetPen(wxPen(*wxBLACK, 2));
                dc.DrawLine(cx, cy, cx + static_cast<int>(10 * std::cos(angle)), cy - static_cast<int>(10 * std::sin(angle)));
            } else if (e.kind == MIXER_DISPLAY) {
                const int value = row < 4 ? knob_values[row] : v.level;
                draw_readout(dc, digits, ox + e.x, oy + e.y, text(value, row));
                ++row;
            } else if (e.kind == MIXER_FADER) {
                dc.DrawBitmap(resource(MIXER_FADER_BITMAP), ox + e.x, oy + e.y);
                // The thumb's top edge can move only over what its own height leaves free. Level
                // 127 puts it at offset 0, level -127 at the full travel and level 0 halfway.
                const int travel = e.height - MIXER_FADER_THUMB_HEIGHT;
                dc.DrawBitmap(resource(MIXER_THUMB_BITMAP), ox + e.x + MIXER_FADER_THUMB_X,
                              oy + e.y + travel - (v.level + 127) * travel / 254);
            } else if (e.kind == MIXER_LABEL) {
                dc.SetFont(wxFont(wxFontInfo(7).FaceName("Sans")));
                dc.SetTextForeground(*wxBLACK);
                dc.DrawText(v.name, ox + e.x + 2, oy + e.y + 1);
            }
        }
    }
    // the tree's pictures in a column beside the strips
    for (std::size_t k = 0; k < std::size(style_tree_pictures); ++k)
        dc.DrawBitmap(masked(resource(style_tree_pictures[k]), ARTWORK_KEY::TEAL), 3 * MIXER_STRIP_WIDTH + 12 + (k / 14) * 20,
                      top + 8 + static_cast<int>(k % 14) * 20, true);
    return page;
}

}  // namespace

TEST(ArtworkScreens, StyleEditorPictures) {
    if (!std::getenv("VORBEL_SCREENSHOT_DIR")) GTEST_SKIP() << "VORBEL_SCREENSHOT_DIR names no folder";
    save(contact_sheet({ARTWORK_GROUP::STYLE_EDITOR}, 1, 1000), "issue-56-contact-1x.png");
    save(contact_sheet({ARTWORK_GROUP::STYLE_EDITOR}, 4, 2600), "issue-56-contact-4x.png");
    save(contact_sheet({ARTWORK_GROUP::STYLE_PAGES}, 1, 1000), "issue-56-contact2-1x.png");
    save(contact_sheet({ARTWORK_GROUP::STYLE_PAGES}, 4, 2600), "issue-56-contact2-4x.png");
    // The values reach the special read-outs and both ends of the scales: OFF, CTR, L44, R63, a
    // velocity of -127, and the fader at its middle, top and bottom.
    const STRIP_VALUES strips[3] = {{40, -1, 0, 64, 0, "Drums"}, {127, 64, -127, 20, 127, "Fingered Bass"},
                                    {-1, 10, 35, 127, -127, "Piano"}};
    save(mix_page(strips), "issue-56-mix-page.png");
}
