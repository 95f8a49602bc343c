// The small drawing surfaces the sample generators paint on: an indexed canvas in palette
// indices (transparent where nothing is drawn) and an RGB canvas for the splash picture.
// Header-only, since some test programs build single generator files without the rest.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx/shape.h"
#include "platform/media/media.h"

namespace sample {

inline constexpr uint8_t kClear = gfx::kShapeTransparent;

struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height, uint8_t fill = kClear)
        : w(width), h(height), px(size_t(width * height), fill) {}
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y * w + x)] = c;
    }
    void Rect(int x0, int y0, int x1, int y1, uint8_t c) { // x1, y1 exclusive
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c);
    }
    void RectInclusive(int x0, int y0, int x1, int y1, uint8_t c) { // x1, y1 drawn
        Rect(x0, y0, x1 + 1, y1 + 1, c);
    }
    // A filled box with a one-pixel outline, corners inclusive.
    void Box(int x0, int y0, int x1, int y1, uint8_t fill, uint8_t edge) {
        RectInclusive(x0, y0, x1, y1, edge);
        RectInclusive(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
    }
    void Frame(int x0, int y0, int x1, int y1, uint8_t c) {
        Rect(x0, y0, x1, y0 + 1, c);
        Rect(x0, y1 - 1, x1, y1, c);
        Rect(x0, y0, x0 + 1, y1, c);
        Rect(x1 - 1, y0, x1, y1, c);
    }
    // A raised (or sunken) box of the grey ramp: light top and left, dark bottom and right.
    void Bevel(int x0, int y0, int x1, int y1, uint8_t face, bool sunken, int depth = 2) {
        Rect(x0, y0, x1, y1, face);
        const uint8_t light = sunken ? 2 : 9, dark = sunken ? 8 : 2;
        for (int d = 0; d < depth; ++d) {
            Rect(x0 + d, y0 + d, x1 - d, y0 + d + 1, light);
            Rect(x0 + d, y0 + d, x0 + d + 1, y1 - d, light);
            Rect(x0 + d, y1 - d - 1, x1 - d, y1 - d, dark);
            Rect(x1 - d - 1, y0 + d, x1 - d, y1 - d, dark);
        }
    }
    // A one-pixel line through both end points.
    void Line(int x0, int y0, int x1, int y1, uint8_t c) {
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i)
            Set(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), c);
    }
    void Disc(double cx, double cy, double r, uint8_t c) {
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, c);
    }
    // A line of the given width, stamped as discs along its length.
    void Line(double x0, double y0, double x1, double y1, double width, uint8_t c) {
        const int n = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n;
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
        }
    }
    std::vector<uint8_t> Encode() const { return gfx::EncodeShapeImage(px.data(), w, h, size_t(w)); }
};

// A true-colour canvas; channel values are clamped to 0..255.
struct RgbCanvas {
    media::RgbImage img;
    RgbCanvas(int width, int height) {
        img.width = width;
        img.height = height;
        img.rgb.assign(size_t(width * height * 3), 0);
    }
    void Set(int x, int y, int r, int g, int b) {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
        uint8_t* p = &img.rgb[size_t((y * img.width + x) * 3)];
        p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
        p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
        p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    }
    void Rect(int x0, int y0, int x1, int y1, int r, int g, int b) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, r, g, b);
    }
};

} // namespace sample
