/*
 * Turns an editor tool number into changes to one hex or to a disc of hexes. ApplyEditorTool
 * checks the position, asks for the kinds that fit the battle's climate and switches on the tool;
 * simple tools write the hex record and the overlay layers in place, while others go through the
 * helpers below or the terrain setters. Ground row, hex record and overlay tiles lie in parallel
 * arrays under one hex index, so a tool that changes one has to settle the others as well. Where a
 * tool uses a setter and also writes fields itself, the setter runs first so that the tool's
 * values stand.
 */
#include "game/map/edittools.h"

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/lines.h"
#include "game/map/mapgen.h"
#include "game/map/setters.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"

int16_t gSpecialBuildingKind = 0;

// Position is the key: entry 0 belongs to tool 6, so "Thick Ice" at entry 68 is tool 74. Numbers
// without a name hold an empty entry, because dropping one would shift the names after it. Some
// names occur twice, such as "Swamp" for tools 8 and 66, so a name does not identify a tool.
const char* const EditorToolNames[kEditorToolNameCount] = {
    "..........",
    "Clear",
    "Swamp",
    "Level 1 Hill",
    "Level 2 Hill",
    "Rough",
    "Water",
    "Trees",
    "Secondary Road",
    "Paved Road",
    "Stream",
    "Wooden House",
    "Stone Building",
    "Grass Field",
    "",
    "Beach",
    "Wheat Field",
    "Light Damage",
    "Heavy Damage",
    "",
    "",
    "",
    "Crops",
    "Level 3 Hill",
    "Pavement",
    "Government Building",
    "Factory",
    "Airfield Building",
    "Misc. Building",
    "",
    "Level 4 Hill",
    "Level 5 Hill",
    "Level 6 Hill",
    "Level 7 Hill",
    "Level 8 Hill ",
    "Level 9 Hill",
    "Level 10 Hill",
    "Level 11 Hill",
    "Level 12 Hill",
    "Level 13 Hill",
    "Level 14 Hill",
    "Level 15 Hill",
    "Orchard",
    "Winter Grass",
    "Snow Drifts",
    "Paddy Field",
    "Impassable",
    "Mud",
    "Map Text",
    "Bocage Hedgerow",
    "Trench",
    "Volcanic Sand",
    "Soft Sand",
    "Railway",
    "Laying Rail",
    "Tramlines",
    "Tilled Field",
    "Mid winter fields",
    "Light snow winter fields",
    "Winter Swamp",
    "Swamp",
    "Red Sand",
    "Grey Sand",
    " Grey Rough Terrain",
    "Rough Terrain",
    "Desert Rough",
    "Snow Rough",
    "Crop Stubble",
    "Thick Ice",
    "Frozen Stream",
    "Rough",
    "Clear",
    "Bare Earth/Arid Soil",
    "Sand",
    "Cobblestones",
    "Cobblestones",
    "Grass",
    "Grass",
    "Leaves",
    "Earth",
};

const char* const BuildingSizeNames[3] = {"random size", "single hex", "multiple hex"};

const char* EditorToolName(int16_t tool) {
    // The range test must come before the subtraction: tool 86 would give index 80, one past the
    // last of the 80 entries.
    if (tool < kFirstEditorTool || tool > kLastEditorTool) return "";
    return EditorToolNames[tool - kFirstEditorTool];
}

