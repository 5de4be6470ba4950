/*
 * Turns a file or a block of memory into a wxImage, with each check placed before the costlier
 * step it guards: file size before allocation, header before decoding. read_picture_file does the
 * disk part and hands the bytes to decode_picture, which alone touches the image. A failure leaves
 * one sentence in `why`, which may be null and is not written on success.
 */
#include "gui/controls/picture_files.h"

#include "core/base/picture_header.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fstream>
#include <system_error>
#include <filesystem>
#include <vector>

namespace {

// Room for the largest picture allowed, uncompressed at 32 bits, and its headers.
constexpr std::uintmax_t MAX_PICTURE_FILE_BYTES = MAX_PICTURE_WIDTH * MAX_PICTURE_HEIGHT * 4 + (1 << 20);

wxBitmapType type_of(PictureFormat format) {
    switch (format) {
    case PictureFormat::bmp: return wxBITMAP_TYPE_BMP;
    case PictureFormat::png: return wxBITMAP_TYPE_PNG;
    case PictureFormat::jpeg: return wxBITMAP_TYPE_JPEG;
    default: return wxBITMAP_TYPE_INVALID;
    }
}

}  // namespace

bool decode_picture(const uint8_t* data, std::size_t size, wxImage& image, std::string* why) {
    const PictureHeader header = read_picture_header(data, size);
    // An empty refusal means the picture may be decoded.
    std::string refusal = size == 0 ? "the file is empty." : picture_refusal(header);
    if (refusal.empty()) {
        wxLogNull quiet;   // an unreadable picture is a failed load, not an error box
        wxMemoryInputStream in(data, size);
        // Decoded by the format its header showed, and only at the size it declared.
        if (image.LoadFile(in, type_of(header.format)) && image.IsOk() && image.GetWidth() == header.width &&
            image.GetHeight() == header.height)
            return true;
        // LoadFile may have left a picture of the wrong size, so it is dropped. A refusal by the
        // header alone never reaches this and leaves the image as it was.
        image = wxImage();
        refusal = "the picture is damaged.";
    }
    if (why) *why = refusal;
    return false;
}

bool read_picture_file(const std::string& path, wxImage& image, std::string* why) {
    std::error_code ec;
    // The error_code form reports a missing or unreadable path through ec instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::string refusal;
    if (ec) {
        refusal = std::filesystem::exists(path) ? "the file could not be read." : "the file does not exist.";
    } else if (size > MAX_PICTURE_FILE_BYTES) {
        refusal = "the file is larger than any picture here may be.";
    } else {
        // Allocated only once the size is known to be within the limit.
        std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
        std::ifstream in(path, std::ios::binary);
        // Fails when the file did not open or has become shorter than measured. An empty file
        // passes with zero bytes, and decode_picture then names it as empty.
        if (in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
            return decode_picture(bytes.data(), bytes.size(), image, why);
        refusal = "the file could not be read.";
    }
    if (why) *why = refusal;
    return false;
}
