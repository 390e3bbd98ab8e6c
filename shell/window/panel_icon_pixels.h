#pragma once

#include <cstdint>
#include <span>

// The window icon's bitmaps, 16 to 64 px, as pixels ready to draw: rendered
// from the scalable icon and converted when the program is built
// (resources/icon_pixels), so that opening the window decodes no image.
struct IconPixels {
    int size;                                 // width and height, in pixels
    const std::uint32_t* premultiplied_argb;  // size * size pixels, row by row, 0xAARRGGBB
};

// Smallest first; each size once.
std::span<const IconPixels> panel_icon_pixels();
