/*
 * Tests the launch code against real files in a temporary folder, while the opener only records
 * what it is asked to do. A test lays out programs, folders or pages, calls Launch or the finders,
 * and then compares the recorded calls with the message boxes shown. Calls and boxes both pile up
 * within a test, so loops clear the calls or count boxes from a starting size. The last test,
 * built only when the build defines the panel's folder, checks the program table against the
 * programs the build itself names.
 */
#include "tools/controlpanel/launch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/testkit.h"

namespace {

using namespace controlpanel;
namespace fs = std::filesystem;

// Stands in for the desktop: each call is logged as one line of text before the preset result is
// returned, so refused attempts are logged too. Tests change answer or opened to make the next
// launches fail.
struct RecordingOpener : Opener {
    bool answer = true;
    forms::OpenResult opened = forms::OpenResult::Opened;
    std::vector<std::string> calls;
    bool StartProgram(const std::string& program, const std::string& workingFolder) override {
        calls.push_back("start " + program + " in " + workingFolder);
        return answer;
    }
    forms::OpenResult OpenLocal(const std::string& path) override {
        calls.push_back("open " + path);
        return opened;
    }
    forms::OpenResult OpenAddress(const std::string& address) override {
        calls.push_back("address " + address);
        return opened;
    }
};

class Launching : public testing::Test {
  protected:
    void SetUp() override {
        root = folder.Path();
        game = root + "/game";
        // Writing a file is what brings the game folder into being; program launches are refused
        // when that folder does not exist.
        ASSERT_TRUE(folder.Write("game/game data/.keep", ""));
    }
    // A program file, executable or not.
    void Program(const std::string& relative, bool executable = true) const {
        // Inside the fixture and its tests this name hides controlpanel::Program, the table
        // lookup. The script's content is never run, because the opener only records; just the
        // file's presence and mode matter.
        ASSERT_TRUE(folder.Write(relative, "#!/bin/sh\n"));
        fs::permissions(root + "/" + relative, executable ? fs::perms::owner_all : fs::perms::owner_read);
    }

    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    RecordingOpener opener;
    std::string root, game;
};

TEST_F(Launching, ProgramsAreFoundBesideThePanelFirstThenInItsBuildTree) {
    // An installed prefix: the programs beside the panel.
    Program("bin/gamepanel");
    Program("bin/OobsmithTRV");
    // Present but not executable, so the lookup must pass over it and return an empty path.
    Program("bin/MarchwrightTRV", false);
    EXPECT_EQ(FindProgram(ProgramId::OobEditor, root + "/bin"), root + "/bin/OobsmithTRV");
    EXPECT_EQ(FindProgram(ProgramId::CampaignUtility, root + "/bin"), "");
    EXPECT_EQ(PanelBuildTree(root + "/bin"), "");
    // A build tree: each program in its own folder.
    ASSERT_TRUE(folder.Write("build/CMakeCache.txt", ""));
    Program("build/tools/controlpanel/gamepanel");
    Program("build/game/app/winKFTRV");
    Program("build/tools/camputil/MarchwrightTRV");
    const std::string panel = root + "/build/tools/controlpanel";
    // The result is a path with its links resolved, so this text comparison holds only if the
    // temporary root has none in it.
    EXPECT_EQ(PanelBuildTree(panel), root + "/build");
    EXPECT_EQ(FindProgram(ProgramId::Game, panel), root + "/build/game/app/winKFTRV");
    EXPECT_EQ(FindProgram(ProgramId::CampaignUtility, panel), root + "/build/tools/camputil/MarchwrightTRV");
    // The tree is recognised, but no map editor was written into it.
    EXPECT_EQ(FindProgram(ProgramId::MapEditor, panel), "");
    // A panel in some other folder of a tree is not in the tree's place for it.
    ASSERT_TRUE(folder.Write("other/CMakeCache.txt", ""));
    Program("other/x/y/gamepanel");
    Program("other/game/app/winKFTRV");
    // The cache file lies two levels above x/y and the game is at its right place, so only the
    // check of the panel's own position in the tree can refuse this.
    EXPECT_EQ(FindProgram(ProgramId::Game, root + "/other/x/y"), "");
}

TEST_F(Launching, ProgramsStartInTheGameFolderAndAMissingOneIsReported) {
    Program("bin/winKFTRV");
    Program("bin/VaskMapEdit");
    EXPECT_TRUE(Launch(kPlayAGame, game, root + "/bin", opener));
    EXPECT_TRUE(Launch(kRunMapEditor, game, root + "/bin", opener));
    EXPECT_EQ(opener.calls, (std::vector<std::string>{"start " + root + "/bin/winKFTRV in " + game,
                                                      "start " + root + "/bin/VaskMapEdit in " + game}));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(kPlayAGame.closesPanel);
    for (const LaunchAction* a : {&kRunOobsmith, &kRunCostCalculator, &kRunMapEditor, &kRunMissionwright,
                                  &kRunMarchwright, &kOpenPBEMDir, &kGameGuide, &kKFVASKHome})
        EXPECT_FALSE(a->closesPanel) << a->action;

    // The program was never written, so planning fails and the opener is not reached. The box
    // takes its caption from the action and the file name from the program table.
    EXPECT_FALSE(Launch(kRunMissionwright, game, root + "/bin", opener));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Missionwright Scenario Utility");
    EXPECT_NE(boxes.Shown()[0].text.find("MissionwrightTRV"), std::string::npos);
    EXPECT_NE(boxes.Shown()[0].text.find("was not found"), std::string::npos);
    // A start that fails is reported too.
    opener.answer = false;
    EXPECT_FALSE(Launch(kRunMapEditor, game, root + "/bin", opener));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, "Unable to start " + root + "/bin/VaskMapEdit");
    // Two starts that worked and one that failed after being tried; the missing program added no
    // call.
    EXPECT_EQ(opener.calls.size(), 3u);
}

