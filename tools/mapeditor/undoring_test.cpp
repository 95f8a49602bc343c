/*
 * Runs the undo ring and the user snapshot over the real map tables. Each map state is a small
 * number that MarkState spreads over the copied tables and Shown reads back, so a table left out
 * of a copy shows up as a mismatch. Enter and Command imitate the editor by pushing before they
 * change the map. The tests then step with Undo and Redo and compare the state shown, the message
 * printed and, in places, the write position.
 */
#include "tools/mapeditor/undoring.h"

#include "tools/mapeditor/editor_fixture.h"

#include <cstring>

#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"

namespace {

using namespace mapeditor;
using editortest::gPrinted;
using editortest::Printed;

constexpr int kProbe = HexIndex(5, 5);
constexpr int kProbeObject = 3000;

// The map as state v: each of the copied planes holds v at the probe hex, and a damage object
// stands on a hex of its own.
void MarkState(int16_t v) {
    gTerrain[kProbe] = gRiver[kProbe] = gRoad[kProbe] = gPaved[kProbe] = gField[kProbe] = gTerId[kProbe] = v;
    // Count takes v modulo 7 and the object's x is 1 + v modulo 30, which keeps both small. State
    // 12, for example, gives count 5 and x 13.
    gEdge[kProbe].count = uint8_t(v % 7);
    gEdge[kProbe].tiles[0] = uint16_t(v);
    gBlock[kProbe].elevation = v;
    gBlock[kProbe].flags = uint32_t(v);
    gLoc[kProbeObject].x = int16_t(1 + v % 30);
    gLoc[kProbeObject].y = 2;
}

// The state the map shows, once every plane agrees on it.
int16_t Shown() {
    // The terrain plane gives the state and the others are held against it. The checks are not
    // fatal, so one call reports each table that differs.
    const int16_t v = gTerrain[kProbe];
    EXPECT_EQ(gRiver[kProbe], v);
    EXPECT_EQ(gRoad[kProbe], v);
    EXPECT_EQ(gPaved[kProbe], v);
    EXPECT_EQ(gField[kProbe], v);
    EXPECT_EQ(gTerId[kProbe], v);
    EXPECT_EQ(int(gEdge[kProbe].count), v % 7);
    EXPECT_EQ(int(gEdge[kProbe].tiles[0]), v);
    EXPECT_EQ(int(gBlock[kProbe].elevation), v);
    EXPECT_EQ(uint32_t(gBlock[kProbe].flags), uint32_t(v));
    EXPECT_EQ(int(gLoc[kProbeObject].x), 1 + v % 30);
    return v;
}

class UndoRingTest : public editortest::MapTablesTest {
  protected:
    void SetUp() override {
        MapTablesTest::SetUp();
        // ClearUndoState leaves these two where they are, so they are zeroed here; otherwise the
        // slot numbers in the messages would depend on the tests run before.
        gUndoRing.writePos = gUndoRing.cursor = 0;
        ClearUndoState();
    }
    // The edit screen's entry: state 0 is stored once.
    static void Enter() {
        MarkState(0);
        PushUndo();
    }
    // A command that changes the map: the ring stores the map first.
    static void Command(int16_t newState) {
        // The push has to come first: the slot must hold the map as it was before the change.
        PushUndo();
        MarkState(newState);
    }
    static void Undo() {
        // Emptied before each step, so that Printed and the empty check see the messages of this
        // step alone.
        gPrinted.clear();
        UndoStep();
    }
    static void Redo() {
        gPrinted.clear();
        RedoStep();
    }
};

// After the entry and three commands, slots 0 to 3 hold states 0, 0, 1 and 2, and state 3 is only
// on the map. The first Undo keeps state 3 aside and goes to slot 3, which the message counts from
// one as point 4.
TEST_F(UndoRingTest, UndoStepsBackACommandAtATimeAndRedoComesBackToTheNewestState) {
    Enter();
    Command(1);
    Command(2);
    Command(3);
    Undo();
    EXPECT_EQ(Shown(), 2) << "the map before the last command";
    EXPECT_TRUE(Printed("At Undo point 4\n")) << "slot 0 holds the entry, slots 1 to 3 the commands";
    Undo();
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Printed("At Undo point 3\n"));
    Redo();
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(Printed("Advance to Redo point 4\n"));
    Redo();
    EXPECT_EQ(Shown(), 3) << "the map as the last command left it is not lost";
    Redo();
    EXPECT_EQ(Shown(), 3) << "at the newest state Redo does nothing";
    EXPECT_TRUE(gPrinted.empty());
    Undo();
    EXPECT_EQ(Shown(), 2);
}

