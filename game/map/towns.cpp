/*
 * Lays towns on a generated map and places buildings for both the generator and the editor.
 * BuildTowns scatters buildings and paving round road hexes, while PlaceCityGrids picks centres
 * for square sections whose streets follow rows and columns divisible by ten; both rely on
 * PlaceBuilding and PaveCityHex. These write the shared layers gPaved, gRoad, gField and gTerId
 * and the hex records in gBlock, and what one placement leaves there decides whether the next is
 * refused. Sections mark gCityBlockLayer, which BuildTowns reads when it looks for centres, so the
 * marks help just when the sections come first.
 */
#include "game/map/towns.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/map/lines.h"
#include "game/map/mapgen.h"
#include "game/map/setters.h"
#include "game/map/terrain.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

int16_t gBuildingPlacementMode = 0;
int16_t gLockedBuildingType = -1;
int16_t gLastBuildingType = -1;

// Each string is three rows of four cells. Index 0, "000001100000", has its ones at positions 5
// and 6, so it covers (x + 1, y + 1) and (x + 2, y + 1) but not the anchor hex itself.
const char* const BuildingPlacementFootprints[kBuildingTypes] = {
    "000001100000", "000001100000", "110001100000", "000001100110", "000001100000", "010001100100",
    "110001100000", "110001100000", "110001000000", "010001100100", "111001100000", "110000000000",
    "111001100000", "010001100100", "000001100000", "010001100100", "110001100000", "100001000000",
    "010001000000", "110011101100", "010011101110", "111001110100", "010011111110", "110001101110",
    "000001100000", "000001101100", "100001100000", "010001100100", "011001110110", "111011111110",
    "010001101110", "111011111110", "111001101110", "111011111110", "100011111111", "110011111000",
    "010001100100", "111111101110", "111011111110", "111011110000", "110001100000", "110001101100",
    "111001101110", "111011111110", "111011111110", "111011101110", "111011111110", "110001100000",
    "111001101110", "000011101100", "110011001100", "111011101110", "110001101100", "011011111110",
    "111011111110", "110011101100",
};

namespace {

// True inside the outermost ring of the map. Callers may pass coordinates off the map, so this
// test has to come before HexIndex.
bool InInner(int x, int y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}

constexpr uint32_t kLineFlags = kHexPavedRoad | kHexRoad | kHexRailway;
constexpr uint32_t kBuildingFlags = kHexBuilding | kHexWoodenBuilding;

bool IsUnbuildableId(int16_t id) {
    return id == 10 || id == 30 || id == 333 || id == kThickIceTerrainId || id == kTerrainWater;
}

// Accepts coordinates off the tables, because the bounds are tested before the index is formed;
// PlaceBuilding scans past the map edge with it.
bool IsRailway(int x, int y) {
    return IsInHexTables(x, y) && (gBlock[HexIndex(x, y)].flags & kHexRailway);
}

// The street piece's tile for a grid hex.
int16_t StreetTile(int x, int y) {
    // For example (20, 30) is a crossing, (23, 30) a piece along the row, and (20, 34) and (20,
    // 35) are column pieces, which alternate with the parity of the row.
    int16_t code;
    if (x % 10 == 0 && y % 10 == 0)
        code = 1012;
    else if (y % 10 == 0)
        code = 988;
    else
        code = y % 2 == 0 ? 1006 : 1007;
    return LineTileNumber(code);
}

int16_t BridgeTile(int y, bool rowLine) {
    return LineTileNumber(int16_t(rowLine ? 1026 : (y % 2 == 0 ? 1030 : 1031)));
}

} // namespace

// The class numbers do not rise with the index: 0..8 are class 2 and 27..31 class 0. The first
// limit, 9, must agree with PlaceBuilding, which takes indices below 9 as wooden and subtracts 9
// from the others.
int BuildingClass(int i) {
    if (i < 9) return 2;
    if (i < 21) return 3;
    if (i < 27) return 1;
    if (i < 32) return 0;
    if (i < 39) return 4;
    if (i < 47) return 5;
    return 6;
}

// Turns a hex into street ground. River hexes and hexes with a road or railway flag are left
// alone, which matters because the flags are then replaced as a whole: building and tree flags
// vanish along with the rest, and the elevation drops to 0.
void PaveCityHex(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    if (gRiver[i] != kNoTile || (h.flags & kLineFlags)) return;
    int16_t kind = gStreetKind;
    if (!gLargeTowns && (gJungle || gAridTerrain || gSavannahTerrain)) kind = 450;
    SetHexBaseTerrain(x, y, kind);
    h.flags = kHexPavedGround;
    h.elevation = 0;
}

