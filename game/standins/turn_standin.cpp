// Stands in for turn execution until it lands.
#include "game/standins/turn.h"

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

uint8_t gHexOccupancy[32000];
uint8_t gAirRunActive = 0;
TargetPointRecord gPri[2][10];
