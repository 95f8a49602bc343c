// "REVIEW": the battlefield after a battle, every unit, entrenchment and minefield of both sides
// shown; units stepped through or picked and their data opened.
#pragma once

#include <cstdint>

void ReviewMapScreen();

// The next unit in use after the unit, by index (going on from 0 with wrap); the unit itself when it
// is the only one in use; -1 when none is in use or, without wrap, none follows.
int16_t NextUnitInUse(int16_t unit, bool wrap);
// The first current unit of the review: side 0's first unit in use, else (routed or worse) the
// next in formation order; a carried unit gives its carrier. -1 when side 0 has none.
int16_t FirstReviewUnit();