// Places a building anchored at (x, y), or returns without a change when a check fails, so callers
// can try hexes blindly. Modes from 7 up take the single-hex branch; lower ones need a free area
// and write a footprint. The mode must not be negative, since no building class would match it in
// the draw.
void PlaceBuilding(int16_t x, int16_t y, int16_t m) {
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    const int mode = std::min<int>(m, 7);
    const bool unchecked = gBuildingPlacementMode == 2;
    // Railway refuses a building even in the unchecked editor mode, as the wider scan for large
    // buildings does too.
    if (h.flags & kHexRailway) return;
    if (mode == 7 && gBuildingPlacementMode == 0 && gEditorMode == 0) {
        if ((h.flags & kLineFlags) || gTerId[i] == kTerrainWater || gTerId[i] == kThickIceTerrainId ||
            gPaved[i] != kNoTile || gRoad[i] != kNoTile)
            return;
    }
    if (!unchecked) {
        // Large buildings write sight costs from 110 up and single-hex ones write 100, so the
        // limit of 109 keeps new buildings off a large one's hexes.
        if (gField[i] != kNoTile || gRiver[i] != kNoTile || h.sightCost > 109 || (h.flags & kLineFlags))
            return;
        if ((h.flags & kBuildingFlags) && gPaved[i] == kNoTile) return;
        if (IsUnbuildableId(gTerId[i]) || IsRoughGround(x, y) || IsPaddyMudOrImpassable(x, y)) return;
    }
    // A locked type therefore applies just in the two editor modes; the generator always draws its
    // own.
    if (gBuildingPlacementMode == 0) gLockedBuildingType = -1;

    if (mode == 7) {
        int index;
        if (m == 8) {
            index = RandomBelow(30);
        } else if (m == 9) {
            index = RandomBelow(70) + 30;
        } else {
            // Indices below 30 are stone, the rest wooden. Density 1 draws 25..94, so 5 of 70 are
            // stone. Large or dense towns draw stone first and switch to wooden on 81..98, which
            // is 18 chances in 99; region 3 then has another 32 in 99 to switch.
            index = RandomBelow(99);
            if (gTownDensity == 1) {
                index = RandomBelow(70) + 25;
            } else if (gLargeTowns == 1 || gTownDensity > 4) {
                index = RandomBelow(30);
                if (RandomBelow(99) > 80) index = RandomBelow(70) + 30;
                if (gScenario.region == 3 && RandomBelow(99) > 66) index = RandomBelow(70) + 30;
            }
        }
        // Records the drawn index before a locked type replaces it.
        gLastBuildingType = int16_t(index);
        if (gLockedBuildingType >= 0) index = gLockedBuildingType % 100;
        const int sheet = gAltBuildings == 1 ? 25 : gTerrainDef[51].sheet;
        gPaved[i] = int16_t(kTilesPerSheet * sheet + index);
        // The cover gained is 10 plus a spread of -3..3. Two statements fix the order of the
        // draws, which C++ leaves open for the two operands of one subtraction, so a seed repeats
        // its result.
        const int16_t higher = RandomBelow(4);
        const int16_t lower = RandomBelow(4);
        h.coverHeight = int16_t(h.coverHeight + 10 + higher - lower);
        h.sightCost = 100;
        gRoad[i] = gField[i] = kNoTile;
        if (index < 30) {
            h.flags |= kHexBuilding;
            gTerId[i] = 46;
        } else {
            h.flags |= kHexWoodenBuilding;
            gTerId[i] = 45;
        }
        return;
    }

    // The railway scan reaches two hexes before the anchor and four after it, so it encloses the
    // whole 4 x 3 footprint with a margin.
    for (int a = x - 2; a <= x + 4; ++a)
        for (int b = y - 2; b <= y + 4; ++b)
            if (IsRailway(a, b)) return;
    if (!unchecked)
        for (int a = x - 1; a <= x + 2; ++a)
            for (int b = y - 1; b <= y + 2; ++b) {
                if (!IsOnMap(a, b)) return;
                const int k = HexIndex(a, b);
                const HexRecord& n = gBlock[k];
                if (gRoad[k] != kNoTile || gPaved[k] != kNoTile || gField[k] != kNoTile ||
                    gRiver[k] != kNoTile)
                    return;
                // Keeps the building clear of the street lines. The scan covers x - 1..x + 2, so
                // an anchor passes only with x % 10 in 1..6: x = 17 would reach 19, x = 20 would
                // reach 19 backwards. The footprint, up to x + 3 wide, then ends at remainder 9 at
                // most, short of the next street column. Rows work the same way.
                if (a % 10 >= 9 || b % 10 >= 9 || n.sightCost >= 110 ||
                    (n.flags & (kBuildingFlags | kHexRailway)))
                    return;
                if (IsUnbuildableId(gTerId[k]) || IsRoughGround(int16_t(a), int16_t(b)) ||
                    IsPaddyMudOrImpassable(int16_t(a), int16_t(b)))
                    return;
            }
    int index;
    if (gLockedBuildingType >= 0 && gLockedBuildingType < kBuildingTypes) {
        index = gLockedBuildingType;
    } else {
        // Draws until the class fits. Mode 1 takes anything but class 2, so indices 9..55; the
        // other modes take their own class. Each mode 0..6 has matching indices, so the loop ends.
        for (;;) {
            index = RandomBelow(kBuildingTypes);
            const int c = BuildingClass(index);
            if ((mode == 0 && c == 0) || (mode == 1 && c != 2) || (mode == 2 && c == 2) ||
                (mode >= 3 && c == mode))
                break;
        }
    }
    int work = mode;
    if (index < 9) work = 2;
    const bool wooden = work == 2;
    // The two sheets number their tiles separately: index 4 is tile 4 of the wooden sheet, while
    // index 12 is tile 3 of the other one.
    gPaved[i] = int16_t(wooden ? kTilesPerSheet * gTerrainDef[45].sheet + index
                               : kTilesPerSheet * gTerrainDef[46].sheet + index - 9);
    // The anchor is blocked here because the footprint may leave it out, as index 0 does.
    h.sightCost = 110;
    gRoad[i] = kNoTile;
    const char* foot = BuildingPlacementFootprints[index];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) {
            if (foot[r * 4 + k] == '0') continue;
            const int cx = x + k, cy = y + r;
            if (!IsOnMap(cx, cy)) continue;
            const int q = HexIndex(cx, cy);
            HexRecord& c = gBlock[q];
            c.flags |= wooden ? kHexWoodenBuilding : kHexBuilding;
            const int16_t higher = RandomBelow(6);
            const int16_t lower = RandomBelow(6);
            c.coverHeight = int16_t(c.coverHeight + (wooden ? 15 : 20) + higher - lower);
            c.elevation = int16_t(c.elevation + (work == 1 ? 13 : work == 2 ? 10 : work == 3 ? 11 : 12));
            // Encodes the cell's place in the footprint: row 1, column 2 gives 110 + 10 + 2 = 122.
            // From such a value the offset back to the anchor can be worked out.
            c.sightCost = int16_t(110 + 10 * r + k);
            gRoad[q] = gField[q] = kNoTile;
            // Marks a covered cell with -2, as the building's tile number sits on the anchor. A
            // covered anchor already has its tile and keeps it.
            if (gPaved[q] == kNoTile) gPaved[q] = int16_t(0xFFFE);
        }
    if (gBuildingPlacementMode == 0) {
        // The generator also paves a small patch: one hex drawn from the 3 x 3 block round the
        // anchor and that hex's six neighbours, as far as they lie inside the outer ring.
        const int16_t px = int16_t(x - 1 + RandomBelow(3)), py = int16_t(y - 1 + RandomBelow(3));
        if (InInner(px, py)) PaveCityHex(px, py);
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            HexStep(d, 1, px, py, nx, ny);
            if (InInner(nx, ny)) PaveCityHex(nx, ny);
        }
    }
}

