/*
 * Edits the campaign record in memory through a menu loop: draw the screen, take one chosen id,
 * apply it, draw again. Two screens share the loop, the node table and the scenario list, and
 * EditorState.pickingFor decides which is shown and which handler gets the id. Changes to the
 * record reach the disk with SAVE, but linking a scenario writes the node's battle file at once.
 * Typed numbers pass through the clamping functions near the end before they are stored.
 */
#include "game/campaign/usereditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/battleui/bartext.h"
#include "game/battleui/deployplace.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/nationpicker.h"
#include "game/campaign/usercampaign.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/forces/nationcodes.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"

namespace {

constexpr int kWholeScreen = 5;
constexpr int kHelpPane = 4;
constexpr int kPromptLength = 31; // 30 characters and the terminator
constexpr int16_t kNoSelection = -1;
constexpr int16_t kScenarioSlots = 1000;
// The highest slot a page of the scenario list may start at: NEXT stops there and is no longer
// offered.
constexpr int16_t kLastPickPage = 975;
// Shared by the node table and the scenario list: row r is drawn at 90 + 10 * r, so row 3 is at
// 120.
constexpr int16_t kRowTop = 90, kRowStep = 10;
constexpr uint8_t kConfirmColour = 12, kErrorColour = 15;
constexpr int16_t kDefaultMinItemWidth = 120;
const char kNoName[] = "A Campaign With No Name";

// The five link columns: their item ids and x, the result each follows and its prompt.
struct LinkColumn {
    // The id of the column's top row; row r answers to id + r.
    int16_t id;
    int16_t x;
    int result;
    const char* help;
    const char* prompt;
};
// The value columns start right of the widest scenario label and leave the budgets room for seven
// characters, so that a negative budget ("-00300", "-999999") stays in its column.
const LinkColumn kLinks[5] = {
    {kUcEdLinkLoss, 302, 0, "Change the scenario link for decisive loss result",
     "Node to branch to if decisively beaten : "},
    {kUcEdLinkMarginalLoss, 336, 1, "Change the scenario link for marginal loss result",
     "Node to branch to on a marginal loss : "},
    {kUcEdLinkDraw, 370, 2, "Change the scenario link for a draw result", "Node to branch to if a draw : "},
    {kUcEdLinkMarginalVictory, 404, 3, "Change the scenario link for a marginal victory result",
     "Node to branch to if a marginal victory : "},
    {kUcEdLinkVictory, 438, 4, "Change the scenario link for a decisive victory result",
     "Node to branch to if a decisive victory: "},
};
constexpr int16_t kBuildX = 474, kSupportX = 526, kFlightsX = 578;

// One line of the victory conditions: its label, the campaign field it shows and changes, and its
// help text.
struct LevelRow {
    const char* label;
    const UcField* field;
    const char* help;
};
// Row i answers to menu id kUcEdLevelFirst + i, so the order here must follow the ids. The divisor
// comes last and has its own prompt and limit.
const LevelRow kLevels[5] = {
    {"ML Level", &kUcLevelMarginalLoss, "Change the score to achieve a MARGINAL LOSS for the campaign"},
    {"== Level", &kUcLevelDraw, "Change the score to achieve a DRAW for the campaign"},
    {"MV Level", &kUcLevelMarginalVictory, "Change the score to achieve a MARGINAL VICTORY for the campaign"},
    {"DV Level", &kUcLevelDecisiveVictory, "Change the score to achieve a DECISIVE VICTORY for the campaign"},
    {"BPR Div", &kUcBprDivisor, "Change the VP allocated for remaining buy points (0=ignore)"},
};

// What the editor remembers between redraws; the campaign data itself is in the campaign record
// and not here.
struct EditorState {
    int16_t slot = 0;
    // The node in the top row; the paging keeps it between 0 and kUcEdLastPage.
    int16_t firstNode = 0;
    // The node that a click on a link will store, or kEditorEndNode for the end of the campaign.
    // Paging leaves it alone, so a node picked on one page can be linked from another.
    int16_t selected = kNoSelection;
    int16_t pickingFor = kNoSelection; // the node a scenario is being chosen for
    // Kept when a pick ends, so the next one opens at the same page of the list.
    int16_t firstScenario = 0;
    bool redraw = true;
};

// A box at the top of the layout: a confirmation or an error, up to a second or until a key.
void MessageBox(const char* text, uint8_t colour, bool waitAfter) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const int16_t savedPane = gCurrentPane;
    // The box is 260 by 14 pixels, the size used by the border lines and the centred text. Without
    // a free pane the message is dropped and the caller goes on.
    const int pane = OpenTempPane(int(ox + 190), int(oy + 41), int(ox + 450), int(oy + 55));
    if (pane < 0) return;
    gfx::Pane* p = gPanes[pane];
    gfx::FillPane(p, colour);
    gfx::DrawLine(p, 0, 0, 260, 0, 0, 14);
    gfx::DrawLine(p, 0, 14, 260, 14, 0, 14);
    gfx::DrawLine(p, 0, 0, 0, 14, 0, 14);
    gfx::DrawLine(p, 260, 0, 260, 14, 0, 14);
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    gCurrentPane = int16_t(pane);
    PrintCentred(0, 1, 260, 14, "%s", text);
    RefreshScreen();
    DelayUntilInput(1000);
    // For errors that must be acknowledged: the box then stays after the first second or key until
    // there is another key or click.
    if (waitAfter) WaitForKeyOrClick();
    // The key or click that closed the box must not reach the editor's own menu.
    gKeyCode = 0;
    ClearMouseButtons();
    CloseTempPane(pane);
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
}

