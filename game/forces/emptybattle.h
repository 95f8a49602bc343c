// The battle's tables as a fresh start of the game holds them. A new table of the battle is cleared
// here, so that every reset (the sample battles, the tests' fixtures, the benchmarks) forgets it alike.
#pragma once

// No units, formations, leaders, way points, sightings, formation contacts, experience or hex
// occupancy counts, no leader name taken, no unit or weapon types, every map object zeroed, off the
// map and with no shape, the scenario record cleared (ClearScenario), no mines bought and no air
// sorties. The map and the preferences are left as they are.
void ClearBattleTables();
// No mines bought: neither in the purchase under way nor per side.
void ClearMinesBought();
// No air sorties left to either side.
void ClearAirSorties();