void BuildTowns(int16_t u) {
    if (u <= 0) return;
    const int towns = RandomOneTo(6) * u;
    for (int k = 0; k < towns; ++k) {
        int16_t cx = 0, cy = 0;
        // Looks for a hex with a road or paved tile outside the city sections. If 251 tries fail,
        // the last hex drawn is used all the same.
        for (int tries = 0; tries < 251; ++tries) {
            cx = int16_t(RandomBelow(int16_t(std::max(1, gMaxX - 2))) + 2);
            cy = int16_t(RandomBelow(int16_t(std::max(1, gMaxY - 2))) + 2);
            if (!IsInHexTables(cx, cy)) continue;
            const int i = HexIndex(cx, cy);
            if ((gRoad[i] != kNoTile || gPaved[i] != kNoTile) && gCityBlockLayer[i] != 1) break;
        }
        // In maps with u below 4 the first town moves to the first objective, unless that slot
        // holds 222.
        if (k == 0 && u < 4 && gScenario.vhX[0] != 222) {
            cx = gScenario.vhX[0];
            cy = gScenario.vhY[0];
        }
        if (!IsOnMap(cx, cy)) continue;
        // Read before the buildings go in, because PlaceBuilding may write gPaved at the centre
        // and make an unpaved town look paved.
        const bool paved = gPaved[HexIndex(cx, cy)] != kNoTile;
        auto inTown = [](int a, int b) { return a >= 2 && a <= gMaxX - 3 && b >= 2 && b <= gMaxY - 3; };
        // Each of up to 25 hexes gets a try with chance (u + 1) / 15, so u = 2 gives 3 in 15. The
        // paving below uses (u + 1) / 5 and is certain from u = 4.
        for (int a = cx - 2; a <= cx + 2; ++a)
            for (int b = cy - 2; b <= cy + 2; ++b)
                if (inTown(a, b) && RandomBelow(15) < u + 1) PlaceBuilding(int16_t(a), int16_t(b), 7);
        if (paved)
            for (int a = cx - 1; a <= cx + 1; ++a)
                for (int b = cy - 1; b <= cy + 1; ++b)
                    if (inTown(a, b) && RandomBelow(5) < u + 1) PaveCityHex(int16_t(a), int16_t(b));
    }
}

