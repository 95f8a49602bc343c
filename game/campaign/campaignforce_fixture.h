// A small campaign force for the refit, after-battle and rebuild tests: nation 10's order of battle
// with one unit type of each smoke group, written into the current folder, and core units made
// straight into their slots from those types.
#pragma once

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/forces/oobfixture.h"
#include "game/forces/unitsfixture.h"

namespace campaign_test {

// OOB unit entries of the force's nation.
enum : int16_t {
    kTank = 1,         // Medium Tank, a gun of warhead 4
    kLightTank = 2,    // Light Tank, a gun of warhead 3
    kScoutCar = 3,     // Armoured Car with no weapon
    kCommandos = 4,    // Commandos, infantry
    kMortar = 5,       // Mortar, the large artillery load
    kMilitia = 6,      // Militia
    kHeavyArty = 7,    // Off-map Heavy Arty: always smoke, not the large load
    kMinelet = 8,      // Off-map Minelet MRL: the large load but no smoke
    kAtSquad = 9,      // Infantry with an anti-tank guided missile first
    kEngineers = 10,   // Para Engineers: commando and engineer smoke both
    kCrewEntryId = 249 // a vehicle's crew
};
inline constexpr int16_t kForceNation = 10;

inline void WriteForceNation() {
    std::vector<uint8_t> image = BlankOobImage();
    PutOobWeapon(image.data(), 1, MakeWeapon("75mm Gun", 1, 20, 4));
    PutOobWeapon(image.data(), 2, MakeWeapon("37mm Gun", 1, 15, 3));
    PutOobWeapon(image.data(), 3, MakeWeapon("Rifles", 2, 4, 1));
    PutOobWeapon(image.data(), 4, MakeWeapon("81mm Mortar", 5, 30, 5));
    PutOobWeapon(image.data(), 5, MakeWeapon("ATGM", 13, 25, 6));
    struct Entry {
        int16_t entry;
        const char* name;
        uint8_t unitClass;
        uint8_t weapon;
        uint8_t crew;
    };
    const Entry entries[] = {
        {kTank, "Tank", 13, 1, 4},
        {kLightTank, "Light Tank", 12, 2, 3},
        {kScoutCar, "Scout Car", 11, 0, 3},
        {kCommandos, "Commandos", 83, 3, 10},
        {kMortar, "Mortar", 5, 4, 5},
        {kMilitia, "Militia", 189, 3, 12},
        {kHeavyArty, "Heavy Arty", 156, 4, 6},
        {kMinelet, "Minelet", 210, 4, 6},
        {kAtSquad, "AT Squad", 1, 5, 6},
        {kEngineers, "Para Engineers", 141, 3, 8},
        {kCrewEntryId, "Crew", 54, 3, 3},
    };
    for (const Entry& e : entries) {
        OobUnitEntry u = MakeUnit(e.name, e.unitClass, uint8_t(kForceNation), e.weapon);
        u.crew = e.crew;
        u.speed = 8;
        u.swimSpeed = 2;
        u.cost = 100;
        u.rounds[0][0] = 30;
        u.rounds[0][1] = 12;
        u.sabotRounds = e.entry == kTank ? 6 : 0;
        u.heatRounds = e.entry == kTank ? 4 : 0;
        u.fireControl = 3;
        u.ewValue = 1;
        u.smokeDischargers = 2;
        u.radioChance = 40;
        for (int k = 0; k < 14; ++k)
            u.armour[k] = uint8_t(10 + k);
        PutOobUnit(image.data(), e.entry, u);
    }
    WriteNationFile(kForceNation, image);
    ForgetOobCache();
}

// The battle state of unitsfixture.h and a clean campaign: no mode, no points, empty pools.
inline void ResetCampaignForce() {
    ResetBattle();
    gScenario.nation[0] = uint8_t(kForceNation);
    std::memset(gPri, 0, sizeof gPri);
    gMoney = 0;
    gMoney2[0] = gMoney2[1] = 0;
    gCampNum = 1;
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
}

// A core unit in the slot, of the entry's type, in formation f at place p, off the map.
inline UnitRecord& PutCoreUnit(int16_t slot, int16_t entry, int16_t side = 0, uint16_t f = 0, uint8_t p = 0) {
    const uint8_t unitClass = GetOobUnit(LoadOobFile(kForceNation), entry).unitClass;
    UnitRecord& u = PutUnit(slot, side, unitClass, -1, -1);
    u.nation = uint8_t(kForceNation);
    u.oobEntry = uint16_t(entry);
    u.campaignCore = 1;
    u.formation = f;
    u.formationSlot = p;
    u.cost = 100;
    RegisterUnitType(slot, 0, 0);
    std::memcpy(u.name, GetOobUnit(LoadOobFile(kForceNation), entry).name, 15);
    return u;
}

// A formation of the side in use, commanded by the unit.
inline FormationRecord& PutFormation(int16_t f, int16_t side, uint16_t commander, uint8_t stage = 1) {
    FormationRecord& form = gForm[f];
    std::memset(&form, 0, sizeof form);
    form.inUse = 1;
    form.side = uint16_t(side);
    form.commandUnit = commander;
    form.hqUnit = commander;
    form.designator = uint16_t(f);
    form.campaignMode = stage;
    form.parentHq = kNoUnit;
    return form;
}

} // namespace campaign_test
