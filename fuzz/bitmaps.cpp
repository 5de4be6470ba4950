// Feeds arbitrary bytes to the reader of the user-replaceable pictures in the data
// folder's "Bitmaps/" (any picture format wx reads, as the transport bar loads them),
// then lays a bitmap font's read-out over what was read: every glyph cell lies inside
// the picture. The first two bytes give the font's cell width and height.
#include "fuzz_support.h"

#include "base/bitmap_font_cells.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static wxInitializer wx;
    static const bool handlers = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)handlers;
    if (size < 2) return 0;
    const int cell_width = 1 + data[0] % 32;
    const int cell_height = 1 + data[1] % 32;
    data += 2;
    size -= 2;
    wxLogNull quiet;   // as the program reads them: an unreadable picture is a failed load
    wxMemoryInputStream in(data, size);
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_ANY) || !image.IsOk()) return 0;
    if (static_cast<long long>(image.GetWidth()) * image.GetHeight() > 4096LL * 4096) return 0;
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
