// The unit status texts, the unit status line and the map header of the bottom bar, read through
// the texts drawn, their places and inks, and the records they change.
#include "game/unitinfo/statusline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/files/opfire.h"
#include "game/forces/emptybattle.h"
#include "game/forces/transport.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"

namespace {

// Checks the bar mainly through a hook on text drawing: Record stores each printed piece with its
// pane, place and ink in gDrawn, and Row, At, TextAt and AnyText search that list. SetUp starts
// each test from cleared battle tables with player 0 in turn 3, and Unit fills a neutral record
// that the test then alters. Draw empties gDrawn before it draws a status line, so its checks see
// one draw at a time. A test that calls DrawMapHeader itself must clear the list if an earlier
// draw has filled it.
struct Drawn {
    gfx::Pane* pane;
    int x, y, ink;
    std::string text;
};
std::vector<Drawn> gDrawn;
// The ink is read from entry 9 of the colour map that comes with the text. A draw without a map is
// kept as ink -1 and a null text as an empty string.
void Record(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* map, const char* text) {
    gDrawn.push_back({pane, x, y, map ? map[9] : -1, text ? text : ""});
}

// The texts of a bar row in their order along it.
std::vector<std::string> Row(int y) {
    std::vector<Drawn> row;
    for (const Drawn& d : gDrawn)
        if (d.y == y) row.push_back(d);
    // Pieces are not always drawn from left to right, so they are sorted by x; the stable sort
    // keeps pieces with the same x in drawing order.
    std::stable_sort(row.begin(), row.end(), [](const Drawn& a, const Drawn& b) { return a.x < b.x; });
    std::vector<std::string> texts;
    for (const Drawn& d : row)
        texts.push_back(d.text);
    return texts;
}
// Returns the first piece drawn at that exact place. The pointer goes into gDrawn, so it must not
// be used after the next Draw, which clears the vector.
const Drawn* At(int x, int y) {
    for (const Drawn& d : gDrawn)
        if (d.x == x && d.y == y) return &d;
    return nullptr;
}
// A missing piece gives a marker of its own, because an empty text can be a real result: a unit
// without a designator still draws one.
std::string TextAt(int x, int y) {
    const Drawn* d = At(x, y);
    return d ? d->text : "<none>";
}
// Searches for a part of a text in any row, which suits checks that a field is absent wherever it
// might have been drawn.
bool AnyText(const std::string& part) {
    for (const Drawn& d : gDrawn)
        if (d.text.find(part) != std::string::npos) return true;
    return false;
}

using V = std::vector<std::string>;

class StatusTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The bar functions select gKfFont4, so it must point to the fixture's font before
        // anything is drawn.
        gKfFont4 = font_;
        ClearBattleTables();
        std::memset(gExtraBlock, 0, sizeof gExtraBlock);
        std::memset(gBlock, 0, sizeof gBlock);
        gScenario.turn = 3;
        gScenario.visibility = 12;
        gScenario.length = 20;
        gMaxX = gMaxY = 40;
        gCurrentPlayer = 0;
        gEditorMode = 0;
        gFormationMode = 0;
        // Code 2 shows ranges in hexes, so tests not concerned with the setting see engageRange
        // unchanged.
        gRangeCode = 2;
        gPref = PreferencesRecord{};
        gUnitCount = 0;
        gDrawn.clear();
        // Set last, after the list is emptied, so nothing drawn during the setup is recorded.
        gTextDrawHook = Record;
    }
    void TearDown() override {
        // The hook is a global and would otherwise go on recording after this fixture is gone.
        gTextDrawHook = nullptr;
        ScreenFixture::TearDown();
    }
    // A unit on hex (x, y) of the side, not carried and carrying nothing.
    static UnitRecord& Unit(int16_t u, int side, int16_t x, int16_t y, const char* name = "Unit") {
        UnitRecord& r = gUnit[u];
        // The whole record is reset, so the table-driven tests can call Unit again on the same
        // slot without carrying over the case before.
        r = UnitRecord{};
        std::snprintf(r.name, sizeof r.name, "%s", name);
        r.inUse = 1;
        r.side = uint8_t(side);
        // 0 is a valid unit index, so a zeroed record would be linked to unit 0; the missing links
        // have to be written out.
        r.carriedBy = r.firstPassenger = -1;
        r.leader = r.crewLink = kNoUnit;
        r.unitType = kNoUnit;
        r.fireOrder = kNoFireOrder;
        r.vision = 20;
        // Weapon 0 is a valid table entry as well, so empty slots need -1.
        for (int s = 0; s < 4; ++s)
            r.weapon[s] = -1;
        gLoc[u].x = x;
        gLoc[u].y = y;
        gLoc[u].owner = uint16_t(side);
        // The count only grows, so units may be put down in any order.
        if (u >= gUnitCount) gUnitCount = int16_t(u + 1);
        return r;
    }
    // Draws the unit's status line and checks what every draw leaves behind.
    static void Draw(int16_t unit, int16_t present = 0) {
        gDrawn.clear();
        // Ink, pane and buttons start from wrong values, so the checks below pass only if the draw
        // has set them itself.
        gTextColourMaps[0][9] = 77;
        gCurrentPane = 5;
        gLeftButton = gRightButton = 1;
        DrawUnitStatusLine(unit, present);
        EXPECT_EQ(gTextColourMaps[0][9], 10) << "plain ink back to 10";
        EXPECT_EQ(gCurrentPane, 3);
        EXPECT_EQ(gLeftButton + gRightButton, 0) << "mouse buttons cleared";
        // Each piece must have gone to the bar's pane, not to pane 5 that was current before the
        // call.
        for (const Drawn& d : gDrawn)
            EXPECT_EQ(d.pane, gPanes[3]) << d.text;
    }
};

