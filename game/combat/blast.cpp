/*
 * Turns an explosion into lasting changes of the hex: its flags, road and smoke tiles, and the
 * crater objects in gLoc. ApplyBlastToHex resolves a code to a size and class, then tries flame,
 * terrain damage, fire and collapse in that order, and most outcomes end the call.
 * DamageHexTerrain makes the survival roll and then either blows a bridge or digs a crater. A
 * collapse goes back through DamageHexTerrain for its ruin and can pull down the adjoining
 * buildings, but goes no further than that ring.
 */
#include "game/combat/blast.h"

#include <cstring>

#include "game/combat/battlebar.h"
#include "game/combat/destroy.h"
#include "game/combat/messages.h"
#include "game/combat/smoke.h"
#include "game/combat/softhit.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"

namespace {

constexpr int16_t kCollapseSound = 47;
constexpr int16_t kBlastAnimation = 1500;
// Added to a line tile number on a hex with a tramline or railway, both when matching the old
// piece and when writing the wreck.
constexpr int16_t kRailOffset = 8250;

// Crater shapes by kind and stage, before the offset (188 for kinds 0..3, 158 for 4 and 5).
constexpr uint16_t kCraterShape[6][6] = {
    {1220, 1221, 1222, 1223, 1224, 1225}, {1212, 1213, 1231, 1214, 1215, 1232},
    {1226, 1227, 1228, 1226, 1227, 1228}, {1216, 1217, 1229, 1218, 1219, 1230},
    {1290, 1291, 1293, 1290, 1292, 1294}, {1298, 1299, 1301, 1298, 1300, 1302},
};

struct PieceShift {
    int16_t first, last, delta; // piece codes first..last become code + delta
};
// Codes 974 to 976 become 980 to 982.
constexpr PieceShift kWoodenBridgeWreck[] = {{974, 976, 6}};
// Codes 1026 to 1028 become 1032 to 1034, and 1030 and 1031 become 1038 and 1039.
constexpr PieceShift kStoneBridgeWreck[] = {{1026, 1028, 6}, {1030, 1031, 8}};

HexRecord& HexOf(int16_t x, int16_t y) {
    return gBlock[HexIndex(x, y)];
}

// The lowest-numbered unit in use on the hex that is not yet destroyed, -1 when there is none.
int16_t FirstLiveUnitAt(int16_t x, int16_t y) {
    // The count is clamped to the table, so a negative or oversized value cannot lead the loop
    // outside gUnit.
    const int16_t units = gUnitCount < 0 ? 0 : gUnitCount > kUnitSlots ? int16_t(kUnitSlots) : gUnitCount;
    for (int16_t u = 0; u < units; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].status < kStatusDestroyed && gLoc[u].x == x && gLoc[u].y == y)
            return u;
    return -1;
}

template <size_t N>
void WreckPieces(int16_t& tile, const PieceShift (&shifts)[N], int16_t offset) {
    for (const PieceShift& p : shifts)
        for (int16_t c = p.first; c <= p.last; ++c)
            if (tile == int16_t(LineTileNumber(c) + offset)) {
                // Returning at once means a tile is shifted a single time, whatever ranges the
                // table holds.
                tile = int16_t(LineTileNumber(int16_t(c + p.delta)) + offset);
                return;
            }
}

