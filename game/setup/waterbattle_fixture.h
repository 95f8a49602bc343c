// Battles across water on the sample forces: the seaborne side of a beach landing, the attacker of a
// river crossing and an airmobile force, played through the real battle loop as the soak battles are
// (game/setup/soak_fixture.h). Every side's turn the fixture keeps what the water tests and the
// seeded water report ask: the units each side has alive and on the map at its first turns, whether
// a loaded boat moved on water, which of the attacker's units stood on land beyond the water, and
// the longest side's turn. Besides, it notes each side's units alive once the purchase is over (but
// its air strikes and off-map guns, whose missions may cost them before the first turn) and
// counts those of them that are no longer alive at the side's first turn: the units lost before the
// battle began.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/unitclass.h"
#include "game/setup/soak_fixture.h"

namespace watertest {

using soaktest::BattleChoice;

class WaterBattle : public soaktest::SoakBattle {
  protected:
    void SetUp() override {
        SoakBattle::SetUp();
        water_ = this;
        // The start-edge line-up follows the purchases and buys the landing craft.
        gPlaceAllUnitsAtStartEdgesCall = [](int16_t side) {
            water_->NoteBought();
            PlaceAllUnitsAtStartEdges(side);
        };
    }
    void TearDown() override {
        water_ = nullptr;
        SoakBattle::TearDown();
    }

    // What one side had at the start of one of its turns.
    struct Count {
        int alive = 0, onMap = 0;
    };

    // Plays the choice's battle, ended after the given turn (0: to its own end).
    void Play(const BattleChoice& c, int lastTurn) {
        lastTurn_ = lastTurn;
        started_ = false;
        beach_ = river_ = 0;
        boatMoves_ = 0;
        crossed_.clear();
        longestMs_ = 0;
        for (int side = 0; side < 2; ++side) {
            bought_[side].clear();
            lostBeforeFirstTurn_[side] = 0;
            lostEarly_[side].clear();
            firstTurnSeen_[side] = false;
        }
        for (auto& side : counts_)
            for (Count& k : side)
                k = {};
        PlayBattle(c);
    }

    static bool Alive(const UnitRecord& u) {
        return u.inUse == 1 && u.side <= 1 && u.status < kStatusAbandoned && u.men > 0;
    }
    // On the map itself or aboard a unit that is. A craft's passengers ride in a chain, one aboard
    // the next, so a full craft's last passenger is many steps from the craft.
    static bool OnMap(int16_t u) {
        for (int hops = 0; hops < kUnitSlots && gUnit[u].carriedBy >= 0 && gUnit[u].carriedBy < kUnitSlots; ++hops)
            u = gUnit[u].carriedBy;
        return gUnit[u].carriedBy < 0 && gLoc[u].x >= 0 && gLoc[u].y >= 0;
    }
    static bool IsWater(int16_t x, int16_t y) {
        return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && (gBlock[HexIndex(x, y)].flags & kHexWater) != 0;
    }
    static bool IsBoat(const UnitRecord& u) {
        const uint8_t m = classMoveClass[u.unitClass];
        return m == kMoveBoat || m == kMoveAssaultBoat;
    }
    int Attacker() const { return gScenario.mission[0] <= kMissionAdvance ? 0 : 1; }

    void NoteBought() {
        for (int side = 0; side < 2; ++side)
            bought_[side].clear();
        // Air strikes and off-map guns fight before the first turn by the rules; the rest must not.
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            if (Alive(r) && r.offMap == 0 && r.flying == 0 && classMoveClass[r.unitClass] != kMoveAir)
                bought_[r.side].push_back(u);
        }
    }

    // The units of the side lost before its first turn, for a failure's message.
    std::string LostEarlyText(int side) const {
        std::string text;
        for (const Lost& l : lostEarly_[side])
            text += std::string(gUnit[l.unit].name, strnlen(gUnit[l.unit].name, 15)) + " at " +
                    std::to_string(l.x) + "," + std::to_string(l.y) + (IsWater(l.x, l.y) ? " on water; " : "; ");
        return text;
    }

