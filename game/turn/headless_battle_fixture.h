// A headless battle for tests and benchmarks: two sides bought from the sample orders of battle,
// deployed on their halves of a generated map, given orders by a small script (advances along
// searched paths, fire at the nearest enemy in sight, bombardment missions for the off-map
// batteries) and run turn by turn through the end-of-side-turn pass, with a check of the battle's
// invariants after every side's turn and a hash of the whole battle state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/combat/fireorder.h"
#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/emptybattle_fixture.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/setup/battleend.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/endpass.h"
#include "game/turn/endturn.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/reinforcements.h"
#include "sampledata/generator.h"

namespace battletest {

struct BattleSetup {
    uint32_t seed = 1;
    int16_t unitsPerSide = 300;
    int16_t width = 80, height = 70;
    uint16_t location = 0; // farmland: towns, roads, woods and streams
    uint8_t nations[2] = {12, 11};
    uint8_t year = 85;
    // When set, gives each side's orders in place of the script (the computer player, say).
    void (*orders)(int16_t side) = nullptr;
};

// What the battle did, to show that the script and the passes had something to work on.
struct BattleTally {
    int unitsMoved = 0;
    int fireOrders = 0;
    int missions = 0;
    int arrivals = 0;
};

// Folder: a game folder of the battle's own for its life, with Path() (the tests' temporary game
// folder; a fuzz target brings its own).
template <class Folder> class HeadlessBattleIn {
  public:
    // The sample orders of battle in the battle's game folder, and a heap, for the life of the battle.
    HeadlessBattleIn() {
        sample::RunStep(folder_.Path(), "oobs");
        ForgetOobCache();
        CreateBlockHeap(8'000'000);
    }
    ~HeadlessBattleIn() {
        DestroyBlockHeap();
        ForgetOobCache();
    }
    HeadlessBattleIn(const HeadlessBattleIn&) = delete;
    HeadlessBattleIn& operator=(const HeadlessBattleIn&) = delete;

    // The sample icon shapes beside the orders of battle, as a game folder has them: the computer's
    // turn draws its mission panel's flag from them.
    void AddIcons() { sample::RunStep(folder_.Path(), "icons"); }

    // A fresh battle: the map, both forces bought and deployed, reinforcements withdrawn, and the
    // end-of-turn pass once for each side before the first turn.
    void Start(const BattleSetup& setup) {
        setup_ = setup;
        tally_ = {};
        ResetState();
        SeedRandom(setup.seed);
        GenerateBattleMap();
        for (int16_t side = 0; side < 2; ++side)
            BuyForces(side);
        CountUnits(-1);
        for (int16_t side = 0; side < 2; ++side)
            Deploy(side);
        WithdrawReinforcements();
        gScenario.turn = 0;
        EndSideTurn(0);
        EndSideTurn(1);
    }

    // Runs the turns: each side's orders and the end of its turn, then check(side, turn) — a text
    // that is empty while the battle is sound. Stops at the first unsound state and returns it.
    template <class Check> std::string Run(int turns, Check check) {
        for (int turn = 1; turn <= turns; ++turn) {
            gScenario.turn = uint8_t(turn);
            for (int16_t side = 0; side < 2; ++side) {
                if (setup_.orders)
                    setup_.orders(side);
                else
                    Orders(side);
                EndSideTurn(side);
                BattleContinues(); // the battle loop's end test: it marks the sides that broke
                std::string broken = check(side, turn);
                if (!broken.empty())
                    return "turn " + std::to_string(turn) + " side " + std::to_string(side) + ": " + broken;
            }
        }
        return "";
    }

    const BattleTally& Tally() const { return tally_; }

    // The invariants every pass keeps: status 0..6, suppression 0..99, a destroyed unit has no men,
    // command links 0..2, carriers in use, every map object on the map or at (-1, -1), no flag of a
    // pass left set.
    static std::string BrokenInvariants() {
        std::string out;
        auto fail = [&out](const std::string& s) {
            if (out.size() < 400) out += s + "; ";
        };
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            if (r.inUse != 1) continue;
            const std::string id = "unit " + std::to_string(u);
            if (u >= gUnitCount) fail(id + " beyond the unit count");
            if (r.status > kStatusDestroyedBurning) fail(id + " status " + std::to_string(r.status));
            if (r.suppression > 99) fail(id + " suppression " + std::to_string(r.suppression));
            if (r.status >= kStatusDestroyed && r.men != 0) fail(id + " destroyed with men");
            if (r.hqLink > 2) fail(id + " link " + std::to_string(r.hqLink));
            if (r.carriedBy >= 0 && (r.carriedBy >= kUnitSlots || gUnit[r.carriedBy].inUse != 1))
                fail(id + " carried by a unit not in use");
        }
        for (int o = 0; o < kMapObjectCount; ++o) {
            const MapObjectRecord& m = gLoc[o];
            if (!(m.x == -1 && m.y == -1) && !IsOnMap(m.x, m.y))
                fail("object " + std::to_string(o) + " at " + std::to_string(m.x) + "," +
                     std::to_string(m.y));
        }
        if (gCursorHidden != 0) fail("map cursor left hidden");
        if (gRetreatPassActive != 0) fail("retreat pass left active");
        return out;
    }

