// The sample battle builder on a map so low that every objective's ring reaches the two rows next to
// the edge: the victory hexes stay off them, and the ring is filled from the hexes that are left.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/shell/heap.h"
#include "sampledata/battlebuild.h"
#include "testkit/objectives.h"

namespace {

namespace fs = std::filesystem;

class SampleBattleBuilder : public ::testing::Test {
  protected:
    void SetUp() override {
        // A copy of the sample folder the build wrote: the builder reads its orders of battle and names.
        dir_ = fs::temp_directory_path() / ("battlebuild_test_" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::copy(VASK_SAMPLE_FOLDER, dir_, fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        old_ = fs::current_path();
        fs::current_path(dir_);
        ownHeap_ = CreateBlockHeap(16'000'000);
    }
    void TearDown() override {
        if (ownHeap_) DestroyBlockHeap();
        if (!old_.empty()) fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_, old_;
    bool ownHeap_ = false;
};

TEST_F(SampleBattleBuilder, KeepsEveryObjectiveOffTheTwoRowsNextToTheEdge) {
    const sample::SampleBattleScope scope;
    for (const int32_t height : {7, 8}) {
        SCOPED_TRACE(height);
        sample::BuildSampleBattle(
            {"Low ground",
             11,
             84,
             kSeasonSummer,
             20,
             10,
             30,
             height,
             131,
             false,
             4,
             -1,
             {{12, kMissionAssault, {"Rifle Platoon"}}, {11, kMissionDefend, {"Rifle Platoon"}}},
             {sample::Objective::kTown, sample::Objective::kCrest},
             uint32_t(7000 + height)});
        const int objectives = testkit::ObjectivesClearOfTheEdge();
        EXPECT_GE(objectives, 2) << "both objectives, each with what is left of its ring";
    }
}

} // namespace
