// PBEM turn files and the security store. The store is always rewritten whole through the atomic
// file write, so a failed write leaves the old store in place.
#include "game/files/pbem.h"

#include <cerrno>
#include <sodium.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/scenario.h"
#include "game/files/recorder.h"
#include "game/forces/oobfile.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

EmailRecord gEmail;
PbemBlock gPbemBlock;
PbemSecurityState gPbemSecurityState = {};
namespace {
int Argon2idHash(unsigned char* out, size_t outLength, const char* typed, size_t typedLength,
                 const unsigned char* salt);
}
PbemPasswordHash gPbemPasswordHash = Argon2idHash;
PbemSecurityRecord gSecurityStoreTable[kSecurityStoreRecords] = {};
PbemSecurityRecord gSecurityRecord = {};

namespace {

constexpr uint8_t kDefaultScrambleKey[16] = {0x5A, 0xC3, 0x91, 0x3E, 0x77, 0xE4, 0x2B, 0xB8,
                                             0x4D, 0xF1, 0x86, 0x1F, 0x69, 0xD2, 0xA7, 0x30};
uint8_t gScrambleKey[16];
bool gScrambleKeyLoaded = false;

constexpr int32_t kFillerRange = 60000;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string SettingsPath() {
    return std::string(gGameFolder) + "\\game data\\VASKGAME.INI";
}

void CountersIntoRecord(PbemSecurityRecord& r) {
    const PbemSecurityState& s = gPbemSecurityState;
    SecurityCounter(r, kCounterLoads1) = s.loads[0];
    SecurityCounter(r, kCounterLoads2) = s.loads[1];
    SecurityCounter(r, kCounterQuits1) = s.quits[0];
    SecurityCounter(r, kCounterQuits2) = s.quits[1];
    SecurityCounter(r, kCounterFail1) = s.failures[0];
    SecurityCounter(r, kCounterFail2) = s.failures[1];
}

void FreshRecord(PbemSecurityRecord& r, int32_t slot) {
    for (int c = 0; c < 6; ++c)
        SecurityCounter(r, c) = slot + kSecurityCounterOffset[c];
}

void SetFolder(char (&folder)[kPbemFolderLength]) {
    PbemFolderField(winsys::GetCurrentDirectory(), folder);
}

int64_t StoreFileSize() {
    FILE* f = winsys::OpenFile(kSecurityStoreFile, "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

bool StoreIsSound() {
    return StoreFileSize() == int64_t(kSecurityStoreBytes);
}

// A store that cannot be written keeps its old counters, which the next check of a turn would take
// for a reloaded game: the player is told at once.
bool WriteStoreTable() {
    const bool ok = winsys::WriteFileAtomic(winsys::ResolvePath(kSecurityStoreFile), gSecurityStoreTable,
                                            sizeof gSecurityStoreTable);
    if (!ok) ReportWriteFailure(kSecurityStoreFile, errno);
    StampSecurityStoreTime();
    return ok;
}

// The store into gSecurityStoreTable: every record that lies whole in the file is kept, every
// other one (the file is missing, cut short or of any other size) is made fresh. False when the
// file cannot be opened.
bool LoadStoreTable() {
    FILE* f = winsys::OpenFile(kSecurityStoreFile, "rb");
    const size_t got = f ? std::fread(gSecurityStoreTable, 1, sizeof gSecurityStoreTable, f) : 0;
    if (f) std::fclose(f);
    for (int32_t n = int32_t(got / kSecurityRecordBytes); n < kSecurityStoreRecords; ++n)
        FreshRecord(gSecurityStoreTable[n], n);
    return f != nullptr;
}

// The store written again at its full size with new filler: fresh records where none were whole.
bool RebuildStore() {
    LoadStoreTable();
    FillSecurityNoise();
    return WriteStoreTable();
}

// ---- password hashes ----

constexpr char kHashMarker = '$';
constexpr int kSaltChars = 3, kHashChars = 5;
constexpr char kAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char kSaltContext[] = "vask-pbem-pass"; // widens the short stored salt to the full salt

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

int Argon2idHash(unsigned char* out, size_t outLength, const char* typed, size_t typedLength,
                 const unsigned char* salt) {
    if (!SodiumReady()) return -1;
    // Modest limits: a check must stay quick on the slowest machine, the field is short anyway.
    return crypto_pwhash(out, outLength, typed, typedLength, salt, 2, 1u << 20, crypto_pwhash_ALG_ARGON2ID13);
}

// field[1..3] must hold the salt; writes the hash characters into field[4..8].
bool HashInto(char (&field)[kPasswordLength], const char* typed) {
    if (!SodiumReady()) return false;
    char folded[kPasswordLength] = {};
    size_t n = 0;
    for (; typed[n] && n < kPasswordLength - 1; ++n)
        folded[n] = char(std::tolower(static_cast<unsigned char>(typed[n])));
    unsigned char salt[crypto_pwhash_SALTBYTES] = {};
    std::memcpy(salt, kSaltContext,
                sizeof kSaltContext - 1 < sizeof salt ? sizeof kSaltContext - 1 : sizeof salt);
    std::memcpy(salt + sizeof salt - kSaltChars, field + 1, kSaltChars);
    unsigned char out[16];
    const int hashed = gPbemPasswordHash(out, sizeof out, folded, n, salt);
    sodium_memzero(folded, sizeof folded);
    if (hashed != 0) return false;
    for (int i = 0; i < kHashChars; ++i)
        field[1 + kSaltChars + i] = kAlphabet[out[i] & 63];
    return true;
}

bool IsHashField(const char (&field)[kPasswordLength]) {
    if (field[0] != kHashMarker) return false;
    for (int i = 1; i <= kSaltChars + kHashChars; ++i)
        if (!std::strchr(kAlphabet, field[i]) || field[i] == 0) return false;
    return field[kPasswordLength - 1] == 0;
}

} // namespace

bool AnyPbemPassword() {
    return gEmail.password[0][0] != 0 || gEmail.password[1][0] != 0;
}

// ---- the working state and gPbemBlock ----

void PbemStateFromBlock() {
    PbemSecurityState& s = gPbemSecurityState;
    const PbemBlock& b = gPbemBlock;
    s.loads[0] = b.loads[0];
    s.loads[1] = b.loads[1];
    s.quits[0] = b.quits1;
    s.quits[1] = b.quits2;
    s.failures[0] = b.failures1;
    s.failures[1] = b.failures2;
    s.turnState = b.turnState;
    s.oobCheck[0] = b.oobCheck[0];
    s.oobCheck[1] = b.oobCheck[1];
    std::memcpy(s.folder[0], b.folder1, kPbemFolderLength);
    std::memcpy(s.folder[1], b.folder2, kPbemFolderLength);
    s.folder[0][kPbemFolderLength - 1] = s.folder[1][kPbemFolderLength - 1] = 0;
}

void PbemBlockFromState() {
    const PbemSecurityState& s = gPbemSecurityState;
    PbemBlock& b = gPbemBlock;
    b.loads[0] = s.loads[0];
    b.loads[1] = s.loads[1];
    b.quits1 = s.quits[0];
    b.quits2 = s.quits[1];
    b.failures1 = s.failures[0];
    b.failures2 = s.failures[1];
    b.turnState = s.turnState;
    b.oobCheck[0] = s.oobCheck[0];
    b.oobCheck[1] = s.oobCheck[1];
    std::memcpy(b.folder1, s.folder[0], kPbemFolderLength);
    std::memcpy(b.folder2, s.folder[1], kPbemFolderLength);
}

// ---- scrambling ----

void LoadScrambleKey() {
    std::memcpy(gScrambleKey, kDefaultScrambleKey, sizeof gScrambleKey);
    gScrambleKeyLoaded = true;
    const std::string text = winsys::GetPrivateProfileString("PBEM", "ScrambleKey", "", SettingsPath());
    if (text.size() != 32) return;
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) {
        const int hi = HexDigit(text[size_t(2 * i)]), lo = HexDigit(text[size_t(2 * i + 1)]);
        if (hi < 0 || lo < 0) return; // a malformed setting keeps the built-in key
        key[i] = uint8_t(hi * 16 + lo);
    }
    std::memcpy(gScrambleKey, key, sizeof key);
}

uint8_t ScrambleByte(uint8_t byte, uint32_t position, int32_t slot) {
    if (!gScrambleKeyLoaded) LoadScrambleKey();
    const uint32_t s = uint32_t(slot);
    uint8_t key = uint8_t(gScrambleKey[(position + s) & 15] ^ uint8_t(s * 37) ^ uint8_t((s >> 8) * 101) ^
                          uint8_t((position >> 4) * 11));
    // A few positions per slot take a second key byte, so equal runs do not show the key plainly.
    if (position % 97 == s % 97) key ^= gScrambleKey[(s >> 2) & 15];
    // Never a zero key, so a scrambled file never begins with the plain save tag.
    return uint8_t(byte ^ (key ? key : 0xA5));
}

bool ScrambleSlotFile(int32_t slot, bool tournament) {
    char source[64], target[64];
    if (slot < 0 || slot > 999) return false;
    std::snprintf(source, sizeof source,
                  tournament ? "Tournaments/KfTScn%3.3d.dat" : "PBEM Games/KfEml%.3d.dat", int(slot));
    std::snprintf(target, sizeof target,
                  tournament ? "Tournaments/KfTScn%3.3d.new" : "PBEM Games/KfEml%.3d.new", int(slot));
    FILE* in = winsys::OpenFile(source, "rb");
    if (!in) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool readOk = !std::ferror(in);
    std::fclose(in);
    if (!readOk) return false;
    for (size_t p = 0; p < bytes.size(); ++p)
        bytes[p] = ScrambleByte(bytes[p], uint32_t(p), slot);
    // The ".new" file is written whole first and then takes the source's place.
    const std::string newPath = winsys::ResolvePath(target);
    if (!winsys::WriteFileAtomic(newPath, bytes.data(), bytes.size())) {
        ReportWriteFailure(target, errno);
        return false;
    }
    if (winsys::RenameFile(newPath, winsys::ResolvePath(source))) return true;
    const int error = errno;
    winsys::RemoveFile(newPath); // the turn file stays as it was, with no half-done copy beside it
    ReportWriteFailure(source, error);
    return false;
}

bool UnscrambleSlotFile(int32_t slot, bool tournament) {
    return ScrambleSlotFile(slot, tournament);
}

// ---- the security state ----

void PbemFolderField(const std::string& folder, char (&field)[kPbemFolderLength]) {
    std::memset(field, 0, sizeof field);
    if (folder.size() < sizeof field) {
        folder.copy(field, folder.size());
        return;
    }
    // 64-bit FNV-1a of the whole path in lower case, so the comparison stays blind to case.
    uint64_t digest = 14695981039346656037ull;
    for (unsigned char c : folder) {
        digest ^= uint64_t(std::tolower(c));
        digest *= 1099511628211ull;
    }
    char tail[18];
    std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(digest));
    const size_t head = sizeof field - 1 - (sizeof tail - 1);
    folder.copy(field, head);
    std::memcpy(field + head, tail, sizeof tail - 1);
}

