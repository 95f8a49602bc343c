// The overview map and its box.
#include "game/map/overview.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapview.h"
#include "game/map/viewstate.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/sound.h"

// Columns can go negative: DrawOverviewMap turns a 40-column map into an origin of -60, while the
// row is kept at 0 or more.
int16_t gOverviewX = 0, gOverviewY = 0;
// Set by MarkOverviewStale and cleared by DrawOverviewMap once it is past its blocked test.
uint8_t gOverviewStale = 0;
uint8_t gOverviewBlocked = 1;

namespace {

constexpr int kBoxPane = 7;

void BoxPixel(gfx::Pane* box, int x, int y, int colour) {
    gfx::PutPixel(box, x, y, colour);
}

// (x, y) is the top-left pixel, so the block spreads one pixel right and one down from the hex it
// marks.
void BoxBlock(gfx::Pane* box, int x, int y, int colour) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            BoxPixel(box, x + dx, y + dy, colour);
}

} // namespace

// The rules run from weakest to strongest and the last match wins, so moving a line changes the
// picture. Trees with a road on hex (2, 2) go from 210 to 146; a railway flag on top makes it 1.
uint8_t OverviewHexColour(int16_t x, int16_t y) {
    const HexRecord& h = gBlock[HexIndex(x, y)];
    const uint32_t f = h.flags;
    const int e = h.elevation;
    const int t = gTerId[HexIndex(x, y)];
    // True for one hex in four. The rules that ask for it dot the ground and leave the other three
    // hexes with the colour found so far.
    const bool evenPair = (x % 2 == 0) && (y % 2 == 0);
    int c = 24;
    if (f & kHexSwamp) c = 212;
    if (f & kHexHedgerow) c = 59;
    if (f & kHexSlope) c = 34;
    if (f & kHexField) c = (t >= 230 && t <= 245) ? 100 : 96;
    if (f & kHexMud) c = 140;
    if (f & kHexRough) c = 30;
    if (e > 9) c = 25;
    if (f & kHexTallGrass) c = 178;
    static const int kHeights[8] = {19, 29, 39, 49, 59, 69, 79, 89};
    static const int kHeightColours[8] = {32, 33, 35, 36, 37, 38, 39, 43};
    // There is no break, so the highest band passed wins: elevation 45 passes 19, 29 and 39 and
    // ends on 35, replacing a tall grass colour.
    for (int i = 0; i < 8; ++i)
        if (e > kHeights[i]) c = kHeightColours[i];
    if (f & (kHexWater | kHexStream)) c = 127;
    // Only elevation -1 departs from the 127 above. A hex with both flags ends on 230, because
    // water is tested second.
    if ((f & kHexStream) && e == -1) c = 240;
    if ((f & kHexWater) && e == -1) c = 230;
    if (gScenario.season == kSeasonWinter && (gScenario.month == 1 || gScenario.month == 2) &&
        t == kThickIceTerrainId)
        c = 9;
    if (f & kHexVolcanicSand) c = 191;
    if (f & kHexPavedGround) c = 6;
    if (t == 483) c = 5;
    if (t == 482) c = 35;
    if (t == 450) c = 31;
    if (t == 466) c = 19;
    if (f & (kHexBuilding | kHexWoodenBuilding)) c = 4;
    if ((f & kHexWinterGrass) && evenPair) c = 78;
    if (f & kHexGrass) c = 31;
    if ((f & kHexUnsetMark) && evenPair) c = 8;
    if ((f & kHexSnowdrifts) && evenPair) c = 10;
    if ((f & kHexSoftSand) && evenPair) c = 20;
    if (f & kHexImpassable) c = 89;
    if ((f & kHexTrees) && evenPair) c = 210;
    if (f & (kHexPavedRoad | kHexStoneBridge)) c = 3;
    if (f & (kHexRoad | kHexWoodBridge)) c = 146;
    if (f & kHexTrench) c = 148;
    if (f & (kHexRailway | kHexTramline)) c = 1;
    return uint8_t(c);
}

