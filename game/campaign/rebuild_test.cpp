/*
 * Checks the rebuild rules at two levels. The first group calls the rule functions on hand-made
 * unit records and reads back gMoney, gSpent and the records. The second queues the player's steps
 * and the expectations first and then opens the screen, so those expectations run while the screen
 * is up. Both groups work on the same global tables, so their set-up resets the force and their
 * tear-down puts back the purchase hook that some tests replace.
 */
#include "game/campaign/rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/refit.h"
#include "game/campaign/usercampaign.h"
#include "game/common/prefs.h"
#include "game/menus/prefscreen.h"
#include "game/setup/purchase.h"
#include "testkit/testkit.h"

namespace {

using namespace campaign_test;

// The rules of the screen, without the screen.
class RebuildRules : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories("game data/oobs");
        WriteForceNation();
        ResetCampaignForce();
        gScenario.turn = 99; // between battles
    }
    void TearDown() override {
        gCampaignPurchaseScreen = PurchaseScreen;
        ForgetOobCache();
    }
    // Being a member, the folder exists before SetUp runs and goes away after TearDown.
    testkit::TempGameFolder folder;
};

// Each row gives the income returned and the balance it leaves, which differ once a limit applies.
// With 9000 in hand and an income of 4974 the sum is 13974, so the balance stops at 10000 while
// the function still returns 4974.
TEST_F(RebuildRules, TheIncomeOfABattleByResultSpecialBattleAndUserCampaignNode) {
    struct Case {
        const char* what;
        uint8_t mode;
        int32_t build; // the user campaign node's Build value
        uint16_t special;
        int32_t value;
        int16_t result;
        int32_t before;
        int32_t income, after;
    };
    // The other results follow the same path from 4020: x 0.66 is 2653, x 0.8 is 3216 and x 1.33
    // is 5346, each with its own flat sum on top. A special battle multiplies by 1.25 before that,
    // so 4824 becomes 6030, and winning it adds 1000. In the rows with a Build value other than 0
    // the flat sum is left out (4824, not 4974) and the balance may pass 10000.
    const Case cases[] = {
        // A force of 20000 counts 100 more: 20100 x 0.2 = 4020; a marginal victory x 1.2 = 4824; at
        // least 150, plus 150.
        {"a marginal victory", kModeGeneratedCampaign, 0, 0, 20000, 1, 0, 4974, 4974},
        {"a force of value 0", kModeGeneratedCampaign, 0, 0, 0, 0, 0, 250, 250},
        {"a decisive defeat", kModeGeneratedCampaign, 0, 0, 20000, -2, 0, 2653 + 66, 2719},
        {"a marginal defeat", kModeGeneratedCampaign, 0, 0, 20000, -1, 0, 3216 + 75, 3291},
        {"a decisive victory", kModeGeneratedCampaign, 0, 0, 20000, 2, 0, 5346 + 200, 5546},
        {"a special battle won", kModeGeneratedCampaign, 0, 1, 20000, 1, 0, 6030 + 1000 + 150, 7180},
        {"a special battle lost", kModeGeneratedCampaign, 0, 2, 20000, -1, 0, 4020 + 75, 4095},
        // 100 x 0.2 = 20; x 1.2 = 24; x 1.25 = 30; + 1000; plus 150.
        {"value 0 wins a special battle", kModeGeneratedCampaign, 0, 1, 0, 1, 0, 1180, 1180},
        {"the balance stops at 10000", kModePbemCampaign, 0, 0, 20000, 1, 9000, 4974, 10000},
        {"a balance above is set back", kModeLongCampaign, 0, 0, 0, 0, 12000, 250, 10000},
        {"a node without a Build value", kModeUserCampaign, 0, 0, 0, 0, 9900, 250, 10000},
        {"a positive Build value caps", kModeUserCampaign, 3000, 0, 20000, 1, 9000, 3000, 12000},
        {"and gives no more than earned", kModeUserCampaign, 9000, 0, 20000, 1, 0, 4824, 4824},
        {"a negative one is the income", kModeUserCampaign, -500, 0, 20000, 1, -200, 500, 300},
    };
    for (const Case& c : cases) {
        gCampNum = c.mode;
        gScenario.campaignBattle = 4;
        // The Build value is stored under node 4 because campaignBattle names the node that the
        // income is read from.
        UcSet(kUcBuildPoints, 4, 0, c.build);
        gSpecialBattle = c.special;
        gMoney = c.before;
        EXPECT_EQ(PayRepairIncome(c.value, c.result), c.income) << c.what;
        EXPECT_EQ(gMoney, c.after) << c.what;
    }
    // Whatever the set-up screen's labels say, the difficulty pays no more and no less.
    gCampNum = kModeGeneratedCampaign;
    gSpecialBattle = 0;
    for (int8_t difficulty = -3; difficulty <= 3; ++difficulty) {
        gScenario.campaignFlag = difficulty;
        gMoney = 0;
        EXPECT_EQ(PayRepairIncome(20000, 1), 4974) << int(difficulty);
    }
}

