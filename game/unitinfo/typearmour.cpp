// The type armour panels of the unit type panel and the unit summary.
#include "game/unitinfo/typearmour.h"

#include "game/combat/vehiclehit.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/map/viewstate.h"
#include "game/shell/helpline.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"

namespace {

// 0xA000 is 40960, and 40960 / 65536 = 0.625, which is 5/8.
constexpr int32_t kFiveEighths = 0xA000; // 16.16
// Steel armour places of the OOB slot.
enum { kHullFront, kHullSide, kHullRear, kTurretFront, kTurretSide, kTurretRear, kTop };

// An offset in pixels from the panel's (x, y). It may be negative: the compact panel puts its
// upper side values 5 above y.
struct Place {
    int16_t dx, dy;
};
// The sides have two places because the one side value is printed twice, above and below the
// picture.
struct Layout {
    Place hullFront, hullSide[2], hullRear, turretFront, turretSide[2], turretRear;
};
// In the full layout the turret places are the hull places moved up by 70, so moving one ring
// means moving the other with it. The compact layout sets the two rings side by side instead.
constexpr Layout kFull = {{85, 87}, {{41, 70}, {41, 104}}, {0, 87}, {85, 17}, {{41, 0}, {41, 34}}, {0, 17}};
constexpr Layout kCompact = {{75, 12},  {{41, -5}, {41, 39}},   {0, 17},
                             {195, 12}, {{154, -5}, {154, 39}}, {120, 18}};

// Slot 0 counts as no unit. The upper limit keeps the column reads inside the table.
bool ValidEntry(uint16_t entry) {
    return entry >= 1 && entry < kOobUnitEntries;
}

// The thickness row has 14 bytes a slot and the slope row 6, so kTop is good as a place but would
// run past the slope row. The two places are separate arguments because the aircraft panel pairs
// the side steel with the front slope.
int16_t Sloped(uint16_t entry, int place, int slopePlace) {
    const int steel = OobByte(gOobImage, kOobArmour, entry, 14, place);
    // The slope byte is signed: 0xFB has to reach the calculation as -5, not 251.
    const int slope = int8_t(OobByte(gOobImage, kOobSlope, entry, 6, slopePlace));
    return SlopedArmourThickness(int16_t(steel), int16_t(slope));
}

void PrintValues(int16_t x, int16_t y, uint16_t entry, const Layout& l) {
    // A type with no top armour gets its turret values in another colour map; the hull values keep
    // map 0 either way.
    const uint8_t* turret =
        OobByte(gOobImage, kOobArmour, entry, 14, kTop) == 0 ? gTextColourMaps[3] : gTextColourMaps[0];
    auto at = [&](Place p, const uint8_t* colours, int value) {
        PrintAtInColours(int16_t(x + p.dx), int16_t(y + p.dy), colours, "%d", value);
    };
    at(l.hullFront, gTextColourMaps[0], Sloped(entry, kHullFront, kHullFront));
    for (Place p : l.hullSide)
        at(p, gTextColourMaps[0], Sloped(entry, kHullSide, kHullSide));
    at(l.hullRear, gTextColourMaps[0], Sloped(entry, kHullRear, kHullRear));
    at(l.turretFront, turret, Sloped(entry, kTurretFront, kTurretFront));
    for (Place p : l.turretSide)
        at(p, turret, Sloped(entry, kTurretSide, kTurretSide));
    at(l.turretRear, turret, Sloped(entry, kTurretRear, kTurretRear));
}

void PrintIconNumber(int16_t x, int16_t y, uint16_t icon) {
    if (gUnitPanelLayout == 1) PrintAt(x, y, "Icon %d    ", int(icon));
}

// The shapes pointer is borrowed from the icon run table, so nothing here frees it. A fresh Image
// has no shape and Draw skips it.
struct Image {
    const uint8_t* shapes = nullptr;
    size_t size = 0;
    int frame = 0;    // the frame to draw
    bool none = true; // the layer has no shape
};

// One layer of the icon, loaded and checked; false when its set cannot be had, lies past the icon
// run or lacks the frame, which ends the panel's drawing. A layer without a shape is good and none.
bool LoadLayer(uint16_t icon, int k, Image& im) {
    // Cleared first, so a failed load leaves a layer without a shape and not the values of an
    // earlier one.
    im = {};
    // An icon number past the table is treated like a negative code: no shape, but no failure
    // either.
    const int16_t code = icon < kIconCount ? int16_t(gIconShapes[icon][size_t(k)]) : int16_t(-1);
    if (code < 0) return true;
    // The code packs both numbers in decimal: 1234 means set 12, frame 34.
    const int set = code / 100, frame = code % 100;
    // The set is checked against the run's slots before it is loaded, and so before it indexes
    // gIconRunTable below.
    if (set >= kIconRunSlots || gIconRun < 0 || !AdhLoad(uint32_t(gIconRun), uint32_t(set))) return false;
    const auto* shapes = static_cast<const uint8_t*>(gIconRunTable[set]);
    if (!shapes) return false;
    const size_t size = ImageSize(shapes);
    // The frame in the code counts from 0, so frame 34 needs a set of at least 35 shapes.
    if (gfx::ShapeFrameCount(shapes, size) <= frame) return false;
    // The drawing calls count frames from 1, hence the + 1: code 1234 draws frame 35.
    im = {shapes, size, frame + 1, false};
    return true;
}

void Draw(gfx::Pane* pane, int x, int y, const Image& im, bool fullSize) {
    if (im.none) return;
    if (fullSize)
        gfx::DrawShapeFrame(pane, x, y, im.shapes, im.size, im.frame);
    else
        DrawShapeFrameFiveEighths(pane, x, y, im.shapes, im.size, im.frame);
}

} // namespace

