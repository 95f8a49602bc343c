// A generated campaign saved in the middle of a battle and between two battles, each file damaged
// field by field in the campaign's own blocks (its fields of the scenario record, the mode, stage,
// points, special battle, experience and user campaign blocks, a core unit's and a formation's
// campaign fields), then taken as the opening menu takes a saved game. Every damaged file is
// refused clearly, by the load's failure box or by the campaign check's reason, or it loads and its
// driver plays on through the battle rules (the screens are doubles) for up to two more battles,
// leaving a game that saves and loads again. The files are also played as a long campaign, and as
// a user campaign of two nodes whose campaign file is damaged field by field in its turn. The
// default run damages each field with two values; VASK_CAMPAIGN_DAMAGE=all gives every value of the
// table and rounds of seeded random bytes over whole blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/gendriver.h"
#include "game/campaign/refit.h"
#include "game/campaign/screenhooks_fixture.h"
#include "game/campaign/specialbattle.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/recorder.h"
#include "game/files/saveblock.h"
#include "game/menus/savelists.h"
#include "game/setup/rebuild.h"
#include "game/setup/setupfixture.h"
#include "game/setup/setupstate.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "sampledata/generator.h"

namespace {

using namespace setuptest;
using namespace campaign_test;

constexpr int16_t kMidBattleSlot = 7, kBetweenSlot = 8, kDamagedSlot = 9;

bool LongRun() {
    const char* v = std::getenv("VASK_CAMPAIGN_DAMAGE");
    return v && std::string(v) == "all";
}

// A field of a block: its block id, offset and width in bytes.
struct Field {
    const char* name;
    uint32_t block;
    uint32_t offset;
    int width; // 1, 2 or 4
};

// The campaign's own fields (offsets of their stored records).
const Field kFields[] = {
    {"scenario: location", 37, 0x02, 2},
    {"scenario: month", 37, 0x04, 1},
    {"scenario: year", 37, 0x05, 1},
    {"scenario: in campaign", 37, 0x07, 1},
    {"scenario: phase", 37, 0x08, 1},
    {"scenario: nation of side 0", 37, 0x09, 1},
    {"scenario: nation of side 1", 37, 0x0a, 1},
    {"scenario: mission of side 0", 37, 0x0d, 1},
    {"scenario: mission of side 1", 37, 0x0e, 1},
    {"scenario: length", 37, 0x0f, 1},
    {"scenario: turn", 37, 0x10, 1},
    {"scenario: drift direction", 37, 0x68, 1},
    {"scenario: last result of side 0", 37, 0x6d, 2},
    {"scenario: last result of side 1", 37, 0x6f, 2},
    {"scenario: user battle", 37, 0x71, 2},
    {"scenario: battles fought", 37, 0x73, 2},
    {"scenario: decisive defeats of side 0", 37, 0x75, 2},
    {"scenario: decisive victories of side 1", 37, 0x87, 2},
    {"scenario: battles planned", 37, 0xfd, 2},
    {"scenario: start month", 37, 0xff, 2},
    {"scenario: start year", 37, 0x101, 2},
    {"scenario: end month", 37, 0x103, 2},
    {"scenario: end year", 37, 0x105, 2},
    {"scenario: date step", 37, 0x107, 2},
    {"scenario: date step carry", 37, 0x109, 2},
    {"scenario: campaign nation 0", 37, 0x10b, 2},
    {"scenario: campaign nation 3", 37, 0x111, 2},
    {"scenario: total loss points of side 0", 37, 0x113, 2},
    {"scenario: total losses of side 1", 37, 0x117 + 40 + 4, 4},
    {"scenario: location row", 37, 0x1c1, 2},
    {"scenario: user campaign", 37, 0x1d0, 2},
    {"scenario: special battle kind", 37, 0x1d2, 1},
    {"scenario: scenario battle", 37, 0x1d7, 1},
    {"scenario: difficulty", 37, 0x1db, 1},
    {"game mode", 21, 0, 1},
    {"purchase stage", 15, 0, 2},
    {"repair points", 26, 0, 4},
    {"repair points of side 1", 60, 4, 4},
    {"special battle", 27, 0, 2},
    {"unit experience of unit 0", 25, 0, 2},
    {"leader experience of unit 1", 24, 8 + 6, 2},
    {"user campaign number", 53, 0, 2},
    {"core unit 0: core mark", 1, 0xb5, 1},
    {"core unit 0: list mark", 1, 0xf5, 1},
    {"core unit 1: damage", 1, 261 + 0x7a, 2},
    {"core unit 1: cost", 1, 261 + 0x86, 2},
    {"formation 0: purchase stage", 35, 0x20, 1},
};

std::vector<uint32_t> ValuesOf(int width, bool all) {
    if (width == 1) {
        if (!all) return {0, 255};
        return {0, 1, 5, 99, 100, 121, 127, 128, 255};
    }
    if (width == 2) {
        if (!all) return {0xFFFF, 0x7FFF};
        return {0, 1, 999, 1000, 1001, 0x7FFF, 0x8000, 0xFFFF};
    }
    if (!all) return {0xFFFFFFFFu, 0x7FFFFFFFu};
    return {0, 65001, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
}

void* TableOf(uint32_t block) {
    const int16_t row = FindSaveBlock(int32_t(block));
    return row < 0 ? nullptr : gSaveBlockTable[row].address;
}

// A player who hurries through the screens a campaign shows beside the doubles: the go-on button
// of a page, the end of a phase menu, else the page's exit, else Escape (a message box ends on it).
bool gHurry = false;
void Hurry() {
    if (!gHurry) return;
    const MenuItem* pick = nullptr;
    if (MenuIsActive(&gScreenMenu)) {
        for (const char* label :
             {"Start", "Go On", "Go on", "Continue", "CONTINUE", "DONE", "QUIT ORDERS", "QUIT DEPLOY"})
            for (const MenuItem* i = gScreenMenu.firstItem; i && !pick; i = i->next)
                if (std::strcmp(i->label, label) == 0) pick = i;
        if (!pick) pick = MenuFindItem(&gScreenMenu, kEscapeId);
    }
    if (pick) {
        const int16_t* r = gPaneRects[gScreenMenu.pane];
        winsys::scripted::Click(r[0] + (pick->x0 + pick->x1) / 2, r[1] + (pick->y0 + pick->y1) / 2);
    } else {
        winsys::scripted::Key(winsys::VK_ESCAPE);
    }
    winsys::scripted::Wait(15);
    winsys::scripted::Call(Hurry);
}

class DamagedCampaignSave : public BattleFlow {
  public:
    void SetUp() override {
        BattleFlow::SetUp();
        // The pages a user campaign shows between battles need the sample's button sets.
        for (const char* step : {"palette", "interface", "battle_graphics"})
            ASSERT_TRUE(sample::RunStep(folder.Path(), step)) << step;
        WriteForceNation();
        ResetCampaignForce();
        self = this;
        gCampaignSetupCall = [] {
            ScenarioRecord& s = gScenario;
            s.campaignNations[0] = s.campaignNations[1] = s.campaignNations[2] = s.campaignNations[3] =
                kForceNation;
            s.startMonth = s.month = 1;
            s.startYear = s.year = 70;
            s.endMonth = 12;
            s.endYear = 71;
            s.battlesPlanned = 3;
            s.dateStep = 300;
            s.dateStepCarry = 0;
            s.campaignFlag = 0;
            s.locationRow = 999;
            return true;
        };
        gCampaignRebuildCall = [](int16_t) {};
        gCampaignSummaryCall = [](bool) { ++self->battles; };
        gCampaignSaveListCall = [] {
            if (self->making && gScenario.battlesFought == 0) {
                EXPECT_TRUE(WriteSaveFile(kSaveGame, kBetweenSlot, 0, nullptr));
            }
        };
        gCampaignScoreCall = [] {
            if (gGameAbandoned == 1) return;
            gScenario.lastResult[0] = 1;
            gScenario.lastResult[1] = -1;
        };
        gCampaignReportCall = [] {};
        gSpecialBattleScreenCall = [](int16_t) { return int16_t(1); };
        // Two battles more at most: then the next support purchase is cancelled, as a player may.
        gCampaignPurchaseScreen = [](int16_t) { return self->making || self->battles < 2; };
        gCampaignComputerPurchase = [](int16_t) {
            const int16_t types[3] = {kCommandos, kTank, kMortar};
            for (int16_t k = 0; k < 3; ++k)
                PutCoreUnit(int16_t(20 + k), types[k], 1, 1, uint8_t(k)).campaignCore = 0;
            PutFormation(1, 1, 20, 2);
        };
        gPurchaseScreenCall = [](int16_t) {
            PutCoreUnit(0, kTank);
            PutCoreUnit(1, kCommandos);
            PutCoreUnit(2, kLightTank);
            PutFormation(0, 0, 0);
            return true;
        };
        gComputerTurnCall = [](int16_t) {};
        // The orders: the mid-battle save at turn 2 of the first battle; a battle that goes on
        // past 80 turns of orders in a run is left through EXIT GAME.
        gOnStandIn = [](const std::string& name, int) {
            if (name != "OrdersPhaseMenu") return;
            if (self->making && gScenario.battlesFought == 0 && gScenario.turn == 2 && !self->midSaved) {
                self->midSaved = true;
                EXPECT_TRUE(WriteSaveFile(kSaveGame, kMidBattleSlot, 0, nullptr));
            }
            if (++self->orders > 80) gScenario.turn = 99;
        };
    }
    void TearDown() override {
        self = nullptr;
        for (int16_t c = 0; c < kRecorderChannels; ++c)
            CloseRecorderChannel(c);
        BattleFlow::TearDown();
    }
    // The drivers' screens as they were before the doubles went in, put back after the test.
    ScreenHooksGuard saved;

    // The two good files: a generated campaign of three battles played from its start.
    void MakeSaves() {
        making = true;
        SeedRandom(3);
        gCampNum = kModeGeneratedCampaign;
        gCamp = 1;
        gScenario.setupDone = 0;
        gScenario.phase = 0;
        RunGeneratedCampaign();
        making = false;
        ASSERT_TRUE(midSaved) << "the first battle reached its second turn";
        ASSERT_TRUE(winsys::FileExists(winsys::ResolvePath("saved games/KfSv008.dat")))
            << "the first battle was scored and saved";
    }

    // The good file of the slot with the damage done to its loaded tables, written to the damaged
    // slot; false when the good file itself does not load.
    static bool WriteDamaged(int16_t slot, const std::function<void()>& damage, uint8_t mode) {
        if (!ReadSaveFile(kSaveGame, slot, 0, nullptr)) return false;
        gCampNum = mode;
        damage();
        return WriteSaveFile(kSaveGame, kDamagedSlot, 0, nullptr);
    }

    // The damaged file taken as the opening menu takes a saved game; what became of it.
    std::string TakeDamaged() {
        ResetCampaignForce();
        ClearScenario();
        gCampNum = 0;
        battles = 0;
        orders = 0;
        if (!LoadSavedGameSlot(kDamagedSlot, false)) return "refused: the load failed";
        if (gScenario.setupDone == 0) return "loaded as a single battle";
        const std::string problem = CampaignStateProblem();
        if (!problem.empty()) {
            EXPECT_EQ(problem.rfind("Saved campaign refused: ", 0), 0u) << problem;
            return "refused: " + problem;
        }
        gCompSide = 1;
        RebuildMapObjectsAfterLoad();
        gHurry = true;
        winsys::scripted::Call(Hurry);
        DispatchCampaignMode();
        gHurry = false;
        // What the driver left is a game again: it saves and loads.
        EXPECT_TRUE(WriteSaveFile(kSaveGame, kDamagedSlot, 0, nullptr));
        EXPECT_TRUE(ReadSaveFile(kSaveGame, kDamagedSlot, 0, nullptr)) << "the game the driver left loads";
        return "played on";
    }

    static inline DamagedCampaignSave* self = nullptr;
    bool making = false, midSaved = false;
    int battles = 0, orders = 0;
};

TEST_F(DamagedCampaignSave, EachDamagedFieldIsRefusedClearlyOrPlaysOn) {
    MakeSaves();
    if (HasFatalFailure()) return;
    // Undamaged, each file plays on: its battle to the end, and the next.
    for (int16_t slot : {kMidBattleSlot, kBetweenSlot}) {
        ASSERT_TRUE(WriteDamaged(
            slot, [] {}, kModeGeneratedCampaign));
        EXPECT_EQ(TakeDamaged(), "played on");
        EXPECT_EQ(battles, 2) << "two more battles, then the purchase was cancelled";
    }
    const bool all = LongRun();
    int refused = 0, played = 0;
    for (int16_t slot : {kMidBattleSlot, kBetweenSlot})
        for (uint8_t mode : {kModeGeneratedCampaign, kModeLongCampaign}) {
            if (mode == kModeLongCampaign && !all && slot == kBetweenSlot) continue;
            for (const Field& f : kFields)
                for (uint32_t v : ValuesOf(f.width, all)) {
                    SCOPED_TRACE(std::string(slot == kMidBattleSlot ? "mid-battle, " : "between battles, ") +
                                 (mode == kModeLongCampaign ? "long, " : "") + f.name + " = " +
                                 std::to_string(v));
                    ASSERT_TRUE(WriteDamaged(
                        slot,
                        [&f, v] {
                            auto* table = static_cast<uint8_t*>(TableOf(f.block));
                            ASSERT_NE(table, nullptr);
                            std::memcpy(table + f.offset, &v, size_t(f.width));
                        },
                        mode));
                    if (all)
                        std::printf("%s %s = %u\n", slot == kMidBattleSlot ? "mid" : "between", f.name, v);
                    std::fflush(stdout);
                    const std::string outcome = TakeDamaged();
                    (outcome.rfind("refused", 0) == 0 ? refused : played) += 1;
                    if (HasFatalFailure()) return;
                }
        }
    // Both kinds of outcome are met: the check refuses what no driver can play, and plays the rest.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

// Seeded random bytes over the campaign's blocks, many at once: the same answers, refused or
// played on. Only in the long run.
TEST_F(DamagedCampaignSave, RandomDamageToTheCampaignBlocksIsRefusedOrPlaysOn) {
    if (!LongRun()) GTEST_SKIP() << "VASK_CAMPAIGN_DAMAGE=all runs it";
    MakeSaves();
    if (HasFatalFailure()) return;
    std::mt19937 rng(2024);
    const uint32_t blocks[] = {37, 21, 15, 26, 60, 27, 25, 24, 53, 1, 35};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int16_t slot = round % 2 ? kBetweenSlot : kMidBattleSlot;
        ASSERT_TRUE(WriteDamaged(
            slot,
            [&rng, &blocks] {
                for (int k = 0; k < 4; ++k) {
                    const uint32_t id = blocks[rng() % std::size(blocks)];
                    const SaveBlockEntry& e = gSaveBlockTable[FindSaveBlock(int32_t(id))];
                    // Within the first 600 bytes: the records that carry the campaign's fields.
                    const uint32_t span = uint32_t(std::min<int32_t>(e.sizeRule, 600));
                    static_cast<uint8_t*>(e.address)[rng() % span] = uint8_t(rng());
                }
            },
            round % 3 ? kModeGeneratedCampaign : kModeLongCampaign));
        TakeDamaged();
        if (HasFatalFailure()) return;
    }
}

// The user campaign of two nodes over the generated campaign's battle: its record, its two battle
// files, and its game saved in the middle of node 0's battle and after it.
constexpr int16_t kUserSlot = 5, kUserMidSlot = 10, kUserBetweenSlot = 11;

bool MakeUserCampaign() {
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    UcSetName("Damaged");
    UcSet(kUcNation, kForceNation);
    UcSet(kUcLevelDecisiveVictory, 4);
    for (int n = 0; n < 2; ++n) {
        UcSet(kUcLinked, n, 0, 1);
        UcSet(kUcYear, n, 0, 70);
        UcSet(kUcMonth, n, 0, 3 + n);
        UcSet(kUcEnemyNation, n, 0, kForceNation);
        UcSet(kUcMission, n, 0, kMissionAdvance);
        UcSet(kUcMission, n, 1, kMissionAdvance);
        UcSet(kUcLength, n, 0, 6);
        UcSet(kUcVisibility, n, 0, 10);
        UcSet(kUcFlights, n, 0, -1);
        for (int k = 0; k < kCampaignResults; ++k)
            UcSet(kUcNext, n, k, n == 0 ? 1 : kEditorEndNode);
    }
    std::filesystem::create_directories("campaigns");
    if (!WriteUserCampaignFile(kUserSlot)) return false;
    if (!ReadSaveFile(kSaveGame, kMidBattleSlot, 0, nullptr)) return false;
    const ScenarioRecord battle = gScenario;
    gScenario.turn = 0;
    gScenario.phase = 0;
    for (int16_t node = 0; node < 2; ++node)
        if (!WriteSaveFile(kSaveCampaignBattle, kUserSlot, node, nullptr)) return false;
    gScenario = battle;
    gCampNum = kModeUserCampaign;
    gUsrCampNum = kUserSlot;
    gScenario.userCampaign = kUserSlot;
    gScenario.campaignBattle = 0;
    gScenario.length = 6;
    if (!WriteSaveFile(kSaveGame, kUserMidSlot, 0, nullptr)) return false;
    if (!ReadSaveFile(kSaveGame, kBetweenSlot, 0, nullptr)) return false;
    gCampNum = kModeUserCampaign;
    gUsrCampNum = kUserSlot;
    gScenario.userCampaign = kUserSlot;
    gScenario.campaignBattle = 1; // node 0's battle led to node 1
    return WriteSaveFile(kSaveGame, kUserBetweenSlot, 0, nullptr);
}

struct UcDamage {
    const char* name;
    UcField field;
    int node, k;
};
const UcDamage kUcFields[] = {
    {"nation", kUcNation, 0, 0},
    {"decisive victory level", kUcLevelDecisiveVictory, 0, 0},
    {"repair bonus divisor", kUcBprDivisor, 0, 0},
    {"year of node 1", kUcYear, 1, 0},
    {"month of node 1", kUcMonth, 1, 0},
    {"enemy nation of node 0", kUcEnemyNation, 0, 0},
    {"enemy nation of node 1", kUcEnemyNation, 1, 0},
    {"mission of side 1 at node 1", kUcMission, 1, 1},
    {"length of node 0", kUcLength, 0, 0},
    {"visibility of node 1", kUcVisibility, 1, 0},
    {"linked mark of node 1", kUcLinked, 1, 0},
    {"wide river of node 1", kUcWideRiver, 1, 0},
    {"next node after a draw at node 0", kUcNext, 0, 2},
    {"next node after a marginal victory at node 0", kUcNext, 0, 3},
    {"support points of node 1", kUcSupportPoints, 1, 0},
    {"build points of node 1", kUcBuildPoints, 1, 0},
    {"deployment line of side 1 at node 1", kUcDeployLine, 1, 1},
    {"flights of node 1", kUcFlights, 1, 0},
    {"core type", kUcCoreType, 0, 0},
};

TEST_F(DamagedCampaignSave, EachDamagedFieldOfTheUserCampaignFileIsRefusedClearlyOrPlaysOn) {
    MakeSaves();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakeUserCampaign());
    // Undamaged, the campaign plays to its end: node 0's battle, or what is left of it, then node 1's.
    for (int16_t slot : {kUserMidSlot, kUserBetweenSlot}) {
        ASSERT_TRUE(WriteDamaged(
            slot, [] {}, kModeUserCampaign));
        EXPECT_EQ(TakeDamaged(), "played on");
        EXPECT_EQ(int(gScenario.battlesFought), 2) << "both nodes fought";
    }
    const bool all = LongRun();
    int played = 0;
    for (int16_t slot : {kUserMidSlot, kUserBetweenSlot})
        for (const UcDamage& d : kUcFields) {
            if (!all && slot == kUserBetweenSlot) break;
            for (uint32_t v : ValuesOf(d.field.width, all)) {
                SCOPED_TRACE(std::string(slot == kUserMidSlot ? "mid-battle, " : "between battles, ") +
                             d.name + " = " + std::to_string(v));
                ASSERT_TRUE(MakeUserCampaign());
                UcSet(d.field, d.node, d.k, int32_t(v));
                ASSERT_TRUE(WriteUserCampaignFile(kUserSlot));
                ASSERT_TRUE(WriteDamaged(
                    slot, [] {}, kModeUserCampaign));
                const std::string outcome = TakeDamaged();
                played += outcome == "played on";
                if (HasFatalFailure()) return;
            }
        }
    EXPECT_GT(played, 0);
}

} // namespace
