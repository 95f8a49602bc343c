// The auxiliary status as the scenario designer sets it on the deployment screen with the "9" key,
// and the placement and clean-up rules around it.
#include "game/campaign/auxiliary.h"

#include "game/battleui/deploy_fixture.h"

namespace {

// Queues two steps: the view is centred and drawn in the first, so that the hex is on screen when
// the second clicks it.
void ThenClickHex(int16_t x, int16_t y) {
    Then([x, y] {
        CentreViewOnHex(x, y, false, gCurrentPlayer);
        DrawMapView(false, gCurrentPlayer);
    });
    Then([x, y] { ClickHex(x, y); });
}

class AuxiliaryInDeployment : public DeployMapScreen {};

// Queues the whole dialogue first and plays it in RunSession at the end. A key sent in one step is
// checked in the next, after the screen has had its turn to handle it.
TEST_F(AuxiliaryInDeployment, TheNineKeyCyclesAuxFixedAndNoneAndRefusesTheHqAndTheEnemy) {
    gEditorMode = 1;
    // The wing tank carries the charge.
    gUnit[1].firstPassenger = 3;
    // The load is linked both ways, carrier to passenger and back, and the passenger itself stands
    // off the map.
    gUnit[3].carriedBy = 1;
    PlaceObject(3, -1, -1);
    ThenWaitFor(21);
    ThenClickHex(12, 14);
    Then([] {
        EXPECT_EQ(2, DeploymentScreenUnit());
        sc::Char('9');
    });
    Then([] {
        EXPECT_EQ(kAuxPlain, gUnit[2].auxStatus);
        // Neither byte can be negative, so a sum of 0 proves that both are 0.
        EXPECT_EQ(0, gUnit[2].entryX + gUnit[2].entryY);
        sc::Char('9');
    });
    Then([] {
        EXPECT_EQ(kAuxFixed, gUnit[2].auxStatus);
        EXPECT_EQ(12, gUnit[2].entryX) << "the fixed auxiliary keeps its hex";
        EXPECT_EQ(14, gUnit[2].entryY);
        sc::Char('9');
    });
    Then([] {
        EXPECT_EQ(kAuxNone, gUnit[2].auxStatus);
        EXPECT_EQ(0, gUnit[2].entryX + gUnit[2].entryY);
    });
    // A carrier's load shares its status; the button does what the key does.
    ThenClickHex(10, 12);
    // The key takes the carrier from none to plain and the button from plain to fixed, so the
    // fixed status below needs both to work.
    Then([] { sc::Char('9'); });
    ThenClickButton(200);
    Then([] {
        EXPECT_EQ(kAuxFixed, gUnit[1].auxStatus);
        EXPECT_EQ(kAuxFixed, gUnit[3].auxStatus) << "the carried charge";
        // Emptied so that the refusals checked below can only match texts shown from here on.
        gTexts.clear();
    });
    // The force headquarters and the other side's units stay out.
    ThenClickHex(10, 10);
    Then([] {
        EXPECT_EQ(0, DeploymentScreenUnit());
        // Set beforehand, as a status already at none would not show that the refusal resets it.
        gUnit[0].auxStatus = kAuxPlain;
        sc::Char('9');
    });
    Then([] {
        EXPECT_TRUE(Shown(AuxiliaryMessageText(5)));
        EXPECT_EQ(kAuxNone, gUnit[0].auxStatus);
    });
    ThenClickHex(120, 10);
    Then([] { sc::Char('9'); });
    Then([] {
        EXPECT_TRUE(Shown(
            "Auxiliary status is only valid for the Human player in User Campaign scenarios - ignored"));
        EXPECT_EQ(kAuxNone, gUnit[4].auxStatus);
        sc::Char('q');
    });
    RunSession([] { DeploymentMapScreen(0); });
}

TEST(AuxiliaryRules, ALoadOfThirteenSharesTheStatusAndNoMore) {
    std::memset(gUnit, 0, sizeof gUnit);
    for (int16_t u = 0; u < 20; ++u) {
        gUnit[u].inUse = 1;
        gUnit[u].side = 0;
        gUnit[u].carriedBy = -1;
        // Units 1 to 18 each link to the next and unit 19 ends the chain, which makes the load 18
        // long, more than the 13 that are followed.
        gUnit[u].firstPassenger = int16_t(u >= 1 && u < 19 ? u + 1 : -1);
    }
    gUnitCount = 20;
    gUnit[1].auxStatus = kAuxPlain; // the carrier is unit 1, its load units 2..19
    CycleAuxiliaryStatus(1);
    // The carrier and units 2 to 14, its 13 followers, go from plain to fixed; unit 15 is the
    // first one out of reach.
    for (int16_t u = 1; u <= 14; ++u)
        EXPECT_EQ(kAuxFixed, gUnit[u].auxStatus) << u;
    EXPECT_EQ(kAuxNone, gUnit[15].auxStatus) << "the first passenger and twelve more";
    // A load that links back to its carrier ends there.
    gUnit[3].firstPassenger = 1;
    // The chain now runs 1, 2, 3 and back to 1. The second call turns fixed into none, and must
    // stop at the carrier instead of going round.
    CycleAuxiliaryStatus(1);
    EXPECT_EQ(kAuxNone, gUnit[1].auxStatus);
    EXPECT_EQ(kAuxNone, gUnit[3].auxStatus);
}

TEST(AuxiliaryRules, RefusalTexts) {
    EXPECT_STREQ(AuxiliaryMessageText(1),
                 "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment");
    EXPECT_STREQ(AuxiliaryMessageText(2), "HQ option is not available for Auxiliary units");
    EXPECT_STREQ(AuxiliaryMessageText(3), "Cannot change deployment position of 'Fixed Auxiliary' units");
    EXPECT_STREQ(AuxiliaryMessageText(4), "Cannot change deployment facing of 'Fixed Auxiliary' units");
    // One code below the listed ones, one above and a negative one all reach the default text.
    for (int16_t code : {0, 7, -1})
        EXPECT_STREQ(AuxiliaryMessageText(code),
                     "This option is not available for 'Fixed Auxiliary' units in deployment");
}

class AuxiliaryMap : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(gUnit, 0, sizeof gUnit);
        // Filling with 0xFF leaves every object with owner 0xFFFF, which counts as no owner, so
        // only objects a test sets up can matter.
        std::memset(gLoc, 0xFF, sizeof gLoc);
        std::memset(gBlock, 0, sizeof gBlock);
        gMaxX = 40;
        gMaxY = 30;
        gUnitCount = 0;
    }
    // Each unit gets a stored hex of its own, 20 across and 5 plus its index down: unit 2 is
    // expected at 20,7. The hidden byte starts at 7, which placement never writes, so an untouched
    // unit can be told apart.
    static void Unit(int16_t u, uint8_t aux, int16_t x, int16_t y) {
        UnitRecord& r = gUnit[u];
        r.inUse = 1;
        r.auxStatus = aux;
        r.carriedBy = -1;
        r.firstPassenger = -1;
        r.entryX = 20;
        r.entryY = uint8_t(5 + u);
        gLoc[u].owner = 0;
        gLoc[u].hidden = 7;
        PlaceObject(u, x, y);
        // The count only grows, so that the placement loop reaches the highest unit made.
        if (gUnitCount <= u) gUnitCount = int16_t(u + 1);
    }
};

