// For tests that save a battle in one run of the game and resume it in another: each run is a child
// process (the window's close button ends the process at once), and what a run saw of the battle is
// left in the folder as a line of numbers for the test to compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "game/app/app.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"

namespace testkit {

// The fields of a battle note: the run's status, the turn, the phase, each side's units on the map,
// each side's units in use, the objective flags at the unused victory hexes' mark, then each flag's
// x and y.
enum : size_t { kNoteStatus, kNoteTurn, kNotePhase, kNoteOnMap0, kNoteOnMap1, kNoteInUse0, kNoteInUse1,
                kNoteAtMark, kNoteFlags };
inline constexpr size_t kNoteFields = kNoteFlags + 2 * kObjFlagCount;

// The battle in memory, with the run's status.
inline void WriteBattleNote(const char* file, int status) {
    FILE* f = std::fopen(file, "w");
    if (!f) return;
    int onMap[2] = {0, 0}, inUse[2] = {0, 0};
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (gUnit[u].inUse != 1 || gUnit[u].side > 1) continue;
        ++inUse[gUnit[u].side];
        if (gLoc[u].x >= 0 && gLoc[u].x < gMaxX && gLoc[u].y >= 0 && gLoc[u].y < gMaxY) ++onMap[gUnit[u].side];
    }
    int atMark = 0;
    for (int k = 0; k < kObjFlagCount; ++k)
        if (IsUnusedFlagPlace(kObjFlagFirst + k, gLoc[kObjFlagFirst + k].x, gLoc[kObjFlagFirst + k].y)) ++atMark;
    std::fprintf(f, "%d %d %d %d %d %d %d %d", status, int(gScenario.turn), int(gScenario.phase), onMap[0],
                 onMap[1], inUse[0], inUse[1], atMark);
    for (int k = 0; k < kObjFlagCount; ++k)
        std::fprintf(f, " %d %d", int(gLoc[kObjFlagFirst + k].x), int(gLoc[kObjFlagFirst + k].y));
    std::fprintf(f, "\n");
    std::fclose(f);
}

// The note of a run; every field -9 when the run left none.
inline std::vector<int> ReadBattleNote(const char* file) {
    std::vector<int> v(kNoteFields, -9);
    if (FILE* f = std::fopen(file, "r")) {
        for (size_t i = 0; i < kNoteFields; ++i)
            if (std::fscanf(f, "%d", &v[i]) != 1) {
                v.assign(kNoteFields, -9);
                break;
            }
        std::fclose(f);
    }
    return v;
}

// One run of the game in a child process: schedule puts the scripted player's first call in, then the
// game runs until its window is closed. The child's exit code must be 0.
inline void RunGameInChild(const std::function<void()>& schedule) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            schedule();
            WinMain();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace testkit
