#include "game/forces/unitcreate.h"

#include <gtest/gtest.h>

#include "game/forces/morale.h"
#include "game/forces/oobfixture.h"
#include "game/forces/unitsfixture.h"

namespace {

enum : int16_t {
    kRifles = 1,
    kMortar = 2,
    kTank = 3,
    kOffMapGuns = 4,
    kFort = 5,
    kFighter = 6,
    kFlamers = 7,
    kScoutTank = 8,
};

// Nation 10's file: a handful of units that show the creation rules.
std::vector<uint8_t> NationTen() {
    auto img = BlankOobImage();
    uint8_t* p = img.data();
    PutOobWeapon(p, 1, MakeWeapon("Rifle", 1, 8, 1));
    PutOobWeapon(p, 2, MakeWeapon("81mm Mortar", 2, 25, 4));
    PutOobWeapon(p, 3, MakeWeapon("105mm Gun", 3, 30, 6));
    PutOobWeapon(p, 4, MakeWeapon("Flamethrower", 13, 2, 2));
    OobUnitEntry rifles = MakeUnit("Rifle Squad", 68, 10, 1);
    rifles.crew = 9;
    rifles.rounds[0][0] = 12;
    rifles.cost = 20;
    PutOobUnit(p, kRifles, rifles);
    OobUnitEntry mortar = MakeUnit("Mortar Team", 5, 10, 2);
    mortar.crew = 4;
    mortar.rounds[0][0] = 30;
    PutOobUnit(p, kMortar, mortar);
    OobUnitEntry tank = MakeUnit("Medium Tank", 13, 10, 3);
    tank.weapons[1] = 1;
    tank.crew = 4;
    tank.speed = 20;
    tank.rounds[0][0] = 20;
    tank.rounds[0][1] = 10;
    tank.rounds[1][0] = 50;
    tank.sabotRounds = 6;
    tank.heatRounds = 4;
    const uint8_t armour[14] = {80, 50, 30, 90, 60, 40, 20, 120, 0, 0, 95, 0, 0, 0};
    std::memcpy(tank.armour, armour, sizeof armour);
    tank.era[0] = 3;
    tank.era[4] = 12;
    tank.slope[0] = 60;
    tank.cost = 150;
    tank.iconId = 300;
    tank.winterIconId = 301;
    tank.radioChance = 100;
    tank.vision = 25;
    tank.liftCapacity = 4;
    PutOobUnit(p, kTank, tank);
    OobUnitEntry guns = MakeUnit("Off-Map Guns", 10, 10, 3);
    guns.weapons[1] = 3;
    guns.rounds[0][0] = 40;
    guns.rounds[1][0] = 5;
    PutOobUnit(p, kOffMapGuns, guns);
    PutOobUnit(p, kFort, MakeUnit("Bunker", 0, 10, 1));
    PutOobUnit(p, kFighter, MakeUnit("Fighter", 44, 10, 1));
    PutOobUnit(p, kFlamers, MakeUnit("Flame Squad", 68, 10, 4));
    OobUnitEntry scout = MakeUnit("Scout Tank", 59, 10, 1);
    scout.liftCapacity = 3;
    scout.iconId = 40;
    PutOobUnit(p, kScoutTank, scout);
    return img;
}

class UnitCreation : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBattle();
        WriteNationFile(10, NationTen());
    }
    static int16_t Create(int16_t entry, int16_t side = 0, bool leader = true) {
        int16_t u = NewUnitSlot(side);
        CreateUnitFromOob(u, entry, side, leader);
        return u;
    }
    TempGameFolder folder_;
};

TEST_F(UnitCreation, NewSlotsAreZeroedWithLinksAtNone) {
    PutUnit(0, 0, 68);
    gUnit[1].men = 77; // left over from a removed unit
    int16_t u = NewUnitSlot(1);
    ASSERT_EQ(u, 1);
    const UnitRecord& r = gUnit[u];
    EXPECT_EQ(+r.men, 0);
    EXPECT_EQ(+r.inUse, 0);
    EXPECT_EQ(+r.side, 1);
    EXPECT_EQ(+r.unitType, kNoUnit);
    EXPECT_EQ(+r.firstPassenger, -1);
    EXPECT_EQ(+r.carriedBy, -1);
    EXPECT_EQ(+r.fireOrder, kNoFireOrder);
    EXPECT_EQ(+r.crewLink, kNoUnit);
    EXPECT_EQ(+r.leader, kNoUnit);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(+r.reservedA7[k], -1);
}

TEST_F(UnitCreation, ASideHoldsAtMost500Units) {
    for (int16_t i = 0; i < 500; ++i)
        PutUnit(i, 0, 68, -1);
    EXPECT_EQ(NewUnitSlot(0), -1);
    EXPECT_EQ(NewUnitSlot(1), 500);
}

