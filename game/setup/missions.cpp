/*
 * Turns one roll into the missions of both sides and the chance of a special battle or wide river.
 * ChooseGeneratedMissions shifts the roll by nations, date and side 0's strength, maps it to a
 * mission pair, and makes the extra rolls that belong to that pair. Later steps may override the
 * result: a landing, a re-roll for a strong side 0, and the rule for first battles. Results go
 * into gScenario and globals, and the order of the random draws is part of the behaviour the tests
 * script.
 */
#include "game/setup/missions.h"

#include <algorithm>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/shell/random.h"

uint8_t gSpecialBattlePending = 0;
int16_t gMissionModifier = 0;

namespace {

bool In(int n, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), n) != set.end();
}

// The mission pair of a roll: side 0's and side 1's mission.
void SetMissionsFromRoll(int r) {
    // The outer bands are open-ended, so a shifted roll needs no clamping: 99 + 55 + 30 = 184 is
    // still an assault and 0 - 50 = -50 still a defence.
    uint8_t* m = gScenario.mission;
    if (r >= 86) {
        m[0] = kMissionAssault;
        m[1] = kMissionDefend;
    } else if (r >= 66) {
        m[0] = kMissionAdvance;
        m[1] = kMissionDelay;
    } else if (r >= 31) {
        m[0] = kMissionAdvance;
        m[1] = kMissionAdvance;
    } else if (r >= 16) {
        m[0] = kMissionDelay;
        m[1] = kMissionAdvance;
    } else {
        m[0] = kMissionDefend;
        m[1] = kMissionAssault;
    }
}

// A special battle of the kind, when none is set yet and the roll is at most the threshold; true
// when it took effect.
bool SpecialBattleRoll(int threshold, uint16_t kind) {
    // Drawn before gSpecialBattle is looked at, so a battle that is already set still uses up a
    // number and returns false.
    const int roll = RandomOneTo(100);
    if (roll > threshold || gSpecialBattle != 0) return false;
    gSpecialBattle = kind;
    if (kind == 1) gSpecialBattlePending = 1;
    return true;
}

void RollsOfThePair(int r) {
    if (r >= 86) {
        if (!SpecialBattleRoll(30, 2)) {
            // Drawn in any game mode, though only two modes can get the river; there it comes in
            // about 6 of 100 cases, 9% of the 70% without a special battle.
            const int roll = RandomOneTo(100);
            if (roll <= 9 && (gCampNum == kModeGeneratedCampaign || gCampNum == kModeLongCampaign)) {
                gWideRiver = 1;
                gRiverRandom = 0;
            }
        }
    } else if (r >= 66) {
        SpecialBattleRoll(20, 2);
    } else if (r >= 31) {
        // Kind 2 has 10%, and kind 1 has 10% of what remains, so 9% overall.
        if (!SpecialBattleRoll(10, 2)) SpecialBattleRoll(10, 1);
    } else {
        SpecialBattleRoll(20, 1);
    }
}

} // namespace

// The first matching test wins, so the order matters: 12 against 72 gives 55, not the 20 that the
// later list holds for 72. Positive shifts push side 0 towards attack, negative ones towards
// defence.
int16_t MissionModifier(int16_t a, int16_t b) {
    const int year = gScenario.year, month = gScenario.month;
    const bool usSide = In(a, {12, 13, 15}); // U.S.Army, U.S.M.C., Australia
    if ((a == 11 && In(b, {70, 22})) || (a == 7 && b == 45 && year == 82) ||
        (usSide && In(b, {72, 50, 58})) || (a == 6 && b == 50))
        return 55;
    // Gives 45 in nine of ten cases; a roll of 1 falls through to the tests below, which for 12
    // against 17 end in 0.
    if (year == 91 && b == 17 && RandomOneTo(10) >= 2) return 45;
    if (usSide && b == 23) return 45;
    if (a == 45 && b == 7 && year == 82) return -50;
    if (a == 23 || a == 26) return -30;
    if (In(a, {72, 50, 58, 70, 8, 22, 81, 56})) return -40;
    if (a == 52 || a == 86) return 35;
    if (In(b, {22, 70, 8, 81, 56, 58, 50, 72, 53, 47, 26})) return 20;
    if (year == 50 && month >= 10 && b == 14) return -10;
    return 0;
}

void ChooseGeneratedMissions() {
    ScenarioRecord& s = gScenario;
    gSpecialBattlePending = 0;
    int32_t value = ForceValueOfSide(0);
    gWideRiver = 0;
    gRiverRequested = 0;
    gMissionModifier = MissionModifier(s.nation[0], s.nation[1]);

    int r = RandomBelow(100) + gMissionModifier;
    // The steps add up: 35000 gives +10, 40000 still +10, 40001 gives +20 and 60000 gives +30.
    if (value >= 35000) r += 10;
    if (value > 40000) r += 10;
    if (value > 50000) r += 10;
    // 33 lies in the 31 to 65 band, so side 0 never starts its first battle on the delay or defend
    // bands.
    if (s.battlesFought == 0 && r < 33) r = 33;
    SetMissionsFromRoll(r);
    // Uses the roll as it stands before any re-roll, so a special battle or river can outlive the
    // mission pair that brought it.
    RollsOfThePair(r);

    if (gLandingRequested == 1) {
        gSpecialBattle = 0;
        gSpecialBattlePending = 0;
        gWideRiver = 0;
    }

    const bool generatedKind = gCampNum != kModeSingleBattle && gCampNum != kModeUserCampaign;
    if (generatedKind) {
        value = ForceValueOfSide(0);
        if (s.mission[0] == kMissionDefend && value >= 26000) {
            static const int kDefendRoll[7] = {99, 99, 75, 75, 25, 50, 50};
            // Two of the seven entries give assault, two advance against delay, one delay and two
            // a meeting; a delay reached here is not re-rolled again, even at 32500 or more.
            r = kDefendRoll[RandomOneTo(7) - 1];
        } else if (s.mission[0] == kMissionDelay && value >= 32500) {
            static const int kDelayRoll[7] = {99, 99, 75, 50, 50, 50, 50};
            r = kDelayRoll[RandomOneTo(7) - 1];
        }
        // Without a re-roll r is unchanged and this writes the same pair again.
        SetMissionsFromRoll(r);
    }

    if (gLandingRequested == 0 && generatedKind) {
        const uint16_t fewest = gCampNum == kModePbemCampaign ? 3 : 1;
        // Overrides the re-roll too: both sides advance until one battle has been fought, or three
        // in a PBEM campaign, and whatever the rolls started is cancelled.
        if (s.battlesFought < fewest) {
            s.mission[0] = s.mission[1] = kMissionAdvance;
            gSpecialBattle = 0;
            gSpecialBattlePending = 0;
            gWideRiver = 0;
        }
    }
}