// The shown cost rounds half the damage up and the charge rounds it down, so damage 5 shows 3 and
// costs 2. Damage above the unit's cost counts as the cost: 300 on a unit of 100 gives 50. A
// damaged unit costs at least 1, even when its own cost is 0, and an undamaged one costs nothing.
TEST_F(RebuildRules, FixCostsAreHalvesOfTheDamageOrTheCostAndTheChargeCanBeOneLess) {
    const struct {
        uint16_t damage, cost;
        int shown, charged;
    } cases[] = {{5, 100, 3, 2},     {1, 100, 1, 1}, {0, 100, 0, 0},
                 {300, 100, 50, 50}, {7, 1, 1, 1},   {2, 0, 1, 1}};
    for (const auto& c : cases) {
        UnitRecord& u = PutCoreUnit(0, kTank);
        u.damage = c.damage;
        u.cost = c.cost;
        EXPECT_EQ(FixCostShown(0), c.shown) << c.damage << "/" << c.cost;
        EXPECT_EQ(FixCharge(0), c.charged) << c.damage << "/" << c.cost;
    }
}

// Four repairs on one force: one refused for lack of points and then paid, one that is refused but
// still cuts the damage, one of a lost unit and one of a vehicle without its crew.
TEST_F(RebuildRules, FixRepairsWhatThePointsPayForAndRebuildsALostUnitWithANewLeader) {
    UnitRecord& tank = PutCoreUnit(0, kTank);
    tank.damage = 5;
    tank.men = 1;
    tank.speed = 0;
    tank.swimSpeed = 0;
    tank.status = kStatusAbandoned;
    tank.armour[kHitHullFront][kAmmoAP] = 0;
    tank.movedForSighting = 3;
    // Damage 5 is charged 2, so a balance of 1 must leave both the unit and the points alone, and
    // a balance of 2 must be used up exactly.
    gMoney = 1;
    FixUnit(0);
    EXPECT_EQ(int(tank.damage), 5) << "2 points are more than 1";
    EXPECT_EQ(gMoney, 1);
    gMoney = 2;
    FixUnit(0);
    EXPECT_EQ(gMoney, 0);
    // The charge is counted in gSpent as well as being taken from gMoney.
    EXPECT_EQ(int(gSpent), 2);
    EXPECT_EQ(int(tank.damage), 0);
    EXPECT_EQ(int(tank.status), int(kStatusReady));
    EXPECT_EQ(int(tank.men), 4);
    EXPECT_EQ(int(tank.speed), 8);
    EXPECT_EQ(int(tank.swimSpeed), 2);
    EXPECT_EQ(int(tank.armour[kHitHullFront][kAmmoAP]), 10);
    EXPECT_EQ(int(tank.movedForSighting), 0);

    // A damage above the type's cost is cut to it even when the repair cannot be paid.
    tank.damage = 400;
    // The cut from 400 to 100 comes before the test of the balance; the charge would then be 50,
    // which 0 points cannot pay, so the unit stays damaged at 100.
    gMoney = 0;
    FixUnit(0);
    EXPECT_EQ(int(tank.damage), 100);

    // A destroyed unit with no men left is made anew for half its damage, with a new leader.
    UnitRecord& lost = PutCoreUnit(1, kCommandos, 0, 0, 3);
    lost.men = 0;
    lost.damage = 100;
    lost.status = kStatusDestroyed;
    // The leader slot is emptied so that the check below can tell a newly made leader from the one
    // PutCoreUnit may have left.
    gLeader[1].inUse = 0;
    gMoney = 60;
    FixUnit(1);
    // Damage 100 is charged 50, which leaves 10 of the 60 points. The unit made anew must keep its
    // place in the formation and its core mark, or it would drop out of the campaign force.
    EXPECT_EQ(gMoney, 10);
    EXPECT_EQ(int(lost.men), 10);
    EXPECT_EQ(int(lost.status), int(kStatusReady));
    EXPECT_EQ(int(lost.campaignCore), 1);
    EXPECT_EQ(int(lost.formationSlot), 3);
    EXPECT_EQ(int(gLeader[1].inUse), 1);
    EXPECT_EQ(int(lost.leader), 1);

    // A vehicle whose crew bailed out takes it back aboard when it is repaired.
    UnitRecord& car = PutCoreUnit(2, kLightTank);
    UnitRecord& crew = PutCoreUnit(3, kCrewEntryId);
    car.damage = 10;
    car.men = 0;
    // The two records point at each other's slots. The repair has to free slot 3 and clear the
    // vehicle's link together, since a link left behind would point at whatever unit takes that
    // slot next.
    car.crewLink = 3;
    crew.crewLink = 2;
    gMoney = 5;
    FixUnit(2);
    EXPECT_EQ(int(gUnit[3].inUse), 0) << "the crew is back in its vehicle";
    EXPECT_EQ(int(car.crewLink), int(kNoUnit));
    EXPECT_EQ(int(car.men), 3);
    EXPECT_EQ(gMoney, 0);
}