template <size_t N>
void BlowBridge(int16_t x, int16_t y, uint32_t bridgeFlag, const PieceShift (&shifts)[N], bool iceRule) {
    const int i = HexIndex(x, y);
    // A reference, not a copy: the flag tests below see what ClearHexFlags has already removed.
    const HexRecord& h = gBlock[i];
    ClearHexFlags(i, bridgeFlag);
    int16_t offset = 0;
    if (h.flags & kHexTramline) {
        offset = kRailOffset;
        ClearHexFlags(i, kHexTramline);
    }
    if (h.flags & kHexRailway) {
        offset = kRailOffset;
        ClearHexFlags(i, kHexRailway);
    }
    WreckPieces(gRoad[i], shifts, offset);
    WreckPieces(gPaved[i], shifts, offset);

    // SetHexFlags replaces the whole flag word, so road and other leftovers vanish and only the
    // ground under the bridge remains. Water terrain wins over the flags; if no case matches, the
    // remaining flags stay as they are.
    if (gTerId[i] == kTerrainWater)
        SetHexFlags(i, kHexWater);
    else if (h.flags & kHexStream)
        SetHexFlags(i, kHexStream);
    else if (h.flags & kHexSwamp)
        SetHexFlags(i, kHexSwamp);
    else if (h.flags & kHexWater)
        SetHexFlags(i, kHexWater);
    else if (iceRule && gTerId[i] == kTerrainThickIce)
        SetHexFlags(i, 0);

    // In the editor and before the first turn the bridge falls without animation, messages or
    // pauses, but its units are lost all the same.
    const bool shown = gEditorMode == 0 && gScenario.turn > 0;
    if (shown) {
        gCursorX = x;
        gCursorY = y;
        KeepCursorInView();
        gShotSound = kCollapseSound;
        AnimateShot(x, y, x, y, true, kBlastAnimation, -1);
    }
    // Every live unit on the bridge goes down with it (a wreck there is lost already); each one
    // leaves the hex, so the walk ends.
    for (int guard = 0; guard < kUnitSlots; ++guard) {
        // RemoveObject takes the unit off the hex, so the next search finds another one. The guard
        // bounds the loop by the size of the unit table.
        const int16_t u = FirstLiveUnitAt(x, y);
        if (u < 0) break;
        // Copied first, so the message does not depend on what removal and destruction leave in
        // the record.
        char name[sizeof gUnit[u].name];
        std::memcpy(name, gUnit[u].name, sizeof name);
        RemoveObject(u);
        DestroyUnit(u, 1, -1);
        if (shown) {
            BarText(14, 4, "%.15s Destroyed ****", name);
            RefreshScreen();
            MessagePause();
        }
    }
    if (shown) MessagePause();
    EndBarText();
}

void DigCrater(int16_t x, int16_t y, int16_t b) {
    const HexRecord& h = HexOf(x, y);
    if (h.flags & (kHexWater | kHexStream)) return;
    int object = -1;
    // Stops at the first object that either lies on this hex already or is free, which x below
    // zero marks. If there is neither, no crater is dug.
    for (int o = kCraterFirst; o <= kCraterLast; ++o) {
        const MapObjectRecord& m = gLoc[o];
        if ((m.x == x && m.y == y) || m.x < 0) {
            object = o;
            break;
        }
    }
    if (object < 0) return;
    MapObjectRecord& m = gLoc[object];
    if (m.x != x || m.y != y) {
        PlaceObject(int16_t(object), x, y);
        // Owner 0xFFFF marks a crater without a stage and direction 1 of -1 one without a kind;
        // both are filled in below.
        m.owner = 0xFFFF;
        m.direction1 = -1;
    }
    const bool fresh = m.owner == 0xFFFF;
    int16_t kind = m.direction1;
    // The kind is drawn once and then kept while the crater deepens. Small blasts, woods and
    // buildings give 0 or 2, larger blasts on open ground 1 or 3, and a building overrides the
    // draw with 5 for stone or 4 for wood.
    if (fresh || kind < 0 || kind > 5) {
        if (b < 9 || (h.flags & (kHexTrees | kHexBuilding | kHexWoodenBuilding))) {
            kind = RandomBelow(2) == 0 ? 2 : 0;
            if (h.flags & kHexBuilding)
                kind = 5;
            else if (h.flags & kHexWoodenBuilding)
                kind = 4;
        } else {
            kind = RandomBelow(2) == 0 ? 3 : 1;
        }
    }
    int16_t s;
    if (b == kRuinAtOnce)
        s = 5;
    else if (fresh)
        s = 0;
    else
        s = m.owner >= 6 ? 5 : int16_t(m.owner);
    // Stages form two series, 0 to 2 and 3 to 5, and a new crater starts in either with equal
    // chance. One starting at 3 stores 4, the next blast shows 4 and stores 5, and from then on it
    // stays at 5.
    if (s == 0 && RandomBelow(2) == 0) s = 3;

    // Kind 1 at stage 2 gives 1231 + 188 = 1419.
    m.shape0 = uint16_t(kCraterShape[kind][s] + (kind <= 3 ? 188 : 158));
    m.direction0 = 5;
    m.shape1 = kNoShape;
    m.direction1 = kind;
    m.hidden = 0;
    AddHexFlags(HexIndex(x, y), kHexHole);
    m.owner = uint16_t(s == 2 || s == 5 ? s : s + 1);
    if (kind == 5 || kind == 4) {
        const int16_t roll = RandomBelow(99);
        // A ruin at its last stage takes one of four pictures in 73 of 99 draws, since rolls 26 to
        // 98 pass; otherwise it keeps the shape from the table.
        if (roll > 25 && (s == 2 || s == 5)) m.shape0 = uint16_t((kind == 5 ? 1460 : 1452) + RandomBelow(4));
    }
}

