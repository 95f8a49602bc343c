#include "game/turn/engineers.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/common/mapviewvars.h"
#include "game/turn/turnfixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace turntest;
using testkit::Below;

// Records the bound of every draw and answers 0: the work loops then lift nothing and show each
// work value they try.
std::vector<int32_t> gBounds;
int32_t RecordBound(RandomDraw, int32_t bound) {
    gBounds.push_back(bound);
    return 0;
}
struct BoundRecorder {
    BoundRecorder() {
        gBounds.clear();
        gRandomHook = &RecordBound;
    }
    ~BoundRecorder() { gRandomHook = nullptr; }
};

class EngineerTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTurnBattle(); }
    static void KnownMines(int16_t x, int16_t y, int16_t count, int16_t object = 5600) {
        gMine[HexIndex(x, y)] = 1;
        gMineDetect[HexIndex(x, y)] = 1;
        PutObstacleMarker(object, x, y, count, 1);
    }
    static UnitRecord& Squad(uint8_t cls, uint8_t men = 10, uint8_t experience = 70) {
        UnitRecord& u = PutUnit(0, 0, cls, 20, 20);
        u.men = men;
        u.experience = experience;
        u.morale = 80;
        return u;
    }
};

// Mine clearing work: men x experience / 10, four times that for engineers, 250 for a mine-
// clearing tank and 150 for an engineer tank, halved after moving; the loop halves it again
// after every try.
TEST_F(EngineerTest, MineClearingWorkValues) {
    struct Case {
        const char* name;
        uint8_t unitClass;
        uint8_t hexesMoved;
        int32_t work;
    };
    const Case cases[] = {
        {"mine-clearing tank", 36, 0, 250}, {"mine-clearing tank that moved", 36, 1, 125},
        {"engineer tank", 37, 0, 150},      {"infantry squad", 1, 0, 70},
        {"engineer squad", 20, 0, 280},     {"engineer squad that moved", 20, 2, 140},
    };
    for (const Case& c : cases) {
        ResetTurnBattle();
        KnownMines(20, 20, 40);
        Squad(c.unitClass).hexesMoved = c.hexesMoved;
        BoundRecorder record;
        ClearMines(0);
        std::vector<int32_t> expected;
        for (int32_t w = c.work; w > 0; w /= 2) {
            expected.push_back(w + 1);
            expected.push_back(50);
        }
        expected.push_back(200); // the blunder check: a draw below the mines left ...
        expected.push_back(100); // ... and one above the experience
        EXPECT_EQ(gBounds, expected) << c.name;
    }
}

TEST_F(EngineerTest, WhoClearsMines) {
    // A tank, a retreating squad, a field nobody knows of: no work at all.
    KnownMines(20, 20, 40);
    Squad(13);
    {
        testkit::ScriptedRandom none({});
        ClearMines(0);
        gUnit[0] = UnitRecord{};
        Squad(1).status = kStatusRetreating;
        ClearMines(0);
        gUnit[0].status = kStatusReady;
        gMineDetect[HexIndex(20, 20)] = 0;
        ClearMines(0);
        EXPECT_EQ(none.Errors(), "");
    }
    // An engineer on a clear hex works the hex ahead of it.
    ResetTurnBattle();
    KnownMines(21, 20, 3);
    Squad(20, 10, 99);
    gLoc[0].direction0 = 0;
    TextCapture texts;
    SeedRandom(4);
    for (int turn = 0; turn < 20 && gMine[HexIndex(21, 20)]; ++turn)
        ClearMines(0);
    EXPECT_EQ(gMine[HexIndex(21, 20)], 0);
    EXPECT_EQ(+gLoc[5600].x, -1);
    EXPECT_TRUE(texts.Saw("Unit 0 CLEARS A PATH THROUGH THE MINES")) << texts.All();
}

