#pragma once
// Decoding the pictures a user may replace (the data folder's "Bitmaps/"): the header is
// read first, and a picture that is no BMP, PNG or JPEG, or larger than its use needs,
// is refused before the toolkit decodes it.
#include <cstddef>
#include <cstdint>
#include <string>

class wxImage;

// True with the picture in `image`; otherwise false with why in `why` (a sentence in
// lower case, to follow the file's name).
bool decode_picture(const uint8_t* data, std::size_t size, wxImage& image, std::string* why);

// Reads and decodes the picture file; false with why as above.
bool read_picture_file(const std::string& path, wxImage& image, std::string* why);
