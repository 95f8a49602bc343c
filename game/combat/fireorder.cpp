/*
 * Carries out the fire order held in a unit's record: an order below 1000 is the index of a target
 * unit, the codes above it aim at a hex. FireWeapon refuses calls that cannot go on, surveys the
 * slots for shots and ammunition, turns the firer, checks the range, then walks the four slots and
 * hands each one that passes to a routine for smoke, mines, gunfire, bombardment or missiles.
 * Those routines report through the global gUnitFired, which FireWeapon gathers in a local and
 * writes back on exit. Fire drawn during a missile's flight can enter FireWeapon again, so
 * MissileFlight saves and restores shared state.
 */
#include "game/combat/fireorder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "game/combat/armourfire.h"
#include "game/combat/battlebar.h"
#include "game/combat/closeassault.h"
#include "game/combat/destroy.h"
#include "game/combat/directfire.h"
#include "game/combat/messages.h"
#include "game/combat/scatmines.h"
#include "game/combat/shots.h"
#include "game/combat/sighting.h"
#include "game/combat/smoke.h"
#include "game/combat/unitkind.h"
#include "game/combat/unitstate.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/files/recorder.h"
#include "game/forces/classset.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/helpline.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"

namespace {

constexpr ClassSet kAttackAircraft{44, 62, 214, 215, 223, 253};
constexpr ClassSet kFixedWing{44, 47, 50, 60, 61, 62, 214, 215, 223, 253};
constexpr ClassSet kHelicopters{53, 203, 204, 205, 221, 222};
constexpr ClassSet kSnipers{45, 143, 147, 164, 235, 242, 249};
constexpr ClassSet kStrikeAircraft{44, 214, 223};
constexpr ClassSet kSmokeGrenadeClasses{
    {1, 4},    20,         29,         40,  45,  {49, 51},   54,         55,         58,         {63, 65},
    {67, 101}, {110, 119}, {140, 147}, 149, 150, {160, 166}, {168, 172}, 174,        {176, 179}, {185, 195},
    206,       207,        212,        213, 218, {224, 235}, {240, 244}, {246, 250}, 254};
// The next three sets hold weapon classes, not unit classes, and are tested against weaponClass.
// Each is contained in the one before: 12 has a minimum range but is announced as a SAM, so it is
// missing from kAtgm.
constexpr ClassSet kGuided{12, 13, 16, 17, 20, 21};
constexpr ClassSet kMinimumRangeGuided{12, 13, 20, 21};
constexpr ClassSet kAtgm{13, 20, 21};
constexpr ClassSet kNoTurretTurn{62, 253};
constexpr ClassSet kFixedHull{0, 44, 62, 214, 215, 223, 253};
// Hex orders use their own turning sets. Classes 44, 214 and 223 turn direction1 toward a target
// unit but not toward a hex, and class 0 is held still only for a target unit.
constexpr ClassSet kHexNoTurretTurn{62, 253, 44, 214, 223};
constexpr ClassSet kHexFixedHull{44, 62, 214, 215, 223, 253};
// Class 215 is left out although it is in kAttackAircraft, so its slot 3 weapon must still bear
// within 45 of the hull.
constexpr ClassSet kNoSlot4Arc{44, 62, 214, 223, 253};
constexpr ClassSet kStrikeShotRange{44, 214, 215, 223};
constexpr uint8_t kAssaultBoat = 42;

const WeaponRecord* SlotWeapon(const UnitRecord& u, int16_t slot) {
    const int16_t w = u.weapon[slot];
    return w >= 0 && w < kWeaponSlots ? &gWeaponTable[w] : nullptr;
}

// Once this holds, SlotWeapon for the same slot is not null, and callers dereference it without a
// second test.
bool IsUsable(const UnitRecord& u, int16_t slot) {
    return SlotWeapon(u, slot) && u.weaponActive[slot] && !u.slotHit[slot];
}

// A table range of 199 stays 199, while 200 and above become 1000, the same figure FireWeapon uses
// as its upper limit on distance.
int16_t StoredRange(const WeaponRecord& w) {
    return w.range > 199 ? int16_t(1000) : int16_t(w.range);
}

// Ranges are counted in hexes of 50 yards or metres, so 12 prints as 600 under codes 0 and 1 and
// as 12 under any other code.
void RangeLine(int16_t range) {
    if (gRangeCode == 0)
        BarPrint(18, 14, "range %u yards\n\n", unsigned(range) * 50u);
    else if (gRangeCode == 1)
        BarPrint(18, 14, "range %u metres\n\n", unsigned(range) * 50u);
    else
        BarPrint(18, 14, "range %u hexes\n\n", unsigned(range));
}

void FiringHeader(const UnitRecord& f, const UnitRecord* t) {
    BarText(18, 4, "%.15s firing", f.name);
    if (t) BarPrintOn(" at %.15s", t->name);
}

void CursorTo(int16_t x, int16_t y) {
    gCursorX = x;
    gCursorY = y;
    DrawOverviewMap(gViewSide, true);
}

void SmokePuff(int16_t firer, int16_t amount) {
    AddHexSmoke(gLoc[firer].x, gLoc[firer].y, amount);
}

// The flight of a long-range missile: the launcher's signature shows while it flies.
void MissileFlight(int16_t firer, int16_t range, int16_t tx, int16_t ty, uint32_t shortDelay) {
    // The longer the range, the likelier the full flight: a draw of 4 gives 14, so range 15 takes
    // this branch and range 14 only waits. At range 10 or less it cannot happen unless the draw is
    // negative.
    if (RandomBelow(10) + 10 < range) {
        // A shot fired at the launcher meanwhile is a call of its own: the missile's hit is
        // resolved with this call's firer and first-shot state.
        const int16_t firing = gFiringUnit;
        const uint8_t fired = gUnitFired;
        // Raised only around the sighting update. FireWeapon reads it to keep a call made in the
        // meantime from launching an ATGM of its own.
        gMissileInFlight = 1;
        UpdateUnitSighting(firer, 2, 0);
        gMissileInFlight = 0;
        gFiringUnit = firing;
        gUnitFired = fired;
        ClearMessageBar();
        Delay(500);
        gShotAnnounced = 0;
        CursorTo(tx, ty);
        CentreViewOnHex(tx, ty, true, gViewSide);
        // Read after the sighting update, because that call may change whether the launcher is
        // still hidden.
        if (gLoc[firer].hidden == 0)
            AssignComputerFireOnHex(gLoc[firer].x, gLoc[firer].y, 50, gUnit[firer].side);
    } else {
        Delay(shortDelay);
    }
}

} // namespace

