// The seeded battle table, run by hand on a release build: sixty battles on dry land (the soak
// battles' choices from seeds 1 to 60 without water) and forty-eight across water (eight pairings of
// the sample nations, each as a beach landing and as a river crossing on three map sizes), the
// computer on both sides. Each battle prints a row; scripts/seededtable sums the rows by kind:
// attacker wins, results, units that crossed the water, units lost before turn 1 (a line for each
// says where it stood), those lost to the fire before turn 1 and the longest side-turn. With
// VASK_TABLE_UNITS set, each row is followed by what each unit did: its last hex and its distance to
// the nearest victory hex, its men, status and shots, and the turn it was lost in. Run with
//   --gtest_also_run_disabled_tests --gtest_filter='*SeededTable*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "game/combat/destroy.h"
#include "game/common/battlestate.h"
#include "game/setup/newbattle.h"
#include "game/setup/waterbattle_fixture.h"
#include "game/shell/hexgeom.h"

namespace {

using soaktest::BattleChoice;

class SeededTable : public watertest::WaterBattle {
  protected:
    void SetUp() override {
        WaterBattle::SetUp();
        table_ = this;
        // The unit list shown after each computer purchase: what the side bought.
        gPrintUnitListCall = [](uint8_t, int16_t, uint8_t, uint8_t, int16_t) -> int16_t {
            if (table_) table_->NoteBought();
            return -1;
        };
        // The sides dug in, deployment over: who is alive and where, to tell a loss in the deployment
        // from one in the pass before the first turn.
        gEntrenchSideCall = [](int16_t side) {
            EntrenchSide(side);
            if (table_ && side == 1)
                for (int16_t u = 0; u < kUnitSlots; ++u)
                    table_->deployed_[u] = {Alive(gUnit[u]), gLoc[u].x, gLoc[u].y};
        };
        gUnitLossWatch = [](int16_t unit, int16_t killer) {
            if (table_) table_->NoteLoss(unit, killer);
        };
    }
    void TearDown() override {
        gUnitLossWatch = nullptr;
        table_ = nullptr;
        WaterBattle::TearDown();
    }

    // Who destroyed the unit, and where: the killer named, else the unit whose fire was running; the
    // passengers aboard are lost with it.
    void NoteLoss(int16_t unit, int16_t killer) {
        const int16_t by = killer >= 0 && killer < kUnitSlots ? killer : gFiringUnit;
        Loss l{by, -1, gLoc[unit].x, gLoc[unit].y};
        if (by >= 0 && by < kUnitSlots && gUnit[by].side != gUnit[unit].side) ++kills_[by];
        loss_[unit] = l;
        l.aboard = unit;
        for (int16_t p = gUnit[unit].firstPassenger, n = 0; p >= 0 && p < kUnitSlots && n < kUnitSlots;
             p = gUnit[p].firstPassenger, ++n)
            if (gUnit[p].status < kStatusDestroyed) loss_[p] = l;
    }

    void NoteBought() {
        for (int16_t u = 0; u < kUnitSlots; ++u)
            if (Alive(gUnit[u])) bought_.emplace(u, gUnit[u].unitType);
    }
    void CheckedTurn(int16_t side) override {
        if (side == 0 && gScenario.turn == 1 && !counted_) {
            counted_ = true;
            for (const auto& [u, type] : bought_) {
                if (gUnit[u].inUse != 1 || gUnit[u].unitType != type)
                    ++withdrawn_[gUnit[u].side & 1];
                else if (!Alive(gUnit[u])) {
                    ++(ToFire(u) ? firedOnBefore_ : lostBefore_)[gUnit[u].side & 1];
                    lostText_ += LostBeforeText(u);
                }
            }
        }
        WaterBattle::CheckedTurn(side);
        // Who destroyed whom, and when: the first turn a unit is seen destroyed.
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            if (r.inUse == 1 && r.side <= 1 && r.status >= kStatusAbandoned && !lostTurn_.count(u))
                lostTurn_[u] = {gScenario.turn, side};
        }
    }

