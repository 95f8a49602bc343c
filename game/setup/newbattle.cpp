#include "game/setup/newbattle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "game/ai/autodeploy.h"
#include "game/ai/computerturn.h"
#include "game/ai/fireplan.h"
#include "game/ai/purchase.h"
#include "game/ai/turndisplay.h"
#include "game/battleui/deployphase.h"
#include "game/battleui/markers.h"
#include "game/battleui/phasemenu.h"
#include "game/battleui/security.h"
#include "game/battleui/startedges.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/common/nations.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/saveblock.h"
#include "game/forces/formations.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/menus/prefscreen.h"
#include "game/menus/savelists.h"
#include "game/setup/airsorties.h"
#include "game/setup/battleend.h"
#include "game/setup/battleloc.h"
#include "game/setup/mapsides.h"
#include "game/setup/purchase.h"
#include "game/setup/setupscreen.h"
#include "game/setup/unitlist.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/timing.h"

uint8_t gStopFlag = 0;
uint8_t gCustomMap = 0;
uint8_t gPurchaseMode = 1;
uint8_t gLight = 5;

bool (*gOrdersPhaseMenuCall)(int16_t side) = OrdersPhaseMenu;
bool (*gPurchaseScreenCall)(int16_t side) = PurchaseScreen;
int16_t (*gPrintUnitListCall)(uint8_t, int16_t, uint8_t, uint8_t, int16_t) = UnitListPanel;
void (*gEntrenchSideCall)(int16_t side) = EntrenchSide;
void (*gBattleSetupScreenCall)() = BattleSetupScreen;
void (*gSetUpBattleLocationCall)() = SetUpBattleLocation;
int16_t (*gComputeExtraTurnsCall)(int16_t location) = ComputeExtraTurns;
void (*gSecurityMenuCall)(int16_t side) = SecurityMenuScreen;
PbemSaveResult (*gSavePbemTurnCall)(int16_t side, int16_t force) = SavePbemTurn;
void (*gComputerTurnCall)(int16_t side) = ComputerTurn;

namespace {
// The screens the computer turn's keys open.
const bool gComputerTurnScreensInstalled = [] {
    gComputerTurnPreferencesScreen = [] { PreferencesScreen(0, 0); };
    gComputerTurnObjectiveFlags = [] { ToggleObjectiveFlags(true, true); };
    return true;
}();
} // namespace
void (*gDeployPhaseMenuCall)(int16_t side) = DeployPhaseMenu;
void (*gPlaceAllUnitsAtStartEdgesCall)(int16_t side) = PlaceAllUnitsAtStartEdges;
void (*gComputerDeploySideCall)(int16_t side) = ComputerDeploySide;

