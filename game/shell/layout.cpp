// Screen size, the 640 by 480 layout widened by the screen's extras, the three graphics buffers,
// the fixed panes and the frame present.
#include "game/shell/layout.h"

#include <string>

#include "game/shell/heap.h"
#include "game/shell/settings.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"
#include "screensizes/screensizes.h"

// Works out the window size, lays the panes out over it and owns the buffers they draw on.
// ReadScreenMetrics must run first, since ApplyScreenSize uses its numbers to set the size, the
// extras and the layout rectangles. CreateGraphicsBuffers then allocates at that size and rebuilds
// the panes on gScreenBuffer. Drawing goes to that buffer, and PresentFrame copies it to the front
// buffer. SetFullScreen runs the resize, the rebuild and the mode change in that order.
int32_t gScreenWidth = 640, gScreenHeight = 480;
// How far the layout's right and bottom edges move out from 640 by 480.
int32_t gScreenExtraX = 0, gScreenExtraY = 0;
int32_t gBaseWidth = 640, gBaseHeight = 480;
bool gFullScreen = false;
int32_t gFullScreenClientWidth = 0, gFullScreenClientHeight = 0, gFrameWidth = 0;
int32_t gDesktopWidth = 0, gDesktopHeight = 0;
bool gTrim1366Desktop = true;

void ReadScreenMetrics() {
    gFullScreenClientWidth = winsys::GetSystemMetrics(winsys::SM_CXFULLSCREEN);
    gFullScreenClientHeight = winsys::GetSystemMetrics(winsys::SM_CYFULLSCREEN);
    gFrameWidth = winsys::GetSystemMetrics(winsys::SM_CXFRAME);
    if (gDesktopMode != 0) {
        gDesktopWidth = winsys::GetSystemMetrics(winsys::SM_CXSCREEN);
        gDesktopHeight = winsys::GetSystemMetrics(winsys::SM_CYSCREEN);
    }
}

// The base layout; row 6 (the picture strip) has no layout row.
int32_t gLayoutRects[8][4] = {
    {0, 18, 534, 438}, {534, 0, 640, 480}, {300, 18, 532, 438}, {0, 438, 534, 480},
    {1, 2, 534, 16},   {0, 0, 640, 480},   {0, 0, 0, 0},        {538, 399, 638, 479},
};
// Each pane as last defined, including any centring shift, whereas gLayoutRects keeps the
// unshifted layout. Right and bottom edges are exclusive.
int16_t gPaneRects[kPaneCount][4] = {
    {0, 18, 534, 438}, {534, 0, 640, 480}, {300, 18, 532, 438}, {0, 438, 534, 480},
    {1, 2, 534, 16},   {0, 0, 640, 480},   {0, 0, 64, 480},     {538, 399, 638, 479},
};
PaneClip gPaneClips[kPaneCount] = {};
gfx::Pane* gPanes[kPaneCount] = {};

gfx::Window* gScreenBuffer = nullptr;
gfx::Pane* gScreenPane = nullptr;
gfx::Window* gFrontBuffer = nullptr;
gfx::Pane* gFrontPane = nullptr;
gfx::Window* gOverviewBuffer = nullptr;
gfx::Pane* gOverviewPane = nullptr;

namespace {

// The layout panes that ApplyScreenSize and CentreLayoutPanes redefine, in their order.
constexpr int kLayoutPanes[] = {5, 4, 3, 2, 1, 7};

// Row 0 grows with the extras while row 1 keeps its width of 106 and moves right. With dx 160 and
// dy 120, row 0 becomes 0, 18, 694, 558 and row 1 becomes 694, 0, 800, 600.
void WriteLayoutRects(int32_t dx, int32_t dy) {
    const int32_t rows[8][4] = {
        {0, 18, 534 + dx, 438 + dy},
        {534 + dx, 0, 640 + dx, 480 + dy},
        {300 + dx, 18, 532 + dx, 438 + dy},
        {0, 438 + dy, 534 + dx, 480 + dy},
        {1, 2, 534 + dx, 16},
        {0, 0, 640 + dx, 480 + dy},
        {0, 0, 0, 0},
        {538 + dx, 399 + dy, 638 + dx, 479 + dy},
    };
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < 4; ++i)
            gLayoutRects[r][i] = rows[r][i];
    // Row 6 is skipped because its layout row is all zeros and would wipe the pane's 64 by 480
    // rectangle.
    for (int r : {0, 1, 2, 3, 4, 5, 7})
        for (int i = 0; i < 4; ++i)
            gPaneRects[r][i] = int16_t(gLayoutRects[r][i]);
}

