// Formations and leaders: formation slots and their letter designators, walking a side's formations
// and units, renumbering members, leaders with names and ratings, releasing and rebuilding them, and
// the leader name pool and rank titles of every nation.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kNameNations = 100;
inline constexpr int kNamesPerNation = 100;
inline constexpr int kNameUsedNations = 99;
inline constexpr int kRankNations = 99;
inline constexpr int kRankTitles = 11;
inline constexpr int kRankTitleSize = 9; // at most 8 characters and a terminator

extern char gLeaderNames[kNameNations][kNamesPerNation][16]; // 15 characters and a 0
extern uint8_t gNameUsed[kNameUsedNations][kNamesPerNation]; // 1 = given out
extern char gRankTitles[kRankNations][kRankTitles][kRankTitleSize];
extern char gDesignatorText[5];

// Fills the nation's name slots from the lines of a name file's text (at most 100 lines; a line
// with no characters leaves its slot as it was).
void ParseLeaderNames(int16_t nation, const char* text, size_t size);
// Replaces the nation's rank titles from the lines of a rank file's text (at most 11 lines).
void ParseRankTitles(int16_t nation, const char* text, size_t size);
// Reads "game data\names\ldrNN.dat" for every nation 0..99; a missing or oversized file is skipped.
void LoadLeaderNameFiles();
// Sets the default titles, then reads "game data\ranks\rnkNN.dat" for every nation 0..98.
void LoadRankTitleFiles();
// The title of a rank for a nation; the default table outside the nations, "" outside 0..10.
const char* RankTitle(int16_t nation, int16_t rank);

int16_t NewFormation(int16_t side);
void ClearFormation(int16_t formation);
const char* FormationDesignator(int16_t formation);
int16_t NextFormationOfSide(int16_t formation, int16_t side);
int16_t PreviousFormationOfSide(int16_t formation, int16_t side);
int16_t CountFormationsOfSide(int16_t side);
// Units in use of the side (both sides for -1); also sets gUnitCount to 1 + the highest index in use.
int16_t CountUnits(int16_t side);
int16_t FirstUnitOfSide(int16_t side);
int16_t NextUnitOfSide(int16_t side, int16_t after, bool wrap);
void RenumberFormationMembers();

// Arms of command: 0 infantry, 1 artillery, 2 armour; above 2 all three at full value.
int16_t CreateLeader(int16_t side, int16_t arm, int16_t rank, int16_t unit);
void PickLeaderName(int16_t side, int16_t leader);
void ClearLeaderNamesUsed();
void ReleaseLeader(int16_t unit, bool announce);
void RebuildLeadersAndFormations();
// A battle message about a unit in the message bar, with the message pause, then its status line.
void ShowUnitMessage(int16_t unit, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Adds to a leader rating and keeps it in 0..127, so no sum wraps into a top value.
int8_t AddToRating(int32_t rating, int32_t amount);
