#include "game/setup/purchasefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "game/battleui/reviewmap.h"
#include "game/common/gamemodes.h"
#include "game/common/records.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/setup/battleend.h"
#include "game/setup/formationbuy.h"
#include "game/setup/newbattle.h"
#include "game/shell/datapaths.h"
#include "platform/gfx/ilbm.h"
#include "sampledata/generator.h"

namespace {

using namespace setuptest;

class PurchaseTest : public PurchaseFlow {};

TEST_F(PurchaseTest, ListOrderAndFilterByPage) {
    ASSERT_NE(LoadOobFile(kNation), nullptr);
    struct Case {
        int16_t page;
        uint8_t mission;
        uint8_t sorties;
        std::vector<int16_t> listed;
    } cases[] = {
        // Class 11 before class 17; within class 17 by formation number; the air formation by its buy page.
        {1, kMissionDefend, 2, {kCarPlt, kTankPlt, kTankPlt2, kJets}},
        {2, kMissionDefend, 2, {kGunBty}},
        // The carriers (category 2) before the infantry (category 4), then by formation number.
        {3, kMissionDefend, 2, {kApcPlt, kRiflePlt, kRifleCoy}},
        // Fortifications on MISC, only for a defender.
        {4, kMissionDefend, 2, {kBunkers, kTruckCol}},
        {4, kMissionAdvance, 2, {kTruckCol}},
        // No sorties left: the air formation is hidden.
        {1, kMissionDefend, 0, {kCarPlt, kTankPlt, kTankPlt2}},
    };
    for (const Case& c : cases) {
        gScenario.mission[0] = c.mission;
        gAirControl[0] = c.sorties;
        EXPECT_EQ(PurchasableFormations(0, c.page, kNation), c.listed) << "page " << c.page;
    }
    // In the editor the air formation stays without sorties.
    gEditorMode = 1;
    gAirControl[0] = 0;
    EXPECT_EQ(PurchasableFormations(0, 1, kNation).size(), 4u);
    gEditorMode = 0;
    // Bought from another nation, only its formations are listed.
    EXPECT_EQ(PurchasableFormations(0, 1, 7), (std::vector<int16_t>{kForeign}));
}

TEST_F(PurchaseTest, AirTransportFormationsAndTheDefaultPageExclusions) {
    // An "Air Transport + Troops" formation sorts as infantry on INFANTRY while sorties remain.
    extra.push_back({20, Form("Air Landing", 1, {kJet, kRifles}, 5)});
    // A Default-page formation led by a Fighter-Bomber shows on no page.
    extra.push_back({21, Form("Loose Jets", 1, {kJet}, 0)});
    WriteImage();
    ASSERT_NE(LoadOobFile(kNation), nullptr);
    gAirControl[0] = 1;
    EXPECT_EQ(PurchasableFormations(0, 3, kNation), (std::vector<int16_t>{kApcPlt, kRiflePlt, kRifleCoy, 20}));
    for (int16_t page = 1; page <= 4; ++page) {
        const auto listed = PurchasableFormations(0, page, kNation);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), 21), 0) << page;
    }
    // Without sorties it counts as a Fighter-Bomber and the air rule hides it.
    gAirControl[0] = 0;
    const auto infantry = PurchasableFormations(0, 3, kNation);
    EXPECT_EQ(std::count(infantry.begin(), infantry.end(), 20), 0);
    // During Expand Core it is never listed.
    gAirControl[0] = 1;
    gExpandCore = 1;
    const auto expand = PurchasableFormations(0, 3, kNation);
    EXPECT_EQ(std::count(expand.begin(), expand.end(), 20), 0);
    gExpandCore = 0;
}

TEST_F(PurchaseTest, NationalMoraleBandsByYear) {
    gScenario.nation[0] = kNation;
    const struct {
        uint8_t year;
        int band;
    } cases[] = {{38, 0}, {39, 1}, {44, 6}, {45, 7}, {49, 7}, {50, 8}, {69, 9}, {70, 10}, {89, 11}, {90, 12}, {120, 12}};
    for (const auto& c : cases) {
        gScenario.year = c.year;
        EXPECT_EQ(NationalMorale(0), int16_t(gNationMorale[kNation][c.band])) << int(c.year);
    }
}