// A repair clears the suppression (a suppressed unit keeps the least, 1); one that cannot be paid
// leaves it.
TEST_F(RebuildRules, ARepairClearsTheSuppression) {
    // Damage 10 is charged 5. With 100 points the suppression of 40 falls to 1, a unit without
    // suppression stays at 0, and with no points the 40 remains.
    struct Case {
        uint8_t suppression;
        int32_t money;
        int after;
    } cases[] = {{40, 100, 1}, {0, 100, 0}, {40, 0, 40}};
    for (const Case& c : cases) {
        ResetCampaignForce();
        UnitRecord& tank = PutCoreUnit(0, kTank);
        tank.damage = 10;
        tank.suppression = c.suppression;
        gMoney = c.money;
        FixUnit(0);
        EXPECT_EQ(int(tank.suppression), c.after) << int(c.suppression) << " with " << c.money << " points";
    }
}

// The balance runs 60, 30 after slot 0, still 30 past slot 1, 10 after slot 3, and 10 at the end.
// A unit that is too dear does not stop the pass: slot 3 is repaired although slot 1 was refused.
TEST_F(RebuildRules, FixAllGoesInSlotOrderAndSkipsWhatItCanNoLongerPay) {
    const uint16_t damage[5] = {60, 100, 0, 40, 30}; // charges 30, 50, 0, 20, 15
    for (int16_t i = 0; i < 5; ++i) {
        UnitRecord& u = PutCoreUnit(i, kTank);
        u.damage = damage[i];
        // A speed of 0 is the trace to look for: it comes back to 8 when a unit has been refitted,
        // even if its damage was 0 from the start.
        u.speed = 0;
    }
    // Its charge would be 5 and 10 points are left, so it stays damaged because of its side and
    // not for want of points.
    PutCoreUnit(5, kTank, 1).damage = 10; // the other side's
    gMoney = 60;
    FixAllUnits(0);
    EXPECT_EQ(int(gUnit[0].damage), 0);
    EXPECT_EQ(int(gUnit[1].damage), 100) << "50 is more than the 30 left";
    EXPECT_EQ(int(gUnit[2].speed), 8) << "an undamaged unit is refitted for nothing";
    EXPECT_EQ(int(gUnit[3].damage), 0);
    EXPECT_EQ(int(gUnit[4].damage), 30) << "15 is more than the 10 left";
    EXPECT_EQ(int(gUnit[5].damage), 10);
    EXPECT_EQ(gMoney, 10);
}

