// The armour penetration calculator without its window: the nation list, a nation's weapon list
// and the trials that run the game's own penetration roll 5000 times per ammunition kind and range.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace voruzo {

inline constexpr int kTrials = 5000;
inline constexpr int kRangeCount = 62;
inline constexpr int kGridColumns = 66, kGridRows = 9;
inline constexpr int kNationCount = 99;
inline constexpr int kWeaponLines = 250; // weapon slots 0..249
inline constexpr char kHeatDumpName[] = "HEATDUMP.DAT";

// Ranges in hexes: 1..40 by 1, 45..100 by 5, 110..200 by 10.
const std::array<int16_t, kRangeCount>& PenetrationRanges();

// "%2.2d %s" for nations 1..99; entry k stands for nation k + 1.
std::vector<std::string> NationEntries();

// The result grid as text, row 0 and column 0 holding the captions; cells a run does not write
// keep their text.
class ResultGrid {
  public:
    ResultGrid();
    const std::string& Cell(int column, int row) const;
    void Set(int column, int row, std::string text);

  private:
    std::vector<std::string> cells_;
};

// The nation's weapon slots as "%2.2d %s" lines, or "%2.2d -----" for an unnamed slot. A nation
// whose file cannot be read has only "-----" lines (no other nation's weapons under its name) and
// readable false.
std::vector<std::string> WeaponListLines(int16_t nation, bool& readable);

// The game's file of the nation, for messages.
std::string NationFilePath(int16_t nation);

// Registers the nation's weapon slot in the game's weapon table and runs the trials: averages and
// bests into the grid, every HEAT value into the dump file (recreated; a dump that cannot be
// written is left out). False, grid and dump untouched, with the reason in message, when the
// nation's file cannot be read or the weapon table is full.
bool RunPenetrationTrials(int16_t nation, int16_t slot, const std::string& dumpPath, ResultGrid& grid,
                          std::string& message);

} // namespace voruzo
