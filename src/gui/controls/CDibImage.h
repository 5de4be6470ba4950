#pragma once
// A device-independent bitmap held as one block laid out as a .bmp file after its
// file header: the 40-byte info header, the palette (blue, green, red, 0 per entry)
// and the pixel rows from the bottom of the picture up, each padded to 4 bytes.
// The shaded buttons keep their faces in these.
#include <cstdint>
#include <vector>

#include <wx/bitmap.h>

class wxDC;

struct BITMAPINFOHEADER {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;   // positive: bottom-up
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;   // BI_RGB
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

class CDibImage {
public:
    static constexpr std::size_t HEADER_SIZE = 40;

    CDibImage() = default;
    virtual ~CDibImage() = default;

    // 1, 4, 8 or 24 bits (a count up to 1, up to 4, above 8, else 8). Palette and
    // pixels are left as they are. Returns the block, or null when it could not be had.
    std::uint8_t* create(int width, int height, int bits_per_pixel);
    void clone(const CDibImage& other);
    void clear(std::uint8_t byte);

    // The bottom row of the picture; null without block.
    std::uint8_t* get_bits();
    const std::uint8_t* get_bits() const;
    // Header, palette and pixels in bytes.
    std::size_t get_size() const;
    bool has_block() const { return !m_block.empty(); }
    const std::vector<std::uint8_t>& block() const { return m_block; }

    int width() const { return m_header.biWidth; }
    int height() const { return m_header.biHeight; }
    int bits_per_pixel() const { return m_header.biBitCount; }
    int row_bytes() const { return m_row_bytes; }
    int color_count() const { return m_color_count; }
    const BITMAPINFOHEADER& header() const { return m_header; }

    void set_palette_index(int index, int red, int green, int blue);
    // Each palette entry moves `percent` (at most 100) of the way to the colour.
    void blend_palette(std::uint32_t colour, int percent);
    // y counts from the top of the picture; positions outside are ignored.
    void set_pixel_index(int x, int y, std::uint8_t index);
    std::uint8_t pixel_index(int x, int y) const;

    // Draws the picture at its own size; nothing without block.
    void draw(wxDC& dc, int x, int y) const;

private:
    std::uint8_t* palette();
    wxBitmap to_bitmap() const;
    void changed() { m_bitmap = wxBitmap(); }

    std::vector<std::uint8_t> m_block;
    BITMAPINFOHEADER m_header;
    int m_row_bytes = 0;
    std::uint16_t m_color_count = 0;
    mutable wxBitmap m_bitmap;   // what draw puts on the screen, made once per change
};
