// Ordered lists of 10-byte nodes for the movement code's searches.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct OpenNode {
    int16_t x;
    int16_t y;
    int16_t spare;
    int16_t key;
    int16_t direction;
};
#pragma pack(pop)
static_assert(sizeof(OpenNode) == 10);

// Inserts a node into a list kept in ascending key order (before nodes of the same key); returns the
// new count.
int16_t InsertOpenNode(int16_t x, int16_t y, int16_t direction, int16_t count, int16_t key, OpenNode* list);
