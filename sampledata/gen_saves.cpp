// Sample scenarios for the scenario lists and one tournament scenario, written with the game's own
// save-file writer: the scenarios are whole battles, built as the scenario editor builds them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/shell/heap.h"
#include "sampledata/battlebuild.h"
#include "sampledata/generator.h"

namespace {

using sample::Objective;
using sample::SampleBattle;

// The three stored scenarios, with the forces and the ground their briefings (gen_menu.cpp) name.
// Locations are rows of the game's location table: 127 forest, 131 plains with a town, 136 plains
// with a river.
SampleBattle Elmsford() {
    // A British reconnaissance company, tanks at hand, against a weak Soviet platoon with two
    // anti-tank guns on the far bank and a tank platoon coming up behind it.
    return {"Elmsford",
            7,
            76,
            kSeasonSummer,
            30,
            12,
            40,
            30,
            136,
            true,
            3,
            -1,
            {{7,
              kMissionAdvance,
              {"Scout Section", "Scout Section", "Scout Section", "Tank Troop", "Mortar Section"}},
             {11, kMissionDelay, {"AT Gun Section", "MBT Platoon"}}},
            {Objective::kBridge, Objective::kTownBehind},
            76'0701};
}

SampleBattle Hill214() {
    // Two American rifle companies and a battery at night against a Soviet rifle company dug in
    // with its machineguns on the wooded hill.
    return {"Hill 214",
            11,
            84,
            kSeasonSummer,
            3,
            14,
            32,
            40,
            127,
            false,
            0,
            -1,
            {{12, kMissionAssault, {"Rifle Company", "Rifle Company", "Artillery Bty"}},
             {11, kMissionDefend, {"Rifle Platoon", "Rifle Platoon", "Mortar Section"}}},
            {Objective::kWoodedCrest},
            84'1102};
}

SampleBattle Varn() {
    // An Israeli battle group of two tank platoons, a rifle company and engineers with mines holds the
    // town and its bridge against an Iraqi tank and rifle company with a mechanised platoon and a
    // battery.
    return {"Varn",
            3,
            91,
            kSeasonSummer,
            25,
            20,
            60,
            40,
            131,
            false,
            4,
            12,
            {{4,
              kMissionDefend,
              {"MBT Platoon", "MBT Platoon", "Rifle Company", "Engineer Sect", "Engineer Sect"},
              60},
             {17, kMissionAssault, {"Tank Company", "Rifle Company", "Mech Platoon", "Artillery Bty"}}},
            {Objective::kTown, Objective::kBridgeBehind},
            1};
}

SampleBattle VarnCrossroads() {
    // The tournament: a British battle group and a Soviet motor rifle company both advance on the
    // crossroads town, in May 1988.
    return {"Varn crossroads",
            5,
            88,
            kSeasonSummer,
            25,
            15,
            40,
            30,
            131,
            false,
            0,
            -1,
            {{7, kMissionAdvance, {"Tank Troop", "Inf Platoon", "Inf Platoon"}},
             {11, kMissionAdvance, {"Motor Rifle Plt", "Motor Rifle Plt", "MBT Platoon"}}},
            {Objective::kTown},
            88'0501};
}

void WriteScenarios(const sample::Context& ctx) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The writer works in the game folder, like the game; the packing buffer comes from the heap.
    std::filesystem::current_path(ctx.root);
    const bool ownHeap = CreateBlockHeap(16'000'000);
    bool ok = true;
    std::string failed;
    try {
        const sample::SampleBattleScope scope;
        int16_t slot = 0;
        for (const SampleBattle& b : {Elmsford(), Hill214(), Varn()}) {
            sample::BuildSampleBattle(b);
            ok = ok && WriteSaveFile(kSaveScenario, slot++, 0, nullptr);
        }
        // The tournament scenario is a meeting at the Varn crossroads, both forces ready-made and
        // deployed as a tournament's are; its list shows it by its 200-byte comment.
        sample::BuildSampleBattle(VarnCrossroads());
        gEmail = {};
        ok = ok && WriteSaveFile(kSaveTournament, 0, 0, nullptr);
    } catch (const std::exception& e) {
        failed = e.what();
    }
    std::vector<uint8_t> comment(200, 0);
    const char kTournament[] = "Meeting at the Varn crossroads";
    std::memcpy(comment.data(), kTournament, sizeof kTournament);
    ctx.Write("Tournaments/KfTScn000.cmt", comment);
    ClearScenario();
    if (ownHeap) DestroyBlockHeap();
    std::filesystem::current_path(previous);
    if (!failed.empty()) throw std::runtime_error("a sample scenario could not be built: " + failed);
    if (!ok) throw std::runtime_error("a sample scenario could not be written");
}

} // namespace

SAMPLE_STEP(saves, 60, WriteScenarios);
