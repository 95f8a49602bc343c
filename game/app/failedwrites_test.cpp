// Every kind of file the game writes, written onto a full disk: the old file stays whole and the
// player is told in the failure box with the file and the reason, until a key.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/common/appstate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/prefs.h"
#include "game/files/saveblock.h"
#include "game/menus/comments.h"
#include "game/menus/savelists.h"
#include "game/shell/screenkit_fixture.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "testkit/testkit.h"

namespace {

namespace sc = winsys::scripted;

std::vector<std::string> gPrinted;
uint8_t gFilterRange = 12;
void RecordPrinted(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gPrinted.push_back(text ? text : "");
}

class FailedWrites : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* f : {"game data", "saved games", "campaigns"})
            ASSERT_TRUE(winsys::CreateDirectory(folder_.Path() + "/" + f));
        ASSERT_TRUE(folder_.Write("PBEM Games/KfEml003.dat", std::string("a turn file to scramble")));
        ASSERT_TRUE(SetGameFolder(folder_.Path()));
        gEmail = {};
        gPrinted.clear();
        ForgetToldAutoSaveFailure();
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        ScreenFixture::TearDown();
    }
    testkit::TempGameFolder folder_;
};

TEST_F(FailedWrites, EachKindOfFileKeepsItsOldBytesAndTheFailureIsToldUntilAKey) {
    struct Case {
        const char* what;
        const char* file; // as the box names it, relative to the game folder
        std::function<void()> change;
        std::function<bool()> write;       // true when it wrote the file
        const char* consequence = nullptr; // told under the reason, when the writer says one
    };
    // The writers without a result have written when they told nothing.
    const Case cases[] = {
        {"a saved game", "saved games/KfSv003.dat", [] { gScenario.turn = 7; },
         [] { return WriteSaveFile(kSaveGame, 3, 0, nullptr); }},
        {"a slot's comment", "saved games/KfSv003.cmt",
         [] { std::snprintf(gSaveComment, sizeof gSaveComment, "the new comment"); },
         [] { return WriteSaveComment(3, false); }},
        {"the preferences", "game data/Game Preferences.ini", [] { gPref.PREF_HIT0 = 55; },
         [] {
             WritePreferencesFile();
             return gPrinted.empty();
         },
         "The preferences hold until the program ends, but are not saved."},
        {"a standard op-fire filter", "game data/opfire.INI", [] { gFilterRange = 30; },
         [] {
             OpFireFilterRecord r{};
             r.afvRange = gFilterRange;
             SaveOpFireFilter(2, r);
             return gPrinted.empty();
         }},
        {"the PBEM security store", kSecurityStoreFile, [] { gSecurityRecord[0] = 4321; },
         [] { return WriteSecurityRecord(4); }},
        {"a user campaign", "campaigns/ucamp003.dat", [] { gUserCampaignImage[10] ^= 0xFF; },
         [] { return WriteUserCampaignFile(3); }},
        {"the PBEM slot memory", kPbemSlotsFile, [] { ++gPBEMMode; },
         [] {
             RememberPbemSlot(4);
             return gPrinted.empty();
         }},
        {"a PBEM turn file scrambled for sending", "PBEM Games/KfEml003.dat", [] {},
         [] { return ScrambleSlotFile(3, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPrinted.clear();
        ASSERT_TRUE(c.write()) << "the old file, written while the disk had room";
        const std::string old = folder_.Read(c.file);
        ASSERT_FALSE(old.empty());
        c.change();
        gTextDrawHook = RecordPrinted;
        if (&c == &cases[0])
            sc::Call([] { EXPECT_FALSE(testkit::SaveLastFrame("failed_write_box").empty()); });
        sc::Key(winsys::VK_SPACE); // the player's answer to the box
        bool wrote;
        {
            const std::string name = c.file;
            testkit::FailingWrites full(name.substr(name.find_last_of('/') + 1));
            wrote = c.write();
        }
        gTextDrawHook = nullptr;
        EXPECT_FALSE(wrote);
        EXPECT_EQ(folder_.Read(c.file), old) << "the old file whole";
        std::vector<std::string> told = {"File save failed!.  Press any key to continue ...", c.file,
                                         std::strerror(ENOSPC)};
        if (c.consequence) told.push_back(c.consequence);
        EXPECT_EQ(gPrinted, told);
        EXPECT_FALSE(sc::InputPending()) << "the box waited for the key";
        gPrinted.clear();
        EXPECT_TRUE(c.write()) << "and the next write, with room again, goes through";
        EXPECT_NE(folder_.Read(c.file), old);
    }
    EXPECT_FALSE(winsys::FileExists(folder_.Path() + "/PBEM Games/KfEml003.new")) << "no work file left";
}

TEST_F(FailedWrites, AnAutoSaveWhoseCommentCannotBeWrittenIsToldAndTheSlotKeepsItsOldComment) {
    ASSERT_TRUE(folder_.Write("saved games/KfSv000.cmt", std::string("an older comment")));
    gTextDrawHook = RecordPrinted;
    sc::Key(winsys::VK_SPACE);
    {
        testkit::FailingWrites full("KfSv000.cmt");
        AutoSaveGame();
    }
    gTextDrawHook = nullptr;
    EXPECT_EQ(folder_.Read("saved games/KfSv000.cmt"), "an older comment");
    EXPECT_EQ(gPrinted, (std::vector<std::string>{"File save failed!.  Press any key to continue ...",
                                                  "saved games/KfSv000.cmt", std::strerror(ENOSPC),
                                                  "Later auto-saves of this battle that fail are told on the "
                                                  "message bar."}));
    EXPECT_FALSE(sc::InputPending()) << "the box waited for the key";
}

} // namespace

namespace {

// In a folder where no auto-save can be written (two a turn) the box tells it once in a battle,
// with what follows; the later failures of that battle come back as the message bar's line and
// wait for no key. A later battle (its turn counter lower again) is told in the box once more.
TEST_F(FailedWrites, AFailingAutoSaveIsToldInTheBoxOnceABattleThenOnTheBar) {
    testkit::FailingWrites readOnly("", EACCES);
    gTextDrawHook = RecordPrinted;
    const std::string bar = std::string("Auto-save failed: ") + std::strerror(EACCES);
    struct Step {
        uint8_t turn;
        bool box; // else the bar's line
    } steps[] = {{1, true}, {1, false}, {2, false}, {2, false}, {9, false}, {1, true}, {1, false}};
    for (const Step& st : steps) {
        SCOPED_TRACE(int(st.turn));
        gScenario.turn = st.turn;
        gPrinted.clear();
        if (st.box) sc::Key(winsys::VK_SPACE);
        const std::string note = AutoSaveGame();
        EXPECT_FALSE(sc::InputPending()) << "a box waited for its key, and only a box";
        if (st.box) {
            EXPECT_EQ(note, "");
            ASSERT_FALSE(gPrinted.empty());
            EXPECT_EQ(gPrinted.front(), "File save failed!.  Press any key to continue ...");
            EXPECT_EQ(gPrinted.back(), "Later auto-saves of this battle that fail are told on the message bar.");
        } else {
            EXPECT_EQ(note, bar);
            EXPECT_TRUE(gPrinted.empty()) << "no box";
        }
    }
    gTextDrawHook = nullptr;
}

} // namespace
