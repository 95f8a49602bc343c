/*
 * Reworks a generated map in place: it terraces valleys beside water, roughens steep steps,
 * dresses field and road margins, lays hedgerows, and applies war damage or dries up streams.
 * GeneratorMainPass finishes with CliffPass, while TerrainModifierPass does the roadsides first
 * and then picks further passes by gTerrainModCode. The hedgerow functions share gHedgeMark and
 * need a fixed order: mark, thin, lay, refit. Passes read hexes they have already changed and draw
 * random numbers as they go, so scan order and the order of the draws both shape the result.
 */
#include "game/map/genpasses.h"

#include <cstring>

#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/map/fields.h"
#include "game/map/hedges.h"
#include "game/map/lines.h"
#include "game/map/mapgen.h"
#include "game/map/setters.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Leaves out the outer ring: on a 30-wide map x runs from 1 to 28.
bool InInner(int x, int y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}
bool Summer() {
    return gScenario.season == kSeasonSummer;
}
bool Winter() {
    return gScenario.season == kSeasonWinter;
}

// The rough kind of the valley passes; unlisted deserts give 434 or, for the cliff pass, 32.
int16_t ValleyRoughKind(bool cliffs) {
    // Each call may draw at random, so the valley and cliff passes call it once and use one rough
    // kind for the whole map.
    if (Winter()) return 22;
    if (Summer()) return RandomBelow(99) < 50 ? 5 : 366;
    if (IsRedDesertRegion(gScenario.location)) return 434;
    if (cliffs) return RandomBelow(99) < 50 ? 32 : 366;
    return RandomBelow(99) < 50 ? 5 : 366;
}

bool Roll(int level) {
    // The comparison is strict, so a level of 0 or less always fails and reduced levels such as
    // Mud - 5 need no clamp.
    return RandomOneTo(100) < level;
}

// The feature roll of the valley rings: mud, marsh or rough.
void FeatureRoll(int16_t x, int16_t y, int mud, int marsh, int rough, int16_t kind, bool withMarsh) {
    // At most one feature is laid, and each roll happens only if the one before failed. With mud
    // and marsh both at 20, mud comes up 19 times in 100 and marsh in 19 of 100 of the remaining
    // 81, about 15.
    if (Roll(mud))
        SetMudHex(x, y);
    else if (withMarsh && Roll(marsh))
        SetRiverMarshHex(x, y);
    else if (Roll(rough))
        SetRoughHex(x, y, kind);
}

// Tree sheet and rough kind of the roadside and margin passes.
void MarginKinds(int16_t& T, int16_t& K) {
    const int m = gScenario.month;
    K = 5;
    // The order of the tests matters: savannah outranks season and month, and keeps rough kind 5
    // because the desert step at the end excludes it too.
    if (gSavannahTerrain) {
        T = 17;
    } else if (Winter() && !gAridTerrain && m >= 3 && m <= 11) {
        T = 382;
        K = 22;
    } else if (Winter() && (m == 12 || m <= 2)) {
        // Winter with arid on from March to November has no row of its own: it falls through.
        T = 52;
        K = 22;
    } else if (Summer() && !gAridTerrain && !gJungle && m < 4) {
        T = 382;
    } else if (Summer() && gScenario.region < 3 && !gAridTerrain && m == 10) {
        T = 516;
    } else if (Summer() && !gAridTerrain && !gJungle && m > 10) {
        T = 382;
    } else if (gScenario.season == kSeasonDesert || gJungle) {
        T = 53;
    } else {
        T = 17;
    }
    // Overrides the K chosen above for deserts. The draw is made once per pass, so all margins of
    // the map share it.
    if (gScenario.season == kSeasonDesert && !gSavannahTerrain) {
        if (IsRedDesertRegion(gScenario.location))
            K = 434;
        else
            K = RandomBelow(99) < 50 ? 32 : 366;
    }
}

// Cover grows by 2 or 3 on top of what SetRoughHex leaves, so the height and cost lines must stay
// after that call.
void AddRough(HexRecord& h, int16_t x, int16_t y, int16_t K) {
    SetRoughHex(x, y, K);
    h.coverHeight = int16_t(h.coverHeight + RandomOneTo(2) + 1);
    h.sightCost = 20;
    h.flags |= kHexRough;
}
// Called after AddRough, so a hex that gets both keeps both flags but ends with the trees' sight
// cost of 30. The 8 is added to the cover, not assigned.
void AddTrees(HexRecord& h, int i, int16_t T) {
    gField[i] = TreeTile(T);
    h.coverHeight = int16_t(h.coverHeight + 8);
    h.sightCost = 30;
    h.flags |= kHexTrees;
}

