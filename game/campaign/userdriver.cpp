/*
 * Plays a campaign as a chain of battles, steered by two fields of the scenario record:
 * campaignBattle names the node and phase names the step. Phase 0 builds the battle, 1 is
 * deployment, 2 passes straight on to 3, 3 and 4 are the two sides' halves of a turn, and 5 marks
 * a battle already scored. A game loaded in mid-battle enters the same loop and skips the steps
 * its phase has passed. A turn counter above 98 after deployment or the turns means that the
 * player has left.
 */
#include "game/campaign/userdriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/ai/computerturn.h"
#include "game/ai/fireplan.h"
#include "game/battleui/deployplace.h"
#include "game/battleui/startedges.h"
#include "game/campaign/auxiliary.h"
#include "game/campaign/battlefile.h"
#include "game/campaign/coreupdate.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/gendriver.h"
#include "game/campaign/rebuild.h"
#include "game/campaign/refit.h"
#include "game/campaign/specialbattle.h"
#include "game/campaign/summary.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/saveblock.h"
#include "game/forces/emptybattle.h"
#include "game/forces/formations.h"
#include "game/forces/transport.h"
#include "game/forces/unitcreate.h"
#include "game/map/viewstate.h"
#include "game/menus/campaignerror.h"
#include "game/menus/savelists.h"
#include "game/setup/airsorties.h"
#include "game/setup/battleend.h"
#include "game/setup/newbattle.h"
#include "game/setup/setupstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/reinforcements.h"

// Set from the core type on a resumed game as well as on a new one, once the campaign has passed
// its checks.
uint8_t gUserCampaignFixedCore = 0;

