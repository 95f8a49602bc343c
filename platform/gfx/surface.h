// Internal layout of windows and panes, shared by the drawing files of the library.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx {

struct Window {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height, pitch = width
};

// A pane keeps the origin it was asked for even when its rectangle reaches past the window, so
// drawing lands where the caller meant; only the clip is cut to the window.
struct Pane {
    Window* window = nullptr;
    int ox = 0, oy = 0;                     // origin in window pixels (the requested x0, y0)
    int width = 0, height = 0;              // requested size
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0; // clip in window pixels, x1/y1 exclusive

    bool Inside(int wx, int wy) const { return wx >= cx0 && wx < cx1 && wy >= cy0 && wy < cy1; }
    uint8_t* Row(int wy) const { return window->pixels.data() + size_t(wy) * size_t(window->width); }
};

} // namespace gfx
