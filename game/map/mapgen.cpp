/*
 * Builds a random battle map in the global hex layers from a location code, using tables of
 * terrain and level settings worked out at compile time. GenerateMapForRegion looks up the two
 * rows, stores part of them in the level globals and hands the rest to GenerateMap, which scales
 * them to the map size. The passes then run in a fixed order: cleared ground and block plan,
 * water, hills, roads, towns, fields, woods, and finally tile fix-ups and the border. Requests
 * left in globals by callers steer one generation and are reset as it runs.
 */
#include "game/map/mapgen.h"

#include <algorithm>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/fields.h"
#include "game/map/fixup.h"
#include "game/map/genpasses.h"
#include "game/map/hills.h"
#include "game/map/lines.h"
#include "game/map/locationrows.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/rivers.h"
#include "game/map/roadgen.h"
#include "game/map/setters.h"
#include "game/map/streams.h"
#include "game/map/terrain.h"
#include "game/map/towns.h"
#include "game/map/viewstate.h"
#include "game/map/walks.h"
#include "game/shell/arith.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

int16_t gTownLevel = 0, gTreeLevel = 0, gStreamLevel = 0, gHillCount = 0, gRoughLevel = 0, gFieldLevel = 0;
int16_t gOrchardLevel = 0, gMudLevel = 0, gLakeLevel = 0, gMarshLevel = 0;
int16_t gRiverTreeLevel = 0, gRiverMarshLevel = 0, gRiverMudLevel = 0, gRiverRoughLevel = 0;
int16_t gRoadCode = 0, gTerrainModCode = 0;
uint8_t gLargeTowns = 0;
int16_t gCityGridTowns = 0;
uint8_t gJungle = 0;
uint8_t gFrozenRiver = 0;
int16_t gRailwayChance = 0;
int16_t gLastWidthTyped = 0;

// Inputs of the next generation. GenerateMap resets the density, season, freeze, field and
// roadside settings, so a caller sets them again for each map; gPresetRiverWidth is left as it is
// and keeps applying. A request or width of -1 means none, since 0 is a usable value.
int16_t gTownDensity = 0;
int16_t gTownDensityRequest = -1;
int16_t gSeasonCode = 0;
int16_t gRiverRequested = 0;
uint8_t gLandingRequested = 0;
uint8_t gFreezeRivers = 0;
int16_t gPresetRiverWidth = -1;
uint8_t gAltFieldsA = 0, gAltFieldsB = 0;
int16_t gRoadsideMode = -1;
uint8_t gAltBuildings = 0;

// Copies taken at the start of GenerateMap, before the inputs above are cleared, so the settings
// of the last map can still be read afterwards.
uint8_t gLastGenArid = 0, gLastGenSavannah = 0;
int16_t gLastGenSeasonCode = 0, gLastGenTownDensity = 0, gLastGenRoadsideMode = -1;
uint8_t gLastGenAltFieldsA = 0, gLastGenAltFieldsB = 0;
char gLastGenLocationName[30] = {};

// Both grids are indexed by BlockGridCell, column times 8 plus row, one cell for a block of 10 by
// 10 hexes.
uint8_t gBlockPlan[kBlockGridCells] = {};
uint8_t gTownBlocks[kBlockGridCells] = {};
HexByteLayer gCityBlockLayer = {};
HexByteLayer gHedgeMark = {};

