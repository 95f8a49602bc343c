/*
 * Sets out one side's formations on the map before play, by mission, map side, terrain and chance.
 * ComputerDeploySide fixes a base column and a band of rows, then runs four passes over the
 * formations. Each formation a pass selects goes either to a box on the flank or rear, or through
 * PlaceByCursor, which draws a hex into gCursorX and gCursorY for PlaceFormationAroundCursor to
 * scatter the units about. The occupancy map must be built and the side's OOB file loaded before
 * the passes, because they read both. The row last drawn carries over from one formation to the
 * next, so the order of formations matters.
 */
#include "game/ai/autodeploy.h"

#include "game/ai/autodeploy_rules.h"
#include "game/ai/demolition.h"
#include "game/ai/deployhelpers.h"
#include "game/ai/followup.h"
#include "game/ai/obstacles.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/oobfile.h"
#include "game/shell/hexgeom.h"
#include "game/turn/movecost.h"
#include "game/turn/pathfind.h"

using namespace deployrules;

namespace {

// ---- class groups of the deployment ----
// Guns and launchers that support a flank box from behind it.
constexpr ClassSet kFlankBoxSupport{9, 16, 21, 30, 38, 130, 133, 137, 151, 184, 196, 236, 245};
// PlaceByCursor keeps these classes, since RunFormationPasses exempts them from the random move to
// a flank box. Class 38 is also in kFlankBoxSupport, which is tested earlier, so it goes to a box
// all the same.
constexpr ClassSet kMachineGunClasses{0, 4, 38, 144, 149, 176, 177, 193, 194, 254};
// An attacker's classes that start with the infantry, and those that start behind the carriers.
constexpr ClassSet kAttackerFrontClasses{5, 11, 32, 38, 108, 152, 153, 200, 201, 202, 255};
constexpr ClassSet kAttackerRearClasses{19, 22, 30, 57, 63, 128, 129, 204, 229, 243};
// A defender's forward group: light weapons and snipers, and the dug-in and watching classes.
constexpr ClassSet kForwardLightWeapons{2, 4, 45, 143, 144, 147, 157, 176, 177, 235, 242, 249};
constexpr ClassSet kForwardPosts{0, 11, 58, 63, 149, 193, 194, 206, 207, 208, 209, 212, 213, 229, 243, 254};
// Of the forward group, the classes that hold the water line.
constexpr ClassSet kWaterLineAntiTank{2, 6, 157, 206, 207, 208, 212, 213};
constexpr ClassSet kWaterLineSnipers{45, 143, 144, 147, 164, 235, 242, 249};
constexpr ClassSet kWaterLinePosts{0, 4, 11, 58, 63, 149, 176, 177, 193, 194, 229, 243, 254};
// Mortars that stay back with the main body, and those that cross a river with the infantry.
constexpr ClassSet kRearMortars{5, 152, 200, 201, 202, 255};
constexpr ClassSet kRiverMortars{5, 153, 200, 201, 202};
// Anti-tank guns kept to the middle half of the map.
constexpr ClassSet kCentreAntiTank{2, 6, 142, 146, 157, 158, 165, 244};
// Classes whose row drifts from the last one placed.
constexpr ClassSet kDriftingClasses{8, 9, 11, 16, 21, 32, 48, 108, 137, 151, 152, 184, 236, 245};
// Formations led by these classes deploy in the rear band.
constexpr ClassSet kRearBandLeaders{5,   9,   16,  21,  30,  31,  38,  130, 133, 137, 151, 152,
                                    154, 181, 184, 196, 200, 201, 202, 236, 245, 252, 255};
// Guns that take the best firing hex of their box.
constexpr ClassSet kBoxGunClasses{5,   9,   16,  21,  30,  31,  38,  39,  130, 133,
                                  137, 151, 152, 184, 200, 201, 202, 236, 245, 255};
// An attacker's formations led by these classes react at once.
constexpr ClassSet kQuickAttackers{2,   11,  12,  29,  32,  45,  58,  63,  82,  88,  94,  101, 108,
                                   131, 132, 143, 147, 150, 164, 165, 168, 203, 204, 206, 207, 212,
                                   213, 221, 222, 228, 229, 234, 235, 241, 242, 243, 248, 249};

// Where two draws are combined they are taken in separate statements first. C++ leaves the order
// of the operands in an expression open, so a difference such as r(8) - r(8) could come out with
// either sign for the same random sequence.
int16_t r(int n) {
    return RandomBelow(int16_t(n));
}
int16_t d(int n) {
    return RandomOneTo(int16_t(n));
}

bool NorthSouthRiver() {
    return gWideRiver == 1 && gRiverRandom == 0;
}

// The band limits only the rows, and both ends stay inside the map. Without a special draw it runs
// from 1 to H - 1. PlaceByCursor draws its fresh rows from the band and clamps nearly all rows to
// it.
void ChooseRowBand(int16_t side, int16_t& top, int16_t& bottom) {
    const int H = gMaxY;
    top = 1;
    bottom = int16_t(H - 1);
    auto band26 = [&] {
        // Twenty-six rows at a random height. With H = 60 the top is 1 to 34 and the bottom 26 to
        // 59, so the lowest band just reaches H - 1.
        top = int16_t(r(H - 26) + 1);
        bottom = int16_t(top + 25 < H - 1 ? top + 25 : H - 1);
    };
    switch (gScenario.mission[side]) {
    case kMissionAssault:
        // On a beach an assault always gets the 26-row band. Elsewhere it gets that band one time
        // in three, a half of the map two times in nine, and otherwise the full height. With H =
        // 60 the upper half ends between rows 16 and 30, because the two draws take off 0 to 14.
        if (gBeach == 1 || d(3) == 1) {
            band26();
        } else if (d(3) == 1) {
            if (d(2) == 1) {
                top = 2;
                const int a = r(8);
                const int b = r(8);
                bottom = int16_t(Frac(0.5, H) - (a + b));
            } else {
                const int a = r(8);
                const int b = r(8);
                top = int16_t(Frac(0.5, H) + a + b);
                bottom = int16_t(H - 2);
            }
        }
        break;
    case kMissionAdvance:
        // Three advances in four use the full height. The fourth is shared evenly between the
        // 26-row band, the upper 60 percent and the lower 60 percent, the last two shortened by 0
        // to 14 rows.
        if (d(4) == 1) {
            if (d(3) == 1) {
                band26();
            } else if (d(2) == 1) {
                top = 5;
                const int a = r(8);
                const int b = r(8);
                bottom = int16_t(Frac(0.6, H) - (a + b));
            } else {
                const int a = r(8);
                const int b = r(8);
                top = int16_t(Frac(0.4, H) + a + b);
                bottom = int16_t(H - 5);
            }
        }
        break;
    default:
        break;
    }
    // A short map can turn a half band over; it keeps one row.
    if (bottom < top) bottom = top;
}

bool IsFlankBoxSupportClass(int c) {
    return kFlankBoxSupport.Has(c);
}

bool IsMgClass(int c) {
    return kMachineGunClasses.Has(c);
}

// Returns a column counted from baseX along dir, in overlapping belts: infantry and front classes
// 0 to 6 columns, AFVs 4 to 12, the remaining classes 7 to 21, carriers and rear classes 13 to 27.
// The tests run in that priority, so a front class keeps its place whatever its category.
int16_t AttackerDepth(int16_t baseX, int16_t dir, int c, int k) {
    if (k == kCategoryInfantry || k == kCategoryTeam || kAttackerFrontClasses.Has(c)) {
        const int a = r(4);
        const int b = r(4);
        return int16_t(baseX + (a + b) * dir);
    }
    if (k == kCategoryCarrier || kAttackerRearClasses.Has(c)) {
        const int a = d(8);
        const int b = r(8);
        return int16_t(baseX + (a + b + 12) * dir);
    }
    if (k == kCategoryAfv) {
        const int a = r(5);
        const int b = r(5);
        return int16_t(baseX + (a + b + 4) * dir);
    }
    const int a = d(8);
    const int b = r(8);
    return int16_t(baseX + (a + b + 6) * dir);
}

// Class 6 passes four times in five and AFVs half the time, drawn afresh on each call, so two
// formations of the same class can end up in different belts. The answer must not be asked for
// twice for one decision.
bool InForwardGroup(int c, int k) {
    if (k == kCategoryInfantry) return true;
    if (c == 6 && d(5) > 1) return true;
    if (kForwardLightWeapons.Has(c)) return true;
    if (k == kCategoryAfv && d(2) == 1) return true;
    return kForwardPosts.Has(c);
}

bool InWaterLineGroup(int c, int k) {
    if (kWaterLineAntiTank.Has(c)) return true;
    if (c == 209 && d(3) > 1) return true;
    if (kWaterLineSnipers.Has(c)) return true;
    if (k == kCategoryAfv && d(2) == 1) return true;
    return kWaterLinePosts.Has(c);
}

// The forward group stands 0 to 28 columns from baseX, or closer when there is a river or beach to
// hold: 1 to 9 for the water-line classes, 1 to 17 for the others. Everything else, and all
// formations counted from the 80th on, falls 8 to 46 columns along dir.
int16_t DefenderDepth(int16_t baseX, int16_t dir, int c, int k, int n) {
    if (InForwardGroup(c, k) && n < 80 && !kRearMortars.Has(c)) {
        if (NorthSouthRiver() || gBeach == 1) {
            if (InWaterLineGroup(c, k)) {
                const int a = r(5);
                const int b = d(5);
                return int16_t(baseX + (a + b) * dir);
            }
            const int a = r(10);
            const int b = d(8);
            return int16_t(baseX + (a + b) * dir);
        }
        const int a = r(15);
        const int b = r(15);
        return int16_t(baseX + (a + b) * dir);
    }
    const int a = r(30);
    const int b = r(10);
    return int16_t(baseX + (a + b + 8) * dir);
}

// Values fixed for the whole deployment of a side, except lastRow. That one is updated by
// PlaceByCursor and survives from formation to formation and from pass to pass; 20 only serves
// until the first fresh row is drawn.
struct PassState {
    int16_t side, mission, mapSide, dir, baseX, top, bottom, nation;
    int16_t lastRow = 20;
};

void PlaceByCursor(PassState& s, int16_t formation, int16_t hq, int p, int n, uint8_t t) {
    const int W = gMaxX, H = gMaxY;
    const int c = gUnit[hq].unitClass;
    const int k = classCategory[c];
    const bool attacker = s.mission < kMissionDelay;
    int x = attacker ? AttackerDepth(s.baseX, s.dir, c, k) : DefenderDepth(s.baseX, s.dir, c, k, n);
    // Among the first 59 formations, infantry overrides the depth just computed and stands 0 to 10
    // columns from baseX. The earlier draws have still been used up, which matters to anyone
    // comparing random sequences.
    if (k == kCategoryInfantry && n < 60 && c != kClassHq) {
        const int a = r(6);
        const int b = r(6);
        x = s.baseX + (a + b) * s.dir;
    }
    if (kCentreAntiTank.Has(c))
        x = Clamp(x, Frac(0.25, W), Frac(0.75, W));
    else if (c == 8)
        x = Clamp(x, Frac(0.15, W), Frac(0.85, W));
    else if (c == 29)
        x = Clamp(x, Frac(0.3, W), Frac(0.7, W));
    if (t == 2) x += (r(3) + 3) * s.dir;
    // An HQ ignores the belts and goes near its own map edge. With W = 100 and map side 1 it lands
    // at about column 89 to 94. A result on the wrong half, as a tiny map can give, falls back to
    // the edge column, which the final clamp moves one hex inward.
    if (c == kClassHq) {
        if (s.mapSide == 1) {
            const int a = r(Frac(0.03, W));
            const int b = r(Frac(0.04, W));
            x = Frac(0.94, W) - a - b;
            if (x > W - 1 || x <= W / 2) x = W - 1;
        } else {
            const int a = r(Frac(0.03, W));
            const int b = r(Frac(0.04, W));
            x = Frac(0.06, W) + a + b;
            if (x < 1 || x >= W / 2) x = 1;
        }
    }
    // With a wide river, attackers placed after the first pass are set further along dir, leaving
    // the columns near baseX to those that went down in pass 0.
    if (gWideRiver != 0 && attacker && p > 0 && t != 1) {
        const bool far = c == kClassBargeCarrier || k == kCategoryInfantry || kRiverMortars.Has(c);
        x += (far ? 10 : 3) * s.dir;
    }
    bool anywhere = false;
    int y;
    // A fresh row is drawn for types other than 1, for every tenth formation and for class 8; the
    // others scatter about lastRow, so neighbours in the table form clusters. In the last pass,
    // without a beach, the first 23 formations draw from nearly the whole map height instead of
    // the band.
    if (t != 1 || n % 10 == 0 || c == 8) {
        y = s.top + r(s.bottom - s.top);
        s.lastRow = int16_t(y);
        if (gBeach == 0 && n < 24 && p == 3) {
            y = r(H - 5) + 5;
            s.lastRow = int16_t(y);
            anywhere = true;
        }
    } else {
        // Drifting moves lastRow itself by up to 7 rows, so the formations that follow are shifted
        // too. The spread below changes only this formation's row: up to 7 rows for an attacker,
        // 14 for a defender.
        const bool drifts = kDriftingClasses.Has(c) || (c == 6 && !attacker && d(3) > 1);
        if (drifts) {
            const int a = r(8);
            const int b = r(8);
            s.lastRow = int16_t(s.lastRow + a - b);
        }
        const int spread = attacker ? 8 : 15;
        const int a = r(spread);
        const int b = r(spread);
        y = s.lastRow + a - b;
    }
    // Two marked defenders in three gather at a random victory hex, within 9 rows and 5 columns,
    // replacing the position worked out so far. Their reaction turn lies up to 8 turns either side
    // of 65 percent of the scenario: for 20 turns, about 5 to 21. The clamp keeps it within the
    // byte it is stored in.
    if (!attacker && gUnit[hq].pickMark == 1 && d(3) > 1) {
        const int v = r(kVictoryHexes);
        const int a = r(10);
        const int b = r(10);
        y = gScenario.vhY[v] + a - b;
        const int e = r(6);
        const int f = r(6);
        x = gScenario.vhX[v] + e - f;
        const int g = r(9);
        const int h = r(9);
        const int turn = (g - h) + MulFactor(gScenario.length, 0.65);
        gForm[formation].reactionTurn = uint8_t(Clamp(turn, 0, 255));
    }
    y = anywhere ? Clamp(y, 5, H - 5) : Clamp(y, s.top, s.bottom);
    x = Clamp(x, 1, W - 2);
    gCursorX = int16_t(x);
    gCursorY = int16_t(y);
    PlaceFormationAroundCursor(formation, s.mapSide, s.baseX, s.mission, s.nation);
}

// Passes 2 and 3 select by the same rule, so those formations are placed again on the last pass,
// with new draws and its wider choice of rows.
bool SelectedInPass(int p, int c, int k) {
    if (p == 0) return k == kCategoryInfantry || k == kCategoryTeam || c == 11 || c == kClassBargeCarrier;
    if (p == 1) return k == kCategoryAfv && c != 11;
    return k != kCategoryAfv && k != kCategoryInfantry && k != kCategoryTeam;
}

void RunFormationPasses(PassState& s) {
    const bool beachDefence = gBeach == 1 && s.mission == kMissionDefend;
    for (int p = 0; p < 4; ++p) {
        int n = 0;
        for (int16_t f = 0; f < kFormationSlots; ++f) {
            if (gForm[f].inUse != 1 || gForm[f].side != uint16_t(s.side)) continue;
            // Counted before the HQ and pass tests, so a formation has the same number in every
            // pass. The limits on n in PlaceByCursor and DefenderDepth rely on that.
            ++n;
            const int16_t hq = FormationHq(f);
            if (hq < 0 || gUnit[hq].finished != 0) continue;
            const int c = gUnit[hq].unitClass;
            const int k = classCategory[c];
            if (!SelectedInPass(p, c, k)) continue;
            const uint8_t t = FormationOobType(f);
            // Class 152 goes to a box three times in four, and order value 9 then sends it there
            // again in later passes without a new draw. A beach defender skips the box, and these
            // formations are not placed by the cursor either.
            if (gForm[f].orderValue == 9 || IsFlankBoxSupportClass(c) || (c == 152 && d(8) > 2)) {
                if (!beachDefence) {
                    PlaceFormationInFlankBox(f, 0);
                    gForm[f].orderValue = 9;
                }
                continue;
            }
            if (r(100) < 15 && k != kCategoryGun && k != kCategoryInfantry && !IsMgClass(c) && t == 1) {
                if (!beachDefence) PlaceFormationInFlankBox(f, 1);
                continue;
            }
            PlaceByCursor(s, f, hq, p, n, t);
        }
    }
}

// Passengers are left out because their position is read from the unit that carries them.
bool IsPlaceable(const UnitRecord& u, int16_t formation) {
    return u.inUse == 1 && u.formation == uint16_t(formation) && u.finished == 0 && u.carriedBy < 0 &&
           u.status < kStatusAbandoned;
}

} // namespace