// gRiver also holds hedgerow pieces and gPaved also holds building tiles, so hedges and buildings
// count here as well as roads and streams.
bool HasLineTile(int i) {
    return gRoad[i] != kNoTile || gPaved[i] != kNoTile || gRiver[i] != kNoTile;
}

bool IsFieldRow(int16_t id) {
    return id == 9 || id == 31 || id == 55 || id == 26 || id == 301 || id == 317 || id == 415;
}

// Returns a reference without a bounds check; test the coordinates before calling.
uint8_t& Mark(int x, int y) {
    return gHedgeMark[HexIndex(x, y)];
}

// Lays a hedgerow from every marked hex to its first marked neighbour.
void LayMarkedHedgerows() {
    // Carries the result of each BuildHedgerow call into the next one, across separate pairs as
    // well.
    int16_t last = -1;
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            if (!Mark(x, y)) continue;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (!InInner(nx, ny) || !Mark(nx, ny)) continue;
                last = BuildHedgerow(int16_t(x), int16_t(y), nx, ny, last);
                int16_t arm;
                // The new link changes which arms both ends need, so both tiles are fitted again.
                gRiver[HexIndex(x, y)] = FitHedgerowTile(int16_t(x), int16_t(y), arm);
                gRiver[HexIndex(nx, ny)] = FitHedgerowTile(nx, ny, arm);
                // One link per marked hex. Longer rows form because the neighbour in turn links to
                // its own first marked neighbour.
                break;
            }
        }
}

// The marking, thinning, laying and refitting steps of the hedgerow passes; true when the marking
// step marked anything.
bool HedgerowsFromMarks(uint32_t blocking, uint32_t source) {
    // Existing hedgerows are marked first so that new ones can join them; this also wipes marks
    // left by an earlier pass over the whole table.
    for (int i = 0; i < kHexCount; ++i)
        gHedgeMark[i] = (gBlock[i].flags & kHexHedgerow) ? 1 : 0;
    // Tracks only new marks: a map with old hedgerows but no usable source hex still returns
    // false.
    bool any = false;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            if (!(gBlock[HexIndex(x, y)].flags & source)) continue;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (!InInner(nx, ny)) continue;
                const int k = HexIndex(nx, ny);
                const HexRecord& n = gBlock[k];
                // No hedge on ground below zero, on blocked hexes or inside city blocks.
                if (n.elevation < 0 || (n.flags & blocking) || gCityBlockLayer[k]) continue;
                gHedgeMark[k] = 1;
                any = true;
            }
        }
    // Thinning and refitting run even if nothing new was marked, so older hedgerows are still
    // refitted; only the laying is skipped.
    ThinHedgerowMarks();
    if (any) LayMarkedHedgerows();
    RefitHedgerowHexes();
    return any;
}

} // namespace

// Wipes the hex down to bare ground, roads, buildings and trees included, at 10 * level: level 2
// gives height 20. Callers must therefore lay features after it, not before.
void TerraceHex(int16_t x, int16_t y, int16_t level) {
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    SetHexBaseTerrain(x, y, TerrainKindRow(gBaseTerrainKind, level));
    HexRecord& h = gBlock[i];
    h.flags = 0;
    h.smoke = 0;
    gSmoke[i] = gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = kNoTile;
    h.coverHeight = 0;
    h.elevation = int16_t(10 * level);
}

void SetRiverMarshHex(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    // Water beds, shores and earlier marshes lie below zero, so repeated rolls on the same hex do
    // nothing more.
    if (h.elevation < 0) return;
    SetHexBaseTerrain(x, y, kTerrainSwamp);
    gRiver[i] = kNoTile;
    h.elevation = -2;
    h.coverHeight = 2;
    h.flags |= kHexSwamp;
}

