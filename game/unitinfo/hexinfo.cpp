// The hex terrain text: a fixed decision chain over the hex's flags, terrain id, obstacle layers,
// the season and the victory hexes, appended at the text cursor in the caller's pane and colours.
#include "game/unitinfo/hexinfo.h"

#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/map/terrain.h"
#include "game/shell/text.h"

namespace {

// Turns one map hex into a run of words printed at the text cursor. DrawHexTerrainInfo prints
// cover and buildings, then the one word HexGroundWord picks, then obstacles, features and the
// victory value. HexGroundWord returns at its first match, leaving rails, fields and streams to
// small helpers and turning to the terrain id groups late in the chain. The order of its tests is
// therefore the rule: moving one changes the text of hexes that carry several flags.
constexpr uint32_t kHexClear = kHexWinterGrass; // the same bit: clear ground in winter maps
constexpr uint8_t kJungleRegion = 3;

// A group is sixteen ids long: first 230 takes 230 to 245.
bool InGroup(int id, int first) {
    return id >= first && id < first + 16;
}

// Array order is priority: a hex flagged both swamp and mud reads Swamp.
struct FlagWord {
    uint32_t flag;
    const char* word;
};
// Rows 11 to 20 of the chain: one flag, one word.
constexpr FlagWord kPlainGround[] = {
    {kHexSwamp, "Swamp  "},
    {kHexMud, "Mud "},
    {kHexSnowdrifts, "Snowdrifts "},
    {kHexSoftSand, "Soft Sand "},
    {kHexRough, "Rough  "},
    {kHexHedgerow, "Hedgerow "},
    {kHexVolcanicSand, "Volcanic Sand "},
    {kHexClear, "Clear "},
    {kHexGrass, "Grass "},
    {kHexTallGrass, "Tall grass "},
};

// The wheat and light snow ranges hold fifteen ids plus one stray id each, so they are spelled out
// instead of using InGroup.
const char* FieldWord(int id) {
    if (InGroup(id, 230)) return "Rice Paddies ";
    if (id == 55 || (id >= 184 && id <= 198)) return "Wheat Field ";
    if (id == 31 || (id >= 199 && id <= 213)) return "Light snow ";
    if (InGroup(id, 301)) return "Tilled Field ";
    if (InGroup(id, 317)) return "Snow-covered  ";
    if (InGroup(id, 415)) return "Crop Stubble  ";
    return "Field  ";
}

// A bridge flag replaces the rail word, and wood wins over stone. The chain must ask for rails
// before plain bridges, or a rail bridge would read as a road one.
const char* RailWord(uint32_t f, const char* plain) {
    if (f & kHexWoodBridge) return "W. Rail Bridge ";
    if (f & kHexStoneBridge) return "S. Rail Bridge ";
    return plain;
}

// Elevation -1 is a ford even in winter. Otherwise the stream freezes only in winter, outside
// region 3 and before month 3: month 2 is frozen, month 3 is not.
const char* StreamWord(int16_t elevation) {
    if (elevation == -1) return "Ford ";
    if (gScenario.season == kSeasonWinter && gScenario.region != kJungleRegion && gScenario.month < 3)
        return "Frozen Stream";
    return "Stream  ";
}

// The ground word: the chain's first row that holds; empty for water above the shore.
const char* HexGroundWord(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return "";
    const HexRecord& h = gBlock[HexIndex(x, y)];
    const uint32_t f = h.flags;
    const int id = gTerId[HexIndex(x, y)];
    if (f & kHexTramline) return RailWord(f, "Tramlines ");
    if (f & kHexRailway) return RailWord(f, "Railway ");
    if (f & kHexWoodBridge) return "Wood Bridge  ";
    if (f & kHexStoneBridge) return "Stone Bridge  ";
    if (f & kHexRoad) return "Secondary Road  ";
    if (f & kHexPavedRoad) return "Paved Road  ";
    if (f & kHexImpassable) return "Impassable ";
    if (f & kHexField) return FieldWord(id);
    // Returns even when the word is empty, so water at elevation 0 or above never falls through to
    // a later flag such as swamp.
    if (f & kHexWater) return h.elevation == -1 ? "Shallow Water " : h.elevation <= -2 ? "Deep Water " : "";
    if (f & kHexStream) return StreamWord(h.elevation);
    for (const FlagWord& w : kPlainGround)
        if (f & w.flag) return w.word;
    if (InGroup(id, 450)) return "Earth  ";
    if (id >= 484 && id <= 515) return "Grass  ";
    if (InGroup(id, 466)) return "Sand  ";
    if (InGroup(id, 518)) return "Leaves  ";
    if (id == 482) return "Brick  ";
    if (id == 483) return "Cobblestones  ";
    if (InGroup(id, 534)) return "Earth  ";
    // Asked after the id groups, so paved ground with id 483 still reads Cobblestones, but before
    // thick ice, which it overrides.
    if (f & kHexPavedGround) return "Paved Clear ";
    if (id == kThickIceTerrainId) return "Thick Ice  ";
    return "Clear  ";
}

} // namespace

void DrawHexTerrainInfo(int16_t x, int16_t y) {
    // Guards the direct array reads below; a hex outside the tables prints nothing.
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    const uint32_t f = gBlock[i].flags;
    if (f & kHexTrees) PrintAtCursor("Trees  ");
    if (f & kHexBuilding) PrintAtCursor("%s", BuildingKindAtHex(x, y) == 1 ? "A.Building " : "S. Building  ");
    if (f & kHexWoodenBuilding) PrintAtCursor("W.Building  ");
    const char* ground = HexGroundWord(x, y);
    if (*ground) PrintAtCursor("%s", ground);
    if (f & kHexTrench) PrintAtCursor("Trench ");
    if (gWire[i] == 1) PrintAtCursor("Barbed Wire ");
    if (gDragon[i] == 1) PrintAtCursor("Dragons Teeth ");
    if (gMineDetect[i] == 1) PrintAtCursor("Mines ");
    if (f & kHexHole) PrintAtCursor("Hole  ");
    if (f & kHexSlope) PrintAtCursor("Slope  ");
    int value = 0;
    // Kept apart from the sum so that a victory hex worth 0 still prints its value. The loop runs
    // through all slots because several may name the same hex: 40 and 25 print 65.
    bool victory = false;
    for (int v = 0; v < kVictoryHexes; ++v)
        if (gScenario.vhX[v] == x && gScenario.vhY[v] == y) {
            value += gScenario.vhValue[v];
            victory = true;
        }
    if (victory) PrintAtCursor("Value %d", value);
}
