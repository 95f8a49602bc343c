// Windows, panes, fills, copies, pixels, lines, the palette and the display hand-off.
#include "platform/gfx/gfx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/gfx/surface.h"

namespace gfx {

namespace {

uint8_t gPalette[768];
DisplaySink gDisplaySink;
DisplayModeSink gDisplayModeSink;

// Widths beyond this are refused so that width * height cannot overflow or exhaust memory.
constexpr int kMaxWindowSide = 16384;

} // namespace

// ---- windows and panes ----

Window* CreateWindow(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxWindowSide || height > kMaxWindowSide) return nullptr;
    Window* w = new (std::nothrow) Window;
    if (!w) return nullptr;
    w->width = width;
    w->height = height;
    w->pixels.assign(size_t(width) * size_t(height), 0);
    return w;
}

void DestroyWindow(Window* window) {
    delete window;
}

// A window's pixels are allocated whole when it is created, so there is nothing left to prepare.
void PrepareWindow(Window*, int, int) {}

int WindowWidth(const Window* window) {
    return window ? window->width : 0;
}
int WindowHeight(const Window* window) {
    return window ? window->height : 0;
}
uint8_t* WindowPixels(Window* window) {
    return window ? window->pixels.data() : nullptr;
}
const uint8_t* WindowPixels(const Window* window) {
    return window ? window->pixels.data() : nullptr;
}

Pane* CreatePane(Window* window, int x0, int y0, int x1, int y1) {
    if (!window) return nullptr;
    Pane* p = new (std::nothrow) Pane;
    if (!p) return nullptr;
    p->window = window;
    p->ox = x0;
    p->oy = y0;
    p->width = std::max(0, x1 - x0);
    p->height = std::max(0, y1 - y0);
    p->cx0 = std::clamp(x0, 0, window->width);
    p->cy0 = std::clamp(y0, 0, window->height);
    p->cx1 = std::clamp(x1, p->cx0, window->width);
    p->cy1 = std::clamp(y1, p->cy0, window->height);
    return p;
}

void DestroyPane(Pane* pane) {
    delete pane;
}
Window* PaneWindow(const Pane* pane) {
    return pane ? pane->window : nullptr;
}
int PaneX0(const Pane* pane) {
    return pane ? pane->ox : 0;
}
int PaneY0(const Pane* pane) {
    return pane ? pane->oy : 0;
}
int PaneWidth(const Pane* pane) {
    return pane ? pane->width : 0;
}
int PaneHeight(const Pane* pane) {
    return pane ? pane->height : 0;
}

void FillPane(Pane* pane, int32_t colour) {
    if (!pane) return;
    const uint8_t c = uint8_t(colour & 0xff);
    for (int y = pane->cy0; y < pane->cy1; ++y)
        std::memset(pane->Row(y) + pane->cx0, c, size_t(pane->cx1 - pane->cx0));
}

