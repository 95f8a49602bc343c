/*
 * Places a side's demolition charges near the map's centre line. Charges in slots divisible by
 * three first scan outward from the centre column for a crossing; one that finds none, like the
 * charges in other slots, goes to the random search. Both routes look for other charges already on
 * a hex and finish with PlaceObject. Many tests draw random numbers only when reached, so
 * reordering them changes every later draw.
 */
#include "game/ai/demolition.h"

#include "game/ai/autodeploy_rules.h"
#include "game/common/mapobjects.h"
#include "game/forces/mapobjects.h"

using namespace deployrules;

bool IsOtherDemolitionAtHex(int16_t unit, int16_t x, int16_t y) {
    for (int16_t u = 0; u < UnitTableEnd(); ++u)
        if (u != unit && gUnit[u].unitClass == kClassDemolition && gLoc[u].x == x && gLoc[u].y == y) return true;
    return false;
}

bool TryPlaceDemolitionOnCrossing(int16_t unit, int16_t x, int16_t y) {
    if (!IsOnMap(x, y)) return false;
    // Odd columns pass without a draw; an even one needs a draw of 0 to 5, so the scan mostly
    // settles on odd columns.
    if (x % 2 == 0 && !(RandomBelow(99) <= 5)) return false;
    const HexRecord& h = gBlock[HexIndex(x, y)];
    const uint32_t crossing =
        kHexWoodBridge | kHexStoneBridge | kHexRoad | kHexPavedRoad | kHexRailway | kHexTramline;
    if ((h.flags & crossing) == 0 && !((h.flags & kHexStream) != 0 && h.elevation == -1)) return false;
    // An occupied hex fails before the draw; a free one needs a draw above 60, so good crossings
    // are often passed over.
    if (IsOtherDemolitionAtHex(unit, x, y) || !(RandomBelow(99) > 60)) return false;
    PlaceObject(unit, x, y);
    return true;
}

void PlaceDemolitionRandomly(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const int W = gMaxX, H = gMaxY, c = W / 2;
    const int side = gUnit[unit].side == 1 ? 1 : 0;
    if (gScenario.mission[side] >= kMissionDelay && RandomBelow(100) > 90) {
        const int v = RandomBelow(kVictoryHexes);
        PlaceObject(unit, gScenario.vhX[v], gScenario.vhY[v]);
        return;
    }
    // With W = 100 the centre is 50 and the spread 15: columns 50 to 64 for map side 1, otherwise
    // 36 to 50.
    const int spread = Frac(0.15, W);
    for (int tries = 0; tries < kDemolitionCandidates; ++tries) {
        const int dx = RandomBelow(int16_t(spread));
        const int x = gScenario.mapSide[side] == 1 ? c + dx : c - dx;
        const int y = RandomBelow(int16_t(H - 6)) + 3;
        if (!IsOnMap(x, y)) continue;
        const uint32_t fl = gBlock[HexIndex(x, y)].flags;
        // A hex with another charge is still accepted on a draw of 0 to 30.
        if (IsOtherDemolitionAtHex(unit, int16_t(x), int16_t(y)) && RandomBelow(99) > 30) continue;
        if ((fl & (kHexStream | kHexWater | kHexSwamp)) != 0) continue;
        if ((fl & kHexTrees) != 0 && RandomBelow(99) > 10) continue;
        if ((fl & kHexMud) != 0) continue;
        if ((fl & kHexBuilding) != 0 && RandomBelow(99) > 40) continue;
        if ((fl & kHexWoodenBuilding) != 0 && RandomBelow(99) > 40) continue;
        if ((fl & (kHexImpassable | kHexSnowdrifts | kHexUnsetMark)) != 0) continue;
        if ((fl & kHexRough) != 0) continue;
        PlaceObject(unit, int16_t(x), int16_t(y));
        return;
    }
}

void PlaceSideDemolitions(int16_t side) {
    const int W = gMaxX, H = gMaxY, c = W / 2;
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        const UnitRecord& unit = gUnit[u];
        if (unit.unitClass != kClassDemolition || unit.inUse != 1 || unit.side != side) continue;
        bool placed = false;
        if (u % 3 == 0) {
            if (gScenario.mapSide[side] == 1) {
                // With W = 100 this covers columns 50 to 74; the other branch runs from 50 down to
                // 26.
                for (int x = c; x <= c + c / 2 - 1 && !placed; ++x)
                    for (int y = 1; y <= H - 3 && !placed; ++y)
                        placed = TryPlaceDemolitionOnCrossing(u, int16_t(x), int16_t(y));
            } else {
                for (int x = c; FactorProduct(x, 1.0) > FactorProduct(c, 0.5) && !placed; --x)
                    for (int y = 1; y <= H - 3 && !placed; ++y)
                        placed = TryPlaceDemolitionOnCrossing(u, int16_t(x), int16_t(y));
            }
        }
        if (!placed) PlaceDemolitionRandomly(u);
    }
}
