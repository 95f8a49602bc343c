/*
 * Turns a unit into a loss and plays out the explosions that the loss sets off. DestroyUnit fires
 * carried charges first, then the blast of an ammunition carrier or a crashing helicopter, and
 * only then books the loss down the chain of passengers. Blasts can destroy neighbours and so lead
 * back into DestroyUnit; gBeingDestroyed and gChargesGoingOff mark the units in progress, and
 * gDestroyInProgress tells DetonateCarriedCharges that a destruction is already under way.
 * DetonateCarriedCharges can also be the way in, and then calls DestroyUnit itself once the
 * charges have gone off.
 */
#include "game/combat/destroy.h"

#include <algorithm>
#include <cstring>

#include "game/combat/battlebar.h"
#include "game/combat/blast.h"
#include "game/combat/experience.h"
#include "game/combat/messages.h"
#include "game/combat/shots.h"
#include "game/combat/smoke.h"
#include "game/combat/softhit.h"
#include "game/combat/unitstate.h"
#include "game/combat/vehiclehit.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/files/recorder.h"
#include "game/forces/classset.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/shell/arith.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"

uint8_t gDestroyInProgress = 0;

// The copy takes 10 bytes so that the nine letters of the name keep their terminating zero.
// ExplodeAmmunitionAt uses this record for hard targets but writes the same 96 and 48 as literals
// for soft ones, so the two places have to change together.
const WeaponRecord kAmmunitionExplosion = [] {
    WeaponRecord w{};
    std::memcpy(w.name, "Explosion", 10);
    w.weaponClass = 25;
    w.warheadSize = 48;
    w.kill[kAmmoHE] = 96;
    w.kill[kAmmoHEAT] = 48;
    w.inUse = 1;
    return w;
}();

namespace {

constexpr uint8_t kAmmoCarrier = 56;
constexpr ClassSet kMineResistant{217, 219, 220, 237, 238};
constexpr int16_t kBigExplosionAnimation = 1526;

// Units being destroyed just now: an explosion inside their own destruction does not start it again
// (two ammunition carriers would otherwise blow each other up without end).
bool gBeingDestroyed[kUnitSlots] = {};
// Units whose charges are going off just now: their own destruction does not set them off again.
bool gChargesGoingOff[kUnitSlots] = {};

// Percent chance before size and cover are counted: 90 in the charge's own hex, 80 next door, down
// to 40 at four hexes. A distance outside the table, negative ones included, gives 20.
int16_t ChargeChance(int16_t d) {
    static constexpr int16_t kByDistance[5] = {90, 80, 70, 60, 40};
    return d >= 0 && d < 5 ? kByDistance[d] : int16_t(20);
}

// The source is handed on to ExplodeAmmunitionAt, which leaves that unit out, so a secondary
// explosion beside a carrier does not hit the carrier itself.
void Explosion(int16_t x, int16_t y, int16_t source, bool secondary) {
    gShotSound = secondary ? 0 : 47;
    gCursorX = x;
    gCursorY = y;
    KeepCursorInView();
    AnimateShot(x, y, x, y, true, kBigExplosionAnimation, -1);
    if (secondary) {
        BarText(18, 4, "Secondary Explosion at %d,%d!", int(x), int(y));
        RefreshScreen();
    }
    DamageHexTerrain(x, y, 20);
    ExplodeAmmunitionAt(x, y, source);
    ApplyBlastToHex(x, y, kLargeExplosion, 1);
    AddHexSmoke(x, y, 75);
    PlayCombatSound(4);
    if (!secondary) {
        BarText(18, 4, "Ammo Explosion at %d,%d!", int(x), int(y));
        RefreshScreen();
    }
    MessagePause();
    EndBarText();
}

} // namespace

// Neither index is checked here, so callers must pass a table unit and a slot from 0 to 3. A true
// answer also means that the weapon number may be used as an index into gWeaponTable.
bool IsLoadedSlot(int16_t unit, int16_t slot) {
    const UnitRecord& u = gUnit[unit];
    const int16_t w = u.weapon[slot];
    return w >= 0 && w < kWeaponSlots && u.weaponActive[slot] && !u.slotHit[slot] &&
           u.ammo[slot][kAmmoHE] > 0;
}

void ShowBlastMark(int16_t unit) {
    if (gLoc[unit].hidden != 0 || !gShowBlastCircles) return;
    DrawBlastCircle(gLoc[unit].x, gLoc[unit].y, 0, 14);
    RefreshScreenForPane(5);
    MessagePause();
}

void (*gUnitLossWatch)(int16_t unit, int16_t killer) = nullptr;

