/*
 * Checks message timing, visibility, ink and sound recording against a scripted window system with
 * a virtual clock. The fixture resets the shared delay settings and the list of drawn texts before
 * each test, and Elapsed measures a wait as the difference between two clock readings. The message
 * test hooks text drawing through CatchText, while the sound test reads the recorder's buffer
 * directly.
 */
#include "game/combat/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/combat/combatfixture.h"
#include "game/files/recorder.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/settings.h"
#include "platform/winsys/scripted.h"

namespace {

namespace sc = winsys::scripted;

struct DrawnText {
    std::string text;
    uint8_t ink;
};
// Global because the drawing hook is a plain function with no fixture to write to; SetUp empties
// it for each test. The strings are copies, so they can be checked after the drawing call has
// returned.
std::vector<DrawnText> gDrawn;
void CatchText(gfx::Pane*, int16_t, int16_t, const uint8_t* colourMap, const char* text) {
    // The ink is taken from entry 9 of the colour map, the same entry the message test reads
    // afterwards to see that plain ink is back.
    gDrawn.push_back({text, colourMap[9]});
}

class BattleMessageTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ResetCombat();
        // Pauses take time only with this switched on; the pause test turns it off at its end to
        // check that the wait vanishes.
        gDisplayDelays = 1;
        gDelayAdjust = 0;
        gDrawn.clear();
    }
    void TearDown() override {
        // The hook and the recorder channels are global, so they are released here, before the
        // base fixture closes down, and cannot reach into the next test.
        gTextDrawHook = nullptr;
        gDelayAdjust = 0;
        for (int16_t c = 0; c < kRecorderChannels; ++c)
            CloseRecorderChannel(c);
        ScreenFixture::TearDown();
    }
    template <typename F> static uint32_t Elapsed(F wait) {
        const uint32_t start = sc::Now();
        wait();
        return sc::Now() - start;
    }
};

// Each reading of the virtual clock moves it on by 1 ms, so a wait lasts its length and a little.
constexpr uint32_t kSlack = 10;

TEST_F(BattleMessageTest, MessagePauseFollowsTheMessageDelay) {
    // Delays 9 and -1 lie outside the table and fall back to 500 ms. Delay 4 with -1300 comes to
    // -50 and is lifted to the 20 ms floor.
    struct Case {
        int16_t delay;
        int32_t adjust;
        uint32_t want;
    } cases[] = {{0, 0, 250}, {1, 0, 500},  {2, 0, 750},    {3, 0, 1000},  {4, 0, 1250},
                 {9, 0, 500}, {-1, 0, 500}, {1, -1000, 20}, {0, 100, 350}, {4, -1300, 20}};
    for (const Case& c : cases) {
        gPref.PREF_DELAY = c.delay;
        gDelayAdjust = c.adjust;
        const uint32_t t = Elapsed([] { MessagePause(); });
        EXPECT_GE(t, c.want) << c.delay << " " << c.adjust;
        EXPECT_LT(t, c.want + kSlack) << c.delay << " " << c.adjust;
    }
    gDisplayDelays = 0;
    EXPECT_LT(Elapsed([] { MessagePause(); }), 2u) << "display delays off: no pause";
}