// The help line as a prompt: false when Escape left it, which keeps the field as it was.
bool Prompt(const char* prompt, char* line) {
    if (gPanes[kHelpPane]) gfx::FillPane(gPanes[kHelpPane], kConfirmColour);
    line[0] = 0;
    const int16_t savedPane = gCurrentPane;
    const bool entered = InputLineWithPrompt(kHelpPane, line, prompt, true, kPromptLength, 3, 3, nullptr);
    gCurrentPane = savedPane;
    gKeyCode = 0;
    ClearMouseButtons();
    return entered;
}

// A key question on the help line, where the editor's prompts are: the key in lower case, 0 for a
// click.
int16_t HelpLineQuestion(const char* question) {
    if (gPanes[kHelpPane]) gfx::FillPane(gPanes[kHelpPane], kConfirmColour);
    const int16_t savedPane = gCurrentPane;
    const int16_t savedBackground = gTextBackground;
    gCurrentPane = kHelpPane;
    gTextBackground = -1;
    PrintAt(3, 3, "%s", question);
    // The pane and background matter to the printing alone, so they are put back before the wait
    // for an answer.
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
    return WaitAnswer();
}

// Escape returns false and leaves value untouched. The number is not checked for range here; the
// callers clamp it to suit their field.
bool PromptNumber(const char* prompt, int32_t& value) {
    char line[kPromptLength + 1];
    if (!Prompt(prompt, line)) return false;
    value = ParseInt(line);
    return true;
}

// Takes the scenario and its five links off the node. The buy points, support points and flights
// stay for whatever is linked next, and the battle file on disk is not removed.
void ClearNode(int16_t n) {
    UcSetScenarioName(n, "");
    UcSet(kUcLinked, n, 0, 0);
    for (int k = 0; k < kCampaignResults; ++k)
        UcSet(kUcNext, n, k, 0);
}

// Counted afresh from the nodes on each redraw and before a save, so linking and clearing need not
// keep a running total.
int16_t CountLinked() {
    int16_t count = 0;
    // The comparison adds 1 for a linked node, whatever nonzero value its mark holds.
    for (int n = 0; n < kCampaignNodes; ++n)
        count = int16_t(count + (UcGet(kUcLinked, n) != 0));
    return count;
}

