// The build page of the deployment screen: the player in hand spends the side's build points on
// minefields, dragon's teeth, barbed wire and fire trenches, one hex at a time.
#pragma once

#include <cstdint>

void BuildMenuScreen();

// The page's state for one visit; the actions below work on its build hex.
struct BuildPage {
    int16_t hexX = -1, hexY = -1;
    bool trenchMode = false;
    bool trenchStarted = false;
    int16_t startX = -1, startY = -1;
    int16_t trenchDirection = -1;
    bool redraw = true, quit = false;
};

// The column that bounds the side's own half (a user campaign's deployment limit), within 5 .. W - 5.
int16_t BuildLimitColumn(int16_t side);
// Whether the column lies in the own half of gCurrentPlayer (always while the editor runs).
bool InOwnBuildHalf(int16_t x);
// The actions: true when something was built or removed.
bool AddMinefieldAtBuildHex(BuildPage& page);
bool SubtractMinefieldAtBuildHex(BuildPage& page);
bool AddWireAtBuildHex(BuildPage& page);
bool RemoveWireAtBuildHex(BuildPage& page);
bool AddDragonsTeethAtBuildHex(BuildPage& page);
bool SubtractDragonsTeethAtBuildHex(BuildPage& page);
bool RemoveFireTrenchAtBuildHex(BuildPage& page);
void ToggleTrenchLaying(BuildPage& page);
// A map click on the hex while trench laying is armed.
void TrenchClick(BuildPage& page, int16_t x, int16_t y);