TEST_F(StatusTest, StatusWordsAndTheirSideEffects) {
    // The two hex counts are what is left after each call in turn, the detail text first and the
    // condition text second.
    struct Case {
        const char* what;
        uint8_t cls, status, vehicle, speed, swim, typeSpeed;
        int16_t carriedBy;
        const char* detail;
        const char* condition;
        uint8_t hexesAfterDetail, hexesAfterCondition;
    };
    // Every case has moved 3 hexes this turn (6 mph) before the texts are made.
    const Case cases[] = {
        {"an immobile vehicle", 13, 0, 1, 0, 0, 0, -1, "Immobilised", "Immobilised", 0, 0},
        {"a vehicle that can swim", 13, 0, 1, 0, 4, 0, -1, "Ready, moving at 6 mph", "Ready", 3, 3},
        {"an Area SAM of an immobile type", 16, 0, 1, 0, 0, 0, -1, "Ready, moving at 6 mph", "Immobilised", 3,
         0},
        {"an Area SAM of a moving type", 16, 0, 1, 0, 0, 3, -1, "Immobilised", "Immobilised", 0, 0},
        {"an ammunition carrier of an immobile type", 56, 0, 1, 0, 0, 0, -1, "Ready, moving at 6 mph",
         "Immobilised", 3, 0},
        {"a pinned vehicle", 13, 1, 1, 5, 0, 0, -1, "Buttoned, moving at 6 mph", "Buttoned", 3, 3},
        {"pinned infantry", 1, 1, 0, 5, 0, 0, -1, "Pinned, moving at 6 mph", "Pinned", 3, 3},
        {"a passenger", 13, 1, 1, 0, 0, 0, 4, "Passenger, moving at 6 mph", "Passenger", 3, 3},
        {"a routed unit", 1, 3, 0, 5, 0, 0, -1, "Routed, moving at 6 mph", "Routed", 3, 3},
        {"a burning wreck", 13, 6, 1, 0, 0, 0, -1, "Destroyed-Burning, moving at 6 mph", "Destroyed-Burning",
         3, 3},
        {"a status past the table", 1, 12, 0, 5, 0, 0, -1, "?, moving at 6 mph", "?", 3, 3},
    };
    Unit(4, 0, 5, 5, "Carrier");
    // Types 7 and 8 differ in whether the type can move; a case picks one through typeSpeed.
    gUnitTypeTable[7].speed = 0;
    gUnitTypeTable[8].speed = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Unit(1, 0, 3, 3);
        u.unitClass = c.cls;
        u.status = c.status;
        u.vehicle = c.vehicle;
        u.speed = c.speed;
        u.swimSpeed = c.swim;
        u.unitType = c.typeSpeed ? 8 : 7;
        u.carriedBy = c.carriedBy;
        u.hexesMoved = 3;
        // Both texts work on the same record in this order. For the Area SAM of an immobile type
        // the detail text leaves 3 hexes, and the condition text then sets them to 0.
        EXPECT_STREQ(UnitStatusDetailText(1, 1), c.detail);
        EXPECT_EQ(u.hexesMoved, c.hexesAfterDetail);
        EXPECT_STREQ(UnitConditionText(1, 1), c.condition);
        EXPECT_EQ(u.hexesMoved, c.hexesAfterCondition);
    }
    // Both texts return the one shared buffer.
    EXPECT_EQ(UnitConditionText(1, 1), gUnitStatusText);
    EXPECT_EQ(UnitStatusDetailText(1, 0), gUnitStatusText);
}