// Links scenario slot s to node n; false leaves the selection open.
bool LinkScenario(const EditorState& st, int16_t s, int16_t n) {
    // The scenario is loaded over the live game state, written out from there as the node's
    // battle, and then its values are copied into the node. After a good load gScenario therefore
    // holds that scenario and no longer what the editor had set.
    if (!ReadSaveFile(kSaveScenario, s, 0, nullptr)) {
        MessageBox("Error: Unable to load this scenario file", kErrorColour, false);
        return false;
    }
    ReadScenarioComment(s);
    // Stamped before the write, so that the battle file carries its campaign slot.
    gScenario.userCampaign = uint16_t(st.slot);
    // The file is written before the node is changed: if that fails, the node keeps its old
    // scenario and values.
    if (!WriteSaveFile(kSaveCampaignBattle, st.slot, n, nullptr)) {
        MessageBox("Error: Unable to save this campaign link", kErrorColour, false);
        return false;
    }
    const ScenarioRecord& r = gScenario;
    // The enemy comes from the scenario, while the player's nation stays the one chosen for the
    // campaign.
    UcSet(kUcEnemyNation, n, 0, r.nation[1]);
    UcSet(kUcLength, n, 0, r.length);
    UcSet(kUcMission, n, 0, r.mission[0]);
    UcSet(kUcMission, n, 1, r.mission[1]);
    UcSet(kUcWideRiver, n, 0, gWideRiver);
    UcSet(kUcBeach, n, 0, gBeach);
    UcSet(kUcVisibility, n, 0, r.visibility);
    UcSet(kUcLinked, n, 0, 1);
    UcSet(kUcMonth, n, 0, r.month);
    UcSet(kUcYear, n, 0, r.year);
    // The driver sets these columns again when it builds the node's battle.
    for (int16_t side = 0; side < 2; ++side)
        UcSet(kUcDeployLine, n, side, DeploymentLimitColumn(side));
    char name[32];
    // At most 31 characters, which with the terminator fill the buffer; a longer scenario comment
    // is cut.
    std::snprintf(name, sizeof name, "%.31s", gScenarioComment);
    UcSetScenarioName(n, name);
    char text[64];
    // Slot 9 and node 3 give C009s003.dat. Three digits is a minimum, so slot 1000 shows four.
    std::snprintf(text, sizeof text, "Scenario saved as : C%.3ds%.3d.dat", int(st.slot), int(n));
    MessageBox(text, kConfirmColour, false);
    return true;
}

