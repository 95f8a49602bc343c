// The stored scenarios of the sample game folder, each started from the opening menu's scenario list
// as a player starts it (the row, START, the player control screen, the orders phase menu) and
// played through its first turn on the real screens: both forces its briefing names stand on its
// map when the first orders are given, the computer plays the other side's turn, and the player
// then ends the game. The first orders frame of each is saved to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/saveblock.h"
#include "game/forces/unitclass.h"
#include "game/shell/heap.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/objectives.h"
#include "testkit/samplerun_fixture.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

// What a side holds on the map at its first orders.
struct Force {
    int units = 0;
    std::map<int, int> byClass; // unit class -> units
    int dugIn = 0;
    int nation = -1;
};

// What one scenario showed.
struct Played {
    bool started = false, controlSeen = false, firstOrders = false, secondOrders = false, over = false;
    int turnOfFirstOrders = -1;
    Force force[2];
    int sideOneAtSecondTurn = 0;
    int terrainKinds = 0, victoryHexes = 0;
    bool mainObjectiveOnABridge = false;
    int width = 0, height = 0;
};

const char* const kScenarios[3] = {"Bridge at Elmsford", "Night on Hill 214", "Rearguard at Varn"};

struct Road {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int scenario = 0; // the one being played
    bool rowClicked = false;
    int step = 0, tries = 0;
    Played played[3];
    bool exited = false;
};
Road gRoad;

std::string gDrawn;
void CatchText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (gDrawn.size() > 4096) gDrawn.erase(0, 2048);
    gDrawn += text ? text : "";
    gDrawn += '\n';
}

bool OnMap(int16_t u) {
    return gLoc[u].x >= 0 && gLoc[u].x < gMaxX && gLoc[u].y >= 0 && gLoc[u].y < gMaxY;
}

Force ForceOnMap(int16_t side) {
    Force f;
    f.nation = gScenario.nation[side];
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || !OnMap(u)) continue;
        ++f.units;
        ++f.byClass[r.unitClass];
        f.dugIn += r.dugIn;
    }
    return f;
}

// The end of the turn (26) or of the game (219): the button, then y at its question.
bool EndBy(int16_t button, const char* question) {
    Road& r = gRoad;
    if (r.step == 0) {
        gDrawn.clear();
        Click(Item(button));
        r.step = 1;
        r.tries = 0;
    } else if (gDrawn.find(question) != std::string::npos) {
        sc::Char('y');
        r.step = 0;
        return true;
    } else if (++r.tries > 100) {
        r.step = 0;
    }
    return false;
}

void Next(uint32_t ms);

void Poll() {
    Road& r = gRoad;
    if (std::chrono::steady_clock::now() - r.start > std::chrono::seconds(300)) {
        ADD_FAILURE() << "scenario " << r.scenario << " never came back to the opening menu; turn "
                      << int(gScenario.turn) << ", phase " << int(gScenario.phase);
        testkit::SaveLastFrame("samplebattle_stuck");
        testkit::AbandonRun("the scenario never came back to the opening menu");
    }
    if (!gTextDrawHook) gTextDrawHook = CatchText;
    uint32_t wait = 30;
    Played* p = r.scenario < 3 ? &r.played[r.scenario] : nullptr;
    if (Labelled("BATTLE") && Labelled("EXIT") && Labelled("SCENARIOS")) {
        if (p && p->over) {
            ++r.scenario;
            r.rowClicked = false;
            p = r.scenario < 3 ? &r.played[r.scenario] : nullptr;
        }
        if (!p) {
            r.exited = true;
            Click(Labelled("EXIT"));
            return;
        }
        if (!r.rowClicked) {
            r.rowClicked = true;
            Click(Labelled(kScenarios[r.scenario]));
        } else if (!p->started) {
            p->started = true;
            Click(Labelled("START"));
        }
    } else if (p && Item(199) && Labelled("Continue") && Item(180) && Item(182)) {
        // The player control screen: player 1 human, player 2 the computer, as offered.
        p->controlSeen = true;
        Click(Labelled("Continue"));
    } else if (Labelled("START TURN")) {
        Click(Labelled("START TURN"));
    } else if (p && Item(219) && Item(26) && Item(786)) {
        if (!p->firstOrders) {
            p->firstOrders = true;
            p->turnOfFirstOrders = gScenario.turn;
            p->force[0] = ForceOnMap(0);
            p->force[1] = ForceOnMap(1);
            if (const HexRecord* h = HexAt(gScenario.vhX[0], gScenario.vhY[0]))
                p->mainObjectiveOnABridge = (h->flags & (kHexWoodBridge | kHexStoneBridge)) != 0;
            p->width = gMaxX;
            p->height = gMaxY;
            std::set<uint16_t> tiles;
            for (int x = 0; x < gMaxX; ++x)
                for (int y = 0; y < gMaxY; ++y)
                    tiles.insert(gTerrain[HexIndex(x, y)]);
            p->terrainKinds = int(tiles.size());
            for (int v = 0; v < kVictoryHexes; ++v)
                p->victoryHexes += gScenario.vhValue[v] > 0;
            EXPECT_FALSE(
                testkit::SaveLastFrame("samplebattle_" + std::to_string(r.scenario) + "_orders").empty());
        }
        if (gScenario.turn == p->turnOfFirstOrders) {
            EndBy(26, "Do you want to end your turn now? Y/N");
        } else {
            if (!p->secondOrders) {
                p->secondOrders = true;
                p->sideOneAtSecondTurn = ForceOnMap(1).units;
            }
            if (EndBy(219, "Do you really want to end the game  Y/N ")) p->over = true;
        }
    }
    Next(wait);
}