// What the purchase screen would find in the globals when it opens. It has to be copied at that
// moment, because ExpandCore puts the stage and the flags back before it returns.
struct ExpandSeen {
    int calls = 0;
    int32_t allowed = 0, spent = 0;
    int16_t stage = -1;
    uint8_t expand = 0, noExit = 0;
};
ExpandSeen gExpandSaw;
int32_t gExpandSpends = 0;
// Stands in for the purchase screen. It takes its copy of the globals first and then adds
// gExpandSpends to gSpent, so the recorded spent value is the one on offer before buying.
bool ExpandDouble(int16_t) {
    gExpandSaw = {gExpandSaw.calls + 1, gAllowed, gSpent, gCamp, gExpandCore, gPurchaseNoExit};
    gSpent = uint16_t(gSpent + gExpandSpends);
    return true;
}

// The screen gets the force value as already spent and force value plus balance as allowed, so the
// difference is what can be bought. Three units of 1000 and a balance of 800 give 3000 of 3800;
// spending 300 leaves 500. When the sum passes 65535, the allowed value stays at 65535 and spent
// is lowered instead: 65535 - 10000 = 55535. A balance above 65535 offers 65535, and the part not
// offered is kept, so 70000 less 535 remains.
TEST_F(RebuildRules, ExpandCoreOffersExactlyTheBalanceEvenPastSixteenBits) {
    gCampaignPurchaseScreen = ExpandDouble;
    const struct {
        const char* what;
        uint16_t unitCost;
        int32_t balance, spends;
        int32_t allowed, spent, after;
    } cases[] = {
        {"within 16 bits", 1000, 800, 300, 3800, 3000, 500},
        {"force and balance past 65535", 20000, 10000, 0, 65535, 55535, 10000},
        {"a balance past 65535 offers the top", 20000, 70000, 535, 65535, 0, 70000 - 535},
    };
    for (const auto& c : cases) {
        ResetCampaignForce();
        for (int16_t i = 0; i < 3; ++i)
            PutCoreUnit(i, kTank).cost = c.unitCost;
        // Starting from the support stage shows that ExpandCore switches to the core stage for the
        // purchase and then returns to the stage it found.
        gCamp = kStageSupport;
        gMoney = c.balance;
        gExpandSpends = c.spends;
        gExpandSaw = {};
        ExpandCore(0);
        EXPECT_EQ(gExpandSaw.calls, 1);
        EXPECT_EQ(gExpandSaw.stage, kStageCore) << c.what;
        EXPECT_EQ(int(gExpandSaw.expand), 1);
        EXPECT_EQ(int(gExpandSaw.noExit), 1) << "no EXIT in this purchase";
        EXPECT_EQ(gExpandSaw.allowed, c.allowed) << c.what;
        EXPECT_EQ(gExpandSaw.spent, c.spent) << c.what;
        EXPECT_EQ(gExpandSaw.allowed - gExpandSaw.spent, std::min(c.balance, 65535)) << c.what;
        EXPECT_EQ(gMoney, c.after) << c.what;
        EXPECT_EQ(gCamp, kStageSupport);
        // Both flags must be down again, or the next ordinary purchase would open as a core
        // expansion without its EXIT.
        EXPECT_EQ(int(gExpandCore) + gPurchaseNoExit, 0);
    }
}