// Experience and morale are the table value (or the troop quality) less one roll of 10 plus
// another, plus the formation's modifier; computed wide and clamped to the field.
TEST_F(UnitCreation, ExperienceAndMoraleComeFromTheTablesAndModifiers) {
    struct Case {
        int16_t entry;
        int16_t countryExp, quality;
        int8_t expMod, moraleMod;
        int32_t baseExp, baseMorale; // before the rolls
        int32_t expMax, moraleMax;
    } cases[] = {
        {kRifles, 1, 70, 0, 0, 62, 75, 255, 95},     // nation 10, 1980
        {kRifles, 1, 70, 5, -10, 67, 65, 255, 95},   // the formation's modifiers
        {kRifles, 0, 80, 0, 0, 80, 80, 255, 95},     // troop quality in place of the tables
        {kRifles, 1, 70, -100, 0, -38, 75, 255, 95}, // a negative sum stays 0, not 200-odd
        {kRifles, 1, 70, 0, 100, 62, 175, 255, 95},  // morale at most 95
        {kFort, 1, 70, 0, 100, 62, 175, 255, 95},    // and 30 more for a fortification
    };
    for (const Case& c : cases) {
        ResetBattle();
        gPref.PREF_COUNTRY_EXP = c.countryExp;
        gPref.PREF_TROOP_QUAL0 = c.quality;
        gBuyExperienceMod = c.expMod;
        gBuyMoraleMod = c.moraleMod;
        SeedRandom(21);
        int a = RandomBelow(10), b = RandomBelow(10), d = RandomBelow(10), e = RandomBelow(10);
        SeedRandom(21);
        int16_t u = Create(c.entry);
        int32_t exp = std::clamp(c.baseExp - a + b, 0, c.expMax);
        int32_t morale = std::clamp(c.baseMorale - d + e, 0, c.moraleMax);
        if (c.entry == kFort) morale += 30;
        EXPECT_EQ(+gUnit[u].experience, exp) << "entry " << c.entry << " exp mod " << int(c.expMod);
        EXPECT_EQ(+gUnit[u].morale, morale) << "entry " << c.entry << " morale mod " << int(c.moraleMod);
    }
}

