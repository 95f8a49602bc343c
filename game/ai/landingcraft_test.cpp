/*
 * Tests the choice and purchase of landing craft against small order of battle files built in
 * memory or written to a temporary game folder. The first fixture sets up a battle in which side 0
 * assaults a beach in month 6 of year 80, and its tests check the chosen kinds, the loading and
 * the units held back. The second adds a screen and recorded text to check the notice shown to a
 * human player and the question put to the designer. Cases that reach a wait for a key queue their
 * input before calling BuyLandingCraft, which does not return until it is answered.
 */
#include "game/ai/landingcraft.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/forces/mapobjects.h"
#include "game/forces/oobfile.h"
#include "game/forces/transport.h"
#include "game/forces/unitsfixture.h"
#include "game/common/resources.h"
#include "game/forces/unitcreate.h"
#include "game/shell/heap.h"
#include "game/shell/screenkit_fixture.h"
#include "platform/winsys/scripted.h"
#include "testkit/testkit.h"

namespace {

// The heavy amphib and hovercraft values repeat constants private to the implementation, so a
// change there has to be made here as well.
constexpr uint8_t kRifle = 1, kTank = 59, kHeavyAmphib = 34, kBarge = 41, kHovercraft = 239, kSwimmingApc = 25;
constexpr int16_t kNation = 11;

// With the defaults an entry is available in every month of years 40 to 99, which covers the
// fixture's date; a case spells out dates only when it tests them.
struct CraftEntry {
    int entry;
    uint8_t unitClass, capacity, swim, radio;
    uint8_t firstYear = 40, lastYear = 99, firstMonth = 1, lastMonth = 12;
};

class LandingCraft : public ::testing::Test {
  protected:
    // The cached order of battle is dropped first, so a test reads the file it writes and not one
    // left by the test before it. Side 0 has the assault mission and side 1 defends, which lets
    // one set-up serve both the buying and the non-buying cases.
    void SetUp() override {
        CreateBlockHeap(4'000'000);
        ForgetOobCache();
        ResetBattle();
        gMaxX = gMaxY = 60;
        gBeach = 1;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.nation[0] = kNation;
        gScenario.year = 80;
        gScenario.month = 6;
        gScenario.mapSide[0] = 0;
        gEditorMode = 0;
    }
    void TearDown() override {
        ForgetOobCache();
        DestroyBlockHeap();
    }
    // Entries not listed stay zero. Their last year is then 0, which is before the battle's year
    // 80, so they are never available.
    void WriteOob(const std::vector<CraftEntry>& entries) {
        std::vector<uint8_t> image(kOobFileSize, 0);
        for (const CraftEntry& e : entries) {
            SetOobName(image.data(), kOobUnitName, e.entry, "Craft");
            SetOobByte(image.data(), kOobUnitClass, e.entry, e.unitClass);
            SetOobByte(image.data(), kOobLiftCapacity, e.entry, e.capacity);
            SetOobByte(image.data(), kOobSwimSpeed, e.entry, e.swim);
            SetOobByte(image.data(), kOobRadioChance, e.entry, e.radio);
            SetOobByte(image.data(), kOobFirstYear, e.entry, e.firstYear);
            SetOobByte(image.data(), kOobLastYear, e.entry, e.lastYear);
            SetOobByte(image.data(), kOobFirstMonth, e.entry, e.firstMonth);
            SetOobByte(image.data(), kOobLastMonth, e.entry, e.lastMonth);
            SetOobByte(image.data(), kOobSpeed, e.entry, 10);
            SetOobByte(image.data(), kOobMoveClassCode, e.entry, 4);
        }
        // A failed assertion here leaves this helper but not the test that called it, which would
        // go on with the earlier file or none.
        ASSERT_TRUE(folder_.Write(OobFilePath(kNation), image));
    }
    // A unit of side 0 in formation f, on the start edge.
    UnitRecord& Put(int16_t u, uint8_t unitClass, int16_t formation, uint8_t men = 8) {
        // The row follows the slot number, so units get different hexes: slot 0 stands at (1, 2)
        // and slot 3 at (1, 5). Swim speed and capacity are zeroed so that a unit needs a craft
        // unless a test changes it.
        UnitRecord& r = PutUnit(u, 0, unitClass, 1, int16_t(2 + u));
        r.formation = uint16_t(formation);
        r.formationSlot = uint8_t(u);
        r.men = men;
        r.swimSpeed = 0;
        r.capacity = 0;
        return r;
    }
    // Gives -1 for a unit that is not carried, so a comparison with a craft class fails instead of
    // matching the unit's own class.
    static int CarrierClass(int16_t u) {
        const int16_t c = OutermostCarrier(u);
        return gUnit[u].carriedBy >= 0 && c >= 0 ? gUnit[c].unitClass : -1;
    }
    testkit::TempGameFolder folder_;
};

// The table has no hovercraft, so no random draw takes place and the results are fixed. In the
// month case the amphib starts in 7/80 and the barge ends in 6/80, so at 6/80 one is a month early
// and the other is in its last month. Radio value 13 fails because 13 % 10 is 3, and the barge
// then serves both purposes.
TEST_F(LandingCraft, ChoosesCraftByClassCapacityDateAndRadio) {
    struct Case {
        const char* what;
        std::vector<CraftEntry> entries;
        int foot, vehicle;
    } cases[] = {
        {"amphib and barge", {{5, kHeavyAmphib, 30, 5, 0}, {6, kBarge, 250, 2, 0}}, 5, 6},
        {"a radio value ending in 3 is never taken", {{5, kHeavyAmphib, 30, 5, 13}, {6, kBarge, 250, 2, 0}}, 6, 6},
        {"a slow amphib is no foot craft: the barge stands in", {{5, kHeavyAmphib, 30, 3, 0}, {6, kBarge, 250, 2, 0}},
         6, 6},
        {"out of its months", {{5, kHeavyAmphib, 30, 5, 0, 80, 90, 7, 12}, {6, kBarge, 250, 2, 0, 70, 80, 1, 6}}, 6, 6},
        {"the last matching entry wins", {{5, kHeavyAmphib, 30, 5, 0}, {8, kHeavyAmphib, 20, 5, 0}}, 8, -1},
        {"nothing at all", {}, -1, -1},
        {"a barge of lift 247 carries no vehicles", {{6, kBarge, 247, 2, 0}}, 6, -1},
        {"a barge of lift 248 does", {{6, kBarge, 248, 2, 0}}, 6, 6},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image(kOobFileSize, 0);
        for (const CraftEntry& e : c.entries) {
            SetOobByte(image.data(), kOobUnitClass, e.entry, e.unitClass);
            SetOobByte(image.data(), kOobLiftCapacity, e.entry, e.capacity);
            SetOobByte(image.data(), kOobSwimSpeed, e.entry, e.swim);
            SetOobByte(image.data(), kOobRadioChance, e.entry, e.radio);
            SetOobByte(image.data(), kOobFirstYear, e.entry, e.firstYear);
            SetOobByte(image.data(), kOobLastYear, e.entry, e.lastYear);
            SetOobByte(image.data(), kOobFirstMonth, e.entry, e.firstMonth);
            SetOobByte(image.data(), kOobLastMonth, e.entry, e.lastMonth);
        }
        const LandingCraftKinds k = ChooseLandingCraftKinds(image.data(), 6, 80);
        EXPECT_EQ(k.foot, c.foot) << c.what;
        EXPECT_EQ(k.vehicle, c.vehicle) << c.what;
    }
    // A hovercraft is taken instead when the draw is above 60.
    std::vector<uint8_t> image(kOobFileSize, 0);
    SetOobByte(image.data(), kOobUnitClass, 5, kHeavyAmphib);
    SetOobByte(image.data(), kOobLiftCapacity, 5, 30);
    SetOobByte(image.data(), kOobSwimSpeed, 5, 5);
    SetOobByte(image.data(), kOobUnitClass, 7, kHovercraft);
    SetOobByte(image.data(), kOobLiftCapacity, 7, 40);
    // The first year and month are left at zero. Year 80 lies after year 0, so the first month is
    // not compared, but the last year has to be set or the entry would have expired.
    SetOobByte(image.data(), kOobLastYear, 5, 99);
    SetOobByte(image.data(), kOobLastYear, 7, 99);
    SetOobByte(image.data(), kOobLastMonth, 5, 12);
    SetOobByte(image.data(), kOobLastMonth, 7, 12);
    std::set<int> seen;
    // One draw could go either way, so 39 seeds are tried and both entries have to turn up: the
    // amphib at 5 and the hovercraft at 7, whose lift of 40 is the highest still accepted for men
    // on foot.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SeedRandom(seed);
        seen.insert(ChooseLandingCraftKinds(image.data(), 6, 80).foot);
    }
    EXPECT_EQ(seen, (std::set<int>{5, 7}));
}

