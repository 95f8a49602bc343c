/*
 * Serves the map view of the purchase phase: it adds the buttons and carries out those that
 * change, save or load the map or alter the game's length and visibility. The map generator reads
 * its settings from global inputs, and a MapGenCopy carries a set of them between commands so that
 * the same location can be built again. A command therefore writes the copy to the inputs before
 * generating, or refreshes the copy from the inputs or the last generation.
 */
#include "game/battleui/purchaseview.h"

#include <cstdio>
#include <cstring>

#include "game/battleui/bartext.h"
#include "game/battleui/deploymap.h"
#include "game/battleui/markers.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/mapedit/genscreen.h"
#include "game/menus/savelists.h"
#include "game/setup/battleloc.h"
#include "game/setup/locationtable.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/inputline.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr uint16_t kLastPresetLocation = 250;

// Gives an empty string for a number beyond the table or an entry without a name, so the result
// can always be printed.
const char* LocationName(uint16_t location) {
    return location < kRegionNameCount && gRegionNames[location] ? gRegionNames[location] : "";
}

void SetBattleLocationName(const char* name) {
    std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", name);
}

// One row of a button table: the command number, the position, the picture frame and the shortcut
// key.
struct ViewButton {
    int16_t id, x, y, frame;
    char key;
};

// Numbers 9, 10, 13, 14 and 21 are not handled by RunPurchaseViewCommand, which returns false for
// them; the caller has to serve them.
constexpr ViewButton kViewMapButtons[] = {
    {206, 4, 20, 260, '/'},  {202, 36, 20, 725, '='},   {201, 68, 20, 720, ','},   {204, 4, 55, 730, '_'},
    {205, 36, 55, 700, '?'}, {203, 68, 55, 545, '.'},   {9, 4, 90, 300, '+'},      {10, 36, 90, 305, '-'},
    {21, 68, 90, 440, 'q'},  {13, 4, 125, 460, 'z'},    {14, 36, 125, 285, 'o'},   {209, 68, 125, 290, '^'},
    {33, 4, 350, 445, 'e'},  {207, 36, 350, 1026, ')'}, {208, 68, 350, 1031, 'c'},
};
constexpr ViewButton kPlainButtons[] = {
    {9, 36, 235, 300, '+'},
    {10, 68, 235, 305, '-'},
    {21, 68, 305, 440, 'q'},
};

void ChangeMapLocation(MapGenCopy& copy) {
    uint16_t location = gScenario.location;
    // A cancelled prompt leaves the scenario's location and the map as they were.
    if (!AskMapLocation(location)) {
        ClearMessageBar();
        return;
    }
    gScenario.location = location;
    FillPaneRecorded(kMessageBarPane, 12);
    gCurrentPane = kMessageBarPane;
    PrintAt(16, 8, "using KF Vask map location ID %d -> %s \n", location, LocationName(location));
    RefreshScreen();
    // Starts from cleared settings and keeps just the arid and savannah choices of the old map.
    // They must be in the inputs before the generator runs.
    MapGenCopy fresh{};
    fresh.arid = copy.arid;
    fresh.savannah = copy.savannah;
    fresh.roadsideMode = -1;
    GenCopyToInputs(fresh);
    copy.locationName[0] = 0;
    GenerateMapForRegion(true);
    // Read back after generating, so that a later rebuild of this location uses the settings this
    // map was made with.
    copy = GenCopyFromLastGeneration();
    SetBattleLocationName(LocationName(location));
    ToggleObjectiveFlags(false, false);
    Delay(2000);
    ClearMessageBar();
}

// Generates the current location again from the kept settings. An empty name in the copy leaves
// the scenario's name alone.
void RebuildSameLocation(const MapGenCopy& copy) {
    FillPaneRecorded(kMessageBarPane, 12);
    gCurrentPane = kMessageBarPane;
    PrintAt(16, 8, "Rebuild location ID %d -> %s\n", gScenario.location, copy.locationName);
    RefreshScreen();
    GenCopyToInputs(copy);
    if (copy.locationName[0] != 0) SetBattleLocationName(copy.locationName);
    // The preset is reset to -1 each time, so a width chosen for an earlier map is not carried
    // over; a wide river asks for a new one.
    gPresetRiverWidth = -1;
    if (gWideRiver) {
        Delay(1000);
        gPresetRiverWidth = AskRiverWidth();
    }
    GenerateMapForRegion(true);
    ToggleObjectiveFlags(false, false);
    ClearMessageBar();
}

} // namespace

MapGenCopy GenCopyFromLastGeneration() {
    // The values are given by position, so they must follow the order of the members in
    // MapGenCopy.
    MapGenCopy c{gLastGenArid,       gLastGenSavannah,     gFrozenRiver,
                 gLastGenSeasonCode, gLastGenTownDensity,  gLastGenAltFieldsA,
                 gLastGenAltFieldsB, gLastGenRoadsideMode, {}};
    std::memcpy(c.locationName, gLastGenLocationName, sizeof c.locationName);
    // The name is copied as raw bytes, so the last one is forced to zero to make sure the string
    // ends.
    c.locationName[sizeof c.locationName - 1] = 0;
    return c;
}

// Takes the settings waiting for the next generation, whereas GenCopyFromLastGeneration takes
// those of the map already made. The name comes from the scenario and is cut to 29 characters.
MapGenCopy GenCopyFromInputs() {
    MapGenCopy c{gAridTerrain, gSavannahTerrain, gFreezeRivers, gSeasonCode, gTownDensity,
                 gAltFieldsA,  gAltFieldsB,      gRoadsideMode, {}};
    std::snprintf(c.locationName, sizeof c.locationName, "%.29s", gScenario.locationName);
    return c;
}