TEST_F(UnitCreation, AUnitIsArmedAndArmouredFromItsType) {
    int16_t u = Create(kTank);
    const UnitRecord& t = gUnit[u];
    EXPECT_EQ(+t.inUse, 1);
    EXPECT_EQ(+t.nation, 10);
    EXPECT_EQ(+t.oobEntry, kTank);
    EXPECT_EQ(+t.unitClass, 13);
    EXPECT_STREQ(std::string(t.name, 15).c_str(), "Medium Tank");
    EXPECT_EQ(+t.men, 4);
    EXPECT_EQ(+t.speed, 20);
    EXPECT_EQ(+t.cost, 150);
    EXPECT_EQ(+t.engageRange, 30);
    EXPECT_EQ(+t.radio, 1);
    EXPECT_EQ(+t.vehicle, 1);
    EXPECT_EQ(+t.crewed, 1);
    EXPECT_EQ(+t.fireOrder, kNoFireOrder);
    EXPECT_EQ(+t.aiObjective, 0xFFFF);
    const uint8_t ammo[4][4] = {{20, 10, 6, 4}, {50, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(+t.weaponActive[k], 1);
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(+t.ammo[k][a], ammo[k][a]) << "slot " << k << " kind " << a;
    }
    // Hit locations 1 and 2 share the hull side, 5 and 6 the turret side; no HEAT value: steel.
    const uint8_t steel[9] = {80, 50, 50, 30, 90, 60, 60, 40, 20};
    const uint8_t heat[9] = {120, 50, 50, 30, 95, 60, 60, 40, 20};
    for (int l = 0; l < 9; ++l) {
        EXPECT_EQ(+t.armour[l][kAmmoHE], steel[l]);
        EXPECT_EQ(+t.armour[l][kAmmoAP], steel[l]);
        EXPECT_EQ(+t.armour[l][kAmmoSabot], steel[l]);
        EXPECT_EQ(+t.armour[l][kAmmoHEAT], heat[l]) << "location " << l;
    }
    EXPECT_EQ(+t.reactive[0], 3);
    EXPECT_EQ(+t.reactive[5], 12);
    EXPECT_EQ(+t.slope[0], 0); // the type's slope is not copied
    EXPECT_EQ(+t.icon, 300);
    EXPECT_EQ(+t.winterIcon, 301);
}

// The entry's move class code 0 leaves the class's own movement class; any other code is the
// movement class + 1.
TEST_F(UnitCreation, TheEntrysMoveClassCodeIsTheMovementClassPlusOne) {
    struct Case {
        uint8_t code, moveClass;
    } cases[] = {{0, 3}, {1, 0}, {2, 1}, {4, 3}, {6, 5}, {8, 7}}; // a medium tank's class moves tracked
    for (const Case& c : cases) {
        ResetBattle();
        auto img = NationTen();
        img[91080 + kTank] = c.code;
        WriteNationFile(10, img);
        ForgetOobCache();
        const int16_t u = Create(kTank);
        EXPECT_EQ(int(gUnit[u].moveClass), int(c.moveClass)) << "code " << int(c.code);
    }
}

TEST_F(UnitCreation, OffMapArtilleryHasSlotZerosHeInEverySlot) {
    int16_t u = Create(kOffMapGuns);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(+gUnit[u].ammo[k][kAmmoHE], 40);
    EXPECT_EQ(+gUnit[u].offMap, 1);
    EXPECT_EQ(+gUnit[u].finished, 1);
    EXPECT_EQ(+gUnit[u].indirectFire, 1);
}

TEST_F(UnitCreation, LeadersTakeTheUnitsArmAndRank) {
    struct Case {
        int16_t entry;
        uint8_t rank;
        int8_t ownArm; // the arm whose command starts at X - 5
    } cases[] = {{kRifles, 2, 0}, {kMortar, 3, 1}, {kTank, 2, 2}, {kOffMapGuns, 4, 1}, {kFighter, 4, 2}};
    for (const Case& c : cases) {
        ResetBattle();
        gPref.PREF_COUNTRY_EXP = 0;
        gPref.PREF_TROOP_QUAL0 = 70; // own arm 60 + 19 .. - 9, the others 15 + 19 .. - 9
        int16_t u = Create(c.entry);
        const LeaderRecord& l = gLeader[gUnit[u].leader];
        EXPECT_EQ(+gUnit[u].leader, u);
        EXPECT_EQ(+l.unit, u);
        EXPECT_EQ(+l.rank, c.rank) << "entry " << c.entry;
        for (int k = 0; k < 3; ++k) {
            if (k == c.ownArm)
                EXPECT_GE(+l.command[k], 51) << "entry " << c.entry << " arm " << k;
            else
                EXPECT_LE(+l.command[k], 34) << "entry " << c.entry << " arm " << k;
        }
    }
    ResetBattle();
    int16_t u = Create(kRifles, 0, false);
    EXPECT_EQ(+gUnit[u].leader, kNoUnit);
}

TEST_F(UnitCreation, CampaignsMakeCoreUnitsButNotAircraftOrForts) {
    gCamp = 1;
    EXPECT_EQ(gUnit[Create(kRifles)].campaignCore, 1);
    EXPECT_EQ(gUnit[Create(kFighter)].campaignCore, 0);
    EXPECT_EQ(gUnit[Create(kFort)].campaignCore, 0);
}

TEST_F(UnitCreation, SmokeAmmunitionByClass) {
    gScenario.mission[1] = kMissionDefend; // mission bonus 6
    EXPECT_EQ(MissionBonus(), 6);
    int16_t mortar = Create(kMortar);
    EXPECT_GE(+gUnit[mortar].smokeAmmo, 1 + 1 + 0 + 6 + 3);
    EXPECT_LE(+gUnit[mortar].smokeAmmo, 3 + 3 + 2 + 6 + 3);
    int16_t tank = Create(kTank); // first weapon's warhead 6 > 3
    EXPECT_GE(+gUnit[tank].smokeAmmo, 1 + 1 + 6);
    EXPECT_LE(+gUnit[tank].smokeAmmo, 3 + 3 + 6);
    int16_t rifles = Create(kRifles); // slot 0, a headquarters: 3..5 + 1 for the bonus
    EXPECT_GE(+gUnit[rifles].smokeAmmo, 4);
    EXPECT_LE(+gUnit[rifles].smokeAmmo, 6);
    gUnit[rifles].formationSlot = 1; // any other member: 1..2 + 1
    InitUnitFromType(rifles, true, false);
    EXPECT_GE(+gUnit[rifles].smokeAmmo, 3);
    EXPECT_LE(+gUnit[rifles].smokeAmmo, 4);
    EXPECT_EQ(gUnit[Create(kFlamers)].smokeAmmo, 0);   // a flame weapon carries none
    EXPECT_EQ(gUnit[Create(kScoutTank)].smokeAmmo, 0); // warhead 1 is too small
}

TEST_F(UnitCreation, FlagsByClass) {
    int16_t scout = Create(kScoutTank);
    EXPECT_EQ(+gUnit[scout].transport, 1); // capacity 3 is within 1..4
    int16_t tank = Create(kTank);
    EXPECT_EQ(+gUnit[tank].transport, 0);
    int16_t fighter = Create(kFighter);
    EXPECT_EQ(+gUnit[fighter].flying, 1);
    EXPECT_EQ(+gUnit[fighter].offMap, 1);
    EXPECT_EQ(+gUnit[fighter].crewed, 0);
    gWideRiver = 1;
    int16_t rifles = Create(kRifles);
    EXPECT_EQ(+gUnit[rifles].crewed, 0);
    EXPECT_EQ(+gUnit[rifles].carriesBoat, 1); // attacking over a wide river: a raft
    gScenario.mission[0] = kMissionDefend;
    EXPECT_EQ(gUnit[Create(kRifles)].carriesBoat, 0);
}

TEST_F(UnitCreation, ReinitialisingWithoutFullInitKeepsTheUnitsOwnValues) {
    int16_t u = Create(kTank);
    UnitRecord& t = gUnit[u];
    t.cost = 999;
    t.size = 7;
    std::memcpy(t.name, "Renamed", 8);
    t.radio = 0;
    t.suppression = 40;
    t.ammo[0][kAmmoHE] = 1;
    InitUnitFromType(u, false, false);
    EXPECT_EQ(+t.cost, 999);
    EXPECT_EQ(+t.size, 7);
    EXPECT_STREQ(t.name, "Renamed");
    EXPECT_EQ(+t.radio, 0);
    EXPECT_EQ(+t.suppression, 40);
    EXPECT_EQ(+t.ammo[0][kAmmoHE], 1);
    InitUnitFromType(u, true, true);
    EXPECT_EQ(+t.cost, 150);
    EXPECT_EQ(+t.ammo[0][kAmmoHE], 20);
    EXPECT_EQ(+t.suppression, 0);
}

TEST_F(UnitCreation, KeptCoreUnitsKeepTheirLoadoutAndIcons) {
    gScenario.keepCore = 1;
    int16_t u = Create(kTank);
    UnitRecord& t = gUnit[u];
    t.keepLoadout = 1;
    t.weapon[1] = -1; // emptied by the player
    t.icon = 0;
    t.winterIcon = 0;
    t.desertIcon = 0;
    t.cost = 0;
    InitUnitFromType(u, false, true);
    EXPECT_EQ(+t.weapon[1], -1);
    EXPECT_EQ(+t.ammo[1][kAmmoHE], 0);
    EXPECT_GE(+t.weapon[0], 0);
    EXPECT_EQ(+t.icon, 300);
    EXPECT_EQ(+t.winterIcon, 301);
    EXPECT_EQ(+t.desertIcon, 300); // no desert icon anywhere: the summer one
    EXPECT_EQ(+t.cost, 150);
    int16_t s = Create(kScoutTank); // no winter or desert icon in the type either
    gUnit[s].keepLoadout = 1;
    gUnit[s].winterIcon = gUnit[s].desertIcon = 0;
    InitUnitFromType(s, false, true);
    EXPECT_EQ(+gUnit[s].winterIcon, 40);
    EXPECT_EQ(+gUnit[s].desertIcon, 40);
}

TEST_F(UnitCreation, ForceValueAndRemovalBySide) {
    gScenario.nation[1] = 10;
    int16_t a = Create(kTank);
    Create(kRifles);
    int16_t c = Create(kTank, 1);
    EXPECT_EQ(ForceValueOfSide(0), 170);
    EXPECT_EQ(ForceValueOfSide(1), 150);
    PlaceObject(int16_t(kObjEntrenchFirst + c), 3, 3);
    RemoveAllUnitsOfSide(0);
    EXPECT_EQ(+gUnit[a].inUse, 0);
    EXPECT_EQ(+gUnit[c].inUse, 1);
    EXPECT_EQ(+gLoc[kObjEntrenchFirst + c].x, -1); // dug-in markers go for both sides
    EXPECT_EQ(ForceValueOfSide(0), 0);
}

} // namespace

