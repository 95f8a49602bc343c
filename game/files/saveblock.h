// Save-block files: a 20-byte tag, then one record per global table (a 9-byte header and the table's
// memory image, run-length packed when that is smaller). One writer and one reader serve saved
// games, scenarios, maps, campaign battles, PBEM games and tournament scenarios. A save replaces the
// old file only once the new one is whole; a load places nothing until the whole file has been read
// and checked, so a bad file leaves the game as it was.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "game/common/records.h"
#include "game/forces/mapobjects.h"

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

// The kinds of save file (the writer's, the reader's and BuildSaveFileName's kind argument).
enum : int16_t {
    kSaveGame = 1,
    kSaveScenario = 2,
    kSaveMap = 3,
    kSaveCampaignBattle = 4,
    kSaveCampaignMap = 5, // a campaign battle file read for its map only
    kSavePbemGame = 6,
    kSaveTournament = 7,
};

inline constexpr int kSaveBlockRows = 59;
inline constexpr int kSaveTagLength = 20;
inline constexpr int kOldSaveHeaderLength = 12;
inline constexpr uint32_t kPackBufferSize = 6'000'000;
inline constexpr char kSaveTag[] = "KFVTS_SAVE_V100";

#pragma pack(push, 1)
struct SaveBlockHeader {
    uint32_t id;     // a row of gSaveBlockTable
    uint32_t length; // stored bytes; read as the absolute value of a signed number
    uint8_t packed;  // 1: SaveBlockPacking, 0: the raw memory image
};
#pragma pack(pop)
static_assert(sizeof(SaveBlockHeader) == 9);
static_assert(offsetof(SaveBlockHeader, length) == 4);
static_assert(offsetof(SaveBlockHeader, packed) == 8);

// Size rules of a directory row.
inline constexpr int32_t kSizeByCount32 = -1; // element size x *count32
inline constexpr int32_t kSizeByCount16 = 0;  // element size x *count16
inline constexpr int32_t kSizeSkip = -2;      // not written

struct SaveBlockEntry {
    uint32_t id; // 0 = free row
    void* address;
    int32_t sizeRule; // a positive fixed size, or one of the rules above
    int16_t* count16;
    int32_t* count32;
    uint32_t elementSize;
    const char* name;
};
extern SaveBlockEntry gSaveBlockTable[kSaveBlockRows];

// Which blocks a file holds, in order; 0 marks a free entry.
using BlockIdList = uint32_t[kSaveBlockRows];
extern const BlockIdList gDefaultBlockIds;
extern const BlockIdList gMapBlockIds;
extern const BlockIdList gCampaignMapBlockIds;

extern void* gPackBuffer; // the packing work buffer of the save in progress (own heap), or null

// Tables a save file carries that no rule reads, kept so that a file is written back with them.
extern int16_t gMech;
extern char gMapName[100];  // map name text
extern char gScenName[100]; // scenario name text
extern int16_t gScenNotes;
extern uint8_t gHQ[780];

// True when the tag and every record were written and the file put in place. The password rule
// refuses some saves of a secured PBEM game with a message and a key wait.
bool WriteSaveFile(int16_t kind, int16_t slot, int16_t sub, const uint32_t* list);
// True when the file was read, every listed record checked and placed and the after-load steps run.
// On false the game state is as it was before the call.
bool ReadSaveFile(int16_t kind, int16_t slot, int16_t sub, const uint32_t* list);
// The same load from a whole file's bytes already in memory (slot keys the unscrambling).
bool ReadSaveBytes(int16_t kind, int16_t slot, const uint8_t* bytes, size_t size, const uint32_t* list);
// The slot's ".dat" path relative to the game folder; false for an unknown kind or a short buffer.
bool BuildSaveFileName(char* buffer, size_t size, int16_t kind, int16_t slot, int16_t sub);

// Run-length packing. PackRle returns the bytes to store: the packing buffer (packed 1, length =
// packed length) when that is shorter, else the data itself (packed 0, length unchanged).
const uint8_t* PackRle(uint32_t& length, uint8_t& packed, const uint8_t* data);
// Unpacks into at most capacity bytes; returns the count written. Bytes of destination past that
// count (inside capacity) may be written over.
uint32_t UnpackRle(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t capacity);
// What UnpackRle writes of the same source into capacity bytes, without writing it.
uint32_t UnpackedRleSize(const uint8_t* source, uint32_t sourceLength, uint32_t capacity);

int16_t FindSaveBlock(int32_t id);
void BindRecorderBlocks();
void ResetRecorderForLoad();
bool AddBlockId(uint32_t id, uint32_t* list);
bool HasBlockId(uint32_t id, const uint32_t* list);
// 20 for the full tag, 12 for the older header, -1 when the file cannot be opened, is shorter than
// 20 bytes or begins with neither.
int32_t SaveHeaderLength(const char* path);
// False only when the file opens and its first 20 bytes hold the whole tag.
bool IsSaveFileScrambled(const char* path);

// The checks a record from outside must pass before later code may use its links as indexes.
bool IsSoundUnitRecord(const UnitRecord& u);
// A map object within the largest map, off it (-1), or an objective flag at the unused mark.
bool IsSoundMapObject(int32_t object, const MapObjectRecord& o);
bool IsSoundLeaderRecord(const LeaderRecord& l);
bool IsSoundFormationRecord(const FormationRecord& f);