void SetHexBurning(int16_t x, int16_t y, bool flame) {
    const int i = HexIndex(x, y);
    gBlock[i].smoke = kSmokeBurning;
    // Flame picks among variants 20 to 29, other fires among 20 to 55.
    const int16_t variant = int16_t(20 + (flame ? RandomBelow(10) : RandomBelow(36)));
    gSmoke[i] = int16_t(gTerrainDef[kTerrainSmoke].sheet * kTilesPerSheet + variant);
    gSmokeShown = 1;
}

// The building's picture drops into the road layer as rubble; the men inside suffer.
void CollapseBuilding(int16_t x, int16_t y, int16_t smoke, int16_t terrainBlast, uint32_t buildingFlag) {
    const int i = HexIndex(x, y);
    AddHexSmoke(x, y, smoke);
    // Must run before the building flag is cleared below, because DigCrater picks the ruin kinds 4
    // and 5 by that flag.
    DamageHexTerrain(x, y, terrainBlast);
    // The callers have checked that the road layer is empty, so no road is overwritten. The filled
    // layer also keeps the same hex from collapsing a second time.
    gRoad[i] = gPaved[i];
    InflictHexCasualties(x, y, 3);
    // The flags are read again here, so the hole flag that the crater has just set is kept.
    SetHexFlags(i, (gBlock[i].flags & ~buildingFlag) | kHexRough);
    if (gEditorMode) return;
    gCursorX = x;
    gCursorY = y;
    KeepCursorInView();
    gShotSound = kCollapseSound;
    AnimateShot(x, y, x, y, true, kBlastAnimation, -1);
}

} // namespace

int16_t BlastSurvivalValue(int16_t b) {
    if (b <= 6) return 80;
    if (b <= 11) return int16_t(80 - 10 * (b - 6));
    // Size 9 gives 80 - 30 = 50, so rolls 0 to 50 spare the hex, 51 in 100.
    if (b <= 23) return 20;
    if (b <= 47) return 10;
    return 1;
}

void DamageHexTerrain(int16_t x, int16_t y, int16_t b) {
    if (!IsOnMap(x, y)) return;
    // kCraterOnly skips the size limit, the edge check, the survival roll and the bridges, and
    // goes straight to the crater.
    if (b != kCraterOnly) {
        if (b < 6 || IsEdgeHex(x, y)) return;
        if (!gEditorMode && RandomBelow(100) <= BlastSurvivalValue(b)) return;
        const HexRecord& h = HexOf(x, y);
        if ((h.flags & kHexWoodBridge) && RandomBelow(10) < 4) {
            BlowBridge(x, y, kHexWoodBridge, kWoodenBridgeWreck, true);
            return;
        }
        // A stone bridge needs size 8 or more. A bridge that holds does not end the call; the
        // crater is tried next.
        if ((h.flags & kHexStoneBridge) && b > 7 && RandomBelow(10) < 2) {
            BlowBridge(x, y, kHexStoneBridge, kStoneBridgeWreck, false);
            return;
        }
    }
    DigCrater(x, y, b);
}