// The column from which depths are counted. Attackers start at a quarter of the width from their
// side, or 40 percent with a north-south river and no beach; defenders start beside the centre.
// With W = 100 and dir = 1 a defender gets 51, 52 behind a wide river, and 48 on a beach, where
// the line moves forward to the shore.
int16_t DeployBaseColumn(int16_t side) {
    const int W = gMaxX;
    const int16_t dir = Dir(side);
    const bool attacker = Attacks(side);
    int baseX = W / 2;
    if (attacker) {
        baseX = gScenario.mapSide[side] == 0 ? Frac(0.25, W) : Frac(0.75, W);
        if (NorthSouthRiver() && gBeach == 0)
            baseX = gScenario.mapSide[side] == 0 ? Frac(0.4, W) : Frac(0.6, W);
    }
    if (baseX == W / 2) baseX += dir;
    if ((gWideRiver == 1 || gBeach == 1) && !attacker) {
        baseX += dir;
        if (gBeach == 1) baseX -= 4 * dir;
    }
    return int16_t(baseX);
}

// Takes its hex from gCursorX and gCursorY, which the caller must set and which are clamped here.
// The first placeable unit decides the method: most attackers, and one in three defending AFV
// formations, go to DeployFormationAtCursor as a body. The rest are scattered singly, ten units at
// most; further units keep the position they had.
void PlaceFormationAroundCursor(int16_t formation, int16_t mapSide, int16_t baseX, int16_t mission,
                                int16_t nation) {
    if (formation < 0 || formation >= kFormationSlots) return;
    const int W = gMaxX, H = gMaxY;
    LoadOobFile(nation);
    gCursorX = Clamp(gCursorX, 1, W - 2);
    gCursorY = Clamp(gCursorY, 1, H - 2);
    const int16_t cx = gCursorX, cy = gCursorY;
    const int16_t f = int16_t(mapSide == 1 ? 3 : 0);
    const int16_t dir = int16_t(mapSide == 1 ? 1 : -1);
    const bool attacker = mission < kMissionDelay;
    int16_t first = -1;
    for (int16_t u = 0; u < UnitTableEnd() && first < 0; ++u)
        if (IsPlaceable(gUnit[u], formation)) first = u;
    const int k0 = first >= 0 ? int(classCategory[gUnit[first].unitClass]) : int(kCategoryInfantry);
    if ((attacker && k0 != kCategoryGun && k0 != kCategoryTeam) ||
        (!attacker && k0 == kCategoryAfv && r(3) == 1)) {
        if (first >= 0) DeployFormationAtCursor(formation);
        return;
    }
    int placed = 0;
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        UnitRecord& unit = gUnit[u];
        if (!IsPlaceable(unit, formation) || unit.offMap != 0) continue;
        if (placed == 10) return;
        const int cat = classCategory[unit.unitClass];
        int x = 0, y = 0;
        // Each failed try raises t and widens the scatter: an attacker begins within 1 column and
        // 2 rows of the cursor, a defender within 2 and 4. From 25 tries on, bad ground, mines and
        // occupied hexes are accepted, and after 400 even an edge hex, so the loop ends on a
        // crowded map.
        for (int t = 0;;) {
            if (attacker) {
                const int a = r(t + 2);
                const int b = r(t + 2);
                x = cx + a - b;
                const int e = r(t + 3);
                const int g = r(t + 3);
                y = cy + e - g;
            } else {
                const int a = r(t + 3);
                const int b = r(t + 3);
                x = cx + a - b;
                const int e = r(t + 5);
                const int g = r(t + 5);
                y = cy + e - g;
            }
            // The unit placed first stands 2 to 4 columns back toward its own map edge, unless it
            // is an HQ.
            if (placed == 0 && unit.unitClass != kClassHq) x += (d(3) + 1) * dir;
            // The ground is read on the map: a draw beyond the edge is read at the edge hex.
            const int gx = Clamp(x, 0, W - 1), gy = Clamp(y, 0, H - 1);
            const uint32_t fl = HexFlags(gx, gy);
            const bool ground = cat == kCategoryInfantry || cat == kCategoryTeam || t > 24 ||
                                ((fl & (kHexWoodenBuilding | kHexImpassable | kHexMud | kHexBuilding)) == 0 &&
                                 !(cat == kCategoryAfv && (fl & kHexSwamp) != 0));
            if (!ground || (gMine[HexIndex(gx, gy)] == 1 && t < 25)) {
                ++t;
                continue;
            }
            x = Clamp(x, 1, W - 2);
            y = Clamp(y, 2, H - 4);
            const int16_t occupant = FindUnitAtHex(int16_t(x), int16_t(y));
            ++t;
            // Keeps the unit from standing ahead of the base column. The limit is redrawn at every
            // step, so a unit pulled back stops on baseX or 1 or 2 columns behind it.
            if (mapSide == 0 && x > baseX) {
                while (x > baseX - r(3))
                    --x;
            } else if (mapSide == 1 && x < baseX) {
                while (x < baseX + r(3))
                    ++x;
            }
            const bool live = occupant >= 0; // a wreck does not hold the hex
            if ((live && t < 25) || IsEdgeHex(int16_t(x), int16_t(y))) {
                if (t < 400) continue;
            }
            break;
        }
        ++placed;
        PlaceObject(u, int16_t(x), int16_t(y));
        if (IsOnMap(x, y)) ++gHexOccupancy[HexIndex(x, y)];
        unit.altitude = 0;
        gLoc[u].direction0 = f;
        unit.hullBearing = uint16_t(DirectionBearing(f));
        // One in four of these defenders looks one direction to the side, so that the line does
        // not all face the same way: 3 becomes 2 or 4, and 0 becomes 1 or 5.
        if (!attacker && (cat != kCategoryAfv || unit.unitClass == kClassFortifications) && d(4) == 1) {
            const int16_t turned = d(2) == 1 ? int16_t(f == 3 ? 2 : 1) : int16_t(f == 3 ? 4 : 5);
            unit.hullBearing = uint16_t(DirectionBearing(turned));
        }
        if (cat != kCategoryInfantry) gLoc[u].direction1 = f;
    }
}

