// Whole battles through the real battle loop on the scripted screen: the seed chooses what a player
// would choose on the setup screen (nations, date, missions, map size, water, who plays), and the
// location, the generated map, the purchases, the deployments, every turn, the scoring and the
// battle report run as in the game. Only the screens where a player chooses stand in: the setup
// screen, the human purchase (a few formations of the side's file), the deploy phase menu (the
// automatic deployment, as AUTO gives), the orders phase menu (no orders: the turn is ended) and
// the unit list after a computer purchase. Every side's turn the battle's invariants are checked
// and what each side's units did is kept, and the final state is hashed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/ai/autodeploy.h"
#include "game/ai/computerturn.h"
#include "game/battleui/markers.h"
#include "game/battleui/startedges.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbemslots.h"
#include "game/files/recorder.h"
#include "game/forces/emptybattle.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/setup/battleend.h"
#include "game/setup/battleloc.h"
#include "game/setup/newbattle.h"
#include "game/setup/rebuild.h"
#include "game/setup/setupfixture.h"
#include "game/setup/setupscreen.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/scripted.h"
#include "sampledata/generator.h"

namespace soaktest {

namespace sc = winsys::scripted;

// Who plays: the computer both sides, a human side 0 against the computer, or two humans at one
// machine.
enum class Players { kComputers, kHumanAndComputer, kTwoHumans };

struct BattleChoice {
    uint32_t seed = 1;
    uint8_t nation[2] = {12, 11};
    uint8_t year = 85, month = 6;
    int missions = 4; // the setup screen's mission picture, 0..4
    int32_t width = 40, height = 40;
    uint8_t water = 0;
    uint8_t visibility = 20;
    char riverWidth = '2'; // the key typed when the map generator asks for a wide river's width
    Players players = Players::kComputers;

    std::string Text() const {
        return "seed " + std::to_string(seed) + " (nations " + std::to_string(nation[0]) + "/" +
               std::to_string(nation[1]) + ", " + std::to_string(month) + "/" + std::to_string(1900 + year) +
               ", missions " + std::to_string(missions) + ", map " + std::to_string(width) + "x" +
               std::to_string(height) + ", water " + std::to_string(water) + ")";
    }
};

// The sample folder's nations and the years their forces exist.
inline BattleChoice ChoiceFromSeed(uint32_t seed, int32_t maxWidth, int32_t maxHeight) {
    static const uint8_t kNations[] = {12, 7, 11, 44, 4, 17};
    uint64_t s = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    auto next = [&s](uint32_t n) {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return uint32_t((s * 0x2545F4914F6CDD1Dull) >> 33) % n;
    };
    BattleChoice c;
    c.seed = seed;
    c.nation[0] = kNations[next(6)];
    do
        c.nation[1] = kNations[next(6)];
    while (c.nation[1] == c.nation[0]);
    c.year = uint8_t(58 + next(60));
    c.month = uint8_t(1 + next(12));
    c.missions = int(next(5));
    c.width = int32_t(20 + next(uint32_t(maxWidth - 19)));
    c.height = int32_t(20 + next(uint32_t(maxHeight - 19)));
    c.water = uint8_t(next(4));
    c.visibility = uint8_t(8 + next(33));
    c.riverWidth = char('1' + next(5));
    return c;
}

// A text that is empty while the battle is sound.
class Invariants {
  public:
    void Start() {
        known_.clear();
        lastTurn_ = -1;
        lastSide_ = 1;
        checks_ = 0;
    }
    int Checks() const { return checks_; }

