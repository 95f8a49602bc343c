// The flags of the sample nations, painted at any size into an indexed canvas: the flag buttons of
// the setup screens and the small flags of the victory hexes and ID tags share them. Every nation
// with a sample order of battle flies its own flag; every other nation gets a plain three-band
// flag of its own colours.
// Header-only, like canvas.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sampledata/canvas.h"

namespace sample {

// Inks of the game palette that do not cycle.
inline constexpr uint8_t kFlagBlack = 80, kFlagRed = 95, kFlagWhite = 13, kFlagNavy = 94, kFlagGold = 40,
                         kFlagGreen = 20;

// A star of five points (drawn as two crossed strokes and a centre) at (cx, cy), radius r.
inline void FlagStar(Canvas& c, double cx, double cy, double r, uint8_t ink) {
    c.Disc(cx, cy, r * 0.45, ink);
    for (int k = 0; k < 5; ++k) {
        const double a = -1.5708 + k * 1.2566;
        c.Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), std::max(1.0, r * 0.35), ink);
    }
}

// The plain flag of a nation without one of its own: three bands of inks chosen by the code.
inline void PaintPlainFlag(Canvas& c, int x0, int y0, int w, int h, int nation) {
    static const uint8_t kInks[] = {kFlagRed, 10, 22, 13, 21, 0, 107, 50, 80, 36};
    for (int s = 0; s < 3; ++s) {
        const uint8_t ink = kInks[(nation * (s + 3) + s) % 10];
        if (nation % 2 == 1)
            c.Rect(x0 + w * s / 3, y0, x0 + w * (s + 1) / 3, y0 + h, ink);
        else
            c.Rect(x0, y0 + h * s / 3, x0 + w, y0 + h * (s + 1) / 3, ink);
    }
}

// A maple leaf centred at (cx, cy), about r across each way: three lobes and a stem.
inline void FlagMapleLeaf(Canvas& c, double cx, double cy, double r, uint8_t ink) {
    c.Disc(cx, cy - r * 0.35, r * 0.42, ink);
    c.Disc(cx - r * 0.5, cy - r * 0.05, r * 0.32, ink);
    c.Disc(cx + r * 0.5, cy - r * 0.05, r * 0.32, ink);
    c.Rect(int(cx - r * 0.5), int(cy - r * 0.2), int(cx + r * 0.5) + 1, int(cy + r * 0.25) + 1, ink);
    c.Line(cx, cy, cx, cy + r * 0.75, std::max(1.0, r * 0.15), ink);
}

// Which of a nation's flags flies in a month (years after 1900): variant 1 is Russia's from
// August 1991 and Canada's Red Ensign before February 1965.
inline int FlagVariant(int nation, int month, int year) {
    if (nation == 11) return year > 91 || (year == 91 && month >= 8) ? 1 : 0;
    if (nation == 30) return year < 65 || (year == 65 && month < 2) ? 1 : 0;
    return 0;
}

