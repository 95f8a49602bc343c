// Counter-battery fire: at the end of a side's turn its idle off-map batteries hunt the enemy's
// off-map batteries that fired during the turn, and the hits they land suppress, damage and may
// destroy the target battery and always cancel its mission.
#pragma once

#include <cstdint>

inline constexpr int kCounterBatteryNations = 100;
inline constexpr int kCounterBatteryBands = 8;

// The period band of a battle year (years after 1900): before 1939 band 0; 1939-40 1; 1941 2;
// 1942-43 3; 1944-69 4; the 1970s 5; the 1980s 6; 1990 on 7.
int16_t CounterBatteryBand(int16_t year);
// A nation's skill at locating and engaging enemy guns in the band's period, 0 (none) .. 6; 0 for a
// nation code outside 0..99 or a band outside 0..7.
int16_t CounterBatteryCapability(int16_t nation, int16_t band);

// The side's batteries fire counter-battery; no result.
void ResolveCounterBatteryFire(int16_t side);