// Only slot 0 is in use, so a second Undo walks round the ring and finds it again. Redo from there
// goes directly to the state kept at the first Undo.
TEST_F(UndoRingTest, WithOneUsedSlotUndoRestoresItEveryTimeAndRedoReturnsToTheNewest) {
    Enter();
    MarkState(1); // a change that stores nothing first, as the generator screen's
    Undo();
    EXPECT_EQ(Shown(), 0);
    Undo();
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Printed("At Undo point 1\n"));
    Redo();
    EXPECT_EQ(Shown(), 1);
    Redo();
    EXPECT_EQ(Shown(), 1);
}

// The push of command s stores state s - 1. At the end slot 1 holds 12, slot 0 holds 11, slot 11
// holds 10, and so on down to slot 2 with state 1.
TEST_F(UndoRingTest, FullRingKeepsTheLastTwelveAndStepsRoundBothWays) {
    Enter();
    // Thirteen pushes in all: the twelfth overwrites slot 0 (the entry), the thirteenth slot 1.
    for (int16_t s = 1; s <= 13; ++s)
        Command(s);
    EXPECT_EQ(gUndoRing.writePos, 2);
    Undo();
    EXPECT_EQ(Shown(), 12);
    EXPECT_TRUE(Printed("At Undo point 2\n"));
    Undo();
    EXPECT_EQ(Shown(), 11);
    EXPECT_TRUE(Printed("At Undo point 1\n"));
    Undo();
    EXPECT_EQ(Shown(), 10) << "back from slot 0 to slot 11";
    EXPECT_TRUE(Printed("At Undo point 12\n"));
    Redo();
    EXPECT_EQ(Shown(), 11) << "forward from slot 11 to slot 0";
    EXPECT_TRUE(Printed("Advance to Redo point 1\n"));
    // From slot 0 ten steps back pass slots 11 to 3 and stop at slot 2, the next one to be
    // overwritten.
    for (int k = 0; k < 10; ++k)
        Undo();
    EXPECT_EQ(Shown(), 1) << "the oldest state the ring holds";
    Undo();
    EXPECT_EQ(Shown(), 12) << "past the oldest the ring starts again at the newest slot";
    Redo();
    EXPECT_EQ(Shown(), 13);
}

// The two Undos go back to slot 1, but the new push still writes slot 3, because stepping moves
// the cursor and not writePos. Slots 1 and 2 stay in use, which is why a second Undo finds state 1
// in slot 2.
TEST_F(UndoRingTest, APushAfterUndoWritesAtTheNextSlotAndDropsTheStatesUndone) {
    Enter();
    Command(1);
    Command(2);
    Undo();
    Undo();
    EXPECT_EQ(Shown(), 0);
    Command(7);
    EXPECT_EQ(gUndoRing.writePos, 4) << "the slots stepped over keep their contents";
    Undo();
    EXPECT_EQ(Shown(), 0);
    Undo();
    EXPECT_EQ(Shown(), 1) << "slot 2 still holds the state before command 2";
    Redo();
    Redo();
    EXPECT_EQ(Shown(), 7);
}

