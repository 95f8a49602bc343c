// The opening menu. Every game mode and screen runs as a nested call from here; the next pass
// rebuilds the screen and clears what the game left behind, so each mode starts from an empty map,
// no units and no passwords.
#include "game/menus/openingmenu.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "game/battleui/playercontrol.h"
#include "game/battleui/security.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/usereditor.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/prefs.h"
#include "game/files/recorder.h"
#include "game/forces/formations.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitcreate.h"
#include "game/map/overview.h"
#include "game/map/zoomterrain.h"
#include "game/menus/campaignerror.h"
#include "game/menus/prefscreen.h"
#include "game/menus/savelists.h"
#include "game/setup/battleend.h"
#include "game/setup/editorsetup.h"
#include "game/setup/newbattle.h"
#include "game/setup/rebuild.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "game/turn/reinforcements.h"
#include "game/unitinfo/encyclopaedia.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/timing.h"
#include "platform/winsys/winsys.h"
#include "screensizes/screensizes.h"

// The menu reaches these loaders and screens through pointers that start out on the real
// functions, so another function of the same signature can stand in. The other modes, such as the
// campaign drivers and the scenario editor, are called directly.
bool (*gMenuLoadSavedGame)(int16_t slot, bool pbem) = LoadSavedGameSlot;
bool (*gMenuLoadScenario)(int16_t slot) = LoadScenarioSlot;
bool (*gMenuLoadTournament)(int16_t slot) = LoadTournamentSlot;
int16_t (*gMenuTurnSecurityCheck)(int32_t slot) = CheckPbemTurnSecurity;
void (*gMenuPlayNewBattle)() = PlayNewBattle;
void (*gMenuUserCampaignEditor)(int16_t slot) = UserCampaignEditorScreen;
void (*gMenuPlayerControl)(int16_t mode) = PlayerControlScreen;
void (*gMenuSecurityMenu)(int16_t side) = SecurityMenuScreen;

namespace {

// The page buttons move MenuState::first by this step, so first is a multiple of 25.
constexpr int kRowsPerPage = 25;

// The first three values are also offsets from kMenuSavedGames: Act gets the list by subtracting
// that id from the button's. The order here and the order of the ids must change together.
enum List : int16_t { kSavedGames = 0, kScenarios = 1, kCampaigns = 2, kPbemGames = 3, kTournaments = 4 };

// Lives in OpeningMenu for as long as the menu runs, so the list and its page outlast both the
// rebuilds and the games played in between.
struct MenuState {
    bool redraw = true;
    int16_t list = kScenarios;
    // The slot shown in the top row of the list.
    int16_t first = 0;
    int16_t selected = kMenuFirstRow; // the first row at the first display
    int32_t page = 0;
    // What ShowTextFilePage returned for the page on show: the page MORE goes to, or kTextFileEnd
    // after the last one.
    int32_t nextPage = 0;
    bool campaignMode = false;
    // Which of the three list buttons that share one place is shown; see AddButtons.
    int32_t cycle = 0;
    int32_t ox = 0, oy = 0;
    bool noButtons = false; // the button set is missing: Escape leaves the game

    // Turns the selected row's item id into a slot: with first at 25, the third row (kMenuFirstRow
    // + 2) is slot 27. It means nothing while selected is -1, so test that first.
    int16_t Slot() const { return int16_t(first + selected - kMenuFirstRow); }
};

// Rebuild moves the help line to a place of the menu's own. This returns it to the layout's
// rectangle and has to run before a mode that expects it there.
void HelpLineBack() {
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
}

void Background() {
    DrawTiledBackground(0);
}

struct ButtonSpec {
    int16_t id;
    const char* label;
    int16_t x, y;
    const char* help;
};

// A button that could not be added gets no draw hook and no help text either. Label and help pass
// through "%s", so a percent sign in them is plain text.
void AddButton(const ButtonSpec& b) {
    if (!MenuAddButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, 0, "%s", b.label)) return;
    MenuSetItemDrawHook(&gScreenMenu, b.id, UseSharedInkTextColours);
    SetHelpText(b.id, "%s", b.help);
}

