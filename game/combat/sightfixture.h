// A random battle for the sighting rules: a map of hills, woods, buildings, grass and smoke, and two
// sides of mixed units (infantry, teams, guns, tanks, carriers, trucks, scouts, observers, radar
// SAMs, helicopters) in every state the sighting update meets: hidden and spotted, moved and still,
// pinned, retreating and routed, carried, off the map, without men; fortifications and demolition
// charges among them. Used by the sighting tests and the sighting benchmark.
#pragma once

#include <cstring>
#include <random>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/forces/emptybattle.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

// Knobs of one random battle. The seed fixes every draw, but the standard leaves the algorithm of
// uniform_int_distribution to the library, so another standard library may build a different
// battle from the same seed.
struct SightingBattleSetup {
    uint32_t seed = 1;
    int16_t unitsPerSide = 500;
    int16_t columns = kMapColumns;
    int16_t rows = kMapRows;
    uint8_t visibility = 30;
    bool oddStates = true; // carried, off-map, unmanned, broken units among them
};

// Fills gBlock from the caller's generator, whose draws go on into the units, so an added or
// dropped draw here changes the whole battle. Both sizes must be at least 3, as hill centres are
// drawn from 1 to size - 2.
inline void BuildSightingMap(std::mt19937& rng, int16_t columns, int16_t rows) {
    ClearMapData();
    gMaxX = columns;
    gMaxY = rows;
    std::uniform_int_distribution<int> col(1, columns - 2), row(1, rows - 2), pct(0, 99);
    const int hills = columns * rows / 800;
    for (int hill = 0; hill < hills; ++hill) {
        // Radius 3 to 10 and summit 10, 20, 30 or 40. The hill may overhang the map; the bounds
        // test below drops the outside hexes before they index gBlock.
        const int cx = col(rng), cy = row(rng), r = 3 + pct(rng) % 8, top = 10 * (1 + pct(rng) % 4);
        for (int x = cx - r; x <= cx + r; ++x)
            for (int y = cy - r; y <= cy + r; ++y) {
                if (x < 0 || y < 0 || x >= columns || y >= rows) continue;
                const int d = HexDistance(int16_t(cx), int16_t(cy), int16_t(x), int16_t(y));
                if (d > r) continue;
                HexRecord& h = gBlock[HexIndex(x, y)];
                // A cone in whole numbers: summit 20 and radius 4 give 20, 15, 10, 5, 0 at
                // distances 0 to 4. Where hills overlap the higher ground stays, so their order
                // does not matter.
                const int e = top * (r - d) / r;
                if (e > h.elevation) h.elevation = int16_t(e);
            }
    }
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            HexRecord& h = gBlock[HexIndex(x, y)];
            // One draw splits the hexes into 15 % trees, 3 % buildings, 12 % low cover without a
            // flag and 70 % bare ground.
            const int p = pct(rng);
            if (p < 15) {
                h.coverHeight = 5;
                h.sightCost = 20;
                h.flags = kHexTrees;
            } else if (p < 18) {
                h.coverHeight = 15;
                h.sightCost = 110;
                h.flags = kHexBuilding;
            } else if (p < 30) {
                h.coverHeight = 2;
                h.sightCost = 10;
            }
            if (pct(rng) < 3) h.smoke = uint8_t(pct(rng) < 20 ? kSmokeBurning : 20 + pct(rng) % 80);
        }
}