// Each unit takes the cheapest free hex of one box. Boxes 0 and 2 lie along the low and high row
// edges on the side's own part of the map; 1 and 3 are the narrow bands at the high and low column
// edges. Nothing is placed without an HQ, or in a beach assault.
void PlaceFormationInFlankBox(int16_t formation, uint8_t flankOnly) {
    const int16_t hq = FormationHq(formation);
    if (hq < 0) return;
    const int side = gForm[formation].side == 1 ? 1 : 0;
    const int S = gScenario.mapSide[side] == 1 ? 1 : 0;
    const bool attacker = Attacks(side);
    if (gBeach == 1 && gScenario.mission[side] == kMissionAssault) return;
    const int W = gMaxX, H = gMaxY;
    FormationRecord& fr = gForm[formation];
    fr.reactionTurn = uint8_t(r(9));
    // A defender here reacts just after half time: with 20 turns, about turn 11 to 16. An attacker
    // keeps the draw of 0 to 8, or 0 for the quick classes set at the end.
    if (!attacker) fr.reactionTurn = uint8_t(Clamp(Frac(0.5, gScenario.length) + 1 + r(6), 0, 255));
    const int c = gUnit[hq].unitClass;
    int b;
    if (kRearBandLeaders.Has(c) || (c == 22 && attacker))
        b = 1;
    else
        b = r(3);
    if (S == 0 && b == 1) b = 3;
    if (flankOnly == 1 && b == 1) b = 2;
    int x0, x1, y0, y1;
    if (b == 0 || b == 2) {
        x0 = S == 0 ? (Frac(0.05, W) < 1 ? 1 : Frac(0.05, W)) : Frac(0.7, W);
        x1 = S == 0 ? Frac(0.3, W) : Frac(0.94, W);
        y0 = b == 0 ? 1 : H - 10;
        y1 = b == 0 ? 10 : H - 2;
    } else if (b == 1) {
        x0 = W - 7;
        x1 = W - 2;
        y0 = 12;
        y1 = H - 12;
    } else {
        x0 = 3;
        x1 = 9;
        y0 = 12;
        y1 = H - 12;
    }
    x0 = Clamp(x0, 1, W - 2);
    x1 = Clamp(x1, 2, W - 3);
    const bool gunClass = kBoxGunClasses.Has(c);
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        UnitRecord& unit = gUnit[u];
        if (!IsPlaceable(unit, formation) || unit.men == 0 || unit.offMap != 0) continue;
        // Lower scores win, and 222 is above the starting 98, so it rules a hex out. Units with a
        // vehicle refuse streams and buildings, and the box guns refuse hexes costing less than 2.
        int best = 98, bx = -1, by = -1;
        // The box never reaches past the map's inner hexes, whatever the HQ's hex made of it.
        const int ya = Clamp(y0, 1, H - 1), yb = Clamp(y1, 1, H - 1);
        for (int x = x0; x < x1; ++x)
            for (int y = ya; y < yb; ++y) {
                const int i = HexIndex(x, y);
                if (gHexOccupancy[i] != 0 || gMine[i] != 0) continue;
                int score = MoveCost(int16_t(x), int16_t(y), u, 0);
                const uint32_t fl = gBlock[i].flags;
                if (gunClass && score < 2) score = 222;
                if ((fl & (kHexWater | kHexImpassable)) != 0) score = 222;
                if (unit.vehicle != 0 &&
                    (fl & (kHexStream | kHexWater | kHexBuilding | kHexWoodenBuilding)) != 0)
                    score = 222;
                // Ties nearly always stay with the hex found first, scanning column by column from
                // the low rows; a later equal hex replaces it about once in 150.
                if (score < best || (score == best && r(300) < 2)) {
                    best = score;
                    bx = x;
                    by = y;
                }
            }
        // With no usable hex in the box the unit stays where it was, and the next one is tried.
        if (bx < 0) continue;
        PlaceObject(u, int16_t(bx < W - 1 ? bx : W - 1), int16_t(by < H - 1 ? by : H - 1));
        // Marked at once so that the next unit of the formation does not choose the same hex.
        ++gHexOccupancy[HexIndex(bx, by)];
        int16_t facing = int16_t(S * 3);
        if (b == 0) facing = int16_t(S == 0 ? 1 : 2);
        if (b == 2) facing = int16_t(S == 0 ? 5 : 4);
        gLoc[u].direction0 = facing;
        // Once the HQ stands, the box shrinks to about 3 hexes either side of it, so the units
        // after it in the table gather round it. Units before it have had the whole box to choose
        // from.
        if (u == hq) {
            if (b == 0 || b == 2) {
                x0 = Clamp(bx - 3, 1, W - 2);
                x1 = Clamp(bx + 3, 2, W - 1);
            } else {
                y0 = by - 3;
                y1 = by + 3;
            }
        }
    }
    if (attacker && fr.reactionTurn != 98 && kQuickAttackers.Has(c)) fr.reactionTurn = 0;
}

