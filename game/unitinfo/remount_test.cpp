// Crew remount in deployment: which crews of the side go back into their vehicles, and what the
// others become.
#include "game/unitinfo/remount.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"
#include "game/forces/transport.h"

namespace {

class Remount : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearBattleTables();
        gScenario.turn = 0;
    }
    static UnitRecord& Put(int16_t u, int side, int16_t x) {
        UnitRecord& r = gUnit[u];
        r.inUse = 1;
        r.side = uint8_t(side);
        r.carriedBy = r.firstPassenger = -1;
        r.leader = r.crewLink = kNoUnit;
        r.unitType = kNoUnit;
        r.status = kStatusAbandoned;
        for (int s = 0; s < 4; ++s)
            r.weapon[s] = -1;
        gLoc[u].x = x;
        gLoc[u].y = 5;
        if (u >= gUnitCount) gUnitCount = int16_t(u + 1);
        return r;
    }
    // A vehicle v with its bailed-out crew c of three men, linked both ways, the crew far away.
    static void Pair(int16_t v, int16_t c, int side, uint8_t crewStatus) {
        UnitRecord& vehicle = Put(v, side, 2);
        vehicle.vehicle = 1;
        vehicle.crewed = 1;
        vehicle.crewLink = uint16_t(c);
        UnitRecord& crew = Put(c, side, 30);
        crew.oobEntry = kCrewEntry;
        crew.men = 3;
        crew.status = crewStatus;
        crew.suppression = 12;
        crew.crewLink = uint16_t(v);
    }
};

TEST_F(Remount, CrewsOfTheSideReturnOrBecomeReady) {
    Pair(0, 1, 0, kStatusPinned);
    Pair(2, 3, 0, kStatusPinned);
    gUnit[2].crewLink = 9; // the vehicle links to another unit
    Pair(4, 5, 0, kStatusPinned);
    gUnit[4].crewed = 0;
    Pair(6, 7, 0, kStatusRetreating);
    Pair(8, 9, 0, kStatusRouted);
    gUnit[9].carriedBy = 0;
    Pair(10, 11, 0, kStatusRouted);
    gUnit[11].men = 0;
    Pair(12, 13, 1, kStatusRouted);

    RemountCrews(2); // any unit of side 0
    EXPECT_EQ(gUnit[1].inUse, 0) << "the crew is gone into its vehicle";
    EXPECT_EQ(int(gLoc[1].x), -1);
    EXPECT_EQ(gUnit[0].men, 3);
    EXPECT_EQ(gUnit[0].suppression, 12);
    EXPECT_EQ(gUnit[0].status, kStatusPinned) << "the vehicle takes the crew's status";
    EXPECT_EQ(int(gUnit[0].crewLink), int(kNoUnit));
    for (int16_t stays : {3, 5}) {
        EXPECT_EQ(gUnit[stays].inUse, 1) << stays;
        EXPECT_EQ(gUnit[stays].status, kStatusReady) << stays;
    }
    EXPECT_EQ(gUnit[7].inUse, 1) << "a retreating crew is refused";
    EXPECT_EQ(gUnit[7].status, kStatusReady) << "but made Ready";
    EXPECT_EQ(gUnit[6].men, 0);
    for (int16_t untouched : {9, 11, 13}) {
        EXPECT_EQ(gUnit[untouched].inUse, 1) << untouched;
        EXPECT_EQ(gUnit[untouched].status, kStatusRouted) << untouched;
    }

    // The second call puts the now Ready crew into its vehicle; side 1's turn comes with its own unit.
    RemountCrews(0);
    EXPECT_EQ(gUnit[7].inUse, 0);
    EXPECT_EQ(gUnit[6].men, 3);
    EXPECT_EQ(gUnit[6].status, kStatusReady);
    EXPECT_EQ(gUnit[13].inUse, 1);
    RemountCrews(12);
    EXPECT_EQ(gUnit[13].inUse, 1) << "a routed crew is refused";
    EXPECT_EQ(gUnit[13].status, kStatusReady);
    RemountCrews(12);
    EXPECT_EQ(gUnit[13].inUse, 0);
    EXPECT_EQ(gUnit[12].men, 3);
}

} // namespace