// The random number the menu leaves in the screen-size library's block each time it is shown.
void StampScreenKitWord() {
    // Word 3 holds 99 once OpeningMenu has started; without that mark the block is left alone.
    if (VARUzad[3] == 99) VARUzad[24] = RandomBelow(99);
}

void AddButtons(MenuState& m) {
    // SwitchList raises cycle at each change of list, and the wrap is here. The button at (58,
    // 348) thus reads SAVED GAMES, then PBEM GAMES, then TOURNAMENTS, and after a third change
    // cycle is 3 and goes back to 0. Choosing SCENARIOS or CAMPAIGNS moves it on as well.
    if (m.cycle > 2) m.cycle = 0;
    if (!m.campaignMode) {
        static constexpr ButtonSpec kFirst[3] = {
            {kMenuSavedGames, "SAVED GAMES", 58, 348, "Switch to saved games"},
            {kMenuPbemGames, "PBEM GAMES", 58, 348, "Switch to Tournament Scenarios"},
            {kMenuTournaments, "TOURNAMENTS", 58, 348, "Switch to saved games"},
        };
        AddButton(kFirst[m.cycle]);
        AddButton({kMenuScenarios, "SCENARIOS", 190, 348, "Switch to scenarios"});
        AddButton({kMenuCampaigns, "CAMPAIGNS", 322, 348, "Switch to campaigns"});
        AddButton({kMenuBattle, "BATTLE", 58, 381, "Build and play a battle"});
        AddButton({kMenuEditor, "EDITOR", 454, 381, "Build, Edit and Save Custom Scenarios"});
        AddButton({kMenuPreferences, "PREFERENCES", 190, 381, "Set game preferences"});
        AddButton({kMenuEncyclopaedia, "ENCYCLOPAEDIA", 322, 381, "Go to the Encyclopaedia"});
        AddButton({kMenuExit, "EXIT", 454, 413, "Exit the Game and Return to your Desktop"});
        AddButton({kMenuHelp, "HELP", 454, 348, "Go to the help screen"});
        StampScreenKitWord();
        AddButton({kMenuStart, "START", 58, 413, "Start selection"});
    } else {
        // Campaign mode has no EXIT button; CANCEL leads back to the main set, which has it.
        AddButton({kMenuGenerateCampaign, "GENERATE", 322, 348, "Generate a campaign against the AI"});
        AddButton({kMenuPbemCampaign, "PBEM CAMPAIGN", 190, 348,
                   "Generate a PBEM campaign against a human opponent"});
        AddButton({kMenuEncyclopaedia, "ENCYCLOPAEDIA", 322, 381, "Go to the Encyclopaedia"});
        AddButton({kMenuPreferences, "PREFERENCES", 190, 381, "Set game preferences"});
        AddButton({kMenuEditCampaign, "EDIT CAMPAIGN", 58, 348, "Edit the selected User campaign"});
        AddButton(
            {kMenuCancelCampaigns, "CANCEL", 454, 413, "Cancel Campaign mode and return to main screen"});
        AddButton({kMenuHelp, "HELP", 454, 348, "Go to the help screen"});
        StampScreenKitWord();
        AddButton({kMenuStart, "START", 58, 413, "Start the selected User Campaign"});
    }
}

// What a game mode leaves behind, cleared before the menu shows again.
void ClearGameState() {
    // Rebuild calls this each time, so it runs not only after a game but also after a change of
    // list or a click on a scenario row. Nothing of a loaded game can be counted on to last into
    // the next redraw.
    ClearPbemSecurityCounters();
    gPbemBlock.turnState = 0;
    gSupportPlannerEntry[0] = 1;
    gSupportPlannerEntry[1] = 0;
    ResetGameMode();
    std::memset(&gEmail, 0, sizeof gEmail);
    gScenario.turn = 0;
    ClearMapData();
    RemoveAllUnitsOfSide(0);
    RemoveAllUnitsOfSide(1);
    gOverviewOriginX = gOverviewOriginY = 0;
    CloseRecorderChannel(0);
    CloseRecorderChannel(1);
    StopPaletteCycle();
    // Has to come before AddButtons and ShowDescription, which register the help texts of the new
    // screen.
    ClearHelpTexts();
    MarkOverviewStale();
    ClearLeaderNamesUsed();
}