bool NameContains(const char* text, const char* word) {
    // The buffers start zeroed and at most 119 characters are copied, so both stay terminated
    // however long the input is. Null is read as empty text, and strstr finds an empty word in any
    // text.
    char a[120] = {}, b[120] = {};
    std::strncpy(a, text ? text : "", sizeof a - 1);
    std::strncpy(b, word ? word : "", sizeof b - 1);
    for (char* p = a; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    for (char* p = b; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    return std::strstr(a, b) != nullptr;
}

// The slot must hold a weapon from the table, as the record is dereferenced unchecked. The first
// matching test wins, so narrow cases stand before broad ones and reordering the lines changes
// sounds. Some results are drawn at random, so two calls with the same arguments can differ.
int16_t DefaultShotSound(int16_t firer, int16_t slot, int16_t slotRange) {
    const UnitRecord& f = gUnit[firer];
    const WeaponRecord& w = *SlotWeapon(f, slot);
    const int wc = w.weaponClass, h = w.warheadSize, k = w.kill[kAmmoHE], p = w.penetration[kAmmoHE];
    const bool aircraft = kStrikeAircraft.Has(f.unitClass);
    const uint16_t order = f.fireOrder;
    if (wc == 8 || wc == 9) return 8;
    if (aircraft && h > 3 && slotRange > 1) return 23;
    if (h == 2 && wc == 4 && k == 20) return 200;
    if (h == 2 && wc == 4 && k == 16) return 213;
    if ((h == 2 || h == 3) && wc == 4) return 213;
    // Must stay ahead of the next test: a kill value of 36 is also above 7 and would otherwise
    // give 80 instead of 101.
    if (h == 2 && wc == 11 && (k == 36 || p == 9)) return 101;
    if (h == 2 && wc == 11 && (p == 24 || k > 7)) return 80;
    if (aircraft && h >= 2 && slotRange >= 2) return 6;
    if (aircraft && h == 1 && slotRange > 1) return 9;
    if (wc == 14 || wc == 15) return 28;
    if (h == 2 && k > 8) return 100;
    if (h == 2 && k > 4) return 213;
    if (order == 1003 && h < 2) return 21;
    // Warhead sizes below 2 under order 1003 have already returned 21, so here 1003 means size 2
    // or more.
    if (order == 1002 || order == 1003) return int16_t(RandomBelow(2) + 28);
    if (h == 1 && classCategory[f.unitClass] < kCategoryGun) {
        switch (k) {
        case 10:
            return 210;
        case 11:
        case 12:
        case 14:
            return 208;
        case 15:
            return 211;
        default:
            return RandomBelow(99) < 75 ? 209 : 53;
        }
    }
    // Order 1001 overrides the size tests below: sizes 6 and 7 give 74 here, but 212 and 73 under
    // other orders.
    if (order == 1001 && h > 5) return 74;
    if (h == 5 && k > 9) return 221;
    if (h == 5 || h == 6) return 212;
    if (h == 7) return 73;
    if (h == 4) return 23;
    if (h == 0 || (h == 1 && k < 3)) return RandomBelow(99) < 33 ? 66 : int16_t(61 + RandomBelow(5));
    if (h == 1) {
        if (k == 6) return 51;
        if (k == 7 || k == 9) return 206;
        if (k == 8 || k == 10 || k == 12 || k == 13) return 208;
        if (k == 11) return 209;
        if (k >= 14) return 212;
        return 52;
    }
    if (h == 2 || h == 3) return int16_t(28 + RandomBelow(2));
    return 74;
}

// The stages depend on their order. The slot survey fills heSlot, apSlot and longest for the
// refusals after it, and the firer turns before the range and arc tests. A call refused for range
// may therefore already have changed the firer's facing.
int16_t FireWeapon(int16_t firer, int16_t shots) {
    if (!IsTableUnit(firer)) return kFireBadFirer;
    UnitRecord& f = gUnit[firer];
    const int fc = f.unitClass;

    // These exits come before any slot fires: no slot fired in this call.
    if (fc == kClassDemolition) {
        if (f.radio == 0) {
            gUnitFired = 0;
            return kFireDemolitionNoRadio;
        }
        if (f.hqLink == 0) {
            gUnitFired = 0;
            return kFireDemolitionNoLink;
        }
    }
    // A slot of weapon class 25 is no gun. It is refused for area fire and for orders above 1000,
    // otherwise the charges are set off. If that returns 0 or less, the search goes on and the
    // unit may still fire its other slots.
    for (int16_t s = 0; s < 4; ++s) {
        if (!IsUsable(f, s) || SlotWeapon(f, s)->weaponClass != 25) continue;
        if (gAreaFireFlag || f.fireOrder > 1000) {
            gUnitFired = 0;
            return kFireChargesRefused;
        }
        if (DetonateCarriedCharges(firer) > 0) {
            gUnitFired = 0;
            return kFireChargesDetonated;
        }
    }

    CheckBlockHeap();
    // Named so that it lives until the function returns and spans every exit below.
    const DrawRecording recording;
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
    gUnitFired = 0;
    gFiringUnit = firer;
    gStopFiring = 0;
    bool fired = false;
    // From here on every exit goes through finish, so that gUnitFired reflects the whole call and
    // not just the last routine that wrote it. The local fired is captured by reference and read
    // at the moment of the exit.
    auto finish = [&](int16_t result) {
        CheckBlockHeap();
        gUnitFired = fired ? 1 : 0;
        return result;
    };
    auto clearOrder = [&f]() { f.fireOrder = kNoFireOrder; };

    if (firer >= gUnitCount) return finish(kFireBadFirer);
    if (f.status >= kStatusRetreating) return finish(kFireFirerBroken);
    if (f.reinforceTurn != 0) return finish(kFireNotArrived);

    // A copy, so the tests further down still see the order after clearOrder has wiped the record.
    // When it is 1000 or more, t is null, and each use of t must stay behind unitCall or
    // softTarget, which implies it.
    const uint16_t order = f.fireOrder;
    const bool unitCall = order < 1000;
    const int16_t target = unitCall ? int16_t(order) : int16_t(-1);
    const int16_t code = int16_t(order);
    UnitRecord* t = unitCall ? &gUnit[target] : nullptr;
    if (unitCall) {
        // kFireBadFirer also answers for a fixed-wing target whose damage has reached its front HE
        // armour value: 6 against 6 ends the call here.
        if (kFixedWing.Has(t->unitClass) && t->damage >= t->armour[kHitHullFront][kAmmoHE])
            return finish(kFireBadFirer);
        // Fire at a friend is refused whoever fires.
        if (t->side == f.side) return finish(kFireFriendlyTarget);
    }

    RecordEvent(kEventMapObject, int32_t(firer));
    RecordEvent(kEventUnit, int32_t(firer));
    int16_t range;
    int16_t tx, ty;
    if (unitCall) {
        RecordEvent(kEventMapObject, int32_t(target));
        RecordEvent(kEventUnit, int32_t(target));
        // Plain distance, used by the slot survey. For a target unit it is replaced by the sight
        // range before the range refusals.
        range = UnitDistance(firer, target);
        tx = gLoc[target].x;
        ty = gLoc[target].y;
    } else {
        tx = f.targetX;
        ty = f.targetY;
        // The outermost hexes are no targets: with gMaxX at 50, columns 1 to 48 are accepted.
        if (tx < 1 || tx > gMaxX - 2 || ty < 1 || ty > gMaxY - 2) return finish(kFireHexOnEdge);
        range = HexDistance(gLoc[firer].x, gLoc[firer].y, tx, ty);
    }

    const bool offMapNow = IsOffMapNow(f);
    const bool attackAircraft = kAttackAircraft.Has(fc);
    int16_t slotShots[4] = {};
    int32_t totalShots = 0;
    bool heSlot = false, apSlot = false;
    int16_t longest = 0;
    for (int16_t s = 0; s < 4; ++s) {
        if (!IsUsable(f, s)) continue;
        const WeaponRecord& w = *SlotWeapon(f, s);
        const int16_t slotRange = StoredRange(w);
        const int16_t minRange =
            kMinimumRangeGuided.Has(w.weaponClass) && !gStandoffAttack ? w.sabotRange : 0;
        int16_t n = shots >= 0 ? shots : ShotsAvailable(firer, s, 0);
        // The total takes the count before the overrides below. An off-map unit with no shots left
        // adds 0 here yet gets 9 in slotShots, which is why the test for no shots has to exempt
        // it.
        totalShots += n;
        if (offMapNow || attackAircraft) n = 9;
        if (order == 1001 || order == 1002) n = 6;
        slotShots[s] = n;
        // Only slots that have shots and suit the distance count, so longest stays 0 when none
        // does. A found slot makes it at least as large as range.
        if (n > 0 && range <= slotRange && range >= minRange) {
            if (f.ammo[s][kAmmoHE] > 0) heSlot = true;
            if (f.ammo[s][kAmmoAP] > 0 || f.ammo[s][kAmmoSabot] > 0 || f.ammo[s][kAmmoHEAT] > 0)
                apSlot = true;
            longest = std::max(longest, slotRange);
        }
    }

    const bool softTarget = unitCall && IsSoftTarget(target);
    bool footByAP = false, softVehicleByAP = false;
    // True when the ammunition in reach does not fit the order or the target at first sight. The
    // block below then looks for exceptions before refusing.
    const bool gate = (!heSlot && !apSlot) || (order == 1002 && f.smokeAmmo == 0) ||
                      (order == 1006 && !apSlot) || (softTarget && !heSlot);
    if (gate) {
        bool goOn = (order == 1003 && f.smokeAmmo > 0) || (order == 1002 && f.smokeAmmo > 0) ||
                    (order == 1001 && heSlot);
        // A soft vehicle may be engaged with AP rounds when no HE slot reaches it, unless the
        // firer is a fixed-wing aircraft.
        if (!goOn && unitCall && softTarget && t->vehicle && !heSlot && apSlot && !kFixedWing.Has(fc)) {
            softVehicleByAP = true;
            goOn = true;
        }
        // The call goes on here even if no slot suits the target. In that case footByAP stays
        // false and the later check for soft targets refuses with kFireSoftNeedsHE instead of
        // kFireNoSuitableAmmo.
        if (!goOn && unitCall && !t->vehicle && apSlot) {
            goOn = true;
            for (int16_t s = 0; s < 4 && !footByAP; ++s)
                if (f.weaponActive[s] && !f.slotHit[s] && SlotSuitsTarget(firer, target, s)) footByAP = true;
        }
        if (!goOn) {
            clearOrder();
            gFiringUnit = -1;
            return finish(kFireNoSuitableAmmo);
        }
    }
    // Covers a firer that does have an HE slot: finding a further slot with only AP or HEAT that
    // suits the target keeps such slots in play in the firing loop, where they would otherwise be
    // ruled out for lack of HE.
    if (unitCall && softTarget && !t->vehicle && apSlot && !footByAP)
        for (int16_t s = 0; s < 4; ++s)
            if (f.weaponActive[s] && !f.slotHit[s] && f.ammo[s][kAmmoHE] == 0 &&
                (f.ammo[s][kAmmoAP] > 0 || f.ammo[s][kAmmoHEAT] > 0) && SlotSuitsTarget(firer, target, s)) {
                footByAP = true;
                break;
            }

    if (totalShots == 0 && !offMapNow && order < 1001 && fc != 44 && fc != 214 && fc != 223) {
        clearOrder();
        return finish(kFireNoShots);
    }
    if (order == kNoFireOrder) {
        clearOrder();
        return finish(kFireNoOrder);
    }
    if (f.inUse != 1) {
        clearOrder();
        gUnitFired = 0;
        return finish(kFireSlotNotInUse);
    }
    // The refusals above leave the undo move alone. Those below come after it has been cleared.
    ClearUndoMove();

    if (unitCall && softTarget && !heSlot) {
        const int tcat = classCategory[t->unitClass];
        int16_t refusal = 0;
        if (footByAP) {
            // kFireNotArrived is returned here too, for a soft target that is neither a vehicle
            // nor a gun, infantry or team, so that code alone does not prove the firer is a
            // reinforcement.
            if (!t->vehicle && apSlot && tcat != kCategoryGun && tcat != kCategoryInfantry &&
                tcat != kCategoryTeam)
                refusal = kFireNotArrived;
        } else if (!softVehicleByAP) {
            refusal = kFireSoftNeedsHE;
        }
        if (refusal) {
            clearOrder();
            gFiringUnit = -1;
            gUnitFired = 0;
            return finish(refusal);
        }
    }

    const int fcat = classCategory[fc];
    const bool hasTurret = gLoc[firer].shape1 != kNoShape;
    int16_t bearing = 0;
    if (unitCall) {
        // From here range is what the firer can see, and it may differ from the distance used in
        // the survey. With a longest reach of 12, a distance of 10 and a sight range of 14, the
        // call ends in kFireBeyondRange.
        range = SightRange(firer, target, VisionRange(firer));
        // Infantry next to an armoured vehicle assaults instead of firing, if no slot was chosen
        // by hand and its nerve holds: morale 80 gives 8, which beats a suppression plus
        // fireSignature of 7 but not of 8. The call ends here whatever the assault brings.
        if (range < 2 && f.shots[0] < 6 && fcat == kCategoryInfantry &&
            t->armour[kHitHullRear][kAmmoAP] > 0 && f.morale / 10 > f.suppression + f.fireSignature &&
            (t->moveClass == kMoveWheeled || t->moveClass == kMoveWheeledArmoured ||
             t->moveClass == kMoveTracked) &&
            gWeaponSlotChoice == 0) {
            CloseAssault(firer, target, 1);
            fired = fired || gUnitFired;
            return finish(kFireCloseAssault);
        }
        const int16_t direction = HexDirectionToward(nullptr, gLoc[firer].x, gLoc[firer].y, tx, ty);
        bearing = HexBearing(gLoc[firer].x, gLoc[firer].y, tx, ty);
        if (fcat != kCategoryInfantry && !kNoTurretTurn.Has(fc)) {
            gLoc[firer].direction1 = direction;
            f.turretBearing = uint16_t(bearing);
        }
        if (!kFixedHull.Has(fc)) {
            bool turn = false;
            // An armoured unit with a turret at range 2 or more leaves its hull alone at this
            // step, since turning the turret is enough. Only the slot 3 weapon below can still
            // make it turn.
            const bool ruleAApplies = !classArmoured[fc] || range < 2 || !hasTurret;
            if (ruleAApplies) {
                const WeaponRecord* w0 = SlotWeapon(f, 0);
                turn = f.side == gCurrentPlayer || (w0 && (w0->weaponClass == 4 || w0->weaponClass == 19)) ||
                       f.rangingCount == 0;
            }
            // Slot 3 bears only within 45 of the hull, so a weapon there can be reason enough to
            // turn the hull. The random draw is made only when all the conditions before it hold.
            if (!turn) {
                const int16_t w3 = f.weapon[3];
                if (w3 > 0 && w3 < kWeaponSlots && gWeaponTable[w3].weaponClass > 5)
                    turn = true;
                else if (w3 >= 4 && range < 4 && softTarget && RandomOneTo(4) == 1)
                    turn = true;
            }
            if (turn && (fcat == kCategoryGun || f.speed > 0)) {
                gLoc[firer].direction0 = direction;
                f.hullBearing = uint16_t(bearing);
            }
        }
        // Tested after the turning above, so it measures the hull as it now stands. A difference
        // of 45 still passes, and a target on the firer's own hex is exempt.
        if (fc == kClassFortifications && !hasTurret &&
            AngleDifference(int16_t(f.hullBearing), bearing) > 45 && !OnHex(firer, tx, ty)) {
            gFiringUnit = -1;
            gUnitFired = 0;
            return finish(kFireFortArc);
        }
    } else {
        // Codes 1000 and 1005 fall through to this refusal, as does any hex order while
        // missionTimer is still running.
        if (!(order == 1001 || order == 1002 || order == 1003 || order == 1004 || order == 1006) ||
            f.missionTimer != 0)
            return finish(kFireBadHexOrder);
        const int16_t direction = HexDirectionToward(nullptr, gLoc[firer].x, gLoc[firer].y, tx, ty);
        bearing = HexBearing(gLoc[firer].x, gLoc[firer].y, tx, ty);
        if (fcat != kCategoryInfantry && !kHexNoTurretTurn.Has(fc)) {
            gLoc[firer].direction1 = direction;
            f.turretBearing = uint16_t(bearing);
        }
        // Unlike the rule for a target unit, this one uses no random draw and ignores slot 3. An
        // armoured unit with a turret turns its hull only below range 2.
        const bool hullMay = !kHexFixedHull.Has(fc) && (fc != kClassFortifications || hasTurret) &&
                             !(classArmoured[fc] && hasTurret && range >= 2) &&
                             (fcat == kCategoryGun || f.speed > 0);
        if (hullMay) {
            gLoc[firer].direction0 = direction;
            f.hullBearing = uint16_t(bearing);
        }
        if (order == 1003 || order == 1004) f.spotter = uint16_t(firer);
        // These classes place order 1003 smoke no further than the next hex: range 1 passes, range
        // 2 is refused.
        if (order == 1003 && kSmokeGrenadeClasses.Has(fc) && range > 1) return finish(kFireBadHexOrder);
        // After the survey longest is either at least range or still 0, so this acts only when no
        // slot reached the hex. A 1002 order let through on its smoke ammunition then runs at
        // range 0 and passes the refusals below.
        if ((order == 1001 || order == 1002) && range > longest) range = longest;
    }

    // A standoff attack skips these refusals and gets a fixed range in the slot loop.
    if (!gStandoffAttack) {
        // A target that cannot be seen is never fired at, whatever the weapon's reach.
        if (range >= kCannotSee) {
            clearOrder();
            return finish(kFireCannotSee);
        }
        if (range > 1000 || range > longest) {
            clearOrder();
            if (fc == 44 || fc == 214 || fc == 223) return finish(kFireFighterBeyondRange);
            return finish(range > 1000 ? kFireCannotSee : kFireBeyondRange);
        }
    }
    if (!unitCall) {
        CursorTo(tx, ty);
        KeepCursorInView();
    }
    // Cleared again so that the pinned-firer test in the loop sees only what this loop's slots
    // have done.
    gUnitFired = 0;

    // Each slot may overwrite the result, so it speaks for the last slot that set it. If slot 0
    // fires its gun and slot 1 falls short, the call returns kFireOutOfRange with gUnitFired at 1.
    int16_t result = kFireNothing;
    bool precise = false, announced = false, slotFired = false;
    for (int16_t slot = 0; slot < 4; ++slot) {
        const WeaponRecord* wp = SlotWeapon(f, slot);
        // Bombardment and the other hex orders need a warhead size of at least 2. Orders 1003 and
        // 1004 are exempt.
        if (!unitCall && order != 1003 && order != 1004 && (!wp || wp->warheadSize <= 1)) continue;
        if (!f.weaponActive[slot] || f.slotHit[slot] || !CanFireAt(firer, code, slot) ||
            !SlotSuitsTarget(firer, code, slot) || f.weapon[slot] < 0 || !wp)
            continue;
        // gStopFiring was cleared at the start, so if it is set now, that happened while an
        // earlier slot was firing. The remaining slots are dropped.
        if (gStopFiring && unitCall) return finish(kFireTargetBrokeOff);
        gShotAnnounced = 0;
        const WeaponRecord& w = *wp;
        const int wc = w.weaponClass;
        if (attackAircraft && f.ammo[slot][kAmmoHE] == 0) continue;
        if (unitCall && t->unitClass == kAssaultBoat && kAtgm.Has(wc)) continue;
        int16_t n = slotShots[slot];
        if (attackAircraft) n = 9;
        // A rate of fire of 7 gives 5, and anything up to 4 gives 2, so a smoke slot is not
        // stopped by the zero test below. The count only decides whether the slot takes part and
        // is not passed on to the firing routines.
        if (order == 1002 || order == 1003) n = std::max<int16_t>(int16_t(f.rateOfFire - 2), 2);
        if (n == 0) continue;

        const int16_t own = fc == 215 ? int16_t(53) : int16_t(f.weaponSound[slot]);
        gShotSound = uint8_t(HasSoundEffect(own) ? own : DefaultShotSound(firer, slot, StoredRange(w)));

        int16_t slotRange = StoredRange(w);
        int16_t minRange = gStandoffAttack ? int16_t(1) : int16_t(w.sabotRange);
        // Set before the range and arc tests and not reset between slots: once one slot qualifies,
        // later slots take the precise path too, apart from the exceptions named where the paths
        // divide.
        if (unitCall && order < 1001 &&
            (t->vehicle || t->unitClass == kClassFortifications || t->unitClass == 16 ||
             (wc == 16 && t->fireControl >= 100)) &&
            (kGuided.Has(wc) || kHelicopters.Has(t->unitClass) || !softTarget))
            precise = true;
        if (unitCall && t->moveClass == kMoveAir) {
            if (fcat == kCategoryInfantry) {
                // Setting slotRange to 0 is how the loop rules a weapon out: the comparison with
                // range further down then skips the slot at range 1 or more.
                if (!(wc == 1 || wc == 4 || wc == 12 || wc == 13 || wc == 20 || wc == 21)) slotRange = 0;
            } else {
                // Ends the whole call, not just this slot, so slots after a weapon of class 8 or 9
                // get no turn against an aircraft.
                if (wc == 8 || wc == 9) return finish(kFireFlameAtAircraft);
                if ((t->unitClass == 44 || t->unitClass == 223) && !(wc == 4 || wc == 12 || wc == 19)) {
                    slotRange = 0;
                    // With range raised by one the slot is skipped even at range 0. The raised
                    // value also stays for the slots that follow.
                    range = int16_t(range + 1);
                }
                if (attackAircraft && slotRange < 2) {
                    result = int16_t(kFireAircraftShortWeapon + slot);
                    continue;
                }
            }
        }
        // Slot 0 may already have laid its smoke when slot 1 gets here. This code then comes back
        // with gUnitFired at 1, so callers should read that flag to learn whether anything fired.
        if (order == 1003 && fcat == kCategoryInfantry && slot > 0) return finish(kFireSmokeFirstSlotOnly);
        if (!unitCall && slot != 0 && !(w.warheadSize > 0 || f.indirectFire)) slotRange = 0;
        if (wc == 12 && w.penetration[kAmmoHEAT] == 0 &&
            !(unitCall && (kFixedWing.Has(t->unitClass) || kHelicopters.Has(t->unitClass))))
            slotRange = 0;
        // The choice counts from 1 and slots from 0: a choice of 2 leaves only slot 1 its range,
        // and 0 leaves all four in play.
        if (gWeaponSlotChoice >= 1 && gWeaponSlotChoice <= 4 && slot != gWeaponSlotChoice - 1) slotRange = 0;
        if (wc == 16 && !(unitCall && t->fireControl >= 100)) slotRange = 0;
        if (gMissileInFlight && kAtgm.Has(wc)) slotRange = 0;
        if (unitCall && !t->vehicle && gWeaponSlotChoice == 0 && f.ammo[slot][kAmmoHE] == 0 && !t->crewed &&
            !footByAP)
            slotRange = 0;
        if (gStandoffAttack) {
            if (wc == 16 || wc == 17 || (wc == 12 && slotRange >= 100)) {
                minRange = 0;
                range = 50;
            } else {
                result = int16_t(kFireNotStandoff + slot);
                continue;
            }
        }
        if (slotRange < range) {
            if (f.weapon[slot] > 0) result = kFireOutOfRange;
            continue;
        }
        if (kGuided.Has(wc) && range < minRange && !gStandoffAttack) {
            result = kFireInsideMinimum;
            continue;
        }
        const int16_t offHull = AngleDifference(int16_t(f.hullBearing), bearing);
        // A difference of exactly 45 still bears in this and the next two tests. They come after
        // the turning step, so a unit that turned its hull normally passes.
        if (slot == 3 && !offMapNow && !kNoSlot4Arc.Has(fc) && offHull > 45) {
            result = kFireCannotBearSlot4;
            continue;
        }
        if (attackAircraft && fc != 215 && offHull > 45 && range != 0 && !gStandoffAttack) {
            result = kFireCannotBearSlot4;
            continue;
        }
        if (!hasTurret && !offMapNow && !attackAircraft && offHull > 45) {
            result = kFireCannotBearHull;
            continue;
        }
        if (attackAircraft && w.range > 1 && range < 2) {
            result = int16_t(kFireAircraftTooClose + slot);
            continue;
        }
        if (order == 1002 || order == 1003) {
            FireSmokeAtHex(firer, slot, tx, ty);
            fired = fired || gUnitFired;
            slotFired = true;
            result = kFireSmoke;
            continue;
        }
        // A seasoned crew is likelier to join in with a light second weapon. At range 7 a draw of
        // 65 holds fire and 75 fires, while an experience of 70 or less cannot draw high enough.
        // The test applies only beyond range 6 and after another slot has fired.
        if (slot > 0 && slotFired && w.warheadSize < 2 && w.penetration[kAmmoHE] == 0 &&
            w.penetration[kAmmoAP] == 0 && RandomBelow(f.experience) < range * 10 && !attackAircraft &&
            fc != kClassFortifications && fcat == kCategoryAfv && range > 6) {
            result = kFireMinesOrHeldFire;
            continue;
        }
        if (f.status >= kStatusPinned && unitCall && wc == 4 && w.warheadSize < 2) {
            result = kFirePinnedAa;
            if (gUnitFired == 0) RecordShotsFired(firer, slot, 8, 0);
            continue;
        }
        // Under order 1006 every slot that gets this far scatters mines, whatever its weapon
        // class.
        if (wc == 14 || wc == 15 || order == 1006) {
            FireScatterableAtHex(firer, slot, tx, ty);
            fired = fired || gUnitFired;
            slotFired = true;
            result = kFireMinesOrHeldFire;
            // An attack aircraft this close gets only one such slot per call.
            if (attackAircraft && fc != 215 && range <= 1) break;
            continue;
        }
        // Checked for each slot, because an earlier slot of the same call may have killed the last
        // men.
        if (unitCall && t->men == 0 && t->unitClass != kClassDemolition) {
            result = int16_t(kFireTargetNoMen + slot);
            continue;
        }

        gCombatOccurred = 1;
        if (!precise || (unitCall && t->moveClass == kMoveAssaultBoat) || !unitCall || wc == 18) {
            if (unitCall) {
                // The header is shown once per call. Later slots on this path fire without a new
                // one.
                if (!announced) {
                    announced = true;
                    if (kAtgm.Has(wc))
                        CursorTo(gLoc[firer].x, gLoc[firer].y);
                    else
                        CursorTo(tx, ty);
                    FiringHeader(f, t);
                    if (gStandoffAttack) {
                        BarPrint(18, 24, "STANDOFF ATTACK : %.15s", w.name);
                        RefreshScreen();
                        Delay(1000);
                    } else {
                        RangeLine(range);
                        RefreshScreen();
                        ShortMessagePause();
                    }
                    EndBarText();
                }
                FireGun(firer, slot, target);
                ReactToHiddenFire(target, firer);
                fired = fired || gUnitFired;
                slotFired = true;
                result = kFireGunFire;
                if (kSnipers.Has(fc) && t->unitClass == kClassDemolition && wc == 1) {
                    // A penetration of 3 gives 20 + 30, a chance of 50, and 0 leaves the base of
                    // 20.
                    const int32_t chance =
                        w.penetration[kAmmoHE] == 0 ? 20 : 20 + 10 * w.penetration[kAmmoHE];
                    SetBarInk(kMessageInk);
                    if (RandomBelow(100) < chance) {
                        BarPrint(18, 24, "Demolition Destroyed");
                        RefreshScreen();
                        Delay(1000);
                        EndBarText();
                        DetonateCarriedCharges(target);
                    } else {
                        BarPrint(18, 24, "Demolition Hit - No effect");
                        RefreshScreen();
                        Delay(1000);
                        EndBarText();
                    }
                }
            } else {
                if (!announced) {
                    announced = true;
                    BarText(18, 4, "%.15s firing", f.name);
                    if (gStandoffAttack) {
                        BarPrint(18, 24, "STANDOFF ATTACK : %.15s", w.name);
                        RefreshScreen();
                        Delay(1000);
                    } else {
                        if (order == 1001)
                            BarPrint(18, 14, "indirect fire\n\n");
                        else
                            RangeLine(range);
                        RefreshScreen();
                    }
                    EndBarText();
                }
                BombardHex(firer, slot, tx, ty);
                fired = fired || gUnitFired;
                slotFired = true;
                result = kFireBombarded;
            }
            continue;
        }

        // The precise path: missiles and armour-piercing fire at armour, and anything at aircraft.
        const bool atgm = kAtgm.Has(wc);
        // The first launch of a call shows the header and leaves smoke at the ATGM launcher only
        // on a draw above 49. Later launches take the branches below, where the puff is certain.
        if (!announced) {
            announced = true;
            CursorTo(atgm ? gLoc[firer].x : tx, atgm ? gLoc[firer].y : ty);
            FiringHeader(f, t);
            if (gStandoffAttack) {
                BarPrint(18, 24, "STANDOFF ATTACK : %.15s", w.name);
                RefreshScreen();
                Delay(1000);
                ClearMessageBar();
            } else {
                RangeLine(range);
                RefreshScreen();
                ShortMessagePause();
                if (wc == 12) {
                    SmokePuff(firer, 15);
                    AssignComputerFireOnHex(gLoc[firer].x, gLoc[firer].y, 20, f.side);
                    SetBarInk(kMessageInk);
                    BarPrint(18, 24, "SAM LAUNCH : %.15s", w.name);
                    RefreshScreen();
                    Delay(500);
                    ClearMessageBar();
                } else if (atgm) {
                    SetBarInk(kMessageInk);
                    BarPrint(18, 24, wc == 20 ? "TOP ATTACK ATGM LAUNCH : %.15s" : "ATGM LAUNCH : %.15s",
                             w.name);
                    RefreshScreen();
                    Delay(1000);
                    if (RandomBelow(99) > 49) {
                        SmokePuff(firer, 10);
                        AssignComputerFireOnHex(gLoc[firer].x, gLoc[firer].y, 20, f.side);
                    }
                    MissileFlight(firer, range, tx, ty, 500);
                }
            }
            EndBarText();
        } else if (atgm) {
            BarText(18, 24, wc == 20 ? "TOP ATTACK ATGM LAUNCH : %.15s" : "ATGM LAUNCH : %.15s", w.name);
            RefreshScreen();
            Delay(1000);
            MessagePause();
            SmokePuff(firer, 10);
            AssignComputerFireOnHex(gLoc[firer].x, gLoc[firer].y, 10, f.side);
            MissileFlight(firer, range, tx, ty, 1000);
            EndBarText();
        } else if (wc == 12) {
            BarText(18, 24, "SAM LAUNCH : %.15s", w.name);
            RefreshScreen();
            Delay(1000);
            MessagePause();
            SmokePuff(firer, 10);
            ClearMessageBar();
            SmokePuff(firer, 20);
            CursorTo(tx, ty);
            KeepCursorInView();
            EndBarText();
        }
        // A soft target can still come this way, for instance when a guided weapon is aimed at a
        // soft vehicle, and it is then resolved as gunfire.
        if (!softTarget)
            FireMissile(firer, slot, target);
        else
            FireGun(firer, slot, target);
        fired = fired || gUnitFired;
        slotFired = true;

        // Firing may give a hidden unit away, and the odds depend on weapon and range. For class
        // 12 a draw above 75 reveals it at range 20, but at range 21 it takes more than 90.
        if (gLoc[firer].hidden == 1) {
            bool seen = false;
            if (wc == 12) {
                seen = range < 21 ? RandomBelow(99) > 75 : RandomBelow(99) > 90;
            } else if (atgm) {
                seen = range < 10 ? RandomBelow(99) > 70 : RandomBelow(99) > 90;
                if (NameContains(w.name, "dragon") && RandomBelow(99) > 60) seen = true;
            } else if (wc == 8 || wc == 9 || wc == 18) {
                seen = RandomBelow(99) > 10;
            } else if (w.warheadSize > 2 && range < w.warheadSize * 4 + 21) {
                // For a warhead of size 5 the reach of this test is 5 * 4 + 21, so ranges up to 40
                // count, and a draw below 5 out of 30 reveals the firer.
                seen = RandomBelow(30) < w.warheadSize;
            }
            if (seen) gLoc[firer].hidden = 0;
        }
        result = kFirePrecise;
    }

    // Apart from the refusals, this is the one place where this function drops the order.
    // Otherwise a unit that has fired keeps its target for the next call. A rangingCount of 255
    // also no longer counts as 0 in the hull-turning rule.
    if (unitCall) {
        const int tcat = classCategory[t->unitClass];
        if ((fcat == kCategoryAfv || fcat == kCategoryCarrier) && tcat == kCategoryInfantry &&
            f.status == kStatusPinned && t->status == kStatusPinned) {
            clearOrder();
            f.rangingCount = 255;
        }
    }
    return finish(result);
}
