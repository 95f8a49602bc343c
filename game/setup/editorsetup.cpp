/*
 * Runs the scenario editor's set-up screen, where nations, date, missions, map, forces and
 * scenario files are chosen. Enter resets the battle state, and then the loop in
 * ScenarioEditorSetupScreen polls the menu, passes each item id to Act and rebuilds the whole
 * screen with Draw. The choices themselves live in gScenario and other globals, while EditorState
 * holds what the screen needs between passes. A change of nation or date only sets repick, and the
 * next redraw then picks a new location. Saving and leaving go through PrepareForSave, which
 * changes the live scenario before it is written.
 */
#include "game/setup/editorsetup.h"

#include <cstdio>
#include <cstring>

#include "game/battleui/deploymap.h"
#include "game/battleui/startedges.h"
#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/nations.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/forces/formations.h"
#include "game/forces/nationcodes.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/mapedit/mapedit.h"
#include "game/menus/prefscreen.h"
#include "game/menus/savelists.h"
#include "game/setup/battleloc.h"
#include "game/setup/mapsides.h"
#include "game/setup/nations.h"
#include "game/setup/rebuild.h"
#include "game/setup/setupstate.h"
#include "game/setup/newbattle.h"
#include "game/setup/purchase.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/ai/autodeploy.h"
#include "game/battleui/missionorders.h"

// Deploy opens the deployment map through this pointer without a null check, so it must hold a
// function whenever the screen runs.
void (*gEditorDeployCall)(int16_t side) = DeploymentMapScreen;

namespace {

// The ids for player 1 and player 2 are consecutive because Act subtracts the first to get the
// side: kBuy1 - kBuy0 = 1. The mission zones (170 to 174) and the date buttons (201, 202, 237 to
// 240) are used as plain numbers in Draw and Act.
enum : int16_t {
    kName = 199,
    kPreferences = 197,
    kMapSizePreferences = 209,
    kExit = 198,
    kPlayer1 = 1000,
    kPlayer2 = 1001,
    kBuy0 = 1200,
    kBuy1 = 1201,
    kAuto0 = 1300,
    kAuto1 = 1301,
    kDeploy0 = 1302,
    kDeploy1 = 1303,
    kRandom = 1400,
    kCustom = 1401,
    kEdit = 1402,
    kLoad = 1500,
    kSave = 1501,
    kDesert = 1600,
    kSummer = 1601,
    kWinter = 1602,
    kVisibilityUp = 1900,
    kVisibilityDown = 1901,
    kLockToggle = 1902,
    kSwap = 1903,
    kTourney = 1906,
};
constexpr int16_t kButtonFrame = 258;

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

// What the screen remembers between passes. redraw starts true so that the first pass of the loop
// draws the screen.
struct EditorState {
    int32_t ox = 0, oy = 0;
    int16_t player = 0;
    // Index 0 to 4 into the captions and mission pairs. 2 is the meeting engagement, which matches
    // the missions that Enter sets.
    int16_t choice = 2;
    // -1 means that no scenario is loaded, and Draw then prints no slot or comment.
    int16_t loadedSlot = -1;
    // Input buffer for the location name. It must be no shorter than gScenario.locationName, whose
    // size sets the length of the copy in Act.
    char name[30] = {};
    bool redraw = true;
    bool leave = false;
    // Set by Act after a change of nation or date, and cleared once the redraw has picked a new
    // location.
    bool repick = false;
};

// Covers both object ranges, the units and their entrenchments, so that the two are hidden and
// shown together.
void SetObjectsHidden(uint8_t hidden) {
    for (int i = 0; i < kObjUnitCount; ++i)
        gLoc[kObjUnitFirst + i].hidden = hidden;
    for (int i = 0; i < kObjUnitCount; ++i)
        gLoc[kObjEntrenchFirst + i].hidden = hidden;
}

} // namespace

// Puts the scenario into the state in which it is stored: objects hidden, turn 0 and set-up not
// done. It works on the live globals and not on a copy, so the tournament save shows the objects
// again afterwards, as does a load.
void PrepareForSave() {
    SetObjectsHidden(1);
    gScenario.turn = 0;
    gScenario.setupDone = 0;
    gScenario.phase = 3;
    gScenario.keepCore = 1;
}

