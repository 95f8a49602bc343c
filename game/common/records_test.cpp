// Byte layouts of the stored records: every field at its offset, and the fields together covering
// each record exactly once (a forgotten reserved range shows as a gap).
#include "game/common/records.h"

#include "game/common/scenario.h"
#include "game/forces/typetables.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One row of a layout table. It carries both sides of the comparison: the offset typed by hand
// from the stored format, and the position and width the compiler gives the member.
struct Field {
    const char* name;
    size_t offset; // as the layout gives it
    size_t at;     // where the struct puts it
    // Size of the whole member, arrays included: a weapon row of four int16_t is 8 bytes wide.
    size_t width;
};

// Builds one Field row. The member name is turned into a string so that a failure can print it,
// and offsetof and sizeof need no object. For example, ammo at 0x2e is 4 slots of 4 kinds, 16
// bytes, so it ends at 0x3d and armour must follow at 0x3e.
#define F(rec, field, off)                                                                                   \
    Field {                                                                                                  \
#field, off, offsetof(rec, field), sizeof(rec::field)                                                \
    }

// Checks a record in two ways: each row's offset against the struct, then the rows together
// against the record's bytes. The second check is what catches a member that has no row, or
// padding the compiler put in, since neither makes a listed offset wrong. EXPECT is used rather
// than ASSERT, so one run reports every mismatch.
template <typename Rec> void CheckLayout(const std::vector<Field>& fields) {
    // One counter per byte of the record, raised by each row that covers that byte.
    std::vector<int> cover(sizeof(Rec), 0);
    for (const Field& f : fields) {
        EXPECT_EQ(f.at, f.offset) << f.name;
        // Coverage is counted from the real position, not the typed one, so a mistyped offset
        // fails only the comparison above and does not also show as a gap. The second condition
        // keeps the write inside the vector.
        for (size_t i = 0; i < f.width && f.at + i < sizeof(Rec); ++i)
            ++cover[f.at + i];
    }
    // A count of 0 is a gap and 2 or more is an overlap or a row listed twice. Leaving out the
    // moraleMod row of FormationRecord, for instance, would leave byte 52 at 0.
    for (size_t i = 0; i < sizeof(Rec); ++i)
        EXPECT_EQ(cover[i], 1) << "byte " << i;
}

