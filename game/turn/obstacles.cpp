/*
 * Finds the marker object on a hex by scanning one fixed range of gLoc upwards and stopping at the
 * first match, so the lowest index wins where several share a hex.
 */
#include "game/turn/obstacles.h"

#include "game/common/mapobjects.h"

namespace {

template <typename Test> int16_t FirstAt(int first, int count, int16_t x, int16_t y, Test test) {
    for (int o = first; o < first + count; ++o)
        if (gLoc[o].x == x && gLoc[o].y == y && test(uint16_t(gLoc[o].direction1))) return int16_t(o);
    return -1;
}

} // namespace

int16_t FirstMineOrWireMarkerAt(int16_t x, int16_t y) {
    return FirstAt(kObjMinefieldFirst, kObjMinefieldCount, x, y, [](uint16_t) { return true; });
}

int16_t FirstWireMarkerAt(int16_t x, int16_t y) {
    return FirstAt(kObjMinefieldFirst, kObjMinefieldCount, x, y,
                   [](uint16_t v) { return v > kWireMarkerBase; });
}

int16_t FirstMineMarkerAt(int16_t x, int16_t y) {
    // A value of exactly 1000 still counts as mines; 1001 is the first wire value.
    return FirstAt(kObjMinefieldFirst, kObjMinefieldCount, x, y,
                   [](uint16_t v) { return v < kWireMarkerBase + 1; });
}

int16_t FirstDragonMarkerAt(int16_t x, int16_t y) {
    return FirstAt(kObjDragonFirst, kObjDragonCount, x, y, [](uint16_t) { return true; });
}
