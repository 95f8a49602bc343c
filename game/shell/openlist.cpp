#include "game/shell/openlist.h"

// Ordered insertion by binary search, before the nodes of the same key.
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
