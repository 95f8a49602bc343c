/*
 * Runs the build page as a polling loop: each pass takes a menu button, a key or a mouse click and
 * applies it to the build hex or the view. The actions share one BuildPage, which holds the build
 * hex and the trench-laying state, and they change the map objects, hex tables and the side's
 * build points directly. An action tests its conditions before it spends or refunds a point and
 * reports whether anything changed, which decides if the overview and message bar are refreshed.
 * Trenches differ: a button arms the mode, and map clicks then supply the end points.
 */
#include "game/battleui/buildmenu.h"

#include "game/ai/obstacles.h"
#include "game/battleui/bartext.h"
#include "game/common/gamemodes.h"
#include "game/common/records.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/edittools.h"
#include "game/map/fixup.h"
#include "game/map/hedges.h"
#include "game/map/lines.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/terrain.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr int16_t kTrenchTool = 56;
constexpr int kMineStrengthMost = 900;

// Any value other than 1 counts as side 0, so the result can index the per-side arrays.
int16_t Player() {
    return gCurrentPlayer == 1 ? 1 : 0;
}

// Must be tested before Index is used on the hex tables, because a fresh page starts at -1, -1.
// The actions put it first in their conditions and rely on short-circuit evaluation.
bool HexInTables(const BuildPage& p) {
    return IsOnMap(p.hexX, p.hexY);
}

int Index(const BuildPage& p) {
    return HexIndex(p.hexX, p.hexY);
}

bool HasTrench(const BuildPage& p) {
    return (gBlock[Index(p)].flags & kHexTrench) != 0;
}

void TrenchOff(BuildPage& p) {
    p.trenchMode = false;
    p.trenchStarted = false;
}

bool IsMinefieldShape(uint16_t shape) {
    return shape >= kShapeMinefield && shape <= kShapeMinefield + 3;
}

// One shape per 10 strength, held to four shapes: 10 gives the first, 40 the fourth, and 50 or
// more stays at the fourth.
uint16_t MinefieldShape(int strength) {
    int c = strength / 10 - 1;
    c = c < 0 ? 0 : c > 3 ? 3 : c;
    return uint16_t(kShapeMinefield + c);
}

// Strength below 20 uses the first pair of shapes and 20 or more the next pair; the random number
// picks one of the pair.
uint16_t TeethShape(int strength) {
    return uint16_t((strength >= 20 ? kShapeTeeth + 2 : kShapeTeeth) + RandomBelow(2));
}

void SpendPoint() {
    --gMineBuy2[Player()];
}
void GivePointBack() {
    ++gMineBuy2[Player()];
}

void RefitTrench(int16_t x, int16_t y) {
    int16_t arm = -1;
    gRiver[HexIndex(x, y)] = FitTrenchTile(x, y, arm);
}

void RebuildMapFixUps() {
    MarkBuildingHexes();
    FixUpMapHexes();
    BuildEdgeTiles();
}

} // namespace

// Starts from the middle column, so a 40 column map gives 20. In campaign 3 a nonzero limit of the
// side replaces it and is then clamped: 38 becomes 35, and 2 becomes 5.
int16_t BuildLimitColumn(int16_t side) {
    int limit = gMaxX / 2;
    if (gCampNum == 3) {
        const uint16_t own = side == 1 ? gScenario.userCampaignB : gScenario.userCampaignA;
        if (own != 0) limit = own;
    }
    if (limit < 5) limit = 5;
    if (limit > gMaxX - 5) limit = gMaxX - 5;
    return int16_t(limit);
}

// The limit column itself counts as own ground. With a limit of 20, a side whose mapSide is 1 may
// build from column 20 upward, the other from 20 downward.
bool InOwnBuildHalf(int16_t x) {
    if (gEditorMode == 1) return true;
    const int16_t side = Player();
    const int16_t limit = BuildLimitColumn(side);
    return gScenario.mapSide[side] == 1 ? x >= limit : x <= limit;
}