// A lift: the work draw beats the luck draw, the morale and the suppression draws pass in turn;
// the field then stays while it has more mines than a draw of 10. The work is told, with the view
// on the field, only while the enemy has spotted the unit; unseen it lifts the mines all the same.
TEST_F(EngineerTest, LiftingMinesDrawByDraw) {
    for (uint8_t hidden : {1, 0}) {
        SCOPED_TRACE(hidden ? "hidden" : "spotted");
        ResetTurnBattle();
        KnownMines(20, 20, 12);
        Squad(36);
        gLoc[0].hidden = hidden;
        gCursorX = 5;
        gCursorY = 6;
        TextCapture texts;
        testkit::ScriptedRandom random(
            {Below(251, 200), Below(50, 10), Below(80, 5), Below(100, 50), Below(10, 3),   Below(126, 0),
             Below(50, 0),    Below(63, 60), Below(50, 1), Below(80, 0),   Below(100, 99), Below(10, 9),
             Below(32, 0),    Below(50, 0),  Below(16, 0), Below(50, 0),   Below(8, 0),    Below(50, 0),
             Below(4, 0),     Below(50, 0),  Below(2, 0),  Below(50, 0),   Below(200, 0),  Below(100, 0)});
        ClearMines(0);
        EXPECT_EQ(random.Errors(), "");
        EXPECT_EQ(+gLoc[5600].direction1, 10);
        EXPECT_EQ(+gLoc[5600].shape0, 1427);
        EXPECT_EQ(texts.Saw("Unit 0 CLEARS 2 MINES (10)"), hidden == 0) << texts.All();
        EXPECT_EQ(gCursorX == 20 && gCursorY == 20, hidden == 0) << "the view goes to the work hex";
    }
}

TEST_F(EngineerTest, OnlyEngineersClearDragonsTeeth) {
    gDragon[HexIndex(20, 20)] = 1;
    PutObstacleMarker(2030, 20, 20, 12, 1);
    Squad(1);
    {
        testkit::ScriptedRandom none({});
        ClearDragonsTeeth(0);
        EXPECT_EQ(none.Errors(), "");
    }
    for (auto [cls, work] : {std::pair<uint8_t, int32_t>{20, 70}, {37, 300}, {36, 100}}) {
        gUnit[0] = UnitRecord{};
        Squad(cls);
        BoundRecorder record;
        ClearDragonsTeeth(0);
        ASSERT_FALSE(gBounds.empty());
        EXPECT_EQ(gBounds[0], work + 1) << int(cls);
    }
    // Removed teeth end the work: the count shown is what was cleared. Work 300, one tooth lifted
    // of 6, and the 5 left are below 5 + 1.
    PlaceObject(2030, 20, 20);
    gLoc[2030].direction1 = 6;
    gUnit[0] = UnitRecord{};
    Squad(37);
    {
        TextCapture texts;
        testkit::ScriptedRandom random(
            {Below(301, 300), Below(50, 0), Below(100, 99), Below(2, 0), Below(5, 1)});
        ClearDragonsTeeth(0);
        EXPECT_EQ(random.Errors(), "");
        EXPECT_EQ(gDragon[HexIndex(20, 20)], 0);
        EXPECT_TRUE(texts.Saw("Unit 0 CLEARS 1 DRAGONS TOOTH")) << texts.All();
    }
    gDragon[HexIndex(20, 20)] = 1;
    PlaceObject(2030, 20, 20);
    gLoc[2030].direction1 = 12;
    // A lucky engineer takes them all in time.
    gUnit[0] = UnitRecord{};
    Squad(37, 10, 99);
    SeedRandom(6);
    for (int turn = 0; turn < 30 && gDragon[HexIndex(20, 20)]; ++turn)
        ClearDragonsTeeth(0);
    EXPECT_EQ(gDragon[HexIndex(20, 20)], 0);
    EXPECT_EQ(+gLoc[2030].x, -1);
}

