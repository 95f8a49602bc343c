// Global tables that travel in save files, kept in the lowest layer so that every folder that reads
// or writes them (purchase, sighting, the campaigns, PBEM play, the save blocks) reaches them. Their
// sizes are the sizes of the save-block directory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

extern int16_t gMineBuy2[2];         // mines bought per side
extern uint8_t gLosList[1000][1000]; // sighting matrix, observer x target
extern int16_t gMineBuy;             // mines bought in the purchase under way
// Experience points earned in battle, which a campaign carries from battle to battle: per unit
// slot, and per leader slot rally, infantry, artillery and armour points. The save blocks gLeadExp
// and gUnitExp hold slots 0..499; slots 500..999 of both travel in one further block, staged in
// gExpUpper around each save and load (the tables are not side by side in memory).
inline constexpr int kExperienceSlots = 1000;
inline constexpr int kExperienceSlotsPerBlock = 500;
extern uint16_t gLeadExp[kExperienceSlots][4];
extern uint16_t gUnitExp[kExperienceSlots];
#pragma pack(push, 1)
struct ExperienceUpperSlots {
    uint16_t unit[kExperienceSlots - kExperienceSlotsPerBlock];
    uint16_t leader[kExperienceSlots - kExperienceSlotsPerBlock][4];
};
#pragma pack(pop)
static_assert(sizeof(ExperienceUpperSlots) == 5000);
extern ExperienceUpperSlots gExpUpper;
// Copies slots 500..999 of both tables into gExpUpper (before a save), back out of it (after a load
// that held the block), or clears them (after a load of an older file without it).
void StageUpperExperience();
void PlaceUpperExperience();
void ClearUpperExperience();
extern int32_t gMoney;               // campaign points balance
extern uint8_t gPri[2][10][6];       // pre-registered artillery target points per side
extern uint8_t gCompDeploy[2];       // per side: the computer deploys
extern uint8_t gCompBuy[2];          // per side: the computer buys
extern int32_t gMoney2[2];           // second campaign points pair
extern uint8_t gComputerPlayer[2];   // 1 when player 1 / player 2 is played by the computer