namespace {

enum : int16_t {
    kPlRifles = 1,
    kPlOldRifles = 2,
    kPlHq = 3,
    kPlMbt1 = 4, // radio chance ending in 3: only where a formation names it
    kPlMbt2 = 5,
    kPlScoutCar = 6,
    kPlBomber = 7,
    kPlFutureTank = 8,
    kPlJulyTank = 9,
    kPlPricey = 10,
    kPlBeachGun = 11,
    kPlSmg = 13,
    kPlEliteSmg = 14,
    kPlRadioSmg = 15,
};

enum : int16_t {
    kFmPlatoon = 1,
    kFmCompany = 2,
    kFmTanks = 3,
    kFmHeavy = 4,
    kFmLoneHq = 5,
    kFmFuture = 6,
    kFmAir = 7,
    kFmBattalion = 8,
    kFmBigPlatoon = 9,
    kFmSmg = 10,
    kFmGroup = 11,
    kFmCombatGroup = 12,
};

OobFormationEntry Formation(const char* name, uint8_t type, std::initializer_list<uint16_t> members) {
    OobFormationEntry f{};
    std::strncpy(f.name, name, 15);
    f.country = 10;
    f.fromYear = 46;
    f.toYear = 120;
    f.fromMonth = 1;
    f.toMonth = 12;
    f.formType = type;
    int m = 0;
    for (uint16_t e : members)
        f.members[m++] = e;
    return f;
}

std::vector<uint8_t> PurchaseNation() {
    auto img = BlankOobImage();
    uint8_t* p = img.data();
    PutOobWeapon(p, 1, MakeWeapon("Rifle", 1, 8));
    PutOobWeapon(p, 2, MakeWeapon("Landing Gun", 10, 10));
    PutOobWeapon(p, 3, MakeWeapon("Bombs", 8, 1, 9));
    auto unit = [&](int16_t e, const char* name, uint8_t cls, uint16_t cost, uint8_t radio = 0,
                    uint8_t w = 1) {
        OobUnitEntry u = MakeUnit(name, cls, 10, w);
        u.cost = cost;
        u.radioChance = radio;
        u.crew = 5;
        PutOobUnit(p, e, u);
        return u;
    };
    unit(kPlRifles, "Rifle Squad", 68, 20);
    OobUnitEntry old = unit(kPlOldRifles, "Old Rifles", 67, 15);
    old.lastYear = 60;
    PutOobUnit(p, kPlOldRifles, old);
    unit(kPlHq, "HQ Squad", kClassHq, 30, 55);
    unit(kPlMbt1, "MBT Mk1", 59, 300, 3);
    unit(kPlMbt2, "MBT Mk2", 59, 250);
    unit(kPlScoutCar, "Scout Car", 11, 60, 100);
    unit(kPlBomber, "Strike Jet", 44, 200, 0, 3);
    OobUnitEntry future = unit(kPlFutureTank, "Future Tank", 59, 10);
    future.firstYear = 81;
    PutOobUnit(p, kPlFutureTank, future);
    OobUnitEntry july = unit(kPlJulyTank, "July Tank", 59, 10);
    july.firstYear = 80;
    july.firstMonth = 7;
    PutOobUnit(p, kPlJulyTank, july);
    unit(kPlPricey, "Pricey Squad", 68, 1000); // counts as nation 99
    unit(kPlBeachGun, "Beach Gun", 9, 40, 0, 2);
    unit(kPlSmg, "SMG Squad", 66, 20);
    unit(kPlEliteSmg, "Elite SMG", 66, 400);
    unit(kPlRadioSmg, "Radio SMG", 66, 60, 1); // ten times the weight as a candidate
    PutOobFormation(p, kFmPlatoon,
                    Formation("Rifle Platoon", 0, {kPlHq, kPlRifles, kPlRifles, kPlOldRifles, kPlScoutCar}));
    PutOobFormation(p, kFmCompany, Formation("Tank Company", 2, {1000 + kFmTanks, 1000 + kFmHeavy, kPlHq}));
    PutOobFormation(p, kFmTanks, Formation("Tank Platoon", 0, {kPlMbt1, kPlMbt2, kPlMbt2}));
    PutOobFormation(p, kFmHeavy, Formation("Heavy Platoon", 3, {kPlMbt2}));
    PutOobFormation(p, kFmLoneHq, Formation("Lone HQ", 5, {kPlHq, kPlRifles, kPlRifles}));
    OobFormationEntry future_f = Formation("Future Company", 0, {kPlRifles});
    future_f.fromYear = 85;
    PutOobFormation(p, kFmFuture, future_f);
    PutOobFormation(p, kFmAir, Formation("Air Group", 0, {kPlBomber}));
    std::initializer_list<uint16_t> nine = {1009, 1009, 1009, 1009, 1009, 1009, 1009, 1009, 1009, 1009};
    PutOobFormation(p, kFmBattalion, Formation("Big Battalion", 2, nine));
    std::initializer_list<uint16_t> rifles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    PutOobFormation(p, kFmBigPlatoon, Formation("Big Platoon", 0, rifles));
    PutOobFormation(p, kFmSmg, Formation("SMG Platoon", 0, {kPlSmg}));
    OobFormationEntry group = Formation("Battle Group", 1, {kPlHq, kPlRifles});
    group.experienceMod = 10;
    group.moraleMod = -5;
    PutOobFormation(p, kFmGroup, group);
    // The tank company as a combat group: it takes the same sub-formation (type 0) and plans alike.
    PutOobFormation(p, kFmCombatGroup,
                    Formation("Combat Group", 3, {1000 + kFmTanks, 1000 + kFmHeavy, kPlHq}));
    return img;
}

class Purchase : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBattle();
        WriteNationFile(10, PurchaseNation());
        gPref.PREF_COUNTRY_EXP = 0; // quality 70 on both sides: costs are list prices
    }
    static std::vector<std::array<int16_t, 3>> Rows() {
        std::vector<std::array<int16_t, 3>> rows;
        for (const PurchasePlanRow& r : gPurchasePlan)
            if (r.formEntry != 0) rows.push_back({r.unitEntry, r.group, r.formEntry});
        return rows;
    }
    TempGameFolder folder_;
};

