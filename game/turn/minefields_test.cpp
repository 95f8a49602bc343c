#include "game/turn/minefields.h"

#include <gtest/gtest.h>

#include "game/common/mapviewvars.h"
#include "game/turn/turnfixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace turntest;
using testkit::Below;

constexpr int16_t kMarker = 5400;

class MinefieldTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTurnBattle(); }
    // A field of `count` mines of side 1 on (21, 20); known to both sides or not.
    static void LayField(int16_t count, bool known) {
        const int idx = HexIndex(21, 20);
        gMine[idx] = 1;
        gMineDetect[idx] = known ? 1 : 0;
        PutObstacleMarker(kMarker, 21, 20, count, 1);
    }
    static bool FieldGone() { return gMine[HexIndex(21, 20)] == 0 && gLoc[kMarker].x == -1; }
};

// The share of n fresh trials (set up by `trial` after the field is laid again) in which a mine
// went off, from one stream of draws.
template <typename Trial> double BlastRate(int n, Trial trial) {
    SeedRandom(9);
    int blasts = 0;
    for (int i = 0; i < n; ++i) {
        gLoc[kMarker].direction1 = 100;
        gMine[HexIndex(21, 20)] = 1;
        PlaceObject(kMarker, 21, 20);
        trial();
        blasts += gLoc[kMarker].direction1 < 100 || gLoc[kMarker].x == -1;
    }
    return double(blasts) / n;
}

// What a known field costs to walk into: c = mines + hexes moved, minus 5 for a known field and at
// most 30 then; careful troops that have not moved divide by 10 first, engineers by 5. A mine goes
// off when RandomBelow(50) is not above c.
TEST_F(MinefieldTest, ChancesOfSettingMinesOff) {
    struct Case {
        const char* name;
        uint8_t unitClass;
        uint8_t movesUsed;
        bool known;
        double expected;
    };
    const Case cases[] = {
        {"known, walked in", 1, 2, true, 31.0 / 50},       // min(100 + 1 - 5, 30)
        {"known, careful infantry", 1, 0, true, 6.0 / 50}, // 100 / 10 - 5
        {"known, careful engineer tank", 37, 0, true, 6.0 / 50},
        {"known, careful engineer squad", 20, 0, true, 6.0 / 50}, // infantry: / 10
        {"known, engineer that moved", 20, 3, true, 16.0 / 50},   // 101 / 5 - 5
        {"unknown, any", 13, 3, false, 1.0},                      // 101 + men
    };
    for (const Case& c : cases) {
        ResetTurnBattle();
        LayField(100, c.known);
        UnitRecord& u = PutUnit(0, 0, c.unitClass, 21, 20);
        u.size = 9; // vehicles are only immobilised
        const double rate = BlastRate(2000, [&] {
            u.status = kStatusReady;
            u.speed = 10;
            u.men = 5;
            u.movesUsed = c.movesUsed;
            u.hexesMoved = 1;
            gMineDetect[HexIndex(21, 20)] = c.known ? 1 : 0;
            EnterMinefield(21, 20, 0);
        });
        EXPECT_NEAR(rate, c.expected, 0.035) << c.name;
    }
}

// The draws of a mine that goes off under a foot unit: the blast roll, the field's survival roll,
// the men lost; the unit's points are spent. The losses are told only while the enemy has spotted
// the squad.
TEST_F(MinefieldTest, AFootUnitLosesMenAndIsPinned) {
    for (uint8_t hidden : {1, 0}) {
        SCOPED_TRACE(hidden ? "hidden" : "spotted");
        ResetTurnBattle();
        LayField(20, true);
        UnitRecord& u = PutUnit(0, 0, 1, 21, 20);
        u.movesUsed = 3;
        gLoc[0].hidden = hidden;
        gUndoMove.unit = 0;
        TextCapture texts;
        {
            // The last draw is the suppression's own (not halved).
            testkit::ScriptedRandom random({Below(50, 10), Below(5, 0), Below(2, 1), Below(300, 299)});
            EnterMinefield(21, 20, 0);
            EXPECT_EQ(random.Errors(), "");
        }
        EXPECT_EQ(u.men, 3);
        EXPECT_EQ(texts.Saw(" 2 CASUALTIES in MINEFIELD"), hidden == 0) << texts.All();
    }
    UnitRecord& u = gUnit[0];
    EXPECT_EQ(+u.damage, 2);
    EXPECT_EQ(u.hitsTaken, 2);
    // Pinned, then the suppression of 3 x 2 sets the status again: Ready at morale 70. Its points
    // are spent all the same: it moves no further this turn.
    EXPECT_EQ(u.suppression, 6);
    EXPECT_EQ(u.status, kStatusReady);
    EXPECT_EQ(u.movesUsed, 99);
    EXPECT_EQ(gUndoMove.unit, kNoUnit);
    EXPECT_EQ(+gLoc[kMarker].direction1, 19);
    EXPECT_EQ(gLoc[kMarker].hidden, 0);
    EXPECT_EQ(+gLoc[kMarker].shape0, 1426); // 19 mines: band 0
}

