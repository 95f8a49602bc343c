#include "game/files/recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/shapecache.h"

namespace {

class RecorderTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CreateBlockHeap(40'000'000)); // the screen fixture keeps an arena that exists
        ScreenFixture::SetUp();
        gRecorderEnabled = 1;
        gScenario.recorderChannel = 0xFFFF;
        std::memset(gUnit, 0, sizeof gUnit);
        std::memset(gLeader, 0, sizeof gLeader);
        std::memset(gLoc, 0xFF, sizeof gLoc);
        for (int u = 0; u < 6; ++u) {
            gUnit[u].inUse = 1;
            gUnit[u].side = uint8_t(u % 2);
            gUnit[u].men = uint8_t(10 + u);
            gUnit[u].leader = kNoUnit;
            gUnit[u].crewLink = kNoUnit;
            gUnit[u].formation = kNoUnit;
            gUnit[u].carriedBy = -1;
            gUnit[u].firstPassenger = -1;
            gUnit[u].unitType = kNoUnit;
            for (int s = 0; s < 4; ++s)
                gUnit[u].weapon[s] = -1;
            gLoc[u] = MapObjectRecord{int16_t(5 + u), 7, 0, 100, kNoShape, 0, 0, 0, 0, 0, 1};
        }
        gUnitCount = 6;
        gLeader[2].inUse = 1;
        gLeader[2].unit = 2;
        gLeader[2].rally = 9;
    }
    void TearDown() override {
        for (int16_t c = 0; c < kRecorderChannels; ++c)
            CloseRecorderChannel(c);
        ScreenFixture::TearDown();
    }
};

TEST_F(RecorderTest, ReplayShowsTheRecordedTurnThenRestoresThePresent) {
    StartChannelRecording(1);
    ASSERT_EQ(int(gRecChannel[1].allocated), 1);
    EXPECT_EQ(int64_t(gScenario.recorderChannel), int64_t(1));
    PlaceObject(3, 20, 30); // recorded through the map objects
    gUnit[3].men = 1;
    RecordEvent(kEventUnit, 3);
    const MapObjectRecord atEnd = gLoc[3];
    PauseRecording(1);

    // Side 0 moves on: the present differs from the recorded turn.
    gUnit[3].men = 40;
    PlaceObject(3, 9, 9);
    gLeader[2].rally = 1;
    std::vector<MapObjectRecord> objectsOfToday(gLoc, gLoc + 10);

    // Side 0 watches side 1's turn: the replay ends on the turn's last state, then the present
    // comes back from the temporary channel.
    StartChannelRecording(0);
    PlayBackLastTurn(0);
    EXPECT_EQ(int(gRecChannel[kReplayChannel].allocated), 0); // the temporary channel is gone
    EXPECT_EQ(int(gRecChannel[0].recording), 1);              // side 0 records again
    EXPECT_EQ(int(gUnit[3].men), 40);
    EXPECT_EQ(int(gLeader[2].rally), 1);
    EXPECT_EQ(std::memcmp(objectsOfToday.data(), gLoc, sizeof(MapObjectRecord) * 10), 0);

    // Played alone, the recorded turn ends on its own last state.
    ClearUnitTables();
    gRecChannel[1].readPos = 0;
    EXPECT_GT(PlayBackChannel(1, 1'000'000), 0);
    EXPECT_EQ(int(gUnit[3].men), 1);
    EXPECT_EQ(int(gLoc[3].x), int(atEnd.x));
    EXPECT_EQ(int(gLeader[2].rally), 9);
    EXPECT_EQ(int(gUnitCount), 6);
}

TEST_F(RecorderTest, AnEventThatDoesNotFitIsNotWrittenAndTheChannelStops) {
    ASSERT_TRUE(OpenRecorderChannel(400, 0, 1));
    RecordEvent(kEventUnit, 1); // 4 + 2 + 261 bytes
    ASSERT_EQ(int64_t(gRecChannel[0].writePos), 267);
    RecordEvent(kEventUnit, 2); // would need 534 bytes
    EXPECT_EQ(int64_t(gRecChannel[0].writePos), int64_t(267u));
    EXPECT_EQ(int64_t(gRecChannel[0].recording), int64_t(0));
    RecordEvent(kEventSound, 3); // small enough, but the channel has stopped
    EXPECT_EQ(int64_t(gRecChannel[0].writePos), int64_t(267u));
    gUnit[1].men = 0;
    EXPECT_EQ(PlayBackChannel(0, 100), 1);
    EXPECT_EQ(int64_t(gUnit[1].men), int64_t(11));
}