namespace {

constexpr int16_t kBackButton = 1, kForwardButton = 2, kMainButton = 3;
constexpr int16_t kBackFrame = 25, kForwardFrame = 30, kMainFrame = 20;
// The one kind above the five outcomes; kinds 0 to 4 double as the result index of the node's
// links and as the index into the shared texts below.
constexpr int kBriefing = 5;

// Indexed by outcome kind, so the order must stay from decisive loss (0) to decisive victory (4).
const char* const kOutcomeFallbacks[5] = {"scenarios/scendd.txt", "scenarios/scenmd.txt",
                                          "scenarios/scendrw.txt", "scenarios/scenmv.txt",
                                          "scenarios/scendv.txt"};

// A size below 1 counts as no text, so an empty file is passed over too.
bool HasText(const std::string& path) {
    return GetDataFileSize(path.c_str()) >= 1;
}

// The fixed words take 23 of the 95 usable characters; a path longer than 72 characters loses its
// end and the closing words.
void ShowFileError(const std::string& path) {
    char text[96];
    std::snprintf(text, sizeof text, "Error loading %s [enter]!", path.c_str());
    ShowCampaignError(text);
}

// The node's battle values from the record.
void TakeNodeBattle(int16_t n) {
    ScenarioRecord& s = gScenario;
    // During a user campaign the location is the node number.
    s.location = uint16_t(n);
    s.nation[1] = uint8_t(UcGet(kUcEnemyNation, n));
    s.month = uint8_t(UcGet(kUcMonth, n));
    s.year = uint8_t(UcGet(kUcYear, n));
    s.mission[0] = uint8_t(UcGet(kUcMission, n, 0));
    s.mission[1] = uint8_t(UcGet(kUcMission, n, 1));
    s.visibility = uint8_t(UcGet(kUcVisibility, n));
    // These are the limits the editor stored when it linked the scenario to the node.
    for (int16_t side = 0; side < 2; ++side)
        SetDeploymentLimitColumn(side, uint16_t(UcGet(kUcDeployLine, n, side)));
    gWideRiver = uint8_t(UcGet(kUcWideRiver, n));
    gBeach = uint8_t(UcGet(kUcBeach, n));
}

// BuildBattle is skipped when a game resumes beyond phase 0, so deployment and each pass of
// TurnLoop take both flags from the node again.
void TakeNodeMapFlags(int16_t n) {
    gWideRiver = uint8_t(UcGet(kUcWideRiver, n));
    gBeach = uint8_t(UcGet(kUcBeach, n));
}

// Builds node n's battle; false when the campaign goes back to the opening menu.
bool BuildBattle(int16_t slot, int16_t n, bool& fixedCoreStart) {
    ScenarioRecord& s = gScenario;
    TakeNodeBattle(n);
    s.userCampaign = uint16_t(slot);
    s.turn = 0;
    SetPointer(0, kPointerHourglass);
    ClearMinesBought();
    const std::string battleFile = CampaignBattlePath(slot, n);
    // The map is read ahead of the briefing and the refit, so a battle file that cannot be read
    // ends the campaign before the core force is touched.
    if (!ReadSaveFile(kSaveCampaignMap, slot, n, gCampaignMapBlockIds)) {
        SetPointer(0, kPointerArrow);
        ShowFileError(battleFile);
        return false;
    }
    // Node 0 needs neither step at the start of a campaign: RunUserCampaign has shown its briefing
    // before the core force was bought.
    if (n != 0) {
        if (!ShowNodeText(slot, n, kBriefing, "Start", true)) return false;
        ResupplyCoreForce();
        RestoreCrewsAfterBattle();
        ResetCoreForce();
        RebuildScreen(0);
    }
    // A merge that failed has changed nothing: the player is told and the campaign can be resumed.
    if (!LoadCampaignBattle(slot, n, fixedCoreStart)) {
        ShowFileError(battleFile);
        return false;
    }
    // Set again after each load, so that the steps that follow run in user campaign mode whatever
    // the load left here.
    gCampNum = kModeUserCampaign;
    // This clears the caller's variable: the fixed core is taken at the first load of the
    // campaign, not at the nodes after it.
    fixedCoreStart = false;

    // A negative count asks for a roll; otherwise the player gets exactly that number and the
    // enemy none. A node value of 12 gives gAirControl {12, 0}, and 0 gives no flights to either
    // side.
    const int32_t flights = UcGet(kUcFlights, n);
    if (flights < 0) {
        RollAirSorties();
    } else {
        gAirControl[1] = 0;
        gAirControl[0] = uint8_t(flights);
    }

    PlaceAuxiliaryUnits(true);
    if (!CampaignBattlePurchase(true)) return false;
    PlaceAuxiliaryUnits(false);

    // The support purchase took the enemy away; the second load brings it back on a fresh map and
    // keeps every side-0 unit now in the table.
    gAuxLoadPass = 1;
    const bool loaded = LoadCampaignBattle(slot, n, false);
    // Lowered before the result is looked at, so that a failed load does not leave the flag raised
    // for a later one.
    gAuxLoadPass = 0;
    gCampNum = kModeUserCampaign;
    if (!loaded) {
        ShowFileError(battleFile);
        return false;
    }
    // A battle file without an enemy would be a battle against nobody: it is not fought.
    if (!SideHasForces(1, false)) return false;
    PlaceSideUnitsAtStartEdge(0);
    SidelineLostUnits(0);

    // Date and length are written after the second load, so the node's values stand over whatever
    // the purchase and the loads left in the record.
    s.year = uint8_t(UcGet(kUcYear, n));
    s.month = uint8_t(UcGet(kUcMonth, n));
    s.setupDone = 1;
    gCamp = kStageCore;
    s.length = uint8_t(UcGet(kUcLength, n));
    gCampNum = kModeUserCampaign;
    SetPointer(0, kPointerArrow);
    // The caller tests for phase 1 right after this returns, so deployment follows in the same
    // pass of its loop.
    s.phase = 1;
    WithdrawReinforcements();
    return true;
}

// The battle's turns from the phase in hand. A length of 0 is an open battle that only the
// end-of-battle check ends.
void TurnLoop(int16_t n) {
    ScenarioRecord& s = gScenario;
    // The last turn is included: with a length of 12, turn 12 is fought, the counter goes to 13
    // and the loop ends.
    auto withinLength = [&] { return s.length == 0 || s.turn <= s.length; };
    bool goesOn = true;
    do {
        TakeNodeMapFlags(n);
        // The loop body runs at least once, even for a game saved after its battle. Resumed at
        // turn 13 of 12, it only moves the counter to 14 and no side acts.
        if (!withinLength()) {
            s.turn = uint8_t(s.turn + 1);
        } else {
            bool exited = false;
            if (s.phase == 3) {
                // Turn 0 is the opening bombardment of both sides, fought once; the orders of turn
                // 1 follow in the same pass.
                if (s.turn == 0) {
                    ResetSightingAndAirUnits();
                    // A node's battle is a new battle to the computer: no plans of the last one.
                    ResetComputerPlayerForBattle();
                    PlanComputerBombardment(0);
                    PlanComputerBombardment(1);
                    RefreshScreen();
                    EndSideTurn(0);
                    EndSideTurn(1);
                    s.turn = 1;
                }
                gOrdersPhaseMenuCall(0);
                // The menu tells of leaving through the turn counter, not through its return
                // value. The enemy's half and the turn count are then skipped, and RunUserCampaign
                // returns on the same counter.
                if (s.turn >= 99) {
                    exited = true;
                } else {
                    gComputerTurnCall(0);
                    EndSideTurn(0);
                    s.phase = 4;
                }
            }
            if (!exited) {
                if (s.phase == 4) {
                    // A request made before the enemy's half must outlast it: the old value is put
                    // back if it was set, while one raised during that half is left as it is.
                    const uint8_t breakRequested = gTakeOverRequested;
                    gComputerTurnCall(1);
                    EndSideTurn(1);
                    if (breakRequested) gTakeOverRequested = 1;
                    s.phase = 3;
                }
                // A turn counts once both halves are over, so a game resumed in phase 4 finishes
                // the enemy's half before the counter moves.
                s.turn = uint8_t(s.turn + 1);
            }
        }
        goesOn = BattleContinues() != 0;
    } while (goesOn && withinLength());
}

} // namespace

