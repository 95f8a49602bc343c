/*
 * Resolves one infantry assault on a vehicle, from the first refusal to the final roll.
 * CloseAssault screens both units, sets off carried charges if there are some, and otherwise takes
 * armour, openness and courage from ReckonAssault. A run of nerve tests can then end the attempt
 * in suppression, flight or ordinary fire, and the target's passengers may beat it off. What is
 * left is a strength built from men, weapon and experience, which AssaultKillChance turns into a
 * percentage for one last draw. Units are changed in place in gUnit, and later steps read what
 * earlier ones wrote.
 */
#include "game/combat/closeassault.h"

#include <algorithm>

#include "game/combat/battlebar.h"
#include "game/combat/blast.h"
#include "game/combat/destroy.h"
#include "game/combat/fireorder.h"
#include "game/combat/messages.h"
#include "game/combat/shots.h"
#include "game/combat/unitstate.h"
#include "game/combat/vehiclehit.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/shell/arith.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr ClassSet kCannotBeAssaulted{44, 47, 50, 53, 60, 61, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253};
constexpr ClassSet kInfantryAtTeams{2, 142, 146, 165, 244};
constexpr ClassSet kBoldAssaulters{2, 20, 140, 141, 142, 145, 146, 165, 166, 170, 171, 174, 195, 244, 250};
constexpr ClassSet kCrewsAndHeadquarters{54, 55, 63, 229, 243};
// A subset of kCrewsAndHeadquarters, so these classes meet that set's 95 in 100 refusal before
// their own branch.
constexpr ClassSet kObservers{63, 229, 243};
constexpr ClassSet kSmallTeamsKeepNerve{2, 142, 146, 244};
constexpr uint8_t kFearlessNation = 5;

// Null for an empty slot (-1) or an index outside the weapon table, so callers test the pointer
// before use.
const WeaponRecord* SlotWeapon(const UnitRecord& u, int16_t slot) {
    const int16_t w = u.weapon[slot];
    return w >= 0 && w < kWeaponSlots ? &gWeaponTable[w] : nullptr;
}

void MaybeReveal(int16_t unit, int16_t below) {
    if (RandomBelow(10) < below) gLoc[unit].hidden = 0;
}

// Courage of 100 or more never panics and courage of 0 always does.
void PanicIf(int16_t assaulter, int16_t target, int32_t courage) {
    if (RandomOneTo(100) > courage) PanicRetreat(assaulter, 1, target);
}

} // namespace

// The cap from armour is applied before the floors, so the floors win: armour 30 caps at 0, yet
// the result is 5. The floors do not add up; the highest one that applies counts.
int32_t AssaultKillChance(int32_t q, int32_t armour, bool open, bool hidden, int status) {
    int32_t c = q / 70;
    c = std::min<int32_t>(c, 90 - 3 * armour);
    c = std::max<int32_t>(c, 5);
    if (open) c = std::max<int32_t>(c, 20);
    if (hidden) c = std::max<int32_t>(c, 17);
    if (status > 0) c = std::max<int32_t>(c, 17);
    return c;
}

