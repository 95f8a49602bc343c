#include "game/campaign/gendriver.h"

#include <algorithm>
#include <cstring>

#include "game/ai/computerturn.h"
#include "game/ai/fireplan.h"
#include "game/battleui/startedges.h"
#include "game/campaign/campaignsetup.h"
#include "game/campaign/coreupdate.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/rebuild.h"
#include "game/campaign/refit.h"
#include "game/campaign/specialbattle.h"
#include "game/campaign/summary.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/emptybattle.h"
#include "game/forces/transport.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/menus/savelists.h"
#include "game/setup/airsorties.h"
#include "game/setup/battleend.h"
#include "game/setup/battleloc.h"
#include "game/setup/locationpicker.h"
#include "game/setup/missions.h"
#include "game/setup/newbattle.h"
#include "game/setup/setupstate.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "platform/winsys/winsys.h"

bool (*gCampaignSetupCall)() = CampaignSetupScreen;
void (*gCampaignRebuildCall)(int16_t side) = RebuildScreen;
void (*gCampaignSummaryCall)(bool finished) = CampaignSummaryScreen;
void (*gCampaignSaveListCall)() = [] { SaveGameListScreen(false); };
void (*gCampaignScoreCall)() = ScoreBattle;
void (*gCampaignReportCall)() = BattleReportScreen;