    // Called at the start and the end of every side's turn.
    std::string Check(int16_t side, bool atStart) {
        ++checks_;
        std::string out;
        auto fail = [&out](const std::string& s) {
            if (out.size() < 600) out += s + "; ";
        };
        const ScenarioRecord& s = gScenario;
        if (gMaxX < 20 || gMaxX > kMapColumns || gMaxY < 20 || gMaxY > kMapRows)
            fail("map size " + std::to_string(gMaxX) + "x" + std::to_string(gMaxY));
        if (gUnitCount < 0 || gUnitCount > kUnitSlots) fail("unit count " + std::to_string(gUnitCount));
        if (s.phase != (side == 0 ? 3 : 4))
            fail("phase " + std::to_string(s.phase) + " in side " + std::to_string(side) + "'s turn");
        // The turn counter: each side's turn once per turn, side 0 first, one turn after another.
        if (atStart) {
            const int turn = s.turn;
            const bool next =
                side == 0 ? lastSide_ == 1 && turn == lastTurn_ + 1 : lastSide_ == 0 && turn == lastTurn_;
            if (lastTurn_ >= 0 && !next)
                fail("side " + std::to_string(side) + " turn " + std::to_string(turn) + " after side " +
                     std::to_string(lastSide_) + " turn " + std::to_string(lastTurn_));
            if (turn < 1 || turn > 98) fail("turn " + std::to_string(turn));
            lastTurn_ = turn;
            lastSide_ = side;
        }
        int perSide[2] = {0, 0};
        std::map<int32_t, std::vector<int16_t>> hexes;
        const int16_t units = int16_t(std::clamp<int32_t>(gUnitCount, 0, kUnitSlots));
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            const MapObjectRecord& o = gLoc[u];
            const std::string id = "unit " + std::to_string(u);
            if (r.inUse != 1) continue;
            if (u >= units) fail(id + " beyond the unit count");
            if (r.side > 1) {
                fail(id + " side " + std::to_string(r.side));
                continue;
            }
            ++perSide[r.side];
            if (r.status > kStatusDestroyedBurning) fail(id + " status " + std::to_string(r.status));
            if (r.suppression > 99) fail(id + " suppression " + std::to_string(r.suppression));
            if (r.hqLink > 2) fail(id + " link " + std::to_string(r.hqLink));
            if (r.status >= kStatusDestroyed && r.men != 0) fail(id + " destroyed with men");
            if (r.formation >= kFormationSlots || gForm[r.formation].inUse != 1)
                fail(id + " in formation " + std::to_string(r.formation));
            else if (gForm[r.formation].side != r.side)
                fail(id + " of side " + std::to_string(r.side) + " in a formation of the other side");
            if (r.carriedBy != -1 &&
                (r.carriedBy < 0 || r.carriedBy >= kUnitSlots || gUnit[r.carriedBy].inUse != 1))
                fail(id + " carried by " + std::to_string(r.carriedBy));
            if (r.firstPassenger != -1 && (r.firstPassenger < 0 || r.firstPassenger >= kUnitSlots ||
                                           gUnit[r.firstPassenger].inUse != 1))
                fail(id + " carries " + std::to_string(r.firstPassenger));
            // A removed unit leaves no link to its slot: crew links and fire orders name units in use.
            if (r.crewLink != kNoUnit && (r.crewLink >= kUnitSlots || gUnit[r.crewLink].inUse != 1))
                fail(id + " crew link " + std::to_string(r.crewLink));
            if (r.fireOrder != kNoFireOrder && r.fireOrder < 1001 &&
                (r.fireOrder >= kUnitSlots || gUnit[r.fireOrder].inUse != 1))
                fail(id + " fire order " + std::to_string(r.fireOrder));
            if (r.leader != kNoUnit && r.leader >= kLeaderSlots)
                fail(id + " leader " + std::to_string(r.leader));
            if (!(o.x == -1 && o.y == -1)) {
                if (o.x < 0 || o.y < 0 || o.x >= gMaxX || o.y >= gMaxY)
                    fail(id + " at " + std::to_string(o.x) + "," + std::to_string(o.y));
                else
                    hexes[o.x * kMapRows + o.y].push_back(u);
            }
            // Men and rounds never wrap below zero: a count that did would jump far above what the
            // unit had. A destroyed unit on the map stays where it was destroyed.
            auto [it, fresh] = known_.try_emplace(u);
            Known& k = it->second;
            if (fresh || k.type != r.unitType) {
                k = {r.unitType, r.men, {}, false, o.x, o.y};
                for (int w = 0; w < 4; ++w)
                    for (int a = 0; a < kAmmoKinds; ++a)
                        k.ammo[w][a] = r.ammo[w][a];
            } else {
                if (r.men > k.men && r.men > 200)
                    fail(id + " men " + std::to_string(k.men) + " -> " + std::to_string(r.men));
                for (int w = 0; w < 4; ++w)
                    for (int a = 0; a < kAmmoKinds; ++a)
                        if (r.ammo[w][a] > k.ammo[w][a] && r.ammo[w][a] > 200)
                            fail(id + " rounds " + std::to_string(r.ammo[w][a]));
                k.men = r.men;
                if (k.destroyed && r.status >= kStatusDestroyed && k.x >= 0 && (o.x != k.x || o.y != k.y) &&
                    !(o.x == -1 && o.y == -1))
                    fail(id + " moved after its destruction from " + std::to_string(k.x) + "," +
                         std::to_string(k.y) + " to " + std::to_string(o.x) + "," + std::to_string(o.y) +
                         " (class " + std::to_string(r.unitClass) + ", status " + std::to_string(r.status) +
                         ", flying " + std::to_string(r.flying) + ", carried by " +
                         std::to_string(r.carriedBy) + ")");
            }
            k.destroyed = r.status >= kStatusDestroyed;
            k.x = o.x;
            k.y = o.y;
        }
        for (int sd = 0; sd < 2; ++sd)
            if (perSide[sd] > kUnitsPerSide)
                fail("side " + std::to_string(sd) + " has " + std::to_string(perSide[sd]) + " units");
        // Each hex's stack: every unit on it has its own place within the count, and the count is
        // the units on it (the edge hexes are not stacked).
        for (const auto& [hex, list] : hexes) {
            const int16_t x = int16_t(hex / kMapRows), y = int16_t(hex % kMapRows);
            if (IsEdgeHex(x, y)) continue;
            std::vector<bool> seen(256, false);
            for (int16_t u : list) {
                const MapObjectRecord& o = gLoc[u];
                if (o.stackCount != list.size() || o.stackIndex >= o.stackCount ||
                    o.stackIndex >= seen.size() || seen[o.stackIndex])
                    fail("hex " + std::to_string(x) + "," + std::to_string(y) + ": unit " +
                         std::to_string(u) + " stack " + std::to_string(o.stackIndex) + "/" +
                         std::to_string(o.stackCount) + " of " + std::to_string(list.size()));
                else
                    seen[o.stackIndex] = true;
            }
        }
        for (int16_t f = 0; f < kFormationSlots; ++f) {
            const FormationRecord& g = gForm[f];
            if (g.inUse != 1) continue;
            const std::string id = "formation " + std::to_string(f);
            if (g.side > 1) fail(id + " side " + std::to_string(g.side));
            if (g.hqUnit != kNoUnit && g.hqUnit >= kUnitSlots) fail(id + " HQ " + std::to_string(g.hqUnit));
            if (g.parentHq != kNoUnit && g.parentHq >= kFormationSlots && g.parentHq >= kUnitSlots)
                fail(id + " parent " + std::to_string(g.parentHq));
            if (g.commandUnit != kNoUnit && g.commandUnit >= kUnitSlots)
                fail(id + " command unit " + std::to_string(g.commandUnit));
        }
        for (int k = 0; k < kVictoryHexes; ++k) {
            if (s.vhValue[k] == 0) continue;
            if (s.vhOwner[k] > 2)
                fail("victory hex " + std::to_string(k) + " owner " + std::to_string(s.vhOwner[k]));
            if (s.vhX[k] >= gMaxX || s.vhY[k] >= gMaxY)
                fail("victory hex " + std::to_string(k) + " off the map");
        }
        if (s.score[0] > 10'000'000 || s.score[1] > 10'000'000)
            fail("score " + std::to_string(s.score[0]) + "/" + std::to_string(s.score[1]));
        if (gSideBroken[0] > 1 || gSideBroken[1] > 1)
            fail("broken " + std::to_string(gSideBroken[0]) + "/" + std::to_string(gSideBroken[1]));
        return out;
    }

