#include "game/setup/purchasefixture.h"

#include <gtest/gtest.h>

#include "game/campaign/rebuild.h"
#include "game/campaign/userdriver.h"
#include "game/common/records.h"
#include "game/files/pbem.h"
#include "game/forces/formations.h"
#include "game/forces/unitorder.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"

namespace {

using namespace setuptest;

class UnitListTest : public PurchaseFlow {
  protected:
    void SetUp() override {
        PurchaseFlow::SetUp();
        gAllowed = 5000;
        gSpent = 0;
        BuyForceHeadquarters(0);
        hqSpent = gSpent;
        gRebuildActive = 0;
        gUserCampaignFixedCore = 0;
        gScenario.battlesFought = 0;
    }
    void TearDown() override {
        gRebuildActive = 0;
        gCamp = 0;
        PurchaseFlow::TearDown();
    }
    // Buys the OOB formation; returns the new formation's index.
    static int16_t Buy(int16_t oobFormation) {
        PlanFormationPurchase(oobFormation, 0);
        const int16_t before = CountFormationsOfSide(0);
        BuyFormation(0, oobFormation);
        EXPECT_GT(CountFormationsOfSide(0), before);
        int16_t last = -1;
        for (int f = 0; f < kFormationSlots; ++f)
            if (gForm[f].inUse == 1 && gForm[f].side == 0 && gForm[f].oobFormation == uint16_t(oobFormation))
                last = int16_t(f);
        return last;
    }
    static int16_t FirstUnitOf(int16_t formation) {
        for (int u = 0; u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(formation)) return int16_t(u);
        return -1;
    }
    static int Units(int16_t formation) {
        int n = 0;
        for (int u = 0; u < kUnitSlots; ++u)
            n += gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(formation);
        return n;
    }
    uint16_t hqSpent = 0;
};

TEST_F(UnitListTest, DeletingABoughtFormationRefundsExactlyItsUnitsAndNotTheMines) {
    gMineBuy = 5;
    const int16_t tanks = Buy(kTankPlt);
    const uint16_t spent = gSpent;
    const uint16_t allowed = gAllowed;
    int32_t cost = 0;
    for (int u = 0; u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(tanks)) cost += gUnit[u].cost;
    ASSERT_GT(cost, 0);
    DeleteLastFormation(FirstUnitOf(tanks));
    EXPECT_EQ(Units(tanks), 0);
    EXPECT_EQ(gForm[tanks].inUse, 0);
    EXPECT_EQ(int(gSpent), int(spent) - cost);
    EXPECT_EQ(gAllowed, allowed);
    EXPECT_EQ(gMineBuy, 5);
    // gSpent never goes below 0.
    const int16_t again = Buy(kTankPlt);
    gSpent = 10;
    DeleteLastFormation(FirstUnitOf(again));
    EXPECT_EQ(gSpent, 0);
}

TEST_F(UnitListTest, TheForceHqAuxiliariesAndExistingCoreAreProtected) {
    // The force HQ: its formation is the first unit's, whatever its index.
    const int16_t hqUnit = FirstUnitOfSide(0);
    const uint16_t hqForm = gUnit[hqUnit].formation;
    gTexts.clear();
    DeleteLastFormation(hqUnit);
    EXPECT_EQ(gForm[hqForm].inUse, 1);
    EXPECT_EQ(gUnit[hqUnit].inUse, 1);
    EXPECT_TRUE(gTexts.empty()) << "the refusal shows no message: " << gTexts.front();

    // An auxiliary formation outside the editor, but inside it deletes.
    int16_t aux = Buy(kRiflePlt);
    gUnit[FirstUnitOf(aux)].auxStatus = 1;
    DeleteLastFormation(FirstUnitOf(aux));
    EXPECT_EQ(gForm[aux].inUse, 1);
    gEditorMode = 1;
    DeleteLastFormation(FirstUnitOf(aux));
    EXPECT_EQ(gForm[aux].inUse, 0);
    gEditorMode = 0;

    // An existing core formation after the first battle, outside the rebuild screen.
    gCamp = 1;
    gScenario.battlesFought = 2;
    const int16_t core = Buy(kRiflePlt);
    gUnit[FirstUnitOf(core)].campaignCore = 1;
    DeleteLastFormation(FirstUnitOf(core));
    EXPECT_EQ(gForm[core].inUse, 1);
}

TEST_F(UnitListTest, CoreDeletionOnTheRebuildScreenRefundsToThePointsAllowedLessDamage) {
    gCamp = 1;
    gScenario.battlesFought = 1;
    gRebuildActive = 1;
    const int16_t core = Buy(kTankPlt);
    int16_t units[3];
    int k = 0;
    for (int u = 0; u < kUnitSlots && k < 3; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(core)) units[k++] = int16_t(u);
    ASSERT_EQ(k, 3);
    for (int16_t u : units) {
        gUnit[u].unloadFlag = 1; // in the core when the rebuild screen opened
        gUnit[u].cost = 100;
    }
    gUnit[units[0]].damage = 30;  // 70 back
    gUnit[units[1]].damage = 150; // nothing back, never less
    const uint16_t allowed = gAllowed, spent = gSpent;
    // A click or any other key keeps the formation.
    sc::Wait(10);
    sc::Key('N');
    DeleteLastFormation(units[0]);
    EXPECT_EQ(gForm[core].inUse, 1);
    sc::Wait(10);
    sc::Key('Y');
    DeleteLastFormation(units[0]);
    EXPECT_EQ(gForm[core].inUse, 0);
    EXPECT_EQ(int(gAllowed), int(allowed) + 70 + 0 + 100);
    EXPECT_EQ(gSpent, spent);
}

TEST_F(UnitListTest, AnAirStrikeHqGivesItsSortieBackAndSubordinatesMoveUp) {
    gEditorMode = 1; // buys the jets whatever the sorties
    gAirControl[0] = 0;
    const int16_t jets = Buy(kJets);
    const int16_t jet = FirstUnitOf(jets);
    ASSERT_EQ(gForm[jets].hqUnit, uint16_t(jet));
    // A formation answering to the jets' HQ answers to the jets' superior afterwards.
    const int16_t rifles = Buy(kRiflePlt);
    gForm[rifles].parentHq = uint16_t(jet);
    const uint16_t superior = gForm[jets].parentHq;
    const uint8_t sorties = gAirControl[0];
    DeleteLastFormation(jet);
    EXPECT_EQ(gAirControl[0], sorties + 1);
    EXPECT_EQ(gForm[rifles].parentHq, superior);
    // A helicopter HQ (class 53) is no air strike: nothing comes back.
    gUnit[FirstUnitOf(rifles)].unitClass = 53;
    DeleteLastFormation(FirstUnitOf(rifles));
    EXPECT_EQ(gAirControl[0], sorties + 1);
}

TEST_F(UnitListTest, ABadUnitIsRefusedAndLogged) {
    const int before = CountUnits(0);
    DeleteLastFormation(-1);
    DeleteLastFormation(kUnitSlots);
    DeleteLastFormation(900); // not in use
    EXPECT_EQ(CountUnits(0), before);
    EXPECT_NE(folder.Read(kPbemPathsFile).find("Crash detected in DeleteLastFormation with index 900"),
              std::string::npos);
}

TEST_F(UnitListTest, PageHistoryStaysWithinItsDepth) {
    for (int i = 0; i < 12; ++i)
        Buy(kRiflePlt);
    UnitListPaging p;
    p.Start(0);
    const int16_t first = p.first;
    // Previous with an empty history goes to the first unit.
    p.first = 5;
    EXPECT_TRUE(p.Handle(kUnitListPrevious, 0));
    EXPECT_EQ(p.first, first);
    EXPECT_EQ(p.depth, 0);
    // Next 25 times: the depth stops at 20, the oldest entries dropped.
    for (int i = 0; i < 25; ++i) {
        p.last = int16_t(10 + i);
        p.Handle(kUnitListNext, 0);
    }
    EXPECT_EQ(p.depth, UnitListPaging::kHistory);
    EXPECT_EQ(p.history[UnitListPaging::kHistory - 1], 10 + 23);
    EXPECT_EQ(p.history[0], 10 + 4);
    p.Handle(kUnitListPrevious, 0);
    EXPECT_EQ(p.first, 10 + 23);
    p.Handle(kUnitListFirst, 0);
    EXPECT_EQ(p.first, first);
    EXPECT_EQ(p.depth, 0);
}

TEST_F(UnitListTest, PageAfterDelete) {
    const int16_t a = Buy(kRiflePlt);
    const int16_t b = Buy(kRiflePlt);
    const int16_t c = Buy(kRiflePlt);
    const int16_t a0 = FirstUnitOf(a), b0 = FirstUnitOf(b), c0 = FirstUnitOf(c);
    // The page showed only the deleted formation: back one page.
    EXPECT_EQ(UnitListPageAfterDelete(a0, int16_t(a0 + 2), a0), -1);
    // The page began inside the deleted formation, one row in: the second unit after it.
    DeleteLastFormation(b0);
    EXPECT_EQ(UnitListPageAfterDelete(int16_t(b0 + 1), c0, b0), int16_t(c0 + 1));
    // A page after the deleted formation stays.
    EXPECT_EQ(UnitListPageAfterDelete(a0, c0, b0), a0);
}

TEST_F(UnitListTest, PanelRowsAndPaging) {
    for (int i = 0; i < 30; ++i)
        Buy(kRiflePlt);
    gCurrentPlayer = 0;
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    LoadShapeFile("batbut.shp");
    MenuOpen(&gScreenMenu, 4, 80, -1, "\n");
    const int16_t first = FirstUnitOfSide(0);
    const int16_t last = UnitListPanel(1, first, 1, 1, -1);
    ASSERT_GT(last, first);
    EXPECT_TRUE(DrawnPart("UNIT LIST  Cost "));
    // The HQ's row is printed, not offered; the next unit's row deletes its formation.
    EXPECT_EQ(Label(int16_t(kUnitRowId + first)), "<none>");
    const int16_t second = NextUnitInFormationOrder(first, 0, true);
    EXPECT_EQ(Label(int16_t(kUnitRowId + second)),
              std::string(FormationDesignator(int16_t(gUnit[second].formation))) + ">  Rifle Squad");
    // A full page offers Next, no Previous; the next page repeats the last row and offers Previous.
    EXPECT_NE(Label(kUnitListNext), "<none>");
    EXPECT_EQ(Label(kUnitListPrevious), "<none>");
    // Rows 7 pixels apart are plain items in the upper-palette inks: a framed one would cover the
    // row above. The override ends with the panel.
    const MenuItem* row = MenuFindItem(&gScreenMenu, int16_t(kUnitRowId + second));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->framed, 0);
    EXPECT_EQ(row->drawHook, &UseUpperPaletteTextColours);
    EXPECT_EQ(row->y1 - row->y0, FontLineHeight(gFont1));
    EXPECT_EQ(gItemStyle.enabled, 0);
    MenuClose(&gScreenMenu);
    MenuOpen(&gScreenMenu, 4, 80, -1, "\n");
    int16_t page = last;
    int16_t end = last;
    for (int guard = 0; guard < 20; ++guard) {
        MenuClose(&gScreenMenu);
        MenuOpen(&gScreenMenu, 4, 80, -1, "\n");
        end = UnitListPanel(1, page, 1, 1, -1);
        EXPECT_NE(Label(int16_t(kUnitRowId + page)), "<none>")
            << "the page begins with the last row of the one before";
        if (Label(kUnitListNext) == "<none>") break;
        page = end;
    }
    EXPECT_NE(Label(kUnitListPrevious), "<none>");
    EXPECT_NE(Label(kUnitListFirst), "<none>") << "on the last page First Unit replaces Next";
    MenuClose(&gScreenMenu);
}

} // namespace