namespace {

constexpr uint8_t kEnded = 98; // a turn counter above this: the battle was left

// The differences of the long campaign from the generated one.
struct DriverKind {
    bool longCampaign;
};

void ShowHourglass() {
    SetPointer(0, 2);
}
void ShowArrow() {
    SetPointer(0, 0);
}

// Left-over flags of an earlier battle must not suppress this battle's scoring or briefing.
void ClearBattleFlags() {
    gGameAbandoned = 0;
    gNoBattleReport = 0;
    gSpecialBattlePending = 0;
}

uint8_t CampaignNation(int entry) {
    return uint8_t(gScenario.campaignNations[entry] & 0xFF);
}

bool AmongOpponents(uint8_t nation) {
    for (int e = 1; e <= 3; ++e)
        if (CampaignNation(e) == nation) return true;
    return false;
}

void DrawOpponent(bool first, const DriverKind& k) {
    ScenarioRecord& s = gScenario;
    if (k.longCampaign) {
        s.nation[1] = CampaignNation(1);
        return;
    }
    s.nation[1] = CampaignNation(RandomOneTo(3));
    // The Korean war's first months were fought by the North, not by China.
    constexpr uint8_t kChina = 14, kNorthKorea = 19;
    if (first && s.year == 50 && s.month >= 6 && s.month <= 10 && s.nation[1] == kChina &&
        AmongOpponents(kNorthKorea))
        s.nation[1] = kNorthKorea;
}

// The best of three rolls; the first is the last battle's class when asked to keep it.
uint8_t VisibilityClass(bool keepLast) {
    int16_t v = keepLast ? int16_t(gLight) : RandomBelow(6);
    const int16_t second = RandomBelow(6);
    v = std::max(v, second);
    const int16_t third = RandomBelow(6);
    return uint8_t(std::max(v, third));
}

void DropSpecialBattle() {
    gSpecialBattle = 0;
    gSpecialBattlePending = 0;
}

// The opening of a new generated campaign; false when the player cancelled it.
bool StartGeneratedCampaign() {
    ScenarioRecord& s = gScenario;
    RemoveAllFormationsOfSide(0);
    RemoveAllFormationsOfSide(1);
    RemoveAllUnitsOfSide(0);
    RemoveAllUnitsOfSide(1);
    gCompSide = 1;
    gCampNum = kModeGeneratedCampaign;
    gNoBattleReport = 0;
    // No air strikes are bought with the core force.
    const uint8_t air0 = gAirControl[0], air1 = gAirControl[1];
    ClearAirSorties();
    gCamp = kStageCore;
    gSpent = 0;
    gMineBuy = 0;
    gMoney = 0;
    s.battlesFought = 0;

    if (!gCampaignSetupCall()) return false;

    s.nation[0] = CampaignNation(0);
    s.nation[1] = CampaignNation(1);
    for (int side = 0; side < 2; ++side) {
        s.totalMenLost[side] = 0;
        std::memset(s.totalLosses[side], 0, sizeof s.totalLosses[side]); // packed: no references
        s.decisiveDefeats[side] = s.marginalDefeats[side] = s.draws[side] = 0;
        s.marginalVictories[side] = s.decisiveVictories[side] = 0;
    }
    gSpecialBattle = 0;
    gTownDensity = 0;
    gWideRiver = 0;
    gBeach = 0;
    ClearPickedLocationName();

    DrawOpponent(true, DriverKind{false});
    ChooseGeneratedMissions();
    DropSpecialBattle(); // the first battle is never a special battle
    gLight = VisibilityClass(false);
    gSetUpBattleLocationCall();

    const int16_t roll = RandomBelow(250);
    gAllowed = uint16_t(roll + (s.startYear - 46) * 50 + 450);
    if (gPref.PREF_POINT0 > 0) gAllowed = gPref.PREF_POINT0;

    gCorePurchase = 1;
    BuyForceHeadquarters(0);
    const bool bought = gPurchaseScreenCall(0);
    gAirControl[0] = air0;
    gAirControl[1] = air1;
    gCorePurchase = 0;
    if (!bought) return false;
    s.setupDone = 1;
    s.phase = 0;
    return true;
}

// Before the location of a later battle: what the generated campaign does.
void PrepareGeneratedBattle(const DriverKind& k) {
    DrawOpponent(false, k);
    ChooseGeneratedMissions();
    gLight = VisibilityClass(false);
    gSetUpBattleLocationCall();
    ResupplyCoreForce();
    if (gSpecialBattle == 0) {
        gCampaignRebuildCall(0);
    } else if (gSpecialBattleScreenCall(int16_t(gSpecialBattle)) == 2) {
        DropSpecialBattle();
        gCampaignRebuildCall(0);
    }
}

// The same for a long campaign, which also drops special battles on water and the generator's
// presets, and sets up the location of every battle.
void PrepareLongBattle(const DriverKind& k) {
    const bool beachPreset = gLandingRequested == 1;
    const bool riverPreset = gRiverRequested == 1;
    if (gBeach == 1 || gWideRiver == 1 || beachPreset || riverPreset) DropSpecialBattle();
    const bool built = gSpecialBattle == 0 && gScenario.battlesFought > 0;
    if (built) {
        ResetBattleLocation();
        DrawOpponent(false, k);
        ChooseGeneratedMissions();
        ResupplyCoreForce();
        if (beachPreset) DropSpecialBattle();
        if (riverPreset) {
            DropSpecialBattle();
            gWideRiver = 1;
        }
    }
    if (built && gSpecialBattle == 0) {
        gCampaignRebuildCall(0);
    } else if (gSpecialBattle != 0 && gSpecialBattleScreenCall(int16_t(gSpecialBattle)) == 2) {
        DropSpecialBattle();
        gCampaignRebuildCall(0);
    }
    gLight = VisibilityClass(gSpecialBattlePending == 1);
    gSetUpBattleLocationCall();
}

// Phase 0: the next battle's location, map and purchases; false when the player cancelled.
bool BuildBattle(const DriverKind& k) {
    ScenarioRecord& s = gScenario;
    const int16_t extraA = RandomBelow(4);
    const int16_t extraB = RandomBelow(4);
    s.length = uint8_t(extraA + extraB + 15);
    if (!k.longCampaign) gTownDensity = 0;
    s.turn = 0;
    ClearPickedLocationName();

    if (k.longCampaign)
        PrepareLongBattle(k);
    else if (gSpecialBattle == 0 && s.battlesFought > 0)
        PrepareGeneratedBattle(k);
    // A special battle that follows the last one is fought at once, at the same place.

    RollAirSorties();
    ShowHourglass();
    s.length = uint8_t(s.length + gComputeExtraTurnsCall(int16_t(s.location)));
    s.windDirection = uint8_t(RandomBelow(6));
    ChooseStartingMapSides();
    GenerateMapForRegion(false);
    ShowArrow();

    gMineBuy = 0;
    if (!CampaignBattlePurchase(false)) return false;
    // An opponent that could buy nothing is not fought: the player is told, and the campaign goes
    // back to the opening menu as after a cancelled purchase.
    if (!SideHasForces(1, false)) return false;
    gMineBuy2[1] = gMineBuy;
    gPlaceAllUnitsAtStartEdgesCall(-1);
    s.phase = 1;
    return true;
}

void BeforeFirstTurn() {
    ResetSightingAndAirUnits();
    ResetComputerPlayerForBattle();
    PlanComputerBombardment(0);
    PlanComputerBombardment(1);
    RefreshScreen();
    EndSideTurn(0);
    EndSideTurn(1);
    gScenario.turn = 1;
}

bool SideZeroGetsOrders() {
    return !(gCompSide == 3 && gTakeOverRequested == 0);
}

// The turns from the phase in hand until the end-of-battle check ends the battle; the check runs
// once per full turn. A finished battle (phase 5) only counts the turn on.
void FightBattle() {
    ScenarioRecord& s = gScenario;
    for (;;) {
        if (s.phase == 3) {
            if (s.turn == 0) BeforeFirstTurn();
            if (SideZeroGetsOrders()) gOrdersPhaseMenuCall(0);
            if (s.turn >= 99) {
                gNoBattleReport = 1;
                return;
            }
            gComputerTurnCall(0);
            EndSideTurn(0);
            s.phase = 4;
        }
        if (s.phase == 4) {
            gComputerTurnCall(1);
            EndSideTurn(1);
            s.phase = 3;
        }
        if (s.turn < 99) s.turn = uint8_t(s.turn + 1);
        if (BattleContinues() == 0) return;
    }
}

void AfterBattle(const DriverKind& k) {
    ScenarioRecord& s = gScenario;
    if (k.longCampaign) ClearScreen(0);
    s.phase = 0;
    RestoreCrewsAfterBattle();
    ResetCoreForce();
    UpdateCoreAfterBattle();
    ResupplyCoreForce();
    s.battlesFought = uint16_t(s.battlesFought + 1);
    const uint8_t foughtMonth = s.month, foughtYear = s.year;
    if (!k.longCampaign && !RollSpecialBattle()) AdvanceCampaignCalendar();
    if (s.year < kCampaignEndYear) {
        gCampaignSummaryCall(false);
        return;
    }
    // The calendar's end marker is no date: after the last battle the summary shows the date that
    // battle was fought, and the marker is back for the end test.
    const uint8_t endMonth = s.month, endYear = s.year;
    s.month = foughtMonth;
    s.year = foughtYear;
    gCampaignSummaryCall(false);
    s.month = endMonth;
    s.year = endYear;
}

bool CampaignOver() {
    return gScenario.year >= kCampaignEndYear;
}

void RunCampaign(const DriverKind& k) {
    ScenarioRecord& s = gScenario;
    for (;;) {
        if (!k.longCampaign) {
            ServeMessageQueue();
            winsys::Sleep(5);
        }
        ClearBattleFlags();
        // A point override of the preferences is for the opening purchase only.
        gPref.PREF_POINT0 = 0;
        gPref.PREF_POINT1 = 0;

        if (s.phase == 0 && !BuildBattle(k)) return;
        const bool deploys = s.phase == 1 || s.phase == 2;
        if (s.phase == 1) {
            s.turn = 0;
            gDeployPhaseMenuCall(0);
            if (s.turn > kEnded) return;
            s.phase = 2;
        }
        if (s.phase == 2) {
            s.turn = 0;
            gComputerDeploySideCall(1);
            if (s.turn > kEnded) return;
            s.phase = 3;
        }
        if (deploys) {
            gEntrenchSideCall(0);
            gEntrenchSideCall(1);
            if (!k.longCampaign && gSpecialBattlePending == 1)
                gSpecialBattleScreenCall(int16_t(gSpecialBattle));
        }

        FightBattle();
        if (s.turn > kEnded && gNoBattleReport == 1) return;

        if (s.phase != 5) {
            gCampaignScoreCall();
            if (IsForceCommanderLost(0)) {
                gSpecialBattleScreenCall(kCommanderLostText);
                s.year = kCampaignEndYear;
            } else {
                MenuClose(&gScreenMenu);
                s.phase = 5;
                gCampaignSaveListCall();
                AfterBattle(k);
            }
        } else {
            AfterBattle(k);
        }

        if (CampaignOver()) {
            gCampaignSummaryCall(true);
            if (k.longCampaign) {
                gCampaignReportCall();
                gLandingRequested = 0;
            }
            return;
        }
    }
}

} // namespace

