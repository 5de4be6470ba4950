/*
 * Tells the format from the leading signature, then lets one reader per format pick the size out
 * of the header. Each reader checks the length before it touches a field and leaves the size at 0
 * when the header is cut short. picture_refusal turns that result into words, so a 0 size reads as
 * damage.
 */
#include "core/base/picture_header.h"

#include <cstring>

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

PictureHeader bmp_header(const uint8_t* d, std::size_t n) {
    PictureHeader h{PictureFormat::bmp};
    // The height field ends at byte 26 (22 + 4), so this covers both header layouts.
    if (n < 26) return h;
    const uint32_t info_size = le32(d + 14);
    if (info_size == 12) {   // the old OS/2 header: 16-bit sizes
        h.width = le16(d + 18);
        h.height = le16(d + 20);
    } else if (info_size >= 16) {
        h.width = int32_t(le32(d + 18));
        h.height = int32_t(le32(d + 22));
        // Negated in 64 bits, so even the lowest 32-bit value has a positive counterpart.
        if (h.height < 0) h.height = -h.height;   // stored top-down
        if (h.width < 0) h.width = 0;
    }
    return h;
}

PictureHeader png_header(const uint8_t* d, std::size_t n) {
    PictureHeader h{PictureFormat::png};
    // 24 bytes are the signature (8), chunk length (4), chunk type (4), width and height (4 each).
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return h;
    h.width = be32(d + 16);
    h.height = be32(d + 20);
    return h;
}

// The size is in the first frame header (SOF0-SOF15 but for DHT, JPG and DAC), after
// segments whose lengths are walked; standalone markers carry none.
PictureHeader jpeg_header(const uint8_t* d, std::size_t n) {
    PictureHeader h{PictureFormat::jpeg};
    std::size_t at = 2;
    // Four bytes cover a marker and its length, so both reads below stay inside the data.
    while (at + 4 <= n) {
        if (d[at] != 0xFF) return h;
        const uint8_t marker = d[at + 1];
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (marker == 0xD9 || marker == 0xDA) return h;   // end, or scan data before any frame
        const uint32_t length = be16(d + at);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 7 > n) return h;
            // Skips the length (2) and the sample precision (1); height comes before width.
            h.height = be16(d + at + 3);
            h.width = be16(d + at + 5);
            return h;
        }
        if (length < 2) return h;
        // The length counts its own two bytes: a segment with its length at 4 and a length of 16
        // ends at 20, where the next marker starts.
        at += length;
    }
    return h;
}

}  // namespace

PictureHeader read_picture_header(const uint8_t* data, std::size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return bmp_header(data, size);
    if (size >= 8 && std::memcmp(data, png, 8) == 0) return png_header(data, size);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return jpeg_header(data, size);
    return {};
}

std::string picture_refusal(const PictureHeader& header) {
    if (header.format == PictureFormat::unknown) return "it is not a BMP, PNG or JPEG picture.";
    if (header.width <= 0 || header.height <= 0) return "the picture is damaged.";
    if (header.width > MAX_PICTURE_WIDTH || header.height > MAX_PICTURE_HEIGHT)
        return "the picture is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
               " pixels; a picture here may be at most " + std::to_string(MAX_PICTURE_WIDTH) + " x " +
               std::to_string(MAX_PICTURE_HEIGHT) + ".";
    return "";
}