namespace {

// The label and help go through "%s", so a percent sign in them is not read as a format. A null
// help leaves the item without a help text.
void Button(int16_t id, int16_t x, int16_t y, const char* label, const char* help) {
    MenuAddButton(&gScreenMenu, id, x, y, gScreenShapes, kButtonFrame, "%s", label);
    if (help) SetHelpText(id, "%s", help);
}

// Finds the slider position from the two missions, the reverse of kMissions in Act: missions 1 and
// 2 give choice 3, PLAYER 1 ADVANCES. It is needed because loading a scenario can change the
// missions without a click on the slider. A pair outside the five leaves the choice as it was.
void DeriveChoice(EditorState& s) {
    const uint8_t a = gScenario.mission[0], b = gScenario.mission[1];
    if (a == 3 && b == 0) s.choice = 0;
    else if (a == 2 && b == 1) s.choice = 1;
    else if (a == 1 && b == 1) s.choice = 2;
    else if (a == 1 && b == 2) s.choice = 3;
    else if (a == 0 && b == 3) s.choice = 4;
}

// Builds the menu, help texts and labels anew from the globals. Font and ink are set ahead of each
// group and hold for what follows, so moving a block changes its look and possibly that of the
// next one.
void Draw(EditorState& s) {
    CentreLayoutPanes(s.ox, s.oy);
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("battle.shp");
    gTextBackground = -1;
    // The help texts quote current values such as the visibility and the nation names, so all of
    // them are registered again on each draw.
    ClearHelpTexts();
    SetHelpLineArea(int(s.ox + 66), int(s.oy + 4), int(s.ox + 572), int(s.oy + 20));
    // PrintAt and PrintCentred take no pane and write to the current one, so it has to be 5 before
    // the first label.
    gCurrentPane = 5;
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    DrawShapeFrame(PaneByNumber(5), gScreenShapes, 0, 0, 0);
    UpdateHelpLine(0, false);
    const char* n1 = NationName(gScenario.nation[0]);
    const char* n2 = NationName(gScenario.nation[1]);

    AddNationFlagGrid(&gScreenMenu, gScreenShapes, true);
    MenuAddButton(&gScreenMenu, kPlayer1, 233, 310, gScreenShapes, int16_t(NationFlagFrame(gScenario.nation[0], 1)), "%s", "");
    MenuAddButton(&gScreenMenu, kPlayer2, 360, 310, gScreenShapes, int16_t(NationFlagFrame(gScenario.nation[1], 1)), "%s", "");
    SetHelpText(kPlayer1, "Set player 1 nationality (%s)", n1);
    SetHelpText(kPlayer2, "Set player 2 nationality (%s)", n2);
    // The pressed flag shows which player the next click in the flag grid will change.
    MenuSetItemState(&gScreenMenu, int16_t(kPlayer1 + s.player), kItemPressed);
    MenuSetItemSelected(&gScreenMenu, int16_t(kPlayer1 + s.player), 1);
    MenuRedrawItem(&gScreenMenu, int16_t(kPlayer1 + s.player), 0);

    UseFontIfLoaded(gFont1);
    SetTextInk(240);
    PrintAt(465, 288, "BATTLE DATE");
    PrintAt(152, 330, "MAP SIZE");
    UseSwappedTextColours();
    // Height comes first: a map 30 high and 40 wide reads 30x40.
    MenuAddButton(&gScreenMenu, kMapSizePreferences, 132, 340, gScreenShapes, kButtonFrame, "%dx%d", int(gMaxY), int(gMaxX));
    ResetTextColours();
    SetHelpText(kMapSizePreferences, "MAP SIZE = %d High by %d Wide.  Press to change these numbers in Preferences.",
                int(gMaxY), int(gMaxX));

    SetTextInk(11);
    PrintAt(292, 300, "VISIBILITY");
    DrawShapeFrame(PaneByNumber(5), gScreenShapes, 274, 293, 310);
    MenuAddButton(&gScreenMenu, kVisibilityUp, 324, 312, gScreenShapes, 275, "%s", "");
    MenuAddButton(&gScreenMenu, kVisibilityDown, 324, 324, gScreenShapes, 280, "%s", "");
    SetHelpText(kVisibilityUp, "visibility is %d, press to increase", int(gScenario.visibility));
    SetHelpText(kVisibilityDown, "visibility is %d, press to decrease", int(gScenario.visibility));
    UseFontIfLoaded(gKfFont4);
    SetTextInk(13);
    PrintCentred(292, 319, 322, 328, "%d", int(gScenario.visibility));

    DrawShapeFrame(PaneByNumber(5), gScreenShapes, 292, 443, 300);
    UseFontIfLoaded(gFont1);
    SetTextInk(13);
    // A month outside 1 to 12 is shown as January, which keeps the index within the table.
    const char* month = kMonths[(gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1) - 1];
    // Years count from 1900: 70 prints as 1970, and 105 prints as 2005, where %.2d supplies the
    // leading zero.
    if (gScenario.year < 100)
        PrintCentred(443, 305, 545, 323, "%s 19%d", month, int(gScenario.year));
    else
        PrintCentred(443, 305, 548, 323, "%s 20%.2d", month, int(gScenario.year) - 100);
    struct DateButton {
        int16_t id, x, y, frame;
        const char* help;
    };
    static const DateButton kDate[] = {{202, 432, 302, 275, "Next Month"},     {201, 432, 314, 280, "Previous Month"},
                                       {238, 551, 302, 275, "Next Decade"},    {237, 551, 314, 280, "Previous Decade"},
                                       {240, 563, 302, 275, "Next Year"},      {239, 563, 314, 280, "Previous Year"}};
    for (const DateButton& d : kDate) {
        MenuAddButton(&gScreenMenu, d.id, d.x, d.y, gScreenShapes, d.frame, "%s", "");
        SetHelpText(d.id, "%s", d.help);
    }

    // Indexed by s.choice, so the order must match DeriveChoice and kMissions in Act.
    static const char* const kCaptions[5] = {"PLAYER 2 ASSAULTS PLAYER 1", "PLAYER 2 ADVANCES", "MEETING ENGAGEMENT",
                                             "PLAYER 1 ADVANCES", "PLAYER 1 ASSAULTS PLAYER 2"};
    SetTextInk(11);
    PrintCentred(225, 251, 411, 261, "%s", kCaptions[s.choice]);
    DrawShapeFrame(PaneByNumber(5), gScreenShapes, s.choice + 1, 233, 268);
    // The editor's own zones, lower than the battle setup screen's and shifted left.
    static const int16_t kZones[5][2] = {{228, 262}, {263, 296}, {297, 330}, {331, 366}, {367, 398}};
    // Act subtracts 170 from the zone's id to get the choice, so the zones must run from left to
    // right in caption order.
    for (int k = 0; k < 5; ++k)
        MenuAddHotZone(&gScreenMenu, int16_t(170 + k), kZones[k][0], 280, kZones[k][1], 310);
    SetHelpText(170, "%s Assaults %s", n2, n1);
    SetHelpText(171, "%s Advances vs %s", n2, n1);
    SetHelpText(172, "Meeting Engagement between %s and %s", n1, n2);
    SetHelpText(173, "%s Advances vs %s", n1, n2);
    SetHelpText(174, "%s Assaults %s", n1, n2);

    // The editor's own controls.
    UseFontIfLoaded(gFont1);
    SetTextInk(240);
    // mapSide[0] of 0 puts player 1 on the left, and player 2 is labelled with the opposite side.
    const bool leftFirst = gScenario.mapSide[0] == 0;
    PrintAt(230, 340, leftFirst ? "PLAYER 1 (LEFT)" : "PLAYER 1 (RIGHT)");
    PrintAt(326, 340, leftFirst ? "PLAYER 2 (RIGHT)" : "PLAYER 2 (LEFT)");
    PrintAt(55, 330, "TERRAIN TYPE");
    PrintAt(119, 270, "MAP");
    PrintAt(145, 375, "SCENARIO");
    PrintAt(64, 375, "MAP SIDES");
    if (s.loadedSlot >= 0) {
        PrintAt(440, 330, "Scenario Loaded: %3.3d", int(s.loadedSlot));
        // Read again on each draw, since gScenarioComment is a shared buffer that other code here,
        // such as AutoSave, overwrites.
        ReadScenarioComment(s.loadedSlot);
        PrintAt(440, 340, "%.30s", gScenarioComment);
    }
    UseSwappedTextColours();
    Button(kBuy0, 233, 350, "BUY", "Buy Units for Player 1");
    Button(kBuy1, 332, 350, "BUY", "Buy Units for Player 2");
    Button(kDeploy0, 233, 385, "DEPLOY", "Deploy Units for Player 1");
    Button(kDeploy1, 332, 385, "DEPLOY", "Deploy Units for Player 2");
    Button(kAuto0, 233, 420, "AUTO", "Auto-Deploy Units for Player 1");
    Button(kAuto1, 332, 420, "AUTO", "Auto-Deploy Units for Player 2");
    // The button shows the present season and carries its id. Pressing it moves one step on in
    // Act, from summer to desert, winter and back to summer. A value that is neither desert nor
    // winter is shown as Summer.
    switch (gScenario.season) {
    case kSeasonDesert:
        Button(kDesert, 52, 340, "Desert",
               "Use Desert Terrain for map Builds-- Press once for Winter, Press twice for Summert");
        break;
    case kSeasonWinter:
        Button(kWinter, 52, 340, "Winter",
               "Use Winter Terrain for map Builds- Press once for Summer, Press twice for Desert");
        break;
    default:
        Button(kSummer, 52, 340, "Summer",
               "Use Summer Terrain for map Builds-- Press once for Desert, Press twice for Winter");
        break;
    }
    Button(kLoad, 132, 385, "Load", "Load a Scenario File");
    Button(kSave, 132, 420, "Save", "Save a Scenario File");
    // Tourney and Swap share one place: a locked scenario can be saved for a tournament, a free
    // one can exchange its sides.
    if (gMapSidesLocked) {
        Button(kLockToggle, 52, 385, "Locked", "Scenario Map Sides are LOCKED - press to allow exchange");
        Button(kTourney, 52, 420, "Tourney", "Save this scenario as a Tournament Game Scenario");
    } else {
        Button(kLockToggle, 52, 385, "Free", "Scenario Map Sides are UNLOCKED - press to LOCK map sides");
        Button(kSwap, 52, 420, "Swap", "Exchange player map sides for the scenario");
    }
    ResetTextColours();
    // The map buttons come from the menu button set.
    UseFontIfLoaded(gKfFont4);
    MenuAddButton(&gScreenMenu, kCustom, 50, 280, gMenuBut1Shapes, 40, "%s", "CUSTOM");
    MenuAddButton(&gScreenMenu, kRandom, 50, 295, gMenuBut1Shapes, 40, "%s", "RANDOM");
    MenuAddButton(&gScreenMenu, kEdit, 50, 310, gMenuBut1Shapes, 40, "%s", "EDIT");
    SetHelpText(kCustom, "Load a saved Map");
    SetHelpText(kRandom, "Let the Computer Generate a Random Map");
    SetHelpText(kEdit, "Go to the Map Editor and Build a Map");
    UseFontIfLoaded(gKfFont1);
    UseSharedInkTextColours();
    MenuAddButton(&gScreenMenu, kName, 440, 350, gScreenShapes, 8, "%s", "NAME");
    ResetTextColours();
    SetHelpText(kName, "Name battle location (= %.30s)\n", gScenario.locationName);
    MenuAddButton(&gScreenMenu, kPreferences, 440, 385, gScreenShapes, 8, "%s", "PREFERENCES");
    SetHelpText(kPreferences, "Go to the Preference Menu");
    MenuAddButton(&gScreenMenu, kExit, 440, 420, gScreenShapes, 8, "%s", "EXIT");
    SetHelpText(kExit, "Cancel this battle");
    RefreshScreenForPane(5);
}

// Shows the refusal in pane 4 and then makes the former pane current again, so that later text
// does not land in the message strip. Without pane 4 it returns silently.
void RefuseDeploy() {
    if (!gPanes[4]) return;
    gfx::FillPane(gPanes[4], 15);
    const int16_t saved = gCurrentPane;
    gCurrentPane = 4;
    PrintAt(8, 4, "You cannot deploy this player until you buy him some troops!");
    gCurrentPane = saved;
    RefreshScreen();
    Delay(1000);
}

// Opens the deployment map for a side that has at least one unit. With automatic set, the computer
// places the side first, and the map opens afterwards all the same, so its result can be seen
// there.
void Deploy(int16_t side, bool automatic) {
    if (CountUnits(side) < 1) {
        RefuseDeploy();
        return;
    }
    SetSideColours();
    // The icons of both sides are renewed, not just those of the side being deployed, after the
    // side colours have been set.
    for (int16_t u = 0; u < gUnitCount; ++u) {
        SetUnitIconShapes(gUnit[u].side, u);
        UpdateUnitIcon(u);
    }
    if (automatic) gComputerDeploySideCall(side);
    gEditorDeployCall(side);
    DrawTiledBackground(0);
}

// Runs the purchase screen with the editor's own fixed allowance. Spending starts at 0 on each
// visit, so earlier purchases do not reduce what can be bought now.
void Buy(int16_t side) {
    gSpent = 0;
    gMineBuy = 0;
    gAllowed = 65000;
    // Only a side without units gets a headquarters, so coming back to buy more does not add a
    // second one.
    if (CountUnits(side) == 0) BuyForceHeadquarters(side);
    gHomeNation[side] = gScenario.nation[side];
    gCapturedMode = 0;
    // Set only while the purchase screen runs and cleared again at the end of this function.
    gPurchaseNoExit = 1;
    // Units are placed at the start edges and shown only when the purchase screen returns true.
    if (PurchaseScreen(side)) {
        gPlaceAllUnitsAtStartEdgesCall(side);
        SetObjectsHidden(0);
        gMoney = 100;
    }
    // gMineBuy holds this visit's count, zeroed above, and is added to the side's running total,
    // which Enter resets.
    gMineBuy2[side] = int16_t(gMineBuy2[side] + gMineBuy);
    DrawTiledBackground(0);
    gPurchaseNoExit = 0;
}

// The location set-up can set the terrain flags, so callers clear them first and RandomMap reads
// them afterwards.
void PickLocation() {
    SetUpBattleLocation();
    ChooseStartingMapSides();
}

void RandomMap() {
    gTownDensity = 0;
    gAridTerrain = gSavannahTerrain = gLastGenSavannah = 0;
    PickLocation();
    gWideRiver = 0;
    gBeach = 0;
    // Winter overrides arid or savannah terrain chosen with the location. This has to come before
    // the flags are remembered below and the map is generated.
    if (gScenario.season == kSeasonWinter) gAridTerrain = gSavannahTerrain = gLastGenSavannah = 0;
    gLastGenArid = gAridTerrain;
    gLastGenSavannah = gSavannahTerrain;
    GenerateMapForRegion(false);
    // The victory hexes belonged to the old map, so they lose their value and get owner 2, which
    // is neither player 0 nor player 1.
    for (int v = 0; v < kVictoryHexes; ++v) {
        gScenario.vhX[v] = gScenario.vhY[v] = 222;
        gScenario.vhValue[v] = 0;
        gScenario.vhOwner[v] = 2;
        gLoc[kObjFlagFirst + v].x = 0;
        gLoc[kObjFlagFirst + v].y = 0;
    }
}

// The auto-save of EXIT; false when the file could not be written.
bool AutoSave(const EditorState& s) {
    const int pane = OpenTempPane(int(s.ox + 170), int(s.oy + 5), int(s.ox + 470), int(s.oy + 19));
    // The box only reports the result. If no pane can be opened, the save still takes place and
    // its result is still returned.
    bool box = pane >= 0;
    if (box) {
        gfx::Pane* p = gPanes[pane];
        gfx::FillPane(p, 12);
        gfx::DrawLine(p, 0, 0, 0, 13, 0, 14);
        gfx::DrawLine(p, 0, 0, 299, 0, 0, 14);
        gfx::DrawLine(p, 299, 0, 299, 13, 0, 14);
        gfx::DrawLine(p, 0, 13, 299, 13, 0, 14);
    }
    PrepareForSave();
    // WriteScenarioComment is given only the slot, so the text has to be in gScenarioComment
    // before the call.
    std::snprintf(gScenarioComment, sizeof gScenarioComment, "%s", kAutoSaveComment);
    // The comment is written only after the save file has succeeded, and a failure of either
    // counts as a failed auto-save.
    const bool ok = WriteSaveFile(2, kAutoSaveSlot, 0, nullptr) && WriteScenarioComment(kAutoSaveSlot);
    if (box) {
        // The box tells what happened: only a save that was written is "backed up".
        const int16_t saved = gCurrentPane;
        gCurrentPane = int16_t(pane);
        // The small default font: the message fits the box's 260-pixel strip, one line high.
        UseFontIfLoaded(gKfFont4);
        SetTextInk(11);
        if (ok)
            PrintCentred(1, 1, 260, 12, "Backing up Scenario to Auto-Save Slot no. 999");
        else
            PrintCentred(1, 1, 260, 12, "Auto-Save to slot 999 FAILED!");
        gCurrentPane = saved;
        RefreshScreen();
        MessagePause();
        // Drops the key that ended the pause, so that it is not left over as an answer to the
        // question that follows a failed save.
        gKeyCode = 0;
        CloseTempPane(pane);
    }
    return ok;
}

// After a failed auto-save the player may stay: any key but Y or y leaves.
bool StayAfterFailedSave() {
    // Without pane 4 the question is not drawn, but an answer is still awaited below.
    if (gPanes[4]) {
        gfx::FillPane(gPanes[4], 12);
        const int16_t saved = gCurrentPane;
        gCurrentPane = 4;
        SetTextInk(11);
        PrintAt(8, 4, "Auto-save failed! Stay in the editor? Y/N");
        gCurrentPane = saved;
        RefreshScreen();
    }
    WaitForKeyOrClick();
    return gKeyCode == 'y' || gKeyCode == 'Y';
}

// A scenario with a side that holds nobody cannot be played: the player is told at Save and keeps
// it only when he answers Y or y.
bool SaveEvenWithoutUnits() {
    // Both counts are kept because the message names the side that is empty. With units on both
    // sides no question is asked.
    const bool has0 = CountUnits(0) > 0, has1 = CountUnits(1) > 0;
    if (has0 && has1) return true;
    if (gPanes[4]) {
        gfx::FillPane(gPanes[4], 12);
        const int16_t saved = gCurrentPane;
        gCurrentPane = 4;
        SetTextInk(11);
        const char* who = !has0 && !has1 ? "Neither player has units"
                          : !has0        ? "Player 1 has no units"
                                         : "Player 2 has no units";
        PrintAt(8, 4, "%s: START cannot play this scenario. Save it anyway? Y/N", who);
        gCurrentPane = saved;
        RefreshScreen();
    }
    WaitForKeyOrClick();
    const bool yes = gKeyCode == 'y' || gKeyCode == 'Y';
    // The answer is used up here, so it does not stay behind as a key press for the menu.
    gKeyCode = 0;
    return yes;
}

// Starts a new scenario: map size from the preferences, default missions, no forces and an empty
// map. What is set after ReadGameSettings takes precedence over the settings read there. Season
// and terrain flags are set before PickLocation, and the date is fitted once the nations are
// known.
void Enter(EditorState& s) {
    CentreLayoutPanes(s.ox, s.oy);
    gMaxX = gPref.PREF_MAP_WIDTH;
    gMaxY = gPref.PREF_MAP_HEIGHT;
    MenuClearActive();
    gMapSidesLocked = 0;
    gAirArrivalTurn = 1;
    gBombardmentTurn = 0;
    gShowLabels = 1;
    ReadGameSettings();
    gScenario.windDirection = uint8_t(RandomBelow(6));
    // Missions 1 and 1 are the meeting engagement, choice 2 of the slider.
    gScenario.mission[0] = gScenario.mission[1] = 1;
    gScenario.visibility = 50;
    gFireRevealOff = 0;
    gCustomMap = 0;
    // Side 1 is the computer's, and the flags for playing, buying and deploying below all agree
    // with this.
    gCompSide = 1;
    gComputerPlayer[0] = 0;
    gComputerPlayer[1] = 1;
    gCompBuy[0] = 0;
    gCompBuy[1] = 1;
    gCompDeploy[0] = 0;
    gCompDeploy[1] = 1;
    gCorePurchase = 0;
    gPurchaseMode = 1;
    gRiverRandom = 0;
    gWaterChoice = 0;
    gLight = 5;
    gTownDensity = 0;
    for (int16_t side = 0; side < 2; ++side) {
        RemoveAllFormationsOfSide(side);
        RemoveAllUnitsOfSide(side);
    }
    gMineBuy2[0] = gMineBuy2[1] = 0;
    gScenario.keepCore = 1;
    for (int v = 0; v < kVictoryHexes; ++v)
        gScenario.vhX[v] = gScenario.vhY[v] = 0;
    ClearMouseButtons();
    gBaseTerrainKind = 1;
    gScenario.season = kSeasonSummer;
    gScenario.length = 27;
    gTownDensity = 0;
    gAridTerrain = gSavannahTerrain = gLastGenSavannah = 0;
    gFreezeRivers = 0;
    PickLocation();
    // Cleared after the location has been picked, so the scenario starts without a name until the
    // player enters one.
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    std::memset(s.name, 0, sizeof s.name);
    ClearMap();
    MarkOverviewStale();
    // The home nations start equal to the battle nations. Buy sets them again for its side, since
    // a nation may have changed by then.
    gHomeNation[0] = gScenario.nation[0];
    gHomeNation[1] = gScenario.nation[1];
    gCapturedMode = 0;
    DrawTiledBackground(0);
    FitBattleDateToNations(false);
    ClearAllOpFireFilters();
}

// Steps the year within 46 to 120, that is 1946 to 2020. Passing an end goes to the other end and
// drops the remainder: 50 - 10 = 40 gives 120, and 115 + 10 = 125 gives 46. The sum is kept in an
// int so that the range is tested before the value is narrowed to a byte.
void YearStep(int step, bool forward) {
    int y = gScenario.year + step;
    if (y < 46) y = 120;
    if (y > 120) y = 46;
    gScenario.year = uint8_t(y);
    FitBattleDateToNations(forward);
}

// Carries out one menu item. It draws nothing of the set-up screen itself, as the caller redraws
// after each id, and it asks for a new location through s.repick.
void Act(EditorState& s, int id) {
    const int16_t flag = NationOfFlagButton(int16_t(id));
    // A flag counts only when its nation is shown at the battle date. Otherwise the id goes on to
    // the switch.
    if (flag >= 0 && FlagShownAtBattleDate(flag)) {
        gScenario.nation[s.player] = uint8_t(flag);
        s.repick = true;
        return;
    }
    // Missions of player 1 and player 2 for each slider position, in the order that DeriveChoice
    // reads back.
    static const uint8_t kMissions[5][2] = {{3, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 3}};
    switch (id) {
    case kPlayer1:
    case kPlayer2:
        s.player = int16_t(id - kPlayer1);
        break;
    case 170: case 171: case 172: case 173: case 174:
        s.choice = int16_t(id - 170);
        gScenario.mission[0] = kMissions[s.choice][0];
        gScenario.mission[1] = kMissions[s.choice][1];
        break;
    case 201:
        // The month wraps without touching the year: one step back from January 1970 is December
        // 1970, before the date is fitted to the nations.
        gScenario.month = uint8_t(gScenario.month <= 1 ? 12 : gScenario.month - 1);
        FitBattleMonthToNations(false);
        s.repick = true;
        break;
    case 202:
        gScenario.month = uint8_t(gScenario.month >= 12 ? 1 : gScenario.month + 1);
        FitBattleMonthToNations(true);
        s.repick = true;
        break;
    case 239: YearStep(-1, false); s.repick = true; break;
    case 240: YearStep(1, true); s.repick = true; break;
    case 237: YearStep(-10, false); s.repick = true; break;
    case 238: YearStep(10, true); s.repick = true; break;
    case kVisibilityUp:
        // Visibility stays within 1 to 90, and a press at either end does nothing.
        if (gScenario.visibility < 90) ++gScenario.visibility;
        break;
    case kVisibilityDown:
        if (gScenario.visibility > 1) --gScenario.visibility;
        break;
    case kDesert:
        gScenario.season = kSeasonWinter;
        SetSideColours();
        break;
    case kSummer:
        gScenario.season = kSeasonDesert;
        SetSideColours();
        break;
    case kWinter:
        gScenario.season = kSeasonSummer;
        SetSideColours();
        break;
    case kBuy0:
    case kBuy1:
        Buy(int16_t(id - kBuy0));
        break;
    case kDeploy0:
    case kDeploy1:
        Deploy(int16_t(id - kDeploy0), false);
        break;
    case kAuto0:
    case kAuto1:
        Deploy(int16_t(id - kAuto0), true);
        break;
    case kRandom:
        RandomMap();
        break;
    case kCustom:
        gShowLabels = 1;
        gTownDensity = 0;
        LoadMapListScreen();
        MarkOverviewStale();
        DrawTiledBackground(0);
        break;
    case kEdit:
        // As in RandomMap, a winter map must not carry arid or savannah flags into the map editor.
        if (gScenario.season == kSeasonWinter) gAridTerrain = gSavannahTerrain = gLastGenSavannah = 0;
        MapEditScreen();
        break;
    case kLoad: {
        int16_t slot = -1;
        const bool loaded = ScenarioListScreen(slot);
        // When no scenario was loaded the slot goes back to -1, and the next draw leaves out the
        // loaded scenario's line.
        s.loadedSlot = loaded ? slot : int16_t(-1);
        if (loaded) {
            RebuildMapObjectsAfterLoad();
            MarkOverviewStale();
            // PrepareForSave hid the objects before the file was written, so they are shown again
            // after the load.
            SetObjectsHidden(0);
            gShowLabels = 1;
            // A loaded scenario keeps its map sides until the player unlocks them.
            gMapSidesLocked = 1;
            ResetMapBorder();
            gScenario.keepCore = 1;
        }
        DrawTiledBackground(0);
        break;
    }
    case kSave:
        // Asked before PrepareForSave, so a player who declines keeps the scenario unchanged.
        if (!SaveEvenWithoutUnits()) {
            DrawTiledBackground(0);
            break;
        }
        PrepareForSave();
        SaveScenarioListScreen();
        DrawTiledBackground(0);
        break;
    case kTourney: {
        // The button is drawn only while the sides are locked, and the same condition is kept
        // here.
        if (!gMapSidesLocked) break;
        // Player 2's initial password and its marker belong to the tournament file only: left in
        // memory they would make the editor's own scenario saves (and EXIT's) refuse as a PBEM game.
        const EmailRecord email = gEmail;
        const uint16_t secA = gScenario.securityA, secB = gScenario.securityB;
        const auto compSide = gCompSide;
        PrepareForSave();
        SaveTournamentListScreen();
        gEmail = email;
        gScenario.securityA = secA;
        gScenario.securityB = secB;
        gCompSide = compSide;
        // The screen stays open after this save, so the objects hidden by PrepareForSave are shown
        // again.
        SetObjectsHidden(0);
        DrawTiledBackground(0);
        break;
    }
    case kLockToggle:
        gMapSidesLocked = uint8_t(1 - gMapSidesLocked);
        break;
    case kSwap:
        if (gMapSidesLocked) break;
        std::swap(gScenario.mapSide[0], gScenario.mapSide[1]);
        // Locking after the exchange turns the Swap button into Tourney, so a second swap needs an
        // unlock first.
        gMapSidesLocked = 1;
        break;
    case kName:
        // Without pane 4 there is nowhere to type, and the old name is kept.
        if (gPanes[4]) {
            gfx::FillPane(gPanes[4], 12);
            std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
            const int16_t saved = gCurrentPane;
            gCurrentPane = 4;
            PrintAt(8, 4, "Location Name >");
            gCurrentPane = saved;
            std::memset(s.name, 0, sizeof s.name);
            // Typing starts right after the prompt: its left edge at 8 plus its width, including
            // the trailing blank.
            InputLine(4, s.name, true, 30, int16_t(8 + TextWidth("Location Name > ")), 4, "");
            std::memcpy(gScenario.locationName, s.name, sizeof gScenario.locationName);
        }
        break;
    case kPreferences:
    case kMapSizePreferences:
        PreferencesScreen(1, 1);
        DrawTiledBackground(0);
        break;
    case kExit:
        // The question is asked only when the auto-save failed. A good save leaves at once.
        if (AutoSave(s) || !StayAfterFailedSave()) s.leave = true;
        DrawTiledBackground(0);
        break;
    default:
        return;
    }
}

} // namespace

