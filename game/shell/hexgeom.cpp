/*
 * Steps between hexes, finds directions and bearings, and walks straight lines with integer error
 * accumulators. A sight trace turns both hexes into doubled coordinates, nudges the ends by
 * direction, then maps each step back to a hex whose terrain blocks the line or uses up the
 * budget. Fire lines use the same stepper on screen points and store them in gLinePoints. Both
 * leave their state in gLineStepper, so a result there lasts only until the next line is run.
 */
#include "game/shell/hexgeom.h"

#include <cmath>
#include <cstdlib>

#include "game/common/mapdata.h"

LineStepper gLineStepper;
LinePoint gLinePoints[kLinePointCount];

// The row's parity is read again on each step, because a diagonal step changes it. Two steps in
// direction 1 from (4,4) go to (4,5) and then (5,6). A count of 0 or less, or an unknown
// direction, returns the starting hex. Nothing is clipped to the map.
void HexStep(int16_t direction, int16_t count, int16_t x, int16_t y, int16_t& outX, int16_t& outY) {
    for (int16_t i = 0; i < count; ++i) {
        const bool odd = (y & 1) != 0;
        switch (direction) {
        case 0:
            x = int16_t(x + 1);
            break;
        case 1:
            if (odd) x = int16_t(x + 1);
            y = int16_t(y + 1);
            break;
        case 2:
            if (!odd) x = int16_t(x - 1);
            y = int16_t(y + 1);
            break;
        case 3:
            x = int16_t(x - 1);
            break;
        case 4:
            if (!odd) x = int16_t(x - 1);
            y = int16_t(y - 1);
            break;
        case 5:
            if (odd) x = int16_t(x + 1);
            y = int16_t(y - 1);
            break;
        default:
            break;
        }
    }
    outX = x;
    outY = y;
}

void DoubledToHex(int16_t& outX, int16_t& outY, uint16_t X, uint16_t Y) {
    const uint16_t y = uint16_t(Y >> 1);
    outY = int16_t(y);
    // The row's half-hex shift is taken off before halving, so both X values of a hex give the
    // same column: in row 3, X 9 and X 10 both give 4. The arithmetic is unsigned, so X 0 in an
    // odd row wraps to a large column.
    outX = int16_t(uint16_t(X - (y & 1)) >> 1);
}

// Compares 2|dX| with 3|dY|: the steeper line takes the diagonal of its quadrant, the flatter one
// east or west. On a tie both are marked and the lower number is returned: dX -3, dY 2 marks 2 and
// 3 and gives 2.
int16_t HexDirectionToward(int16_t* flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    static constexpr int16_t kDiagonal[4] = {1, 2, 5, 4};
    int16_t d[4];
    HexDelta(x1, y1, x2, y2, d);
    bool marked[6] = {};
    // Bit 0 means west and bit 1 means north, which is the order of kDiagonal.
    const int q = (d[2] < 0 ? 1 : 0) + (d[3] < 0 ? 2 : 0);
    const int across = 2 * d[0], down = 3 * d[1];
    if (across < down) {
        marked[kDiagonal[q]] = true;
    } else {
        marked[d[2] < 0 ? 3 : 0] = true;
        if (across == down) marked[kDiagonal[q]] = true;
    }
    int16_t result = -1;
    for (int16_t k = 0; k < 6; ++k) {
        if (flags) flags[k] = marked[k] ? 1 : 0;
        if (marked[k] && result < 0) result = k;
    }
    return result;
}

// Wraps once only, so the value must lie between -n and 2n - 1. With n = 6, -1 becomes 5 and 6
// becomes 0.
int16_t WrapIndex(int16_t value, int16_t n) {
    if (value < 0) value = int16_t(value + n);
    if (value >= n) value = int16_t(value - n);
    return value;
}

int16_t WrapDirection(int16_t direction) {
    return WrapIndex(direction, 6);
}

int16_t HexBearing(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t d[4];
    HexDelta(x1, y1, x2, y2, d);
    const double dX = d[2], dY = d[3];
    const double r = std::sqrt(dX * dX + dY * dY);
    if (r == 0.0) return 0;
    double bearing = std::acos(dX / r) * 180.0 * (1.0 / 3.14159);
    // The arc cosine covers only 0 to 180 degrees, so lines going north are mirrored into the
    // other half circle.
    if (dY < 0) bearing = 360.0 - bearing;
    bearing += 0.5;
    if (!std::isfinite(bearing)) return 0;
    return int16_t(bearing);
}

