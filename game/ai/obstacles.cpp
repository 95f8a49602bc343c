/*
 * Spends a side's build points on field works and finds the closest work on a unit's way.
 * LayDefensiveMinefields drives the laying: optional wire, two belts, bridges and roads, victory
 * hexes, then a wandering line that spends what remains. Its steps share a Minelayer for geometry
 * and counters. The budget lives in gMineBuy2; the belts set aside a share of it and return what
 * they and the road passes leave. Each piece becomes an object of a fixed index range plus a mark
 * in a per-hex layer, and direction1 holds the strength of mines and teeth.
 */
#include "game/ai/obstacles.h"

#include "game/ai/autodeploy_rules.h"
#include "game/ai/objectives.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapgen.h"
#include "game/shell/hexgeom.h"
#include "game/turn/pathfind.h"

using namespace deployrules;

namespace {

// Draws 0..n-1, so r(99) > 50 holds for 48 of the 99 values.
int16_t r(int n) {
    return RandomBelow(int16_t(n));
}
int16_t d(int n) {
    return RandomOneTo(int16_t(n));
}

int16_t Side() {
    return gCurrentPlayer == 1 ? 1 : 0;
}

bool IsWater(int x, int y) {
    return (HexFlags(x, y) & kHexWater) != 0;
}

// Off the map reads as occupied, so callers refuse such a hex without a check of their own.
uint8_t Occupancy(int x, int y) {
    return IsOnMap(x, y) ? gHexOccupancy[HexIndex(x, y)] : 1;
}

bool IsMinefieldShape(uint16_t shape) {
    return shape >= kShapeMinefield && shape <= kShapeMinefield + 3;
}

// Strictly between two fractions of the width, compared on the exact products.
bool InsideWidthFractions(int x, double low, double high) {
    return FactorProduct(gMaxX, low) < x && x < FactorProduct(gMaxX, high);
}

// S is the side's own edge and dir the column step toward it: -1 for S 0, 1 for S 1.
struct Minelayer {
    int16_t P, S, dir;
    int W, H;
    bool beach;
    int laid = 0;   // mines and teeth of both belts
    int works = 0;  // objects of the teeth belts and of the bridge and road passes
};

// One run of a belt; returns when the run has laid L objects or reaches the side columns.
void RunBelt(Minelayer& m, int x, int y, int rowStep, int L, bool secondBelt) {
    const int lo = secondBelt ? 1 : 2, hi = secondBelt ? m.W - 1 : m.W - 2;
    const int16_t across = int16_t(m.S == 0 ? 3 : 0);
    while (L > 0 && x > 1 && x < m.W - 2) {
        bool usable = true;
        // On water the belt steps in one hex direction until it finds dry ground, and keeps that
        // column for the rows that follow. Leaving lo..hi gives up this row only, at no cost to L.
        if (IsWater(x, y)) {
            int16_t nx = int16_t(x), ny = int16_t(y);
            while (IsWater(nx, ny) && nx >= lo && nx <= hi)
                HexStep(across, 1, nx, ny, nx, ny);
            if (nx < lo || nx > hi || !IsOnMap(nx, ny)) usable = false;
            else x = nx, y = ny;
        }
        if (usable && (Occupancy(x, y) > 0 || gWire[HexIndex(x, y)] != 0)) usable = false;
        if (usable) {
            if (m.beach) {
                if (AddDragonsTeethToHex(int16_t(x), int16_t(y), m.P)) ++m.works;
            } else {
                AddMineToHex(int16_t(x), int16_t(y), m.P);
            }
            // L drops even when no free object was found, so an exhausted range cannot keep the
            // run going.
            --L;
            ++m.laid;
        }
        y += rowStep;
        if (rowStep > 0 && y > m.H - 1) {
            y = 1;
            x += m.dir;
        } else if (rowStep < 0 && y < 1) {
            y = m.H - 2;
            x = Clamp(x + m.dir, 2, m.W - 2);
        }
    }
}

// Each run is clipped to what the runs before it left of s. With s 20 and the lowest draws the
// first takes 12; the next wants 11, but only 8 remain, so it gets 8 - 1 = 7.
int BeltLength(int base, int s, int laid, bool secondRun, bool dbl, int dblExtra) {
    int L = base - r(3);
    if (secondRun && s == 60) L += 10 - r(3);
    if (dbl) L = s / 2 - r(4) + dblExtra;
    if (L > s - laid) L = s - laid - 1;
    return L;
}

// For W 100 and S 0 a single belt starts at 47 - (0..7) - 1, columns 39 to 46. A double belt
// stands 2 percent of the width farther back.
int BeltColumn(const Minelayer& m, bool dbl) {
    const int spread = r(Frac(0.08, m.W));
    if (m.S == 0) return Frac(dbl ? 0.46 : 0.48, m.W) - spread - 1;
    return Frac(dbl ? 0.54 : 0.52, m.W) + spread + 1;
}

int SecondRunColumn(const Minelayer& m) {
    const int spread = r(Frac(0.05, m.W));
    if (m.S == 0) {
        const int x = Frac(0.4, m.W) - spread;
        return x < 2 ? 2 : x;
    }
    const int x = Frac(0.6, m.W) + spread;
    return x > m.W - 2 ? m.W - 2 : x;
}

// Scans from near the centre toward the home edge and stops a fifth of the width short of it, or
// when R is spent. Teeth cost a point of their own and need R > 1, so that one is left for the
// mine.
void BridgePass(Minelayer& m, int& R) {
    int x = Clamp(m.S == 0 ? Frac(0.51, m.W) - r(Frac(0.03, m.W)) : Frac(0.49, m.W) + r(Frac(0.03, m.W)), 2, m.W - 2);
    int y = 1;
    while (R > 0 && InsideWidthFractions(x, 0.2, 0.8)) {
        const int i = HexIndex(x, y);
        if (gHexOccupancy[i] == 0 && (gBlock[i].flags & (kHexWoodBridge | kHexStoneBridge)) != 0 && gWire[i] == 0) {
            if (r(2) == 1 && R > 1 && AddDragonsTeethToHex(int16_t(x), int16_t(y), m.P)) {
                --R;
                ++m.works;
            }
            if (AddMineToHex(int16_t(x), int16_t(y), m.P)) ++m.works;
            --R;
        }
        if (++y > m.H - 2) {
            y = 1;
            x += m.dir;
        }
    }
}

void RoadPass(Minelayer& m, int& R) {
    int x = Clamp(m.S == 0 ? Frac(0.49, m.W) - r(Frac(0.03, m.W)) - 1 : Frac(0.51, m.W) + r(Frac(0.03, m.W)) + 1, 2,
                  m.W - 2);
    int y = 1;
    if (r(2) == 1 || x % 2 == 0) {
        // Separate statements fix the order of the draws, which C++ leaves open within one
        // expression. For H 100 the scan starts in rows 41 to 61.
        const int a = r(12);
        const int b = r(10);
        y = Clamp(m.H / 2 + a - b, 1, m.H - 2);
    }
    while (R > 0 && InsideWidthFractions(x, 0.2, 0.8)) {
        const int i = HexIndex(x, y);
        if (gHexOccupancy[i] == 0 && gWire[i] == 0) {
            const uint32_t fl = gBlock[i].flags;
            const bool road = (fl & (kHexRoad | kHexPavedRoad)) != 0;
            const bool paved = (fl & kHexPavedGround) != 0;
            const bool building = (fl & (kHexBuilding | kHexWoodenBuilding)) != 0;
            bool lay;
            // A road is mined outright, and paved ground without road or building half the time. A
            // paved road among buildings falls through to the last case and is mined only on a
            // bridge.
            if (road && !(paved && building)) lay = true;
            else if (paved && !road) lay = r(2) == 1 && !building;
            else lay = (fl & (kHexWoodBridge | kHexStoneBridge)) != 0;
            if (lay) {
                if (AddMineToHex(int16_t(x), int16_t(y), m.P)) ++m.works;
                --R;
            }
        }
        y += 1;
        if (r(4) == 1) ++y;
        if (y > m.H - 2) {
            y = 1;
            int step = 1;
            if (r(4) == 1) ++step;
            x = Clamp(x + step * m.dir, 1, m.W - 2);
        }
    }
}

// The budget is tested only before a round, and a round lays up to kVictoryHexes mines at 2 points
// each, so B can fall below zero here. k counts the rounds done; each one makes a shifted mine
// likelier (r(99) > 50, then 45, then 40) and the shift longer.
void VictoryHexMines(Minelayer& m, int16_t& B) {
    int k = 0;
    bool attempt = true;
    while (attempt) {
        if (B > 30 && r(99) > 25) {
            const int roll = r(99);
            const int mode = (roll < 33 || m.H < 50) ? 0 : (roll >= 34 && roll < 66) ? 1 : 2;
            for (int i = 0; i < kVictoryHexes; ++i) {
                int v = i;
                if (mode == 1) v = r(kVictoryHexes);
                else if (mode == 2 && r(99) > 50) v = r(kVictoryHexes);
                int x = gScenario.vhX[v], y = gScenario.vhY[v];
                if (r(99) > 50 - 5 * k) {
                    const int16_t dirn = r(6);
                    const int16_t count = int16_t(r(k + 3) + 1);
                    int16_t nx, ny;
                    HexStep(dirn, count, int16_t(x), int16_t(y), nx, ny);
                    // A shifted hex that is off the map, occupied or wet is dropped, and the mine
                    // goes to the objective itself.
                    if (IsOnMap(nx, ny) && Occupancy(nx, ny) == 0 && !IsWater(nx, ny)) x = nx, y = ny;
                }
                x = Clamp(x, 1, m.W - 2);
                y = Clamp(y, 1, m.H - 2);
                AddMineToHex(int16_t(x), int16_t(y), m.P);
                B = int16_t(B - 2);
            }
            ++k;
        }
        attempt = B >= 50 && k < 3 && r(99) > 75;
    }
}

void MineLine(Minelayer& m, int16_t& B) {
    const int v = r(kVictoryHexes);
    const int c = m.W / 2;
    // Halving the distance to the centre three times leaves an eighth of it: with c 50 and an
    // objective in column 90 the values are 70, 60 and 55.
    int sx = m.beach ? (m.S == 0 ? c - 2 : c + 2) : (((gScenario.vhX[v] + c) / 2 + c) / 2 + c) / 2;
    sx = Clamp(sx, 2, m.W - 2);
    const int sy = Clamp(gScenario.vhY[v], 1, m.H - 2);
    int a = sy < m.H / 2 ? 0 : 3;
    int x = sx, y = sy, run = 0, runLimit = 3 + r(3);
    // Occupied and water hexes cost nothing, so the walk is bounded by steps as well.
    for (int steps = 0; B > 0 && steps < 200000; ++steps) {
        int16_t nx, ny;
        HexStep(int16_t(r(2) + a + 1), 1, int16_t(x), int16_t(y), nx, ny);
        // An edge or the centre column sends the walk back to its start with the other pair of
        // directions (1 and 2, or 4 and 5). Each restart costs a point.
        if (nx < 3 || nx > m.W - 3 || nx == c || ny < 1 || ny > m.H - 2) {
            x = sx;
            y = sy;
            a = 3 - a;
            B = int16_t(B - 1);
            continue;
        }
        x = nx;
        y = ny;
        if (Occupancy(x, y) == 0 && !IsWater(x, y)) {
            AddMineToHex(int16_t(x), int16_t(y), m.P);
            B = int16_t(B - 1);
            if (++run > runLimit) {
                x += 2 * m.dir;
                run = 0;
                runLimit = 3 + r(3);
            }
        }
    }
}

} // namespace