// Looks one hex beyond the section's radius for negative elevation. Hexes outside the inner map
// are ignored, so a window wholly outside counts as dry.
bool IsAreaDry(int16_t x, int16_t y, int16_t r) {
    for (int a = x - (r + 1); a <= x + r + 1; ++a)
        for (int b = y - (r + 1); b <= y + r + 1; ++b)
            if (InInner(a, b) && gBlock[HexIndex(a, b)].elevation < 0) return false;
    return true;
}

void PlaceCityGrids(int16_t u) {
    if (u < 5) return;
    const bool big = gMaxX > 120 || gMaxY > 120;
    for (int round = big ? 0 : 1; round < 2; ++round) {
        const bool smallRound = round == 1;
        for (int k = 0; k <= u; ++k) {
            // In the second round the first three sections go to objectives 0, 7 and 14 where
            // these are set. Such a centre is not rounded to tens, yet its streets still line up
            // with other sections, since the grid follows absolute coordinates.
            int16_t x = 0, y = 0, r = 15;
            static constexpr int kOnObjective[3] = {0, 7, 14};
            if (smallRound && k < 3 && gScenario.vhX[kOnObjective[k]] != 222) {
                x = gScenario.vhX[kOnObjective[k]];
                y = gScenario.vhY[kOnObjective[k]];
                r = int16_t(RandomBelow(5) + 15);
            } else {
                bool found = false;
                for (int tries = 1; tries <= kCitySectionTries; ++tries) {
                    x = RandomBelow(int16_t(gMaxX));
                    y = RandomBelow(int16_t(gMaxY));
                    // With u = 5 the first 79 tries pull many centres towards the map's edges. The
                    // rounding below then moves them onto the grid: x = 2 becomes 0 and x = 157
                    // becomes 150.
                    if (u < 6 && tries < 80) {
                        if (RandomBelow(99) < 25)
                            x = 2;
                        else if (RandomBelow(99) < 30)
                            x = int16_t(gMaxX - 3);
                        else if (RandomBelow(99) < 35)
                            y = 1;
                        else if (RandomBelow(99) < 40)
                            y = int16_t(MulFactor(gMaxY, 0.78));
                    }
                    r = int16_t(RandomBelow(5) + 15);
                    x = int16_t((x / 10) * 10);
                    y = int16_t((y / 10) * 10);
                    // The first 99 tries also demand dry ground; from the 100th a paved centre is
                    // enough.
                    if (gPaved[HexIndex(x, y)] != kNoTile && (tries > 99 || IsAreaDry(x, y, r))) {
                        found = true;
                        break;
                    }
                }
                // No paved grid hex was found: the section is given up.
                if (!found) continue;
            }
            const int cell = BlockCell(x, y);
            if (cell >= 0) gTownBlocks[cell] = 3;
            BuildCityGridSection(x, y, r);
        }
    }
}

