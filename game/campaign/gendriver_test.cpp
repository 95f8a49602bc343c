// The generated and long campaign drivers played headless: the battle screens and purchases are
// scripted doubles that log into gStandInCalls, while the battle's rules (the map, the pre-battle
// pass, the end-of-side-turn pass, the end-of-battle check, the after-battle update) run for real.
#include "game/campaign/gendriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/computerturn.h"
#include "game/ai/landingzone.h"
#include "game/battleui/startedges.h"
#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/refit.h"
#include "game/campaign/screenhooks_fixture.h"
#include "game/campaign/specialbattle.h"
#include "game/common/prefs.h"
#include "game/common/special.h"
#include "game/files/recorder.h"
#include "game/files/saveblock.h"
#include "game/map/mapgen.h"
#include "game/setup/missions.h"
#include "game/setup/setupfixture.h"
#include "game/setup/setupstate.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/text.h"

namespace {

using namespace setuptest;
using namespace campaign_test;

// The scenario's month and year as plain numbers, the year counted from 1900, so June 2000 is {6,
// 100}. The defaulted comparison lets a whole date stand in one EXPECT_EQ.
struct Date {
    int month, year;
    bool operator==(const Date&) const = default;
};

// What the doubles saw, per battle (index = battles fought when it was seen).
struct Seen {
    uint8_t mission0 = 255, mission1 = 255;
    // 99 means not recorded yet. EnemyForce writes the field only while it holds 99, so for battle
    // 0 the value noted at the opening purchase stays.
    uint16_t special = 99;
    int freshComputer = -1; // 1: the computer's state was fresh at its first move
    uint8_t opponent = 255;
};

class GeneratedCampaignTest : public BattleFlow {
  public:
    // The hooks are plain function pointers, so the lambdas below cannot capture the fixture and
    // reach it through the static self, which has to be set before a driver runs.
    // BattleFlow::SetUp goes first so that the values and doubles here replace what it put in.
    void SetUp() override {
        BattleFlow::SetUp();
        WriteForceNation();
        ResetCampaignForce();
        gCompSide = 1;
        gScenario.setupDone = 0;
        gScenario.phase = 0;
        gCamp = 1;
        gCampNum = 1;
        gPref.PREF_POINT0 = 0;
        // Two different non-zero counts, so a test can tell sorties that were cleared for the core
        // purchase from sorties that were put back, and side 0 from side 1.
        gAirControl[0] = 3;
        gAirControl[1] = 4;
        gSpecialBattle = 0;
        gLandingRequested = 0;
        gRiverRequested = 0;
        gLight = 5;
        self = this;
        gCampaignSetupCall = [] {
            StandInLog("CampaignSetupScreen");
            return self->SetUpCampaign();
        };
        gCampaignRebuildCall = [](int16_t side) { StandInLog("RebuildScreen", side); };
        gCampaignSummaryCall = [](bool finished) {
            StandInLog(finished ? "FinalSummary" : "Summary");
            // Only the running summary notes a date. The final one comes when the year already
            // holds the end marker, which is no date to compare.
            if (!finished) self->dates.push_back({gScenario.month, gScenario.year});
        };
        gCampaignSaveListCall = [] {
            StandInLog("SaveList", gScenario.phase);
            // A negative slot writes no file. The driver opens this list after setting phase 5 but
            // before AfterBattle, so a file written here still holds the old count of battles
            // fought and the old date.
            if (self->saveSlot >= 0) {
                EXPECT_TRUE(WriteSaveFile(kSaveGame, self->saveSlot, 0, nullptr));
            }
        };
        gCampaignScoreCall = [] {
            // With the flag set nothing is logged, so a count of ScoreBattle also shows that the
            // driver cleared a flag left over from an earlier exit before it fought on.
            if (gGameAbandoned == 1) return; // as scoring does
            StandInLog("ScoreBattle");
            gScenario.lastResult[0] = 1;
            gScenario.lastResult[1] = -1;
        };
        gCampaignReportCall = [] { StandInLog("BattleReport"); };
        gSpecialBattleScreenCall = [](int16_t n) {
            StandInLog("SpecialBattleScreen", n);
            // The driver tests only for 2, the answer that declines a special battle and brings
            // the rebuild instead. With 1 the special battle goes ahead.
            return int16_t(1);
        };
        gCampaignPurchaseScreen = [](int16_t side) {
            StandInLog("SupportPurchase", side);
            return self->supportAnswer;
        };
        gCampaignComputerPurchase = [](int16_t side) {
            StandInLog("ComputerPurchase", side);
            // With enemyBuys off, side 1 stays without units, and BuildBattle stops at its check
            // of the opponent's forces.
            if (self->enemyBuys) self->EnemyForce();
        };
        gPurchaseScreenCall = [](int16_t side) {
            StandInLog("PurchaseScreen", side);
            return self->OpeningPurchase();
        };
        gComputerTurnCall = [](int16_t side) {
            StandInLog("ComputerTurn", side);
            if (side != 1) return;
            Seen& seen = self->seen[gScenario.battlesFought];
            // Judged at side 1's first move of a battle only. The 7 written below would still be
            // there in the next battle if BeforeFirstTurn did not reset the computer player, and
            // the test would then read 0 here.
            if (seen.freshComputer < 0) seen.freshComputer = gLandingZoneX[1] == -1 ? 1 : 0;
            gLandingZoneX[1] = 7; // what a computer's move leaves for the next battle
        };
        // The real line-up on the generated map, which also brings the core back into play.
        gPlaceAllUnitsAtStartEdgesCall = [](int16_t side) {
            StandInLog("PlaceAllUnitsAtStartEdges", side);
            PlaceAllUnitsAtStartEdges(side);
        };
        // Lets a test act in the middle of a battle: its orders function runs when side 0's orders
        // menu is logged and gets the battles fought and the turn. A test that puts its own
        // function into gOnStandIn switches this off.
        gOnStandIn = [](const std::string& name, int side) {
            if (name == "OrdersPhaseMenu" && self->orders)
                self->orders(gScenario.battlesFought, gScenario.turn);
            (void)side;
        };
    }
    void TearDown() override {
        self = nullptr;
        // The computer's move records into the test's heap, which goes with the test.
        for (int16_t c = 0; c < kRecorderChannels; ++c)
            CloseRecorderChannel(c);
        BattleFlow::TearDown();
    }
    // The drivers' screens as they were before the doubles went in, put back after the test.
    ScreenHooksGuard saved;

