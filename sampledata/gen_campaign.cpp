// A small user campaign for the campaign list, written with the game's own record accessors and
// writers: three linked battles with their battle files, briefings and outcome texts, and the
// campaign's description; and the texts of the special battle screen.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/campaign/usercampaign.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/shell/heap.h"
#include "sampledata/battlebuild.h"
#include "sampledata/generator.h"

namespace {

constexpr int kSlot = 0;
constexpr uint8_t kPlayerNation = 7; // the sample's British orders of battle
constexpr uint8_t kEnemyNation = 11; // and the Soviet ones

struct SampleNode {
    const char* name;
    uint8_t month, year; // year after 1900
    uint8_t mission0, mission1;
    uint8_t length, visibility;
    int32_t width;    // hexes between the start edges: near enough for the sides to meet in the first turns
    uint16_t next[5]; // after a decisive loss .. a decisive victory
    int32_t build, support;
    int16_t flights;
    const char* briefing;
    // The battle the node links, as the editor links a scenario: its ground and both forces (the
    // player's own force is the campaign's core; the file's side 0 is the scenario's).
    const char* place;
    uint16_t location; // a row of the location table: 128 mountains, 131 plains with a town, 136 with a river
    bool wideRiver;
    std::vector<std::string> own, enemy; // OOB formations bought after each force HQ
    std::vector<sample::Objective> objectives;
};

const SampleNode kNodes[3] = {
    {"Advance to the Varn",
     10,
     84,
     kMissionAdvance,
     kMissionDelay,
     18,
     30,
     26,
     {1, 1, 1, 2, 2},
     1000,
     100,
     -1,
     "ADVANCE TO THE VARN**October 1984. The battle group has crossed the start line before dawn. A "
     "screen of enemy reconnaissance troops holds the farms between the woods and the river Varn.**Push "
     "them back to the water and take the villages on the near bank. Keep the tanks out of the woods and "
     "the infantry close behind them.*",
     "Varn farms",
     131,
     false,
     {"Tank Troop", "Inf Platoon"},
     // The screen of reconnaissance troops: armoured cars, snipers and a platoon among the farms.
     {"Scout Section", "Scout Section", "Scout Section", "Sniper Team"},
     {sample::Objective::kTownBehind, sample::Objective::kTown}},
    {"Hold the Varn bridge",
     11,
     84,
     kMissionDefend,
     kMissionAssault,
     20,
     24,
     60,
     {1000, 1000, 2, 2, 2},
     600,
     150,
     2,
     "HOLD THE VARN BRIDGE**November 1984. The enemy has brought up a motor rifle regiment and means to "
     "throw us back over the river.**Dig in around the bridge and the town behind it. Two air sorties "
     "are promised; every turn the bridge stays ours counts.*",
     "Varn bridge",
     136,
     true,
     {"Inf Company", "Tank Troop"},
     // The motor rifle regiment's leading battalion: motor rifle platoons, tanks and its guns.
     {"Motor Rifle Plt", "Motor Rifle Plt", "Motor Rifle Plt", "MBT Platoon", "MBT Platoon", "Artillery Bty"},
     {sample::Objective::kBridge, sample::Objective::kTownBehind}},
    {"Break-out at Kessel Ridge",
     1,
     85,
     kMissionAssault,
     kMissionDefend,
     22,
     20,
     24,
     {1000, 1000, 1000, 1000, 1000},
     -800,
     -200,
     0,
     "BREAK-OUT AT KESSEL RIDGE**January 1985. Snow lies on the ridge that closes the valley beyond the "
     "Varn. The enemy holds its crest with guns and dug-in infantry.**Take the ridge and the campaign is "
     "won. There is no air support in this weather.*",
     "Kessel Ridge",
     128,
     false,
     {"Inf Company", "Tank Troop", "Artillery Bty"},
     // Guns and dug-in infantry on the crest.
     {"Rifle Platoon", "Rifle Platoon", "AT Gun Section", "Mortar Section"},
     {sample::Objective::kCrest}},
};

const char* const kOutcomes[5] = {
    "DECISIVE DEFEAT**The battle group is badly shaken. What is left falls back to refit.*",
    "MARGINAL DEFEAT**The objectives were not taken, but the companies withdrew in good order.*",
    "DRAW**Neither side gained what it came for. The line holds where it stood at dawn.*",
    "MARGINAL VICTORY**The ground is ours, at a price. The enemy pulls back, still dangerous.*",
    "DECISIVE VICTORY**The enemy is routed and every objective is held. The way ahead lies open.*",
};

const char kDescription[] =
    "THE VARN CORRIDOR**A user campaign of three battles, autumn 1984 to the winter of 1985: a British "
    "battle group advances to the river Varn, holds its bridge against the counter-attack and breaks out "
    "over Kessel Ridge.**A defeat at the river sends the battle group back to hold the bridge; losing the "
    "bridge ends the campaign.*";

const std::pair<const char*, const char*> kSpecialTexts[] = {
    {"scenarios/spec01.txt",
     "ENEMY COUNTER-ATTACK**Before your force can refit, the enemy has gathered its reserves and is "
     "advancing against your positions.**Delay the enemy advance with what you have left. There is no "
     "time to repair or rebuild.*"},
    {"scenarios/spec02.txt",
     "A CHANCE TO ATTACK**The enemy is falling back in disorder and is trying to form a new line.**You "
     "may attack at once, without refit, before he can dig in - or let your force rest and refit.*"},
    {"scenarios/spec99.txt",
     "THE COMMANDER IS LOST**The force commander has fallen and his headquarters is gone. Without its "
     "commander the force cannot go on.**The campaign is over.*"},
};

void WriteSampleCampaign(const sample::Context& ctx) {
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    UcSetName("The Varn Corridor");
    UcSet(kUcNation, kPlayerNation);
    UcSet(kUcLevelMarginalLoss, 2);
    UcSet(kUcLevelDraw, 4);
    UcSet(kUcLevelMarginalVictory, 6);
    UcSet(kUcLevelDecisiveVictory, 8);
    UcSet(kUcBprDivisor, 2000);
    UcSet(kUcCoreType, 0);
    UcSet(kUcLinkedCount, 3);

    const std::filesystem::path previous = std::filesystem::current_path();
    // The writers work in the game folder, like the game; the packing buffer comes from the heap.
    std::filesystem::current_path(ctx.root);
    const bool ownHeap = CreateBlockHeap(16'000'000);
    bool ok = true;
    std::string failed;
    try {
        const sample::SampleBattleScope scope;
        for (int n = 0; n < 3; ++n) {
            const SampleNode& d = kNodes[n];
            UcSetScenarioName(n, d.name);
            UcSet(kUcLinked, n, 0, 1);
            UcSet(kUcYear, n, 0, d.year);
            UcSet(kUcMonth, n, 0, d.month);
            UcSet(kUcEnemyNation, n, 0, kEnemyNation);
            UcSet(kUcMission, n, 0, d.mission0);
            UcSet(kUcMission, n, 1, d.mission1);
            UcSet(kUcLength, n, 0, d.length);
            UcSet(kUcVisibility, n, 0, d.visibility);
            for (int k = 0; k < 5; ++k)
                UcSet(kUcNext, n, k, d.next[k]);
            UcSet(kUcBuildPoints, n, 0, d.build);
            UcSet(kUcSupportPoints, n, 0, d.support);
            UcSet(kUcFlights, n, 0, d.flights);
            UcSet(kUcWideRiver, n, 0, d.wideRiver ? 1 : 0);

            // The node's battle as the editor links it: the scenario's game state with the campaign's
            // number.
            sample::BuildSampleBattle(
                {d.place,
                 d.month,
                 d.year,
                 d.month == 1 ? kSeasonWinter : kSeasonSummer,
                 d.visibility,
                 d.length,
                 d.width,
                 40,
                 d.location,
                 d.wideRiver,
                 0,
                 -1,
                 {{kPlayerNation, d.mission0, d.own}, {kEnemyNation, d.mission1, d.enemy}},
                 d.objectives,
                 uint32_t(8400 + n)});
            gScenario.userCampaign = kSlot;
            gScenario.keepCore = 1;
            ok = ok && WriteSaveFile(kSaveCampaignBattle, kSlot, int16_t(n), nullptr);
        }
    } catch (const std::exception& e) {
        failed = e.what();
    }
    ok = ok && WriteUserCampaignFile(kSlot);
    ClearScenario();
    if (ownHeap) DestroyBlockHeap();
    std::filesystem::current_path(previous);
    if (!failed.empty())
        throw std::runtime_error("a battle of the sample campaign could not be built: " + failed);
    if (!ok) throw std::runtime_error("the sample campaign could not be written");

    for (int n = 0; n < 3; ++n) {
        ctx.WriteText(CampaignNodeTextPath(kSlot, n, 5), kNodes[n].briefing);
        for (int k = 0; k < 5; ++k)
            ctx.WriteText(CampaignNodeTextPath(kSlot, n, k),
                          std::string(kNodes[n].name) + " - " + kOutcomes[k]);
    }
    ctx.WriteText(CampaignDescriptionPath(kSlot), kDescription);
    for (const auto& [file, text] : kSpecialTexts)
        ctx.WriteText(file, text);
}

} // namespace

SAMPLE_STEP(campaign, 61, WriteSampleCampaign);
