// Save-block files. The writer builds the whole file in memory and hands it to the atomic file
// write, so the old file stays until the new one is complete. The reader reads the whole file,
// unscrambles it in memory, stages every listed block, checks sizes and the values later code uses
// as indexes, and only then places the blocks and runs the after-load steps.
#include "game/files/saveblock.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/loadcheck.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/prefs.h"
#include "game/files/recorder.h"
#include "game/files/rlepack.h"
#include "game/forces/formations.h"
#include "game/forces/typetables.h"
#include "game/map/terrain.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"

void* gPackBuffer = nullptr;
int16_t gMech;
char gMapName[100];
char gScenName[100];
int16_t gScenNotes;
uint8_t gHQ[780];

namespace {
constexpr uint32_t kUpperExperienceBlock = 61;
bool IsAllZero(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        if (p[i]) return false;
    return true;
}
} // namespace

#define ROW(id, table, name)                                                                                 \
    { id, &(table), int32_t(sizeof(table)), nullptr, nullptr, 1, name }
SaveBlockEntry gSaveBlockTable[kSaveBlockRows] = {
    ROW(1, gUnit, "gUnit"),
    ROW(2, gTerrain, "gTerrain"),
    ROW(3, gRiver, "gRiver"),
    ROW(4, gRoad, "gRoad"),
    ROW(5, gPaved, "gPaved"),
    ROW(6, gField, "gField"),
    ROW(7, gSmoke, "gSmoke"),
    ROW(8, gBlock, "gBlock"),
    ROW(9, gMine, "gMine"),
    ROW(10, gMineBuy2, "gMineBuy2"),
    ROW(11, gLosList, "gLosList"),
    ROW(12, gMineBuy, "gMineBuy"),
    ROW(13, gAllowed, "gAllowed"),
    ROW(14, gSpent, "gSpent"),
    ROW(15, gCamp, "gCamp"),
    ROW(16, gBeach, "gBeach"),
    ROW(17, gLoc, "gLoc"),
    ROW(18, gWay, "gWay"),
    ROW(19, gFormCon, "gFormCon"),
    ROW(20, gWideRiver, "gWideRiver"),
    ROW(21, gCampNum, "gCampNum"),
    ROW(22, gMech, "gMech"),
    ROW(23, gNameUsed, "gNameUsed"),
    // Slots 0..499 of the experience tables, as the blocks have always held them.
    {24, &gLeadExp, 4000, nullptr, nullptr, 1, "gLeadExp"},
    {25, &gUnitExp, 1000, nullptr, nullptr, 1, "gUnitExp"},
    ROW(26, gMoney, "gMoney"),
    ROW(27, gSpecialBattle, "gSpecialBattle"),
    ROW(28, gEdge, "gEdge"),
    ROW(29, gTerId, "gTerId"),
    ROW(30, gMapName, "gMapName"),
    ROW(31, gScenName, "gScenName"),
    ROW(32, gScenNotes, "gScenNotes"),
    ROW(33, gEmail, "gEmail"),
    ROW(34, gLeader, "gLeader"),
    ROW(35, gForm, "gForm"),
    ROW(36, gHQ, "gHQ"),
    ROW(37, gScenario, "gScenario"),
    ROW(38, gMaxX, "gMaxX"),
    ROW(39, gMaxY, "gMaxY"),
    ROW(40, gPri, "gPri"),
    ROW(41, gPref, "gPref"),
    ROW(42, gCompDeploy, "gCompDeploy"),
    ROW(43, gCompBuy, "gCompBuy"),
    ROW(48, gRecChannel, "gRecChannel"),
    {49, nullptr, kSizeSkip, nullptr, nullptr, 1, "NULL"},
    {50, nullptr, kSizeSkip, nullptr, nullptr, 1, "NULL-2"},
    ROW(51, gAirControl, "gAirControl"),
    ROW(52, gDragon, "gDragon"),
    ROW(53, gUsrCampNum, "gUsrCampNum"),
    ROW(54, gMapText, "gMapText"),
    ROW(55, gPbemBlock, "PBEM BLOCK"),
    ROW(56, gWire, "gWire"),
    ROW(57, gMineDetect, "gMineDetect"),
    ROW(58, gPBEMMode, "gPBEMMode"),
    ROW(59, gExtraBlock, "gExtraBlock"),
    ROW(60, gMoney2, "gMoney2"),
    // Slots 500..999 of both experience tables; a reader whose list lacks it drops it.
    ROW(61, gExpUpper, "gExpUpper"),
};
#undef ROW

const BlockIdList gDefaultBlockIds = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                      19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                                      37, 38, 39, 40, 41, 42, 43, 51, 52, 53, 54, 56, 57, 59, 60, 61};
const BlockIdList gMapBlockIds = {2, 3, 4, 5, 6, 7, 8, 16, 17, 20, 28, 29, 38, 39, 47, 48, 54};
const BlockIdList gCampaignMapBlockIds = {2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 20, 28, 29, 38, 39, 46, 47, 52};

