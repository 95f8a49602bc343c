// Game-data initialisation: the start values of the game state, in the order the start-up needs.
#include "game/app/gamedata.h"

#include <cstdio>
#include <cstring>

#include "game/app/resources.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/prefs.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "platform/winsys/files.h"

namespace {

// Creates the file empty, or empties it; a failure is not reported.
void TruncateFile(const char* path, const char* mode) {
    // Opening in a "w" mode already cuts the file to length zero, so nothing is written. The null
    // check matters because fclose must not be given a null pointer.
    if (FILE* f = winsys::OpenFile(path, mode)) std::fclose(f);
}

// Plain assignments that need no loaded data: InitGameData runs this group and the second before
// LoadGameResources.
void FirstGroup() {
    gPBEMMode = 0;
    gBombardTarget[0] = gBombardTarget[1] = 65535;
    gAridTerrain = gSavannahTerrain = 0;
    // sizeof gives the whole table only while this is a true array; with a pointer it would clear
    // just the pointer's size.
    std::memset(gGeneratorSwitches, 0, sizeof gGeneratorSwitches);
    gGeneratorValues[0] = gGeneratorValues[1] = 0;
    gLocationPickerValues[0] = gLocationPickerValues[1] = 65535;
    gLocationPickerWork[0] = gLocationPickerWork[1] = 0;
    gOverviewBlocked = 0;
    gAirRunActive = 0;
    gTurnSwitches[0] = gTurnSwitches[1] = 0;
    gFireResolutionSwitch = 0;
}

void SecondGroup() {
    gSmoothMove = 1;
    gScenario.keepCore = 0;
    gScenario.startFlag = 0;
    gScenario.mapBattleNumber = 0;
    gOpeningMenuSwitch = 0;
    gUserCampaignSwitch = 0;
    gSupportPlannerEntry[0] = 1;
    gSupportPlannerEntry[1] = 0;
    std::memset(gCampaignSwitches, 0, sizeof gCampaignSwitches);
}

// InitGameData runs this after LoadOobFile and before ReadGameSettings, so the nations set here
// last only until the settings' nations are copied in.
void ThirdGroup() {
    gUnitCreationSwitch = 0;
    gWideRiver = 0;
    gBeach = 0;
    gGeneratorRegion[0] = gGeneratorRegion[1] = 0;
    gEditorMode = 0;
    std::memset(gDisplaySwitches, 0, sizeof gDisplaySwitches);
    std::memset(gFireAirSwitches, 0, sizeof gFireAirSwitches);
    gUnitPanelX = 210;
    gUnitPanelY = 120;
    gUnitPicturePos = {240, 40};
    // By reference, so that the array itself is written. 65535 is what -1 becomes in a uint16_t,
    // which a zeroing memset could not give.
    for (uint16_t& v : gComputerTurnValues)
        v = 65535;
    std::memset(gEncyclopaediaSwitches, 0, sizeof gEncyclopaediaSwitches);
    gScenario.nation[0] = kStartNation0;
    gScenario.nation[1] = kStartNation1;
    gBaseTerrainKind = 1;
    gScenario.season = kSeasonSummer;
    ClearPbemSecurityCounters();
    gPbemBlock.turnState = 0;
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    gLockedHouseTypes[0] = gLockedHouseTypes[1] = 65535;
    gRangeCode = 0;
    gShowIdNumbers = 0;
    gPickListPurchase = 0;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
}

void FourthGroup() {
    gBattleSetupSwitches[0] = gBattleSetupSwitches[1] = 0;
    gBattleSetupLevel = 5;
    gBattleSetupChoice = -1;
    // The third element; FirstGroup clears the first two.
    gLocationPickerWork[2] = 0;
    gMoveStepValue = 60;
}

} // namespace

int32_t PreferredMapWidth() {
    const int32_t w = gPref.PREF_MAP_WIDTH;
    // An outside value gives the full width, not the nearest bound: 10 and 161 both become 160,
    // while 20 and 160 stay.
    return w < 20 || w > 160 ? 160 : w;
}

int32_t PreferredMapHeight() {
    const int32_t h = gPref.PREF_MAP_HEIGHT;
    // The same rule with a limit of 200: 19 gives 200, not 20, and 250 gives 200 too.
    return h < 20 || h > 200 ? 200 : h;
}

// Runs the four groups in InitGameData's order but reads no settings, so kStartNation0 and
// kStartNation1 stay in force. The lines between the groups are repeated in InitGameData; a start
// value added there has to be added in both.
void SetBattleAndCampaignStartValues() {
    FirstGroup();
    SecondGroup();
    ThirdGroup();
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    gUserCampaignWord = 0;
    gUsrCampNum = 0;
    gOverviewOriginX = gOverviewOriginY = 0;
    FourthGroup();
}

void InitGameData() {
    // Outside a game folder nothing is created: the logs and the security store wait for one.
    CheckGameFolder();
    std::memset(gExtraBlock, 0, sizeof gExtraBlock);
    // Has to follow the memset, which would wipe it.
    gExtraBlock[0] = 1;
    FirstGroup();
    // Tested before ReadGameSettings below, so the flag must already hold its value from an
    // earlier reading of the settings.
    if (gDebugFileOn) TruncateFile("debug.txt", "wb");
    TruncateFile("PBEMPaths.txt", "w");
    SecondGroup();
    LoadGameResources();
    StartPaletteCycleTimer();
    StartSystemLayer();
    // gPref must be filled by now, as both sizes are taken from it.
    gMaxX = PreferredMapWidth();
    gMaxY = PreferredMapHeight();
    ResetMapViewState();
    LoadOobFile(12);
    ThirdGroup();
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    gUserCampaignWord = 0;
    gUsrCampNum = 0;
    gOverviewOriginX = gOverviewOriginY = 0;
    ClearMap();
    RemoveAllUnitsOfSide(0);
    RemoveAllUnitsOfSide(1);
    // Leaves kNoOverwatch as the filters' overwatch hex, so it has to come after any clearing of
    // the block that holds them.
    ClearAllOpFireFilters();
    FourthGroup();
    CreateSecurityStore(); // made when missing or broken, then stamped
    gMaxX = PreferredMapWidth();
    ReadGameSettings();
    // The settings' nations replace the start nations.
    gScenario.nation[0] = gSettingsPlayer0;
    // With KFVPlayer0=44 and KFVPlayer1=4 the nations end as 44 and 4; without a settings file
    // they are 7 and 11.
    gScenario.nation[1] = gSettingsPlayer1;
    gShowLabels = 1;
    LoadColourCycles();
}
