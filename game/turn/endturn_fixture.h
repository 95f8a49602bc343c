// Test helpers for the end-of-turn passes: the turn rules' cleared battle with the state these
// passes also read, weapons and unit types put straight into their tables, and armed units.
#pragma once

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapviewvars.h"
#include "game/common/typerecords.h"
#include "game/turn/turnfixture.h"

namespace endturntest {

using turntest::Hex;
using turntest::PutUnit;
using turntest::TextCapture;

// A summer day of 1980 between nations 10 and 11 on an open width x height map, both sides played
// by people, no waits, no side broken, every formation without headquarters.
inline void ResetEndTurnBattle(int width = 40, int height = 40) {
    turntest::ResetTurnBattle(width, height);
    gSideBroken[0] = gSideBroken[1] = 0;
    gRetreatPassActive = 0;
    gCursorHidden = 0;
    gFireRevealOff = 0;
    gEditorMode = 0;
    for (FormationRecord& f : gForm)
        f.hqUnit = f.commandUnit = f.parentHq = kNoUnit;
}

inline WeaponRecord& PutWeapon(int16_t index, uint8_t weaponClass, uint8_t warhead, uint8_t range,
                               uint8_t killHE = 0) {
    WeaponRecord& w = gWeaponTable[index];
    std::memset(&w, 0, sizeof w);
    w.inUse = 1;
    w.weaponClass = weaponClass;
    w.warheadSize = warhead;
    w.range = range;
    w.accuracy = 50;
    w.kill[kAmmoHE] = killHE;
    return w;
}

inline UnitTypeRecord& PutType(int16_t index, uint8_t unitClass, uint8_t crew, uint8_t speed,
                               uint16_t cost = 100) {
    UnitTypeRecord& t = gUnitTypeTable[index];
    std::memset(&t, 0, sizeof t);
    t.inUse = 1;
    t.unitClass = unitClass;
    t.crew = crew;
    t.speed = speed;
    t.cost = cost;
    return t;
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

// An off-map battery of the side: off the map, with the support flag and its map object's owner.
inline UnitRecord& PutBattery(int16_t i, int16_t side, uint8_t unitClass) {
    UnitRecord& u = PutUnit(i, side, unitClass, -1, -1);
    u.finished = 1;
    u.offMap = 1;
    u.speed = 0;
    return u;
}

// A leader for the unit with the given rally and command ratings.
inline void GiveLeader(int16_t unit, int8_t rally, int8_t infantry = 0, int8_t artillery = 0,
                       int8_t armour = 0) {
    LeaderRecord& l = gLeader[unit];
    std::memset(&l, 0, sizeof l);
    l.inUse = 1;
    l.unit = uint16_t(unit);
    l.rally = rally;
    l.command[0] = infantry;
    l.command[1] = artillery;
    l.command[2] = armour;
    gUnit[unit].leader = uint16_t(unit);
}

} // namespace endturntest