bool SamePbemFolder(const char (&stored)[kPbemFolderLength], const std::string& folder) {
    char field[kPbemFolderLength];
    PbemFolderField(folder, field);
    return strncasecmp(stored, field, sizeof field) == 0;
}

void ClearPbemSecurityCounters() {
    gPbemBlock.loads[0] = gPbemBlock.loads[1] = 0;
    gPbemBlock.quits1 = gPbemBlock.quits2 = 0;
    gPbemBlock.failures1 = gPbemBlock.failures2 = 0;
    PbemSecurityState& s = gPbemSecurityState;
    s.loads[0] = s.loads[1] = s.quits[0] = s.quits[1] = s.failures[0] = s.failures[1] = 0;
}

void RestorePbemSecurityState(int32_t slot) {
    if (!AnyPbemPassword() || !IsSecurityStoreSlot(slot)) return;
    PbemStateFromBlock();
}

void UpdatePbemSecurityState(int32_t slot, int16_t side, int16_t loads, int16_t quits, int16_t) {
    if (!AnyPbemPassword() || !IsSecurityStoreSlot(slot) || side < 0 || side > 1) return;
    PbemStateFromBlock();
    PbemSecurityState& s = gPbemSecurityState;
    s.loads[side] += loads;
    s.quits[side] += quits;
    if (gScenario.phase == kPhaseSide1Purchase || gScenario.phase == kPbemOpeningPurchase) {
        gPbemBlock.slot = slot;
        for (int p = 0; p < 2; ++p) {
            const int32_t v = OobCheckValue(gScenario.nation[p]);
            s.oobCheck[p] = v < 0 ? 1 : v;
        }
        SetFolder(s.folder[0]);
        s.folder[1][0] = 0;
    } else if (gScenario.phase == kPhaseSide1Deploys) {
        SetFolder(s.folder[1]);
    }
    PbemBlockFromState();
    ReadSecurityRecord(slot);
    CountersIntoRecord(gSecurityRecord);
    WriteSecurityRecord(slot);
    StampSecurityStoreTime();
}