namespace {

// The region tables. A few locations carry the values of their own terrain; every other row is
// filled from a climate template picked by its code, with a small spread of its own drawn from a
// hash of the code, so the same code always gives the same settings.
struct RegionTemplate {
    // A climate of 0 also rules out the hashed water value in MakeRegionTables.
    uint8_t climate; // byte kRegionClimate
    // Copied in order to the row bytes from kRegionRoadCode onwards, so the order here must follow
    // the row's.
    uint8_t terrain[12];
    // Copied index for index into a RegionLevelRow; the first three get the small hashed spread.
    int16_t levels[9];
};

// Temperate farmland, eastern steppe, forest and hill country, mediterranean, mountains, desert,
// jungle, northern winter.
constexpr RegionTemplate kTemplates[] = {
    {40, {2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {4, 2, 3, 3, 3, 4, 50, 50, 100}},
    {60, {1, 0, 0, 5, 10, 20, 0, 10, 0, 0, 2, 2}, {2, 1, 2, 2, 2, 6, 150, 30, 200}},
    {30, {6, 1, 0, 15, 30, 10, 10, 0, 60, 0, 0, 0}, {3, 2, 5, 3, 4, 5, 50, 20, 400}},
    {5, {3, 5, 0, 5, 0, 5, 20, 0, 30, 0, 0, 0}, {3, 3, 2, 1, 3, 4, 80, 120, 60}},
    {50, {0, 4, 0, 10, 0, 0, 30, 0, 0, 0, 0, 0}, {1, 6, 3, 2, 6, 3, 60, 150, 20}},
    {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 3, 1, 0, 1, 6, 100, 100, 1}},
    {1, {0, 0, 0, 0, 2, 2, 0, 2, 0, 0, 0, 0}, {1, 5, 20, 20, 2, 3, 310, 100, 5}},
    {90, {2, 0, 0, 5, 5, 0, 0, 5, 0, 0, 3, 3}, {2, 2, 4, 2, 3, 5, 40, 40, 50}},
};
// These values index kTemplates, so the two orders must agree. The assertion below checks just the
// first and last names; a swap in the middle would compile.
enum { kFarmland, kSteppe, kForest, kMediterranean, kMountains, kDesert, kJungle, kNorthern };
static_assert(int(kTmplFarmland) == int(kFarmland) && int(kTmplNorthern) == int(kNorthern),
              "the location rows name the templates in this order");

// The length is passed to InList as a literal 11, so a code added here needs that number changed
// in TemplateOf, IsRedDesertRegion and AdjustDesertBaseTerrain.
constexpr int kRedDesertCodes[] = {20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174};
// Its length is passed as a literal 7 in TemplateOf and AdjustDesertBaseTerrain.
constexpr int kGreyDesertCodes[] = {140, 143, 146, 150, 151, 154, 162};

constexpr bool InList(int code, const int* list, int n) {
    for (int i = 0; i < n; ++i)
        if (list[i] == code) return true;
    return false;
}

// Unsigned arithmetic wraps by definition, which lets this run at compile time and give the same
// value on each build. Changing a constant or a shift reshuffles the templates and spreads of the
// hashed regions.
constexpr uint32_t CodeHash(int code) {
    uint32_t h = uint32_t(code) * 2654435761u + 0x9e3779b9u;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

// The desert lists are tested first, so a listed code is desert whatever its hash. Other codes
// pick one of twelve slots, where repeats act as weights: farmland holds 3 of 12, jungle 1 of 12.
constexpr int TemplateOf(int code) {
    if (InList(code, kRedDesertCodes, 11) || InList(code, kGreyDesertCodes, 7)) return kDesert;
    constexpr int kCycle[] = {kFarmland, kSteppe,   kForest, kMediterranean, kFarmland, kMountains,
                              kNorthern, kFarmland, kSteppe, kForest,        kJungle,   kMediterranean};
    return kCycle[CodeHash(code) % 12];
}

struct RegionTables {
    std::array<RegionTerrainRow, kRegionCount> terrain{};
    std::array<RegionLevelRow, kRegionCount> levels{};
};

// Fills the rows in three layers, each overwriting the one before: hashed settings for the named
// codes, then the picker's battle locations, then the few hand-set rows. Rows that no layer
// reaches stay zero.
constexpr RegionTables MakeRegionTables() {
    RegionTables t{};
    for (int c = 0; c < kNamedRegionCount; ++c) {
        const RegionTemplate& tp = kTemplates[TemplateOf(c)];
        const uint32_t h = CodeHash(c);
        RegionTerrainRow& r = t.terrain[c];
        r[kRegionNationA] = uint8_t(1 + h % 60);
        r[kRegionNationB] = uint8_t(1 + (h >> 8) % 60);
        // Outside climate 0, about one code in 13 gets water 1, and about one in 29 of the others
        // gets 2.
        r[kRegionWater] = tp.climate == 0 ? 0 : (h >> 16) % 13 == 0 ? 1 : (h >> 16) % 29 == 1 ? 2 : 0;
        r[kRegionClimate] = tp.climate;
        for (int k = 0; k < 12; ++k)
            r[kRegionRoadCode + k] = tp.terrain[k];
        RegionLevelRow& l = t.levels[c];
        for (int k = 0; k < 9; ++k)
            l[k] = tp.levels[k];
        // A spread of its own: one step more or fewer towns, hills and trees.
        const int spread[3] = {int((h >> 4) % 3) - 1, int((h >> 6) % 3) - 1, int((h >> 10) % 3) - 1};
        // The floor at 0 matters for templates that start there: a level of 0 with a spread of -1
        // stays 0, while 3 becomes 2, 3 or 4.
        for (int k = 0; k < 3; ++k)
            l[k] = int16_t(std::max(0, l[k] + spread[k]));
        // The remainder of 21 less 10 gives a shift from -10 to 10. Fields are held at 1 or more;
        // grass has no floor here.
        l[kLevelGrass] = int16_t(l[kLevelGrass] + int((h >> 12) % 21) - 10);
        l[kLevelFields] = int16_t(std::max(1, l[kLevelFields] + int((h >> 20) % 21) - 10));
    }
    // The battle locations the location picker chooses: the template of their country, their own
    // climate, water, extra turns and the pairing they are known for.
    for (const LocationRowSpec& s : kLocationRowSpecs) {
        // Overwrites what the hashed loop may have put in the same row. Grass and field levels
        // stay exactly the template's here, as only the first three levels are spread.
        const RegionTemplate& tp = kTemplates[s.templ];
        RegionTerrainRow& r = t.terrain[s.code];
        for (int k = 0; k < 12; ++k)
            r[kRegionRoadCode + k] = tp.terrain[k];
        r[kRegionNationA] = s.nationA;
        r[kRegionNationB] = s.nationB;
        r[kRegionMonth] = 0;
        r[kRegionYear] = s.year;
        r[kRegionWater] = s.water;
        r[kRegionClimate] = s.climate;
        r[kRegionExtraTurns] = s.extraTurns;
        const uint32_t h = CodeHash(s.code);
        RegionLevelRow& l = t.levels[s.code];
        for (int k = 0; k < 9; ++k)
            l[k] = tp.levels[k];
        const int spread[3] = {int((h >> 4) % 3) - 1, int((h >> 6) % 3) - 1, int((h >> 10) % 3) - 1};
        for (int k = 0; k < 3; ++k)
            l[k] = int16_t(std::max(0, l[k] + spread[k]));
    }
    // The locations that carry their own values.
    auto set = [&t](int c, std::array<uint8_t, 9> bytes, std::array<int16_t, 9> levels, uint8_t climate) {
        // Nations, water and year are not touched, so they keep the values of the earlier loops;
        // the levels go in without any spread.
        for (int k = 0; k < 9; ++k)
            t.terrain[c][kRegionRoadCode + k] = bytes[k];
        t.terrain[c][kRegionLakes] = t.terrain[c][kRegionMarsh] = t.terrain[c][kRegionUnread] = 0;
        t.terrain[c][kRegionClimate] = climate;
        for (int k = 0; k < 9; ++k)
            t.levels[c][k] = levels[k];
    };
    set(0, {2, 6, 0, 0, 0, 0, 0, 0, 0}, {4, 2, 3, 3, 3, 4, 50, 50, 100}, 40);
    set(3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 3, 1, 0, 1, 6, 100, 100, 1}, 0);
    set(100, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 8, 0, 0, 2, 4, 400, 280, 50}, 1);
    set(129, {0, 0, 0, 0, 2, 2, 0, 2, 0}, {1, 5, 20, 20, 2, 3, 310, 100, 5}, 1);
    set(143, {0, 0, 0, 0, 0, 0, 20, 250, 0}, {0, 1, 0, 0, 3, 1, 80, 80, 40}, 0);
    set(249, {6, 1, 15, 50, 15, 10, 10, 0, 100}, {4, 1, 5, 4, 4, 5, 50, 10, 900}, 60);
    return t;
}