// Swamp is not refused, so a hex that has just become marsh can still get trees. Cover is set to 8
// rather than added, which keeps repeated planting from piling it up.
void PlantRiverTrees(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    if (h.flags & (kHexWater | kHexStream)) return;
    const int m = gScenario.month;
    int16_t T = 17;
    if (gSavannahTerrain || gAridTerrain)
        T = 17;
    else if (gScenario.season == kSeasonDesert)
        T = 53;
    else if (Winter())
        T = (m >= 3 && m <= 11) ? 382 : 52;
    else if (Summer() && m < 4 && !gJungle)
        T = 382;
    else if (Summer() && m == 10 && gScenario.region < 3)
        T = 516;
    else if (Summer() && m > 10 && !gJungle)
        T = 382;
    gField[i] = TreeTile(T);
    h.coverHeight = 8;
    // One hex in three is the thinner kind with sight cost 30; the others get 40.
    h.sightCost = RandomOneTo(3) == 1 ? 30 : 40;
    h.flags |= kHexTrees;
}

// From every water or stream hex, six straight spokes run outward, four steps long or six beside a
// wide river or beach. High land is cut down in steps, to 0 next to the water and up to 30 at the
// far end. A hex near several water hexes is visited and rolled for each of them, so features grow
// denser along bends.
void GeneratorMainPass() {
    const int Mud = gRiverMudLevel, Marsh = gRiverMarshLevel, Trees = gRiverTreeLevel;
    // Above 100 the level also holds the drying chance used by DryUpWaterways: 130 means a rough
    // level of 40 here and a 30 in 100 chance there.
    const int Rough = gRiverRoughLevel > 100 ? gRiverRoughLevel - 90 : gRiverRoughLevel;
    const int16_t K = ValleyRoughKind(false);
    const bool wide = gWideRiver == 1 || gBeach == 1;
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            if (!(gBlock[HexIndex(x, y)].flags & (kHexWater | kHexStream))) continue;
            for (int ring = 1; ring <= (wide ? 6 : 4); ++ring)
                for (int16_t d = 0; d < 6; ++d) {
                    int16_t nx, ny;
                    HexStep(d, int16_t(ring), int16_t(x), int16_t(y), nx, ny);
                    // Rolls that would reach past the map are skipped.
                    if (!IsOnMap(nx, ny)) continue;
                    HexRecord& n = gBlock[HexIndex(nx, ny)];
                    const bool edge = IsEdgeHex(nx, ny);
                    if (ring <= 2) {
                        // The cut must precede the rolls, because it clears the hex. Ground at 5
                        // or lower is not wiped, so features from an earlier visit survive, but
                        // the rolls are still made.
                        if (n.elevation > 5 && !edge) TerraceHex(nx, ny, 0);
                        FeatureRoll(nx, ny, Mud, Marsh, Rough, K, true);
                        if (Roll(Trees)) PlantRiverTrees(nx, ny);
                    } else if (ring == 3) {
                        // Land at 10 or lower is passed over from here outward, so a hex already
                        // cut down for nearer water is not raised again.
                        if (n.elevation <= 10 || edge) continue;
                        if (RandomOneTo(2) == 1) {
                            TerraceHex(nx, ny, 0);
                            FeatureRoll(nx, ny, Mud - 5, Marsh - 5, Rough - 5, K, true);
                        } else {
                            TerraceHex(nx, ny, 1);
                            FeatureRoll(nx, ny, Mud - 5, 0, Rough - 5, K, false);
                        }
                        if (Roll(Trees)) PlantRiverTrees(nx, ny);
                    } else if (ring == 4) {
                        if (n.elevation <= 10 || edge) continue;
                        // Heights 11 to 20 always drop to 10. Higher land drops to 10 one time in
                        // three and otherwise to 20, with fewer features on the upper step.
                        if (n.elevation < 21 || RandomOneTo(3) == 1) {
                            TerraceHex(nx, ny, 1);
                            FeatureRoll(nx, ny, Mud - 10, 0, Rough - 10, K, false);
                        } else {
                            TerraceHex(nx, ny, 2);
                            FeatureRoll(nx, ny, Mud - 15, 0, Rough - 15, K, false);
                        }
                        if (Roll(Trees)) PlantRiverTrees(nx, ny);
                    } else if (ring == 5) {
                        if (n.elevation <= 20 || edge) continue;
                        TerraceHex(nx, ny, 2);
                        // The reduction is itself drawn: rough less 25 in two cases of three, less
                        // 15 in the third.
                        if (Roll(RandomOneTo(3) != 1 ? Rough - 25 : Rough - 15)) SetRoughHex(nx, ny, K);
                        if (Roll(Trees)) PlantRiverTrees(nx, ny);
                    } else {
                        if (n.elevation <= 20 || edge) continue;
                        // The outermost step mostly ends at 30, one time in five at 20, which
                        // breaks up the valley rim.
                        TerraceHex(nx, ny, RandomOneTo(5) == 1 ? 2 : 3);
                        if (Roll(Trees - 5)) PlantRiverTrees(nx, ny);
                    }
                }
        }
    // Has to come last, as it judges the height steps the terraces leave behind.
    CliffPass();
}