// State, selected flag and draw hook change together, so the row is drawn wholly as chosen or
// wholly as a plain one. With no row selected it does nothing.
void DrawSelectedRow(const MenuState& m, bool on) {
    if (m.selected < 0) return;
    MenuSetItemState(&gScreenMenu, m.selected, on ? kItemPressed : 0);
    MenuSetItemSelected(&gScreenMenu, m.selected, on ? 1 : 0);
    MenuSetItemDrawHook(&gScreenMenu, m.selected, on ? UseSelectedRowColours : UseUpperPaletteListColours);
    MenuRedrawItem(&gScreenMenu, m.selected, 0);
}

// Only scenarios, and campaigns in campaign mode, have a text to show; for the other lists this
// returns at once. The page number comes from m.page, which a click on a row sets back to 0.
void ShowDescription(MenuState& m) {
    char file[64];
    if (m.list == kScenarios)
        std::snprintf(file, sizeof file, "scenarios\\kfscn%3.3d.txt", m.Slot());
    else if (m.list == kCampaigns && m.campaignMode)
        std::snprintf(file, sizeof file, "campaigns/Ucamp%.3d.txt", m.Slot());
    else
        return;
    if (m.page < 0) m.page = 0;
    m.nextPage = ShowTextFilePage(file, int16_t(m.ox + 320), int16_t(m.oy + 60), int16_t(m.ox + 530),
                                  int16_t(m.oy + 345), false, m.page);
    // BEGINNING appears only on the last page of a text with more than one. A text that fits on
    // page 0 gets neither link, and neither does one for which a negative page came back.
    if (m.page > 0 && m.nextPage == kTextFileEnd) {
        MenuAddTextAt(kMenuTextBeginning, 420, 330, &gScreenMenu, "BEGINNING");
        MenuSetItemDrawHook(&gScreenMenu, kMenuTextBeginning, UseReversedTextColours);
        SetHelpText(kMenuTextBeginning, "Show text from the start");
    }
    if (m.nextPage >= 0 && m.nextPage < kTextFileEnd) {
        MenuAddTextAt(kMenuTextMore, 380, 330, &gScreenMenu, "MORE");
        MenuSetItemDrawHook(&gScreenMenu, kMenuTextMore, UseReversedTextColours);
        SetHelpText(kMenuTextMore, "Show more text");
    }
}

// Builds the whole screen afresh, and the order counts: the layout offset is found before anything
// is placed by it, the old game is cleared before new help texts are set, and font and ink are
// chosen before each group of items.
void Rebuild(MenuState& m) {
    ResetUnitFireSettings();
    CentreLayoutPanes(m.ox, m.oy);
    ClearGameState();

    MenuSetActive(&gScreenMenu);
    // Loaded before AddButtons, which draws with these shapes. A failure is kept in the state,
    // because OpeningMenu then lets Escape act as EXIT.
    m.noButtons = !LoadShapeFile("trvopen.shp");
    DrawGraphicsFile("BIGLCD2.SHP");

    SetHelpLineArea(m.ox + 66, m.oy + 4, m.ox + 572, m.oy + 20);
    gCurrentPane = 5;
    gTextLeftMargin = 110;
    gMinItemWidth = 120;
    MenuOpen(&gScreenMenu, 210, 330, -1, "");

    UseFontIfLoaded(gKfFont4);
    gTextBackground = -1;
    SetTextInk(58);
    // Both strings start at the same point. The blanks that open the second carry it past the
    // first, which gives one line in two inks; it relies on the text background of -1 set above.
    PrintAt(250, 442, "WinKFTRV ");
    SetTextInk(14);
    PrintAt(250, 442, "          v6.0-CD");

    UseFontIfLoaded(gKfFont1);
    SetTextInk(13);
    AddButtons(m);

    // In force while the list rows and the text links are added, and switched off again below.
    gItemStyle = {1, 0, 0, 0, 0, 0, nullptr};
    UseFontIfLoaded(gKfFont4);
    SetTextInk(13);
    DrawLoadListPage(m.list, m.first);

    if (m.selected >= 0) ShowDescription(m);

    gItemStyle.enabled = 0;
    DrawSelectedRow(m, true);
    // Told last, once the rest of the screen has been drawn, so nothing drawn here covers the
    // message.
    if (m.noButtons) TellMissingScreenShapes("trvopen.shp");

    ServeWholeScreenFrame();
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    m.redraw = false;
}

