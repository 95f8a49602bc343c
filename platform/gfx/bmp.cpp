#include "platform/gfx/bmp.h"

#include <cstring>

namespace gfx {

namespace {

void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace

std::vector<uint8_t> BuildBmp8(int width, int height, const uint8_t* pixels, size_t pitch,
                               const uint8_t bgr0[1024]) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    const size_t row = BmpRowBytes(width), image = row * size_t(height);
    std::vector<uint8_t> out(kBmpHeaderBytes + image, 0);
    uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, uint32_t(out.size()));
    Put32(h + 10, uint32_t(kBmpHeaderBytes));
    Put32(h + 14, 40);
    Put32(h + 18, uint32_t(width));
    Put32(h + 22, uint32_t(height)); // positive: bottom row first
    Put16(h + 26, 1);
    Put16(h + 28, 8);
    Put32(h + 34, uint32_t(image));
    std::memcpy(h + 54, bgr0, 1024);
    // A bitmap without columns has no pixels to copy, and its caller's buffer may be none at all.
    if (width == 0 || !pixels) return out;
    for (int y = 0; y < height; ++y)
        std::memcpy(h + kBmpHeaderBytes + size_t(height - 1 - y) * row, pixels + size_t(y) * pitch,
                    size_t(width));
    return out;
}

} // namespace gfx