// Compares each hex above zero with its neighbours. Too steep a step roughens the neighbour, and a
// steeper one also changes the hex itself.
void CliffPass() {
    const int16_t K = ValleyRoughKind(true);
    const int H = gMaxY;
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= H - 2; ++y) {
            HexRecord& h = gBlock[HexIndex(x, y)];
            if (h.elevation <= 0) continue;
            bool cliff = false;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (!IsOnMap(nx, ny) || IsEdgeHex(nx, ny)) continue;
                HexRecord& n = gBlock[HexIndex(nx, ny)];
                const int diff =
                    n.elevation > h.elevation ? n.elevation - h.elevation : h.elevation - n.elevation;
                // Ordinary terrace steps of 10 pass. From 30 down to 10 the difference is 20, so
                // the neighbour turns rough and this hex counts as cliff. Neighbours at 0 or below
                // are ignored, so a drop to the valley floor makes no cliff.
                if (diff > 10 && n.elevation > 0) {
                    SetRoughHex(nx, ny, K);
                    n.coverHeight = int16_t(n.coverHeight + RandomOneTo(2));
                    n.sightCost = 20;
                    n.flags |= kHexRough;
                    if (diff > 15 && n.elevation > 3) cliff = true;
                }
            }
            if (!cliff) continue;
            // About nine cliff hexes in ten become impassable. Rows divisible by 5 and the rows
            // near the top and bottom edges always get rough ground instead, so a long cliff keeps
            // gaps.
            if (y % 5 != 0 && RandomBelow(100) < 91 && y > 2 && y <= H - 3) {
                SetImpassableHex(int16_t(x), int16_t(y));
            } else {
                SetRoughHex(int16_t(x), int16_t(y), K);
                h.coverHeight = int16_t(h.coverHeight + RandomOneTo(2));
                h.sightCost = 20;
                h.flags |= kHexRough;
            }
        }
}

// Roadsides come first, so the later passes find their trees and rough ground in place. A modifier
// code not listed adds nothing more.
void TerrainModifierPass() {
    if (gRoadCode != 0 || gRoadsideMode > 0) RoadsidePass();
    switch (gTerrainModCode) {
    case 1:
        FieldMarginPass(1);
        HedgerowsAroundFields();
        break;
    case 2:
        FieldMarginPass(4);
        break;
    case 3:
        FieldMarginPass(3);
        break;
    case 4:
        FieldMarginPass(2);
        break;
    case 5: {
        // Embankments come in 13 cases of 16: 4 of 16 from a first draw of 4, and 9 of 16 from a
        // lower draw followed by one below 4. The field margins are drawn separately, at one in
        // four.
        const int first = RandomOneTo(4);
        if (first == 4 || (first < 4 && RandomOneTo(4) < 4)) RaiseRoadEmbankments(1);
        if (RandomOneTo(4) == 4) FieldMarginPass(3);
        break;
    }
    case 6: {
        const int r = RandomOneTo(5);
        if (r == 4 || r == 5) FieldMarginPass(3);
        break;
    }
    case 7:
        // Three passes with the heavier band over columns 40 to 60.
        ApplyWarDamage(3, 40, 60);
        if (gScenario.year < 20) RemoveBridgesOnWater();
        break;
    default:
        break;
    }
}