// Each cell is a menu item whose id is its column's base plus the row, and NodeTableAction takes
// the id apart again. The items hold values as text, so a change appears after the next redraw.
void DrawNodeTable(const EditorState& st) {
    Menu* m = &gScreenMenu;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(14);
    PrintAt(150, 40, "Linked Scenario Array for Campaign #%.4d", int(st.slot));
    const uint16_t nation = uint16_t(UcGet(kUcNation));
    MenuAddButton(m, kUcEdNation, 580, 30, gScreenShapes, int16_t(NationFlagFrame(nation, 1)), "%s", "");
    SetHelpText(kUcEdNation, "Pick a nation for this campaign, currently %s", NationName(int16_t(nation)));
    UseFontIfLoaded(gFont1);
    MenuAddTextAt(kUcEdName, 20, 60, m, "%s", UcName().c_str());
    SetHelpText(kUcEdName, "Name the campaign");

    SetTextInk(13);
    PrintAt(20, 78, "Node                Scenario Name");
    const char* heads[5] = {" DL", " ML", "<-==+>", " MV", " DV"};
    for (int k = 0; k < 5; ++k)
        PrintAt(kLinks[k].x, 78, "%s", heads[k]);
    PrintAt(kBuildX, 78, "Build");
    PrintAt(kSupportX, 78, "Support");
    PrintAt(kFlightsX, 78, "Flights");
    SetTextInk(10);

    for (int16_t r = 0; r < kUcEdRows; ++r) {
        const int16_t n = int16_t(st.firstNode + r);
        // A page near the end of the campaign stops at the last node, leaving the remaining rows
        // without items.
        if (n >= kCampaignNodes) break;
        const int16_t y = int16_t(kRowTop + r * kRowStep);
        MenuAddTextAt(int16_t(kUcEdNodeRow + r), 20, y, m, "%.3d", int(n));
        SetHelpText(int16_t(kUcEdNodeRow + r),
                    "Select this number, then click on a scenario link to change it");
        if (UcGet(kUcLinked, n))
            MenuAddTextAt(int16_t(kUcEdScenarioRow + r), 46, y, m, "%s", UcScenarioName(n).c_str());
        else
            MenuAddTextAt(int16_t(kUcEdScenarioRow + r), 46, y, m, "%s",
                          "-------------- No Scenario --------------");
        SetHelpText(int16_t(kUcEdScenarioRow + r),
                    "Link a scenario to this spot in the campaign. Press again to delete link.");
        for (const LinkColumn& c : kLinks) {
            MenuAddTextAt(int16_t(c.id + r), c.x, y, m, "%.4d", int(UcGet(kUcNext, n, c.result)));
            SetHelpText(int16_t(c.id + r), "%s", c.help);
        }
        MenuAddTextAt(int16_t(kUcEdBuildRow + r), kBuildX, y, m, "%.5d", int(UcGet(kUcBuildPoints, n)));
        SetHelpText(int16_t(kUcEdBuildRow + r), "Select this to change buy points for this scenario node");
        MenuAddTextAt(int16_t(kUcEdSupportRow + r), kSupportX, y, m, "%.5d", int(UcGet(kUcSupportPoints, n)));
        SetHelpText(int16_t(kUcEdSupportRow + r),
                    "Select this to change battle support points for this scenario node");
        // Two digits at least, with the sign in front: 3 appears as 03 and -1, the roll by
        // preferences, as -01.
        MenuAddTextAt(int16_t(kUcEdFlightsRow + r), kFlightsX, y, m, "%.2d", int(UcGet(kUcFlights, n)));
        SetHelpText(int16_t(kUcEdFlightsRow + r),
                    "Select this to change the air strike number for this scenario node");
    }

    // The block under the table hangs from this line, so it moves down if the number of rows
    // grows.
    const int16_t yBottom = int16_t(kRowTop + kUcEdRows * kRowStep + 12);
    MenuAddTextAt(kUcEdEndCampaign, 20, yBottom, m, "%s", "1000 -> End Campaign");
    SetHelpText(kUcEdEndCampaign,
                "Select this number, then click on a scenario link to end the campaign at that point");
    if (st.selected != kNoSelection) {
        MenuAddTextAt(kUcEdClearSelection, 20, int16_t(yBottom + 14), m, "Clear Selection (%d)",
                      int(st.selected));
        SetHelpText(kUcEdClearSelection, "Clear selection ");
    }
    MenuAddTextAt(kUcEdNextPage, 230, yBottom, m, "%s", "NEXT");
    SetHelpText(kUcEdNextPage, "-> To next page of scenario nodes");
    // PREVIOUS is left out on the first page. NEXT is drawn on all pages, and on the last one it
    // leads to the same page.
    if (st.firstNode > 0) {
        MenuAddTextAt(kUcEdPreviousPage, 230, int16_t(yBottom + 14), m, "%s", "PREVIOUS");
        SetHelpText(kUcEdPreviousPage, "<- To previous page of scenario nodes");
    }
    SetTextInk(13);
    PrintAt(330, yBottom, "Campaign Type:");
    SetTextInk(10);
    MenuAddTextAt(kUcEdCoreType, 330, int16_t(yBottom + 14), m, "%s",
                  UcGet(kUcCoreType) == 1 ? "FIXED Core" : "OPEN Core");
    SetHelpText(kUcEdCoreType, "Change the Campaign to a 'Fixed Core' or 'Open Core' Campaign");
    SetTextInk(13);
    PrintAt(440, yBottom, "Victory Conditions:");
    for (int i = 0; i < 5; ++i) {
        const int16_t y = int16_t(yBottom + 12 + i * 11);
        SetTextInk(13);
        PrintAt(440, y, "%s", kLevels[i].label);
        SetTextInk(10);
        MenuAddTextAt(int16_t(kUcEdLevelFirst + i), 500, y, m, "%.4d", int(UcGet(*kLevels[i].field)));
        SetHelpText(int16_t(kUcEdLevelFirst + i), "%s", kLevels[i].help);
    }
    MenuAddTextAt(kUcEdSave, 590, int16_t(yBottom + 12), m, "%s", "SAVE");
    SetHelpText(kUcEdSave, "Save the campaign data");
    MenuAddTextAt(kEscapeId, 590, int16_t(yBottom + 34), m, "%s", "EXIT");
    SetHelpText(kEscapeId, "Exit the campaign editor");
}

// CANCEL goes back to the node table, while EXIT here leaves the editor altogether.
void DrawPickMode(const EditorState& st) {
    DrawScenarioPickPage(st.firstScenario);
    MenuAddTextAt(kUcEdCancelPick, 20, 400, &gScreenMenu, "%s", "CANCEL scenario selection");
    SetHelpText(kUcEdCancelPick, "<- To previous page of scenario nodes");
    MenuAddTextAt(kEscapeId, 590, 420, &gScreenMenu, "%s", "EXIT");
    SetHelpText(kEscapeId, "Exit the campaign editor");
}

