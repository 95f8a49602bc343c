/*
 * Tests how a hit on an armoured target is resolved: the face struck, the armour met, reactive
 * cells, losses and the wreck left behind. A typical trial resets the battle, seeds the random
 * numbers, puts a weapon in the table, a target in slot 1 and a firer in slot 2 ten hexes to its
 * east, fires once, and reads the outcome from the printed messages, the unit record and the
 * target's marker object. With that layout a target bearing of 0 faces the firer, 90 is side on
 * and 180 shows the rear. Outcomes are random, so many tests loop over seeds, check each case that
 * turns up, and then require that enough cases turned up.
 */
#include "game/combat/vehiclehit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/combat/firefixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace firetest;
using testkit::OneTo;
using testkit::ScriptedRandom;

// The shared set-up with two builders. Both return a reference to the record in the global table,
// so a test adjusts single fields after the call; the loops over seeds call them again after every
// reset.
class VehicleHitTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetFire(); }
    // The hooks are globals that outlive a test, so both are cleared here; one left set would feed
    // its draws or catch the text of the next test.
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // A gun of warhead 5 with 40 sabot penetration and a sabot range of 50.
    static WeaponRecord& SabotGun(int16_t index = 3) {
        WeaponRecord& w = PutWeapon(index, 7, 5, 60, 50);
        // The name is part of what is tested: the messages searched for below end in "hit by Gun".
        std::strncpy(w.name, "Gun", 15);
        w.penetration[kAmmoSabot] = 40;
        w.sabotRange = 50;
        return w;
    }
    // A tank at (10, 10) with a turret, hull and turret bearing b, every plate t thick.
    static UnitRecord& Tank(int16_t i, int16_t side, int16_t x, int16_t y, uint16_t bearing, uint8_t t) {
        UnitRecord& u = PutUnit(i, side, 13, x, y);
        u.hullBearing = u.turretBearing = bearing;
        // One thickness at every location and against every kind of ammunition, so a test can
        // predict the armour met without knowing which face the random roll chose.
        for (auto& loc : u.armour)
            for (uint8_t& v : loc)
                v = t;
        u.survivability = 6;
        gLoc[i].shape1 = 100;
        return u;
    }
};

// The sign of the angle and of its cosine must not matter: -60 gives the same 200 as 60, and 180
// gives the plain 2550 back. 2550 / cos 86 would be about 36556, so it is held at 32767, as is the
// division by zero at 90. Near 90 degrees the wanted values follow the precision of the cosine
// used: 500 / cos 89 is nearer 28649, yet 28647 is expected.
TEST_F(VehicleHitTest, SlopedArmourThicknessByAngle) {
    struct Case {
        int16_t t, angle, want;
    } cases[] = {{10, 0, 10},       {100, 60, 200},    {10, 60, 20},      {100, -60, 200},
                 {100, 45, 141},    {2550, 85, 29258}, {100, 86, 1434},   {100, 87, 1911},
                 {100, 88, 2865},   {100, 89, 5729},   {500, 89, 28647},  {1000, 86, 14335},
                 {2550, 86, 32767}, {2550, 90, 32767}, {2550, 180, 2550}, {32767, 85, 32767}};
    for (const Case& c : cases)
        EXPECT_EQ(SlopedArmourThickness(c.t, c.angle), c.want) << c.t << " at " << c.angle;
}

// Rows are hull, turret and top, columns the five faces. The two numberings must not be mixed: the
// hull's rear is hit location 2 but armour location 3, because both sides share one printed
// location while each has armour of its own. A top part or a top face gives 6 and 8 whatever the
// other value is, and no pair gives the running gear, 7.
TEST_F(VehicleHitTest, HitAndArmourLocationsOfEachPartAndFace) {
    const int16_t hit[3][5] = {{0, 1, 2, 1, 6}, {3, 4, 5, 4, 6}, {6, 6, 6, 6, 6}};
    const int16_t armour[3][5] = {{0, 1, 3, 2, 8}, {4, 5, 7, 6, 8}, {8, 8, 8, 8, 8}};
    for (int16_t p = 0; p < 3; ++p)
        for (int16_t f = 0; f < 5; ++f) {
            EXPECT_EQ(HitLocationOf(p, f), hit[p][f]);
            EXPECT_EQ(ArmourLocationOf(p, f), armour[p][f]);
        }
}

