// Pictures of the measures view's, piano roll's and chord voicing editor's artwork for
// the eye, written to VORBEL_SCREENSHOT_DIR (skipped without it). The windows are
// composed the way they lay their pictures out: the measures tool bar with snap on and
// off over a chord sheet that shows every mark in its template box, the drag cursors
// over the sheet, the piano roll's panes and tool bar at the closest and the farthest
// zoom, and the voicing editor's forms with both keyboards.
#include "artwork_pictures.h"

#include "gui/base/CResourceManager.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using namespace artwork_pictures;

namespace {

// Takes a colour with red in the lowest byte, the reverse of the usual web order: 0xB36900 is red
// 0x00, green 0x69, blue 0xB3. The hex colours below are written this way.
wxColour bgr(unsigned long colorref) { return wxColour(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF); }

wxFont small_font(int points = 8) { return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS)); }

// Pixels in the key colour stay transparent. The key must be the one the picture was painted with;
// the keyboard marks pass GREEN instead of the default.
void draw_keyed(wxDC& dc, unsigned id, int x, int y, ARTWORK_KEY key = ARTWORK_KEY::MAGENTA) {
    dc.DrawBitmap(masked(resource(id), key), x, y, true);
}

// A cursor as the pointer shows it: its hot spot on the point.
void draw_cursor(wxDC& dc, unsigned id, wxPoint at) {
    wxImage image;
    // A fatal assertion needs a function returning void and leaves only that function, so a cursor
    // that fails to load is reported while the caller goes on to the next one.
    ASSERT_TRUE(CResourceManager::load_cursor_image(id, image)) << id;
    dc.DrawBitmap(wxBitmap(image), at.x - image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X),
                  at.y - image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), true);
}

// --- the measures tool bar --------------------------------------------------------------

struct TOOL { unsigned normal, pressed, hover; };
// Each inner list is one group between separators, and the order within a group is the order on
// the bar. The normal id also serves as the button's name in the hovered and pressed lists.
const std::vector<std::vector<TOOL>> measure_tool_groups = {
    {{240, 239, 238}, {243, 242, 241}, {234, 233, 232}},
    {{249, 248, 247}, {252, 251, 250}, {220, 217, 216}, {231, 230, 229}},
    {{202, 201, 200}, {211, 210, 209}},
    {{199, 198, 197}, {266, 265, 264}, {208, 207, 206}},
    {{258, 257, 256}, {261, 260, 259}, {246, 245, 244}, {255, 254, 253}, {237, 236, 235}}};

// The read-out at (10, 6), then every button at y 2; 5 pixels after the snap button and
// after each group a 2-pixel separator as tall as the buttons, and the next group 7
// pixels after it. hovered and pressed name buttons shown in those looks.
wxBitmap measures_tool_bar(int width, bool snap_on, const std::vector<unsigned>& hovered = {},
                           const std::vector<unsigned>& pressed = {}) {
    wxBitmap bar(width, 28, 24);
    wxMemoryDC dc(bar);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetBrush(wxBrush(wxColour(0x2C, 0x2C, 0x2C)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(10, 6, 115, 16);
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 11)).Family(wxFONTFAMILY_SWISS)));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText("5.2 + 1 8th", 14, 7);
    const wxBitmap separator = resource(419);
    // Pressed is tested first, so a button named in both lists shows its pressed look.
    auto look = [&](const TOOL& t) {
        if (std::count(pressed.begin(), pressed.end(), t.normal)) return t.pressed;
        return std::count(hovered.begin(), hovered.end(), t.normal) ? t.hover : t.normal;
    };
    int x = 130;
    // Snap changes its whole set of three pictures with its state, so it is chosen here and not
    // kept in the constant table.
    const TOOL snap = snap_on ? TOOL{228, 227, 226} : TOOL{225, 224, 223};
    // The snap button forms a group of its own, which lets the loop below place the separator
    // after it by the same rule as for the other groups.
    std::vector<std::vector<TOOL>> groups = {{snap}};
    groups.insert(groups.end(), measure_tool_groups.begin(), measure_tool_groups.end());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const TOOL& t : groups[g]) {
            const wxBitmap face = masked(resource(look(t)), ARTWORK_KEY::MAGENTA);
            dc.DrawBitmap(face, x, 2, true);
            x += face.GetWidth();
        }
        if (g + 1 < groups.size()) {
            // Only the first 2 columns and 24 rows of the separator picture are used. GetSubBitmap
            // needs this rectangle to lie within the picture.
            dc.DrawBitmap(separator.GetSubBitmap(wxRect(0, 0, 2, 24)), x + 5, 2);
            x += 5 + 2 + 7;
        }
    }
    return bar;
}

// --- the chord sheet --------------------------------------------------------------------

const wxColour SHEET_BACK = bgr(0xFCFFFF);

// The template's boxes within one measure cell (the default template, Part of the view):
// rows above, the staff, two rows below; the staff items overlay the staff.
struct CELL_BOXES {
    // Offsets in pixels from the top of a cell; height is the distance from one line of measures
    // to the next.
    int above, staff_top, below1, below2, height;
};

CELL_BOXES boxes_for(int font_height) {
    CELL_BOXES b;
    b.above = font_height + 9;
    b.staff_top = b.above;
    b.below1 = b.above + 20 + 1;
    b.below2 = b.below1 + font_height + 2;
    b.height = b.below2 + font_height + 3;
    return b;
}

