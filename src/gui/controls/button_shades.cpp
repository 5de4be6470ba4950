/*
 * Paints the 8-bit picture of a shaded button face. make_shade_image creates the bitmap and sets
 * up its palette, after which a pixel is just an index from dark (0) to bright (255). Kinds 1 to 7
 * take a base value from formula and add grain, kind 7 then goes through hard_edges, kind 8 is
 * drawn by metal, and other kinds are grain around 128. One Grain, built from the granularity,
 * serves whichever path is taken.
 */
#include "gui/controls/button_shades.h"

#include "gui/controls/CDibImage.h"
#include "core/platform/platform_rand.h"

#include <algorithm>

namespace {

// Flattens the middle of a ramp but keeps its sign and nearly its ends: cube(64) is 16, cube(127)
// is 125.
int cube(int v) { return ((v * v * v) / 128) / 128; }

// The grain every shade adds: rand() / grain − g, with grain = 32767 / max(1, 2g).
struct Grain {
    int g;
    int grain;
    // For a granularity of 10 the divisor is 32767 / 20 = 1638, so a draw of 32767 gives 20:
    // unbiased() returns that, noise() returns 10. The max avoids a division by zero at
    // granularity 0.
    explicit Grain(int granularity) : g(granularity), grain(32767 / std::max(1, 2 * granularity)) {}
    int noise() const { return plat::rand() / grain - g; }
    int unbiased() const { return plat::rand() / grain; }
};

int channel_mix(unsigned a, unsigned b, int i) {
    return static_cast<int>(((128 - i) * static_cast<int>(a) + i * static_cast<int>(b)) / 128);
}

// Rows i count from the bottom of the picture, columns j from the left.
int bump_row(int i, int h) { return (255 * i) / h - 127; }
int bump_column(int j, int w) { return (255 * (w - j)) / w - 127; }

// The value of one pixel before grain, for the kinds that are a formula of the position.
int formula(int kind, int i, int j, int w, int h, int g) {
    const int lo = g, hi = 255 - g;
    switch (kind) {
    case SHADE_DIAGONAL: {
        const int a = (hi - lo) / 2;
        return lo + (a * i) / h + (a * (w - j)) / w;
    }
    case SHADE_HORIZONTAL:
        return ((hi - lo) * i) / h + lo;
    case SHADE_VERTICAL:
        return ((hi - lo) * (w - j)) / w + lo;
    case SHADE_HORIZONTAL_BUMP:
        return (cube(bump_row(i, h)) * (128 - g)) / 128 + 128;
    case SHADE_VERTICAL_BUMP:
        return (cube(bump_column(j, w)) * (128 - g)) / 128 + 128;
    case SHADE_SOFT_BUMP: {
        const int v = ((cube(bump_row(i, h)) + cube(bump_column(j, w))) * (128 - g)) / 128 + 128;
        // The two cubes together can reach about 250 before scaling, so the sum is clamped,
        // leaving g at either end for the grain.
        return std::clamp(v, lo, hi);
    }
    case SHADE_HARD_BUMP:   // the first pass: a steeper horizontal bump
        // Outside the end strips this kind gets grain twice, from make_shade_image and from
        // hard_edges, hence 2 * g. With g = 10 the values span 128 ± 105, and 20 of grain still
        // fits a byte.
        return (cube(bump_row(i, h)) * (128 - 2 * g)) / 128 + 128;
    default:
        return 128 - g;
    }
}

// Kind 7's second pass: the left and right ends bend into hard edges.
void hard_edges(CDibImage& image, int w, int h, const Grain& grain) {
    const int lo = grain.g, hi = 255 - grain.g;
    const int d = std::min(w / 6, 16);
    // This is (h / 2) squared, so y * y * d / a runs from 0 at mid-height to about d at the top
    // and bottom rows, and the strips narrow to nothing towards the corners. With w = 120 and h =
    // 20 the middle row's right strip is columns 105 to 119.
    const int a = (h * h) / 4;
    std::uint8_t* bits = image.get_bits();
    for (int i = 0; i < h; ++i) {
        std::uint8_t* row = bits + static_cast<std::size_t>(i) * image.row_bytes();
        for (int j = 0; j < w; ++j) {
            if (d > 0 && a > 0) {   // narrower or lower buttons keep the first pass
                const int y = i - h / 2, x = j - w / 2;
                const int xs = (w / 2 - d) + (y * y * d) / a;
                if (x > xs) row[j] = static_cast<std::uint8_t>(lo + ((w - j) * 128) / d);
                else if (x + xs < 0) row[j] = static_cast<std::uint8_t>(hi - (j * 128) / d);
            }
            row[j] = static_cast<std::uint8_t>(row[j] + grain.noise());
        }
    }
}

// Kind 8: 200 random diagonal strokes over black, then a diagonal shade and grain.
void metal(CDibImage& image, int w, int h, const Grain& grain) {
    image.clear(0);
    const int sx = std::max(1, 32767 / std::max(1, w));
    const int sy = std::max(1, 32767 / std::max(1, h));
    const int sl = std::max(1, 32767 / std::max(1, std::min(w, h)));
    for (int stroke = 0; stroke < 200; ++stroke) {
        const int x = plat::rand() / sx;
        const int y = plat::rand() / sy;
        const int length = (plat::rand() / sl) / 2;
        const auto index = static_cast<std::uint8_t>(plat::rand() / 819);
        for (int s = 0; s < length; ++s) {
            if (x - s > 0 && y + s < h) image.set_pixel_index(x - s, y + s, index);
            if (x + s < w && y - s > 0) image.set_pixel_index(w - x + s, y - s, index);
        }
    }
    // Strokes (index up to 40), both ramps and the grain share one byte: with g = 10, a is 97 and
    // 40 + 97 + 97 + 20 = 254.
    const int a = (255 - 2 * grain.g - 40) / 2;
    std::uint8_t* bits = image.get_bits();
    for (int i = 0; i < h; ++i) {
        std::uint8_t* row = bits + static_cast<std::size_t>(i) * image.row_bytes();
        for (int j = 0; j < w; ++j) {
            row[j] = static_cast<std::uint8_t>(row[j] + (a * i) / h + (a * (w - j)) / w);
            row[j] = static_cast<std::uint8_t>(row[j] + grain.unbiased());
        }
    }
}

}  // namespace

