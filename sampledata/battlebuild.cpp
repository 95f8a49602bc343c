// The prepared battles of the sample folder, made by the game's own set-up, purchase and deployment
// code in the order in which a designer makes them in the scenario editor.
#include "sampledata/battlebuild.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "game/ai/autodeploy.h"
#include "game/battleui/markers.h"
#include "game/battleui/startedges.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/forces/emptybattle.h"
#include "game/forces/formations.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/forces/unitcreate.h"
#include "game/map/edittools.h"
#include "game/map/mapgen.h"
#include "game/map/viewstate.h"
#include "game/setup/editorsetup.h"
#include "game/setup/locationtable.h"
#include "game/setup/setupstate.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/victory.h"

namespace sample {
namespace {

constexpr uint8_t kNobody = 2;

// The battle's tables empty, the map view reset and no battle mode of the game on.
void ForgetBattle() {
    for (int16_t side : {0, 1}) {
        RemoveAllFormationsOfSide(side);
        RemoveAllUnitsOfSide(side);
    }
    ClearBattleTables();
    ResetMapViewState();
    gWideRiver = gBeach = 0;
    gSpent = gAllowed = 0;
    gCamp = 0;
    gCampNum = 0;
    gEditorMode = 0;
}

int16_t FormationNamed(uint8_t nation, const std::string& name) {
    const uint8_t* image = LoadOobFile(nation);
    if (!image)
        throw std::runtime_error("a sample battle needs the OOB file of nation " + std::to_string(nation));
    for (int f = 1; f < kOobFormationEntries; ++f) {
        const OobFormationEntry e = GetOobFormation(image, f);
        if (std::string(e.name, strnlen(e.name, kOobNameLength)) == name) return int16_t(f);
    }
    throw std::runtime_error("nation " + std::to_string(nation) + " has no formation \"" + name + "\"");
}

// The force as the editor's BUY buys it: the force HQ, then each formation with the points to spare.
void BuyForce(int16_t side, const SampleForce& force) {
    gSpent = 0;
    gMineBuy = 0;
    gAllowed = 65000;
    gHomeNation[side] = force.nation;
    gCapturedMode = 0;
    // The force HQ, formation 1 of the nation, as the new-battle flow buys it.
    PlanFormationPurchase(1, side);
    BuyFormation(side, 1);
    for (const std::string& name : force.formations) {
        const int16_t f = FormationNamed(force.nation, name);
        if (PlanFormationPurchase(f, side) <= 0)
            throw std::runtime_error("\"" + name + "\" offers nothing at the battle's date");
        BuyFormation(side, f);
    }
    gMineBuy2[side] = force.mines;
    if (CountUnits(side) == 0) throw std::runtime_error("a sample force bought no unit");
}

bool Inner(int16_t x, int16_t y) {
    return x >= 2 && y >= 2 && x <= gMaxX - 3 && y <= gMaxY - 3;
}
bool Dry(int16_t x, int16_t y) {
    const HexRecord* h = HexAt(x, y);
    return h && (h->flags & (kHexWater | kHexImpassable)) == 0 && h->elevation >= 0;
}
bool RoadHex(int16_t x, int16_t y) {
    const HexRecord* h = HexAt(x, y);
    return h && (h->flags & (kHexRoad | kHexPavedRoad)) != 0;
}
int Defender() {
    const uint8_t* m = gScenario.mission;
    if (m[0] >= kMissionDelay && m[1] < kMissionDelay) return 0;
    if (m[1] >= kMissionDelay && m[0] < kMissionDelay) return 1;
    return m[0] > m[1] ? 0 : 1;
}

// The hex that scores best, nearest the middle (of the map, or of the defender's half) among equals;
// false when none scores above 0.
template <typename Score> bool BestHex(bool behind, Score score, int16_t& bx, int16_t& by) {
    const bool right = gScenario.mapSide[Defender()] == 1;
    const int16_t cx = int16_t(behind ? (right ? gMaxX * 3 / 4 : gMaxX / 4) : gMaxX / 2),
                  cy = int16_t(gMaxY / 2);
    int best = 0, bestDistance = 0;
    // The middle half of the map, or the two eighths behind its middle on the defender's side.
    const int16_t from = int16_t(behind ? (right ? gMaxX / 2 : gMaxX / 8) : gMaxX / 4);
    const int16_t to = int16_t(behind ? (right ? gMaxX * 7 / 8 : gMaxX / 2) : gMaxX * 3 / 4);
    for (int16_t x = std::max<int16_t>(2, from); x <= std::min<int16_t>(int16_t(gMaxX - 3), to); ++x) {
        for (int16_t y = 2; y <= gMaxY - 3; ++y) {
            const int s = score(x, y);
            if (s <= 0) continue;
            const int d = HexDistance(x, y, cx, cy);
            if (s > best || (s == best && d < bestDistance)) {
                best = s;
                bestDistance = d;
                bx = x;
                by = y;
            }
        }
    }
    return best > 0;
}

int BridgeScore(int16_t x, int16_t y) {
    return (HexAt(x, y)->flags & (kHexWoodBridge | kHexStoneBridge)) != 0 ? 1 : 0;
}
int RoadEndAtWaterScore(int16_t x, int16_t y) {
    if (!Dry(x, y) || !RoadHex(x, y)) return 0;
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, x, y, nx, ny);
        const HexRecord* h = HexAt(nx, ny);
        if (h && (h->flags & kHexWater)) return 1;
    }
    return 0;
}
// Buildings with more of them round the hex: a town rather than a lone farm.
int TownScore(int16_t x, int16_t y) {
    auto built = [](int16_t hx, int16_t hy) {
        const HexRecord* h = HexAt(hx, hy);
        return h && (h->flags & (kHexBuilding | kHexWoodenBuilding)) != 0;
    };
    if (!built(x, y)) return 0;
    int n = 0;
    for (int16_t d = 0; d < 6; ++d)
        for (int16_t r = 1; r <= 2; ++r) {
            int16_t nx, ny;
            HexStep(d, r, x, y, nx, ny);
            n += built(nx, ny);
        }
    return n >= 3 ? 1 : 0;
}

