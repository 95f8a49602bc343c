// Small shape files for the shape editor's tests, made with the game's own writer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "platform/gfx/shape.h"
#include "testkit/testkit.h"
#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor_test {

using Bytes = std::vector<uint8_t>;

inline uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// An image record: the head's values, then the codes as given.
inline Bytes Record(int a, int b, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const Bytes& codes) {
    gfx::ShapeImageHeader h{};
    h.heightLess1 = uint16_t(a);
    h.widthLess1 = uint16_t(b);
    h.left = left, h.top = top, h.right = right, h.bottom = bottom;
    Bytes out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

// A w x h picture of palette indices, 255 transparent, picture k a little different from the others.
inline Bytes Pixels(int w, int h, int k) {
    Bytes px(size_t(w * h), 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y + k) % 3 != 0) px[size_t(y * w + x)] = uint8_t(16 + (x * 7 + y * 3 + k * 11) % 90);
    return px;
}

// count images of sizes growing with k; image k uses palette palettes[k] (-1: none).
inline Bytes ShapeFileOf(int count, int seed, const std::vector<int>& paletteOf, int paletteCount) {
    std::vector<gfx::ShapeFileImage> images;
    std::vector<gfx::ShapePaletteChunk> palettes(static_cast<size_t>(paletteCount));
    for (int p = 0; p < paletteCount; ++p)
        palettes[size_t(p)].entries = {{uint8_t(p + seed), 10, 20, 30}, {uint8_t(p + seed + 1), 40, 50, 60}};
    for (int k = 0; k < count; ++k) {
        const int w = 5 + k + seed, h = 4 + (k + seed) % 3;
        const Bytes px = Pixels(w, h, k + seed);
        images.push_back({gfx::EncodeShapeImage(px.data(), w, h, size_t(w)),
                          size_t(k) < paletteOf.size() ? paletteOf[size_t(k)] : -1});
    }
    return gfx::WriteShapeFile(images, palettes);
}

// Frame k as the game decodes it.
inline Bytes Frame(const Bytes& file, int k) {
    Bytes px;
    int w = 0, h = 0;
    if (!gfx::DecodeShapeFrame(file.data(), file.size(), k, px, w, h)) return {};
    return px;
}

// The palette of frame k as the game reads it; empty when it has none.
inline Bytes FramePalette(const Bytes& file, int k) {
    Bytes p(768);
    if (!gfx::ShapeFramePalette(file.data(), file.size(), k, p.data())) return {};
    return p;
}

class Folder : public testing::Test {
  protected:
    Bytes Get(const std::string& relative) const {
        const std::string s = folder.Read(relative);
        return Bytes(s.begin(), s.end());
    }
    bool Has(const std::string& relative) const {
        return std::filesystem::exists(folder.Path() + "/" + relative);
    }
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
};

} // namespace shapeeditor_test