TEST_F(BattleMessageTest, ShortPauseAndWaitSteps) {
    // Integer division drops the fraction: delay 0 gives 1000 / 6 = 166 and delay 4 gives 5000 / 6
    // = 833.
    const uint32_t shortPause[] = {166, 333, 500, 666, 833};
    for (int16_t d = 0; d <= 4; ++d) {
        gPref.PREF_DELAY = d;
        const uint32_t t = Elapsed([] { ShortMessagePause(); });
        EXPECT_GE(t, shortPause[d]) << d;
        EXPECT_LT(t, shortPause[d] + kSlack) << d;
    }
    gPref.PREF_DELAY = -2;
    EXPECT_LT(Elapsed([] { ShortMessagePause(); }), 166 + kSlack) << "a negative delay counts as 0";

    gPref.PREF_DELAY = 0;
    EXPECT_LT(Elapsed([] { WaitMessageDelaySteps(500); }), 1 + kSlack) << "500 x 0 + 1 ms";
    gPref.PREF_DELAY = 4;
    uint32_t t = Elapsed([] { WaitMessageDelaySteps(500); });
    // 500 steps at delay 4 make 500 x 4 + 1 = 2001 ms.
    EXPECT_GE(t, 2001u);
    EXPECT_LT(t, 2001 + 6 * kSlack) << "waits of 5 ms between the polls";
    // The scripted key arrives 300 ms into the wait, so ending below 400 ms shows that input cut
    // the 2001 ms short.
    sc::Wait(300);
    sc::Key('A');
    t = Elapsed([] { WaitMessageDelaySteps(500); });
    EXPECT_LT(t, 400u) << "a key ends the wait early";
}

TEST_F(BattleMessageTest, MessagesAboutAUnitShowOnlyWhileItIsSpotted) {
    PutUnit(3, 1, 1).fireOrder = kNoFireOrder;
    // The copy fills the name with "Rifle Platoon 2n" and leaves no end mark. The %.15s in the
    // format stops the read inside the array and gives "Rifle Platoon 2".
    std::memcpy(gUnit[3].name, "Rifle Platoon 2nd", sizeof gUnit[3].name); // 16 bytes, no terminator
    gPref.PREF_DELAY = 0;
    gTextDrawHook = CatchText;
    gLoc[3].hidden = 1;
    // Taken before the hidden message so that both later checks compare with the same count:
    // unchanged while hidden, higher once shown.
    const size_t frames = sc::Frames().size();
    EXPECT_FALSE(ShowBattleMessage(3, 16, 12, "%.15s HIT", gUnit[3].name));
    EXPECT_TRUE(gDrawn.empty());
    EXPECT_EQ(sc::Frames().size(), frames) << "nothing presented";

    gLoc[3].hidden = 0;
    const uint32_t t = Elapsed([] { EXPECT_TRUE(ShowBattleMessage(3, 16, 12, "%.15s HIT", gUnit[3].name)); });
    // Stops the test if nothing was drawn, since the next lines index the first entry.
    ASSERT_EQ(gDrawn.size(), 1u);
    EXPECT_EQ(gDrawn[0].text, "Rifle Platoon 2 HIT");
    EXPECT_EQ(gDrawn[0].ink, 14) << "battle messages in ink 14";
    EXPECT_EQ(gTextColourMaps[0][9], 10) << "and plain text in 10 afterwards";
    EXPECT_EQ(gCurrentPane, kMessageBarPane);
    EXPECT_EQ(gTextBackground, -1) << "transparent text";
    EXPECT_GT(sc::Frames().size(), frames) << "the bar is shown";
    EXPECT_GE(t, 250u) << "then the message pause";
    ASSERT_NE(sc::LastFrame(), nullptr);
    testkit::SaveLastFrame("battle_message");

    // A message that names no unit is always shown.
    gDrawn.clear();
    EXPECT_TRUE(ShowBattleMessage(-1, 16, 12, "ARTILLERY INCOMING"));
    EXPECT_EQ(gDrawn.size(), 1u);
}

TEST_F(BattleMessageTest, CombatSoundsAreRecordedForTheReplay) {
    ASSERT_TRUE(OpenRecorderChannel(1000, 0, 1));
    PlayCombatSound(22);
    // One sound event takes six bytes: four for the event kind and two for the sound number, both
    // read back low byte first.
    ASSERT_EQ(gRecChannel[0].writePos, 6u);
    const uint8_t* b = gRecBuffer[0];
    EXPECT_EQ(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24, kEventSound);
    EXPECT_EQ(b[4] | b[5] << 8, 22);
}

} // namespace