// The song fills these fields by position, so a new field belongs at the end. A zero bitmap id or
// a null text means there is no such mark; the punch clocks use -1 for that, because clock 0 is a
// valid place.
struct MEASURE {
    std::vector<std::pair<int, const char*>> chords;   // clock in the measure, name
    const char* time_sig = nullptr;                   // shown in black where it changes
    unsigned tempo = 0, progression = 0;              // bitmap ids
    bool loop_from = false, loop_to = false;
    int punch_in = -1, punch_out = -1;                // clock in the measure
    const char* style = nullptr;
    const char* part = nullptr;
    const char* comment = nullptr;
    int drum_fill = 0;                                // 1 second half, 2 whole, 3 last 120 clocks
};

// Twelve measures make three full lines. The loop runs from measure 2 to measure 4, the punch
// range from the start of measure 6 to clock 479 of measure 7, and measures 4, 8 and 12 show the
// three kinds of drum fill.
const std::vector<MEASURE> song = {
    {{{0, "C"}, {240, "Am7"}}, "4/4", 262, 212, false, false, -1, -1, "Jazz Combo", "Intro", "Count in 2 bars"},
    {{{0, "Dm7"}, {240, "G7"}}, nullptr, 0, 0, true},
    {{{0, "Em7"}, {240, "A7"}}},
    {{{0, "Dm7"}, {240, "G7b9"}}, nullptr, 0, 0, false, true, -1, -1, nullptr, nullptr, nullptr, 2},
    {{{0, "C"}, {120, "C/E"}, {240, "F"}}, nullptr, 263, 214, false, false, -1, -1, "Latin Band", "Verse"},
    {{{0, "Fm6"}}, nullptr, 0, 0, false, false, 0},
    {{{0, "Em7"}, {240, "Ebdim"}}, nullptr, 0, 0, false, false, -1, 479},
    {{{0, "Dm7"}, {240, "G7"}}, nullptr, 0, 0, false, false, -1, -1, nullptr, nullptr, nullptr, 1},
    {{{0, "C"}}, nullptr, 0, 215, false, false, -1, -1, nullptr, "Ending", "ritardando"},
    {{{0, "F"}, {240, "G"}}},
    {{{0, "Am"}}},
    {{{0, "C6"}}, nullptr, 0, 0, false, false, -1, -1, nullptr, nullptr, nullptr, 3},
};

// Centres the text vertically in the font the caller has selected. It leaves its own pen, brush
// and text colour in the device context, so the caller must set them again before drawing anything
// else.
void draw_box_text(wxDC& dc, const wxRect& box, const char* text, wxColour fill, wxColour outline, wxColour ink,
                   int left_border) {
    dc.SetPen(wxPen(outline));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(box);
    dc.SetTextForeground(ink);
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, box.x + left_border, box.y + (box.height - size.y) / 2);
}

void draw_measure(wxDC& dc, const MEASURE& m, int number, const wxRect& cell, const CELL_BOXES& b, bool line_start,
                  bool punched) {
    // The measure is taken as 480 clocks, which makes a quarter note 120 and a 16th 30. All clocks
    // in the song are on this scale.
    const int len = 480, staff = cell.y + b.staff_top, w = cell.width;
    // Maps a clock linearly to the space between left and the cell's right side less the inset. In
    // a cell 223 wide with left at 25, clock 240 lands at 25 + 198 * 240 / 480 = 124.
    auto x_of = [&](int left, int right_inset, int clock) {
        return left + (w - (left - cell.x) - right_inset) * clock / len;
    };
    // One pixel more than the cell's width is let through, since the closing bar line lies on the
    // column where the next cell begins.
    dc.SetClippingRegion(cell.x, cell.y, w + 1, b.height);
    // the staff
    dc.SetPen(*wxBLACK_PEN);
    for (int k = 0; k <= 4; ++k) dc.DrawLine(cell.x, staff + 5 * k, cell.GetRight() + 1, staff + 5 * k);
    dc.DrawLine(cell.x, staff, cell.x, staff + 21);
    dc.DrawLine(cell.GetRight() + 1, staff, cell.GetRight() + 1, staff + 21);
    // hash marks in 16ths from x 25, 7 below the staff's top
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(bgr(0x202020)));
    // Sixteen marks: a tall one on each quarter, a short one two pixels wide on the eighth
    // between, and thin ones on the remaining 16ths.
    for (int k = 0; k < len / 30; ++k) {
        const int x = x_of(cell.x + 25, 0, 30 * k);
        if (k % 4 == 0)
            dc.DrawRectangle(x, staff + 7, 2, 7);
        else
            dc.DrawRectangle(x, staff + 9, k % 4 == 2 ? 2 : 1, 3);
    }
    // the staff's items
    if (m.part) {
        const wxSize size = dc.GetTextExtent(m.part);
        // The part name is centred between the start of the hash marks and 8 pixels before the bar
        // line. The box is 6 wider than the text, leaving the border of 3 on both sides.
        const int left = cell.x + 25, right = cell.GetRight() + 1 - 8, box_w = size.x + 6;
        draw_box_text(dc, wxRect(left + (right - left) / 2 - box_w / 2, staff, box_w, 21), m.part, bgr(0xB36900),
                      bgr(0x404040), bgr(0xE6FFFF), 3);
    }
    if (m.drum_fill) {
        const int left = cell.x + 25, right = cell.GetRight() + 1;
        // In a cell 223 wide the bar starts at 124 for the second half, at 25 for the whole
        // measure, and at 223 - 198 / 4 = 174 for the last 120 clocks, a quarter of the measure.
        const int from = m.drum_fill == 1 ? (left + right) / 2 : m.drum_fill == 2 ? left : right - (right - left) / 4;
        dc.SetBrush(wxBrush(bgr(0xD46767)));
        dc.DrawRectangle(from, staff + 1, right - from, 2);
    }
    if (m.loop_from) draw_keyed(dc, 221, cell.x, staff);
    if (m.loop_to) draw_keyed(dc, 222, cell.GetRight() + 1 - 7, staff);
    if (m.time_sig || line_start) {
        // A measure that opens a line without a change of its own repeats the signature in grey.
        // The text is fixed at 4/4 for these, in keeping with the 480 clocks assumed above.
        const std::string sig = m.time_sig ? m.time_sig : "4/4";
        dc.SetFont(wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS)));
        dc.SetTextForeground(m.time_sig ? *wxBLACK : bgr(0x808080));
        dc.SetTextBackground(SHEET_BACK);
        // The solid background wipes out the staff lines behind the digits. It has to be switched
        // back afterwards, or the later texts would paint boxes over the pictures and bars.
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        // Characters 0 and 2 are taken as the two numbers, so the signature must have a single
        // digit on either side of the slash.
        dc.DrawText(sig.substr(0, 1), cell.x + 9, staff + 1);
        dc.DrawText(sig.substr(2, 1), cell.x + 9, staff + 10);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The number, chords, style and comment below rely on the small font being selected again.
        dc.SetFont(small_font());
    }
    if (m.tempo) draw_keyed(dc, m.tempo, cell.x + 17, staff + 1);
    if (m.progression) dc.DrawBitmap(resource(m.progression), cell.GetRight() + 1 - 10, staff + 8);
    // above: the number and the chords
    dc.SetTextForeground(punched ? bgr(0x0000FF) : *wxBLACK);
    dc.DrawText(std::to_string(number), cell.x, cell.y + 6);
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(SHEET_BACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    for (auto it = m.chords.rbegin(); it != m.chords.rend(); ++it)   // an earlier chord's box covers a later one
        dc.DrawText(it->second, x_of(cell.x + 25, 0, it->first), cell.y + 6);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // below: the band style, the punch marks, the comment
    if (m.style)
        draw_box_text(dc, wxRect(cell.x, cell.y + b.below1 - 1, w + 1, b.below2 - b.below1 - 1), m.style, bgr(0x997165),
                      bgr(0x1E1E1E), bgr(0xFEFCF4), 2);
    // The mark is moved 4 pixels to the left of its clock's place, so clock 0 puts its left edge
    // at 21 within the cell.
    if (m.punch_in >= 0) draw_keyed(dc, 218, x_of(cell.x + 25, 0, m.punch_in) - 4, cell.y + b.below1);
    // The inset of 3 holds back a mark at the end of the measure: clock 479 in a cell 223 wide
    // gives 25 + 195 * 479 / 480 = 219, short of the bar line at 223.
    if (m.punch_out >= 0) draw_keyed(dc, 219, x_of(cell.x + 25, 3, m.punch_out), cell.y + b.below1);
    if (m.comment) {
        dc.SetTextForeground(bgr(0x202020));
        dc.DrawText(m.comment, cell.x + 20, cell.y + b.below2);
    }
    // A wxDC combines a new clipping region with the one in force, so without this reset the next
    // cell would be clipped to nothing or to a sliver.
    dc.DestroyClippingRegion();
}

