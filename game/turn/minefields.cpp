/*
 * Decides what a mined hex does to the unit that enters it, and whether a unit finds enemy
 * minefields and demolition charges near it. The mine count lives in the field's marker object,
 * while the mined and detected flags are kept per hex, so both have to be updated together. A
 * blast first shrinks or removes the field, then goes to the foot or the vehicle routine, which
 * apply losses directly to the shared unit records. Outcomes come from successive RandomBelow
 * draws, so adding or moving one shifts the results of those after it.
 */
#include "game/turn/minefields.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/map/shots.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/text.h"
#include "game/turn/engineers.h"
#include "game/turn/obstacles.h"
#include "game/turn/turnclasses.h"
#include "game/turn/turnmessages.h"

namespace {

constexpr int16_t kMineExplosion = 1548;
constexpr uint16_t kWreckShapeFirst = 1467; // + 0..2
constexpr uint16_t kDamagedShape = 1483;
constexpr int16_t kDetectSound = 1;
constexpr int16_t kMineKillSound = 72;

// A message about the unit at (x, y) of the bar, while the enemy has spotted it.
void ShowUnitMessage(int16_t unit, int16_t x, int16_t y, const char* format, const char* name,
                     int value = 0) {
    if (!IsUnitSpotted(unit)) return;
    OpenMessageBar(kAnnounceInk);
    // Just one of the two arguments is passed on, so the format needs a %s when a name is given
    // and a %d when it is null.
    if (name)
        PrintAt(x, y, format, name);
    else
        PrintAt(x, y, format, value);
    ShowMessageBar();
    MessagePause();
    CloseMessageBar();
}

// Men lost by a foot unit or motorcycle team in the field.
void FootCasualties(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    if (kMotorcycleClasses.Has(u.unitClass) && u.firstPassenger >= 0) UnloadCarrier(unit, false, 25, 10, -1);
    int16_t k = int16_t(1 + RandomBelow(2));
    // Capped at the men present, so the unsigned count cannot wrap below zero. A unit already at 0
    // men gets k = 0 and leaves below without a message.
    if (k > u.men) k = u.men;
    u.men = uint8_t(u.men - k);
    u.damage = uint16_t(u.damage + k);
    u.hitsTaken = uint8_t(std::min(255, u.hitsTaken + k));
    u.status = kStatusPinned;
    // Set apart from the status because AddSuppression may change the status again; the spent move
    // remains.
    u.movesUsed = 99;
    if (k <= 0) return;
    UpdateUnitIcon(unit);
    ShowUnitMessage(unit, 18, 14, k == 1 ? " %d CASUALTY in MINEFIELD" : " %d CASUALTIES in MINEFIELD",
                    nullptr, k);
    AddSuppression(unit, int16_t(3 * k));
    if (u.men == 0) {
        DestroyUnit(unit, 1, -1);
        RemoveObject(unit);
    }
}

// Resolves a blast under a vehicle: the first passenger is unloaded and hurt, then one draw
// against armour decides between a wreck and an immobilised vehicle.
void VehicleHit(int16_t unit, int16_t x, int16_t y, int16_t armour) {
    UnitRecord& u = gUnit[unit];
    const bool protectedVehicle = kMineProtectedClasses.Has(u.unitClass);
    // Taken before UnloadCarrier, which detaches the passenger from the carrier; the index is
    // still needed for its losses.
    const int16_t p = u.firstPassenger;
    if (p >= 0 && p < kUnitSlots) {
        UnloadCarrier(unit, false, 25, 10, -1);
        UnitRecord& q = gUnit[p];
        int16_t k = 0;
        if (protectedVehicle) {
            // A protected vehicle spares its passenger in 65 of 99 cases and otherwise costs it 0
            // to 2 men; without protection the loss is 0 to 9. Even a loss of 0 leaves the
            // passenger pinned with its move spent.
            if (RandomBelow(99) < 34) k = RandomBelow(3);
        } else {
            k = RandomBelow(10);
        }
        // The hits of the unloading may already have destroyed it: a loss is not brought back.
        if (q.inUse == 1 && q.status < kStatusAbandoned) {
            if (k > q.men) k = q.men;
            q.men = uint8_t(q.men - k);
            q.damage = uint16_t(q.damage + k);
            q.hitsTaken = uint8_t(std::min(255, q.hitsTaken + k));
            q.status = kStatusPinned;
            q.movesUsed = 99;
            UpdateUnitIcon(p);
            // Left without men it is lost, as a foot unit in the field is.
            if (q.men == 0) {
                DestroyUnit(p, 1, -1);
                RemoveObject(p);
            }
        }
    }
    // The draw is 0 to 8, so armour 7 is beaten by an 8 alone, one time in nine, and armour 8 or
    // more never is.
    if (RandomBelow(9) > armour) {
        // The chance is experience in 110: a crew with 55 bails out half the time, one with 0
        // never.
        if (RandomBelow(110) < u.experience) BailOutCrew(unit, true, 99);
        DestroyUnit(unit, 1, -1);
        const uint16_t shape0 = uint16_t(kWreckShapeFirst + RandomBelow(3));
        const uint16_t shape1 = uint16_t(kWreckShapeFirst + RandomBelow(3));
        PlaceMarkerObject(unit, shape0, shape1, x, y);
        gBlock[HexIndex(x, y)].smoke = kSmokeBurning;
        // The loss has uncovered the wreck: the enemy sees it go.
        OpenMessageBar(kAnnounceInk);
        PrintAt(18, 14, "%.15s DESTROYED by MINE", u.name);
        ShowMessageBar();
        PlayCombatSound(kMineKillSound);
        MessagePause();
        CloseMessageBar();
        SpreadLossShock(unit);
        return;
    }
    u.speed = 0;
    u.swimSpeed = 0;
    AddSuppression(unit, 10);
    u.damage = uint16_t(u.damage + 1);
    // Uncovered before the message, which ShowUnitMessage prints for spotted units only.
    gLoc[unit].hidden = 0;
    PlaceMarkerObject(unit, kDamagedShape, kDamagedShape, x, y);
    ShowUnitMessage(unit, 18, 14, "%.15s IMMOBILISED by MINE", u.name);
}

} // namespace