    // Three battles from January 1970 to July 1970: six months over three battles is a step of
    // two months a battle.
    bool SetUpCampaign() {
        ScenarioRecord& s = gScenario;
        s.campaignNations[0] = kForceNation;
        for (int e = 1; e <= 3; ++e)
            s.campaignNations[e] = opponents[e - 1];
        s.startMonth = s.month = uint8_t(startMonth);
        s.startYear = s.year = uint8_t(startYear);
        s.endMonth = 7;
        s.endYear = 70;
        s.battlesPlanned = 3;
        // The calendar takes 100 as one month, so 200 moves the date two months after each battle.
        // With the carry at 0 nothing is left over between battles.
        s.dateStep = 200;
        s.dateStepCarry = 0;
        s.campaignFlag = 0; // Normal: no special battles after a battle
        s.locationRow = 999;
        // The scenario is filled in even when the answer is a cancel. The driver then leaves
        // before it sets setupDone, so the next run opens the set-up again.
        return setupAnswer;
    }
    bool OpeningPurchase() {
        // These values are noted while the purchase is open, because the driver puts back the
        // sorties and clears gCorePurchase as soon as this returns.
        openingPoints = gAllowed;
        airDuringPurchase = gAirControl[0] + gAirControl[1];
        corePurchase = gCorePurchase;
        Seen& seen = this->seen[0];
        seen.mission0 = gScenario.mission[0];
        seen.mission1 = gScenario.mission[1];
        seen.special = gSpecialBattle;
        seen.opponent = gScenario.nation[1];
        // The mission and opponent are recorded above this line, so tests that cancel the purchase
        // can still check what the opening drew without playing a battle.
        if (!purchaseAnswer) return false;
        // Slot 0 is the lowest in use for side 0, which makes this tank the force commander that
        // IsForceCommanderLost looks at and DestroyCommander removes.
        PutCoreUnit(0, kTank);
        PutCoreUnit(1, kCommandos);
        PutCoreUnit(2, kLightTank);
        PutFormation(0, 0, 0);
        // This cannot be set before the run, because StartGeneratedCampaign sets gCompSide to 1.
        // Done here, it comes after that and before the first turn.
        if (computerBoth) gCompSide = 3;
        return true;
    }
    // The enemy of each battle, which the after-battle steps drop again.
    void EnemyForce() {
        Seen& seen = this->seen[gScenario.battlesFought];
        seen.mission0 = gScenario.mission[0];
        seen.mission1 = gScenario.mission[1];
        if (seen.special == 99) seen.special = gSpecialBattle;
        seen.opponent = gScenario.nation[1];
        const int16_t types[3] = {kCommandos, kTank, kMortar};
        // Slots 20 to 22 keep clear of the core force in 0 to 2. Clearing campaignCore marks these
        // units as belonging to this battle alone, so each battle can fill the same slots again.
        for (int16_t k = 0; k < 3; ++k)
            PutCoreUnit(int16_t(20 + k), types[k], 1, 1, uint8_t(k)).campaignCore = 0;
        PutFormation(1, 1, 20, 2);
    }
    static void DestroyCommander() {
        // The status alone is not enough, since a commander whose crew got away still counts.
        // Without a crew unit to link to, IsForceCommanderLost has nobody left to find.
        gUnit[0].status = kStatusDestroyed;
        gUnit[0].crewLink = kNoUnit;
    }