// A field whose count has run out goes with the next mine that goes off there.
TEST_F(MinefieldTest, AnEmptyFieldGoesWithTheNextMine) {
    LayField(0, false);
    UnitRecord& u = PutUnit(0, 0, 1, 21, 20);
    u.hexesMoved = 5;
    u.men = 9;
    testkit::ScriptedRandom random({Below(50, 3), Below(5, 0), Below(2, 0), Below(300, 299), Below(100, 99)});
    EnterMinefield(21, 20, 0);
    EXPECT_EQ(random.Errors(), "");
    EXPECT_TRUE(FieldGone());
    EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 0);
    EXPECT_EQ(u.men, 8);
}

TEST_F(MinefieldTest, HovercraftWireAndEdgesSetNothingOff) {
    LayField(50, false);
    UnitRecord& h = PutUnit(0, 0, 239, 21, 20);
    h.hexesMoved = 5;
    testkit::ScriptedRandom none({});
    EnterMinefield(21, 20, 0);
    EXPECT_EQ(+gLoc[kMarker].direction1, 50);
    EXPECT_EQ(none.Errors(), "");
    // The mines preference off, a unit out of action, a unit number out of range: nothing.
    gPref.PREF_MINES = 0;
    PutUnit(1, 0, 1, 21, 20);
    EnterMinefield(21, 20, 1);
    gPref.PREF_MINES = 1;
    gUnit[1].status = kStatusAbandoned;
    EnterMinefield(21, 20, 1);
    EnterMinefield(21, 20, 900);
    EnterMinefield(21, 20, -1);
    EXPECT_EQ(+gLoc[kMarker].direction1, 50);
    EXPECT_EQ(none.Errors(), "");
    // Wire on the hex: the mines are gone.
    gWire[HexIndex(21, 20)] = 1;
    gUnit[1].status = kStatusReady;
    EnterMinefield(21, 20, 1);
    EXPECT_EQ(gMine[HexIndex(21, 20)], 0);
    EXPECT_EQ(none.Errors(), "");
}

// An engineer that sets nothing off finds the field and stops; a known field only shows itself.
// The find is told, with the view on the field, only while the enemy has spotted the engineers.
TEST_F(MinefieldTest, AnEngineerDetectsTheField) {
    for (uint8_t hidden : {1, 0}) {
        SCOPED_TRACE(hidden ? "hidden" : "spotted");
        ResetTurnBattle();
        LayField(10, false);
        UnitRecord& e = PutUnit(0, 0, 20, 21, 20);
        e.speed = 12;
        e.movesUsed = 2;
        gLoc[0].hidden = hidden;
        std::snprintf(e.name, sizeof e.name, "Pioneers");
        gCursorX = 5;
        gCursorY = 6;
        TextCapture texts;
        {
            testkit::ScriptedRandom random({Below(50, 40)}); // c = (10 + 0) / 5 = 2
            EnterMinefield(21, 20, 0);
            EXPECT_EQ(random.Errors(), "");
        }
        EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 1);
        EXPECT_EQ(gLoc[kMarker].hidden, 0);
        EXPECT_EQ(e.movesUsed, 12);
        EXPECT_EQ(texts.Saw("Pioneers detects MINEFIELD"), hidden == 0) << texts.All();
        EXPECT_EQ(gCursorX == 21 && gCursorY == 20, hidden == 0) << "the view goes to the field";
        EXPECT_EQ(+gLoc[kMarker].direction1, 10);
    }
    // Not an engineer: nothing found.
    ResetTurnBattle();
    LayField(10, false);
    PutUnit(0, 0, 1, 21, 20);
    {
        testkit::ScriptedRandom random({Below(50, 40)});
        EnterMinefield(21, 20, 0);
    }
    EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 0);
    EXPECT_EQ(gLoc[kMarker].hidden, 1);
}