AssaultOdds ReckonAssault(int16_t assaulter, int16_t target, int16_t d) {
    const UnitRecord& A = gUnit[assaulter];
    const UnitRecord& T = gUnit[target];
    AssaultOdds o{};
    o.armour = T.armour[kHitHullSideA][kAmmoHEAT];
    if (o.armour == 0) o.armour = T.armour[kHitHullSideA][kAmmoAP];
    const bool enclosed = T.armour[kHitTop][kAmmoAP] > 0;
    o.open = !enclosed;
    // A missing rear plate on hull or turret counts as an opening one time in five. The draw is
    // made only for such vehicles, so two calls on the same pair can disagree.
    if (enclosed && (T.armour[kHitHullRear][kAmmoAP] == 0 || T.armour[kHitTurretRear][kAmmoAP] == 0) &&
        RandomOneTo(5) == 1)
        o.open = true;
    if (o.open) o.armour = MulFactor(o.armour, 0.8);

    // Slot 0 is not looked at. The flags gather over the other slots, so one weapon may supply
    // antiArmour and another able.
    for (int16_t slot = 1; slot < 4; ++slot) {
        const WeaponRecord* w = SlotWeapon(A, slot);
        if (!w) continue;
        // The first matching branch decides: a weapon with AP rounds is judged on AP alone, even
        // if its HEAT would get through.
        if (w->penetration[kAmmoAP] > 0 && A.ammo[slot][kAmmoAP] > 0) {
            o.antiArmour = true;
            if (w->penetration[kAmmoAP] > o.armour || o.open) o.able = true;
        } else if (w->penetration[kAmmoHEAT] > 0 && A.ammo[slot][kAmmoHEAT] > 0) {
            o.antiArmour = true;
            if (w->penetration[kAmmoHEAT] > o.armour || o.open) o.able = true;
        } else if (w->weaponClass == 8) {
            o.antiArmour = o.able = o.flame = true;
        } else if (w->weaponClass == 2 && w->range < 2 && w->warheadSize > 2 && w->penetration[kAmmoHE] > 0 &&
                   A.ammo[slot][kAmmoHE] > 0 && RandomOneTo(int16_t(o.armour + 1)) == 1) {
            // Reached with a chance of 1 in armour + 1: 1 in 9 against armour 8, and certain
            // against armour 0.
            o.antiArmour = true;
            if (w->penetration[kAmmoHE] >= o.armour) o.able = true;
        } else if (o.open || T.unitClass == kClassFortifications) {
            // Against an open vehicle or a fortification a fitted weapon is enough, with no look
            // at its ammunition.
            o.antiArmour = o.able = true;
        }
    }

    // Kept signed: a badly shaken unit has no courage left, not a huge amount.
    int32_t C = std::max<int32_t>((A.morale + A.experience) / 2 - A.suppression / 2, 0);
    if (A.dugIn && d >= 1) C += 60;
    if (kBoldAssaulters.Has(A.unitClass) || o.open || o.flame) C += 10;
    if (gLoc[assaulter].hidden == 1) C = MulFactor(C, 1.1);
    if (o.open || T.status > 0 || o.flame)
        C = MulFactor(C, T.status == kStatusRetreating ? 1.4 : T.status == kStatusRouted ? 1.6 : 1.1);
    C = MulFactor(C, 1.2);
    // able is never set without antiArmour, so a unit with no suitable weapon pays both cuts: 89
    // falls to 66, then 49. One whose weapon cannot get through stops at 66.
    if (!o.antiArmour) C = MulFactor(C, 0.75);
    if (!o.able) C = MulFactor(C, 0.75);
    if (A.nation == kFearlessNation) C = std::max<int32_t>(C, 95);
    // Set last so that it overrides even a courage of 0; 999 is beyond the reach of the draws made
    // against it.
    if (T.unitClass == kClassFortifications) C = 999;
    o.courage = C;
    return o;
}

