// The map screens' button set "newbut.shp": 1000 frames of 28 by 26 buttons, five states per
// button (plain, under the mouse, pressed, selected, inert). The buttons the map screens use get a
// pictogram of their command; the rest a plain face with a mark of their number.
#include <cstdint>
#include <vector>

#include "platform/gfx/shape.h"
#include "sampledata/generator.h"

namespace {

constexpr int kW = 28, kH = 26;

struct Face {
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kW * kH), 0);
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && x < kW && y >= 0 && y < kH) px[size_t(y * kW + x)] = c;
    }
    void Rect(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c);
    }
};

// Pictograms in ink 10 on the face: plus, minus, a door, a disc and a hill with a star.
void DrawPictogram(Face& f, int button) {
    const uint8_t ink = 10;
    switch (button) {
    case 60: // 300: zoom in
        f.Rect(7, 12, 21, 14, ink);
        f.Rect(13, 6, 15, 20, ink);
        break;
    case 61: // 305: zoom out
        f.Rect(7, 12, 21, 14, ink);
        break;
    case 88: // 440: quit
        f.Rect(9, 5, 19, 21, ink);
        f.Rect(11, 7, 17, 21, 0);
        f.Rect(15, 13, 17, 15, ink);
        break;
    case 89: // 445: save
        f.Rect(7, 5, 21, 21, ink);
        f.Rect(10, 5, 18, 10, 0);
        f.Rect(10, 14, 18, 21, 0);
        break;
    case 170: // 850: generate
        for (int x = 4; x < 24; ++x) {
            const int top = 20 - (x < 14 ? x - 4 : 23 - x);
            f.Rect(x, top, x + 1, 21, ink);
        }
        f.Rect(18, 4, 21, 7, 14);
        break;
    default:
        for (int b = 0; b < 8; ++b)
            if (button & (1 << b)) f.Rect(5 + b * 2, 20, 6 + b * 2, 22, ink);
        break;
    }
}

Face Button(int frame) {
    const int button = frame / 5, state = frame % 5;
    static constexpr uint8_t kBody[5] = {4, 6, 2, 13, 3};
    Face f;
    f.Rect(0, 0, kW, kH, kBody[state]);
    const uint8_t light = state == 2 ? 1 : 8, dark = state == 2 ? 8 : 1;
    f.Rect(0, 0, kW, 2, light);
    f.Rect(0, 0, 2, kH, light);
    f.Rect(0, kH - 2, kW, kH, dark);
    f.Rect(kW - 2, 0, kW, kH, dark);
    DrawPictogram(f, button);
    return f;
}

void WriteMapButtons(const sample::Context& ctx) {
    std::vector<gfx::ShapeFileImage> images;
    for (int frame = 0; frame < 1000; ++frame) {
        Face f = Button(frame);
        images.push_back({gfx::EncodeShapeImage(f.px.data(), kW, kH, size_t(kW)), -1});
    }
    ctx.Write("game data/graphics/newbut.shp", gfx::WriteShapeFile(images));
}

} // namespace

SAMPLE_STEP(mapbuttons, 21, WriteMapButtons);
