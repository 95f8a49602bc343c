// The HQ menu: the organisation of the side giving orders, formation by formation, with computer
// control, way-points, leader and unit picks, company details and the editor's reaction turn and
// command level repair.
#pragma once

#include <cstdint>

inline constexpr int16_t kHqPageFormations = 19;

struct HqMenuPage {
    int16_t rows;              // unit lines laid out
    int16_t unit[1000];        // their units
    int16_t y[1000];           // and rows (pixels)
    bool seen[400];            // formations listed on the page
    int16_t formations;        // how many
    bool more;                 // a formation did not fit
    int16_t stopFormation;     // the formation the next page starts with
};

// Lays out the unit list of the side's formation list (BuildFormationList already run) from the
// formation first: 19 formations at most, and no formation whose lines would reach y 436.
void LayOutHqMenuPage(int16_t side, int16_t first, HqMenuPage& page);
// Unit classes that stand off the board (off-map artillery, strike aircraft).
bool IsOffBoardClass(uint8_t unitClass);
// The menu for the formation; returns the formation in hand and may leave a unit in gHqMenuPick.
int16_t HqMenu(int16_t formation);
