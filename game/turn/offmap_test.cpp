#include "game/turn/offmap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/combat/unitstate.h"
#include "game/forces/transport.h"
#include "game/shell/hexgeom.h"
#include "game/turn/air.h"
#include "game/turn/bombard.h"
#include "game/turn/turnfixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace turntest;

constexpr int16_t kGunWeapon = 7;
constexpr uint8_t kOffMapArtyClass = 10;
constexpr int16_t kAimX = 20, kAimY = 20;

void MakeGunWeapon() {
    WeaponRecord& w = gWeaponTable[kGunWeapon];
    w = WeaponRecord{};
    std::snprintf(w.name, sizeof w.name, "105mm How");
    w.weaponClass = 7;
    w.warheadSize = 5;
    w.range = 200;
    w.kill[kAmmoHE] = 20;
}

// An off-map battery of the side with `guns` tubes and HE in slot 0, its mission on the aim hex.
UnitRecord& Battery(int16_t i, int16_t side, int16_t guns, uint8_t unitClass = kOffMapArtyClass) {
    UnitRecord& u = PutUnit(i, side, unitClass, -1, -1);
    u.finished = 1;
    u.offMap = 1;
    u.flying = 0;
    u.rateOfFire = uint8_t(guns);
    u.weapon[0] = kGunWeapon;
    u.weaponActive[0] = 1;
    u.ammo[0][kAmmoHE] = 200;
    u.fireOrder = kOrderBombard;
    u.targetX = kAimX;
    u.targetY = kAimY;
    return u;
}

class OffMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTurnBattle(40, 40);
        MakeGunWeapon();
        gLastImpactHex = {-1, -1};
    }
};

TEST_F(OffMapTest, FiringGunsByClass) {
    struct Case {
        uint8_t unitClass;
        uint8_t rate;
        int16_t guns;
    } cases[] = {
        {31, 8, 8},  {245, 8, 8},           // a salvo launcher fires its rate; 245 as any other class
        {5, 4, 4},   {5, 5, 6},   {255, 9, 10}, // mortars below 5 tubes fire them, else one more
        {kClassLightAircraft, 0, 9},         // a light aircraft without a rate gets 9
        {kClassMineletMrl, 12, 1},           // minelet launchers 1 ...
        {kClassMineletArty, 1, 1}, {kClassMineletArty, 4, 2}, {kClassMineletArty, 12, 3}, // ... artillery 1..3
        {kOffMapArtyClass, 12, 12},
    };
    for (const Case& c : cases) {
        UnitRecord& u = PutUnit(0, 0, c.unitClass, -1, -1);
        u.rateOfFire = c.rate;
        EXPECT_EQ(CountFiringGuns(0), c.guns) << int(c.unitClass) << " rate " << int(c.rate);
    }
    EXPECT_EQ(gUnit[0].rateOfFire, 12);
    PutUnit(0, 0, kClassLightAircraft, -1, -1).rateOfFire = 0;
    CountFiringGuns(0);
    EXPECT_EQ(gUnit[0].rateOfFire, 9);
}

TEST_F(OffMapTest, EmptySlotPredicate) {
    EXPECT_TRUE(IsEmptyWeaponIndex(-1));
    EXPECT_TRUE(IsEmptyWeaponIndex(500));
    EXPECT_TRUE(IsEmptyWeaponIndex(501));
    EXPECT_FALSE(IsEmptyWeaponIndex(0));
    EXPECT_FALSE(IsEmptyWeaponIndex(499));
}

TEST_F(OffMapTest, DelayCounterHoldsBackGuns) {
    // Each gun is one FireWeapon call, each call spends one round.
    struct Case {
        uint8_t counter;
        int16_t shots;
    } cases[] = {{0, 4}, {2, 2}, {5, 1}};
    for (const Case& c : cases) {
        SetUp();
        UnitRecord& u = Battery(0, 1, 4);
        u.missionTimer = c.counter;
        ResolveOffMapSupport(1);
        EXPECT_EQ(200 - u.ammo[0][kAmmoHE], c.shots) << int(c.counter);
        EXPECT_EQ(u.missionTimer, 0);
    }
}

