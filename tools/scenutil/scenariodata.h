// The "Scenario Data" dialog without its window: the scenario-wide values of the loaded scenario
// (location name, length, map sides, date, visibility) and the slot's briefing text file.
#pragma once

#include <string>

namespace scenutil {

struct ScenarioData {
    std::string locationName; // at most 30 characters typed
    std::string endTurn;      // the length as typed
    int mapSide[2] = {0, 1};
    int month = 1, year = 46, visibility = 0;
    std::string briefing; // the memo's text, lines separated by line feeds
};

// The year control holds every year a scenario carries: 1946 to 2020, and the loaded year when it
// lies outside them, so opening and closing leaves it as it was.
struct YearRange {
    int low, high;
};
YearRange ScenarioYearRange(int year);

// The values of the scenario record, and the slot's briefing when it has one (none without a slot).
ScenarioData ReadScenarioData(int loadedSlot);
// OK: with equal map sides the dialog cannot close (its message is shown, false); otherwise the
// values go into the scenario record. Cancel and the close box keep the record as it was.
bool CloseScenarioDataWithOk(const ScenarioData& data);
// The briefing's lines, each ended by carriage return and line feed, written over the slot's file;
// false (after the error box) when it cannot be written.
bool SaveBriefing(int slot, const std::string& text);
// The slot's briefing text file in the game folder.
std::string BriefingFile(int slot);

} // namespace scenutil
