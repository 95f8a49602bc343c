// libFuzzer target of the user campaign reader and its play check. Whatever the file holds and
// however long it is, the reader stays inside the record, and a record the check passes has every
// clamped field inside its limits.
#include "game/campaign/usercampaign.h"
#include "testkit/fuzz/fuzzkit.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    if (::chdir(fuzzkit::WorkFolder().c_str()) != 0) std::abort();
    std::filesystem::create_directories("campaigns");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Prepare();
    FILE* f = std::fopen("campaigns/ucamp001.dat", "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    const UserCampaignRead read = ReadUserCampaignFile(1);
    (void)UserCampaignSizeNote(read);
    std::string problem;
    if (!PrepareUserCampaignForPlay(read, problem)) return 0;
    if (UcName().size() > 31) std::abort();
    for (int n = 0; n < kCampaignNodes; ++n) {
        const int32_t flights = UcGet(kUcFlights, n);
        const int32_t support = UcGet(kUcSupportPoints, n);
        const int32_t line = UcGet(kUcDeployLine, n, 1);
        if (flights < -1 || flights > 50 || support < -65000 || support > 65000 || line < 0 || line > 159)
            std::abort();
        if (CampaignBudget(UcGet(kUcBuildPoints, n), 1000) > 65000) std::abort();
    }
    return 0;
}