TEST_F(PurchaseTest, BuyByScriptThenDeleteWithRefundThenDone) {
    BuyForceHeadquarters(0);
    ASSERT_EQ(CountUnits(0), 1);
    const uint16_t hqCost = gSpent;
    // ARMOUR: Recce Platoon (row 0), Tank Platoon (row 1).
    ClickAt(52, 55 + 14 * 1); // the Tank Platoon's row
    Look([] {
        EXPECT_TRUE(DrawnPart("Tank Platoon"));
        EXPECT_TRUE(DrawnPart("Cost: 300"));
    });
    ClickAt(33, 36); // BUY
    ClickAt(33, 36); // and again
    ClickAt(130, 36); // EXIT
    Look([&] {
        EXPECT_EQ(CountUnits(0), 7);
        EXPECT_EQ(gSpent, hqCost + 600);
        EXPECT_TRUE(DrawnPart("UNIT LIST  Cost "));
        // The class page's button is drawn pressed, the others plain.
        EXPECT_TRUE(MenuFindItem(&gScreenMenu, 1001)->state & kItemPressed);
        for (int16_t id = 1001; id <= 1004; ++id)
            EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, id)) << id;
        EXPECT_FALSE(testkit::SaveLastFrame("purchase_screen").empty());
        ExpectGolden("purchase_screen", sc::Frames().back());
    });
    // Delete the first tank formation through its first row on the unit list.
    sc::Wait(30);
    sc::Call([this, hqCost] {
        int16_t tank = -1;
        for (int u = 0; u < kUnitSlots && tank < 0; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].oobEntry == kTank) tank = int16_t(u);
        ASSERT_GE(tank, 0);
        EXPECT_EQ(Label(int16_t(kUnitRowId + 0)), "<none>") << "the force HQ's row is not selectable";
        ClickItemNow(int16_t(kUnitRowId + tank));
        Look([hqCost] {
            EXPECT_EQ(CountUnits(0), 4);
            EXPECT_EQ(gSpent, hqCost + 300) << "the deleted formation's units are refunded";
        });
        ClickAt(336, 245); // DONE
    });
    EXPECT_TRUE(PurchaseScreen(0));
    EXPECT_EQ(gCamp, 0);
}

} // namespace

namespace {

using namespace setuptest;

class FormationBuyTest : public PurchaseFlow {
  protected:
    void SetUp() override {
        PurchaseFlow::SetUp();
        ASSERT_TRUE(sample::RunStep(folder.Path(), "palette"));
        ASSERT_TRUE(sample::RunStep(folder.Path(), "unitpics")); // pictures and texts of this OOB
        ASSERT_FALSE(folder.Read("game data/text/ft012002.txt").empty());
        gAllowed = 5000;
        BuyForceHeadquarters(0);
        // What the purchase screen sets up before it opens this one.
        LoadShapeFile("batbut.shp");
        BuildAvailableUnitTable(0);
    }
};

TEST_F(FormationBuyTest, AlternativesChangeEveryPlannedUnitOfTheClassAndTheCost) {
    Look([] {
        EXPECT_TRUE(Drawn("Tank Platoon\n"));
        EXPECT_TRUE(Drawn("Cost: 300   Points Remaining: 4970\n"));
        EXPECT_EQ(Label(101), "  Leopard\n");
        EXPECT_EQ(Label(102), "  Leopard 2\n");
        EXPECT_EQ(Label(333), "Information") << "the sample text of the formation exists";
        // The planned type's row is drawn pressed.
        EXPECT_TRUE(MenuFindItem(&gScreenMenu, 101)->state & kItemPressed);
        EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, 101));
        EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, 102));
        EXPECT_FALSE(testkit::SaveLastFrame("formation_purchase").empty());
        ExpectGolden("formation_purchase", sc::Frames().back());
    });
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE); // nothing
    ClickAt(40, 71 + 10 + 30);  // Leopard 2
    Look([] {
        EXPECT_TRUE(Drawn("Cost: 360   Points Remaining: 4970\n"));
        EXPECT_TRUE(MenuFindItem(&gScreenMenu, 102)->state & kItemPressed);
        EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, 102));
        for (const PurchasePlanRow& r : gPurchasePlan) {
            if (r.unitEntry > 0) {
                EXPECT_EQ(r.unitEntry, kTank2);
            }
        }
    });
    ClickAt(33, 36);  // BUY
    ClickAt(130, 36); // EXIT
    FormationPurchaseScreen(0, kTankPlt);
    int bought = 0;
    for (int u = 0; u < kUnitSlots; ++u)
        bought += gUnit[u].inUse == 1 && gUnit[u].oobEntry == kTank2;
    EXPECT_EQ(bought, 3);
}

