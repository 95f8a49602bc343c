// A game folder for the campaign utility's tests: the current directory while it lives, with the
// game's folders, the message boxes answered from a script, and campaigns written with the game's
// own record accessors and save-file writer. The data code is started once in a process, as the
// program starts it, on the resources of the sample game folder.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/campaign/usercampaign.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/camputil/startup.h"

namespace camputil_test {

// The game's resource start-up, once in a process, in a folder of its own holding the sample game
// folder's fonts, interface shapes, palette, leader names and rank titles.
inline void StartOnSampleResources() {
    static const bool started = [] {
        namespace fs = std::filesystem;
        testkit::TempGameFolder resources;
        const fs::path from = fs::path(VASK_SAMPLE_FOLDER) / "game data",
                       to = fs::path(resources.Path()) / "game data";
        fs::create_directories(to);
        for (const char* folder : {"fonts", "names", "ranks"})
            fs::copy(from / folder, to / folder, fs::copy_options::recursive);
        fs::create_directories(to / "graphics");
        for (const char* shapes : {"mouse.shp", "mbmuz.shp", "pzbut.shp", "menubut1.shp", "menubut2.shp",
                                   "menubut3.shp", "actmenu.shp"})
            fs::copy_file(from / "graphics" / shapes, to / "graphics" / shapes);
        fs::create_directories(to / "pictures/interface");
        fs::copy_file(from / "pictures/interface/palette.lbm", to / "pictures/interface/palette.lbm");
        camputil::StartGameData();
        return true;
    }();
    (void)started;
}

struct TestNode {
    int node;
    const char* name; // may be empty
};

class GameFolder : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"game data", "campaigns", "scenarios", "PBEM Games"})
            ASSERT_TRUE(folder.Write(std::string(d) + "/.keep", ""));
        StartOnSampleResources();
        gEmail = {};
    }
    void TearDown() override { gEmail = {}; }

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
