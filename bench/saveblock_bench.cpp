// Saving and loading a full game: 1000 units, a 160 x 200 map with its layers, every map object and
// a recorded turn in each side's channel, through the save-block writer and reader; beside them in
// the same run their baselines, the file's bytes written as every save writes a file (a temporary
// file, flushed to the disk, renamed) and read back whole, the memory a load must write, and the
// walk of the file's records.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/files/recorder.h"
#include "game/files/saveblock.h"
#include "game/files/storedblocks_fixture.h"
#include "game/forces/mapobjects.h"
#include "game/map/zoomterrain.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"
#include "game/shell/shapecache.h"
#include "platform/winsys/files.h"

namespace {

// A battle in full: terrain in patches as the generator lays it, every unit slot in use.
void FillFullGame() {
    SeedRandom(11);
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    for (int i = 0; i < kHexCount; ++i) {
        const int patch = (i / 37) % 9;
        gTerrain[i] = int16_t(250 + patch * 3 + RandomBelow(2));
        gTerId[i] = int16_t(1 + patch);
        gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
        if (patch == 4) gRoad[i] = int16_t(500 + RandomBelow(6));
        gBlock[i].elevation = int16_t((i / 200) % 40);
        gBlock[i].coverHeight = int16_t(patch == 2 ? 15 : 0);
        gBlock[i].flags = patch == 2 ? kHexTrees : 0;
        gBlock[i].label = 0;
        gEdge[i].count = uint8_t(patch % 3);
    }
    for (int u = 0; u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        std::memset(&r, 0, sizeof r);
        std::snprintf(r.name, sizeof r.name, "Unit %d", u);
        r.inUse = 1;
        r.side = uint8_t(u >= 500);
        // Two hundred formations of five, the first hundred side 0's; a leader for every unit.
        r.formation = uint16_t(u / 5);
        r.leader = uint16_t(u);
        r.crewLink = r.unitType = kNoUnit;
        r.carriedBy = r.firstPassenger = -1;
        for (int s = 0; s < 4; ++s)
            r.weapon[s] = int16_t(s == 0 ? u % 200 : -1);
        r.men = uint8_t(4 + u % 8);
        r.nation = uint8_t(12 + r.side * 32);
        gLoc[u] = MapObjectRecord{
            int16_t(u % 150 + 5), int16_t(u / 6 % 190 + 5), 0, uint16_t(u), kNoShape, 0, 0, 0, r.side, 0, 1};
    }
    gUnitCount = kUnitSlots;
    for (int f = 0; f < kFormationSlots; ++f) {
        FormationRecord& g = gForm[f];
        std::memset(&g, 0, sizeof g);
        if (f >= kUnitSlots / 5) continue;
        std::snprintf(g.name, sizeof g.name, "Company %d", f);
        g.inUse = 1;
        g.side = uint16_t(f >= kUnitSlots / 10);
        g.hqUnit = g.commandUnit = g.parentHq = uint16_t(f * 5);
        g.reactionTurn = 99;
    }
    for (int l = 0; l < kLeaderSlots; ++l) {
        LeaderRecord& d = gLeader[l];
        std::memset(&d, 0, sizeof d);
        std::snprintf(d.name, sizeof d.name, "Leader %d", l);
        d.inUse = 1;
        d.unit = uint16_t(l);
        d.nation = gUnit[l].nation;
        d.rally = int8_t(l % 9);
    }
    for (int o = kUnitSlots; o < kMapObjectCount; ++o)
        gLoc[o] = MapObjectRecord{-1, -1, 0, kNoShape, kNoShape, 0, 0, 0, 0, 0, 0};
    for (int a = 0; a < 1000; ++a)
        for (int b = 0; b < 1000; ++b)
            gLosList[a][b] = uint8_t((a ^ b) % 7 == 0);
    for (int i = 0; i < kMapTextCount; ++i)
        std::snprintf(gMapText[i], kMapTextLength, i % 10 ? "" : "Hill %d", i);
    gScenario.month = 6;
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 44;
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        OpFireFilterRecord* f = OpFireFilterOf(u);
        std::memset(f, 0, sizeof *f);
        f->overwatchX = f->overwatchY = kNoOverwatch;
    }
    // A recorded turn per side: the start snapshot and a few hundred moves.
    for (int16_t side = 0; side < 2; ++side) {
        gScenario.recorderChannel = 0xFFFF;
        StartChannelRecording(side);
        for (int m = 0; m < 400; ++m)
            RecordEvent(kEventUnit, m);
        PauseRecording(side);
    }
}

struct Folder {
    std::string path, previous;
    Folder() {
        char tmpl[] = "/tmp/saveblock_benchXXXXXX";
        path = mkdtemp(tmpl);
        char cwd[4096];
        previous = getcwd(cwd, sizeof cwd) ? cwd : ".";
        if (chdir(path.c_str()) != 0) std::abort();
        winsys::CreateDirectory(path + "/saved games");
    }
    ~Folder() {
        if (chdir(previous.c_str()) != 0) return;
        std::system(("rm -rf '" + path + "'").c_str());
    }
};

BlockIdList gList;

// The recorder's channels live in the heap: they are closed before it goes.
void Teardown() {
    for (int16_t c = 0; c < 2; ++c)
        CloseRecorderChannel(c);
    DestroyBlockHeap();
}

void Setup() {
    CreateBlockHeap(40'000'000);
    gRecorderEnabled = 1;
    FillFullGame();
    std::memcpy(gList, gDefaultBlockIds, sizeof gList);
    for (uint32_t id : {48u, 49u, 50u})
        AddBlockId(id, gList);
}