TEST_F(RecorderTest, ATornOrUnknownTailEndsTheReplay) {
    ASSERT_TRUE(OpenRecorderChannel(10'000, 0, 1));
    RecordEvent(kEventLeader, 2);
    RecordEvent(kEventLeader, 2);
    const uint32_t whole = gRecChannel[0].writePos;
    gLeader[2].rally = 0;
    // Cut inside the second event: the first is replayed, the torn one is not.
    SetChannelPositions(0, int32_t(whole - 10), 0);
    EXPECT_EQ(PlayBackChannel(0, 100), 1);
    // A stop in the middle halts there; an unknown kind skips the rest.
    const int32_t stop = kEventStop, odd = 99;
    SetChannelPositions(0, int32_t(whole), 0);
    std::memcpy(gRecBuffer[0] + whole / 2, &stop, 4);
    EXPECT_EQ(PlayBackChannel(0, 100), 1);
    EXPECT_EQ(int64_t(gRecChannel[0].readPos), int64_t(whole / 2 + 4));
    SetChannelPositions(0, -1, 0);
    std::memcpy(gRecBuffer[0] + whole / 2, &odd, 4);
    EXPECT_EQ(PlayBackChannel(0, 100), 1);
    EXPECT_EQ(int64_t(gRecChannel[0].readPos), int64_t(whole));
}

TEST_F(RecorderTest, TextHookRecordsFixedPanesButTheMapPane) {
    ASSERT_TRUE(OpenRecorderChannel(10'000, 0, 1));
    SetDrawRecordingHooks(1);
    DrawTextOnPane(gPanes[0], 1, 1, gTextColourMaps[0], "map");
    EXPECT_EQ(int64_t(gRecChannel[0].writePos), int64_t(0u));
    DrawTextOnPane(gPanes[3], 4, 5, gTextColourMaps[2], "bar");
    FillPaneRecorded(0, 12);
    const uint32_t beforeWait = gRecChannel[0].writePos;
    Delay(25); // a timed wait while drawing is recorded
    EXPECT_EQ(int64_t(gRecChannel[0].writePos), int64_t(beforeWait + 8));
    gRecChannel[0].writePos = beforeWait;
    SetDrawRecordingHooks(0);
    EXPECT_EQ(gTextDrawHook, nullptr);
    // kind 1 {pane 3, 4, 5, ink, 3, "bar"} and kind 9 {pane 0, colour 12}
    const uint8_t* b = gRecBuffer[0];
    ASSERT_EQ(int64_t(gRecChannel[0].writePos), 4 + 10 + 3 + 4 + 4);
    int32_t kind;
    std::memcpy(&kind, b, 4);
    EXPECT_EQ(kind, kEventText);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(b[12], 3);
    EXPECT_EQ(std::memcmp(b + 14, "bar", 3), 0);
    std::memcpy(&kind, b + 17, 4);
    EXPECT_EQ(kind, kEventPaneFill);
    EXPECT_EQ(b[23], 12);
}

TEST_F(RecorderTest, AClearedMessageBarIsClearedAgainInTheReplay) {
    ASSERT_TRUE(OpenRecorderChannel(10'000, 0, 1));
    SetDrawRecordingHooks(1);
    gfx::FillPane(gPanes[3], 7);
    ClearMessageBar();
    SetDrawRecordingHooks(0);
    ASSERT_EQ(int64_t(gRecChannel[0].writePos), 4 + 2 + 2) << "one pane fill: kind, pane, colour";
    int32_t kind;
    std::memcpy(&kind, gRecBuffer[0], 4);
    EXPECT_EQ(kind, kEventPaneFill);
    EXPECT_EQ(gRecBuffer[0][4], 3);
    gfx::FillPane(gPanes[3], 7);
    EXPECT_EQ(PlayBackChannel(0, 100), 1);
    EXPECT_EQ(gfx::GetPixel(gPanes[3], 0, 0), 0);
}

TEST_F(RecorderTest, AReplayedUnitWithLinksOutsideTheTablesEndsTheReplay) {
    ASSERT_TRUE(OpenRecorderChannel(10'000, 0, 1));
    gUnit[4].carriedBy = 3000;
    RecordEvent(kEventUnit, 4);
    gUnit[4].carriedBy = -1;
    EXPECT_EQ(PlayBackChannel(0, 100), 0);
    EXPECT_EQ(int64_t(gUnit[4].carriedBy), int64_t(-1));
}

} // namespace

namespace {

void OtherTextHook(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char*) {}
void OtherFrameHook(int) {}

// An action records its drawing and gives back the hooks it found: an action inside another leaves
// the outer one recording, and a hook of another kind (a text capture) comes back after the shot.
TEST(DrawRecordingTest, GivesBackTheHooksItFound) {
    SetTextDrawHook(OtherTextHook);
    SetFrameHook(OtherFrameHook);
    {
        const DrawRecording shot;
        const TextDrawHook recording = gTextDrawHook;
        EXPECT_NE(recording, &OtherTextHook);
        EXPECT_NE(gFrameHook, &OtherFrameHook);
        {
            const DrawRecording charges;
            EXPECT_EQ(gTextDrawHook, recording);
        }
        EXPECT_EQ(gTextDrawHook, recording) << "the shot is still recorded after the charges went off";
    }
    EXPECT_EQ(gTextDrawHook, &OtherTextHook);
    EXPECT_EQ(gFrameHook, &OtherFrameHook);
    SetTextDrawHook(nullptr);
    SetFrameHook(nullptr);
}

} // namespace