// A framed message box in a temporary pane at the centred layout, shown until a key or click.
// The frame lines run at (0, 0) to (right, bottom) of the pane.
void ShowFramedMessage(const MenuState& m, int x0, int y0, int x1, int y1, int right, int bottom,
                       int textWidth, const char* text) {
    const int width = right, height = bottom;
    int pane = OpenTempPane(m.ox + x0, m.oy + y0, m.ox + x1, m.oy + y1);
    // Without a pane the message is skipped and the caller carries on; its verdict does not depend
    // on the text having been seen.
    if (pane < 0) return;
    gfx::Pane* p = gPanes[pane];
    gfx::FillPane(p, 15);
    gfx::DrawLine(p, 0, 0, 0, height, 0, 14);
    gfx::DrawLine(p, 0, 0, width, 0, 0, 14);
    gfx::DrawLine(p, width, 0, width, height, 0, 14);
    gfx::DrawLine(p, 0, height, width, height, 0, 14);
    const int16_t savedPane = gCurrentPane;
    // PrintCentred draws into the current pane, so the switch lasts for this one call and is
    // undone before the wait.
    gCurrentPane = int16_t(pane);
    PrintCentred(1, 1, int16_t(textWidth), 12, "%s", text);
    gCurrentPane = savedPane;
    RefreshScreen();
    WaitForKeyOrClick();
    gKeyCode = 0;
    CloseTempPane(pane);
}

// This machine's memory of the slot, whatever the file says of its passwords and its mode; false
// stops the start.
bool PassesSlotMemory(const MenuState& m, int16_t slot) {
    // Stricter than PassesTurnSecurity: whatever the code, anything but kSecurityOk is shown and
    // stops the start.
    const int16_t code = CheckPbemSlotMemory(slot);
    if (code == kSecurityOk) return true;
    ShowFramedMessage(m, 190, 41, 450, 55, 259, 13, 260, PbemSecurityMessage(code, false));
    return false;
}

// The PBEM turn check of a loaded game; false stops the start.
bool PassesTurnSecurity(const MenuState& m, int16_t slot) {
    const int16_t code = gMenuTurnSecurityCheck(slot);
    const bool campaign = gPBEMMode == kPbemCampaignMode;
    const char* text = PbemSecurityMessage(code, campaign);
    // In a PBEM campaign the check only warns. PbemSecurityMessage has a text for codes 4 and 5
    // alone, and the game goes on whatever the code.
    if (campaign) {
        if (text) ShowFramedMessage(m, 100, 41, 500, 65, 400, 24, 510, text);
        return true;
    }
    if (!text) return true;
    ShowFramedMessage(m, 190, 41, 450, 55, 259, 13, 260, text);
    // Codes 1 and 10 are shown but let the turn go on. Any other code with a text stops it: 9, the
    // wrong slot, is shown and gives false.
    return code == 1 || code == 10;
}

void ResumeLoadedGame(int16_t slot, bool pbem) {
    // A game saved with setupDone still 0 goes on through the new-battle path. Any other is handed
    // to the driver of its campaign mode.
    if (gScenario.setupDone == 0) {
        gPbemSlot = slot;
        const bool side0Open = gEmail.password[0][0] == 0;
        // The player control screen comes up only when neither side has a password and at least
        // one gCompDeploy flag is set. In every other case gCompSide becomes 2 without asking.
        if (side0Open && !gCompDeploy[0] && !gCompDeploy[1])
            gCompSide = 2;
        else if (side0Open && gEmail.password[1][0] == 0)
            gMenuPlayerControl(-1);
        else
            gCompSide = 2;
        RebuildMapObjectsAfterLoad();
        HelpLineBack();
        gMenuPlayNewBattle();
    } else {
        // A campaign state no driver can play is refused before anything of it is touched.
        const std::string problem = CampaignStateProblem();
        if (!problem.empty()) {
            ShowCampaignError(problem.c_str());
        } else {
            gCompSide = 1;
            HelpLineBack();
            // Only a PBEM campaign loaded from the PBEM list skips the control screen; the same
            // campaign mode loaded from the saved games still asks.
            if (!pbem || gCampNum != kModePbemCampaign) gMenuPlayerControl(-1);
            RebuildMapObjectsAfterLoad();
            DispatchCampaignMode();
        }
    }
    Background();
}