// Each case must end in exactly one opener call or exactly one message box, never both. The cases
// cover a missing target, one of the wrong type, and a folder whose name differs from the action's
// only in case.
TEST_F(Launching, FoldersAndPagesOpenOnlyWhenTheyAreWhatTheButtonExpects) {
    struct Case {
        const char* what;
        const LaunchAction& action;
        std::vector<std::string> make; // files written into the game folder first
        bool opens;
    };
    const std::vector<Case> cases = {
        {"PBEM folder", kOpenPBEMDir, {"PBEM Games/.keep"}, true},
        {"PBEM folder missing", kOpenPBEMDir, {}, false},
        {"tournaments folder in another case", kOpenTourneyGames, {"TOURNAMENTS/.keep"}, true},
        {"a file named like the folder", kOpenTourneyGames, {"Tournaments"}, false},
        {"game guide", kGameGuide, {"game notes/kftrvguide.htm"}, true},
        {"a folder named like the guide", kGameGuide, {"game notes/kftrvguide.htm/x"}, false},
        {"editor help", kOobsmithHelp, {"oobsmith/ostrvhelp.htm"}, true},
        {"editor help missing", kOobsmithHelp, {"oobsmith/ostrv.ini"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game folder is emptied for each case, or files from an earlier one would satisfy a
        // later one: the first case makes the PBEM folder that the second needs missing.
        fs::remove_all(game);
        ASSERT_TRUE(folder.Write("game/game data/.keep", ""));
        for (const std::string& f : c.make)
            ASSERT_TRUE(folder.Write("game/" + f, ""));
        opener.calls.clear();
        // The boxes cannot be compared with a fixed number here, as those of earlier cases are
        // still in the list.
        const size_t shown = boxes.Shown().size();
        EXPECT_EQ(Launch(c.action, game, root + "/bin", opener), c.opens);
        EXPECT_EQ(opener.calls.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(boxes.Shown().size(), shown + (c.opens ? 0 : 1));
        if (c.opens) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The rest of the path is left open because the name on disk may be spelled in
            // another case.
            EXPECT_EQ(opener.calls[0].rfind("open " + game + "/", 0), 0u) << opener.calls[0];
        }
    }
}

TEST_F(Launching, AFolderThatLeadsOutOfTheGameFolderIsRefused) {
    ASSERT_TRUE(folder.Write("elsewhere/.keep", ""));
    // The link has the expected name and leads to a real folder, so a plain directory check would
    // accept it; only the test for lying inside the game folder stops it.
    fs::create_directory_symlink(root + "/elsewhere", game + "/PBEM Games");
    EXPECT_FALSE(Launch(kOpenPBEMDir, game, root + "/bin", opener));
    EXPECT_TRUE(opener.calls.empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("outside the game folder"), std::string::npos);
}

TEST_F(Launching, AMissingOrFailingDesktopOpenerIsSaidPlainly) {
    // The page has to exist, or planning would fail first and the opener's result would never be
    // seen.
    ASSERT_TRUE(folder.Write("game/game notes/kftrvguide.htm", ""));
    const std::string guide = game + "/game notes/kftrvguide.htm";
    for (const forms::OpenResult r : {forms::OpenResult::NoOpener, forms::OpenResult::Failed}) {
        opener.opened = r;
        const size_t shown = boxes.Shown().size();
        EXPECT_FALSE(Launch(kGameGuide, game, root + "/bin", opener));
        EXPECT_FALSE(Launch(kDiscussionGroup, game, root + "/bin", opener));
        // Each round adds two boxes, the guide's and then the address's, so the second round reads
        // entries 2 and 3.
        ASSERT_EQ(boxes.Shown().size(), shown + 2);
        EXPECT_EQ(boxes.Shown()[shown].caption, "Game Manual");
        EXPECT_EQ(boxes.Shown()[shown].text, forms::DesktopOpenError(r, guide));
        EXPECT_EQ(boxes.Shown()[shown + 1].text, forms::DesktopOpenError(r, launch::kDiscussionGroup));
    }
    EXPECT_NE(forms::DesktopOpenError(forms::OpenResult::NoOpener, guide).find("xdg-utils"),
              std::string::npos);
}

TEST_F(Launching, WebLinksAreFixedSecureAddresses) {
    // Web links need no files: planning passes the address on unchanged, and the recorded call
    // must start with the https scheme.
    for (const LaunchAction* a : {&kKFVASKHome, &kDravikHome, &kDiscussionGroup}) {
        opener.calls.clear();
        EXPECT_TRUE(Launch(*a, game, root + "/bin", opener));
        ASSERT_EQ(opener.calls.size(), 1u);
        EXPECT_EQ(opener.calls[0].rfind("address https://", 0), 0u) << opener.calls[0];
    }
}

#ifdef VASK_PANEL_FOLDER
// The programs of this build, as the build names them: "file=path" separated by "|".
std::map<std::string, std::string> BuiltPrograms() {
    // Splits at the first equals sign, so a path may hold further ones: "a=b=c" gives the key a
    // and the value b=c. Items without the sign are skipped.
    std::map<std::string, std::string> m;
    std::stringstream in(VASK_BUILT_PROGRAMS);
    for (std::string item; std::getline(in, item, '|');)
        if (const size_t eq = item.find('='); eq != std::string::npos)
            m[item.substr(0, eq)] = item.substr(eq + 1);
    return m;
}

TEST(LaunchTable, ResolvesToThisBuildsPrograms) {
    const std::map<std::string, std::string> built = BuiltPrograms();
    // Guards the loop below: with an empty or misread list, every entry would count as not landed
    // and the real comparison would never run.
    EXPECT_TRUE(built.count("winKFTRV"));
    for (const ProgramEntry& e : kPrograms) {
        const auto it = built.find(e.file);
        if (it == built.end()) {
            // Not landed yet: there is nothing to start.
            EXPECT_EQ(FindProgram(e.id, VASK_PANEL_FOLDER), "") << e.file;
            continue;
        }
        // The build may name a program whose file has not been made yet; then the lookup must come
        // back empty. When it exists, the two paths are compared as files, so a different spelling
        // of the same place passes.
        const std::string found = FindProgram(e.id, VASK_PANEL_FOLDER);
        if (fs::exists(it->second))
            EXPECT_TRUE(fs::equivalent(found, it->second)) << e.file << ": " << found;
        else
            EXPECT_EQ(found, "") << e.file;
    }
}
#endif

} // namespace
