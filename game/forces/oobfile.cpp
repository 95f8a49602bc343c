#include "game/forces/oobfile.h"

#include "platform/winsys/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A file is read here first and only copied into gOobImage once it has passed every check, so a
// refused file never leaves a half-read image behind.
uint8_t gOobStaging[kOobFileSize];

} // namespace

bool ReadOobFile(const std::string& path, uint8_t* image) {
    if (!image) return false;
    // Only the first kOobFileSize bytes belong to the image: a longer file is read by them, a
    // shorter one is refused.
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    const size_t got = std::fread(gOobStaging, 1, kOobFileSize, f);
    std::fclose(f);
    if (got != kOobFileSize || !IsOobImageValid(gOobStaging)) return false;
    if (image != gOobStaging) std::memcpy(image, gOobStaging, kOobFileSize);
    return true;
}

namespace {

// What an open OobReadScope has read: each nation's image, or none for a file that was refused.
struct ReadNation {
    int16_t nation;
    std::unique_ptr<uint8_t[]> image;
};
int gReadScopes = 0;
std::vector<ReadNation> gReadNations;

} // namespace

OobReadScope::OobReadScope() {
    ++gReadScopes;
}
OobReadScope::~OobReadScope() {
    if (--gReadScopes == 0) gReadNations.clear();
}

uint8_t* LoadOobFile(int16_t nation) {
    if (nation == gOobNation && nation >= 0) return gOobImage;
    if (nation < 0 || nation > 999) return nullptr;
    if (gReadScopes > 0)
        for (const ReadNation& r : gReadNations)
            if (r.nation == nation) {
                if (!r.image) return nullptr;
                std::memcpy(gOobImage, r.image.get(), kOobFileSize);
                gOobNation = nation;
                return gOobImage;
            }
    const bool read = ReadOobFile(OobFilePath(nation), gOobImage);
    if (gReadScopes > 0) {
        ReadNation r{nation, nullptr};
        if (read) {
            r.image = std::make_unique<uint8_t[]>(kOobFileSize);
            std::memcpy(r.image.get(), gOobImage, kOobFileSize);
        }
        gReadNations.push_back(std::move(r));
    }
    if (!read) return nullptr;
    gOobNation = nation;
    return gOobImage;
}

bool WriteOobFile(const std::string& path, const uint8_t* image) {
    if (!image) return false;
    // The comment is written as its text, 0-padded to its 80 bytes.
    std::vector<uint8_t> out(image, image + kOobFileSize);
    const auto comment = out.begin() + kOobComment;
    std::fill(std::find(comment, comment + kOobCommentLength, uint8_t(0)), comment + kOobCommentLength, 0);
    return winsys::WriteFileAtomic(winsys::ResolvePath(path), out.data(), out.size());
}