int16_t ObjectOfRangeAt(int16_t first, int16_t last, int16_t x, int16_t y) {
    for (int16_t o = first; o <= last; ++o)
        if (gLoc[o].x == x && gLoc[o].y == y) return o;
    return -1;
}

// An object is free when both coordinates are below 1. The search runs downward, so the first work
// laid takes index last.
int16_t LastFreeObject(int16_t first, int16_t last) {
    for (int16_t o = last; o >= first; --o)
        if (gLoc[o].x < 1 && gLoc[o].y < 1) return o;
    return -1;
}

// Adds ten to the strength in direction1, on the field already there or on a fresh object, and
// makes side its owner even if the other side laid it. A field at 40 stays at 40, and the call
// still succeeds.
bool AddMineToHex(int16_t x, int16_t y, int16_t side) {
    if (!IsOnMap(x, y)) return false;
    int16_t o = ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, x, y);
    int strength = 0;
    if (o >= 0) {
        // Wire and mines never share a hex.
        if (!IsMinefieldShape(gLoc[o].shape0)) return false;
        strength = gLoc[o].direction1 > 29 ? 30 : gLoc[o].direction1;
    } else {
        o = LastFreeObject(kObjFieldWorkFirst, kObjFieldWorkLast);
        if (o < 0) return false;
    }
    strength += 10;
    MapObjectRecord& m = gLoc[o];
    m.shape0 = uint16_t(kShapeMinefield + Clamp(strength / 10 - 1, 0, 3));
    m.shape1 = 0xFFFF;
    m.direction0 = 5;
    m.direction1 = int16_t(strength);
    m.owner = uint16_t(side);
    m.hidden = 1;
    SetHexMine(HexIndex(x, y), 1);
    PlaceObject(o, x, y);
    return true;
}