// Pins the unit layout. A change to the struct needs the matching change in this table, and it
// also changes the saved images.
TEST(RecordLayout, UnitRecord) {
    using R = UnitRecord;
    // The odd size depends on one-byte packing: with normal alignment the 16-bit members would
    // force an even size.
    EXPECT_EQ(sizeof(R), 261u);
    // The rows run in offset order, so each offset plus its width gives the next one. Armour at
    // 0x3e takes 9 locations of 4 kinds, 36 bytes, which leads to reactive at 0x62; its 9 bytes
    // lead to slope at 0x6b.
    CheckLayout<R>({
        F(R, name, 0x00),
        F(R, unitClass, 0x10),
        F(R, reserved11, 0x11),
        F(R, icon, 0x12),
        F(R, formation, 0x14),
        F(R, formationSlot, 0x16),
        F(R, rangingCount, 0x17),
        F(R, moveDirection, 0x18),
        F(R, size, 0x19),
        F(R, weapon, 0x1a),
        F(R, slotHit, 0x22),
        F(R, weaponActive, 0x26),
        F(R, shots, 0x2a),
        F(R, ammo, 0x2e),
        F(R, armour, 0x3e),
        F(R, reactive, 0x62),
        F(R, slope, 0x6b),
        F(R, reserved71, 0x71),
        F(R, men, 0x74),
        F(R, speed, 0x75),
        F(R, suppression, 0x76),
        F(R, experience, 0x77),
        F(R, morale, 0x78),
        F(R, status, 0x79),
        F(R, damage, 0x7a),
        F(R, fireOrder, 0x7c),
        F(R, reserved7e, 0x7e),
        F(R, engageRange, 0x7f),
        F(R, vision, 0x80),
        F(R, firstPassenger, 0x81),
        F(R, movesUsed, 0x83),
        F(R, radio, 0x84),
        F(R, fireControl, 0x85),
        F(R, cost, 0x86),
        F(R, leader, 0x88),
        F(R, targetX, 0x8a),
        F(R, targetY, 0x8b),
        F(R, missionTimer, 0x8c),
        F(R, spotter, 0x8d),
        F(R, hqLink, 0x8f),
        F(R, smokeAmmo, 0x90),
        F(R, carriesBoat, 0x91),
        F(R, picture, 0x92),
        F(R, hullBearing, 0x94),
        F(R, turretBearing, 0x96),
        F(R, hexesMoved, 0x98),
        F(R, bargePlan, 0x99),
        F(R, aiTargeted, 0x9a),
        F(R, aiObjective, 0x9b),
        F(R, aiHandled, 0x9d),
        F(R, movedForSighting, 0x9e),
        F(R, veteranCount, 0x9f),
        F(R, keepLoadout, 0xa1),
        F(R, nation, 0xa2),
        F(R, oobEntry, 0xa3),
        F(R, unitType, 0xa5),
        F(R, reservedA7, 0xa7),
        F(R, carriedBy, 0xaf),
        F(R, inUse, 0xb1),
        F(R, dugIn, 0xb2),
        F(R, reverseMark, 0xb3),
        F(R, finished, 0xb4),
        F(R, campaignCore, 0xb5),
        F(R, side, 0xb6),
        F(R, rateOfFire, 0xb7),
        F(R, stabiliser, 0xb8),
        F(R, rangeFinder, 0xb9),
        F(R, ewValue, 0xba),
        F(R, capacity, 0xbb),
        F(R, reservedBC, 0xbc),
        F(R, loadWeight, 0xbd),
        F(R, crewLink, 0xbe),
        F(R, swimSpeed, 0xc0),
        F(R, fireExposure, 0xc1),
        F(R, revealedByFire, 0xc2),
        F(R, survivability, 0xc3),
        F(R, moveClass, 0xc4),
        F(R, flying, 0xc5),
        F(R, transport, 0xc6),
        F(R, offMap, 0xc7),
        F(R, indirectFire, 0xc8),
        F(R, landingPending, 0xc9),
        F(R, vehicle, 0xca),
        F(R, crewed, 0xcb),
        F(R, weaponNation, 0xcc),
        F(R, weaponEntry, 0xd0),
        F(R, smokeDischargers, 0xd4),
        F(R, airEntry, 0xd5),
        F(R, airExit, 0xd6),
        F(R, altitude, 0xd7),
        F(R, reservedD9, 0xd9),
        F(R, unitSound, 0xdb),
        F(R, weaponSound, 0xdc),
        F(R, tableNation, 0xe0),
        F(R, auxStatus, 0xe1),
        F(R, retreatMark, 0xe2),
        F(R, reservedE3, 0xe3),
        F(R, aiGoalX, 0xe4),
        F(R, aiGoalY, 0xe5),
        F(R, reinforceTurn, 0xe6),
        F(R, reinforceChance, 0xe7),
        F(R, entryX, 0xe8),
        F(R, entryY, 0xe9),
        F(R, reservedEA, 0xea),
        F(R, unloadedThisTurn, 0xeb),
        F(R, pickMark, 0xec),
        F(R, reservedED, 0xed),
        F(R, fireSignature, 0xee),
        F(R, heldOffMap, 0xef),
        F(R, savedShape0, 0xf1),
        F(R, savedShape1, 0xf3),
        F(R, unloadFlag, 0xf5),
        F(R, dischargersHeld, 0xf6),
        F(R, aiGoalTurn, 0xf7),
        F(R, winterIcon, 0xf8),
        F(R, desertIcon, 0xfa),
        F(R, hitsTaken, 0xfc),
        F(R, reservedFD, 0xfd),
    });
}

