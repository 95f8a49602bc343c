// Screen size, layout rectangles, the graphics buffers, the fixed panes and the frame present.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx.h"

inline constexpr int kPaneCount = 30;

extern int32_t gScreenWidth, gScreenHeight;
extern int32_t gScreenExtraX, gScreenExtraY;
extern int32_t gBaseWidth, gBaseHeight;
extern bool gFullScreen;
// Kept from the system at start.
extern int32_t gFullScreenClientWidth, gFullScreenClientHeight, gFrameWidth;
extern int32_t gDesktopWidth, gDesktopHeight;
// Takes the work area and frame sizes from the system, and in desktop mode the screen's size.
void ReadScreenMetrics();
// A window on a 1366-wide desktop is 1360 wide (the game's rule); a program that shows the desktop's
// full width sets this false.
extern bool gTrim1366Desktop;

extern int32_t gLayoutRects[8][4];
extern int16_t gPaneRects[kPaneCount][4];
struct PaneClip {
    gfx::Window* buffer;
    int32_t x0, y0, x1, y1; // inclusive
};
extern PaneClip gPaneClips[kPaneCount];
extern gfx::Pane* gPanes[kPaneCount];

extern gfx::Window* gScreenBuffer;
extern gfx::Pane* gScreenPane;
extern gfx::Window* gFrontBuffer;
extern gfx::Pane* gFrontPane;
extern gfx::Window* gOverviewBuffer;
extern gfx::Pane* gOverviewPane;

void ApplyScreenSize();
void CreateGraphicsBuffers();
void FreeGraphicsBuffers();
void SetFullScreen(bool on);
void PresentFrame();
void ClearScreen(int colour);
void DrawTiledBackground(int colour);
void GetCentringOffset(int32_t& ox, int32_t& oy);
void DefinePane(int pane, int x0, int y0, int x1, int y1);
void CentreLayoutPanes(int32_t& ox, int32_t& oy);
