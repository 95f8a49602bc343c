/*
 * Turns a map's streams into a wide river, or floods half the map and lays a beach near its
 * middle. Both jobs rewrite the hex records, base tiles and line layers in place, then hand the
 * map to a fix-up that must see the finished ground. Elevation carries state between the beach
 * passes: it tells open sea (-4) from a flooded stream (-3) and from shallows (-1), so those
 * passes have to keep their order.
 */
#include "game/map/rivers.h"

#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/map/fields.h"
#include "game/map/fixup.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Leaves out the map's outermost ring, so the widened river stays off the border; the table test
// also covers a map larger than the tables.
bool IsInner(int i, int j) {
    return i >= 1 && i <= gMaxX - 2 && j >= 1 && j <= gMaxY - 2 && IsInHexTables(i, j);
}

void ClearLines(int at) {
    gRiver[at] = gField[at] = gPaved[at] = gRoad[at] = kNoTile;
}

// The first match wins, so the order counts. Location 84 gives 350 in any season, while the lists
// below it apply in desert only. Winter with gJungle at 1 passes the first test by and ends on 466
// unless the location is 84.
int16_t BeachSand() {
    const bool winter = gScenario.season == kSeasonWinter, desert = gScenario.season == kSeasonDesert;
    const int loc = gScenario.location;
    if (winter && gJungle == 0) return 350;
    if (loc == 100 && gJungle == 1 && gScenario.season == kSeasonSummer) return 285;
    if (loc == 84) return 350;
    if (desert) {
        switch (loc) {
        case 20:
        case 34:
        case 72:
        case 148:
        case 153:
        case 155:
        case 159:
        case 171:
        case 174:
            return 334;
        case 140:
        case 143:
        case 146:
        case 150:
        case 151:
        case 154:
        case 161:
        case 162:
            return 350;
        case 145:
            return 434;
        default:
            break;
        }
    }
    return 466;
}

} // namespace

// Rings each stream hex with marsh or bank out to w, then floods the core out to w - 2. For a lone
// stream hex and w = 4, water reaches distance 2, distance 3 is bank, and distance 4 is bank only
// by chance. At w = 1 the core loop is empty and no water is laid.
void WidenStreamsIntoRiver(int16_t w) {
    if (w < 1) w = 1;
    if (w > 10) w = 10;
    const uint8_t month = gScenario.month;
    int16_t marsh = 333, bank = 399;
    if (gScenario.season == kSeasonWinter && month <= 2)
        marsh = 30, bank = 153;
    else if (gScenario.season == kSeasonWinter && month >= 11)
        marsh = 10, bank = 383;
    int16_t c = marsh;
    int n = 0;
    for (int16_t cx = 1; cx <= gMaxX - 2; ++cx) {
        for (int16_t cy = 1; cy <= gMaxY - 2; ++cy) {
            if (!(gBlock[HexIndex(cx, cy)].flags & kHexStream)) continue;
            for (int i = cx - w; i <= cx + w; ++i) {
                for (int j = cy - w; j <= cy + w; ++j) {
                    // n counts candidates since the last switch, so a switch grows likelier the
                    // longer one tile has run. This gives patches instead of a speckle. Hexes
                    // skipped below are counted too.
                    ++n;
                    if (RandomBelow(1000) < n) {
                        c = c == marsh ? bank : marsh;
                        n = 0;
                    }
                    if (!IsInner(i, j)) continue;
                    // The random draw frays only the outermost ring; nearer hexes pass either way.
                    if (HexDistance(int16_t(i), int16_t(j), cx, cy) + RandomBelow(2) > w) continue;
                    const int at = HexIndex(i, j);
                    HexRecord& h = gBlock[at];
                    // The circles of neighbouring stream hexes overlap, so water laid around an
                    // earlier one must survive the banks of a later one.
                    if ((h.flags & kHexWater) || gTerId[at] == kTerrainThickIce) continue;
                    // A stream hex keeps its stream flag here because the outer loops find their
                    // centres by it; without it the hex would not get its own turn.
                    if (!(h.flags & kHexStream))
                        h.flags = c == marsh ? kHexSwamp : kHexSlope;
                    else if (c == marsh)
                        h.flags |= kHexSwamp;
                    ClearLines(at);
                    h.coverHeight = 2;
                    h.elevation = -1;
                    SetHexBaseTerrain(int16_t(i), int16_t(j), c);
                }
            }
            for (int i = cx - w + 2; i <= cx + w - 2; ++i) {
                for (int j = cy - w + 2; j <= cy + w - 2; ++j) {
                    if (!IsInner(i, j)) continue;
                    if (HexDistance(int16_t(i), int16_t(j), cx, cy) > w - 2) continue;
                    const int at = HexIndex(i, j);
                    HexRecord& h = gBlock[at];
                    if (h.flags & kHexWater) {
                        gTerId[at] = kTerrainWater;
                        continue;
                    }
                    // The centre is having its turn and can drop the stream flag. Other stream
                    // hexes keep it beside the water flag until the loops reach them.
                    const bool centre = i == cx && j == cy;
                    if (!(h.flags & kHexStream) || centre)
                        h.flags = kHexWater;
                    else
                        h.flags |= kHexWater;
                    ClearLines(at);
                    h.coverHeight = 0;
                    h.elevation = -3;
                    SetHexBaseTerrain(int16_t(i), int16_t(j), kTerrainWater);
                }
            }
        }
    }
    // Some stream flags are still left: a hex flooded from a neighbour skips the flag change on
    // its own turn, and at w = 1 the core loop does not run. They go, with their river tiles,
    // before the fix-up.
    for (int16_t x = 1; x <= gMaxX - 2; ++x) {
        for (int16_t y = 1; y <= gMaxY - 2; ++y) {
            const int at = HexIndex(x, y);
            if (!(gBlock[at].flags & kHexStream)) continue;
            gBlock[at].flags &= ~(kHexSwamp | kHexRough | kHexStream);
            gRiver[at] = kNoTile;
        }
    }
    // The river being built freezes by the build's option, not by what an earlier map left.
    FixUpMapHexesWithRiver(IsRiverFrozen());
    // Width 1 laid no water, so it does not count as a wide river.
    gWideRiver = w == 1 ? 0 : 1;
}

