/*
 * Turns a player's fire command into a shot by first writing the order into the unit's record and
 * a few global flags, then calling FireWeapon, which is passed only the unit and -1. The order
 * field holds either an enemy's unit number or a code such as 1003 for direct smoke and 1004 for
 * area fire. After the shot gUnitFired tells whether sighting is updated and whether counter-fire
 * may be requested. FireAtTarget and FireOneWeapon also rely on gOrdersUnitCanFire, so
 * UpdateUnitCanFire has to run for the same unit beforehand.
 */
#include "game/battleui/fireorders.h"

#include "game/battleui/bartext.h"
#include "game/battleui/facing.h"
#include "game/battleui/planner.h"
#include "game/battleui/undo.h"
#include "game/combat/hitchance.h"
#include "game/combat/fireorder.h"
#include "game/combat/lossshock.h"
#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/input.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"
#include "game/turn/retreat.h"

namespace {

// Guards the indexing of the unit tables: -1 and numbers beyond either the live count or the table
// size are turned away.
bool Valid(int16_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots;
}

// Codes 1003 and 1004 are left out, so a unit holding a direct smoke or area fire order can still
// use FIRE.
bool IsPlannedMission(uint16_t order) {
    return order == 1001 || order == 1002 || order == 1006;
}

bool IsOffMap(int16_t u) {
    return gUnit[u].finished == 1;
}

// Must follow FireWeapon directly, as it reads gUnitFired. The timer becomes 222 even when no shot
// went off.
void AfterShot(int16_t unit) {
    if (gUnitFired == 1) UpdateUnitSighting(unit, 2, 0);
    gUnit[unit].missionTimer = 222;
}

// The computer may answer with artillery on the firer's hex, at its column or a scattered one.
void RequestCounterFire(int16_t unit, int16_t chance, bool scatter) {
    if (gUnitFired != 1) return;
    int16_t x = gLoc[unit].x;
    if (scatter) {
        // The difference of two draws from 0 to 2 shifts the column by -2 to 2, with no shift the
        // likeliest: 2 and 0 give two columns up, 1 and 1 none.
        const int16_t a = int16_t(RandomBelow(3));
        const int16_t b = int16_t(RandomBelow(3));
        x = int16_t(x + a - b);
    }
    AssignComputerFireOnHex(x, gLoc[unit].y, chance, gCurrentPlayer);
}

bool IsFootOrGun(int16_t u) {
    const uint8_t c = classCategory[gUnit[u].unitClass];
    return c == kCategoryGun || c == kCategoryInfantry || c == kCategoryTeam;
}

void OffMapNotice() {
    BarNotice(16, 8, "Not available if off map! ..");
}

} // namespace

void UpdateUnitCanFire(int16_t unit) {
    gOrdersUnitCanFire = 0;
    if (!Valid(unit)) return;
    const UnitRecord& u = gUnit[unit];
    if (u.status < kStatusRetreating)
        for (int16_t s = 0; s < 4; ++s)
            if (ShotsAvailable(unit, s, 0) > 0) gOrdersUnitCanFire = 1;
    // Comes after the weapon loop so that a planned mission overrules the shots found.
    if (IsPlannedMission(u.fireOrder)) gOrdersUnitCanFire = 0;
}

void FireAtTarget(int16_t unit) {
    if (!Valid(unit) || gOrdersUnitCanFire != 1 || gUnit[unit].status >= kStatusRetreating) return;
    UnitRecord& u = gUnit[unit];
    if (IsOffMap(unit)) {
        OffMapNotice();
        return;
    }
    u.missionTimer = 0;
    // Raised only for an area fire order and lowered after the shot, so that it does not carry
    // over into the next unit's fire.
    if (u.fireOrder == 1004) gAreaFireFlag = 1;
    FireWeapon(unit, -1);
    AfterShot(unit);
    gAreaFireFlag = 0;
    MarkMovementRadius(unit);
    // The chance is 10 for a unit target or no order and 15 for a code: order 37 gives 10, order
    // 1004 gives 15.
    RequestCounterFire(unit, u.fireOrder < 1001 || u.fireOrder == kNoFireOrder ? 10 : 15, true);
}

void FireByClick(int16_t unit, int16_t enemy) {
    if (!Valid(unit) || !Valid(enemy)) return;
    UnitRecord& u = gUnit[unit];
    // Kept because the sniper rule below may overwrite the order before the two are compared.
    const uint16_t before = u.fireOrder;
    if (u.unitClass != kClassFortifications) {
        const int16_t b = HexBearing(gLoc[unit].x, gLoc[unit].y, gLoc[enemy].x, gLoc[enemy].y);
        const int16_t d = HexDirection(gLoc[unit].x, gLoc[unit].y, gLoc[enemy].x, gLoc[enemy].y);
        const uint8_t category = classCategory[u.unitClass];
        // Guns turn their hull even at speed 0; other units need some speed. Infantry keeps
        // direction1, though its turret bearing still changes.
        if (category == kCategoryGun || u.speed > 0) {
            gLoc[unit].direction0 = d;
            u.hullBearing = uint16_t(b);
        }
        if (category != kCategoryInfantry) gLoc[unit].direction1 = d;
        u.turretBearing = uint16_t(b);
    }
    UpdateUnitSighting(unit, 3, 1);
    const int16_t r = UnitDistance(unit, enemy);
    int16_t best = 0;
    for (int16_t s = 0; s < 4; ++s) {
        const int16_t shots = ShotsAvailable(unit, s, 0);
        // Keeps the largest shot count among slots with a chance to hit, not the best chance: 2
        // shots with a chance beat 5 without, leaving best at 2.
        if (shots > best && HitChance(unit, u.weapon[s], enemy, r, s) > 0) best = shots;
    }
    const bool sniperRule = gUnit[enemy].unitClass == kClassDemolition && IsSniperClass(u.unitClass);
    if (sniperRule) u.fireOrder = uint16_t(enemy);
    const bool sees = gLosList[unit][enemy] == 1;
    // A repeated click on the same visible enemy fires without touching the ranging count; a new
    // target resets it to 0. The sniper rule fires even without line of sight.
    if (before == uint16_t(enemy) && best > 0 && sees) {
        FireWeapon(unit, -1);
        if (gUnitFired == 1) UpdateUnitSighting(unit, 2, 0);
    } else if (best >= 1 && ((before != uint16_t(enemy) && sees) || sniperRule)) {
        u.fireOrder = uint16_t(enemy);
        u.rangingCount = 0;
        // An engagement range of 5 against an enemy at 8 becomes 9, while one of 8 stays as it is.
        if (u.engageRange < r) u.engageRange = uint8_t(r + 1);
        FireWeapon(unit, -1);
        if (gUnitFired == 1) UpdateUnitSighting(unit, 2, 0);
    }
    MarkMovementRadius(unit);
}