// The song's measures, four to a line, and the chord cursor at measure 10.
wxBitmap chord_sheet(int width) {
    // The sheet's height depends on the font, which can be measured only through a device context;
    // a bitmap of one pixel supplies one before the sheet exists.
    wxBitmap probe(1, 1);
    wxMemoryDC measure(probe);
    measure.SetFont(small_font());
    const CELL_BOXES b = boxes_for(measure.GetCharHeight());
    // The line count is rounded up, so a last line with fewer than four measures still gets its
    // room. A width of 900 gives cells of 223, after a margin of 4 on each side.
    const int lines = static_cast<int>(song.size() + 3) / 4, cell_w = (width - 8) / 4;
    wxBitmap sheet(width, lines * b.height + 6, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(SHEET_BACK));
    dc.Clear();
    dc.SetFont(small_font());
    for (std::size_t i = 0; i < song.size(); ++i) {
        const wxRect cell(4 + static_cast<int>(i % 4) * cell_w, 2 + static_cast<int>(i / 4) * b.height, cell_w, b.height);
        // Indices 5 and 6 are measures 6 and 7, the ones between the song's punch marks. This
        // range is fixed here and must follow the song if the marks move.
        const bool punched = i >= 5 && i <= 6;
        draw_measure(dc, song[i], static_cast<int>(i) + 1, cell, b, i % 4 == 0, punched);
        if (i == 9) {   // the chord cursor
            dc.SetBrush(wxBrush(bgr(0xB36900)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            // The same mapping as x_of in draw_measure, for clock 240, so that the bar covers the
            // chord G of this measure, whose name is then written again in the light colour.
            const int x = cell.x + 25 + (cell_w - 25) * 240 / 480;
            dc.DrawRectangle(x, cell.y + 6, 35, measure.GetCharHeight());
            dc.SetTextForeground(bgr(0xE6FFFF));
            dc.DrawText("G", x, cell.y + 6);
        }
    }
    return sheet;
}

// --- the piano roll ---------------------------------------------------------------------

const int row_heights[] = {32, 28, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4};
// Indexed by hzoom, as row_heights is by vzoom. At index 4 a pixel covers 8 clocks, so a measure
// of 480 clocks is 60 pixels wide.
const int clocks_per_pixel[] = {1, 2, 4, 6, 8, 10, 12, 14, 16};
bool is_black(int note) { const int pc = note % 12; return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10; }

// The colour is in the form bgr takes, with red lowest. The list's order is the drawing order, so
// a later note covers an earlier one where they overlap.
struct NOTE { int clock, duration, note; unsigned long colour; bool hatched, selected; };

// Notes of several compiled types: drums, voicing arpeggio and chording, chord based,
// shifting, key signature based, wildcard groove and an uncompiled one.
std::vector<NOTE> piano_notes(int base) {
    const unsigned long arp = 0x80C0FF, chording = 0xFF80C0, chord = 0xFFA54A, shifting = 0x80FF80, key = 0x8080FF,
                        groove = 0xF0F080, drum = 0xC0FFFF, raw = 0x0000FF;
    std::vector<NOTE> notes;
    const int melody[] = {0, 4, 7, 12, 7, 4, 2, 5, 9, 14, 9, 5};
    // Twelve steps of 120 clocks, the first six in one colour and the rest in another. Steps 2 and
    // 7 are hatched, and step 3 is the one selected note in the list.
    for (int k = 0; k < 12; ++k)
        notes.push_back({k * 120, 100, base + melody[k], k < 6 ? arp : chording, k % 5 == 2, k == 3});
    for (int k = 0; k < 6; ++k) notes.push_back({k * 240, 220, base - 5 - (k % 3), chord, false, false});
    for (int k = 0; k < 4; ++k) notes.push_back({60 + k * 360, 180, base + 3 + k, shifting, k == 1, false});
    for (int k = 0; k < 3; ++k) notes.push_back({200 + k * 480, 300, base - 2 + 2 * k, key, false, false});
    for (int k = 0; k < 8; ++k) notes.push_back({k * 180, 60, base - 8, groove, false, false});
    for (int k = 0; k < 16; ++k) notes.push_back({k * 90, 30, base - 11, drum, false, false});
    notes.push_back({1100, 200, base + 1, raw, false, false});
    return notes;
}

// Selected notes and the play cursor are shown inverted; their rectangles go to inverted.
void draw_edit_area(wxDC& dc, const wxRect& r, int top_note, int base, int row, int cpp, std::vector<wxRect>& inverted) {
    dc.SetClippingRegion(r);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(r);
    const wxBrush keys(resource(291));
    // Rows run down the screen while the note numbers fall. The test for note >= 0 keeps the
    // shading off rows that lie below the lowest note.
    for (int y = 0, note = top_note; y <= r.height; y += row, --note) {
        if (note >= 0 && is_black(note)) {
            dc.SetBrush(keys);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(r.x, r.y + y, r.width, row);
        }
        // The line is the upper edge of its row, so the coloured one, above a B, marks the border
        // between two octaves.
        dc.SetPen(wxPen(note % 12 == 11 ? bgr(0xE3574B) : bgr(0x373737)));
        dc.DrawLine(r.x, r.y + y, r.GetRight() + 1, r.y + y);
    }
    for (int clock = 0; clock / cpp <= r.width; clock += 120) {
        const bool measure = clock % 480 == 0;
        if (!measure && 120 / cpp <= 2) continue;
        dc.SetPen(wxPen(measure ? bgr(0x373737) : bgr(0xDEDEDE)));
        dc.DrawLine(r.x + clock / cpp, r.y, r.x + clock / cpp, r.GetBottom() + 1);
    }
    for (const NOTE& n : piano_notes(base)) {
        // A short note keeps at least one pixel of width, or it would vanish at a far zoom: 30
        // clocks at 8 clocks a pixel give 3 pixels.
        const int x = r.x + n.clock / cpp, w = std::max(1, std::max(n.duration, 3) / cpp);
        // top_note fills the first row. With 66 on top and rows of 32, note 62 starts 4 * 32 = 128
        // pixels down.
        const int y = r.y + (top_note - n.note) * row;
        const wxRect box(x, y, w, row);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(bgr(n.colour)));
        dc.DrawRectangle(box);
        if (n.hatched) {
            dc.SetBrush(wxBrush(*wxBLACK, wxBRUSHSTYLE_FDIAGONAL_HATCH));
            dc.DrawRectangle(box);
        }
        // The inversion happens later on the finished bitmap, where this clipping region no longer
        // applies, so the rectangle is cut to the edit area here.
        if (n.selected) inverted.push_back(wxRect(box).Intersect(r));
    }
    inverted.push_back(wxRect(r.x + 700 / cpp, r.y, 1, r.height));   // the play cursor
    dc.DestroyClippingRegion();
}

void draw_keys(wxDC& dc, const wxRect& r, int top_note, int row) {
    dc.SetClippingRegion(r);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(r);
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 11)).Family(wxFONTFAMILY_SWISS)));
    const int black_w = r.width * 2 / 3;
    for (int y = 0, note = top_note; y < r.height; y += row, --note) {
        // The double remainder keeps the pitch class within 0 to 11 even for a negative note: -1
        // gives 11.
        const int top = r.y + y, mid = top + row / 2, pc = ((note % 12) + 12) % 12;
        if (is_black(note)) {
            dc.SetPen(wxPen(wxColour(192, 192, 192)));
            // The two lines run across the full width at the middle of the row and form the gap
            // between the neighbouring white keys. The black key is painted afterwards and hides
            // them on its part of the width.
            dc.DrawLine(r.x, mid - 1, r.GetRight() + 1, mid - 1);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(r.x, mid, r.GetRight() + 1, mid);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(r.x, top, black_w, row);
            dc.SetPen(wxPen(wxColour(128, 128, 128)));
            dc.DrawLine(r.x, top + row - 2, r.x + black_w - 2, top + row - 2);
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawLine(r.x + 1, top + 1, r.x + black_w - 2, top + 1);
            dc.DrawLine(r.x + black_w - 2, top + 1, r.x + black_w - 2, top + row - 1);
        } else if (pc == 0 || pc == 5) {
            // Below C and F there is no black key, so the gap to the next white key lies at the
            // bottom of the row and not in the middle of another one.
            dc.SetPen(wxPen(wxColour(192, 192, 192)));
            dc.DrawLine(r.x, top + row - 1, r.GetRight() + 1, top + row - 1);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(r.x, top + row, r.GetRight() + 1, top + row);
        }
        if (pc == 0) {
            const std::string label = " C" + std::to_string(note / 12) + " ";
            const wxSize size = dc.GetTextExtent(label);
            // The label straddles the bottom edge of the C row and is left out when half its
            // height does not fit in a row. A text 12 high appears in rows of 8 but not in rows of
            // 4.
            if (size.y / 2 < row) {
                dc.SetTextForeground(*wxBLACK);
                dc.SetTextBackground(*wxWHITE);
                dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
                dc.DrawText(label, r.x, top + row - size.y / 2);
                dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            }
        }
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(r.GetRight(), r.y, r.GetRight(), r.GetBottom() + 1);
    dc.DestroyClippingRegion();
}