namespace {

constexpr uint8_t kEnded = 98; // a turn counter above this: the battle was ended
constexpr int32_t kMaxPoints = 65000;

bool Ended() {
    return gScenario.turn > kEnded;
}
bool IsPbemGame() {
    return PlayerHasPassword(1);
}
bool IsHotSeat() {
    return gCompSide == 2 && !PlayerHasPassword(0);
}

void ShowHourglass() {
    SetPointer(0, 2);
}
void ShowArrow() {
    SetPointer(0, 0);
}

void LineUpAtStartEdges() {
    ShowHourglass();
    gPlaceAllUnitsAtStartEdgesCall(-1);
    ShowArrow();
}

void DeploySide(int16_t side) {
    // A side with a password deploys behind its gate, whatever the set-up chose.
    if (gCompDeploy[side] && !PlayerHasPassword(side))
        gComputerDeploySideCall(side);
    else
        gDeployPhaseMenuCall(side);
}

void EntrenchBothSides() {
    gEntrenchSideCall(0);
    gEntrenchSideCall(1);
}

// A human purchase of the side; false when the player cancelled it (turn counter 100).
bool HumanPurchase(int16_t side) {
    BuyForceHeadquarters(side);
    gMineBuy = 0;
    if (!gPurchaseScreenCall(side)) {
        gScenario.turn = 100;
        return false;
    }
    gMineBuy2[side] = gMineBuy;
    return true;
}

void ComputerPurchase(int16_t side) {
    gMineBuy = 0;
    AutoPurchaseForce(side);
    gMineBuy2[side] = gMineBuy;
    gPrintUnitListCall(1, FirstUnitOfSide(side), 0, 0, -1);
}

void ClearLossTotals() {
    for (int s = 0; s < 2; ++s) {
        gScenario.totalMenLost[s] = 0;
        for (int k = 0; k < 10; ++k)
            gScenario.totalLosses[s][k] = 0;
    }
}

// Side 0's points: a roll by the year, or the preference; Defend and Delay sides are capped.
void SetSideZeroPoints() {
    gSpent = 0;
    const int16_t roll = RandomBelow(2500);
    int32_t points = roll + (int32_t(gScenario.year) - 46) * 100 + 500;
    if (gPref.PREF_POINT0 != 0) points = gPref.PREF_POINT0;
    if (gScenario.mission[0] == kMissionDefend) points = std::min<int32_t>(points, 26000);
    if (gScenario.mission[0] == kMissionDelay) points = std::min<int32_t>(points, 32500);
    gAllowed = uint16_t(std::clamp<int32_t>(points, 0, kMaxPoints));
}

// Side 1's points from what side 0 spent and side 1's mission, held wide and capped at 65000.
void SetSideOnePoints() {
    gSpent = std::min(gSpent, gAllowed);
    int32_t points = gSpent;
    if (!(gScenario.mission[0] == kMissionAdvance && gScenario.mission[1] == kMissionAdvance)) {
        static const int32_t kRatio[4] = {25, 20, 5, 4};
        const int m = gScenario.mission[1] < 4 ? gScenario.mission[1] : 0;
        points = int32_t(gSpent) * kRatio[m] / 10;
    }
    if (gPref.PREF_POINT1 != 0) points = gPref.PREF_POINT1;
    gAllowed = uint16_t(std::min(points, kMaxPoints));
    gSpent = 0;
}

enum class Step { kGoOn, kReturn, kSetUpAgain };

// kReturn when the flow returns (a hand-over save, a cancel or an exit); kSetUpAgain when side 0
// could buy nothing, which the player has been told, or he left the map list without a map.
// asLeft: the set-up screen comes back as the player left it.
Step NewBattle(bool asLeft) {
    gSideBroken[0] = gSideBroken[1] = 0;
    gWideRiver = 0;
    gBeach = 0;
    gMineBuy = 0;
    RemoveAllFormationsOfSide(0);
    RemoveAllFormationsOfSide(1);
    RemoveAllUnitsOfSide(0);
    RemoveAllUnitsOfSide(1);
    const int16_t extraA = RandomBelow(4);
    const int16_t extraB = RandomBelow(4);
    gScenario.length = uint8_t(15 + extraA + extraB);
    gStopFlag = 0;
    ClearLossTotals();

    gBattleSetupAsLeft = asLeft;
    gBattleSetupScreenCall();
    gBattleSetupAsLeft = false;
    for (int s = 0; s < 2; ++s)
        gSideColour[s] = NationColour(gScenario.nation[s]);
    if (gSideColour[0] == gSideColour[1]) gSideColour[1] = 3;
    if (gStopFlag == 1) return Step::kReturn;

    SetHelpLineArea(gPaneRects[3][0], gPaneRects[3][1], gPaneRects[3][2], gPaneRects[3][3]);
    ChooseStartingMapSides();

    gLight = 5;
    const uint8_t visibility = gScenario.visibility;
    gSetUpBattleLocationCall();
    gScenario.visibility = visibility;
    // The sorties are drawn here, before the map; their points bonus waits for this battle's points.
    const uint8_t sortieBonusSides = RollAirSortiesBeforePoints();

    gScenario.length = uint8_t(gScenario.length + gComputeExtraTurnsCall(int16_t(gScenario.location)));
    gScenario.windDirection = uint8_t(RandomBelow(6));
    std::memset(gLosList, 0, sizeof gLosList);

    if (gCustomMap == 0) {
        gScenario.keepCore = 0;
        ShowHourglass();
        GenerateMapForRegion(false);
        ShowArrow();
    } else {
        // No battle is fought on no map: a pick that did not load brings the list back, and Exit
        // the set-up screen, where the player may choose a random map.
        for (bool exited = false; !LoadMapListScreen(&exited);)
            if (exited) return Step::kSetUpAgain;
        gScenario.keepCore = 0;
        PlaceVictoryHexes();
    }

    SetSideZeroPoints();
    AddAirSortieBonus(sortieBonusSides);

    const bool humanBuys = gPurchaseMode == 2 || (gPurchaseMode == 1 && !gCompBuy[0]);
    if (humanBuys) {
        BuyForceHeadquarters(0);
        if (!gPurchaseScreenCall(0)) {
            gScenario.turn = 100;
            return Step::kReturn;
        }
        gMineBuy2[0] = gMineBuy;
    } else {
        const bool attacking =
            gScenario.mission[0] == kMissionAssault || gScenario.mission[0] == kMissionAdvance;
        const uint16_t floor = attacking ? 300 : 150;
        gAllowed = std::max(gAllowed, floor);
        ComputerPurchase(0);
    }
    if (!Ended() && !SideHasForces(0, true)) return Step::kSetUpAgain;

    if (!IsTournamentGame()) {
        gScenario.phase = kPhaseSide1Purchase;
        gSecurityMenuCall(0);
        if (PlayerHasPassword(0)) {
            SaveGameListScreen(true);
            return Step::kReturn;
        }
        if (gCompSide == 2) {
            SaveGameListScreen(false);
            return Step::kReturn;
        }
    }
    gScenario.phase = kPhaseSide1Purchase;
    return Step::kGoOn;
}

// kSetUpAgain when side 1 could buy nothing in a battle whose set-up screen ran in this call (the
// player has been told); outside it such a purchase ends the flow like a cancelled one.
Step SideOnePurchase(bool setUpHere) {
    SetSideOnePoints();
    if (!IsTournamentGame()) {
        if (IsHotSeat()) {
            if (!HumanPurchase(1)) return Step::kReturn;
            if (!SideHasForces(1, false)) {
                gScenario.turn = 100;
                return Step::kReturn;
            }
            gScenario.phase = kPhaseHotSeatSide1Deploys;
            LineUpAtStartEdges();
            gDeployPhaseMenuCall(1);
            if (Ended()) return Step::kReturn;
            gScenario.phase = kPhaseForcesBought;
            SaveGameListScreen(false);
            return Step::kReturn;
        }
        if (!gCompBuy[1]) {
            if (!HumanPurchase(1)) return Step::kReturn;
        } else {
            ComputerPurchase(1);
        }
        if (!Ended() && !SideHasForces(1, setUpHere)) {
            if (setUpHere) return Step::kSetUpAgain;
            gScenario.turn = 100;
            return Step::kReturn;
        }
    }
    gScenario.phase = kPhaseForcesBought;
    gSecurityMenuCall(1);
    return Ended() ? Step::kReturn : Step::kGoOn;
}

// Whether the side gets the orders-phase menu this turn.
bool GetsOrdersMenu(int side) {
    // A side with a password always passes its gate, whoever the selector says plays it.
    if (PlayerHasPassword(side)) return true;
    switch (gCompSide) {
    case 0:
        return side == 1;
    case 1:
        return side == 0;
    case 2:
        return true;
    default:
        return gTakeOverRequested == 1;
    }
}

enum class Orders { kGiven, kLeave, kEnded };

std::string TurnText(int16_t side) {
    return "side " + std::to_string(side) + " turn " + std::to_string(gScenario.turn);
}

// What a player waits for between ending the orders and getting the next orders (the timing log).
constexpr const char* kBetweenOrders = "from the orders to the next orders";

Orders GiveOrders(int16_t side, bool endCheck) {
    if (GetsOrdersMenu(side)) {
        winsys::timing::End(kBetweenOrders, TurnText(side));
        if (!gOrdersPhaseMenuCall(side)) return Orders::kLeave;
        winsys::timing::Begin(kBetweenOrders);
        if (endCheck && Ended()) return Orders::kEnded;
    }
    if (!IsPbemGame() || gTurnEnded == 1) {
        winsys::timing::Begin("computer side-turn");
        gComputerTurnCall(side);
        winsys::timing::End("computer side-turn", TurnText(side));
    }
    return Orders::kGiven;
}

void TimedEndSideTurn(int16_t side) {
    winsys::timing::Begin("end of side-turn");
    EndSideTurn(side);
    winsys::timing::End("end of side-turn", TurnText(side));
}

void FinalScore() {
    gScenario.phase = kPhaseBattleScored;
    ScoreBattle();
}

void PreBattlePass() {
    gViewSide = gCompSide == 0 ? 1 : 0;
    ResetSightingAndAirUnits();
    ResetShotState();
    ResetComputerPlayerForBattle();
    PlanComputerBombardment(0);
    FlySpottingRuns(0);
    PlanComputerBombardment(1);
    FlySpottingRuns(1);
    EndSideTurn(0);
    EndSideTurn(1);
    gScenario.turn = 1;
}

// Both sides can fight; else the player has been told which cannot.
bool BothSidesHaveForces() {
    return SideHasForces(0, false) && SideHasForces(1, false);
}

void TurnLoop() {
    ScenarioRecord& s = gScenario;
    for (;;) {
        if (s.phase == kPhaseSide0Moves) {
            if (s.turn == 0) {
                // A battle against nobody (a scenario or file with an empty side) is not fought
                // and not scored.
                if (!BothSidesHaveForces()) {
                    s.turn = 100;
                    return;
                }
                PreBattlePass();
            }
            const Orders o = GiveOrders(0, true);
            if (o == Orders::kLeave) return;
            if (o == Orders::kEnded) {
                FinalScore();
                return;
            }
            const bool c = BattleContinues() != 0;
            if (IsPbemGame()) {
                if (c) {
                    if (gTurnEnded == 1) {
                        TimedEndSideTurn(0);
                        s.phase = kPhaseSide1Moves;
                    }
                    WritePbemTurnFile(0, 1);
                    return;
                }
                TimedEndSideTurn(0);
                if (s.turn < 99) {
                    s.phase = kPhaseSide1Moves;
                    WritePbemTurnFile(0, 1);
                } else {
                    // Scored here, once: the file carries the result to the other player.
                    s.phase = kPhasePbemEndedBySide1;
                    ScoreBattle();
                    s.phase = kPhasePbemEndedBySide0;
                    WritePbemTurnFile(0, 1);
                    return;
                }
            } else if (c) {
                TimedEndSideTurn(0);
                s.phase = kPhaseSide1Moves;
            }
            if (PlayerHasPassword(0)) return;
        }

        bool sideOneStep = false;
        if (s.turn < 99) {
            if (s.phase == kPhaseSide1Moves) {
                if (GiveOrders(1, false) == Orders::kLeave) return;
                sideOneStep = true;
            }
        } else if (!IsPbemGame()) {
            FinalScore();
            return;
        } else {
            sideOneStep = true;
        }

        if (sideOneStep) {
            const bool c = BattleContinues() != 0;
            if (IsPbemGame()) {
                if (c) {
                    if (gTurnEnded == 1) {
                        TimedEndSideTurn(1);
                        s.phase = kPhaseSide0Moves;
                        s.turn = uint8_t(s.turn + 1);
                    }
                } else {
                    s.phase = kPhasePbemEndedBySide0;
                    ScoreBattle();
                    s.phase = kPhasePbemEndedBySide1;
                    s.turn = 99;
                }
                WritePbemTurnFile(1, 1);
                return;
            }
            if (c) {
                TimedEndSideTurn(1);
                s.phase = kPhaseSide0Moves;
            }
        }

        const bool c = BattleContinues() != 0;
        if (s.turn < 99) s.turn = uint8_t(s.turn + 1);
        if (!c || s.turn >= 99) {
            FinalScore();
            return;
        }
    }
}

} // namespace

