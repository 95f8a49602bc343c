#include "game/forces/oobfile.h"

#include "game/shell/heap.h"
#include "platform/winsys/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// A file is read here first and only copied into gOobImage once it has passed every check, so a
// refused file never leaves a half-read image behind.
uint8_t gOobStaging[kOobFileSize];

} // namespace

bool ReadOobFile(const std::string& path, uint8_t* image) {
    if (!image) return false;
    const std::string onDisk = winsys::ResolvePath(path);
    if (FileSize(onDisk.c_str()) != int32_t(kOobFileSize)) return false;
    uint32_t size = 0;
    if (!ReadFileIntoBlock(onDisk.c_str(), gOobStaging, kOobFileSize, &size) || size != kOobFileSize)
        return false;
    if (!IsOobImageValid(gOobStaging)) return false;
    if (image != gOobStaging) std::memcpy(image, gOobStaging, kOobFileSize);
    return true;
}

uint8_t* LoadOobFile(int16_t nation) {
    if (nation == gOobNation && nation >= 0) return gOobImage;
    if (nation < 0 || nation > 999) return nullptr;
    if (!ReadOobFile(OobFilePath(nation), gOobImage)) return nullptr;
    gOobNation = nation;
    return gOobImage;
}

bool WriteOobFile(const std::string& path, const uint8_t* image) {
    if (!image) return false;
    return winsys::WriteFileAtomic(winsys::ResolvePath(path), image, kOobFileSize);
}