namespace {

constexpr uint32_t kUnbuildableFlags = kHexPavedRoad | kHexRoad | kHexWoodBridge | kHexStoneBridge |
                                       kHexBuilding | kHexWoodenBuilding | kHexWater | kHexStream;

// Leaves out a border one hex wide: with gMaxX at 20, columns 1 to 18 pass. The table test is a
// second limit, so that a position that passes can be used as an array index.
bool IsInnerHex(int x, int y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2 && IsInHexTables(x, y);
}

bool IsRedSandLocation(uint16_t location) {
    static constexpr uint16_t kCodes[] = {20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174};
    for (uint16_t c : kCodes)
        if (c == location) return true;
    return false;
}

// Smoke is kept twice, in the record and as an overlay tile, so both are reset together.
void ClearOverlays(int i) {
    gBlock[i].smoke = 0;
    gSmoke[i] = gRoad[i] = gPaved[i] = gField[i] = gRiver[i] = kNoTile;
}

// For ground that may have a stream running through it: the river layer holds the stream piece,
// and the caller decides what becomes of it.
void ClearOverlaysButRiver(int i) {
    gBlock[i].smoke = 0;
    gSmoke[i] = gRoad[i] = gPaved[i] = gField[i] = kNoTile;
}

// Wrecks, markers, flags and tags (objects 1201 and above) leave a hex turned to open ground or
// water; the units and the lower markers stay.
void TakeObjectsOffHex(int16_t x, int16_t y) {
    // A column of -1 takes the object off the map; its row keeps the old value. The scan covers
    // the whole object range on each call, so a radius fill with clear or water repeats it for
    // every hex.
    for (int k = 1201; k < kMapObjectCount; ++k)
        if (gLoc[k].x == x && gLoc[k].y == y) gLoc[k].x = -1;
}

// A tile of the row's sheet for an overlay layer (no ground-tile offset).
int16_t OverlayTile(int16_t row, bool random) {
    if (row < 0 || row >= kTerrainDefCount) return kNoTile;
    const TerrainDefinition& d = gTerrainDef[size_t(row)];
    // A row without tiles yields index 0 and makes no random draw. A tile number is the index
    // within the sheet plus the sheets before it, so index 4 on sheet 3 is 3 * kTilesPerSheet + 4.
    const int16_t index = random && d.tileCount > 0 ? RandomBelow(d.tileCount) : 0;
    return int16_t(index + kTilesPerSheet * d.sheet);
}

void PlainField(int16_t x, int16_t y, int16_t kind) {
    SetFieldHex(kind, x, y);
    HexRecord& h = gBlock[HexIndex(x, y)];
    h.coverHeight = 0;
    // Integer division drops the part within a level, so 17 becomes 10. It rounds towards zero, so
    // a hex at -3 comes up to 0.
    h.elevation = int16_t((h.elevation / 10) * 10);
}

void CropField(int16_t x, int16_t y, int16_t kind) {
    SetFieldHex(kind, x, y);
    // Assignment, not OR: roads, trees, water and other earlier flags are gone afterwards. The
    // kind decides which single flag remains, so the crop and wheat tools give soft sand in a
    // desert whose climate kind is kTerrainSoftSand.
    gBlock[HexIndex(x, y)].flags = kind == kTerrainSoftSand ? kHexSoftSand : kHexField;
}

// The river layer and the earlier flags survive, so a stream stays a stream on rough ground. Cover
// comes out as 2, 3 or 4.
void Rough(int16_t x, int16_t y, int16_t kind) {
    const int i = HexIndex(x, y);
    SetRoughHex(x, y, kind);
    ClearOverlaysButRiver(i);
    HexRecord& h = gBlock[i];
    h.coverHeight = int16_t(2 + RandomBelow(3));
    h.sightCost = 20;
    h.flags |= kHexRough;
}

void Trench(int16_t x, int16_t y) {
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    if (!gEditorMode) {
        // Player 1 pays from entry 1; any other player number pays from entry 0.
        const int side = gCurrentPlayer == 1 ? 1 : 0;
        // This test comes before the one for an existing trench, so with no points left the call
        // returns without touching the hex even if it is already dug.
        if (gMineBuy2[side] <= 0) return;
        // The old flag has to be read before it is overwritten below; it makes digging the same
        // hex again free.
        if (!(h.flags & kHexTrench)) --gMineBuy2[side];
    }
    int16_t arm = kNoArm;
    gRiver[i] = FitTrenchTile(x, y, arm);
    // Replaces every flag, while the road, paved and field layers keep their tiles.
    h.flags = kHexTrench;
}

void ThickIce(int16_t x, int16_t y) {
    TakeObjectsOffHex(x, y);
    const ScenarioRecord& s = gScenario;
    // Only months 1 and 2 of a winter without jungle go on; month 12 does not. The objects have
    // already been taken off the hex by then, whatever the month.
    if (s.season != kSeasonWinter || gJungle || (s.month != 1 && s.month != 2)) return;
    const int i = HexIndex(x, y);
    SetHexBaseTerrain(x, y, kThickIceTerrainId);
    HexRecord& h = gBlock[i];
    // Only the water flag goes; the others stay. The elevation of -2 keeps the hex water-like, so
    // a road laid over the ice becomes a bridge.
    h.flags &= ~kHexWater;
    h.elevation = -2;
    h.coverHeight = 0;
    h.smoke = 0;
    gSmoke[i] = gRoad[i] = gPaved[i] = gField[i] = kNoTile;
}

// The label of the hex, or a free one; label bytes above 99 name no text and count as none.
void MapText(int16_t x, int16_t y) {
    HexRecord& h = gBlock[HexIndex(x, y)];
    int16_t label = h.label >= 1 && h.label < kMapTextCount ? int16_t(h.label) : int16_t(0);
    if (label == 0) label = FindFreeMapLabel();
    // No free label, or one outside the text table, ends the tool before anything is drawn or
    // stored.
    if (label <= 0 || label >= kMapTextCount) return;
    // A missing pane only skips the two fills; the prompt and the input still run.
    gfx::Pane* bar = PaneByNumber(3);
    if (bar) gfx::FillPane(bar, 12);
    gTextBackground = 12;
    const int16_t savedPane = gCurrentPane;
    gCurrentPane = 3;
    PrintAt(2, 2, "Text> ");
    RefreshScreen();
    char buffer[kMapTextLength + 1] = {};
    InputLineAtCursor(3, buffer, true, kMapTextLength);
    // Cuts the text to at most kMapTextLength - 1 characters. Since the entry is zeroed first and
    // strlen bytes are copied, at least one zero byte always closes the stored text.
    buffer[kMapTextLength - 1] = 0;
    std::memset(gMapText[label], 0, kMapTextLength);
    std::memcpy(gMapText[label], buffer, std::strlen(buffer));
    // An empty input detaches the label from the hex; its text entry has just been zeroed.
    h.label = buffer[0] ? uint8_t(label) : 0;
    if (bar) gfx::FillPane(bar, 0);
    gTextBackground = -1;
    gCurrentPane = savedPane;
    RefreshScreen();
}

} // namespace

