/*
 * Spreads terrain by random walks: a walk starts away from the edges, draws a base heading and
 * steps along it with small turns until it leaves the walk area or uses up its length. Two shared
 * loops differ in whether a hex is changed before or after the step, while mud and low ridges have
 * loops of their own. Random draws are interleaved with the terrain setters, so changing the order
 * of calls changes the map that a given random sequence produces.
 */
#include "game/map/walks.h"

#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/map/mapgen.h"
#include "game/map/setters.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

bool InWalkArea(int x, int y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}

// Starts a walk: a hex at least four in from every edge and a base heading.
void StartWalk(int16_t& x, int16_t& y, int16_t& base) {
    // On a map 40 wide the draw is 0 to 31, giving columns 4 to 35. Both map sizes must be above 8
    // for the range to hold anything.
    x = int16_t(4 + RandomBelow(int16_t(gMaxX - 8)));
    y = int16_t(4 + RandomBelow(int16_t(gMaxY - 8)));
    base = RandomBelow(6);
}

void Step(int16_t& x, int16_t& y, int16_t direction) {
    int16_t nx, ny;
    HexStep(direction, 1, x, y, nx, ny);
    x = nx;
    y = ny;
}

int16_t Turn(int16_t base) {
    // The turn is one left, none or one right of the base heading, not of the last step, so a walk
    // can't curl round on itself. Base 0 with a draw of 0 gives -1, hence the wrap.
    return WrapDirection(int16_t(base + RandomBelow(3) - 1));
}

// The walks that treat the hex before moving.
template <typename Treat> void WalkTreatFirst(int walks, int length, Treat treat) {
    for (int w = 0; w < walks; ++w) {
        int16_t x, y, b;
        StartWalk(x, y, b);
        for (int steps = 0; InWalkArea(x, y) && steps < length;) {
            treat(x, y);
            ++steps;
            Step(x, y, Turn(b));
        }
    }
}

// The walks that move first and treat the hex they arrive at (it may lie on the outer ring).
template <typename Treat> void WalkMoveFirst(int walks, int length, Treat treat) {
    for (int w = 0; w < walks; ++w) {
        int16_t x, y, b;
        StartWalk(x, y, b);
        // The area test applies to the hex being left, so the last step may land on the outer ring
        // and is still treated if it is on the map.
        for (int steps = 0; InWalkArea(x, y) && steps < length;) {
            ++steps;
            Step(x, y, Turn(b));
            if (IsOnMap(x, y)) treat(x, y);
        }
    }
}

} // namespace

int16_t WalkRoughKind() {
    switch (gScenario.season) {
    case kSeasonSummer:
        return RandomBelow(99) < 50 ? 5 : 366;
    case kSeasonWinter:
        return 22;
    default:
        if (IsRedDesertRegion(gScenario.location)) return 434;
        return RandomBelow(99) < 85 ? 32 : 366;
    }
}

void ScatterRough(int16_t n) {
    const int16_t kind = WalkRoughKind();
    // Town level 0 doubles both the walks and their length: n = 5 gives 10 walks of up to 40 steps
    // instead of 5 of up to 20.
    const int walks = gTownLevel == 0 ? 2 * n : n;
    WalkTreatFirst(walks, 4 * walks, [kind](int16_t x, int16_t y) {
        // The roll comes before the elevation test, so a sunken hex uses up a draw too although it
        // is left unchanged.
        if (RandomBelow(100) >= gRoughLevel) return;
        HexRecord& h = gBlock[HexIndex(x, y)];
        if (h.elevation < 6) {
            if (h.elevation < 0) return;
            h.elevation = 2;
            h.coverHeight = 2;
            h.sightCost = 20;
            h.flags |= kHexRough;
            SetHexBaseTerrain(x, y, kind);
        } else {
            SetRoughHex(x, y, kind);
            h.coverHeight = 2;
            h.sightCost = 20;
            h.flags |= kHexRough;
        }
    });
}

void WalkHighGrass(int16_t g) {
    WalkTreatFirst(20, g, [](int16_t x, int16_t y) { SetTallGrassHex(x, y); });
}

void WalkGrassOrEarth(int16_t g) {
    WalkTreatFirst(20, g, [](int16_t x, int16_t y) { SetGroundPatchHex(x, y); });
}

void WalkLakes(int16_t level) {
    // The level is the walk length. At 0 nothing is changed, yet the 20 starts are still drawn
    // from the random sequence.
    WalkMoveFirst(20, level, [](int16_t x, int16_t y) { SetWaterHex(x, y); });
}

void WalkMarshes(int16_t level) {
    WalkMoveFirst(20, level, [](int16_t x, int16_t y) { SetSwampHex(x, y); });
}

void WalkMud(int16_t level) {
    if (level == 0) return;
    // Level 10 on a map 140 high gives 5 + 2 = 7 steps.
    int length = level / 2;
    if (gMaxY > 100) length += (gMaxY - 100) / 20;
    auto clampMark = [](int16_t& x, int16_t& y) {
        if (x < 1) x = 1;
        if (x > gMaxX - 1) x = int16_t(gMaxX - 1);
        if (y < 1) y = 1;
        if (y > gMaxY - 1) y = int16_t(gMaxY - 1);
    };
    for (int w = 0; w < 20; ++w) {
        int16_t x, y, b;
        StartWalk(x, y, b);
        for (int steps = 0; InWalkArea(x, y) && steps < length;) {
            SetMudHex(x, y);
            ++steps;
            Step(x, y, Turn(b));
            if (!IsOnMap(x, y)) break;
            SetMudHex(x, y);
            int16_t d = RandomBelow(6);
            Step(x, y, d);
            // A blot of six marks round the hex; a hex that stepped off the map still has its blot,
            // every mark brought onto the map first. The walk ends with it.
            int16_t mx = x, my = y;
            // The hex itself is marked first and the neighbour found in the last round is not
            // marked. Starting from d = 0, the marks are the hex, then neighbours 1, 3, 0, 4 and
            // 0.
            for (int k = 0; k < 6; ++k) {
                clampMark(mx, my);
                SetMudHex(mx, my);
                d = int16_t(d + k + 1);
                if (d > 5) d = 0;
                HexStep(d, 1, x, y, mx, my);
            }
        }
    }
}

void WalkLowRidges(int16_t n) {
    int walks = n;
    if (gMaxY >= 140 && n > 2) ++walks;
    const int length = 5 * n;
    for (int w = 0; w < walks; ++w) {
        int16_t x, y, b;
        StartWalk(x, y, b);
        int16_t heading = b;
        for (int steps = 0; InWalkArea(x, y) && steps < length;) {
            HexRecord& h = gBlock[HexIndex(x, y)];
            const int16_t id = gTerId[HexIndex(x, y)];
            // Raised hexes and these three kinds are passed over but still count as steps.
            if (h.elevation == 0 && id != 10 && id != 30 && id != 333) {
                h.elevation = 10;
                h.coverHeight = 0;
                h.sightCost = 0;
                SetHexBaseTerrain(x, y, int16_t(gBaseTerrainKind + 1));
            }
            ++steps;
            // About one step in three draws a new heading near the base and the others keep the
            // current one, so ridges run straighter than the other walks.
            if (RandomBelow(99) < 33) heading = Turn(b);
            Step(x, y, heading);
        }
    }
}