TEST_F(StatusTest, DetailMarksInTheirOrder) {
    // Fields are filled by position, so a new field has to be added to every case in the same
    // place.
    struct Case {
        const char* what;
        uint8_t dugIn, status, finished, aux, reinforceTurn;
        int16_t carriedBy;
        uint8_t turn, editor, hexesMoved;
        const char* detail;
    };
    // The speeds come from (hexes * 9800 + 2640) / 5280 in whole numbers: 1 hex gives 2, 5 give 9
    // and 10 give 19.
    const Case cases[] = {
        {"dug in", 1, 0, 0, 0, 0, -1, 3, 0, 0, "Ready,Dug In"},
        {"dug in, routed", 1, 3, 0, 0, 0, -1, 3, 0, 0, "Routed,Dug In"},
        {"dug-in flag not exactly 1", 2, 0, 0, 0, 0, -1, 3, 0, 0, "Ready"},
        {"dug in but destroyed", 1, 5, 0, 0, 0, -1, 3, 0, 0, "Destroyed"},
        {"dug in but off the map", 1, 0, 1, 0, 0, -1, 3, 0, 0, "Ready"},
        {"dug in but carried", 1, 0, 0, 0, 0, 4, 3, 0, 0, "Passenger"},
        {"auxiliary before the battle", 0, 0, 0, 1, 0, -1, 0, 0, 0, "Ready [Aux]"},
        {"fixed auxiliary before the battle", 0, 0, 0, 2, 0, -1, 0, 0, 0, "Ready [Fix]"},
        {"auxiliary of another value", 0, 0, 0, 7, 0, -1, 0, 0, 0, "Ready [Fix]"},
        {"auxiliary during the battle", 0, 0, 0, 1, 0, -1, 3, 0, 0, "Ready"},
        {"auxiliary in the editor", 0, 0, 0, 1, 0, -1, 3, 1, 0, "Ready [Aux]"},
        {"dug-in auxiliary", 1, 0, 0, 2, 0, -1, 0, 0, 0, "Ready,Dug In [Fix]"},
        {"reinforcement", 1, 0, 0, 1, 5, -1, 0, 0, 0, "Reinforce 5 "},
        {"reinforcement that moved", 0, 0, 0, 0, 5, -1, 3, 0, 1, "Reinforce 5 , moving at 2 mph"},
        {"reinforcement in the editor", 1, 0, 0, 1, 12, -1, 0, 1, 0,
         "Ready,Dug In [Aux],Reinforce turn 12 at 17:33 40%"},
        {"five hexes", 0, 0, 0, 0, 0, -1, 3, 0, 5, "Ready, moving at 9 mph"},
        {"ten hexes", 0, 0, 0, 0, 0, -1, 3, 0, 10, "Ready, moving at 19 mph"},
    };
    // The carried case names unit 4 as its carrier.
    Unit(4, 0, 5, 5, "Carrier");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Unit(1, 0, 3, 3);
        u.unitClass = 1;
        u.speed = 5;
        u.dugIn = c.dugIn;
        u.status = c.status;
        u.finished = c.finished;
        u.auxStatus = c.aux;
        u.reinforceTurn = c.reinforceTurn;
        // The entry hex and chance are the same in each case, because only the editor's
        // reinforcement text prints them.
        u.entryX = 17;
        u.entryY = 33;
        u.reinforceChance = 40;
        u.carriedBy = c.carriedBy;
        u.hexesMoved = c.hexesMoved;
        gScenario.turn = c.turn;
        gEditorMode = c.editor;
        EXPECT_STREQ(UnitStatusDetailText(1, 1), c.detail);
    }
    gEditorMode = 0;
    gUnit[1].hexesMoved = 10;
    gUnit[1].reinforceTurn = 0;
    EXPECT_STREQ(UnitStatusDetailText(1, 0), "Ready") << "no speed unless asked";
    EXPECT_STREQ(UnitStatusDetailText(1, 7), "Ready, moving at 19 mph") << "any non-zero asks";
}

