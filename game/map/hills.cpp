/*
 * Raises the relief of a random map in two separate passes. BuildHills places up to N ridges: each
 * gets a radius, a peak level and a start hex, then walks in one heading and heaps a mound at
 * every step, so that overlapping mounds merge into one long hill. BuildHillTerraces looks for
 * hexes at exactly elevation 20 and spreads steps of lower and higher ground round them, so it
 * finds work only where such ground already exists. Both passes leave the outermost hexes alone.
 */
#include "game/map/hills.h"

#include <algorithm>

#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/map/mapgen.h"
#include "game/map/setters.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

bool InInner(int x, int y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}

// RandomBelow and RandomOneTo of a bound worked out in int: held to the 16-bit range, and drawn as
// written also when it is 0 or below (RandomOneTo(-1) draws and gives 1; a bound of 0 draws nothing).
int16_t Below(int n) {
    return RandomBelow(int16_t(std::clamp(n, -32768, 32767)));
}
int16_t OneTo(int n) {
    return RandomOneTo(int16_t(std::clamp(n, -32768, 32767)));
}

} // namespace

void BuildHills(int16_t d, int16_t H, int16_t B) {
    const int first = RandomOneTo(3);
    const int second = RandomOneTo(3);
    // Two draws of 1 to 3 give 6 to 18 hills per unit of d; a d of 0 gives none.
    const int N = (first + second) * d * 3;
    // A base size below 1 would divide by zero; it counts as 1. A maximum height of 0 raises nothing.
    if (B < 1) B = 1;
    // Read before the loop, because the first hex recorded below overwrites slot 0.
    const int x0 = gScenario.vhX[0], y0 = gScenario.vhY[0];
    const uint8_t owner = gScenario.vhOwner[0];
    int recorded = 0;
    for (int i = 0; i < N; ++i) {
        int r = OneTo(H * B - 1) + 1;
        // At least B, so that r / B comes to one level or more. With H 3 and B 4 the draw gives 2
        // to 12, and a radius of 10 makes a peak of level 2.
        r = std::max<int>(r, B);
        if (r / B > H) r = H * B;
        r = std::min(r, 30);
        if (i >= 6) r = std::min(r, 12);
        int s = RandomOneTo(3) * (d / 2 + 1);
        int dir = RandomBelow(6);
        int p = r / B;
        if (p > H || p > 15) p = H;
        if (i == 1) p = std::max(1, H - RandomBelow(3));

        int x = 0, y = 0;
        for (int tries = 1;; ++tries) {
            x = Below(gMaxX);
            if (i == 1) {
                const int near = RandomOneTo(5);
                const int far = Below(gMaxY / 3);
                y = gMaxY - (near + far + 3);
            } else {
                y = Below(gMaxY);
            }
            const bool ok = IsHillFootHex(int16_t(x), int16_t(y), int16_t(p));
            // Every eleventh try uses up one of the N hills, so the search ends even when no hex
            // fits. The hill's number is therefore read only after this loop.
            if (tries % 11 == 0) ++i;
            if (ok || i >= N) break;
        }
        const int hill = i;
        // The first three hills stand by the first objective; with none placed (222) they stand off
        // the map and lay nothing.
        if (hill <= 2) {
            if (hill == 0) {
                s = RandomBelow(4) + 6;
                dir = RandomOneTo(2);
                r = std::min(H * B, 50);
                p = H;
                if (RandomOneTo(3) == 1) p = std::min<int>(p + 1, H);
                y = y0 - 5;
                x = dir == 2 ? x0 + 3 : x0 - 3;
            } else {
                if (hill == 1 && y < gMaxY / 2) y += Below(gMaxY / 3) + gMaxY / 2;
                s = RandomBelow(3) + 5;
                dir = RandomOneTo(2);
                r = std::min(H * B, 45);
                if (hill == 1) {
                    p = H;
                    y = std::max(RandomBelow(12) + y0 - 25, 12);
                } else {
                    p = std::min<int>(r / B, H);
                    y = std::min(y0 + 25 - RandomBelow(12), 60);
                }
                // An x0 of 10 gives 5 to 24, one of 80 gives 66 to 85.
                x = x0 < 50 ? RandomBelow(20) + x0 - 5 : x0 + 5 - RandomBelow(20);
            }
        }
        int16_t ex, ey;
        HexStep(int16_t(dir), int16_t(s), int16_t(x), int16_t(y), ex, ey);
        int16_t cx = int16_t(x), cy = int16_t(y);
        // The end hex gets no mound of its own, so s steps heap s mounds. A start off the map
        // heaps none.
        while (!(cx == ex && cy == ey) && IsOnMap(cx, cy)) {
            for (int hx = cx - r; hx <= cx + r; ++hx)
                for (int hy = cy - r; hy <= cy + r; ++hy) {
                    if (!InInner(hx, hy)) continue;
                    const int dist = HexDistance(cx, cy, int16_t(hx), int16_t(hy));
                    if (dist > r) continue;
                    // The level falls by one every B hexes, and the random 0 or 1 frays the border
                    // between levels. With p 3 and B 4, distance 2 gives level 3, distance 3 gives
                    // 3 or 2, and distance 4 gives 2.
                    const int L = p - (dist + RandomBelow(2)) / B;
                    HexRecord& h = gBlock[HexIndex(hx, hy)];
                    // Hexes are only raised, so a mound never cuts into a higher one that it
                    // overlaps.
                    if (L < 1 || h.elevation >= 10 * L || (h.flags & (kHexStream | kHexWater))) continue;
                    SetHillHex(int16_t(L - 1), int16_t(hx), int16_t(hy), d);
                    h.elevation = int16_t(10 * L);
                    // The limit is a running total of 7, 14 and 21: the second hill may also fill
                    // places that the first left free.
                    if (hill <= 2 && L >= 2 && recorded < kVictoryHexes && recorded < 7 * (hill + 1)) {
                        gScenario.vhX[recorded] = uint8_t(hx);
                        gScenario.vhY[recorded] = uint8_t(hy);
                        gScenario.vhOwner[recorded] = owner;
                        ++recorded;
                    }
                }
            int16_t nx, ny;
            HexStep(int16_t(dir), 1, cx, cy, nx, ny);
            cx = nx;
            cy = ny;
        }
    }
}