// Being constexpr, the whole fill runs in the compiler, so a location code or template index
// outside its array stops the build instead of writing out of bounds.
constexpr RegionTables kRegionTables = MakeRegionTables();

// Gives access to the scenario record by byte offset, which ties its users to the record's exact
// layout.
uint8_t* ScenarioBytes() {
    return reinterpret_cast<uint8_t*>(&gScenario);
}

} // namespace

const std::array<RegionTerrainRow, kRegionCount> gRegionTerrainTable = kRegionTables.terrain;
const std::array<RegionLevelRow, kRegionCount> gRegionLevelTable = kRegionTables.levels;

// Returns -1 for a code outside the tables; callers must test for it before indexing.
int RegionRow(int code) {
    return code >= 0 && code < kRegionCount ? code : -1;
}

bool IsRedDesertRegion(int code) {
    return InList(code, kRedDesertCodes, 11);
}

// The grid is 10 columns by 8 rows stored column by column: column 3, row 5 is cell 3 * 8 + 5 =
// 29. Outside the grid the result is -1.
int BlockGridCell(int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= 10 || cy >= 8) return -1;
    return cx * 8 + cy;
}

// Hex (37, 52) lies in block (3, 5), cell 29. Negative coordinates are refused before the
// division, because -5 / 10 truncates to 0 and would pass as the first block.
int BlockCell(int x, int y) {
    if (x < 0 || y < 0) return -1;
    return BlockGridCell(x / 10, y / 10);
}