TEST_F(StatusTest, ConditionTextMarksAReinforcementOnlyWhenAskedWithOne) {
    UnitRecord& u = Unit(1, 0, 3, 3);
    u.unitClass = 1;
    u.speed = 5;
    u.status = kStatusPinned;
    u.reinforceTurn = 5;
    u.hexesMoved = 4;
    // With turn 0 and 4 hexes moved, the detail text would add an auxiliary mark and a speed; the
    // condition text must show neither.
    u.auxStatus = 1;
    gScenario.turn = 0;
    EXPECT_STREQ(UnitConditionText(1, 1), "Pinned,R[05]");
    EXPECT_STREQ(UnitConditionText(1, 0), "Pinned");
    // The mark needs exactly 1 here, unlike withSpeed of the detail text, which takes any non-zero
    // value.
    EXPECT_STREQ(UnitConditionText(1, 2), "Pinned");
    u.reinforceTurn = 123;
    EXPECT_STREQ(UnitConditionText(1, 1), "Pinned,R[123]");
    // Indexes outside the unit slots give an empty string and not null, so the result can be
    // printed as it is.
    EXPECT_STREQ(UnitConditionText(-1, 1), "");
    EXPECT_STREQ(UnitStatusDetailText(1000, 1), "");
}

TEST_F(StatusTest, OwnUnitShowsEveryFieldOnItsRowInItsInk) {
    gForm[2].inUse = 1;
    gForm[2].designator = 27; // "AB"
    // The name is longer than the 15 characters the bar prints and so ends in "nam".
    UnitRecord& u = Unit(3, 0, 10, 10, "A very long name!");
    u.formation = 2;
    u.formationSlot = 4;
    u.unitClass = 13; // tracked
    u.vehicle = 1;
    u.speed = 12;
    // With 5 moves used, speed 12 leaves 7 on land and swim speed 8 leaves 3 in water.
    u.movesUsed = 5;
    u.swimSpeed = 8;
    u.suppression = 7;
    u.engageRange = 8;
    u.hqLink = 1;
    u.hexesMoved = 5;
    u.rateOfFire = 8;
    gWeaponTable[1].weaponClass = 2;
    gWeaponTable[1].range = 20;
    gWeaponTable[1].inUse = 1;
    // The four slots cover the marks outside a mission: slot 0 is active and shows a number, slot
    // 1 is hit, slot 2 is inactive and slot 3 is empty.
    u.weapon[0] = 1;
    u.weaponActive[0] = 1;
    u.ammo[0][kAmmoHE] = 10;
    u.weapon[1] = 1;
    u.slotHit[1] = 1;
    u.weapon[2] = 1; // switched off
    gPref.PREF_MOVE_SHOOT = 1;
    Draw(3);
    const Drawn* contact = At(116, 4);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->text, "  Radio Contact\n");
    EXPECT_EQ(contact->ink, 14);
    const std::string shots = "SHOTS: " + std::to_string(ShotsAvailable(3, 0, 0)) + ":-:*:-";
    // This guards the test itself: if both calls gave the same number, the shot text could not
    // show which of them the bar uses.
    EXPECT_NE(ShotsAvailable(3, 0, 0), ShotsAvailable(3, 0, 1)) << "the moves made count against the shots";
    // The contact word is drawn first but stands fourth here, because Row sorts by x.
    EXPECT_EQ(Row(4), (V{"AB", "4>  ", "A very long nam ", "  Radio Contact\n", shots, "RANGE: 8 hexes"}));
    EXPECT_EQ(Row(14), (V{"Ready, moving at 9 mph  ", "MOVES: 7 :", "3", "SUPPRESSION: 7 "}));
    EXPECT_EQ(At(265, 14)->ink, 100) << "water moves";
    EXPECT_EQ(At(200, 14)->ink, 13);
    EXPECT_EQ(At(300, 14)->ink, 13);
    EXPECT_EQ(Row(24), V{"ENEMY SEEN: 0"});
    EXPECT_EQ(At(2, 4)->ink, 13);

    // Contact words by command link, and the whole formation's mark.
    const struct {
        uint8_t link;
        const char* word;
        int ink;
    } contacts[] = {{0, "  Out of Contact\n", 15}, {2, "  In Contact\n", 11}, {9, "  In Contact\n", 11}};
    // Link 9 checks the limit: it must pick the last word and ink instead of reading past the
    // tables.
    for (const auto& c : contacts) {
        u.hqLink = c.link;
        Draw(3);
        EXPECT_EQ(TextAt(116, 4), c.word);
        EXPECT_EQ(At(116, 4)->ink, c.ink);
    }
    gFormationMode = 1;
    Draw(3);
    // The mark replaces the slot number, so it is the second piece of the row, after the
    // designator.
    EXPECT_EQ(Row(4)[1], "-ALL> ");
}