// Does not write the location name; RebuildSameLocation sets that itself.
void GenCopyToInputs(const MapGenCopy& c) {
    gAridTerrain = c.arid;
    gSavannahTerrain = c.savannah;
    gFreezeRivers = c.freezeRivers;
    gSeasonCode = c.seasonCode;
    gTownDensity = c.townDensity;
    gAltFieldsA = c.altFieldsA;
    gAltFieldsB = c.altFieldsB;
    gRoadsideMode = c.roadsideMode;
}

// The stored length ends up within 1..90, so an entry of 0 becomes 1 and 120 becomes 90.
// Cancelling keeps the old length.
void AskGameLength() {
    const int16_t n = InputNumber(kHelpLinePane, "Enter Game Length ");
    if (n == kInputCancelled) return;
    uint8_t length = uint8_t(n & 0xFF);
    if (length == 0) length = 1;
    if (length > 90) length = 90;
    gScenario.length = length;
}

// Changes the caller's value only when it returns true. An entry of 400 gives 250.
bool AskMapLocation(uint16_t& location) {
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) : ", int(kLastPresetLocation));
    const int16_t n = InputNumber(kHelpLinePane, prompt);
    if (n == kInputCancelled) return false;
    // A preset location is 0..250: a negative number would name no row of the region tables.
    location = uint16_t(n < 0 ? 0 : n > kLastPresetLocation ? kLastPresetLocation : n);
    return true;
}

void AskVisibility() {
    const int16_t n = InputNumber(kHelpLinePane, "Set Visibility [0..90] : ");
    if (n == kInputCancelled) return;
    // Clamped before the cast to a byte; otherwise 300 would wrap to 44 instead of giving 90.
    gScenario.visibility = uint8_t(n < 0 ? 0 : n > 90 ? 90 : n);
}

int16_t AskRiverWidth() {
    const int16_t n = InputNumber(kHelpLinePane, " How wide should the river be? (0-9 (x2)) ");
    return int16_t(n < 0 ? 0 : n > 9 ? 9 : n);
}

// Opens the menu and fills it with the full set of buttons when the map may be changed, or with
// just zoom and exit when it may not. The location serves only as the number shown in one help
// text.
void AddPurchaseViewButtons(uint16_t location) {
    if (gMapChangeAllowed) {
        MenuOpen(&gScreenMenu, 4, 7, -1, "");
        PrintAt(4, 1, "    VIEW MAP");
        for (const ViewButton& b : kViewMapButtons)
            MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, int16_t(b.key));
        SetHelpText(206, "Redraw a new Default Map for the current opponents [/]");
        SetHelpText(202, "Redraw Map for the current Battle Location ( %d ) [=]", location);
        SetHelpText(201, "Change Map ID [,]");
        SetHelpText(204, "Redraw V-Hexes ONLY [_]");
        SetHelpText(205, "Goto the HELP screen [?]");
        SetHelpText(203, "Change Game Length ( 90 turns max ) [.]");
        SetHelpText(9, "Zoom In [+]");
        SetHelpText(10, "Zoom Out [-]");
        SetHelpText(21, "exit viewing/changing the map");
        SetHelpText(13, "Edit Victory Objectives\n");
        SetHelpText(14, "Make V hexes visible/invisible\n");
        SetHelpText(209, "Change Visibility for this game [^]");
        SetHelpText(33, "Save the Map [e]");
        SetHelpText(207, "Go to the Random Map Generator [)]");
        SetHelpText(208, "Load a Custom Map [c]");
    } else {
        MenuOpen(&gScreenMenu, 4, 7, -1, "");
        for (const ViewButton& b : kPlainButtons)
            MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, int16_t(b.key));
        SetHelpText(9, "Zoom In [+]");
        SetHelpText(10, "Zoom Out [-]");
        SetHelpText(21, "exit viewing the map");
    }
}

// Returns true when the command was handled here and false when the caller must deal with it. The
// copy is passed by reference because commands 201, 206 and 207 replace it, and 202 builds from
// whatever it then holds.
bool RunPurchaseViewCommand(int16_t id, MapGenCopy& copy) {
    switch (id) {
    case 201:
        ChangeMapLocation(copy);
        return true;
    case 202:
        RebuildSameLocation(copy);
        return true;
    case 203:
        AskGameLength();
        return true;
    case 204:
        PlaceVictoryHexes();
        ToggleObjectiveFlags(false, false);
        return true;
    case 205:
        // Palette cycling is stopped while the help screen is up and started again afterwards.
        StopPaletteCycle();
        ShowHelpScreen(3);
        StartPaletteCycle();
        return true;
    case 206:
        // The new location is set up first, then its inputs are copied, and only then is the map
        // generated, so that the copy describes this map.
        SetUpBattleLocation();
        copy = GenCopyFromInputs();
        GenerateMapForRegion(true);
        ToggleObjectiveFlags(false, false);
        return true;
    case 207:
        // The generator screen starts from the kept settings, and whatever the inputs hold on
        // return becomes the new copy.
        GenCopyToInputs(copy);
        MapGeneratorScreen();
        copy = GenCopyFromInputs();
        return true;
    case 208:
        LoadMapListScreen();
        // The loaded map replaces the old one, so the overview has to be marked stale and the
        // victory hexes placed anew. The copy keeps its earlier settings.
        MarkOverviewStale();
        PlaceVictoryHexes();
        ToggleObjectiveFlags(false, false);
        return true;
    case 209:
        AskVisibility();
        return true;
    case 33:
        SaveMapListScreen();
        // The save list has used the screen, so the help line is filled and the map is drawn again
        // with the cursor in view.
        FillPaneRecorded(kHelpLinePane, 2);
        KeepCursorInView();
        DrawMapView(false, gViewSide);
        return true;
    default:
        return false;
    }
}