void Next(uint32_t ms) {
    sc::Wait(ms);
    sc::Call(Poll);
}

class SampleBattles : public testkit::SampleFolderRun {
  protected:
    SampleBattles() : SampleFolderRun("samplebattles_test", 120000) {}
};

int Count(const Force& f, std::initializer_list<int> classes) {
    int n = 0;
    for (int c : classes) {
        auto it = f.byClass.find(c);
        if (it != f.byClass.end()) n += it->second;
    }
    return n;
}

TEST_F(SampleBattles, EveryStoredScenarioPlaysItsFirstTurnWithTheForcesItsBriefingNames) {
    gRoad = Road{};
    Next(100);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameExitCode(), 0);
    const Road& r = gRoad;
    EXPECT_TRUE(r.exited);
    for (int k = 0; k < 3; ++k) {
        const Played& p = r.played[k];
        SCOPED_TRACE(kScenarios[k]);
        EXPECT_TRUE(p.controlSeen);
        // Straight into the battle its briefing describes: the first orders are those of turn 1.
        ASSERT_TRUE(p.firstOrders);
        EXPECT_EQ(p.turnOfFirstOrders, 1);
        EXPECT_TRUE(p.secondOrders) << "the computer played its side's first turn";
        EXPECT_TRUE(p.over);
        // A real map: more than a few kinds of ground, and the briefing's objectives on it.
        EXPECT_GT(p.terrainKinds, 5);
        EXPECT_GE(p.victoryHexes, 5);
        EXPECT_GT(p.force[0].units, 5);
        EXPECT_GT(p.force[1].units, 3);
        EXPECT_GT(p.sideOneAtSecondTurn, 0);
    }
    // Elmsford: a British reconnaissance company with its tanks against a Soviet platoon, two
    // anti-tank guns and a tank platoon.
    const Played& e = r.played[0];
    EXPECT_EQ(e.force[0].nation, 7);
    EXPECT_EQ(e.force[1].nation, 11);
    EXPECT_GE(Count(e.force[0], {11}), 6) << "armoured cars of three scout sections";
    EXPECT_GE(Count(e.force[0], {59}), 4) << "a troop of tanks";
    EXPECT_EQ(Count(e.force[1], {6}), 2) << "a pair of anti-tank guns";
    EXPECT_GE(Count(e.force[1], {59}), 4) << "the tank column";
    EXPECT_GE(Count(e.force[1], {68}), 3) << "the infantry platoon";
    EXPECT_EQ(e.width, 40);
    EXPECT_EQ(e.height, 30);
    EXPECT_TRUE(e.mainObjectiveOnABridge) << "the bridge at Elmsford";
    // Hill 214: two American rifle companies and a battery at night against dug-in defenders with
    // machineguns.
    const Played& h = r.played[1];
    EXPECT_EQ(h.force[0].nation, 12);
    EXPECT_GE(Count(h.force[0], {68}), 18) << "the rifle squads of two companies";
    EXPECT_GE(Count(h.force[0], {63}), 1) << "the battery's observer on the map";
    EXPECT_GE(Count(h.force[1], {4}), 3) << "machineguns";
    EXPECT_GT(h.force[1].dugIn, h.force[1].units / 2) << "the defenders are dug in";
    // Varn: an Israeli battle group with tanks and engineers against an Iraqi assault.
    const Played& v = r.played[2];
    EXPECT_EQ(v.force[0].nation, 4);
    EXPECT_EQ(v.force[1].nation, 17);
    EXPECT_GE(Count(v.force[0], {59}), 8) << "two platoons of tanks";
    EXPECT_GE(Count(v.force[0], {20}), 4) << "two engineer sections";
    EXPECT_GE(Count(v.force[1], {13, 59}), 8) << "a tank company";
}

