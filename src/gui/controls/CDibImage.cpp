/*
 * Keeps a picture as one block of header, palette and bottom-up pixel rows, and turns it into a
 * wxBitmap when it is drawn. create must come first: it sets the sizes and the colour count from
 * which the other methods work out where palette and rows lie. An empty block means no picture,
 * and the palette, pixel and drawing methods then do nothing. Changes drop the cached bitmap, and
 * the next draw builds it again.
 */
#include "gui/controls/CDibImage.h"

#include "core/base/win_types.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>
#include <new>

namespace {

// Writes the low byte first whatever the machine's own order, so 40 becomes 40, 0.
void put_u16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put_u32(std::uint8_t* p, std::uint32_t v) {
    put_u16(p, v);
    put_u16(p + 2, v >> 16);
}

void write_header(std::uint8_t* p, const BITMAPINFOHEADER& h) {
    put_u32(p, h.biSize);
    put_u32(p + 4, static_cast<std::uint32_t>(h.biWidth));
    put_u32(p + 8, static_cast<std::uint32_t>(h.biHeight));
    put_u16(p + 12, h.biPlanes);
    put_u16(p + 14, h.biBitCount);
    put_u32(p + 16, h.biCompression);
    put_u32(p + 20, h.biSizeImage);
    put_u32(p + 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    put_u32(p + 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    put_u32(p + 32, h.biClrUsed);
    put_u32(p + 36, h.biClrImportant);
}

// Rounds up to a depth the pixel code handles: 2 becomes 4, 5 becomes 8, 16 becomes 24.
int normal_bit_count(int bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits > 8) return 24;
    return 8;
}

}  // namespace

std::uint8_t* CDibImage::create(int width, int height, int bits_per_pixel) {
    m_block.clear();
    m_block.shrink_to_fit();
    changed();
    const int bits = normal_bit_count(bits_per_pixel);
    if (width < 0 || height < 0) return nullptr;
    // Rows are rounded up to whole 32-bit units. Five pixels at 24 bits are 120 bits, giving (120
    // + 31) / 32 = 4 units or 16 bytes, one of them padding. The 64-bit product keeps a large
    // width from overflowing.
    m_row_bytes = static_cast<int>(((static_cast<std::int64_t>(width) * bits + 31) / 32) * 4);
    // A count of 0 marks a 24-bit picture, whose rows follow the header directly. At 4 bits there
    // are 16 entries, so the rows start at 40 + 4 * 16 = 104.
    m_color_count = bits == 24 ? 0 : static_cast<std::uint16_t>(1u << bits);
    m_header = BITMAPINFOHEADER{};
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biBitCount = static_cast<std::uint16_t>(bits);
    m_header.biSizeImage = static_cast<std::uint32_t>(m_row_bytes) * static_cast<std::uint32_t>(height);
    try {
        // The block was emptied above, so palette and pixels start as zeros; get_size needs the
        // header and colour count set before this.
        m_block.resize(get_size());
    } catch (const std::bad_alloc&) {
        m_block.clear();
        return nullptr;
    }
    write_header(m_block.data(), m_header);
    return m_block.data();
}

void CDibImage::clone(const CDibImage& other) {
    if (!create(other.width(), other.height(), other.bits_per_pixel())) return;
    // Equal size and depth give blocks of equal length, so the copy also brings over header and
    // palette.
    std::copy(other.m_block.begin(), other.m_block.end(), m_block.begin());
}

void CDibImage::clear(std::uint8_t byte) {
    // Fills the rows with their padding and leaves the palette. At depths below 8 one byte covers
    // several pixels.
    if (std::uint8_t* bits = get_bits()) std::fill(bits, bits + m_header.biSizeImage, byte);
    changed();
}

std::uint8_t* CDibImage::palette() { return m_block.empty() ? nullptr : m_block.data() + HEADER_SIZE; }

// Whoever holds the writable rows may change the picture: the drawn copy is made anew.
std::uint8_t* CDibImage::get_bits() {
    changed();
    return m_block.empty() ? nullptr : m_block.data() + HEADER_SIZE + 4u * m_color_count;
}

const std::uint8_t* CDibImage::get_bits() const {
    return m_block.empty() ? nullptr : m_block.data() + HEADER_SIZE + 4u * m_color_count;
}

std::size_t CDibImage::get_size() const { return HEADER_SIZE + m_header.biSizeImage + 4u * m_color_count; }

void CDibImage::set_palette_index(int index, int red, int green, int blue) {
    if (!palette() || index < 0 || index >= m_color_count) return;
    std::uint8_t* entry = palette() + 4 * index;
    entry[0] = static_cast<std::uint8_t>(blue);
    entry[1] = static_cast<std::uint8_t>(green);
    entry[2] = static_cast<std::uint8_t>(red);
    entry[3] = 0;
    changed();
}

void CDibImage::blend_palette(std::uint32_t colour, int percent) {
    if (!palette() || m_color_count == 0) return;
    percent = std::min(percent, 100);
    // In blue, green, red order to match the palette entries.
    const unsigned target[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (int i = 0; i < m_color_count; ++i) {
        std::uint8_t* entry = palette() + 4 * i;
        // The fourth byte of the entry is left out. A component of 200 moved 25 percent towards
        // 100 becomes (200 * 75 + 100 * 25) / 100 = 175.
        for (int c = 0; c < 3; ++c)
            entry[c] = static_cast<std::uint8_t>((entry[c] * (100 - percent) + static_cast<int>(target[c]) * percent) / 100);
    }
    changed();
}

void CDibImage::set_pixel_index(int x, int y, std::uint8_t index) {
    if (m_color_count == 0 || !get_bits() || x < 0 || y < 0 || x >= width() || y >= height()) return;
    // The top line is the last row in memory: with height 10, y = 0 is row 9.
    std::uint8_t* row = get_bits() + static_cast<std::size_t>(height() - y - 1) * m_row_bytes;
    const int bits = bits_per_pixel();
    if (bits == 8) {
        row[x] = index;
    } else {
        // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is in byte 1 with shift 7
        // - 2 = 5 and mask 0x20. The mask keeps the neighbouring pixels and cuts off index bits
        // beyond the depth.
        const int per_byte = 8 / bits;
        const int shift = (per_byte - 1 - x % per_byte) * bits;
        const std::uint8_t mask = static_cast<std::uint8_t>(((1 << bits) - 1) << shift);
        row[x / per_byte] = static_cast<std::uint8_t>((row[x / per_byte] & ~mask) | ((index << shift) & mask));
    }
    changed();
}

std::uint8_t CDibImage::pixel_index(int x, int y) const {
    // 0 is also the answer for a 24-bit picture or a position outside, so it does not prove that
    // the pixel has index 0.
    if (m_color_count == 0 || !get_bits() || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    const std::uint8_t* row = get_bits() + static_cast<std::size_t>(height() - y - 1) * m_row_bytes;
    const int bits = bits_per_pixel();
    if (bits == 8) return row[x];
    const int per_byte = 8 / bits;
    const int shift = (per_byte - 1 - x % per_byte) * bits;
    return static_cast<std::uint8_t>((row[x / per_byte] >> shift) & ((1 << bits) - 1));
}

wxBitmap CDibImage::to_bitmap() const {
    const int w = width(), h = height();
    if (!get_bits() || w <= 0 || h <= 0) return wxBitmap();
    // The image is not cleared first, as the loops below write every pixel.
    wxImage image(w, h, false);
    unsigned char* out = image.GetData();
    const std::uint8_t* pal = m_block.data() + HEADER_SIZE;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = get_bits() + static_cast<std::size_t>(h - y - 1) * m_row_bytes;
        for (int x = 0; x < w; ++x, out += 3) {
            if (m_color_count == 0) {   // 24 bits: blue, green, red
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
            } else {
                const std::uint8_t* entry = pal + 4 * pixel_index(x, y);
                out[0] = entry[2];
                out[1] = entry[1];
                out[2] = entry[0];
            }
        }
    }
    return wxBitmap(image);
}

void CDibImage::draw(wxDC& dc, int x, int y) const {
    if (!get_bits() || !dc.IsOk()) return;
    // Kept until changed() drops it. Rows written through a pointer fetched before this draw stay
    // unseen until then, so call get_bits() again before writing.
    if (!m_bitmap.IsOk()) m_bitmap = to_bitmap();
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, x, y, false);
}
