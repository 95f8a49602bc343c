// The scenario record: the running battle's date, season, nations, missions, phase and turn, victory
// hexes, map sides, visibility, location, campaign counters and score. Saved and recorded whole, so
// its layout is a file format.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

inline constexpr int kVictoryHexes = 21;
inline constexpr uint16_t kNoLocation = 999;
// Both security words hold it while player 2 of a tournament game has to prove the initial
// password the organiser gave him; the opening menu sets it when a tournament starts.
inline constexpr uint16_t kPendingPasswordMark = 9788;

// Missions per side.
enum : uint8_t { kMissionAssault = 0, kMissionAdvance = 1, kMissionDelay = 2, kMissionDefend = 3 };
// Seasons (terrain types).
enum : uint8_t { kSeasonDesert = 0, kSeasonSummer = 1, kSeasonWinter = 2 };

#pragma pack(push, 1)
struct ScenarioRecord {
    uint8_t pbemPending;
    uint8_t region;    // climate class of the generated map
    uint16_t location; // battle location 0..349, 999 none
    uint8_t month;     // 1..12
    uint8_t year;      // years after 1900 (46..120)
    uint8_t season;    // kSeason...
    // 1 once the set-up is done; in a campaign, 1 once its opening force is bought.
    uint8_t setupDone;
    uint8_t phase;     // the side to move, or a set-up / end stage
    uint8_t nation[2]; // per side: its OOB file
    uint8_t reserved0b[2];
    uint8_t mission[2]; // per side: kMission...
    uint8_t length;     // last turn, 0 = no fixed length
    uint8_t turn;       // 0 deployment, 99 between campaign battles
    uint8_t vhX[kVictoryHexes];
    uint8_t vhY[kVictoryHexes];
    uint8_t vhValue[kVictoryHexes];
    uint8_t vhOwner[kVictoryHexes];
    uint8_t mapSide[2];    // per side: start edge, 0 left, 1 right
    uint8_t visibility;    // hexes
    uint8_t windDirection; // smoke drift 0..5, rolled for each campaign battle
    uint16_t securityA;
    uint16_t securityB;
    int16_t lastResult[2];   // -2 .. 2
    uint16_t campaignBattle; // the battle in play of the user campaign record
    uint16_t battlesFought;  // campaign battles completed; 0 during the first
    // The campaign's tally of results per side.
    uint16_t decisiveDefeats[2];
    uint16_t marginalDefeats[2];
    uint16_t draws[2];
    uint16_t marginalVictories[2];
    uint16_t decisiveVictories[2];
    char locationName[30];
    uint8_t reservedA7[80];
    uint8_t linkByteA;
    uint8_t reservedF8;
    uint8_t linkByteB;
    uint8_t reservedFA;
    uint8_t linkByteC;
    uint8_t reservedFC;
    // A generated campaign's plan: its battles and dates, and the date's advance per battle in
    // hundredths of a month with the part not yet turned into a month.
    int16_t battlesPlanned;
    int16_t startMonth;
    int16_t startYear; // years after 1900
    int16_t endMonth;
    int16_t endYear;
    int16_t dateStep;
    int16_t dateStepCarry;      // 0..99 between battles
    int16_t campaignNations[4]; // the player's, then the three the opponents are drawn from (low byte)
    int16_t totalMenLost[2];
    uint32_t totalLosses[2][10];
    uint32_t battleMenLost[2];
    uint32_t battleLosses[2][10];
    uint16_t recorderChannel;
    uint16_t locationRow;
    uint32_t score[2];
    uint8_t scrambled;
    uint8_t reserved1cc[2];
    uint16_t locationExtra;
    uint16_t userCampaign;     // the user campaign file in play
    uint8_t specialBattleByte; // the special battle under way, kept with the game state
    uint16_t userCampaignA;
    uint16_t userCampaignB;
    uint8_t keepCore; // a prepared scenario, tournament or user-campaign battle is in play
    uint8_t startFlag;
    uint16_t mapBattleNumber;
    int8_t campaignFlag; // campaign difficulty -3 easiest .. 3 hardest
    uint8_t reserved1dc[118];
};
#pragma pack(pop)

