// Stands in for turn execution until it lands: the calls and flags the force rules use.
#pragma once

#include <cstdint>

extern uint8_t gMissionRunning; // 1 while end-of-turn air and off-map missions are resolved

// The unit enters a mined hex.
void EnterMinefield(int16_t unit, int16_t x, int16_t y);
// Victory hexes of the other side on the unit's hex change to the unit's side.
void CaptureVictoryHex(int16_t unit);

// A 10-byte node of the movement code's ordered lists.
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

// Direction 0..5 from hex 0 toward hex 1: a neighbour gives its own direction; otherwise east or west,
// turned diagonal toward the other row when 0.67 x |dx| < |dy|.
int16_t HexDirection(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// The map view's stand-ins until turn execution lands: the per-hex unit count of the computer's
// movement (u8, x * 200 + y) and the flag held around air runs.
extern uint8_t gHexOccupancy[32000];
extern uint8_t gAirRunActive;
