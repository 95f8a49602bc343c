// Free landing craft of the side's nation for a beach assault: every unit that can neither swim nor
// fly is boarded, formation by formation, onto craft available at the battle's date.
#pragma once

#include <cstdint>

void BuyLandingCraft(int16_t side);

// The craft kinds chosen from the loaded order of battle (entries, -1 none): foot craft and
// vehicle craft, hovercraft taken instead when the draw says so.
struct LandingCraftKinds {
    int16_t foot = -1, vehicle = -1;
};
LandingCraftKinds ChooseLandingCraftKinds(const uint8_t* oob, int month, int year);

// Whether the nation's order of battle has, at the date, a landing barge that carries vehicles (the
// vehicle craft, which also serves as the foot craft when there is no other): a side without one
// cannot be carried ashore by BuyLandingCraft. Reads the file without touching the loaded image.
bool NationHasLandingCraft(int16_t nation, int month, int year);
