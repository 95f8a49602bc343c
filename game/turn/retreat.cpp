/*
 * Moves units without a player's order: a panic flight of one hex, a vehicle backing up one hex,
 * and a longer walk toward a goal. All three leave the step itself to MoveUnitOneHex and use its
 * result to learn whether the unit moved. The reverse and the walk clear gCombatOccurred and
 * rebuild the occupancy map before they move, while a successful panic flight sets gCombatOccurred
 * and gStopFiring. Only the walk searches for a path, and it ends with the test that takes broken
 * units off the map.
 */
#include "game/turn/retreat.h"
#include "game/combat/lossshock.h"
#include "game/combat/shots.h"
#include "game/combat/smoke.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/unitclass.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/shots.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/turnclasses.h"
#include "game/turn/turnmessages.h"

// RetreatUnitToward zeroes this when a walk starts and adds one for each step that succeeds. If no
// walk starts, the earlier value stays.
int16_t gMoveStepCount = 0;

namespace {

constexpr uint8_t kReverseInk = 13;
constexpr uint8_t kSmokeShotSound = 21;
constexpr int16_t kSmokeExplosion = 1500;

bool IsSpotted(int16_t unit) {
    return gLoc[unit].hidden == 0;
}

// Leaves the ink at kReverseInk, so ReverseVehicle has to set kNormalInk after its last message.
void ReverseMessage(const UnitRecord& u, const char* format) {
    ClearMessageBar();
    SetTextInk(kReverseInk);
    PrintAt(10, 12, format, u.name);
    RefreshScreen();
}

} // namespace

// Shakes the unit first and moves it second. The shots, the lost ranging and the 4 to 15 points
// passed as suppression apply to every valid unit. Aircraft stop there, as does a dug-in unit
// whose enemy is two or more hexes away. Only infantry and teams run; other ground units stay, but
// face the surrender check if they have no retreat direction.
void PanicRetreat(int16_t unit, int16_t range, int16_t enemy) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    const int16_t lost = int16_t(u.damage);
    RecordShotsFired(unit, kAllSlots, int16_t(lost / 2), 0);
    u.rangingCount = 0;
    AddSuppression(unit, int16_t(4 + RandomBelow(12)));
    const int16_t dir = ChooseRetreatDirection(unit);
    bool noRetreat = dir == kNoRetreat;
    if (classMoveClass[u.unitClass] == kMoveAir) return;
    if (u.dugIn && range >= 2) return;
    RecordShotsFired(unit, kAllSlots, 1, 0);
    const int cat = classCategory[u.unitClass];
    if ((cat == kCategoryInfantry || cat == kCategoryTeam) && !noRetreat && dir >= 0 && dir <= 5) {
        const int16_t x0 = gLoc[unit].x, y0 = gLoc[unit].y;
        int16_t nx, ny;
        HexStep(dir, 1, x0, y0, nx, ny);
        gLoc[unit].direction0 = dir;
        u.hullBearing = uint16_t(DirectionBearing(dir));
        u.movesUsed = 0;
        u.hexesMoved = 0;
        // Losses make a break more likely: morale 70 with damage 2 gives a limit of 54, so rolls
        // 55 to 99 break the unit, 45 in 100. The status is assigned after AddSuppression, so
        // Retreating stands whatever that call did to it.
        if (u.status < kStatusRetreating && RandomBelow(100) > u.morale - 8 * lost) {
            const int16_t more = RandomBelow(6);
            AddSuppression(unit, int16_t(more + lost + 2));
            u.status = kStatusRetreating;
        }
        // A failed step counts the same as having no direction, although facing and bearing have
        // already been turned.
        if (!MoveUnitOneHex(nx, ny, unit, 1, 0, 1, 0)) {
            noRetreat = true;
        } else {
            const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
            // The old position was saved before the step, so the smoke goes on the hex just left.
            // Experience 75 passes on rolls 0 to 74 of 150, one time in two. The roll stands last,
            // so units failing the other tests draw no random number.
            if (cat == kCategoryInfantry && u.smokeAmmo > 0 && u.status < kStatusRouted && IsSpotted(unit) &&
                RandomBelow(150) < u.experience) {
                u.smokeAmmo = uint8_t(u.smokeAmmo - 1);
                gShotSound = kSmokeShotSound;
                AnimateShot(x, y, x0, y0, true, kSmokeExplosion, -1);
                AddHexSmoke(x0, y0, 25);
            }
            gCombatOccurred = 1;
            // Read after the step, so it reflects the unit's state on its new hex.
            const bool spotted = IsSpotted(unit);
            if (spotted) KeepCursorInView();
            u.hexesMoved = 0;
            u.moveDirection = uint8_t(dir);
            gStopFiring = 1;
            if (spotted) {
                // The enemy index may be -1, so it is checked before the record is read.
                const char* enemyName = enemy >= 0 && enemy < kUnitSlots ? gUnit[enemy].name : "";
                ClearMessageBar();
                SetTextInk(kAnnounceInk);
                PrintAt(280, 14, "%.15s retreats in panic from %.15s!", u.name, enemyName);
                gCursorX = x;
                gCursorY = y;
                DrawOverviewMap(gViewSide, true);
                CentreViewOnHex(x, y, true, gViewSide);
                RefreshScreen();
                MessagePause();
                Delay(500);
                SetTextInk(kNormalInk);
            }
        }
    }
    if (noRetreat) CheckSurrenderOrDisperse(unit, enemy, true);
}

