/*
 * Checks which types a unit may change into, what the change costs and how the screen behaves. The
 * fixture buys a headquarters, a tank platoon and a rifle platoon for side 0, picks one tank and
 * one rifle unit from them, and loads the nation's OOB image that the choices are read from. Each
 * test then sets gEditorMode or gMoney where the offer depends on them. The screen test queues its
 * looks and clicks first and then runs the screen, which plays through them.
 */
#include "game/setup/changeunit.h"

#include <gtest/gtest.h>

#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/setup/purchasefixture.h"

namespace {

using namespace setuptest;

class ChangeUnitTest : public PurchaseFlow {
  protected:
    void SetUp() override {
        PurchaseFlow::SetUp();
        gAllowed = 5000;
        BuyForceHeadquarters(0);
        PlanFormationPurchase(kTankPlt, 0);
        BuyFormation(0, kTankPlt);
        PlanFormationPurchase(kRiflePlt, 0);
        BuyFormation(0, kRiflePlt);
        // A platoon may hold several units of one type, so the test for < 0 keeps the first match
        // of each.
        for (int u = 0; u < kUnitSlots; ++u) {
            if (gUnit[u].inUse != 1) continue;
            if (tank < 0 && gUnit[u].oobEntry == kTank) tank = int16_t(u);
            if (rifles < 0 && gUnit[u].oobEntry == kRifles) rifles = int16_t(u);
        }
        // A fatal failure here skips the test body, which would otherwise index gUnit with -1.
        ASSERT_GE(tank, 0);
        ASSERT_GE(rifles, 0);
        ASSERT_NE(LoadOobFile(kNation), nullptr);
    }
    // These globals outlive the fixture, so they are put back for the next test.
    void TearDown() override {
        gEditorMode = 0;
        gMoney = 0;
        PurchaseFlow::TearDown();
    }
    int16_t tank = -1, rifles = -1;
};

TEST_F(ChangeUnitTest, CampaignModeOffersOnlyPayableCompatibleTypes) {
    gEditorMode = 0;
    gMoney = 0;
    EXPECT_TRUE(ChangeUnitChoices(tank, 1, kNation).empty()) << "no type is free";
    gMoney = 100000;
    // A tank (category 1, not self-propelled): category 1 types at the date; the out-of-date one and
    // the aircraft are not offered.
    EXPECT_EQ(ChangeUnitChoices(tank, 1, kNation), (std::vector<int16_t>{kArmCar, kTank, kTank2}));
    // Infantry: categories 4 and 5 only; never HQ, Crew or Fortifications, not even to the force HQ.
    EXPECT_EQ(ChangeUnitChoices(rifles, 3, kNation), (std::vector<int16_t>{kRifles}));
    // Page 0 belongs to no class. Only the absence of two entries matters here, so they are
    // counted instead of comparing the whole list.
    const auto hq = ChangeUnitChoices(FirstUnitOfSide(0), 0, kNation);
    EXPECT_EQ(std::count(hq.begin(), hq.end(), kHqUnit), 0);
    EXPECT_EQ(std::count(hq.begin(), hq.end(), kBunker), 0);
}

TEST_F(ChangeUnitTest, EditorPagesAndTheDateWindow) {
    gEditorMode = 1;
    gMoney = 0; // the editor charges whatever the purse
    // The unit is a tank on all three pages: in the editor its own class does not limit the offer.
    auto misc = ChangeUnitChoices(tank, 4, kNation);
    EXPECT_EQ(misc, (std::vector<int16_t>{kBunker, kApc, kTruck})) << "Fortifications on Misc";
    auto armour = ChangeUnitChoices(tank, 1, kNation);
    EXPECT_EQ(armour, (std::vector<int16_t>{kArmCar, kTank, kTank2}));
    auto artillery = ChangeUnitChoices(tank, 2, kNation);
    EXPECT_EQ(artillery, (std::vector<int16_t>{kGun, kMortar}));

    // Battle month 5 of 1970: first available 6/70 no, last 4/70 no, 5/70 both ends yes.
    gScenario.year = 70;
    gScenario.month = 5;
    extra.clear();
    WriteImage();
    std::vector<uint8_t> image(kOobFileSize);
    // The windows below are patched into the image in memory, so the load has to come first.
    ASSERT_NE(LoadOobFile(kNation), nullptr);
    auto setWindow = [](int e, int fm, int fy, int lm, int ly) {
        SetOobByte(gOobImage, kOobFirstMonth, e, uint8_t(fm));
        SetOobByte(gOobImage, kOobFirstYear, e, uint8_t(fy));
        SetOobByte(gOobImage, kOobLastMonth, e, uint8_t(lm));
        SetOobByte(gOobImage, kOobLastYear, e, uint8_t(ly));
    };
    setWindow(kArmCar, 6, 70, 12, 90);
    setWindow(kTank, 1, 60, 4, 70);
    setWindow(kTank2, 5, 70, 5, 70);
    EXPECT_EQ(ChangeUnitChoices(tank, 1, kNation), (std::vector<int16_t>{kTank2}));
    // A stored first year of 5 counts from 1910.
    setWindow(kTank, 1, 5, 12, 120);
    // 1909 lies before the tank's window, and the windows of the other two types open only in
    // 1970.
    gScenario.year = 9;
    EXPECT_TRUE(ChangeUnitChoices(tank, 1, kNation).empty());
    gScenario.year = 10;
    EXPECT_EQ(ChangeUnitChoices(tank, 1, kNation), (std::vector<int16_t>{kTank}));
}

TEST_F(ChangeUnitTest, TheChangeChargesFullPricesAndKeepsMenAndMorale) {
    gEditorMode = 0;
    gMoney = 1000;
    const int32_t price = UnitPurchaseCost(120, 0, 0, 0);
    // Experience before and after one change: 80 becomes 76 and 79 becomes 75.
    struct Case {
        uint8_t experience;
        uint8_t expected;
    } cases[] = {{80, 76}, {79, 75}};
    for (const Case& c : cases) {
        gUnit[rifles].experience = c.experience;
        gUnit[rifles].morale = 61;
        const uint16_t leader = uint16_t(gUnit[rifles].leader);
        ASSERT_GT(gUnit[rifles].men, 0);
        // A change to the type the unit already has still costs experience.
        ChangeUnitType(rifles, kRifles);
        EXPECT_EQ(gUnit[rifles].experience, c.expected);
        EXPECT_EQ(gUnit[rifles].morale, 61);
        EXPECT_EQ(int(gUnit[rifles].leader), int(leader));
    }
    // Taken after the rifle changes, so that only the two tank changes are measured.
    const uint16_t spent = gSpent;
    const int32_t money = gMoney;
    ChangeUnitType(tank, kTank2);
    // The repeat is charged in full again with no credit for the old unit: spending rises by two
    // prices, while the unit's own cost holds one.
    ChangeUnitType(tank, kTank2);
    EXPECT_EQ(int(gUnit[tank].oobEntry), int(kTank2));
    EXPECT_EQ(int(gUnit[tank].cost), int(price));
    EXPECT_EQ(int(gSpent), int(spent) + 2 * price);
    EXPECT_EQ(gMoney, money - 2 * price);
}

TEST_F(ChangeUnitTest, TheScreenChangesTheUnitAndLeavesOnlyByExit) {
    gEditorMode = 1;
    Look([this] {
        EXPECT_TRUE(Drawn("CHANGE UNIT MENU"));
        EXPECT_EQ(Label(2), "  Luchs\n");
        EXPECT_EQ(Label(2001), "Armour");
        // The picture box's frame, in colour 14 round the 160 by 80 box at (267, 42).
        const sc::Frame& f = sc::Frames().back();
        int32_t ox = 0, oy = 0;
        GetCentringOffset(ox, oy);
        // The frame lies one pixel outside the box: 267 - 1 = 266 and 267 + 160 = 427 across, 42 -
        // 1 = 41 and 42 + 80 = 122 down.
        for (const auto& [x, y] :
             {std::pair{266, 41}, {427, 41}, {266, 122}, {427, 122}, {340, 41}, {266, 80}})
            EXPECT_EQ(14, f.pixels[size_t((oy + y) * f.width + ox + x)]) << x << "," << y;
        // The unit being changed is the unit list's selected row, drawn pressed.
        EXPECT_TRUE(MenuFindItem(&gScreenMenu, int16_t(kUnitRowId + tank))->state & kItemPressed);
        EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, int16_t(kUnitRowId + tank)));
        EXPECT_FALSE(testkit::SaveLastFrame("change_unit").empty());
    });
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE); // nothing
    ClickAt(237, 400);           // Artillery
    Look([] { EXPECT_EQ(Label(2), "  Field Gun**\n"); });
    ClickAt(40, 86);             // the first type row: the field gun
    ClickAt(50, 400);            // Exit
    ChangeUnitScreen(tank);
    // Had Escape closed the screen, the later clicks would have been lost and the unit would still
    // be a tank.
    EXPECT_EQ(int(gUnit[tank].oobEntry), int(kGun));
}

TEST_F(ChangeUnitTest, AFailedLoadReturnsAtOnce) {
    gScenario.nation[0] = 40; // no file
    // Makes the screen go to the file instead of an image kept from SetUp.
    ForgetOobCache();
    // No input is queued, so the call has to return by itself.
    ChangeUnitScreen(tank);
    EXPECT_EQ(int(gUnit[tank].oobEntry), int(kTank));
}

} // namespace
