// Hex geometry: neighbour steps, distance, direction and bearing between hexes, the map's outer ring,
// and the straight-line stepper that traces sight lines through the terrain and lays out fire lines.
// Columns x, rows y; odd rows lie half a hex east; directions 0 east, 1 south-east, 2 south-west,
// 3 west, 4 north-west, 5 north-east. Doubled coordinates: X = 2x + (y odd), Y = 2y.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "game/common/mapdata.h"

// The line stepper's state: one instance, shared by TraceSightLine and BuildLinePoints, so no trace
// may start while another is under way.
struct LineStepperAxis {
    int16_t sign;   // +1 or -1 (+1 when the axis does not move)
    uint16_t delta; // absolute distance to cover
    uint16_t error; // accumulator
    int16_t pos;    // current position
};
struct LineStepper {
    LineStepperAxis axis[3]; // 0 X, 1 Y, 2 height
    uint16_t steps;          // the larger of the X and Y deltas
    int16_t lastX, lastY;    // last hex entered
};
extern LineStepper gLineStepper;

struct LinePoint {
    int16_t x, y;
};
inline constexpr int kLinePointCount = 640;
extern LinePoint gLinePoints[kLinePointCount];

void HexStep(int16_t direction, int16_t count, int16_t x, int16_t y, int16_t& outX, int16_t& outY);
// Inline: the computer's turn asks them of nearly every pair of units.
inline void HexToDoubled(int16_t x, int16_t y, int16_t& outX, int16_t& outY) {
    outX = int16_t(2 * x + ((y & 1) ? 1 : 0));
    outY = int16_t(2 * y);
}
void DoubledToHex(int16_t& outX, int16_t& outY, uint16_t X, uint16_t Y);
// out = |dX|, |dY|, dX, dY in doubled coordinates from hex 1 to hex 2.
inline void HexDelta(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t out[4]) {
    int16_t X1, Y1, X2, Y2;
    HexToDoubled(x1, y1, X1, Y1);
    HexToDoubled(x2, y2, X2, Y2);
    const int16_t dX = int16_t(X2 - X1), dY = int16_t(Y2 - Y1);
    out[0] = int16_t(std::abs(dX));
    out[1] = int16_t(std::abs(dY));
    out[2] = dX;
    out[3] = dY;
}
inline int16_t HexDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t d[4];
    HexDelta(x1, y1, x2, y2, d);
    const int16_t r = int16_t(d[1] / 2);
    if (2 * d[0] < d[1]) return r;
    return int16_t(r + (d[0] - r) / 2);
}
// Direction 0..5 from hex 1 toward hex 2; flags (six entries, may be null) get 1 for each direction the
// rule marked. The same hex gives 0.
int16_t HexDirectionToward(int16_t* flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t WrapDirection(int16_t direction);
int16_t WrapIndex(int16_t value, int16_t n);
// True on the map's outer ring: x or y 0, x >= gMaxX - 1 or y >= gMaxY - 1; negative values count too.
inline bool IsEdgeHex(int16_t x, int16_t y) {
    const uint16_t ux = uint16_t(x), uy = uint16_t(y);
    return ux == 0 || uy == 0 || int32_t(ux) >= gMaxX - 1 || int32_t(uy) >= gMaxY - 1;
}
// Whole degrees clockwise from east (90 south); 0 for the same hex; can give 360 just north of east.
int16_t HexBearing(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t DirectionBearing(int16_t direction);
int16_t AngleDifference(int16_t a, int16_t b);
int16_t NormalizeAngle(int16_t angle);
// Remaining sight budget along the line from hex 1 (height h1) to hex 2 (height h2); negative when
// blocked, -1 at once when an end lies in column or row 0 or off the map.
int16_t TraceSightLine(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2, int16_t budget,
                       bool seeThrough);
// Forward trace; when it is not blocked, the reverse trace from the full budget decides.
int16_t TraceSightLineBothWays(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t h1, int16_t h2,
                               int16_t budget, bool seeThrough);
// Steps a straight line between two screen points and stores the points of steps skip, skip + 1, ...
// (at most 640) in gLinePoints; returns the total step count, 0 when the points are equal.
int16_t BuildLinePoints(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t skip);

// Direction 0..5 from hex 0 toward hex 1: a neighbour gives its own direction; otherwise east or west,
// turned diagonal toward the other row when 0.67 x |dx| < |dy|.
int16_t HexDirection(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