    static inline GeneratedCampaignTest* self = nullptr;
    // All three entries are the same nation by default, so the random draw of an opponent cannot
    // change a battle. Tests about the draw fill in their own.
    int16_t opponents[3] = {kForceNation, kForceNation, kForceNation};
    int startMonth = 1, startYear = 70;
    bool setupAnswer = true, purchaseAnswer = true, supportAnswer = true, enemyBuys = true;
    int16_t saveSlot = -1;
    std::function<void(int battle, int turn)> orders;
    std::vector<Date> dates;
    std::map<int, Seen> seen;
    uint16_t openingPoints = 0;
    int airDuringPurchase = -1;
    uint8_t corePurchase = 0;
    bool computerBoth = false;
};

TEST_F(GeneratedCampaignTest, ThreeBattlesFromGenerateToTheEnd) {
    SeedRandom(5);
    RunGeneratedCampaign();

    EXPECT_EQ(Count("ScoreBattle"), 3);
    EXPECT_EQ(Count("SaveList(5)"), 3) << "each scored battle offers the save at the after-battle phase";
    // Count looks for the text anywhere in the log, so "Summary" is also found inside
    // "FinalSummary".
    EXPECT_EQ(Count("Summary"), 4); // three running summaries and the final one
    EXPECT_EQ(Count("FinalSummary"), 1);
    EXPECT_EQ(Count("RebuildScreen(0)"), 2) << "none before the first battle";
    EXPECT_EQ(Count("CampaignSetupScreen"), 1);
    EXPECT_EQ(Count("SpecialBattleScreen"), 0);
    // The calendar: two months a battle, and the third battle ends the campaign by its count.
    ASSERT_EQ(dates.size(), 3u);
    // Traced through the calendar: January plus two steps of 100 is March, then May. The third
    // battle moves the month to July, which is still within the end date, but 3 battles fought of
    // 3 planned sets the end year. AfterBattle puts May back while the summary is shown.
    EXPECT_EQ(dates[0], (Date{3, 70}));
    EXPECT_EQ(dates[1], (Date{5, 70}));
    EXPECT_EQ(dates[2], (Date{5, 70})) << "after the last battle its own date, not the end marker";
    EXPECT_EQ(int(gScenario.year), kCampaignEndYear) << "and the campaign is over";
    EXPECT_EQ(int(gScenario.battlesFought), 3);
    EXPECT_EQ(int(gScenario.setupDone), 1);

    // The first battle: both sides on Advance, no special battle.
    EXPECT_EQ(seen[0].mission0, kMissionAdvance);
    EXPECT_EQ(seen[0].mission1, kMissionAdvance);
    // The opening draws missions like any other battle and then drops a special battle they may
    // have brought.
    EXPECT_EQ(seen[0].special, 0);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(seen[b].freshComputer, 1) << "battle " << b << " starts the computer player afresh";

    // One battle in order: purchases, line-up, deployment, digging in, then turns of side 0's orders.
    const std::string battle = "SupportPurchase(0) ComputerPurchase(1) PlaceAllUnitsAtStartEdges(-1) "
                               "DeployPhaseMenu(0) ComputerDeploySide(1) EntrenchSide(0) EntrenchSide(1) "
                               "OrdersPhaseMenu(0) ComputerTurn(0) ComputerTurn(1) OrdersPhaseMenu(0) ";
    // The location is set up once, before the core purchase. BuildBattle prepares a new one only
    // when battlesFought is above 0, so the first battle goes straight to its support purchase.
    const std::string start = "CampaignSetupScreen SetUpBattleLocation PurchaseScreen(0) " + battle;
    EXPECT_EQ(gStandInCalls.substr(0, start.size()), start);
    const std::string between =
        "ScoreBattle SaveList(5) Summary SetUpBattleLocation RebuildScreen(0) " + battle;
    // Two, because the stretch from one battle's scoring to the next battle's first orders occurs
    // between battles one and two and between two and three.
    EXPECT_EQ(Count(between), 2) << gStandInCalls;
    // The end-of-battle check once per turn: both sides moved in every turn of the battle.
    EXPECT_EQ(Count("ComputerTurn(0)"), Count("ComputerTurn(1)"));
    EXPECT_EQ(Count("OrdersPhaseMenu(0)"), Count("ComputerTurn(0)"));
}

TEST_F(GeneratedCampaignTest, TheOpeningPurchaseHasNoAirSortiesAndPointsByTheStartYear) {
    struct Case {
        int year;
        uint16_t pref;
        int low, high;
    };
    // The points are a roll of 0 to 249 plus 450 plus 50 for each year after 1946. For 1980 that
    // is 34 * 50 + 450 = 2150 at least and 2399 at most. A preference above 0 replaces the sum,
    // hence exactly 3333.
    const Case cases[] = {{46, 0, 450, 699}, {80, 0, 2150, 2399}, {46, 3333, 3333, 3333}};
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SeedRandom(seed);
            gStandInCalls.clear();
            gScenario.setupDone = 0;
            gPref.PREF_POINT0 = c.pref;
            gAirControl[0] = 3;
            gAirControl[1] = 4;
            startYear = c.year;
            purchaseAnswer = false; // the opening purchase cancelled: back to the menu
            RunGeneratedCampaign();
            EXPECT_GE(openingPoints, c.low) << c.year << " seed " << seed;
            EXPECT_LE(openingPoints, c.high) << c.year << " seed " << seed;
            EXPECT_EQ(airDuringPurchase, 0);
            EXPECT_EQ(corePurchase, 1);
            EXPECT_EQ(gCorePurchase, 0);
            // The driver restores the sorties before it looks at the purchase's answer, so a
            // cancel keeps them too.
            EXPECT_EQ(gAirControl[0], 3) << "the sorties are put back";
            EXPECT_EQ(gAirControl[1], 4);
            EXPECT_EQ(int(gScenario.setupDone), 0) << "a cancelled opening is no campaign";
            EXPECT_EQ(gStandInCalls, "CampaignSetupScreen SetUpBattleLocation PurchaseScreen(0) ");
        }
}

