/*
 * Carries a campaign force from one battle to the next. ResetCoreForce takes the core off the map
 * and drops what was bought for the last battle, ResupplyCoreForce refills the units, and
 * CampaignBattlePurchase turns the value of the force into budgets for the player and the
 * computer. The budgets reach the purchase code through the globals gAllowed, gSpent, gCamp and
 * gMineBuy, which therefore have to be set before each purchase starts.
 */
#include "game/campaign/refit.h"

#include <algorithm>
#include <cstring>

#include "game/campaign/gamemodes.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/setup/newbattle.h"
#include "game/setup/purchase.h"
#include "game/shell/random.h"

// Both purchases are called through pointers so that another routine can take their place. Whoever
// changes one has to put it back, as it holds for the whole program.
bool (*gCampaignPurchaseScreen)(int16_t side) = PurchaseScreen;
void (*gCampaignComputerPurchase)(int16_t side) = AutoPurchaseForce;

namespace {

// Who carries smoke into the next battle, and how much.
constexpr ClassSet kAlwaysSmoke{5,   9,   10,  21,  31,  38,  130,        133, 137, 151, 152,
                                153, 154, 155, 156, 184, 196, {200, 202}, 236, 245, 252, 255};
// With a first weapon whose warhead size is above 3.
constexpr ClassSet kSmokeWithBigGun{11, 12,  13,  14,  15,  18,  32,  35,         36,  37,  39,  46,  52, 57,
                                    59, 102, 103, 104, 105, 106, 108, {125, 127}, 131, 132, 135, 139, 159};
// These classes get the larger load, but they must first pass the test at the top of SmokeRounds.
// 210 and 211 are in neither list above, so they pass it just as infantry.
constexpr ClassSet kArtilleryLoad{5,   9,   10,         21,  31,  38,  130, 133, 137, {151, 155},
                                  184, 196, {200, 202}, 210, 211, 236, 245, 252, 255};
// Counted for infantry alone. 141, 145 and 250 are in this list and the next, so they get both
// extras.
constexpr ClassSet kCommandoSmoke{{83, 88}, {96, 101}, 111, 141, 145, 229, {246, 250}};
constexpr ClassSet kEngineerSmoke{20, 140, 141, 145, 170, 171, 173, 174, 195, 250};
constexpr ClassSet kNoSmoke{3, 49, {75, 80}, 150, 178, 187, 188, {230, 233}};
constexpr ClassSet kMilitiaSmoke{160, 161, {189, 192}};

// Tenths, by mission: Assault, Advance, Delay, Defend.
constexpr int32_t kPlayerSupportFactor[4] = {25, 20, 5, 4};
constexpr int32_t kComputerFactor[4] = {27, 20, 5, 4};

constexpr int16_t kFirstMarkerObject = kObjUnitCount; // wrecks, markers, mines and obstacles
constexpr int16_t kLastMapObject = int16_t(kMapObjectCount - 1);

// A mission value of 4 or more counts as Defend, which keeps the index inside the four-entry
// factor tables.
int MissionIndex(uint8_t mission) {
    return mission < 4 ? int(mission) : int(kMissionDefend);
}
bool Attacks(uint8_t mission) {
    return mission == kMissionAssault || mission == kMissionAdvance;
}
bool Holds(uint8_t mission) {
    return mission == kMissionDelay || mission == kMissionDefend;
}
bool BothAdvance() {
    return gScenario.mission[0] == kMissionAdvance && gScenario.mission[1] == kMissionAdvance;
}

// The purchase points are 16 bits wide and the purchase screen offers at most 65000: a larger sum
// must not wrap to a tiny budget.
uint16_t PurchasePoints(int32_t points) {
    // Without the clamp 70000 would become 70000 - 65536 = 4464. A negative sum becomes 0.
    return uint16_t(std::clamp<int32_t>(points, 0, kCampaignPointsLimit));
}

// Rolls the amount by kind of unit and then lets the exceptions override it. The artillery load is
// 5 to 11 plus the bonus, and other vehicles and guns get 2 to 6 plus the bonus. Infantry gets 3
// to 5 in the first place of its formation and 2 or 3 elsewhere, where a positive bonus adds just
// 1.
int16_t SmokeRounds(int16_t unit, int16_t bonus) {
    const UnitRecord& u = gUnit[unit];
    const int c = u.unitClass;
    const bool infantry = classCategory[c] == kCategoryInfantry;
    // A unit with no weapon in its first slot has no warhead to test: no smoke from the big gun.
    const WeaponRecord* w0 = UnitWeapon(unit, 0);
    const bool bigGun = kSmokeWithBigGun.Has(c) && w0 && w0->warheadSize > 3;
    int32_t smoke = 0;
    if (kAlwaysSmoke.Has(c) || infantry || bigGun) {
        if (kArtilleryLoad.Has(c)) {
            smoke = RandomOneTo(3);
            smoke += RandomOneTo(3);
            smoke += RandomBelow(3);
            smoke += bonus + 3;
        } else if (infantry) {
            smoke = u.formationSlot == 0 ? RandomOneTo(3) + 2 : RandomOneTo(2) + 1;
            if (bonus > 0) smoke += 1;
            if (kCommandoSmoke.Has(c)) smoke += RandomBelow(3) + 1;
            if (kEngineerSmoke.Has(c)) smoke += RandomBelow(3) + 1;
        } else {
            smoke = RandomOneTo(3);
            smoke += RandomOneTo(3);
            smoke += bonus;
        }
    }
    // These come last because they replace the roll: a militia class gets its 1 or 2 even if it
    // failed the test above.
    if (kNoSmoke.Has(c))
        smoke = 0;
    else if (kMilitiaSmoke.Has(c))
        smoke = RandomOneTo(2);
    else if (c == kClassCrew)
        smoke = 1;
    // An anti-tank guided weapon in the first slot takes away whatever smoke was given, a crew's
    // single round included.
    if (u.inUse == 1 && w0 && kAntiTankGuided.Has(w0->weaponClass)) smoke = 0;
    return int16_t(smoke);
}

} // namespace