void DrawShapeFrameFiveEighths(gfx::Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame) {
    const uint32_t extent = gfx::ShapeFrameExtent(shapes, size, frame);
    // The extent holds the width in its high 16 bits and the height in its low 16. The transformed
    // draw is given the middle of the reduced picture, so half the reduced size is added to the
    // corner: a 64 by 40 frame becomes 40 by 25 and is placed at x + 20, y + 12.
    const int w = int(extent >> 16) * 5 / 8, h = int(extent & 0xFFFF) * 5 / 8;
    gfx::DrawShapeFrameTransformed(pane, x + w / 2, y + h / 2, shapes, size, frame, nullptr, 0, kFiveEighths,
                                   kFiveEighths, 0);
}

uint16_t SeasonalTypeIcon(uint16_t entry) {
    if (!ValidEntry(entry)) return 0;
    const uint16_t own = OobWord(gOobImage, kOobIconId, entry);
    // A seasonal icon of 0 means the type has none: it shows its own, as the map draws it.
    uint16_t seasonal = 0;
    // Winter in region 3 matches neither branch, so seasonal stays 0 and the type's own icon is
    // returned.
    if (gScenario.season == kSeasonWinter && gScenario.region != 3)
        seasonal = OobWord(gOobImage, kOobWinterIconId, entry);
    else if (gScenario.season == kSeasonDesert ||
             (gScenario.season == kSeasonSummer && gScenario.region == 0))
        seasonal = OobWord(gOobImage, kOobDesertIconId, entry);
    return seasonal != 0 ? seasonal : own;
}

void DrawTypeArmourPanel(int16_t x, int16_t y, uint16_t entry) {
    if (!ValidEntry(entry)) return;
    gfx::Pane* pane = PaneByNumber(gCurrentPane);
    const uint8_t cls = OobByte(gOobImage, kOobUnitClass, entry);
    const uint16_t icon = SeasonalTypeIcon(entry);
    PrintIconNumber(int16_t(x + 42), int16_t(y + 150), icon);
    const bool air = classMoveClass[cls] == kMoveAir;
    if (air) {
        PrintAt(int16_t(x + 100), int16_t(y + 87), "%d", Sloped(entry, kHullFront, kHullFront));
        PrintAt(int16_t(x + 115), int16_t(y + 87), "( %d )", Sloped(entry, kHullSide, kHullFront));
    } else {
        PrintValues(x, y, entry, kFull);
    }
    // The numbers above are printed before this check and before the icon loads, so they still
    // appear when the picture cannot be drawn.
    if (!pane) return;
    const bool fullSize = gUnitPanelLayout == 1;
    const bool helicopter = IsHelicopterClass(cls);
    Image body, top;
    if (!LoadLayer(icon, 0, body)) return;
    if (air) Draw(pane, x + 45, y + 91, body, fullSize);
    if (!LoadLayer(icon, 1, top)) return;
    // A helicopter's second layer goes over its body on the same spot; that of other aircraft
    // stands 70 higher.
    if (air)
        Draw(pane, x + 45, helicopter ? y + 91 : y + 21, top, fullSize);
    else if (top.none) // a turretless icon shows its body where a turret would stand
        Draw(pane, x + 45, y + 21, body, fullSize);
}

void DrawTypeArmourPanelCompact(int16_t x, int16_t y, uint16_t entry) {
    if (!ValidEntry(entry)) return;
    gfx::Pane* pane = PaneByNumber(gCurrentPane);
    const uint16_t icon = SeasonalTypeIcon(entry);
    PrintIconNumber(int16_t(x + 80), int16_t(y + 50), icon);
    PrintValues(x, y, entry, kCompact);
    if (!pane) return;
    Image body, top;
    if (!LoadLayer(icon, 0, body)) return;
    // Drawn before the second layer is loaded, so a failure there still leaves the hull picture on
    // the panel.
    Draw(pane, x + 45, y + 21, body, true);
    if (!LoadLayer(icon, 1, top)) return;
    // Without a second layer the body is shown again at the turret's place, reduced to 5/8 to tell
    // it from the full-size one on the left.
    if (top.none)
        Draw(pane, x + 155, y + 21, body, false);
    else
        Draw(pane, x + 155, y + 21, top, true);
}