TEST_F(AuxiliaryMap, FixedAuxiliariesGoToTheirHexesAndTheOthersOffTheMap) {
    Unit(0, kAuxNone, 3, 3);
    Unit(1, kAuxPlain, 4, 4);
    Unit(2, kAuxFixed, 5, 5);
    Unit(3, kAuxFixed, 6, 6);
    gUnit[3].carriedBy = 0;
    Unit(4, kAuxFixed, 7, 7);
    gUnit[4].reinforceTurn = 3;
    Unit(5, kAuxFixed, 8, 8);
    gUnit[5].entryX = 200; // a damaged file's hex, off the map
    PlaceAuxiliaryUnits(true);
    EXPECT_TRUE(gLoc[0].x == 3 && gLoc[0].hidden == 7) << "no status, untouched";
    EXPECT_EQ(-1, int(gLoc[1].x)) << "an auxiliary waits off the map";
    EXPECT_EQ(20, int(gLoc[2].x));
    EXPECT_EQ(7, int(gLoc[2].y));
    EXPECT_EQ(0, int(gLoc[2].hidden)) << "hidden true writes 0 into the byte";
    EXPECT_EQ(-1, int(gLoc[3].x)) << "a fixed auxiliary that rides a carrier goes off the map";
    EXPECT_TRUE(gLoc[4].x == 7 && gLoc[4].hidden == 7) << "a reinforcement is left alone";
    EXPECT_EQ(-1, int(gLoc[5].x)) << "a stored hex off the map counts as none";
    // The second call finds the stored hex unchanged: the unit stays at 20,7 and only its hidden
    // byte turns to 1.
    PlaceAuxiliaryUnits(false);
    EXPECT_EQ(1, int(gLoc[2].hidden)) << "after the purchase it is hidden from the other side";
    EXPECT_EQ(20, int(gLoc[2].x));
}

// Covers each reason for keeping or clearing the flag, with a marker owned by side 1, one without
// an owner, and a hex outside the 40 by 30 map.
TEST_F(AuxiliaryMap, DugInFlagsWithoutAnOwnedMarkerAreCleared) {
    const uint32_t both = kHexDugIn | kHexDugInTrench;
    auto flags = [](int x, int y) -> uint32_t { return gBlock[HexIndex(x, y)].flags; };
    auto set = [](int x, int y, uint32_t f) { gBlock[HexIndex(x, y)].flags = f; };
    ClearOrphanTrenchFlags();
    for (const HexRecord& h : gBlock)
        ASSERT_EQ(0u, uint32_t(h.flags)) << "a map without the flag stays as it is";
    set(2, 2, both | kHexTrees); // its marker belongs to side 1
    set(3, 3, kHexDugIn);        // its marker belongs to no side
    set(4, 4, kHexDugInTrench);  // the other dug-in flag
    set(5, 5, kHexDugIn);        // no marker at all
    set(45, 5, kHexDugIn);       // beyond the map in play
    gLoc[kObjEntrenchFirst + 10] = {2, 2, 0, 1430, kNoShape, 0, 0, 1, 1, 0, 0};
    // The ninth value is the owner, here none, so the marker does not save the flag on its hex.
    gLoc[kObjEntrenchFirst + 999] = {3, 3, 0, 1430, kNoShape, 0, 0, 1, 0xFFFF, 0, 0};
    // This index is where the search for markers stops, so even an owned object here leaves the
    // flag at 5,5 to be cleared.
    gLoc[kObjPlannedFireFirst] = {5, 5, 0, 1430, kNoShape, 0, 0, 1, 0, 0, 0}; // not an entrenchment marker
    ClearOrphanTrenchFlags();
    EXPECT_EQ(both | kHexTrees, flags(2, 2));
    EXPECT_EQ(0u, flags(3, 3));
    EXPECT_EQ(kHexDugInTrench, flags(4, 4));
    EXPECT_EQ(0u, flags(5, 5));
    // Column 45 lies beyond the 40 in play, and the clearing loop never gets there.
    EXPECT_EQ(kHexDugIn, flags(45, 5));
}

} // namespace