// Paints the whole map into gOverviewPane, copies the window at the overview origin into the box,
// then marks the box itself, so the marks use box coordinates. Later marks cover earlier ones:
// victory hexes, view outline, units. A viewSide other than 0 or 1 gets no units.
void DrawOverviewMap(int16_t viewSide, bool present) {
    if (gOverviewBlocked == 1) return;
    // The order of the tests decides what small maps get. Rows end on the 0 test, so a short map
    // starts at the top; columns end on the right-hand test, so 60 columns give 60 - 100 = -40 and
    // the map sits against the box's right edge.
    if (gOverviewY > gMaxY - 80) gOverviewY = int16_t(gMaxY - 80);
    if (gOverviewY < 0) gOverviewY = 0;
    if (gOverviewX < 0) gOverviewX = 0;
    if (gOverviewX > gMaxX - 100) gOverviewX = int16_t(gMaxX - 100);
    gOverviewStale = 0;
    gfx::Pane* box = gPanes[kBoxPane];
    if (!gOverviewBuffer || !gOverviewPane || !box) return;
    gfx::BeginDraw(gOverviewBuffer, 0);
    gfx::FillPane(gOverviewPane, 0);
    const int w = gMaxX < kMapColumns ? gMaxX : kMapColumns, hgt = gMaxY < kMapRows ? gMaxY : kMapRows;
    uint8_t* pixels = gfx::WindowPixels(gOverviewBuffer);
    const int pitch = gfx::WindowWidth(gOverviewBuffer), rows = gfx::WindowHeight(gOverviewBuffer);
    const int x0 = gfx::PaneX0(gOverviewPane), y0 = gfx::PaneY0(gOverviewPane);
    for (int16_t x = 0; x < w; ++x)
        for (int16_t y = 0; y < hgt; ++y) {
            const int wx = x0 + x, wy = y0 + y;
            // These pixels go straight into the window's buffer and not through a gfx drawing
            // call, so each is checked against the window's size first.
            if (wx >= 0 && wx < pitch && wy >= 0 && wy < rows)
                pixels[size_t(wy) * size_t(pitch) + size_t(wx)] = OverviewHexColour(x, y);
        }
    // On a map narrower than the box the window starts left of column 0; that strip stays black and
    // the marks below shift with the picture.
    gfx::FillPane(box, 0);
    gfx::CopyPane(gOverviewPane, gOverviewX, gOverviewY, box, 0, 0, -1);
    gfx::EndDraw(gOverviewBuffer, 0);
    if (gPref.PREF_OBJ_FLAGS == 1)
        for (int k = 0; k < kVictoryHexes; ++k) {
            const int vx = gScenario.vhX[k], vy = gScenario.vhY[k];
            if (vx >= gMaxX || vy >= gMaxY) continue; // 222 marks no hex
            BoxBlock(box, vx - gOverviewX, vy - gOverviewY, 13);
        }
    // The far corner lies one past the view's last hex: a view at column 20 with 9 columns runs
    // from 20 to 29 when the box starts at column 0.
    const int ax = gViewX - gOverviewX, ay = gViewY - gOverviewY;
    const int bx = ax + gViewCols, by = ay + gViewRows;
    gfx::DrawLine(box, ax, ay, bx, ay, 0, 15);
    gfx::DrawLine(box, bx, ay, bx, by, 0, 15);
    gfx::DrawLine(box, bx, by, ax, by, 0, 15);
    gfx::DrawLine(box, ax, by, ax, ay, 0, 15);
    if (viewSide == 0 || viewSide == 1) {
        // The swap comes before the unit loop, so the own, enemy and hidden tests below all follow
        // the swapped side.
        if (gAirRunActive && (gCompSide == uint16_t(viewSide))) viewSide = int16_t(1 - viewSide);
        const int16_t units = gUnitCount > kUnitSlots ? int16_t(kUnitSlots) : gUnitCount;
        for (int16_t u = 0; u < units; ++u) {
            const MapObjectRecord& o = gLoc[u];
            if (!IsUnitInUse(u) || o.x < 0 || o.y < 0 || o.x >= gMaxX || o.y >= gMaxY || gUnit[u].status >= 4)
                continue;
            // Hiding works only against the other side; a side's own hidden units are still
            // marked.
            if (o.owner != uint16_t(viewSide) && o.hidden != 0) continue;
            if (o.x < gOverviewX || o.y < gOverviewY) continue;
            const int px = o.x - gOverviewX, py = o.y - gOverviewY;
            if (o.owner == uint16_t(viewSide)) {
                if (gUnit[u].formation == uint16_t(gSelectedFormation))
                    BoxBlock(box, px, py, 10);
                else
                    BoxPixel(box, px, py, 14);
            } else {
                BoxPixel(box, px, py, 15);
                BoxPixel(box, px + 1, py, 15);
            }
        }
    }
    if (present) RefreshScreenForPane(kBoxPane);
}

void MarkOverviewStale() {
    gOverviewStale = 1;
}

// One box pixel is one hex: 80 pixels from the left edge with gOverviewX at -60 is column 20. With
// no button down or the mouse outside it returns false and changes nothing; the right and bottom
// edges count as outside. gLeftButton is not cleared here.
bool HandleOverviewClick(int16_t viewSide, bool moveCursor) {
    if (!gLeftButton) return false;
    const int16_t* r = gPaneRects[kBoxPane];
    if (gMouseX < r[0] || gMouseX >= r[2] || gMouseY < r[1] || gMouseY >= r[3]) return false;
    int16_t x = int16_t(gMouseX - r[0] + gOverviewX), y = int16_t(gMouseY - r[1] + gOverviewY);
    // The box can reach past the last column or row of a small map: the hex is kept on the map.
    ClampHexToMap(x, y);
    PlayClickSound();
    if (moveCursor) {
        // The hex also becomes the last click, with -1 for the height within it: a single pixel
        // cannot say which unit of a stack was meant, so the selection is dropped.
        gCursorX = x;
        gCursorY = y;
        gLastClickX = x;
        gLastClickY = y;
        gLastClickPct = -1;
        gSelectedUnit = -1;
    }
    CentreViewOnHex(x, y, false, viewSide);
    return true;
}