// The formation's text pager draws from its own shape set; back from it, the screen's buttons are
// drawn from the purchase screens' set again.
TEST_F(FormationBuyTest, AfterTheFormationTextTheButtonsKeepTheirShapes) {
    ASSERT_NE(gScreenShapes, nullptr);
    Look([] {});
    ClickAt(40, 68); // Information
    Look([] { EXPECT_STRCASEEQ(gScreenShapesName, "battle.shp") << "the pager is up"; });
    ClickAt(460, 45); // the pager's EXIT
    Look([] {
        EXPECT_STRCASEEQ(gScreenShapesName, "batbut.shp");
        for (int16_t id : {2, 4, 333, 334}) {
            const MenuItem* b = MenuFindItem(&gScreenMenu, id);
            ASSERT_NE(b, nullptr) << id;
            EXPECT_EQ(b->shapes, gScreenShapes) << id;
            EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, id)) << id;
        }
        EXPECT_FALSE(testkit::SaveLastFrame("formation_purchase_after_information").empty());
    });
    ClickAt(130, 36); // EXIT
    FormationPurchaseScreen(0, kTankPlt);
}

TEST_F(FormationBuyTest, NothingAvailableShowsTheBoxAndReturns) {
    // The old tanks ended in 1960; the battle is in 1980.
    gTexts.clear();
    FormationPurchaseScreen(0, kOldTanks);
    EXPECT_TRUE(Drawn("No units are available for this formation at this date!"));
}

TEST_F(FormationBuyTest, ThePurchaseScreenPagesEscapesAndMaxPoints) {
    // 25 more rifle platoons: 26 on the INFANTRY page with the company, the carriers and the first.
    for (int f = 0; f < 23; ++f)
        extra.push_back({30 + f, Form("More Rifles", 1, {kRifles})});
    WriteImage();
    gSpent = 0;
    const uint16_t allowed = gAllowed;
    ClickAt(230, 169); // INFANTRY: 26 formations
    Look([] {
        EXPECT_TRUE(Drawn("Page 1 of 2\n"));
        EXPECT_EQ(Label(103), "Max Points");
    });
    ClickAt(52, 418); // Next
    Look([] { EXPECT_TRUE(Drawn("Page 2 of 2\n")); });
    ClickAt(52, 418); // Next wraps to the first page
    Look([] { EXPECT_TRUE(Drawn("Page 1 of 2\n")); });
    ClickAt(258, 279); // mines (Defend)
    Look([] {
        EXPECT_EQ(gMineBuy, 5);
        EXPECT_EQ(gSpent, 10);
        EXPECT_EQ(Label(103), "<none>") << "Max Points goes once the points change";
    });
    sc::Call([] {
        gPurchaseNoExit = 1;
        gCamp = 2;
    });
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    EXPECT_FALSE(PurchaseScreen(0)) << "Escape leaves also without the EXIT button";
    EXPECT_EQ(gCamp, 0);
    EXPECT_EQ(gAllowed, allowed);
    // Max Points: 26000 for a defending side 0.
    gPurchaseNoExit = 0;
    gSpent = 0;
    ClickAt(258, 339);
    ClickAt(336, 245);
    EXPECT_TRUE(PurchaseScreen(0));
    EXPECT_EQ(gAllowed, 26000);
}