// Units go first, then formations, and the leaders are rebuilt last from what is left. Units that
// are not core are passed over by the first loop.
void ResetCoreForce() {
    gSideBroken[0] = gSideBroken[1] = 0;
    std::memset(gPri, 0, sizeof gPri);
    for (int16_t i = 0; i < kUnitSlots; ++i) {
        UnitRecord& u = gUnit[i];
        if (u.inUse != 1 || u.campaignCore != 1) continue;
        RemoveObject(i);
        u.firstPassenger = -1;
        u.carriedBy = -1;
        if (u.unitClass == kClassCrew) u.finished = 1;
        u.fireOrder = kNoFireOrder;
        u.targetX = u.targetY = 0;
        u.reinforceTurn = 0;
        u.suppression = 0;
        // Relies on the order of the status values: what lies below kStatusAbandoned recovers
        // fully, and the rest counts as lost.
        if (u.status < kStatusAbandoned) {
            u.status = kStatusReady;
            continue;
        }
        if (u.oobEntry != kCrewEntry) continue; // a lost vehicle waits for the rebuild screen
        const uint16_t vehicle = u.crewLink;
        // The link is checked against the table before it is used as an index, and the vehicle is
        // released only if it points back at this crew. This must happen before RemoveUnit frees
        // the slot.
        if (vehicle < kUnitSlots && int16_t(vehicle) < gUnitCount && gUnit[vehicle].crewLink == uint16_t(i))
            gUnit[vehicle].crewLink = kNoUnit;
        RemoveUnit(i);
    }
    const bool pbem = gCampNum == kModePbemCampaign;
    for (int16_t f = 0; f < kFormationSlots; ++f) {
        const FormationRecord& form = gForm[f];
        if (form.inUse != 1) continue;
        // Formations bought after the core stage last for one battle. In a PBEM campaign side 1
        // keeps its core formations too.
        const bool support = form.campaignMode > kStageCore;
        if (support || (!pbem && form.side == 1)) ClearFormation(f);
    }
    RebuildLeadersAndFormations();
    // A user campaign keeps the wrecks, markers, mines and obstacles on its map.
    if (gCampNum != kModeUserCampaign)
        for (int16_t o = kFirstMarkerObject; o <= kLastMapObject; ++o)
            RemoveObject(o);
}

// Without a type record the weapons and equipment stay as they are, but smoke is still rolled and
// the counters of the last battle are cleared.
void ResupplyUnit(int16_t unit) {
    if (!IsUnitInUse(unit)) return;
    UnitRecord& u = gUnit[unit];
    const UnitTypeRecord* t = UnitTypeOf(unit);
    u.smokeAmmo = 0;
    u.movedForSighting = 0;
    u.hitsTaken = 0;
    const int16_t bonus = MissionBonus();
    if (t) {
        u.fireControl = t->fireControl;
        u.ewValue = t->ewValue;
        for (int k = 0; k < 4; ++k) {
            if (u.weapon[k] < 0) continue;
            u.slotHit[k] = 0;
            u.ammo[k][kAmmoHE] = t->rounds[k][0];
            u.ammo[k][kAmmoAP] = t->rounds[k][1];
            u.ammo[k][kAmmoSabot] = 0;
            u.ammo[k][kAmmoHEAT] = 0;
            // The type has one count each for sabot and HEAT rounds, and both belong to the first
            // weapon; the other slots stay at 0.
            if (k == 0) {
                u.ammo[0][kAmmoSabot] = t->sabotRounds;
                u.ammo[0][kAmmoHEAT] = t->heatRounds;
            }
        }
    }
    u.smokeAmmo = uint8_t(std::clamp<int16_t>(SmokeRounds(unit, bonus), 0, 255));
    if (t) {
        // A radio can be gained here but is not taken away: with a chance of 30, rolls 0 to 29
        // give one.
        if (RandomBelow(100) < t->radioChance) u.radio = 1;
        const uint8_t category = classCategory[u.unitClass];
        const bool noDischargers =
            category == kCategoryInfantry || category == kCategoryTeam || category == kCategoryOffMapNaval;
        u.smokeDischargers = noDischargers ? 0 : t->smokeDischargers;
    }
    AddSuppression(unit, -999);
    u.fireOrder = kNoFireOrder;
    std::memset(u.shots, 0, sizeof u.shots);
    u.fireSignature = 0;
    u.revealedByFire = 0;
    u.hexesMoved = 0;
    u.movedForSighting = 0;
    u.movesUsed = 0;
    u.firstPassenger = -1;
    u.carriedBy = -1;
}

