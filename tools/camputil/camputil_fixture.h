// A game folder for the campaign utility's tests: the current directory while it lives, with the
// game's folders, the data code started on it, the message boxes answered from a script, and
// campaigns written with the game's own record accessors and save-file writer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/campaign/usercampaign.h"
#include "game/common/mapdata.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/camputil/startup.h"

namespace camputil_test {

struct TestNode {
    int node;
    const char* name; // may be empty
};

class GameFolder : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"game data", "campaigns", "scenarios", "PBEM Games"})
            ASSERT_TRUE(folder.Write(std::string(d) + "/.keep", ""));
        ASSERT_EQ(camputil::StartGameData().exitCode, 0);
        gEmail = {};
    }
    void TearDown() override {
        gEmail = {};
        camputil::StopGameData();
    }

    // The game's campaigns folder as the user picks it: absolute, ending in a backslash.
    std::string Campaigns() const { return folder.Path() + "/campaigns\\"; }

    // A battle of campaign c, node j, marked by its location word so a moved file can be told.
    static void SetBattle(int c, int j) {
        ClearScenario();
        gScenario.month = 6;
        gScenario.year = 85;
        gScenario.nation[0] = 7;
        gScenario.nation[1] = 11;
        gScenario.mapSide[1] = 1;
        gScenario.location = uint16_t(100 + j);
        gScenario.userCampaign = uint16_t(c);
        gMaxX = 60;
        gMaxY = 40;
        gEmail = {};
    }
    static void WriteBattle(int c, int j) {
        SetBattle(c, j);
        ASSERT_TRUE(WriteSaveFile(kSaveCampaignBattle, int16_t(c), int16_t(j), nullptr));
    }
    // A campaign header with the given nodes linked, and a battle file for each.
    static void WriteCampaign(int c, const std::vector<TestNode>& nodes) {
        std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
        UcSetName("Test campaign");
        UcSet(kUcNation, 7);
        for (const TestNode& n : nodes) {
            UcSet(kUcLinked, n.node, 0, 1);
            UcSetScenarioName(n.node, n.name);
            UcSet(kUcBuildPoints, n.node, 0, 1000 + n.node);
        }
        ASSERT_TRUE(WriteUserCampaignFile(int16_t(c)));
        for (const TestNode& n : nodes)
            WriteBattle(c, n.node);
    }

    // Every file under the game folder with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.Path()))
            if (e.is_regular_file()) {
                const std::string rel = std::filesystem::relative(e.path(), folder.Path()).string();
                files[rel] = folder.Read(rel);
            }
        return files;
    }

    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
};

} // namespace camputil_test
