#include "game/forces/typetables.h"

#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/forces/mapobjects.h"
#include "game/forces/oobfixture.h"

#include <gtest/gtest.h>

namespace {

// A slot in use under the key, every other field zero.
UnitTypeRecord UsedSlot(int32_t key) {
    UnitTypeRecord t{};
    t.key = key;
    t.inUse = 1;
    return t;
}

class TypeTables : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearTypeTables();
        std::memset(gUnit, 0, sizeof gUnit);
        // Nation 12: a rifle squad and a tank; nation 7: an allied launcher.
        auto own = BlankOobImage();
        OobWeaponEntry rifle = MakeWeapon("Rifle", 1, 8, 1);
        rifle.kill[0] = 6;
        rifle.kill[1] = 2;
        rifle.penetration[0] = 3;
        rifle.penetration[1] = 4;
        rifle.sabotPenetration = 5;
        rifle.heatPenetration = 9;
        PutOobWeapon(own.data(), 1, rifle);
        PutOobWeapon(own.data(), 2, MakeWeapon("120mm Gun", 3, 30, 8));
        OobUnitEntry squad = MakeUnit("Rifle Squad", 68, 12, 1);
        squad.smokeDischargers = 2; // foot soldiers never keep dischargers
        PutOobUnit(own.data(), 10, squad);
        OobUnitEntry tank = MakeUnit("Battle Tank", 59, 12, 2);
        tank.weapons[1] = 1;
        tank.smokeDischargers = 2;
        tank.cost = 300;
        PutOobUnit(own.data(), 20, tank);
        WriteNationFile(12, own);
        auto ally = BlankOobImage();
        PutOobWeapon(ally.data(), 40, MakeWeapon("ATGM Launcher", 14, 40, 9));
        WriteNationFile(7, ally);
    }

    static int16_t Unit(int16_t index, int16_t entry) {
        UnitRecord& u = gUnit[index];
        u.inUse = 1;
        u.nation = 12;
        u.oobEntry = uint16_t(entry);
        gUnitCount = std::max<int16_t>(gUnitCount, int16_t(index + 1));
        return index;
    }

    TempGameFolder folder_;
};

TEST_F(TypeTables, SlotsAreFoundByKeyOrLowestFree) {
    EXPECT_EQ(OobKey(12, 20), 12020);
    gUnitTypeTable[0] = UsedSlot(1);
    gUnitTypeTable[2] = UsedSlot(12020);
    EXPECT_EQ(FindUnitTypeSlot(12020), 2);
    EXPECT_EQ(FindUnitTypeSlot(5), 1);
    for (auto& t : gUnitTypeTable)
        t.inUse = 1;
    EXPECT_EQ(FindUnitTypeSlot(5), -1);
    for (auto& w : gWeaponTable)
        w.inUse = 1;
    EXPECT_EQ(FindWeaponSlot(5), -1);

    // Indexes outside a table are ignored, also those valid only in the other table.
    FreeUnitTypeSlot(300);
    FreeUnitTypeSlot(499);
    FreeUnitTypeSlot(-1);
    FreeWeaponSlot(500);
    for (const auto& t : gUnitTypeTable)
        EXPECT_EQ(t.inUse, 1);
    for (const auto& w : gWeaponTable)
        EXPECT_EQ(w.inUse, 1);
    FreeWeaponSlot(499);
    EXPECT_EQ(gWeaponTable[499].inUse, 0);
}

TEST_F(TypeTables, RegisteringAUnitCopiesItsTypeAndWeapons) {
    const int16_t tank = Unit(3, 20);
    const int16_t t = RegisterUnitType(tank, -5, -5); // arguments ignored for a unit
    ASSERT_GE(t, 0);
    EXPECT_EQ(int(gUnit[tank].unitType), t);
    const UnitTypeRecord& type = gUnitTypeTable[t];
    EXPECT_EQ(int(type.key), 12020);
    EXPECT_STREQ(type.name, "Battle Tank");
    EXPECT_EQ(int(type.cost), 300);
    EXPECT_EQ(type.smokeDischargers, 2);

    const WeaponRecord* gun = UnitWeapon(tank, 0);
    const WeaponRecord* rifle = UnitWeapon(tank, 1);
    ASSERT_TRUE(gun && rifle);
    EXPECT_EQ(int(gun->key), 12002);
    EXPECT_EQ(int(gUnit[tank].weapon[2]), -1);
    EXPECT_EQ(gUnit[tank].weaponNation[1], 12);
    EXPECT_EQ(gUnit[tank].weaponEntry[1], 1);
    // Penetration by HE, AP, SABOT, HEAT; kill with SABOT as AP and HEAT as the warhead size.
    EXPECT_EQ(std::vector<int>(rifle->penetration, rifle->penetration + 4), (std::vector<int>{3, 4, 5, 9}));
    EXPECT_EQ(std::vector<int>(rifle->kill, rifle->kill + 4), (std::vector<int>{6, 2, 2, 1}));

    const int16_t squad = Unit(4, 10);
    const int16_t s = RegisterUnitType(squad, 0, 0);
    EXPECT_EQ(int(gUnitTypeTable[s].smokeDischargers), 0);
    EXPECT_EQ(int(gUnit[squad].weapon[0]), int(gUnit[tank].weapon[1])); // one weapon entry per key
}