// A SABOT round on a plate of 10 struck 60 degrees off its face meets 20.
TEST_F(VehicleHitTest, SabotAtSixtyDegreesMeetsTwiceThePlate) {
    int frontHits = 0;
    // The face is chosen at random, so each seed is checked against the face its message names.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        ResetFire();
        SeedTrial(seed);
        SabotGun();
        Tank(1, 1, 10, 10, 300, 10); // the firer lies due east: 60 degrees off the front
        Tank(2, 0, 20, 10, 180, 10);
        Printed().clear();
        ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
        if (WasPrinted("FRONT HULL hit by Gun") || WasPrinted("FRONT TURRET hit by Gun")) {
            ++frontHits;
            EXPECT_TRUE(WasPrinted("Arm 20 @ 60 degrees")) << "seed " << seed;
        }
        // The side stands at right angles to the front, so the same shot is 90 - 60 = 30 degrees
        // off it, and a plate of 10 counts 11.5, printed as 12.
        if (WasPrinted("SIDE HULL hit by") || WasPrinted("SIDE TURRET hit by")) {
            EXPECT_TRUE(WasPrinted("Arm 12 @ 30 degrees")) << "seed " << seed; // 10 / cos 30
        }
    }
    // At a front share of 31 in 90, at most about 138 of the 400 shots strike the front; the floor
    // of 100 shows that the check inside the loop really ran.
    EXPECT_GT(frontHits, 100);
}

TEST_F(VehicleHitTest, HitLocationFrequencies) {
    SabotGun();
    // Turns hull and turret together, so the odds of the faces do not depend on which part is
    // struck, and counts the part and the face of each choice.
    auto tally = [](uint16_t bearing, int trials) {
        std::array<int, 3> parts{};
        std::array<int, 5> faces{};
        gUnit[1].hullBearing = gUnit[1].turretBearing = bearing;
        for (int i = 0; i < trials; ++i) {
            int16_t part = 0;
            ++faces[ChooseHitLocation(1, 2, part, 0)];
            ++parts[part];
        }
        return std::pair{parts, faces};
    };
    Tank(1, 1, 10, 10, 0, 10);
    Tank(2, 0, 20, 10, 180, 10);
    // Over 20000 trials the standard deviation of a share is at most about 0.0035, so a tolerance
    // of 0.015 is more than four of them. The seed is set once, so an added or dropped draw shifts
    // all the later tallies.
    const int n = 20000;
    SeedRandom(5);
    auto [parts, faces] = tally(0, n); // head on
    EXPECT_NEAR(double(parts[kPartHull]) / n, 0.70, 0.015);
    EXPECT_NEAR(double(parts[kPartTurret]) / n, 0.30, 0.015);
    EXPECT_EQ(parts[kPartTop], 0);
    EXPECT_EQ(faces[kFaceFront], n);
    // Now 60 degrees off the front, which takes r from 60 to 90, that is 31 of the 90 values.
    std::tie(parts, faces) = tally(300, n);
    EXPECT_NEAR(double(faces[kFaceFront]) / n, 31.0 / 90, 0.015)
        << faces[0] << " " << faces[1] << " " << faces[2] << " " << faces[3] << " " << faces[4];
    std::tie(parts, faces) = tally(315, n); // 45 degrees off: the front takes r >= 45 of 1..90
    EXPECT_NEAR(double(faces[kFaceFront]) / n, 46.0 / 90, 0.015);
    // The sides are added up because only their joint share follows from the angle.
    EXPECT_NEAR(double(faces[kFaceSide] + faces[kFaceOtherSide]) / n, 44.0 / 90, 0.015);
    // From high above, a tenth of the hits fall on the top.
    Hex(20, 10).elevation = 20;
    std::tie(parts, faces) = tally(0, n);
    // The top's tenth comes out of the hull's share, 0.70 down to 0.60, which leaves the turret
    // its 0.30.
    EXPECT_NEAR(double(parts[kPartTop]) / n, 0.10, 0.01);
    EXPECT_NEAR(double(parts[kPartHull]) / n, 0.60, 0.015);
    Hex(20, 10).elevation = 0;
    // A strike fighter puts two hits in three on the top, at the top's angle of 30 degrees.
    gUnit[2].unitClass = 44;
    std::tie(parts, faces) = tally(0, n);
    EXPECT_NEAR(double(faces[kFaceTop]) / n, 0.67, 0.015);
    for (int16_t part : {kPartHull, kPartTurret, kPartTop})
        EXPECT_EQ(HitAngleOnFace(1, 2, kFaceTop, part), 30);
    gUnit[2].unitClass = 13;
    // For a ground firer the top is struck at a far more grazing angle: at 70 degrees a plate of
    // 10 counts about 29, against about 12 at the aircraft's 30.
    EXPECT_EQ(HitAngleOnFace(1, 2, kFaceTop, kPartHull), 70);
}