// Clears the tables and sets the globals first, then the map, then the units, because each unit's
// height is taken from the ground it lands on. Twice unitsPerSide must fit the gUnit table, as
// nothing here caps it.
inline void BuildSightingBattle(const SightingBattleSetup& setup) {
    std::mt19937 rng(setup.seed);
    ClearBattleTables();
    ClearAllOpFireFilters();
    gScenario.visibility = setup.visibility;
    gScenario.year = 80;
    gScenario.turn = 3;
    gPref = PreferencesRecord{};
    gSightingUpdateActive = gDeploymentActive = gMissileInFlight = gStandoffAttack = 0;
    gCompSide = 2;
    BuildSightingMap(rng, setup.columns, setup.rows);

    // Class 1 stands three times to make it more common. The draw below takes its remainder by 18,
    // the length of this list, so both must change together.
    static constexpr uint8_t kClasses[] = {1, 1, 1, 2, 4, 6, 8, 13, 14, 16, 23, 25, 27, 53, 58, 63, 134, 0};
    std::uniform_int_distribution<int> col(1, setup.columns - 2), row(1, setup.rows - 2), pct(0, 99);
    const int16_t n = int16_t(2 * setup.unitsPerSide);
    gUnitCount = n;
    for (int16_t i = 0; i < n; ++i) {
        UnitRecord& u = gUnit[i];
        u.inUse = 1;
        u.side = uint8_t(i % 2);
        u.unitClass = kClasses[pct(rng) % 18];
        u.moveClass = classMoveClass[u.unitClass];
        u.vehicle = u.moveClass != kMoveFoot;
        u.flying = IsHelicopterClass(u.unitClass) && pct(rng) < 70;
        u.altitude = u.flying ? int16_t(pct(rng) % 3) : int16_t(0);
        u.men = uint8_t(1 + pct(rng) % 9);
        u.size = uint8_t(pct(rng) % 7);
        u.experience = uint8_t(40 + pct(rng) % 80);
        u.vision = uint8_t(pct(rng) < 10 ? 40 + pct(rng) % 20 : pct(rng) % 25);
        // Values of 100 and more are what SightRange and LookIsBeyondSight take as radar. Class 16
        // always gets one, other classes in about 3 % of cases.
        u.fireControl = uint8_t(u.unitClass == 16 || pct(rng) < 3 ? 100 + pct(rng) % 50 : pct(rng) % 10);
        u.hexesMoved = uint8_t(pct(rng) < 60 ? 0 : pct(rng) % 8);
        // Drawn apart from hexesMoved, so in some units it is the lower of the two and a sighting
        // value has to raise it.
        u.movedForSighting = uint8_t(pct(rng) % 4);
        u.movesUsed = uint8_t(pct(rng) % 12);
        u.fireSignature = uint8_t(pct(rng) < 70 ? 0 : pct(rng) % 7);
        u.dugIn = uint8_t(pct(rng) < 10);
        u.hullBearing = uint16_t(pct(rng) * 36 / 10);
        u.turretBearing = uint16_t(pct(rng) * 36 / 10);
        // Sides alternate by index and 40 is even, so a formation never mixes sides.
        u.formation = uint16_t(i % 40);
        u.firstPassenger = -1;
        u.carriedBy = -1;
        u.fireOrder = kNoFireOrder;
        u.crewLink = kNoUnit;
        u.unitType = kNoUnit;
        u.leader = kNoUnit;
        for (int s = 0; s < 4; ++s)
            u.weapon[s] = -1;
        u.status = kStatusReady;
        // About 6 % get a status of 1 to 3, 1 % have no men and 1 % are carried by the unit
        // before. Unit 0 is left out, as its carrier would be -1, which means not carried.
        if (setup.oddStates) {
            const int odd = pct(rng);
            if (odd < 6)
                u.status = uint8_t(1 + pct(rng) % 3);
            else if (odd < 7)
                u.men = 0;
            else if (odd < 8 && i > 0)
                u.carriedBy = int16_t(i - 1);
        }
        MapObjectRecord& o = gLoc[i];
        o.owner = u.side;
        o.hidden = uint8_t(pct(rng) < 70 ? 1 : 0);
        // Spotting looks at the turret's bearing only where shape1 is set, so armoured units with
        // and without it are both needed.
        o.shape1 = u.moveClass >= kMoveWheeledArmoured && pct(rng) < 70 ? uint16_t(100) : kNoShape;
        o.direction0 = int16_t(pct(rng) % 6);
        gLoc[kObjIdTagFirst + i].hidden = o.hidden;
        gLoc[kObjEntrenchFirst + i].hidden = o.hidden;
        // Comes last in the loop, so a unit off the map still has all its other fields; only its
        // position and height stay as the clearing left them.
        if (setup.oddStates && pct(rng) < 1) continue; // off the map
        o.x = int16_t(col(rng));
        o.y = int16_t(row(rng));
        const HexRecord& h = gBlock[HexIndex(o.x, o.y)];
        // On elevation 10 a ground unit stands at 13, and a helicopter at altitude 1 at 39.
        o.height = int16_t(u.flying ? h.elevation + 9 + 20 * u.altitude : h.elevation + 3);
    }
}
