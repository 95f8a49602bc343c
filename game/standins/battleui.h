// Stands in for the screens of the battle map interface still to come: the player-control and
// security screens, deployment, the review map and the sub-screens the orders map opens.
#pragma once

#include <cstdint>

// ---- the phase menus, deployment and the after-battle screens ----

// ---- sub-screens of the battle map that later work brings ----

// ---- the editing pages and the build menu of the deployment screen ----
// Minefields, trenches, barbed wire and dragon's teeth paid from the side's build points.
void BuildMenuScreen();
