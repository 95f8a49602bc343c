// The one rule book of movement: the points a unit spends to enter a hex, by terrain, features,
// obstacles, weather, crowding and the unit's class. The move step, the path search, the movement
// radius, the retreat direction and the computer player all ask it.
#pragma once

#include <cstdint>

#include "game/common/special.h"

// The hex a movement radius flood steps from; the slope rule of road hexes reads it while active.
struct CostFromHex {
    uint8_t active;
    int16_t x;
    int16_t y;
};
extern CostFromHex gCostFromHex;

// The movement points the unit spends to enter (x, y), or kImpassable (19999) when it cannot enter
// it at all; every result at or above kImpassable is given as kImpassable exactly. actualMove is 1
// when the move step asks for the hex it is about to enter, 0 when a search or display plans.
int16_t MoveCost(int16_t x, int16_t y, int16_t unit, int16_t actualMove);

// 1 when a demolition charge (class 134) in use stands on the hex and belongs to the side or is
// not hidden from it.
int16_t IsKnownChargeAt(int16_t side, int16_t x, int16_t y);
// 1 for ski troops and the snow vehicle (classes 162..169), who pay no winter penalties.
int16_t IsTerrainPenaltyExempt(int16_t unit);
// True when the computer plays the side (gCompSide is the side, or 3 for both).
bool IsComputerSide(int side);

// While one lives, MoveCost answers the known-charge test of the side from a map of the charges
// taken when it was made, instead of a scan of every unit per call. A search makes one for the
// side of the unit it plans for; nothing may move a charge while it lives.
class KnownChargeScope {
  public:
    explicit KnownChargeScope(int16_t side);
    ~KnownChargeScope();
    KnownChargeScope(const KnownChargeScope&) = delete;
    KnownChargeScope& operator=(const KnownChargeScope&) = delete;

  private:
    int16_t previous_;
    int16_t side_;
};