bool FindObjective(Objective kind, int16_t& x, int16_t& y) {
    switch (kind) {
    case Objective::kBridge:
    case Objective::kBridgeBehind: {
        const bool behind = kind == Objective::kBridgeBehind;
        return BestHex(behind, BridgeScore, x, y) || BestHex(behind, RoadEndAtWaterScore, x, y);
    }
    case Objective::kTown:
    case Objective::kTownBehind:
        return BestHex(kind == Objective::kTownBehind, TownScore, x, y);
    case Objective::kCrest:
        return BestHex(
            false, [](int16_t hx, int16_t hy) { return Dry(hx, hy) ? HexAt(hx, hy)->elevation + 1 : 0; }, x,
            y);
    case Objective::kWoodedCrest:
        return BestHex(
                   false,
                   [](int16_t hx, int16_t hy) {
                       const HexRecord* h = HexAt(hx, hy);
                       return Dry(hx, hy) && (h->flags & kHexTrees) ? h->elevation + 1 : 0;
                   },
                   x, y) ||
               FindObjective(Objective::kCrest, x, y);
    }
    return false;
}

// The roads that a wide river cuts are carried over it on bridges, laid with the map editor's road
// tools hex by hex across the water: a row with the same kind of road on both banks gets a stone
// bridge (a paved road) or a wooden one (a dirt road).
void BridgeTheRiver() {
    for (int16_t y = 2; y <= gMaxY - 3; ++y) {
        int16_t a = -1, b = -1;
        for (int16_t x = 1; x <= gMaxX - 2; ++x) {
            const bool water = (HexAt(x, y)->flags & kHexWater) != 0;
            if (water && a < 0) a = x;
            if (water) b = x;
            if (!water && a >= 0) break;
        }
        if (a < 2 || b > gMaxX - 3) continue;
        const int west = HexIndex(a - 1, y), east = HexIndex(b + 1, y);
        int16_t tool = -1;
        if (gPaved[west] != kNoTile && gPaved[east] != kNoTile)
            tool = kToolPavedRoad;
        else if ((gBlock[west].flags & kHexRoad) && (gBlock[east].flags & kHexRoad))
            tool = kToolRoad;
        if (tool < 0) continue;
        for (int16_t x = int16_t(a - 1); x <= b + 1; ++x)
            ApplyEditorTool(x, y, tool);
    }
}

// Each objective's hex and the dry hexes round it, as the victory hexes of the battle, held by the
// defender and shown by their flags.
void PlaceObjectives(const std::vector<Objective>& objectives) {
    ScenarioRecord& s = gScenario;
    for (int i = 0; i < kVictoryHexes; ++i) {
        s.vhX[i] = s.vhY[i] = kUnusedEntry;
        s.vhValue[i] = 0;
        s.vhOwner[i] = kNobody;
    }
    const uint8_t owner = uint8_t(Defender());
    int next = 0;
    for (size_t k = 0; k < objectives.size() && next < kVictoryHexes; ++k) {
        int16_t x = 0, y = 0;
        if (!FindObjective(objectives[k], x, y)) {
            x = int16_t(gMaxX / 2);
            y = int16_t(gMaxY / 2);
        }
        const uint8_t main = k == 0 ? 200 : 150, ring = k == 0 ? 100 : 75;
        auto add = [&](int16_t hx, int16_t hy, uint8_t value) {
            for (int i = 0; i < next; ++i)
                if (s.vhX[i] == hx && s.vhY[i] == hy) return;
            if (next >= kVictoryHexes || !Inner(hx, hy)) return;
            s.vhX[next] = uint8_t(hx);
            s.vhY[next] = uint8_t(hy);
            s.vhValue[next] = value;
            s.vhOwner[next] = owner;
            ++next;
        };
        add(x, y, main);
        // The dry hexes round it, the nearest first; a bridge's reach both of its banks.
        const int first = next;
        for (int16_t r = 1; r <= 2 && next - first < 6; ++r)
            for (int16_t d = 0; d < 6 && next - first < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, r, x, y, nx, ny);
                if (Dry(nx, ny)) add(nx, ny, ring);
            }
    }
    for (int16_t i = 0; i < next; ++i)
        PlaceVictoryFlag(i);
}