// v selects the mix: 1 and 2 use terraces, rough and trees, 3 leaves out the terraces, and 4 does
// nothing but terraces. Values outside 1 to 4 are not handled. The numbering is not that of
// gTerrainModCode: code 2 passes 4 and code 4 passes 2.
void FieldMarginPass(int16_t v) {
    int16_t T, K;
    MarginKinds(T, K);
    // Chances out of 100 for rough and out of 99 for trees, indexed by v. Testing v != 4 before
    // the lookup keeps the index inside the four entries.
    static constexpr int kP[] = {0, 100, 30, 10};
    static constexpr int kQ[] = {0, 80, 60, 66};
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            if (!IsFieldRow(gTerId[HexIndex(x, y)])) continue;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (!InInner(nx, ny)) continue;
                const int k = HexIndex(nx, ny);
                HexRecord& n = gBlock[k];
                // Hexes with line tiles must be skipped before TerraceHex, which would erase them.
                if (IsFieldRow(gTerId[k]) || HasLineTile(k) ||
                    (n.flags & (kHexWater | kHexStream | kHexSwamp)))
                    continue;
                // Terracing comes first because it clears flags and trees. It leaves the hex at
                // 10, so another field beside it does not terrace it again.
                if (v != 3 && n.elevation < 10 && RandomBelow(20) < 18) TerraceHex(nx, ny, 1);
                if (v != 4 && RandomBelow(99) < 96 && RandomBelow(100) < kP[v]) AddRough(n, nx, ny, K);
                if (v != 4 && RandomBelow(99) < kQ[v]) AddTrees(n, k, T);
            }
        }
}

// Mode 255 turns roadsides off entirely. Road code 1 lays hedgerows and returns without margins,
// code 2 plants trees only, and other codes give rough ground and trees.
void RoadsidePass() {
    if (gRoadsideMode == 255) return;
    if (gRoadCode == 1) {
        // In 5 draws of 30 the hedges follow only kHexRoad hexes, otherwise paved roads as well.
        if (RandomBelow(30) < 5)
            HedgerowsAlongRoads(false, true);
        else
            HedgerowsAlongRoads(true, true);
        return;
    }
    int16_t T, K;
    MarginKinds(T, K);
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            const uint32_t f = gBlock[HexIndex(x, y)].flags;
            if (!(f & (kHexPavedRoad | kHexRoad))) continue;
            const bool secondary = (f & kHexRoad) != 0;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (!InInner(nx, ny)) continue;
                const int k = HexIndex(nx, ny);
                HexRecord& n = gBlock[k];
                // Work started from a kHexRoad hex does not spill onto a paved road beside it.
                if ((n.flags & kHexPavedRoad) && secondary) continue;
                if (HasLineTile(k) || (n.flags & (kHexWater | kHexStream | kHexSwamp))) continue;
                if (gRoadCode != 2 && RandomBelow(99) < 96) AddRough(n, nx, ny, K);
                // Except for road code 0, the tree chance is drawn anew for each neighbour, 15 or
                // 75 at about even odds, so dense and thin stretches mix along one road.
                const int Q = gRoadCode == 0 ? 20 : (RandomBelow(99) > 50 ? 15 : 75);
                if (RandomBelow(99) < Q) AddTrees(n, k, T);
            }
        }
}

// Only roads at 0 to 9 are changed, all to height 5 with the level 1 ground; roads on higher land
// or below zero stay. Cover is added on each run, and a raised hex still falls in the range, so
// this is meant for one call per map.
void RaiseRoadEmbankments(int16_t pavedOnly) {
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            const int i = HexIndex(x, y);
            HexRecord& h = gBlock[i];
            if (h.elevation < 0 || h.elevation > 9) continue;
            bool road = (h.flags & kHexPavedRoad) != 0;
            // The wider test also accepts road tiles without a flag. Building tiles share gPaved,
            // so those hexes are excluded.
            if (!pavedOnly)
                road = road || (h.flags & kHexRoad) || gRoad[i] != kNoTile ||
                       (gPaved[i] != kNoTile && !(h.flags & (kHexBuilding | kHexWoodenBuilding)));
            if (!road) continue;
            SetHexBaseTerrain(int16_t(x), int16_t(y), TerrainKindRow(gBaseTerrainKind, 1));
            h.coverHeight = int16_t(h.coverHeight + 5);
            h.elevation = 5;
        }
}

