// The OOB image itself: the loaded image and its nation, names, paths and the index check. No file
// access here, so the checks can be exercised on their own.
#include "game/forces/oobfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

uint8_t gOobImage[kOobFileSize];
int16_t gOobNation = -1;

bool IsOobImageValid(const uint8_t* image) {
    for (int e = 0; e < kOobUnitEntries; ++e)
        for (int s = 0; s < 4; ++s)
            if (OobByte(image, kOobWeapons, e, 4, s) >= kOobWeaponEntries) return false;
    for (int f = 0; f < kOobFormationEntries; ++f)
        for (int m = 0; m < kOobFormationMembers; ++m)
            if (OobWord(image, kOobMembers, f, kOobFormationMembers, m) >=
                kOobSubFormation + kOobFormationEntries)
                return false;
    return true;
}

std::string OobFilePath(int16_t nation) {
    char path[64];
    std::snprintf(path, sizeof path, "game data/oobs/obat%.3d.obf", int(nation));
    return path;
}

std::string OlderEraOobFilePath(int16_t nation) {
    char path[64];
    std::snprintf(path, sizeof path, "game data/oobs/Kfob%3.3d.obf", int(nation));
    return path;
}

bool IsOlderEraOobFile(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name.find("kfob") != std::string::npos;
}

void ForgetOobCache() {
    gOobNation = -1;
}