// Sets the levels that GenerateMap and its passes read from globals rather than parameters, so it
// has to run before GenerateMap.
void SetRegionTerrainLevels(const RegionTerrainRow& t) {
    gRoadCode = t[kRegionRoadCode];
    gTerrainModCode = t[kRegionTerrainMod];
    gRiverTreeLevel = t[kRegionRiverTrees];
    gRiverMarshLevel = t[kRegionRiverMarsh];
    gRiverMudLevel = t[kRegionRiverMud];
    gRiverRoughLevel = t[kRegionRiverRough];
    gMudLevel = t[kRegionMud];
    gOrchardLevel = t[kRegionOrchards];
    gLakeLevel = t[kRegionLakes];
    gMarshLevel = t[kRegionMarsh];
}

// Generates from the scenario's location code; the level globals must be in place before
// GenerateMap is called.
void GenerateMapForRegion(bool recentre) {
    NoteMapRewritten();
    gJungle = gScenario.region == 3;
    const int c = RegionRow(gScenario.location);
    // An unknown code generates like the all-zero rows past the named locations.
    static const RegionTerrainRow kZeroTerrain{};
    static const RegionLevelRow kZeroLevels{};
    const RegionTerrainRow& t = c >= 0 ? gRegionTerrainTable[c] : kZeroTerrain;
    const RegionLevelRow& l = c >= 0 ? gRegionLevelTable[c] : kZeroLevels;
    SetRegionTerrainLevels(t);
    gFieldLevel = l[kLevelFields];
    GenerateMap(l[kLevelStreams], l[kLevelHills], l[kLevelUrbanisation], l[kLevelTrees],
                l[kLevelMaxHillHeight], l[kLevelHillBase], l[kLevelGrass], l[kLevelRough]);
    if (recentre) CentreViewOnHex(gCursorX, gCursorY, true, gViewSide);
    // GenerateMap has already placed the victory hexes, but before its tile fix-up and border
    // steps; outside the editor they are placed again on the finished map.
    if (!gEditorMode) PlaceVictoryHexes();
}

namespace {

// Raises the global level and the caller's local figure together, because the road passes take the
// local one and the town passes the global one.
void AddTownLevel(int16_t& u, int n) {
    gTownLevel = int16_t(gTownLevel + n);
    u = int16_t(u + n);
}

// The river question of a generation: the width character typed, or what the map size or the
// campaign chooses. Returns false when the preset width was used instead.
bool ChooseRiverWidth(char& w) {
    const int W = gMaxX;
    // In a campaign nobody is asked: '8' comes up about 1 time in 3, '6' about 2 in 9 and '7'
    // otherwise.
    if (gCampNum != 0) {
        w = '7';
        if (RandomOneTo(3) == 1)
            w = '8';
        else if (RandomOneTo(3) == 1)
            w = '6';
        return true;
    }
    // The widening is done here, at most 10, and false tells GenerateMap not to widen a second
    // time.
    if (gPresetRiverWidth >= 0) {
        WidenStreamsIntoRiver(int16_t(std::min<int>(gPresetRiverWidth + 1, 10)));
        return false;
    }
    // Small maps skip the question. Below 40 columns the answer is '1'; from 40 to 49 it is '2'
    // about a third of the time.
    if (W < 50) {
        w = W < 40 ? '1' : (RandomBelow(99) <= 33 ? '2' : '1');
        return true;
    }
    PrintAt(10, 66, " How wide should the river be? (0-9 (x2)) ");
    PresentFrame();
    // Cleared before the wait so that a key pressed earlier is not taken as the answer.
    gKeyCode = 0;
    WaitForKeyOrClick();
    int k = gKeyCode;
    if (k >= 'a' && k <= 'z') k -= 32;
    w = char(k);
    gLastWidthTyped = int16_t(k);
    gKeyCode = 0;
    return true;
}

} // namespace

