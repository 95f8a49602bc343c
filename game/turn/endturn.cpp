#include "game/turn/endturn.h"

#include <algorithm>

#include "game/combat/shots.h"
#include "game/combat/sightupdate.h"
#include "game/combat/smoke.h"
#include "game/combat/wrecks.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/turn/air.h"
#include "game/turn/command.h"
#include "game/turn/counterbattery.h"
#include "game/turn/endpass.h"
#include "game/turn/engineers.h"
#include "game/turn/minefields.h"
#include "game/turn/offmap.h"
#include "game/turn/recovery.h"
#include "game/turn/resupply.h"
#include "game/turn/retreats.h"

using namespace endpass;

namespace {

constexpr uint8_t kClassHovercraft = 239;
constexpr uint8_t kMineletWeaponClass = 15;
constexpr uint16_t kBombardmentOrder = 1001;
constexpr uint8_t kNoStepDirection = 9;
constexpr uint32_t kKeepsAfloat = kHexWoodBridge | kHexStoneBridge | kHexStream | kHexSwamp;

// Units still due as reinforcements never act on the map.
void GuardReinforcements() {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse == 1 && r.men > 0 && !IsOffMap(r) && r.status < kStatusRetreating && r.reinforceTurn != 0)
            r.finished = 1;
    }
}

bool Drowns(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    if (u.inUse != 1 || u.swimSpeed != 0 || u.unitClass == kClassHovercraft || IsCarried(u) ||
        u.drownExempt != 0 || u.reinforceTurn != 0)
        return false;
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    if (x <= 0 || y <= 0 || MoveClassOf(u) == kMoveAir) return false;
    const HexRecord* h = UnitHex(unit);
    return h && (h->flags & kHexWater) != 0 && h->elevation < -1 && (h->flags & kKeepsAfloat) == 0;
}

// Sighting of every unit in good order on the map, both sides, in slot order; nothing else moves
// while the memo of sight lines lives.
void RefreshSighting() {
    const SightLineMemo memo;
    for (int16_t u = 0; u < ScanCount(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.men == 0 || IsOffMap(r) || r.status >= kStatusRetreating) continue;
        UpdateUnitSighting(u, 3, 1);
        SearchForMinesAndCharges(u);
    }
}

bool DigsIn(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    const uint32_t flags = UnitHexFlags(unit);
    const uint8_t category = CategoryOf(u);
    if ((category == kCategoryInfantry || category == kCategoryTeam) && (flags & kHexDugIn)) return true;
    if (category != kCategoryInfantry && category != kCategoryTeam && !u.flying && (flags & kHexDugInTrench))
        return true;
    return (flags & kHexTrench) != 0;
}

} // namespace

void EndSideTurn(int16_t side) {
    GuardReinforcements();
    ApplyScreenSize();
    LaunchAirTransportRuns(side);
    LandParatroops(side);
    const ScopedSetting<uint8_t> hideCursor(gCursorHidden, 1, 0);
    RecoverSuppression(side);
    DestroyOverrunAbandoned();
    UpdateWreckMarkers();
    DrownUnitsInDeepWater();
    if (gScenario.turn > 2) DecaySmoke();
    const int16_t other = int16_t(1 - side);
    ResolveOffMapSupport(other);
    ResolveCounterBatteryFire(side);
    CheckSurrenders(side);
    ResolveEndOfTurnRetreats(side, -1);
    ClearMines(side);
    ClearDragonsTeeth(side);
    ClearWire(side);
    ResolveDemolitions(side);
    UpdateCommandLinks(side);
    ResupplyAmmunition(side);
    CapCarriedOverShots(side);
    HalveShotsFired(other);
    PrepareSideTurn(other);
    RefreshSighting();
}

void DrownUnitsInDeepWater() {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.unitClass != 210 && r.unitClass != 211)
            for (int s = 0; s < 4; ++s) {
                const WeaponRecord* w = SlotWeapon(r, s);
                if (w && w->weaponClass == kMineletWeaponClass) r.slotHit[s] = 1;
            }
        if (!Drowns(u)) continue;
        DestroyUnit(u, 1, -1);
        RemoveObject(u);
    }
}

void PrepareSideTurn(int16_t side) {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side) continue;
        r.aiTargeted = uint8_t(r.aiTargeted >> 1);
        if (CategoryOf(r) == kCategoryInfantry && RandomBelow(100) < r.experience - 50)
            r.movedForSighting = 0;
        else
            r.movedForSighting = r.hexesMoved;
        if (!IsCarried(r) && r.movedForSighting == 0 && DigsIn(u)) r.dugIn = 1;
        r.fireExposure = 0;
        r.movesUsed = 0;
        r.aiHandled = 0;
        r.hexesMoved = 0;
        r.moveDirection = kNoStepDirection;
        r.missionTimer = uint8_t(r.missionTimer < 6 ? 0 : r.missionTimer - 6);
        if (IsOffMap(r) && r.status == kStatusRetreating && r.missionTimer == 0) r.status = kStatusReady;
        if (r.unloadedThisTurn == 1) r.unloadedThisTurn = 0;
    }
}

void HalveShotsFired(int16_t side) {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side) continue;
        for (int16_t s = 0; s < 4; ++s) {
            const int16_t n = ShotsAvailable(u, s, 1);
            if (r.fireOrder == kBombardmentOrder)
                r.shots[s] = 0;
            else
                r.shots[s] = uint8_t(std::min<int16_t>(r.shots[s], n) / 2);
        }
        r.fireSignature = 0;
        r.revealedByFire = 0;
    }
    for (LeaderRecord& l : gLeader)
        l.rallyStrain = 0;
}

void CapCarriedOverShots(int16_t side) {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.fireOrder == kBombardmentOrder) continue;
        for (int16_t s = 0; s < 4; ++s) {
            const int16_t cap = int16_t(ShotsAvailable(u, s, 1) / 2);
            if (r.shots[s] > cap) r.shots[s] = uint8_t(cap);
        }
        r.fireSignature = 0;
        r.revealedByFire = 0;
    }
}
