// The unit armour panel and the picture panels' pixel effects.
#include "game/unitinfo/armourpanel.h"

#include "game/combat/vehiclehit.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/map/viewstate.h"
#include "game/shell/layout.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/unitinfo/typearmour.h"
#include "platform/gfx/gfx.h"

namespace {

// Draws a unit's armour diagram, a hull and a turret picture with one number per hit location
// around them, and recolours or blanks rectangles of a pane. DrawUnitArmourPanel has DrawPictures
// fetch and draw both pictures first, and prints no number if that fails. It then walks kPlaces,
// which gives each location its text position, its slope and its choice of colours. The sheets are
// loaded on demand and read through gIconRunTable. The two rectangle effects share only the pane
// lookup with the diagram and return quietly when the number holds no pane.
constexpr int kHullPicture = 0, kTurretPicture = 1;

// dx and dy are offsets from the panel's corner. The rows of kPlaces are indexed by hit location,
// so their order must match that of the unit's armour and reactive arrays.
struct Place {
    int16_t dx, dy;
    int16_t slope; // index into the unit's slopes, -1 unsloped
    bool turret;
};
// By hit location.
constexpr Place kPlaces[kHitLocations] = {
    {85, 20, 0, false}, {41, 39, 1, false}, {41, 0, 1, false},  {0, 20, 2, false},   {195, 20, 3, true},
    {154, 39, 4, true}, {154, 0, 4, true},  {125, 20, 5, true}, {174, 49, -1, true},
};
constexpr int16_t kPictureX[2] = {45, 155};
constexpr int16_t kPictureY = 24;

// A seasonal icon of 0 means the unit has none: the diagram shows its own icon, as the map does.
uint16_t SeasonalIcon(const UnitRecord& u) {
    // Winter in region 3 matches neither branch, so seasonal stays 0 and the unit's own icon is
    // used.
    uint16_t seasonal = 0;
    if (gScenario.season == kSeasonWinter && gScenario.region != 3)
        seasonal = u.winterIcon;
    else if (gScenario.season == kSeasonDesert ||
             (gScenario.season == kSeasonSummer && gScenario.region == 0))
        seasonal = u.desertIcon;
    return seasonal != 0 ? seasonal : u.icon;
}

// A shape number is sheet * 100 + frame, and a negative one means there is no picture. An icon
// outside the table gives -1 instead of reading past gIconShapes.
int16_t ShapeNumber(int16_t unit, uint16_t icon, bool mapShapes, int k) {
    if (mapShapes) return int16_t(k == 0 ? gLoc[unit].shape0 : gLoc[unit].shape1);
    return icon < kIconCount ? int16_t(gIconShapes[icon][size_t(k)]) : int16_t(-1);
}

struct Drawn {
    const uint8_t* shapes = nullptr;
    size_t size = 0;
    int frame = 0;
};

// Both pictures; false when a sheet could not be had, which ends the panel.
bool DrawPictures(int16_t x, int16_t y, int16_t unit, bool mapShapes, gfx::Pane* pane) {
    const UnitRecord& u = gUnit[unit];
    const uint16_t icon = SeasonalIcon(u);
    Drawn hull;
    for (int k : {kHullPicture, kTurretPicture}) {
        const int px = x + kPictureX[k], py = y + kPictureY;
        const int16_t number = ShapeNumber(unit, icon, mapShapes, k);
        if (number < 0) {
            // The hull pointer is still the one from the previous pass: this branch comes before
            // any further AdhLoad.
            if (k == kTurretPicture && hull.shapes)
                DrawShapeFrameFiveEighths(pane, px, py, hull.shapes, hull.size, hull.frame);
            continue;
        }
        // For example 1307 is sheet 13, frame 7. The frame counts from 0 here but from 1 in the
        // drawing calls, hence the frame + 1 below.
        const int sheet = number / 100, frame = number % 100;
        if (sheet >= kIconRunSlots || gIconRun < 0 || !AdhLoad(uint32_t(gIconRun), uint32_t(sheet)))
            return false;
        const auto* shapes = static_cast<const uint8_t*>(gIconRunTable[sheet]);
        if (!shapes) return false;
        const size_t size = ImageSize(shapes);
        if (gfx::ShapeFrameCount(shapes, size) <= frame) return false;
        if (u.flying)
            DrawShapeFrameFiveEighths(pane, px, py, shapes, size, frame + 1);
        else
            gfx::DrawShapeFrame(pane, px, py, shapes, size, frame + 1);
        if (k == kHullPicture) hull = {shapes, size, frame + 1};
    }
    return true;
}

void PrintValue(const Place& p, int16_t x, int16_t y, const uint8_t* turretColours, const char* format,
                int value) {
    const int16_t px = int16_t(x + p.dx), py = int16_t(y + p.dy);
    if (p.turret)
        PrintAtInColours(px, py, turretColours, format, value);
    else
        PrintAt(px, py, format, value);
}

int16_t Sloped(const UnitRecord& u, const Place& p, int value) {
    return SlopedArmourThickness(int16_t(value), p.slope < 0 ? int16_t(0) : int16_t(u.slope[p.slope]));
}

} // namespace

