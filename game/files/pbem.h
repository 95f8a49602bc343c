// PBEM and tournament turn files: the byte scrambling of their files, the player control and
// password record and the PBEM security state that travel in a saved game, the security state's
// mirror in the security store "DxScreens.dll", the check made after a secured PBEM game is loaded
// (with the report "PBEMPaths.txt"), the players' password hashes and the user campaign file writer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

inline constexpr int kPasswordLength = 10; // nine characters and a terminator
inline constexpr int kPbemFolderLength = 256;
inline constexpr int kPbemSlots = 250;

#pragma pack(push, 1)
// Who plays each side and the PBEM passwords (save block 33).
struct EmailRecord {
    uint16_t compSide;         // the side the computer played when control was set: 0, 1, 2 none, 3 both
    uint8_t computerPlayer[2]; // copies of gComputerPlayer
    char password[2][kPasswordLength]; // zero-terminated; empty = none
    uint8_t passwordEntered[2];        // the security menus' entered flags
    uint8_t controlSet;                // 1 once the player control has been set
};
// The PBEM security state carried in a PBEM file (save block 55).
struct PbemBlock {
    int32_t loads[2];
    int32_t quits2; // quits of player 2
    int32_t quits1; // quits of player 1
    int32_t slot;   // the PBEM slot the game was started in
    int32_t turnState;
    int32_t oobCheck[2];
    char folder1[kPbemFolderLength];
    int32_t failures1;
    char folder2[kPbemFolderLength];
    int32_t failures2;
};
#pragma pack(pop)
static_assert(sizeof(EmailRecord) == 27);
static_assert(offsetof(EmailRecord, computerPlayer) == 2);
static_assert(offsetof(EmailRecord, password) == 4);
static_assert(offsetof(EmailRecord, passwordEntered) == 24);
static_assert(offsetof(EmailRecord, controlSet) == 26);
static_assert(sizeof(PbemBlock) == 552);
static_assert(offsetof(PbemBlock, slot) == 16);
static_assert(offsetof(PbemBlock, oobCheck) == 24);
static_assert(offsetof(PbemBlock, folder1) == 32);
static_assert(offsetof(PbemBlock, failures1) == 288);
static_assert(offsetof(PbemBlock, folder2) == 292);
static_assert(offsetof(PbemBlock, failures2) == 548);

extern EmailRecord gEmail;   // player control and PBEM passwords
extern PbemBlock gPbemBlock; // PBEM security state of the game in play
// True while either PBEM password is set (a secured PBEM game).
bool AnyPbemPassword();

inline constexpr int kSecurityRecordWords = 394;
inline constexpr int kSecurityStoreRecords = kPbemSlots;
inline constexpr uint32_t kSecurityRecordBytes = kSecurityRecordWords * 4;                    // 1576
inline constexpr uint32_t kSecurityStoreBytes = kSecurityStoreRecords * kSecurityRecordBytes; // 394,000
inline constexpr char kSecurityStoreFile[] = "DxScreens.dll";
inline constexpr char kPbemPathsFile[] = "PBEMPaths.txt";

// Results of CheckPbemTurnSecurity.
enum : int16_t {
    kSecurityOk = 0,
    kSecurityCountsMismatch = 1, // counted as a failure of the side to move; the game was re-saved
    kSecurityStoreUnreadable = 2,
    kSecurityOob1Missing = 3,
    kSecurityOob1Changed = 4,
    kSecurityOob2Changed = 5,
    kSecurityOob2Missing = 6,
    kSecurityPath1Changed = 7,
    kSecurityPath2Changed = 8,
    kSecurityWrongSlot = 9,
    kSecurityOpponentReloaded = 10,
    // Of this machine's memory of the slot (game/files/pbemslots.h), which refuses the file.
    kSecurityPassword1Changed = 11,
    kSecurityPassword2Changed = 12,
    kSecurityModeLowered = 13,
    kSecurityTurnNotNewer = 14,    // not past the file this machine sent
    kSecurityTurnSkipped = 15,     // past the opponent's next step
    kSecuritySlotInPlay = 16,      // a new game in a slot whose game is still played here
    kSecurityGameOfOtherSlot = 17, // the game this machine plays in another slot
    kSecurityCampaignOk = 998,
    kSecurityUnknown = 999,
};

