// Distances between units, whether one unit can see or fire at another unit or a hex, and the
// concealment and spotting values that decide whether a hidden unit is spotted.
#pragma once

#include <cstdint>

#include "game/common/special.h"
#include "game/common/upcalls.h"

// SightRange and MaxFireRangeToward give kCannotSee when the target cannot be seen or reached;
// callers take it and anything above it as "not visible" (CanSeeAtRange), never as a range. The
// distance between two units (UnitDistance) is the force data's.

// Hex distance between two hexes.
int16_t RangeInHexes(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// MulFactor(value, quarters / 4.0) for the factors 0.75 and 1.25: an exact binary fraction, so the
// extended product is exact and its truncation toward zero is the integer quotient's.
inline int32_t TimesQuarters(int32_t value, int quarters) {
    return static_cast<int32_t>(int64_t(value) * quarters / 4);
}
// HexBearing, from a table for hexes up to 64 rows and columns apart.
int16_t HexBearingTabled(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Range at which the observer sees the target unit (0..999), or the hex (-target, -y) for a
// negative target; 0 at range 0; kCannotSee when the observer cannot see it.
int16_t SightRange(int16_t observer, int16_t target, int16_t y);
// Whether the unit counts as in cover from the observer.
bool IsUnitConcealedFrom(int16_t unit, int16_t observer);
// Range to the target unit or hex (as SightRange) when the unit can fire there, 0 at range 0,
// kCannotSee when it cannot.
int16_t MaxFireRangeToward(int16_t unit, int16_t target, int16_t y);
// The observer spots the target when ConcealmentValue <= SpottingValue and the target is in sight.
// Each raises the moved-last-turn value of its unit (target, observer) to the hexes moved this turn.
int32_t ConcealmentValue(int16_t observer, int16_t target);
int32_t SpottingValue(int16_t observer, int16_t target);

// What the two values read of a pair besides the unit records, for a caller that keeps them.
struct SpotFacts {
    bool beyond;                          // CanSpotBeyondVisibility(observer, target)
    int16_t distance;                     // UnitDistance(observer, target)
    bool targetInCover;                   // HexConcealsUnit(target)
    int16_t observerHeight, targetHeight; // UnitHeight
    uint8_t observerSmoke;                // SmokeAroundUnit(observer)
};
// Whether the unit's hex gives it concealing cover; the smoke in the unit's hex (0 off the map).
bool HexConcealsUnit(int16_t unit);
uint8_t SmokeAroundUnit(int16_t unit);
SpotFacts SpotFactsOf(int16_t observer, int16_t target);
// The only writes the two values make (each raises a moved-last-turn value), without working them
// out: for a look that cannot see whatever they are.
void RaiseAsSpottingWould(int16_t observer, int16_t target);
// True when SightRange(observer, target, VisionRange(observer)) cannot see without tracing a line:
// the target stands beyond the observer's vision range and no radar holds it.
bool LookIsBeyondSight(int16_t observer, int16_t target);
// The same values from facts equal to SpotFactsOf(observer, target).
int32_t ConcealmentValue(int16_t observer, int16_t target, const SpotFacts& facts);
int32_t SpottingValue(int16_t observer, int16_t target, const SpotFacts& facts);