// Does nothing for a side other than 0 or 1. The order of the steps matters: the row band and the
// mines have to be settled before units choose their hexes.
void ComputerDeploySide(int16_t side) {
    if (side < 0 || side > 1) return;
    gCurrentPlayer = side;
    BuildOccupancyMap(side);
    PassState s;
    s.side = side;
    s.mission = gScenario.mission[side];
    s.mapSide = int16_t(gScenario.mapSide[side] == 1 ? 1 : 0);
    s.dir = Dir(side);
    s.nation = gScenario.nation[side];
    s.baseX = DeployBaseColumn(side);
    ChooseRowBand(side, s.top, s.bottom);
    gDeployRowTop[side] = s.top;
    gDeployRowBottom[side] = s.bottom;
    if (s.mission == kMissionDefend) LayDefensiveMinefields();
    // The passes read the formation types from the side's own file, not from whichever was read last.
    LoadOobFile(s.nation);
    // Every unit of the side gets the default facing, 0 or 3, even one that no pass places. This
    // has to come before the passes, which turn some units to a flank.
    const int16_t facing = int16_t(s.mapSide * 3);
    for (int16_t u = 0; u < UnitTableEnd(); ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side) {
            gLoc[u].direction0 = facing;
            gUnit[u].hullBearing = uint16_t(DirectionBearing(facing));
        }
    RunFormationPasses(s);
    RunDeploymentFollowUp(side);
}