void draw_scale(wxDC& dc, const wxRect& r, int cpp) {
    dc.SetClippingRegion(r);
    const wxBitmap tile = resource(267), marker = resource(268);
    for (int x = r.x; x < r.GetRight() + 1; x += tile.GetWidth()) dc.DrawBitmap(tile, x, r.y);
    dc.SetFont(*wxSWISS_FONT);
    dc.SetTextForeground(wxColour(245, 245, 245));
    for (int m = 0; (m * 480) / cpp < r.width; ++m) {
        // Multiplying before dividing keeps rounding from adding up over the measures: at 14
        // clocks a pixel the seventh measure ends at 3360 / 14 = 240, where seven widths of 34
        // would reach only 238. The notes' places are divided the same way.
        const int end_x = r.x + ((m + 1) * 480) / cpp, left = end_x - 480 / cpp;
        dc.DrawBitmap(marker, end_x, r.y);
        const std::string number = std::to_string(m + 1);
        const wxSize size = dc.GetTextExtent(number);
        dc.DrawText(number, left + (end_x - left - size.x) / 2, r.y + (r.height - 1 - size.y) / 2);
    }
    dc.DestroyClippingRegion();
}

void draw_grey_pane(wxDC& dc, const wxRect& r) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
    dc.DrawRectangle(r);
}