TEST_F(GeneratedCampaignTest, CancelledSetUpOrSupportPurchaseReturnsAtOnce) {
    setupAnswer = false;
    RunGeneratedCampaign();
    EXPECT_EQ(gStandInCalls, "CampaignSetupScreen ");

    gStandInCalls.clear();
    setupAnswer = true;
    // The second run gets through the opening, so setupDone is 1 by now, and stops in BuildBattle
    // before that sets phase 1. The campaign could be taken up again at the same battle.
    supportAnswer = false;
    RunGeneratedCampaign();
    EXPECT_EQ(gStandInCalls, "CampaignSetupScreen SetUpBattleLocation PurchaseScreen(0) SupportPurchase(0) ");
    EXPECT_EQ(int(gScenario.phase), 0);
}

// The texts drawn while a notice waits; a key once it asks for one.
std::string gNotice;
void NoticeReader(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (!text) return;
    gNotice += std::string(text) + "\n";
    // The key is sent only when the line that asks for it has been drawn. Without it the notice
    // would go on waiting, as nobody sits at a headless test.
    if (std::string(text).find("Press a key to go on.") == std::string::npos) return;
    sc::Wait(30);
    sc::Key(winsys::VK_RETURN);
}

// An opponent whose purchase left it no unit is not fought: the player is told in plain words, and
// the menu comes back with no battle deployed or scored.
TEST_F(GeneratedCampaignTest, AnOpponentThatBoughtNothingIsToldAndNotFought) {
    enemyBuys = false;
    CentreLayoutPanes(ox, oy);
    gNotice.clear();
    gTextDrawHook = NoticeReader;
    RunGeneratedCampaign();
    // The hook is a global pointer, so it is taken out before the checks and cannot collect texts
    // drawn later.
    gTextDrawHook = nullptr;
    EXPECT_EQ(gStandInCalls, "CampaignSetupScreen SetUpBattleLocation PurchaseScreen(0) SupportPurchase(0) "
                             "ComputerPurchase(1) ");
    EXPECT_NE(gNotice.find("has no units for this battle:"), std::string::npos) << gNotice;
    EXPECT_NE(gNotice.find("The battle cannot be fought.  Press a key to go on."), std::string::npos);
    EXPECT_EQ(int(gScenario.phase), 0);
    EXPECT_EQ(int(gScenario.battlesFought), 0);
}

TEST_F(GeneratedCampaignTest, TheFirstOpponentOfKoreaInMidNineteenFiftyIsTheNorth) {
    struct Case {
        int month;
        int16_t opponents[3];
        bool northOnly;
    };
    // The North replaces China only in 1950, from June to October, and only when 19 is among the
    // three opponents. The rows take both ends of that range, the month after it, and a list
    // without 19.
    const Case cases[] = {
        {6, {14, 14, 19}, true},
        {10, {14, 19, 14}, true},
        {11, {14, 14, 19}, false}, // China may come from November
        {6, {14, 14, 14}, false},  // no North Korea among the opponents: China stays
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> drawn;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            gScenario.setupDone = 0;
            startMonth = c.month;
            startYear = 50;
            std::copy(std::begin(c.opponents), std::end(c.opponents), opponents);
            purchaseAnswer = false;
            RunGeneratedCampaign();
            drawn.push_back(seen[0].opponent);
        }
        const bool anyChina = std::count(drawn.begin(), drawn.end(), 14) > 0;
        // The expectation works both ways: in the northOnly rows no seed may draw China, and in
        // the others at least one of the twenty must.
        EXPECT_EQ(!anyChina, c.northOnly) << "month " << c.month;
    }
}