// The screen, driven as the player drives it.
class RebuildScreenTest : public CampaignScreen {
  protected:
    // The base fixture is set up first and torn down last, so the force is built on top of it.
    void SetUp() override {
        CampaignScreen::SetUp();
        std::filesystem::create_directories("game data/oobs");
        WriteForceNation();
        ResetCampaignForce();
        gScenario.turn = 99;
        // Years count from 1900: month 5 of year 105 is the May 2005 that the title shows.
        gScenario.month = 5;
        gScenario.year = 105;
        gCamp = kStageSupport;
        PutFormation(0, 0, 0);
        PutFormation(1, 0, 20);
    }
    void TearDown() override {
        gCampaignPurchaseScreen = PurchaseScreen;
        ForgetOobCache();
        CampaignScreen::TearDown();
    }
    // n core units of side 0 in formations 0 and 1, then a crew, an enemy and a freed slot.
    static void PutCore(int16_t n) {
        // The first 20 units fill formation 0 and the rest go into formation 1 from place 0, so
        // unit 25 gets place 5 and its row reads B5.
        for (int16_t i = 0; i < n; ++i)
            PutCoreUnit(i, kTank, 0, i < 20 ? 0 : 1, uint8_t(i < 20 ? i : i - 20));
        PutCoreUnit(n, kCrewEntryId, 0, 1, 9);
        PutCoreUnit(int16_t(n + 1), kTank, 1, 1, 10);
        PutCoreUnit(int16_t(n + 2), kTank, 0, 1, 11).inUse = 0;
        CountUnits(-1);
    }
    // The steps must be queued before this call, and the last of them has to click Continue,
    // because RebuildScreen does not return until then.
    static void RunRebuild() {
        RunSession([] { RebuildScreen(0); }, kRebuildContinue);
    }
};

// With 25 rows to a page, the 26th unit goes alone onto a second page and takes row id 1 there,
// since ids count rows and not units. The force value counts more than the rows do: 26 tanks at
// 100 and 100 for the crew make 2700, although the crew has no row.
TEST_F(RebuildScreenTest, TwentySixUnitsMakeTwoPagesAndTheTitlesShowThePointsAndTheDate) {
    PutCore(26);
    Then([] {
        for (int16_t id = 1; id <= 25; ++id)
            EXPECT_TRUE(Offered(id)) << id;
        EXPECT_FALSE(Offered(26));
        EXPECT_TRUE(Offered(kRebuildNextUnits));
        EXPECT_FALSE(Offered(kRebuildFirstUnits));
        EXPECT_EQ(LabelOf(kRebuildNextUnits), " Next Unit\n");
        EXPECT_EQ(HelpOf(kRebuildNextUnits), "Go to the next unit");
        EXPECT_EQ(LabelOf(1), "A0 Tank            Fix Cost   0\n");
        EXPECT_EQ(HelpOf(1), "Tank");
        EXPECT_TRUE(Drew("SELECT UNIT TO REBUILD     Points: " + std::to_string(gMoney) + "\n"));
        EXPECT_TRUE(Drew("Timeline: May 2005"));
        EXPECT_TRUE(Drew("FORCE VALUE 2700")) << "26 tanks and the crew; the freed slot is not in use";
        EXPECT_EQ(int(gRebuildActive), 1);
    });
    Then([] { testkit::SaveLastFrame("rebuild_screen_scripted"); });
    ThenClick(kRebuildNextUnits);
    // Row 1 exists on both pages, so the wait is for the button that the first page does not
    // offer.
    ThenWaitFor(kRebuildFirstUnits);
    Then([] {
        EXPECT_TRUE(Offered(1));
        EXPECT_FALSE(Offered(2)) << "the crew, the enemy and the freed slot are not listed";
        EXPECT_EQ(LabelOf(1), "B5 Tank            Fix Cost   0\n");
        EXPECT_FALSE(Offered(kRebuildNextUnits));
        EXPECT_EQ(HelpOf(kRebuildFirstUnits), "Go to the first unit");
    });
    ThenClick(kRebuildFirstUnits);
    ThenWaitFor(kRebuildNextUnits);
    Then([] { EXPECT_TRUE(Offered(25)); });
    ThenClick(kRebuildContinue);
    RunRebuild();
    EXPECT_EQ(int(gRebuildActive), 0);
}