void draw_status(wxDC& dc, const wxRect& r, const char* text) {
    draw_grey_pane(dc, r);
    // Dark lines at the left and top with white ones at the right and bottom make the pane look
    // sunken; draw_splitter swaps the two colours to look raised.
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.DrawLine(r.x + 1, r.GetBottom() - 1, r.x + 1, r.y);
    dc.DrawLine(r.x + 1, r.y, r.GetRight() - 1, r.y);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(r.GetRight() - 1, r.y, r.GetRight() - 1, r.GetBottom() - 1);
    dc.DrawLine(r.GetRight() - 1, r.GetBottom() - 1, r.x + 1, r.GetBottom() - 1);
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 11)).Family(wxFONTFAMILY_SWISS)));
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, r.x + 3, r.GetBottom() - 3 - dc.GetCharHeight() + 1);
}

void draw_splitter(wxDC& dc, const wxRect& r) {
    draw_grey_pane(dc, r);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(r.x + 1, r.GetBottom() - 1, r.x + 1, r.y + 1);
    dc.DrawLine(r.x + 1, r.y + 1, r.GetRight() - 1, r.y + 1);
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.DrawLine(r.GetRight() - 1, r.y + 1, r.GetRight() - 1, r.GetBottom() - 1);
    dc.DrawLine(r.GetRight() - 1, r.GetBottom() - 1, r.x + 1, r.GetBottom() - 1);
}

// A plain stand-in for a system control that a memory picture cannot hold.
void draw_stand_in(wxDC& dc, const wxRect& r, const char* text, bool arrow) {
    dc.SetPen(wxPen(wxColour(122, 122, 122)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(r);
    // The font is not set here, so the text appears in whichever one the caller selected last.
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, r.x + 4, r.y + (r.height - dc.GetCharHeight()) / 2);
    if (arrow) {
        const int cx = r.GetRight() - 8, cy = r.y + r.height / 2 - 1;
        const wxPoint tri[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawPolygon(3, tri);
    }
}

void draw_scroll_bar(wxDC& dc, const wxRect& r, bool horizontal) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(222, 222, 220)));
    dc.DrawRectangle(r);
    // The thumb has a fixed place and size; it does not follow the zoom or the notes shown.
    dc.SetBrush(wxBrush(wxColour(160, 164, 170)));
    if (horizontal)
        dc.DrawRoundedRectangle(r.x + 40, r.y + 4, 90, r.height - 8, 3);
    else
        dc.DrawRoundedRectangle(r.x + 4, r.y + 60, r.width - 8, 70, 3);
}

// The piano roll tool bar: the four tools from x 0, the lane list, the lane panel 155
// pixels after the list, then Solo, lane, Snap and edit buttons 5 pixels apart.
void draw_piano_tool_bar(wxDC& dc, int width, int tool, bool snap_on, int pressed_quarter) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
    dc.DrawRectangle(0, 0, width, 34);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, 33, width, 33);
    // Each pair holds the normal picture and then the one for the chosen tool, so the comparison t
    // == tool can serve directly as the index.
    const unsigned tools[4][2] = {{274, 273}, {290, 289}, {284, 283}, {299, 298}};
    int x = 0;
    for (int t = 0; t < 4; ++t) {
        dc.DrawBitmap(resource(tools[t][t == tool]), x, 2);
        x += 30;
    }
    x += 5;
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 11)).Family(wxFONTFAMILY_SWISS)));
    draw_stand_in(dc, wxRect(x, 5, 150, 22), "Velocity", true);
    x += 155;
    dc.DrawBitmap(resource(276), x, 2);
    // The offsets within the lane panel and the pressed pictures share one index, 0 to 3, from the
    // upper left to the lower right. A negative pressed_quarter draws the panel alone.
    const wxPoint quarters[] = {{1, 1}, {16, 1}, {1, 16}, {16, 16}};
    const unsigned pressed[] = {280, 277, 279, 278};
    if (pressed_quarter >= 0)
        dc.DrawBitmap(resource(pressed[pressed_quarter]), x + quarters[pressed_quarter].x, 2 + quarters[pressed_quarter].y);
    x += resource(276).GetWidth() + 5;
    for (unsigned id : {297u, 300u, snap_on ? 295u : 293u, 282u}) {
        const wxBitmap b = resource(id);
        dc.DrawBitmap(b, x, 2);
        x += b.GetWidth() + 5;
    }
}

