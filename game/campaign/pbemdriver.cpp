#include "game/campaign/pbemdriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/ai/computerturn.h"
#include "game/ai/fireplan.h"
#include "game/battleui/deployphase.h"
#include "game/battleui/phasemenu.h"
#include "game/battleui/startedges.h"
#include "game/campaign/campaignsetup.h"
#include "game/campaign/coreupdate.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/pbemscreens.h"
#include "game/campaign/rebuild.h"
#include "game/campaign/refit.h"
#include "game/campaign/summary.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/prefs.h"
#include "game/forces/emptybattle.h"
#include "game/forces/transport.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/menus/campaignerror.h"
#include "game/menus/savelists.h"
#include "game/setup/airsorties.h"
#include "game/setup/battleend.h"
#include "game/setup/battleloc.h"
#include "game/setup/locationpicker.h"
#include "game/setup/missions.h"
#include "game/setup/newbattle.h"
#include "game/setup/purchase.h"
#include "game/setup/setupstate.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"

namespace {

// The purchase points are 16 bits wide; a larger force value must not wrap to a tiny budget.
uint16_t PurchasePointsOf(int32_t value) {
    return uint16_t(std::clamp<int32_t>(value, 0, kCampaignPointsLimit));
}

void GenerateBattleMap() {
    SetPointer(0, kPointerHourglass);
    gScenario.windDirection = uint8_t(RandomBelow(6));
    ChooseStartingMapSides();
    GenerateMapForRegion(false);
    SetPointer(0, kPointerArrow);
}

// The largest of three rolls; the location set-up takes its light, and so its visibility, from it.
void RollVisibilityClass() {
    const int16_t a = RandomBelow(6);
    const int16_t b = RandomBelow(6);
    const int16_t c = RandomBelow(6);
    gLight = uint8_t(std::max(a, std::max(b, c)));
}

// Every save of the driver goes through here: the forced-result byte is a debug aid of the machine
// where it was chosen and never travels in a game file.
void Save(int16_t side) {
    gScenario.pbemPending = 0;
    gPbemCalls.save(side, 1);
}

void SavedTellOpponent() {
    gPbemCalls.message(kPbemMessageSaved);
}

// Up to three tries of the side's player; after the third failure the run ends without saving.
bool HandOver(int16_t side) {
    for (int attempt = 0; attempt < 3; ++attempt)
        if (gPbemCalls.handOver(side)) return true;
    SetPointer(0, kPointerArrow);
    return false;
}

void NewCampaign() {
    ScenarioRecord& s = gScenario;
    SetPbemPassword(0, "");
    RemoveAllFormationsOfSide(0);
    RemoveAllFormationsOfSide(1);
    RemoveAllUnitsOfSide(0);
    RemoveAllUnitsOfSide(1);
    gCompSide = 2;
    gCampNum = kModePbemCampaign;
    gGameAbandoned = 0;
    const uint8_t sorties[2] = {gAirControl[0], gAirControl[1]};
    ClearAirSorties();
    gCamp = kStageCore;
    gSpent = 0;
    gMineBuy = 0;
    gMoney = 0;
    gMoney2[0] = gMoney2[1] = 0;
    s.battlesFought = 0;
    s.pbemPending = 0;
    if (!gPbemCalls.setupScreen()) {
        gAirControl[0] = sorties[0];
        gAirControl[1] = sorties[1];
        return;
    }
    s.nation[0] = uint8_t(s.campaignNations[0]);
    s.nation[1] = uint8_t(s.campaignNations[1]);
    for (int side = 0; side < 2; ++side) {
        s.totalMenLost[side] = 0;
        std::memset(s.totalLosses[side], 0, sizeof s.totalLosses[side]);
        s.decisiveDefeats[side] = s.marginalDefeats[side] = s.draws[side] = 0;
        s.marginalVictories[side] = s.decisiveVictories[side] = 0;
    }
    gSpecialBattle = 0;
    ResetBattleLocation();

    gPbemCalls.chooseMissions();
    gSpecialBattle = 0;
    RollVisibilityClass();
    gPbemCalls.setUpLocation();

    const int16_t roll = RandomBelow(250);
    gAllowed = uint16_t(roll + (s.startYear - 46) * 50 + 450);
    if (gPref.PREF_POINT0 != 0) gAllowed = uint16_t(gPref.PREF_POINT0);
    gCorePurchase = 1;
    BuyForceHeadquarters(0);
    const bool bought = gPbemCalls.purchase(0);
    gCorePurchase = 0;
    gAirControl[0] = sorties[0];
    gAirControl[1] = sorties[1];
    if (!bought) return;

    s.setupDone = 1;
    s.phase = kPbemOpeningPurchase;
    SetPointer(0, kPointerArrow);
    gCompSide = 2;
    RequirePbemPassword(0);

    gPbemCalls.message(kPbemMessageChooseSlot);
    gPbemSlot = -1;
    gPbemCalls.saveList(true);
    if (gPbemSlot != -1) SavedTellOpponent();
}

void OpeningPurchase() {
    RequirePbemPassword(1);
    gAllowed = PurchasePointsOf(ForceValueOfSide(0));
    gSpent = 0;
    gCorePurchase = 1;
    BuyForceHeadquarters(1);
    const bool bought = gPbemCalls.purchase(1);
    gCorePurchase = 0;
    SetPointer(0, kPointerArrow);
    if (!bought) return;
    gScenario.phase = kPbemSetUpBattle;
    Save(1);
    SavedTellOpponent();
}

// Player 1 sets up the next battle (his password asked unless this run asked it already); false
// when the run ends here.
bool SetUpBattle(bool handedOver) {
    ScenarioRecord& s = gScenario;
    if (!handedOver && !HandOver(0)) return false;
    RestoreCrewsAfterBattle();
    ResetCoreForce();
    const int16_t a = RandomBelow(7);
    const int16_t b = RandomBelow(7);
    s.length = uint8_t(22 + a + b);
    gTownDensity = 0;
    s.turn = 0;
    std::memset(gPickedLocationName, 0, sizeof gPickedLocationName);
    if (s.battlesFought != 0) {
        s.nation[1] = uint8_t(s.campaignNations[1]);
        gPbemCalls.chooseMissions();
        RollVisibilityClass();
        gPbemCalls.setUpLocation();
        ResupplyCoreForce();
        gPbemCalls.rebuild(0);
    }
    RollAirSorties();
    gPbemCalls.generateMap();
    gMineBuy = 0;
    if (!gPbemCalls.battlePurchase(false)) {
        SetPointer(0, kPointerArrow);
        return false;
    }
    s.phase = kPbemPlayer1Deploys;
    Save(0);
    return true;
}

void Deploy(int16_t side) {
    gScenario.turn = 0;
    SetPointer(0, kPointerArrow);
    gPbemCalls.placeSide(side);
    gDeployRefused = 0;
    gPbemCalls.deployMenu(side);
    // Three wrong passwords at the prompt leave the file and the side as they were.
    if (gScenario.turn > 98 || gDeployRefused) return;
    gScenario.phase = side == 0 ? kPbemPlayer2Buys : kPbemSide0Moves;
    Save(side);
    SavedTellOpponent();
}

void Player2BuysAndDeploys() {
    if (!HandOver(1)) return;
    if (!gPbemCalls.player2Purchase()) {
        SetPointer(0, kPointerArrow);
        return;
    }
    Deploy(1);
}

// The player left the battle through EXIT GAME. Under the debug setting a waiting forced result
// ends the battle (true: the battle is over); otherwise the run ends with the file as it was.
bool BattleLeft() {
    if (FLAGCheatOn && gForcedResult > 0) {
        gScenario.turn = gScenario.length;
        gScenario.phase = kPbemBattleOver;
        return true;
    }
    if (!FLAGCheatOn) gGameAbandoned = 1;
    return false;
}

void Side0Moves() {
    ScenarioRecord& s = gScenario;
    if (s.turn == 0) {
        if (!HandOver(0)) return;
        ResetSightingAndAirUnits();
        gViewSide = 0;
        gPbemCalls.planBombardment(0);
        gPbemCalls.planBombardment(1);
        gViewSide = 0;
        gPbemCalls.endSideTurn(0);
        gPbemCalls.endSideTurn(1);
        s.turn = 1;
    }
    if (!gPbemCalls.ordersMenu(0)) return;
    if (gPbemFinishLater) {
        Save(0);
        return;
    }
    if (s.turn < 99) {
        gPbemCalls.computerTurn(0);
        gPbemCalls.endSideTurn(0);
        s.phase = kPbemSide1Moves;
        Save(0);
        SavedTellOpponent();
        return;
    }
    if (BattleLeft()) {
        // Player 2 scores the battle by its play: the forced result stays on this machine.
        gForcedResult = 0;
        Save(0);
        SavedTellOpponent();
    }
}

// True when the battle is over and is scored in this run.
bool Side1Moves() {
    ScenarioRecord& s = gScenario;
    if (s.turn > 98) {
        // The battle was left: it is given up unscored, and player 1 sets up the next one.
        gNoBattleReport = 1;
        s.phase = kPbemSetUpBattle;
        Save(1);
        return false;
    }
    if (!gPbemCalls.ordersMenu(1)) return false;
    if (gPbemFinishLater) {
        Save(1);
        return false;
    }
    if (s.turn < 99) {
        gPbemCalls.computerTurn(1);
        gPbemCalls.endSideTurn(1);
        s.phase = kPbemSide0Moves;
        s.turn = uint8_t(s.turn + 1);
        if (s.turn > s.length) s.phase = kPbemBattleOver;
        Save(1);
        if (s.phase != kPbemBattleOver) {
            SavedTellOpponent();
            return false;
        }
        return true;
    }
    if (!BattleLeft()) return false;
    Save(1);
    return true;
}

void AdvanceCalendar() {
    ScenarioRecord& s = gScenario;
    s.dateStepCarry = int16_t(s.dateStepCarry + s.dateStep);
    while (s.dateStepCarry >= 100) {
        s.dateStepCarry = int16_t(s.dateStepCarry - 100);
        if (++s.month > 12) {
            s.month = 1;
            ++s.year;
        }
        if (s.year > s.endYear || s.year > 120 || (s.year == s.endYear && s.month > s.endMonth)) s.year = 121;
    }
    if (s.battlesFought >= s.battlesPlanned) s.year = 123;
}

void ScoreFinishedBattle() {
    ScenarioRecord& s = gScenario;
    ++s.battlesFought;
    gPbemCalls.scoreBattle();
    TallyPbemResult();
    AdvanceCalendar();
    if (s.year < 121) {
        gPbemCalls.summary(false);
        RestoreCrewsAfterBattle();
        ResetCoreForce();
        UpdatePbemSideAfterBattle(1);
        ResupplyCoreForce();
        gPbemCalls.rebuild(1);
        s.phase = kPbemReportDue;
    } else {
        gPbemCalls.summary(true);
        s.phase = kPbemCampaignOver;
    }
    Save(1);
    SavedTellOpponent();
}

} // namespace