namespace {

constexpr uint32_t kLargestSaveFile = 64u << 20; // far above any file the writer makes
constexpr int kRecorderRow0 = 49, kRecorderRow1 = 50;

void ShowSaveMessage(const char* text) {
    gfx::FillPane(gPanes[1], 15);
    gCurrentPane = 1;
    gHelpShownId = -1;
    PrintAt(16, 8, "%s", text);
    PresentFrame(); // not the screen refresh: its message pump would take the key the wait is for
    WaitForKeyOrClick();
    gKeyCode = 0;
}

int32_t BlockByteCount(const SaveBlockEntry& e) {
    if (e.sizeRule > 0) return e.sizeRule;
    if (e.sizeRule == kSizeByCount32) return e.count32 ? int32_t(e.elementSize * uint32_t(*e.count32)) : 0;
    if (e.sizeRule == kSizeByCount16) return e.count16 ? int32_t(e.elementSize * uint32_t(*e.count16)) : 0;
    return 0;
}

bool IsScrambledKind(int16_t kind) {
    return kind == kSavePbemGame || kind == kSaveTournament;
}
bool ScramblesOnSave(int16_t kind) {
    if (kind == kSaveTournament) return true;
    return kind == kSavePbemGame && gComputerPlayer[0] == 0 && gComputerPlayer[1] == 0 &&
           gEmail.password[0][0] != 0;
}

// The tag compared as a zero-terminated string: bytes after its terminator do not matter.
int32_t HeaderLengthOf(const uint8_t* bytes, size_t size) {
    if (size < size_t(kSaveTagLength)) return -1;
    const char* text = reinterpret_cast<const char*>(bytes);
    if (strnlen(text, kSaveTagLength) == std::strlen(kSaveTag) && std::memcmp(text, kSaveTag, 15) == 0)
        return kSaveTagLength;
    if (std::memcmp(text, kSaveTag, 11) == 0) return kOldSaveHeaderLength;
    return -1;
}

// Bytes that are written before they are read: sizing them writes nothing. A plain array, not a
// vector with a no-op allocator, whose per-byte construct and destroy calls an unoptimised build
// runs one by one over megabytes at every load.
class ByteBuffer {
  public:
    ByteBuffer() = default;
    explicit ByteBuffer(size_t n) { resize(n); }
    ByteBuffer(size_t n, uint8_t value) {
        resize(n);
        if (n) std::memset(at_.get(), value, n);
    }
    ByteBuffer(const uint8_t* first, const uint8_t* last) {
        resize(size_t(last - first));
        if (size_) std::memcpy(at_.get(), first, size_);
    }
    uint8_t* data() { return at_.get(); }
    const uint8_t* data() const { return at_.get(); }
    size_t size() const { return size_; }
    uint8_t& operator[](size_t i) { return at_[i]; }
    uint8_t operator[](size_t i) const { return at_[i]; }
    void clear() { size_ = 0; }
    void reserve(size_t n) {
        if (n <= room_) return;
        auto grown = std::make_unique_for_overwrite<uint8_t[]>(n);
        if (size_) std::memcpy(grown.get(), at_.get(), size_);
        at_ = std::move(grown);
        room_ = n;
    }
    void resize(size_t n) {
        if (n > room_) reserve(std::max(n, room_ * 2));
        size_ = n;
    }

  private:
    std::unique_ptr<uint8_t[]> at_;
    size_t size_ = 0, room_ = 0;
};

// The file is read over these bytes: sizing them first writes nothing.
bool ReadWholeFile(const char* path, ByteBuffer& bytes) {
    FILE* f = OpenDataFile("%s", path);
    if (!f) return false;
    bytes.clear();
    // Sized once from the file's length and read in one call; a file that turns out longer than it
    // said (or than any save) is refused.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    bool ok = size >= 0 && uint64_t(size) <= kLargestSaveFile && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fgetc(f) == EOF &&
             !std::ferror(f);
    }
    std::fclose(f);
    return ok;
}

bool HasTerminator(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}
bool IsUnitLink(uint16_t u) {
    return u == kNoUnit || u < kUnitSlots;
}
bool IsSignedUnitLink(int16_t u) {
    return u == -1 || (u >= 0 && u < kUnitSlots);
}
bool IsHexColumnOrNone(uint16_t x) {
    return x == 0xFFFF || x < kMapColumns;
}
bool IsHexRowOrNone(uint16_t y) {
    return y == 0xFFFF || y < kMapRows;
}
// Inline in the load's walk over every object of the table, where a call per object costs more
// than the test.
inline bool IsSoundObjectPlace(int32_t object, const MapObjectRecord& o) {
    if (IsUnusedFlagPlace(object, o.x, o.y)) return true;
    return o.x >= -1 && o.x < kMapColumns && o.y >= -1 && o.y < kMapRows;
}

// The bytes of a staged block, a part of the one buffer that stages every block of a load (a
// recorded turn's: the start of its new channel buffer).
struct StagedBytes {
    uint8_t* at = nullptr;
    uint32_t count = 0;
    uint8_t* data() const { return at; }
    size_t size() const { return count; }
};

// A staged block: its bytes and whether the file held it. Every block is unpacked whole into its
// bytes (or the file is refused), so they need no clearing first. A table placed straight from the
// file keeps the place of its record instead, already found to fill the table exactly, and its
// bytes hold only what the checks read.
struct Staged {
    bool present = false;
    StagedBytes bytes;
    const uint8_t* straight = nullptr;
    uint32_t straightLength = 0;
    bool straightPacked = false;
};

