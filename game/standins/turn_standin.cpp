// Stands in for turn execution until it lands.
#include "game/standins/turn.h"

#include "game/shell/hexgeom.h"

uint8_t gMissionRunning = 0;

void EnterMinefield(int16_t, int16_t, int16_t) {} // stands in until the move code lands
void CaptureVictoryHex(int16_t) {}                // stands in until the victory hexes land

// Stands in until the path search lands: the same ordered insertion by binary search.
int16_t InsertOpenNode(int16_t x, int16_t y, int16_t direction, int16_t count, int16_t key, OpenNode* list) {
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (list[mid].key < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int i = count; i > lo; --i)
        list[i] = list[i - 1];
    list[lo] = OpenNode{x, y, 0, key, direction};
    return int16_t(count + 1);
}

// Stands in until the move cost code lands: the same direction rule.
int16_t HexDirection(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, x0, y0, nx, ny);
        if (nx == x1 && ny == y1) return d;
    }
    const int dx = x0 > x1 ? x0 - x1 : x1 - x0;
    const int dy = y0 > y1 ? y0 - y1 : y1 - y0;
    int16_t d = x0 < x1 ? 0 : 3;
    if (0.67 * dx < dy) {
        if (d == 0) d = y1 < y0 ? 5 : (y1 > y0 ? 1 : 0);
        else d = y1 < y0 ? 4 : (y1 > y0 ? 2 : 3);
    }
    return d;
}

uint8_t gHexOccupancy[32000];
uint8_t gAirRunActive = 0;