// The passes build on each other through the hex layers and globals, so moving one changes what
// later ones find. Two town figures run side by side: the local u steers roads and the choice of
// town layout, gTownLevel the density of buildings.
void GenerateMap(int16_t streams, int16_t hills, int16_t urbanisation, int16_t trees, int16_t maxHillHeight,
                 int16_t hillBaseSize, int16_t grass, int16_t rough) {
    NoteMapRewritten();
    int16_t u = urbanisation, t = trees;
    const int W = gMaxX, H = gMaxY;
    SetPointer(0, kPointerHourglass);
    MarkOverviewStale();
    std::memcpy(gLastGenLocationName, gScenario.locationName, sizeof gLastGenLocationName);

    gTreeLevel = t;
    gStreamLevel = streams;
    gTownLevel = u;
    gLastGenArid = gAridTerrain;
    gLastGenSavannah = gSavannahTerrain;
    gFrozenRiver = gFreezeRivers;
    gLastGenSeasonCode = gSeasonCode;
    gLastGenTownDensity = gTownDensity;
    gLastGenAltFieldsA = gAltFieldsA;
    gLastGenAltFieldsB = gAltFieldsB;
    gLastGenRoadsideMode = gRoadsideMode;
    gJungle = gScenario.region == 3;
    gLastWidthTyped = 0;

    // The editor drops pending requests, so its maps follow the parameters alone in these
    // respects.
    if (gEditorMode) gTownDensity = gRiverRequested = gSeasonCode = gLandingRequested = 0;

    // Outside a camp a request replaces the urbanisation, even downwards: 4 with a request of 2
    // gives 2. A density set without a request can only raise u: 4 with a density of 6 gives 6.
    // Both are cleared once used.
    if (gTownDensity > 0 || gTownDensityRequest >= 0) {
        if (gCamp == 0 && gTownDensityRequest >= 0) {
            gTownDensity = gTownDensityRequest;
            u = gTownDensityRequest;
        }
        gTownLevel = gTownDensity;
        u = std::max(u, gTownDensity);
        gTownDensity = 0;
        gTownDensityRequest = -1;
    }

    // Larger maps get more towns to fill them. With both figures at 6 on a map of 140 by 140, the
    // height adds 2 and the width 1, 1 and 3, ending at 13. The width tests come second and see u
    // as already raised by the height.
    if ((H >= 120 || W >= 120) && gTownLevel > 0 && gTownLevel < 3) AddTownLevel(u, 1);
    if (H >= 120 && gTownLevel > 5) {
        AddTownLevel(u, 1);
        if (H >= 140) AddTownLevel(u, 1);
        if (H >= 180) AddTownLevel(u, 1);
    }
    if (W > 100 && u > 5) {
        AddTownLevel(u, 1);
        if (W >= 120) AddTownLevel(u, 1);
        if (W >= 140) AddTownLevel(u, 3);
    }
    gLargeTowns = gTownLevel >= 5;

    // A tree level of 0 stays 0, so a treeless region does not gain woods by being large. At 140
    // by 140 the addition is 1 + 2 for height + 2 for width = 5.
    if ((H >= 100 || W > 100) && t > 0) {
        int add = 1 + (H >= 120) + (H >= 140) + (H >= 160) + (W > 100) + (W > 130) + (W > 140);
        t = int16_t(t + add);
        gTreeLevel = int16_t(gTreeLevel + add);
    }
    if (gRiverRequested == 1) {
        gWideRiver = 1;
        gRiverRequested = 0;
    }
    gHillCount = hills;
    gRoughLevel = rough;
    gCityGridTowns = gTownLevel > 7;
    // The generator places its buildings with its own tests, whatever mode the editor left.
    gBuildingPlacementMode = 0;

    // One roll serves the whole map: 47 on 1 to 39, 483 on 40 to 79, 482 on 80 to 100. The branch
    // for seasons other than summer and winter sets 47 again.
    const int16_t r = RandomOneTo(100);
    gStreetKind = r < 40 ? 47 : r < 80 ? 483 : 482;

    // Codes 1 to 3 are stored as the season itself, 97 to 99 change the region and keep the
    // season, and 96 sets both. This must come before the base terrain is chosen from the season
    // below.
    switch (gSeasonCode) {
    case 1:
    case 2:
    case 3:
        gScenario.season = uint8_t(gSeasonCode);
        break;
    case 96:
        gScenario.season = kSeasonSummer;
        gScenario.region = 2;
        break;
    case 97:
        gScenario.region = 1;
        break;
    case 98:
        gScenario.region = 2;
        break;
    case 99:
        gScenario.region = 3;
        break;
    default:
        break;
    }
    gSeasonCode = 0;

    // The kind has to be settled before ClearMap, which lays it on the hexes.
    if (gScenario.season == kSeasonSummer) {
        gBaseTerrainKind = 1;
        AdjustSummerBaseTerrain();
    } else if (gScenario.season == kSeasonWinter) {
        gBaseTerrainKind = 18;
    } else {
        gBaseTerrainKind = 36;
        gStreetKind = 47;
        AdjustDesertBaseTerrain();
    }

    ClearMap();
    PlanBattleBlocks();
    // A map gets either a planned river course or ordinary streams at this point; the widening
    // comes later, after the hill and ground passes.
    if (gWideRiver == 1 && gRiverRandom == 0)
        LayRiverCourse();
    else
        GenerateStreams(streams);

    BuildHills(hills, maxHillHeight, hillBaseSize);
    WalkLowRidges(hills);
    WalkHighGrass(grass);
    WalkGrassOrEarth(grass);
    WalkLakes(gLakeLevel);
    WalkMarshes(gMarshLevel);
    ScatterRough(hills);
    WalkMud(gMudLevel);
    BuildHillTerraces(hills);

    char w = 0;
    bool asked = false;
    if (!gEditorMode && gWideRiver == 1 && ChooseRiverWidth(w)) {
        // True just when the player was really prompted; the bridge step near the end treats such
        // an answer differently from an automatic one.
        asked = gCampNum == 0 && W >= 50;
        // Digit '7' widens by 8 and '0' by 1. Any other key counts as 0, so it also gives 1.
        const int n = (w >= '0' && w <= '9') ? w - '0' : 0;
        WidenStreamsIntoRiver(int16_t(n + 1));
    }

    // Roads come before towns because BuildTownCluster looks for road hexes to settle on.
    GeneratorMainPass();
    GeneratePavedRoads(u);
    GenerateRoads(u);
    GenerateRailways(u);

    // The local u picks the layout. At 4 the town level grows by 2 or 3; at 5 a cluster is built
    // with the level as it stands, and only then does it grow by 3 to 5 for BuildTowns.
    if (u > 5) {
        PlaceCityGrids(gTownLevel);
    } else if (u == 4) {
        gTownLevel = int16_t(gTownLevel + RandomBelow(2) + 2);
    } else if (u == 5) {
        BuildTownCluster();
        gTownLevel = int16_t(gTownLevel + RandomBelow(3) + 3);
    }
    BuildTowns(gTownLevel);
    BuildFieldBlocks(grass);
    BuildWoods(t);
    BuildOrchards(gOrchardLevel);
    DryUpWaterways();
    RefitLineTiles();

    if (gLandingRequested == 1) {
        gBeach = 1;
        // Copies two bytes by raw offset, so a change to the scenario record that moves offsets
        // 115 or 473 must be matched here.
        std::memcpy(ScenarioBytes() + 473, ScenarioBytes() + 115, 2);
        gLandingRequested = 0;
    }
    if (gBeach == 1) MakeBeachStrip(-1);

    TerrainModifierPass();

    // Bridges over a wide river are removed 4 times in 5 in a campaign, about 1 time in 3 when the
    // player typed 0, 1 or 2, and otherwise without a roll.
    if (gWideRiver == 1) {
        if (gCampNum != 0) {
            if (RandomOneTo(5) > 1) RemoveBridgesOnWater();
        } else if (asked && (w == '0' || w == '1' || w == '2')) {
            if (RandomBelow(99) < 33) RemoveBridgesOnWater();
        } else {
            RemoveBridgesOnWater();
        }
    }

    SetPointer(0, kPointerArrow);
    PlaceVictoryHexes();
    FixUpMapHexesWithRiver(gFrozenRiver != 0);
    SettleStreamHexes();
    BuildEdgeTiles();
    ResetMapBorder();
    MarkBuildingHexes();

    // Resets the one-time settings so that the next generation starts plain; the gLastGen copies
    // keep what this one used.
    gAltFieldsA = gAltFieldsB = 0;
    gAridTerrain = gSavannahTerrain = 0;
    gFreezeRivers = 0;
    gSeasonCode = 0;
    gRoadsideMode = -1;
}

