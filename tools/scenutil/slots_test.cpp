// Scenario slot file sets: the slot text, delete, move and copy of whole sets, their refusals and
// their roll-back, and the Renumber tab's questions, in a temporary game folder.
#include "tools/scenutil/slots.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/scenutil/startup.h"

namespace scenutil {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary game folder and scripted message boxes, so files, answers and
// the box log do not carry over from one test to the next.
class SlotFolder : public ::testing::Test {
  protected:
    SlotFolder() {
        // The slot paths are built from this global, so it must point at the temporary folder
        // before a test calls any slot function.
        gameFolder = folder.Path();
        fs::create_directories(folder.Path() + "/scenarios");
    }
    // The replaced file operations are global and would otherwise outlive the test that set them.
    ~SlotFolder() override { RestoreFileOps(); }

    // A set with recognisable contents; empty parts are not written.
    void PutSet(int slot, const std::string& tag, bool comment = true, bool briefing = true,
                const std::string& ext = "") {
        char base[32];
        // The slot is padded with zeros to three digits, so 7 gives "kfscn007". The text of ext is
        // not used: any non-empty value just selects upper case for the name and the extensions.
        std::snprintf(base, sizeof base, ext.empty() ? "scenarios/kfscn%3.3d" : "scenarios/KFSCN%3.3d", slot);
        folder.Write(base + std::string(ext.empty() ? ".dat" : ".DAT"), "scenario " + tag);
        if (comment) folder.Write(base + std::string(ext.empty() ? ".cmt" : ".CMT"), Comment(tag));
        if (briefing) folder.Write(base + std::string(ext.empty() ? ".txt" : ".TXT"), "briefing " + tag);
    }
    static std::string Comment(const std::string& text) {
        std::string c = text;
        // Comment files are written 200 bytes long: "three" is followed by 195 zero bytes.
        // Comparisons of file contents must therefore go through this helper too.
        c.resize(200, '\0');
        return c;
    }
    // Reads the lower-case name only; sets written in upper case are read through the folder
    // directly.
    std::string File(int slot, const char* ext) const {
        char name[40];
        std::snprintf(name, sizeof name, "scenarios/kfscn%3.3d.%s", slot, ext);
        return folder.Read(name);
    }
    bool Has(int slot, const char* ext) const {
        char name[40];
        std::snprintf(name, sizeof name, "/scenarios/kfscn%3.3d.%s", slot, ext);
        return fs::exists(folder.Path() + name);
    }
    // Every name in the scenarios folder, so a leftover file shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.Path() + "/scenarios"))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }

    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
};

TEST_F(SlotFolder, SlotTextIsTheCommentsFirstLineOrTheUnusedMark) {
    folder.Write("scenarios/kfscn004.cmt", Comment("Bridge at dawn\r\nsecond line"));
    folder.Write("scenarios/kfscn005.cmt", Comment("\nStarts with a break\nmore"));
    folder.Write("scenarios/kfscn006.dat", "a scenario without a comment");
    folder.Write("scenarios/KFSCN007.CMT", Comment("Upper case"));
    EXPECT_EQ(SlotText(4), "Bridge at dawn");
    EXPECT_EQ(SlotText(5), "\nStarts with a break"); // the break before any text does not end it
    // The .dat file alone does not make the slot look used, because SlotText reads only the
    // comment.
    EXPECT_EQ(SlotText(6), "6 - UNUSED - ");
    EXPECT_EQ(SlotText(7), "Upper case");
    EXPECT_EQ(SlotText(0), "0 - UNUSED - ");
    EXPECT_EQ(AllSlotTexts().size(), 1000u);
}

TEST_F(SlotFolder, MoveToAFreeSlotTakesTheWholeSet) {
    PutSet(3, "three");
    ASSERT_TRUE(MoveScenarioFiles(3, 7));
    EXPECT_EQ(File(7, "dat"), "scenario three");
    EXPECT_EQ(File(7, "cmt"), Comment("three"));
    EXPECT_EQ(File(7, "txt"), "briefing three");
    // The full listing also proves that slot 3 is empty and that no file moved aside was left
    // behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"kfscn007.cmt", "kfscn007.dat", "kfscn007.txt"}));
}

TEST_F(SlotFolder, MoveOntoAnOccupiedSlotReplacesItsWholeSet) {
    // The source has no briefing while the target has one, which shows that a move clears target
    // files it has no replacement for.
    PutSet(3, "three", true, false);
    PutSet(7, "seven");
    ASSERT_TRUE(MoveScenarioFiles(3, 7));
    EXPECT_EQ(File(7, "dat"), "scenario three");
    EXPECT_EQ(File(7, "cmt"), Comment("three"));
    EXPECT_FALSE(Has(7, "txt")) << "the target's old briefing goes with its set";
    EXPECT_EQ(Names(), (std::vector<std::string>{"kfscn007.cmt", "kfscn007.dat"}));
}

TEST_F(SlotFolder, TheCommentAndTheBriefingAreOptional) {
    PutSet(3, "three", false, false);
    ASSERT_TRUE(MoveScenarioFiles(3, 8));
    EXPECT_EQ(Names(), (std::vector<std::string>{"kfscn008.dat"}));
    // Passes without overwrite because slot 9 holds no scenario.
    ASSERT_TRUE(CopyScenarioFiles(8, 9, false));
    EXPECT_EQ(File(9, "dat"), "scenario three");
}

TEST_F(SlotFolder, NamesOfAnyCaseAreFoundAndReplacedInPlace) {
    PutSet(3, "three", true, true, "upper");
    PutSet(7, "seven", true, true, "upper");
    ASSERT_TRUE(CopyScenarioFiles(3, 7, true));
    // The target paths are looked up before the old files go aside, so the copies take over the
    // upper-case names and no lower-case twins appear.
    EXPECT_EQ(Names(), (std::vector<std::string>{"KFSCN003.CMT", "KFSCN003.DAT", "KFSCN003.TXT",
                                                 "KFSCN007.CMT", "KFSCN007.DAT", "KFSCN007.TXT"}));
    EXPECT_EQ(folder.Read("scenarios/KFSCN007.DAT"), "scenario three");
}

TEST_F(SlotFolder, CopyOntoAnOccupiedSlotKeepsTheSourceAndABriefingTheSourceLacks) {
    PutSet(3, "three", true, false);
    PutSet(7, "seven");
    EXPECT_FALSE(CopyScenarioFiles(3, 7, false)) << "no overwrite: an occupied target is refused";
    EXPECT_EQ(File(7, "dat"), "scenario seven");
    ASSERT_TRUE(CopyScenarioFiles(3, 7, true));
    EXPECT_EQ(File(3, "dat"), "scenario three");
    EXPECT_EQ(File(3, "cmt"), Comment("three"));
    EXPECT_EQ(File(7, "dat"), "scenario three");
    EXPECT_EQ(File(7, "cmt"), Comment("three"));
    // The source has no briefing, so the old one of slot 7 was neither set aside nor replaced.
    EXPECT_EQ(File(7, "txt"), "briefing seven");
}

TEST_F(SlotFolder, CopyOfASetWithoutACommentLeavesTheTargetWithoutOne) {
    PutSet(3, "three", false, false);
    PutSet(7, "seven");
    ASSERT_TRUE(CopyScenarioFiles(3, 7, true));
    EXPECT_FALSE(Has(7, "cmt")) << "the old comment would name the old scenario";
    EXPECT_EQ(SlotText(7), "7 - UNUSED - ");
}

TEST_F(SlotFolder, RefusalsChangeNothing) {
    PutSet(3, "three");
    PutSet(7, "seven");
    const std::vector<std::string> before = Names();
    EXPECT_FALSE(MoveScenarioFiles(3, 3)) << "the same slot";
    EXPECT_FALSE(CopyScenarioFiles(3, 3, true)) << "the same slot";
    EXPECT_FALSE(MoveScenarioFiles(5, 7)) << "a source without a scenario file";
    // Slots run from 0 to 999, so 1000 is the first number past the end.
    EXPECT_FALSE(MoveScenarioFiles(3, 1000)) << "no such slot";
    EXPECT_FALSE(CopyScenarioFiles(-1, 7, true)) << "no such slot";
    // Slot 9 is otherwise free; the folder under its briefing name alone makes the whole move fail
    // before any file is renamed. It is removed again so that the listing can be compared with the
    // one taken before.
    fs::create_directory(folder.Path() + "/scenarios/kfscn009.txt");
    EXPECT_FALSE(MoveScenarioFiles(3, 9)) << "a target name that is a folder";
    fs::remove(folder.Path() + "/scenarios/kfscn009.txt");
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(File(3, "dat"), "scenario three");
    EXPECT_EQ(File(7, "dat"), "scenario seven");
}

// Each operation made to fail at every one of its file steps in turn leaves both sets as they were.
TEST_F(SlotFolder, AFailureAtAnyStepPutsEveryFileBack) {
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {{"move", [] { return MoveScenarioFiles(3, 7); }},
                          {"copy", [] { return CopyScenarioFiles(3, 7, true); }}};
    for (const Case& c : cases) {
        // Has no upper limit of its own: it ends in the first round where failAt lies beyond the
        // last step and the operation succeeds. With two full sets a move makes three backups and
        // three renames, so rounds 1 to 6 fail and round 7 ends the loop.
        for (int failAt = 1;; ++failAt) {
            PutSet(3, "three");
            PutSet(7, "seven");
            const std::vector<std::string> before = Names();
            // One counter serves renames and copies together, so failAt counts through the
            // operation in the order it runs. Removals are not wrapped and do not count.
            int steps = 0;
            auto failing = [&](auto op) {
                // The original operation is captured by value, so storing the wrapper in its place
                // does not make it call itself.
                return [&, op](const std::string& a, const std::string& b) {
                    // The failing step does not call the real operation at all. Later calls are
                    // past failAt and work, which Undo needs: when step 4 of a move fails, the
                    // three backups go back as steps 5 to 7.
                    return ++steps != failAt && op(a, b);
                };
            };
            // Each round wraps the default operations afresh; a wrapper from the round before
            // would refer to a counter that no longer exists.
            RestoreFileOps();
            FileOps().rename = failing(FileOps().rename);
            FileOps().copy = failing(FileOps().copy);
            const bool ok = c.run();
            RestoreFileOps();
            if (ok) {
                // Success in the very first round would mean that the failing wrappers were not
                // used.
                EXPECT_GT(failAt, 1);
                break; // every step has been made to fail once
            }
            EXPECT_EQ(Names(), before) << c.name << " failing at step " << failAt;
            EXPECT_EQ(File(3, "dat"), "scenario three") << c.name << " failing at step " << failAt;
            EXPECT_EQ(File(7, "dat"), "scenario seven") << c.name << " failing at step " << failAt;
            EXPECT_EQ(File(7, "cmt"), Comment("seven")) << c.name << " failing at step " << failAt;
            EXPECT_EQ(File(7, "txt"), "briefing seven") << c.name << " failing at step " << failAt;
        }
        // The successful last round has changed the sets, so the next operation starts from an
        // empty folder.
        fs::remove_all(folder.Path() + "/scenarios");
        fs::create_directories(folder.Path() + "/scenarios");
    }
}

TEST_F(SlotFolder, DeleteNeedsOnlyTheScenarioFile) {
    PutSet(3, "three", false, true);
    ASSERT_TRUE(DeleteScenarioFiles(3));
    EXPECT_TRUE(Names().empty());
    folder.Write("scenarios/kfscn004.cmt", Comment("comment only"));
    // The comment alone is not enough: removing the scenario file fails first, and the function
    // returns before it reaches the comment.
    EXPECT_FALSE(DeleteScenarioFiles(4)) << "no scenario file";
    EXPECT_TRUE(Has(4, "cmt")) << "nothing else is touched";
}

TEST_F(SlotFolder, RenumberTabAsksAndTells) {
    PutSet(3, "three");
    PutSet(7, "seven");
    // Made after the sets are written, because the constructor already reads the slot texts.
    RenumberTab tab;
    EXPECT_EQ(tab.sourcePanel, "No source");
    EXPECT_FALSE(tab.MoveClick());
    tab.ClickSource(3);
    EXPECT_EQ(tab.sourcePanel, "three");
    EXPECT_FALSE(tab.CopyClick());
    tab.ClickTarget(3);
    EXPECT_FALSE(tab.MoveClick());
    tab.ClickTarget(7);
    // The answer is set before the click that asks. Only the questions get one here; the plain
    // messages are just logged.
    boxes.Answer(forms::BoxAnswer::Cancel);
    EXPECT_FALSE(tab.MoveClick()) << "Cancel on the overwrite question";
    EXPECT_EQ(File(3, "dat"), "scenario three");
    EXPECT_EQ(File(7, "dat"), "scenario seven");
    boxes.Answer(forms::BoxAnswer::Ok);
    // Needs no new clicks, because the cancelled move kept source 3 and target 7.
    EXPECT_TRUE(tab.MoveClick());
    EXPECT_EQ(tab.sourceSlot, -1) << "the lists are refilled and the choices forgotten";
    EXPECT_EQ(tab.targetPanel, "No target");
    EXPECT_EQ(tab.items[3], "3 - UNUSED - ");
    EXPECT_EQ(tab.items[7], "three");
    tab.ClickSource(7);
    boxes.Answer(forms::BoxAnswer::Ok);
    EXPECT_TRUE(tab.DeleteClick());
    EXPECT_EQ(tab.items[7], "7 - UNUSED - ");
    // The deletion before it refilled the lists, so no source is chosen and the click ends in a
    // message, not a question.
    EXPECT_FALSE(tab.DeleteClick());
    // An unused slot can be chosen as well; the question still appears, and the error comes only
    // when there is no scenario file to remove.
    tab.ClickSource(5);
    boxes.Answer(forms::BoxAnswer::Ok);
    EXPECT_FALSE(tab.DeleteClick());

    // Messages and questions share one log in the order they appeared. The overwrite question
    // stands twice, once for the cancelled move and once for the accepted one, and the successful
    // clicks add no message of their own.
    const std::vector<std::string> expected = {
        "WinKFTRV Missionwright: Please select a scenario to move in the source scenario column!",
        "WinKFTRV Missionwright: Please select a scenario slot to copy to in the target slots column!",
        "WinKFTRV Missionwright: The source and the target are the same slot!",
        "WinKFTRV Missionwright: Overwrite Existing target Scenario 7 => seven?",
        "WinKFTRV Missionwright: Overwrite Existing target Scenario 7 => seven?",
        "WinKFTRV Missionwright: Delete Scenario 7 => three?",
        "WinKFTRV Missionwright: Please select a scenario to delete in the source scenario column!",
        "WinKFTRV Missionwright: Delete Scenario 5 => 5 - UNUSED - ?",
        "WinKFTRV Missionwright: error deleting file!",
    };
    EXPECT_EQ(boxes.Log(), expected);
}

} // namespace
} // namespace scenutil
