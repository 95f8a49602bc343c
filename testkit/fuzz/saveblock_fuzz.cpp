// libFuzzer target of the save-block reader. The first input byte picks the kind of save, the slot
// that keys the unscrambling, the block list and whether the recorder is on; the rest is the file.
// Whatever the bytes, the reader never reads outside its buffers (the sanitizers watch), an
// accepted load runs its after-load steps on what it placed, and a refused file leaves every
// table as it was. The run works in a fresh temporary folder, so give the corpus folders as
// absolute paths. Good seeds are the sample folder's scenarios with a pick byte of 1 in front, and
// the inputs in seeds/saveblock/, each of which once found a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/common/resources.h"
#include "game/files/recorder.h"
#include "game/files/saveblock.h"
#include "game/map/zoomterrain.h"
#include "game/shell/heap.h"
#include "game/shell/shapecache.h"
#include "testkit/fuzz/fuzzkit.h"
#include "testkit/fuzz/savetables.h"

namespace {

BlockIdList gGameIds;          // a game's blocks and the recorder's
BlockIdList gPbemIds;          // and the PBEM rows
fuzzkit::SaveTables gBaseline; // every table the reader may place

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's helpers look for the settings file in the current folder: give them an empty one.
    if (chdir(fuzzkit::WorkFolder().c_str()) != 0) std::abort();
    // Room for both recorded channels of a load and the work buffers.
    if (!CreateBlockHeap(64'000'000)) std::abort();
    std::memcpy(gGameIds, gDefaultBlockIds, sizeof gGameIds);
    for (uint32_t id : {48u, 49u, 50u})
        AddBlockId(id, gGameIds);
    std::memcpy(gPbemIds, gGameIds, sizeof gPbemIds);
    AddBlockId(55, gPbemIds);
    AddBlockId(58, gPbemIds);
    gBaseline.Capture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    const int16_t kind = int16_t(kSaveGame + pick % 7);
    const int16_t slot = int16_t((pick >> 3) & 3);
    gRecorderEnabled = (pick >> 5) & 1;
    const uint32_t* lists[] = {nullptr, kind == kSavePbemGame ? gPbemIds : gGameIds, gMapBlockIds,
                               gCampaignMapBlockIds};
    const uint32_t* list = lists[pick >> 6];
    // The file is copied so that reading one past its end is caught.
    const std::vector<uint8_t> file(data + 1, data + size);
    if (ReadSaveBytes(kind, slot, file.data(), file.size(), list)) {
        gBaseline.Restore();
        fuzzkit::CloseRecorder();
    } else if (!gBaseline.Same()) {
        __builtin_trap();
    }
    return 0;
}