TEST_F(GeneratedCampaignTest, ExitGameReturnsWithoutScoringAndAStaleExitNeverSuppressesScoring) {
    orders = [](int battle, int turn) {
        if (battle == 0 && turn == 3) {
            // FightBattle looks at the turn right after the orders menu. At 99 it sets
            // gNoBattleReport and returns before side 0 moves, which gives three menus but only
            // two computer turns.
            gScenario.turn = 99; // EXIT GAME, confirmed
            gGameAbandoned = 1;
        }
    };
    RunGeneratedCampaign();
    EXPECT_EQ(Count("ScoreBattle"), 0);
    EXPECT_EQ(Count("SaveList"), 0);
    EXPECT_EQ(Count("Summary"), 0);
    EXPECT_EQ(Count("OrdersPhaseMenu(0)"), 3);
    EXPECT_EQ(Count("ComputerTurn(0)"), 2) << "nothing moves after the exit";
    EXPECT_EQ(gNoBattleReport, 1);

    // The same game resumed from its auto-save of turn 3: the flags of the exit are still set in
    // memory, but this time the battle is fought and scored.
    orders = nullptr;
    gStandInCalls.clear();
    // A turn other than 0 in phase 3 makes the driver skip the pre-battle pass, so the battle goes
    // on from turn 3 instead of starting over.
    gScenario.turn = 3;
    gScenario.phase = 3;
    supportAnswer = false; // stop before the second battle
    RunGeneratedCampaign();
    EXPECT_EQ(Count("ScoreBattle"), 1);
    EXPECT_EQ(Count("SaveList(5)"), 1);
    EXPECT_EQ(int(gScenario.battlesFought), 1);
}

TEST_F(GeneratedCampaignTest, SavedAtTheAfterBattlePhaseItResumesWithoutScoringAgain) {
    saveSlot = 3;
    supportAnswer = true;
    // This takes the place of the fixture's own function. The first running summary comes after
    // the save was written, so the stop falls in the second battle and the file is complete.
    gOnStandIn = [](const std::string& name, int) {
        // The player stops at the second battle's support purchase.
        if (name == "Summary") self->supportAnswer = false;
    };
    RunGeneratedCampaign();
    ASSERT_EQ(Count("ScoreBattle"), 1);
    ASSERT_EQ(int(gScenario.battlesFought), 1);

    ForgetTheGame();
    // The units are wiped so that those found after loading can only come from the file.
    std::memset(gUnit, 0, sizeof gUnit);
    ASSERT_TRUE(LoadSavedGameSlot(3, false));
    ASSERT_EQ(int(gScenario.phase), 5);
    ASSERT_EQ(int(gScenario.battlesFought), 0);
    ASSERT_EQ(gCampNum, kModeGeneratedCampaign);
    gStandInCalls.clear();
    dates.clear();
    DispatchCampaignMode();
    // In phase 5 FightBattle moves nobody, and the driver goes directly to AfterBattle. The count
    // rises from the saved 0 to 1 and the date from January to March, just as in the unbroken run.
    EXPECT_EQ(gStandInCalls, "Summary SetUpBattleLocation RebuildScreen(0) SupportPurchase(0) ")
        << "no orders, no second scoring, no second save";
    EXPECT_EQ(int(gScenario.battlesFought), 1);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0], (Date{3, 70}));
}

TEST_F(GeneratedCampaignTest, ASpecialBattleOfTheMissionsTakesThePlaceOfTheRebuildUnlessDeclined) {
    // From the second battle's length to its location every draw is the lowest: the mission roll
    // gives a special battle of the first kind, with its briefing.
    struct Case {
        int16_t answer;
        const char* second;
    };
    const Case cases[] = {
        {1, "Summary SetUpBattleLocation SpecialBattleScreen(1) SupportPurchase(0) ComputerPurchase(1) "
            "PlaceAllUnitsAtStartEdges(-1) DeployPhaseMenu(0) ComputerDeploySide(1) EntrenchSide(0) "
            "EntrenchSide(1) SpecialBattleScreen(1) OrdersPhaseMenu(0) "},
        {2, "Summary SetUpBattleLocation SpecialBattleScreen(1) RebuildScreen(0) SupportPurchase(0) "
            "ComputerPurchase(1) PlaceAllUnitsAtStartEdges(-1) DeployPhaseMenu(0) ComputerDeploySide(1) "
            "EntrenchSide(0) EntrenchSide(1) OrdersPhaseMenu(0) "},
    };
    // Static, because a lambda used as a plain function pointer may read a static variable but
    // cannot capture a local one.
    static int16_t answer = 1;
    for (const Case& c : cases) {
        SeedRandom(3);
        ResetCampaignForce();
        gStandInCalls.clear();
        gScenario.setupDone = 0;
        gScenario.phase = 0;
        answer = c.answer;
        seen.clear();
        gSpecialBattleScreenCall = [](int16_t n) {
            StandInLog("SpecialBattleScreen", n);
            return answer;
        };
        gOnStandIn = [](const std::string& name, int) {
            // The hook goes in at the first battle's summary and out again when the second
            // location is set up, so only the draws between the two are forced: 1 for a draw from
            // one upwards, 0 for the others.
            if (name == "Summary" && gScenario.battlesFought == 1)
                gRandomHook = [](RandomDraw kind, int32_t) { return kind == RandomDraw::OneTo ? 1 : 0; };
            if (name == "SetUpBattleLocation") gRandomHook = nullptr;
            if (name == "Summary" && gScenario.battlesFought == 2) self->supportAnswer = false;
        };
        supportAnswer = true;
        RunGeneratedCampaign();
        gRandomHook = nullptr;
        // When accepted, the special battle shows its screen twice, before the purchases and again
        // as the briefing after digging in. When declined, both special flags are cleared, so the
        // rebuild runs and no briefing follows.
        EXPECT_EQ(Count(c.second), 1) << c.answer << ": " << gStandInCalls;
        EXPECT_EQ(seen[1].special, c.answer == 1 ? kSpecialDelay : 0);
    }
}

