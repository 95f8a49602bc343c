// A long run of random shots between random units of the sample orders of battle on a generated
// map: every kind of fire order from every kind of unit, with the invariants of a sound battle
// checked after each shot. The default run fires 100,000 shots; VASK_RANDOM_SHOTS in the
// environment sets another count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/combat/fireorder.h"
#include "game/combat/sighting.h"
#include "game/combat/unitstate.h"
#include "game/forces/unitrules.h"
#include "game/combat/firefixture.h"
#include "game/combat/smoke.h"
#include "game/common/gamestate.h"
#include "game/forces/oobfixture.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/shell/heap.h"
#include "sampledata/generator.h"

namespace {

using namespace firetest;

constexpr int16_t kWidth = 60, kHeight = 50;

int ShotCount() {
    const char* n = std::getenv("VASK_RANDOM_SHOTS");
    return n ? std::max(1, std::atoi(n)) : 100000;
}

class RandomShots : public ::testing::Test {
  protected:
    void SetUp() override {
        sample::RunStep(folder_.root().string(), "oobs");
        ASSERT_TRUE(CreateBlockHeap(4 << 20));
        ResetFire();
        gTextDrawHook = nullptr;
        gMaxX = kWidth;
        gMaxY = kHeight;
        for (int i = 0; i < kHexCount; ++i) {
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
            gTerId[i] = 1;
        }
        gScenario.year = 85;
        gScenario.nation[0] = 12;
        gScenario.nation[1] = 11;
        gScenario.mapSide[1] = 1;
        gScenario.turn = 3;
        gScenario.visibility = 20;
        Generate(0);
        for (int16_t side = 0; side < 2; ++side) {
            BuildAvailableUnitTable(side);
            for (int16_t e = 1; e < 1000; ++e)
                if (gAvailableUnit[e]) entries_[side].push_back(e);
            ASSERT_FALSE(entries_[side].empty());
        }
    }
    void TearDown() override {
        gRandomHook = nullptr;
        DestroyBlockHeap();
    }

    // A new map: farmland (towns, roads, woods, fields, streams) or open desert.
    static void Generate(uint16_t location) {
        for (int i = 0; i < kHexCount; ++i) {
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
            gTerId[i] = 1;
        }
        gScenario.location = location;
        gScenario.season = location == 3 ? kSeasonDesert : kSeasonSummer;
        gScenario.region = location == 3 ? 0 : 2;
        GenerateMapForRegion(false);
    }

    // A fresh pair of forces: n units a side on random hexes of their half, some of them seen.
    void Muster(int n) {
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            gUnit[u] = UnitRecord{};
            gUnit[u].inUse = 0;
        }
        for (int o = 0; o < kMapObjectCount; ++o)
            gLoc[o].x = gLoc[o].y = -1;
        gUnitCount = 0;
        for (int16_t side = 0; side < 2; ++side)
            for (int i = 0; i < n; ++i) {
                const int16_t u = NewUnitSlot(side);
                if (u < 0) break;
                const auto& list = entries_[side];
                CreateUnitFromOob(u, list[size_t(RandomBelow(int16_t(list.size())))], side, true);
                UnitRecord& r = gUnit[u];
                if (r.inUse != 1) continue;
                r.fireOrder = kNoFireOrder;
                if (r.offMap) {
                    r.finished = 1;
                    continue;
                }
                // Two bands of 4 columns either side of the middle, mostly within each other's reach.
                const int16_t x = int16_t(kWidth / 2 + (side == 1 ? 1 : -4) + RandomBelow(4));
                const int16_t y = int16_t(kHeight / 2 - 6 + RandomBelow(12));
                PlaceObject(u, x, y);
                gLoc[u].owner = uint16_t(side);
                gLoc[u].hidden = uint8_t(RandomBelow(3) == 0);
                r.finished = 0;
                r.hexesMoved = uint8_t(RandomBelow(3));
                r.dugIn = uint8_t(RandomBelow(5) == 0);
            }
    }

    // Each unit's per-turn counters back to the start of a turn.
    static void NewTurn() {
        for (int16_t u = 0; u < gUnitCount; ++u) {
            UnitRecord& r = gUnit[u];
            for (uint8_t& s : r.shots)
                s = 0;
            r.fireSignature = 0;
            r.movesUsed = 0;
            r.fireExposure = 0;
            r.revealedByFire = 0;
        }
        DecaySmoke();
    }