template <typename T> const T* As(const Staged& s) {
    return reinterpret_cast<const T*>(s.bytes.data());
}

// How many leading bytes of a table the checks below and the load's later steps read from its
// staged bytes: all of them, none of a table that nothing checks, the filters of the op-fire block.
// A table given a check below is given its bytes here.
uint32_t BytesReadWhileStaged(uint32_t id, uint32_t size) {
    switch (id) {
    case 1:
    case 8:
    case 17:
    case 18:
    case 28:
    case 29:
    case 30:
    case 31:
    case 33:
    case 34:
    case 35:
    case 37:
    case 38:
    case 39:
    case 41:
    case 48:
    case 54:
    case 55:
        return size;
    case 59:
        return std::min<uint32_t>(size, kOpFireFirstByte + uint32_t(sizeof(OpFireFilterRecord)) * kUnitSlots);
    default:
        return 0;
    }
}

// Checks one staged block by id; false refuses the file.
bool CheckBlock(uint32_t id, Staged& s) {
    switch (id) {
    case 1:
        for (int i = 0; i < kUnitSlots; ++i)
            if (!IsSoundUnitRecord(As<UnitRecord>(s)[i])) return false;
        return true;
    case 8:
        for (int i = 0; i < kHexCount; ++i)
            if (As<HexRecord>(s)[i].label >= kMapTextCount) return false;
        return true;
    case 17:
        for (int i = 0; i < kMapObjectCount; ++i)
            if (!IsSoundObjectPlace(i, As<MapObjectRecord>(s)[i])) return false;
        return true;
    case 18:
        for (int i = 0; i < kFormationSlots * kWayPointsPerFormation; ++i) {
            const WayPoint& w = As<WayPoint>(s)[i];
            if (!IsHexColumnOrNone(w.x) || !IsHexRowOrNone(w.y)) return false;
        }
        return true;
    case 28:
        for (int i = 0; i < kHexCount; ++i)
            if (As<EdgeRecord>(s)[i].count > 6) return false;
        return true;
    case 29:
        for (int i = 0; i < kHexCount; ++i) {
            const int16_t t = As<int16_t>(s)[i];
            if (t < -1 || t >= kTerrainDefCount) return false;
        }
        return true;
    case 30:
    case 31:
        return HasTerminator(As<char>(s), 100);
    case 33: {
        const EmailRecord& e = *As<EmailRecord>(s);
        return e.compSide <= 3 && HasTerminator(e.password[0], kPasswordLength) &&
               HasTerminator(e.password[1], kPasswordLength);
    }
    case 34:
        for (int i = 0; i < kLeaderSlots; ++i)
            if (!IsSoundLeaderRecord(As<LeaderRecord>(s)[i])) return false;
        return true;
    case 35:
        for (int i = 0; i < kFormationSlots; ++i)
            if (!IsSoundFormationRecord(As<FormationRecord>(s)[i])) return false;
        return true;
    case 37: {
        const ScenarioRecord& r = *As<ScenarioRecord>(s);
        return r.month >= 1 && r.month <= 12 && r.season <= kSeasonWinter && r.nation[0] < 100 &&
               r.nation[1] < 100 && r.mapSide[0] <= 1 && r.mapSide[1] <= 1;
    }
    case 38: {
        const int32_t v = *As<int32_t>(s);
        return v >= 20 && v <= kMapColumns;
    }
    case 39: {
        const int32_t v = *As<int32_t>(s);
        return v >= 20 && v <= kMapRows;
    }
    case 41: {
        // Preferences follow the settings file's rules rather than refusing the game.
        PreferencesRecord p;
        std::memcpy(&p, s.bytes.data(), sizeof p);
        NormalisePreferences(p);
        std::memcpy(s.bytes.data(), &p, sizeof p);
        return true;
    }
    case 54:
        for (int i = 0; i < kMapTextCount; ++i)
            if (!HasTerminator(As<char>(s) + i * kMapTextLength, kMapTextLength)) return false;
        return true;
    case 55: {
        const PbemBlock& b = *As<PbemBlock>(s);
        return HasTerminator(b.folder1, kPbemFolderLength) && HasTerminator(b.folder2, kPbemFolderLength);
    }
    case 59:
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            OpFireFilterRecord f;
            std::memcpy(&f, s.bytes.data() + kOpFireFirstByte + 25 * u, sizeof f);
            if (!IsHexColumnOrNone(f.overwatchX) || !IsHexRowOrNone(f.overwatchY)) return false;
        }
        return true;
    default:
        return true;
    }
}

