/*
 * Trades 200 pixels of width between the map pane and the right panel, and draws circles on the
 * map pane. Both layout changes end by reapplying gZoom to the map pane's new rectangle.
 */
#include "game/battleui/panelmap.h"

#include <cmath>

#include "game/battleui/bartext.h"
#include "game/common/mapviewvars.h"
#include "game/map/mapview.h"
#include "game/map/viewstate.h"
#include "game/shell/layout.h"
#include "platform/gfx/gfx.h"

void WidenRightPanel() {
    ApplyScreenSize();
    // The map's rectangle is taken as it stands after ApplyScreenSize, which does not reset it, so
    // RestoreMapPanes has to run between two widenings or the map narrows twice.
    const int16_t m[4] = {gPaneRects[kMapPaneNumber][0], gPaneRects[kMapPaneNumber][1],
                          gPaneRects[kMapPaneNumber][2], gPaneRects[kMapPaneNumber][3]};
    const int16_t p[4] = {gPaneRects[kRightPanel][0], gPaneRects[kRightPanel][1], gPaneRects[kRightPanel][2],
                          gPaneRects[kRightPanel][3]};
    DefinePane(kMapPaneNumber, m[0], m[1], m[2] - 200, m[3]);
    DefinePane(kRightPanel, p[0] - 200, p[1], p[2], p[3]);
    SetMapZoom(gZoom);
}

void RestoreMapPanes() {
    ApplyScreenSize();
    // The screen size redefines the panels but not the map pane, which the widening narrowed.
    for (int pane : {kMapPaneNumber, kRightPanel}) {
        const int32_t* r = gLayoutRects[pane];
        DefinePane(pane, r[0], r[1], r[2], r[3]);
    }
    SetMapZoom(gZoom);
}

void DrawMapCircle(int16_t x, int16_t y, int32_t radius, int colour) {
    gfx::Pane* pane = gPanes[kMapPaneNumber];
    if (!pane || radius <= 0) return;
    int16_t cx, cy;
    HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), cx, cy);
    constexpr int kSegments = 72;
    int px = cx + radius, py = cy;
    // Each chord spans 5 degrees; with radius 100, k = 18 ends at (cx, cy + 100), and k = 72
    // returns to the start and closes the ring.
    for (int k = 1; k <= kSegments; ++k) {
        const double a = 2.0 * M_PI * k / kSegments;
        const int nx = cx + int(std::lround(radius * std::cos(a)));
        const int ny = cy + int(std::lround(radius * std::sin(a)));
        gfx::DrawLine(pane, px, py, nx, ny, 0, colour);
        px = nx;
        py = ny;
    }
}