TEST_F(StatusTest, EnemiesShowOnlyWhatTheSideSees) {
    Unit(5, 1, 12, 12, "Enemy tank").status = kStatusPinned;
    gUnit[5].vehicle = 1;
    gLoc[5].hidden = 1;
    Draw(5);
    // No piece at all may be recorded, since even the name would give the enemy away.
    EXPECT_TRUE(gDrawn.empty()) << "a hidden enemy leaves the bar blank";
    EXPECT_EQ(gfx::GetPixel(gPanes[3], 5, 5), 0);
    gLoc[5].hidden = 0;
    Draw(5);
    EXPECT_EQ(Row(4), V{"Enemy tank\n"});
    EXPECT_EQ(Row(14), V{"Buttoned\n"});
    // Name and status are all that the other side gets: no contact word, orders or moves.
    EXPECT_EQ(gDrawn.size(), 2u);
    Draw(-1);
    EXPECT_TRUE(gDrawn.empty());

    // The editor shows an enemy in full, without the contact word, and the location in the header.
    gEditorMode = 1;
    std::memcpy(gScenario.locationName, "Twelve Oaks Crossing and the L", 30); // no terminator
    Draw(5);
    EXPECT_EQ(TextAt(116, 4), "<none>");
    // The designator piece is drawn but empty, which shows that the full rows were used.
    EXPECT_EQ(TextAt(2, 4), "");
    EXPECT_TRUE(AnyText("SHOTS: "));
    // TextAt returns the first match, and the status line has already drawn its order text at 2,
    // 24, where the location is expected.
    gDrawn.clear();
    DrawMapHeader();
    EXPECT_EQ(TextAt(2, 24), "Location: Twelve Oaks Crossing and the L");
    EXPECT_EQ(TextAt(450, 4), "<none>");
    EXPECT_EQ(TextAt(450, 14), " Visibility 12 ");
    EXPECT_EQ(TextAt(450, 24), " Length 20 ");
}

