// Change unit data on the fixture scenario: the lists and their filters, the types offered at the
// scenario's date, the change itself with its points, and the refusal without the side's OOB file.
#include "tools/scenutil/changeunit.h"

#include <gtest/gtest.h>

#include "game/forces/morale.h"
#include "platform/forms/messages.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/scenutil_fixture.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

class ChangeUnitTest : public ::testing::Test {
  protected:
    ChangeUnitTest() {
        RemoveScenarioSlotsFrom(3);
        WriteFixtureScenario(10, "Change unit");
        fixer.ListClick(10);
        fixer.Load();
        window.FillUnitLists();
    }
    int TypeLine(const std::string& name) const {
        for (size_t i = 0; i < window.typeLines.size(); ++i)
            if (window.typeLines[i].rfind(name, 0) == 0) return int(i);
        return -1;
    }

    forms::ScriptedMessageBoxes boxes;
    Fixer fixer;
    ChangeUnitWindow window{fixer};
};

TEST_F(ChangeUnitTest, ListsOfSide0AtTheScenariosDate) {
    ASSERT_EQ(window.unitLines.size(), 1000u);
    EXPECT_EQ(window.unitLines[0], "000 - A0 - T-55 Tank - OOB index: 001 Class: 013 Medium Tank");
    EXPECT_EQ(window.unitLines[2], "002 - A2 - Rifle Squad - OOB index: 003 Class: 068 Rifle Squad");
    EXPECT_EQ(window.unitLines[3], "003 -Enemy Unit-");
    EXPECT_EQ(window.unitLines[5], "005 ---");
    // In class order, then entry order; the late tank comes in August 1976, the old one left in June.
    EXPECT_EQ(window.typeLines, (std::vector<std::string>{
                                    "T-55 Tank  - Class: 013 Medium Tank",
                                    "SP ATGM  - Class: 019 SP ATGM",
                                    "BMP Carrier  - Class: 025 APC-tracked",
                                    "FO Vehicle  - Class: 057 FO Vehicle",
                                    "Launcher MBT  - Class: 059 Main Battle Tank",
                                    "Rifle Squad  - Class: 068 Rifle Squad",
                                }));
    EXPECT_EQ(window.targetSlotOfRow,
              (std::vector<int16_t>{kTank, kSpAtgm, kCarrier, kFoVehicle, kMbt, kRifles}));
    EXPECT_EQ(window.selectedType, 0);
    EXPECT_EQ(window.typeDetails.oobSlot, "OOB Slot: 1");
    EXPECT_EQ(window.typeDetails.men, "Men : 4");
    EXPECT_EQ(window.typeDetails.cost, "Cost @70: 100");
    EXPECT_EQ(window.typeDetails.weapons,
              (std::array<std::string, 4>{"105mm Gun", "7.62mm MG", " ---", " ---"}));
    EXPECT_EQ(window.selectedUnit, 0);
    EXPECT_EQ(window.unitDetails.unitClass, "Class: 013 Medium Tank");

    gScenario.month = 8;
    window.FillUnitLists();
    EXPECT_EQ(TypeLine("Late Tank"), 1) << "first offered in its first month";
    gScenario.month = 6;
    gScenario.year = 76;
    window.FillUnitLists();
    EXPECT_EQ(TypeLine("Late Tank"), -1);
    EXPECT_NE(TypeLine("Old Tank"), -1) << "still offered in its last month";
}

TEST_F(ChangeUnitTest, ProblemFilters) {
    window.showProblemUnits = true;
    window.FillUnitLists();
    EXPECT_EQ(window.unitLines[0], "000 -Non Problem Unit-");
    EXPECT_EQ(window.unitLines[3], "003 -Enemy Unit-");
    window.showProblemClasses = true;
    window.FillUnitLists();
    EXPECT_TRUE(window.typeLines.empty()) << "no problem unit, no problem class";

    gUnit[kUnitRifles].oobEntry = kEmptyEntry;
    fixer.ClearReportGrid();
    fixer.FillReportGrid();
    window.FillUnitLists();
    EXPECT_EQ(window.unitLines[2], "002 - A2 - Rifle Squad - OOB index: 005 Class: 068 Rifle Squad");
    EXPECT_EQ(window.typeLines, std::vector<std::string>{"Rifle Squad  - Class: 068 Rifle Squad"});
    window.showProblemUnits = false;
    window.FillUnitLists();
    EXPECT_TRUE(window.typeLines.empty()) << "with all units listed no class is marked";
}