// Every battle the sample folder's builder writes (the stored scenarios and the user campaign's
// battles) as its file holds it, before any screen touches it: every objective lies off the two rings
// next to the map's edge, a side that attacks or defends from prepared positions (Assault, Defend) is
// dug in and a side that advances or delays is not, no unit or entrenchment is shown to the enemy, and
// the entrenchments are the ones the builder dug last (a golden digest of each side's: the marker
// shapes it draws tell a dig after both deployments from the deployments' own).
class SampleBattleFiles : public testkit::SampleFolderRun {
  protected:
    SampleBattleFiles() : SampleFolderRun("samplebattlefiles_test", 60000) {}
};

// The entrenchment of a side as the file holds it: each unit's dug-in byte, its marker and its hex's
// foxhole or vehicle-pit flags.
std::vector<uint8_t> EntrenchmentOf(int16_t side) {
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (gUnit[u].inUse != 1 || gUnit[u].side != side) continue;
        const MapObjectRecord& e = gLoc[kObjEntrenchFirst + u];
        const HexRecord* h = HexAt(gLoc[u].x, gLoc[u].y);
        const uint32_t dug = h ? h->flags & (kHexDugIn | kHexDugInTrench) : 0;
        put(&u, sizeof u);
        put(&gUnit[u].dugIn, 1);
        put(&e.x, sizeof e.x);
        put(&e.y, sizeof e.y);
        put(&e.shape0, sizeof e.shape0);
        put(&dug, sizeof dug);
    }
    return bytes;
}

// The digest of what the builder wrote against the one kept in game/app/testdata;
// VASK_UPDATE_EXPECTED=1 rewrites it when a change of the sample battles is meant.
void ExpectStoredDigest(const std::string& name, const std::vector<uint8_t>& bytes) {
    testkit::ExpectGoldenHash("game/app/testdata", name, bytes, "builder's entrenchments");
}

TEST_F(SampleBattleFiles, KeepTheBuildersRules) {
    const struct {
        const char* name;
        int16_t kind, slot, sub;
    } files[] = {
        {"elmsford", kSaveScenario, 0, 0},
        {"hill214", kSaveScenario, 1, 0},
        {"varn", kSaveScenario, 2, 0},
        {"campaign_advance", kSaveCampaignBattle, 0, 0},
        {"campaign_bridge", kSaveCampaignBattle, 0, 1},
        {"campaign_ridge", kSaveCampaignBattle, 0, 2},
    };
    const bool ownHeap = CreateBlockHeap(16'000'000);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(ReadSaveFile(f.kind, f.slot, f.sub, nullptr));
        const int objectives = testkit::ObjectivesClearOfTheEdge();
        EXPECT_GE(objectives, 5) << "the main objective with the hexes round it";
        for (int16_t side = 0; side < 2; ++side) {
            const uint8_t mission = gScenario.mission[side];
            const bool digs = mission == kMissionAssault || mission == kMissionDefend;
            // Dug in as the editor digs a side: the unit's entrenchment in its hex, the hex marked.
            int dugIn = 0, entrenched = 0;
            for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
                const MapObjectRecord& e = gLoc[kObjEntrenchFirst + u];
                if (gUnit[u].inUse != 1 || gUnit[u].side != side || gUnit[u].dugIn != 1 || !OnMap(u))
                    continue;
                ++dugIn;
                const HexRecord* h = HexAt(gLoc[u].x, gLoc[u].y);
                entrenched += e.x == gLoc[u].x && e.y == gLoc[u].y && h &&
                              (h->flags & (kHexDugIn | kHexDugInTrench)) != 0;
            }
            if (digs) {
                EXPECT_GT(entrenched, 0) << "side " << side << " is dug in";
                EXPECT_EQ(entrenched, dugIn) << "side " << side << ": every dug-in unit has its entrenchment";
            } else {
                EXPECT_EQ(dugIn, 0) << "side " << side << " advances or delays: nothing is dug in";
            }
            ExpectStoredDigest(std::string("samplebattle_") + f.name + "_entrenched" + std::to_string(side),
                               EntrenchmentOf(side));
        }
        int units = 0;
        for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
            if (gUnit[u].inUse != 1 || !OnMap(u)) continue;
            ++units;
            EXPECT_EQ(gLoc[kObjUnitFirst + u].hidden, 1) << "unit " << u;
            EXPECT_EQ(gLoc[kObjEntrenchFirst + u].hidden, 1) << "the entrenchment of unit " << u;
        }
        EXPECT_GT(units, 10);
    }
    if (ownHeap) DestroyBlockHeap();
}

} // namespace