// The working copy of the PBEM security state; index 0 is player 1. gPbemBlock stays the authority
// (other screens clear and set it directly), so every routine here refreshes this copy from it first.
struct PbemSecurityState {
    int32_t loads[2];
    int32_t quits[2];
    int32_t failures[2];
    int32_t turnState;
    int32_t oobCheck[2];
    char folder[2][kPbemFolderLength];
};
extern PbemSecurityState gPbemSecurityState;
// The working copy refreshed from gPbemBlock, and gPbemBlock's security values from it.
void PbemStateFromBlock();
void PbemBlockFromState();

// A game folder as the PBEM block's 256-byte field keeps it: a path that fits as it is; a longer one
// as its first 238 characters, "~" and 16 hex digits of a case-blind digest of the whole path. So
// the same folder always gives the same field, a moved one another, and nothing is ever cut to
// look like a folder it is not.
void PbemFolderField(const std::string& folder, char (&field)[kPbemFolderLength]);
// The stored field against a folder, without regard to case.
bool SamePbemFolder(const char (&stored)[kPbemFolderLength], const std::string& folder);

// One store record per PBEM slot: six counters at fixed word positions among random filler.
using PbemSecurityRecord = int32_t[kSecurityRecordWords];
enum PbemCounter {
    kCounterLoads1,
    kCounterLoads2,
    kCounterQuits1,
    kCounterQuits2,
    kCounterFail1,
    kCounterFail2
};
inline constexpr int kSecurityCounterWord[6] = {23, 87, 141, 206, 259, 331};
inline constexpr int32_t kSecurityCounterOffset[6] = {1171, 2293, 3313, 4409, 5519, 6637};
extern PbemSecurityRecord gSecurityStoreTable[kSecurityStoreRecords];
extern PbemSecurityRecord gSecurityRecord;
inline int32_t& SecurityCounter(PbemSecurityRecord& r, int which) {
    return r[kSecurityCounterWord[which]];
}
inline bool IsSecurityStoreSlot(int32_t slot) {
    return slot >= 0 && slot < kSecurityStoreRecords;
}

// Scrambling. The key is a setting ("ScrambleKey" of [PBEM] in the game's settings file, 32 hex
// digits); without it the built-in key is used, so players with default settings exchange files.
void LoadScrambleKey();
uint8_t ScrambleByte(uint8_t byte, uint32_t position, int32_t slot);
// Rewrite the slot's file through ScrambleByte (its own inverse) via a ".new" file; false when the
// source cannot be read or the target not written, and then nothing changes.
bool ScrambleSlotFile(int32_t slot, bool tournament);
bool UnscrambleSlotFile(int32_t slot, bool tournament);

// The six counters (loads, quits and failures of both players) back to 0, in gPbemBlock and in the
// working state: at start-up, before each game mode and before a new battle.
void ClearPbemSecurityCounters();
// The check of a secured PBEM game just loaded (game/files/pbemcheck.cpp): the security store's
// counters of the side to move, the nations' OOB files and the players' folders (written to
// "PBEMPaths.txt") against the file's; a count mismatch is counted as a failure and the game saved
// again.
int16_t CheckPbemTurnSecurity(int32_t slot);
void RestorePbemSecurityState(int32_t slot);
void UpdatePbemSecurityState(int32_t slot, int16_t side, int16_t loads, int16_t quits, int16_t mark);

// The security store. A store whose size is not 250 whole records is repaired on its next access:
// the records it holds whole are kept, the missing ones made as new.
void CreateSecurityStore();
void FillSecurityNoise();
bool ReadSecurityRecord(int32_t slot);
bool WriteSecurityRecord(int32_t slot);
void StampSecurityStoreTime();
// The fixed last-write time of the store (Windows FILETIME units).
uint64_t SecurityStoreTime();

// Sum of the nation's OOB file bytes less one; -1 when the file cannot be opened.
int32_t OobCheckValue(int16_t nation);

bool WriteUserCampaignFile(int16_t number);

// Passwords. A password field holds no password text: a marker, a short salt and a short slow hash
// of the password with letter case ignored, all printable, ending with a zero. Empty = no password.
// typed must be at most 9 characters; an empty text clears the field. False when the verifier could
// not be made: the field is left empty, and the caller tells the player.
bool SetPbemPassword(int16_t side, const char* typed);
// The slow hash the verifiers are made with (Argon2id); 0 on success. Tests put a failing one here.
using PbemPasswordHash = int (*)(unsigned char* out, size_t outLength, const char* typed, size_t typedLength,
                                 const unsigned char* salt);
extern PbemPasswordHash gPbemPasswordHash;
// True when typed is the side's password (letter case ignored); compares hashes in constant time.
bool PbemPasswordMatches(int16_t side, const char* typed);