// The set-up's test of a nation's landing craft names the same vehicle craft as the purchase: a
// barge or a hovercraft above lift 247, at the date.
TEST_F(LandingCraft, ANationHasLandingCraftWithABargeOrHovercraftForVehicles) {
    struct Case {
        const char* what;
        std::vector<CraftEntry> entries;
        bool craft;
    } cases[] = {
        {"barge of lift 247", {{6, kBarge, 247, 2, 0}}, false},
        {"barge of lift 248", {{6, kBarge, 248, 2, 0}}, true},
        {"hovercraft of lift 248", {{6, kHovercraft, 248, 6, 0}}, true},
        {"hovercraft for men only", {{6, kHovercraft, 40, 6, 0}}, false},
        {"barge out of date", {{6, kBarge, 250, 2, 0, 40, 79}}, false},
        {"heavy amphib only", {{5, kHeavyAmphib, 40, 5, 0}}, false},
    };
    for (const Case& c : cases) {
        // The file is rewritten for each case without dropping the cache. That works because
        // NationHasLandingCraft reads the file into a buffer of its own.
        WriteOob(c.entries);
        EXPECT_EQ(NationHasLandingCraft(kNation, 6, 80), c.craft) << c.what;
    }
}

// The file holds a usable foot craft, so an unchanged unit count shows that the early returns
// stopped the purchase and not a lack of craft. The first call fails on the beach, the second on
// the mission of side 1.
TEST_F(LandingCraft, NothingChangesUnlessTheSideAssaultsABeach) {
    WriteOob({{5, kHeavyAmphib, 40, 5, 0}});
    Put(0, kRifle, 0);
    gBeach = 0;
    BuyLandingCraft(0);
    gBeach = 1;
    BuyLandingCraft(1); // the defender
    EXPECT_EQ(gUnitCount, 1);
    EXPECT_EQ(int(gUnit[0].carriedBy), -1);
}