  private:
    struct Known {
        uint16_t type;
        uint8_t men;
        uint8_t ammo[4][kAmmoKinds];
        bool destroyed;
        int16_t x, y;
    };
    std::map<int16_t, Known> known_;
    int lastTurn_ = -1, lastSide_ = 1;
    int checks_ = 0;
};

// What each side's units did in each of its turns, by class category (1 armour, 2 carriers, 3 guns
// and mortars, 4 infantry, 5 weapon teams, 6 soft transport, 7 off-map and naval): how many moved to
// another hex and how many fired, and the shots fired.
class SideTurnActivity {
  public:
    struct Turn {
        int turn = 0;
        int16_t side = 0;
        int moved[8] = {}, fired[8] = {};
        int shots = 0;
    };
    void Start() {
        turns_.clear();
        std::fill(std::begin(unitShots_), std::end(unitShots_), 0);
    }
    // The shots of the unit in the turns of its side so far.
    int UnitShots(int16_t u) const { return unitShots_[u]; }
    void Before() {
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            x_[u] = gLoc[u].x;
            y_[u] = gLoc[u].y;
            for (int k = 0; k < 4; ++k)
                slotShots_[u][k] = gUnit[u].shots[k];
        }
    }
    void After(int16_t side) {
        Turn t;
        t.turn = gScenario.turn;
        t.side = side;
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& r = gUnit[u];
            if (r.inUse != 1 || r.side != side) continue;
            const int cat = classCategory[r.unitClass] & 7;
            const bool moved = gLoc[u].x != x_[u] || gLoc[u].y != y_[u];
            const int shots = ShotsFiredSince(u);
            t.moved[cat] += moved;
            t.fired[cat] += shots > 0;
            t.shots += shots;
            unitShots_[u] += shots;
        }
        turns_.push_back(t);
    }
    const std::vector<Turn>& Turns() const { return turns_; }

    // One line a side's turn: "turn 3 side 0 moved 4/0/1/6/0/2/0 fired 2/0/0/3/0/0/0 shots 17".
    std::string Text() const {
        std::string out;
        for (const Turn& t : turns_) {
            out += "turn " + std::to_string(t.turn) + " side " + std::to_string(t.side) + " moved";
            for (int c = 1; c <= 7; ++c)
                out += (c == 1 ? " " : "/") + std::to_string(t.moved[c]);
            out += " fired";
            for (int c = 1; c <= 7; ++c)
                out += (c == 1 ? " " : "/") + std::to_string(t.fired[c]);
            out += " shots " + std::to_string(t.shots) + "\n";
        }
        return out;
    }

  private:
    // The unit's shots in the turn. A unit that lands from a raft has 99 put on each of its slots so
    // that it fires no more that turn: that mark is no shot.
    int ShotsFiredSince(int16_t u) const {
        const UnitRecord& r = gUnit[u];
        int delta[4], marked = 0;
        for (int k = 0; k < 4; ++k) {
            delta[k] = std::max(0, int(r.shots[k]) - int(slotShots_[u][k]));
            marked += delta[k] >= kLandedMark;
        }
        const bool landed = r.carriedBy < 0 && marked == 4;
        int shots = 0;
        for (int k = 0; k < 4; ++k)
            shots += landed ? delta[k] - kLandedMark : delta[k];
        return shots;
    }
    static constexpr int kLandedMark = 99;
    std::vector<Turn> turns_;
    int16_t x_[kUnitSlots] = {}, y_[kUnitSlots] = {};
    uint8_t slotShots_[kUnitSlots][4] = {};
    int unitShots_[kUnitSlots] = {};
};