// A unit whose destruction is still running is refused, which is what ends a chain of explosions.
// The position is copied before any blast, because DetonateCarriedCharges takes the unit off the
// map and later steps still need the hex. Once the flags are set there is no early return; a new
// one would have to restore both.
void DestroyUnit(int16_t unit, int16_t withPassengers, int16_t killer) {
    if (!IsTableUnit(unit) || gBeingDestroyed[unit]) return;
    if (gUnitLossWatch && gUnit[unit].status < kStatusDestroyed) gUnitLossWatch(unit, killer);
    gBeingDestroyed[unit] = true;
    // A blast can destroy a neighbour through a nested call. Putting back the earlier value
    // instead of 0 keeps the flag set until the outermost call ends.
    const uint8_t outer = gDestroyInProgress;
    gDestroyInProgress = 1;
    UnitRecord& u = gUnit[unit];
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    u.targetX = 255;
    u.targetY = 255;
    u.fireOrder = kNoFireOrder;

    // Charges go off once, and only from a unit not yet lost.
    if (!gChargesGoingOff[unit] && u.inUse == 1 && u.status < kStatusDestroyed) {
        // Only class 25 starts this; napalm alone does not, though it goes off along with a loaded
        // class 25 slot. The step has to come before the booking below, because
        // DetonateCarriedCharges returns 0 for a unit already destroyed.
        bool charged = false;
        for (int16_t s = 0; s < 4; ++s)
            if (IsLoadedSlot(unit, s) && gWeaponTable[u.weapon[s]].weaponClass == 25) charged = true;
        if (charged) DetonateCarriedCharges(unit);
    }

    if (u.unitClass == kAmmoCarrier && !IsEdgeHex(x, y) && u.status != kStatusAbandoned) {
        Explosion(x, y, unit, false);
        // The count is drawn before the draw that decides whether there are secondary explosions
        // at all, so both random numbers are used up each time. Each secondary explosion lies one
        // hex from the carrier, not from the one before it.
        const int16_t n = RandomOneTo(4) == 1 ? 2 : 1;
        if (RandomOneTo(3) == 1)
            for (int16_t i = 0; i < n; ++i) {
                int16_t sx, sy;
                HexStep(RandomBelow(6), 1, x, y, sx, sy);
                Explosion(sx, sy, unit, true);
            }
    }
    if (IsHelicopterClass(u.unitClass) && x >= 0 && y >= 0) {
        gShotSound = 0;
        AnimateShot(x, y, x, y, true, kBigExplosionAnimation, -1);
        ApplyBlastToHex(x, y, kLargeExplosion, 1);
        gCursorX = x;
        gCursorY = y;
        KeepCursorInView();
        PlayCombatSound(4);
        RemoveObject(unit);
        u.fireOrder = kNoFireOrder;
    }

    int16_t v = unit;
    // The loss walks down the carried chain: every passenger aboard is lost with its carrier.
    for (int guard = 0; guard < kUnitSlots; ++guard) {
        // The walk ends at the first link that is not a counted unit in use or is already lost, so
        // no loss is booked twice.
        if (!IsCountedUnit(v) || gUnit[v].inUse != 1 || gUnit[v].status >= kStatusDestroyed) break;
        UnitRecord& r = gUnit[v];
        r.hexesMoved = 0;
        // The men have to be added to the losses before the count is cleared: a unit with
        // hitsTaken 2 and 4 men ends with hitsTaken 6 and no men.
        AddMenLost(r, r.men);
        r.men = 0;
        r.status = kStatusDestroyed;
        r.damage = r.cost;
        gLoc[v].hidden = 0;
        AwardKillExperience(killer, v);
        ReleaseLeader(v, true);
        // The link is saved before it is cleared, and the copy must also outlast RemoveUnit below,
        // because the walk goes on from it.
        const int16_t next = r.firstPassenger;
        r.firstPassenger = -1;
        if (!r.crewed && !r.flying) RemoveObject(v);
        RemoveObject(int16_t(kObjIdTagFirst + v));
        // The passenger is unhooked even when withPassengers is not 1. It then survives without a
        // carrier, because the loop stops before reaching it.
        if (IsTableUnit(next) && gUnit[next].inUse == 1) gUnit[next].carriedBy = -1;
        RecordEvent(kEventUnit, int32_t(v));
        RecordEvent(kEventMapObject, int32_t(v));
        if (r.oobEntry == kCrewEntry) {
            RemoveUnit(v);
            RenumberFormationMembers();
        }
        if (withPassengers != 1) break;
        v = next;
    }
    gDestroyInProgress = outer;
    gBeingDestroyed[unit] = false;
}