TEST_F(LandingCraft, APlatoonOfSquadsSharesOneFootCraftAndSwimmersGetNone) {
    WriteOob({{5, kHeavyAmphib, 40, 5, 0}, {6, kBarge, 250, 2, 0}});
    for (int16_t u = 0; u < 3; ++u)
        Put(u, kRifle, 0);
    // Swim speed 5 is above the limit of 3, so the unit is never marked. It also has a formation
    // of its own, apart from the squads.
    Put(3, kSwimmingApc, 1).swimSpeed = 5;
    BuyLandingCraft(0);
    const int16_t carrier = OutermostCarrier(0);
    ASSERT_GE(int(gUnit[0].carriedBy), 0);
    // The four units fill slots 0 to 3, so the craft bought takes slot 4.
    ASSERT_EQ(carrier, 4);
    EXPECT_EQ(OutermostCarrier(1), carrier);
    EXPECT_EQ(OutermostCarrier(2), carrier);
    const UnitRecord& craft = gUnit[carrier];
    EXPECT_EQ(int(craft.unitClass), kHeavyAmphib);
    EXPECT_EQ(int(craft.formation), 0);
    // The craft takes the slot number of its first passenger plus 60, here 0 + 60.
    EXPECT_EQ(int(craft.formationSlot), 60);
    EXPECT_EQ(int(craft.campaignCore), 0);
    EXPECT_EQ(int(gUnit[3].carriedBy), -1) << "an amphibious carrier swims ashore";
    EXPECT_EQ(gUnitCount, 5) << "one craft bought";
}

TEST_F(LandingCraft, TheTwentyFirstFootUnitGetsAVehicleCraft) {
    WriteOob({{5, kHeavyAmphib, 40, 5, 0}, {6, kBarge, 250, 2, 0}});
    for (int16_t u = 0; u < 22; ++u)
        Put(u, kRifle, u); // each in a formation of its own: a craft each
    BuyLandingCraft(0);
    for (int16_t u = 0; u < 20; ++u)
        EXPECT_EQ(CarrierClass(u), kHeavyAmphib) << "unit " << u;
    EXPECT_EQ(CarrierClass(20), kBarge);
    EXPECT_EQ(CarrierClass(21), kBarge);
}

// A unit that no craft can carry is not put to sea: it is held off the map, alive, and no empty
// craft is bought for it.
TEST_F(LandingCraft, NoCraftOfAKindKeepsTheUnitsBehind) {
    WriteOob({{5, kHeavyAmphib, 40, 5, 0}});
    // With 3 no notice appears; otherwise the call would wait for a key that this test does not
    // queue.
    gCompSide = 3;
    // A weight of 30 is below the amphib's lift of 40, so weight is not what keeps the tank
    // ashore.
    Put(0, kTank, 0, 4).loadWeight = 30;
    PlaceObject(0, -1, -1); // not yet on the map: the start edge is the sea
    Put(1, kRifle, 1);
    BuyLandingCraft(0);
    EXPECT_EQ(int(gUnit[0].carriedBy), -1) << "no vehicle craft in the file";
    EXPECT_TRUE(IsLeftAshore(0));
    EXPECT_EQ(int(gLoc[0].x), -1);
    EXPECT_EQ(int(gUnit[0].offMap), 1);
    EXPECT_EQ(int(gUnit[0].status), kStatusReady);
    EXPECT_EQ(CarrierClass(1), kHeavyAmphib);
    EXPECT_FALSE(IsLeftAshore(1));
    // Two units and one craft make 3: the slot looked up for the tank was not turned into a craft.
    EXPECT_EQ(gUnitCount, 3) << "one craft bought";
}