TEST_F(OffMapTest, MissionsDroppedOrKept) {
    UnitRecord& over = Battery(0, 1, 4);
    over.rangingCount = 5; // more volleys than guns
    UnitRecord& smoke = Battery(1, 1, 4); // no smoke rounds: dropped, however much HE it holds
    smoke.fireOrder = kOrderSmoke;
    smoke.smokeAmmo = 0;
    smoke.rangingCount = 2;
    std::snprintf(smoke.name, sizeof smoke.name, "Smoke Battery");
    UnitRecord& rifles = Battery(2, 1, 4);
    gWeaponTable[8] = gWeaponTable[kGunWeapon];
    gWeaponTable[8].weaponClass = 1;
    rifles.weapon[0] = 8;
    UnitRecord& glider = Battery(3, 1, 1, 47);
    glider.ammo[0][kAmmoHE] = 0;
    UnitRecord& stale = Battery(4, 1, 4);
    stale.targetX = 40; // beyond the map: dropped before anything reads the hex
    UnitRecord& waiting = Battery(5, 1, 4);
    waiting.missionTimer = 12;
    UnitRecord& routed = Battery(6, 1, 4);
    routed.status = kStatusRouted;
    UnitRecord& spotter = Battery(7, 1, 4, kClassLightAircraft);
    spotter.targetX = 200; // not looked at by this pass at all
    TextCapture texts;
    ResolveOffMapSupport(1);
    EXPECT_FALSE(texts.Saw("Smoke Battery bombardment >>>>>>")) << texts.All();
    EXPECT_EQ(smoke.rangingCount, 0);
    EXPECT_EQ(smoke.ammo[0][kAmmoHE], 200);
    EXPECT_EQ(int(spotter.fireOrder), int(kOrderBombard));
    EXPECT_EQ(int(spotter.ammo[0][kAmmoHE]), 200);
    EXPECT_EQ(int(over.fireOrder), int(kOrderNone));
    EXPECT_EQ(over.ammo[0][kAmmoHE], 200);
    EXPECT_EQ(int(smoke.fireOrder), int(kOrderNone));
    EXPECT_EQ(int(rifles.fireOrder), int(kOrderNone));
    EXPECT_EQ(int(glider.fireOrder), int(kOrderBombard));
    EXPECT_EQ(int(stale.fireOrder), int(kOrderNone));
    EXPECT_EQ(stale.ammo[0][kAmmoHE], 200);
    EXPECT_EQ(int(waiting.fireOrder), int(kOrderBombard));
    EXPECT_EQ(waiting.ammo[0][kAmmoHE], 200);
    EXPECT_EQ(int(routed.fireOrder), int(kOrderBombard));
    EXPECT_EQ(routed.ammo[0][kAmmoHE], 200);
}

TEST_F(OffMapTest, PassRestoresMessageDelay) {
    gPref.PREF_DELAY = 3;
    gPref.PREF_FAST_ART = 1;
    Battery(0, 1, 4);
    ResolveOffMapSupport(1);
    EXPECT_EQ(gPref.PREF_DELAY, 3);
}

TEST_F(OffMapTest, ExplosionQueueShowsAtMost49) {
    gQueuedExplosions.count = 0;
    for (int i = 0; i < 60; ++i) QueueExplosion(int16_t(i), 1, 1513, 1, 0);
    EXPECT_EQ(gQueuedExplosions.count, kQueuedExplosionsShown);
    EXPECT_EQ(gQueuedExplosions.entry[48].x, 48);
    EXPECT_EQ(gQueuedExplosions.entry[49].x, 59); // overwritten by every later shell
}