// ---- the store ----

void CreateSecurityStore() {
    // A missing store is made; one of the wrong size keeps the records it holds whole and gets the
    // missing ones fresh, rather than reading zeros for them.
    if (!StoreIsSound()) {
        RebuildStore();
        return;
    }
    StampSecurityStoreTime();
}

void FillSecurityNoise() {
    // One clock reading serves every record's reseed: 250 readings in a row differ by little and
    // cost a tick of the clock each.
    const uint32_t clock = winsys::GetTickCount();
    for (int32_t n = 0; n < kSecurityStoreRecords; ++n) {
        PbemSecurityRecord& r = gSecurityStoreTable[n];
        int w = 0;
        auto isCounter = [](int word) {
            for (int c : kSecurityCounterWord)
                if (c == word) return true;
            return false;
        };
        for (; w < kSecurityRecordWords / 2; ++w)
            if (!isCounter(w)) r[w] = RandomModulo(kFillerRange);
        SeedRandom(clock + uint32_t(n) * 2654435761u);
        for (; w < kSecurityRecordWords; ++w)
            if (!isCounter(w)) r[w] = RandomModulo(kFillerRange);
    }
}

bool ReadSecurityRecord(int32_t slot) {
    if (!IsSecurityStoreSlot(slot)) return false;
    std::memset(gSecurityRecord, 0, sizeof gSecurityRecord);
    const int64_t size = StoreFileSize();
    if (size != int64_t(kSecurityStoreBytes)) {
        // Missing: made for the next access, this one reads nothing. Of the wrong size: repaired,
        // and the slot's record read from it.
        RebuildStore();
        if (size < 0) return false;
    }
    bool ok = false;
    if (FILE* f = winsys::OpenFile(kSecurityStoreFile, "rb")) {
        ok = std::fseek(f, long(slot) * long(kSecurityRecordBytes), SEEK_SET) == 0 &&
             std::fread(gSecurityRecord, 1, kSecurityRecordBytes, f) == kSecurityRecordBytes;
        std::fclose(f);
    }
    StampSecurityStoreTime();
    return ok;
}

