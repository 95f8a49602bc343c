// What this machine remembers of each PBEM slot it wrote a turn file to: the password verifiers its
// own players set here, the security mode, where the game stood in the file it sent (game mode,
// phase, turn, battles fought) and a digest of that file. A turn file travels through the
// opponent's hands and everything in it is plain once unscrambled, so the file that comes back is
// refused unless it is the file this machine wrote or the opponent's next step of that game, with
// this machine's player's verifier and the Full security as they were sent. The memory is the game
// folder's file "PBEMSlots.dat", of our own format (a tag, the record count, then one fixed record
// per slot), beside the security store: a player's game folder is where his PBEM games live, and
// it is never sent with a turn file.
#pragma once

#include <cstdint>

#include "game/files/pbem.h"

inline constexpr char kPbemSlotsFile[] = "PBEMSlots.dat";
inline constexpr char kPbemSlotsTag[12] = {'V', 'A', 'S', 'K', 'P', 'B', 'E', 'M', 'S', 'L', 'T', '2'};
inline constexpr uint32_t kPbemSlotsHeaderBytes = 16;
inline constexpr uint32_t kPbemSlotRecordBytes = 64;
inline constexpr uint32_t kPbemSlotsFileBytes = kPbemSlotsHeaderBytes + kPbemSlots * kPbemSlotRecordBytes;
inline constexpr int kPbemDigestBytes = 16;

extern int32_t gPbemSlot; // the PBEM slot of the game in play

#pragma pack(push, 1)
struct PbemSlotRecord {
    uint8_t known; // 1 once this machine wrote a turn file to the slot
    uint8_t own;   // bit 0: player 1's password was set here, bit 1: player 2's
    uint8_t campNum; // game mode of the last file written
    uint8_t phase;   // its scenario phase
    int32_t mode;                      // gPBEMMode of the last file written
    char verifier[2][kPasswordLength]; // both password fields of that file
    uint8_t turn;                      // its turn
    uint8_t over;                      // 1 once a file that ends the game was written or taken here
    uint16_t battlesFought;            // its campaign battles completed
    uint8_t digest[kPbemDigestBytes];  // of the file as it lies in the slot
    uint8_t reserved48[16];
};
#pragma pack(pop)
static_assert(sizeof(PbemSlotRecord) == kPbemSlotRecordBytes);

// The security menu calls it once the side's password was set at this machine: the next turn file
// written here marks that verifier as this machine's own.
void NoteOwnPbemPassword(int16_t side);
// After a turn file was written to the slot: the slot's record takes the file's verifiers, mode,
// place in its game and digest. A verifier stays this machine's own while it is the one set here.
void RememberPbemSlot(int32_t slot);
// After a PBEM file was loaded (before the turn security check, which may write it again): 0, or
// one of kSecurityPassword1Changed .. kSecurityGameOfOtherSlot (game/files/pbem.h). The file this
// machine wrote to the slot passes as it is; any other must be the opponent's next step of the game
// it sent. A file that starts a game passes in a slot this machine has no game in play in, and a
// game this machine knows in another slot is refused. A file that ends the game is remembered, so
// that the slot takes a new game afterwards.
int16_t CheckPbemSlotMemory(int32_t slot);
// The slot's record as the file holds it; an unknown record when the file is missing or malformed.
PbemSlotRecord ReadPbemSlotRecord(int32_t slot);