TEST_F(VehicleHitTest, PlainReactiveCellsStopAQuarterOfSmallHeatWarheads) {
    WeaponRecord& w = PutWeapon(4, 7, 4, 60, 50);
    w.penetration[kAmmoHEAT] = 60;
    int stopped = 0, hits = 0;
    for (uint32_t seed = 1; seed <= 4000; ++seed) {
        ResetFire();
        SeedTrial(seed);
        PutWeapon(4, 7, 4, 60, 50).penetration[kAmmoHEAT] = 60;
        UnitRecord& t = Tank(1, 1, 10, 10, 180, 10);
        t.speed = 0;
        // A value of 3 is three plain cells, used up one or two at a time; 11, used in a later
        // test, is an advanced cell that one hit takes straight to 0.
        for (uint8_t& r : t.reactive)
            r = 3;
        Tank(2, 0, 20, 10, 180, 10);
        Printed().clear();
        ResolveVehicleHit(1, 4, 10, kAmmoHEAT, 2, 50);
        ++hits;
        // The struck location is random, so the cells used are summed over all of them. A hit
        // costs one or two cells whether or not they stop the warhead.
        int used = 0;
        for (uint8_t r : t.reactive)
            used += 3 - r;
        EXPECT_TRUE(used == 1 || used == 2) << "seed " << seed;
        if (WasPrinted("REACTIVE CELL defeats HEAT warhead")) ++stopped;
    }
    // Over 4000 hits the standard deviation is about 0.007, so the tolerance is nearly three of
    // them.
    EXPECT_NEAR(double(stopped) / hits, 4.0 / 16, 0.02);
}

// A second cell is used only while one is left: the count never wraps round to 255.
TEST_F(VehicleHitTest, TheLastReactiveCellIsUsedOnce) {
    RandomHookScope hook(&HighDraws); // the second-cell roll always asks for another cell
    PutWeapon(4, 7, 4, 60, 50).penetration[kAmmoHEAT] = 60;
    UnitRecord& t = Tank(1, 1, 10, 10, 180, 10);
    t.speed = 0;
    for (uint8_t& r : t.reactive)
        r = 1;
    Tank(2, 0, 20, 10, 180, 10);
    ResolveVehicleHit(1, 4, 10, kAmmoHEAT, 2, 50);
    // Nine armour locations with one cell each, less the one used, leave 8. A count wrapped round
    // to 255 would break the upper bound in the loop.
    int left = 0;
    for (uint8_t r : t.reactive) {
        EXPECT_LE(int(r), 1);
        left += r;
    }
    EXPECT_EQ(left, 8) << "one location used its one cell";
}