    // An FNV-1a style hash, eight bytes a step, over every table of the battle and the random
    // generator's state.
    static uint64_t StateHash() {
        uint64_t h = 1469598103934665603ull;
        auto add = [&h](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            size_t i = 0;
            for (; i + 8 <= n; i += 8) {
                uint64_t w;
                std::memcpy(&w, b + i, 8);
                h = (h ^ w) * 1099511628211ull;
            }
            for (; i < n; ++i)
                h = (h ^ b[i]) * 1099511628211ull;
        };
        add(gUnit, sizeof gUnit);
        add(&gUnitCount, sizeof gUnitCount);
        add(gLoc, sizeof gLoc);
        add(gForm, sizeof gForm);
        add(gLeader, sizeof gLeader);
        add(gBlock, sizeof gBlock);
        add(gSmoke, sizeof gSmoke);
        add(gMine, sizeof gMine);
        add(gMineDetect, sizeof gMineDetect);
        add(gDragon, sizeof gDragon);
        add(gWire, sizeof gWire);
        add(&gScenario, sizeof gScenario);
        add(gUnitExp, sizeof gUnitExp);
        add(gLeadExp, sizeof gLeadExp);
        add(gLosList, sizeof gLosList);
        const uint64_t state = RandomState();
        add(&state, sizeof state);
        return h;
    }

  protected:
    void ResetState() {
        std::memset(gUnitExp, 0, sizeof gUnitExp);
        std::memset(gLeadExp, 0, sizeof gLeadExp);
        std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
        std::memset(gWay, 0, sizeof gWay);
        ResetEmptyBattle();
        gScenario.location = setup_.location;
        gScenario.region = 2;
        gScenario.year = setup_.year;
        gScenario.visibility = 12;
        gScenario.nation[0] = setup_.nations[0];
        gScenario.nation[1] = setup_.nations[1];
        gPref.PREF_ANIMATION = 0;
        gPref.PREF_COUNTRY_EXP = 0;
        gCompSide = 2;
        gCurrentPlayer = 0;
        gViewSide = 0;
        gDisplayDelays = 0;
        gEditorMode = 0;
        gCamp = 0;
        gSpecialBattle = 0;
        gBeach = gWideRiver = 0;
        gSideBroken[0] = gSideBroken[1] = 0;
        gRetreatPassActive = 0;
        gCursorHidden = 0;
        gFireRevealOff = 0;
        gAllyBuy = 0;
        gBuyExperienceMod = gBuyMoraleMod = 0;
        gPickMark = 0;
        ClearUndoMove();
    }

    void GenerateBattleMap() {
        ClearMapData();
        gMaxX = setup_.width;
        gMaxY = setup_.height;
        for (int i = 0; i < kHexCount; ++i) {
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
            gTerId[i] = kTerrainSummerClear;
            gTerrain[i] = 31;
        }
        GenerateMapForRegion(false);
    }