// Wire cutting: infantry half the work, engineers more, tanks most; the experience draw first.
TEST_F(EngineerTest, CuttingWire) {
    gWire[HexIndex(20, 20)] = 1;
    PutObstacleMarker(5700, 20, 20, 1003, 1);
    Squad(1);
    {
        // 35 + 20, then the cut: one strand.
        testkit::ScriptedRandom random({Below(80, 0), Below(56, 30), Below(50, 10)});
        ClearWire(0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(+gLoc[5700].direction1, 1002);
    gUnit[0] = UnitRecord{};
    Squad(37);
    TextCapture texts;
    {
        // 70 + 85, no bonus; the cut; 2 strands, then 3.
        testkit::ScriptedRandom random(
            {Below(80, 79), Below(156, 100), Below(50, 0), Below(99, 26), Below(99, 0)});
        ClearWire(0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(gWire[HexIndex(20, 20)], 0);
    EXPECT_EQ(+gLoc[5700].x, -1);
    EXPECT_TRUE(texts.Saw("Unit 0 CLEARS A PATH THROUGH THE WIRE")) << texts.All();
}

// An engineer clears a visible enemy charge on its hex with 15 + 10 in 100 (5 after moving, and
// only 5 on the hex ahead): the charge is disarmed, marked destroyed and lifted off the map, with no
// loss booked and no draw but the clearing roll. An engineer the enemy has not spotted clears it
// unseen: no message.
TEST_F(EngineerTest, ClearingDemolitions) {
    for (uint8_t hidden : {1, 0}) {
        SCOPED_TRACE(hidden ? "hidden" : "spotted");
        ResetTurnBattle();
        Squad(20);
        gLoc[0].hidden = hidden;
        UnitRecord& c = PutUnit(1, 1, kClassDemolition, 20, 20);
        c.weaponActive[0] = c.weaponActive[2] = 1;
        c.cost = 30;
        TextCapture texts;
        {
            testkit::ScriptedRandom random({Below(100, 24)});
            ResolveDemolitions(0);
            EXPECT_EQ(random.Errors(), "");
        }
        EXPECT_EQ(c.status, kStatusDestroyed);
        EXPECT_EQ(+c.damage, 0);
        EXPECT_EQ(+gLoc[1].x, -1);
        EXPECT_EQ(c.weaponActive[0] + c.weaponActive[2], 0);
        EXPECT_EQ(texts.Saw("Unit 0 CLEARS A DEMOLITION"), hidden == 0) << texts.All();
    }
    UnitRecord& e = gUnit[0];

    // Moved: 5 in 100 on its own hex; the failed try gives the 5-in-100 draw of setting it off.
    PutUnit(1, 1, kClassDemolition, 20, 20);
    e.hexesMoved = 1;
    {
        testkit::ScriptedRandom random({Below(100, 5), Below(100, 50)});
        ResolveDemolitions(0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(gUnit[1].status, kStatusReady);
    // Hidden charges, own charges, and a squad that is not of engineers: no tries.
    gLoc[1].hidden = 1;
    PutUnit(2, 0, kClassDemolition, 20, 20);
    PutUnit(3, 0, 1, 30, 30);
    PutUnit(4, 1, kClassDemolition, 30, 30);
    {
        testkit::ScriptedRandom none({});
        ResolveDemolitions(0);
        EXPECT_EQ(none.Errors(), "");
    }
}

TEST_F(EngineerTest, ChanceOfSettingOffACharge) {
    struct Case {
        uint8_t unitClass;
        uint8_t moved;
        uint8_t status;
        bool hidden;
        int16_t chance;
    };
    const Case cases[] = {
        {1, 0, 0, true, 70},  {1, 0, 0, false, 35}, {1, 5, 0, true, 95},  {1, 2, 0, false, 41},
        {20, 0, 0, true, 2},  {20, 1, 1, true, 38}, {20, 3, 0, true, 70}, {20, 3, 0, false, 35},
        {20, 1, 0, false, 2}, {37, 0, 2, true, 35},
    };
    for (const Case& c : cases) {
        ResetTurnBattle();
        UnitRecord& u = PutUnit(0, 0, c.unitClass, 20, 20);
        u.hexesMoved = c.moved;
        u.status = c.status;
        PutUnit(1, 1, kClassDemolition, 20, 20);
        gLoc[1].hidden = c.hidden ? 1 : 0;
        EXPECT_EQ(DemolitionTriggerChance(1, 0), c.chance)
            << int(c.unitClass) << " moved " << int(c.moved) << " status " << int(c.status) << " hidden "
            << c.hidden;
    }
}

// Entering a hex with an enemy charge rolls once per charge; own charges and units out of action
// roll nothing.
TEST_F(EngineerTest, TriggeringRollsForEachEnemyCharge) {
    PutUnit(0, 0, 13, 20, 20);
    PutUnit(1, 1, kClassDemolition, 20, 20);
    PutUnit(2, 1, kClassDemolition, 20, 20);
    PutUnit(3, 0, kClassDemolition, 20, 20);
    PutUnit(4, 1, kClassDemolition, 21, 20);
    {
        testkit::ScriptedRandom random({Below(100, 99), Below(100, 99)});
        EXPECT_EQ(TriggerDemolition(20, 20, 0), 0);
        EXPECT_EQ(random.Errors(), "");
    }
    gUnit[0].status = kStatusAbandoned;
    gUnit[2].reinforceTurn = 3;
    {
        testkit::ScriptedRandom none({});
        TriggerDemolition(20, 20, 0);
        EXPECT_EQ(none.Errors(), "");
    }
}

TEST_F(EngineerTest, EngineerClasses) {
    const int engineers[] = {20, 36, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250};
    int found = 0;
    for (int c = 0; c < 256; ++c) {
        PutUnit(0, 0, uint8_t(c));
        found += IsEngineerUnit(0);
    }
    EXPECT_EQ(found, 12);
    for (int c : engineers) {
        PutUnit(0, 0, uint8_t(c));
        EXPECT_EQ(IsEngineerUnit(0), 1) << c;
    }
    EXPECT_EQ(IsEngineerUnit(-1), 0);
}

} // namespace