TEST_F(VehicleHitTest, AnAdvancedCellIsGoneAfterOneHitAndPlainCellsNeverStopAPenetrator) {
    SabotGun();
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        ResetFire();
        SeedTrial(seed);
        SabotGun();
        UnitRecord& t = Tank(1, 1, 10, 10, 180, 10);
        t.speed = 0;
        for (uint8_t& r : t.reactive)
            r = 11;
        Tank(2, 0, 20, 10, 180, 10);
        ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
        // Exactly one location may change, and it must go from full to empty with nothing in
        // between.
        int gone = 0;
        for (uint8_t r : t.reactive) {
            EXPECT_TRUE(r == 11 || r == 0);
            gone += r == 0;
        }
        EXPECT_EQ(gone, 1);
        // A second shot at the same tank, now with plain cells. The old messages are cleared so
        // that only this shot is searched, and the status is set back because the first shot may
        // have destroyed the tank, and a lost target no longer goes through the armour steps.
        for (uint8_t& r : t.reactive)
            r = 3;
        Printed().clear();
        t.status = kStatusReady;
        ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
        EXPECT_FALSE(WasPrinted("defeats penetrator"));
    }
}

TEST_F(VehicleHitTest, TankToughnessHalvesTheArmourAfterTheSlope) {
    WeaponRecord& w = PutWeapon(5, 7, 5, 60, 50);
    // A penetration of 4 cannot beat even the halved plate; the test needs only the armour value
    // in the message, which is reported for a failed hit too.
    w.penetration[kAmmoHE] = 4;
    Tank(1, 1, 10, 10, 180, 20).speed = 0;
    Tank(2, 0, 20, 10, 180, 20);
    gPref.PREF_TANK_TOUGH1 = 50;
    ResolveVehicleHit(1, 5, 10, kAmmoHE, 2, 50);
    EXPECT_TRUE(WasPrinted("Arm 10")) << "HE meets the plain plate: 20 halved";
}

TEST_F(VehicleHitTest, AnAbandonedHulkIsFinishedOffQuietlyAndBookedAsALoss) {
    WeaponRecord& w = SabotGun();
    w.penetration[kAmmoSabot] = 200;
    UnitRecord& t = Tank(1, 1, 10, 10, 180, 1);
    // Abandoned and with no men aboard. The loss is booked by damage rising to the full cost of
    // 90, but there is no DESTROYED message, and the marker's x of -1 means that it is not on the
    // map.
    t.status = kStatusAbandoned;
    t.men = 0;
    t.cost = 90;
    t.speed = 0;
    Tank(2, 0, 20, 10, 180, 10);
    ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
    EXPECT_EQ(int(t.status), kStatusDestroyed);
    EXPECT_EQ(int(t.damage), 90);
    EXPECT_EQ(int(gLoc[1].hidden), 0);
    EXPECT_FALSE(WasPrinted("DESTROYED"));
    EXPECT_EQ(int(gLoc[kObjWreckFirst + 1].x), -1) << "no wreck marker";
}

TEST_F(VehicleHitTest, ARunningGearHitNeverHurtsTheCrew) {
    int gear = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        ResetFire();
        SeedTrial(seed);
        WeaponRecord& w = PutWeapon(5, 7, 5, 60, 50);
        // A penetration of 60 would go clean through a plate of 5, so a crew still at full
        // strength shows that a running gear hit is kept apart from the penetration results.
        w.penetration[kAmmoHE] = 60;
        std::strncpy(w.name, "Gun", 15);
        UnitRecord& t = Tank(1, 1, 10, 10, 90, 5); // side on to the firer
        // The speed starts above 0, so a speed of 0 after the hit can only come from the
        // immobilisation.
        t.speed = 8;
        t.men = 4;
        Tank(2, 0, 20, 10, 180, 10);
        Printed().clear();
        ResolveVehicleHit(1, 5, 10, kAmmoHE, 2, 50);
        // This message marks a hit on the running gear; other hits are passed over, and the count
        // at the end makes sure that enough remained.
        if (!WasPrinted("NON-PENETRATING hit by Gun")) continue;
        ++gear;
        EXPECT_EQ(int(t.men), 4) << "seed " << seed;
        EXPECT_TRUE(WasPrinted("No Effect") || (WasPrinted("IMMOBILISED") && t.speed == 0))
            << "seed " << seed;
    }
    EXPECT_GT(gear, 30);
}

