// Random numbers, timed waits and small helpers.
#pragma once

#include <cstdint>

extern uint8_t gDisplayDelays; // 1: timed waits wait; 0: they return at once

void SeedRandom(uint32_t seed);
uint64_t RandomState();
void SetRandomState(uint64_t state);
int32_t RandomNext(); // 0 .. 2^31 - 1
int32_t RandomModulo(int32_t n);
int16_t RandomBelow(int16_t n);
int16_t RandomOneTo(int16_t n);
void Delay(uint32_t ms);
void DelayUntilInput(uint32_t ms);
bool IsDateInRange(int16_t month1, int16_t year1, int16_t month2, int16_t year2);
int16_t RoundedDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Seeds the generator from the millisecond tick count.
void ReseedFromClock();

// The three kinds of draw, for a test that checks which draws a rule asks for.
enum class RandomDraw : uint8_t { Below, OneTo, Modulo };
// While set, every RandomBelow, RandomOneTo and RandomModulo call is answered by the hook (with the
// kind of draw and its bound) instead of the generator. Tests only.
using RandomHook = int32_t (*)(RandomDraw kind, int32_t bound);
extern RandomHook gRandomHook;
