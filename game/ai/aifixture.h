// Test helpers for the computer player: the turn rules' open battle with formations under computer
// control, sight set by hand, and the computer player's run-time state fresh.
#pragma once

#include <cstring>

#include "game/ai/computerturn.h"
#include "game/common/battlestate.h"
#include "game/common/typerecords.h"
#include "game/turn/turnfixture.h"

namespace aitest {

using turntest::DrawBelow;
using turntest::Hex;
using turntest::LeadingDraws;
using turntest::PutUnit;

inline LeadingDraws::Draw DrawOneTo(int32_t bound, int32_t value) {
    return {RandomDraw::OneTo, bound, value};
}

// A width x height battle of the turn rules with both sides played by the computer.
inline void ResetAiBattle(int width = 40, int height = 40) {
    turntest::ResetTurnBattle(width, height);
    std::memset(gWay, 0xFF, sizeof gWay);
    std::memset(gFormCon, 0, sizeof gFormCon);
    gCompSide = 3;
    gScenario.length = 20;
    ResetComputerPlayerForBattle();
}

// Formation f of the side in use, under computer control, with hq as its HQ unit.
inline FormationRecord& PutFormation(int16_t f, int16_t side, uint16_t hq) {
    FormationRecord& r = gForm[f];
    std::memset(&r, 0, sizeof r);
    r.inUse = 1;
    r.side = uint16_t(side);
    r.hqUnit = hq;
    r.parentHq = 0xFFFF;
    r.commandUnit = 0xFFFF;
    gFormCon[f] = 1;
    return r;
}

inline WeaponRecord& PutWeapon(int16_t index, uint8_t weaponClass, uint8_t warhead, uint8_t accuracy, uint8_t range) {
    WeaponRecord& w = gWeaponTable[index];
    std::memset(&w, 0, sizeof w);
    w.inUse = 1;
    w.weaponClass = weaponClass;
    w.warheadSize = warhead;
    w.accuracy = accuracy;
    w.range = range;
    return w;
}

inline void Arm(int16_t unit, int16_t slot, int16_t weapon, uint8_t he, uint8_t ap = 0) {
    UnitRecord& u = gUnit[unit];
    u.weapon[slot] = weapon;
    u.weaponActive[slot] = 1;
    u.slotHit[slot] = 0;
    u.ammo[slot][kAmmoHE] = he;
    u.ammo[slot][kAmmoAP] = ap;
}

inline void Sees(int16_t observer, int16_t target) {
    gLosList[observer][target] = 1;
}

} // namespace aitest
