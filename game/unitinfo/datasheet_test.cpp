// The unit data sheet: its lines on hand-made slots where a rule decides what is printed, its close
// on a key or a click, the slot taken from a unit type's key, and the sheets of sample units (a tank,
// an aircraft, a fortification and an observer) saved to look at.
#include "game/unitinfo/unitscreens_fixture.h"

#include "game/unitinfo/datasheet.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/forces/oobentries.h"

namespace {

using namespace unitinfo_test;

// Together with slot 7 it gives the description name et090007.txt, the file the long text test
// writes and removes again.
constexpr int16_t kNation = 90; // the hand-made image's, naming its description files

// Places in the weapon table. They start at 1 because a unit's weapon number 0 means an empty
// place, printed as a dash.
enum : uint8_t { kCannon = 1, kMissile = 2, kMg = 3, kBombs = 4 };

// Fields not set here stay 0, and some tests count on that, such as the expected 0 for Stabiliser
// and Lift Capacity. At most 15 characters of the name are copied, so "Tank With A Long Name"
// becomes "Tank With A Lon".
OobUnitEntry Slot(uint8_t cls, const char* name = "Test Unit") {
    OobUnitEntry u{};
    std::strncpy(u.name, name, 15);
    u.unitClass = cls;
    u.size = 2;
    u.crew = 3;
    u.speed = 10;
    u.cost = 90;
    u.firstYear = 60;
    u.lastYear = 90;
    return u;
}

// SetUp puts four weapons into an empty image, Sheet composes a unit in slot 7, and the tests then
// look up the recorded texts in gPrinted by position, row or label. Sheets shown through
// ShowUnitDataSheet leave their texts in the same list.
class DataSheet : public UnitScreens {
  protected:
    void SetUp() override {
        UnitScreens::SetUp();
        // The whole image is wiped so that a slot or weapon left by an earlier test cannot show up
        // on this one's sheet.
        std::memset(gOobImage, 0, sizeof gOobImage);
        gOobNation = kNation;
        // The four figures come in the order HE penetration, AP penetration, HE kill, AP kill;
        // index 0 of both record arrays is HE and index 1 is AP.
        auto weapon = [](int w, const char* name, uint8_t cls, uint8_t heAp[4]) {
            OobWeaponEntry e{};
            std::strncpy(e.name, name, 15);
            e.weaponClass = cls;
            e.penetration[0] = heAp[0];
            e.penetration[1] = heAp[1];
            e.kill[0] = heAp[2];
            e.kill[1] = heAp[3];
            // The remaining figures are shared by the four weapons and differ from each other, so
            // a value printed in the wrong column of the weapons table fails the comparison.
            e.accuracy = 70;
            e.range = 40;
            e.sabotRange = 30;
            e.sabotPenetration = 55;
            e.heatPenetration = 45;
            e.warheadSize = 6;
            PutOobWeapon(gOobImage, w, e);
        };
        // The AP penetrations 222 and 221 lie on both sides of a limit: the missile's 222 is
        // printed as 0, the machine gun's 221 as it stands.
        uint8_t cannon[4] = {6, 50, 12, 50}, missile[4] = {5, 222, 10, 0}, mg[4] = {2, 221, 7, 2},
                bombs[4] = {10, 8, 22, 8};
        weapon(kCannon, "Cannon", 6, cannon);
        // Weapon class 13 is the one whose ammunition rows are expected to end in the ATGM note.
        weapon(kMissile, "Missile", 13, missile);
        weapon(kMg, "MG", 5, mg);
        weapon(kBombs, "Bombs", 11, bombs);
        // Row positions are worked out from the real font heights, so the expected coordinates
        // follow the fonts instead of being fixed numbers.
        H = FontLineHeight(gFont1);
        Title = FontLineHeight(gKfFont1);
    }
    // Composes the sheet of slot 7 with the texts recorded from a clean list.
    static void Sheet(const OobUnitEntry& u) {
        // A failed ASSERT returns from this helper only, not from the calling test, whose own
        // expectations then also fail on stale or absent texts.
        ASSERT_TRUE(PutOobUnit(gOobImage, 7, u));
        gPrinted.clear();
        DrawUnitDataSheet(7, kNation);
    }
    static std::string At(int x, int y) {
        for (const Printed& p : gPrinted)
            if (p.x == x && p.y == y) return p.text;
        return "<none>";
    }
    // The value printed at x 180 beside a label at x 50, with its ink; empty when the label is not printed.
    static std::pair<std::string, int> Value(const std::string& label) {
        // The label must match to the last blank, as in "Fire Control ", and the last match wins.
        // Ink -1 marks both outcomes without a value; the text tells a missing label (empty) from
        // a label with nothing beside it ("<no value>").
        const Printed* l = nullptr;
        for (const Printed& p : gPrinted)
            if (p.x == 50 && p.text == label) l = &p;
        if (!l) return {"", -1};
        for (const Printed& p : gPrinted)
            if (p.x == 180 && p.y == l->y) return {p.text, p.ink};
        return {"<no value>", -1};
    }
    // The row of the first weapons table line.
    int WeaponsRow() const { return 50 + Title + 2 * H + 2 * H; }
    // From the first weapon line: four weapon rows, a blank one, the "Ammo loadout:" line at row
    // 5, another blank one, and the column heads at row 7.
    int AmmoRow() const { return WeaponsRow() + 7 * H; }
    // Placeholders until SetUp reads the heights from the fonts.
    int H = 8, Title = 16;
};

TEST_F(DataSheet, WeaponsAndAmmunitionTables) {
    OobUnitEntry u = Slot(13, "Tank With A Long Name");
    // Rounds are held per weapon place, HE first and AP second, while the sabot and HEAT rounds
    // belong to the unit and are expected on the first weapon's row only.
    u.weapons[0] = kCannon;
    u.rounds[0][0] = 30;
    u.rounds[0][1] = 20;
    u.sabotRounds = 8;
    u.heatRounds = 9;
    u.weapons[1] = kMissile;
    u.rounds[1][1] = 4;
    u.weapons[2] = 0;
    u.weapons[3] = 252; // past the weapon table
    Sheet(u);
    EXPECT_EQ(At(50, 50), "Tank With A Lon \n");
    EXPECT_EQ(Find("Tank")->font, gKfFont1);
    EXPECT_EQ(Find("Tank")->ink, 118);
    EXPECT_EQ(At(50, 50 + Title), "Medium Tank\n\n") << "class 13's name";
    EXPECT_EQ(At(180, 50 + Title + 3 * H), " ACC      KILL    PEN     HEAT    APCR    RANGE   WARHEAD \n");
    const int w = WeaponsRow();
    // One table row is several prints, one per column. The cannon's kill 12 and 50 give "12:50",
    // its penetration 6 and 50 give "6:50", and its range 40 with sabot range 30 gives "40:30".
    EXPECT_EQ(TextsAt(w), (std::vector<std::string>{"Cannon ", " 70 ", " 12:50  ", "  6:50  ", "45 ", "55 ",
                                                    " 40:30  ", "  6 ", "\n"}));
    EXPECT_EQ(At(240, w + H), " 10:0   ");
    EXPECT_EQ(At(292, w + H), "  5:0 ") << "an AP penetration of 222 shows the HE value and 0";
    EXPECT_EQ(At(50, w + 2 * H), "  -  \n");
    EXPECT_EQ(At(50, w + 3 * H), "  -  \n") << "weapon 252 is an empty slot";

    // The ammunition table keeps a row for each of the four weapon places, so the two empty ones
    // still print a dash and the rows below do not move up.
    const int a = AmmoRow();
    EXPECT_EQ(At(50, a - 2 * H), "Ammo loadout:\n\n");
    EXPECT_EQ(At(50, a), "Weapon            HE   AP  SABOT HEAT   NOTES\n");
    EXPECT_EQ(At(50, a + H), "Cannon            30   20    8     9 ");
    EXPECT_EQ(At(50, a + 2 * H), "Missile            0    4               ATGM");
    EXPECT_EQ(At(50, a + 3 * H), "  -  \n");
    EXPECT_EQ(At(50, a + 4 * H), "  -  \n");

    // The MG's AP penetration of 221 shows both values; a missile in the first slot has its note.
    u.weapons[0] = kMissile;
    // Only the weapon numbers change, so the missile in the first place takes over the 30 and 20
    // rounds and the sabot and HEAT counts 8 and 9.
    u.weapons[1] = kMg;
    Sheet(u);
    EXPECT_EQ(At(50, AmmoRow() + H), "Missile           30   20    8     9    ATGM");
    EXPECT_EQ(At(292, WeaponsRow() + H), "  2:221 ");
}

TEST_F(DataSheet, ArmourBlockByMoveClass) {
    OobUnitEntry u = Slot(13);
    // Seven figures against steel, then seven against HEAT; each seven is hull front, side, rear
    // followed by turret front, side, rear, top. The hull thus reads 20 10 5 and its turret 25 12
    // 6 3, then 40 20 10 and 50 24 12 6.
    const uint8_t armour[14] = {20, 10, 5, 25, 12, 6, 3, 40, 20, 10, 50, 24, 12, 6};
    std::memcpy(u.armour, armour, sizeof armour);
    // Three hull and four turret values. Up to 10 the number is printed plainly; above it an A and
    // the excess over 10 appear, so 11 becomes A1 and 15 becomes A5.
    const uint8_t era[7] = {10, 11, 0, 15, 3, 0, 0};
    std::memcpy(u.era, era, sizeof era);
    Sheet(u);
    // The ammunition heads and four weapon rows take five lines, and one blank line separates them
    // from the armour block.
    const int b = AmmoRow() + 5 * H + H;
    EXPECT_EQ(At(224, b), "F   S   R   T \n\n");
    EXPECT_EQ(TextsAt(b + 2 * H), (std::vector<std::string>{"Armour Hull (Steel)", "  20  10   5 \n"}));
    EXPECT_EQ(TextsAt(b + 3 * H),
              (std::vector<std::string>{"Armour Turret (Steel)", "  25  12   6   3 \n\n"}));
    EXPECT_EQ(TextsAt(b + 5 * H), (std::vector<std::string>{"Armour Hull (HEAT)", "  40  20  10 \n"}));
    EXPECT_EQ(TextsAt(b + 6 * H),
              (std::vector<std::string>{"Armour Turret (HEAT)", "  50  24  12   6 \n\n"}));
    // Reactive armour: 10 is a plain 10, 11 one advanced charge.
    EXPECT_EQ(TextsAt(b + 8 * H), (std::vector<std::string>{"Armour Hull (ERA)", "  10 A1   0  \n"}));
    EXPECT_EQ(TextsAt(b + 9 * H), (std::vector<std::string>{"Armour Turret (ERA)", " A5   3   0   0  \n"}));
    EXPECT_EQ(At(50, b + 10 * H), " (A=ADVANCED ERA)\n\n");
    EXPECT_EQ(At(210, b + 8 * H), "  10 A1   0  \n");

    // This slot has no armour at all, yet the labels are expected: the unit's class decides
    // whether the block is drawn, not its figures.
    Sheet(Slot(0, "Bunker")); // fortifications stand on foot but show the block
    EXPECT_TRUE(Drawn("Armour Turret (ERA)"));
    Sheet(Slot(1, "Rifles"));
    EXPECT_FALSE(Drawn("Armour")) << "a foot unit of another class shows none";
    Sheet(Slot(26, "Truck"));
    EXPECT_FALSE(Drawn("Armour")) << "nor a soft wheeled one";
}

TEST_F(DataSheet, EquipmentLines) {
    // The first four members are what the slot is given, the rest the labels and inks the sheet
    // must answer with.
    struct Case {
        uint8_t cls, vision, fireControl, rangeFinder;
        const char* visionLabel;
        int visionInk;
        const char* fcLabel;
        const char* rfLabel;
        int rfInk;
    };
    // The rows stand at the limits. Vision changes its label at 40 and its ink again at 50, fire
    // control its label at 100, and the range finder at 20, where classes 63 and 204 get the
    // artillery wording. At 19 class 204 still has the ordinary label.
    const Case cases[] = {
        {13, 39, 99, 19, "Vision", 10, "Fire Control ", "Range Finder", 10},
        {13, 40, 100, 20, "TI/GSR", 14, "AA Radar F/C", "Laser Range Finder", 14},
        {13, 49, 0, 20, "TI/GSR", 14, "Fire Control ", "Laser Range Finder", 14},
        {13, 50, 0, 0, "TI/GSR", 13, "Fire Control ", "Range Finder", 10},
        {63, 0, 0, 20, "Vision", 10, "Fire Control ", "Artillery Laser R/F", 14},
        {204, 0, 0, 20, "Vision", 10, "Fire Control ", "Artillery Laser R/F", 14},
        {204, 0, 0, 19, "Vision", 10, "Fire Control ", "Range Finder", 10},
    };
    for (const Case& c : cases) {
        OobUnitEntry u = Slot(c.cls);
        u.vision = c.vision;
        u.fireControl = c.fireControl;
        u.rangeFinder = c.rangeFinder;
        Sheet(u);
        char v[16];
        std::snprintf(v, sizeof v, "%3d\n", c.vision);
        EXPECT_EQ(Value(c.visionLabel), std::make_pair(std::string(v), c.visionInk)) << int(c.vision);
        // Here only the presence of a value is checked; the number and ink of the AA radar case
        // follow after the loop.
        EXPECT_NE(Value(c.fcLabel).second, -1) << int(c.fireControl);
        std::snprintf(v, sizeof v, "%3d\n", c.rangeFinder);
        EXPECT_EQ(Value(c.rfLabel), std::make_pair(std::string(v), c.rfInk))
            << int(c.cls) << "/" << int(c.rangeFinder);
    }
    OobUnitEntry fc = Slot(13);
    fc.fireControl = 100;
    Sheet(fc);
    EXPECT_EQ(Value("AA Radar F/C"), std::make_pair(std::string("100\n"), 14));

    // The same stored EW number is printed under different names, or not at all, depending on the
    // unit's class.
    struct Ew {
        uint8_t cls, ew;
        const char* label; // null: no EW line
        const char* value;
        int ink;
    };
    // On vehicles 1 and 2 are CIWS shots as they stand, while 3 and 4 are VIRSS shots counted from
    // 2, so 3 prints 1 and 4 prints 2. The value 15 appears as GPS only for classes 63 and 57
    // here.
    const Ew ews[] = {
        {1, 15, nullptr, nullptr, 0},          // foot, not an observer
        {63, 15, "GPS Arty F/C", " 15\n", 14}, // a forward observer
        {1, 3, "EW", "  3\n", 10},             // foot units show the value
        {13, 3, "VIRSS Shots", "  1\n", 14},   // vehicles
        {13, 4, "VIRSS Shots", "  2\n", 14},
        {13, 1, "CIWS Shots", "  1\n", 14},
        {13, 2, "CIWS Shots", "  2\n", 14},
        {13, 15, nullptr, nullptr, 0},
        {57, 15, "GPS Arty F/C", " 15\n", 14},
        {30, 3, "EW", "  3\n", 10}, // air defence: the plain value
        {44, 2, "EW", "  2\n", 10}, // aircraft too
    };
    for (const Ew& c : ews) {
        OobUnitEntry u = Slot(c.cls);
        u.ewValue = c.ew;
        Sheet(u);
        for (const char* label : {"EW", "GPS Arty F/C", "VIRSS Shots", "CIWS Shots"}) {
            // The other labels must be absent, so a unit cannot get two EW lines. The null test
            // comes first because comparing a string with a null pointer is undefined.
            if (!c.label || std::string(label) != c.label) {
                EXPECT_EQ(Value(label).second, -1) << int(c.cls) << "/" << int(c.ew) << " " << label;
            }
        }
        if (c.label) {
            EXPECT_EQ(Value(c.label), std::make_pair(std::string(c.value), c.ink)) << int(c.cls);
        }
    }
}

TEST_F(DataSheet, SpeedSmokeSizeAndCost) {
    OobUnitEntry u = Slot(13);
    u.cost = 1200;
    u.swimSpeed = 4;
    u.speed = 12;
    u.smokeDischargers = 2;
    u.survivability = 3;
    Sheet(u);
    EXPECT_EQ(Value("Cost (at exp=70)").first, "1200\n");
    EXPECT_TRUE(Find("Smoke Discharger shots 2 \n\n"));
    const Printed* speed = Find("Speed :");
    // Stops the test here when the line is missing, since its row is read through the pointer
    // next.
    ASSERT_NE(speed, nullptr);
    // An amphibious unit gets a combined line with both speeds, labelled "Speed :" instead of the
    // plain "Speed" looked for further down.
    EXPECT_EQ(TextsAt(speed->y),
              (std::vector<std::string>{"Speed :         ", "        Amphibious", " 12:  ", "    4\n"}));
    EXPECT_EQ(Find("        Amphibious")->ink, 118);
    EXPECT_EQ(Find("    4\n")->ink, 118);
    EXPECT_EQ(Value("Survivability ").first, "  3\n\n");
    EXPECT_EQ(Value("Stabiliser ").first, "  0\n");
    EXPECT_EQ(Value("Lift Capacity ").first, "  0\n");
    // With both values 0 the smoke line disappears and the speed goes back to its one-value form.
    u.smokeDischargers = 0;
    u.swimSpeed = 0;
    Sheet(u);
    EXPECT_FALSE(Drawn("Smoke Discharger"));
    EXPECT_EQ(Value("Speed").first, " 12\n");
    Sheet(Slot(1));
    EXPECT_EQ(Value("Stabiliser ").second, -1) << "no stabiliser on foot";
}

TEST_F(DataSheet, StrikeAircraft) {
    // Three strike classes share one layout, in which the first two armour bytes are read as
    // durability and armour, and the second round count of a weapon as its number of guns.
    for (uint8_t cls : {44, 62, 223}) {
        OobUnitEntry u = Slot(cls, "Striker");
        u.weapons[0] = kBombs;
        u.rounds[0][0] = 6;
        u.rounds[0][1] = 2;
        u.weapons[1] = kMissile;
        u.rounds[1][0] = 1;
        u.rounds[1][1] = 2;
        u.armour[0] = 3;
        u.armour[1] = 1;
        Sheet(u);
        const int a = AmmoRow();
        EXPECT_EQ(At(50, a), "Weapon            HE  #Guns\n");
        EXPECT_EQ(At(50, a + H), "Bombs              6    2") << "no sabot or HEAT column";
        EXPECT_EQ(At(50, a + 2 * H), "Missile            1    2               ATGM");
        EXPECT_EQ(Value("Durability").first, "  3 \n");
        EXPECT_EQ(Value("Armour").first, "  1 \n\n");
        for (const char* none : {"Survivability ", "Lift Capacity ", "Load Cost "})
            EXPECT_EQ(Value(none).second, -1) << none << " on class " << int(cls);
        // Both sides are truth values: classes 44 and 223 must lack the stabiliser line and class
        // 62 must have it.
        EXPECT_EQ(Value("Stabiliser ").second == -1, cls == 44 || cls == 223) << int(cls);
    }
}

TEST_F(DataSheet, DescriptionShowsOnlyTheBeginningOfALongText) {
    std::string text = "FIRST words of the description.";
    // The filler adds 2000 characters between the two marker words, 2040 in all, which puts
    // LASTWORD far past the part that is expected on the sheet.
    for (int i = 0; i < 400; ++i)
        text += " more";
    text += " LASTWORD";
    ASSERT_TRUE(folder_->Write("game data/text/et090007.txt", text));
    Sheet(Slot(1));
    EXPECT_TRUE(Drawn("FIRST words"));
    EXPECT_FALSE(Drawn("LASTWORD"));
    // Both numbers are padded to three digits, nation first: 12 and 7 give 012007.
    EXPECT_STREQ(UnitTextFile(12, 7), "game data/text/et012007.txt");
    std::filesystem::remove("game data/text/et090007.txt");
    Sheet(Slot(1)); // no description: the rest of the sheet as usual
    EXPECT_TRUE(Drawn("Cost (at exp=70)"));
}

TEST_F(DataSheet, AKeyStaysPendingAClickIsConsumed) {
    ASSERT_TRUE(PutOobUnit(gOobImage, 7, Slot(13)));
    gAnyButtonPressed = 1; // a press made before the sheet opened does not close it
    // The steps are queued before the call because ShowUnitDataSheet does not return until the
    // sheet is closed. This one looks at the sheet before the key after it closes it.
    Then([] { EXPECT_TRUE(Drawn("Cost (at exp=70)")) << "the sheet is up"; });
    Press('Q');
    ShowUnitDataSheet(7, kNation);
    EXPECT_EQ(gKeyCode, 'q') << "the key stays pending";
    EXPECT_EQ(gFixedPitch, 0);
    EXPECT_EQ(gTextColourMaps[0][9], 10);
    Drain();

    // The key left from the first sheet must go, or it would close the second one before the click
    // is taken.
    gKeyCode = 0;
    ClickLayout(300, 300);
    ShowUnitDataSheet(7, kNation);
    EXPECT_EQ(gKeyCode, 0);
    EXPECT_EQ(gClickPending, 0) << "the click does not reach the screen below";
    EXPECT_EQ(gLeftButton, 0);

    // A key already pending closes the sheet right after it is composed.
    gKeyCode = 'Z';
    gPrinted.clear();
    ShowUnitDataSheet(7, kNation);
    EXPECT_TRUE(Drawn("Cost (at exp=70)"));
    EXPECT_EQ(gKeyCode, 'Z');

    // The numbers just outside 1..999 are refused before anything is printed, and the pending key
    // plays no part in that.
    gKeyCode = 'Z';
    gPrinted.clear();
    ShowUnitDataSheet(0, kNation);
    ShowUnitDataSheet(1000, kNation);
    EXPECT_TRUE(gPrinted.empty()) << "no slot, no sheet";
}

// The slot a battle unit's type names: used only when the type index and the slot are in range.
TEST_F(DataSheet, SlotFromTheUnitTypeKey) {
    struct Case {
        uint16_t type;
        int32_t key;
        uint8_t nation;
        int16_t entry;
    };
    // The slot is the key less nation x 1000: 12007 gives 7, while 12000 gives 0 and 13000 gives
    // 1000, both outside 1..999. Keys 7 and 11500 come out negative. Type 299 is the last index in
    // the table; 300 and 65535 are past it.
    const Case cases[] = {
        {5, 12007, 12, 7},    {5, 12999, 12, 999},    {5, 12001, 12, 1},  {5, 12000, 12, -1},
        {5, 13000, 12, -1},   {5, 7, 12, -1},         {5, 11500, 12, -1}, {299, 44250, 44, 250},
        {300, 12007, 12, -1}, {65535, 12007, 12, -1},
    };
    // The unit table is shared with other tests, so the record is copied here and put back at the
    // end.
    const UnitRecord saved = gUnit[3];
    for (const Case& c : cases) {
        gUnit[3].unitType = c.type;
        gUnit[3].nation = c.nation;
        // The two types past the table must not be written to it; the function has to refuse them
        // without a key.
        if (c.type < kUnitTypeSlots) gUnitTypeTable[c.type].key = c.key;
        EXPECT_EQ(OobEntryOfUnitType(3), c.entry) << c.type << " " << c.key;
    }
    EXPECT_EQ(OobEntryOfUnitType(-1), -1);
    EXPECT_EQ(OobEntryOfUnitType(kUnitSlots), -1);
    gUnit[3] = saved;
    gUnitTypeTable[5] = {};
    gUnitTypeTable[299] = {};
}

// ---- sheets of the sample units ----

int16_t SampleEntry(const char* name) {
    // Returns the first slot with the name. The comparison covers the terminator of a short name,
    // so a longer name that merely begins the same does not match.
    for (int e = 1; e < kOobUnitEntries; ++e)
        if (std::strncmp(OobName(gOobImage, kOobUnitName, e), name, 15) == 0) return int16_t(e);
    return -1;
}

TEST_F(DataSheet, SampleSheetsAtBothWidths) {
    // The sample orders of battle have no fortification: the U.S. file gains a bunker in a free slot.
    ASSERT_NE(LoadOobFile(12), nullptr);
    OobUnitEntry bunker = Slot(0, "Bunker");
    bunker.crew = 6;
    bunker.pictureId = 1;
    const uint8_t armour[14] = {60, 60, 60, 60, 60, 60, 40, 90, 90, 90, 90, 90, 90, 60};
    std::memcpy(bunker.armour, armour, sizeof armour);
    bunker.weapons[0] = 1;
    bunker.rounds[0][0] = 40;
    bunker.unitNation = 12;
    // Slot 900 of nation 12 has to agree with the description file et012900.txt written next.
    ASSERT_TRUE(PutOobUnit(gOobImage, 900, bunker));
    ASSERT_TRUE(
        folder_->Write("game data/text/et012900.txt", "****Bunker*A concrete bunker with a rifle slit."));
    struct Case {
        const char* name;
        const char* frame;
    };
    for (int width : {640, 1024}) {
        if (width == 1024) Size(1024, 768);
        for (const Case& c :
             {Case{"M1 Abrams", "datasheet_tank"}, Case{"F-4 Phantom", "datasheet_aircraft"},
              Case{"Bunker", "datasheet_fortification"}, Case{"Forward Obs", "datasheet_observer"}}) {
            const int16_t e = SampleEntry(c.name);
            ASSERT_GT(e, 0) << c.name;
            const std::string frame = std::string(c.frame) + "_" + std::to_string(width);
            gPrinted.clear();
            // The frame is saved before the key press queued after it closes the sheet. The name
            // is captured by value, so the step keeps its own copy.
            Then([frame] { Save(frame); });
            Press(winsys::VK_SPACE);
            ShowUnitDataSheet(e, 12);
            EXPECT_TRUE(Drawn(c.name)) << c.name;
            EXPECT_TRUE(Drawn("Cost (at exp=70)"));
            Drain();
        }
    }
    // The image in memory now holds a bunker that the file lacks, so a later load of nation 12
    // must not be served from it.
    ForgetOobCache();
}

} // namespace