// A click on a row does what the chosen mode says, so the same row ids repair, show or change a
// unit depending on the button pressed before them.
TEST_F(RebuildScreenTest, TheModesFixChangeAndReviewTheUnitOfARow) {
    PutCore(3);
    gUnit[1].damage = 5;
    // Static, so that steps without captures can pass the balance from one to the next.
    static int32_t before = 0;
    Then([] {
        EXPECT_EQ(MenuFindItem(&gScreenMenu, kRebuildFix)->state & kItemPressed, kItemPressed)
            << "Fix at entry";
        EXPECT_EQ(int(MenuFindItem(&gScreenMenu, kRebuildFix)->selected), 1);
        EXPECT_EQ(LabelOf(2), "A1 Tank            Fix Cost   3\n");
        before = gMoney;
    });
    ThenClick(1); // undamaged: nothing
    ThenClick(2);
    ThenWaitFor(2);
    Then([] {
        EXPECT_EQ(gMoney, before - 2) << "shown 3, charged 2";
        EXPECT_EQ(int(gUnit[1].damage), 0);
        EXPECT_EQ(LabelOf(2), "A1 Tank            Fix Cost   0\n");
        EXPECT_EQ(HelpOf(kRebuildFix), "Repair Unit Damage");
        EXPECT_EQ(HelpOf(kRebuildReview), "Inspect your troops data");
        gStandInCalls.clear();
    });
    ThenClick(kRebuildReview);
    ThenClick(3);
    ThenWaitFor(9999); // the unit data screen of the row's unit
    Then([] {
        const MenuItem* name = MenuFindItem(&gScreenMenu, 1);
        ASSERT_NE(name, nullptr);
        // The length is limited to 15 because a name that fills its field may have no terminating
        // zero.
        EXPECT_NE(std::string(name->label).find(std::string(gUnit[2].name, strnlen(gUnit[2].name, 15))),
                  std::string::npos)
            << name->label;
    });
    ThenClick(9999);
    ThenWaitFor(kRebuildContinue);
    // The mode outlives the unit data screen: Review is still pressed after the return and Fix is
    // not.
    Then([] {
        EXPECT_EQ(MenuFindItem(&gScreenMenu, kRebuildReview)->state & kItemPressed, kItemPressed);
        EXPECT_EQ(MenuFindItem(&gScreenMenu, kRebuildFix)->state & kItemPressed, 0u);
    });
    ThenClick(kRebuildChange);
    ThenClick(1);
    ThenClick(2099); // the change-unit screen's Exit
    ThenWaitFor(kRebuildContinue);
    ThenClick(kRebuildEncyclopaedia);
    ThenClick(199); // the encyclopaedia's EXIT
    ThenWaitFor(kRebuildContinue);
    Then([] {
        // Values that differ from the unrolled -1, so that the check after the preferences can see
        // both being reset.
        gPref.PREF_AIR0 = 3;
        gPref.PREF_AIR1 = 4;
    });
    ThenClick(kRebuildPreferences);
    ThenClick(kPrefExit);
    ThenWaitFor(kRebuildContinue);
    Then([] { EXPECT_EQ(gPref.PREF_AIR0 + gPref.PREF_AIR1, -2) << "the sorties are rolled again"; });
    ThenClick(kRebuildContinue);
    RunRebuild();
}

