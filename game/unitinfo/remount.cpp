// Crew remount in deployment (the deployment map's j key).
#include "game/unitinfo/remount.h"

#include "game/common/records.h"
#include "game/forces/transport.h"

namespace {
// Sends the eligible crews on the given unit's side back to their vehicles, however far away they
// stand.
constexpr int16_t kAnyDistance = 999;
}

void RemountCrews(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const uint8_t side = gUnit[unit].side;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        UnitRecord& crew = gUnit[u];
        if (crew.inUse != 1 || crew.crewLink >= kUnitSlots || crew.oobEntry != kCrewEntry ||
            crew.carriedBy != -1 || crew.side != side || crew.men < 1)
            continue;
        const int16_t vehicle = int16_t(crew.crewLink);
        if (gUnit[vehicle].crewLink == uint16_t(u) && gUnit[vehicle].crewed)
            RemountCrew(vehicle, u, kAnyDistance);
        // Set after the attempt, because RemountCrew judges the old status: a retreating crew is
        // refused now and taken on the next call.
        crew.status = kStatusReady;
    }
}