void BuildHillTerraces(int16_t r) {
    int16_t rough;
    switch (gScenario.season) {
    case kSeasonSummer:
        rough = RandomBelow(99) < 50 ? 5 : 366;
        break;
    case kSeasonWinter:
        rough = 22;
        break;
    default:
        rough = IsRedDesertRegion(gScenario.location) ? 434 : (RandomBelow(99) < 50 ? 32 : 366);
        break;
    }
    struct Ring {
        int half, reach, lo, hi, elevation, level, chanceAdd;
    };
    // Each ring takes up the height the one before it leaves: 0 to 9 becomes 11, 10 or 11 becomes
    // 21, 20 or 21 becomes 30. The odd values keep fresh terraces from matching the search for 20
    // while the scan still runs. An r of 7 gives half widths of 7, 3 and 1.
    const Ring rings[3] = {
        {r, r + 1, 0, 9, 11, 1, 0}, {r - 4, r - 2, 10, 11, 21, 2, 2}, {r - 6, r - 4, 20, 21, 30, 3, 4}};
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            if (gBlock[HexIndex(x, y)].elevation != 20) continue;
            for (const Ring& g : rings) {
                // An r below 4 drops the second ring, one below 6 the third.
                if (g.half < 0) continue;
                for (int tx = x - g.half; tx <= x + g.half; ++tx)
                    for (int ty = y - g.half; ty <= y + g.half; ++ty) {
                        if (!InInner(tx, ty)) continue;
                        const int dist = HexDistance(int16_t(x), int16_t(y), int16_t(tx), int16_t(ty));
                        if (dist + RandomBelow(2) >= g.reach) continue;
                        const int i = HexIndex(tx, ty);
                        HexRecord& h = gBlock[i];
                        // Hexes below 0 fit no ring and keep their flags and tiles.
                        if (h.elevation < g.lo || h.elevation > g.hi) continue;
                        h.flags = 0;
                        gRiver[i] = gField[i] = gPaved[i] = gRoad[i] = kNoTile;
                        h.coverHeight = 0;
                        h.elevation = int16_t(g.elevation);
                        // In whole numbers: gHillCount 5 in the second ring with gRoughLevel 50
                        // gives 7 * 50 / 100 = 3, so 3 draws in 50 turn rough.
                        const int chance = (gHillCount + g.chanceAdd) * gRoughLevel / 100;
                        if (RandomBelow(50) < chance) {
                            SetHexBaseTerrain(int16_t(tx), int16_t(ty), int16_t(rough + g.level));
                            h.flags |= kHexRough;
                        } else {
                            SetHexBaseTerrain(int16_t(tx), int16_t(ty), int16_t(gBaseTerrainKind + g.level));
                        }
                    }
            }
        }
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y) {
            HexRecord& h = gBlock[HexIndex(x, y)];
            // Turns 11 into 10 and 21 into 20. Done during the scan, this would make new terraces
            // serve as centres too. Any other odd height above 0 also drops by one.
            if (h.elevation > 0) h.elevation = int16_t(h.elevation & ~1);
        }
}