// Clears the full storage, not just the part inside gMaxX and gMaxY, so nothing from a larger
// earlier map remains. Objects below kObjWreckFirst, where the units are, stay in place.
void ClearMap() {
    NoteMapRewritten();
    // An object with both coordinates at -1 is not on the map and needs no removal.
    for (int o = kObjWreckFirst; o < kMapObjectCount; ++o)
        if (gLoc[o].x != -1 || gLoc[o].y != -1) RemoveObject(int16_t(o));
    const int16_t kind = gBaseTerrainKind;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            const int i = HexIndex(x, y);
            SetHexBaseTerrain(int16_t(x), int16_t(y), kind);
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
            gMine[i] = gMineDetect[i] = gDragon[i] = gWire[i] = 0;
            gCityBlockLayer[i] = 0;
            HexRecord& h = gBlock[i];
            h.elevation = h.coverHeight = h.sightCost = 0;
            h.displayMark = 0;
            h.flags = 0;
            h.smoke = 0;
            h.label = 0;
        }
    ResetMapBorder();
    MarkOverviewStale();
}

// Gives the outer ring of hexes the border tile and no features. The clamp to at least 2 keeps the
// inner neighbour W - 2 or H - 2 from going negative.
void ResetMapBorder() {
    const int W = std::clamp<int>(gMaxX, 2, kMapColumns), H = std::clamp<int>(gMaxY, 2, kMapRows);
    auto border = [](int x, int y, int fromX, int fromY) {
        const int i = HexIndex(x, y);
        gTerrain[i] = RandomBaseTile(kTerrainMapBorder);
        gRoad[i] = gPaved[i] = gRiver[i] = gField[i] = kNoTile;
        // The terrain id comes from the hex just inside. The columns are done before the rows, so
        // corner (0, 0) reads (0, 1), which already holds the id of (1, 1).
        gTerId[i] = gTerId[HexIndex(fromX, fromY)];
    };
    for (int y = 0; y < H; ++y) {
        border(0, y, 1, y);
        border(W - 1, y, W - 2, y);
    }
    for (int x = 0; x < W; ++x) {
        border(x, 0, x, 1);
        border(x, H - 1, x, H - 2);
    }
    BuildEdgeTiles();
    // Done after the rebuild so that the border counts end at zero whatever BuildEdgeTiles put
    // there.
    for (int y = 0; y < H; ++y)
        gEdge[HexIndex(0, y)].count = gEdge[HexIndex(W - 1, y)].count = 0;
    for (int x = 0; x < W; ++x)
        gEdge[HexIndex(x, 0)].count = gEdge[HexIndex(x, H - 1)].count = 0;
}

