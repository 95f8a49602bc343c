// The user campaign record: one raw 140,905-byte copy of a "campaigns/ucamp%3.3d.dat" file held in
// gUserCampaignImage, read and written through accessors that check every offset and node index,
// and the pass that makes a record fit for play (refusing impossible battles, clamping budgets).
#pragma once

#include <cstdint>
#include <string>

#include "game/common/gamestate.h"

inline constexpr int kCampaignNodes = 999;                // nodes 0..998
inline constexpr uint16_t kCampaignEndNode = 999;         // a next node of this or more ends the campaign
inline constexpr uint16_t kEditorEndNode = 1000;          // what the editor writes for the end
inline constexpr uint32_t kOldUserCampaignSize = 136'909; // the older file, read into the front
inline constexpr int kUserCampaignNameSize = 32;
inline constexpr int32_t kCampaignPointsLimit = 65000;
inline constexpr int kCampaignResults = 5; // decisive loss .. decisive victory
inline constexpr int16_t kHighestCampaignSlot = 1000;

// One field of the record: byte offset, element width, signedness and how many elements a node
// has (0 for a field of the whole campaign).
struct UcField {
    uint32_t offset;
    uint8_t width;
    bool isSigned;
    uint8_t perNode;
};
inline constexpr UcField kUcLinkedCount{33, 2, true, 0};
inline constexpr UcField kUcNation{35, 1, false, 0};
inline constexpr UcField kUcLevelMarginalLoss{36, 2, false, 0};
inline constexpr UcField kUcLevelDraw{38, 2, false, 0};
inline constexpr UcField kUcLevelMarginalVictory{40, 2, false, 0};
inline constexpr UcField kUcLevelDecisiveVictory{42, 2, false, 0};
inline constexpr UcField kUcBprDivisor{44, 2, false, 0};
inline constexpr UcField kUcYear{46, 2, false, 1};
inline constexpr UcField kUcMonth{2044, 2, false, 1};
inline constexpr UcField kUcEnemyNation{4042, 2, false, 1};
inline constexpr UcField kUcMission{6040, 2, false, 2};
inline constexpr UcField kUcLength{10036, 2, false, 1};
inline constexpr UcField kUcVisibility{12034, 2, false, 1};
inline constexpr UcField kUcLocation{14032, 2, false, 1};
inline constexpr uint32_t kUcNodeReserved = 16030; // 48 bytes a node, kept as read
inline constexpr uint32_t kUcScenarioName = 63982; // char[32] a node
inline constexpr UcField kUcLinked{95950, 1, false, 1};
inline constexpr UcField kUcWideRiver{96949, 1, false, 1};
inline constexpr UcField kUcBeach{97948, 1, false, 1};
inline constexpr UcField kUcNext{98947, 2, false, kCampaignResults};
inline constexpr UcField kUcSupportPoints{108937, 4, true, 1};
inline constexpr UcField kUcBuildPoints{112933, 4, true, 1};
inline constexpr UcField kUcDeployLine{116929, 2, true, 2};
inline constexpr UcField kUcFlights{120925, 2, true, 1};
inline constexpr UcField kUcCoreType{122923, 2, false, 0};
inline constexpr uint32_t kUcReservedTail = 122925; // 17,980 bytes, kept as read

// The value of element k of the node's entry (node and k ignored for a campaign field); 0 for a
// node outside 0..998 or an element the field does not have.
int32_t UcGet(const UcField& field, int node = 0, int k = 0);
// Stores the value, cut to the field's width; an index the field does not have changes nothing.
void UcSet(const UcField& field, int node, int k, int32_t value);
inline void UcSet(const UcField& field, int32_t value) {
    UcSet(field, 0, 0, value);
}
// The campaign name and a node's scenario name, at most 31 characters, whatever the bytes hold.
std::string UcName();
std::string UcScenarioName(int node);
// Stores a name of at most 31 characters with its terminator; the rest of the field is zeroed.
void UcSetName(const char* name);
void UcSetScenarioName(int node, const char* name);
// True when the slot holds a campaign: the record's name is not empty.
bool UcCampaignPresent();

// A node's budget rule: 0 leaves the computed amount, a positive value caps it, a negative value
// gives exactly its size; values beyond 65000 either way count as 65000.
int32_t CampaignBudget(int32_t stored, int32_t computed);
// The points of the opening purchase: the size of node 0's build points (0 = the preference's).
int32_t OpeningCorePoints();
// True when a next-node value ends the campaign.
inline bool EndsCampaign(int32_t node) {
    return node < 0 || node >= kCampaignEndNode;
}

// File names of a slot (0..1000): the record, a node's battle file and text, the description.
std::string UserCampaignPath(int slot);
std::string CampaignBattlePath(int slot, int node);
// kind 0..4 the outcome texts of the five results (letters "a" to "e"), 5 the briefing ("i");
// kinds outside are taken as the nearest end.
std::string CampaignNodeTextPath(int slot, int node, int kind);
std::string CampaignDescriptionPath(int slot);

// What reading a slot's record found.
struct UserCampaignRead {
    std::string path;     // the record's file, as named
    int32_t fileSize = 0; // 0 when missing or empty
    bool oddSize = false; // neither of the two known sizes: what fitted was read
    bool present = false; // the record names a campaign
    int slot = 0;         // the slot read, limited
};
// Clears the record and reads the slot's file into it: at most 140,905 bytes, a shorter file
// fills the front. The slot is limited to 0..1000.
UserCampaignRead ReadUserCampaignFile(int slot);

// The message for a file of neither known size (empty for the known sizes and a missing file).
std::string UserCampaignSizeNote(const UserCampaignRead& read);

// The pass that makes the record in memory fit for play, right after it was read: the player's
// nation and every battle that play can reach from node 0 must have nations 1..99, missions
// 0..3, a month 1..12, a year 46..120 and a battle file that is not empty, else the campaign is
// refused and why is written into
// problem (naming the file). Deployment lines are clamped to the largest map, flights to -1..50,
// points to +-65000, and the names get their terminators.
bool PrepareUserCampaignForPlay(const UserCampaignRead& read, std::string& problem);