// Slots 0 and 1 are stored at 40 x 30 and slot 2 at 60 x 120. The first Undo meets no change of
// size; the second does, and the rebuilt border replaces the 77 that slot 1 had copied.
TEST_F(UndoRingTest, ASlotOfAnotherSizeBringsItsSizeAndANewBorder) {
    UseMap(40, 30);
    Enter();
    gRoad[HexIndex(39, 5)] = 77; // a road on the right-hand border column
    Command(1);
    UseMap(60, 120);
    Command(2);
    Undo();
    EXPECT_EQ(gMaxX, 60);
    EXPECT_EQ(gMaxY, 120);
    Undo();
    EXPECT_EQ(gMaxX, 40) << "stepped to a slot stored at 40 x 30";
    EXPECT_EQ(gMaxY, 30);
    EXPECT_EQ(gRoad[HexIndex(39, 5)], kNoTile) << "the border was rebuilt";
    // Between slots of one size the border stays as copied.
    gUndoRing.writePos = gUndoRing.cursor = 0;
    ClearUndoState();
    Enter();
    gRoad[HexIndex(39, 5)] = 77;
    Command(1);
    Undo();
    EXPECT_EQ(gRoad[HexIndex(39, 5)], 77);
}

// Slot 1 is stored with label 1 set, slot 2 with the label cleared and no flag placed. Two Undos
// therefore bring back the label number but not the text it refers to.
TEST_F(UndoRingTest, TextsScenarioAndByteLayersAreNoPartOfTheCopy) {
    std::strcpy(gMapText[1], "Hill 112");
    gBlock[HexIndex(8, 8)].label = 1;
    gScenario.location = 12;
    gScenario.region = 0;
    gScenario.vhX[0] = 8;
    Enter();
    // Clear all map text strings, then a generated map with its objective flags on new hexes.
    Command(1);
    std::memset(gMapText, 0, sizeof gMapText);
    gBlock[HexIndex(8, 8)].label = 0;
    Command(2);
    gScenario.location = 40;
    gScenario.region = 3;
    gScenario.vhX[0] = 20;
    PlaceObject(kObjFlagFirst, 20, 20);
    gSmoke[HexIndex(6, 6)] = 33;
    gMine[HexIndex(6, 6)] = 1;
    Undo();
    EXPECT_EQ(int(gLoc[kObjFlagFirst].x), -1) << "the flag objects come back";
    EXPECT_EQ(gScenario.location, 40) << "the victory hexes, location and region do not";
    EXPECT_EQ(gScenario.region, 3);
    EXPECT_EQ(gScenario.vhX[0], 20);
    EXPECT_EQ(gSmoke[HexIndex(6, 6)], 33);
    EXPECT_EQ(gMine[HexIndex(6, 6)], 1);
    Undo();
    EXPECT_EQ(int(gBlock[HexIndex(8, 8)].label), 1) << "the label numbers live in the hex records";
    EXPECT_EQ(gMapText[1][0], 0) << "the texts do not come back";
}

// The snapshot holds state 1. Restoring it changes the map while the cursor stays on slot 3, so
// Redo still goes on to the kept state 3.
TEST_F(UndoRingTest, SnapshotRestoredAfterUndoLeavesTheUndoneStatesInTheRing) {
    Enter();
    Command(1);
    gPrinted.clear();
    TakeUserSnapshot();
    EXPECT_TRUE(Printed("Saving User Snapshot of Map\n"));
    EXPECT_EQ(gUserSnapshot.taken, 1);
    Command(2);
    Command(3);
    Undo();
    EXPECT_EQ(Shown(), 2);
    gPrinted.clear();
    RestoreUserSnapshot();
    EXPECT_TRUE(Printed("Restoring User Snapshot of Map\n"));
    EXPECT_EQ(Shown(), 1);
    Redo();
    EXPECT_EQ(Shown(), 3) << "no step of the ring was lost to the snapshot";
}

// Two pushes leave writePos at 2, and clearing does not move it. The next entry therefore goes
// into slot 2, and Undo must find it there.
TEST_F(UndoRingTest, StartOfARunEmptiesRingAndSnapshotButKeepsTheirPlaces) {
    Enter();
    Command(1);
    TakeUserSnapshot();
    ClearUndoState();
    EXPECT_EQ(gUserSnapshot.taken, 0);
    EXPECT_EQ(gUndoRing.writePos, 2);
    MarkState(5);
    Undo();
    EXPECT_EQ(Shown(), 5) << "no slot in use: nothing to step to";
    Enter();
    EXPECT_EQ(gUndoRing.writePos, 3) << "the next push writes where the last run left off";
    MarkState(6);
    Undo();
    EXPECT_EQ(Shown(), 0);
}

} // namespace