void DefineLayoutPane(int pane) {
    const int32_t* r = gLayoutRects[pane];
    DefinePane(pane, r[0], r[1], r[2], r[3]);
}

} // namespace

void ApplyScreenSize() {
    int32_t width = gBaseWidth, height = gBaseHeight;
    // Works on local copies, so the base size is not changed by this call.
    setScreenSizes(width, height, gScreenExtraX, gScreenExtraY);
    gScreenWidth = width;
    gScreenHeight = height;
    // Desktop mode replaces every result of the call above with the desktop size and its distance
    // from 640 by 480.
    if (gDesktopMode != 0) {
        gBaseWidth = gDesktopWidth;
        gBaseHeight = gDesktopHeight;
        gScreenWidth = gDesktopWidth;
        gScreenHeight = gDesktopHeight;
        gScreenExtraX = gDesktopWidth - 640;
        gScreenExtraY = gDesktopHeight - 480;
        // A 1366-wide desktop shows a 1360-wide window; the base keeps the desktop width.
        if (!gFullScreen && gDesktopWidth == 1366 && gTrim1366Desktop) {
            // The extra has to match the trimmed width: 1360 - 640 = 720.
            gScreenWidth = 1360;
            gScreenExtraX = 720;
        }
    }
    if (!gFullScreen) {
        // A window as wide as the client area or wider is cut to fit inside it, less a frame on
        // each side. With a 1920 desktop and client width and a frame of 4, the width becomes 1912
        // and the extra drops from 1280 to 1272, again the width less 640.
        if (gScreenWidth >= gFullScreenClientWidth) {
            gScreenWidth = gFullScreenClientWidth - 2 * gFrameWidth;
            gScreenExtraX -= gBaseWidth - gScreenWidth;
        }
        // The height takes the client height with no frame taken off: 1080 against 1017 gives
        // 1017, and the extra goes from 600 to 537.
        if (gScreenHeight >= gFullScreenClientHeight) {
            gScreenHeight = gFullScreenClientHeight;
            gScreenExtraY -= gBaseHeight - gScreenHeight;
        }
    }
    // The rectangles must be written before the loop, which builds the panes from them. Pane 0
    // gets its new rectangle here, but its pane object is rebuilt only in CreateGraphicsBuffers.
    WriteLayoutRects(gScreenExtraX, gScreenExtraY);
    for (int pane : kLayoutPanes)
        DefineLayoutPane(pane);
}

void CreateGraphicsBuffers() {
    // Releases the previous set, so a resize can call this again without leaking buffers.
    FreeGraphicsBuffers();
    int w = gScreenWidth, h = gScreenHeight;
    gScreenBuffer = gfx::CreateWindow(w, h);
    // If a buffer can't be created its pane stays null, which the drawing functions here test for.
    if (gScreenBuffer) {
        gScreenPane = gfx::CreatePane(gScreenBuffer, 0, 0, w, h);
        gfx::PrepareWindow(gScreenBuffer, 0, -1);
        if (gScreenPane) gfx::FillPane(gScreenPane, 0x40000000);
    }
    gFrontBuffer = gfx::CreateWindow(w, h);
    if (gFrontBuffer) gFrontPane = gfx::CreatePane(gFrontBuffer, 0, 0, w, h);
    gOverviewBuffer = gfx::CreateWindow(w, h);
    if (gOverviewBuffer) gOverviewPane = gfx::CreatePane(gOverviewBuffer, 0, 0, 160, 200);
    for (int pane = 0; pane <= 5; ++pane)
        DefineLayoutPane(pane);
    // Defined by hand because layout row 6 is empty; its size does not follow the screen.
    DefinePane(6, 0, 0, 64, 480);
    DefineLayoutPane(7);
}

void FreeGraphicsBuffers() {
    for (int i = 0; i < kPaneCount; ++i) {
        if (gPanes[i]) gfx::DestroyPane(gPanes[i]);
        gPanes[i] = nullptr;
        // The clip holds a plain pointer to the screen buffer, which is destroyed further down.
        gPaneClips[i].buffer = nullptr;
    }
    // Panes go before the windows they were created on. Nulling each pointer makes a second call
    // harmless.
    for (gfx::Pane** p : {&gOverviewPane, &gScreenPane, &gFrontPane}) {
        if (*p) gfx::DestroyPane(*p);
        *p = nullptr;
    }
    for (gfx::Window** w : {&gOverviewBuffer, &gScreenBuffer, &gFrontBuffer}) {
        if (*w) gfx::DestroyWindow(*w);
        *w = nullptr;
    }
}