// Kinds 1 and 6 between two humans keep the realism settings the game was saved with; each player
// keeps his own interface settings.
void RestoreInterfacePreferences(const PreferencesRecord& kept) {
    PreferencesRecord loaded = gPref;
    gPref = kept;
#define KEEP(f) gPref.f = loaded.f
    KEEP(PREF_BREAK);
    KEEP(PREF_AMMO);
    KEEP(PREF_COMMAND);
    KEEP(PREF_MORALE);
    KEEP(PREF_SPOTTER);
    KEEP(PREF_MOVE_SHOOT);
    KEEP(PREF_MINES);
    KEEP(PREF_COUNTRY_EXP);
    KEEP(PREF_SPOT0);
    KEEP(PREF_SPOT1);
    KEEP(PREF_HIT0);
    KEEP(PREF_HIT1);
    KEEP(PREF_ROUT0);
    KEEP(PREF_ROUT1);
    KEEP(PREF_TROOP_QUAL0);
    KEEP(PREF_TROOP_QUAL1);
    KEEP(PREF_TANK_TOUGH0);
    KEEP(PREF_TANK_TOUGH1);
    KEEP(PREF_INF_TOUGH0);
    KEEP(PREF_INF_TOUGH1);
    KEEP(PREF_ARTY_EFFECT);
    KEEP(PREF_MAP_WIDTH);
    KEEP(PREF_HIDDEN_FIRE);
    KEEP(PREF_AIR0);
    KEEP(PREF_AIR1);
    KEEP(PREF_MAP_HEIGHT);
    KEEP(PREF_POINT0);
    KEEP(PREF_POINT1);
#undef KEEP
}

// The battle the staged blocks would leave: each table the file's where it carries it.
LoadedBattle StagedBattle(const Staged* staged) {
    auto table = [&](uint32_t id, const void* own, bool& fromFile) {
        const Staged& s = staged[FindSaveBlock(int32_t(id))];
        fromFile = s.present;
        return s.present ? static_cast<const void*>(s.bytes.data()) : own;
    };
    LoadedBattle b;
    bool unused = false;
    b.units = static_cast<const UnitRecord*>(table(1, gUnit, b.unitsFromFile));
    b.formations = static_cast<const FormationRecord*>(table(35, gForm, b.formationsFromFile));
    b.leaders = static_cast<const LeaderRecord*>(table(34, gLeader, b.leadersFromFile));
    b.objects = static_cast<const MapObjectRecord*>(table(17, gLoc, b.objectsFromFile));
    b.maxX = *static_cast<const int32_t*>(table(38, &gMaxX, unused));
    b.maxY = *static_cast<const int32_t*>(table(39, &gMaxY, unused));
    return b;
}

// The types are registered again; a unit whose type is not found takes its class's move class.
void RebuildTypesAfterLoad() {
    RebuildTypeTables(0);
    AgreeUntypedMoveClasses();
}

void AfterLoad(int16_t kind, const PreferencesRecord& kept) {
    switch (kind) {
    case kSaveGame:
    case kSavePbemGame:
        if (gEmail.computerPlayer[0] || gEmail.computerPlayer[1])
            gPref = kept;
        else
            RestoreInterfacePreferences(kept);
        RebuildTypesAfterLoad();
        break;
    case kSaveScenario:
        gPref = kept;
        RebuildTypesAfterLoad();
        RebuildLeadersAndFormations();
        std::memset(gFormCon, 0, sizeof gFormCon);
        gScenario.turn = 0;
        break;
    case kSaveMap:
        for (int u = 0; u < kUnitSlots; ++u)
            if (!IsUnitInUse(u)) gLoc[u].x = gLoc[u].y = -1;
        break;
    case kSaveCampaignBattle:
        gPref = kept;
        RebuildTypesAfterLoad();
        SetSideColours();
        std::memset(gFormCon, 0, sizeof gFormCon);
        break;
    default:
        break;
    }
}

} // namespace

bool IsSoundUnitRecord(const UnitRecord& u) {
    if (u.inUse == 0) return true;
    if (u.inUse != 1 || u.side > 1) return false;
    if (u.formation != kNoUnit && u.formation >= kFormationSlots) return false;
    if (!IsUnitLink(u.leader) || !IsUnitLink(u.crewLink)) return false;
    if (!IsSignedUnitLink(u.carriedBy) || !IsSignedUnitLink(u.firstPassenger)) return false;
    if (u.unitType != kNoUnit && u.unitType >= kUnitTypeSlots) return false;
    if (u.nation >= 100) return false;
    for (int s = 0; s < 4; ++s)
        if (u.weapon[s] < -1 || u.weapon[s] >= kWeaponSlots) return false;
    return true;
}

bool IsSoundMapObject(int32_t object, const MapObjectRecord& o) {
    return IsSoundObjectPlace(object, o);
}

bool IsSoundLeaderRecord(const LeaderRecord& l) {
    if (l.inUse == 0) return true;
    return IsUnitLink(l.unit) && l.nation < 100 && l.name[15] == 0;
}

bool IsSoundFormationRecord(const FormationRecord& f) {
    if (f.inUse == 0) return true;
    return f.side <= 1 && IsUnitLink(f.commandUnit) && IsUnitLink(f.hqUnit) && f.name[15] == 0;
}

int16_t FindSaveBlock(int32_t id) {
    if (id <= 0) return -1;
    for (int16_t i = 0; i < kSaveBlockRows; ++i)
        if (gSaveBlockTable[i].id == uint32_t(id)) return i;
    return -1;
}

bool AddBlockId(uint32_t id, uint32_t* list) {
    if (!list) return false;
    if (HasBlockId(id, list)) return true;
    for (int i = 0; i < kSaveBlockRows; ++i)
        if (list[i] == 0) {
            list[i] = id;
            return true;
        }
    return false;
}