    // Lost to the fire before the first turn, which the rules give: an aircraft on its strike, or a
    // unit that stood on dry land when the sides were dug in (the other side's guns and aircraft).
    // Else it was lost in the deployment or drowned where the deployment left it.
    bool ToFire(int16_t u) const {
        const UnitRecord& r = gUnit[u];
        if (r.flying != 0 || r.offMap != 0 || classMoveClass[r.unitClass] == kMoveAir ||
            IsAircraftClass(r.unitClass))
            return true;
        const Deployed& d = deployed_[u];
        if (!d.alive) return false;
        if (d.x < 0 || d.y < 0 || d.x >= gMaxX || d.y >= gMaxY) return true;
        const HexRecord& h = gBlock[HexIndex(d.x, d.y)];
        return !((h.flags & kHexWater) != 0 && h.elevation < -1);
    }
    // A unit lost before the first turn: where it stood when the sides were dug in and where it is
    // now, with the ground there, so that a drowning, a loss in the deployment and the fire before
    // the first turn can be told apart.
    std::string LostBeforeText(int16_t u) const {
        const UnitRecord& r = gUnit[u];
        const Deployed& d = deployed_[u];
        auto ground = [](int16_t x, int16_t y) {
            if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return std::string("off the map");
            const HexRecord& h = gBlock[HexIndex(x, y)];
            char text[80];
            std::snprintf(text, sizeof text, "flags %x elevation %d", unsigned(h.flags), int(h.elevation));
            return std::string(text);
        };
        char line[400];
        std::snprintf(
            line, sizeof line,
            "  %s before turn 1: unit %d side %d class %d type %.15s swim %d carried by %d, when dug in "
            "%s at %d,%d (%s), now at %d,%d (%s) men %d status %d\n",
            ToFire(u) ? "lost to fire" : "lost", int(u), int(r.side), int(r.unitClass), r.name,
            int(r.swimSpeed), int(r.carriedBy), d.alive ? "alive" : "lost", int(d.x), int(d.y),
            ground(d.x, d.y).c_str(), int(gLoc[u].x), int(gLoc[u].y), ground(gLoc[u].x, gLoc[u].y).c_str(),
            int(r.men), int(r.status));
        return line;
    }

    void PlayRow(const char* kind, BattleChoice c) {
        lostText_.clear();
        bought_.clear();
        std::fill(std::begin(loss_), std::end(loss_), Loss{});
        std::fill(std::begin(kills_), std::end(kills_), 0);
        lostTurn_.clear();
        counted_ = false;
        lostBefore_[0] = lostBefore_[1] = withdrawn_[0] = withdrawn_[1] = 0;
        firedOnBefore_[0] = firedOnBefore_[1] = 0;
        Play(c, 0);
        const int a = Attacker();
        int lost[2] = {0, 0}, shots[2] = {0, 0}, start[2] = {0, 0};
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            if (r.inUse != 1 || r.side > 1) continue;
            const int role = r.side == a ? 0 : 1;
            ++start[role];
            lost[role] += r.status >= kStatusAbandoned;
        }
        for (const soaktest::SideTurnActivity::Turn& t : activity_.Turns())
            shots[t.side == a ? 0 : 1] += t.shots;
        int held[2] = {0, 0}, hexes = 0, worth = 0;
        for (int k = 0; k < kVictoryHexes; ++k) {
            if (gScenario.vhValue[k] == 0) continue;
            ++hexes;
            worth += gScenario.vhValue[k];
            if (gScenario.vhOwner[k] <= 1) ++held[gScenario.vhOwner[k] == a ? 0 : 1];
        }
        static const char* kMission[] = {"Assault", "Advance", "Delay", "Defend"};
        char row[600];
        std::snprintf(
            row, sizeof row,
            "seeded table: %s | seed %u | %s/%s | nations %d/%d | %d/%d | %dx%d | water %s | "
            "turns %d | units %d/%d | lost %d/%d | shots %d/%d | hexes %d/%d of %d worth %d | score %u/%u | "
            "crossed %zu | "
            "lost before turn 1 %d | to fire before turn 1 %d | withdrawn %d | result %d | longest ms %lld\n",
            kind, c.seed, kMission[gScenario.mission[a] & 3], kMission[gScenario.mission[1 - a] & 3],
            int(gScenario.nation[a]), int(gScenario.nation[1 - a]), int(c.month), 1900 + c.year, int(c.width),
            int(c.height),
            beach_   ? "beach"
            : river_ ? "river"
                     : "none",
            int(gScenario.turn), start[0], start[1], lost[0], lost[1], shots[0], shots[1], held[0], held[1],
            hexes, worth, unsigned(gScenario.score[a]), unsigned(gScenario.score[1 - a]), crossed_.size(),
            lostBefore_[0] + lostBefore_[1], firedOnBefore_[0] + firedOnBefore_[1],
            withdrawn_[0] + withdrawn_[1], int(gScenario.lastResult[a]), static_cast<long long>(longestMs_));
        std::cout << row << lostText_;
        if (std::getenv("VASK_TABLE_UNITS")) PrintUnits(a);
    }

    // Each unit: class, the hex it was deployed on, its last hex (where it was lost) and the distance
    // from it to the nearest victory hex, men, shots, kills, and when and by whom it was lost; first
    // the attacker's map side and the victory hexes.
    void PrintUnits(int a) const {
        std::printf("  attacker side %d from the %s edge; victory hexes", a,
                    gScenario.mapSide[a] ? "east" : "west");
        for (int k = 0; k < kVictoryHexes; ++k)
            if (gScenario.vhValue[k] != 0)
                std::printf(" %d,%d", int(gScenario.vhX[k]), int(gScenario.vhY[k]));
        std::printf("\n");
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            if (r.inUse != 1 || r.side > 1) continue;
            const auto it = lostTurn_.find(u);
            const Loss& l = loss_[u];
            const bool lost = l.by != -2;
            const int16_t x = lost ? l.x : gLoc[u].x, y = lost ? l.y : gLoc[u].y;
            int toHex = -1;
            for (int k = 0; k < kVictoryHexes && x >= 0; ++k)
                if (gScenario.vhValue[k] != 0) {
                    const int d = HexDistance(x, y, gScenario.vhX[k], gScenario.vhY[k]);
                    if (toHex < 0 || d < toHex) toHex = d;
                }
            std::string when = "-";
            if (it != lostTurn_.end())
                when = "turn " + std::to_string(it->second.first) + " in side " +
                       std::to_string(it->second.second) + "'s turn";
            if (lost && l.aboard >= 0) {
                when += " aboard unit " + std::to_string(l.aboard);
            } else if (lost && l.by >= 0 && l.by < kUnitSlots) {
                const UnitRecord& k = gUnit[l.by];
                when += " by unit " + std::to_string(l.by) + " " + std::string(k.name, strnlen(k.name, 15)) +
                        " class " + std::to_string(k.unitClass) + (k.side == r.side ? " (own side)" : "");
            } else if (lost) {
                when += " by no unit";
            }
            std::printf(
                "  unit %d side %d %s class %d cat %d type %.15s from %d,%d at %d,%d to hex %d men %d "
                "status %d shots %d kills %d lost %s\n",
                int(u), int(r.side), r.side == a ? "att" : "def", int(r.unitClass),
                int(classCategory[r.unitClass] & 7), r.name, int(deployed_[u].x), int(deployed_[u].y), int(x),
                int(y), toHex, int(r.men), int(r.status), activity_.UnitShots(u), kills_[u], when.c_str());
        }
    }

    struct Deployed {
        bool alive = false;
        int16_t x = -1, y = -1;
    };
    Deployed deployed_[kUnitSlots];
    struct Loss {
        int16_t by = -2, aboard = -1, x = -1, y = -1; // by -2: not lost
    };
    Loss loss_[kUnitSlots];
    int kills_[kUnitSlots] = {};
    std::string lostText_;
    std::map<int16_t, uint16_t> bought_;
    std::map<int16_t, std::pair<int, int>> lostTurn_;
    bool counted_ = false;
    int lostBefore_[2] = {0, 0}, firedOnBefore_[2] = {0, 0}, withdrawn_[2] = {0, 0};
    static inline SeededTable* table_ = nullptr;
};