// Rebuilds the whole screen from the record and the state. The centring comes first because the
// help line area is placed by its offsets.
void Redraw(EditorState& st) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    // Closed and opened again, so that the menu holds the items of the screen being drawn and none
    // of the one before.
    MenuClose(&gScreenMenu);
    MenuSetActive(&gScreenMenu);
    ClearMouseButtons();
    LoadShapeFile("battle.shp");
    gCurrentPane = kWholeScreen;
    DrawGraphicsFile("BIGLCD2.SHP");
    ClearHelpTexts();
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    // Linking loads a scenario over gScenario, so the campaign's nation is put back before
    // drawing.
    gScenario.nation[0] = uint8_t(UcGet(kUcNation));
    if (!UcCampaignPresent()) UcSetName(kNoName);
    if (st.pickingFor == kNoSelection)
        DrawNodeTable(st);
    else
        DrawPickMode(st);
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    RefreshScreenForPane(kWholeScreen);
    // Every handled id leads to a redraw, which keeps the stored count in step with the nodes.
    UcSet(kUcLinkedCount, CountLinked());
    st.redraw = false;
}

// With a node selected, a click stores it at once and keeps the selection, so several links can be
// pointed at the same node. Without one the number is asked for, and Escape keeps the old link.
void EditLink(const EditorState& st, int16_t n, const LinkColumn& c) {
    if (st.selected != kNoSelection) {
        UcSet(kUcNext, n, c.result, EditorLink(st.selected));
        return;
    }
    int32_t v = 0;
    if (PromptNumber(c.prompt, v)) UcSet(kUcNext, n, c.result, EditorLink(v));
}

// One chosen id of the node table.
void NodeTableAction(EditorState& st, int id) {
    // Ids from 200 to 1399 are table cells with the row in the last two digits. With firstNode at
    // 50, id 307 is row 7 and so node 57. Outside that range n is just firstNode and is not used.
    const int16_t r = int16_t(id % 100);
    const int16_t n = int16_t(st.firstNode + (id >= 200 && id < 1400 ? r : 0));
    // Stops ids between the columns' rows, and rows beyond the last node, before they can reach
    // the record.
    if (id >= 200 && id < 1400 && (r >= kUcEdRows || n >= kCampaignNodes)) return;
    if (id >= kUcEdNodeRow && id < kUcEdNodeRow + kUcEdRows) {
        st.selected = n;
    } else if (id >= kUcEdScenarioRow && id < kUcEdScenarioRow + kUcEdRows) {
        // A node without a scenario name goes straight to the list; one that has a name asks
        // first, and a key other than C or R changes nothing.
        if (UcScenarioName(n).empty()) {
            st.pickingFor = n;
        } else {
            const int16_t key = HelpLineQuestion("Clear or Replace this scenario? (C/R) ");
            if (key == 'c') ClearNode(n);
            // The old scenario stays linked until another is linked in its place, so cancelling
            // the list keeps it.
            if (key == 'r') st.pickingFor = n;
        }
    } else if (id >= kUcEdBuildRow && id < kUcEdBuildRow + kUcEdRows) {
        int32_t v = 0;
        if (PromptNumber("Amount of buy points (0-> game default) : ", v))
            UcSet(kUcBuildPoints, n, 0, EditorPoints(v));
    } else if (id >= kUcEdSupportRow && id < kUcEdSupportRow + kUcEdRows) {
        int32_t v = 0;
        if (PromptNumber("Amount of support troop buy points (0-> game default) : ", v))
            UcSet(kUcSupportPoints, n, 0, EditorPoints(v));
    } else if (id >= kUcEdFlightsRow && id < kUcEdFlightsRow + kUcEdRows) {
        int32_t v = 0;
        if (PromptNumber("Amount of air strikes (-1[=use preferences value] or 0[=none] to 50) : ", v))
            UcSet(kUcFlights, n, 0, EditorFlights(v));
    } else if (id >= 300 && id < 1000) {
        // The column is found by its own range of ids; an id that falls between two columns
        // changes nothing.
        for (const LinkColumn& c : kLinks)
            if (id >= c.id && id < c.id + kUcEdRows) EditLink(st, n, c);
    } else {
        switch (id) {
        case kUcEdNation:
            UcSet(kUcNation, NationPickerScreen(0));
            break;
        case kUcEdName: {
            char line[kPromptLength + 1];
            if (Prompt("Input Campaign Name  : ", line)) UcSetName(line);
            break;
        }
        case kUcEdEndCampaign:
            // The end of the campaign is selected like a node, and the next click on a link stores
            // it there.
            st.selected = kEditorEndNode;
            break;
        case kUcEdClearSelection:
            st.selected = kNoSelection;
            break;
        case kUcEdNextPage:
            // Stops at the last page's first node, so that page may repeat rows of the one before
            // it.
            st.firstNode = int16_t(std::min<int>(st.firstNode + kUcEdRows, kUcEdLastPage));
            break;
        case kUcEdPreviousPage:
            st.firstNode = int16_t(std::max<int>(st.firstNode - kUcEdRows, 0));
            break;
        case kUcEdCoreType:
            // A core type other than 1 counts as open, so the first press makes it fixed and the
            // second stores 0.
            UcSet(kUcCoreType, UcGet(kUcCoreType) == 1 ? 0 : 1);
            break;
        case kUcEdSave:
            // Brought up to date before the write, so that the file holds the right number of
            // linked nodes.
            UcSet(kUcLinkedCount, CountLinked());
            if (WriteUserCampaignFile(st.slot)) {
                char text[48];
                std::snprintf(text, sizeof text, "Campaign saved in slot %d", int(st.slot));
                MessageBox(text, kConfirmColour, false);
            } else {
                MessageBox("FAILED TO SAVE! (press a key to continue)", kErrorColour, true);
            }
            break;
        default:
            if (id >= kUcEdLevelFirst && id <= kUcEdBprDivisor) {
                // The levels and the divisor share this branch but not their limits: 9000 for a
                // level, 9999 for the divisor.
                const bool divisor = id == kUcEdBprDivisor;
                int32_t v = 0;
                if (PromptNumber(divisor ? "Enter new divisor (1000-> 1 VP added per 1000 buy points left) : "
                                         : "Enter new victory score : ",
                                 v))
                    UcSet(*kLevels[id - kUcEdLevelFirst].field, divisor ? EditorDivisor(v) : EditorLevel(v));
            }
            break;
        }
    }
}