// An FNV-1a hash of what a battle leaves: units, objects, formations, leaders, the scenario record
// with its scores, the map layers and each side's broken state.
inline uint64_t FinalStateHash() {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    add(gUnit, sizeof gUnit);
    add(&gUnitCount, sizeof gUnitCount);
    add(gLoc, sizeof(MapObjectRecord) * kObjFlagFirst);
    add(gForm, sizeof gForm);
    add(gLeader, sizeof gLeader);
    add(&gScenario, sizeof gScenario);
    add(&gMaxX, sizeof gMaxX);
    add(&gMaxY, sizeof gMaxY);
    add(gBlock, sizeof gBlock);
    add(gTerrain, sizeof gTerrain);
    add(gRiver, sizeof gRiver);
    add(gRoad, sizeof gRoad);
    add(gSmoke, sizeof gSmoke);
    add(gMine, sizeof gMine);
    add(gDragon, sizeof gDragon);
    add(gWire, sizeof gWire);
    add(gSideBroken, sizeof gSideBroken);
    return h;
}

class SoakBattle : public setuptest::BattleFlow {
  protected:
    void SetUp() override {
        // The game's own arena, which holds the recorder's channels of both sides and, while a
        // saved game loads, the new ones beside them.
        ASSERT_TRUE(CreateBlockHeap(40'000'000));
        BattleFlow::SetUp();
        for (const char* step : {"oobs", "picklists"})
            ASSERT_TRUE(sample::RunStep(folder.Path(), step));
        ForgetOobCache();
        // The frames are drawn but not shown: converting each for the scripted screen would take
        // most of a battle's time.
        gfx::SetDisplaySink([](const uint8_t*, int, int, int, const uint8_t*) {});
        sc::SetWatchdog(600000);
        self_ = this;
        gBattleSetupScreenCall = [] { self_->SetUpScreen(); };
        gSetUpBattleLocationCall = SetUpBattleLocation;
        gComputeExtraTurnsCall = ComputeExtraTurns;
        gPlaceAllUnitsAtStartEdgesCall = PlaceAllUnitsAtStartEdges;
        gComputerDeploySideCall = ComputerDeploySide;
        gEntrenchSideCall = EntrenchSide;
        gDeployPhaseMenuCall = [](int16_t side) { ComputerDeploySide(side); };
        gPurchaseScreenCall = [](int16_t side) {
            self_->HumanPurchase(side);
            return true;
        };
        gComputerTurnCall = [](int16_t side) { self_->CheckedTurn(side); };
        gTextDrawHook = AnswerQuestions;
        gOrdersPhaseMenuCall = [](int16_t side) { return self_->OrdersMenu(side); };
        gStandInHook = nullptr;
    }
    void TearDown() override {
        self_ = nullptr;
        gTextDrawHook = nullptr;
        // The recorder's channels live in the heap the screen fixture gives back.
        CloseRecorderChannel(0);
        CloseRecorderChannel(1);
        ForgetOobCache();
        BattleFlow::TearDown();
    }