void EnterMinefield(int16_t x, int16_t y, int16_t unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    if (u.status >= kStatusAbandoned || gPref.PREF_MINES == 0 || IsEdgeHex(x, y)) return;
    const int idx = HexIndex(x, y);
    const int16_t m = FirstMineOrWireMarkerAt(x, y);
    // With no marker, or with wire on the hex, there is no field to set off, so the flags are
    // cleared to match.
    if (m < 0 || gWire[idx]) {
        SetHexMine(idx, 0);
        SetHexMineDetect(idx, 0);
        return;
    }
    MapObjectRecord& marker = gLoc[m];
    int32_t v = uint16_t(marker.direction1);
    // Comes before the hovercraft exit and the blast roll, so the move can't be taken back even
    // when nothing goes off.
    ClearUndoMove();
    const bool known = gMineDetect[idx] == 1;
    int32_t c = v + u.hexesMoved;
    if (!known && u.hexesMoved > 1) c += u.men;
    if (u.unitClass == kClassHovercraft) return;
    const bool engineer = IsEngineerUnit(unit);
    // Careful clearing troops that have not moved yet step into a known field slowly.
    const bool careful = u.unitClass == kClassEngineerTank || u.unitClass == kClassMineclearTank ||
                         classCategory[u.unitClass] == kCategoryInfantry;
    if (u.movesUsed == 0 && known && careful)
        c /= 10;
    else if (engineer)
        c /= 5;
    // With 100 mines and 1 hex moved, c is 101, then 96, then capped at 30: draws 0 to 30 set a
    // mine off, 31 in 50. Careful troops get 101 / 10 - 5 = 5, or 6 in 50.
    if (known) c = std::min<int32_t>(c - 5, 30);
    if (c < 1) c = 1;
    const int16_t r = RandomBelow(50);
    if (c < r) {
        if (!engineer) return;
        marker.hidden = 0;
        if (known) return;
        // Finding a new field uses up the engineer's move; a known one has already returned above.
        u.movesUsed = u.speed;
        PlayCombatSound(kDetectSound);
        SetHexMineDetect(idx, 1);
        // Engineers the enemy has not spotted find the field unseen: no message, no view on the hex.
        if (IsUnitSpotted(unit)) {
            CentreTurnView(x, y);
            OpenMessageBar(kAnnounceInk);
            PrintAt(12, 14, "%.15s detects MINEFIELD", u.name);
            ShowMessageBar();
            MessagePause();
            CloseMessageBar();
        }
        return;
    }
    // A mine goes off.
    SetHexMineDetect(idx, 1);
    ClearMessageBar();
    v = std::max<int32_t>(v - 1, 0);
    marker.direction1 = int16_t(v);
    // With 5 or more mines left the field always stays, with 2 it stays two times in five, and
    // with 0 it always goes.
    if (RandomBelow(5) < v) {
        marker.hidden = 0;
        // Four shapes by tens of mines: 19 gives the first, 20 the second, 40 and up the last.
        marker.shape0 = uint16_t(kMineShapeFirst + std::clamp<int32_t>(v / 10 - 1, 0, 3));
    } else {
        SetHexMine(idx, 0);
        SetHexMineDetect(idx, 0);
        RemoveObject(m);
    }
    CentreTurnView(x, y);
    AnimateShot(x, y, x, y, true, kMineExplosion, -1);
    int16_t a = std::max<int16_t>(u.size, u.armour[kHitHullSideA][kAmmoHE]);
    if (kMineProtectedClasses.Has(u.unitClass)) a = 7;
    if (classMoveClass[u.unitClass] == kMoveFoot || kMotorcycleClasses.Has(u.unitClass))
        FootCasualties(unit);
    else
        VehicleHit(unit, x, y, a);
}