// The counterpart of NodeTableAction while the scenario list is up; pickingFor holds the node that
// will get the scenario.
void PickModeAction(EditorState& st, int id) {
    if (id >= kUcEdPickRow && id < kUcEdPickRow + kUcEdRows) {
        const int16_t s = int16_t(st.firstScenario + id - kUcEdPickRow);
        // The list closes when the link succeeds. After an error it stays open for another choice.
        if (s < kScenarioSlots && LinkScenario(st, s, st.pickingFor)) st.pickingFor = kNoSelection;
    } else if (id == kUcEdPickPrevious) {
        st.firstScenario = int16_t(std::max<int>(st.firstScenario - kUcEdRows, 0));
    } else if (id == kUcEdPickNext) {
        st.firstScenario = int16_t(std::min<int>(st.firstScenario + kUcEdRows, kLastPickPage));
    } else if (id == kUcEdCancelPick) {
        st.pickingFor = kNoSelection;
    }
}

} // namespace

// A negative entry counts as a large one, as the unsigned field reads it; so does one past the
// field's range, which would otherwise wrap to a small value.
uint16_t EditorLevel(int32_t entry) {
    // An entry of 70000 gives 9000, where a plain cast to 16 bits would give 4464.
    return entry < 0 || entry > 9000 ? 9000 : uint16_t(entry);
}
// Zero passes unchanged, since it turns the points for unspent budgets off; -1 becomes 9999.
uint16_t EditorDivisor(int32_t entry) {
    return entry < 0 || entry > 9999 ? 9999 : uint16_t(entry);
}
// Numbers that name no node lead to the end of the campaign: 250 stays 250, while -1 and 1500 both
// become kEditorEndNode.
uint16_t EditorLink(int32_t entry) {
    return entry < 0 || entry > kEditorEndNode ? kEditorEndNode : uint16_t(entry);
}
// Bounded above only; a negative amount is stored as typed.
int32_t EditorPoints(int32_t entry) {
    return entry > kCampaignPointsLimit ? kCampaignPointsLimit : entry;
}
// -5 becomes -1, which lets the driver roll the sorties, 0 means none, and 75 becomes 50.
int16_t EditorFlights(int32_t entry) {
    return int16_t(entry < -1 ? -1 : entry > 50 ? 50 : entry);
}

