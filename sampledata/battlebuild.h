// The prepared battles of the sample folder (its stored scenarios and the battles of its user
// campaign), built with the game's own code as the scenario editor builds them: a map from the
// random map generator, both forces bought formation by formation from the sample orders of battle,
// lined up on their start edges and deployed as the editor's AUTO does, and the objectives the
// briefing names. The game state then holds the battle, ready for the save-file writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample {

// Where a battle's objectives lie: on the map features that its briefing names, nearest the middle of
// the map (the "behind" kinds nearest the middle of the defender's half).
enum class Objective : uint8_t {
    kBridge,       // a bridge, or failing one a road's end at the water
    kBridgeBehind, // the same in the defender's half of the map
    kTown,         // buildings
    kTownBehind,   // buildings in the defender's half of the map
    kCrest,        // the highest ground of the middle half of the map
    kWoodedCrest,  // the highest ground in the woods there, or failing woods the crest
};

struct SampleForce {
    uint8_t nation;
    uint8_t mission;
    std::vector<std::string> formations; // OOB formation names, bought in this order after the force HQ
    int16_t mines = 0;                   // obstacles the automatic deployment lays before the first turn
};

struct SampleBattle {
    const char* locationName;
    uint8_t month, year; // year after 1900
    uint8_t season, visibility, length;
    int32_t width, height;
    uint16_t location; // the row of the location table whose generator settings make the map
    bool wideRiver;    // a river across the map from north to south, too deep to ford
    int16_t towns;     // town level of the map, 0 the location's
    int16_t marshes;   // marsh level of the map, -1 the location's
    SampleForce sides[2];
    std::vector<Objective> objectives; // the first is the main one; each takes up to seven hexes
    uint32_t seed;
};

// Builds the battle into the game state; the game folder is the current directory. Throws
// std::runtime_error naming what is missing (an OOB file or formation) or when a side got no unit.
void BuildSampleBattle(const SampleBattle& battle);
// Clears what a build left: units, formations, leaders, the map, the type tables and the scenario
// record, and puts back the random generator and the preferences it found.
class SampleBattleScope {
  public:
    SampleBattleScope();
    ~SampleBattleScope();
    SampleBattleScope(const SampleBattleScope&) = delete;
    SampleBattleScope& operator=(const SampleBattleScope&) = delete;

  private:
    uint64_t random_;
    std::vector<uint8_t> prefs_;
};

} // namespace sample