// Turns a loaded tournament scenario into a new PBEM game with no computer player on either side.
// The same choice is written to gEmail as well as to the running game's own variables, and the two
// have to agree.
void StartTournament(int16_t s) {
    gScenario.keepCore = 1;
    gComputerPlayer[0] = gComputerPlayer[1] = 0;
    gPbemBlock.turnState = 1;
    gScenario.phase = 222;
    gEmail.compSide = 2;
    gEmail.computerPlayer[0] = gEmail.computerPlayer[1] = 0;
    gEmail.controlSet = 1;
    gCompSide = 2;
    gScenario.securityA = gScenario.securityB = kPendingPasswordMark;
    CountUnits(-1);
    RebuildMapObjectsAfterLoad();
    WithdrawReinforcements();
    // Side 0 cannot go on without a password: leaving the screen with none set brings it up again.
    do
        gMenuSecurityMenu(0);
    while (gEmail.password[0][0] == 0);
    gPbemSlot = s;
    // Follows the password loop, so the security state is updated with side 0's password already
    // in place. The save list then comes up before the battle is played.
    UpdatePbemSecurityState(s, 0, 0, 0, -1);
    SaveGameListScreen(true);
    HelpLineBack();
    gMenuPlayNewBattle();
    // keepCore is wanted for this battle only; left at 1 it would carry over into the next one
    // started from the menu.
    gScenario.keepCore = 0;
    Background();
}

// Runs the chosen slot from load to the end of play and returns when the player comes back. A load
// that fails starts nothing, and the menu simply shows again.
void StartSelectedSlot(const MenuState& m) {
    if (m.selected < 0) return;
    const int16_t s = m.Slot();
    gMusicSwitch = 1;
    switch (m.list) {
    case kSavedGames:
        if (gMenuLoadSavedGame(s, false)) ResumeLoadedGame(s, false);
        break;
    case kScenarios:
        if (gMenuLoadScenario(s)) {
            // Comes after the load, so the player chooses control for the scenario just read, and
            // before the map objects are rebuilt and the battle starts.
            gMenuPlayerControl(-11);
            gScenario.keepCore = 1;
            RebuildMapObjectsAfterLoad();
            WithdrawReinforcements();
            HelpLineBack();
            gMenuPlayNewBattle();
            gScenario.keepCore = 0;
            Background();
        }
        break;
    case kCampaigns:
        StartUserCampaign(s);
        Background();
        break;
    case kPbemGames:
        if (gMenuLoadSavedGame(s, true)) {
            gPbemSlot = s;
            // A refusal leaves by break and not by return, so gMusicSwitch is still cleared at the
            // end. The refused game stays in memory until the next Rebuild clears it.
            if (!PassesSlotMemory(m, s)) break;
            // The turn check is made only when the game has a password, while the slot memory
            // check above is made for every PBEM game.
            if (AnyPbemPassword() && !PassesTurnSecurity(m, s)) break;
            ResumeLoadedGame(s, true);
        }
        break;
    case kTournaments:
        if (gMenuLoadTournament(s)) StartTournament(s);
        break;
    default:
        break;
    }
    gMusicSwitch = 0;
}

// For campaigns that are started without a slot. StartCampaignMode returns only when the player
// leaves the campaign, and the music is stopped then.
void StartCampaign(uint8_t mode) {
    gMusicSwitch = 1;
    StartCampaignMode(mode);
    Background();
    StopMusic();
    gMusicSwitch = 0;
}

// A new list starts at its first slot and first text page. campaignMode follows the list, so
// opening the campaigns also swaps the button set at the next rebuild.
void SwitchList(MenuState& m, int16_t list) {
    m.list = list;
    m.first = 0;
    m.page = 0;
    m.campaignMode = list == kCampaigns;
    m.cycle += 1;
}

