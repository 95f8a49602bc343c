// Counter-battery fire: the capability table, which batteries hunt, how a target is found and what
// the hits do to it.
#include "game/turn/counterbattery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/turn/endturn_fixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace endturntest;
using testkit::Below;
using testkit::OneTo;
using testkit::ScriptedRandom;

// These are rows of the weapon table, not unit numbers: units 0 and 1 are the firing battery and
// its target, and Arm ties a row to one of a unit's slots.
constexpr int16_t kHowitzer = 1, kEnemyGun = 2, kRocket = 3;

// Unit 0 of side 0 is the hunter and unit 1 of side 1 the prey. The values give a round base case:
// nation 12 in year 80 has capability 6, so experience 80 gives a skill of (80 - 60) x 6 = 120,
// and turn 20 lies between the early penalty and the late bonus. One shot by the target adds 10,
// so search draws below 130 find it.
class CounterBatteryTest : public ::testing::Test {
  protected:
    // Tests that loop over cases call this again themselves, so it must rebuild the whole battle
    // and not rely on a fresh fixture.
    void SetUp() override {
        ResetEndTurnBattle();
        gScenario.nation[0] = 12;
        gScenario.year = 80;
        gScenario.turn = 20;
        // The howitzer's HE kill of 0 lets a test see that a volley was fired, by the rounds
        // spent, while its strength of 0 ends the attack before any hit is drawn.
        PutWeapon(kHowitzer, 7, 10, 60, 0);
        PutWeapon(kEnemyGun, 7, 10, 50, 30);
        UnitRecord& b = PutBattery(0, 0, 10);
        b.experience = 80;
        Arm(0, 0, kHowitzer, 40);
        UnitRecord& t = PutBattery(1, 1, 155);
        Arm(1, 0, kEnemyGun, 40);
        t.shots[0] = 1;
        t.men = 8;
        t.fireOrder = 1001;
    }
    // Holds for exactly one HE volley of four rounds from the 40 that SetUp loads; a test that
    // loads another number must compare for itself.
    static bool Fired() { return gUnit[0].ammo[0][kAmmoHE] == 36; }
};

TEST_F(CounterBatteryTest, CapabilityRowsOfTheReferenceArmiesAndBands) {
    const std::vector<std::pair<int, std::vector<int>>> rows = {
        {0, {2, 3, 4, 4, 5, 5, 5, 5}},  {4, {1, 2, 3, 5, 3, 5, 6, 6}},  {7, {2, 3, 4, 5, 4, 5, 6, 6}},
        {11, {1, 2, 2, 3, 3, 4, 5, 6}}, {12, {2, 3, 3, 4, 4, 5, 6, 6}}, {14, {0, 1, 1, 2, 2, 3, 4, 4}},
        {19, {0, 1, 1, 2, 2, 3, 3, 3}}, {8, {1, 1, 1, 1, 1, 1, 1, 1}},  {36, {1, 1, 2, 2, 2, 3, 3, 4}},
    };
    for (const auto& [nation, values] : rows)
        for (int band = 0; band < 8; ++band)
            EXPECT_EQ(CounterBatteryCapability(int16_t(nation), int16_t(band)), values[size_t(band)])
                << "nation " << nation << " band " << band;
    // Every row holds 0..6, and only the two reference rows that dip fall with time.
    for (int16_t n = 0; n < 100; ++n)
        for (int16_t band = 0; band < 8; ++band) {
            const int16_t v = CounterBatteryCapability(n, band);
            EXPECT_TRUE(v >= 0 && v <= 6) << n;
            // Row 4 drops from 5 to 3 and row 7 from 5 to 4 between bands 3 and 4.
            if (band > 0 && n != 4 && n != 7) {
                EXPECT_GE(v, CounterBatteryCapability(n, int16_t(band - 1))) << n;
            }
        }
    for (int16_t n : {-1, 100, 255})
        EXPECT_EQ(CounterBatteryCapability(n, 5), 0) << n;
    // The pairs take the last and first year on either side of each band's edge; 41 stands alone
    // because band 2 is a single year.
    const std::vector<std::pair<int, int>> bands = {{0, 0},  {38, 0}, {39, 1}, {40, 1}, {41, 2},
                                                    {42, 3}, {43, 3}, {44, 4}, {69, 4}, {70, 5},
                                                    {79, 5}, {80, 6}, {89, 6}, {90, 7}, {120, 7}};
    for (auto [year, band] : bands)
        EXPECT_EQ(CounterBatteryBand(int16_t(year)), band) << year;
}