// The first matching branch wins, and what it does not set keeps the summer defaults of the first
// line. An arid winter in month 5 fails the first winter test because of gAridTerrain, matches no
// later one until the arid branch, and so ends with the default rough and crops and the leafy
// trees. Month 12 counts as deep winter together with 1 and 2.
ClimateKinds ChooseClimateKinds() {
    ClimateKinds k{kTerrainRough, kTerrainTreesInLeaf, kTerrainGreenCrop, kTerrainWheat};
    const ScenarioRecord& s = gScenario;
    const int m = s.month;
    if (s.season == kSeasonDesert) {
        if (IsRedSandLocation(s.location)) {
            k = {434, 53, 12, 12};
        } else {
            // Here the region changes only the crop kind: above 2 it is wheat, otherwise soft
            // sand. The wheat kind is soft sand in both cases.
            k = {kTerrainDesertRough, 53, int16_t(s.region > 2 ? kTerrainWheat : kTerrainSoftSand),
                 kTerrainSoftSand};
        }
        return k;
    }
    const bool winter = s.season == kSeasonWinter;
    const bool summer = s.season == kSeasonSummer;
    const bool plainSummer = summer && !gJungle && !gAridTerrain;
    if (winter && !gAridTerrain && m >= 3 && m <= 11) {
        k = {kTerrainWinterRough, 382, kTerrainLightSnowField, kTerrainLightSnowField};
    } else if (winter && (m == 12 || m == 1 || m == 2)) {
        k = {kTerrainWinterRough, 52, 317, 317};
    } else if (plainSummer && (m <= 3 || m >= 11)) {
        k.treeRow = 382;
    } else if (plainSummer && m == 10) {
        k.treeRow = 516;
    } else if (gSavannahTerrain || gAridTerrain) {
        k.treeRow = kTerrainTreesInLeaf;
    } else if (gJungle) {
        k.treeRow = 53;
    }
    return k;
}

