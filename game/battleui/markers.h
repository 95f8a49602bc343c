// The marker objects of the battle map: units' ID tags, planned-fire markers, entrenchment markers
// and the victory-hex flags.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Marks the target hex of each planned mission of the side giving orders and shows its
// pre-registered target points.
void PlacePlannedFireMarkers();
// Takes every planned-fire marker off and hides the side's pre-registered target points.
void RemovePlannedFireMarkers();
// Digs in the side's eligible units at the start of a battle (turn 0, Assault or Defend).
void EntrenchSide(int16_t side);
// With toggle, flips the victory-flag preference; then shows or hides the flags.
void ToggleObjectiveFlags(bool present, bool toggle);