void ReverseVehicle(int16_t unit, int16_t viewSide, bool show) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    const int cat = classCategory[u.unitClass];
    if (!u.vehicle || u.flying || u.status >= kStatusRetreating || u.speed == 0 || cat == kCategoryGun ||
        cat == kCategoryInfantry || cat == kCategoryTeam || cat == kCategoryOffMapNaval || u.reverseMark != 0)
        return;
    gCombatOccurred = 0;
    BuildOccupancyMap(viewSide);
    // Half a turn among six directions: facing 1 gives 4, and facing 4 gives 7, which wraps to 1.
    const int16_t dir = WrapDirection(int16_t(gLoc[unit].direction0 + 3));
    int16_t tx, ty;
    HexStep(dir, 1, gLoc[unit].x, gLoc[unit].y, tx, ty);
    // Tested before any text is printed, so a vehicle refused here stays silent. With gMaxX at 40,
    // columns 1 to 39 pass.
    if (tx <= 0 || ty <= 0 || tx > gMaxX - 1 || ty > gMaxY - 1) return;
    // Names are 15-character fields, not always terminated: printed to 15 characters at most.
    if (show) {
        ReverseMessage(u, "%.15s reversing...\n");
        MessagePause();
    }
    const int16_t moved = MoveUnitOneHex(tx, ty, unit, 1, 1, 1, 1);
    if (show) {
        CentreViewOnHex(tx, ty, true, viewSide);
        RefreshScreen();
        MessagePause();
        if (!moved) {
            ReverseMessage(u, "%.15s could not reverse! \n");
            MessagePause();
            MessagePause();
        }
        SetTextInk(kNormalInk);
    }
}