TEST_F(GeneratedCampaignTest, TheForceCommanderLostEndsTheCampaign) {
    orders = [](int battle, int turn) {
        // Battle 1 is the second battle, as the index is the number already fought. The battle
        // still runs to its own end, and the loss is noticed only after scoring.
        if (battle == 1 && turn == 2) DestroyCommander();
    };
    RunGeneratedCampaign();
    EXPECT_EQ(Count("ScoreBattle"), 2);
    EXPECT_EQ(Count("SaveList"), 1) << "only the first battle offers the save";
    const std::string end = "ScoreBattle SpecialBattleScreen(99) FinalSummary ";
    ASSERT_GE(gStandInCalls.size(), end.size());
    EXPECT_EQ(gStandInCalls.substr(gStandInCalls.size() - end.size()), end);
    EXPECT_EQ(int(gScenario.year), kCampaignEndYear);
    EXPECT_EQ(int(gScenario.battlesFought), 1) << "no after-battle steps";
}

// One seed a test, so that the seeds run side by side.
class BothSidesComputer : public GeneratedCampaignTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(BothSidesComputer, PlaysTheCampaignToItsEnd) {
    computerBoth = true;
    // The real computer player replaces the logging double, so both sides move by its rules. The
    // log entry is kept for the counts below.
    gComputerTurnCall = [](int16_t side) {
        StandInLog("ComputerTurn", side);
        ComputerTurn(side);
    };
    SeedRandom(GetParam());
    RunGeneratedCampaign();
    EXPECT_EQ(Count("OrdersPhaseMenu"), 0) << "nobody asked for a break";
    EXPECT_EQ(Count("FinalSummary"), 1);
    EXPECT_GE(int(gScenario.year), kCampaignEndYear);
    EXPECT_GT(Count("ComputerTurn(0)"), 0);
    const int scored = Count("ScoreBattle");
    EXPECT_TRUE(scored == 3 || Count("SpecialBattleScreen(99)") == 1) << scored;
}

// The upper bound is left out, so these are seeds 1 to 10.
INSTANTIATE_TEST_SUITE_P(Seeds, BothSidesComputer, ::testing::Range(1u, 11u));

TEST_F(GeneratedCampaignTest, ASpecialBattleAfterTheLastPlannedOneIsFoughtFirstThenTheCampaignEnds) {
    // The state after the third of three battles when a special battle was rolled: its missions
    // are set, nothing is bought or rebuilt for it.
    SetUpCampaign();
    ScenarioRecord& s = gScenario;
    s.setupDone = 1;
    s.phase = 0;
    s.battlesFought = 3;
    s.month = 7;
    s.year = 70;
    s.nation[0] = s.nation[1] = uint8_t(kForceNation);
    s.mission[0] = kMissionAdvance;
    s.mission[1] = kMissionDelay;
    // A special battle already set makes BuildBattle skip all preparation, so the missions,
    // opponent and location given here must reach the battle unchanged.
    gSpecialBattle = kSpecialAttack;
    // Called directly only to put the core force in place. With setupDone at 1 the driver never
    // opens this purchase itself.
    OpeningPurchase();
    RunGeneratedCampaign();
    // 38 characters are exactly the two entries, up to the closing bracket of the second.
    EXPECT_EQ(gStandInCalls.substr(0, 38), "SupportPurchase(0) ComputerPurchase(1)")
        << "no new location, opponent or rebuild";
    EXPECT_EQ(Count("ScoreBattle"), 1);
    EXPECT_EQ(Count("FinalSummary"), 1);
    EXPECT_EQ(int(s.battlesFought), 4);
    EXPECT_EQ(int(s.year), kCampaignEndYear);
    EXPECT_EQ(seen[3].mission0, kMissionAdvance);
    EXPECT_EQ(seen[3].mission1, kMissionDelay);
}