bool ShowNodeText(int16_t slot, int16_t node, int16_t kind, const char* buttonLabel, bool withExit) {
    StopPaletteCycle();
    MenuClose(&gScreenMenu);
    // What Escape returns: false where Exit is offered, true where it is not, so an outcome text
    // cannot be refused.
    bool result = !withExit;
    if (kind < 0) kind = 0;
    if (kind > kBriefing) kind = kBriefing;
    std::string file = CampaignNodeTextPath(slot, node, kind);
    if (!HasText(file)) {
        // A node without a briefing starts at once. An outcome falls back to the shared text, and
        // is passed over if that has none either.
        if (kind == kBriefing) return true;
        file = kOutcomeFallbacks[kind];
        if (!HasText(file)) return true;
    }

    SetPointer(0, kPointerArrow);
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    // Offsets of the pages read so far; a text may have any number of pages.
    std::vector<int32_t> starts{0};
    size_t page = 0;
    int32_t next = 0;
    bool redraw = true;
    int32_t ox = 0, oy = 0;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            redraw = false;
            CentreLayoutPanes(ox, oy);
            MenuSetActive(&gScreenMenu);
            LoadShapeFile("trvopen.shp");
            gCurrentPane = 5;
            DrawGraphicsFile("biglcd.shp");
            UseFontIfLoaded(gKfFont4);
            SetTextInk(13);
            next = ShowTextFilePage(file.c_str(), int16_t(ox + 40), int16_t(oy + 40), int16_t(ox + 580),
                                    int16_t(oy + 400), false, starts[page]);
            gCurrentPane = 5;
            SetTextInk(10);
            MenuOpen(&gScreenMenu, 0, 0, -1, "");
            // The drawn page returns the offset of the following one. A negative value hides both
            // paging buttons, and kTextFileEnd or above hides the forward one.
            if (next >= 0) {
                if (page > 0)
                    MenuAddButton(&gScreenMenu, kBackButton, 540, 415, gScreenShapes, kBackFrame, "%s", "");
                if (next < kTextFileEnd)
                    MenuAddButton(&gScreenMenu, kForwardButton, 540, 435, gScreenShapes, kForwardFrame, "%s",
                                  "");
            }
            MenuAddButton(&gScreenMenu, kMainButton, 294, 422, gScreenShapes, kMainFrame, "%s", buttonLabel);
            if (withExit)
                MenuAddButton(&gScreenMenu, kEscapeId, 294, 436, gScreenShapes, kMainFrame, "%s", "Exit");
            RefreshScreenForPane(5);
        }
        const int id = MenuPoll(true);
        // The tests that decided which buttons to draw are repeated here; page is unsigned and
        // would wrap if it went back from 0.
        if (id == kBackButton && page > 0) {
            --page;
            redraw = true;
        } else if (id == kForwardButton && next >= 0 && next < kTextFileEnd) {
            ++page;
            // Pages are reached one at a time, so one new entry is enough. If page 0 ends at
            // offset 900, starts becomes {0, 900} and going back redraws from 0.
            if (starts.size() <= page) starts.push_back(next);
            starts[page] = next;
            redraw = true;
        } else if (id == kMainButton) {
            result = true;
            break;
        } else if (id == kEscapeId) {
            break;
        }
        PresentFrame();
    }
    RefreshScreen();
    MenuClose(&gScreenMenu);
    gTextBackground = savedBackground;
    // Drops the click that closed the text, so that the next screen does not take it as its own.
    ClearMouseButtons();
    return result;
}

