/*
 * Lets its includers read and write the same two bytes, stored in pendingkernel.cpp.
 */
#pragma once
#include <cstdint>
extern uint8_t gCombatOccurred;
extern uint8_t gStopFiring;