// Each call adds 10 strength for one point, either to the minefield already on the hex or to a new
// object in a free field-work slot. Column 0 is refused, as are hexes with wire or a trench.
// Trench laying is switched off even when a later test refuses the hex.
bool AddMinefieldAtBuildHex(BuildPage& p) {
    if (!HexInTables(p) || !InOwnBuildHalf(p.hexX) || p.hexX < 1 || gMineBuy2[Player()] == 0) return false;
    if (gWire[Index(p)] != 0) return false;
    TrenchOff(p);
    if (HasTrench(p)) return false;
    int16_t o = ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, p.hexX, p.hexY);
    int strength = 0;
    if (o >= 0) {
        if (gLoc[o].shape0 == kShapeWire) return false;
        strength = gLoc[o].direction1;
    } else {
        o = LastFreeObject(kObjFieldWorkFirst, kObjFieldWorkLast);
        if (o < 0) return false;
    }
    // Tested before the increase, so 890 can still grow to 900 and nothing goes beyond it.
    if (strength >= kMineStrengthMost) return false;
    strength += 10;
    SetHexMine(Index(p), 1);
    SetHexWire(Index(p), 0);
    SpendPoint();
    PlaceObject(o, p.hexX, p.hexY);
    MapObjectRecord& m = gLoc[o];
    m.shape0 = MinefieldShape(strength);
    m.direction1 = int16_t(strength);
    m.direction0 = 5;
    m.owner = uint16_t(Player());
    m.hidden = 1;
    return true;
}

// Takes back 10 strength and returns one point. At 0 the object is removed and the hex marks are
// cleared with it, so the tables and the object list agree; otherwise the shape is chosen again,
// for example the third one when 40 drops to 30.
bool SubtractMinefieldAtBuildHex(BuildPage& p) {
    if (!HexInTables(p) || !InOwnBuildHalf(p.hexX) || gWire[Index(p)] != 0) return false;
    TrenchOff(p);
    const int16_t o = ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, p.hexX, p.hexY);
    if (o < 0 || !IsMinefieldShape(gLoc[o].shape0) || gLoc[o].direction1 < 10) return false;
    gLoc[o].direction1 = int16_t(gLoc[o].direction1 - 10);
    GivePointBack();
    if (gLoc[o].direction1 == 0) {
        RemoveObject(o);
        SetHexMine(Index(p), 0);
        SetHexWire(Index(p), 0);
    } else {
        gLoc[o].shape0 = MinefieldShape(gLoc[o].direction1);
    }
    return true;
}

// A hex holds either mines or wire, so both tables and the object on the hex are checked. Wire has
// no strength steps: a second call on the same hex is refused.
bool AddWireAtBuildHex(BuildPage& p) {
    if (!HexInTables(p) || !InOwnBuildHalf(p.hexX) || p.hexX < 1 || gMineBuy2[Player()] == 0) return false;
    if (gMine[Index(p)] != 0 || gWire[Index(p)] != 0) return false;
    TrenchOff(p);
    if (HasTrench(p)) return false;
    const int16_t there = ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, p.hexX, p.hexY);
    if (there >= 0 && (gLoc[there].shape0 == kShapeWire || IsMinefieldShape(gLoc[there].shape0))) return false;
    if (LastFreeObject(kObjFieldWorkFirst, kObjFieldWorkLast) < 0 || !CanBuildAtHex(p.hexX, p.hexY)) return false;
    // The wire layer of the computer's field works writes the same object and spends the point.
    return PlaceWireObstacle(p.hexX, p.hexY);
}

// The whole obstacle goes in one step for one point, unlike mines and teeth, which are reduced by
// 10 at a time.
bool RemoveWireAtBuildHex(BuildPage& p) {
    if (!HexInTables(p) || !InOwnBuildHalf(p.hexX) || gMine[Index(p)] != 0 || gWire[Index(p)] == 0) return false;
    TrenchOff(p);
    const int16_t o = ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, p.hexX, p.hexY);
    if (o < 0) return false;
    gLoc[o].direction1 = 0;
    GivePointBack();
    RemoveObject(o);
    gLoc[o].shape0 = gLoc[o].shape1 = 0xFFFF;
    SetHexMine(Index(p), 0);
    SetHexWire(Index(p), 0);
    return true;
}