TEST_F(OffMapTest, FastVolleyQueuesOneExplosionPerShell) {
    gPref.PREF_FAST_ART = 1;
    UnitRecord& u = Battery(0, 1, 60);
    u.ammo[0][kAmmoHE] = 250;
    ResolveOffMapSupport(1);
    EXPECT_EQ(gQueuedExplosions.count, kQueuedExplosionsShown);
}

// Distances of the landing hexes from the called aim over many first volleys.
struct Spread {
    int maxDistance = 0;
    int onAim = 0;
    double mean = 0;
};

template <class Prepare> Spread FirstVolleys(int n, Prepare prepare) {
    Spread s;
    long total = 0;
    for (int i = 0; i < n; ++i) {
        ResetTurnBattle(40, 40);
        MakeGunWeapon();
        SeedRandom(uint32_t(1000 + i));
        gLastImpactHex = {-1, -1};
        UnitRecord& u = Battery(0, 1, 4);
        prepare(u);
        gUnitFired = 0;
        BombardHex(0, 0, kAimX, kAimY);
        const int d = HexDistance(kAimX, kAimY, gLastImpactHex.x, gLastImpactHex.y);
        s.maxDistance = std::max(s.maxDistance, d);
        s.onAim += d == 0;
        total += d;
    }
    s.mean = double(total) / n;
    return s;
}

TEST_F(OffMapTest, ScatterOfFirstVolleys) {
    constexpr int n = 400;
    // No spotter: the aim moves by up to 6 hexes, then the first shell scatters by 1 round it.
    const Spread blind = FirstVolleys(n, [](UnitRecord&) {});
    EXPECT_LE(blind.maxDistance, 7);
    EXPECT_GT(blind.mean, 1.5);
    // A spotter (not an observer) that sees the aim, on a pre-registered point: scatter 2.
    const Spread registered = FirstVolleys(n, [](UnitRecord& u) {
        UnitRecord& s = PutUnit(1, 1, 4, kAimX - 3, kAimY);
        s.vision = 30;
        u.spotter = 1;
        gPri[1][0][0] = 1;
        gPri[1][0][2] = kAimX;
        gPri[1][0][4] = kAimY;
    });
    gPri[1][0][0] = 0;
    EXPECT_LE(registered.maxDistance, 2);
    EXPECT_LT(registered.mean, blind.mean);
    // A forward observer with GPS fire control and a laser range finder close to the aim: exact.
    const Spread gps = FirstVolleys(n, [](UnitRecord& u) {
        UnitRecord& s = PutUnit(1, 1, 63, kAimX - 3, kAimY);
        s.vision = 30;
        s.fireControl = 15;
        s.rangeFinder = 20;
        u.spotter = 1;
    });
    EXPECT_EQ(gps.onAim, n);
    // The laser alone makes it at most 1.
    const Spread laser = FirstVolleys(n, [](UnitRecord& u) {
        UnitRecord& s = PutUnit(1, 1, 63, kAimX - 3, kAimY);
        s.vision = 30;
        s.rangeFinder = 20;
        u.spotter = 1;
    });
    EXPECT_LE(laser.maxDistance, 1);
    EXPECT_GT(laser.onAim, 0);
}

TEST_F(OffMapTest, ShellsKeepInsideTheMap) {
    for (int i = 0; i < 200; ++i) {
        SeedRandom(uint32_t(i));
        UnitRecord& u = Battery(0, 1, 4);
        u.targetX = 0;
        u.targetY = 39;
        gUnitFired = 0;
        BombardHex(0, 0, 0, 39);
        EXPECT_GE(gLastImpactHex.x, 1);
        EXPECT_LE(gLastImpactHex.y, 38);
    }
}

TEST_F(OffMapTest, RepeatImpactMovesOneHex) {
    UnitRecord& u = Battery(0, 1, 4);
    UnitRecord& s = PutUnit(1, 1, 63, kAimX - 3, kAimY);
    s.vision = 30;
    s.fireControl = 15;
    s.rangeFinder = 20;
    u.spotter = 1;
    gLastImpactHex = {kAimX, kAimY};
    gUnitFired = 0;
    BombardHex(0, 0, kAimX, kAimY);
    EXPECT_EQ(HexDistance(kAimX, kAimY, gLastImpactHex.x, gLastImpactHex.y), 1);
}

