// The "Scenario Fixer" tab without its window: the slot list, one loaded scenario in the game's
// tables shown as an 18-column grid of its 1000 unit slots, in-place edits applied back to the units
// on Save, and the name search.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/scenutil/grid.h"
#include "tools/scenutil/problems.h"

namespace scenutil {

enum : int {
    kColUnit = 0,
    kColName = 1,
    kColPlayer = 2,
    kColNation = 3,
    kColNationName = 4,
    kColChanged = 5,
    kColAuxiliary = 6,
    kColIdTag = 7,
    kColIcon = 8,
    kColDesertIcon = 9,
    kColWinterIcon = 10,
    kColFormation = 11,
    kColFormLeader = 12,
    kColExperience = 13,
    kColMorale = 14,
    kColMen = 15,
    kColOobIndex = 16,
    kColProblem = 17,
    kFixerColumns = 18,
};
inline constexpr int kFixerRows = kUnits + 1;
extern const std::array<const char*, kFixerColumns> kFixerTitles;
extern const std::array<int, kFixerColumns> kFixerWidths;
inline constexpr const char* kInactive = " - INACTIVE - ";

class Fixer {
  public:
    Fixer();

    // The slot list of the tab and its selection.
    void FillScenarioNames();
    void ListClick(int item);
    // Selects the item and runs Load, as a double click does.
    void ListDoubleClick(int item);
    // Load of the selected item's slot ("Load" and Alt+A).
    void Load();
    bool LoadFixerScenario(int slot);

    void ClearReportGrid();
    void FillReportGrid();
    // Experience and morale cells of the units in use from the records.
    void RefreshRatingColumns();

    // "Save": the question, the grid applied to the units, the write and the reload. True when the
    // scenario was written.
    bool Save();
    // The grid's edits into the units, the keep-edits mark, the write: true when written.
    bool ApplyReportAndSave(int slot);

    // "Name Search": true on a hit, which becomes the current cell.
    bool NameSearch(const std::string& text);

    // Alt+T: every slot loaded in turn, the slots with problem units listed. Each line goes to add
    // as soon as it is known, and between two slots pending events are served through serve (either
    // may be empty); the lines are also the result.
    std::vector<std::string> TestAllScenarios(const std::function<void()>& serve,
                                              const std::function<void(const std::string&)>& add = {});

    std::vector<std::string> scenarioNames;
    int selectedItem = -1;
    std::string labelSelected = "None Selected";
    bool loadEnabled = false;

    Grid grid{kFixerRows, kFixerColumns};
    int loadedSlot = -1;
    int nameSearchRow = -1;
    int currentColumn = -1, currentRow = -1;
    std::array<uint16_t, kUnits> loadedIcon{}, loadedDesertIcon{}, loadedWinterIcon{};
    ProblemChecks checks{};
    bool problemFound = false;

    std::string labelLoaded = "None Selected";
    std::string nation1Name, nation2Name, battleDate, lengthText = "Length: ";
    std::string scenarioName; // the "Scenario Name" edit, at most 33 characters
    bool buttonsEnabled = false;
};

// The message of a save refused because a PBEM password is set.
inline constexpr const char* kPbemSaveRefused = "Email Games may only be saved in first 5 slots.";

} // namespace scenutil
