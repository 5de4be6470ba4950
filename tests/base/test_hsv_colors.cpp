// RGB to HSV and back on the 0..255 scale, against the given colours and Python's colorsys.
#include "core/base/hsv_colors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Triple = std::array<int, 3>;

// One step on the 0..255 scale, with room for the last bit of a floating-point product.
constexpr double kOne = 1.0 + 1e-9;

// The conversion overwrites its three arguments, so it works on this by-value copy and the
// caller's colour stays unchanged.
Triple to_hsv(Triple c) {
    rgb_to_hsv(c[0], c[1], c[2]);
    return c;
}

Triple to_rgb(Triple c) {
    hsv_to_rgb(c[0], c[1], c[2]);
    return c;
}

TEST(HsvColors, KnownColours) {
    EXPECT_EQ(to_hsv({255, 0, 0}), (Triple{0, 255, 255}));
    // Blue lies at 240 of 360 degrees, which is 240 / 360 * 255 = 170 on this scale. Greys have no
    // hue, and both hue and saturation come out as 0.
    EXPECT_EQ(to_hsv({0, 0, 255}), (Triple{170, 255, 255}));
    EXPECT_EQ(to_hsv({128, 128, 128}), (Triple{0, 0, 128}));
    EXPECT_EQ(to_hsv({0, 0, 0}), (Triple{0, 0, 0}));
    EXPECT_EQ(to_rgb({0, 0, 77}), (Triple{77, 77, 77}));
    EXPECT_EQ(to_rgb({0, 255, 255}), (Triple{255, 0, 0}));
    EXPECT_EQ(to_rgb({170, 255, 255}), (Triple{0, 0, 255}));
}

// A grid of colours through both directions (back from our own HSV), compared with
// colorsys scaled by 255.
TEST(HsvColors, SweepAgreesWithColorsys) {
    // The steps give 16 * 6 * 18 = 1728 colours, including both ends of each channel.
    std::vector<Triple> colours;
    for (int r = 0; r <= 255; r += 17)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 15) colours.push_back({r, g, b});
    std::string script =
        "import colorsys,sys\n"
        "for line in sys.stdin:\n"
        "  r,g,b,H,S,V=(int(x) for x in line.split())\n"
        "  h,s,v=colorsys.rgb_to_hsv(r/255,g/255,b/255)\n"
        "  R,G,B=colorsys.hsv_to_rgb(H/255,S/255,V/255)\n"
        "  print(h*255,s*255,v*255,R*255,G*255,B*255)\n";
    char in_name[] = "/tmp/hsv-in-XXXXXX";
    // mkstemp creates the file under a unique name, and fdopen takes over the descriptor, so the
    // one fclose closes both.
    const int fd = mkstemp(in_name);
    ASSERT_GE(fd, 0);
    std::FILE* in = fdopen(fd, "w");
    for (const Triple& c : colours) {
        // Python gets our rounded HSV for the way back, so both sides convert the same integers
        // and the rounding of the first step is not counted twice.
        const Triple hsv = to_hsv(c);
        std::fprintf(in, "%d %d %d %d %d %d\n", c[0], c[1], c[2], hsv[0], hsv[1], hsv[2]);
    }
    // Flushes the input, so it must come before the shell starts reading the file.
    std::fclose(in);
    // The script stands in single quotes for the shell and must therefore contain none itself.
    const std::string command = "python3 -c '" + script + "' < " + in_name;
    std::FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    // Waits for the process to end, and only then may its input file be removed.
    const int status = pclose(out);
    std::remove(in_name);
    // Skips only when nothing was printed; output that breaks off early fails in the reading loop
    // instead.
    if (status != 0 && text.empty()) GTEST_SKIP() << "python3 is not available";

    std::istringstream lines(text);
    for (const Triple& c : colours) {
        double h, s, v, r, g, b;
        ASSERT_TRUE(lines >> h >> s >> v >> r >> g >> b);
        const Triple hsv = to_hsv(c);
        // Hue is a circle on which 0 and 255 meet, so a difference close to 255 is as good as one
        // close to 0: 0 against 254.6 passes.
        const double hue_diff = std::abs(hsv[0] - h);
        EXPECT_TRUE(hue_diff <= kOne || hue_diff >= 255.0 - kOne) << c[0] << " " << c[1] << " " << c[2] << " hue " << hsv[0];
        EXPECT_NEAR(hsv[1], s, kOne) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_NEAR(hsv[2], v, kOne) << c[0] << " " << c[1] << " " << c[2];
        const Triple rgb = to_rgb(hsv);
        EXPECT_NEAR(rgb[0], r, kOne) << hsv[0] << " " << hsv[1] << " " << hsv[2];
        EXPECT_NEAR(rgb[1], g, kOne) << hsv[0] << " " << hsv[1] << " " << hsv[2];
        EXPECT_NEAR(rgb[2], b, kOne) << hsv[0] << " " << hsv[1] << " " << hsv[2];
    }
}

}  // namespace