void DrawUnitArmourPanel(int16_t x, int16_t y, int16_t unit, uint8_t useMapShapes, int16_t view) {
    if (unit < 0 || unit >= kUnitSlots) return;
    gfx::Pane* pane = PaneByNumber(gCurrentPane);
    if (!pane) return;
    const UnitRecord& u = gUnit[unit];
    // The steel value of the top decides the turret's colours in every view, also when HEAT or
    // reactive armour is shown.
    const uint8_t* turretColours = u.armour[kHitTop][1] > 0 ? gTextColourMaps[0] : gTextColourMaps[3];
    if (!DrawPictures(x, y, unit, useMapShapes != 0, pane)) return;
    for (int loc = 0; loc < kHitLocations; ++loc) {
        const Place& p = kPlaces[loc];
        const bool top = loc == kHitTop;
        if (view == kArmourSteel || view == kArmourHeat) {
            const int value = u.armour[loc][view == kArmourSteel ? 1 : 3];
            PrintValue(p, x, y, turretColours, top ? "Top %d" : "%d", top ? value : Sloped(u, p, value));
        } else if (view == kArmourReactive) {
            const int r = u.reactive[loc];
            // Values above 10 mark advanced armour and carry 10 extra: 10 prints as a plain 10, 11
            // as an advanced 1. The 10 comes off before the slope is applied, otherwise it would
            // be scaled too.
            const bool advanced = r > 10;
            const int value = advanced ? r - 10 : r;
            if (top)
                PrintValue(p, x, y, turretColours, advanced ? "Top A %d" : "Top %d", value);
            else
                PrintValue(p, x, y, turretColours, advanced ? "A %d" : "%d", Sloped(u, p, value));
        }
    }
    if (view == kArmourReactive) PrintAt(x, int16_t(y + 49), "A = ADVANCED ERA");
}

void ClearPaneRect(int32_t pane, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    gfx::Pane* p = PaneByNumber(pane);
    if (!p) return;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (gfx::GetPixel(p, x, y) > 0) gfx::PutPixel(p, x, y, 0);
}

void HighlightPaneRect(int32_t pane, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    gfx::Pane* p = PaneByNumber(pane);
    if (!p) return;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const int c = gfx::GetPixel(p, x, y);
            if (c < 0) continue;
            // 0..15 go to 128..143, 16..127 to 128..239, and 240..255 to 176..191. Every result
            // lies in 128..239, which maps to itself, so a second pass over the same rectangle
            // changes nothing. The mapping cannot be undone, as 0 and 16 both become 128.
            const int shifted = c < 16 ? c + 128 : c < 128 ? c + 112 : c < 240 ? c : c - 64;
            gfx::PutPixel(p, x, y, shifted);
        }
}
