/*
 * Checks loading, unloading and crew handling by writing records straight into the global battle
 * arrays, calling a transport function and reading the links, positions and move costs back. The
 * chain under test runs down through firstPassenger and up through carriedBy, and carried units
 * stand off the map at x -1. Both fixtures start from ResetBattle, so slots filled in one test do
 * not reach the next. The crew tests also need a nation file on disk, which their fixture writes
 * before it places the vehicle.
 */
#include "game/forces/transport.h"

#include <gtest/gtest.h>

#include "game/forces/oobfixture.h"
#include "game/forces/unitsfixture.h"

namespace {

// Places units on side 0 by slot number. The helpers return a reference to the live record, so a
// test can adjust a field after placing the unit and see later changes through the same reference.
class Transport : public ::testing::Test {
  protected:
    void SetUp() override { ResetBattle(); }

    // A tracked carrier of the given capacity byte with moves to spare.
    static UnitRecord& Carrier(int16_t i, uint8_t capacity, uint8_t unitClass = 25, int16_t x = 5,
                               int16_t y = 5) {
        UnitRecord& c = PutUnit(i, 0, unitClass, x, y);
        c.capacity = capacity;
        c.speed = 20;
        return c;
    }
    static UnitRecord& Rifles(int16_t i, int16_t x = 5, int16_t y = 5) {
        UnitRecord& r = PutUnit(i, 0, 68, x, y); // 5 men: weight 5
        r.speed = 4;
        return r;
    }
    // The weight of 10 lies between the 9 and 15 points of the capacity table, so the same jeep
    // shows both a refusal by weight and an acceptance.
    static UnitRecord& Jeep(int16_t i, int16_t x = 5, int16_t y = 5) {
        UnitRecord& j = PutUnit(i, 0, 26, x, y);
        j.loadWeight = 10;
        return j;
    }
    static UnitRecord& Gun(int16_t i) {
        UnitRecord& g = PutUnit(i, 0, 6); // towed: crewed on foot, 5 men
        g.loadWeight = 2;
        return g;
    }
    static void SetHex(int x, int y, uint32_t flags, int16_t elevation = 0) {
        HexRecord* h = HexAt(x, y);
        h->flags = flags;
        h->elevation = elevation;
    }
};

// The capacity byte is read in two parts: the last two digits are weight points, the hundreds
// digit sets which kinds are admitted. With 209 the jeep's kind is allowed but its weight of 10
// exceeds 9; with 115 the weight fits and the kind does not. Both give kLoadTooHeavy, so the
// result does not tell which condition failed.
TEST_F(Transport, WeightAndKindDecideWhatACarrierTakes) {
    struct Case {
        uint8_t capacity;
        int kind; // 0 rifles, 1 gun, 2 jeep
        int16_t result;
    } cases[] = {
        {215, 2, 0},
        {215, 1, 0},
        {215, 0, 0}, // 15 weight points, vehicles too
        {115, 2, kLoadTooHeavy},
        {115, 1, 0},
        {115, 0, 0}, // towed guns but no vehicles
        {15, 2, kLoadTooHeavy},
        {15, 1, kLoadTooHeavy},
        {15, 0, 0}, // soldiers only
        {204, 0, kLoadTooHeavy},
        {209, 2, kLoadTooHeavy}, // too heavy for 4 and 9 points
    };
    // The reset keeps the link made by a successful load out of the next row, which uses slots 0
    // and 1 again.
    for (const Case& c : cases) {
        ResetBattle();
        Carrier(0, c.capacity);
        if (c.kind == 0)
            Rifles(1);
        else if (c.kind == 1)
            Gun(1);
        else
            Jeep(1);
        EXPECT_EQ(LoadUnit(0, 1), c.result) << "capacity " << int(c.capacity) << " kind " << c.kind;
    }
    ResetBattle();
    PutUnit(0, 0, kClassFortifications).capacity = 0;
    EXPECT_EQ(CarryCapacity(0), 15);
    // Without a load weight of its own this unit weighs 6 with one man and ranks as crewed
    // equipment. Once loadWeight is 3, that value is used as it stands and the unit ranks as a
    // vehicle.
    UnitRecord& ammo = PutUnit(1, 0, 56);
    ammo.men = 1;
    EXPECT_EQ(UnitLoadWeight(1), 6); // the light ammunition carrier
    EXPECT_EQ(PassengerKind(1), 1);
    ammo.loadWeight = 3;
    EXPECT_EQ(UnitLoadWeight(1), 3);
    EXPECT_EQ(PassengerKind(1), 2);
}

// Later refusals build on links made by earlier successful calls, so the order of the statements
// matters.
TEST_F(Transport, LoadResultCodes) {
    Carrier(0, 230);
    Rifles(1);
    PutUnit(2, 1, 68); // the other side
    EXPECT_EQ(LoadUnit(0, 2), kLoadInvalid);
    EXPECT_EQ(LoadUnit(0, 9), kLoadInvalid); // not in use
    EXPECT_EQ(LoadUnit(-1, 1), kLoadInvalid);
    EXPECT_EQ(LoadUnit(0, 0), kLoadInvalid);

    // Retreat bars a carrier from loading, while being pinned does not. The refused call leaves
    // the passenger free, as the next load succeeds.
    gUnit[0].status = kStatusRetreating;
    EXPECT_EQ(LoadUnit(0, 1), kLoadCarrierUnable);
    gUnit[0].status = kStatusPinned;
    EXPECT_EQ(LoadUnit(0, 1), 0);
    EXPECT_EQ(LoadUnit(0, 1), kLoadAlreadyLinked); // already carried
    Carrier(3, 230);
    EXPECT_EQ(LoadUnit(3, 0), kLoadAlreadyLinked); // carrying something
    Rifles(4);
    EXPECT_EQ(LoadUnit(1, 4), kLoadAlreadyLinked); // the carrier is carried

    // Two jeeps weigh 20 and the carrier has 30 points, so the second refusal comes from the
    // one-vehicle rule and not from weight.
    Jeep(5);
    Jeep(6);
    EXPECT_EQ(LoadUnit(3, 5), 3);
    EXPECT_EQ(LoadUnit(3, 6), kLoadSecondVehicle);
    Carrier(7, 230, kClassLandingBarge);
    EXPECT_EQ(LoadUnit(7, 6), 7);
    Jeep(8);
    EXPECT_EQ(LoadUnit(7, 8), 7); // a barge takes a vehicle behind a vehicle

    // A flying carrier must be able to set down where it loads, and a building hex prevents that.
    // On turn 0 the same hex is accepted, and the helicopter is on the ground once the passenger
    // is aboard.
    UnitRecord& helicopter = Carrier(9, 20, 53, 12, 12);
    helicopter.flying = 1;
    Rifles(10, 12, 12);
    SetHex(12, 12, kHexBuilding);
    EXPECT_EQ(LoadUnit(9, 10), kLoadCannotSetDown);
    gScenario.turn = 0; // deployment: anywhere
    EXPECT_EQ(LoadUnit(9, 10), 9);
    EXPECT_EQ(+helicopter.altitude, 0);
}

// After both loads the chain reads 0, 2, 1: the newcomer goes directly under the carrier and takes
// the earlier passenger beneath it. So carriedBy names the link above, not the vehicle at the top,
// and unit 1 changes from 0 to 2 without being loaded again.
TEST_F(Transport, LoadingPutsThePassengerAtTheHeadOfTheChain) {
    UnitRecord& c = Carrier(0, 30);
    UnitRecord& a = Rifles(1);
    UnitRecord& b = Rifles(2);
    a.fireOrder = 3;
    gMoveCacheKey = 17;
    ASSERT_EQ(LoadUnit(0, 1), 0);
    ASSERT_EQ(LoadUnit(0, 2), 0);
    EXPECT_EQ(+c.firstPassenger, 2);
    EXPECT_EQ(+b.carriedBy, 0);
    EXPECT_EQ(+b.firstPassenger, 1);
    EXPECT_EQ(+a.carriedBy, 2);
    EXPECT_EQ(+a.firstPassenger, -1);
    EXPECT_EQ(+a.fireOrder, kNoFireOrder);
    EXPECT_EQ(+gLoc[1].x, -1);
    EXPECT_EQ(gMoveCacheKey, -1);
    // Two squads of 5 points cost 10 of the carrier's 20 moves, while a squad pays 4 / 2 = 2 of
    // its own.
    EXPECT_EQ(+c.movesUsed, 10); // each passenger's weight and men
    EXPECT_EQ(+a.movesUsed, 2);  // half its speed
    EXPECT_EQ(CarriedWeight(0), 10);
    // From unit 1 the walk goes up through 2 to 0. A unit that nobody carries is its own outermost
    // carrier.
    EXPECT_EQ(OutermostCarrier(1), 0);
    EXPECT_EQ(OutermostCarrier(0), 0);
}

// Units 1 to 20 are linked by hand, one under another and without men, so their weight sums to 0
// and the 9999 can only come from the length of the chain.
TEST_F(Transport, ChainLimits) {
    UnitRecord& c = Carrier(0, 99);
    for (int16_t i = 1; i <= 20; ++i) {
        UnitRecord& p = Rifles(i, -1);
        p.men = 0;
        p.carriedBy = int16_t(i - 1);
        gUnit[i - 1].firstPassenger = i;
    }
    EXPECT_EQ(CarriedWeight(0), 9999); // 20 units
    Rifles(21).men = 0;
    // The newcomer weighs nothing, yet 9999 already exceeds the 99 points, so an overlong chain
    // closes the carrier to further passengers.
    EXPECT_EQ(LoadUnit(0, 21), kLoadTooHeavy);
    EXPECT_EQ(OutermostCarrier(14), 0);
    EXPECT_EQ(OutermostCarrier(15), -1); // 15 links up
    // Instead of failing, this walk stops where it stands after 10 links: 15 - 10 = 5.
    EXPECT_EQ(CarrierChainTop(15), 5);   // at most 10 links
    // Cutting below unit 19 leaves 19 units in the chain, one short of the limit, so the true sum
    // comes back.
    gUnit[19].firstPassenger = -1;
    EXPECT_EQ(CarriedWeight(0), 0);
    (void)c;
}

// The squads stand at 5,5 and the carrier at 10,10, yet both load: LoadUnit itself does not ask
// for a shared hex. Unloading walks the chain from its head, 2 before 1, and puts both on the
// carrier's hex.
TEST_F(Transport, UnloadingSetsTheWholeChainDown) {
    UnitRecord& c = Carrier(0, 30, 25, 10, 10);
    UnitRecord& a = Rifles(1);
    UnitRecord& b = Rifles(2);
    ASSERT_EQ(LoadUnit(0, 1), 0);
    ASSERT_EQ(LoadUnit(0, 2), 0);
    // Known values replace what loading charged, so the results below can be worked out by hand.
    // Unit 2 keeps the 2 moves that loading cost it.
    c.movesUsed = 6;
    c.suppression = 4;
    c.hexesMoved = 5;
    a.movesUsed = 0;
    gLoc[0].hidden = 1;
    EXPECT_EQ(UnloadCarrier(0, true, 0, 0, -1), 1); // the chain's end
    for (UnitRecord* p : {&a, &b}) {
        EXPECT_EQ(+p->carriedBy, -1);
        EXPECT_EQ(+p->firstPassenger, -1);
        EXPECT_EQ(+p->unloadedThisTurn, 1);
        EXPECT_EQ(+p->hexesMoved, 1);
    }
    EXPECT_EQ(+c.firstPassenger, -1);
    EXPECT_EQ(+gLoc[1].x, 10);
    EXPECT_EQ(+gLoc[2].y, 10);
    EXPECT_EQ(+gLoc[1].hidden, 1);
    // Suppression grows down the chain: 4 + 1 = 5 for the head, then 5 + 1 = 6 for the unit
    // beneath it.
    EXPECT_EQ(+b.suppression, 5);                     // the carrier's and one more
    EXPECT_EQ(+a.suppression, 6);                     // the unit before it in the chain and one more
    // 2 + 6 = 8 is cut to the squad's speed of 4, which leaves it no moves this turn.
    EXPECT_EQ(+b.movesUsed, 4);                       // its own 2 and the carrier's 6, at most its speed
    EXPECT_EQ(+c.movesUsed, 6 + 5);                   // a quarter of its speed
    // An empty carrier and a slot not in use both yield -1, since kLoadInvalid has the same value
    // as the result for nobody unloaded.
    EXPECT_EQ(UnloadCarrier(0, false, 0, 0, -1), -1); // nothing left
    EXPECT_EQ(UnloadCarrier(30, false, 0, 0, -1), kLoadInvalid);
}

// The links are set by hand, without LoadUnit, and the altitude is raised before the call, so the
// 0 afterwards shows that unloading itself brings the helicopter down.
TEST_F(Transport, AHelicopterSetDownAsAPassengerStaysOnTheGround) {
    UnitRecord& c = Carrier(0, 30, 25, 10, 10);
    UnitRecord& h = PutUnit(1, 0, 53, 10, 10);
    h.speed = 10;
    c.firstPassenger = 1;
    h.carriedBy = 0;
    h.altitude = 1;
    EXPECT_EQ(UnloadCarrier(0, false, 0, 0, -1), 1);
    EXPECT_EQ(+h.carriedBy, -1);
    EXPECT_EQ(+h.altitude, 0);
}

// A refused unload leaves the chain intact, which is why one squad serves for two refusals and
// comes out at the third attempt.
TEST_F(Transport, UnloadResultCodes) {
    Carrier(0, 30, 25, 10, 10);
    Rifles(1);
    ASSERT_EQ(LoadUnit(0, 1), 0);
    SetHex(10, 10, kHexWater, -2);
    EXPECT_EQ(UnloadCarrier(0, false, 0, 0, -1), kUnloadNotHere); // deep water
    // The bridge lifts the deep water refusal, but in a beach battle a carrier of the computer's
    // side is refused again. Giving that role to side 1 lets the same unload through.
    SetHex(10, 10, kHexWater | kHexWoodBridge, -2);
    gBeach = 1;
    gCompSide = 0; // the computer gives these orders in a beach landing: not into water
    EXPECT_EQ(UnloadCarrier(0, false, 0, 0, -1), kUnloadNotHere);
    gCompSide = 1;
    EXPECT_EQ(UnloadCarrier(0, false, 0, 0, -1), 1);

    UnitRecord& helicopter = Carrier(2, 20, 53, 12, 12);
    helicopter.flying = 1;
    Rifles(3, 12, 12);
    // Loading comes before the trees are set, because a flying carrier is also refused a load
    // where it cannot set down.
    ASSERT_EQ(LoadUnit(2, 3), 2);
    SetHex(12, 12, kHexTrees);
    EXPECT_EQ(UnloadCarrier(2, false, 0, 0, -1), kUnloadHelicopterCannotLand);
    SetHex(12, 12, 0);
    gMine[HexIndex(12, 12)] = 1;
    helicopter.men = 0; // what the minefield leaves of it
    EXPECT_EQ(UnloadCarrier(2, false, 0, 0, -1), kUnloadCarrierLostOnMine);
}

// A passenger lost at column 0 does not count as unloaded, so the call returns -1 as for an empty
// carrier. The passenger's status tells the two apart.
TEST_F(Transport, PassengersSetDownOnTheMapEdgeAreLost) {
    Carrier(0, 30, 25, 0, 10);
    Rifles(1, 0, 10);
    ASSERT_EQ(LoadUnit(0, 1), 0);
    EXPECT_EQ(UnloadCarrier(0, false, 0, 0, -1), -1);
    EXPECT_EQ(+gUnit[1].status, kStatusDestroyed);
}

// A carrier with this OOB entry does not outlast the unloading: its slot is freed and the squad
// has the boat. The squad pays more than in an ordinary unload, 3 hexes moved instead of 1 and all
// of its moves.
TEST_F(Transport, ABoatCarrierLeavesItsBoatToItsPassenger) {
    UnitRecord& boat = Carrier(0, 30, 42, 10, 10);
    boat.oobEntry = kBoatCarrierEntry;
    UnitRecord& r = Rifles(1, 10, 10);
    ASSERT_EQ(LoadUnit(0, 1), 0);
    EXPECT_EQ(UnloadCarrier(0, false, 0, 0, -1), 1);
    EXPECT_EQ(+r.carriesBoat, 1);
    EXPECT_EQ(+r.hexesMoved, 3);
    EXPECT_EQ(+r.movesUsed, r.speed);
    EXPECT_EQ(+boat.inUse, 0);
}

// One squad fills the 5 points of a truck. Trucks 2 and 3 are both 1 hex away and the tie goes to
// 3; with that one full, the second squad gets 2 and not truck 1 at 4 hexes.
TEST_F(Transport, TroopsBoardTheNearestTransport) {
    Rifles(0, 5, 5);
    Carrier(1, 5, 27, 9, 5); // 4 hexes; each truck takes one squad
    Carrier(2, 5, 27, 6, 5); // 1 hex
    Carrier(3, 5, 27, 4, 5); // 1 hex, found later: tried first
    LoadFormationIntoTransports(0, 0, 0);
    EXPECT_EQ(+gUnit[0].carriedBy, 3);
    Rifles(4, 5, 5);
    gUnit[4].formation = 1;
    LoadFormationIntoTransports(0, 0, 0); // another formation's unit stays
    EXPECT_EQ(+gUnit[4].carriedBy, -1);
    gScenario.mission[0] = kMissionDefend;
    AutoLoadSide(0, 0, false); // side-wide: any formation
    EXPECT_EQ(+gUnit[4].carriedBy, 2);
}

// The carrier has room and admits all kinds, so neither weight nor kind explains why both units
// stay behind. Clearing the mark is the one change before the second call, which ties the squad's
// refusal to it.
TEST_F(Transport, AutomaticLoadingSkipsWhatTheModeExcludes) {
    gForm[0].inUse = 1;
    Rifles(0).pickMark = 1; // a computer purchase group
    PutUnit(1, 0, 5);       // a mortar team (guns stay in mode 1)
    Carrier(2, 230, 27, 6, 5);
    AutoLoadFormations(0, 1);
    EXPECT_EQ(+gUnit[0].carriedBy, -1);
    EXPECT_EQ(+gUnit[1].carriedBy, -1);
    gUnit[0].pickMark = 0;
    AutoLoadFormations(0, 1);
    EXPECT_EQ(+gUnit[0].carriedBy, 2);
    AutoLoadSide(1, 0, true); // the other side has nothing
}

// Boarding here needs troops and carrier on one hex: unit 2 at 3,3 stays behind although a carrier
// stands at 4,4. The cursor ends on the hex where the boarding took place.
TEST_F(Transport, TroopsBoardVehiclesOnTheirHex) {
    Rifles(0, 7, 8);
    Carrier(1, 30, 25, 7, 8);
    Rifles(2, 3, 3);
    Carrier(3, 30, 25, 4, 4);
    EXPECT_EQ(LoadFormationOnHex(0, 0, 7, 8), 1);
    EXPECT_EQ(gCursorX, 7);
    EXPECT_EQ(gCursorY, 8);
    EXPECT_EQ(+gUnit[0].carriedBy, 1);
    EXPECT_EQ(LoadFormationOnHex(0, 0, -1, -1), -1); // the other is not on a carrier's hex
}

// The vehicle in slot 0 has men, a named leader and both command posts of formation 2, so a
// bail-out has something of each to hand over.
class Crews : public Transport {
  protected:
    void SetUp() override {
        Transport::SetUp();
        auto img = BlankOobImage();
        PutOobWeapon(img.data(), 1, MakeWeapon("Pistol", 1, 2));
        OobUnitEntry crew = MakeUnit("Tank Crew", kClassCrew, 10, 1);
        // The entry lists 3 men while the vehicle holds 4. The crew comes out with 4, so the head
        // count is taken from the vehicle and not from the file.
        crew.crew = 3;
        PutOobUnit(img.data(), kCrewEntry, crew);
        WriteNationFile(10, img);
        UnitRecord& v = PutUnit(0, 0, 13, 8, 8);
        v.speed = 20;
        v.men = 4;
        v.formation = 2;
        v.formationSlot = 1;
        std::memcpy(gLeader[0].name, "Vogt", 5);
        gLeader[0].rank = 3;
        gForm[2].inUse = 1;
        gForm[2].hqUnit = 0;
        gForm[2].commandUnit = 0;
    }
    // Members are built before SetUp runs, so the folder exists by the time the nation file is
    // written.
    TempGameFolder folder_;
};

// A ready vehicle that can move keeps its crew unless the call is forced. Once it retreats, the
// crew gets a unit slot of its own, and vehicle and crew name each other through crewLink.
TEST_F(Crews, ACrewBailsOutOnlyWhenForcedImmobileOrBroken) {
    EXPECT_EQ(BailOutCrew(0, false, 0), -1);
    gUnit[0].status = kStatusRetreating;
    int16_t k = BailOutCrew(0, false, 0);
    ASSERT_EQ(k, 1);
    const UnitRecord& crew = gUnit[k];
    const UnitRecord& v = gUnit[0];
    EXPECT_EQ(+crew.oobEntry, kCrewEntry);
    EXPECT_EQ(+crew.unitClass, kClassCrew);
    EXPECT_EQ(+crew.men, 4);
    EXPECT_EQ(+v.men, 0);
    EXPECT_EQ(+v.status, kStatusAbandoned);
    EXPECT_EQ(+crew.status, kStatusRetreating);
    EXPECT_EQ(+crew.crewLink, 0);
    EXPECT_EQ(+v.crewLink, k);
    EXPECT_EQ(+crew.crewed, 0);
    EXPECT_EQ(+crew.formationSlot, 51);
    EXPECT_EQ(+crew.engageRange, 2);
    EXPECT_EQ(+gLoc[k].x, 8);
    EXPECT_EQ(+gLoc[k].y, 8);
    // The name moves from leader record 0 to record k, and record 0 is released. Both formation
    // posts move as well, or the formation would still be led by an empty vehicle.
    EXPECT_EQ(+crew.leader, k);
    EXPECT_STREQ(gLeader[k].name, "Vogt");
    EXPECT_EQ(+gLeader[k].unit, k);
    EXPECT_EQ(+v.leader, kNoUnit);
    EXPECT_EQ(+gLeader[0].inUse, 0);
    EXPECT_EQ(+gForm[2].hqUnit, k);
    EXPECT_EQ(+gForm[2].commandUnit, k);
    EXPECT_EQ(BailOutCrew(0, true, 0), -1); // an emptied vehicle has no crew left
    // Abandoned status alone does not mean that the crew has left; the men count decides. These
    // men are still aboard and come out routed.
    UnitRecord& knocked = PutUnit(7, 0, 13, 9, 9);
    knocked.status = kStatusAbandoned; // abandoned under fire with its men aboard
    int16_t survivors = BailOutCrew(7, false, 0);
    ASSERT_GE(survivors, 0);
    EXPECT_EQ(+gUnit[survivors].status, kStatusRouted);
}

TEST_F(Crews, AForcedBailOutIsSuppressed) {
    gUnit[0].morale = 0;
    int16_t k = BailOutCrew(0, true, 30);
    ASSERT_GE(k, 0);
    EXPECT_EQ(+gUnit[k].suppression, 30);
    EXPECT_EQ(+gUnit[k].status, kStatusRouted);
    PutUnit(4, 0, 13, 9, 9).speed = 0; // immobile: bails out unforced
    EXPECT_GE(BailOutCrew(4, false, 0), 0);
}

// With -1 for the vehicle the function finds one itself. Hits, core mark, leader and headquarters
// post go to the vehicle and the crew's slot is freed, so k no longer names a live unit
// afterwards.
TEST_F(Crews, ACrewRemountsAnAbandonedVehicleNearby) {
    int16_t k = BailOutCrew(0, true, 0);
    ASSERT_GE(k, 0);
    gUnit[k].status = kStatusReady;
    gUnit[k].hitsTaken = 2;
    gUnit[k].campaignCore = 1;
    EXPECT_EQ(RemountCrew(-1, k, 1), 0);
    const UnitRecord& v = gUnit[0];
    EXPECT_EQ(+v.status, kStatusReady);
    EXPECT_EQ(+v.men, 4);
    EXPECT_EQ(+v.hitsTaken, 2);
    EXPECT_EQ(+v.leader, 0);
    EXPECT_STREQ(gLeader[0].name, "Vogt");
    EXPECT_EQ(+gLeader[0].inUse, 1);
    EXPECT_EQ(+v.crewLink, kNoUnit);
    EXPECT_EQ(+v.campaignCore, 1);
    EXPECT_EQ(+gForm[2].hqUnit, 0);
    EXPECT_EQ(+gUnit[k].inUse, 0);
}

// Each row breaks one condition: a broken status, no men, being carried. The crew still stands on
// the vehicle's hex, so distance is not the cause.
TEST_F(Crews, ABrokenCarriedOrEmptyCrewCannotRemountInBattle) {
    int16_t k = BailOutCrew(0, true, 0);
    ASSERT_GE(k, 0);
    struct Case {
        uint8_t status, men;
        int16_t carriedBy;
    } cases[] = {{kStatusRetreating, 4, -1}, {kStatusReady, 0, -1}, {kStatusReady, 4, 5}};
    for (const Case& c : cases) {
        gUnit[k].status = c.status;
        gUnit[k].men = c.men;
        gUnit[k].carriedBy = c.carriedBy;
        EXPECT_EQ(RemountCrew(0, k, 3), -1);
    }
    gUnit[k].carriedBy = -1;
    // Pinned is still fit enough to remount. From column 8 to 12 is 4 hexes, refused at a maximum
    // of 3 and accepted at 4, so the limit includes its end value.
    gUnit[k].status = kStatusPinned;
    gUnit[k].men = 4;
    PlaceObject(k, 12, 8);
    EXPECT_EQ(RemountCrew(0, -1, 3), -1); // too far
    EXPECT_EQ(RemountCrew(0, -1, 4), 0);
}

// A manned vehicle becomes two passengers: its crew bails out and the chain reads 5, crew, 6. The
// unit directly under the plane is therefore not the one given to LoadUnit.
TEST_F(Crews, TransportAircraftTakeVehiclesWithTheirCrewsAboard) {
    UnitRecord& plane = Carrier(5, 230, 61, 8, 8);
    ASSERT_EQ(+plane.flying, 1);
    UnitRecord& jeep = Jeep(6, 8, 8);
    jeep.men = 2;
    ASSERT_EQ(LoadUnit(5, 6), 5);
    int16_t crew = plane.firstPassenger;
    ASSERT_GE(crew, 0);
    EXPECT_EQ(+gUnit[crew].oobEntry, kCrewEntry);
    EXPECT_EQ(+gUnit[crew].men, 2);
    EXPECT_EQ(+gUnit[crew].carriedBy, 5);
    EXPECT_EQ(+gUnit[crew].firstPassenger, 6);
    EXPECT_EQ(+jeep.carriedBy, crew);
    EXPECT_EQ(+jeep.status, kStatusAbandoned);
    EXPECT_EQ(+gLoc[crew].x, -1);
}

// Vehicle and crew enter as two units and leave as one, manned and ready, with the crew's slot
// freed. The burning core vehicle is reduced to plain destroyed.
TEST_F(Crews, AfterACampaignBattleOnlyCoreUnitsRemain) {
    gUnit[0].campaignCore = 1;
    int16_t k = BailOutCrew(0, true, 0);
    ASSERT_GE(k, 0);
    PutUnit(5, 0, 68).campaignCore = 0;
    UnitRecord& dead = PutUnit(6, 0, 13);
    dead.campaignCore = 1;
    dead.status = kStatusDestroyedBurning;
    RestoreCrewsAfterBattle();
    EXPECT_EQ(+gScenario.turn, 99);
    EXPECT_EQ(+gUnit[5].inUse, 0);
    EXPECT_EQ(+dead.status, kStatusDestroyed);
    EXPECT_EQ(+gUnit[0].inUse, 1);
    EXPECT_EQ(+gUnit[0].status, kStatusReady); // re-manned by its crew
    EXPECT_EQ(+gUnit[0].men, 4);
    EXPECT_EQ(+gUnit[k].inUse, 0);
}

} // namespace