// Makes two passes, fields first and charges second; the second starts from the chance the first
// one worked out.
void SearchForMinesAndCharges(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    if (classMoveClass[u.unitClass] == kMoveAir && !IsHelicopterClass(u.unitClass)) return;
    const bool engineer = IsEngineerUnit(unit);
    int32_t range, chance;
    if (engineer && u.status == kStatusReady) {
        range = 4;
        chance = 75;
    } else {
        if (u.status != kStatusReady) return;
        const int16_t calm = RandomBelow(20);
        const int16_t men = RandomBelow(10);
        const int16_t skill = RandomBelow(100);
        // All three draws are made before any is tested, so a failed search uses as many as a
        // passed one. With suppression 3, 5 men and experience 65 the odds are 17/20, 6/10 and
        // 66/100, about one in three together.
        if (calm < u.suppression || men > u.men || skill > u.experience) return;
        range = 2;
        chance = 25;
    }
    const int moved = u.hexesMoved;
    if (moved >= 21) return;
    // An engineer that has not moved reaches 100 and cannot miss; another unit reaches 50.
    if (moved == 0) chance += 25;
    if (moved > 2 || u.status != kStatusReady) {
        range /= 2;
        chance /= 3;
    }
    // Applies on top of the cut above: an engineer with 10 hexes moved goes from 75 to 25 to 8.
    if (moved > 9) chance /= 3;
    range = std::max<int32_t>(range, 1);
    chance = std::max<int32_t>(chance, 1);
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;

    for (int o = kObjMinefieldFirst; o < kObjMinefieldFirst + kObjMinefieldCount; ++o) {
        MapObjectRecord& marker = gLoc[o];
        if (marker.x <= 0 || marker.y <= 0 || !IsInHexTables(marker.x, marker.y)) continue;
        if (marker.owner == u.side) continue;
        const int idx = HexIndex(marker.x, marker.y);
        // The comparison excludes range itself: 4 reaches three hexes, 1 the unit's own hex.
        if (HexDistance(ux, uy, marker.x, marker.y) >= range || gWire[idx]) continue;
        // The draw comes first, so a field in reach that is already detected still uses one.
        if (RandomBelow(100) < chance && gMineDetect[idx] != 1) {
            SetHexMineDetect(idx, 1);
            marker.hidden = 0;
        }
    }

    // Helicopters in flight look for mines only; one on the ground goes on to the charges.
    if (u.flying && IsHelicopterClass(u.unitClass)) return;
    range = 2;
    // Halves what is left of the mine chance: an unmoved engineer on foot gets 50, while another
    // foot unit's 25 is cut to 15.
    chance /= 2;
    if (!engineer) chance = std::min<int32_t>(chance, 15);
    if (u.vehicle) {
        range = 1;
        chance /= 2;
    }
    chance = std::max<int32_t>(chance, 5);
    // These fixed values must follow the minimum of 5, which would otherwise raise them again.
    if (moved > 2) chance = 2;
    if (moved > 9) {
        chance = 1;
        range = 1;
    }
    for (int16_t c = 0; c < gUnitCount && c < kUnitSlots; ++c) {
        const UnitRecord& e = gUnit[c];
        if (e.unitClass != kClassDemolition || e.inUse != 1 || e.side == u.side) continue;
        if (e.status >= kStatusAbandoned || e.reinforceTurn != 0 || e.offMap) continue;
        if (IsEdgeHex(gLoc[c].x, gLoc[c].y) || gLoc[c].hidden != 1) continue;
        // Here the draw precedes the distance test, so every charge that passes the filters uses
        // one, however far away.
        if (RandomBelow(100) < chance && HexDistance(ux, uy, gLoc[c].x, gLoc[c].y) < range)
            gLoc[c].hidden = 0;
    }
}
