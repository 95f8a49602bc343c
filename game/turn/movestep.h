// The one-hex move step: every movement of the battle goes through it. A step chooses the hex to
// enter (the direct direction or a detour), pays its points, and resolves what entering can cause:
// mines and wire on the way out, charges, mines, crushed buildings, flattened wire, bogging,
// captured victory hexes, dust and the sighting update. Boats and barges use it to launch boats
// and land their passengers.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Moves the unit one hex toward (x, y): 1 when it moved (also when a mine or wire mishap stopped it
// on the way out), 0 when it did not. fewerDetours 0, 1 or 2 leaves nine, six or three tries and
// skips the strictest cost limits; resight 1 updates the unit's sighting after the step; ignoreHalt
// 1 moves a unit the computer has halted; reverse 1 backs a vehicle up (three times the points, a
// higher bog chance, hull facing and last step direction kept).
int16_t MoveUnitOneHex(int16_t x, int16_t y, int16_t unit, int16_t fewerDetours, int16_t resight,
                       int16_t ignoreHalt, int16_t reverse);
// Turns the turret of a unit of the computer's side after a step: onto its target when it fires on
// the move, else along fromUnit's hull.
void AlignTurretAfterMove(int16_t fromUnit, int16_t unit);
// Casualties of infantry and weapon teams crossing barbed wire.
void CrossWireCasualties(int16_t chance, int16_t unit);