TEST_F(VehicleHitTest, WrecksByTheWayTheVehicleWasLost) {
    WeaponRecord& w = SabotGun();
    w.penetration[kAmmoSabot] = 250;
    int byKill = 0, byCrew = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        ResetFire();
        SeedTrial(seed);
        SabotGun().penetration[kAmmoSabot] = 250;
        UnitRecord& t = Tank(1, 1, 10, 10, 180, 1);
        t.speed = 0;
        // With a single man any crew loss empties the tank, and a survivability of 4 lets some
        // penetrations fall short of destroying it outright, so both ways of losing it turn up.
        t.men = 1;
        t.survivability = 4;
        Tank(2, 0, 20, 10, 180, 10);
        ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
        if (t.status != kStatusDestroyed) continue;
        // The marker's shape tells how the tank was lost: 1467 to 1469 after a destroying
        // penetration, 1490 after the loss of the last crewman.
        const uint16_t shape = gLoc[kObjWreckFirst + 1].shape0;
        EXPECT_TRUE((shape >= 1467 && shape <= 1469) || shape == 1490) << shape;
        byKill += shape < 1490;
        byCrew += shape == 1490;
        EXPECT_TRUE(WasPrinted("DESTROYED"));
    }
    EXPECT_GT(byKill, 0);
    EXPECT_GT(byCrew, 0);
    // On open water the wreck goes down.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        ResetFire();
        SeedTrial(seed);
        SabotGun().penetration[kAmmoSabot] = 250;
        UnitRecord& t = Tank(1, 1, 10, 10, 180, 1);
        t.speed = 0;
        t.survivability = 0;
        Hex(10, 10).flags = kHexWater;
        Tank(2, 0, 20, 10, 180, 10);
        ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
        if (t.status == kStatusDestroyed) {
            // Both the tank and its marker must be off the map, as nothing stays in sight on
            // water.
            EXPECT_EQ(int(gLoc[1].x), -1);
            EXPECT_EQ(int(gLoc[kObjWreckFirst + 1].x), -1);
        }
    }
}

// A hidden target's name appears only where the rule shows it whether or not it is spotted: the
// destroying penetration names it, the loss of the last crewman does not.
TEST_F(VehicleHitTest, AHiddenTargetLostWithItsCrewIsNotNamed) {
    int byKill = 0, byCrew = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        ResetFire();
        SeedTrial(seed);
        SabotGun().penetration[kAmmoSabot] = 250;
        UnitRecord& t = Tank(1, 1, 10, 10, 180, 1);
        t.speed = 0;
        t.men = 1;
        t.survivability = 4;
        Tank(2, 0, 20, 10, 180, 10);
        ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50); // seen: both ways of losing it are shown
        if (t.status != kStatusDestroyed) continue;
        // The same seed and the same set-up again, only hidden. The target must be lost again, so
        // hiding it may change what is printed but not the result of the rolls.
        ResetFire();
        SeedTrial(seed);
        SabotGun().penetration[kAmmoSabot] = 250;
        UnitRecord& h = Tank(1, 1, 10, 10, 180, 1);
        h.speed = 0;
        h.men = 1;
        h.survivability = 4;
        gLoc[1].hidden = 1;
        Tank(2, 0, 20, 10, 180, 10);
        ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
        ASSERT_EQ(h.status, kStatusDestroyed) << "seed " << seed;
        const bool crewLost = gLoc[kObjWreckFirst + 1].shape0 == 1490;
        byKill += !crewLost;
        byCrew += crewLost;
        EXPECT_EQ(WasPrinted("DESTROYED"), !crewLost) << "seed " << seed;
    }
    EXPECT_GT(byKill, 0);
    EXPECT_GT(byCrew, 0);
}