// The chosen vehicle craft (the last barge in the file) carries weight 50. A tank of 55 goes in the
// bigger barge of the date instead; a tank of 60, which no craft carries, stays behind; a tank of 50
// rides the chosen barge.
TEST_F(LandingCraft, APassengerHeavierThanTheCraftGetsOneThatCarriesItOrStaysBehind) {
    // Entry 8 would be the last barge, but its last year is 70, so entry 7 is chosen. The tank of
    // 55 exceeds its 50 and is given entry 6, whose lift of 255 allows 55.
    WriteOob({{6, kBarge, 255, 2, 0}, {7, kBarge, 250, 2, 0}, {8, kBarge, 255, 2, 0, 40, 70}});
    gCompSide = 3;
    Put(0, kTank, 0, 4).loadWeight = 55;
    Put(1, kTank, 1, 4).loadWeight = 60;
    Put(2, kTank, 2, 4).loadWeight = 50;
    Put(3, kRifle, 3);
    // Off the map the units do not count as standing on dry land, which would otherwise exempt the
    // tank of 60 from being held back.
    for (int16_t u = 0; u < 4; ++u)
        PlaceObject(u, -1, -1);
    BuyLandingCraft(0);
    ASSERT_GE(int(gUnit[0].carriedBy), 0);
    EXPECT_EQ(int(gUnit[gUnit[0].carriedBy].capacity), 255) << "the bigger barge of the date";
    EXPECT_EQ(int(gUnit[1].carriedBy), -1);
    EXPECT_TRUE(IsLeftAshore(1));
    EXPECT_EQ(int(gLoc[1].x), -1);
    EXPECT_EQ(int(gUnit[1].status), kStatusReady) << "kept, not lost";
    ASSERT_GE(int(gUnit[2].carriedBy), 0);
    EXPECT_EQ(int(gUnit[gUnit[2].carriedBy].capacity), 250);
    // No heavy amphib or hovercraft is in the file, so the squad on foot falls back to the barge.
    EXPECT_EQ(CarrierClass(3), kBarge);
    EXPECT_EQ(gUnitCount, 7) << "three craft bought, none for the tank that stays";
    // The craft follow the four units, so slots 4 to 6 are the ones to check for passengers.
    for (int16_t u = 4; u < gUnitCount; ++u)
        EXPECT_NE(int(gUnit[u].firstPassenger), -1) << "no craft puts to sea empty: " << u;
}

// A unit already standing on dry land is not at sea: it stays where it is.
TEST_F(LandingCraft, AUnitOnDryLandThatNoCraftCarriesStaysWhereItIs) {
    WriteOob({{7, kBarge, 250, 2, 0}});
    gCompSide = 3;
    // Put places the tank at (1, 2), and a weight of 60 is beyond the barge's 50. It therefore
    // keeps its mark to the end and is spared by the dry land test alone.
    Put(0, kTank, 0, 4).loadWeight = 60;
    BuyLandingCraft(0);
    EXPECT_FALSE(IsLeftAshore(0));
    EXPECT_EQ(int(gLoc[0].x), 1);
    EXPECT_EQ(int(gUnit[0].offMap), 0);
}