// Carries out a button's action; a game or screen runs to its end inside this call. Row clicks,
// the exit and -1 for no input fall through to the default and are left to OpeningMenu.
void Act(MenuState& m, int id) {
    switch (id) {
    case kMenuSavedGames:
    case kMenuScenarios:
    case kMenuCampaigns:
        SwitchList(m, int16_t(id - kMenuSavedGames));
        break;
    case kMenuPbemGames:
        SwitchList(m, kPbemGames);
        break;
    case kMenuTournaments:
        SwitchList(m, kTournaments);
        break;
    // Goes back to the saved games, whichever list was shown before, and leaves cycle alone. From
    // a fresh start, CAMPAIGNS moves cycle from 0 to 1, so after CANCEL the saved games are listed
    // and the shared button offers PBEM GAMES.
    case kMenuCancelCampaigns:
        m.list = kSavedGames;
        m.first = 0;
        m.page = 0;
        m.campaignMode = false;
        break;
    case kMenuPreviousPage:
        // The list draws PREVIOUS only past the first page; a stray id never pages below slot 0.
        if (m.first >= kRowsPerPage) m.first = int16_t(m.first - kRowsPerPage);
        break;
    case kMenuNextPage:
        m.first = int16_t(m.first + kRowsPerPage);
        break;
    case kMenuTextBeginning:
        m.page = 0;
        break;
    case kMenuTextMore:
        // nextPage was set when the current page was drawn; the rebuild that follows this click
        // draws the new one.
        m.page = m.nextPage;
        break;
    case kMenuBattle:
        gMusicSwitch = 1;
        ClearPbemSecurityCounters();
        // An earlier game may have left another phase here, such as the 222 that StartTournament
        // sets.
        gScenario.phase = 0;
        HelpLineBack();
        gMenuPlayNewBattle();
        Background();
        gMusicSwitch = 0;
        break;
    case kMenuEditor:
        // Set only while the editor runs; left on, it would still hold in the next game started
        // from the menu.
        gEditorMode = 1;
        HelpLineBack();
        ScenarioEditorSetupScreen();
        Background();
        gEditorMode = 0;
        break;
    case kMenuPreferences:
        PreferencesScreen(1, 1);
        Background();
        break;
    case kMenuEncyclopaedia:
        EncyclopaediaScreen();
        // Loads the order of battle of the scenario's first nation again, whichever nation the
        // encyclopaedia showed last.
        LoadOobFile(gScenario.nation[0]);
        Background();
        break;
    case kMenuEditCampaign:
        // With no row selected the editor gets -1 in place of a slot.
        gMenuUserCampaignEditor(m.selected >= 0 ? m.Slot() : int16_t(-1));
        Background();
        break;
    case kMenuGenerateCampaign:
        StartCampaign(kModeGeneratedCampaign);
        break;
    case kMenuPbemCampaign:
        StartCampaign(kModePbemCampaign);
        break;
    case kMenuHelp:
        ShowHelpScreen(0);
        Background();
        break;
    case kMenuStart:
        StartSelectedSlot(m);
        break;
    default:
        break;
    }
}

} // namespace

// Null means there is nothing to tell, and PassesTurnSecurity then lets the game start. Outside a
// campaign a code not listed here still gets a text, so an unknown result such as 99 is shown and
// stops the start.
const char* PbemSecurityMessage(int16_t code, bool pbemCampaign) {
    if (pbemCampaign) {
        if (code == 4)
            return "BASIC SECURITY WARNING! - Changes have been detected in Player 1's Obat file.\n Press "
                   "any key to "
                   "continue\n";
        if (code == 5)
            return "BASIC SECURITY WARNING! - Changes have been detected in Player 2's Obat file.\n Press "
                   "any key to "
                   "continue\n";
        return nullptr;
    }
    switch (code) {
    case 0:
        return nullptr;
    case 1:
        // Counted and re-saved, and the turn goes on; the player who loaded it is told.
        return "Security - Old turn file - failure counted!\n";
    case 2:
        return "Security - Executable corrupt - Reinstall Game\n";
    case 3:
        return "Security - Player 1 Obat file not found\n";
    case 4:
        return "Security - Player 1 Obat file different or corrupt\n";
    case 5:
        return "Security - Player 2 Obat file different or corrupt\n";
    case 6:
        return "Security - Player 2 Obat file not found\n";
    case 7:
        return "Security - Player 1 - Path to Game has Changed!\n";
    case 8:
        return "Security - Player 2 - Path to Game has Changed!\n";
    case 9:
        return "Security - Wrong Savegame Slot!\n";
    case 10:
        return "Security - Has opponent reloaded?\n";
    case 11:
        return "Security - Player 1 password has been changed!\n";
    case 12:
        return "Security - Player 2 password has been changed!\n";
    case 13:
        return "Security - Security mode lowered to Basic!\n";
    case 14:
        return "Security - Turn file older than the one sent!\n";
    case 15:
        return "Security - Turn file goes past the next turn!\n";
    case 16:
        return "Security - Slot holds a game still in play!\n";
    case 17:
        return "Security - Game belongs to another slot!\n";
    default:
        return "Security - Cause unknown\n";
    }
}