bool HasBlockId(uint32_t id, const uint32_t* list) {
    if (id == 0 || !list) return false;
    for (int i = 0; i < kSaveBlockRows; ++i)
        if (list[i] == id) return true;
    return false;
}

bool BuildSaveFileName(char* buffer, size_t size, int16_t kind, int16_t slot, int16_t sub) {
    if (!buffer || size == 0) return false;
    int n;
    switch (kind) {
    case kSaveGame:
        n = std::snprintf(buffer, size, "saved games/KfSv%3.3d.dat", slot);
        break;
    case kSaveScenario:
        n = std::snprintf(buffer, size, "scenarios/kfscn%3.3d.dat", slot);
        break;
    case kSaveMap:
        n = std::snprintf(buffer, size, "maps/kfmap%2.2d.dat", slot);
        break;
    case kSaveCampaignBattle:
    case kSaveCampaignMap:
        n = std::snprintf(buffer, size, "campaigns/C%.3ds%.3d.dat", slot, sub);
        break;
    case kSavePbemGame:
        n = std::snprintf(buffer, size, "PBEM Games/KfEml%.3d.dat", slot);
        break;
    case kSaveTournament:
        n = std::snprintf(buffer, size, "Tournaments/KfTScn%3.3d.dat", slot);
        break;
    default:
        buffer[0] = 0;
        return false;
    }
    return n > 0 && size_t(n) < size;
}

const uint8_t* PackRle(uint32_t& length, uint8_t& packed, const uint8_t* data) {
    packed = 0;
    // One work buffer serves every block of a save; it is written before it is read, so it needs no
    // clearing between blocks.
    if (!gPackBuffer) gPackBuffer = AllocBlock(kPackBufferSize);
    if (!gPackBuffer || !data) return data;
    auto* out = static_cast<uint8_t*>(gPackBuffer);
    const uint32_t size = PackRecords(data, length, out);
    if (size < length) {
        packed = 1;
        length = size;
        return out;
    }
    return data;
}

uint32_t UnpackRle(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t capacity) {
    if (!source || !destination) return 0;
    // While both buffers have a whole record's room left, each record is copied or filled as 16, 48
    // or 128 bytes, fixed sizes the compiler does in one, three or eight moves: the stores, not the
    // records, are what a load waits on, and most records are short. The bytes past the record are
    // written over by the records after it. The last records are done to their exact size. The
    // next control byte's address is the one thing each record waits for, so the walk steps a
    // pointer rather than an index added to the start.
    constexpr uint32_t kRecord = 128, kShort = 16, kMiddle = 48;
    const uint8_t* from = source;
    uint8_t* to = destination;
    if (sourceLength > kRecord && capacity > kRecord) {
        const uint8_t* const fromEnd = source + (sourceLength - kRecord);
        uint8_t* const toEnd = destination + (capacity - kRecord);
        while (from < fromEnd && to < toEnd) {
            const uint32_t c = *from;
            if (c < 128) {
                if (c <= kShort)
                    std::memcpy(to, from + 1, kShort);
                else if (c <= kMiddle)
                    std::memcpy(to, from + 1, kMiddle);
                else
                    std::memcpy(to, from + 1, kRecord);
                from += 1 + c;
                to += c;
            } else {
                const uint8_t v = from[1];
                if (c <= 128 + kShort)
                    std::memset(to, v, kShort);
                else if (c <= 128 + kMiddle)
                    std::memset(to, v, kMiddle);
                else
                    std::memset(to, v, kRecord);
                from += 2;
                to += c - 128u;
            }
        }
    }
    uint32_t i = uint32_t(from - source), w = uint32_t(to - destination);
    while (i < sourceLength && w < capacity) {
        const uint8_t c = source[i++];
        if (c < 128) {
            uint32_t n = c;
            if (n > capacity - w) n = capacity - w;
            if (n > sourceLength - i) n = sourceLength - i;
            std::memcpy(destination + w, source + i, n);
            i += n;
            w += n;
        } else {
            if (i >= sourceLength) break;
            const uint8_t v = source[i++];
            uint32_t n = c - 128u;
            if (n > capacity - w) n = capacity - w;
            std::memset(destination + w, v, n);
            w += n;
        }
    }
    return w;
}

uint32_t UnpackedRleSize(const uint8_t* source, uint32_t sourceLength, uint32_t capacity) {
    if (!source) return 0;
    uint32_t i = 0, w = 0;
    while (i < sourceLength && w < capacity) {
        const uint8_t c = source[i++];
        uint32_t n;
        if (c < 128) {
            n = std::min<uint32_t>(c, sourceLength - i);
            i += n;
        } else {
            if (i >= sourceLength) break;
            ++i;
            n = c - 128u;
        }
        w += std::min(n, capacity - w);
    }
    return w;
}

void BindRecorderBlocks() {
    for (int c = 0; c < 2; ++c)
        if (!gRecBuffer[c]) gRecChannel[c].writePos = 0;
    for (int c = 0; c < 2; ++c) {
        const int16_t row = FindSaveBlock(c == 0 ? kRecorderRow0 : kRecorderRow1);
        if (row < 0) continue;
        SaveBlockEntry& e = gSaveBlockTable[row];
        e.sizeRule = kSizeSkip;
        e.address = nullptr;
        if (gRecChannel[c].writePos > 0 && gRecChannel[c].allocated == 1 && gRecBuffer[c]) {
            e.address = gRecBuffer[c];
            e.sizeRule = int32_t(gRecChannel[c].writePos);
        }
    }
}