// Works on a copy of the pixels and replaces the bitmap, so the bitmap must not be selected in a
// device context at the time. A pixel covered by two rectangles is flipped twice and gets its old
// colour back.
void invert(wxBitmap& b, const std::vector<wxRect>& rects) {
    wxImage image = b.ConvertToImage();
    for (wxRect r : rects) {
        // SetRGB needs coordinates within the image, so the overhang is cut off. A rectangle
        // wholly outside becomes empty and the loops do not run.
        r.Intersect(wxRect(image.GetSize()));
        for (int y = r.y; y <= r.GetBottom(); ++y)
            for (int x = r.x; x <= r.GetRight(); ++x)
                image.SetRGB(x, y, 255 - image.GetRed(x, y), 255 - image.GetGreen(x, y), 255 - image.GetBlue(x, y));
    }
    b = wxBitmap(image);
}

// The callers fill this by position. vzoom and hzoom are indices into the two zoom tables, not
// sizes, and -1 for pressed_quarter means that none is pressed.
struct PIANO_VIEW { int vzoom, hzoom, top_note, base, tool; bool snap_on; int pressed_quarter; };

void draw_lane(wxDC& dc, const wxRect& legend, const wxRect& lane, const PIANO_VIEW& v) {
    draw_grey_pane(dc, legend);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("Velocity", legend.x + 4, legend.y + 4);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(lane);
    for (const NOTE& n : piano_notes(v.base)) {
        const int x = lane.x + n.clock / clocks_per_pixel[v.hzoom], value = 40 + (n.note * 7 + n.clock / 30) % 80;
        // The list is not sorted by clock, so a note beyond the right edge is skipped and the
        // search goes on.
        if (x > lane.GetRight()) continue;
        dc.SetPen(wxPen(bgr(n.colour == 0xC0FFFF ? 0x808080 : 0x000000)));
        dc.DrawLine(x, lane.GetBottom(), x, lane.GetBottom() - value * (lane.height - 2) / 127);
    }
}

// The window laid out as its layout table says, W x H, with the controller lane 60 high.
void draw_piano_roll(wxDC& dc, int W, int H, const PIANO_VIEW& v, std::vector<wxRect>& inverted) {
    // For a window of 760 x 460, R is 744 and B is 444. The keys then get 444 - 34 - 17 - 5 - 60 =
    // 328 pixels and the lane starts at 384.
    const int hs = 16, vs = 16, R = W - vs, B = H - hs, T = 34, S = 17, K = 75, L = 75, P = 5, C = 60;
    const int row = row_heights[v.vzoom], cpp = clocks_per_pixel[v.hzoom];
    dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
    dc.Clear();
    // Goes down before the panes, because the lane reaches to the window's right edge and covers
    // the part of this picture above B.
    dc.DrawBitmap(resource(275), W - 32, H - 32);
    // In a window 460 high the bar ends at 347 and the two pictures below it stand at 347 and 363,
    // which brings the column down to 379, where the splitter begins.
    draw_scroll_bar(dc, wxRect(R, 0, vs, B - C - P - 32), false);
    dc.DrawBitmap(resource(303), R, B - C - P - 32);
    dc.DrawBitmap(resource(305), R, B - C - P - 16);
    draw_scroll_bar(dc, wxRect(0, B, R - 32, hs), true);
    dc.DrawBitmap(resource(286), R - 32, B);
    dc.DrawBitmap(resource(288), R - 16, B);
    draw_piano_tool_bar(dc, R, v.tool, v.snap_on, v.pressed_quarter);
    draw_status(dc, wxRect(0, T, K, S), "3.2.060 E5");
    draw_scale(dc, wxRect(K, T, R - K, S), cpp);
    const int keys_h = B - T - S - P - C, lane_y = T + S + keys_h + P;
    draw_keys(dc, wxRect(0, T + S, K, keys_h), v.top_note, row);
    draw_edit_area(dc, wxRect(K, T + S, R - K, keys_h), v.top_note, v.base, row, cpp, inverted);
    draw_splitter(dc, wxRect(0, T + S + keys_h, W, P));
    draw_lane(dc, wxRect(0, lane_y, L, B - lane_y), wxRect(L, lane_y, W - L, B - lane_y), v);
}

wxBitmap piano_roll(const PIANO_VIEW& v) {
    wxBitmap window(760, 460, 24);
    std::vector<wxRect> inverted;
    {
        // The inner block ends the device context, and with it the hold on the bitmap, before
        // invert reads and replaces that bitmap.
        wxMemoryDC dc(window);
        draw_piano_roll(dc, window.GetWidth(), window.GetHeight(), v, inverted);
    }
    invert(window, inverted);
    return window;
}

// --- the chord voicing editor -------------------------------------------------------------

