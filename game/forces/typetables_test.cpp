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

// Every column of one weapon entry and one unit entry holds a value of its own, written at the
// file's column offsets, so a field read from a neighbouring column shows.
TEST_F(TypeTables, EveryFieldComesFromItsOwnColumn) {
    auto img = BlankOobImage();
    uint8_t* p = img.data();
    auto put = [&](int offset, int width, int entry, std::initializer_list<int> bytes) {
        int k = 0;
        for (int b : bytes)
            p[offset + entry * width + k++] = uint8_t(b);
    };
    const int w = 5, e = 7;
    std::memcpy(p + 80 + 15 * w, "Distinct Gun", 12);
    put(3830, 1, w, {21});     // class
    put(4080, 1, w, {22});     // spare
    put(4330, 1, w, {23});     // weapon size
    put(4580, 1, w, {24});     // warhead size
    put(4830, 2, w, {25, 26}); // HE and AP penetration
    put(5330, 2, w, {27, 28}); // HE and AP kill
    put(5830, 1, w, {29});     // accuracy
    put(6080, 1, w, {30});     // range
    put(6330, 1, w, {31});     // sabot range
    put(6580, 1, w, {32});     // sabot penetration
    put(6830, 1, w, {33});     // HEAT penetration

    std::memcpy(p + 10080 + 15 * e, "Distinct Tank", 13);
    put(25080, 1, e, {59});
    put(26080, 1, e, {41});                                                      // spare A
    put(27080, 1, e, {42});                                                      // size
    put(28080, 1, e, {43});                                                      // crew
    put(29080, 4, e, {5, 6, 8, 9});                                              // weapons
    put(33080, 8, e, {44, 45, 46, 47, 48, 49, 50, 51});                          // rounds
    put(41080, 1, e, {52});                                                      // speed
    put(42080, 14, e, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73}); // armour
    put(56080, 7, e, {1, 2, 3, 4, 11, 12, 13});                                  // reactive armour
    put(63080, 6, e, {10, 20, 30, 0xF6, 0xEC, 0xE2}); // slopes, the last three negative
    put(69080, 1, e, {74});                           // radio
    put(70080, 1, e, {75});                           // first year
    put(71080, 1, e, {76});                           // last year
    put(72080, 2, e, {0x34, 0x02});                   // cost 564
    put(74080, 1, e, {13});                           // nation
    put(75080, 2, e, {0x35, 0x03});                   // picture 821
    put(77080, 1, e, {77});                           // vision
    put(78080, 1, e, {78});                           // fire control
    put(79080, 1, e, {79});                           // sabot rounds
    put(80080, 1, e, {80});                           // HEAT rounds
    put(81080, 1, e, {81});                           // rate of fire
    put(82080, 1, e, {82});                           // stabiliser
    put(83080, 1, e, {83});                           // range finder
    put(84080, 1, e, {84});                           // EW
    put(85080, 1, e, {85});                           // lift capacity
    put(86080, 1, e, {86});                           // survivability
    put(87080, 1, e, {87});                           // load cost
    put(88080, 2, e, {0x36, 0x04});                   // icon 1078
    put(90080, 1, e, {88});                           // swim speed
    put(91080, 1, e, {4});                            // move class code
    put(92080, 1, e, {89});                           // smoke dischargers
    put(93080, 1, e, {3});                            // first month
    put(94080, 1, e, {9});                            // last month
    put(95080, 1, e, {90});                           // unit sound
    put(96080, 4, e, {91, 92, 93, 94});               // weapon sounds
    put(100080, 1, e, {95});                          // spare B
    put(101080, 2, e, {0x37, 0x05});                  // winter icon 1335
    put(103080, 2, e, {0x38, 0x06});                  // desert icon 1592
    WriteNationFile(13, img);

    const int16_t wi = RegisterWeapon(13, w);
    ASSERT_GE(wi, 0);
    const WeaponRecord& g = gWeaponTable[wi];
    EXPECT_EQ(int(g.key), 13005);
    EXPECT_STREQ(g.name, "Distinct Gun");
    EXPECT_EQ(int(g.weaponClass), 21);
    EXPECT_EQ(int(g.spare), 22);
    EXPECT_EQ(int(g.weaponSize), 23);
    EXPECT_EQ(int(g.warheadSize), 24);
    EXPECT_EQ(std::vector<int>(g.penetration, g.penetration + 4), (std::vector<int>{25, 26, 32, 33}));
    EXPECT_EQ(std::vector<int>(g.kill, g.kill + 4), (std::vector<int>{27, 28, 28, 24}));
    EXPECT_EQ(int(g.accuracy), 29);
    EXPECT_EQ(int(g.range), 30);
    EXPECT_EQ(int(g.sabotRange), 31);
    EXPECT_EQ(int(g.inUse), 1);

    const int16_t ti = RegisterUnitType(-1, 13, e);
    ASSERT_GE(ti, 0);
    const UnitTypeRecord& t = gUnitTypeTable[ti];
    EXPECT_EQ(int(t.key), 13007);
    EXPECT_STREQ(t.name, "Distinct Tank");
    EXPECT_EQ(int(t.unitClass), 59);
    EXPECT_EQ(int(t.spareA), 41);
    EXPECT_EQ(int(t.size), 42);
    EXPECT_EQ(int(t.crew), 43);
    EXPECT_EQ(std::vector<int>(t.weapons, t.weapons + 4), (std::vector<int>{5, 6, 8, 9}));
    EXPECT_EQ(std::vector<int>(&t.rounds[0][0], &t.rounds[0][0] + 8),
              (std::vector<int>{44, 45, 46, 47, 48, 49, 50, 51}));
    EXPECT_EQ(int(t.speed), 52);
    EXPECT_EQ(std::vector<int>(t.armour, t.armour + 14),
              (std::vector<int>{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73}));
    EXPECT_EQ(std::vector<int>(t.era, t.era + 7), (std::vector<int>{1, 2, 3, 4, 11, 12, 13}));
    EXPECT_EQ(std::vector<int>(t.slope, t.slope + 6), (std::vector<int>{10, 20, 30, -10, -20, -30}));
    EXPECT_EQ(int(t.radioChance), 74);
    EXPECT_EQ(int(t.firstYear), 75);
    EXPECT_EQ(int(t.lastYear), 76);
    EXPECT_EQ(int(t.cost), 564);
    EXPECT_EQ(int(t.unitNation), 13);
    EXPECT_EQ(int(t.pictureId), 821);
    EXPECT_EQ(int(t.vision), 77);
    EXPECT_EQ(int(t.fireControl), 78);
    EXPECT_EQ(int(t.sabotRounds), 79);
    EXPECT_EQ(int(t.heatRounds), 80);
    EXPECT_EQ(int(t.rateOfFire), 81);
    EXPECT_EQ(int(t.stabiliser), 82);
    EXPECT_EQ(int(t.rangeFinder), 83);
    EXPECT_EQ(int(t.ewValue), 84);
    EXPECT_EQ(int(t.liftCapacity), 85);
    EXPECT_EQ(int(t.survivability), 86);
    EXPECT_EQ(int(t.loadCost), 87);
    EXPECT_EQ(int(t.icon), 1078);
    EXPECT_EQ(int(t.swimSpeed), 88);
    EXPECT_EQ(int(t.moveClassCode), 4);
    EXPECT_EQ(int(t.smokeDischargers), 89);
    EXPECT_EQ(int(t.inUse), 1);
    EXPECT_EQ(int(t.firstMonth), 3);
    EXPECT_EQ(int(t.lastMonth), 9);
    EXPECT_EQ(int(t.unitSound), 90);
    EXPECT_EQ(std::vector<int>(t.weaponSounds, t.weaponSounds + 4), (std::vector<int>{91, 92, 93, 94}));
    EXPECT_EQ(int(t.spareB), 95);
    EXPECT_EQ(int(t.winterIcon), 1335);
    EXPECT_EQ(int(t.desertIcon), 1592);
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