// Teeth are visible at once and have no cap at 40, only the int16_t limit. A first layer draws one
// of two shapes, and thicker teeth one of the next two.
bool AddDragonsTeethToHex(int16_t x, int16_t y, int16_t side) {
    if (!IsOnMap(x, y)) return false;
    int16_t o = ObjectOfRangeAt(kObjTeethFirst, kObjTeethLast, x, y);
    int strength = 0;
    if (o >= 0) strength = gLoc[o].direction1;
    else o = LastFreeObject(kObjTeethFirst, kObjTeethLast);
    if (o < 0) return false;
    strength += 10;
    MapObjectRecord& m = gLoc[o];
    m.shape0 = uint16_t((strength == 10 ? kShapeTeeth : kShapeTeeth + 2) + r(2));
    m.shape1 = 0xFFFF;
    m.direction0 = 5;
    m.direction1 = int16_t(strength < 32767 ? strength : 32767);
    m.owner = uint16_t(side);
    m.hidden = 0;
    SetHexDragon(HexIndex(x, y), 1);
    PlaceObject(o, x, y);
    return true;
}

// Refuses the outer ring of the map too. Water passes only where a bridge or road crosses it.
bool CanBuildAtHex(int16_t x, int16_t y) {
    if (x < 1 || x >= gMaxX - 1 || y < 1 || y >= gMaxY - 1) return false;
    const int i = HexIndex(x, y);
    if (gWire[i] != 0 || gMine[i] != 0 || gHexOccupancy[i] != 0) return false;
    const uint32_t fl = gBlock[i].flags;
    if ((fl & (kHexBuilding | kHexWoodenBuilding)) != 0) return false;
    return !((fl & kHexWater) != 0 && (fl & (kHexWoodBridge | kHexStoneBridge | kHexPavedRoad | kHexRoad)) == 0);
}