// Side 0 puts the sea on the left, a higher side on the right, and a negative one takes it from
// the scenario. With 100 columns and the sea on the left, the sea is roughly columns 0 to 49, the
// sand 47 to 52 and the shallows 44 to 50; the sand overwrites the sea where they overlap.
void MakeBeachStrip(int16_t side) {
    const int16_t sand = BeachSand();
    bool seaLeft;
    if (side < 0) {
        // The side with the assault mission is the one landing; side 0 is used when both have it
        // or neither does.
        const int landing = gScenario.mission[0] == kMissionAssault   ? 0
                            : gScenario.mission[1] == kMissionAssault ? 1
                                                                      : 0;
        seaLeft = gScenario.mapSide[landing] == 0;
    } else {
        seaLeft = side == 0;
    }
    const int W = gMaxX < kMapColumns ? int(gMaxX) : kMapColumns;
    auto part = [W](double f) { return MulFactor(W, f); };
    const int seaFrom = seaLeft ? 0 : part(0.5), seaTo = seaLeft ? part(0.5) - 1 : W - 1;
    int beachFrom = part(0.47), beachTo = part(0.53) - 1;
    const int shallowFrom = seaLeft ? part(0.44) : part(0.45);
    const int shallowTo = seaLeft ? part(0.51) - 1 : part(0.56) - 1;
    const int lastRow = (gMaxY < kMapRows ? int(gMaxY) : kMapRows) - 2;
    for (int y = 1; y <= lastRow; ++y) {
        for (int x = seaFrom; x <= seaTo; ++x) {
            const int at = HexIndex(x, y);
            HexRecord& h = gBlock[at];
            ClearLines(at);
            h.coverHeight = 0;
            // A flooded stream gets -3 and keeps its flag, where plain sea gets -4. The beach pass
            // skips -3, so a river mouth stays open through the sand.
            if (h.flags & kHexStream) {
                h.elevation = -3;
                h.flags |= kHexWater;
            } else {
                h.elevation = -4;
                h.flags = kHexWater;
            }
            SetHexBaseTerrain(int16_t(x), int16_t(y), kTerrainWater);
        }
    }
    const int loc = gScenario.location;
    int offset = 0;
    for (int y = 1; y <= lastRow; ++y) {
        // The strip drifts from row to row, at most 2 columns either way from its start. Both ends
        // move together, so its width does not change.
        if (RandomBelow(99) < 20 && offset < 2) ++beachFrom, ++beachTo, ++offset;
        if (RandomBelow(99) < 20 && offset > -2) --beachFrom, --beachTo, --offset;
        for (int x = beachFrom; x <= beachTo; ++x) {
            if (x < 0 || x >= W) continue;
            const int at = HexIndex(x, y);
            HexRecord& h = gBlock[at];
            // Takes only land and open sea. The banks (-1) and water (-3) of a widened river stay
            // as they are.
            if (!(h.elevation >= 0 || h.elevation == -4)) continue;
            const bool stream = (h.flags & kHexStream) != 0;
            if (!stream) gRiver[at] = kNoTile;
            gField[at] = gPaved[at] = gRoad[at] = kNoTile;
            h.coverHeight = 0;
            h.elevation = 0;
            // A stream crossing the strip gets sand as its base but keeps its flags and river
            // tile.
            if (!stream) {
                h.flags = kHexSlope;
                if (loc == 100 && gJungle == 1)
                    h.flags = kHexVolcanicSand;
                else if (loc == 84 || (gScenario.season == kSeasonDesert && loc == 145))
                    h.flags = kHexRough;
            }
            SetHexBaseTerrain(int16_t(x), int16_t(y), sand);
        }
    }
    // Has to follow the sand: the beach pass refuses -1, so shallows made earlier would stay as
    // gaps in the strip.
    for (int y = 1; y <= lastRow; ++y)
        for (int x = shallowFrom; x <= shallowTo; ++x)
            if (gBlock[HexIndex(x, y)].elevation == -4) gBlock[HexIndex(x, y)].elevation = -1;
    for (int y = 1; y <= lastRow; ++y) {
        for (int x = shallowFrom; x <= shallowTo; ++x) {
            const HexRecord& h = gBlock[HexIndex(x, y)];
            if (h.elevation != -1 || !(h.flags & kHexWater)) continue;
            // Frays the edge of the shallows: each deeper water neighbour has roughly one chance
            // in five of being raised. The change is made in place, so a hex raised ahead of the
            // scan, within the shallow columns, spreads in its turn.
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (IsEdgeHex(nx, ny) || !IsOnMap(nx, ny)) continue;
                if (RandomBelow(99) <= 80) continue;
                HexRecord& n = gBlock[HexIndex(nx, ny)];
                if ((n.flags & kHexWater) && n.elevation < -1) n.elevation = -1;
            }
        }
    }
    // The fix-up runs before the flags change: it settles the shore of the map as it stood, so a
    // river mouth in December becomes river ice.
    FixUpMapHexes();
    BuildEdgeTiles();
    gBeach = 1;
    // Replaces a 1 that WidenStreamsIntoRiver may have left.
    gWideRiver = 0;
}

bool IsRiverFrozen() {
    return gFrozenRiver != 0;
}