TEST_F(StatusTest, MapHeaderWritesTurnVisibilityAndLengthWithoutClearingTheBar) {
    // The pane gets a colour the header does not fill with, so the pixel check can tell that it
    // was left alone.
    gfx::FillPane(gPanes[3], 9);
    gCurrentPane = 5;
    gTextColourMaps[0][9] = 50;
    DrawMapHeader();
    EXPECT_EQ(gCurrentPane, 3);
    EXPECT_EQ(gTextColourMaps[0][9], 10);
    EXPECT_EQ(gfx::GetPixel(gPanes[3], 1, 1), 9) << "the bar is not cleared";
    ASSERT_EQ(gDrawn.size(), 3u);
    EXPECT_EQ(TextAt(450, 4), " Turn 3 ");
    EXPECT_EQ(TextAt(450, 14), " Visibility 12 ");
    EXPECT_EQ(TextAt(450, 24), " Length 20 ");
    for (const Drawn& d : gDrawn)
        EXPECT_EQ(d.ink, 13);
}

TEST_F(StatusTest, BeforeTheFirstTurnNoOrdersShotsRangeMovesOrSuppression) {
    UnitRecord& h = Unit(2, 0, 8, 8, "Helicopter");
    h.unitClass = 204;
    h.flying = 1;
    h.altitude = 1;
    h.capacity = 10;
    // Suppression and speed are set on purpose, so their absence on turn 0 comes from the turn and
    // not from empty fields.
    h.suppression = 5;
    h.speed = 10;
    Unit(6, 0, 8, 8, "Rifles").carriedBy = 2;
    gUnit[6].men = 4;
    gUnit[6].loadWeight = 3;
    // The load is linked from both sides: carriedBy on the passenger and firstPassenger on the
    // carrier.
    h.firstPassenger = 6;
    gScenario.turn = 0;
    Draw(2);
    // The altitude is a second piece because it is printed at the cursor behind the load.
    EXPECT_EQ(Row(24), (V{"LOADED: " + std::to_string(CarriedWeight(2)) + " (of 10)", ", LOW ALTITUDE"}));
    EXPECT_EQ(Row(4).size(), 4u) << "designator, slot, name, contact";
    EXPECT_EQ(Row(14).size(), 1u);
    EXPECT_FALSE(AnyText("SHOTS") || AnyText("RANGE") || AnyText("MOVES") || AnyText("SUPPRESSION") ||
                 AnyText("ENEMY SEEN"));

    // Without a passenger the helicopter shows its altitude alone; a word past the table is a "?".
    gScenario.turn = 4;
    h.firstPassenger = -1;
    h.altitude = 2;
    Draw(2);
    // From turn 1 on, row 24 holds the order line as well, so the altitude is looked up by its
    // place and not as the whole row.
    EXPECT_EQ(TextAt(200, 24), "HIGH ALTITUDE");
    // -1 still counts as aloft but has no word, while 3 below is above the limit and prints
    // nothing.
    h.altitude = -1;
    Draw(2);
    EXPECT_EQ(TextAt(200, 24), "?");
    h.altitude = 3;
    Draw(2);
    EXPECT_EQ(TextAt(200, 24), "<none>");
    h.unitClass = 44; // an aircraft that is no helicopter
    h.altitude = 1;
    Draw(2);
    EXPECT_EQ(TextAt(200, 24), "<none>");
}

