// The "Formations Editor" dialog without its window: the loaded scenario's 400 formations with their
// units and leaders, formation names and levels, and the 1000 leaders in a grid whose names, ranks,
// ratings and kills are saved back on request.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/scenutil/grid.h"

namespace scenutil {

class Fixer;
struct RenationaliseChoice;

inline constexpr int kEditorFormations = 400;
// The titles of ranks 0..10, as this editor shows them (whatever the nation).
extern const std::array<const char*, 11> kRankTitleTable;
// The level box's items; item 2 stores level 1.
extern const std::array<const char*, 4> kLevelItems;

enum : int {
    kLeaderColId = 0,
    kLeaderColActive = 1,
    kLeaderColName = 2,
    kLeaderColNation = 3,
    kLeaderColNationName = 4,
    kLeaderColRank = 5,
    kLeaderColRally = 6,
    kLeaderColInfantry = 7,
    kLeaderColArmour = 8,
    kLeaderColArtillery = 9,
    kLeaderColKills = 10,
    kLeaderColUnit = 11,
    kLeaderColUnitName = 12,
    kLeaderColUnitMorale = 13,
    kLeaderColUnitExperience = 14,
    kLeaderColumns = 15,
};
extern const std::array<const char*, kLeaderColumns> kLeaderTitles;

// "Platoon", "Company", "Force HQ" or "UNKNOWN!".
const char* LevelText(int level);
// The title of a rank, empty outside 0..10.
std::string RankTitle(int rank);

class FormationEditor {
  public:
    explicit FormationEditor(Fixer& fixer) : fixer_(fixer) {}

    // Each opening rebuilds the formation list and the leader grid from the tables.
    void Show();
    void FillFormationList();
    // The units of formation f in unit order; the number of lines.
    int FillSubUnitList(int f);
    // A click on a formation line.
    void ShowFormationDetails(int f);
    // The formation's name (first 15 characters) and level from the level box's item, with a
    // formation line selected; the list is refilled and the line shown again.
    void SetFormationNameAndLevel(const std::string& name, int levelItem);
    // Every checked line, in use or not, gets the level box's level.
    void UpdateCheckedToLevel(int levelItem);
    // A double click on a unit line: its leader's row becomes the leader grid's top and current row.
    void SubUnitDoubleClick(int line);

    void FillLeaderGrid();
    // The grid's rows of the leaders in use into their records.
    void SaveLeaderData();
    // "Renationalise": leaders of the one nation get the other; the grid is refilled.
    void RenationaliseLeaders(const RenationaliseChoice& choice);
    // After "Adjust Leader Ratings": the leader grid and the fixer's rating columns refilled.
    void AfterRatings();
    // "Find Leader": as the fixer's name search, over the leader names.
    bool LeaderSearch(const std::string& text);

    std::vector<std::string> formationLines;
    std::vector<bool> checked = std::vector<bool>(kEditorFormations, false);
    int selectedFormation = -1;
    std::vector<std::string> subUnitLines;
    std::vector<int> subUnitLeaders;
    std::string panelFormname;
    std::string leaderId, leaderName, leaderRank, leaderRankText, formName, commandUnitId, commandUnitName;
    int levelItem = -1;

    Grid leaders{kUnits + 1, kLeaderColumns};
    int leaderSearchRow = -1;
    int currentTab = 0; // 0 Formations, 1 Leaders
    int leaderTopRow = 1, leaderCurrentRow = 1, leaderCurrentColumn = 1;

  private:
    Fixer& fixer_;
};

} // namespace scenutil