TEST_F(Purchase, AvailabilityFollowsDateNationAndBeach) {
    BuildAvailableUnitTable(0);
    struct Case {
        int16_t entry;
        uint8_t available;
    } cases[] = {{kPlRifles, 1}, {kPlOldRifles, 0}, {kPlFutureTank, 0}, {kPlJulyTank, 0},
                 {kPlPricey, 0}, {kPlBeachGun, 0},  {kPlMbt1, 1},       {kPlMbt2, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(gAvailableUnit[c.entry], c.available) << "entry " << c.entry;
    EXPECT_EQ(gBestOfClass[59], kPlMbt2); // the digit 3 makes Mk1 ninety times dearer
    EXPECT_EQ(gBestOfClass[66], kPlSmg);  // cheapest by weight: 20 beats 60 x 9 and 400
    EXPECT_EQ(AvailableUnitForFormation(kFmTanks), kPlMbt2);
    EXPECT_EQ(AvailableUnitForFormation(kFmCompany), kPlMbt2); // through its first sub-formation
    gScenario.month = 7;
    BuildAvailableUnitTable(0);
    EXPECT_EQ(gAvailableUnit[kPlJulyTank], 1);
    gBeach = 1; // an attacker in a beach landing may take the landing gun
    BuildAvailableUnitTable(0);
    EXPECT_EQ(gAvailableUnit[kPlBeachGun], 1);
    gScenario.mission[0] = kMissionDefend;
    BuildAvailableUnitTable(0);
    EXPECT_EQ(gAvailableUnit[kPlBeachGun], 0);
}

// An entry is on offer from its first month of its first year through its last month of its last
// year, both included.
TEST_F(Purchase, AnEntryIsAvailableFromItsFirstMonthThroughItsLastMonth) {
    constexpr int16_t kWindow = 30;
    auto img = PurchaseNation();
    OobUnitEntry u = MakeUnit("Window Tank", 70, 10, 1);
    u.firstYear = 75;
    u.firstMonth = 3;
    u.lastYear = 80;
    u.lastMonth = 6;
    PutOobUnit(img.data(), kWindow, u);
    WriteNationFile(10, img);
    ForgetOobCache();
    struct Case {
        uint8_t month, year, available;
    } cases[] = {{12, 74, 0}, {2, 75, 0}, {3, 75, 1}, {12, 75, 1}, {1, 78, 1},
                 {1, 80, 1},  {6, 80, 1}, {7, 80, 0}, {1, 81, 0}};
    for (const Case& c : cases) {
        gScenario.month = c.month;
        gScenario.year = c.year;
        BuildAvailableUnitTable(0);
        EXPECT_EQ(gAvailableUnit[kWindow], c.available) << int(c.month) << "/" << int(c.year);
    }
}

TEST_F(Purchase, PlansFollowTheMemberListAndTheChoiceTable) {
    using Rows3 = std::vector<std::array<int16_t, 3>>;
    struct Case {
        int16_t formation;
        Rows3 rows;
        int32_t cost;
    } cases[] = {
        // The unavailable member keeps its row empty; the second rifle member reuses the first choice.
        {kFmPlatoon,
         {{kPlHq, 0, 1}, {kPlRifles, 0, 1}, {kPlRifles, 0, 1}, {0, 0, 1}, {kPlScoutCar, 0, 1}},
         130},
        // The named Mk1 is taken at once and then stands for its class.
        {kFmTanks, {{kPlMbt1, 0, 3}, {kPlMbt1, 0, 3}, {kPlMbt1, 0, 3}}, 900},
        // Inside a sub-formation the Mk1 is not the member the company names; the type-3 platoon is
        // not taken by a type-2 company; the company's own member joins the last group.
        {kFmCompany, {{kPlMbt2, 1, 3}, {kPlMbt2, 1, 3}, {kPlMbt2, 1, 3}, {kPlHq, 1, 2}}, 780},
        {kFmLoneHq, {{kPlHq, 0, 5}}, 30}, // type 5: the first member only
        {kFmFuture, {}, 0},
    };
    for (const Case& c : cases) {
        SeedRandom(5);
        EXPECT_EQ(PlanFormationPurchase(c.formation, 0), c.cost) << "formation " << c.formation;
        EXPECT_EQ(Rows(), c.rows) << "formation " << c.formation;
    }
}

TEST_F(Purchase, APlanHoldsAtMostSixtyRows) {
    PlanFormationPurchase(kFmBattalion, 0);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 60u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], kPlRifles);
        EXPECT_EQ(rows[i][1], int16_t(i / 10 + 1));
    }
}

