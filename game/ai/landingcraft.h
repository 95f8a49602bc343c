// Free landing craft of the side's nation for a beach assault: every unit that can neither swim nor
// fly is boarded, formation by formation, onto craft available at the battle's date. A unit that no
// craft of the nation can carry is not put to sea: it is held off the map for the battle, and a human
// player is told which units stay behind and why.
#pragma once

#include <cstdint>

void BuyLandingCraft(int16_t side);
// Whether the side's last BuyLandingCraft held the unit off the map for want of a craft.
bool IsLeftAshore(int16_t unit);
// Clears that record: a new line-up at the start edges begins with none left behind.
void ForgetLeftAshore();

// The craft kinds chosen from the loaded order of battle (entries, -1 none): foot craft and
// vehicle craft, hovercraft taken instead when the draw says so.
struct LandingCraftKinds {
    int16_t foot = -1, vehicle = -1;
};
LandingCraftKinds ChooseLandingCraftKinds(const uint8_t* oob, int month, int year);

// Whether the nation's order of battle has, at the date, a landing barge or hovercraft that carries
// vehicles (a vehicle craft, which also serves as the foot craft when there is no other): a side
// without one cannot be carried ashore by BuyLandingCraft. Reads the file without touching the loaded image.
bool NationHasLandingCraft(int16_t nation, int month, int year);