bool WritePbemTurnFile(int16_t side, int16_t quits) {
    BlockIdList ids;
    std::memcpy(ids, gDefaultBlockIds, sizeof ids);
    for (uint32_t id : {48u, 49u, 50u, 55u, 58u})
        AddBlockId(id, ids);
    UpdatePbemSecurityState(gPbemSlot, side, 0, quits, 0);
    return WriteSaveFile(kSavePbemGame, int16_t(gPbemSlot), 0, ids);
}

void PlayNewBattle() {
    MenuClearActive();
    gCamp = 0;
    gGameAbandoned = 0;
    gEditorMode = 0;
    gScenario.setupDone = 0;
    ForgetToldAutoSaveFailure();

    ScenarioRecord& s = gScenario;
    if (s.phase == kPhasePbemEndedBySide1 || s.phase == kPhasePbemEndedBySide0) {
        BattleReportScreen();
        return;
    }
    // The computer's take-over request survives only a call that resumes side 0's turn and the
    // hot-seat path from its deployment.
    bool keepTakeOver = s.phase == kPhaseSide0Moves;
    const bool setupPhase = s.phase == kPhaseHotSeatSide1Deploys || s.phase == kPhaseNewBattle || s.phase == kPhaseTournamentStart || s.phase == kPhaseSide1Purchase || s.phase == kPhaseForcesBought ||
                            s.phase == kPhaseSide1Deploys || s.phase == kPhaseSide0Deploys;
    if (setupPhase) {
        // Two players at one machine dig in only in a game resumed during side 1's deployment, and
        // there once side 0 has deployed too: digging in before would leave its trenches behind
        // the units it then moves.
        bool resumedHotSeat = false;
        if (s.phase == kPhaseHotSeatSide1Deploys) {
            s.turn = 0;
            if (!IsTournamentGame()) DeploySide(1);
            if (Ended()) return;
            s.phase = kPhaseSide1Deploys;
            resumedHotSeat = true;
        }
        // A side that could buy nothing brings the set-up screen back, so that the player can choose
        // again; the notice has told why.
        for (bool setUp = s.phase == kPhaseNewBattle, asLeft = false; setUp; asLeft = true) {
            const Step step = NewBattle(asLeft);
            if (step == Step::kReturn) return;
            if (step == Step::kSetUpAgain) continue;
            const Step second = SideOnePurchase(true);
            if (second == Step::kReturn) return;
            if (second == Step::kSetUpAgain) {
                s.phase = kPhaseNewBattle;
                continue;
            }
            setUp = false;
        }
        if (s.phase == kPhaseTournamentStart) {
            // A tournament against nobody is not sent on: its opponent could not fight it either.
            if (!BothSidesHaveForces()) {
                s.turn = 100;
                return;
            }
            s.phase = kPhaseSide1Purchase;
            gSavePbemTurnCall(0, 1);
            return;
        }
        if (s.phase == kPhaseSide1Purchase && SideOnePurchase(false) != Step::kGoOn) return;
        // A loaded battle whose side holds nobody is refused before anyone deploys.
        if ((s.phase == kPhaseForcesBought || s.phase == kPhaseSide1Deploys || s.phase == kPhaseSide0Deploys) && s.turn == 0 && !BothSidesHaveForces()) {
            s.turn = 100;
            return;
        }
        if (s.phase == kPhaseForcesBought) {
            LineUpAtStartEdges();
            s.phase = kPhaseSide1Deploys;
            if (PlayerHasPassword(1)) gSavePbemTurnCall(1, 0);
        }
        if (s.phase == kPhaseSide1Deploys) {
            s.turn = 0;
            if (IsHotSeat()) {
                LineUpAtStartEdges();
                gDeployPhaseMenuCall(0);
                if (Ended()) return;
                s.phase = kPhaseSide0Moves;
                if (resumedHotSeat) EntrenchBothSides();
                keepTakeOver = true;
            } else {
                gDeployRefused = 0;
                if (!IsTournamentGame()) DeploySide(1);
                if (Ended() || gDeployRefused) return; // three wrong passwords change nothing
                s.phase = kPhaseSide0Deploys;
                if (PlayerHasPassword(0)) {
                    gSavePbemTurnCall(0, 0);
                    return;
                }
            }
        }
        if (s.phase == kPhaseSide0Deploys) {
            s.turn = 0;
            gDeployRefused = 0;
            if (!IsTournamentGame()) DeploySide(0);
            if (Ended() || gDeployRefused) return;
            s.phase = kPhaseSide0Moves;
            EntrenchBothSides();
            if (PlayerHasPassword(1)) gSavePbemTurnCall(1, 0);
        }
    }
    if (!keepTakeOver) gTakeOverRequested = 0;
    TurnLoop();
}