// Called from DestroyUnit, this sets the charges off and clears the unit from the map, and the
// caller books the loss. Called on its own, it also destroys the unit, naming it as its own
// killer.
int16_t DetonateCarriedCharges(int16_t unit) {
    if (!IsTableUnit(unit) || IsOffMapNow(gUnit[unit])) return 0;
    UnitRecord& u = gUnit[unit];
    // Charges go off once: a unit already lost has nothing left to set off.
    if (u.inUse != 1 || u.status >= kStatusDestroyed) return 0;
    const bool outer = gChargesGoingOff[unit];
    {
        const DrawRecording recording;
        bool loaded = false;
        for (int16_t s = 0; s < 4; ++s)
            if (IsLoadedSlot(unit, s) && gWeaponTable[u.weapon[s]].weaponClass == 25) loaded = true;
        // A unit with napalm but no loaded class 25 slot leaves here, before any event is recorded
        // or the undo move is dropped.
        if (!loaded) return 0;
        RecordEvent(kEventMapObject, int32_t(unit));
        RecordEvent(kEventUnit, int32_t(unit));
        ClearUndoMove();
        gCursorX = gLoc[unit].x;
        gCursorY = gLoc[unit].y;
        KeepCursorInView();
        gChargesGoingOff[unit] = true;
        for (int16_t s = 0; s < 4; ++s) {
            const int16_t w = u.weapon[s];
            if (w < 0 || w >= kWeaponSlots || !u.weaponActive[s] || u.slotHit[s]) continue;
            const int wc = gWeaponTable[w].weaponClass;
            if (wc == 25 || wc == 18) DetonateSlotCharges(unit, s);
        }
    }
    // The unit's gChargesGoingOff flag is still set at this point, so DestroyUnit does not set the
    // same charges off again.
    if (!gDestroyInProgress) DestroyUnit(unit, 1, unit);
    RemoveObject(unit);
    gChargesGoingOff[unit] = outer;
    return 1;
}

int16_t DetonateSlotCharges(int16_t unit, int16_t slot) {
    if (!IsTableUnit(unit) || slot < 0 || slot > 3) return 0;
    UnitRecord& src = gUnit[unit];
    const int16_t weapon = src.weapon[slot];
    if (weapon < 0 || weapon >= kWeaponSlots) return 0;
    const WeaponRecord& w = gWeaponTable[weapon];
    const int16_t k = w.kill[kAmmoHE], s = w.warheadSize;
    // The count is read once, before anything is spent, so the loop ends after that many blasts
    // even when the ammunition setting keeps SpendAmmo from lowering it.
    const int16_t n = src.ammo[slot][kAmmoHE];
    const bool napalm = w.weaponClass == 18;
    if ((!napalm && w.weaponClass != 25) || n == 0) return 0;

    int16_t animation = 6400, sound = 4;
    if (!napalm) {
        animation = s < 5 ? 1513 : s < 8 ? 1548 : 1526;
        if (s < 5) sound = 2;
    }
    gShotSound = 0;
    // Radius by warhead: 3 gives 0 outside a cluster shot, 4 gives 1, and 30 gives 30 to 34 over
    // 24, which is 1 and is raised to 2. A warhead of 70 gives 2 or 3, depending on the draw.
    int16_t R = int16_t(std::max((RandomBelow(5) + s) / 24, 1));
    if (R < 2 && s >= 8) R = 2;
    if (s < 4 && !gClusterShot) R = 0;

    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    for (int16_t i = 0; i < n; ++i) {
        AnimateShot(x, y, x, y, true, animation, -1);
        DamageHexTerrain(x, y, s);
        if (napalm) {
            ApplyBlastToHex(x, y, kLargeExplosion, 1);
            if (RandomBelow(99) < 50) {
                int16_t nx, ny;
                HexStep(RandomBelow(6), 1, x, y, nx, ny);
                ApplyBlastToHex(nx, ny, kLargeExplosion, 1);
                AddHexSmoke(nx, ny, int16_t(s / 2));
            }
            if (RandomBelow(99) < 33) {
                int16_t nx, ny;
                HexStep(RandomBelow(6), 1, x, y, nx, ny);
                ApplyBlastToHex(nx, ny, kLargeExplosion, 1);
                AddHexSmoke(nx, ny, int16_t(s / 2));
            }
        }
        AddHexSmoke(x, y, int16_t(s / 2));
        PlayCombatSound(sound);
        SpendAmmo(unit, slot, kAmmoHE);
        if (gShowBlastCircles) {
            DrawBlastCircle(x, y, R, 11);
            RefreshScreenForPane(5);
            Delay(1000);
        }
        for (int16_t o = 0; o < UnitsToScan(); ++o) {
            if (o == unit) continue;
            UnitRecord& u = gUnit[o];
            // d0 keeps the true distance for the reach test, while d changes on the way: 999 puts
            // a helicopter at altitude 2 or more out of reach, and the floor of 1 lets kill and
            // warhead be divided by it.
            const int16_t d0 = HexDistance(gLoc[o].x, gLoc[o].y, x, y);
            int16_t d = d0;
            // A unit of size 3 two hexes away starts at 70 + 6 = 76; dug in, it keeps 0.6 of that,
            // about 45.
            int32_t c = ChargeChance(d) + 2 * u.size;
            if (u.dugIn) c = MulFactor(c, d <= 2 ? 0.6 : 0.3);
            if (IsHelicopterClass(u.unitClass)) {
                if (u.altitude >= 2) {
                    c = 0;
                    d = 999;
                } else if (u.altitude == 1) {
                    c = MulFactor(c, 0.5);
                }
            }
            c = std::min<int32_t>(c, 95);
            if (d == 0) c = std::max<int32_t>(c, 80);
            d = std::max<int16_t>(d, 1);
            // Suppression fades with distance but not below 2: radius 3 gives 3 - 1 + 2 = 4 at one
            // hex and 2 at two hexes.
            const int16_t p = int16_t(std::max(R - d + (d < 2 ? 2 : 0), 2));
            // The radius counts from the charge's own hex: at radius 0 the units on it are caught.
            const int16_t reach = d == 999 ? d : d0;
            if (u.inUse != 1 || reach > R || u.carriedBy >= 0 || IsOffMapNow(u) ||
                u.status >= kStatusAbandoned)
                continue;
            if (napalm && d <= 2) AddSuppressionIfReady(o, 15);
            AddSuppressionIfReady(o, 3);
            if (IsSoftTarget(o)) {
                if (RandomBelow(100) <= c) {
                    AddSuppression(o, p);
                    RefreshScreenForPane(5);
                    ShowBlastMark(o);
                    ResolveSoftTargetHit(o, int16_t(k / d), int16_t(s / d), 0, unit);
                } else {
                    AddSuppressionIfReady(o, int16_t(p / 2));
                }
            } else if (RandomBelow(100) <= c) {
                AddSuppression(o, int16_t(p / 2));
                ShowBlastMark(o);
                if (src.unitClass == kClassDemolition && OnHex(o, x, y) && u.vehicle && !u.flying &&
                    u.movesUsed > 0 && (u.speed > 0 || u.swimSpeed > 0)) {
                    // Warhead 4 against a vehicle that used 3 moves gives 4 + 2 + 15 = 21, or 10
                    // for a class in kMineResistant. Success takes away both speeds, so the
                    // vehicle stays where it is.
                    int32_t m = std::min<int32_t>(s + 2 + 5 * u.movesUsed, 80);
                    if (kMineResistant.Has(u.unitClass)) m /= 2;
                    if (RandomBelow(99) < m) {
                        u.speed = 0;
                        u.swimSpeed = 0;
                        PlaceUnitMarker(o, kDamagedShape, 0);
                        AddSuppressionIfReady(o, 25);
                    }
                }
                ResolveVehicleHit(o, weapon, d, kAmmoHE, unit, -1);
            }
        }
    }
    return 1;
}