    // A random unit in play of the side (any side for -1); for a firer, one it can see when a few
    // picks find one, else the nearest picked.
    static int16_t RandomUnit(int side, int16_t firer = -1) {
        int16_t best = -1, bestDistance = 9999;
        for (int tries = 0, found = 0; tries < 80 && found < 6; ++tries) {
            const int16_t u = RandomBelow(gUnitCount);
            if (gUnit[u].inUse != 1 || gUnit[u].status >= kStatusAbandoned || (side >= 0 && gUnit[u].side != side))
                continue;
            if (firer < 0) return u;
            ++found;
            if (CanSeeAtRange(SightRange(firer, u, VisionRange(firer)))) return u;
            const int16_t d = HexDistance(gLoc[firer].x, gLoc[firer].y, gLoc[u].x, gLoc[u].y);
            if (d < bestDistance) best = u, bestDistance = d;
        }
        return best;
    }

    static std::string Broken(int16_t u) {
        const UnitRecord& r = gUnit[u];
        if (r.status > kStatusDestroyedBurning) return "status " + std::to_string(r.status);
        if (r.suppression > 99) return "suppression " + std::to_string(r.suppression);
        if (r.status >= kStatusDestroyed && r.men != 0) return "destroyed with " + std::to_string(r.men) + " men";
        for (int o : {int(u), kObjWreckFirst + u, kObjIdTagFirst + u}) {
            const MapObjectRecord& m = gLoc[o];
            const bool off = m.x == -1 && m.y == -1;
            const bool on = m.x >= 0 && m.y >= 0 && m.x < gMaxX && m.y < gMaxY;
            if (!off && !on) return "object " + std::to_string(o) + " at " + std::to_string(m.x) + "," + std::to_string(m.y);
        }
        return "";
    }
    static std::string AnyObjectOffTheMap() {
        for (int o = 0; o < kMapObjectCount; ++o) {
            const MapObjectRecord& m = gLoc[o];
            if (m.x == -1 && m.y == -1) continue;
            if (m.x < 0 || m.y < 0 || m.x >= gMaxX || m.y >= gMaxY)
                return "object " + std::to_string(o) + " at " + std::to_string(m.x) + "," + std::to_string(m.y);
        }
        return "";
    }

    TempGameFolder folder_;
    std::vector<int16_t> entries_[2];
};

TEST_F(RandomShots, EveryShotLeavesASoundBattle) {
    const int shots = ShotCount();
    SeedRandom(99);
    Muster(60);
    int fired = 0;

    for (int shot = 0; shot < shots; ++shot) {
        if (shot % 400 == 0) NewTurn();
        if (shot % 10000 == 9999) Generate(shot / 10000 % 2 == 0 ? 3 : 0);
        if (shot % 2000 == 1999) Muster(60);
        const int16_t firer = RandomUnit(-1);
        if (firer < 0) {
            Muster(60);
            continue;
        }
        UnitRecord& f = gUnit[firer];
        const int kind = RandomBelow(10);
        if (kind < 7) {
            const int16_t target = RandomUnit(1 - f.side, firer);
            if (target < 0) continue;
            f.fireOrder = uint16_t(target);
        } else {
            static constexpr uint16_t kHexOrders[] = {1001, 1002, 1003, 1004, 1006};
            f.fireOrder = kHexOrders[RandomBelow(5)];
            f.targetX = uint8_t(std::clamp<int>(gLoc[firer].x - 10 + RandomBelow(21), 0, kWidth - 1));
            f.targetY = uint8_t(std::clamp<int>(gLoc[firer].y - 10 + RandomBelow(21), 0, kHeight - 1));
            f.missionTimer = 0;
        }
        gAreaFireFlag = uint8_t(RandomBelow(10) == 0);
        gWeaponSlotChoice = uint8_t(RandomBelow(8) == 0 ? RandomOneTo(4) : 0);
        gClusterShot = 0;
        gStandoffAttack = uint8_t(RandomBelow(50) == 0);
        const int16_t result = FireWeapon(firer, RandomBelow(10) == 0 ? RandomBelow(3) : -1);

        fired += result >= kFireBombarded && result <= kFireSmoke;
        gAreaFireFlag = gWeaponSlotChoice = gStandoffAttack = 0;
        ASSERT_EQ(gDestroyInProgress, 0) << "shot " << shot;
        ASSERT_EQ(gBlastFromNearbyHex, 0) << "shot " << shot;
        // The units in play after every shot; every slot and every object now and then.
        const int16_t scan = shot % 100 == 0 ? int16_t(kUnitSlots) : UnitsToScan();
        for (int16_t u = 0; u < scan; ++u) {
            const std::string broken = Broken(u);
            ASSERT_EQ(broken, "") << "unit " << u << " after shot " << shot;
        }
        if (shot % 1000 == 0) {
            ASSERT_EQ(AnyObjectOffTheMap(), "") << "after shot " << shot;
        }
    }
    EXPECT_EQ(AnyObjectOffTheMap(), "");
    // Most orders are refused (unseen targets, out of reach); a tenth or so fire.
    if (shots >= 1000) {
        EXPECT_GT(fired, shots / 20) << "the run fired too rarely to test anything";
    }
}

} // namespace