int16_t DirectionBearing(int16_t direction) {
    // These equal what HexBearing gives for the six neighbours: south-east is dX 1, dY 2, or 63.43
    // degrees, and adding 0.5 and cutting gives 63.
    static constexpr int16_t kBearing[6] = {0, 63, 117, 180, 243, 297};
    // A direction outside 0..5 would read past the table: it gets bearing 0.
    if (direction < 0 || direction > 5) return 0;
    return kBearing[direction];
}

// Takes the shorter way round: 350 and 10 differ by 340, which becomes 20. For angles from 0 to
// 360 the result is 0 to 180.
int16_t AngleDifference(int16_t a, int16_t b) {
    int d = std::abs(int(a) - int(b));
    if (d > 180) d = std::abs(d - 360);
    return int16_t(d);
}

// Corrects by one turn only, so it suits angles from -360 to 719. A bearing of 360 becomes 0.
int16_t NormalizeAngle(int16_t angle) {
    if (angle >= 360) return int16_t(angle - 360);
    if (angle < 0) return int16_t(angle + 360);
    return angle;
}

namespace {

void SetUpAxis(LineStepperAxis& a, int16_t from, int16_t to) {
    a.error = 0;
    a.pos = from;
    if (to == from) {
        a.sign = 1;
        a.delta = 0;
    } else if (to < from) {
        a.sign = -1;
        a.delta = uint16_t(from - to);
    } else {
        a.sign = 1;
        a.delta = uint16_t(to - from);
    }
}

// Height does not count towards the number of steps. Its accumulator starts half full, which
// centres its moves: a rise of 1 over 4 steps comes at step 2, not at step 4. Equal end points
// give 0 steps, so callers never reach the division in StepAxes.
void SetUpStepper(LineStepper& s, int16_t x0, int16_t y0, int16_t h0, int16_t x1, int16_t y1, int16_t h1) {
    SetUpAxis(s.axis[0], x0, x1);
    SetUpAxis(s.axis[1], y0, y1);
    SetUpAxis(s.axis[2], h0, h1);
    s.steps = s.axis[0].delta >= s.axis[1].delta ? s.axis[0].delta : s.axis[1].delta;
    s.axis[2].error = uint16_t(s.steps / 2);
}

// One step of every axis. The accumulator is a 16-bit counter and wraps as one; moving by the
// quotient is the repeated subtraction done at once (a steep height axis moves many units per step).
inline void StepAxes(LineStepper& s) {
    // X and Y deltas never exceed the step count, so they move at most once a step.
    for (int k = 0; k < 2; ++k) {
        LineStepperAxis& a = s.axis[k];
        uint16_t e = uint16_t(a.error + a.delta);
        if (e >= s.steps) {
            a.pos = int16_t(a.pos + a.sign);
            e = uint16_t(e - s.steps);
        }
        a.error = e;
    }
    {
        LineStepperAxis& a = s.axis[2];
        uint16_t e = uint16_t(a.error + a.delta);
        if (e >= s.steps) {
            // With 4 steps and a climb of 10 the accumulator starts at 2, and the height moves by
            // 3, 2, 3 and 2.
            const uint16_t n = uint16_t(e / s.steps);
            a.pos = int16_t(a.pos + a.sign * n);
            e = uint16_t(e - n * s.steps);
        }
        a.error = e;
    }
}

// Seeing through smoke cuts the charge to a fifteenth, rounded down: 45 costs 3 and anything below
// 15 costs nothing. The burning marker is not scaled but costs a flat 15.
int16_t SmokeCharge(uint8_t smoke, bool seeThrough) {
    if (!seeThrough) return smoke;
    return smoke == kSmokeBurning ? 15 : int16_t(smoke / 15);
}

} // namespace