TEST_F(CounterBatteryTest, OnlyReadyVeteranOffMapBatteriesWithoutOrdersHunt) {
    struct Case {
        const char* what;
        uint8_t unitClass, experience, he, status;
        uint16_t order;
        bool offMap, fires;
    } cases[] = {
        {"ready, experience 65", 10, 65, 40, 0, kNoFireOrder, true, true},
        {"rockets", 31, 65, 40, 0, kNoFireOrder, true, true},
        {"medium", 155, 65, 40, 0, kNoFireOrder, true, true},
        {"heavy", 156, 65, 40, 0, kNoFireOrder, true, true},
        {"experience 64", 10, 64, 40, 0, kNoFireOrder, true, false},
        {"its own mission", 10, 65, 40, 0, 1001, true, false},
        {"three HE rounds", 10, 65, 3, 0, kNoFireOrder, true, false},
        {"four HE rounds", 10, 65, 4, 0, kNoFireOrder, true, true},
        {"pinned", 10, 65, 40, 1, kNoFireOrder, true, false},
        {"an on-map howitzer", 7, 65, 40, 0, kNoFireOrder, true, false},
        {"standing on the map", 10, 65, 40, 0, kNoFireOrder, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        UnitRecord& b = gUnit[0];
        b.unitClass = c.unitClass;
        b.experience = c.experience;
        b.ammo[0][kAmmoHE] = c.he;
        b.status = c.status;
        b.fireOrder = c.order;
        // The case is switched through finished; the offMap field that the target scan reads stays
        // as PutBattery left it.
        b.finished = c.offMap;
        gUnit[1].shots[0] = 200; // 2000 in 2000: found by any battery that hunts
        ResolveCounterBatteryFire(0);
        // With three rounds the right side is -1 while the battery still holds 3, so the
        // comparison is false, as the case wants.
        EXPECT_EQ(gUnit[0].ammo[0][kAmmoHE] == c.he - 4, c.fires) << c.what;
        // A howitzer without HE kill fires a volley of strength 0, which does nothing more.
        EXPECT_EQ(int(gUnit[1].fireOrder), 1001) << c.what;
    }
}

TEST_F(CounterBatteryTest, TheSearchDrawIsMeasuredAgainstSkillAndTheTargetsShots) {
    struct Case {
        const char* what;
        uint8_t experience;
        int turn, nation, year, shots;
        // The draws SkillOf makes for experience above 90 and above 110; they come before the
        // search draw.
        std::vector<testkit::ScriptedDraw> skillDraws;
        // Skill plus ten per shot. Below experience 70: 5 x 6 = 30, x 0.8 = 24, + 10 = 34. Above
        // 110: 60 x 6 + 6 + 8 + 10 = 384. After turn 30, 120 x 1.2 is expected to be cut to 143,
        // not 144, which gives 153.
        int limit; // the first search draw that misses
    } cases[] = {
        {"(80 - 60) x 6, one shot", 80, 20, 12, 80, 1, {}, 130},
        {"before turn 15 half", 80, 10, 12, 80, 1, {}, 70},
        {"after turn 30 a fifth more, truncated", 80, 31, 12, 80, 1, {}, 153},
        {"turn 30 itself", 80, 30, 12, 80, 1, {}, 130},
        {"below 70 x 0.8", 65, 20, 12, 80, 1, {}, 34},
        {"above 90 a d6", 100, 20, 12, 80, 1, {OneTo(6, 3)}, 253},
        {"above 110 a d6 and a d8", 120, 20, 12, 80, 1, {OneTo(6, 6), OneTo(8, 8)}, 384},
        {"ten in 2000 per shot", 80, 20, 12, 80, 4, {}, 160},
        {"China before 1939: shots alone", 80, 20, 14, 38, 5, {}, 50},
        {"a nation outside the table", 80, 20, 150, 80, 5, {}, 50},
    };
    // Each case runs with the last draw that finds and the first that misses, which pins the
    // strict comparison in FindTarget.
    for (const Case& c : cases)
        for (int draw : {c.limit - 1, c.limit}) {
            SetUp();
            gUnit[0].experience = c.experience;
            gScenario.turn = uint8_t(c.turn);
            gScenario.nation[0] = uint8_t(c.nation);
            gScenario.year = uint8_t(c.year);
            gUnit[1].shots[0] = uint8_t(c.shots);
            std::vector<testkit::ScriptedDraw> script = c.skillDraws;
            // One search draw is enough: the hunter's own side is skipped before a draw is made,
            // which leaves unit 1 as the one candidate.
            script.push_back(Below(2000, draw));
            const bool found = draw < c.limit;
            // A howitzer without HE kill fires a volley of strength 0: nothing more happens.
            if (found) {
                // The HE slot first tests its experience, where 0 passes, then rolls from 1 to a
                // third of the kill, here 0 / 3 = 0.
                script.push_back(Below(120, 0));
                script.push_back(OneTo(0, 0));
            }
            ScriptedRandom random(script);
            ResolveCounterBatteryFire(0);
            EXPECT_EQ(random.Errors(), "") << c.what << " draw " << draw;
            EXPECT_EQ(Fired(), found) << c.what << " draw " << draw;
        }
}

TEST_F(CounterBatteryTest, ShorterGunsNeverEngageAndASilentEnemyIsNoTarget) {
    gWeaponTable[kEnemyGun].range = 61;
    {
        // The draw comes before the ranges are compared, so even a target out of reach uses one; 0
        // would find it if range 61 did not exceed the hunter's 60.
        ScriptedRandom random({Below(2000, 0)});
        ResolveCounterBatteryFire(0);
        EXPECT_EQ(random.Errors(), "");
        EXPECT_FALSE(Fired());
    }
    // An equal range is within reach, so from here the missing shots alone keep the enemy from
    // being a target.
    gWeaponTable[kEnemyGun].range = 60;
    gUnit[1].shots[0] = 0;
    {
        ScriptedRandom random({});
        ResolveCounterBatteryFire(0);
        EXPECT_EQ(random.Errors(), "") << "a battery that did not fire is not looked at";
        EXPECT_FALSE(Fired());
    }
}

TEST_F(CounterBatteryTest, AnyHitCancelsTheTargetsMissionAndTheHitsAreAnnounced) {
    // A rocket battery adds a d20 to the hits of any volley that has strength.
    gUnit[0].unitClass = 31;
    // Four AP rounds add the full HE kill without a draw, so the volley's strength is 6 and the
    // d20 makes at least one hit certain.
    PutWeapon(kRocket, 7, 10, 60, 6);
    Arm(0, 1, kRocket, 0, 8);
    UnitRecord& t = gUnit[1];
    t.fireSignature = 3;
    t.shots[1] = t.shots[2] = 2;
    t.rangingCount = 4;
    t.revealedByFire = 1;
    t.shots[0] = 200;
    TextCapture texts;
    ResolveCounterBatteryFire(0);
    EXPECT_EQ(int(t.fireOrder), kNoFireOrder);
    EXPECT_EQ(int(t.fireSignature), 0);
    EXPECT_EQ(t.shots[0] + t.shots[1] + t.shots[2] + t.shots[3], 0);
    EXPECT_EQ(int(t.rangingCount), 0);
    EXPECT_EQ(int(t.revealedByFire), 0);
    // Cancelling the mission asks for 3 per hit and 8 more, before ApplyHits adds its own.
    EXPECT_GT(int(t.suppression), 0);
    // Slot 0 fired four HE rounds, slot 1 its four AP rounds; each counts one shot.
    EXPECT_EQ(int(gUnit[0].ammo[0][kAmmoHE]), 36);
    EXPECT_EQ(int(gUnit[0].ammo[1][kAmmoAP]), 4);
    EXPECT_EQ(int(gUnit[0].shots[0]), 1);
    EXPECT_EQ(int(gUnit[0].shots[1]), 1);
    EXPECT_TRUE(texts.Saw("U.S.Army Counter Battery Fire")) << texts.All();
    EXPECT_TRUE(texts.Saw("Unit 0 firing ")) << texts.All();
    bool hitLine = false;
    // The number of hits is random here, so only the start of the line is compared.
    for (const std::string& s : TextCapture::Texts())
        hitLine = hitLine || s.rfind("Unit 1 takes ", 0) == 0;
    EXPECT_TRUE(hitLine) << texts.All();
}

TEST_F(CounterBatteryTest, ABatteryThatLosesItsLastManIsDestroyed) {
    gUnit[0].unitClass = 31;
    gUnit[0].experience = 100;
    // Two rocket slots give a strength of 40 + 40 = 80, enough hits to reach the damage limit of
    // 20 without scripting the draws.
    PutWeapon(kRocket, 7, 10, 60, 40);
    Arm(0, 1, kRocket, 0, 8);
    Arm(0, 2, kRocket, 0, 8);
    PutType(5, 155, 8, 0, 20);
    UnitRecord& t = gUnit[1];
    // ApplyHits takes the damage limit from the type record, so the unit must point at type 5. At
    // the limit all remaining men are lost at once, which makes the 8 in hitsTaken independent of
    // how many fell singly before.
    t.unitType = 5;
    t.cost = 20;
    t.shots[0] = 200;
    TextCapture texts;
    ResolveCounterBatteryFire(0);
    EXPECT_EQ(int(t.men), 0);
    EXPECT_EQ(int(t.damage), 20) << "damage stops at the type's point cost";
    EXPECT_EQ(int(t.hitsTaken), 8) << "every man lost counts";
    EXPECT_GE(int(t.status), int(kStatusDestroyed));
    EXPECT_TRUE(texts.Saw(">>>> BATTERY DESTROYED !!")) << texts.All();
}

TEST_F(CounterBatteryTest, TheNationNameOfASideOutsideTheTableIsAQuestionMark) {
    // A nation outside the table has capability 0, so the skill is 0 and the 200 shots alone,
    // worth 2000, find the target.
    gScenario.nation[0] = 140;
    gUnit[1].shots[0] = 200;
    // The volley needs strength, since one of 0 ends before the message is shown; with strength it
    // is announced even when nothing hits.
    PutWeapon(kHowitzer, 7, 10, 60, 30);
    gUnit[0].ammo[0][kAmmoAP] = 4; // an AP volley has the weapon's full HE kill as its strength
    TextCapture texts;
    ResolveCounterBatteryFire(0);
    EXPECT_TRUE(texts.Saw("? Counter Battery Fire")) << texts.All();
}

} // namespace