// Charges the side of gCurrentPlayer one point without testing whether it has any left.
bool PlaceWireObstacle(int16_t x, int16_t y) {
    if (!IsOnMap(x, y)) return false;
    const int16_t there = ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, x, y);
    if (there >= 0 && (gLoc[there].shape0 == kShapeWire || IsMinefieldShape(gLoc[there].shape0))) return false;
    const int16_t o = LastFreeObject(kObjFieldWorkFirst, kObjFieldWorkLast);
    if (o < 0) return false;
    const int16_t P = Side();
    MapObjectRecord& m = gLoc[o];
    m.shape0 = kShapeWire;
    m.direction0 = 5;
    m.direction1 = int16_t(r(99) > 80 ? 1005 : 1004);
    m.owner = uint16_t(P);
    m.hidden = 0;
    const int i = HexIndex(x, y);
    SetHexMine(i, 0);
    SetHexWire(i, 1);
    gMineBuy2[P] = int16_t(gMineBuy2[P] - 1);
    PlaceObject(o, x, y);
    return true;
}

bool TryPlaceWire(int16_t x, int16_t y) {
    return CanBuildAtHex(x, y) && PlaceWireObstacle(x, y);
}

// count is an upper limit: a row where both columns refuse is passed over, and an odd count below
// 27 loses one. 50 splits into 16, 16 and 18, and 25 into 12 and 12. Owner and cost follow
// gCurrentPlayer, not side.
void LayWireLines(int16_t side, int16_t count, int16_t mapSide) {
    (void)side;
    const int W = gMaxX, H = gMaxY;
    const int dir = mapSide == 0 ? -1 : 1;
    int a, b, c;
    if (count >= 27) {
        a = b = count / 3;
        c = count - a - b;
    } else {
        a = b = count / 2;
        c = 0;
    }
    auto line = [&](int x, int row, int step, int n) {
        for (int k = 0; k < n; ++k, row += step)
            if (!TryPlaceWire(int16_t(x), int16_t(row))) TryPlaceWire(int16_t(x + dir), int16_t(row));
    };
    auto column = [&] {
        const int e = d(3);
        const int f = r(W / 10 + 1);
        return W / 2 + (e + f) * dir;
    };
    line(column(), 1, 1, a);
    line(column(), H - 2, -1, b);
    if (c > 0) {
        const int e = d(3);
        const int f = r(2);
        const int x = W / 2 + (e + f) * dir;
        line(x, H / 3 + 1 + r(H / 4), 1, c);
    }
}