// AddDragonsTeethToHex does the placing and may refuse, so the point is spent only after it
// succeeds. The trench test comes before TrenchOff here, so a refusal for a trench leaves the
// laying mode as it was.
bool AddDragonsTeethAtBuildHex(BuildPage& p) {
    if (!HexInTables(p) || !InOwnBuildHalf(p.hexX) || HasTrench(p) || gMineBuy2[Player()] == 0) return false;
    TrenchOff(p);
    if (!AddDragonsTeethToHex(p.hexX, p.hexY, Player())) return false;
    SpendPoint();
    HexRecord& h = gBlock[Index(p)];
    // On a hex flagged as a building of either kind, the teeth take away the paved tile and set
    // the slope flag.
    if ((h.flags & (kHexBuilding | kHexWoodenBuilding)) != 0) {
        gPaved[Index(p)] = kNoTile;
        SetHexFlags(Index(p), kHexSlope);
    }
    return true;
}

bool SubtractDragonsTeethAtBuildHex(BuildPage& p) {
    if (!HexInTables(p) || !InOwnBuildHalf(p.hexX)) return false;
    TrenchOff(p);
    const int16_t o = ObjectOfRangeAt(kObjTeethFirst, kObjTeethLast, p.hexX, p.hexY);
    if (o < 0 || gLoc[o].direction1 < 10) return false;
    gLoc[o].direction1 = int16_t(gLoc[o].direction1 - 10);
    GivePointBack();
    if (gLoc[o].direction1 == 0) {
        RemoveObject(o);
        SetHexDragon(Index(p), 0);
    } else {
        // The shape is drawn at random again, so the picture may change even when the strength
        // stays in the same band, as from 30 to 20.
        gLoc[o].shape0 = TeethShape(gLoc[o].direction1);
    }
    return true;
}

bool RemoveFireTrenchAtBuildHex(BuildPage& p) {
    if (!HexInTables(p) || !InOwnBuildHalf(p.hexX)) return false;
    TrenchOff(p);
    if (!HasTrench(p)) return false;
    // Flag and tile are cleared first, so the rebuild below works on the map without this trench
    // hex.
    ClearHexFlags(Index(p), kHexTrench);
    gRiver[Index(p)] = kNoTile;
    p.startX = p.startY = -1;
    p.trenchDirection = -1;
    RebuildMapFixUps();
    GivePointBack();
    return true;
}

// Only arms or disarms the mode; the trench itself is laid by TrenchClick. Arming forgets the
// earlier start and direction.
void ToggleTrenchLaying(BuildPage& p) {
    if (!InOwnBuildHalf(p.hexX) || gMineBuy2[Player()] == 0) return;
    if (p.trenchMode) {
        TrenchOff(p);
        return;
    }
    p.trenchMode = true;
    p.trenchStarted = false;
    p.trenchDirection = -1;
}

// Works in pairs of clicks: the first stores the start, the second lays the trench. Clicking the
// start again, say (4,7) twice, makes a trench of that single hex and ends the mode.
void TrenchClick(BuildPage& p, int16_t x, int16_t y) {
    if (!p.trenchMode || !IsOnMap(x, y)) return;
    if (!p.trenchStarted) {
        p.trenchStarted = true;
        p.startX = p.hexX = x;
        p.startY = p.hexY = y;
        return;
    }
    if (x == p.startX && y == p.startY) {
        ApplyEditorTool(x, y, kTrenchTool);
        RefitTrench(x, y);
        TrenchOff(p);
        return;
    }
    // The direction of the previous line goes in and the new one is kept for the next line; -1 as
    // the result ends the laying.
    const int16_t result = BuildTrenchLine(p.startX, p.startY, x, y, p.trenchDirection);
    p.trenchDirection = result;
    RefitTrench(x, y);
    RefitTrench(p.startX, p.startY);
    RebuildMapFixUps();
    p.hexX = x;
    p.hexY = y;
    // The mode can stay armed, but the next click picks a fresh start instead of continuing from
    // this end.
    p.trenchStarted = false;
    p.startX = p.startY = -1;
    if (result == -1) TrenchOff(p);
}

