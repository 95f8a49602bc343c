// What this machine remembers of each PBEM slot it wrote a turn file to: the password verifiers its
// own players set here, and the security mode. A turn file travels through the opponent's hands and
// its passwords and mode word are plain once unscrambled, so a file that comes back with this
// machine's player's verifier changed or emptied, or with Full security lowered to Basic, is
// refused. The memory is the game folder's file "PBEMSlots.dat", of our own format (a tag, the
// record count, then one fixed record per slot), beside the security store: a player's game folder
// is where his PBEM games live, and it is never sent with a turn file.
#pragma once

#include <cstdint>

#include "game/common/saveglobals.h"

inline constexpr char kPbemSlotsFile[] = "PBEMSlots.dat";
inline constexpr char kPbemSlotsTag[12] = {'V', 'A', 'S', 'K', 'P', 'B', 'E', 'M', 'S', 'L', 'O', 'T'};
inline constexpr uint32_t kPbemSlotsHeaderBytes = 16;
inline constexpr uint32_t kPbemSlotRecordBytes = 32;
inline constexpr uint32_t kPbemSlotsFileBytes = kPbemSlotsHeaderBytes + kPbemSlots * kPbemSlotRecordBytes;

#pragma pack(push, 1)
struct PbemSlotRecord {
    uint8_t known; // 1 once this machine wrote a turn file to the slot
    uint8_t own;   // bit 0: player 1's password was set here, bit 1: player 2's
    uint8_t reserved2[2];
    int32_t mode;                      // gPBEMMode of the last file written
    char verifier[2][kPasswordLength]; // both password fields of that file
    uint8_t reserved28[4];
};
#pragma pack(pop)
static_assert(sizeof(PbemSlotRecord) == kPbemSlotRecordBytes);

// The security menu calls it once the side's password was set at this machine: the next turn file
// written here marks that verifier as this machine's own.
void NoteOwnPbemPassword(int16_t side);
// After a turn file was written to the slot: the slot's record takes the file's verifiers and mode.
// A verifier stays this machine's own while it is the one set here.
void RememberPbemSlot(int32_t slot);
// After a PBEM file was loaded (before the turn security check, which may write it again): 0, or
// kSecurityPassword1Changed / kSecurityPassword2Changed / kSecurityModeLowered (game/files/pbem.h).
// A slot this machine never wrote to, and a file that starts a new game in the slot (handed to
// player 2 for his purchase), pass.
int16_t CheckPbemSlotMemory(int32_t slot);
// The slot's record as the file holds it; an unknown record when the file is missing or malformed.
PbemSlotRecord ReadPbemSlotRecord(int32_t slot);