void ResetRecorderForLoad() {
    if (gRecorderEnabled != 1) return;
    for (int16_t c = 0; c < kRecorderChannels; ++c) {
        CloseRecorderChannel(c);
        gRecChannel[c].buffer = 0;
    }
}

int32_t SaveHeaderLength(const char* path) {
    FILE* f = path ? OpenDataFile("%s", path) : nullptr;
    if (!f) return -1;
    uint8_t head[kSaveTagLength];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return HeaderLengthOf(head, n);
}

bool IsSaveFileScrambled(const char* path) {
    return SaveHeaderLength(path) != kSaveTagLength;
}

bool WriteSaveFile(int16_t kind, int16_t slot, int16_t sub, const uint32_t* list) {
    if (AnyPbemPassword()) {
        if (kind == kSaveTournament && gEmail.password[0][0] != 0) {
            ShowSaveMessage("File save failed!.  Press any key to continue ...");
            return false;
        }
        if (kind != kSavePbemGame && kind != kSaveTournament) {
            ShowSaveMessage(
                "Email Games may only be saved in first 5 slots.  Press any key to continue playing...");
            return false;
        }
    }
    if (slot < 0) return false;
    char path[64];
    if (!BuildSaveFileName(path, sizeof path, kind, slot, sub)) return false;
    BindRecorderBlocks();
    StageUpperExperience();
    const bool scramble = ScramblesOnSave(kind);
    gScenario.scrambled = kind == kSavePbemGame && scramble ? 1 : 0;
    BlockIdList ids;
    std::memcpy(ids, list ? list : gDefaultBlockIds, sizeof ids);

    ByteBuffer image(kSaveTagLength, 0);
    std::memcpy(image.data(), kSaveTag, std::strlen(kSaveTag));
    // Room for every block unpacked and the packing's slack, so the image is never moved while it
    // grows.
    size_t most = image.size() + kPackSlack;
    for (uint32_t id : ids) {
        const int16_t row = FindSaveBlock(int32_t(id));
        if (row >= 0) most += sizeof(SaveBlockHeader) + size_t(std::max(BlockByteCount(gSaveBlockTable[row]), 0));
    }
    image.reserve(most);
    // The save holds the packing buffer as it always has, so that one the own heap cannot give it
    // stores every block raw; the records themselves are packed straight into the image.
    if (!gPackBuffer) gPackBuffer = AllocBlock(kPackBufferSize);
    for (uint32_t id : ids) {
        const int16_t row = FindSaveBlock(int32_t(id));
        if (row < 0) continue;
        const SaveBlockEntry& e = gSaveBlockTable[row];
        const int32_t count = BlockByteCount(e);
        if (count <= 0 || !e.address) continue;
        // The upper experience slots are written only when one holds a value, so a file without
        // them keeps the block set every other reader of the format knows.
        if (id == kUpperExperienceBlock && IsAllZero(e.address, size_t(count))) continue;
        const auto* table = static_cast<const uint8_t*>(e.address);
        const size_t at = image.size();
        image.resize(at + sizeof(SaveBlockHeader) + size_t(count) + kPackSlack);
        uint8_t* stored = image.data() + at + sizeof(SaveBlockHeader);
        uint32_t length = uint32_t(count);
        uint8_t packed = 0;
        if (gPackBuffer) {
            const uint32_t size = PackRecords(table, length, stored);
            if (size < length) {
                length = size;
                packed = 1;
            }
        }
        if (!packed) std::memcpy(stored, table, length);
        const SaveBlockHeader h{id, length, packed};
        std::memcpy(image.data() + at, &h, sizeof h);
        image.resize(at + sizeof h + length);
    }
    if (gPackBuffer) FreeBlock(gPackBuffer);
    gPackBuffer = nullptr;
    // The recorder rows point into channel buffers only for the save that bound them.
    for (int32_t id : {kRecorderRow0, kRecorderRow1}) {
        SaveBlockEntry& e = gSaveBlockTable[FindSaveBlock(id)];
        e.address = nullptr;
        e.sizeRule = kSizeSkip;
    }
    if (scramble)
        for (size_t p = 0; p < image.size(); ++p)
            image[p] = ScrambleByte(image[p], uint32_t(p), slot);
    if (winsys::WriteFileAtomic(winsys::ResolvePath(path), image.data(), image.size())) {
        // This machine remembers what it sent, to know its own player's password when it comes back.
        if (kind == kSavePbemGame) RememberPbemSlot(slot);
        return true;
    }
    ReportWriteFailure(path, errno);
    return false;
}