TEST_F(Purchase, PlanCostTakesTheFormationsModifiers) {
    // Experience 80 and morale 65: x 1.1 x 0.95.
    EXPECT_EQ(PlanFormationPurchase(kFmGroup, 0),
              AdjustCostForQuality(65, 80, 30) + AdjustCostForQuality(65, 80, 20));
}

// The stated member is replaced by a later candidate unless a roll under the current choice's weight
// falls below one under the candidate's: a dear candidate seldom wins, one whose radio chance ends
// in 1 (ten times the weight) almost never.
TEST_F(Purchase, DearSubstitutesAreRarelyChosen) {
    int elite = 0, radio = 0, kept = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SeedRandom(seed);
        PlanFormationPurchase(kFmSmg, 0);
        int16_t e = gPurchasePlan[0].unitEntry;
        elite += e == kPlEliteSmg;
        radio += e == kPlRadioSmg;
        kept += e == kPlSmg;
    }
    EXPECT_EQ(elite + radio + kept, 200);
    EXPECT_GT(kept, 180);
    EXPECT_LE(radio, 2);
}

TEST_F(Purchase, BuyingAFormationCreatesItsUnitsFormationAndLeaders) {
    gAllowed = 1000;
    PlanFormationPurchase(kFmPlatoon, 0);
    BuyFormation(0, kFmPlatoon);
    EXPECT_EQ(gSpent, 130);
    EXPECT_EQ(CountUnits(0), 4);
    const FormationRecord& f = gForm[0];
    EXPECT_EQ(+f.inUse, 1);
    EXPECT_STREQ(f.name, "Rifle Platoon");
    EXPECT_EQ(+f.oobFormation, kFmPlatoon);
    EXPECT_EQ(+f.hqUnit, 0);
    EXPECT_EQ(+f.commandUnit, 0);
    EXPECT_EQ(+f.reactionTurn, 99);
    EXPECT_EQ(+f.orders, 12);
    EXPECT_EQ(+f.orderValue, 10);
    EXPECT_EQ(+f.buyMark, 99);
    EXPECT_EQ(+f.hqLevel, 3); // its headquarters is the side's first unit: a battle group
    EXPECT_EQ(+gWay[0][124].x, 0xFFFF);
    const int16_t entries[4] = {kPlHq, kPlRifles, kPlRifles, kPlScoutCar};
    for (int16_t u = 0; u < 4; ++u) {
        EXPECT_EQ(+gUnit[u].oobEntry, entries[u]);
        EXPECT_EQ(+gUnit[u].formation, 0);
        EXPECT_EQ(+gUnit[u].formationSlot, u);
        EXPECT_EQ(+gLeader[u].inUse, 1);
    }
    EXPECT_EQ(+gLeader[0].rank, 8);
    EXPECT_EQ(+gLeader[1].rank, 2);
}