namespace {

// The id ties a row together: it selects the help text, is given to the menu, and comes back from
// MenuPoll to RunButton. pzbut chooses both the shape set that frame refers to and the menu call
// that adds the button.
struct PageButton {
    int16_t id, x, y, frame;
    bool pzbut;
    char key;
    const char* help;
};

// A new row also needs a case in RunButton, otherwise pressing it does nothing.
const PageButton kPageButtons[] = {
    {2, 4, 20, 144, true, 'a', "Add a Minefield at the Cursor Location\n"},
    {3, 36, 20, 148, true, 's', "Subtract a Minefield from the Cursor Location\n"},
    {6, 68, 20, 300, false, '+', "Zoom the Map\n"},
    {4, 4, 50, 152, true, 'd', "Add Dragon's Teeth to the Cursor Location\n"},
    {5, 36, 50, 156, true, 'x', "Subtract Dragon's Teeth from the Cursor Location\n"},
    {7, 68, 50, 305, false, '-', "Unzoom the Map\n"},
    {9, 4, 80, 160, true, 't', "Add a fire trench - set start & end points"},
    {10, 36, 80, 164, true, 'y', "Remove any fire trench from hex"},
    {11, 4, 110, 168, true, 'w', "Add barbed wire to hex"},
    {12, 36, 110, 172, true, 'r', "Remove any barbed wire from hex"},
    {8, 36, 140, 440, false, 'q', "Quit the Build Menu\n"},
};

void SetPageHelp() {
    for (const PageButton& b : kPageButtons)
        SetHelpText(b.id, "%s", b.help);
}

void DrawMessageBar(const BuildPage& p) {
    FillPaneRecorded(kMessageBarPane, 0);
    gCurrentPane = kMessageBarPane;
    gTextBackground = -1;
    SetTextInk(13);
    PrintAt(20, 4, "%s", p.trenchMode ? "Laying Trenches - select start & end points" : "MOVE CURSOR TO BUILD HEX");
    PrintAt(20, 14, "Build Points %u", unsigned(uint16_t(gMineBuy2[Player()])));
    SetTextInk(10);
}

void DrawPage(const BuildPage& p) {
    ApplyScreenSize();
    MenuSetActive(&gScreenMenu);
    if (gScreenWidth == 640) DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, 12, 0, 0);
    FillPaneRecorded(kRightPanel, 0);
    DrawMapView(false, gCurrentPlayer);
    gCurrentPane = kRightPanel;
    // The menu is opened before the loop adds its buttons, so every full redraw builds the button
    // set anew from the table.
    MenuOpen(&gScreenMenu, 4, 7, -1, " ");
    SetTextInk(1);
    PrintAt(38, 4, "BUILD");
    SetTextInk(10);
    for (const PageButton& b : kPageButtons) {
        if (b.pzbut)
            MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gPzButShapes, b.frame, int16_t(b.key));
        else
            MenuAddButtonWithKey(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, b.key, "%s", "");
    }
    DrawOverviewMap(gCurrentPlayer, false);
    DrawMessageBar(p);
    RefreshScreen();
}

// Zoom stays within 0 to 5. The view is centred on the cursor even when the limit stops the
// change.
void Zoom(int16_t id) {
    if (id == 6 && gZoom < 5) SetMapZoom(int16_t(gZoom + 1));
    if (id == 7 && gZoom > 0) SetMapZoom(int16_t(gZoom - 1));
    CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
}

// Avoids a full page redraw; the bar is drawn again because it shows the remaining build points.
void AfterChange(BuildPage& p) {
    KeepCursorInViewMargin();
    MarkOverviewStale();
    DrawMessageBar(p);
}

void RunButton(BuildPage& p, int id) {
    bool changed = false;
    switch (id) {
    case 2: changed = AddMinefieldAtBuildHex(p); break;
    case 3: changed = SubtractMinefieldAtBuildHex(p); break;
    case 4: changed = AddDragonsTeethAtBuildHex(p); break;
    case 5: changed = SubtractDragonsTeethAtBuildHex(p); break;
    case 11: changed = AddWireAtBuildHex(p); break;
    case 12: changed = RemoveWireAtBuildHex(p); break;
    case 10: changed = RemoveFireTrenchAtBuildHex(p); break;
    // The map is unchanged here, so only the bar is redrawn to switch its prompt.
    case 9: ToggleTrenchLaying(p); DrawMessageBar(p); break;
    case 6:
    case 7: Zoom(int16_t(id)); break;
    case 8:
    case 9999: p.quit = true; break;
    default: break;
    }
    if (changed) AfterChange(p);
}