// A human player is told, on a framed notice that waits for a key, which units stay behind and why;
// the computer's side is not.
class LandingCraftNotice : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ForgetOobCache();
        ResetBattle();
        // The notice switches to this font, which belongs to the fixture; TearDown sets the
        // pointer back to null before the screen is taken down.
        gKfFont4 = font_;
        gMaxX = gMaxY = 60;
        gBeach = 1;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.nation[0] = kNation;
        gScenario.year = 80;
        gScenario.month = 6;
        gEditorMode = 0;
        std::vector<uint8_t> image(kOobFileSize, 0);
        SetOobName(image.data(), kOobUnitName, 7, "Barge");
        SetOobByte(image.data(), kOobUnitClass, 7, kBarge);
        SetOobByte(image.data(), kOobLiftCapacity, 7, 250);
        SetOobByte(image.data(), kOobLastYear, 7, 99);
        SetOobByte(image.data(), kOobLastMonth, 7, 12);
        ASSERT_TRUE(folder_.Write(OobFilePath(kNation), image));
        for (int16_t u = 0; u < 3; ++u) {
            // The units start off the map, so they can be held back. Against a barge lifting 50,
            // the two of weight 60 stay and the one of 40 sails, which gives the notice one name
            // with a count of 2 and one name that must be absent.
            UnitRecord& r = PutUnit(u, 0, kTank, -1, -1);
            r.formation = uint16_t(u);
            r.men = 4;
            r.swimSpeed = 0;
            r.capacity = 0;
            r.loadWeight = u < 2 ? 60 : 40;
            std::snprintf(r.name, sizeof r.name, "%s", u < 2 ? "Heavy Tank" : "Light Tank");
            PlaceObject(u, -1, -1);
        }
        // Texts drawn during set-up are thrown away, so Shown finds only what the test itself
        // causes to be drawn.
        screenkit_test::gDrawnTexts.clear();
        gTextDrawHook = screenkit_test::RecordDrawnText;
    }
    void TearDown() override {
        gKfFont4 = nullptr;
        ForgetOobCache();
        ScreenFixture::TearDown();
    }
    // Matches part of a drawn text, so a test can look for a phrase without the indent or the
    // nation's name around it.
    bool Shown(const std::string& text) const {
        for (const auto& t : screenkit_test::gDrawnTexts)
            if (t.text.find(text) != std::string::npos) return true;
        return false;
    }
    testkit::TempGameFolder folder_;
};

TEST_F(LandingCraftNotice, TellsAHumanPlayerWhichUnitsStayBehindAndWhy) {
    // The computer has side 1, so side 0 counts as human and is told.
    gCompSide = 1;
    winsys::scripted::Key(' ');
    BuyLandingCraft(0);
    testkit::SaveLastFrame("landingcraft_left_behind");
    EXPECT_TRUE(Shown("These units stay behind:"));
    EXPECT_TRUE(Shown("2 x Heavy Tank"));
    EXPECT_FALSE(Shown("Light Tank")) << "the light tank has its craft";
    EXPECT_TRUE(Shown("can carry them."));
    EXPECT_TRUE(Shown("Press any key to continue"));
    EXPECT_TRUE(IsLeftAshore(0));
    EXPECT_TRUE(IsLeftAshore(1));
    EXPECT_GE(int(gUnit[2].carriedBy), 0);
}

TEST_F(LandingCraftNotice, SaysSoWhenTheNationHasNoCraftAndTellsTheComputerNothing) {
    // An order of battle of zeros has no entry valid in year 80. The cache is dropped afterwards
    // so that the purchase reads this file and not the one from SetUp.
    ASSERT_TRUE(folder_.Write(OobFilePath(kNation), std::vector<uint8_t>(kOobFileSize, 0)));
    ForgetOobCache();
    gCompSide = 1;
    winsys::scripted::Key(' ');
    BuyLandingCraft(0);
    EXPECT_TRUE(Shown("has no landing craft at this date."));
    EXPECT_TRUE(Shown("1 x Light Tank"));
    screenkit_test::gDrawnTexts.clear();
    gCompSide = 0; // the computer plays the assaulting side
    for (int16_t u = 0; u < 3; ++u)
        gUnit[u].offMap = 0;
    BuyLandingCraft(0);
    EXPECT_FALSE(Shown("These units stay behind:"));
    // The second call cleared the record at its start, so this bit was set anew: the units are
    // held back for the computer too, just without the notice.
    EXPECT_TRUE(IsLeftAshore(2));
}

// In the scenario editor the designer, who said yes to the craft, places by hand what none carries.
TEST_F(LandingCraftNotice, TheScenarioEditorKeepsNoUnitBehind) {
    gEditorMode = 1;
    gCompSide = 1;
    winsys::scripted::Wait(100); // the answer once the question waits for it
    // The capital letter also passes through the folding to small letters before the answer is
    // compared.
    winsys::scripted::Key('Y');
    BuyLandingCraft(0);
    gEditorMode = 0;
    EXPECT_TRUE(Shown("Buy Landing Craft for"));
    EXPECT_FALSE(Shown("These units stay behind:"));
    // The heavy tank found no craft, yet it is neither recorded nor moved, because KeepBehind is
    // not called in editor mode. The light tank is still loaded as usual.
    EXPECT_FALSE(IsLeftAshore(0));
    EXPECT_EQ(int(gUnit[0].offMap), 0);
    EXPECT_GE(int(gUnit[2].carriedBy), 0);
}

} // namespace