TEST_F(VehicleHitTest, AFortificationLosesMenToHeItStops) {
    WeaponRecord& w = PutWeapon(5, 7, 5, 60, 50);
    // A penetration of 3 never beats a plate of 40, so every man lost here is lost to a round that
    // the walls stopped, and the fortification itself must stand.
    w.penetration[kAmmoHE] = 3;
    int hurt = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        ResetFire();
        SeedTrial(seed);
        PutWeapon(5, 7, 5, 60, 50).penetration[kAmmoHE] = 3;
        UnitRecord& f = Tank(1, 1, 10, 10, 180, 40);
        f.unitClass = kClassFortifications;
        f.men = 6;
        Tank(2, 0, 20, 10, 180, 10);
        ResolveVehicleHit(1, 5, 10, kAmmoHE, 2, 50);
        if (f.men < 6) ++hurt;
        EXPECT_NE(int(f.status), kStatusDestroyed);
    }
    EXPECT_GT(hurt, 20);
}

// A round whose penetration equals the armour gets through, but only one that exceeds it may destroy
// the vehicle outright (with survivability 0 it always does); one below it has no effect. A sabot
// round of 10 at 3 hexes head on: no slope, no margin roll, usually 10 (a gain of 1 or more
// survives one time in nine).
TEST_F(VehicleHitTest, PenetrationAgainstArmourAtAndAroundEquality) {
    int equal = 0, below = 0, above = 0;
    for (uint8_t plate : {9, 10, 11})
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            ResetFire();
            SeedTrial(seed);
            SabotGun().penetration[kAmmoSabot] = 10;
            UnitRecord& t = Tank(1, 1, 10, 10, 0, plate);
            t.speed = 0;
            t.men = 6;
            t.survivability = 0;
            Tank(2, 0, 20, 10, 180, 10);
            Printed().clear();
            ResolveVehicleHit(1, 3, 3, kAmmoSabot, 2, 50);
            // Starting from -1, a missing or reworded message fails the comparison with the plate
            // below instead of passing unnoticed.
            int pen = -1, arm = -1;
            for (const std::string& line : Printed()) {
                const size_t at = line.find("Pen ");
                if (at != std::string::npos &&
                    std::sscanf(line.c_str() + at, "Pen %d Arm %d", &pen, &arm) == 2)
                    break;
            }
            ASSERT_EQ(arm, plate) << "seed " << seed;
            const uint16_t wreck = gLoc[kObjWreckFirst + 1].shape0;
            // The position is checked as well as the shape, because only a marker on the map is a
            // wreck. Shape 1490, a lost crew, does not count as an outright kill.
            const bool killedOutright = gLoc[kObjWreckFirst + 1].x >= 0 && wreck >= 1467 && wreck <= 1469;
            const std::string at = "pen " + std::to_string(pen) + " arm " + std::to_string(arm) + " seed " +
                                   std::to_string(seed);
            if (pen < arm) {
                ++below;
                EXPECT_TRUE(WasPrinted("No Effect")) << at;
                EXPECT_EQ(int(t.men), 6) << at;
            } else if (pen == arm) {
                ++equal;
                // At equality the round is through and may hurt the crew, so only the outright
                // kill is ruled out, not every loss.
                EXPECT_FALSE(WasPrinted("No Effect")) << at;
                EXPECT_FALSE(killedOutright) << at;
            } else {
                ++above;
                EXPECT_TRUE(killedOutright) << at;
                EXPECT_EQ(int(t.status), kStatusDestroyed) << at;
            }
        }
    // With a penetration of 10 in about 8 of 9 shots, the plates of 10 and 11 should each give
    // near 133 cases of 150, well over the floor.
    EXPECT_GT(equal, 50);
    EXPECT_GT(below, 50);
    EXPECT_GT(above, 50);
}

