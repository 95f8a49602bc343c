// The area of an explosion drawn on the map pane when the player asked for blast circles.
#include "game/common/mapviewvars.h"
#include "game/common/upcalls.h"
#include "game/map/mapview.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "platform/gfx/gfx.h"

void DrawBlastCircle(int16_t x, int16_t y, int16_t radius, int16_t colour) {
    if (gShowBlastCircles != 1) return;
    if (radius < 0) radius = 0;
    int16_t px = 0, py = 0;
    HexToPixel(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
    const int w = ZoomStepX(gZoom), h = w;
    const int r = radius * w + w / 2;
    gfx::DrawEllipse(gPanes[0], px + (w + 1) / 2, py + (h + 1) / 2, r, r, colour);
}
