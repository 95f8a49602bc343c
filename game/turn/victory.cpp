/*
 * Chooses where the victory hexes stand, who holds them and what they are worth, and passes them
 * to a side whose unit reaches them. PlaceVictoryHexes resets the positions and owners, then takes
 * a meeting layout, a scattered one or three clusters, depending on the missions and a draw. The
 * layouts write to gScenario and finish with KeepVictoryHexesOnLand, since their random tries may
 * run out on bad ground. The order and number of draws fix the layout for a given seed, so even
 * draws with unused results matter.
 */
#include "game/turn/victory.h"

#include <algorithm>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/forces/mapobjects.h"
#include "game/forces/nationcodes.h"
#include "game/map/mapview.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"

namespace {

constexpr uint8_t kNobody = 2;
constexpr uint16_t kFlagShapeBase = 9500;
constexpr int16_t kSmallFlag = 3;
constexpr uint8_t kSameNationFlag = 100;

// Fractions of the map's width or height are exact products of the decimal constant, truncated
// where they are used as a bound or a place.
long double Part(double factor, int32_t size) {
    return FactorProduct(size, factor);
}
int32_t Trunc(long double value) {
    return int32_t(value);
}
// The bound is cut to a whole number before the draw: 0.14 of a width of 40 is 5.6, so the draw
// gives 0 to 4.
int16_t Below(long double bound) {
    return RandomBelow(int16_t(Trunc(bound)));
}

bool IsWater(int32_t x, int32_t y) {
    return IsInHexTables(x, y) && (gBlock[HexIndex(x, y)].flags & kHexWater) != 0;
}
// Dry ground for the last check: no water flag and no shallow water, ford, bank or swamp below the
// ground level.
bool IsDryLand(int32_t x, int32_t y) {
    if (!IsInHexTables(x, y)) return false;
    const HexRecord& h = gBlock[HexIndex(x, y)];
    return h.elevation >= 0 && !(h.flags & kHexWater);
}
bool IsWaterOrImpassable(int32_t x, int32_t y) {
    // A hex outside the tables gives false, which ends a search just as good ground does, so
    // callers clamp positions or rely on the later land pass.
    return IsInHexTables(x, y) && (gBlock[HexIndex(x, y)].flags & (kHexWater | kHexImpassable)) != 0;
}

// Coordinates are kept in bytes, so a value outside 0 to 255 would wrap.
void Store(int i, int32_t x, int32_t y) {
    gScenario.vhX[i] = uint8_t(x);
    gScenario.vhY[i] = uint8_t(y);
}

void ClearPreRegisteredPoints() {
    for (auto& side : gPri)
        for (auto& point : side) {
            point[0] = 0; // used
            point[1] = 0; // mark
            // The two 16-bit values sit inside a byte array, and memcpy writes them without an
            // aligned or retyped pointer.
            const uint16_t none = kUnusedEntry;
            std::memcpy(&point[2], &none, 2);
            std::memcpy(&point[4], &none, 2);
        }
}

// Only side 1's mission is looked at: below kMissionDelay it is the attacker, otherwise side 0 is.
// Callers take 1 minus the result as the defender.
int Attacker() {
    return gScenario.mission[1] < kMissionDelay ? 1 : 0;
}

// Owners and values: the defender holds every objective, worth more when it defends.
void SetDefenderValues(int d, int16_t bonus) {
    for (int i = 0; i < kVictoryHexes; ++i) {
        gScenario.vhOwner[i] = uint8_t(d);
        uint8_t& v = gScenario.vhValue[i];
        // Values already at or above the threshold stay and use no draw. With a bonus of 20, a
        // defended hex worth 120 becomes 170, or 220 one time in four.
        if (gScenario.mission[d] == kMissionDefend) {
            if (v < 150) {
                v = uint8_t(150 + bonus);
                if (RandomOneTo(4) == 1) v = uint8_t(200 + bonus);
            }
        } else if (v < 100) {
            v = uint8_t(100 + bonus);
            if (RandomOneTo(5) == 1) v = uint8_t(150 + bonus);
        }
    }
}

// The six hexes round centre i become victory hexes i + 1 .. i + 6; one on water or impassable
// ground walks a column at a time (step -1 or +1) to dry ground and never leaves the inner columns
// 1 .. W - 2. With stepBound the walk takes at most 97 - (its column) steps, reckoned from column
// W - 3 on a map wider than 100 columns, so that a wide map's objectives beyond column 97 walk too.
void PlaceNeighbours(int centre, int step, bool stepBound) {
    const int32_t w = gMaxX;
    for (int16_t d = 0; d < 6; ++d) {
        int16_t x, y;
        HexStep(d, 1, gScenario.vhX[centre], gScenario.vhY[centre], x, y);
        int32_t cx = x;
        const int32_t limitSteps = stepBound ? std::max<int32_t>(97, w - 3) - x : w;
        for (int32_t n = 0; n < limitSteps && IsWaterOrImpassable(cx, y); ++n) {
            const int32_t next = cx + step;
            // A walk stopped at the edge keeps its last column even if that is still bad ground.
            // KeepVictoryHexesOnLand moves it later if it is water.
            if (next < 1 || next > w - 2) break;
            cx = next;
        }
        Store(centre + 1 + d, cx, y);
    }
}

// Moves every victory hex in use that lies off the inner map or on water (below the ground level or
// flagged water) to the nearest inner hex of dry ground; with no dry hex on the map it is given up.
void KeepVictoryHexesOnLand() {
    const int32_t w = gMaxX, h = gMaxY;
    for (int i = 0; i < kVictoryHexes; ++i) {
        int32_t x = gScenario.vhX[i], y = gScenario.vhY[i];
        if (x == kUnusedEntry) continue;
        const bool inner = x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2;
        if (inner && IsDryLand(x, y)) continue;
        // Distance is measured from the nearest inner hex, so a point off the map still has a
        // valid start. The clamps need a map at least 3 hexes wide and high.
        const int16_t fromX = int16_t(std::clamp<int32_t>(x, 1, w - 2));
        const int16_t fromY = int16_t(std::clamp<int32_t>(y, 1, h - 2));
        int32_t bestX = -1, bestY = -1, best = 0;
        for (int16_t cx = 1; cx <= w - 2; ++cx)
            for (int16_t cy = 1; cy <= h - 2; ++cy) {
                if (!IsDryLand(cx, cy)) continue;
                const int32_t r = HexDistance(fromX, fromY, cx, cy);
                // Only a strictly shorter distance replaces the best, so ties go to the lowest
                // column, then the lowest row.
                if (bestX < 0 || r < best) bestX = cx, bestY = cy, best = r;
            }
        if (bestX < 0) {
            Store(i, kUnusedEntry, kUnusedEntry);
            gScenario.vhOwner[i] = kNobody;
        } else {
            Store(i, bestX, bestY);
        }
    }
}

// Both meeting layouts end here.
void ClampMeetingHexes() {
    const int32_t w = gMaxX, h = gMaxY;
    for (int i = 0; i < kVictoryHexes; ++i) {
        int32_t x = gScenario.vhX[i], y = gScenario.vhY[i];
        if (x == 0) x = 1;
        if (y == 0) y = 1;
        if (x > w - 2) x = w - 2;
        if (y > h - 2) y = h - 2;
        Store(i, x, y);
    }
}

// Places three centres near the middle column, at about half, a quarter and three quarters of the
// height, each ringed by its six neighbours. Owners and values are left as the caller set them.
void GroupedMeeting() {
    const int32_t w = gMaxX, h = gMaxY;
    // The result is dropped, but the draw moves the generator on; without it the positions below
    // would change for the same seed.
    if (gCompSide != 2) RandomBelow(999);
    // The count runs on through all three groups. If the first uses up the 999, each later centre
    // gets a single try, and the last try stays stored even on bad ground.
    int32_t tries = 0;
    // One try: clamp, store, and whether it stands on dry, passable ground.
    auto tryAt = [&](int i, int32_t x, int32_t y) {
        x = std::clamp<int32_t>(x, 1, w - 2);
        y = std::clamp<int32_t>(std::clamp<int32_t>(y, 5, h - 5), 1, h - 2);
        Store(i, x, y);
        ++tries;
        return !IsWaterOrImpassable(x, y);
    };
    const int32_t half = Trunc(Part(0.5, w));
    for (;;) {
        // Separate variables fix the order of the draws, which a single expression would leave to
        // the compiler. On a width of 45, half is 22 and the bound 4, giving columns 19 to 25.
        const int16_t a = Below(Part(0.1, w)), b = Below(Part(0.1, w));
        const int16_t ra = RandomBelow(6), rb = RandomBelow(6);
        if (tryAt(0, half + a - b, h / 2 + ra - rb) || tries >= 999) break;
    }
    PlaceNeighbours(0, -1, false);
    for (;;) {
        const int16_t a = Below(Part(0.15, w)), b = Below(Part(0.15, w));
        const int16_t ra = RandomBelow(10), rb = RandomBelow(10);
        if (tryAt(7, half + a - b, Trunc(Part(0.25, h)) + ra - rb) || tries >= 999) break;
    }
    const int32_t c7 = gScenario.vhX[7];
    PlaceNeighbours(7, -1, true);
    for (;;) {
        int32_t x;
        if (RandomBelow(2) == 1)
            x = Trunc(Part(0.5, w) - RandomBelow(5));
        else
            x = Trunc(Part(0.5, w) + RandomBelow(5));
        // When the second centre lies more than 5 columns from the middle, 48 draws in 99 pull
        // this one back to the middle column. The two draws with bound 1 only advance the
        // generator.
        if ((c7 < Part(0.5, w) - 5 || c7 > Part(0.5, w) + 5) && RandomBelow(99) > 50) {
            RandomBelow(1);
            RandomBelow(1);
            x = half;
        }
        const int16_t a = Below(Part(0.1, w)), b = Below(Part(0.1, w));
        const int16_t ra = RandomBelow(12), rb = RandomBelow(12);
        if (tryAt(14, x + a - b, Trunc(Part(0.75, h)) + ra - rb) || tries >= 999) break;
    }
    PlaceNeighbours(14, -1, true);
}

// Gives each index its own zone: 0 in the middle, 1 to 3 on the left, 4 to 6 on the right, 7 to 14
// right of centre and the rest left of it. Each hex has up to 999 tries.
void ScatteredMeeting(int16_t bonus) {
    const int32_t w = gMaxX, h = gMaxY;
    const int32_t lo = Trunc(Part(0.15, h)), hi = Trunc(Part(0.85, h));
    // The map side of side 0 also names the side that holds the left: if it is 1, side 0 is on the
    // right and side 1 on the left.
    const uint8_t left = gScenario.mapSide[0], right = gScenario.mapSide[1];
    for (int i = 0; i < kVictoryHexes; ++i) {
        for (int tries = 0; tries < 999; ++tries) {
            int32_t x, y = 0;
            uint8_t value, owner;
            auto spread = [&](double centre, double width) {
                const int16_t a = Below(Part(width, w)), b = Below(Part(width, w));
                return Trunc(Part(centre, w) + a - b);
            };
            auto flankValue = [&]() { return uint8_t(RandomOneTo(6) == 1 ? 100 + bonus : 75 + bonus); };
            if (i == 0) {
                const int16_t a = RandomBelow(2), b = RandomBelow(2);
                x = Trunc(Part(0.5, w) + a - b);
                const int16_t ra = RandomBelow(6), rb = RandomBelow(6);
                y = Trunc(Part(0.5, h) + ra - rb);
                value = uint8_t(200 + bonus);
                owner = kNobody;
            } else if (i <= 2) {
                x = spread(0.2, 0.11), value = uint8_t(175 + bonus), owner = left;
            } else if (i == 3) {
                // With the largest height bonus, 45, this comes to 255, the most the byte can
                // hold.
                x = spread(0.06, 0.05), value = uint8_t(210 + bonus), owner = left;
            } else if (i <= 5) {
                x = spread(0.8, 0.11), value = uint8_t(175 + bonus), owner = right;
            } else if (i == 6) {
                x = spread(0.94, 0.05), value = uint8_t(210 + bonus), owner = right;
            } else if (i <= 14) {
                x = Trunc(Part(0.55, w) + Below(Part(0.2, w)));
                value = flankValue();
                // The owner depends on the column drawn, so it is stored again on every try. On a
                // width of 40, columns from 27 belong to the right side and those before to
                // nobody.
                owner = x > Part(0.6666, w) ? right : kNobody;
            } else {
                x = Trunc(Part(0.45, w) - Below(Part(0.2, w)));
                value = flankValue();
                owner = x < Part(0.3333, w) ? left : kNobody;
            }
            if (i != 0) y = Below(Part(0.7, h)) + lo + 1;
            y = std::clamp<int32_t>(y, lo, hi);
            x = std::clamp<int32_t>(x, 2, w - 2);
            y = std::clamp<int32_t>(y, 2, h - 2);
            Store(i, x, y);
            gScenario.vhValue[i] = value;
            gScenario.vhOwner[i] = owner;
            if (!IsWaterOrImpassable(x, y)) break;
        }
    }
}

} // namespace