// Sweeps the whole map once per pass. Columns from..to are hit more often, but the band applies
// only if both ends are nonzero and from < to; otherwise every column has the same odds.
void ApplyWarDamage(int16_t passes, int16_t from, int16_t to) {
    const bool band = from != 0 && to != 0 && from < to;
    // Tested before the two extra passes are added, so zero passes means no damage in any year.
    if (passes == 0) return;
    if (gScenario.year < 30) passes = int16_t(passes + 2);
    constexpr uint32_t kFeatures = kHexBuilding | kHexWoodenBuilding | kHexRoad | kHexPavedRoad |
                                   kHexWoodBridge | kHexStoneBridge | kHexTrees;
    for (int p = 0; p < passes; ++p)
        for (int x = 0; x < gMaxX; ++x)
            for (int y = 0; y < gMaxY; ++y) {
                // With draws of 0 to 98, 38 of 99 exceed 60 and 18 of 99 exceed 80, so the band is
                // hit about twice as often.
                const int threshold = (band && x >= from && x <= to) ? 60 : 80;
                const HexRecord& h = gBlock[HexIndex(x, y)];
                // Before year 30 every hex with a building, road, bridge or trees is hit at full
                // strength in each pass; later only 3 draws of 99 do so. Because h is a reference,
                // the water test below sees the flags left by this hit.
                if ((h.flags & kFeatures) && (gScenario.year < 30 || RandomBelow(99) > 95))
                    DamageHexTerrain(int16_t(x), int16_t(y), 99);
                if (RandomBelow(99) > threshold && !(h.flags & kHexWater))
                    DamageHexTerrain(int16_t(x), int16_t(y), int16_t(5 + RandomBelow(5)));
            }
}

void HedgerowsAlongRoads(bool alongPaved, bool alongRoads) {
    // With both arguments false the mask is empty, nothing is marked and the function returns
    // after the refit.
    const uint32_t source = (alongRoads ? kHexRoad : 0) | (alongPaved ? kHexPavedRoad : 0);
    constexpr uint32_t kBlocking = kHexRoad | kHexPavedRoad | kHexBuilding | kHexWoodenBuilding |
                                   kHexPavedGround | kHexRailway | kHexTramline;
    if (!HedgerowsFromMarks(kBlocking, source)) return;
    // The north-east pairs are laid again, only when the roads marked anything.
    int16_t last = -1;
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            if (!Mark(x, y)) continue;
            int16_t nx, ny;
            HexStep(5, 1, int16_t(x), int16_t(y), nx, ny);
            // Direction 5 is tried last in the first laying, which stops at one link, so such
            // pairs are joined there only when no other marked neighbour exists. This closes the
            // remaining ones.
            if (InInner(nx, ny) && Mark(nx, ny)) last = BuildHedgerow(int16_t(x), int16_t(y), nx, ny, last);
        }
}

// Fields are both source and blocker, so the hedge runs round the outside of a field and not
// between its own hexes.
void HedgerowsAroundFields() {
    constexpr uint32_t kBlocking = kHexRoad | kHexPavedRoad | kHexBuilding | kHexWoodenBuilding | kHexField |
                                   kHexPavedGround | kHexRailway | kHexTramline;
    HedgerowsFromMarks(kBlocking, kHexField);
}

// Works on marks alone, so an old hedgerow that loses its mark keeps its flag and is still
// refitted. Open hexes lose marks at random, while the others clear the marks around them, which
// keeps new hedges a hex away from buildings, water and city blocks.
void ThinHedgerowMarks() {
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = HexIndex(x, y);
            const HexRecord& h = gBlock[i];
            const bool open =
                !(h.flags & (kHexBuilding | kHexWoodenBuilding | kHexPavedGround | kHexWater)) &&
                !gCityBlockLayer[i] && h.elevation >= 0;
            if (open) {
                if (!gHedgeMark[i]) continue;
                // A paved road counts on the hex itself, a kHexRoad hex only as a neighbour.
                bool nearRoad = (h.flags & kHexPavedRoad) != 0;
                for (int16_t d = 0; d < 6 && !nearRoad; ++d) {
                    int16_t nx, ny;
                    HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                    if (IsOnMap(nx, ny) && (gBlock[HexIndex(nx, ny)].flags & kHexRoad)) nearRoad = true;
                }
                // Small random gaps: 3 draws in 99 beside a road, 1 in 99 elsewhere.
                if (RandomBelow(99) < (nearRoad ? 3 : 1)) gHedgeMark[i] = 0;
            } else {
                for (int16_t d = 0; d < 6; ++d) {
                    int16_t nx, ny;
                    HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                    if (InInner(nx, ny)) gHedgeMark[HexIndex(nx, ny)] = 0;
                }
            }
        }
}