TEST_F(GeneratedCampaignTest, ALongCampaignResumesFromItsSavedGameAndGoesOnPastTheYear2000) {
    ScenarioRecord& s = gScenario;
    gCampNum = kModeLongCampaign;
    s.setupDone = 1;
    s.phase = 0;
    s.battlesFought = 1;
    s.month = 6;
    s.year = 100; // June 2000
    // The one planned battle is already fought and the end date of January 1990 is long past.
    // Neither matters, because the driver does not advance the calendar in a long campaign; only
    // the end year, here set by the commander's loss, stops it.
    s.battlesPlanned = 1;
    s.dateStep = 200;
    s.endMonth = 1;
    s.endYear = 90;
    const int16_t nations[4] = {kForceNation, 12, 13, 14};
    std::copy(std::begin(nations), std::end(nations), s.campaignNations);
    s.nation[0] = uint8_t(kForceNation);
    OpeningPurchase();
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 4, 0, nullptr));
    ForgetTheGame();
    std::memset(gUnit, 0, sizeof gUnit);
    // Cleared so that the mode checked below must have been read from the saved game.
    gCampNum = 0;
    ASSERT_TRUE(LoadSavedGameSlot(4, false));
    ASSERT_EQ(gCampNum, kModeLongCampaign);

    gLandingRequested = 1; // the generator's beach preset: no special battle comes up
    orders = [](int battle, int turn) {
        if (battle == 2 && turn == 2) DestroyCommander();
    };
    DispatchCampaignMode();
    // A long campaign rebuilds first and sets up the location afterwards, the reverse of a
    // generated one.
    const std::string battle = "RebuildScreen(0) SetUpBattleLocation SupportPurchase(0) ComputerPurchase(1) ";
    EXPECT_EQ(gStandInCalls.substr(0, battle.size()), battle);
    EXPECT_EQ(Count(battle), 2) << "the second battle after the first, the year 2000 is no end";
    EXPECT_EQ(Count("ScoreBattle"), 2);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0], (Date{6, 100})) << "the date of a long campaign stays";
    EXPECT_EQ(seen[1].opponent, 12);
    EXPECT_EQ(seen[2].opponent, 12) << "always the first opponent";
    const std::string end = "ScoreBattle SpecialBattleScreen(99) FinalSummary BattleReport ";
    ASSERT_GE(gStandInCalls.size(), end.size());
    EXPECT_EQ(gStandInCalls.substr(gStandInCalls.size() - end.size()), end);
    EXPECT_EQ(int(s.year), kCampaignEndYear);
    // The beach preset is cleared after the final report, so it does not carry over into another
    // campaign.
    EXPECT_EQ(gLandingRequested, 0);
    EXPECT_EQ(int(s.battlesFought), 2);
}

TEST_F(GeneratedCampaignTest, ALongCampaignDropsAPendingSpecialBattleAfterABeachOrAWideRiver) {
    struct Case {
        uint8_t beach, river;
        const char* start;
    };
    // Without water the waiting special battle is shown and accepted, so no rebuild takes place. A
    // beach or a wide river drops it first, and the battle is then prepared as an ordinary one
    // with a rebuild.
    const Case cases[] = {
        {0, 0, "SpecialBattleScreen(2) SetUpBattleLocation SupportPurchase(0) "},
        {1, 0, "RebuildScreen(0) SetUpBattleLocation SupportPurchase(0) "},
        {0, 1, "RebuildScreen(0) SetUpBattleLocation SupportPurchase(0) "},
    };
    for (const Case& c : cases) {
        SeedRandom(2); // the missions of this seed start no special battle
        ResetCampaignForce();
        gStandInCalls.clear();
        ScenarioRecord& s = gScenario;
        gCampNum = kModeLongCampaign;
        s.setupDone = 1;
        s.phase = 0;
        s.battlesFought = 1;
        s.nation[0] = s.nation[1] = uint8_t(kForceNation);
        OpeningPurchase();
        gSpecialBattle = kSpecialAttack;
        gBeach = c.beach;
        gWideRiver = c.river;
        supportAnswer = false;
        RunLongCampaign();
        EXPECT_EQ(gStandInCalls, c.start) << int(c.beach) << int(c.river);
    }
}

TEST_F(GeneratedCampaignTest, ALongCampaignIsNeverStartedAfresh) {
    gCampNum = kModeLongCampaign;
    gScenario.setupDone = 0;
    RunLongCampaign();
    EXPECT_EQ(gStandInCalls, "");
}