TEST_F(ChangeUnitTest, ChangingTwoUnitsChargesTheDifferenceTwice) {
    gSpent = 500;
    gMoney = 1000;
    UnitRecord& carrier = gUnit[kUnitCarrier];
    UnitRecord& rifles = gUnit[kUnitRifles];
    carrier.experience = 33;
    carrier.morale = 44;
    const int32_t oldCosts = carrier.cost + rifles.cost;
    const uint16_t leader = gUnit[kUnitHq].leader;
    const LeaderRecord hqLeader = gLeader[leader];
    window.keepNames = true;
    window.ticked[kUnitHq] = window.ticked[kUnitCarrier] = window.ticked[kUnitRifles] = true;
    window.ticked[kUnitEnemyTank] = true; // of the other side: never changed
    window.TypeClick(TypeLine("Launcher MBT"));
    window.UnitClick(kUnitCarrier);
    window.keepNames = false;
    window.ticked[kUnitHq] = false;
    const int32_t price = UnitPurchaseCost(200, 0, 0, 0);
    window.OkClick();
    EXPECT_EQ(+carrier.oobEntry, kMbt);
    EXPECT_EQ(+rifles.oobEntry, kMbt);
    EXPECT_EQ(+carrier.unitClass, 59);
    EXPECT_STREQ(carrier.name, "Launcher MBT");
    EXPECT_EQ(+carrier.experience, 33);
    EXPECT_EQ(+carrier.morale, 44);
    EXPECT_EQ(+carrier.cost, price);
    EXPECT_EQ(+carrier.damage, 0);
    EXPECT_EQ(+gSpent, 500 + 2 * price - oldCosts);
    EXPECT_EQ(gMoney, 1000 - (2 * price - oldCosts));
    EXPECT_EQ(+gUnit[kUnitEnemyTank].oobEntry, kTank);
    EXPECT_FALSE(window.ticked[kUnitCarrier]) << "changed lines are unticked";
    EXPECT_TRUE(window.ticked[kUnitEnemyTank]);
    EXPECT_EQ(fixer.grid.Cell(kColOobIndex, kUnitCarrier + 1), "9") << "the grid is refilled";
    EXPECT_EQ(window.selectedUnit, kUnitCarrier);
    EXPECT_EQ(window.unitDetails.name, "Launcher MBT");

    // The formation's leading unit keeps its leader record; a kept name stays.
    EXPECT_EQ(window.selectedType, 0) << "the rebuilt lists select the first type again";
    window.keepNames = true;
    window.ticked[kUnitHq] = true;
    window.TypeClick(TypeLine("Launcher MBT"));
    window.OkClick();
    EXPECT_STREQ(gUnit[kUnitHq].name, "T-55 Tank");
    EXPECT_EQ(+gUnit[kUnitHq].oobEntry, kMbt);
    EXPECT_EQ(+gUnit[kUnitHq].leader, leader);
    EXPECT_EQ(std::memcmp(&gLeader[leader], &hqLeader, sizeof hqLeader), 0);
}

// A refund larger than the points spent, or a charge past their top, moves the money only as far as
// the points spent could move.
TEST_F(ChangeUnitTest, PointsSpentAndMoneyMoveTogetherAtTheirLimits) {
    const int32_t price = UnitPurchaseCost(200, 0, 0, 0);
    struct Case {
        uint16_t spent;
        int32_t money;
        uint16_t oldCost;
        uint16_t spentAfter;
        int32_t moneyAfter;
    } cases[] = {
        {121, -75, uint16_t(price + 160), 0, -75 + 121},
        {65500, 40, uint16_t(price - 100), 65535, 40 - 35},
        {300, 10, uint16_t(price - 20), 320, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spent);
        gSpent = c.spent;
        gMoney = c.money;
        gUnit[kUnitCarrier].cost = c.oldCost;
        window.ticked[kUnitCarrier] = true;
        window.TypeClick(TypeLine("Launcher MBT"));
        window.OkClick();
        EXPECT_EQ(+gSpent, c.spentAfter);
        EXPECT_EQ(gMoney, c.moneyAfter);
    }
}

TEST_F(ChangeUnitTest, WithoutTheSidesOobFileNothingIsChanged) {
    const std::string file = gameFolder + "/game data/oobs/obat050.obf";
    fs::rename(file, file + ".away");
    ForgetOobCache();
    window.FillUnitLists();
    EXPECT_FALSE(window.oobReadable);
    EXPECT_TRUE(window.typeLines.empty());
    window.ticked[kUnitCarrier] = true;
    window.OkClick();
    fs::rename(file + ".away", file);
    ForgetOobCache();
    EXPECT_EQ(+gUnit[kUnitCarrier].oobEntry, kCarrier);
    EXPECT_EQ(boxes.Log(),
              std::vector<std::string>{"WinKFTRV Missionwright: " + OobUnreadableMessage(kNationA)});
}

TEST_F(ChangeUnitTest, UnitDetailsOfAnEmptySlotAndAWeaponOutsideTheTable) {
    window.UnitClick(5);
    EXPECT_EQ(window.unitDetails.name, "Inactive");
    EXPECT_EQ(window.unitDetails.men, " --- ");
    gUnit[kUnitHq].weapon[1] = 517;
    gUnit[kUnitHq].weapon[2] = -1;
    window.UnitClick(kUnitHq);
    EXPECT_EQ(window.unitDetails.weapons[0], "105mm Gun");
    EXPECT_EQ(window.unitDetails.weapons[1], "(no weapon 517)");
    EXPECT_EQ(window.unitDetails.weapons[2], " ---");
    EXPECT_EQ(window.unitDetails.men, "Men : 4");
}

} // namespace
} // namespace scenutil