// Savannah and arid ground are tested before the season, so they get 262 even in winter. Elsewhere
// winter, and summer without jungle in months 1 to 3 and 11 to 12, give 263, and month 10 of such
// a summer gives 517.
int16_t OrchardRow() {
    const ScenarioRecord& s = gScenario;
    const int m = s.month;
    if (gSavannahTerrain || gAridTerrain) return 262;
    if (s.season == kSeasonWinter) return 263;
    const bool plainSummer = s.season == kSeasonSummer && !gJungle;
    if (plainSummer && (m <= 3 || m >= 11)) return 263;
    if (plainSummer && m == 10) return 517;
    return 262;
}

bool IsWaterLikeHex(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return false;
    const int i = HexIndex(x, y);
    // Elevation alone is enough, whatever the ground row. The rows below catch hexes that count as
    // wet although their elevation is not negative.
    if (gBlock[i].elevation < 0) return true;
    switch (gTerId[i]) {
    case kTerrainSwamp:
    case kTerrainWinterSwamp:
    case 333:
    case kTerrainStreamPieces:
    case kTerrainFrozenStream:
    case kTerrainThickIce:
    case kTerrainWater:
        return true;
    default:
        return false;
    }
}

bool IsBuildableHex(int16_t x, int16_t y) {
    return IsInHexTables(x, y) && !(gBlock[HexIndex(x, y)].flags & kUnbuildableFlags);
}