    // The questions asked by a key: the width of a wide river on a map of 50 columns or more,
    // whether the computer buys landing craft, and the notice of units no landing craft carries.
    static void AnswerQuestions(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
        if (!self_ || !text) return;
        if (std::strstr(text, "How wide should the river be?"))
            sc::Key(self_->choice_.riverWidth);
        else if (std::strstr(text, "Buy Landing Craft"))
            sc::Key('Y');
        else if (std::strstr(text, "These units stay behind"))
            sc::Key(' ');
    }

    // What the setup screen leaves for the flow after CONTINUE, then the screen's last reseed from
    // the clock as a reseed from the battle's seed.
    virtual void SetUpScreen() {
        const BattleChoice& c = choice_;
        ScenarioRecord& s = gScenario;
        gMaxX = c.width;
        gMaxY = c.height;
        s.visibility = c.visibility;
        s.nation[0] = c.nation[0];
        s.nation[1] = c.nation[1];
        s.year = c.year;
        s.month = c.month;
        MissionsOfChoice(c.missions, s.mission[0], s.mission[1]);
        gFireRevealOff = 0;
        gCustomMap = 0;
        gComputerPlayer[0] = 0;
        gComputerPlayer[1] = 1;
        switch (c.players) {
        case Players::kComputers:
            gCompSide = 3;
            gCompBuy[0] = gCompBuy[1] = gCompDeploy[0] = gCompDeploy[1] = 1;
            break;
        case Players::kHumanAndComputer:
            gCompSide = 1;
            gCompBuy[0] = gCompDeploy[0] = 0;
            gCompBuy[1] = gCompDeploy[1] = 1;
            break;
        case Players::kTwoHumans:
            gCompSide = 2;
            gCompBuy[0] = gCompBuy[1] = gCompDeploy[0] = gCompDeploy[1] = 0;
            break;
        }
        gPurchaseMode = 1;
        gRiverRandom = 0;
        gWaterChoice = s.mission[0] == kMissionAssault || s.mission[1] == kMissionAssault ? c.water : 0;
        gLight = 5;
        gTownDensityRequest = -1;
        gTownDensity = 0;
        SeedRandom(c.seed);
    }