TEST_F(StatusTest, CarriedUnitShowsItsOutermostCarrierAndNothingMore) {
    // Unit 1 rides in 2 and 2 in 3, so the walk must pass the truck to find the landing craft.
    Unit(1, 0, 4, 4, "Rifles").carriedBy = 2;
    Unit(2, 0, 4, 4, "Truck").carriedBy = 3;
    gUnit[2].firstPassenger = 1;
    Unit(3, 0, 4, 4, "Landing craft").firstPassenger = 2;
    gUnit[1].suppression = 9;
    Draw(1);
    EXPECT_EQ(Row(24), V{"CARRIED BY: Landing craft "});
    EXPECT_EQ(Row(14), V{"Passenger  "});
    EXPECT_FALSE(AnyText("SHOTS") || AnyText("SUPPRESSION") || AnyText("LOADED"));

    // A saved game whose chain loops or breaks off shows the unit itself.
    gUnit[3].carriedBy = 1;
    Draw(1);
    EXPECT_EQ(Row(24), V{"CARRIED BY: Rifles "});
    // 1200 is neither -1 nor a unit slot, so the walk breaks off at once instead of reading gUnit
    // there.
    gUnit[3].carriedBy = 1200;
    Draw(1);
    EXPECT_EQ(Row(24), V{"CARRIED BY: Rifles "});
}

TEST_F(StatusTest, AFireOrderOnALostTargetIsCancelledByTheNextDraw) {
    UnitRecord& u = Unit(1, 0, 10, 10, "Gunner");
    u.unitClass = 13;
    Unit(7, 1, 12, 10, "Target tank");
    gLosList[1][7] = 1;
    u.fireOrder = 7;
    u.rangingCount = 3;
    Draw(1);
    EXPECT_EQ(TextAt(2, 24), "TARGET: Target tank");
    EXPECT_EQ(int(u.fireOrder), 7);
    // A target that is still in sight keeps its ranging count; only a dropped order sets it to 0.
    EXPECT_EQ(u.rangingCount, 3);

    // Each case spoils one condition and leaves the other two as they were, so each is shown to
    // cancel the order by itself.
    const struct {
        const char* what;
        uint8_t status, hidden;
        int16_t x;
    } lost[] = {{"abandoned", 4, 0, 12}, {"hidden", 0, 1, 12}, {"out of sight", 0, 0, 39}};
    for (const auto& c : lost) {
        SCOPED_TRACE(c.what);
        gUnit[7].status = c.status;
        gLoc[7].hidden = c.hidden;
        gLoc[7].x = c.x;
        // The draw before has dropped the order, the count and the sighting, so each case must put
        // all three back.
        u.fireOrder = 7;
        u.rangingCount = 3;
        gLosList[1][7] = 1;
        Draw(1);
        EXPECT_EQ(int(u.fireOrder), int(kNoFireOrder));
        EXPECT_EQ(u.rangingCount, 0);
        EXPECT_EQ(TextAt(2, 24), "ENEMY SEEN: 0");
        EXPECT_EQ(gLosList[1][7], 0) << "its sightings were pruned";
    }
    // Before the battle has started nothing is cancelled.
    gScenario.turn = 0;
    // The target is still out of sight from the last case, so only turn 0 can be what keeps the
    // order.
    u.fireOrder = 7;
    Draw(1);
    EXPECT_EQ(int(u.fireOrder), 7);
}

TEST_F(StatusTest, OrderLinesAndShotMarksByFireOrder) {
    UnitRecord& u = Unit(1, 0, 10, 10, "Mortar");
    u.unitClass = 1;
    u.targetX = 17;
    u.targetY = 23;
    u.weapon[0] = 1;
    // The weapon is active but has no rounds, so its count is 0 and an X can come only from the
    // fire order.
    u.weaponActive[0] = 1;
    const struct {
        uint16_t order;
        const char* line;
        const char* shots;
    } cases[] = {
        {1001, "BOMBARD: 17,23", "SHOTS: X:-:-:-"},   {1004, "BOMBARD: 17,23", "SHOTS: 0:-:-:-"},
        {1002, "SMOKE HEX: 17,23", "SHOTS: X:-:-:-"}, {1003, "SMOKE HEX: 17,23", "SHOTS: 0:-:-:-"},
        {1005, "ENEMY SEEN: 0", "SHOTS: X:-:-:-"},    {1006, "ENEMY SEEN: 0", "SHOTS: X:-:-:-"},
        {1100, "ENEMY SEEN: 0", "SHOTS: X:-:-:-"},    {kNoFireOrder, "ENEMY SEEN: 0", "SHOTS: 0:-:-:-"},
    };
    // Codes 1003 and 1004 have an order line but keep the shot count, while 1005, 1006 and 1100
    // have an X but no line; the two sets must stay separate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        u.fireOrder = c.order;
        Draw(1);
        EXPECT_EQ(TextAt(2, 24), c.line);
        EXPECT_EQ(TextAt(200, 4), c.shots) << "a slot without rounds has 0 shots";
    }
}