TEST_F(Purchase, BoughtUnitsTakeTheFormationsModifiersAndQualityPrice) {
    gAllowed = 1000;
    // Single candidates: planning draws nothing, so the first unit's first draws are its rolls.
    SeedRandom(9);
    int a = RandomBelow(10), b = RandomBelow(10), c = RandomBelow(10), d = RandomBelow(10);
    SeedRandom(9);
    PlanFormationPurchase(kFmGroup, 0);
    BuyFormation(0, kFmGroup);
    EXPECT_EQ(+gUnit[0].experience, 70 + 10 - a + b);
    EXPECT_EQ(+gUnit[0].morale, 70 - 5 - c + d);
    EXPECT_EQ(+gUnit[0].cost, AdjustCostForQuality(65, 80, 30));
    EXPECT_EQ(+gUnit[1].cost, AdjustCostForQuality(65, 80, 20));
    EXPECT_EQ(+gForm[0].experienceMod, 10);
    EXPECT_EQ(+gForm[0].moraleMod, -5);
    EXPECT_EQ(+gSpent, gUnit[0].cost + gUnit[1].cost);
    // A type-1 formation's headquarters: rank 4 or 5, then rank 8 as the side's first unit.
    EXPECT_EQ(+gLeader[0].rank, 8);
    EXPECT_EQ(+gForm[0].hqLevel, 3);
}