void SetFullScreen(bool on) {
    // Set first because ApplyScreenSize chooses its limits by this flag.
    gFullScreen = on;
    ApplyScreenSize();
    CreateGraphicsBuffers();
    gfx::SetDisplayMode(gScreenWidth, gScreenHeight, 8, on ? 0 : 1, 1);
}

void PresentFrame() {
    // Does nothing until both buffers have their panes, so it may be called before the graphics
    // are set up.
    if (!gFrontBuffer || !gFrontPane || !gScreenPane) return;
    // Each step on its own guard: a failing frame is dropped and the next one starts afresh.
    try {
        gfx::BeginDraw(gFrontBuffer, 1);
    } catch (...) {
        return;
    }
    try {
        gfx::CopyPane(gScreenPane, 0, 0, gFrontPane, 0, 0, -1);
    } catch (...) {
        return;
    }
    try {
        gfx::EndDraw(gFrontBuffer, 1);
    } catch (...) {
        return;
    }
}

void ClearScreen(int colour) {
    if (gScreenPane) gfx::FillPane(gScreenPane, colour);
}

void DrawTiledBackground(int colour) {
    // Loaded through the whole-file helper until the graphics-file loader is in place.
    std::string path = winsys::ResolvePath("game data/graphics/Background.shp");
    uint32_t size = 0;
    auto* shapes = static_cast<uint8_t*>(ReadFileIntoBlock(path.c_str(), nullptr, 0, &size));
    // Comes before the null check, so a missing background file still leaves a plain coloured
    // screen.
    ClearScreen(colour);
    if (!shapes) return;
    // The extent packs the width in the high 16 bits and the height in the low 16: 0x00800040 is
    // 128 by 64.
    uint32_t extent = gfx::ShapeFrameExtent(shapes, size, 0);
    int w = int(extent >> 16), h = int(extent & 0xFFFF);
    // The size check also protects the loops, which would never end with a step of zero.
    if (w > 0 && h > 0 && gScreenPane) {
        for (int y = 0; y <= gScreenHeight; y += h)
            for (int x = 0; x < gScreenWidth; x += w)
                gfx::DrawShapeFrame(gScreenPane, x, y, shapes, size, 0);
    }
    FreeBlock(shapes);
}

void GetCentringOffset(int32_t& ox, int32_t& oy) {
    // Half the space left around a 640 by 480 area: a 1024 by 768 screen gives offsets of 192 and
    // 144.
    ox = (gScreenWidth - 640) / 2;
    oy = (gScreenHeight - 480) / 2;
}

void DefinePane(int pane, int x0, int y0, int x1, int y1) {
    if (pane < 0 || pane >= kPaneCount) return;
    gPaneRects[pane][0] = int16_t(x0);
    gPaneRects[pane][1] = int16_t(y0);
    gPaneRects[pane][2] = int16_t(x1);
    gPaneRects[pane][3] = int16_t(y1);
    // The clip's right and bottom edges are inclusive, hence the - 1: a pane of 0, 18, 534, 438
    // clips at 533 and 437.
    gPaneClips[pane] = PaneClip{gScreenBuffer, x0, y0, x1 - 1, y1 - 1};
    // The old pane is destroyed here, so a pointer copied from gPanes must be fetched again after
    // a redefinition.
    if (gPanes[pane]) gfx::DestroyPane(gPanes[pane]);
    // Without a screen buffer only the rectangle and clip are recorded, and the pane stays null
    // until CreateGraphicsBuffers defines it again.
    gPanes[pane] = gScreenBuffer ? gfx::CreatePane(gScreenBuffer, x0, y0, x1, y1) : nullptr;
}

void CentreLayoutPanes(int32_t& ox, int32_t& oy) {
    GetCentringOffset(ox, oy);
    for (int pane : kLayoutPanes) {
        // Starts from the unshifted layout each time, so repeated calls do not add up their
        // offsets.
        const int32_t* r = gLayoutRects[pane];
        DefinePane(pane, int16_t(r[0] + ox), int16_t(r[1] + oy), int16_t(r[2] + ox), int16_t(r[3] + oy));
    }
}