    void CheckedTurn(int16_t side) override {
        if (!started_) Start();
        const int turn = gScenario.turn;
        if (!firstTurnSeen_[side]) {
            firstTurnSeen_[side] = true;
            for (int16_t u : bought_[side])
                if (!Alive(gUnit[u])) {
                    ++lostBeforeFirstTurn_[side];
                    lostEarly_[side].push_back({u, gLoc[u].x, gLoc[u].y});
                }
        }
        if (turn >= 1 && turn <= 3) counts_[side][turn - 1] = CountSide(side);
        // The loaded boats on water before the turn, to see which of them moved in it.
        std::vector<std::pair<int16_t, int32_t>> boats;
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            if (Alive(r) && r.side == side && IsBoat(r) && r.firstPassenger >= 0 &&
                IsWater(gLoc[u].x, gLoc[u].y))
                boats.push_back({u, gLoc[u].x * kMapRows + gLoc[u].y});
        }
        const auto t0 = std::chrono::steady_clock::now();
        SoakBattle::CheckedTurn(side);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                .count();
        longestMs_ = std::max<int64_t>(longestMs_, ms);
        for (const auto& [u, hex] : boats)
            if (gLoc[u].x * kMapRows + gLoc[u].y != hex) ++boatMoves_;
        if (side == Attacker()) NoteCrossed(side);
        if (lastTurn_ > 0 && turn >= lastTurn_) gScenario.length = uint8_t(turn);
    }

    // The water of the battle and its band of columns: those of which half the rows are water.
    void Start() {
        started_ = true;
        beach_ = gBeach;
        river_ = gWideRiver;
        bandFrom_ = gMaxX;
        bandTo_ = -1;
        for (int16_t x = 0; x < gMaxX; ++x) {
            int wet = 0;
            for (int16_t y = 1; y <= gMaxY - 2; ++y)
                wet += IsWater(x, y);
            if (2 * wet >= gMaxY - 2)
                bandFrom_ = std::min<int>(bandFrom_, x), bandTo_ = std::max<int>(bandTo_, x);
        }
    }
    Count CountSide(int16_t side) const {
        Count k;
        for (int16_t u = 0; u < kUnitSlots; ++u)
            if (Alive(gUnit[u]) && gUnit[u].side == side) {
                ++k.alive;
                k.onMap += OnMap(u);
            }
        return k;
    }
    // A unit of the attacker standing on land on the far side of the water band from its start edge.
    void NoteCrossed(int16_t side) {
        if (bandTo_ < 0) return;
        const bool fromWest = gScenario.mapSide[side] == 0;
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            const MapObjectRecord& o = gLoc[u];
            if (!Alive(r) || r.side != side || r.carriedBy >= 0 || r.flying != 0 || IsBoat(r) || o.x < 0)
                continue;
            if (IsWater(o.x, o.y)) continue;
            if (fromWest ? o.x > bandTo_ : o.x < bandFrom_) crossed_.insert(u);
        }
    }

    int lastTurn_ = 0;
    bool started_ = false;
    uint8_t beach_ = 0, river_ = 0;
    int bandFrom_ = 0, bandTo_ = -1;
    Count counts_[2][3]; // by side, turns 1 to 3
    int boatMoves_ = 0;  // loaded boats that left their water hex in a side's turn
    std::set<int16_t> crossed_;
    int64_t longestMs_ = 0;
    std::vector<int16_t> bought_[2];  // on-map units alive once the purchases were over
    int lostBeforeFirstTurn_[2] = {}; // of those, not alive at the side's first turn
    bool firstTurnSeen_[2] = {};
    struct Lost {
        int16_t unit, x, y; // where it was at the side's first turn
    };
    std::vector<Lost> lostEarly_[2];
    static inline WaterBattle* water_ = nullptr;
};

} // namespace watertest