// Text in the label font: upper case, glyph code - 32 for space to grave accent.
void draw_label(wxDC& dc, const wxBitmap& font, int x, int y, std::string text, std::size_t width) {
    // Shorter text is padded on the left and so ends at a fixed place: 1 in a width of 2 becomes a
    // space and 1. Longer text is not cut.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    wxMemoryDC glyphs;
    glyphs.SelectObjectAsSource(font);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int ch = std::toupper(static_cast<unsigned char>(text[i]));
        // C has code 67, so its cell is 35 and starts at 35 * 9 = 315. A character outside the
        // range shows as the space in cell 0.
        const int glyph = ch >= 32 && ch <= 96 ? ch - 32 : 0;
        dc.Blit(x + static_cast<int>(i) * 9, y, 9, 11, &glyphs, glyph * 9, 0);
    }
}

std::string note_name(int note) {
    // The bracket is the label font's character at the place of a flat sign, so pitch class 1
    // reads as D flat. Octaves count from 0 at note 0, which makes note 60 C5.
    static const char* names[] = {"C", "D[", "D", "E[", "E", "F", "G[", "G", "A[", "A", "B[", "B"};
    return names[note % 12] + std::to_string(note / 12);
}

// Where a mark goes within an octave 82 pixels wide, by pitch class. The white keys' marks lie at
// y 46, the black keys' higher up at 27.
const wxPoint mark_at[12] = {{3, 46}, {7, 27}, {15, 46}, {19, 27}, {26, 46}, {38, 46},
                             {42, 27}, {50, 46}, {54, 27}, {62, 46}, {66, 27}, {73, 46}};

// A keyboard strip at (x, y): its background, the key bed at (35, 42) with the marked
// keys from the first key shown, and the strip's switch and labels.
void draw_strip(wxDC& dc, int x, int y, bool range, int first_key, const std::vector<int>& marked, int root, int number,
                bool on, int preview_note) {
    dc.DrawBitmap(resource(range ? 178 : 179), x, y);
    dc.DrawBitmap(resource(173), x + 35, y + 42);
    for (int key : marked) {
        // The octave is counted from first_key but the place within it comes from the key itself,
        // so first_key must be a multiple of 12. With 36 first, key 43 falls in octave 0 at
        // mark_at[7], which is x + 85, y + 88.
        const int k = key - first_key;
        // Keys below the first one shown are skipped, and so are those from the seventh octave on:
        // octave 5 ends at 492, within the limit of 502, while octave 6 would end at 574.
        if (k < 0 || k / 12 * 82 + 82 > 420 + 82) continue;
        draw_keyed(dc, key == root ? 177 : 176, x + 35 + k / 12 * 82 + mark_at[key % 12].x, y + 42 + mark_at[key % 12].y,
                   ARTWORK_KEY::GREEN);
    }
    const wxBitmap font = resource(135);
    if (range) {
        // Takes the first and last entries as the ends of the range, so marked must be in
        // ascending order and must not be empty.
        draw_label(dc, font, x + 175, y + 22, note_name(marked.front()) + "-" + note_name(marked.back()), 9);
        return;
    }
    dc.DrawBitmap(resource(on ? 111 : 110), x + 130, y + 21);   // 110 shows while the voicing is disabled
    draw_label(dc, font, x + 36, y + 22, std::to_string(number), 2);
    draw_label(dc, font, x + 364, y + 22, note_name(preview_note), 4);
}

void draw_form_background(wxDC& dc, unsigned id, const wxRect& r) {
    // Tiles overhang the right and bottom edges, and without the clipping they would run into the
    // form beside this one.
    dc.SetClippingRegion(r);
    const wxBitmap tile = resource(id);
    for (int y = r.y; y < r.GetBottom() + 1; y += tile.GetHeight())
        for (int x = r.x; x < r.GetRight() + 1; x += tile.GetWidth()) dc.DrawBitmap(tile, x, y);
    dc.DestroyClippingRegion();
}

// The voicing tables form: its texts in the pale text colour over background 112.
void draw_tables_form(wxDC& dc, const wxRect& r) {
    draw_form_background(dc, 112, r);
    dc.SetFont(small_font());
    dc.SetTextForeground(bgr(0xCCFFF4));
    int y = r.y + 10;
    // Writes a line and moves y on by 16, so the order of the calls sets the layout. The controls
    // between the texts advance y themselves.
    auto text = [&](const char* t) {
        dc.DrawText(t, r.x + 10, y);
        y += 16;
    };
    text("Voicing table:");
    draw_stand_in(dc, wxRect(r.x + 10, y, r.width - 20, 22), "Default", true);
    y += 30;
    text("Chord type:");
    draw_stand_in(dc, wxRect(r.x + 10, y, r.width - 20, 150), "", false);
    // The entries are written over the empty list box and move y by their own number; the
    // assignment after the loop sets y afresh, so adding an entry does not shift what follows.
    for (const char* t : {"major", "minor", "5", "6", "7", "maj7", "m7"}) {
        dc.DrawText(t, r.x + 14, y + 2);
        y += 15;
    }
    y = r.y + 244;
    text("Chord preview root:");
    draw_stand_in(dc, wxRect(r.x + 10, y, r.width - 20, 22), "C", true);
    y += 30;
    text("Chord preview style patch:");
    draw_stand_in(dc, wxRect(r.x + 10, y, r.width - 20, 22), "Acoustic Grand Piano", true);
    y += 30;
    text("[x] Play bass note when previewing");
    text("[x] Strum notes instead of plucking");
}