TEST_F(FormationBuyTest, AlliesBuyFromTheChosenNationAndDoneRestoresTheOwn) {
    sc::Wait(30);
    ClickAt(230, 245); // ALLIES
    Look([] {
        EXPECT_TRUE(Drawn("ALLIED"));
        EXPECT_EQ(Label(200), "SET CAPTURED");
        EXPECT_FALSE(testkit::SaveLastFrame("allied_nation").empty());
    });
    ClickAt(50, 390); // SET CAPTURED
    Look([] {
        EXPECT_TRUE(Drawn("CAPTURED"));
        EXPECT_EQ(Label(200), "SET ALLIED");
    });
    ClickAt(320, 390); // EXIT: the nation stays, the mode stays
    Look([] {
        EXPECT_EQ(gScenario.nation[0], kNation);
        EXPECT_EQ(gCapturedMode, 1);
    });
    ClickAt(336, 245); // DONE
    EXPECT_TRUE(PurchaseScreen(0));
    EXPECT_EQ(gCapturedMode, 0) << "the captured mode ends with the purchase";
    EXPECT_EQ(gScenario.nation[0], kNation);
}

} // namespace

namespace {

using namespace setuptest;

// The purchase screens as a player sees them: the sample folder's palette, fonts, button sets and
// backgrounds, at 640 and at 1024 wide.
class PurchaseSampleArt : public PurchaseFlow {
  protected:
    void SetUp() override {
        PurchaseFlow::SetUp();
        UseSampleArt();
        gAllowed = 5000;
        BuyForceHeadquarters(0);
    }
    void UseScreenWidth(int width, int height) {
        FreeGraphicsBuffers();
        gBaseWidth = width;
        gBaseHeight = height;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        GetCentringOffset(ox, oy);
    }
    // The purchase screen, a tank platoon's formation purchase and back, with their frames.
    void Walk(const std::string& width) {
        Look([width] {
            EXPECT_FALSE(testkit::SaveLastFrame("sample_purchase_" + width).empty());
            EXPECT_TRUE(MenuFindItem(&gScreenMenu, 1001)->state & kItemPressed);
            EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, 1001));
        });
        ClickAt(52, 55 + 14 * 1); // the Tank Platoon's row
        Look([width] {
            EXPECT_FALSE(testkit::SaveLastFrame("sample_formation_purchase_" + width).empty());
            // Unit Data ends before the plan's class column (x 260) and both buttons of its line
            // end above the first class heading (y 81).
            for (int16_t id : {333, 334}) {
                const MenuItem* b = MenuFindItem(&gScreenMenu, id);
                ASSERT_NE(b, nullptr) << id;
                EXPECT_LE(b->x1, 260) << id;
                EXPECT_LE(b->y1, 81) << id;
            }
            EXPECT_TRUE(MenuFindItem(&gScreenMenu, 101)->state & kItemPressed);
        });
        ClickAt(130, 36);  // EXIT
        ClickAt(336, 245); // DONE
        EXPECT_TRUE(PurchaseScreen(0));
    }
};

TEST_F(PurchaseSampleArt, At640) {
    Walk("640");
}

TEST_F(PurchaseSampleArt, At1024) {
    UseScreenWidth(1024, 768);
    Walk("1024");
}

// The deletion refusals stand in their box: 260 pixels wide, one line high.
TEST_F(PurchaseSampleArt, DeletionRefusalsFitTheirBox) {
    auto buy = [](int16_t oob) {
        PlanFormationPurchase(oob, 0);
        BuyFormation(0, oob);
        int16_t first = -1;
        for (int u = 0; u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].oobEntry == kRifles && gUnit[u].auxStatus == 0 &&
                gUnit[u].campaignCore == 0)
                first = int16_t(u);
        return first;
    };
    const int16_t aux = buy(kRiflePlt);
    ASSERT_GE(aux, 0);
    gUnit[aux].auxStatus = 1;
    const int16_t core = buy(kRiflePlt);
    ASSERT_GE(core, 0);
    gUnit[core].campaignCore = 1;
    screenkit_test::gDrawnTexts.clear();
    DeleteLastFormation(aux);
    gCamp = 1;
    gScenario.battlesFought = 2;
    DeleteLastFormation(core);
    gCamp = 0;
    gScenario.battlesFought = 0;
    int boxes = 0;
    for (const auto& t : screenkit_test::gDrawnTexts)
        if (t.text == "You cannot delete an auxiliary troop formation!" ||
            t.text == "You cannot delete an existing core formation!") {
            ++boxes;
            EXPECT_LE(t.width, 260) << t.text;
            EXPECT_LE(t.height, 12) << t.text;
        }
    EXPECT_EQ(boxes, 2);
}

} // namespace