void RequirePbemPassword(int16_t side) {
    if (side < 0 || side > 1) return;
    do {
        gPBEMMode = kBasicPbemSecurity;
        gPbemCalls.securityMenu(side);
    } while (gEmail.password[side][0] == 0);
    gPBEMMode = kBasicPbemSecurity;
}

std::string PbemCampaignFileProblem() {
    const ScenarioRecord& s = gScenario;
    char text[96];
    auto refused = [&text](const char* what, int value) {
        std::snprintf(text, sizeof text, "PBEM campaign file refused: %s %d", what, value);
        return std::string(text);
    };
    if (gCampNum != kModePbemCampaign) return refused("game mode", gCampNum);
    if (s.setupDone != 1) return refused("campaign mark", s.setupDone);
    const int turn = s.turn, length = s.length;
    switch (s.phase) {
    case kPbemSetUpBattle:
    case kPbemOpeningPurchase:
    case kPbemReportDue:
    case kPbemCampaignOver:
        return {};
    case kPbemPlayer1Deploys:
    case kPbemPlayer2Buys:
        // Saved before any turn of the battle.
        return turn == 0 ? std::string() : refused("turn", turn);
    case kPbemSide0Moves:
        return turn <= length ? std::string() : refused("turn", turn);
    case kPbemSide1Moves:
        // Turn 99: the battle was left, and the run gives it up.
        return (turn >= 1 && turn <= length) || turn == 99 ? std::string() : refused("turn", turn);
    case kPbemBattleOver:
        // Past the last turn, or at it when the battle was ended early.
        return turn >= length && turn <= length + 1 ? std::string() : refused("turn", turn);
    default:
        return refused("phase", s.phase);
    }
}

