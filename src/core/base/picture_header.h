#pragma once
// The format and size a picture file declares in its first bytes, read without decoding
// it: a picture too large for its use is refused before any memory is taken for it.
#include <cstddef>
#include <cstdint>
#include <string>

enum class PictureFormat { unknown, bmp, png, jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::unknown;
    int64_t width = 0, height = 0;   // 0 when the header is damaged
};

PictureHeader read_picture_header(const uint8_t* data, std::size_t size);

// The pictures of the program's bars and buttons (the user may replace them in the
// data folder's "Bitmaps/"): a bar is at most a screen wide and far less high.
inline constexpr int64_t MAX_PICTURE_WIDTH = 8192;
inline constexpr int64_t MAX_PICTURE_HEIGHT = 1024;

// Why a picture of this header may not be decoded, in words; empty when it may.
std::string picture_refusal(const PictureHeader& header);