// Only multiples of 10 from 20 to 200 earn a bonus: height 100 reads entry 8, which is 20, while
// 105 gives 0.
int16_t VictoryHeightBonus(int32_t height) {
    static constexpr int16_t kBonus[19] = {0,  3,  5,  8,  10, 13, 15, 18, 20, 23,
                                           25, 28, 30, 33, 35, 38, 40, 43, 45};
    if (height < 20 || height > 200 || height % 10 != 0) return 0;
    return kBonus[(height - 20) / 10];
}

void PlaceVictoryHexes() {
    for (int i = 0; i < kVictoryHexes; ++i) {
        Store(i, kUnusedEntry, kUnusedEntry);
        gScenario.vhOwner[i] = kNobody;
    }
    ClearPreRegisteredPoints();
    if (gScenario.mission[0] == kMissionAdvance && gScenario.mission[1] == kMissionAdvance) {
        PlaceMeetingVictoryHexes();
        return;
    }
    // The comparison is strict, so a setting of 30 scatters on 29 draws in 100. The meeting
    // layout's own test scatters on 30.
    if (RandomOneTo(100) < gShotgunPercent) {
        ScatterVictoryHexes();
        return;
    }
    const int32_t w = gMaxX, h = gMaxY;
    const int a = Attacker(), d = 1 - a;
    const bool deeper = gCompSide != uint16_t(a); // a human attacker meets objectives set further back
    int32_t c;
    // The objectives go on the half away from the attacker. On a width of 105 with deeper set, c
    // is 19 to 23 against an attacker on the right and 79 to 83 against one on the left.
    if (gScenario.mapSide[a] == 1) {
        c = Trunc(Part(0.33, w));
        if (deeper) {
            const int16_t r = Below(Part(0.05, w));
            c = Trunc(c - (r + Part(0.1, w)));
        }
    } else {
        c = Trunc(Part(0.66, w));
        if (deeper) {
            const int16_t r = Below(Part(0.05, w));
            c = Trunc(c + r + Part(0.1, w));
        }
    }
    SetDefenderValues(d, VictoryHeightBonus(h));

    // Neighbours on bad ground walk away from the attacker's edge, further into the defender's
    // half.
    const int step = gScenario.mapSide[a] == 1 ? -1 : 1;
    for (int centre = 0; centre < kVictoryHexes; centre += 7) {
        for (int tries = 0; tries < 999; ++tries) {
            int32_t x, y;
            if (centre == 0) {
                const int16_t a1 = Below(Part(0.14, w)), b1 = Below(Part(0.14, w));
                x = c + a1 - b1;
                const int16_t ra = RandomBelow(20), rb = RandomBelow(20);
                y = h / 2 + ra - rb;
            } else {
                const int16_t a1 = Below(Part(0.12, w)), b1 = Below(Part(0.12, w));
                x = c + a1 - b1;
                const int16_t ra = Below(Part(centre == 7 ? 0.25 : 0.2, h));
                const int16_t rb = Below(Part(centre == 7 ? 0.25 : 0.2, h));
                // Two draws are added and then held towards the middle third. On a height of 100
                // the second centre falls in rows 33 to 50 and the third in rows 60 to 66.
                if (centre == 7) {
                    y = ra + rb + 2;
                    if (y < Part(0.333, h)) y = Trunc(Part(0.333, h));
                } else {
                    y = h - (ra + rb + 2);
                    if (y > Part(0.666, h)) y = Trunc(Part(0.666, h));
                }
            }
            // A margin of 4 keeps the six neighbours of the centre on the inner map too.
            x = std::clamp<int32_t>(x, 4, w - 4);
            y = std::clamp<int32_t>(y, 4, h - 4);
            Store(centre, x, y);
            if (!IsWater(x, y)) break;
        }
        PlaceNeighbours(centre, step, false);
    }
    KeepVictoryHexesOnLand();
}

