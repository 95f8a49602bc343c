/*
 * Pins the text and order of the database check reports against one small nation that the fixture
 * writes into the global tables. The constructor runs anew for each test, so a test may alter
 * records in place, and what it expects afterwards is read from the altered tables. A formation
 * member up to 999 is a unit number, and one from 1001 up is 1000 plus a formation number, so 1002
 * means formation 2. Years count from 1900: 60 is 1960 and 120 is 2020. Several tests lean on the
 * same bad records, so changing one in the fixture moves lines in more than one expected report.
 */
#include "tools/oobeditor/dbcheck.h"

#include <gtest/gtest.h>

#include "tools/oobeditor/editor_fixture.h"

namespace oobeditor {
namespace {

// A crafted nation 4: broken links, a formation in slot 1, mixed air and ground, a sub-formation
// holding formations, an X3 unit outliving its formation, gaps, impossible dates, bad ammunition, a
// foreign unit and formation, an orphan class and weapons of class 0.
class DbCheck : public EditorFixture, public testing::Test {
  protected:
    DbCheck() {
        Unit(1, "Rifles", 1, 4, 0, {1, 50, 12, 90});
        gTables.units[1].weapon[0] = 3;
        gTables.units[1].heRounds[0] = 10;
        Unit(2, "Heli", 53, 4, 13, {1, 60, 6, 79});
        // Unit 2 is given rounds but no weapon, which is what the ammunition check reports as ammo
        // for a null weapon slot.
        gTables.units[2].sabotRounds = 2;
        Unit(3, "Tank", 2, 4, 30, {6, 60, 5, 70});
        gTables.units[3].weapon[0] = 5;
        gTables.units[3].apRounds[0] = 8;
        gTables.units[3].heatRounds = 3;
        Unit(4, "Weasel", 214, 9, 3, {1, 70, 1, 70});
        gTables.units[4].weapon[0] = 5;
        gTables.units[4].apRounds[0] = 4;
        // Year 0 makes the first date impossible. This is the only unit of class 7, so once it is
        // left out formation 6 has nothing to fill its second slot.
        Unit(5, "Baddate", 7, 4, 0, {0, 75, 6, 80});
        Unit(6, "Crew", 9, 4, 0, {1, 70, 1, 70});
        // The highest unit number the checks read, so a loop that stopped at 998 would lose this
        // unit and report weapon 6 as unused.
        Unit(999, "Last", 1, 4, 0, {1, 50, 12, 90});
        gTables.units[999].weapon[0] = 6;

        gTables.weapons[3] = {"Rifle", 1, 0, 0, 0, 5};
        gTables.weapons[5] = {"Gun", 6};
        gTables.weapons[6] = {"Old MG", 0};
        gTables.weapons[7] = {"Spare", 4};
        gTables.weapons[198] = {"Bomb", 11};
        gTables.weapons[249] = {"Last", 1};

        // HQ mixes ground and air only through its sub-formations: slot 1 is the Rifles, while
        // 1002 leads to the helicopters of formation 2. Member 2500 gives formation 1500, past the
        // last record 999.
        Formation(1, "HQ", 4, 2, {1, 55, 12, 85}, {1, 1002, 1003, 2500});
        gTables.formations[1].buyPage = 3;
        Formation(2, "Heli Plt", 4, 1, {1, 60, 12, 80}, {2, 2});
        gTables.formations[2].buyPage = 3;
        // Type 0 with a formation among its members breaks the platoon rule, and it also makes
        // HQ's link to it through 1003 illegal, since a sub-formation may not hold formations
        // itself.
        Formation(3, "Rifle Plt", 4, 0, {1, 50, 12, 90}, {1, 1002});
        Formation(5, "Foreign", 9, 1, {1, 60, 1, 61}, {3});
        Formation(6, "Slot1", 4, 1, {1, 60, 12, 60}, {1005, 5});
        Formation(7, "Baddate", 4, 1, {13, 60, 12, 70}, {1});
        loadedNation = 4;
        fileLoaded = true;
    }
    struct Window {
        int fromMonth, fromYear, untilMonth, untilYear;
    };
    // Writes only the fields listed here. Weapons and rounds set earlier stay when a unit is
    // written a second time, and values above 255 would be cut to eight bits.
    static void Unit(int u, const char* name, int cls, int nation, int radio, Window w) {
        OobUnit& x = gTables.units[size_t(u)];
        x.name = name;
        x.unitClass = uint8_t(cls);
        x.nation = uint8_t(nation);
        x.radio = uint8_t(radio);
        x.firstMonth = uint8_t(w.fromMonth);
        x.firstYear = uint8_t(w.fromYear);
        x.lastMonth = uint8_t(w.untilMonth);
        x.lastYear = uint8_t(w.untilYear);
    }
    static void Formation(int f, const char* name, int nation, int type, Window w,
                          std::initializer_list<uint16_t> members) {
        OobFormation& x = gTables.formations[size_t(f)];
        x.name = name;
        x.nation = uint8_t(nation);
        x.formationType = uint8_t(type);
        x.fromMonth = uint8_t(w.fromMonth);
        x.fromYear = uint8_t(w.fromYear);
        x.untilMonth = uint8_t(w.untilMonth);
        x.untilYear = uint8_t(w.untilYear);
        // Copies only as many slots as the list holds. Later slots keep what they had, and the
        // list must not be longer than the member array.
        std::copy(members.begin(), members.end(), x.member.begin());
    }
};

using Lines = ReportLines;

// Lines come in formation order, with the slot findings and the mixed check of one formation
// together. Formation 2 gets no line because both its slots hold the same helicopter.
TEST_F(DbCheck, BrokenLinks) {
    EXPECT_EQ(RunBrokenLinkSearch("19/12/2026 10:00"),
              (Lines{"Started at 19/12/2026 10:00",
                     "Formation 1 - HQ - Slot 3 points to sub formation 3Rifle Plt which itself contains "
                     "formations - ILLEGAL!",
                     "Formation 1 - HQ - Formation contains mixed air and ground units, but is NOT type 5 "
                     "purchase screen",
                     "Formation 1 - HQ - Slot 4 Points to a non-existing formation 1500",
                     "Formation 3 - Rifle Plt - Formation contains mixed air and ground units, but is NOT "
                     "type 5 purchase screen",
                     "Formation 5 - Foreign - Formation is not of this nationality ( is 9 )",
                     "Formation 6 - Slot1 - Formation in slot 1 or unit>1005",
                     "Formation 6 - Slot1 - Slot 1 Points to a non-existing unit 1005", "Run completed"}));
    // On purchase page 5 a mixed formation is allowed; a ground unit among the helicopters mixes them.
    gTables.formations[1].buyPage = 5;
    gTables.formations[3].buyPage = 5;
    // Formation 2 stays on page 3 and now holds a Rifles unit beside the Heli, so it gains a mixed
    // line while formations 1 and 3 lose theirs: nine lines become eight.
    gTables.formations[2].member[1] = 1;
    const Lines lines = RunBrokenLinkSearch("t");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "Formation 1 - HQ - Slot 4 Points to a non-existing formation 1500");
    EXPECT_EQ(lines[3],
              "Formation 2 - Heli Plt - Formation contains mixed air and ground units, but is NOT type 5 "
              "purchase screen");
}

TEST_F(DbCheck, UnitClassTemplatePlatoonAndCompanyFinders) {
    EXPECT_EQ(ListFormationsUsingClass(1),
              (Lines{"001  HQ - Available: 01/55-12/85", "003  Rifle Plt - Available: 01/50-12/90",
                     "007  Baddate - Available: 13/60-12/70", "3 formations found using UC 1"}));
    // Only direct members count. Formations 1 and 3 reach class 53 through formation 2 and are not
    // listed, and formation 2 counts once although two of its slots hold the class.
    EXPECT_EQ(ListFormationsUsingClass(53),
              (Lines{"002  Heli Plt - Available: 01/60-12/80 *X3 CODE*", "1 formations found using UC 53"}));
    EXPECT_EQ(ListFormationsUsingClass(200), Lines{"0 formations found using UC 200"});
    const std::vector<std::string> classes = UnitClassListLines();
    ASSERT_EQ(classes.size(), 256u);
    EXPECT_EQ(classes[9], "09 - Class 9");
    EXPECT_EQ(classes[10], "10 - Class 10");

    // Every unit number gets a line, named or not, so index plus one is the unit number. Weasel
    // has radio code 3 but no X3 mark, because no formation holds it.
    const std::vector<std::string> units = FillTemplateUnitList();
    ASSERT_EQ(units.size(), 999u);
    EXPECT_EQ(units[0], "001 - Rifles - Template Unit ");
    EXPECT_EQ(units[1], "002 - Heli - Template Unit  (X3!)");
    EXPECT_EQ(units[3], "004 - Weasel");
    EXPECT_EQ(units[6], "007 - ");
    EXPECT_EQ(ShowTemplateUnitUse(2),
              (Lines{"unit 2 Heli has an X3 Radio Code", "Used in Formation 2 Heli Plt"}));

    // HQ is of type 2 and so is no platoon, while formation 3 stays valid although it contains a
    // formation. Formation 4 has no name and is invalid too.
    const std::vector<std::string> platoons = FillPlatoonList();
    EXPECT_EQ(platoons[0], "001 - *INVALID*");
    EXPECT_EQ(platoons[2], "003 - Rifle Plt");
    EXPECT_EQ(platoons[4], "005 - Foreign - nation is 9!");
    EXPECT_TRUE(IsInvalidListLine(platoons[3]));
    EXPECT_EQ(
        ShowPlatoonUse(2),
        (Lines{"Platoon 2 Heli Plt used in the following:", "Used in Formation 1 HQ of type 2 - Company",
               "Used in Formation 3 Rifle Plt of type 0 - Section"}));

    const std::vector<std::string> companies = FillCompanyList();
    EXPECT_EQ(companies[0], "001 - HQ - Company");
    EXPECT_EQ(companies[1], "002 - *INVALID*");
    // Three kinds of bad link: 1000 lies between the two number ranges and is reported as a unit,
    // 4 is a unit of nation 9 while nation 4 is loaded, and 1009 leads to the unnamed formation 9.
    gTables.formations[2].member[2] = 1000;
    gTables.formations[2].member[3] = 4;
    gTables.formations[2].member[4] = 1009;
    EXPECT_EQ(ShowCompanyMembers(2),
              (Lines{"Company 2 Heli Plt uses the following subordinate units or platoons:",
                     "Template Unit 2 Heli (class 53 Class 53)", "Template Unit 2 Heli (class 53 Class 53)",
                     "Template Unit 1000 BROKEN LINK!",
                     "Template Unit 4 Weasel (class 214 Class 214) Wrong Country! (9)",
                     "Formation 9 BROKEN LINK! (Section) Wrong Country! (0)"}));
    // Formation 1500 has no record to read, so its type is given as Unknown and no nation is
    // compared.
    EXPECT_EQ(ShowCompanyMembers(1).back(), "Formation 1500 BROKEN LINK! (Unknown)");
}

TEST_F(DbCheck, X3DatesAndPlatoonInPlatoon) {
    EXPECT_EQ(
        CheckX3Dates(),
        (Lines{" problem X3 template units in formations found:", "Formation 2 Heli Plt Slot 1 Heli",
               " ==>  -- Unit end year (79) < Formation end year (80) ", "Formation 2 Heli Plt Slot 2 Heli",
               " ==>  -- Unit end year (79) < Formation end year (80) "}));
    // With the years now equal at both ends (60 and 80) the months decide: unit start 3 is after
    // formation start 1, and unit end 6 is before formation end 12. Both findings share one line.
    gTables.units[2].firstMonth = 3;
    gTables.units[2].lastYear = 80;
    gTables.units[2].lastMonth = 6;
    EXPECT_EQ(CheckX3Dates()[2],
              " ==>  -- Start years equal(60 }, but unit start month (3) > Formation start month "
              "(1) -- End Years equal (80), but Unit End Month (6) is < Formation End Month (12)");
    // Radio 30 is no X3 code; 253 is.
    EXPECT_FALSE(IsX3Unit(3));
    gTables.units[3].radio = 253;
    EXPECT_TRUE(IsX3Unit(3));

    std::vector<std::string> statuses;
    EXPECT_EQ(PlatoonInPlatoonCheck([&](const std::string& s) { statuses.push_back(s); }),
              (Lines{"Checking for any platoons containing platoons", "",
                     "Checking 3 == Rifle Plt is a platoon", "  ERROR -  Slot 2 contains a platoon (1002)",
                     "", "============ run complete =========", ""}));
    // Progress is reported for formations that are not platoons as well: HQ is a company, yet it
    // gives the first status.
    EXPECT_EQ(statuses.front(), "Checking 1 == HQ");
}

// The only class 53 unit has an X3 code and is ignored, so both slots of formation 2 show a gap
// from its first month. Each slot names only its first missing month. Unit 5 is reported when
// formation 6 first needs class 7, hence its place between formations 5 and 6. Formation 3 runs
// from 1/50 to 12/90, which covers HQ's 1/55 to 12/85, so HQ's slot 3 gets no line.
TEST_F(DbCheck, FormationDatesReportGapsAndImpossibleDatesAndGoOn) {
    EXPECT_EQ(FormationDateCheck(),
              (Lines{"Checking gaps in formations",
                     "",
                     "Formation 2  Heli Plt - Slot 1 Class 53 not available at date 1\\1960",
                     "Formation 2  Heli Plt - Slot 2 Class 53 not available at date 1\\1960",
                     "",
                     "WARNING  Formation 2 - Units ignored due to X3 radiocode",
                     "",
                     "Formation 5  Foreign - Slot 1 Class 2 not available at date 1\\1960",
                     "Unit 5 - Baddate - impossible date 0/75 to 6/80 - not checked",
                     "Formation 6  Slot1 - Slot 2 Class 7 not available at date 1\\1960",
                     "Formation 7 - Baddate - impossible date 13/60 to 12/70 - not checked",
                     "",
                     "============ checking formations =========",
                     "",
                     "1 - HQ -  Sub Formation Slot 2 => 2 Heli Plt Starts after Company Start Date",
                     "1 - HQ -  Sub Formation Slot 2 => 2 Heli Plt Finishes Before Company End Date",
                     "3 - Rifle Plt -  Sub Formation Slot 2 => 2 Heli Plt Starts after Company Start Date",
                     "3 - Rifle Plt -  Sub Formation Slot 2 => 2 Heli Plt Finishes Before Company End Date",
                     "",
                     "============ companies containing companies check =========",
                     "",
                     "",
                     "============ run complete =========",
                     ""}));
}

TEST_F(DbCheck, AFormationIsScannedFromNineteenFortyNineToTwentyTwenty) {
    gTables = OobTables{};
    // Dates lie outside the scanned years at both ends, 1940 and 2025. The unit ends in 2/2020, so
    // the first gap is 3/2020.
    Formation(1, "Long", 4, 1, {6, 40, 3, 125}, {1});
    Unit(1, "Gap", 1, 4, 0, {1, 30, 2, 120});
    const Lines lines = FormationDateCheck();
    EXPECT_EQ(lines[2], "Formation 1  Long - Slot 1 Class 1 not available at date 3\\2020");
    // The unit now starts in 7/1949 and the gap is at 6/1949: the scan keeps the formation's
    // starting month, June, but raises its year from 1940 to 1949.
    Unit(1, "Gap", 1, 4, 0, {7, 49, 12, 120});
    EXPECT_EQ(FormationDateCheck()[2], "Formation 1  Long - Slot 1 Class 1 not available at date 6\\1949");
}

TEST_F(DbCheck, UnitChecks) {
    EXPECT_EQ(ListForeignUnits(),
              (Lines{"Foreign uints found:",
                     "Unit 004 -  Weasel (class 214 Class 214) is assigned to nation 9 Nation 9"}));
    EXPECT_EQ(ListUnitsOfClass(1),
              (Lines{"Searching for Units of class 1 Class 1", "001 - Rifles  - Available 01/050 to 12/090 ",
                     "999 - Last  - Available 01/050 to 12/090 "}));
    EXPECT_EQ(ListUnitsOfClass(214)[1],
              "004 - Weasel  - Available 01/070 to 01/070 *has X3 Radio Code* - Foreign Unit (nat 9) ");
    // The Gun has nothing set beyond its name and class, so the Tank's 8 AP and 3 HEAT rounds are
    // both bad. The Rifles' HE rounds pass.
    EXPECT_EQ(FindBadAmmo(),
              (Lines{" ", " ==================== ", "Searching for bad ammo assignments",
                     "Unit 2  Heli weapon slot 1 - Ammo Issued to null weapon slot",
                     "Unit 3  Tank weapon slot 1 - Gun - bad HEAT ammo ",
                     "Unit 3  Tank weapon slot 1 - Gun - bad AP ammo ", "", "== Run Complete =="}));
    // Class 9 is in no formation, so Crew is an orphan outright. The Tank's class 2 is held only
    // by formation 5, which ends in 1/61 while the Tank serves until 5/70, so it fails the pass by
    // date instead.
    EXPECT_EQ(FindOrphanUnitClasses(),
              (Lines{"006 - Crew (009 - Class 9)  - ORPHANED -", " ", " ==================== ",
                     "Searching for units which do not have a container formation at a particular date",
                     " ==================== ", " ",
                     "Formation 7 - Baddate - impossible date 13/60 to 12/70 - not checked",
                     "003 - Tank (002 - Class 2)  - has no corresponding formation at - 1/61",
                     "005 - Baddate (007 - Class 7)  - impossible date 0/75 to 6/80 - not checked", " ",
                     " ==================== ", "**** Run Complete ****"}));
}

TEST_F(DbCheck, TheLastSlotOfAFormationKeepsAClassFromBeingAnOrphan) {
    gTables.formations[8].name = "Crews";
    // Index 9 is the tenth slot and unit 6 is the Crew of class 9. The formation is given no dates
    // here, and membership alone is enough for the orphan pass.
    gTables.formations[8].member[9] = 6;
    EXPECT_EQ(FindOrphanUnitClasses()[0], " ");
}

TEST_F(DbCheck, WeaponChecksAndClearingTheUnused) {
    const std::vector<std::string> weapons = FillWeaponList();
    ASSERT_EQ(weapons.size(), 249u);
    EXPECT_EQ(weapons[0], "001 - ");
    EXPECT_EQ(weapons[2], "003 - Rifle");
    // Foreign units are listed as users too: Weasel belongs to nation 9.
    EXPECT_EQ(
        ListWeaponUsers(5),
        (Lines{"users of weapon ID 5 Gun:", "003 - Tank - uClass 002 :  slot 1 - Available 06/060 to 05/070",
               "004 - Weasel - uClass 214 :  slot 1 - Available 01/070 to 01/070"}));
    const std::vector<std::string> classes = FillWeaponClassList();
    ASSERT_EQ(classes.size(), 24u);
    EXPECT_EQ(classes[0], "001 - Primary Inf Weapon (Rifles, SMGs etc)");
    EXPECT_EQ(ListWeaponsOfClass(1), (Lines{"Weapons of weapon Class 1:", "003 - Rifle", "249 - Last"}));

    // Old MG is of class 0 but unit 999 holds it: in use. Last (249) is never examined.
    EXPECT_EQ(ListUnusedWeapons(),
              (Lines{"Run starting ", "", "007 - Spare - UNUSED ", "", "Run completed"}));
    // The answer must be set before the call, which asks at once. No leaves the tables untouched
    // and gives no lines.
    boxes.Answer(forms::BoxAnswer::No);
    EXPECT_TRUE(DeleteUnusedWeapons().empty());
    EXPECT_EQ(gTables.weapons[7].name, "Spare");
    boxes.Answer(forms::BoxAnswer::Yes);
    EXPECT_EQ(DeleteUnusedWeapons(), (Lines{"", "========================", "",
                                            "007 - Spare - UNUSED - DELETED", "", "RUN COMPLETED"}));
    EXPECT_EQ(boxes.Shown().back().caption, "Confirm Delete");
    EXPECT_EQ(gTables.weapons[7], OobWeapon{});
    EXPECT_EQ(gTables.weapons[6].name, "Old MG");
    EXPECT_EQ(gTables.weapons[249].name, "Last");
    // The fixture's short Bomb record is replaced by the full reserved one, name included,
    // although weapon 198 never appears as unused.
    EXPECT_EQ(gTables.weapons[198], (OobWeapon{"1000lb Bomb", 11, 2, 48, 8, 96, 0, 0, 1, 1, 0, 0, 0}));
    // Unnamed units hold nothing.
    gTables.units[999].name.clear();
    // Unit 999 still has 6 in its first weapon slot. Only its name was cleared, and that alone
    // frees the weapon.
    EXPECT_FALSE(WeaponInUse(6));
}

TEST_F(DbCheck, FindInListWrapsAndKeepsASelectionWithNoOtherMatch) {
    const std::vector<std::string> items = {"001 - Alpha", "002 - Bravo", "003 - Alpine"};
    // Item 0 matches as well, but the search begins after the selection and so reaches 2. The next
    // call starts at 2 and wraps round to 0.
    EXPECT_EQ(FindInList(items, 0, "alp"), 2);
    EXPECT_EQ(FindInList(items, 2, "alp"), 0);
    EXPECT_EQ(FindInList(items, 1, "BRAV"), 1);
    // With nothing selected the search counts from item 0, so items 1 and 2 are tried first and
    // the match at 0 is found last.
    EXPECT_EQ(FindInList(items, -1, "001"), 0);
    EXPECT_EQ(FindInList(items, 1, ""), 1);
    EXPECT_EQ(FindInList({}, 0, "x"), -1);
}

} // namespace
} // namespace oobeditor