void ShowClosingQuote(int16_t quote, int16_t dots) {
    gCurrentPane = 0;
    char caption[32] = "Closing Down ";
    // The caption has 13 characters, so with 16 dots and the closing zero it takes 30 of the 32
    // bytes; a higher limit on the dots needs a larger buffer.
    for (int k = 0; k < dots && k < 16; ++k)
        std::strcat(caption, ".");
    ServeMessageQueue();
    DrawTiledBackground(0);
    UseFontIfLoaded(gKfFont7);
    SetTextInk(13);
    char file[64];
    std::snprintf(file, sizeof file, "game data/text/endquote%d.txt", quote);
    ShowTextFilePage(file, 20, 20, int16_t(gScreenWidth - 120), 400, false, 0);
    UseFontIfLoaded(gKfFont8);
    SetTextInk(11);
    PrintAt(20, int16_t(gScreenHeight - 100), "%s", caption);
    PresentFrame();
    Delay(500);
}

// Draws one quote five times with 0 to 4 dots after the caption, so the dots seem to grow. The
// five waits of 500 and the last of 2000 make 4500 in all.
void ShowClosingSequence() {
    // Seeded from the clock, so the quote does not depend on the random numbers the game has used.
    SeedRandom(uint32_t(std::time(nullptr)));
    const int16_t quote = RandomOneTo(100);
    for (int16_t k = 0; k < 5; ++k)
        ShowClosingQuote(quote, k);
    Delay(2000);
}

void OpeningMenu() {
    MenuState m;
    UploadPalette();
    StampSecurityStoreTime();
    DrawTiledBackground(0);
    CentreLayoutPanes(m.ox, m.oy);
    // The mark StampScreenKitWord looks for, so it has to be set before the first Rebuild.
    VARUzad[3] = 99;

    for (;;) {
        ServeMessageQueue();
        // redraw starts out true, so the first pass builds the screen.
        if (m.redraw) Rebuild(m);
        int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        // Without its buttons the menu would hold the player for good; Escape is EXIT then.
        if (id == kEscapeId && m.noButtons) id = kMenuExit;
        if (id != -1) UseFontIfLoaded(gKfFont4);
        // Comes before the selection is dropped below, because START, EDIT CAMPAIGN and the text
        // pages still need the selected row.
        Act(m, id);
        // Ids from kMenuTextBeginning upward keep the row, so its text can go back to the start
        // without losing the slot.
        if (m.selected >= 0 && id != -1 && id < kMenuTextBeginning) {
            DrawSelectedRow(m, false);
            m.selected = -1;
        }
        if (id >= kMenuFirstRow && id < kMenuFirstRow + 50) {
            m.selected = int16_t(id);
            m.page = 0;
            DrawSelectedRow(m, true);
            // Only these two lists show a text beside the rows, so only they need a full rebuild
            // after a click; in the others the row's own redraw is enough.
            if (m.list == kScenarios || m.list == kCampaigns) m.redraw = true;
        } else if (id != -1) {
            m.redraw = true;
        }
        PresentFrame();
        if (id == kMenuExit) {
            // Ended once the program has shut down, so the timing log sees the whole way out.
            winsys::timing::Begin("leaving the program");
            // The menu is closed before the quotes, which draw over the whole screen.
            MenuClose(&gScreenMenu);
            winsys::timing::Begin("closing quotes");
            ShowClosingSequence();
            winsys::timing::End("closing quotes");
            StopAllSounds();
            ResetTextColours(); // the quote's inks do not outlive the menu
            return;
        }
    }
}