void RunUserCampaign(int16_t slot) {
    if (slot < 0) slot = 0;
    if (slot > kHighestCampaignSlot) slot = kHighestCampaignSlot;
    const UserCampaignRead read = ReadUserCampaignFile(slot);
    if (!read.present) {
        ShowFileError(read.path);
        return;
    }
    // A remark on the file's size is shown but does not stop play; a problem found by the
    // preparation does.
    const std::string note = UserCampaignSizeNote(read);
    if (!note.empty()) ShowCampaignError(note.c_str());
    std::string problem;
    if (!PrepareUserCampaignForPlay(read, problem)) {
        ShowCampaignError(problem.c_str());
        return;
    }
    gCampNum = kModeUserCampaign;
    gUserCampaignFixedCore = UcGet(kUcCoreType) == 1 ? 1 : 0;
    ScenarioRecord& s = gScenario;
    bool fixedCoreStart = false;

    // A game that is already set up skips this whole block and resumes in the loop below.
    if (s.setupDone == 0) {
        if (!ShowNodeText(slot, 0, kBriefing, "Start", true)) return;
        for (int16_t side = 0; side < 2; ++side)
            RemoveAllFormationsOfSide(side);
        for (int16_t side = 0; side < 2; ++side)
            RemoveAllUnitsOfSide(side);
        gCompSide = 1;
        gCamp = kStageCore;
        gSpent = 0;
        ClearMinesBought();
        gUsrCampNum = slot;
        s.userCampaign = uint16_t(slot);
        gMoney = 0;
        s.battlesFought = 0;
        s.campaignBattle = 0;
        // The player's preference stands in when the campaign gives no points. It must be read
        // here, because the loop below sets both point preferences to 0.
        gAllowed = uint16_t(OpeningCorePoints());
        if (gAllowed == 0 && gPref.PREF_POINT0 > 0) gAllowed = gPref.PREF_POINT0;
        s.nation[0] = uint8_t(UcGet(kUcNation));
        s.year = uint8_t(UcGet(kUcYear, 0));
        s.month = uint8_t(UcGet(kUcMonth, 0));
        s.nation[1] = uint8_t(UcGet(kUcEnemyNation, 0));
        s.mission[0] = uint8_t(UcGet(kUcMission, 0, 0));
        s.mission[1] = uint8_t(UcGet(kUcMission, 0, 1));
        s.location = uint16_t(UcGet(kUcLocation, 0));
        std::memset(s.decisiveDefeats, 0, sizeof s.decisiveDefeats);
        std::memset(s.marginalDefeats, 0, sizeof s.marginalDefeats);
        std::memset(s.draws, 0, sizeof s.draws);
        std::memset(s.marginalVictories, 0, sizeof s.marginalVictories);
        std::memset(s.decisiveVictories, 0, sizeof s.decisiveVictories);
        std::memset(s.totalMenLost, 0, sizeof s.totalMenLost);
        std::memset(s.totalLosses, 0, sizeof s.totalLosses);
        gCorePurchase = 0;
        gHomeNation[0] = s.nation[0];
        gHomeNation[1] = s.nation[1];
        // An open core is bought now; a fixed one comes with the first battle file through
        // fixedCoreStart.
        if (UcGet(kUcCoreType) != 1) {
            BuyForceHeadquarters(0);
            // The purchase screen runs with the sorties cleared. They are put back before its
            // answer is tested, so backing out keeps them too.
            const uint8_t air[2] = {gAirControl[0], gAirControl[1]};
            ClearAirSorties();
            const bool bought = gPurchaseScreenCall(0);
            gAirControl[0] = air[0];
            gAirControl[1] = air[1];
            if (!bought) return;
        }
        s.lastResult[0] = 0;
        // Set after the purchase, so a player who backs out of it starts again from the briefing.
        s.setupDone = 1;
        s.location = 0;
        s.keepCore = 1;
        fixedCoreStart = UcGet(kUcCoreType) == 1;
    }

    for (;;) {
        gPref.PREF_POINT0 = 0;
        gPref.PREF_POINT1 = 0;
        const int16_t n = int16_t(s.campaignBattle);
        if (s.phase == 0 && !BuildBattle(slot, n, fixedCoreStart)) return;
        if (s.phase == 1) {
            TakeNodeMapFlags(n);
            // Cleared first, so that a counter above 98 after the menu can only mean that the
            // player left there.
            s.turn = 0;
            gPlaceAllUnitsAtStartEdgesCall(-1);
            WithdrawReinforcements();
            gDeployPhaseMenuCall(0);
            if (s.turn > 98) return;
            s.phase = 2;
        }
        if (s.phase == 2) {
            // The enemy's deployment is the one its battle file holds.
            s.turn = 0;
            s.phase = 3;
        }
        for (int16_t side = 0; side < 2; ++side)
            if (!ComputerPlays(side)) gEntrenchSideCall(side);
        PlaceUnitIdTags();
        for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
            if (gUnit[u].inUse != 1) continue;
            SetUnitIconShapes(gUnit[u].side, u);
            UpdateUnitIcon(u);
        }
        TurnLoop(n);
        if (s.turn > 98) return;

        // A battle is scored once: a game saved at the prompt below resumes in phase 5 and goes
        // straight on to the next node.
        if (s.phase != 5) {
            ScoreBattle();
            if (IsForceCommanderLost(0)) {
                SpecialBattleScreen(kCommanderLostText);
                CampaignSummaryScreen(true);
                return;
            }
            s.phase = 5;
            // Results run from -2 to 2 and kinds from 0 to 4: a draw, 0, gives 2 and a marginal
            // victory, 1, gives 3. A result outside that range leaves campaignBattle unchanged.
            const int k = s.lastResult[0] + 2;
            if (k >= 0 && k <= 4) {
                ShowNodeText(slot, n, int16_t(k), "Go On", false);
                s.campaignBattle = uint16_t(UcGet(kUcNext, n, k));
            }
            // Offered after the link is followed, so the saved game already names the next node.
            SaveGameListScreen(false);
        }

        const int32_t m = s.campaignBattle;
        if (EndsCampaign(m)) {
            UpdateCoreAfterBattle();
            s.battlesFought = uint16_t(s.battlesFought + 1);
            CampaignSummaryScreen(true);
            return;
        }
        // Back to phase 0, so that the next pass builds the battle of the node just chosen.
        s.phase = 0;
        s.year = uint8_t(UcGet(kUcYear, m));
        s.month = uint8_t(UcGet(kUcMonth, m));
        RefreshScreen();
        RestoreCrewsAfterBattle();
        ResetCoreForce();
        UpdateCoreAfterBattle();
        ResupplyCoreForce();
        s.battlesFought = uint16_t(s.battlesFought + 1);
        CampaignSummaryScreen(false);
    }
}
