#pragma once
// Plain records that the settings and the window code share: colours, points,
// rectangles, window placements and font descriptions, laid out as the stored
// forms expect (32-bit integers, a COLORREF with red in the low byte).
#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// A window's remembered placement; every field is stored as its own integer key.
struct WINDOWPLACEMENT {
    std::int32_t length = 0;
    std::int32_t flags = 0;
    std::int32_t showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
    friend bool operator==(const WINDOWPLACEMENT&, const WINDOWPLACEMENT&) = default;
};

// A placement flag of this program's own: the window shared the window area with
// another (tiled) when the placement was taken.
inline constexpr std::int32_t WPF_SHARED_AREA = 0x100;

// True when no placement was ever stored: every field after the length is 0.
constexpr bool is_placement_empty(const WINDOWPLACEMENT& p) {
    return p.flags == 0 && p.showCmd == 0 && p.ptMinPosition == POINT{} && p.ptMaxPosition == POINT{} &&
           p.rcNormalPosition == RECT{};
}

inline constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