void ApplyBlastToHex(int16_t x, int16_t y, int16_t code, int16_t withTerrain) {
    // The range of the ignition draw: a larger v means fewer fires. Size 30 sets woods alight 30
    // times in 150, but in winter 30 in 250.
    int32_t v = 150;
    if (gScenario.season == kSeasonWinter) v += 100;
    if (gScenario.region == 3) v += 30;
    if (IsEdgeHex(x, y) || !IsOnMap(x, y) || gClusterShot) return;

    int16_t size, cls;
    bool bomb = false;
    if (code == kLargeExplosion) {
        // Done here because class 9 takes the flame branch, which returns before the general
        // terrain damage.
        DamageHexTerrain(x, y, 50);
        size = 50;
        cls = 9;
    } else if (code == kMediumExplosion) {
        DamageHexTerrain(x, y, 30);
        size = 30;
        cls = 11;
    } else if (code < 0 || code >= kWeaponSlots) {
        return;
    } else {
        const WeaponRecord& w = gWeaponTable[code];
        size = w.warheadSize;
        cls = w.weaponClass;
        if (cls == 12) return;
        // Such a weapon damages the terrain even when the caller has not asked for it.
        bomb = cls == 11 && size > 5 && w.range < 2 && w.kill[0] > 9;
    }

    HexRecord& h = HexOf(x, y);
    if (cls == 8 || cls == 9 || cls == 18) {
        // The roll includes c itself: size 41 in woods gives 60 + 10 = 70, so rolls 0 to 70 burn,
        // 71 in 100.
        int16_t c = size <= 12 ? 10 : size <= 40 ? 30 : 60;
        if (h.flags & kHexBuilding) c += 5;
        if (h.flags & kHexWoodenBuilding) c += 10;
        if (h.flags & kHexTrees) c += 10;
        if (RandomBelow(100) <= c)
            SetHexBurning(x, y, true);
        else
            AddHexSmoke(x, y, 15);
        return;
    }
    if (withTerrain == 1 || bomb) DamageHexTerrain(x, y, size);
    // Roads rule out fire and collapse, though a crater may already have been dug. The reference h
    // shows the flags as the terrain damage left them.
    if (h.flags & (kHexRoad | kHexPavedRoad)) return;
    if (size < 2) return;
    // Each kind of cover on the hex makes its own draw, and the first success ends the test.
    if (((h.flags & kHexBuilding) && RandomBelow(int16_t(v + 40)) < size) ||
        ((h.flags & kHexTrees) && RandomBelow(int16_t(v)) < size) ||
        ((h.flags & kHexWoodenBuilding) && RandomBelow(int16_t(v)) < size)) {
        SetHexBurning(x, y, false);
        return;
    }
    if (size < 5) return;
    // A second chance for what did not burn, independent of season and region. Size 30 brings down
    // stone in 30 of 150 draws and wood in 30 of 90.
    if (((h.flags & kHexBuilding) && RandomBelow(150) < size) ||
        ((h.flags & kHexWoodenBuilding) && RandomBelow(90) < size)) {
        const int i = HexIndex(x, y);
        // The building's picture lies in the paved layer with no road tile over it. This is read
        // before the collapse, which fills the road layer.
        const bool picture = gPaved[i] != kNoTile && gRoad[i] == kNoTile;
        if ((h.flags & kHexBuilding) && picture) {
            CollapseBuilding(x, y, 40, kRuinAtOnce, kHexBuilding);
            if (!gEditorMode) MessagePause();
        } else if ((h.flags & kHexWoodenBuilding) && picture) {
            CollapseBuilding(x, y, 20, kRuinAtOnce, kHexWoodenBuilding);
            if (!gEditorMode) MessagePause();
        }
        SpreadBuildingCollapse(x, y, size);
    }
}

void SpreadBuildingCollapse(int16_t x, int16_t y, int16_t b) {
    if (b <= 4) return;
    for (int16_t dir = 0; dir < 6; ++dir) {
        int16_t nx, ny;
        HexStep(dir, 1, x, y, nx, ny);
        if (IsEdgeHex(nx, ny) || !IsOnMap(nx, ny)) continue;
        const int16_t roll = RandomBelow(100);
        const int i = HexIndex(nx, ny);
        const HexRecord& n = gBlock[i];
        // The blast size is the chance in 100, so size 30 takes a neighbour in 30 of 100 rolls and
        // size 100 or more takes it every time.
        if (roll >= b || !(n.flags & (kHexBuilding | kHexWoodenBuilding)) || gPaved[i] == kNoTile) continue;
        if (gRoad[i] != kNoTile) continue;
        // This calls CollapseBuilding directly and not the spread, so the chain ends at the
        // neighbours.
        CollapseBuilding(nx, ny, 40, kCraterOnly, (n.flags & kHexBuilding) ? kHexBuilding : kHexWoodenBuilding);
    }
}