namespace {

using namespace setuptest;

// Contrast of two palette colours as the web's accessibility guidelines reckon it: 1 (alike) to
// 21 (black on white). The report's small inks on the panel read from about 2.
double Contrast(int a, int b) {
    const uint8_t* pal = gfx::Palette();
    auto luminance = [pal](int c) {
        double l[3];
        for (int i = 0; i < 3; ++i) {
            const double v = pal[c * 3 + i] / 255.0;
            l[i] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The battle report on the sample background: every text stands out from the panel behind it.
TEST_F(PurchaseSampleArt, TheBattleReportsInksReadOnItsBackground) {
    gReportReviewMap = [] {};
    ScenarioRecord& s = gScenario;
    s.score[0] = 1840;
    s.score[1] = 215;
    s.battleMenLost[0] = 37;
    s.totalMenLost[0] = 120;
    gCompSide = 1;
    gCampNum = 0;
    screenkit_test::gDrawnTexts.clear();
    sc::Wait(30);
    sc::Call([] {
        EXPECT_FALSE(testkit::SaveLastFrame("sample_battle_report_640").empty());
        const sc::Frame& f = sc::Frames().back();
        int checked = 0;
        for (const auto& t : screenkit_test::gDrawnTexts) {
            if (t.text.find_first_not_of(" ") == std::string::npos || t.pane != gPanes[5]) continue;
            // The panel's colour: the commonest one of the text's line.
            int counts[256] = {};
            for (int y = t.y; y < t.y + t.height; ++y)
                for (int x = t.x; x < t.x + t.width; ++x)
                    if (x >= 0 && y >= 0 && x < f.width && y < f.height)
                        ++counts[f.pixels[size_t(y * f.width + x)]];
            const int panel = int(std::max_element(counts, counts + 256) - counts);
            EXPECT_GE(Contrast(t.ink, panel), 2.0)
                << "\"" << t.text << "\" in ink " << t.ink << " on colour " << panel;
            ++checked;
        }
        EXPECT_GT(checked, 20);
        sc::Key(winsys::VK_ESCAPE);
    });
    BattleReportScreen();
    gReportReviewMap = ReviewMapScreen;
}

} // namespace

namespace {

using namespace setuptest;

class SampleFormationsTest : public PurchaseFlow {};

// The sample orders of battle put their guns, mortars and batteries where a player looks for them:
// on the ARTILLERY page, none on INFANTRY.
TEST_F(SampleFormationsTest, BatteriesStandOnTheArtilleryPage) {
    ASSERT_TRUE(sample::RunStep(folder.Path(), "oobs"));
    gScenario.year = 90;
    gScenario.month = 6;
    gScenario.mission[0] = kMissionDefend;
    for (int16_t nation : {12, 7, 11, 44, 4, 17}) {
        SCOPED_TRACE(nation);
        ForgetOobCache();
        gScenario.nation[0] = uint8_t(nation);
        ASSERT_NE(LoadOobFile(nation), nullptr);
        BuildAvailableUnitTable(0);
        auto holdsArtillery = [](int16_t formation) {
            for (int slot = 0; slot < 10; ++slot) {
                const int16_t e = FormationMemberUnit(gOobImage, formation, slot);
                const uint8_t c = e > 0 ? OobByte(gOobImage, kOobUnitClass, e) : 0;
                if (e > 0 && (classCategory[c] == kCategoryGun || classCategory[c] == 7 || c == 21))
                    return true;
            }
            return false;
        };
        const std::vector<int16_t> artillery = PurchasableFormations(0, 2, nation);
        EXPECT_FALSE(artillery.empty());
        for (int16_t f : PurchasableFormations(0, 3, nation))
            EXPECT_FALSE(holdsArtillery(f)) << OobName(gOobImage, kOobFormationName, f) << " on INFANTRY";
        int batteries = 0;
        for (int16_t f : artillery)
            batteries += holdsArtillery(f);
        EXPECT_GE(batteries, 2);
    }
}

} // namespace