wxBitmap voicing_editor(bool keyboards) {
    const int W = 760, H = keyboards ? 520 : 420, left = 260;
    wxBitmap frame(W, H, 24);
    wxMemoryDC dc(frame);
    dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
    dc.Clear();
    draw_tables_form(dc, wxRect(0, 0, left, H));
    // The form starts 4 pixels after the left one, and the grey of the cleared frame shows through
    // between them.
    const wxRect right(left + 4, 0, W - left - 4, H);
    draw_form_background(dc, 109, right);
    dc.DrawBitmap(resource(keyboards ? 103 : 102), right.x, right.y);
    if (keyboards) {
        std::vector<int> range;
        // Three full octaves, C3 to B5 as the strip's label names them.
        for (int k = 36; k <= 71; ++k) range.push_back(k);
        int y = right.y + 25 + 10;
        // The root of -1 matches no key, so the range has no root mark. The number and preview
        // note are not used for a range strip.
        draw_strip(dc, right.x + 5, y, true, 24, range, -1, 0, true, 0);
        const std::vector<std::vector<int>> voicings = {{36, 40, 43, 48}, {40, 43, 48, 52}, {43, 48, 52, 55}};
        for (std::size_t v = 0; v < voicings.size(); ++v) {
            // Strips follow each other every 108 pixels from 35, so the third voicing starts at
            // 359.
            y += 102 + 6;
            // The lowest key of each voicing is passed as its root, the second voicing is shown
            // disabled, and the preview notes are 60, 63 and 66.
            draw_strip(dc, right.x + 5, y, false, 36, voicings[v], voicings[v].front(), static_cast<int>(v) + 1, v != 1,
                       60 + static_cast<int>(v) * 3);
        }
    } else {
        dc.SetFont(small_font());
        const char* roots[] = {"C", "C# / Db", "D", "D# / Eb", "E", "F", "F# / Gb", "G", "G# / Ab", "A", "A# / Bb", "B"};
        for (int r = 0; r < 12; ++r) {
            const int y = right.y + 40 + r * 30;
            dc.SetTextForeground(bgr(0xCCFFF4));
            dc.DrawText(roots[r], right.x + 20, y + 4);
            // Every fourth row, starting with C, shows a chosen voicing, so both texts of the list
            // can be seen.
            draw_stand_in(dc, wxRect(right.x + 90, y, 160, 22), r % 4 ? "None" : "Voicing 1", true);
        }
    }
    return frame;
}

}  // namespace

TEST(ArtworkScreens, MeasuresViewPianoRollAndVoicingEditor) {
    if (!std::getenv("VORBEL_SCREENSHOT_DIR")) GTEST_SKIP() << "VORBEL_SCREENSHOT_DIR names no folder";
    const auto groups = {ARTWORK_GROUP::MEASURES_VIEW, ARTWORK_GROUP::MEASURES_TOOL_BAR, ARTWORK_GROUP::PIANO_ROLL,
                         ARTWORK_GROUP::VOICING_EDITOR};
    save(contact_sheet(groups, 1, 1000), "issue-31-contact-1x.png");
    save(contact_sheet(groups, 4, 2400), "issue-31-contact-4x.png");

    const int width = 900;
    save(stacked({measures_tool_bar(width, true), chord_sheet(width)}, 0), "issue-31-measures-view.png");
    // The two bars show snap in both states. The second also has hovered and pressed buttons,
    // named by their normal ids.
    save(enlarged(stacked({measures_tool_bar(670, true), measures_tool_bar(670, false, {246, 220}, {231, 208})}, 4), 2),
         "issue-31-measures-tool-bar.png");

    // each drag cursor over the sheet, its hot spot on a chord or a measure
    wxBitmap sheet = chord_sheet(width);
    {
        // The block releases the sheet from the device context before a part of it is copied
        // below.
        wxMemoryDC dc(sheet);
        const unsigned cursors[] = {5249, 5248, 5245, 5244, 5251, 5250, 5758};
        // The cursors stand 120 pixels apart, alternating between y 70 and 160, so that they meet
        // different lines of the sheet.
        for (int i = 0; i < 7; ++i) draw_cursor(dc, cursors[i], wxPoint(40 + i * 120, 70 + (i % 2) * 90));
    }
    // The sheet's height follows the font, and GetSubBitmap needs a rectangle within the bitmap,
    // hence the smaller of the two heights.
    save(enlarged(sheet.GetSubBitmap(wxRect(0, 0, width, std::min(240, sheet.GetHeight()))), 2),
         "issue-31-measures-cursors.png");
    // Drawn anew, as the first sheet now has the cursors painted on it.
    const wxBitmap plain = chord_sheet(width);
    save(enlarged(plain.GetSubBitmap(wxRect(0, 0, width / 2, plain.GetHeight() * 2 / 3)), 3),
         "issue-31-measures-marks.png");

    // Rows of 32 and one clock a pixel, with note 66 on top, the second tool chosen, snap on and
    // no quarter pressed.
    const wxBitmap close = piano_roll({0, 0, 66, 62, 1, true, -1});
    save(close, "issue-31-piano-roll-zoom-0.png");
    // Rows of 4 and 8 clocks a pixel, with snap off and the lower right quarter pressed. It is not
    // const because the cursors are drawn on it afterwards.
    wxBitmap far = piano_roll({12, 4, 84, 64, 0, false, 3});
    {
        wxMemoryDC dc(far);
        draw_cursor(dc, 6021, {330, 150});
        draw_cursor(dc, 6020, {420, 250});
        draw_cursor(dc, 6022, {520, 120});
    }
    save(far, "issue-31-piano-roll-zoom-12.png");
    // The upper 52 pixels take in the tool bar of 34 and the scale of 17 under it, plus the first
    // row of the panes below.
    save(enlarged(stacked({close.GetSubBitmap(wxRect(0, 0, 480, 52)), far.GetSubBitmap(wxRect(0, 0, 480, 52))}, 4), 2),
         "issue-31-piano-roll-tool-bar.png");

    save(voicing_editor(true), "issue-31-voicing-editor.png");
    save(voicing_editor(false), "issue-31-voicing-chord-specific.png");
}