int16_t TraceSightLine(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2, int16_t budget,
                       bool seeThrough) {
    // The last column and row are traced; the tables bound the map whatever gMaxX and gMaxY hold.
    const int32_t lastX = (gMaxX < kMapColumns ? gMaxX : kMapColumns) - 1;
    const int32_t lastY = (gMaxY < kMapRows ? gMaxY : kMapRows) - 1;
    if (x1 < 1 || y1 < 1 || x2 < 1 || y2 < 1 || x1 > lastX || x2 > lastX || y1 > lastY || y2 > lastY)
        return -1;

    // Offsets that move the end points off the hex centres within their own hexes.
    static constexpr int8_t kEndOffset[6][4] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0},
                                                {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    // The direction is always 0 to 5, even for equal hexes, so it can index the offset table.
    const int16_t d = HexDirectionToward(nullptr, x1, y1, x2, y2);
    int16_t X1, Y1, X2, Y2;
    HexToDoubled(x1, y1, X1, Y1);
    HexToDoubled(x2, y2, X2, Y2);
    X1 = int16_t(X1 + kEndOffset[d][0]);
    Y1 = int16_t(Y1 + kEndOffset[d][1]);
    X2 = int16_t(X2 + kEndOffset[d][2]);
    Y2 = int16_t(Y2 + kEndOffset[d][3]);

    // The trace runs on a local copy of the shared stepper, kept in registers, and leaves its final
    // state in gLineStepper as the shared stepper would.
    LineStepper s;
    SetUpStepper(s, X1, Y1, h1, X2, Y2, h2);
    s.lastX = x1;
    s.lastY = y1;
    for (uint16_t i = 0; i < s.steps; ++i) {
        StepAxes(s);
        int16_t hx, hy;
        DoubledToHex(hx, hy, uint16_t(s.axis[0].pos), uint16_t(s.axis[1].pos));
        // Several steps can fall in one hex; skipping repeats charges it once. As lastX and lastY
        // begin at the start hex, that hex is not charged either.
        if (hx == s.lastX && hy == s.lastY) continue;
        // Tested before any charge, so the target's own elevation, smoke and cover never count.
        if (hx == x2 && hy == y2) break;
        s.lastX = hx;
        s.lastY = hy;
        const HexRecord* hex = HexAt(hx, hy);
        if (!hex) break; // cannot happen between two checked ends; never index past the tables
        const int16_t height = s.axis[2].pos;
        if (height < hex->elevation) {
            budget = -1;
            break;
        }
        budget = int16_t(budget - SmokeCharge(hex->smoke, seeThrough));
        // Cover costs only when the line passes below its top. With elevation 20 and cover 10, a
        // line at 25 pays, one at 30 does not, and one at 19 was already blocked above. Smoke is
        // charged at any height that clears the ground.
        if (height < int16_t(hex->elevation + hex->coverHeight)) budget = int16_t(budget - hex->sightCost);
        if (budget < 0) break;
    }
    gLineStepper = s;
    return budget;
}

// The accumulators round from the end where they start, so the two directions can cross different
// hexes. An unblocked result is what the reverse trace has left, not the smaller of the two.
int16_t TraceSightLineBothWays(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t h1, int16_t h2,
                               int16_t budget, bool seeThrough) {
    const int16_t forward = TraceSightLine(x1, y1, h1, x2, y2, h2, budget, seeThrough);
    if (forward < 0) return forward;
    return TraceSightLine(x2, y2, h2, x1, y1, h1, budget, seeThrough);
}

int16_t BuildLinePoints(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t skip) {
    LineStepper& s = gLineStepper;
    SetUpStepper(s, x0, y0, 0, x1, y1, 0);
    const int32_t end = int32_t(skip) + kLinePointCount;
    // Skipped steps are still walked, since each position builds on the one before. The start
    // point is never stored: (0,0) to (4,2) with skip 0 gives (1,0), (2,1), (3,1), (4,2). The
    // returned count can exceed the number stored, and later entries keep their old contents.
    for (int32_t i = 0; i < s.steps && i < end; ++i) {
        StepAxes(s);
        if (i >= skip) gLinePoints[i - skip] = {s.axis[0].pos, s.axis[1].pos};
    }
    return int16_t(s.steps);
}

// Works on plain columns and rows, where the half-hex shift would mislead close up, so neighbours
// are matched exactly first. From (2,2), (5,4) gives 0 because 2.01 is not below 2, while (4,4)
// gives 1. An equal column counts as west, so the same hex gives 3, unlike HexDirectionToward.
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
        if (d == 0)
            d = y1 < y0 ? 5 : (y1 > y0 ? 1 : 0);
        else
            d = y1 < y0 ? 4 : (y1 > y0 ? 2 : 3);
    }
    return d;
}