// Spreads the objectives singly over the defender's part of the map, nearer its edge when its
// mission is to defend. Values are set before any position is drawn.
void ScatterVictoryHexes() {
    ClearPreRegisteredPoints();
    const int32_t w = gMaxX, h = gMaxY;
    const int32_t mid = Trunc(Part(0.5, w));
    const int a = Attacker(), d = 1 - a;
    const bool defends = gScenario.mission[d] == kMissionDefend;
    const bool fromRight = gScenario.mapSide[a] == 1;
    const int32_t c =
        fromRight ? Trunc(Part(defends ? 0.28 : 0.33, w)) : Trunc(Part(defends ? 0.72 : 0.66, w));
    SetDefenderValues(d, VictoryHeightBonus(h));
    for (int i = 0; i < kVictoryHexes; ++i) {
        for (int tries = 0; tries < 334; ++tries) {
            const int16_t ra = Below(Part(0.15, w)), rb = Below(Part(0.15, w));
            int32_t x = std::clamp<int32_t>(c - ra + rb, 2, w - 2);
            // No hex stays on the middle column: it moves 1 or 2 columns away from the attacker.
            if (x == mid) {
                const int32_t shift = 1 + RandomBelow(2);
                x += fromRight ? -shift : shift;
            }
            int32_t y = Below(Part(0.75, h)) + h / 8;
            // This matters on low maps. On a height of 20 the draw gives rows 2 to 16; rows below
            // 5 become 5 or 6, and row 16 becomes 15 or 14.
            if (y < 5)
                y = 5 + RandomBelow(2);
            else if (y > h - 5)
                y = h - 5 - RandomBelow(2);
            Store(i, x, y);
            if (!IsWaterOrImpassable(x, y)) break;
        }
    }
    KeepVictoryHexesOnLand();
}