void CloseAssault(int16_t assaulter, int16_t target, int16_t fromFireOrder) {
    if (!IsTableUnit(assaulter) || !IsTableUnit(target)) return;
    UnitRecord& A = gUnit[assaulter];
    UnitRecord& T = gUnit[target];
    MapObjectRecord& ao = gLoc[assaulter];
    const MapObjectRecord& to = gLoc[target];
    if (T.men == 0 || A.shots[0] > 5 || kCannotBeAssaulted.Has(T.unitClass)) return;
    // A coordinate below 1 means the unit is off the map; a destroyed unit has x at -1.
    if (ao.x < 1 || ao.y < 1 || to.x < 1 || to.y < 1) return;
    const bool infAt = kInfantryAtTeams.Has(A.unitClass);
    if (classCategory[A.unitClass] != kCategoryInfantry && !infAt) return;
    const int16_t d = HexDistance(ao.x, ao.y, to.x, to.y);

    for (int16_t slot = 0; slot < 4; ++slot) {
        const WeaponRecord* w = SlotWeapon(A, slot);
        if (w && w->weaponClass == 25 && !A.slotHit[slot] && A.ammo[slot][kAmmoHE] > 0) {
            // The unit is moved first because the detonation is told only which unit, not which
            // hex. This path ends before courage is reckoned.
            PlaceObject(assaulter, to.x, to.y);
            DetonateCarriedCharges(assaulter);
            return;
        }
    }

    // Comes ahead of the nerve tests, so it happens even when the assault is then called off.
    AssignComputerFireOnHex(ao.x, ao.y, 33, A.side);
    // Reckoned once and kept, since a second call could draw a different openness.
    const AssaultOdds o = ReckonAssault(assaulter, target, d);
    const int32_t a = o.armour, C = o.courage;
    const bool hidden = ao.hidden == 1;

    if (!infAt) {
        const bool crewOrHq = kCrewsAndHeadquarters.Has(A.unitClass);
        // Crews and headquarters balk 95 times in 100. Others balk only when damage exceeds men:
        // with 4 men 12 times in 16, with 16 or more never.
        if ((crewOrHq && RandomOneTo(100) > 5) || (A.damage > A.men && RandomOneTo(16) > A.men)) {
            AddSuppression(assaulter, int16_t(RandomBelow(10) + 2 * A.damage + 10));
            MaybeReveal(assaulter, 4);
            gCombatOccurred = 1;
            // C was reckoned before the suppression just added, which therefore does not lower it
            // here.
            PanicIf(assaulter, target, C);
            return;
        }
        // Only a unit lacking an effective weapon is tested: courage 49 fails on draws of 50 to
        // 99, half the time.
        if ((!o.antiArmour || !o.able) && RandomBelow(100) > C) {
            MaybeReveal(assaulter, 4);
            PanicRetreat(assaulter, 1, target);
            return;
        }
    }

    if (A.suppression > 9 || A.status > 0 || A.unitClass == kClassCrew || T.armour[kHitHullSideA][kAmmoAP] == 0) {
        // When FireWeapon made the call, returning without firing keeps the two from calling each
        // other in a loop.
        if (!fromFireOrder) FireWeapon(assaulter, -1);
        return;
    }
    if (infAt && RandomBelow(100) > 50 && !fromFireOrder) {
        FireWeapon(assaulter, -1);
        if (RandomBelow(A.morale) < A.suppression) {
            AddSuppression(assaulter, int16_t(RandomBelow(4) + 4));
            MaybeReveal(assaulter, 4);
            gCombatOccurred = 1;
        }
        return;
    }
    // Every path in this branch returns, so these classes never carry an assault through.
    if (kObservers.Has(A.unitClass)) {
        if (!fromFireOrder) {
            if (RandomOneTo(100) > C) {
                PanicRetreat(assaulter, 1, target);
                return;
            }
            FireWeapon(assaulter, -1);
        }
        if (RandomBelow(A.morale) < A.suppression * 10) {
            AddSuppression(assaulter, int16_t(RandomBelow(10) + 10));
            MaybeReveal(assaulter, 4);
            gCombatOccurred = 1;
            PanicIf(assaulter, target, C);
        }
        return;
    }

    const int32_t m = T.status > 0 || hidden ? 4 : 10;
    // With morale 80 and suppression 6 the assault stalls 60 times in 80, or 24 in 80 if the
    // assaulter is hidden or the target shaken. Zero suppression always passes, and an open target
    // skips the test.
    if (!o.open && RandomBelow(A.morale) < A.suppression * m) {
        AddSuppression(assaulter, int16_t(RandomBelow(10) + 10));
        MaybeReveal(assaulter, 4);
        PanicIf(assaulter, target, C);
        gCombatOccurred = 1;
        return;
    }

    A.movedForSighting = 1;
    gCombatOccurred = 1;
    gCursorX = ao.x;
    gCursorY = ao.y;
    CentreViewOnHex(ao.x, ao.y, true, gViewSide);

    const bool crewOrHq = kCrewsAndHeadquarters.Has(A.unitClass);
    // S is used only against passengers. Nine undamaged men with a slot 0 HE kill of 2 give 9, 6,
    // 12, then 4.
    int32_t S = A.men;
    if (A.men > A.damage) S = MulFactor(S, 0.75);
    if (const WeaponRecord* w0 = SlotWeapon(A, 0)) S *= w0->kill[kAmmoHE];
    if (d == 0 && hidden) S *= 3;
    if (A.men > A.damage || crewOrHq) S = MulFactor(S, 0.4);
    if (T.firstPassenger >= 0 && UnitHexFlags(target) != kHexWater) {
        gShotSound = RandomBelow(99) < 33 ? 66 : uint8_t(61 + RandomBelow(5));
        AnimateShot(ao.x, ao.y, to.x, to.y, true, 1561, -1);
        // Clamped before the cast so that a large S cannot wrap to a negative number. The result
        // may be no valid unit, hence the checks that follow.
        const int16_t p = UnloadCarrier(target, false, int16_t(std::clamp<int32_t>(5 * A.men + S + 5, 0, 32767)),
                                        int16_t(A.men + 35), assaulter);
        if (IsTableUnit(p) && gUnit[p].men > 0 && gUnit[p].status == kStatusReady)
            AddSuppression(p, int16_t(RandomBelow(8) + 4));
        if (IsTableUnit(p) && gUnit[p].inUse == 1 && !gUnit[p].crewed) {
            const UnitRecord& P = gUnit[p];
            // Eight undamaged passengers facing nine men win 8 times in 39, with a further 1 in 12
            // chance if that fails.
            if (RandomBelow(int16_t(A.men + P.damage + 30)) < P.men || RandomOneTo(12) == 5) {
                BarText(16, 16, "INFANTRY ASSAULT ABORTED");
                RefreshScreen();
                AddSuppression(assaulter, int16_t(RandomBelow(10) + 10));
                if (P.suppression >= 9) AddSuppression(p, -2);
                MaybeReveal(assaulter, 5);
                gCombatOccurred = 1;
                MessagePause();
                EndBarText();
                // The assault ends here with no move counted and no anti-armour round spent.
                return;
            }
        }
    }

    BarText(12, 4, "%.15s ASSAULTING\n", A.name);
    BarPrint(12, 14, "%.15s ", T.name);
    RefreshScreen();
    EndBarText();

    // Any side above 1 gets -1, which matches no nation and avoids indexing past the two sides.
    const int sideNation = A.side <= 1 ? gScenario.nation[A.side] : -1;
    int32_t P = A.men;
    if (sideNation == kFearlessNation) P = MulFactor(P, 1.1);
    if (A.men > A.damage) P = MulFactor(P, 0.75);
    // P doubles as the mark to beat: a weapon is chosen only if its value reaches the strength of
    // the men alone.
    int16_t best = -1, h = 2, kind = 0;
    for (int16_t slot = 1; slot < 4; ++slot) {
        const WeaponRecord* w = SlotWeapon(A, slot);
        if (!w) continue;
        const int32_t bonus = w->weaponClass == 8 ? a : 0;
        const int16_t k = (w->penetration[kAmmoAP] > 0 && A.ammo[slot][kAmmoAP] > 0) ||
                                  (w->penetration[kAmmoHEAT] > 0 && A.ammo[slot][kAmmoHEAT] > 0)
                              ? 1
                              : 0;
        // HEAT 30 against armour 8 with nine men gives 31, well above the 6 of the men alone. For
        // weapon class 8 the bonus cancels the armour.
        const int32_t v = w->penetration[kAmmoHEAT] + bonus - a + A.men;
        if (AmmoInSlot(assaulter, slot, k) > 0 && v >= P && (w->range < 2 || k == 1)) {
            best = slot;
            P = v;
            h = w->warheadSize;
            kind = k;
        }
    }
    if (best < 0) {
        P = MulFactor(P, 0.66);
    } else {
        SetBarInk(kMessageInk);
        BarPrint(12, 24, "with %.15s", gWeaponTable[A.weapon[best]].name);
        RefreshScreen();
        MessagePause();
        EndBarText();
    }
    // Continuing that case at experience 70: 31 becomes 2170, then 3255 for not having moved, and
    // 3255 / 70 is a 46 in 100 chance.
    P = A.experience * P;
    if (best < 0 && sideNation != kFearlessNation) P = MulFactor(P, 0.66);
    if (d == 0 || A.hexesMoved == 0) P = MulFactor(P, 1.5);
    if (hidden) P *= 2;
    if (A.damage > A.men / 2 || (A.men < 3 && !kSmallTeamsKeepNerve.Has(A.unitClass))) P = MulFactor(P, 0.75);
    // These doublings stack: a shaken, open target multiplies P by eight.
    if (T.status > 0 || T.dugIn) P *= 2;
    if (o.open) {
        P *= 2;
        if (T.status > 0) P *= 2;
    }
    if (RandomBelow(100) > A.experience) P /= 2;
    if (A.movesUsed > 0 || A.hexesMoved > 0) {
        // Either counter at 1 earns the mildest cut, whatever the other one holds.
        if (A.movesUsed == 1 || A.hexesMoved == 1)
            P = MulFactor(P, 0.75);
        else if (A.movesUsed == 2 || A.hexesMoved == 2)
            P = MulFactor(P, 0.5);
        else
            P = MulFactor(P, 0.33);
        if (T.movesUsed > 0 || T.hexesMoved > 0) P = MulFactor(P, 0.75);
    }
    // Raised after the movement cut so that this assault does not count against itself; held at
    // 255 to avoid wrapping to 0.
    A.movesUsed = uint8_t(std::min<int>(A.movesUsed + 1, 255));
    // A target that has moved 20 hexes halves the value; one that stood still leaves it unchanged.
    const int32_t Q = P * 20 / (T.hexesMoved + 20);
    if (best >= 0) {
        if (!gFireRevealOff) SpendAmmo(assaulter, best, kind);
        ApplyBlastToHex(to.x, to.y, A.weapon[best], 1);
    }
    AddSuppression(target, int16_t(RandomBelow(10) + 5));

    // The target's status is read after the blast and suppression, so a change they make counts
    // here.
    const int32_t c = AssaultKillChance(Q, a, o.open, hidden, T.status);

    const int16_t shape = h < 5 ? 1513 : h < 8 ? 1548 : 1526;
    RecordShotsFired(assaulter, kAllSlots, 1, 1);
    AddSuppression(assaulter, 10);

    const int16_t r = RandomBelow(100);
    SetBarInk(kMessageInk);
    // One draw covers all outcomes. With c at 46, 0 to 45 destroys, 46 to 91 immobilises, or
    // destroys a vehicle with no speed, and 92 to 99 fails. A flying target with speed escapes the
    // middle band.
    if (r < c || (r < 2 * c && T.speed == 0)) {
        AnimateShot(ao.x, ao.y, to.x, to.y, true, shape, -1);
        PlaceUnitMarker(target, kWreckShape, 3);
        SetBarInk(kMessageInk);
        BarPrint(280, 14, " %.15s DESTROYED *****\n", T.name);
        RefreshScreen();
        KeepCursorInView();
        PlayCombatSound(4);
        MessagePause();
        BailOutAfterHit(target, 50);
        DestroyUnit(target, 1, assaulter);
    } else if (r < 2 * c && T.speed > 0 && !T.flying) {
        AnimateShot(ao.x, ao.y, to.x, to.y, true, shape, -1);
        SetBarInk(kMessageInk);
        BarPrint(280, 14, "%.15s IMMOBILISED >>>>>\n", T.name);
        RefreshScreen();
        MaybeReveal(assaulter, 3);
        gCombatOccurred = 1;
        PlaceUnitMarker(target, kDamagedShape, 0);
        KeepCursorInView();
        T.swimSpeed = 0;
        // With its speed at 0, a later assault that lands in the middle band destroys this
        // vehicle.
        T.speed = 0;
        T.damage = uint16_t(T.damage + 1);
        T.status = kStatusPinned;
        AddSuppression(target, int16_t(RandomBelow(10) + 5));
        MessagePause();
    } else {
        AnimateShot(ao.x, ao.y, to.x, to.y, false, shape, -1);
        MaybeReveal(assaulter, 4);
        // Comes on top of the 10 points already taken, and falls more often on the less
        // experienced.
        if (RandomBelow(100) > A.experience) AddSuppression(assaulter, int16_t(RandomBelow(10) + 5));
        gCombatOccurred = 1;
        SetBarInk(kMessageInk);
        BarPrint(280, 14, "Assault Fails\n");
        RefreshScreen();
        MessagePause();
        RecordShotsFired(assaulter, kAllSlots, 6, 0);
    }
    EndBarText();
}