void BM_SaveFullGame(benchmark::State& state) {
    Folder folder;
    Setup();
    for (auto _ : state)
        if (!WriteSaveFile(kSaveGame, 1, 0, gList)) state.SkipWithError("save failed");
    state.counters["file bytes"] = double(FileSize("saved games/KfSv001.dat"));
    Teardown();
}

void BM_LoadFullGame(benchmark::State& state) {
    Folder folder;
    Setup();
    if (!WriteSaveFile(kSaveGame, 1, 0, gList)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!ReadSaveFile(kSaveGame, 1, 0, gList)) state.SkipWithError("load failed");
    Teardown();
}

// The whole file in one read.
bool ReadAll(const char* path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bytes.resize(size > 0 ? size_t(size) : 0);
    const bool ok = size > 0 && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return ok;
}

std::vector<uint8_t> SavedBytes() {
    std::vector<uint8_t> bytes;
    if (!WriteSaveFile(kSaveGame, 1, 0, gList) || !ReadAll("saved games/KfSv001.dat", bytes)) bytes.clear();
    return bytes;
}

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
    Folder folder;
    Setup();
    const std::vector<uint8_t> bytes = SavedBytes();
    if (bytes.empty()) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!winsys::WriteFileAtomic("saved games/plain.dat", bytes.data(), bytes.size()))
            state.SkipWithError("write failed");
    Teardown();
}

void BM_PlainReadOfTheSameBytes(benchmark::State& state) {
    Folder folder;
    Setup();
    std::vector<uint8_t> bytes = SavedBytes();
    if (bytes.empty()) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!ReadAll("saved games/KfSv001.dat", bytes)) state.SkipWithError("read failed");
    Teardown();
}

// The least memory work of any load of the file, beside the read: every table it holds written
// whole (here cleared: writing alone, without even reading a source), and each recorded turn with
// the rest of its new 6,000,000-byte channel buffer zero. The rest is zeroed as a load zeroes it,
// by giving its whole pages back: pages that no one wrote since cost almost nothing, so the floor
// is the tables, the turns and the partial pages. No unpacking and no checks: what a load takes
// above this is theirs.
void BM_LoadMemoryFloorOfTheSameBytes(benchmark::State& state) {
    Folder folder;
    Setup();
    std::vector<uint8_t> bytes = SavedBytes();
    if (bytes.empty()) state.SkipWithError("save failed");
    struct Table {
        void* at;
        size_t size;
    };
    std::vector<Table> tables;
    for (uint32_t id : gList) {
        const int16_t row = FindSaveBlock(int32_t(id));
        if (row < 0 || id == 49 || id == 50) continue;
        const SaveBlockEntry& e = gSaveBlockTable[row];
        if (e.sizeRule > 0 && e.address) tables.push_back({e.address, size_t(e.sizeRule)});
    }
    std::vector<uint8_t> turns[2];
    uint8_t* buffers[2];
    for (int c = 0; c < 2; ++c) {
        turns[c].assign(gRecBuffer[c], gRecBuffer[c] + gRecChannel[c].writePos);
        buffers[c] = static_cast<uint8_t*>(AllocBlock(kRecorderChannelSize));
        if (!buffers[c]) state.SkipWithError("no channel buffer");
    }
    for (auto _ : state) {
        if (!ReadAll("saved games/KfSv001.dat", bytes)) state.SkipWithError("read failed");
        for (const Table& t : tables)
            std::memset(t.at, 0, t.size);
        for (int c = 0; c < 2; ++c) {
            std::memcpy(buffers[c], turns[c].data(), turns[c].size());
            ZeroBlockBytes(buffers[c] + turns[c].size(), kRecorderChannelSize - turns[c].size());
        }
        benchmark::ClobberMemory();
    }
    for (uint8_t* b : buffers)
        if (b) FreeBlock(b);
    Teardown();
}

// Beside the read, every packed block's records walked for the bytes they stand for, writing
// nothing: the part of a load that no way of placing the bytes takes away. A record's place follows
// from the one before, so the walk is a chain of dependent steps, one per record.
void BM_LoadRecordWalkOfTheSameBytes(benchmark::State& state) {
    Folder folder;
    Setup();
    std::vector<uint8_t> bytes = SavedBytes();
    if (bytes.empty()) state.SkipWithError("save failed");
    struct Packed {
        size_t at;
        uint32_t length;
    };
    std::vector<Packed> blocks;
    double records = 0, unpacked = 0;
    ForEachStoredBlock(bytes.data(), bytes.size(), [&](const SaveBlockHeader& h, const uint8_t* data) {
        if (!h.packed) return true;
        blocks.push_back({size_t(data - bytes.data()), h.length});
        for (uint32_t i = 0; i < h.length; ++records)
            i += data[i] < 128 ? data[i] + 1u : 2u;
        unpacked += double(UnpackedRleSize(data, h.length, 0xFFFFFFFFu));
        return true;
    });
    uint64_t total = 0;
    for (auto _ : state) {
        if (!ReadAll("saved games/KfSv001.dat", bytes)) state.SkipWithError("read failed");
        for (const Packed& b : blocks)
            total += UnpackedRleSize(bytes.data() + b.at, b.length, 0xFFFFFFFFu);
        benchmark::DoNotOptimize(total);
    }
    state.counters["records"] = records;
    state.counters["unpacked bytes"] = unpacked;
    Teardown();
}

BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMemoryFloorOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecordWalkOfTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
