// libFuzzer target of a received PBEM turn file, which drives the whole game. A battle of the sample
// forces is saved once as the turn file of side 0's move, with both passwords set. Each input
// damages that file field by field: every five bytes name a block of the file, an offset in its
// table and the byte put there, and the file goes out again scrambled as a PBEM file is. The damaged
// file is then taken as the opening menu takes a PBEM game (the load, this machine's memory of the
// slot, the turn security check, the map objects rebuilt) and, when it is let through, one turn of
// the side to move is played on it: the computer's turn and the end of the side's turn, as the
// battle loop runs them, and the end test. Whatever the bytes, nothing reads or writes outside its
// tables (the sanitizers watch), and a refused file leaves every table as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/ai/computerturn.h"
#include "game/common/battlestate.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/recorder.h"
#include "game/files/saveblock.h"
#include "game/setup/battleend.h"
#include "game/setup/rebuild.h"
#include "game/shell/random.h"
#include "game/turn/headless_battle_fixture.h"
#include "testkit/fuzz/fuzzkit.h"
#include "testkit/fuzz/savetables.h"

namespace {

constexpr int16_t kSlot = 0;
constexpr char kTurnFile[] = "PBEM Games/KfEml000.dat";

// The battle's game folder, made for the run.
struct FuzzFolder {
    FuzzFolder() {
        path = fuzzkit::WorkFolder();
        if (::chdir(path.c_str()) != 0) std::abort();
        std::filesystem::create_directories(path + "/PBEM Games");
    }
    const std::string& Path() const { return path; }
    std::string path;
};

using Battle = battletest::HeadlessBattleIn<FuzzFolder>;

BlockIdList gPbemIds;
// One record of the good file: as stored, and its table's image unpacked.
struct Block {
    uint32_t id;
    uint8_t packed;
    std::vector<uint8_t> stored, image;
};
std::vector<Block> gBlocks;
fuzzkit::SaveTables gBaseline;
std::string gStore, gSlots; // the security store and the slot memory as the good file left them

std::string ReadFile(const char* path) {
    std::string s;
    if (FILE* f = std::fopen(path, "rb")) {
        char chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            s.append(chunk, n);
        std::fclose(f);
    }
    return s;
}

void WriteFile(const char* path, const std::string& bytes) {
    FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The good file's records, each as stored and unpacked.
void SplitFile(const std::string& scrambled) {
    std::vector<uint8_t> plain(scrambled.begin(), scrambled.end());
    for (size_t p = 0; p < plain.size(); ++p)
        plain[p] = ScrambleByte(plain[p], uint32_t(p), kSlot);
    for (size_t pos = kSaveTagLength; pos + 9 <= plain.size();) {
        Block b{};
        uint32_t length;
        std::memcpy(&b.id, &plain[pos], 4);
        std::memcpy(&length, &plain[pos + 4], 4);
        b.packed = plain[pos + 8];
        const uint8_t* data = &plain[pos + 9];
        pos += 9 + length;
        b.stored.assign(data, data + length);
        const int16_t row = FindSaveBlock(int32_t(b.id));
        if (row < 0) std::abort();
        if (b.packed) {
            const uint32_t size =
                b.id == 49 || b.id == 50 ? kRecorderChannelSize : uint32_t(gSaveBlockTable[row].sizeRule);
            b.image.resize(size);
            b.image.resize(UnpackRle(data, length, b.image.data(), size));
        } else {
            b.image = b.stored;
        }
        gBlocks.push_back(std::move(b));
    }
}

// The file of the records: a damaged one goes unpacked, the others as they were stored; scrambled
// for the slot.
std::vector<uint8_t> JoinFile(const std::vector<Block>& blocks, const std::vector<bool>& damaged) {
    std::vector<uint8_t> out(kSaveTagLength, 0);
    std::memcpy(out.data(), kSaveTag, std::strlen(kSaveTag));
    auto put = [&out](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const std::vector<uint8_t>& bytes = damaged[i] ? b.image : b.stored;
        const uint32_t length = uint32_t(bytes.size());
        const uint8_t packed = damaged[i] ? 0 : b.packed;
        put(&b.id, 4);
        put(&length, 4);
        put(&packed, 1);
        put(bytes.data(), bytes.size());
    }
    for (size_t p = 0; p < out.size(); ++p)
        out[p] = ScrambleByte(out[p], uint32_t(p), kSlot);
    return out;
}

// What the opening menu lets through: the codes that go on loading.
bool StartsTheTurn(int16_t code) {
    return code == kSecurityOk || code == kSecurityCountsMismatch || code == kSecurityOpponentReloaded ||
           code == kSecurityCampaignOk;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Battle battle; // the folder, the sample orders of battle and the heap, for the whole run
    battletest::BattleSetup setup;
    setup.unitsPerSide = 16;
    setup.width = 30;
    setup.height = 24;
    battle.Start(setup);
    ResetComputerPlayerForBattle();
    // A PBEM battle between two folders: started by player 1 here, now at side 0's first move.
    std::memcpy(gPbemIds, gDefaultBlockIds, sizeof gPbemIds);
    for (uint32_t id : {48u, 49u, 50u, 55u, 58u})
        AddBlockId(id, gPbemIds);
    CreateSecurityStore();
    gCompSide = 2;
    gComputerPlayer[0] = gComputerPlayer[1] = 0;
    if (!SetPbemPassword(0, "alpha") || !SetPbemPassword(1, "bravo")) std::abort();
    NoteOwnPbemPassword(0);
    gScenario.phase = 6;
    UpdatePbemSecurityState(kSlot, 0, 0, 0, -1);
    gScenario.phase = 3;
    gScenario.turn = 1;
    if (!WriteSaveFile(kSavePbemGame, kSlot, 0, gPbemIds)) std::abort();
    SplitFile(ReadFile(kTurnFile));
    gStore = ReadFile(kSecurityStoreFile);
    gSlots = ReadFile(kPbemSlotsFile);
    fuzzkit::CloseRecorder();
    gEmail = {}; // as the opening menu leaves it before a load
    gBaseline.Capture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each five bytes: the block id, a 24-bit offset into its table and the byte put there.
    std::vector<Block> blocks = gBlocks;
    std::vector<bool> damaged(blocks.size(), false);
    for (size_t i = 0; i + 5 <= size; i += 5)
        for (size_t k = 0; k < blocks.size(); ++k) {
            Block& b = blocks[k];
            if (b.id != data[i] || b.image.empty()) continue;
            const uint32_t offset =
                uint32_t(data[i + 1]) | uint32_t(data[i + 2]) << 8 | uint32_t(data[i + 3]) << 16;
            b.image[offset % b.image.size()] = data[i + 4];
            damaged[k] = true;
        }
    const std::vector<uint8_t> file = JoinFile(blocks, damaged);
    WriteFile(kSecurityStoreFile, gStore);
    WriteFile(kPbemSlotsFile, gSlots);
    SeedRandom(1);
    if (!ReadSaveBytes(kSavePbemGame, kSlot, file.data(), file.size(), gPbemIds)) {
        if (!gBaseline.Same()) __builtin_trap();
        return 0;
    }
    gPbemSlot = kSlot;
    bool goesOn = CheckPbemSlotMemory(kSlot) == kSecurityOk;
    if (goesOn && AnyPbemPassword()) goesOn = StartsTheTurn(CheckPbemTurnSecurity(kSlot));
    const int16_t side = gScenario.phase == 3 ? 0 : gScenario.phase == 4 ? 1 : -1;
    if (goesOn && side >= 0) {
        SeedRandom(1); // the check reseeds from the clock
        RebuildMapObjectsAfterLoad();
        gCompSide = 3; // the computer gives the orders of every formation of the side
        ResetComputerPlayerForBattle();
        ComputerTurn(side);
        EndSideTurn(side);
        BattleContinues();
    }
    // The turn may have opened a channel: closed first, as they were when the tables were taken.
    fuzzkit::CloseRecorder();
    gBaseline.Restore();
    return 0;
}