// Goes by the hedgerow flag, not the marks, so old and new rows are treated alike. Each hex is
// reset and fitted, then its hedgerow neighbours are fitted again to match it.
void RefitHedgerowHexes() {
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = HexIndex(x, y);
            if (!(gBlock[i].flags & kHexHedgerow)) continue;
            // Must be saved first, since SetHedgerowHex clears the gRiver layer.
            const int16_t old = gRiver[i];
            SetHedgerowHex(int16_t(x), int16_t(y));
            int16_t arm;
            int16_t t = FitHedgerowTile(int16_t(x), int16_t(y), arm);
            // A hex that no piece fits keeps its old piece; with none, it is no hedgerow.
            gRiver[i] = t >= 0 ? t : old;
            if (gRiver[i] == kNoTile) gBlock[i].flags &= ~kHexHedgerow;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (!IsOnMap(nx, ny) || !(gBlock[HexIndex(nx, ny)].flags & kHexHedgerow)) continue;
                t = FitHedgerowTile(nx, ny, arm);
                if (t >= 0) gRiver[HexIndex(nx, ny)] = t;
            }
        }
}

// Replaces all flags and clears every overlay, so a road or building on the hex is lost and the
// caller has to lay the hedge piece in gRiver afterwards. Cover becomes 4 or 5. Hexes below zero
// are left untouched.
void SetHedgerowHex(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    if (h.elevation < 0) return;
    if (h.flags & kHexTrees) {
        h.flags &= ~kHexTrees;
        gRoad[i] = gField[i] = kNoTile;
        h.coverHeight = 0;
    }
    gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
    h.smoke = 0;
    h.flags = kHexHedgerow;
    h.coverHeight = int16_t(RandomOneTo(2) + 3);
    h.sightCost = 20;
}

// One roll decides for the whole map, so either every waterway dries up or none does. A level of
// 130 gives a 30 in 100 chance; levels up to 100, wide rivers and beaches rule it out.
void DryUpWaterways() {
    if (gRiverRoughLevel <= 100 || gWideRiver || gBeach) return;
    if (RandomOneTo(100) > gRiverRoughLevel - 100) return;
    int16_t K;
    if (Winter())
        K = 22;
    else if (gScenario.season == kSeasonDesert)
        K = IsRedDesertRegion(gScenario.location) ? 434 : (RandomBelow(99) < 50 ? 5 : 366);
    else
        K = 5;
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            const int i = HexIndex(x, y);
            HexRecord& h = gBlock[i];
            // Saved before the flags are replaced, so a bridge stays standing over the dry bed.
            const uint32_t bridge = h.flags & (kHexWoodBridge | kHexStoneBridge);
            if ((h.flags & kHexStream) && !(h.flags & kHexWater)) {
                h.elevation = 0;
                SetRoughHex(int16_t(x), int16_t(y), K);
                gRiver[i] = kNoTile;
                // Final height, cover and flags are written after SetRoughHex, which is called
                // with the bed at 0.
                h.elevation = -2;
                h.coverHeight = 2;
                h.flags = kHexRough | bridge;
            } else if (h.flags & kHexWater) {
                SetHexBaseTerrain(int16_t(x), int16_t(y), 333);
                gRiver[i] = kNoTile;
                // Former open water becomes swamp at -1 or -2, drawn for each hex, so its floor is
                // uneven.
                h.elevation = int16_t(-1 - RandomBelow(2));
                h.coverHeight = 2;
                h.flags = kHexSwamp | bridge;
            }
        }
}

// Takes the road or paving away with the bridge, leaving plain water or bare ice.
void RemoveBridgesOnWater() {
    for (int x = 1; x <= gMaxX - 1; ++x)
        for (int y = 1; y <= gMaxY - 1; ++y) {
            const int i = HexIndex(x, y);
            HexRecord& h = gBlock[i];
            const bool bridge = (h.flags & (kHexWoodBridge | kHexStoneBridge)) != 0;
            if ((h.flags & kHexWater) && bridge) {
                gPaved[i] = gRoad[i] = kNoTile;
                h.flags = kHexWater;
            } else if (gTerId[i] == kThickIceTerrainId && bridge) {
                gPaved[i] = gRoad[i] = kNoTile;
                h.flags = 0;
            }
        }
}