void FireOneWeapon(int16_t unit) {
    if (!Valid(unit) || gOrdersUnitCanFire != 1 || gUnit[unit].status >= kStatusRetreating) return;
    UnitRecord& u = gUnit[unit];
    // A direct target is stored as a unit number, so anything from kUnitSlots up is a code or no
    // order.
    if (u.fireOrder >= kUnitSlots) {
        BarNotice(16, 8, "Unit has no direct fire target selected! ..");
        return;
    }
    if (IsOffMap(unit)) {
        OffMapNotice();
        return;
    }
    ShowSingleWeaponPanel(unit);
    const int16_t key = WaitAnswer();
    if (key < '1' || key > '4') {
        MarkMovementRadius(unit);
        return;
    }
    u.missionTimer = 0;
    // The choice counts from 1, with 0 meaning no single weapon, hence the reset after the shot;
    // key '3' gives 3.
    gWeaponSlotChoice = uint8_t(key - '0');
    FireWeapon(unit, -1);
    gWeaponSlotChoice = 0;
    AfterShot(unit);
    MarkMovementRadius(unit);
}

void AreaFire(int16_t unit) {
    if (!Valid(unit)) return;
    UnitRecord& u = gUnit[unit];
    if (IsOffMap(unit)) {
        OffMapNotice();
        return;
    }
    if (u.status >= kStatusRetreating) return;
    MarkFacingArcView(unit);
    CentreViewOnUnit(unit);
    // Raised only while the planner is open, which DirectSmoke opens without it.
    gAreaFirePlanning = 1;
    const int16_t d = SupportPlannerScreen(unit, 0);
    gAreaFirePlanning = 0;
    // A cancelled pick, or the unit's own hex, leaves the unit without a fire order.
    if (d == 0 || d > 98) {
        u.fireOrder = kNoFireOrder;
        u.missionTimer = 6;
        // One past the map's limits, so the old target hex does not linger in the record.
        u.targetX = uint8_t(gMaxX + 1);
        u.targetY = uint8_t(gMaxY + 1);
        return;
    }
    u.fireOrder = 1004;
    u.missionTimer = 0;
    gAreaFireFlag = 1;
    FireWeapon(unit, -1);
    gAreaFireFlag = 0;
    AfterShot(unit);
    RequestCounterFire(unit, IsFootOrGun(unit) ? 15 : 10, true);
}

void DirectSmoke(int16_t unit) {
    if (!Valid(unit)) return;
    UnitRecord& u = gUnit[unit];
    if (IsOffMap(unit)) {
        OffMapNotice();
        return;
    }
    if (ShotsAvailable(unit, 0, 0) == 0 || u.status >= kStatusRetreating) return;
    // Saved before the planner opens so that a cancelled pick restores the earlier order, whereas
    // AreaFire drops it.
    const uint16_t order = u.fireOrder, spotter = u.spotter;
    const uint8_t tx = u.targetX, ty = u.targetY, delay = u.missionTimer;
    const int16_t d = SupportPlannerScreen(unit, 0);
    if (d >= 99) {
        u.fireOrder = order;
        u.spotter = spotter;
        u.targetX = tx;
        u.targetY = ty;
        u.missionTimer = delay;
        return;
    }
    u.fireOrder = 1003;
    u.missionTimer = 0;
    FireWeapon(unit, -1);
    AfterShot(unit);
    // Smoke from foot units and guns draws the highest chance here, 33, and without scatter the
    // request names the firer's exact hex.
    RequestCounterFire(unit, IsFootOrGun(unit) ? 33 : 10, false);
}

// The first matching refusal wins, so an off-map unit gets that notice whatever its other state.
// Neither gOrdersUnitCanFire nor the mission timer is involved here.
void UseSmokeDischargers(int16_t unit) {
    if (!Valid(unit)) return;
    const UnitRecord& u = gUnit[unit];
    if (IsOffMap(unit))
        OffMapNotice();
    // The water-crossing state shares the landing byte: 4 swimming, 5 snorkelling.
    else if (u.landingPending == 4)
        BarNotice(16, 8, "Not available to swimming DD tank! ..");
    else if (u.landingPending == 5)
        BarNotice(16, 8, "Not available to snorkelling tank! ..");
    else if (u.status > kStatusPinned)
        BarNotice(16, 8, "Not available if fleeing! ..");
    else
        FireSmokeDischargers(unit);
}