void RetreatUnitToward(int16_t unit, int16_t x, int16_t y) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    if (u.inUse != 1 || u.movesUsed >= 200 || u.carriedBy >= 0 || u.speed == 0 || u.finished) return;
    // Pulls the goal into the columns where the exit test at the end applies. With gMaxX at 40, a
    // home edge of -1 becomes column 1 and one of 40 becomes column 38.
    const int16_t gx = int16_t(x < 1 ? 1 : x > gMaxX - 2 ? gMaxX - 2 : x);
    const int16_t gy = int16_t(y < 1 ? 1 : y > gMaxY - 2 ? gMaxY - 2 : y);
    const bool computerUnit = gCompSide == u.side;
    bool show = !(computerUnit && gLoc[unit].hidden == 1) && gScenario.turn != 0;
    gCombatOccurred = 0;
    BuildOccupancyMap(u.side);
    int16_t n = FindPath(unit, kPathSearchPoints, gLoc[unit].x, gLoc[unit].y, gx, gy);
    // Measured once and not updated during the walk. Below 2, each step aims straight at the goal
    // and needs no path; otherwise the steps come from the path.
    const int16_t d = HexDistance(gLoc[unit].x, gLoc[unit].y, gx, gy);
    const int mc = classMoveClass[u.unitClass];
    // A unit already on its goal has no step to take (it would step west): it only may leave.
    if ((n > 0 || d < 2) && d > 0) {
        // Saved only when a walk is about to start, so a unit with no route leaves the undo record
        // as it was.
        SaveUndoMove(unit);
        gMoveStepCount = 0;
        // A walk takes at most as many steps as a path holds: a unit whose steps cost nothing
        // would otherwise circle its goal for ever.
        for (int guard = 0; guard < kPathStepCount; ++guard) {
            if (computerUnit) show = gLoc[unit].hidden != 1;
            int16_t moved;
            if (d < 2) {
                moved = MoveUnitOneHex(gx, gy, unit, 2, 1, 1, 0);
            } else {
                // The path is stored from the goal backwards: three steps are walked as indexes 2,
                // 1 and 0.
                moved = MoveUnitOneHex(gPathSteps[n - 1].x, gPathSteps[n - 1].y, unit, 2, 1, 1, 0);
                --n;
            }
            if (moved) {
                ++gMoveStepCount;
                if (show) PlayUnitMoveSound(unit);
            }
            ClearMessageBar();
            SetTextInk(kAnnounceInk);
            if (show && mc != kMoveBoat && mc != kMoveAssaultBoat && mc != kMoveAir) {
                PrintAt(16, 16, "%.15s RETREATING\n", u.name);
                RefreshScreen();
            }
            if (show && u.status < kStatusDestroyed) {
                const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
                // A computer unit is viewed from the opposing side and only while spotted, so the
                // view does not give away a hidden one.
                if (u.side == gCompSide || gCompSide == 3) {
                    const int16_t viewSide = u.side == 0 ? 1 : (gCompSide == 3 ? gCurrentPlayer : 0);
                    if (IsSpotted(unit)) CentreViewOnHex(ux, uy, false, viewSide);
                } else {
                    CentreViewOnHex(ux, uy, false, u.side);
                }
            }
            SetTextInk(kNormalInk);
            const bool atGoal = gLoc[unit].x == gx && gLoc[unit].y == gy;
            // The path count matters only when d is 2 or more, because a walk straight at the goal
            // does not use it up and may start with n at 0.
            if (!moved || atGoal || (d >= 2 && n <= 0)) break;
        }
    }
    const int cat = classCategory[u.unitClass];
    // Carried units were turned away at the top, so carriedBy can be set here only if the unit
    // boarded a carrier during the walk.
    if (show && (cat == kCategoryInfantry || cat == kCategoryTeam || u.unitClass == kClassAssaultBoat) &&
        u.carriedBy >= 0)
        PlayCombatSound(1);
    const int16_t ux = gLoc[unit].x;
    // IsOnMap is needed because a unit removed during the walk has column -1, which would pass the
    // test for the left edge. Only columns count, so reaching the top or bottom row is no exit
    // here.
    if (IsOnMap(ux, gLoc[unit].y) && (ux <= 1 || ux >= gMaxX - 2) && u.status >= kStatusRetreating) {
        RemoveObject(unit);
        u.finished = 1;
        ClearMessageBar();
        SetTextInk(kAnnounceInk);
        PrintAt(18, 4, "%.15s EXITS MAP", u.name);
        RefreshScreen();
        MessagePause();
        SetTextInk(kNormalInk);
    }
}