TEST_F(VehicleHitTest, BurstsPassAircraftByAndHelicoptersTwiceInThree) {
    PutWeapon(5, 7, 8, 60, 50).penetration[kAmmoHE] = 30;
    Tank(2, 0, 20, 10, 180, 10);
    UnitRecord& jet = PutUnit(1, 1, 44, 10, 10);
    jet.men = 1;
    {
        // An empty script: the burst must pass the jet by without a single random draw. The block
        // ends before the next script is set up.
        ScriptedRandom none({});
        ResolveVehicleHit(1, 5, kBurstRange, kAmmoHE, 2, -1);
        EXPECT_EQ(none.Errors(), "");
    }
    EXPECT_EQ(int(jet.suppression), 0);
    PutUnit(3, 1, 53, 10, 10).men = 2;
    // One roll decides for a helicopter. Two in three is 34 to 100, so 34 lies on the edge of a
    // miss, and no further draw may follow it.
    ScriptedRandom once({OneTo(100, 34)});
    ResolveVehicleHit(3, 5, kBurstRange, kAmmoHE, 2, -1);
    EXPECT_EQ(once.Errors(), "");
}

TEST_F(VehicleHitTest, ThePenetrationTestMeetsTheThinnestPlateOrTheTopFromAbove) {
    WeaponRecord& w = PutWeapon(5, 7, 5, 60, 40);
    w.penetration[kAmmoAP] = 20; // at range 1 a round gives 19 or more, 15 % on top: 21
    Tank(2, 0, 20, 10, 180, 10);
    UnitRecord& t = Tank(1, 1, 21, 10, 180, 30);
    // Only the hull's rear is thin enough: the weakest round, 19 with 15 % added, is 21.85 and
    // counts as 21, which is just enough for a plate of 21 but not for the 30 elsewhere.
    t.armour[kHitHullRear][kAmmoAP] = 21;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedTrial(seed);
        EXPECT_EQ(CanPenetrateTarget(5, 1, kAmmoAP, 2, 1), 1);
    }
    t.armour[kHitHullRear][kAmmoAP] = 30;
    t.armour[kHitTop][kAmmoAP] = 5;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedTrial(seed);
        EXPECT_EQ(CanPenetrateTarget(5, 1, kAmmoAP, 2, 1), 0) << "level ground: the top does not count";
    }
    Hex(20, 10).elevation = 20;
    EXPECT_EQ(CanPenetrateTarget(5, 1, kAmmoAP, 2, 1), 1) << "from above, the thin top";
}

TEST_F(VehicleHitTest, BadIndexesAreIgnoredAndALostTargetOnlyLosesItsMen) {
    // These calls have no expectation of their own; they pass by returning without reading outside
    // the unit and weapon tables.
    ResolveVehicleHit(-1, 0, 5, 0, 0, 0);
    ResolveVehicleHit(1000, 0, 5, 0, 0, 0);
    ResolveVehicleHit(1, 500, 5, 0, 0, 0);
    UnitRecord& t = Tank(1, 1, 10, 10, 180, 10);
    Tank(2, 0, 20, 10, 180, 10);
    SabotGun();
    // The target is already destroyed, so the hit only removes the 3 men still listed and adds
    // them to hitsTaken.
    t.status = kStatusDestroyed;
    t.men = 3;
    ResolveVehicleHit(1, 3, 10, kAmmoSabot, 2, 50);
    EXPECT_EQ(int(t.men), 0);
    EXPECT_EQ(int(t.hitsTaken), 3);
    EXPECT_EQ(PenetrationCloseRange(500, 1, 0), 0);
}

} // namespace