void ResupplyCoreForce() {
    for (int16_t i = 0; i < kUnitSlots; ++i) {
        const UnitRecord& u = gUnit[i];
        if (u.inUse != 1 || u.campaignCore != 1 || u.side != 0) continue;
        ResupplyUnit(i);
        // Cleared here and not in ResupplyUnit, so resupplying a single unit leaves it dug in.
        gUnit[i].dugIn = 0;
    }
}

int32_t MinimumSupportPoints(int difficulty) {
    if (difficulty <= -3) return 2500;
    if (difficulty == -2) return 2000;
    if (difficulty == -1) return 1750;
    return 1500;
}

// A force of 20000 that advances against a defender, with no victories and difficulty 0, gets
// 20000 / 10 = 2000, x 2.0 = 4000, plus a roll of 0 to 149. The order matters: a special battle
// halves the sum before the mission factor, while the terrain and assault sums are added after it
// in full.
int32_t PlayerSupportPoints(int32_t forceValue) {
    const ScenarioRecord& s = gScenario;
    const uint8_t own = s.mission[0], enemy = s.mission[1];
    const int32_t minimum = MinimumSupportPoints(s.campaignFlag);
    int32_t points = std::max<int32_t>(forceValue / 10, 200);
    points += 2 * int32_t(s.decisiveVictories[0]) + int32_t(s.marginalVictories[0]);
    if (gSpecialBattle == 1 || gSpecialBattle == 2) points /= 2;
    if (!BothAdvance()) points = points * kPlayerSupportFactor[MissionIndex(own)] / 10;
    if (gBeach && Attacks(own))
        points += 3000;
    else if (gWideRiver && Attacks(own))
        points += 1500;
    if (own == kMissionAssault) {
        const int16_t roll = RandomBelow(1000);
        points += roll + 3000;
    }
    if (Holds(enemy) && points < minimum) points = minimum;
    if (s.campaignFlag == -1) points += 100;
    if (s.campaignFlag == -2) points += 200;
    if (s.campaignFlag <= -3) points += 300;
    points += RandomBelow(150);
    points = std::max(points, Attacks(own) ? minimum / 2 : minimum / 3);
    // Above the limit the whole budget is lost, not just the excess. A defending force of 25800
    // would get at least 1032, and 26832 is more than 26000, so it gets 0.
    if (own == kMissionDefend && (forceValue > 26000 || forceValue + points > 26000)) points = 0;
    if (own == kMissionDelay && (forceValue > 32500 || forceValue + points > 32500)) points = 0;
    // Applied after the limits, so a user campaign's support value has the last word.
    if (gCampNum == kModeUserCampaign)
        points = CampaignBudget(UcGet(kUcSupportPoints, s.campaignBattle), points);
    return points;
}

// Works in 64 bits because a large force times 27 can pass the 32-bit range. A force of 3000
// against which the computer defends gives 3000 x 0.4 = 1200, plus 50.
int32_t ComputerBattlePoints(int32_t forceValue) {
    const uint8_t enemy = gScenario.mission[1];
    int64_t points = forceValue;
    if (!BothAdvance()) points = points * kComputerFactor[MissionIndex(enemy)] / 10;
    points = std::max<int64_t>(points, 150);
    if (enemy == kMissionDefend) points += 50;
    if (gBeach && Attacks(enemy))
        points += 100;
    else if (gWideRiver && Attacks(enemy))
        points += 50;
    return int32_t(std::min<int64_t>(points, INT32_MAX));
}

// Returns what the player's purchase returned. If that is false, or in a user campaign, the
// computer's budget is not worked out and gAllowed keeps the player's.
bool CampaignBattlePurchase(bool userCampaign) {
    const bool pbem = gCampNum == kModePbemCampaign;
    if (!pbem) {
        RemoveAllFormationsOfSide(1);
        RemoveAllUnitsOfSide(1);
    }
    const int32_t value = ForceValueOfSide(0);
    gCurrentPlayer = 0;
    gSpent = 0;
    gCamp = kStageSupport;
    gAllowed = PurchasePoints(PlayerSupportPoints(value));
    gMineBuy = 0;
    const bool bought = gCampaignPurchaseScreen(0);
    // Saved now, because gMineBuy is set back to 0 for the computer's purchase.
    gMineBuy2[0] = gMineBuy;
    if (bought && !userCampaign) {
        // The force is valued again here, so the support just bought raises the computer's budget
        // as well.
        gAllowed = PurchasePoints(ComputerBattlePoints(ForceValueOfSide(0)));
        gSpent = 0;
        gMineBuy = 0;
        if (!pbem) gCampaignComputerPurchase(1);
    }
    return bought;
}