    // Formations of the side's file bought in entry order, round after round, until the side has
    // its units; points never run short.
    void BuyForces(int16_t side) {
        gCurrentPlayer = side;
        BuildAvailableUnitTable(side);
        gAllowed = 30000;
        for (int round = 0; round < 20; ++round) {
            bool bought = false;
            for (int16_t f = 1; f < kOobFormationEntries && CountUnits(side) < setup_.unitsPerSide; ++f) {
                gSpent = 0;
                if (PlanFormationPurchase(f, side) <= 0) continue;
                const int16_t before = CountUnits(side);
                BuyFormation(side, f);
                bought = bought || CountUnits(side) > before;
            }
            if (!bought || CountUnits(side) >= setup_.unitsPerSide) break;
        }
        // The last formation bought may overshoot: its last units go again.
        for (int16_t u = int16_t(kUnitSlots - 1); u >= 0 && CountUnits(side) > setup_.unitsPerSide; --u)
            if (gUnit[u].inUse == 1 && gUnit[u].side == side) RemoveUnit(u);
        RenumberFormationMembers();
        gCurrentPlayer = 0;
    }

    static bool IsDeployable(int16_t x, int16_t y) {
        const HexRecord* h = HexAt(x, y);
        return IsOnMap(x, y) && h->elevation >= 0 &&
               (h->flags & (kHexWater | kHexImpassable | kHexSwamp)) == 0;
    }

    // The side's units in a band of columns on its own side of the middle, a few hexes apart from
    // the enemy's; every twentieth unit waits as a reinforcement at the side's edge. Everything
    // stays hidden from the enemy.
    void Deploy(int16_t side) {
        const int16_t band = int16_t(std::max(gMaxX / 6, 4));
        const int16_t x0 = side == 0 ? int16_t(gMaxX / 2 - 3 - band) : int16_t(gMaxX / 2 + 3);
        int n = 0;
        for (int16_t u = 0; u < gUnitCount; ++u) {
            UnitRecord& r = gUnit[u];
            if (r.inUse != 1 || r.side != side) continue;
            gLoc[u].owner = uint16_t(side);
            gLoc[u].hidden = 1;
            if (endpass::IsOffMap(r) || r.offMap) continue;
            int16_t x = 0, y = 0;
            for (int tries = 0; tries < 50; ++tries) {
                x = int16_t(x0 + RandomBelow(band));
                y = int16_t(3 + RandomBelow(int16_t(gMaxY - 6)));
                if (IsDeployable(x, y)) break;
            }
            if (!IsDeployable(x, y)) continue;
            PlaceObject(u, x, y);
            r.hullBearing = r.turretBearing = side == 0 ? 63 : 243;
            if (++n % 20 == 0) {
                r.reinforceTurn = uint8_t(2 + n % 4);
                r.reinforceChance = 60;
                r.entryX = uint8_t(side == 0 ? 2 : gMaxX - 3);
                r.entryY = uint8_t(y);
            }
        }
    }