namespace {

// The reader of a whole file's bytes; ReadSaveFile and ReadSaveBytes share it.
bool ReadSaveImage(int16_t kind, int16_t slot, ByteBuffer& file, const uint32_t* list) {
    const PreferencesRecord kept = gPref;
    BlockIdList ids;
    std::memcpy(ids, list ? list : gDefaultBlockIds, sizeof ids);
    // PBEM and tournament files are unscrambled here, never on disk.
    const bool plain = HeaderLengthOf(file.data(), file.size()) == kSaveTagLength;
    if (IsScrambledKind(kind) && !plain)
        for (size_t p = 0; p < file.size(); ++p)
            file[p] = ScrambleByte(file[p], uint32_t(p), slot);
    const int32_t header = HeaderLengthOf(file.data(), file.size());
    if (header < 0) return false;

    // One buffer stages every listed table, each at its place: a block is staged once at most, so
    // the list's tables bound it. Recorded turns go straight into the new channel buffers, which are
    // given back unless the load places them.
    Staged staged[kSaveBlockRows];
    uint32_t placeOf[kSaveBlockRows] = {};
    size_t stagingSize = 0;
    for (int r = 0; r < kSaveBlockRows; ++r) {
        const SaveBlockEntry& e = gSaveBlockTable[r];
        if (e.id == 0 || e.id == kRecorderRow0 || e.id == kRecorderRow1 || !HasBlockId(e.id, ids)) continue;
        // Each at a place aligned as the allocator's own, for the records read from it.
        stagingSize = (stagingSize + 15) & ~size_t(15);
        placeOf[r] = uint32_t(stagingSize);
        stagingSize += size_t(std::max(BlockByteCount(e), 0));
    }
    ByteBuffer staging(stagingSize);
    struct ChannelBuffers {
        uint8_t* at[2] = {nullptr, nullptr};
        ~ChannelBuffers() {
            for (uint8_t* b : at)
                if (b) FreeBlock(b);
        }
    } newBuffers;

    size_t pos = size_t(header);
    for (int records = 0; pos < file.size(); ++records) {
        SaveBlockHeader h;
        if (records >= kSaveBlockRows || file.size() - pos < sizeof h) return false;
        std::memcpy(&h, file.data() + pos, sizeof h);
        pos += sizeof h;
        const int16_t row = FindSaveBlock(int32_t(h.id));
        const int32_t signedLength = int32_t(h.length);
        if (row < 0 || h.packed > 1 || signedLength == INT32_MIN) return false;
        const uint32_t length = uint32_t(std::abs(signedLength));
        if (file.size() - pos < length) return false;
        const uint8_t* data = file.data() + pos;
        pos += length;
        const bool recorderData = h.id == kRecorderRow0 || h.id == kRecorderRow1;
        if (recorderData && gRecorderEnabled != 1) return false;
        if (!HasBlockId(h.id, ids)) continue;
        Staged& s = staged[row];
        if (s.present) return false; // each block once
        s.present = true;
        const SaveBlockEntry& e = gSaveBlockTable[row];
        if (recorderData) {
            // The channel's new buffer is taken here; its last byte is never used, so data that
            // fills it is refused.
            uint8_t*& buffer = newBuffers.at[h.id == kRecorderRow0 ? 0 : 1];
            buffer = static_cast<uint8_t*>(AllocBlock(kRecorderChannelSize));
            if (!buffer) return false;
            uint32_t got = 0;
            if (h.packed) {
                got = UnpackRle(data, length, buffer, kRecorderChannelSize);
            } else {
                if (length >= kRecorderChannelSize) return false;
                if (length) std::memcpy(buffer, data, length);
                got = length;
            }
            s.bytes = StagedBytes{buffer, got};
            continue;
        }
        const uint32_t size = uint32_t(BlockByteCount(e));
        if (size == 0) return false;
        // A table whose checks read little of it, packed to a small part of its size, is only sized
        // here (cheap for few records) and unpacked straight into its place once all is checked,
        // rather than unpacked here and copied there. Sized exactly now, placing it cannot fail.
        const uint32_t read = BytesReadWhileStaged(h.id, size);
        if (read < size && (!h.packed || length <= size / 16)) {
            if ((h.packed ? UnpackedRleSize(data, length, size) : length) != size) return false;
            s.straight = data;
            s.straightLength = length;
            s.straightPacked = h.packed != 0;
            s.bytes = StagedBytes{staging.data() + placeOf[row], read};
            if (read == 0) continue;
            if (h.packed)
                UnpackRle(data, length, s.bytes.data(), read);
            else
                std::memcpy(s.bytes.data(), data, read);
            if (!CheckBlock(h.id, s)) return false;
            continue;
        }
        s.bytes = StagedBytes{staging.data() + placeOf[row], size};
        const uint32_t got = h.packed
                                 ? UnpackRle(data, length, s.bytes.data(), size)
                                 : (length == size ? (std::memcpy(s.bytes.data(), data, size), size) : 0);
        if (got != size) return false;
        if (!CheckBlock(h.id, s)) return false;
    }

    if (!IsSoundLoadedBattle(StagedBattle(staged))) return false;

    // The recorder's table and data must agree: a channel's write position lies inside its data.
    const int16_t row48 = FindSaveBlock(48);
    RecorderChannel channels[kRecorderChannels];
    std::memcpy(channels, staged[row48].present ? staged[row48].bytes.data() : (const uint8_t*)gRecChannel,
                sizeof channels);
    Staged* recorderData[2] = {&staged[FindSaveBlock(kRecorderRow0)], &staged[FindSaveBlock(kRecorderRow1)]};
    for (int c = 0; c < 2; ++c) {
        if (!recorderData[c]->present) continue;
        const uint32_t have = uint32_t(recorderData[c]->bytes.size());
        if (channels[c].writePos > have || have >= kRecorderChannelSize ||
            channels[c].readPos > channels[c].writePos)
            return false;
    }

    // A scenario cannot be loaded while a PBEM password is set, nor a saved game: no saved game is
    // ever written with one, so such a file is a PBEM turn file put among the saved games, where it
    // would open without any of the turn checks.
    const int16_t row33 = FindSaveBlock(33);
    EmailRecord email = gEmail;
    if (staged[row33].present) std::memcpy(&email, staged[row33].bytes.data(), sizeof email);
    if ((kind == kSaveScenario || kind == kSaveGame) &&
        (email.password[0][0] != 0 || email.password[1][0] != 0))
        return false;
    // The writer scrambles every PBEM file of a game between two humans with player 1's password:
    // such a file found plain was rewritten by hand since.
    if (kind == kSavePbemGame && plain && email.password[0][0] != 0 && email.computerPlayer[0] == 0 &&
        email.computerPlayer[1] == 0)
        return false;
    // A saved game is a battle: without its scenario (a file cut to its tag, say) it would open
    // whatever battle was in memory before.
    if ((kind == kSaveGame || kind == kSavePbemGame) && HasBlockId(37, ids) && !staged[FindSaveBlock(37)].present)
        return false;

    // Everything checked: place it.
    ClearAllOpFireFilters();
    if (IsScrambledKind(kind)) std::memset(&gPbemBlock, 0, sizeof gPbemBlock);
    // Every load ends the recording in progress; all four channels go, also when the recorder is
    // off, so that no channel keeps a buffer under a size read from the file.
    for (int16_t c = 0; c < kRecorderChannels; ++c)
        CloseRecorderChannel(c);
    for (int r = 0; r < kSaveBlockRows; ++r) {
        const SaveBlockEntry& e = gSaveBlockTable[r];
        const Staged& s = staged[r];
        if (!s.present || e.id == kRecorderRow0 || e.id == kRecorderRow1) continue;
        if (!s.straight)
            std::memcpy(e.address, s.bytes.data(), s.bytes.size());
        else if (s.straightPacked)
            UnpackRle(s.straight, s.straightLength, static_cast<uint8_t*>(e.address),
                      uint32_t(BlockByteCount(e)));
        else
            std::memcpy(e.address, s.straight, size_t(BlockByteCount(e)));
    }
    NoteMapRewritten();
    if (staged[row48].present) {
        // The stored buffer words are stale; the recorded data below supplies new buffers.
        for (int16_t c = 0; c < kRecorderChannels; ++c) {
            if (gRecBuffer[c]) continue;
            gRecChannel[c].buffer = 0;
            gRecChannel[c].allocated = 0;
        }
    }
    for (int16_t c = 0; c < 2; ++c) {
        if (!newBuffers.at[c]) continue;
        CloseRecorderChannel(c);
        // The buffer holds the recorded turn; the rest of it is zero, as a new channel's is. Its pages
        // are given back rather than written, so a tail the turns never reach costs nothing.
        const size_t have = recorderData[c]->bytes.size();
        ZeroBlockBytes(newBuffers.at[c] + have, kRecorderChannelSize - have);
        gRecBuffer[c] = std::exchange(newBuffers.at[c], nullptr);
        gRecChannel[c].size = kRecorderChannelSize;
        gRecChannel[c].buffer = uint32_t(c + 1);
        gRecChannel[c].allocated = 1;
    }
    // A channel left without a buffer holds nothing.
    for (int16_t c = 0; c < kRecorderChannels; ++c)
        if (!gRecBuffer[c]) gRecChannel[c] = RecorderChannel{};
    if (staged[FindSaveBlock(1)].present) CountUnits(-1);
    // Slots 500..999 of the experience tables come from their own block; a file without it (an
    // older one) carries none, so they are not left over from the battle before.
    if (staged[FindSaveBlock(61)].present)
        PlaceUpperExperience();
    else if (staged[FindSaveBlock(24)].present || staged[FindSaveBlock(25)].present)
        ClearUpperExperience();

    AfterLoad(kind, kept);
    if (kind == kSavePbemGame && AnyPbemPassword()) RestorePbemSecurityState(slot);
    return true;
}

} // namespace

bool ReadSaveFile(int16_t kind, int16_t slot, int16_t sub, const uint32_t* list) {
    if (slot < 0) return false;
    char path[64];
    if (!BuildSaveFileName(path, sizeof path, kind, slot, sub)) return false;
    ByteBuffer file;
    if (!ReadWholeFile(path, file)) return false;
    return ReadSaveImage(kind, slot, file, list);
}

bool ReadSaveBytes(int16_t kind, int16_t slot, const uint8_t* bytes, size_t size, const uint32_t* list) {
    if (slot < 0 || kind < kSaveGame || kind > kSaveTournament || (!bytes && size) || size > kLargestSaveFile)
        return false;
    ByteBuffer file(bytes, bytes + size);
    return ReadSaveImage(kind, slot, file, list);
}