class DryLand : public SeededTable, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(DryLand, DISABLED_SeededTable) {
    BattleChoice c = soaktest::ChoiceFromSeed(GetParam(), 60, 60);
    c.water = 0;
    static const char* kKind[5] = {"assault", "advance", "meeting", "advance", "assault"};
    PlayRow(kKind[c.missions], c);
}

INSTANTIATE_TEST_SUITE_P(Battle, DryLand, ::testing::Range(1u, 61u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// Battle n: pairing n % 8, kind n / 8 % 2 (beach, river), map size n / 16; the attacker plays side 1
// in every other pairing.
class AcrossWater : public SeededTable, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(AcrossWater, DISABLED_SeededTable) {
    static const uint8_t kPairings[8][3] = {{12, 11, 85}, {7, 17, 85}, {11, 44, 80}, {44, 11, 75},
                                            {4, 17, 73},  {17, 4, 80}, {30, 11, 80}, {7, 11, 70}};
    static const int32_t kSizes[3][2] = {{40, 30}, {60, 40}, {80, 60}};
    const uint32_t n = GetParam();
    const uint8_t* p = kPairings[n % 8];
    const bool beach = n / 8 % 2 == 0;
    const bool sideOne = n % 2 == 1;
    BattleChoice c = soaktest::ChoiceFromSeed(100 + n, 60, 60);
    c.nation[sideOne ? 1 : 0] = p[0];
    c.nation[sideOne ? 0 : 1] = p[1];
    c.year = p[2];
    c.missions = sideOne ? 0 : 4;
    c.water = beach ? 2 : 1;
    c.width = kSizes[n / 16][0];
    c.height = kSizes[n / 16][1];
    PlayRow(beach ? "beach" : "river", c);
}

INSTANTIATE_TEST_SUITE_P(Battle, AcrossWater, ::testing::Range(0u, 48u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Battle" + std::to_string(info.param);
                         });

} // namespace