// Reads the comment of each listed slot while drawing, hence the hourglass. gScenarioComment is
// one buffer refilled for each row, so a row's item is added straight after its read.
void DrawScenarioPickPage(int16_t first) {
    Menu* m = &gScreenMenu;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(14);
    PrintAt(250, 50, "%s", "SCENARIO LIST");
    UseFontIfLoaded(gFont1);
    SetTextInk(10);
    SetPointer(0, kPointerHourglass);
    for (int16_t r = 0; r < kUcEdRows; ++r) {
        const int16_t s = int16_t(first + r);
        if (s >= kScenarioSlots) break;
        const int16_t y = int16_t(kRowTop + r * kRowStep);
        ReadScenarioComment(s);
        // On the line of the row's label, which a framed item draws 3 pixels into its box.
        PrintAt(20, int16_t(y + 3), "%3.3d", int(s));
        // A slot without a comment can be clicked all the same; LinkScenario reports an error if
        // its file cannot be loaded.
        if (gScenarioComment[0])
            MenuAddTextAt(int16_t(kUcEdPickRow + r), 60, y, m, "%.60s", gScenarioComment);
        else
            MenuAddTextAt(int16_t(kUcEdPickRow + r), 60, y, m, "%s", "-- Empty Scenario --");
    }
    SetPointer(0, kPointerArrow);
    if (first > 0) {
        MenuAddTextAt(kUcEdPickPrevious, 230, 360, m, "%s", "PREVIOUS");
        SetHelpText(kUcEdPickPrevious, "Show previous part of list");
    }
    if (first < kLastPickPage) {
        MenuAddTextAt(kUcEdPickNext, 330, 360, m, "%s", "NEXT");
        SetHelpText(kUcEdPickNext, "Show next part of list");
    }
}

void UserCampaignEditorScreen(int16_t slot) {
    EditorState st;
    // Brought into range like the driver's slot: -1 opens slot 0, and a number past the top opens
    // kHighestCampaignSlot.
    st.slot = slot < 0 ? 0 : slot > kHighestCampaignSlot ? kHighestCampaignSlot : slot;
    ReadUserCampaignFile(st.slot);
    ReadGameSettings();
    // A slot that holds no campaign starts with the nation from the settings, which is why they
    // are read first, and with budgets for node 0 alone.
    if (!UcCampaignPresent()) {
        UcSet(kUcNation, gSettingsPlayer0);
        UcSet(kUcBuildPoints, 0, 0, 1000);
        UcSet(kUcSupportPoints, 0, 0, 100);
    }
    gScenario.nation[0] = uint8_t(UcGet(kUcNation));
    gScenario.campaignFlag = 0;
    gCampNum = kModeUserCampaign;
    gUsrCampNum = st.slot;
    gScenario.userCampaign = uint16_t(st.slot);
    const int16_t savedWidth = gMinItemWidth;
    // The link columns stand 34 pixels apart, far less than the usual minimum item width of 120,
    // so the minimum is dropped while the editor runs.
    gMinItemWidth = 0;
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    for (;;) {
        ServeMessageQueue();
        if (st.redraw) Redraw(st);
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        // Leaving asks nothing and writes nothing: changes made since the last SAVE are not in the
        // campaign file.
        if (id == kEscapeId) break;
        // A negative id changes nothing and causes no redraw, so an idle pass only serves the help
        // line and the frame.
        if (id >= 0) {
            if (st.pickingFor == kNoSelection)
                NodeTableAction(st, id);
            else
                PickModeAction(st, id);
            st.redraw = true;
        }
        PresentFrame();
    }
    (void)savedWidth;
    gMinItemWidth = kDefaultMinItemWidth;
    // The text background, menu, font and ink are set back for the screen that called the editor,
    // and the click on EXIT is dropped.
    gTextBackground = savedBackground;
    MenuClose(&gScreenMenu);
    MenuClearActive();
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    ClearMouseButtons();
}
