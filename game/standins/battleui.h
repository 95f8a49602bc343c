// Stands in for the screens of the battle map interface still to come: the player-control and
// security screens, deployment, the review map and the sub-screens the orders map opens.
#pragma once

#include <cstdint>

// ---- the phase menus, deployment and the after-battle screens ----

// ---- sub-screens of the battle map that later work brings ----
// The HQ menu: returns the formation in hand; may set gHqMenuPick.
int16_t HqMenu(int16_t formation);
// The rally point screen; it may change the current unit.
void RallyPointScreen(int16_t& unit);
void OpFireFilterScreen(int16_t unit);
// Marks every hex the unit sees, in all directions.
void MarkUnitSightHexes(int16_t unit);

// ---- the editing pages and the build menu of the deployment screen ----
// Minefields, trenches, barbed wire and dragon's teeth paid from the side's build points.
void BuildMenuScreen();