    // The nearest enemy in the field, or -1.
    static int16_t NearestEnemy(int16_t unit, int16_t& distance) {
        int16_t best = -1;
        distance = 9999;
        for (int16_t e = 0; e < gUnitCount; ++e) {
            const UnitRecord& r = gUnit[e];
            if (r.inUse != 1 || r.side == gUnit[unit].side || r.status >= kStatusAbandoned ||
                r.carriedBy >= 0 || !IsOnMap(gLoc[e].x, gLoc[e].y))
                continue;
            const int16_t d = HexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[e].x, gLoc[e].y);
            if (d < distance) {
                distance = d;
                best = e;
            }
        }
        return best;
    }

    static int16_t LongestRange(const UnitRecord& u) {
        int16_t range = 0;
        for (int s = 0; s < 4; ++s) {
            const WeaponRecord* w = endpass::SlotWeapon(u, s);
            if (w && !u.slotHit[s] && (u.ammo[s][kAmmoHE] + u.ammo[s][kAmmoAP] > 0))
                range = std::max<int16_t>(range, w->range);
        }
        return range;
    }

    // Up to four hexes along a searched path toward the goal; the sighting (and the reaction fire it
    // brings) is updated after the last step, which keeps a battle of 600 units quick.
    bool Advance(int16_t unit, int16_t gx, int16_t gy) {
        gx = int16_t(std::clamp<int>(gx, 2, gMaxX - 3));
        gy = int16_t(std::clamp<int>(gy, 2, gMaxY - 3));
        BuildOccupancyMap(gUnit[unit].side);
        const int16_t n = FindPath(unit, kPathSearchPoints, gLoc[unit].x, gLoc[unit].y, gx, gy);
        const int16_t steps = std::min<int16_t>(n, 4);
        bool moved = false;
        for (int16_t k = 0; k < steps; ++k) {
            if (gUnit[unit].status >= kStatusRetreating) break;
            const PathHex& h = gPathSteps[n - 1 - k];
            if (!MoveUnitOneHex(h.x, h.y, unit, 0, k == steps - 1 ? 1 : 0, 0, 0)) break;
            moved = true;
        }
        return moved;
    }

    // The side's orders: arrivals, then each unit in good order fires at the nearest enemy it sees
    // within its weapons' reach or, every other turn, advances toward it; the off-map batteries are
    // given a bombardment of an enemy's hex every other turn.
    void Orders(int16_t side) {
        const endpass::ScopedSetting<int16_t> moving(gCurrentPlayer, side, gCurrentPlayer);
        const int16_t before = CountWaiting(side);
        ArriveReinforcements(side);
        tally_.arrivals += before - CountWaiting(side);
        const int turn = gScenario.turn;
        const int16_t heading = side == 0 ? 6 : -6;
        for (int16_t u = 0; u < gUnitCount; ++u) {
            UnitRecord& r = gUnit[u];
            if (r.inUse != 1 || r.side != side || r.status >= kStatusRetreating || r.carriedBy >= 0) continue;
            if (endpass::IsOffMap(r)) {
                if (r.offMap && !r.flying && r.fireOrder == kNoFireOrder && (u + turn) % 2 == 0)
                    PlanMission(u);
                continue;
            }
            if (r.men == 0) continue;
            int16_t d = 0;
            const int16_t e = NearestEnemy(u, d);
            if (e < 0) continue;
            if (d <= LongestRange(r) && CanSeeAtRange(SightRange(u, e, 0))) {
                r.fireOrder = uint16_t(e);
                FireWeapon(u, -1);
                r.fireOrder = kNoFireOrder;
                ++tally_.fireOrders;
                continue;
            }
            if ((u + turn) % 2 == 0 && r.speed > 0 && Advance(u, int16_t(gLoc[u].x + heading), gLoc[e].y))
                ++tally_.unitsMoved;
        }
    }

    void PlanMission(int16_t battery) {
        int16_t best = -1, bestX = 0, bestY = 0;
        for (int16_t e = 0; e < gUnitCount && best < 0; ++e) {
            const UnitRecord& r = gUnit[e];
            if (r.inUse == 1 && r.side != gUnit[battery].side && r.status < kStatusAbandoned &&
                IsOnMap(gLoc[e].x, gLoc[e].y) && !IsEdgeHex(gLoc[e].x, gLoc[e].y)) {
                best = e;
                bestX = gLoc[e].x;
                bestY = gLoc[e].y;
            }
        }
        if (best < 0) return;
        UnitRecord& b = gUnit[battery];
        b.fireOrder = 1001;
        b.targetX = uint8_t(bestX);
        b.targetY = uint8_t(bestY);
        b.missionTimer = 0;
        ++tally_.missions;
    }

    static int16_t CountWaiting(int16_t side) {
        int16_t n = 0;
        for (int16_t u = 0; u < gUnitCount; ++u)
            n += gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].reinforceTurn != 0;
        return n;
    }

    Folder folder_;
    BattleSetup setup_;
    BattleTally tally_;
};

} // namespace battletest