void ExplodeAmmunitionAt(int16_t x, int16_t y, int16_t source) {
    if (gShowBlastCircles) {
        DrawBlastCircle(x, y, kAmmunitionBlastRadius, 11);
        RefreshScreenForPane(5);
        Delay(1000);
    }
    for (int16_t o = 0; o < UnitsToScan(); ++o) {
        UnitRecord& u = gUnit[o];
        // A unit off the map (carried, waiting, gone) has no distance to the blast.
        if (o == source || u.inUse != 1 || u.status >= kStatusAbandoned || gLoc[o].x < 0 || gLoc[o].y < 0)
            continue;
        const int16_t d = std::max<int16_t>(1, HexDistance(gLoc[o].x, gLoc[o].y, x, y));
        if (d > kAmmunitionBlastRadius) continue;
        // The suppression is 4 at distance 1, 1 at distance 2 and 0 at distance 3. Hard targets
        // get half, so beyond the next hex they get none.
        const int16_t p = int16_t(3 - d + (d < 2 ? 2 : 0));
        if (IsSoftTarget(o)) {
            if (RandomBelow(99) > 33) {
                AddSuppression(o, p);
                RefreshScreenForPane(5);
                if (d == 1) {
                    ShowBlastMark(o);
                    ResolveSoftTargetHit(o, int16_t(96 / d), int16_t(48 / d), 0, source);
                }
            }
        } else if (RandomBelow(99) > 66) {
            AddSuppression(o, int16_t(p / 2));
            ShowBlastMark(o);
            // Hard targets can be hit out to the full radius, unlike soft ones, which are hit only
            // at distance 1.
            ResolveVehicleHitBy(o, kAmmunitionExplosion, kBurstRange, kAmmoHE, source, -1);
        }
    }
    CheckBlockHeap();
}