bool WriteSecurityRecord(int32_t slot) {
    if (!IsSecurityStoreSlot(slot)) return false;
    PbemSecurityRecord kept;
    std::memcpy(kept, gSecurityRecord, sizeof kept);
    // The whole store in one read; records it does not hold whole are made fresh around the slot's.
    LoadStoreTable();
    std::memcpy(gSecurityStoreTable[slot], kept, sizeof kept);
    std::memcpy(gSecurityRecord, kept, sizeof kept);
    FillSecurityNoise();
    return WriteStoreTable();
}

uint64_t SecurityStoreTime() {
    // 1999-09-09 09:09:18 as a DOS date and time, as Windows FILETIME (100 ns since 1601).
    constexpr uint64_t kUnixSeconds = 936868158ull;
    constexpr uint64_t kFrom1601 = 11644473600ull;
    return (kUnixSeconds + kFrom1601) * 10'000'000ull;
}

void StampSecurityStoreTime() {
    // Only an existing store is stamped: an empty file made here would pass for a store.
    const std::string path = winsys::ResolvePath(kSecurityStoreFile);
    if (winsys::FileExists(path)) winsys::SetFileTime(path, SecurityStoreTime());
}

int32_t OobCheckValue(int16_t nation) {
    FILE* f = winsys::OpenFile(OobFilePath(nation), "rb");
    if (!f) return -1;
    uint32_t sum = 0;
    uint8_t chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        for (size_t i = 0; i < n; ++i)
            sum += chunk[i];
    std::fclose(f);
    return int32_t(sum - 1); // the end-of-file value is part of the sum
}

bool WriteUserCampaignFile(int16_t number) {
    if (number < 0 || number > 999) return false;
    char path[64];
    std::snprintf(path, sizeof path, "campaigns/ucamp%3.3d.dat", int(number));
    if (winsys::WriteFileAtomic(winsys::ResolvePath(path), gUserCampaignImage, sizeof gUserCampaignImage))
        return true;
    ReportWriteFailure(path, errno);
    return false;
}

// ---- passwords ----

bool SetPbemPassword(int16_t side, const char* typed) {
    if (side < 0 || side > 1) return false;
    char(&field)[kPasswordLength] = gEmail.password[side];
    std::memset(field, 0, sizeof field);
    if (!typed || !typed[0]) return true;
    if (!SodiumReady()) return false;
    char salt[kSaltChars];
    for (char& c : salt)
        c = kAlphabet[randombytes_uniform(64)];
    char made[kPasswordLength] = {kHashMarker};
    std::memcpy(made + 1, salt, kSaltChars);
    if (!HashInto(made, typed)) return false;
    std::memcpy(field, made, sizeof field);
    return true;
}

bool PbemPasswordMatches(int16_t side, const char* typed) {
    if (side < 0 || side > 1 || !typed) return false;
    const char(&field)[kPasswordLength] = gEmail.password[side];
    if (!IsHashField(field)) return false; // no password, or not one of ours: nothing matches it
    char made[kPasswordLength] = {kHashMarker};
    std::memcpy(made + 1, field + 1, kSaltChars);
    if (!HashInto(made, typed)) return false;
    return sodium_memcmp(made, field, sizeof made) == 0;
}