void AutoPurchaseForce(int16_t side) {
    gCurrentPlayer = side;
    ShowHourglass();
    gSideBroken[side] = 0;
    if ((gCompSide == uint16_t(side) || gCompSide == 3) && gAIAdjustPercent != 0) {
        const float scaled = float(gAllowed) * float(gAIAdjustPercent) * 0.01f;
        gAllowed = uint16_t(std::min(scaled, 65000.0f));
    }
    BuyForceFromPickLists(side, gScenario.nation[side]);
}

void BuyForceHeadquarters(int16_t side) {
    PlanFormationPurchase(1, side);
    BuyFormation(side, 1);
}

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The notice of a side without units: a framed box in the middle of the screen, until a key or a
// click.
void ShowNoForcesNotice(int16_t side, bool setUpAgain) {
    const int nation = gScenario.nation[side == 1 ? 1 : 0];
    char first[96], second[96];
    std::snprintf(first, sizeof first, "Player %d (%s) has no units for this battle:", side + 1,
                  NationName(nation));
    // Whether the nation has a file at all, or nothing of it at the date; the file read before is
    // read back.
    const int16_t cached = gOobNation;
    const bool hasFile = LoadOobFile(int16_t(nation)) != nullptr;
    if (cached >= 0 && cached != nation) LoadOobFile(cached);
    const int month = gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1;
    if (hasFile)
        std::snprintf(second, sizeof second, "nothing of its order of battle was bought for %s %d.",
                      kMonthNames[month - 1], 1900 + gScenario.year);
    else
        std::snprintf(second, sizeof second, "the game folder holds no order of battle for %s.",
                      NationName(nation));
    const char* third = setUpAgain ? "Choose other nations or another date.  Press a key to go on."
                                   : "The battle cannot be fought.  Press a key to go on.";
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const int pane = OpenTempPane(int(ox + 100), int(oy + 195), int(ox + 540), int(oy + 245));
    if (pane >= 0) {
        gfx::Pane* p = gPanes[pane];
        gfx::FillPane(p, 15);
        gfx::DrawLine(p, 0, 0, 439, 0, 0, 14);
        gfx::DrawLine(p, 0, 49, 439, 49, 0, 14);
        gfx::DrawLine(p, 0, 0, 0, 49, 0, 14);
        gfx::DrawLine(p, 439, 0, 439, 49, 0, 14);
        const KeptTextSettings kept;
        const int16_t savedPane = gCurrentPane;
        const int16_t savedBackground = gTextBackground;
        gTextBackground = -1;
        gCurrentPane = int16_t(pane);
        UseFontIfLoaded(gKfFont4);
        SetTextInk(11);
        PrintCentred(1, 6, 438, 16, "%s", first);
        PrintCentred(1, 19, 438, 29, "%s", second);
        SetTextInk(13);
        PrintCentred(1, 33, 438, 43, "%s", third);
        gCurrentPane = savedPane;
        gTextBackground = savedBackground;
        RefreshScreen();
        PresentFrame();
    }
    WaitForKeyOrClick();
    gKeyCode = 0;
    if (pane >= 0) CloseTempPane(pane);
}

} // namespace

bool SideHasForces(int16_t side, bool setUpAgain) {
    if (CountUnits(side) > 0) return true;
    // A side without a unit has bought nothing: no formation or cost of it stands, and no screen of
    // a purchase stands behind the notice.
    RemoveAllFormationsOfSide(side);
    gSpent = 0;
    gMineBuy2[side == 1 ? 1 : 0] = 0;
    if (setUpAgain) DrawTiledBackground(0);
    ShowNoForcesNotice(side, setUpAgain);
    return false;
}