void PlaceMeetingVictoryHexes() {
    ClearPreRegisteredPoints();
    const int16_t bonus = VictoryHeightBonus(gMaxY);
    // The grouped layout keeps this flat value, while the scattered one overwrites it hex by hex.
    for (int i = 0; i < kVictoryHexes; ++i)
        gScenario.vhValue[i] = uint8_t(45 + bonus);
    if (RandomOneTo(100) > gShotgunPercent)
        GroupedMeeting();
    else
        ScatteredMeeting(bonus);
    ClampMeetingHexes();
    KeepVictoryHexesOnLand();
}

// Gives the unit's side the objective it stands on. The loop does not stop at a match, so
// objectives sharing a hex all change hands; those the side already holds keep their flag
// untouched.
void CaptureVictoryHex(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    const uint8_t side = gUnit[unit].side;
    for (int16_t i = 0; i < kVictoryHexes; ++i) {
        if (gScenario.vhX[i] != x || gScenario.vhY[i] != y || gScenario.vhOwner[i] == side) continue;
        gScenario.vhOwner[i] = side;
        PlaceVictoryFlag(i);
    }
}

void PlaceVictoryFlag(int16_t i) {
    if (i < 0 || i >= kVictoryHexes) return;
    const uint8_t owner = gScenario.vhOwner[i];
    // Owner 2 reads the byte after the two sides' nations.
    uint8_t nation = owner < 2 ? gScenario.nation[owner] : gScenario.reserved0b[0];
    // When both sides are of one nation, side 1 gets a separate flag code so that the two owners'
    // flags differ.
    if (gScenario.nation[0] == gScenario.nation[1] && owner == 1) nation = kSameNationFlag;
    const int16_t x = gScenario.vhX[i], y = gScenario.vhY[i];
    MapObjectRecord& o = gLoc[kObjFlagFirst + i];
    o.shape0 = uint16_t(kFlagShapeBase + NationFlagFrame(nation, kSmallFlag));
    o.shape1 = kNoShape;
    o.owner = kNobody;
    o.direction0 = 5;
    o.direction1 = 0;
    o.hidden = 0;
    // The cursor is moved to the objective and not put back, so a caller that needs the old cursor
    // must save it.
    gCursorX = x;
    gCursorY = y;
    PlaceObject(int16_t(kObjFlagFirst + i), x, y);
    KeepCursorInView();
}