void CopyPaneRect(const Pane* source, int sx, int sy, int width, int height, Pane* dest, int dx, int dy,
                  int32_t colourKey) {
    if (!source || !dest || width <= 0 || height <= 0) return;
    // Window coordinates of the two rectangles, then cut to both clips together.
    long long sx0 = (long long)source->ox + sx, sy0 = (long long)source->oy + sy;
    long long dx0 = (long long)dest->ox + dx, dy0 = (long long)dest->oy + dy;
    long long w = width, h = height;
    auto cut = [&](long long& a, long long& b, long long& len, long long lo, long long hi, bool firstIsA) {
        long long& v = firstIsA ? a : b;
        if (v < lo) {
            long long d = lo - v;
            a += d;
            b += d;
            len -= d;
        }
        if (v + len > hi) len = hi - v;
    };
    cut(sx0, dx0, w, source->cx0, source->cx1, true);
    cut(sx0, dx0, w, dest->cx0, dest->cx1, false);
    cut(sy0, dy0, h, source->cy0, source->cy1, true);
    cut(sy0, dy0, h, dest->cy0, dest->cy1, false);
    if (w <= 0 || h <= 0) return;

    const Window* sw = source->window;
    Window* dw = dest->window;
    std::vector<uint8_t> staged;
    const uint8_t* src = sw->pixels.data();
    size_t srcPitch = size_t(sw->width);
    long long srcX = sx0, srcY = sy0;
    if (sw == dw) {
        // Overlapping copies within one window read from a staged copy of the source rectangle.
        staged.resize(size_t(w) * size_t(h));
        for (long long r = 0; r < h; ++r)
            std::memcpy(staged.data() + size_t(r) * size_t(w), src + size_t(sy0 + r) * srcPitch + size_t(sx0),
                        size_t(w));
        src = staged.data();
        srcPitch = size_t(w);
        srcX = 0;
        srcY = 0;
    }
    for (long long r = 0; r < h; ++r) {
        const uint8_t* s = src + size_t(srcY + r) * srcPitch + size_t(srcX);
        uint8_t* d = dw->pixels.data() + size_t(dy0 + r) * size_t(dw->width) + size_t(dx0);
        if (colourKey < 0) {
            std::memcpy(d, s, size_t(w));
        } else {
            const uint8_t key = uint8_t(colourKey & 0xff);
            for (long long i = 0; i < w; ++i)
                if (s[i] != key) d[i] = s[i];
        }
    }
}

void CopyPane(const Pane* source, int sx, int sy, Pane* dest, int dx, int dy, int32_t colourKey) {
    if (!source) return;
    CopyPaneRect(source, sx, sy, source->width - sx, source->height - sy, dest, dx, dy, colourKey);
}

// ---- drawing sessions and display ----

// Drawing goes straight into the window's own pixels, which need no lock: a session only ends, when
// EndDraw hands the pixels to the display.
void BeginDraw(Window*, int) {}

void EndDraw(Window* window, int show) {
    if (!window || !show || !gDisplaySink) return;
    gDisplaySink(window->pixels.data(), window->width, window->height, window->width, gPalette);
}

void SetDisplaySink(DisplaySink sink) {
    gDisplaySink = std::move(sink);
}
void SetDisplayModeSink(DisplayModeSink sink) {
    gDisplayModeSink = std::move(sink);
}

bool SetDisplayMode(int width, int height, int, int mode, int) {
    if (gDisplayModeSink) gDisplayModeSink(width, height, mode == 0);
    return true;
}

// ---- palette ----

void SetPaletteEntry(int index, const uint8_t* entry) {
    if (index < 0 || index > 255 || !entry) return;
    std::memcpy(gPalette + index * 3, entry, 3);
}

void GetPaletteEntry(int index, uint8_t* rgb) {
    if (index < 0 || index > 255 || !rgb) return;
    std::memcpy(rgb, gPalette + index * 3, 3);
}

const uint8_t* Palette() {
    return gPalette;
}

// ---- pixels and lines ----

void PutPixel(Pane* pane, int x, int y, int colour) {
    if (!pane) return;
    long long wx = (long long)pane->ox + x, wy = (long long)pane->oy + y;
    if (wx < pane->cx0 || wx >= pane->cx1 || wy < pane->cy0 || wy >= pane->cy1) return;
    pane->Row(int(wy))[wx] = uint8_t(colour & 0xff);
}

int GetPixel(const Pane* pane, int x, int y) {
    if (!pane) return -1;
    long long wx = (long long)pane->ox + x, wy = (long long)pane->oy + y;
    if (wx < pane->cx0 || wx >= pane->cx1 || wy < pane->cy0 || wy >= pane->cy1) return -1;
    return pane->Row(int(wy))[wx];
}