// PutCore(3) puts tanks in slots 0 to 2, the crew in 3, the enemy in 4 and the freed slot in 5.
// Fix All charges 5 for damage 10 and 50 for the lost tank's 100.
TEST_F(RebuildScreenTest, FixAllExpandCoreAndContinue) {
    PutCore(3);
    gUnit[0].damage = 10;
    gUnit[2].status = kStatusDestroyed;
    gUnit[2].damage = 100;
    gUnit[2].speed = 0;
    // The lost tank needs a place on the map first, or the check for x of -1 after Continue would
    // prove nothing.
    PlaceObject(2, 4, 4);
    gUnit[1].smokeAmmo = 99;
    gCampaignPurchaseScreen = ExpandDouble;
    gExpandSpends = 100;
    gExpandSaw = {};
    static int32_t before = 0;
    Then([] {
        EXPECT_EQ(int(gUnit[0].unloadFlag), 1) << "the old core is marked";
        EXPECT_EQ(int(gUnit[4].unloadFlag), 0) << "the enemy is not";
        EXPECT_EQ(gPref.PREF_AIR0, -1);
        EXPECT_EQ(LabelOf(kRebuildExpandCore), "Expand Core");
        EXPECT_EQ(HelpOf(kRebuildExpandCore), "Use your repair/upgrade points to purchase more core troops");
        EXPECT_EQ(HelpOf(kRebuildPreferences),
                  "Access game preferences. Set your map sizes before proceding further!");
        before = gMoney;
    });
    ThenClick(kRebuildFixAll);
    ThenWaitFor(kRebuildFixAll);
    Then([] {
        EXPECT_EQ(gMoney, before - 5 - 50);
        EXPECT_EQ(int(gUnit[0].damage) + gUnit[2].damage, 0);
        before = gMoney;
    });
    ThenClick(kRebuildExpandCore);
    ThenWaitFor(kRebuildFixAll);
    Then([] {
        EXPECT_EQ(gExpandSaw.calls, 1);
        EXPECT_EQ(gExpandSaw.allowed - gExpandSaw.spent, before);
        // Three tanks and the crew at 100 each make 300 + 100.
        EXPECT_EQ(gExpandSaw.spent, 300 + 100) << "the force value, the enemy's left out";
        EXPECT_EQ(gMoney, before - 100);
        EXPECT_EQ(gCamp, kStageSupport);
        gUnit[2].status = kStatusDestroyed; // lost again, for Continue
        gUnit[2].speed = 0;
    });
    ThenClick(kRebuildContinue);
    RunRebuild();
    EXPECT_EQ(gLoc[2].x, -1) << "a lost unit waits off the map";
    EXPECT_EQ(int(gUnit[2].speed), 8);
    EXPECT_LT(int(gUnit[1].smokeAmmo), 99) << "the core was resupplied";
}

// The debt stays a debt after the income: -500 and 1 give -499, and with nothing to spend there is
// no Expand Core to offer.
TEST_F(RebuildScreenTest, AUserCampaignHidesThePreferencesAndADebtHidesExpandCore) {
    PutCore(2);
    gCampNum = kModeUserCampaign;
    gScenario.campaignBattle = 1;
    UcSet(kUcBuildPoints, 1, 0, -1);
    gMoney = -500;
    Then([] {
        EXPECT_EQ(gMoney, -499) << "a Build value of -1 pays exactly 1";
        EXPECT_FALSE(Offered(kRebuildPreferences));
        EXPECT_FALSE(Offered(kRebuildExpandCore));
    });
    ThenClick(kRebuildContinue);
    RunRebuild();
}

// gMoney starts at 0, so the 1000 can come from gMoney2[0] alone. The small force earns the least
// income of 150, and the drawn result adds 100. The 7 of the other side must stay as it is.
TEST_F(RebuildScreenTest, APbemSideWorksOnItsOwnPoints) {
    PutCore(2);
    gCampNum = kModePbemCampaign;
    gScenario.lastResult[0] = 0;
    gMoney = 0;
    gMoney2[0] = 1000;
    gMoney2[1] = 7;
    Then([] {
        EXPECT_EQ(gMoney, 1000 + 150 + 100);
        EXPECT_EQ(gMoney2[0], gMoney) << "written back at each redraw";
        EXPECT_EQ(gMoney2[1], 7);
    });
    ThenClick(kRebuildContinue);
    RunRebuild();
}

} // namespace