void fill_shade_palette(CDibImage& image, const SHADE_COLOURS& c) {
    for (int i = 0; i <= 128; ++i)
        image.set_palette_index(i, channel_mix(GetRValue(c.shadow), GetRValue(c.face), i),
                                channel_mix(GetGValue(c.shadow), GetGValue(c.face), i),
                                channel_mix(GetBValue(c.shadow), GetBValue(c.face), i));
    // Starts by overwriting entry 128, already set above, with the first 1/128 step towards light,
    // and ends on entry 255.
    for (int i = 1; i <= 128; ++i)
        image.set_palette_index(i + 127, channel_mix(GetRValue(c.face), GetRValue(c.light), i),
                                channel_mix(GetGValue(c.face), GetGValue(c.light), i),
                                channel_mix(GetBValue(c.face), GetBValue(c.light), i));
}

bool make_shade_image(CDibImage& image, int w, int h, int kind, std::uint8_t granularity, std::uint8_t colouring,
                      COLORREF colour, const SHADE_COLOURS& colours) {
    if (!image.create(w, h, 8)) return false;
    fill_shade_palette(image, colours);
    image.blend_palette(colour, colouring);
    // The code below divides by w and h, so an empty picture has to leave here.
    if (w <= 0 || h <= 0) return true;
    const Grain grain(granularity);
    if (kind == SHADE_METAL) {
        metal(image, w, h, grain);
        return true;
    }
    std::uint8_t* bits = image.get_bits();
    for (int i = 0; i < h; ++i) {
        std::uint8_t* row = bits + static_cast<std::size_t>(i) * image.row_bytes();
        for (int j = 0; j < w; ++j) {
            const bool formula_kind = kind >= SHADE_DIAGONAL && kind <= SHADE_HARD_BUMP;
            const int value = formula_kind ? formula(kind, i, j, w, h, granularity) + grain.noise()
                                           : grain.unbiased() + 128 - granularity;
            row[j] = static_cast<std::uint8_t>(value);
        }
    }
    if (kind == SHADE_HARD_BUMP) hard_edges(image, w, h, grain);
    return true;
}