TEST_F(StatusTest, FireRangeByTheRangeSettingAndTheFilter) {
    UnitRecord& u = Unit(1, 0, 10, 10);
    // 8 hexes at 50 each make the 400 expected for yards and for metres; code 7 shows that unknown
    // codes fall back to hexes.
    u.engageRange = 8;
    const struct {
        int16_t code;
        const char* text;
    } cases[] = {
        {0, "RANGE: 400 yards"}, {1, "RANGE: 400 metres"}, {2, "RANGE: 8 hexes"}, {7, "RANGE: 8 hexes"}};
    for (const auto& c : cases) {
        gRangeCode = c.code;
        Draw(1);
        EXPECT_EQ(TextAt(300, 4), c.text);
    }
    // The range code is still 7 from the last case, so the filter text must win over the hexes.
    OpFireFilterOf(1)->active = 1;
    Draw(1);
    EXPECT_EQ(TextAt(300, 4), "RANGE: - Filtered");
    EXPECT_EQ(At(300, 4)->ink, 14);
    EXPECT_EQ(At(200, 14)->ink, 13) << "ink 13 again after the filter";
}

TEST_F(StatusTest, MovesByMoveClassAndStatus) {
    // Land moves are speed less used, as in 12 - 5 = 7 for the pinned tracked unit, and water
    // moves are swim speed less used, as in 8 - 3 = 5. A pinned motorcycle shows 10 - 4 = 6, but
    // with 6 used of 4 it falls back to the dash.
    const struct {
        const char* what;
        uint8_t cls, status, speed, used, swim;
        const char* land;
        const char* water;
    } cases[] = {
        {"foot, ready", 1, 0, 6, 2, 0, "MOVES: 4 :", "0"},
        {"foot, pinned", 1, 1, 6, 2, 0, "MOVES: - :", "-"},
        {"tracked, pinned", 13, 1, 12, 5, 0, "MOVES: 7 :", "0"},
        {"tracked, retreating", 13, 2, 12, 5, 0, "MOVES: - :", "-"},
        {"motorcycle, pinned", 49, 1, 10, 4, 0, "MOVES: 6 :", "-"},
        {"motorcycle infantry, pinned", 187, 1, 10, 4, 0, "MOVES: 6 :", "-"},
        {"motorcycle, pinned, spent", 49, 1, 4, 6, 0, "MOVES: - :", "-"},
        {"more moves used than its speed", 13, 0, 5, 9, 0, "MOVES: 0 :", "0"},
        {"amphibious", 13, 0, 12, 3, 8, "MOVES: 9 :", "5"},
        {"amphibious past its water speed", 13, 0, 12, 9, 8, "MOVES: 3 :", "0"},
        {"amphibious, cannot move", 13, 2, 12, 3, 8, "MOVES: - :", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Unit(1, 0, 10, 10);
        u.unitClass = c.cls;
        u.status = c.status;
        u.speed = c.speed;
        u.movesUsed = c.used;
        u.swimSpeed = c.swim;
        Draw(1);
        EXPECT_EQ(TextAt(200, 14), c.land);
        EXPECT_EQ(TextAt(265, 14), c.water);
        // Unit leaves suppression at 0, and the field is drawn only above that.
        EXPECT_EQ(TextAt(300, 14), "<none>") << "no suppression";
    }
}

} // namespace
