// What a player at the screen waits for in a computer's turn: battles on a 40 x 40 map played
// through the real battle loop on the scripted screen, every frame presented. The virtual clock runs
// on only by the waits the game makes (the message pauses, the animations' steps, the waits for a
// key), one millisecond a read besides, so its advance over a side-turn with the display delays on
// is the turn's delays; the wall clock's over the same side-turn with them off is its work. Prints one row
// per computer side-turn. Run by hand, with
// --gtest_also_run_disabled_tests
// --gtest_filter='*ScreenTurns*'.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/setup/soak_fixture.h"

namespace {

using namespace soaktest;

class ScreenTurns : public SoakBattle, public ::testing::WithParamInterface<Players> {
  protected:
    void SetUp() override {
        SoakBattle::SetUp();
        // The frames are presented as on the screen.
        gfx::SetDisplaySink(
            [](const uint8_t* pixels, int width, int height, int pitch, const uint8_t* palette) {
                winsys::Present(pixels, width, height, pitch, palette);
            });
        sc::KeepFrames(1);
    }
    void CheckedTurn(int16_t side) override {
        const uint32_t virtual0 = sc::Now();
        const auto wall0 = std::chrono::steady_clock::now();
        gDisplayDelays = delays_ ? 1 : 0;
        SoakBattle::CheckedTurn(side);
        gDisplayDelays = 0;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
        rows_.push_back({gScenario.turn, side, double(sc::Now() - virtual0), wall});
    }
    struct Row {
        int turn, side;
        double virtualMs, wallMs;
    };
    std::vector<Row> rows_;
    bool delays_ = false;
};

// Each battle twice: with the delays off, whose wall clock is the work alone, and with them on,
// whose virtual clock is the delays (a delay changes nothing in the battle).
TEST_P(ScreenTurns, DISABLED_ComputerSideTurnsOnTheScreen) {
    for (uint32_t seed : {3u, 4u}) {
        BattleChoice c = ChoiceFromSeed(seed, 40, 40);
        c.width = c.height = 40;
        c.missions = 4; // an attack against a defence: the sides meet
        c.visibility = 30;
        c.players = GetParam();
        rows_.clear();
        delays_ = false;
        const uint64_t plain = PlayBattle(c);
        const std::vector<Row> work = rows_;
        rows_.clear();
        delays_ = true;
        EXPECT_EQ(PlayBattle(c), plain) << "the delays changed the battle";
        ASSERT_EQ(rows_.size(), work.size());
        std::printf("%s, %s\n", c.Text().c_str(),
                    GetParam() == Players::kComputers ? "computer against computer"
                                                      : "a human against the computer");
        std::printf("turn side  delays_ms  work_ms\n");
        std::vector<double> delays, works;
        for (size_t i = 0; i < rows_.size(); ++i) {
            std::printf("%4d %4d %10.0f %8.0f\n", rows_[i].turn, rows_[i].side, rows_[i].virtualMs,
                        work[i].wallMs);
            delays.push_back(rows_[i].virtualMs);
            works.push_back(work[i].wallMs);
        }
        std::sort(delays.begin(), delays.end());
        std::sort(works.begin(), works.end());
        if (!works.empty())
            std::printf("median delays %.0f ms, longest %.0f ms; median work %.0f ms, longest %.0f ms\n",
                        delays[delays.size() / 2], delays.back(), works[works.size() / 2], works.back());
        EXPECT_GT(sideTurns_, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Battle, ScreenTurns,
                         ::testing::Values(Players::kHumanAndComputer, Players::kComputers),
                         [](const ::testing::TestParamInfo<Players>& info) {
                             return info.param == Players::kComputers ? std::string("ComputerAgainstComputer")
                                                                      : std::string("HumanAgainstComputer");
                         });

} // namespace