TEST_F(TypeTables, RepeatRegistrationRefreshesTypesButNotWeapons) {
    const int16_t a = Unit(0, 20);
    const int16_t b = Unit(1, 20);
    const int16_t t = RegisterUnitType(a, 0, 0);
    EXPECT_EQ(RegisterUnitType(b, 0, 0), t);
    gUnitTypeTable[t].cost = 1;
    const int16_t w = gUnit[a].weapon[0];
    gWeaponTable[w].range = 1;
    EXPECT_EQ(RegisterUnitType(-1, 12, 20), t);
    EXPECT_EQ(int(gUnitTypeTable[t].cost), 300);
    EXPECT_EQ(RegisterWeapon(12, 2), w);
    EXPECT_EQ(gWeaponTable[w].range, 1);
}

TEST_F(TypeTables, AlliedWeaponSurvivesReRegistration) {
    const int16_t u = Unit(5, 20);
    gUnit[u].weaponNation[2] = 7;
    gUnit[u].weaponEntry[2] = 40;
    ASSERT_GE(RegisterUnitType(u, 0, 0), 0);
    ClearTypeTables();
    ASSERT_GE(RegisterUnitType(u, 0, 0), 0);
    const WeaponRecord* launcher = UnitWeapon(u, 2);
    ASSERT_TRUE(launcher);
    EXPECT_EQ(int(launcher->key), 7040);
    EXPECT_STREQ(launcher->name, "ATGM Launcher");
    EXPECT_EQ(gOobNation, 12); // the unit's own file is loaded again afterwards
}

TEST_F(TypeTables, AnUnreadableFileRegistersNothing) {
    ASSERT_GE(RegisterUnitType(-1, 12, 20), 0); // nation 12 is now the loaded image
    const int16_t u = Unit(6, 20);
    gUnit[u].nation = 44; // no file
    EXPECT_EQ(RegisterUnitType(u, 0, 0), -1);
    EXPECT_EQ(int(gUnit[u].unitType), kNoUnit);
    EXPECT_EQ(RegisterWeapon(44, 2), -1);
    for (const auto& t : gUnitTypeTable) {
        if (t.inUse) {
            EXPECT_EQ(int(t.key / 1000), 12);
        }
    }
    for (const auto& w : gWeaponTable) {
        if (w.inUse) {
            EXPECT_EQ(int(w.key / 1000), 12);
        }
    }

    // Arguments outside the tables are refused too.
    EXPECT_EQ(RegisterUnitType(-1, -1, 20), -1);
    EXPECT_EQ(RegisterUnitType(-1, 12, 1000), -1);
    EXPECT_EQ(RegisterUnitType(1000, 12, 20), -1);
    EXPECT_EQ(RegisterWeapon(12, 250), -1);
}

TEST_F(TypeTables, AFullTableLeavesTheUnitWithoutAType) {
    for (auto& t : gUnitTypeTable)
        t = UsedSlot(1);
    const int16_t u = Unit(7, 20);
    EXPECT_EQ(RegisterUnitType(u, 0, 0), -1);
    EXPECT_EQ(int(gUnit[u].unitType), kNoUnit);
    EXPECT_EQ(UnitTypeOf(u), nullptr);
}