void RunPbemCampaign() {
    ScenarioRecord& s = gScenario;
    // A refused file leaves everything as it was loaded.
    if (s.setupDone != 0) {
        const std::string problem = PbemCampaignFileProblem();
        if (!problem.empty()) {
            ShowCampaignError(problem.c_str());
            return;
        }
    }
    gPbemFinishLater = 0;
    gCompSide = 2;
    // A forced result in a received file decides nothing.
    s.pbemPending = 0;

    if (s.phase == kPbemCampaignOver) {
        gPbemCalls.summary(true);
        return;
    }
    // Player 1's password comes before his report and core update: wrong answers change nothing.
    bool handedOver = false;
    if (s.phase == kPbemReportDue) {
        if (!HandOver(0)) return;
        handedOver = true;
        gPbemCalls.battleReport();
        gPbemCalls.summary(false);
        UpdatePbemSideAfterBattle(0);
        ResupplyCoreForce();
        s.phase = kPbemSetUpBattle;
        Save(1);
    }
    if (s.setupDone == 0) {
        NewCampaign();
        return;
    }
    gPref.PREF_POINT0 = 0;
    gPref.PREF_POINT1 = 0;
    gSpecialBattle = 0;

    if (s.phase == kPbemSetUpBattle && !SetUpBattle(handedOver)) return;
    switch (s.phase) {
    case kPbemOpeningPurchase:
        OpeningPurchase();
        return;
    case kPbemPlayer1Deploys:
        Deploy(0);
        return;
    case kPbemPlayer2Buys:
        Player2BuysAndDeploys();
        return;
    case kPbemSide0Moves:
        Side0Moves();
        return;
    case kPbemSide1Moves:
        if (!Side1Moves()) return;
        break;
    case kPbemBattleOver:
        break;
    default:
        return;
    }
    ScoreFinishedBattle();
}

PbemCampaignCalls DefaultPbemCampaignCalls() {
    return {PbemHandOverScreen,
            PbemCampaignMessageScreen,
            PbemCampaignSetupScreen,
            SecurityMenuScreen,
            SaveGameListScreen,
            PurchaseScreen,
            PbemPlayer2Purchase,
            CampaignBattlePurchase,
            ChooseGeneratedMissions,
            SetUpBattleLocation,
            GenerateBattleMap,
            RebuildScreen,
            PlaceSideUnitsAtStartEdge,
            DeployPhaseMenu,
            OrdersPhaseMenu,
            ComputerTurn,
            EndSideTurn,
            PlanComputerBombardment,
            ScoreBattle,
            BattleReportScreen,
            PbemCampaignSummaryScreen,
            SavePbemTurn};
}

PbemCampaignCalls gPbemCalls = DefaultPbemCampaignCalls();
