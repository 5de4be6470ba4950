// Feeds arbitrary bytes to the reader of the user-replaceable pictures in the data
// folder's "Bitmaps/" (its header check, then the toolkit's decoder), then lays a bitmap
// font's read-out over what was read: every glyph cell lies inside the picture. The
// first two bytes give the font's cell width and height. A toolkit assertion, or a
// picture decoded past the size limit, is a finding.
#include "fuzz_support.h"

#include "core/base/bitmap_font_cells.h"
#include "core/base/picture_header.h"
#include "gui/controls/picture_files.h"

#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static wxInitializer wx;
    static const bool handlers = [] {
        wxInitAllImageHandlers();
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
            std::fprintf(stderr, "wx assertion %s at %s:%d: %s\n", cond.utf8_string().c_str(), file.utf8_string().c_str(),
                         line, msg.utf8_string().c_str());
            __builtin_trap();
        });
        return true;
    }();
    (void)handlers;
    if (size < 2) return 0;
    const int cell_width = 1 + data[0] % 32;
    const int cell_height = 1 + data[1] % 32;
    data += 2;
    size -= 2;
    wxImage image;
    if (!decode_picture(data, size, image, nullptr)) return 0;
    if (image.GetWidth() > MAX_PICTURE_WIDTH || image.GetHeight() > MAX_PICTURE_HEIGHT) __builtin_trap();
    const int first = 32;
    const int last = bitmap_font_last_char(first, image.GetWidth(), cell_width);
    // A picture narrower than one cell holds no glyph: the read-out's blanks then lie
    // outside it, and the blit draws nothing there.
    if (last < first) return 0;
    std::string text;
    for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
    for (const int glyph : bitmap_font_glyphs(text, static_cast<int>(text.size()), first, last)) {
        const wxRect cell(glyph * cell_width, 0, cell_width, std::min(cell_height, image.GetHeight()));
        if (cell.GetRight() >= image.GetWidth()) __builtin_trap();
        (void)image.GetSubImage(cell);
    }
    return 0;
}