// Shells that strike a carrier put its passengers out, unless it is a protected transport.
TEST_F(OffMapTest, ShellsUnloadOnlyCarriersThatAreNotProtected) {
    for (uint8_t protectedTransport : {0, 1}) {
        SetUp();
        const UnitRecord& b = Battery(0, 1, 4);
        UnitRecord& c = PutUnit(1, 0, 25, kAimX, kAimY);
        for (auto& location : c.armour)
            for (uint8_t& value : location)
                value = 200; // nothing gets through: the carrier lives
        c.capacity = 20;
        c.transport = protectedTransport;
        const UnitRecord& p = PutUnit(2, 0, 1, kAimX, kAimY);
        ASSERT_EQ(LoadUnit(1, 2), 1);
        bool unloaded = false;
        for (int shell = 0; shell < 300 && !unloaded; ++shell) {
            BombardHexUnits(0, 0, kAimX, kAimY, 20, kGunWeapon, 5, 7, 0, b.unitClass, kAmmoHE);
            unloaded = p.carriedBy < 0;
        }
        EXPECT_EQ(unloaded, protectedTransport == 0) << int(protectedTransport);
    }
}

// Only heavy fire adds to the kill value of a shell among men on foot: a class 43 battery firing a
// shell of kill value 10 is no heavy fire, so its warhead adds nothing and the squad fares as under
// any field gun's shell, draw for draw.
TEST_F(OffMapTest, ALightShellOfARocketBatteryIsNoHeavyFire) {
    struct Outcome {
        int men, suppression, status, damage, next;
        bool operator==(const Outcome&) const = default;
    };
    auto shell = [](uint32_t seed, uint8_t firerClass) {
        ResetTurnBattle(40, 40);
        MakeGunWeapon();
        Battery(0, 1, 4);
        UnitRecord& squad = PutUnit(1, 0, 1, kAimX, kAimY);
        squad.men = 10;
        SeedRandom(seed);
        BombardHexUnits(0, 0, kAimX, kAimY, 10, kGunWeapon, 60, 7, 0, firerClass, kAmmoHE);
        return Outcome{squad.men, squad.suppression, squad.status, squad.damage, RandomBelow(30000)};
    };
    for (uint32_t seed = 1; seed <= 6; ++seed)
        EXPECT_EQ(shell(seed, 43), shell(seed, 9)) << "seed " << seed;
}

TEST_F(OffMapTest, ArtilleryEffectScalesTheHitChanceOnArmour) {
    // A tank in the open, not moved: p = 100, at an effect of 50 it is 50. The draws: the
    // suppression of a ready unit, then the hit roll; a miss on the ground draws nothing more.
    UnitRecord& b = Battery(0, 1, 4);
    UnitRecord& t = PutUnit(1, 0, 13, kAimX, kAimY);
    t.armour[kHitHullSideA][kAmmoAP] = 40;
    b.fireOrder = kOrderBombard;
    for (int16_t effect : {50, 100}) {
        gPref.PREF_ARTY_EFFECT = effect;
        t.status = kStatusPinned; // no suppression draw
        testkit::ScriptedRandom r({testkit::OneTo(100, 50)});
        BombardHexUnits(0, 0, kAimX, kAimY, 20, kGunWeapon, 5, 7, 0, b.unitClass, kAmmoHE);
        if (effect == 50) {
            EXPECT_EQ(r.Errors(), "");
            EXPECT_EQ(r.DrawsMade(), 1u);
        } else {
            EXPECT_GT(r.DrawsMade(), 1u); // a hit: the direct-hit roll follows
        }
    }
    gPref.PREF_ARTY_EFFECT = 100;
}

} // namespace
