// Windows device-independent bitmaps of 8 bits a pixel, as whole BMP files in memory: the pictures
// the companion programs build from LBM and shape images and hand to their picture boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

inline constexpr size_t kBmpHeaderBytes = 14 + 40 + 1024; // file header, info header, palette

// The bytes of a row padded to a multiple of four.
inline size_t BmpRowBytes(int width) {
    return (size_t(width) + 3) & ~size_t(3);
}

// A BMP file of width x height 8-bit pixels given top row first (pitch bytes apart), stored bottom
// row first as the format has it; bgr0 holds the 256 palette entries as blue, green, red, 0. A
// bitmap of no width or height reads nothing from pixels, which may then be null; rows of a null
// buffer stay 0.
std::vector<uint8_t> BuildBmp8(int width, int height, const uint8_t* pixels, size_t pitch,
                               const uint8_t bgr0[1024]);

} // namespace gfx