// The units and their entrenchments hidden, as the editor saves a scenario: the battle shows each
// side what it sees.
} // namespace

SampleBattleScope::SampleBattleScope() : random_(RandomState()) {
    prefs_.resize(sizeof gPref);
    std::memcpy(prefs_.data(), &gPref, sizeof gPref);
    gPref = PreferencesRecord{};
    ForgetOobCache();
    LoadLeaderNameFiles();
    LoadRankTitleFiles();
}

SampleBattleScope::~SampleBattleScope() {
    // The last battle's way points stay: the sample tournament scenario, written after the scope,
    // holds them in its file.
    std::vector<uint8_t> wayPoints(sizeof gWay);
    std::memcpy(wayPoints.data(), gWay, sizeof gWay);
    ForgetBattle();
    std::memcpy(gWay, wayPoints.data(), sizeof gWay);
    ClearMap();
    ForgetOobCache();
    std::memcpy(&gPref, prefs_.data(), sizeof gPref);
    SetRandomState(random_);
}

void BuildSampleBattle(const SampleBattle& b) {
    ForgetBattle();
    SeedRandom(b.seed);
    ScenarioRecord& s = gScenario;
    s.month = b.month;
    s.year = b.year;
    s.season = b.season;
    s.visibility = b.visibility;
    s.length = b.length;
    s.location = b.location;
    const int code = LocationRow(b.location).terrainCode;
    s.region = uint8_t(code == 1 ? 3 : code == 0 ? 0 : 2);
    for (int side = 0; side < 2; ++side) {
        s.nation[side] = b.sides[side].nation;
        s.mission[side] = b.sides[side].mission;
    }
    std::strncpy(s.locationName, b.locationName, sizeof s.locationName);
    s.windDirection = uint8_t(RandomBelow(6));
    gMaxX = b.width;
    gMaxY = b.height;
    ChooseStartingMapSides();
    SetSideColours();

    // The map of the location; a wide river is laid at a fixed width, without the generator's
    // question.
    gWideRiver = b.wideRiver ? 1 : 0;
    gRiverRandom = 0;
    gPresetRiverWidth = b.wideRiver ? 2 : -1;
    gTownDensity = 0;
    gTownDensityRequest = b.towns > 0 ? b.towns : -1;
    gAridTerrain = gSavannahTerrain = 0;
    // The location's generator settings, as GenerateMapForRegion takes them, with the battle's own
    // marshes; the objectives are the briefing's, not the generator's.
    gJungle = s.region == 3;
    const int row = RegionRow(b.location);
    if (row < 0) throw std::runtime_error("a sample battle's location has no generator settings");
    const RegionTerrainRow& t = gRegionTerrainTable[size_t(row)];
    const RegionLevelRow& l = gRegionLevelTable[size_t(row)];
    SetRegionTerrainLevels(t);
    if (b.marshes >= 0) gMarshLevel = b.marshes;
    gFieldLevel = l[kLevelFields];
    GenerateMap(l[kLevelStreams], l[kLevelHills], l[kLevelUrbanisation], l[kLevelTrees],
                l[kLevelMaxHillHeight], l[kLevelHillBase], l[kLevelGrass], l[kLevelRough]);
    gPresetRiverWidth = -1;
    gTownDensityRequest = -1;
    if (b.wideRiver) BridgeTheRiver();
    // The objectives first: the automatic deployment of a defender takes up its positions round them.
    PlaceObjectives(b.objectives);

    for (int16_t side : {0, 1})
        BuyForce(side, b.sides[side]);
    PlaceAllUnitsAtStartEdges(-1);
    // AUTO for each side, the defender's mines among its obstacles; then the defences are dug.
    ComputerDeploySide(1);
    ComputerDeploySide(0);
    EntrenchSide(0);
    EntrenchSide(1);
    PrepareForSave();
    gEmail = {};
    CountUnits(-1);
}

} // namespace sample