// Runs until Act sets leave. Each pass polls the menu once and presents a frame, but the costly
// rebuild happens only after an item was chosen.
void ScenarioEditorSetupScreen() {
    const KeptTextSettings keptText;
    EditorState s;
    Enter(s);
    while (!s.leave) {
        ServeMessageQueue();
        if (s.redraw) {
            ReseedFromClock();
            CentreLayoutPanes(s.ox, s.oy);
            DeriveChoice(s);
            StopPaletteCycle();
            gCompSide = 1; // the editor plays player 2 by the computer
            MenuSetActive(&gScreenMenu);
            LoadShapeFile("battle.shp");
            // Done before Draw, so that the LEFT and RIGHT labels, read from gScenario.mapSide,
            // fit the new location.
            if (s.repick) {
                gTownDensity = -1;
                gAridTerrain = gSavannahTerrain = gLastGenSavannah = 0;
                PickLocation();
            }
            Draw(s);
            s.redraw = false;
            s.repick = false;
            SetPointer(0, 0);
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        // Escape is ignored. Only EXIT sets leave, so the screen is never left without an attempt
        // to auto-save.
        if (id > 0 && id != kEscapeId) {
            Act(s, id);
            // Set whatever the item did, since a screen opened from Act may have replaced the menu
            // and the shapes.
            s.redraw = true;
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    gCurrentPane = 5;
    // Hands the computer-player settings over to the email record after the loop, so they are the
    // ones in force when the player left.
    gEmail.compSide = uint16_t(gCompSide);
    gEmail.computerPlayer[0] = gComputerPlayer[0];
    gEmail.computerPlayer[1] = gComputerPlayer[1];
    gEmail.controlSet = 1;
    // The lock and keepCore were set for the editor's use and are cleared again on the way out.
    gMapSidesLocked = 0;
    gScenario.keepCore = 0;
    DrawTiledBackground(0);
    gMaxY = 200;
}