// Vehicles: destroyed when RandomBelow(9) beats the larger of size and side armour, else
// immobilised; a mine-protected vehicle counts as armour 7, so only an 8 destroys it.
TEST_F(MinefieldTest, VehiclesAreDestroyedOrImmobilised) {
    LayField(20, true);
    UnitRecord& v = PutUnit(0, 0, 217, 21, 20);
    v.experience = 0;
    {
        // Blast, the field stays, 7 does not beat 7; the last draw is the suppression's own.
        testkit::ScriptedRandom random({Below(50, 0), Below(5, 0), Below(9, 7), Below(300, 299)});
        EnterMinefield(21, 20, 0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(v.speed, 0);
    EXPECT_EQ(v.swimSpeed, 0);
    EXPECT_EQ(+v.damage, 1);
    EXPECT_EQ(gLoc[0].hidden, 0);
    EXPECT_EQ(+gLoc[kObjWreckFirst].shape0, 1483);
    EXPECT_EQ(+gLoc[kObjWreckFirst].shape1, 1483);
    EXPECT_EQ(+gLoc[kObjWreckFirst].x, 21);
    EXPECT_EQ(+gLoc[kObjWreckFirst].owner, 2);

    ResetTurnBattle();
    LayField(20, true);
    UnitRecord& t = PutUnit(0, 0, 13, 21, 20);
    t.size = 3;
    t.experience = 0;
    {
        // The loss and its shock draw as the fire rules do, after these.
        LeadingDraws random({DrawBelow(50, 0), DrawBelow(5, 4), DrawBelow(9, 4), DrawBelow(110, 0),
                             DrawBelow(3, 1), DrawBelow(3, 2)});
        EnterMinefield(21, 20, 0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_GE(t.status, kStatusDestroyed);
    EXPECT_EQ(+gLoc[kObjWreckFirst].shape0, 1468);
    EXPECT_EQ(+gLoc[kObjWreckFirst].shape1, 1469);
    EXPECT_EQ(+Hex(21, 20).smoke, kSmokeBurning);
    EXPECT_EQ(+gLoc[kMarker].direction1, 19);

    // Over many mines a protected vehicle is lost one time in nine.
    ResetTurnBattle();
    LayField(100, true);
    UnitRecord& m = PutUnit(0, 0, 217, 21, 20);
    int lost = 0;
    SeedRandom(12);
    for (int i = 0; i < 3000; ++i) {
        m.status = kStatusReady;
        m.speed = 10;
        m.movesUsed = 1;
        gLoc[kMarker].direction1 = 100;
        gMine[HexIndex(21, 20)] = gMineDetect[HexIndex(21, 20)] = 1;
        PlaceObject(kMarker, 21, 20);
        const bool blast = RandomBelow(1) == 0; // keeps the stream moving between trials
        EnterMinefield(21, 20, 0);
        lost += blast && m.status >= kStatusDestroyed;
    }
    EXPECT_NEAR(lost / (3000 * 31.0 / 50), 1.0 / 9, 0.03);
}

// The first passenger of a vehicle is unloaded (under the hits of the blast) and hurt before the
// vehicle's own roll; if it lives it is pinned and spent, a loss stays a loss, and one left without
// men is destroyed.
TEST_F(MinefieldTest, TheFirstPassengerSuffersFirst) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        ResetTurnBattle();
        LayField(20, true);
        UnitRecord& v = PutUnit(0, 0, 25, 21, 20);
        v.size = 9;
        v.capacity = 250;
        UnitRecord& p = PutUnit(1, 0, 1, -1, -1);
        p.men = 9;
        p.morale = 90;
        v.firstPassenger = 1;
        p.carriedBy = 0;
        SeedRandom(seed);
        for (int i = 0; i < 20 && p.carriedBy >= 0; ++i) {
            v.movesUsed = 1;
            EnterMinefield(21, 20, 0);
        }
        EXPECT_EQ(+p.carriedBy, -1) << seed;
        EXPECT_EQ(+v.firstPassenger, -1) << seed;
        if (p.status < kStatusDestroyed) {
            EXPECT_EQ(+gLoc[1].x, 21) << seed;
            EXPECT_GT(p.men, 0) << seed;
            EXPECT_EQ(p.status, kStatusPinned) << seed;
            EXPECT_EQ(p.movesUsed, 99) << seed;
        }
        EXPECT_EQ(v.speed, 0) << seed;
    }
}

// The search for mines: an engineer in good order that has not moved finds every enemy field
// within 3 hexes; others search only after passing their draws.
TEST_F(MinefieldTest, SearchingForMines) {
    const int16_t near = 5500, far = 5501, own = 5502, wire = 5503;
    PutObstacleMarker(near, 23, 20, 10, 1);
    PutObstacleMarker(far, 24, 20, 10, 1);
    PutObstacleMarker(own, 22, 20, 10, 0);
    PutObstacleMarker(wire, 20, 22, 1004, 1);
    gWire[HexIndex(20, 22)] = 1;
    PutUnit(0, 0, 20, 20, 20);
    SearchForMinesAndCharges(0);
    EXPECT_EQ(gMineDetect[HexIndex(23, 20)], 1);
    EXPECT_EQ(gLoc[near].hidden, 0);
    EXPECT_EQ(gMineDetect[HexIndex(24, 20)], 0);
    EXPECT_EQ(gLoc[own].hidden, 1);
    EXPECT_EQ(gLoc[wire].hidden, 1);

    // An ordinary squad: its three qualifying draws in order, then R 2, C 25 + 25.
    ResetTurnBattle();
    PutObstacleMarker(near, 21, 20, 10, 1);
    UnitRecord& s = PutUnit(0, 0, 1, 20, 20);
    s.suppression = 3;
    {
        testkit::ScriptedRandom random({Below(20, 3), Below(10, 5), Below(100, 65), Below(100, 49)});
        SearchForMinesAndCharges(0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 1);
    // Failing the first draw it does not search at all (the other two are drawn all the same).
    ResetTurnBattle();
    PutObstacleMarker(near, 21, 20, 10, 1);
    PutUnit(0, 0, 1, 20, 20).suppression = 3;
    {
        testkit::ScriptedRandom random({Below(20, 2), Below(10, 0), Below(100, 0)});
        SearchForMinesAndCharges(0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 0);
}

// A helicopter searches for mines but not for charges; a fixed-wing aircraft searches for neither.
TEST_F(MinefieldTest, AircraftAndCharges) {
    PutObstacleMarker(5500, 21, 20, 10, 1);
    PutUnit(1, 1, kClassDemolition, 21, 20);
    gLoc[1].hidden = 1;
    PutUnit(0, 0, 44, 20, 20);
    SearchForMinesAndCharges(0);
    EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 0);
    EXPECT_EQ(gLoc[1].hidden, 1);
    UnitRecord& heli = PutUnit(0, 0, 53, 20, 20);
    heli.experience = 99;
    SeedRandom(2);
    for (int i = 0; i < 30; ++i)
        SearchForMinesAndCharges(0);
    EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 1);
    EXPECT_EQ(gLoc[1].hidden, 1);
    // An engineer on the ground finds the charge now and then: R 2, C (75 + 25) / 2.
    PutUnit(0, 0, 20, 20, 20);
    int found = 0;
    SeedRandom(3);
    for (int i = 0; i < 1000; ++i) {
        gLoc[1].hidden = 1;
        SearchForMinesAndCharges(0);
        found += gLoc[1].hidden == 0;
    }
    EXPECT_NEAR(found / 1000.0, 0.5, 0.06);
}

} // namespace
