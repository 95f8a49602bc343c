/*
 * Spreads one burst over the units around its hex. ApplyHeBurst turns away ammunition that makes
 * no burst, cuts the kill value for ground and area fire, takes the radius from HeBurstRadius and
 * walks the units nearby. A unit in range takes suppression first; a chain of draws on distance,
 * movement, digging in and cover then decides whether it is caught and goes on to the soft or the
 * vehicle hit. The cluster and area fire flags are globals that must be set before the call. The
 * order of the draws is part of the behaviour, because scripted tests answer them one by one.
 */
#include "game/combat/heburst.h"

#include <algorithm>

#include "game/combat/destroy.h"
#include "game/combat/softhit.h"
#include "game/combat/unitstate.h"
#include "game/combat/vehiclehit.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/shell/arith.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"

uint8_t gBlastFromNearbyHex = 0;

namespace {

// Weapon classes whose burst stays on its own hex. The next set holds unit classes of the firer
// instead, so the two are tested against different fields.
constexpr ClassSet kGuidedBurst{12, 13, 20, 21};
constexpr ClassSet kMachineGunFirers{0, 4, 144, 149, 176, 177, 193, 194, 254};
constexpr uint8_t kAutoGrenadeLauncher = 7;
// Soft ground on the burst hex weakens HE for all units, while the two cover sets are read from
// each unit's own hex. Water is in both kinds.
constexpr uint32_t kSoftGround = kHexMud | kHexSwamp | kHexWater | kHexSnowdrifts | kHexStream | kHexSoftSand |
                                 kHexVolcanicSand;
constexpr uint32_t kHardCover = kHexRough | kHexBuilding | kHexWater | kHexImpassable;
constexpr uint32_t kLightCover = kHexTrees | kHexWoodenBuilding | kHexHole | kHexHedgerow;

int16_t KillOfKind(const WeaponRecord& w, int16_t kind) {
    switch (kind) {
    case kAmmoHE:
        return w.kill[kAmmoHE];
    case kAmmoAP:
    case kAmmoSabot:
        return w.kill[kAmmoAP];
    // HEAT has no kill value of its own here and is rated by warhead size.
    default:
        return w.warheadSize;
    }
}

bool IsFootCategory(const UnitRecord& u) {
    const int c = classCategory[u.unitClass];
    return c == kCategoryInfantry || c == kCategoryTeam;
}

} // namespace

// The rules run in order and later ones override earlier ones, so moving a line changes results.
// There is exactly one draw, and the result can be -1.
int16_t HeBurstRadius(int16_t x, int16_t y, int16_t target, int16_t firer, int16_t weapon, int16_t kind, int16_t kill) {
    const WeaponRecord& w = gWeaponTable[weapon];
    const UnitRecord& f = gUnit[firer];
    const int16_t warhead = w.warheadSize;
    const int wc = w.weaponClass;
    const int16_t firerDistance = HexDistance(x, y, gLoc[firer].x, gLoc[firer].y);
    // The draw adds 0 to 4: warhead 70 with a draw of 2 gives 72 / 24 = 3. Small results are
    // lifted to 1, then to 2 from warhead 8 up, and warheads below 4 drop to 0 outside cluster
    // shots.
    int16_t R = int16_t(std::max((RandomBelow(5) + warhead) / 24, 1));
    if (R < 2 && warhead >= 8) R = 2;
    if (warhead < 4 && !gClusterShot) R = 0;
    if (gClusterShot) R = std::max<int16_t>(R, f.flying ? 2 : 1);
    if (f.fireOrder == 1006) R = std::min<int16_t>(R, 2);
    // Comes after the cluster minimum, so guided and HEAT bursts lose that radius too.
    if (kGuidedBurst.Has(wc) || kind == kAmmoHEAT) R = 0;
    if (kMachineGunFirers.Has(f.unitClass) && wc == 3 && warhead == 1 && firerDistance > 1) R = std::max<int16_t>(R, 1);
    if (wc == 3 && (warhead == 2 || warhead == 3) && firerDistance > 1 &&
        (f.unitClass == kAutoGrenadeLauncher || (w.range > 20 && w.accuracy > 10 && w.kill[kAmmoHE] > 9 && kind == kAmmoHE)))
        R = std::max<int16_t>(R, 1);
    // The kill value is the one already cut for ground and area fire, so a shell of 9 on mud
    // arrives as 7 and does not get this extra hex.
    if (R == 0 && kill > 7 && (((wc == 4 || wc == 19) && warhead > 1) || wc == 11) && firerDistance > 1) R = 1;
    // Danger close: with radius 2 and the firer one hex away, 1 is left; with radius 0 and the
    // firer on the hex, -1. Codes above 1001 are exempt.
    if (target <= 1001 && !gClusterShot && !f.flying && firerDistance <= R) R = int16_t(R - 1);
    return R;
}