TEST(RecordLayout, FormationAndLeaderRecords) {
    using R = FormationRecord;
    // The last row closes the record: reserved35 starts at byte 53 and is 7 bytes wide, which
    // makes 60.
    EXPECT_EQ(sizeof(R), 60u);
    CheckLayout<R>({
        F(R, name, 0x00),         F(R, oobFormation, 0x10), F(R, parentHq, 0x12),
        F(R, commandUnit, 0x14),  F(R, orders, 0x16),       F(R, orderValue, 0x18),
        F(R, hqUnit, 0x1a),       F(R, side, 0x1c),         F(R, designator, 0x1e),
        F(R, campaignMode, 0x20), F(R, reactionTurn, 0x21), F(R, reserved22, 0x22),
        F(R, inUse, 0x23),        F(R, fireSettingA, 0x24), F(R, fireSettingB, 0x25),
        F(R, reserved26, 0x26),   F(R, spare, 0x28),        F(R, reserved29, 0x29),
        F(R, buyMark, 0x30),      F(R, hqLevel, 0x32),      F(R, experienceMod, 0x33),
        F(R, moraleMod, 0x34),    F(R, reserved35, 0x35),
    });
    using L = LeaderRecord;
    // Here reserved1e starts at byte 30 and its 10 bytes reach 40.
    EXPECT_EQ(sizeof(L), 40u);
    // The 16-bit kills sits at the odd offset 0x1b, so this table also fails if the packing is
    // lost.
    CheckLayout<L>({
        F(L, name, 0x00),
        F(L, unit, 0x10),
        F(L, nation, 0x12),
        F(L, rank, 0x13),
        F(L, rally, 0x14),
        F(L, command, 0x15),
        F(L, reserved18, 0x18),
        F(L, campaignState, 0x19),
        F(L, rallyStrain, 0x1a),
        F(L, kills, 0x1b),
        F(L, inUse, 0x1d),
        F(L, reserved1e, 0x1e),
    });
}

TEST(RecordLayout, ScenarioRecord) {
    using R = ScenarioRecord;
    // With reserved1dc starting at byte 476, that last range has to be 118 bytes wide to reach
    // 594.
    EXPECT_EQ(sizeof(R), 594u);
    // The four vh arrays are 21 bytes apart: 0x11, 0x26, 0x3b, 0x50, then mapSide at 0x65. The
    // campaignParams range runs from 0xfd to 0x10a, 14 bytes or seven words, and the check after
    // the table pins the last of them.
    CheckLayout<R>({
        F(R, pbemPending, 0x00),
        F(R, region, 0x01),
        F(R, location, 0x02),
        F(R, month, 0x04),
        F(R, year, 0x05),
        F(R, season, 0x06),
        F(R, setupDone, 0x07),
        F(R, phase, 0x08),
        F(R, nation, 0x09),
        F(R, reserved0b, 0x0b),
        F(R, mission, 0x0d),
        F(R, length, 0x0f),
        F(R, turn, 0x10),
        F(R, vhX, 0x11),
        F(R, vhY, 0x26),
        F(R, vhValue, 0x3b),
        F(R, vhOwner, 0x50),
        F(R, mapSide, 0x65),
        F(R, visibility, 0x67),
        F(R, windDirection, 0x68),
        F(R, securityA, 0x69),
        F(R, securityB, 0x6b),
        F(R, lastResult, 0x6d),
        F(R, campaignBattle, 0x71),
        F(R, battlesFought, 0x73),
        F(R, decisiveDefeats, 0x75),
        F(R, marginalDefeats, 0x79),
        F(R, draws, 0x7d),
        F(R, marginalVictories, 0x81),
        F(R, decisiveVictories, 0x85),
        F(R, locationName, 0x89),
        F(R, reservedA7, 0xa7),
        F(R, linkByteA, 0xf7),
        F(R, reservedF8, 0xf8),
        F(R, linkByteB, 0xf9),
        F(R, reservedFA, 0xfa),
        F(R, linkByteC, 0xfb),
        F(R, reservedFC, 0xfc),
        F(R, campaignParams, 0xfd),
        F(R, campaignByteA, 0x10b),
        F(R, reserved10c, 0x10c),
        F(R, campaignByteB, 0x10d),
        F(R, reserved10e, 0x10e),
        F(R, totalMenLost, 0x113),
        F(R, totalLosses, 0x117),
        F(R, battleMenLost, 0x167),
        F(R, battleLosses, 0x16f),
        F(R, recorderChannel, 0x1bf),
        F(R, locationRow, 0x1c1),
        F(R, score, 0x1c3),
        F(R, scrambled, 0x1cb),
        F(R, reserved1cc, 0x1cc),
        F(R, locationExtra, 0x1ce),
        F(R, userCampaign, 0x1d0),
        F(R, specialBattleByte, 0x1d2),
        F(R, userCampaignA, 0x1d3),
        F(R, userCampaignB, 0x1d5),
        F(R, keepCore, 0x1d7),
        F(R, startFlag, 0x1d8),
        F(R, mapBattleNumber, 0x1d9),
        F(R, campaignFlag, 0x1db),
        F(R, reserved1dc, 0x1dc),
    });
    // The campaign driver reads the words at 253, 257, 259, 261, 263 and 265.
    EXPECT_EQ(offsetof(R, campaignParams) + 2 * 6, 265u);
}

