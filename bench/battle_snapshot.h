// A battle's tables copied out once and back before every iteration, so each one starts from the
// same battle; and the computer's way of keeping a formation together, for a fixture's scattered
// units.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "game/common/mapdata.h"
#include "game/forces/mapobjects.h"
#include "game/shell/hexgeom.h"
#include "game/turn/battle_fixture.h"

namespace benchkit {

class Snapshot {
  public:
    template <class... Table>
    explicit Snapshot(Table&... tables) : parts_{{static_cast<void*>(&tables), sizeof tables}...} {}

    void Take() {
        bytes_.clear();
        for (auto [p, n] : parts_)
            bytes_.insert(bytes_.end(), static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    }
    void Restore() const {
        size_t at = 0;
        for (auto [p, n] : parts_) {
            std::memcpy(p, bytes_.data() + at, n);
            at += n;
        }
    }

  private:
    std::vector<std::pair<void*, size_t>> parts_;
    std::vector<uint8_t> bytes_;
};

// Every table a computer turn and the end of a side's turn read and write.
inline Snapshot ComputerTurnTables() {
    return Snapshot(gUnit, gUnitCount, gLoc, gForm, gFormCon, gWay, gLeader, gBlock, gSmoke, gMine,
                    gMineDetect, gDragon, gWire, gScenario, gUnitExp, gLeadExp, gLosList, gSideBroken,
                    gUnitTypeTable, gWeaponTable);
}

// The fixture scatters the units over the whole height of the map; the computer's own deployment
// keeps a formation together, so each unit joins its formation's HQ on the nearest open hex.
inline void GatherFormations() {
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.formation >= kFormationSlots || gLoc[u].x < 0) continue;
        const uint16_t hq = gForm[r.formation].hqUnit;
        if (hq >= kUnitSlots || hq == uint16_t(u) || gLoc[hq].x < 0) continue;
        for (int16_t ring = 1; ring < 6; ++ring) {
            const int16_t x = int16_t(gLoc[hq].x + (u % 3) - 1);
            const int16_t y = int16_t(gLoc[hq].y + ring * ((u & 1) ? 1 : -1));
            const HexRecord* h = IsOnMap(x, y) ? HexAt(x, y) : nullptr;
            if (h && !IsEdgeHex(x, y) && h->elevation >= 0 &&
                (h->flags & (kHexWater | kHexImpassable | kHexSwamp)) == 0) {
                PlaceObject(u, x, y);
                break;
            }
        }
    }
}

} // namespace benchkit
