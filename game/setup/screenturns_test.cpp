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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <vector>

#include "game/menus/savelists.h"
#include "game/setup/soak_fixture.h"
#include "platform/winsys/files.h"

namespace {

using namespace soaktest;

bool StrCaseEqual(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

class ScreenTurns : public SoakBattle, public ::testing::WithParamInterface<Players> {
  protected:
    void SetUp() override {
        SoakBattle::SetUp();
        // The frames are presented as on the screen; those alike to the one before are counted, as
        // the window shows them only once.
        gfx::SetDisplaySink(
            [](const uint8_t* pixels, int width, int height, int pitch, const uint8_t* palette) {
                ++gFrames;
                const size_t n = size_t(width) * size_t(height);
                bool same = gLast.size() == n + 768 && std::memcmp(gLast.data() + n, palette, 768) == 0;
                for (int y = 0; same && y < height; ++y)
                    same = std::memcmp(gLast.data() + size_t(y) * size_t(width),
                                       pixels + ptrdiff_t(y) * pitch, size_t(width)) == 0;
                if (same) {
                    ++gAlike;
                } else {
                    gLast.resize(n + 768);
                    for (int y = 0; y < height; ++y)
                        std::memcpy(gLast.data() + size_t(y) * size_t(width), pixels + ptrdiff_t(y) * pitch,
                                    size_t(width));
                    std::memcpy(gLast.data() + n, palette, 768);
                }
                winsys::Present(pixels, width, height, pitch, palette);
            });
        sc::KeepFrames(1);
    }
    void CheckedTurn(int16_t side) override {
        const int frames0 = gFrames, alike0 = gAlike;
        const uint32_t virtual0 = sc::Now();
        const auto wall0 = std::chrono::steady_clock::now();
        gDisplayDelays = delays_ ? 1 : 0;
        SoakBattle::CheckedTurn(side);
        gDisplayDelays = 0;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
        rows_.push_back(
            {gScenario.turn, side, double(sc::Now() - virtual0), wall, gFrames - frames0, gAlike - alike0});
    }
    struct Row {
        int turn, side;
        double virtualMs, wallMs;
        int frames, alike;
    };
    static inline int gFrames = 0, gAlike = 0;
    static inline std::vector<uint8_t> gLast;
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
        std::printf("turn side  delays_ms  work_ms  frames  alike to the one before\n");
        std::vector<double> delays, works;
        for (size_t i = 0; i < rows_.size(); ++i) {
            std::printf("%4d %4d %10.0f %8.0f %7d %6d\n", rows_[i].turn, rows_[i].side, rows_[i].virtualMs,
                        work[i].wallMs, rows_[i].frames, rows_[i].alike);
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

// The measurement of the real program (scripts/measure-screen-turn) starts from a saved game of the
// battle above at the human's orders, once the computer's side has fired in the turn before: this
// writes it as the auto-save slot of the saved games into the game folder VASK_MEASURE_GAME_FOLDER.
class ContactSave : public SoakBattle {
  protected:
    void CheckedTurn(int16_t side) override {
        SoakBattle::CheckedTurn(side);
        const SideTurnActivity::Turn& t = activity_.Turns().back();
        if (side == 1 && t.shots > 0) computerFired_ = true;
    }
    bool OrdersMenu(int16_t side) override {
        if (side != 0 || !computerFired_ || gScenario.turn < 3) return SoakBattle::OrdersMenu(side);
        AutoSaveGame();
        saved_ = true;
        savedTurn_ = gScenario.turn;
        return false; // leave the battle here
    }
    bool computerFired_ = false, saved_ = false;
    int savedTurn_ = 0;
};

TEST_F(ContactSave, DISABLED_WriteSavedGameInContact) {
    const char* to = std::getenv("VASK_MEASURE_GAME_FOLDER");
    ASSERT_TRUE(to && *to) << "set VASK_MEASURE_GAME_FOLDER to the game folder to write into";
    BattleChoice c = ChoiceFromSeed(3, 40, 40);
    c.width = c.height = 40;
    c.missions = 4;
    c.visibility = 30;
    c.players = Players::kHumanAndComputer;
    BeginBattle(c);
    PlayNewBattle();
    ASSERT_TRUE(saved_) << "the battle ended before the computer fired";
    namespace fs = std::filesystem;
    const fs::path from = winsys::ResolvePath("saved games");
    fs::path into = fs::path(to) / "saved games";
    for (const fs::directory_entry& e : fs::directory_iterator(to))
        if (e.is_directory() && StrCaseEqual(e.path().filename().string(), "saved games")) into = e.path();
    fs::create_directories(into);
    int copied = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        fs::copy_file(e.path(), into / e.path().filename(), fs::copy_options::overwrite_existing);
        ++copied;
    }
    EXPECT_GT(copied, 0);
    std::printf("%s: saved at side 0's orders of turn %d into %s\n", c.Text().c_str(), savedTurn_,
                into.string().c_str());
}

INSTANTIATE_TEST_SUITE_P(Battle, ScreenTurns,
                         ::testing::Values(Players::kHumanAndComputer, Players::kComputers),
                         [](const ::testing::TestParamInfo<Players>& info) {
                             return info.param == Players::kComputers ? std::string("ComputerAgainstComputer")
                                                                      : std::string("HumanAgainstComputer");
                         });

} // namespace