void LayDefensiveMinefields() {
    if (gEditorMode == 1) return;
    const int16_t P = Side();
    BuildOccupancyMap(P);
    // A reference, because PlaceWireObstacle charges gMineBuy2 directly: the tests of B after the
    // wire see what it left.
    int16_t& B = gMineBuy2[P];
    if (B < 1) return;
    Minelayer m;
    m.P = P;
    m.S = int16_t(gScenario.mapSide[P] == 1 ? 1 : 0);
    m.dir = int16_t(m.S == 0 ? -1 : 1);
    m.W = gMaxX;
    m.H = gMaxY;
    m.beach = gBeach == 1;
    if (B >= 60 && r(99) > 50) {
        int count;
        if (B >= 100 && r(99) > 50) {
            const bool more = r(99) > 50;
            const int e = r(8);
            const int f = r(8);
            count = (more ? 50 : 40) + e - f;
        } else if (r(99) > 50) {
            const int e = r(6);
            const int f = r(6);
            count = 25 + e - f;
        } else {
            const int e = r(4);
            const int f = r(4);
            count = 12 + e - f;
        }
        LayWireLines(P, int16_t(count), m.S);
    }
    if (B >= 20) {
        int s = B >= 60 ? 60 : B >= 40 ? 40 : 20;
        const bool dbl = r(100) > 50 && s > 20;
        int e = 0;
        // s is the belts' share and e the extra for bridges and roads. 100 points give s 60 and e
        // 15 and leave 25; 22 points give s 20 and e 5, with B at -3 until unused points come
        // back.
        if (B - s > 0) e = B - s >= 30 ? 15 : B - s > 10 ? 10 : 5;
        B = int16_t(B - (s + e));
        // Large towns shift a third of the belts' share to the roads: s 60 and e 15 become s 40
        // and e 35.
        if (gLargeTowns == 1) {
            e += s / 3;
            s -= s / 3;
        }
        const bool twoRuns = s >= 40 && !dbl;
        // First belt, from the top row down.
        int x = Clamp(BeltColumn(m, dbl), 3, m.W - 3);
        RunBelt(m, x, 1, 1, BeltLength(12, s, m.laid, false, dbl, 2), false);
        if (twoRuns) RunBelt(m, SecondRunColumn(m), 1, 1, BeltLength(12, s, m.laid, true, false, 2), false);
        // Second belt, from the bottom row up.
        x = Clamp(BeltColumn(m, dbl), 2, m.W - 2);
        RunBelt(m, x, m.H - 2, -1, BeltLength(11, s, m.laid, false, dbl, 1), true);
        if (twoRuns) RunBelt(m, SecondRunColumn(m), m.H - 2, -1, BeltLength(11, s, m.laid, true, false, 1), true);
        int R = s - m.laid + e;
        if (R > 0) {
            BridgePass(m, R);
            for (int pass = 0; R > 0 && pass < 31; ++pass) {
                // If works is still 0 after the first road pass, nothing was laid on bridges or
                // roads, and the loop gives up instead of rescanning.
                if (pass > 0 && m.works == 0) break;
                RoadPass(m, R);
            }
        }
        B = int16_t(B + R);
    }
    VictoryHexMines(m, B);
    MineLine(m, B);
}

// Counts a work of either side, but only if it stands nearer the objective than the unit does.
// Dragon's teeth lie in another range and are not seen.
int16_t NearestObstacleTowardObjective(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 999;
    const int16_t v = ChooseObjectiveHex(unit);
    // Answers such as kNoObjective leave the point at (0, 0), and distances are then measured to
    // that corner.
    int16_t ox = 0, oy = 0;
    if (v >= 0 && v < kVictoryHexes) {
        ox = gScenario.vhX[v];
        oy = gScenario.vhY[v];
    }
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    const int16_t d0 = RoundedDistance(ux, uy, ox, oy);
    int16_t best = 999;
    for (int16_t o = kObjFieldWorkFirst; o <= kObjFieldWorkLast; ++o) {
        const MapObjectRecord& m = gLoc[o];
        if (!IsOnMap(m.x, m.y)) continue;
        if (RoundedDistance(m.x, m.y, ox, oy) >= d0) continue;
        int16_t du = RoundedDistance(m.x, m.y, ux, uy);
        // A visible work counts at half its distance: wire 10 hexes off gives 5 and beats a hidden
        // minefield at 8.
        if (m.hidden == 0) du = int16_t(du / 2);
        if (du < best) best = du;
    }
    return best;
}