bool IsForceCommanderLost(int16_t side) {
    int16_t first = -1;
    for (int16_t u = 0; u < kUnitSlots && first < 0; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side) first = u;
    if (first < 0) return true;
    const UnitRecord& c = gUnit[first];
    if (c.status < kStatusAbandoned) return false;
    if (c.crewed == 0 || c.crewLink >= kUnitSlots) return true;
    return gUnit[c.crewLink].status >= kStatusAbandoned;
}

void AdvanceCampaignCalendar() {
    ScenarioRecord& s = gScenario;
    s.dateStepCarry = int16_t(s.dateStepCarry + s.dateStep);
    while (s.dateStepCarry >= 100) {
        s.dateStepCarry = int16_t(s.dateStepCarry - 100);
        int month = s.month + 1, year = s.year;
        if (month > 12) {
            month = 1;
            ++year;
        }
        if (year > s.endYear || year > 120 || (year == s.endYear && month > s.endMonth))
            year = kCampaignEndYear;
        s.month = uint8_t(month);
        s.year = uint8_t(std::min(year, 255));
    }
    if (int(s.battlesFought) >= s.battlesPlanned) s.year = kCampaignEndYear;
}

void RunGeneratedCampaign() {
    if (gScenario.setupDone == 0 && !StartGeneratedCampaign()) return;
    RunCampaign(DriverKind{false});
}

void RunLongCampaign() {
    // No menu starts a long campaign: only a saved one is resumed.
    if (gScenario.setupDone == 0) return;
    RunCampaign(DriverKind{true});
}