void ApplyEditorTool(int16_t x, int16_t y, int16_t tool) {
    // Comes before the position test, so the map is noted as rewritten even when the hex lies on
    // the border and nothing changes.
    NoteMapRewritten();
    if (!IsInnerHex(x, y)) return;
    const ClimateKinds kinds = ChooseClimateKinds();
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    int16_t arm = kNoArm;
    switch (tool) {
    case 7:
        SetHexBaseTerrain(x, y, gBaseTerrainKind);
        h.flags = 0;
        h.elevation = 0;
        h.coverHeight = 0;
        ClearOverlays(i);
        TakeObjectsOffHex(x, y);
        break;
    case 8:
        SetHexBaseTerrain(x, y, kTerrainSwamp);
        // Only the river layer is emptied: road, paved and field tiles stay, and the flags are
        // added to. Tools 65 and 66 do the same on another ground row.
        gRiver[i] = kNoTile;
        h.elevation = -2;
        h.coverHeight = 2;
        h.flags |= kHexSwamp;
        break;
    case 9:
    case 10:
    case 29: {
        const int16_t level = tool == 9 ? 1 : tool == 10 ? 2 : 3;
        // Relies on the rows of levels 1 to 3 following the base row directly: tool 10 gives base
        // + 2 and elevation 20.
        SetHexBaseTerrain(x, y, int16_t(gBaseTerrainKind + level));
        h.flags = 0;
        ClearOverlays(i);
        h.coverHeight = 0;
        h.elevation = int16_t(level * 10);
        break;
    }
    case 11:
        Rough(x, y, kinds.rough);
        break;
    case 69:
        Rough(x, y, 366);
        break;
    case 76:
        Rough(x, y, 434);
        break;
    case 12:
        SetHexBaseTerrain(x, y, kTerrainWater);
        h.flags = kHexWater;
        h.elevation = -3;
        ClearOverlays(i);
        TakeObjectsOffHex(x, y);
        break;
    case 13:
        if (!IsBuildableHex(x, y)) break;
        gField[i] = OverlayTile(kinds.treeRow, true);
        h.coverHeight = int16_t(8 + RandomBelow(6));
        // One hex in three gets the lower sight cost.
        h.sightCost = RandomOneTo(3) == 1 ? 30 : 40;
        h.flags |= kHexTrees;
        break;
    case 48:
        if (!IsBuildableHex(x, y)) break;
        gField[i] = OverlayTile(OrchardRow(), false);
        h.coverHeight = int16_t(3 + RandomBelow(2));
        h.sightCost = 30;
        h.flags |= kHexTrees;
        break;
    case 14:
        if (IsWaterLikeHex(x, y)) {
            // Over water only the bridge flag is added. The dry branch also clears cover and sight
            // cost, since a road opens up the hex.
            gRoad[i] = FitRoadTile(x, y, arm);
            h.flags |= kHexWoodBridge;
        } else {
            gRoad[i] = FitRoadTile(x, y, arm);
            h.flags |= kHexRoad;
            h.coverHeight = 0;
            h.sightCost = 0;
        }
        break;
    case 15:
        gPaved[i] = FitPavedRoadTile(x, y, arm);
        // Unlike the other line tools this one leaves cover and sight cost alone on dry ground
        // too.
        h.flags |= IsWaterLikeHex(x, y) ? kHexStoneBridge : kHexPavedRoad;
        break;
    case 59:
        if (IsWaterLikeHex(x, y)) {
            gRoad[i] = FitRailwayTile(x, y, arm);
            h.flags |= kHexStoneBridge | kHexRailway;
        } else {
            gRoad[i] = FitRailwayTile(x, y, arm);
            h.flags |= kHexRailway;
            h.coverHeight = 0;
            h.sightCost = 0;
        }
        break;
    case 61:
        if (IsWaterLikeHex(x, y)) {
            gRoad[i] = FitTramlineTile(x, y, arm);
            h.flags |= kHexWoodBridge | kHexRailway;
        } else {
            gRoad[i] = FitTramlineTile(x, y, arm);
            h.flags |= kHexTramline;
            h.coverHeight = 0;
            h.sightCost = 0;
        }
        break;
    case 16:
        gRiver[i] = FitStreamTile(x, y, arm);
        h.flags |= kHexStream;
        break;
    case 55:
        gRiver[i] = FitHedgerowTile(x, y, arm);
        h.flags = kHexHedgerow;
        break;
    case 56:
        Trench(x, y);
        break;
    case 17:
        // Size modes 0 and 1 pass the same number; the difference between them lies in the placer,
        // which reads the mode variable itself.
        PlaceBuilding(x, y, gBuildingSizeMode == 2 ? 2 : 9);
        break;
    case 18: {
        const bool multi = gBuildingSizeMode == 2;
        // 9 of 99 draws, or 1 in 11, take the first number of the pair.
        if (RandomBelow(99) < 9)
            PlaceBuilding(x, y, multi ? 1 : 8);
        else
            PlaceBuilding(x, y, multi ? 3 : 10);
        break;
    }
    // All four tool numbers act alike: gSpecialBuildingKind picks the building, and a value
    // outside 0 to 3 falls back to the first.
    case 31:
    case 32:
    case 33:
    case 34: {
        static constexpr int16_t kSpecial[4] = {0, 4, 5, 6};
        const int k = gSpecialBuildingKind >= 0 && gSpecialBuildingKind < 4 ? gSpecialBuildingKind : 0;
        PlaceBuilding(x, y, kSpecial[k]);
        break;
    }
    case 19:
    case 58:
        SetTallGrassHex(x, y);
        break;
    case 21:
        SetHexBaseTerrain(x, y, 466);
        ClearOverlaysButRiver(i);
        h.coverHeight = 0;
        h.elevation = 0;
        // A stream hex keeps its river tile and all its flags. Any other hex loses both and is
        // left with the slope flag alone.
        if (!(h.flags & kHexStream)) {
            gRiver[i] = kNoTile;
            h.flags = kHexSlope;
        }
        break;
    case 22:
        CropField(x, y, kinds.wheat);
        break;
    case 28:
        CropField(x, y, kinds.crop);
        break;
    case 51:
        PlainField(x, y, kTerrainPaddy);
        break;
    case 62:
        PlainField(x, y, 301);
        break;
    case 63:
        PlainField(x, y, 317);
        break;
    case 64:
        PlainField(x, y, kTerrainLightSnowField);
        break;
    case 73:
        PlainField(x, y, 415);
        break;
    case 23:
        DamageHexTerrain(x, y, 6);
        break;
    case 24:
        ApplyBlastToHex(x, y, 888, 1);
        break;
    case 30: {
        const int16_t street = gStreetKind;
        SetHexBaseTerrain(x, y, street);
        h.flags = kHexPavedGround;
        ClearOverlays(i);
        h.coverHeight = 0;
        h.elevation = 0;
        break;
    }
    case 49:
        SetWinterGroundHex(x, y, kTerrainWinterGrass);
        break;
    case 50:
        SetWinterGroundHex(x, y, kTerrainSnowdrifts);
        break;
    case 52:
        SetImpassableHex(x, y);
        break;
    case 53:
        SetPlainMudHex(x, y);
        break;
    case 54:
        MapText(x, y);
        break;
    case 57:
        SetVolcanicSandHex(x, y);
        break;
    case 65:
    case 66:
        SetHexBaseTerrain(x, y, tool == 65 ? kTerrainWinterSwamp : int16_t(333));
        gRiver[i] = kNoTile;
        h.elevation = -2;
        h.coverHeight = 2;
        h.flags |= kHexSwamp;
        break;
    case 67:
        SetRedSandHex(x, y);
        break;
    case 68:
        SetGreySandHex(x, y);
        break;
    case 74:
        ThickIce(x, y);
        break;
    case 77:
        SetContourClearHex(x, y);
        break;
    case 78:
        SetBareEarthHex(x, y);
        break;
    case 79:
        SetBeachSandHex(x, y);
        break;
    case 80:
        SetBrickPavingHex(x, y);
        break;
    case 81:
        SetStonePavingHex(x, y);
        break;
    case 82:
        SetShortGrassHex(x, y);
        break;
    case 83:
        SetShortGrassAltHex(x, y);
        break;
    case 84:
        SetForestFloorHex(x, y);
        break;
    case 85:
        SetRedEarthHex(x, y);
        break;
    default:
        // Tools 36 to 47 are levels 4 to 15, so tool 47 gives level 15 and elevation 150. Other
        // numbers without a case leave the hex unchanged.
        if (tool >= 36 && tool <= 47) {
            const int16_t level = int16_t(tool - 32);
            SetHighLevelGround(x, y, level);
            h.flags = 0;
            ClearOverlays(i);
            h.coverHeight = 0;
            h.elevation = int16_t(level * 10);
        }
        break;
    }
}

void ApplyEditorToolInRadius(int16_t x, int16_t y, int16_t tool, int16_t radius) {
    NoteMapRewritten();
    const uint16_t r = uint16_t(radius);
    // The column order also fixes the order of the random draws, so swapping the loops would give
    // other trees and cover for the same seed.
    for (int16_t c = 1; c <= gMaxX - 2; ++c)
        for (int16_t w = 1; w <= gMaxY - 2; ++w)
            if (uint16_t(HexDistance(x, y, c, w)) < r) ApplyEditorTool(c, w, tool);
}