    // A player who buys the side's formations in file order, as long as the points last.
    void HumanPurchase(int16_t side) {
        gCurrentPlayer = side;
        BuildAvailableUnitTable(side);
        for (int16_t f = 2; f < 60; ++f) {
            const int32_t cost = PlanFormationPurchase(f, side);
            if (cost <= 0 || gSpent + cost > gAllowed) continue;
            BuyFormation(side, f);
        }
    }

    // The turn of a side (the computer's, or the computer's part of a human's): the invariants
    // before and after it, and what the side's units did in it.
    virtual void CheckedTurn(int16_t side) {
        Report(invariants_.Check(side, true), side, "before");
        activity_.Before();
        ComputerTurn(side);
        activity_.After(side);
        ++sideTurns_;
        Report(invariants_.Check(side, false), side, "after");
    }
    virtual bool OrdersMenu(int16_t) {
        gTurnEnded = 1;
        return true;
    }
    void Report(const std::string& broken, int16_t side, const char* when) {
        if (broken.empty() || reported_ > 3) return;
        ++reported_;
        ADD_FAILURE() << choice_.Text() << ": turn " << int(gScenario.turn) << " side " << side << ", "
                      << when << " its turn: " << broken;
    }

    // How the battle ended: each side's result, units lost and victory hexes held.
    static std::string EndText() {
        const ScenarioRecord& s = gScenario;
        int lost[2] = {0, 0}, held[2] = {0, 0}, hexes = 0;
        for (int16_t u = 0; u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].side <= 1 && gUnit[u].status >= kStatusAbandoned)
                ++lost[gUnit[u].side];
        for (int k = 0; k < kVictoryHexes; ++k) {
            if (s.vhValue[k] == 0) continue;
            ++hexes;
            if (s.vhOwner[k] <= 1) ++held[s.vhOwner[k]];
        }
        return "result " + std::to_string(s.lastResult[0]) + "/" + std::to_string(s.lastResult[1]) +
               " score " + std::to_string(s.score[0]) + "/" + std::to_string(s.score[1]) + " lost " +
               std::to_string(lost[0]) + "/" + std::to_string(lost[1]) + " victory hexes " +
               std::to_string(held[0]) + "/" + std::to_string(held[1]) + " of " + std::to_string(hexes) +
               "\n";
    }

    // The whole battle from BATTLE on the opening menu to the report's Continue; the final hash.
    uint64_t PlayBattle(const BattleChoice& c) {
        BeginBattle(c);
        PlayUntilReport();
        return FinalStateHash();
    }

    // A fresh game at BATTLE on the opening menu, its generator seeded from the choice as the menu
    // seeds it from the clock.
    void BeginBattle(const BattleChoice& c) {
        choice_ = c;
        Forget();
        invariants_.Start();
        activity_.Start();
        sideTurns_ = 0;
        reported_ = 0;
        gScenario.phase = 0;
        gScenario.turn = 0;
        StartReportPoll();
        SeedRandom(c.seed ^ 0x5EEDu);
    }
    // A player who looks at the screen now and then and presses Continue on the battle report. It
    // gives up after so many looks, so that a screen waiting for ever meets the watchdog.
    static void StartReportPoll() {
        static int polls;
        static std::function<void()> poll;
        polls = 0;
        poll = [] {
            if (++polls > 1000000) {
                ADD_FAILURE() << "the battle report never came";
                return;
            }
            const MenuItem* c = MenuIsActive(&gScreenMenu) ? MenuFindItem(&gScreenMenu, 9999) : nullptr;
            if (c && std::strcmp(c->label, "Continue") == 0) {
                int32_t ox = 0, oy = 0;
                GetCentringOffset(ox, oy);
                sc::Click(ox + (c->x0 + c->x1) / 2, oy + (c->y0 + c->y1) / 2);
            }
            sc::Wait(100);
            sc::Call(poll);
        };
        sc::Call(poll);
    }
    // The battle loop's calls until the report: two humans hand over through the save list between
    // the purchases and deployments (slot 3), each call resumed from its saved game.
    void PlayUntilReport() {
        const bool hotSeat = choice_.players == Players::kTwoHumans;
        if (hotSeat) SaveInRow(3);
        PlayNewBattle();
        for (int handOver = 0; handOver < 3 && hotSeat && gScenario.phase != 5; ++handOver) {
            Forget();
            EXPECT_TRUE(LoadSavedGameSlot(3, false)) << choice_.Text();
            ResumeLoaded(3);
            if (gScenario.phase == 6) SaveInRow(3);
            PlayNewBattle();
        }
        EXPECT_EQ(gScenario.phase, 5) << choice_.Text() << ": the battle was not scored";
    }
    // What a new start of the program leaves before the opening menu loads a slot: no battle.
    void Forget() {
        ForgetTheGame();
        // A program that starts holds no unit types: the slots a battle's types take (and the freed
        // units' records keep) are those of its own battle, not of the one played before it.
        ClearBattleTables();
        // Its map objects are as the program's zeroed memory holds them, off the map by x alone.
        std::memset(gLoc, 0, sizeof gLoc);
        ClearMapObjectPositions();
        ClearMapData();
        gTakeOverRequested = 0;
        gCompSide = 3;
    }
    // What the opening menu does after a saved game loaded, before the battle loop: the load's
    // reseed from the clock (here from the battle's seed), who plays from the deployment choices
    // (the player control screen gives back what was played) and the map objects rebuilt.
    void ResumeLoaded(int16_t slot) {
        gPbemSlot = slot;
        if (!gCompDeploy[0] && !gCompDeploy[1])
            gCompSide = 2;
        else
            gCompSide = choice_.players == Players::kComputers ? 3 : 1;
        SeedRandom(LoadSeed());
        RebuildMapObjectsAfterLoad();
    }
    uint32_t LoadSeed() const { return choice_.seed * 7 + 1; }

    BattleChoice choice_;
    Invariants invariants_;
    SideTurnActivity activity_;
    int sideTurns_ = 0;
    int reported_ = 0;
    static inline SoakBattle* self_ = nullptr;
};

} // namespace soaktest