void DrawLine(Pane* pane, int x0, int y0, int x1, int y1, int, int colour) {
    if (!pane) return;
    // Window coordinates. The pixel at step i along the longer axis is found in closed form
    // (Bresenham's choice, ties rounded up), so only the steps that can fall inside the clip are
    // walked, however far off the pane the ends lie.
    const long long ax = (long long)pane->ox + x0, ay = (long long)pane->oy + y0;
    const long long bx = (long long)pane->ox + x1, by = (long long)pane->oy + y1;
    const uint8_t c = uint8_t(colour & 0xff);
    const bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    const long long a0 = xMajor ? ax : ay, a1 = xMajor ? bx : by; // major axis
    const long long m0 = xMajor ? ay : ax, m1 = xMajor ? by : bx; // minor axis
    const long long lo = xMajor ? pane->cx0 : pane->cy0, hi = xMajor ? pane->cx1 : pane->cy1;
    const long long n = std::llabs(a1 - a0), dm = std::llabs(m1 - m0);
    const int sa = a1 >= a0 ? 1 : -1, sm = m1 >= m0 ? 1 : -1;
    // Steps whose major coordinate lies in [lo, hi).
    long long first = sa > 0 ? lo - a0 : a0 - (hi - 1);
    long long last = sa > 0 ? (hi - 1) - a0 : a0 - lo;
    first = std::max(first, 0ll);
    last = std::min(last, n);
    for (long long i = first; i <= last; ++i) {
        const long long off = n == 0 ? 0 : (long long)((__int128(2) * i * dm + n) / (__int128(2) * n));
        const long long a = a0 + sa * i, m = m0 + sm * off;
        const long long wx = xMajor ? a : m, wy = xMajor ? m : a;
        if (wx >= pane->cx0 && wx < pane->cx1 && wy >= pane->cy0 && wy < pane->cy1)
            pane->Row(int(wy))[wx] = c;
    }
}

void DrawEllipse(Pane* pane, int cx, int cy, int rx, int ry, int colour) {
    if (!pane) return;
    rx = std::max(rx, 0);
    ry = std::max(ry, 0);
    const uint8_t c = uint8_t(colour & 0xff);
    const long long ox = (long long)pane->ox + cx, oy = (long long)pane->oy + cy;
    auto plot = [&](long long x, long long y) {
        const long long wx = ox + x, wy = oy + y;
        if (wx >= pane->cx0 && wx < pane->cx1 && wy >= pane->cy0 && wy < pane->cy1)
            pane->Row(int(wy))[wx] = c;
    };
    // The four mirror images of one outline point, each drawn once where axes coincide.
    auto plot4 = [&](long long x, long long y) {
        plot(x, y);
        if (x != 0) plot(-x, y);
        if (y != 0) plot(x, -y);
        if (x != 0 && y != 0) plot(-x, -y);
    };
    if (rx == 0 || ry == 0) {
        for (long long x = 0; x <= rx; ++x)
            for (long long y = 0; y <= ry; ++y)
                plot4(x, y);
        return;
    }
    // The midpoint rule in integers: region 1 steps x while the slope is shallow, region 2 steps y.
    const long long a2 = (long long)rx * rx, b2 = (long long)ry * ry;
    long long x = 0, y = ry;
    long long dx = 0, dy = 2 * a2 * y;
    long long d = 4 * b2 - 4 * a2 * ry + a2; // 4 x (b2 - a2 ry + a2 / 4)
    while (dx < dy) {
        plot4(x, y);
        if (d >= 0) {
            --y;
            dy -= 2 * a2;
            d -= 4 * dy;
        }
        ++x;
        dx += 2 * b2;
        d += 4 * (dx + b2);
    }
    // 4 x (b2 (x + 1/2)^2 + a2 (y - 1)^2 - a2 b2)
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot4(x, y);
        if (d <= 0) {
            ++x;
            dx += 2 * b2;
            d += 4 * dx;
        }
        --y;
        dy -= 2 * a2;
        d += 4 * (a2 - dy);
    }
}

} // namespace gfx