// These two tables give their offsets in decimal, unlike the hexadecimal ones above.
TEST(RecordLayout, TypeAndWeaponRecords) {
    using T = UnitTypeRecord;
    // The two bytes of desertIcon at 99 end the record at 101.
    EXPECT_EQ(sizeof(T), 101u);
    CheckLayout<T>({
        F(T, key, 0),           F(T, name, 4),        F(T, unitClass, 20),     F(T, icon, 21),
        F(T, size, 23),         F(T, crew, 24),       F(T, weapons, 25),       F(T, rounds, 29),
        F(T, speed, 37),        F(T, armour, 38),     F(T, era, 52),           F(T, slope, 59),
        F(T, radioChance, 65),  F(T, firstYear, 66),  F(T, lastYear, 67),      F(T, cost, 68),
        F(T, unitNation, 70),   F(T, pictureId, 71),  F(T, vision, 73),        F(T, fireControl, 74),
        F(T, sabotRounds, 75),  F(T, heatRounds, 76), F(T, rateOfFire, 77),    F(T, stabiliser, 78),
        F(T, rangeFinder, 79),  F(T, ewValue, 80),    F(T, liftCapacity, 81),  F(T, survivability, 82),
        F(T, loadCost, 83),     F(T, swimSpeed, 84),  F(T, moveClassCode, 85), F(T, smokeDischargers, 86),
        F(T, inUse, 87),        F(T, firstMonth, 88), F(T, lastMonth, 89),     F(T, unitSound, 90),
        F(T, weaponSounds, 91), F(T, spareA, 95),     F(T, spareB, 96),        F(T, winterIcon, 97),
        F(T, desertIcon, 99),
    });
    using W = WeaponRecord;
    EXPECT_EQ(sizeof(W), 36u);
    // Penetration and kill take 4 bytes each, one per ammunition kind, so they run from 24 to 27
    // and from 28 to 31.
    CheckLayout<W>({
        F(W, key, 0),
        F(W, name, 4),
        F(W, weaponClass, 20),
        F(W, spare, 21),
        F(W, weaponSize, 22),
        F(W, warheadSize, 23),
        F(W, penetration, 24),
        F(W, kill, 28),
        F(W, accuracy, 32),
        F(W, range, 33),
        F(W, sabotRange, 34),
        F(W, inUse, 35),
    });
}

// The tables are saved as raw images, so a changed slot count alters a block's length even when
// the record itself stays the same. These totals catch that.
TEST(RecordLayout, TablesHoldOneSlotPerUnit) {
    // 1000 units of 261 bytes.
    EXPECT_EQ(sizeof gUnit, 261000u);
    EXPECT_EQ(sizeof gForm, 24000u);
    EXPECT_EQ(sizeof gLeader, 40000u);
    // 400 formations with 125 way-points of 4 bytes each, 200000 in all. The unsigned first factor
    // keeps the comparison with sizeof unsigned on both sides.
    EXPECT_EQ(sizeof gWay, 400u * 125 * 4);
}

TEST(Scenario, ClearedRecordHasNoLocation) {
    // Filling with a non-zero pattern first makes any byte that ClearScenario leaves alone show up
    // in the loop below.
    std::memset(&gScenario, 0xAB, sizeof gScenario);
    ClearScenario();
    EXPECT_FALSE(HasBattleLocation());
    // 999 is the value that stands for no location. It is 0x03E7, so the two bytes of the field
    // are not zero after a clear.
    EXPECT_EQ(int(gScenario.location), 999);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&gScenario);
    // Bytes 2 and 3 are the location field checked above; all others, reserved ranges included,
    // must be zero.
    for (size_t i = 0; i < sizeof gScenario; ++i)
        if (i != 2 && i != 3) EXPECT_EQ(bytes[i], 0) << i;
    // Because 0 names a real place, a cleared record cannot use it for "none". This also leaves
    // gScenario with location 0 when the test ends, so a later test in the same process should set
    // up its own state.
    gScenario.location = 0; // location 0 is a real location
    EXPECT_TRUE(HasBattleLocation());
}

} // namespace
