// The nations a battle can be fought by: their date windows, the fit of the battle date to the two
// chosen nations, and the grid of 92 flag buttons through which the setup screens pick a nation.
#pragma once

#include <cstdint>

struct Menu;

// First and last month/year (years after 1900) in which a nation can fight; 1/46 to 12/120 for
// every nation without a window of its own.
void NationDateWindow(int16_t nation, int16_t& startMonth, int16_t& startYear, int16_t& endMonth,
                      int16_t& endYear);
// True when month/year lies in the nation's window, both ends included.
bool NationExistsAt(int16_t nation, int16_t month, int16_t year);
// After the battle month was stepped: a month of the battle year in which both nations exist, the
// first when forward, else the last. The year stays.
void FitBattleMonthToNations(bool forward);
// After the battle year was stepped, and when a setup screen opens: the later of the two first
// dates when forward, else the earlier of the two last dates.
void FitBattleDateToNations(bool forward);

// One cell of the flag grid: the nation code, its position and the long name of its help line.
struct FlagCell {
    uint8_t code;
    int16_t x, y;
    const char* name;
};
inline constexpr int kFlagCells = 92;
extern const FlagCell kFlagGrid[kFlagCells];

// The menu id of a nation's flag button (2..93), and the code of a flag button id (-1 for an id
// that is no flag).
int16_t FlagButtonId(int16_t nation);
int16_t NationOfFlagButton(int16_t id);
// Whether the date-filtered grid shows the nation's flag at the battle date.
bool FlagShownAtBattleDate(int16_t nation);
// Adds the 92 flag buttons to the menu in grid order, each with its help line; with dateFiltered
// a flag whose display window misses the battle date gets no button (its help line all the same).
void AddNationFlagGrid(Menu* menu, const void* shapes, bool dateFiltered);