// Paints the flag of the nation into the box; variant 1 is the post-1991 flag of Russia and
// Canada's Red Ensign.
inline void PaintFlag(Canvas& c, int x0, int y0, int w, int h, int nation, int variant = 0) {
    auto band = [&](int i, int n, uint8_t ink, bool vertical = false) {
        if (vertical)
            c.Rect(x0 + w * i / n, y0, x0 + w * (i + 1) / n, y0 + h, ink);
        else
            c.Rect(x0, y0 + h * i / n, x0 + w, y0 + h * (i + 1) / n, ink);
    };
    switch (nation) {
    case 44: // Germany
        band(0, 3, kFlagBlack);
        band(1, 3, kFlagRed);
        band(2, 3, kFlagGold);
        break;
    case 7: { // GB
        c.Rect(x0, y0, x0 + w, y0 + h, kFlagNavy);
        const double t = std::max(1.5, h / 5.0);
        c.Line(x0, y0, x0 + w - 1, y0 + h - 1, t, kFlagWhite);
        c.Line(x0, y0 + h - 1, x0 + w - 1, y0, t, kFlagWhite);
        c.Line(x0, y0, x0 + w - 1, y0 + h - 1, t / 2.5, kFlagRed);
        c.Line(x0, y0 + h - 1, x0 + w - 1, y0, t / 2.5, kFlagRed);
        const int cw = std::max(2, h / 3), rw = std::max(1, h / 6);
        c.Rect(x0 + w / 2 - cw / 2, y0, x0 + w / 2 + cw / 2 + 1, y0 + h, kFlagWhite);
        c.Rect(x0, y0 + h / 2 - cw / 2, x0 + w, y0 + h / 2 + cw / 2 + 1, kFlagWhite);
        c.Rect(x0 + w / 2 - rw / 2, y0, x0 + w / 2 + rw / 2 + 1, y0 + h, kFlagRed);
        c.Rect(x0, y0 + h / 2 - rw / 2, x0 + w, y0 + h / 2 + rw / 2 + 1, kFlagRed);
        break;
    }
    case 11: // Russia: the red banner until 1991, then white, blue and red
        if (variant == 1) {
            band(0, 3, kFlagWhite);
            band(1, 3, kFlagNavy);
            band(2, 3, kFlagRed);
        } else {
            c.Rect(x0, y0, x0 + w, y0 + h, kFlagRed);
            FlagStar(c, x0 + w * 0.18, y0 + h * 0.25, std::max(1.5, h * 0.13), kFlagGold);
            c.Line(x0 + w * 0.1, y0 + h * 0.62, x0 + w * 0.26, y0 + h * 0.42, std::max(1.0, h * 0.08),
                   kFlagGold);
        }
        break;
    case 12: { // U.S.Army
        for (int i = 0; i < 7; ++i)
            band(i, 7, i % 2 ? kFlagWhite : kFlagRed);
        const int cw = w * 2 / 5, ch = h * 4 / 7;
        c.Rect(x0, y0, x0 + cw, y0 + ch, kFlagNavy);
        for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 4; ++sx)
                c.Set(x0 + 1 + sx * cw / 4 + (sy % 2), y0 + 1 + sy * ch / 3, kFlagWhite);
        break;
    }
    case 4: { // Israel
        c.Rect(x0, y0, x0 + w, y0 + h, kFlagWhite);
        const int s = std::max(1, h / 7);
        c.Rect(x0, y0 + s, x0 + w, y0 + 2 * s, kFlagNavy);
        c.Rect(x0, y0 + h - 2 * s, x0 + w, y0 + h - s, kFlagNavy);
        const double cx = x0 + w / 2.0, cy = y0 + h / 2.0, r = std::max(2.0, h * 0.2);
        for (int k = 0; k < 2; ++k) {
            const double a = k ? 1.5708 : -1.5708;
            const double ax = cx + r * std::cos(a), ay = cy + r * std::sin(a);
            const double bx = cx + r * std::cos(a + 2.094), by = cy + r * std::sin(a + 2.094);
            const double qx = cx + r * std::cos(a - 2.094), qy = cy + r * std::sin(a - 2.094);
            c.Line(int(ax), int(ay), int(bx), int(by), kFlagNavy);
            c.Line(int(bx), int(by), int(qx), int(qy), kFlagNavy);
            c.Line(int(qx), int(qy), int(ax), int(ay), kFlagNavy);
        }
        break;
    }
    case 29: { // Norway: a white-bordered navy cross on red, its upright nearer the hoist
        c.Rect(x0, y0, x0 + w, y0 + h, kFlagRed);
        // The cross is two sixteenths of the height wide and its border one on either side, but
        // never thinner than a pixel each, so that the small flags still show all three colours.
        const int navy = std::max(1, int(std::lround(h * 2 / 16.0)));
        const int white = std::max(1, int(std::lround(h / 16.0)));
        const int ux = x0 + int(std::lround(w * 8 / 22.0)) - navy / 2, uy = y0 + (h - navy) / 2;
        c.Rect(ux - white, y0, ux + navy + white, y0 + h, kFlagWhite);
        c.Rect(x0, uy - white, x0 + w, uy + navy + white, kFlagWhite);
        c.Rect(ux, y0, ux + navy, y0 + h, kFlagNavy);
        c.Rect(x0, uy, x0 + w, uy + navy, kFlagNavy);
        break;
    }
    case 30: // Canada: red, white and red with the maple leaf; before 1965 the Red Ensign
        if (variant == 1) {
            c.Rect(x0, y0, x0 + w, y0 + h, kFlagRed);
            // The canton: the Union Jack.
            PaintFlag(c, x0, y0, w / 2, h / 2, 7);
            // The shield on the fly.
            const int sx = x0 + w * 3 / 4, sy = y0 + h * 5 / 8;
            const int sr = std::max(1, h / 6);
            c.Rect(sx - sr, sy - sr, sx + sr + 1, sy + sr, kFlagWhite);
            c.Disc(sx, sy + sr * 0.5, sr, kFlagWhite);
            c.Rect(sx - sr / 2, sy - sr / 2, sx + sr / 2 + 1, sy + sr / 2 + 1, kFlagGold);
        } else {
            c.Rect(x0, y0, x0 + w, y0 + h, kFlagWhite);
            c.Rect(x0, y0, x0 + w / 4, y0 + h, kFlagRed);
            c.Rect(x0 + w - w / 4, y0, x0 + w, y0 + h, kFlagRed);
            FlagMapleLeaf(c, x0 + w / 2.0, y0 + h / 2.0 - h * 0.05, std::max(2.0, h * 0.32), kFlagRed);
        }
        break;
    case 17: // Iraq
        band(0, 3, kFlagRed);
        band(1, 3, kFlagWhite);
        band(2, 3, kFlagBlack);
        for (int k = 0; k < 3; ++k)
            FlagStar(c, x0 + w * (0.3 + 0.2 * k), y0 + h / 2.0, std::max(1.0, h * 0.09), kFlagGreen);
        break;
    default:
        PaintPlainFlag(c, x0, y0, w, h, nation);
        break;
    }
}

} // namespace sample