TEST_F(TypeTables, RemovingTheLastHolderFreesTheEntries) {
    const int16_t a = Unit(0, 20);
    const int16_t b = Unit(1, 20);
    const int16_t squad = Unit(2, 10);
    for (int16_t u : {a, b, squad})
        gUnit[u].leader = kNoUnit;
    const int16_t t = RegisterUnitType(a, 0, 0);
    RegisterUnitType(b, 0, 0);
    const int16_t s = RegisterUnitType(squad, 0, 0);
    const int16_t gun = gUnit[a].weapon[0];
    const int16_t rifle = gUnit[a].weapon[1];
    ASSERT_EQ(int(gUnit[squad].weapon[0]), rifle);
    gLoc[a].x = 4;
    gLoc[kObjWreckFirst + a].x = 4;

    RemoveUnit(a);
    EXPECT_EQ(gUnit[a].inUse, 0);
    EXPECT_EQ(int(gLoc[a].x), -1);
    EXPECT_EQ(int(gLoc[kObjWreckFirst + a].x), -1);
    EXPECT_EQ(gUnitTypeTable[t].inUse, 1); // b still holds the tank type and both its weapons
    EXPECT_EQ(gWeaponTable[gun].inUse, 1);

    RemoveUnit(b);
    EXPECT_EQ(gUnitTypeTable[t].inUse, 0);
    EXPECT_EQ(gWeaponTable[gun].inUse, 0);
    EXPECT_EQ(gWeaponTable[rifle].inUse, 1); // the squad's rifle
    EXPECT_EQ(gUnitTypeTable[s].inUse, 1);

    RemoveUnit(b); // a second removal changes nothing
    RemoveUnit(1000);
    EXPECT_EQ(gWeaponTable[rifle].inUse, 1);
}

// A unit made during the battle (a launched raft) may stand above the unit count until the count is
// next taken: it still holds its type and weapons when another unit of its type is removed.
TEST_F(TypeTables, AUnitAboveTheUnitCountKeepsItsTypeWhenAnotherHolderGoes) {
    const int16_t a = Unit(0, 20);
    gUnit[a].leader = kNoUnit;
    const int16_t t = RegisterUnitType(a, 0, 0);
    const int16_t gun = gUnit[a].weapon[0];
    gUnitCount = 1;
    UnitRecord& raft = gUnit[40];
    raft.inUse = 1;
    raft.nation = 12;
    raft.oobEntry = 20;
    raft.leader = kNoUnit;
    ASSERT_EQ(RegisterUnitType(40, 0, 0), t);
    ASSERT_EQ(gUnitCount, 1);

    RemoveUnit(a);
    EXPECT_EQ(gUnitTypeTable[t].inUse, 1);
    EXPECT_EQ(gWeaponTable[gun].inUse, 1);
    EXPECT_NE(UnitTypeOf(40), nullptr);
}

// A removed unit leaves nothing behind that a later unit in its slot would inherit: the units left
// on its hex close up their stack, its vehicle no longer names it as its crew, and the fire aimed
// at it stops.
TEST_F(TypeTables, ARemovedUnitLeavesNoTraceOfItsSlot) {
    gMaxX = gMaxY = 40;
    const int16_t a = Unit(0, 20), b = Unit(1, 20), c = Unit(2, 10);
    for (int16_t u : {a, b, c}) {
        gUnit[u].leader = kNoUnit;
        gUnit[u].crewLink = kNoUnit;
        gUnit[u].fireOrder = kNoFireOrder;
        PlaceObject(u, 5, 5);
    }
    gUnit[a].crewLink = uint16_t(b);
    gUnit[b].crewLink = uint16_t(a);
    gUnit[c].fireOrder = uint16_t(b);
    ASSERT_EQ(int(gLoc[c].stackCount), 3);
    RemoveUnit(b);
    EXPECT_EQ(int(gUnit[a].crewLink), kNoUnit);
    EXPECT_EQ(int(gUnit[c].fireOrder), kNoFireOrder);
    EXPECT_EQ(int(gLoc[a].stackCount), 2);
    EXPECT_EQ(int(gLoc[a].stackIndex), 0);
    EXPECT_EQ(int(gLoc[c].stackCount), 2);
    EXPECT_EQ(int(gLoc[c].stackIndex), 1);
}

TEST_F(TypeTables, RebuildRegistersEveryUnitAgain) {
    const int16_t tank = Unit(0, 20);
    const int16_t allied = Unit(3, 20);
    gUnit[allied].weaponNation[2] = 7;
    gUnit[allied].weaponEntry[2] = 40;
    RegisterUnitType(tank, 0, 0);
    // Stale indexes, as a loaded save leaves them.
    gUnit[tank].unitType = 250;
    gUnit[allied].unitType = 251;
    gUnit[allied].weapon[2] = 400;
    gUnitCount = 0;

    RebuildTypeTables(0);
    EXPECT_EQ(gUnitCount, 4);
    const UnitTypeRecord* t = UnitTypeOf(tank);
    ASSERT_TRUE(t);
    EXPECT_EQ(int(t->key), 12020);
    EXPECT_EQ(UnitTypeOf(allied), t);
    const WeaponRecord* launcher = UnitWeapon(allied, 2);
    ASSERT_TRUE(launcher);
    EXPECT_EQ(int(launcher->key), 7040);
    EXPECT_EQ(UnitWeapon(tank, 2), nullptr);
}

} // namespace
