// Test helpers for the fire and combat rules: a cleared battle on a 40 x 40 map of open ground, and
// units and weapons put straight into their slots.
#pragma once

#include <algorithm>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/shell/random.h"

inline void ResetCombat() {
    ClearBattleTables();
    ClearMapData();
    gMaxX = 40;
    gMaxY = 40;
    gScenario.year = 80;
    gScenario.month = 6;
    gScenario.turn = 1;
    gScenario.visibility = 10;
    gPref = PreferencesRecord{};
    gCompSide = 2;
    gSideColour[0] = 0;
    gSideColour[1] = 1;
    gSightingUpdateActive = gDeploymentActive = gRetreatPassActive = gFireRevealOff = 0;
    gUnitFired = gAreaFireFlag = gWeaponSlotChoice = gStopFiring = gStandoffAttack = 0;
    gMissileInFlight = gShotAnnounced = gCombatOccurred = 0;
    gShotRange = 0;
    gShotAmmoKind = gClusterShot = gBombardmentShot = gEvading = gHitChancePreview = 0;
    for (int16_t f = 0; f < kFormationSlots; ++f)
        gForm[f].commandUnit = kNoUnit;
    SeedRandom(1);
}

// A unit in slot i of the side and class on hex (x, y) (x < 0: off the map), in use and Ready, with
// the class's movement flags, crewed unless a foot soldier, experience 65, no leader, formation 0.
inline UnitRecord& PutUnit(int16_t i, int16_t side, uint8_t unitClass, int16_t x = 20, int16_t y = 20) {
    UnitRecord& u = gUnit[i];
    std::memset(&u, 0, sizeof u);
    u.inUse = 1;
    u.side = uint8_t(side);
    u.unitClass = unitClass;
    u.moveClass = classMoveClass[unitClass];
    u.vehicle = u.moveClass != kMoveFoot;
    u.flying = IsAircraftClass(unitClass);
    u.crewed = !(classCategory[unitClass] == kCategoryInfantry || classCategory[unitClass] == kCategoryTeam);
    u.men = 5;
    u.experience = 65;
    u.morale = 70;
    u.firstPassenger = -1;
    u.carriedBy = -1;
    u.fireOrder = kNoFireOrder;
    u.crewLink = kNoUnit;
    u.unitType = kNoUnit;
    u.leader = kNoUnit;
    for (int s = 0; s < 4; ++s)
        u.weapon[s] = -1;
    gLoc[i].owner = uint16_t(side);
    gLoc[i].hidden = 0;
    gLoc[i].shape1 = kNoShape;
    if (x >= 0) PlaceObject(i, x, y);
    gUnitCount = int16_t(std::max<int>(gUnitCount, i + 1));
    return u;
}

inline WeaponRecord& PutWeapon(int16_t index, uint8_t weaponClass, uint8_t warhead, uint8_t accuracy,
                               uint8_t range) {
    WeaponRecord& w = gWeaponTable[index];
    std::memset(&w, 0, sizeof w);
    w.inUse = 1;
    w.weaponClass = weaponClass;
    w.warheadSize = warhead;
    w.accuracy = accuracy;
    w.range = range;
    return w;
}

// The weapon in the unit's slot, active, with rounds of HE, AP, sabot and HEAT.
inline void Arm(int16_t unit, int16_t slot, int16_t weapon, uint8_t he, uint8_t ap = 0, uint8_t sabot = 0,
                uint8_t heat = 0) {
    UnitRecord& u = gUnit[unit];
    u.weapon[slot] = weapon;
    u.weaponActive[slot] = 1;
    u.slotHit[slot] = 0;
    u.ammo[slot][kAmmoHE] = he;
    u.ammo[slot][kAmmoAP] = ap;
    u.ammo[slot][kAmmoSabot] = sabot;
    u.ammo[slot][kAmmoHEAT] = heat;
}

// The hex's record, to write: noted as changed for what is kept of the map.
inline HexRecord& Hex(int16_t x, int16_t y) {
    NoteHexRuleChange(HexIndex(x, y));
    return gBlock[HexIndex(x, y)];
}