void BuildCityGridSection(int16_t x, int16_t y, int16_t r) {
    // The section's building mode: 1 in about 10% of cases, 3 in about 30%, otherwise 2. While
    // gCityGridTowns is positive, roughly half the sections take mode 0 instead, and the first to
    // do so clears the counter for those that follow.
    int c = 2;
    if (RandomBelow(99) < 10)
        c = 1;
    else if (RandomBelow(99) < 33)
        c = 3;
    if (gCityGridTowns > 0 && RandomBelow(99) < 50) {
        c = 0;
        gCityGridTowns = 0;
    }
    const int16_t crossing = LineTileNumber(1012);
    for (int a = x - r; a <= x + r; ++a)
        for (int b = y - r; b <= y + r; ++b) {
            if (!InInner(a, b)) continue;
            const int i = HexIndex(a, b);
            HexRecord& h = gBlock[i];
            gCityBlockLayer[i] = 1;
            const bool rowLine = b % 10 == 0, colLine = a % 10 == 0;
            if (!rowLine && !colLine) {
                // Only odd rows are tried as anchors; PlaceBuilding itself rejects the spots where
                // a building would not fit between streets and earlier buildings.
                if (b % 2 == 1) PlaceBuilding(int16_t(a), int16_t(b), int16_t(c));
                continue;
            }
            const bool wet =
                (h.flags & (kHexStream | kHexRailway | kHexWater)) || gTerId[i] == kThickIceTerrainId;
            if (!wet) {
                if (h.flags & (kHexTrees | kHexBuilding | kHexWoodenBuilding)) {
                    h.flags &= ~(kHexTrees | kHexBuilding | kHexWoodenBuilding);
                    h.coverHeight = h.sightCost = 0;
                    gRoad[i] = kNoTile;
                }
                const int16_t oldRoad = gRoad[i];
                // Stacks the layers for the merge: the new street on gPaved, the old paved tile on
                // gRoad and the old road on gField. Afterwards gRoad gets its old value back and
                // gField is emptied, so the merged street stays in gPaved alone.
                gField[i] = oldRoad;
                gRoad[i] = gPaved[i];
                gPaved[i] = (rowLine && colLine) ? crossing : StreetTile(a, b);
                MergeCrossingTiles(int16_t(a), int16_t(b));
                gRoad[i] = oldRoad;
                gField[i] = kNoTile;
                // With this flag set, paving spread from neighbouring hexes skips the street;
                // without it PaveCityHex would reset its flags to plain paved ground.
                h.flags |= kHexPavedRoad;
                PaveCityHex(int16_t(a), int16_t(b));
                for (int16_t d = 0; d < 6; ++d) {
                    int16_t nx, ny;
                    HexStep(d, 1, int16_t(a), int16_t(b), nx, ny);
                    if (InInner(nx, ny) && RandomBelow(99) < 25) PaveCityHex(nx, ny);
                }
            } else if (a > x - r && a < x + r && b > y - r && b < y + r && gPaved[i] == kNoTile) {
                const int16_t tile = BridgeTile(b, rowLine);
                if (gPaved[i] == kNoTile || gPaved[i] == tile)
                    gPaved[i] = tile;
                else if (gRoad[i] == kNoTile || gRoad[i] == tile)
                    gRoad[i] = tile;
                else {
                    gField[i] = gRoad[i];
                    gRoad[i] = tile;
                }
                h.flags |= kHexStoneBridge;
            }
        }
    RefitLineTiles();
    // Fills gaps with single-hex buildings at 15 chances in 99. Adding 7 turns section mode 1 into
    // stone (8), 2 into wooden (9) and 3 into the mixed draw (10); mode 0 sections get none.
    if (c != 0)
        for (int a = x - r; a <= x + r; ++a)
            for (int b = y - r; b <= y + r; ++b)
                if (InInner(a, b) && gRoad[HexIndex(a, b)] == kNoTile && RandomBelow(99) < 15)
                    PlaceBuilding(int16_t(a), int16_t(b), int16_t(c + 7));
}