TEST(ForceCommander, LostOnlyWithoutACrewInGoodOrder) {
    struct Case {
        const char* what;
        uint8_t status, crewed;
        int crewStatus; // -1 no crew unit
        bool lost;
    };
    // The "no crew" row links to a ready unit, yet crewed is 0, so the link must not be followed.
    // The last four rows have the limit at abandoned: a crew that is pinned or routed still saves
    // the commander, one abandoned or destroyed does not.
    const Case cases[] = {
        {"ready", kStatusReady, 1, -1, false},
        {"routed vehicle", kStatusRouted, 1, -1, false},
        {"destroyed, no crew", kStatusDestroyed, 0, kStatusReady, true},
        {"destroyed, no crew unit", kStatusDestroyed, 1, -1, true},
        {"destroyed, crew bailed out", kStatusDestroyedBurning, 1, kStatusPinned, false},
        {"abandoned, crew routed", kStatusAbandoned, 1, kStatusRouted, false},
        {"destroyed, crew destroyed", kStatusDestroyed, 1, kStatusDestroyed, true},
        {"destroyed, crew abandoned", kStatusDestroyed, 1, kStatusAbandoned, true},
    };
    for (const Case& c : cases) {
        ResetBattle();
        PutUnit(0, 1, 13); // side 1 holds the lowest slot: side 0's commander is the next
        UnitRecord& commander = PutUnit(3, 0, 13);
        // A second unit of side 0 in a higher slot shows that command does not pass on: only the
        // first unit in use is judged, even when another is left.
        PutUnit(4, 0, 1);
        commander.status = c.status;
        commander.crewed = c.crewed;
        commander.crewLink = kNoUnit;
        if (c.crewStatus >= 0) {
            UnitRecord& crew = PutUnit(7, 0, 54);
            crew.status = uint8_t(c.crewStatus);
            commander.crewLink = 7;
        }
        EXPECT_EQ(IsForceCommanderLost(0), c.lost) << c.what;
    }
    // A crew link beyond the table is no crew; a side with no unit has no commander left.
    ResetBattle();
    PutUnit(2, 0, 13).status = kStatusDestroyed;
    // The link has to be checked against the table's size before it is used as an index, or this
    // value would read past the end of gUnit.
    gUnit[2].crewLink = 1200;
    EXPECT_TRUE(IsForceCommanderLost(0));
    EXPECT_TRUE(IsForceCommanderLost(1));
}

TEST(CampaignCalendar, MonthsByTheStepWithTheEndByDateOrCount) {
    struct Case {
        const char* what;
        int16_t step, carry;
        int month, year, endMonth, endYear, fought, planned;
        int wantMonth, wantYear, wantCarry;
    };
    // The carry keeps what is left of a month: 250 gives two months and 50 over, and the next 250
    // makes 300, so three months and nothing over. The end date itself is still inside the
    // campaign; only a later month ends it, as the "no step" and "past the end month" rows show.
    const Case cases[] = {
        {"two months a battle", 200, 0, 1, 70, 1, 72, 1, 12, 3, 70, 0},
        {"the twelfth battle ends it", 200, 0, 11, 71, 1, 72, 12, 12, 1, kCampaignEndYear, 0},
        {"250: two months and carry 50", 250, 0, 1, 70, 1, 72, 1, 12, 3, 70, 50},
        {"250: then three", 250, 50, 3, 70, 1, 72, 2, 12, 6, 70, 0},
        {"no step: the date stays", 0, 0, 5, 70, 5, 70, 1, 12, 5, 70, 0},
        {"December rolls into January", 100, 0, 12, 70, 6, 72, 1, 12, 1, 71, 0},
        {"past the end month", 100, 0, 6, 72, 6, 72, 1, 12, 7, kCampaignEndYear, 0},
        {"past the end year", 100, 0, 12, 71, 6, 71, 1, 12, 1, kCampaignEndYear, 0},
        {"past 2020", 100, 0, 12, 120, 12, 125, 1, 12, 1, kCampaignEndYear, 0},
        {"December 2020 ends", 200, 0, 11, 120, 12, 120, 1, 12, 1, kCampaignEndYear, 0},
    };
    for (const Case& c : cases) {
        ScenarioRecord& s = gScenario;
        s.dateStep = c.step;
        s.dateStepCarry = c.carry;
        s.month = uint8_t(c.month);
        s.year = uint8_t(c.year);
        s.endMonth = int16_t(c.endMonth);
        s.endYear = int16_t(c.endYear);
        s.battlesFought = uint16_t(c.fought);
        s.battlesPlanned = int16_t(c.planned);
        AdvanceCampaignCalendar();
        EXPECT_EQ(int(s.year), c.wantYear) << c.what;
        // Once the end year is set the month no longer forms a date, so it is compared only while
        // the campaign goes on.
        if (c.wantYear != kCampaignEndYear) {
            EXPECT_EQ(int(s.month), c.wantMonth) << c.what;
        }
        EXPECT_EQ(int(s.dateStepCarry), c.wantCarry) << c.what;
    }
}

} // namespace