TEST_F(Purchase, RowsBeyondThePointsAreSkippedAndCheaperOnesStillBought) {
    gAllowed = 70; // HQ 30 + rifles 20 + rifles 20; the scout car (60) no longer fits
    gSpent = 0;
    PlanFormationPurchase(kFmPlatoon, 0);
    BuyFormation(0, kFmPlatoon);
    EXPECT_EQ(gSpent, 70);
    EXPECT_EQ(CountUnits(0), 3);
    gAllowed = 100;
    PlanFormationPurchase(kFmTanks, 0);
    BuyFormation(0, kFmTanks); // nothing fits: the formation started is cleared
    EXPECT_EQ(CountFormationsOfSide(0), 1);
    EXPECT_EQ(gSpent, 70);
}

TEST_F(Purchase, UnitCapsLimitWhatIsBought) {
    gAllowed = 30000;
    for (int16_t i = 0; i < 499; ++i)
        PutUnit(i, 0, 68, -1);
    PlanFormationPurchase(kFmPlatoon, 0);
    BuyFormation(0, kFmPlatoon);
    EXPECT_EQ(CountUnits(0), 500);
    ResetBattle();
    gPref.PREF_COUNTRY_EXP = 0;
    gAllowed = 30000;
    gCamp = 1;
    for (int16_t i = 0; i < 198; ++i)
        PutUnit(i, 0, 68, -1);
    PlanFormationPurchase(kFmPlatoon, 0);
    BuyFormation(0, kFmPlatoon);
    EXPECT_EQ(CountUnits(0), 200);
}

TEST_F(Purchase, SubFormationsAreCommandedByThePurchasesFirstUnit) {
    gAllowed = 5000;
    PutUnit(0, 0, 68, -1); // the side already has a first unit
    PlanFormationPurchase(kFmCompany, 0);
    BuyFormation(0, kFmCompany);
    // One formation for the group of the platoon's tanks (and the company's own HQ member).
    int16_t f = gUnit[1].formation;
    EXPECT_EQ(+gForm[f].commandUnit, 1);
    EXPECT_EQ(+gForm[f].parentHq, 0);
    EXPECT_EQ(+gForm[f].hqLevel, 1);
    EXPECT_TRUE(gLeader[1].rank == 6 || gLeader[1].rank == 7);
    EXPECT_EQ(CountUnits(0), 5);
}

TEST_F(Purchase, TheCommandersRankIsDrawnAlsoForACombatGroup) {
    // "Rank 6, or 7 when RandomOneTo(3) is 1, or 5 for type 3": the draw comes first, every time,
    // so both purchases leave the generator at the same place.
    struct Bought {
        std::vector<std::array<int16_t, 3>> plan;
        uint64_t random;
        int rank;
    };
    auto buy = [this](int16_t formation) {
        ResetBattle();
        gAllowed = 5000;
        PutUnit(0, 0, 68, -1);
        PlanFormationPurchase(formation, 0);
        Bought b{Rows(), 0, 0};
        for (auto& row : b.plan)
            if (row[2] == formation) row[2] = 0; // the formation's own rows name it
        SeedRandom(77);
        BuyFormation(0, formation);
        b.random = RandomState();
        b.rank = gLeader[1].rank;
        return b;
    };
    const Bought company = buy(kFmCompany), group = buy(kFmCombatGroup);
    ASSERT_EQ(group.plan, company.plan);
    EXPECT_EQ(group.random, company.random);
    EXPECT_EQ(group.rank, 5);
    EXPECT_TRUE(company.rank == 6 || company.rank == 7) << company.rank;
}

TEST_F(Purchase, AirFormationsUseASortie) {
    gAllowed = 5000;
    gAirControl[0] = 2;
    PlanFormationPurchase(kFmAir, 0);
    BuyFormation(0, kFmAir);
    EXPECT_EQ(gAirControl[0], 1);
    gNoSortieMode = 1;
    PlanFormationPurchase(kFmAir, 0);
    BuyFormation(0, kFmAir);
    EXPECT_EQ(gAirControl[0], 1);
    gNoSortieMode = 0;
    PlanFormationPurchase(kFmPlatoon, 0);
    BuyFormation(0, kFmPlatoon);
    EXPECT_EQ(gAirControl[0], 1);
}

TEST_F(Purchase, AnUnreadableFileBuysNothing) {
    gAllowed = 5000;
    gScenario.nation[0] = 33; // no such file
    EXPECT_EQ(PlanFormationPurchase(kFmPlatoon, 0), 0);
    BuyFormation(0, kFmPlatoon);
    EXPECT_EQ(CountUnits(0), 0);
}

} // namespace