static_assert(sizeof(ScenarioRecord) == 594);
#define VASK_AT(field, off) static_assert(offsetof(ScenarioRecord, field) == (off), "ScenarioRecord::" #field)
VASK_AT(pbemPending, 0x00);
VASK_AT(region, 0x01);
VASK_AT(location, 0x02);
VASK_AT(month, 0x04);
VASK_AT(year, 0x05);
VASK_AT(season, 0x06);
VASK_AT(setupDone, 0x07);
VASK_AT(phase, 0x08);
VASK_AT(nation, 0x09);
VASK_AT(reserved0b, 0x0b);
VASK_AT(mission, 0x0d);
VASK_AT(length, 0x0f);
VASK_AT(turn, 0x10);
VASK_AT(vhX, 0x11);
VASK_AT(vhY, 0x26);
VASK_AT(vhValue, 0x3b);
VASK_AT(vhOwner, 0x50);
VASK_AT(mapSide, 0x65);
VASK_AT(visibility, 0x67);
VASK_AT(windDirection, 0x68);
VASK_AT(securityA, 0x69);
VASK_AT(securityB, 0x6b);
VASK_AT(lastResult, 0x6d);
VASK_AT(campaignBattle, 0x71);
VASK_AT(battlesFought, 0x73);
VASK_AT(decisiveDefeats, 0x75);
VASK_AT(marginalDefeats, 0x79);
VASK_AT(draws, 0x7d);
VASK_AT(marginalVictories, 0x81);
VASK_AT(decisiveVictories, 0x85);
VASK_AT(locationName, 0x89);
VASK_AT(reservedA7, 0xa7);
VASK_AT(linkByteA, 0xf7);
VASK_AT(linkByteB, 0xf9);
VASK_AT(linkByteC, 0xfb);
VASK_AT(battlesPlanned, 0xfd);
VASK_AT(startMonth, 0xff);
VASK_AT(startYear, 0x101);
VASK_AT(endMonth, 0x103);
VASK_AT(endYear, 0x105);
VASK_AT(dateStep, 0x107);
VASK_AT(dateStepCarry, 0x109);
VASK_AT(campaignNations, 0x10b);
VASK_AT(totalMenLost, 0x113);
VASK_AT(totalLosses, 0x117);
VASK_AT(battleMenLost, 0x167);
VASK_AT(battleLosses, 0x16f);
VASK_AT(recorderChannel, 0x1bf);
VASK_AT(locationRow, 0x1c1);
VASK_AT(score, 0x1c3);
VASK_AT(scrambled, 0x1cb);
VASK_AT(locationExtra, 0x1ce);
VASK_AT(userCampaign, 0x1d0);
VASK_AT(specialBattleByte, 0x1d2);
VASK_AT(userCampaignA, 0x1d3);
VASK_AT(userCampaignB, 0x1d5);
VASK_AT(keepCore, 0x1d7);
VASK_AT(startFlag, 0x1d8);
VASK_AT(mapBattleNumber, 0x1d9);
VASK_AT(campaignFlag, 0x1db);
VASK_AT(reserved1dc, 0x1dc);
#undef VASK_AT

extern ScenarioRecord gScenario;

// The record as at game start: every byte 0 but the location, which says none is chosen.
void ClearScenario();
// True when a battle location has been chosen.
// The battle's season (the map's terrain set). A season byte outside 0..2 is none of them; the
// loaders refuse such a scenario.
inline bool IsDesertSeason() {
    return gScenario.season == kSeasonDesert;
}
inline bool IsSummerSeason() {
    return gScenario.season == kSeasonSummer;
}
inline bool IsWinterSeason() {
    return gScenario.season == kSeasonWinter;
}

inline bool HasBattleLocation() {
    return gScenario.location != kNoLocation;
}
// Whether the two sides' missions are equal: a meeting engagement.
inline bool IsMeetingEngagement() {
    return gScenario.mission[0] == gScenario.mission[1];
}