// The six hex directions of the digit keys: NW, NE, E, SE, SW, W.
int16_t KeyDirection(int16_t key) {
    // Numbers run clockwise from east, 0 for E to 5 for NE. Keys 8 and 2 give -1 because RunKey
    // handles them as plain row steps.
    switch (key) {
    case '7': return 4;
    case '9': return 5;
    case '6': return 0;
    case '3': return 1;
    case '1': return 2;
    case '4': return 3;
    default: return -1;
    }
}

// With enter set, the mouse test is skipped and the present cursor hex is used. While trench
// laying is armed the hex goes to TrenchClick; otherwise it becomes the build hex.
void HandleMapClick(BuildPage& p, bool enter) {
    if (!enter && !HandleMapLeftClick()) return;
    if (p.trenchMode) {
        TrenchClick(p, gCursorX, gCursorY);
        CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
        MarkOverviewStale();
        DrawMessageBar(p);
        return;
    }
    DrawMapView(false, gCurrentPlayer);
    // The outermost hexes are not taken: with 40 columns only 1 to 38 count, and a click outside
    // keeps the previous build hex.
    if (gCursorX >= 1 && gCursorX <= gMaxX - 2 && gCursorY >= 1 && gCursorY <= gMaxY - 2) {
        p.hexX = gCursorX;
        p.hexY = gCursorY;
    }
    if (gSelectedUnit >= 0 && gSelectedUnit < kUnitSlots) {
        DrawUnitStatusLine(gSelectedUnit, 0);
        MessagePause();
    }
}

// Returns true when the key was a cursor key, so the caller skips scrolling in that pass. The
// direction keys carry the build hex along, while 8 and 2 move only the cursor.
bool RunKey(BuildPage& p, int16_t key) {
    if (key == '8' || key == '2') {
        if (key == '8' && gCursorY > 0) --gCursorY;
        if (key == '2' && gCursorY < gMaxY - 1) ++gCursorY;
        CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
        return true;
    }
    const int16_t d = KeyDirection(key);
    if (d >= 0) {
        MoveCursorInDirection(d, false, false, 1);
        p.hexX = gCursorX;
        p.hexY = gCursorY;
        CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
        return true;
    }
    if (key == 13) HandleMapClick(p, true);
    return false;
}

} // namespace

// The page state is local, so each visit starts without a build hex and with trench laying off.
// redraw starts true, which makes the first pass draw the whole page.
void BuildMenuScreen() {
    const KeptTextSettings keptText;
    BuildPage page;
    ClearHelpTexts();
    FillPaneRecorded(kRightPanel, 0);
    MenuClearActive();
    while (!page.quit) {
        ServeMessageQueue();
        if (page.redraw) {
            DrawPage(page);
            page.redraw = false;
        }
        SetPageHelp();
        UpdateHelpLine(10, true);
        const int id = MenuPoll(true);
        bool moved = false;
        if (id > 0) {
            // The button's own key is dropped, so that the next pass does not read it as a map
            // key.
            gKeyCode = 0;
            RunButton(page, id);
            ClearMouseButtons();
        } else {
            int16_t key = gKeyCode;
            gKeyCode = 0;
            if (key > 0) moved = RunKey(page, key);
            if (!moved && !page.quit && ScrollViewByKeysOrEdge()) {
                ClearMouseButtons();
                DrawOverviewMap(gCurrentPlayer, false);
                DrawMapView(false, gCurrentPlayer);
            }
        }
        // The overview gets the click first. The map is asked only if the overview did not take it
        // and no button was pressed, so one click does not act twice.
        if (!page.quit && HandleOverviewClick(gCurrentPlayer, true)) {
            ClearMouseButtons();
            DrawOverviewMap(gCurrentPlayer, false);
            CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
            page.redraw = true;
        } else if (!page.quit && id <= 0) {
            HandleMapClick(page, false);
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
}
