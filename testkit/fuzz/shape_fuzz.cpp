// Feeds arbitrary bytes to the shape file readers and every drawing call that takes a file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"

// Keeps the reads from being optimised away.
unsigned sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static gfx::Window* win = gfx::CreateWindow(64, 48);
    static gfx::Pane* pane = gfx::CreatePane(win, -5, 3, 60, 50);
    // The bytes are copied so that reading one past the end is caught.
    std::vector<uint8_t> file(data, data + size);
    const int count = gfx::ShapeFrameCount(file.data(), file.size());
    const int rotation = size ? data[size - 1] * 15 : 0;
    for (int f = 0; f < count && f < 8; ++f) {
        gfx::ShapeFrameExtent(file.data(), file.size(), f);
        gfx::DrawShapeFrame(pane, -3, 2, file.data(), file.size(), f);
        gfx::DrawShapeFrameMapped(pane, 10, 10, file.data(), file.size(), f);
        gfx::DrawShapeFrameTransformed(pane, 30, 20, file.data(), file.size(), f, nullptr, rotation, -50000,
                                       90000, f & 1);
        uint8_t pal[768];
        gfx::ShapeFramePalette(file.data(), file.size(), f, pal);
        std::vector<uint8_t> px;
        int w, h;
        if (!gfx::DecodeShapeFrame(file.data(), file.size(), f, px, w, h)) continue;
        if (px.empty()) {
            // A frame without pixels has no record to become.
            if (!gfx::EncodeShapeImage(px.data(), w, h, size_t(w)).empty()) __builtin_trap();
        } else if (px.size() <= 65536) {
            // What decodes must encode and decode again to the same pixels.
            const auto again = gfx::WriteShapeFile({{gfx::EncodeShapeImage(px.data(), w, h, size_t(w)), -1}});
            std::vector<uint8_t> px2;
            int w2, h2;
            if (!gfx::DecodeShapeFrame(again.data(), again.size(), 0, px2, w2, h2) || px2 != px)
                __builtin_trap();
        }
    }
    gfx::ShapeFrame rec;
    gfx::ParseShapeRecord(file.data(), file.size(), rec);
    // The editors' reading of rows no check has passed, and of palette blocks, over the same codes.
    if (size >= 4) {
        std::vector<uint8_t> canvas(40 * 30, 255);
        const long long first = data[0] % 40, last = first + data[1], column = int8_t(data[2]);
        gfx::DecodeShapeCodes(file.data() + 4, file.size() - 4, first, std::min<long long>(last, 29), column,
                              column + data[3] % 50, 40, data[3] & 1,
                              [&](long long row, long long col, uint8_t v, bool) {
                                  if (row >= 0 && row < 30 && col >= 0 && col < 40)
                                      canvas[size_t(row * 40 + col)] = v;
                                  else
                                      __builtin_trap();
                              });
        const uint8_t* entries = nullptr;
        uint32_t count = 0, present = 0;
        if (gfx::ShapePaletteBlock(file.data(), file.size(), data[1], entries, count, present) && present)
            sink += entries[4 * (present - 1) + 3];
    }
    return 0;
}