// Acts on the plain kind 36 alone. Red desert codes get 334 or 534 about equally, grey ones 350,
// and other locations keep 36.
void AdjustDesertBaseTerrain() {
    if (gBaseTerrainKind != 36) return;
    const int c = gScenario.location;
    if (InList(c, kRedDesertCodes, 11))
        gBaseTerrainKind = RandomBelow(99) < 50 ? 334 : 534;
    else if (InList(c, kGreyDesertCodes, 7))
        gBaseTerrainKind = 350;
}

// Later tests override earlier ones: an arid summer map in month 3 is first given 383, then 450
// about 70 times in 100 or else 534. The savannah setting wins over them all.
void AdjustSummerBaseTerrain() {
    if (gBaseTerrainKind == 1) {
        const bool summer = gScenario.season == kSeasonSummer;
        if (summer && gScenario.region < 3 && gScenario.month < 4) gBaseTerrainKind = 383;
        if (summer && gScenario.region < 3 && !gAridTerrain && gScenario.month > 10) gBaseTerrainKind = 383;
        if (gAridTerrain && summer) gBaseTerrainKind = RandomBelow(99) < 70 ? 450 : 534;
    }
    if (gSavannahTerrain) gBaseTerrainKind = 383;
}

// Resets objectives and priorities, then plans the battle around block column C and row R. The
// coordinate 222 marks an unused slot, which BuildTownCluster relies on.
void PlanBattleBlocks() {
    std::memset(gBlockPlan, 0, sizeof gBlockPlan);
    std::memset(gTownBlocks, 0, sizeof gTownBlocks);
    for (int k = 0; k < kVictoryHexes; ++k) {
        gScenario.vhX[k] = gScenario.vhY[k] = 222;
        gScenario.vhValue[k] = 50;
        gScenario.vhOwner[k] = 2;
    }
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 10; ++k) {
            uint8_t* p = gPri[s][k];
            p[0] = p[1] = 0;
            p[2] = p[4] = 222;
            p[3] = p[5] = 0;
        }
    const int W = gMaxX, H = gMaxY;
    const int bx = W / 10, by = H / 10;
    const int half = std::max(2, by / 2);
    // For a height of 60 there are 6 block rows, so half is 3 and R falls between 1 and 3.
    const int R = RandomBelow(int16_t(half)) + by / 4;
    int C = int(FactorProduct(bx, 0.4) + RandomBelow(2));
    // A delaying or defending side pulls the column towards its own end and owns the first
    // objective. If both sides qualify, side 1 is handled last and its values stand.
    for (int s = 0; s < 2; ++s)
        if (gScenario.mission[s] == kMissionDelay || gScenario.mission[s] == kMissionDefend) {
            if (gScenario.mapSide[s] == 0) C = MulFactor(bx, 0.2);
            if (gScenario.mapSide[s] == 1) C = MulFactor(bx, 0.7);
            gScenario.vhOwner[0] = uint8_t(s);
        }
    // The outermost blocks of the grid stay 0. The first matching test wins: with C = 2 and R = 3,
    // column 3 is all 2, columns 1 and 7 are all 1, and row 3 is 1 elsewhere. With C from 4 to 6
    // just row R is marked.
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 6; ++j) {
            uint8_t v = 0;
            if ((i == C + 1 && C < 4) || (i == C - 1 && C > 6))
                v = 2;
            else if ((i == C - 1 && C < 4) || (i == C + 1 && C > 6))
                v = 1;
            else if (j == R)
                v = 1;
            else if ((C > 6 && i == 2) || (C < 4 && i == 7))
                v = 1;
            if (v) gBlockPlan[i * 8 + j] = v;
        }
    // The first objective is drawn inside the inner map even where the plan's block lies beyond it.
    const int x = RandomBelow(10) + 10 * C, y = RandomBelow(10) + 10 * R;
    gScenario.vhX[0] = uint8_t(std::clamp(x, 1, std::max(1, W - 2)));
    gScenario.vhY[0] = uint8_t(std::clamp(y, 1, std::max(1, H - 2)));
}