void ApplyHeBurst(int16_t x, int16_t y, int16_t target, int16_t firer, int16_t weapon, int16_t kind) {
    if (target < 0) target = 1001;
    // Checked before the indexes are used on the tables.
    if (!IsTableUnit(firer) || weapon < 0 || weapon >= kWeaponSlots || kind < 0 || kind > 3) return;
    const WeaponRecord& w = gWeaponTable[weapon];
    const UnitRecord& f = gUnit[firer];
    const bool area = gAreaFireFlag || f.fireOrder == 1004;
    const bool heavy = f.fireOrder == 1006 || gClusterShot;
    // AP makes a burst only in a mine mission or cluster shot, sabot in neither.
    if (kind == kAmmoSabot || (kind == kAmmoAP && !heavy) || w.weaponClass == 15) return;

    const int16_t warhead = w.warheadSize;
    const bool napalm = w.weaponClass == 18;
    int32_t kill = KillOfKind(w, kind);
    const HexRecord* bh = HexAt(x, y);
    // An HE kill of 12 on mud under area fire becomes 12 - 2 - 1 = 9. The minimum of 1 below keeps
    // weak shells from reaching zero or less.
    if (kind == kAmmoHE && !gClusterShot && bh && (bh->flags & kSoftGround)) kill -= 2;
    if (area) kill -= 1;
    kill = std::max<int32_t>(kill, 1);
    int32_t S = area ? 1 : std::max<int32_t>(kill / 2, 1);

    const int16_t R = HeBurstRadius(x, y, target, firer, weapon, kind, int16_t(kill));
    if (gShowBlastCircles && R > 0) {
        DrawBlastCircle(x, y, R, 11);
        RefreshScreenForPane(5);
        Delay(1000);
    }
    // The flying-target test reads the side armour of the unit the shot was aimed at; a burst aimed
    // at a hex has no such unit.
    const int32_t A = target < kUnitSlots ? gUnit[target].armour[kHitHullSideA][kAmmoAP] : 0;

    // Only units within the radius, or on the burst hex, can be touched (danger close may leave a
    // radius below 0).
    const int16_t reach = std::max<int16_t>(R, 0);
    for (int16_t n = NextUnitNear(x, y, reach, -1); n >= 0 && n < UnitsToScan();
         n = NextUnitNear(x, y, reach, n)) {
        UnitRecord& u = gUnit[n];
        gBlastFromNearbyHex = 1;
        // Passengers are skipped because their carrier answers for them; the unit named in the
        // order is skipped even if the target argument differs.
        if (n == f.fireOrder || n == target || n == firer || IsOffMapNow(u) || gLoc[n].x < 0 || gLoc[n].y < 0 ||
            u.reinforceTurn != 0 || u.carriedBy >= 0)
            continue;
        int16_t d = HexDistance(x, y, gLoc[n].x, gLoc[n].y);
        bool inRange = false;
        // Cluster shots do not take this branch, so for them even a unit on the burst hex keeps
        // the nearby flag at 1.
        if (OnHex(n, x, y) && !gClusterShot && u.inUse == 1) {
            AddSuppressionIfReady(n, int16_t(S));
            inRange = true;
            d = 0;
            gBlastFromNearbyHex = 0;
            // Draws of 51 to 98 leave the unit out, about half. The suppression just given stays.
            if (area && RandomBelow(99) > 50) {
                inRange = false;
                gBlastFromNearbyHex = 1;
            }
        } else if (u.inUse == 1) {
            inRange = d <= R;
            if (inRange && area && RandomBelow(99) > 50) inRange = false;
        }
        if (!inRange || u.status >= kStatusAbandoned) continue;
        S = std::max<int32_t>(1, kill / 4);
        const uint32_t flags = UnitHexFlags(n);

        if (IsSoftTarget(n) && !u.flying) {
            // Copies for this unit: protection cuts them, and the next unit must start from the
            // full kill.
            int32_t killU = kill, sizeU = warhead;
            AddSuppressionIfReady(n, int16_t(area ? 2 : 5));
            if (napalm) AddSuppressionIfReady(n, 10);
            if (gClusterShot) AddSuppressionIfReady(n, 25);
            bool caught = false;
            if (d == 0) {
                // Both draws are made even if the first succeeds. Together they catch about 58 in
                // 100; one hex away it is about 45.
                const bool first = RandomBelow(99) > 50;
                const bool last = RandomBelow(99) > 80;
                caught = first || last;
            } else if (d <= 2) {
                caught = RandomBelow(99) > (d == 1 ? 66 : 75);
                if (!caught) caught = RandomBelow(99) > 80;
            } else {
                caught = RandomBelow(99) > 80;
            }
            if (w.weaponClass == 1 && kill < 4 && RandomBelow(99) > 30) caught = false;
            // Movement exposes foot units: after 6 hexes a draw above 60 catches them.
            if (IsFootCategory(u) && u.hexesMoved > 2 && !caught) caught = RandomBelow(99) > 66 - u.hexesMoved;
            if (gClusterShot && R == 1 && !caught && f.flying) caught = RandomBelow(99) > 50 || RandomBelow(99) > 80;
            if (u.vehicle && d <= 1 && !u.dugIn && !caught) caught = RandomBelow(99) > 70;
            if (caught && area && RandomBelow(99) > 40) caught = false;
            if (u.landingPending == 1) caught = false;
            // Standing still cuts a kill of 200 to 132, and digging in then cuts that to about 43.
            // Each also gives a chance to escape entirely.
            if (caught && IsFootCategory(u) && u.hexesMoved == 0) {
                killU = MulFactor(killU, 0.66);
                if (RandomBelow(99) > 50) caught = false;
                if (caught && d > 1 && RandomBelow(99) > 33 && !gClusterShot) caught = false;
            }
            if (caught && u.dugIn) {
                killU = MulFactor(killU, 0.33);
                S /= 2;
                if (RandomBelow(99) > 33) caught = false;
                if (caught && d > 1 && RandomBelow(99) > 33 && !gClusterShot) caught = false;
            }
            if (caught) {
                // A hex with both kinds of cover counts as hard.
                if (flags & kHardCover) {
                    S = MulFactor(S, 0.75);
                    killU = MulFactor(killU, 0.66);
                    if (RandomBelow(99) > 66) caught = false;
                } else if (flags & kLightCover) {
                    S = MulFactor(S, 0.85);
                    killU = MulFactor(killU, 0.85);
                    if (RandomBelow(99) > 75) caught = false;
                }
            }
            if (caught && d > 1 && RandomBelow(99) > 50) {
                S = MulFactor(S, 0.33);
                killU = MulFactor(killU, 0.33);
            }
            if (kind == kAmmoHEAT) caught = false;
            if (caught) {
                S = std::max<int32_t>(S, 4);
                killU = std::max<int32_t>(killU, 1);
                if (d > 2) sizeU = std::max(warhead / 2, 1);
                AddSuppressionIfReady(n, int16_t(S));
                // With 125 values, even morale 99 fails one time in five; the vehicle branch draws
                // from 100 and can never shake it.
                if (RandomBelow(125) > u.morale) AddSuppression(n, 2);
                ShowBlastMark(n);
                ResolveSoftTargetHit(n, int16_t(killU), int16_t(sizeU), 0, firer);
            } else {
                AddSuppressionIfReady(n, S <= 1 ? int16_t(1) : int16_t(S / 2));
            }
            continue;
        }

        // Vehicles more than two hexes away are touched only by cluster shots and mine missions.
        if (d > 2 && !gClusterShot && !heavy) continue;
        AddSuppressionIfReady(n, 2);
        if (napalm) AddSuppressionIfReady(n, 25);
        if (gClusterShot || heavy) AddSuppressionIfReady(n, 15);
        bool caught = false;
        // Size lowers the threshold: a vehicle of size 5 on the burst hex is caught above 25. The
        // second draw is the only chance beyond two hexes.
        if (d <= 2) caught = RandomBelow(99) > (d == 0 ? 30 : d == 1 ? 50 : 66) - u.size;
        if (!caught) caught = RandomBelow(99) > 75 - u.size;
        if (gClusterShot && R == 1 && !caught && f.flying) caught = RandomBelow(99) > 40 || RandomBelow(99) > 70;
        if (caught && area && RandomBelow(99) > 40) caught = false;
        if (caught && u.dugIn) {
            S /= 2;
            if (RandomBelow(99) > 33) caught = false;
            if (caught && d > 1 && RandomBelow(99) > 33 && !gClusterShot) caught = false;
        }
        if (caught) {
            // Cover cuts only suppression and the chance here, since the vehicle hit is given the
            // weapon and not a kill value.
            if (flags & kHardCover) {
                S = MulFactor(S, 0.5);
                if (RandomBelow(99) > 66) caught = false;
            } else if (flags & kLightCover) {
                S = MulFactor(S, 0.85);
                if (RandomBelow(99) > 80) caught = false;
            }
        }
        if (caught && kind == kAmmoHE && !gClusterShot) {
            if (d == 1 && RandomBelow(99) < 25) caught = false;
            if (d > 1 && RandomBelow(99) < 50) caught = false;
        }
        if (caught && napalm && d > 1 && RandomBelow(99) > warhead + u.size) caught = false;
        // With armour 0 and no movement, a draw of 0 to 10 out of 30 still catches an aircraft at
        // altitude 1; armour 3 already gives 15 and lets it go. Above altitude 1 it always
        // escapes, though the draw is still made.
        if (caught && u.flying && u.altitude >= 1) {
            const int16_t roll = RandomBelow(int16_t(5 * u.hexesMoved + 30));
            if (5 * A + roll > 10 || u.altitude > 1) caught = false;
        }
        if (u.landingPending == 1) caught = false;
        if (caught) {
            S = std::max<int32_t>(S, 2);
            AddSuppressionIfReady(n, gBlastFromNearbyHex == 1 ? int16_t(1) : int16_t(S));
            if (RandomBelow(100) > u.morale) AddSuppression(n, 2);
            ShowBlastMark(n);
            if (kind != kAmmoHEAT) ResolveVehicleHit(n, weapon, kBurstRange, kind, firer, -1);
            // Passengers leave under the cut kill value and the firer's name. If the vehicle is
            // not caught they may still be put out, with weak fixed values and no firer.
            if (!u.transport && u.firstPassenger >= 0) UnloadCarrier(n, false, int16_t(kill), warhead, firer);
        } else {
            AddSuppressionIfReady(n, 1);
            if (RandomBelow(99) > 70 && !u.transport && u.firstPassenger >= 0) UnloadCarrier(n, false, 4, 2, -1);
        }
    }
    // Cleared at the end because the vehicle hit reads it, and a hit outside a burst must not be
    // taken for one from a nearby hex.
    gBlastFromNearbyHex = 0;
    CheckBlockHeap();
}