// Tries hexes up to half the size away on each side, so size 12 covers 13 by 13, keeping clear of
// the two outer rings. Each hex has a chance of (gTownLevel + 1) in 15, which is certain from
// level 14 up.
bool BuildTownBlock(int16_t x, int16_t y, int16_t size) {
    bool any = false;
    const int half = size / 2;
    for (int i = x - half; i <= x + half; ++i)
        for (int j = y - half; j <= y + half; ++j) {
            if (i < 2 || j < 2 || i > gMaxX - 3 || j > gMaxY - 3) continue;
            if (RandomBelow(15) < gTownLevel + 1) {
                // A change of flags is the sign that a building went down; the result tells
                // whether at least one did.
                const uint32_t before = gBlock[HexIndex(i, j)].flags;
                PlaceBuilding(int16_t(i), int16_t(j), 7);
                if (gBlock[HexIndex(i, j)].flags != before) any = true;
            }
        }
    return any;
}

void BuildTownCluster() {
    // Drawn before the early return, so even a call at level 0 uses up a random number; moving it
    // would shift later draws.
    const int n = RandomBelow(2) + 4;
    if (gTownLevel == 0) return;
    const int W = gMaxX, H = gMaxY;
    // The column comes from an objective in use; with none in use the middle of the map serves.
    int x = gScenario.vhX[RandomBelow(kVictoryHexes)];
    // PlanBattleBlocks fills slot 0 alone, so a random slot often holds 222; the second draw picks
    // among the used columns.
    if (x == 222 || x >= W) {
        int used[kVictoryHexes], count = 0;
        for (int k = 0; k < kVictoryHexes; ++k)
            if (gScenario.vhX[k] != 222 && gScenario.vhX[k] < W) used[count++] = gScenario.vhX[k];
        x = count ? used[RandomBelow(int16_t(count))] : W / 2;
    }
    const int down = RandomBelow(int16_t(H / 3));
    const int up = RandomBelow(int16_t(H / 3));
    int y = down + H / 2 - up;
    // With equal missions, or one time in five, the objective is ignored and the column lies
    // between 26 and 74. The clamp below brings that back inside narrow maps.
    if (gScenario.mission[0] == gScenario.mission[1] || RandomBelow(99) < 20) {
        const int east = RandomBelow(25);
        const int west = RandomBelow(25);
        x = 50 + east - west;
    }
    x = std::clamp(x, 1, W - 2);
    y = std::clamp(y, 1, H - 2);
    // Searches from y towards higher rows for a road first, then towards row 0. With no road
    // either way y ends at 0.
    int found = -1;
    for (int j = y; j <= H - 2; ++j)
        if (gBlock[HexIndex(x, j)].flags & (kHexRoad | kHexPavedRoad)) {
            found = j;
            break;
        }
    if (found >= 0)
        y = found;
    else
        while (y > 0 && !(gBlock[HexIndex(x, y)].flags & (kHexRoad | kHexPavedRoad)))
            --y;
    // Snaps to the block's first hex, 37 becoming 30, so that the town lines up with the block
    // grid.
    x = (x / 10) * 10;
    y = (y / 10) * 10;
    for (int k = 0; k < n; ++k) {
        BuildTownBlock(int16_t(x), int16_t(y), 12);
        const int cell = BlockCell(x, y);
        // Beyond column 99 or row 79 there is no grid cell; the town is still built but not
        // marked.
        if (cell >= 0) gTownBlocks[cell] = 3;
        BuildCityGridSection(int16_t(x), int16_t(y), 12);
    }
}
