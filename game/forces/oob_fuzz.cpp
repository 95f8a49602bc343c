// libFuzzer target of the OOB image check and the readers that trust it. The input is a list of
// patches (three offset bytes, one value byte) on a blank image, so that every column of the large
// image is reached with short inputs. An image the check accepts must be walkable by every reader.
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Keeps the reads from being optimised away.
unsigned sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint8_t image[kOobFileSize];
    std::memset(image, 0, sizeof image);
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t at =
            (uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16) % kOobFileSize;
        image[at] = data[i + 3];
    }
    if (!IsOobImageValid(image)) return 0;
    std::memcpy(gOobImage, image, kOobFileSize);
    gOobNation = 1;
    for (int16_t f = 0; f < kOobFormationEntries; ++f) {
        sink += FormationHasHelicopter(f) + FormationHasAircraft(f) + FormationHasAirStrikeUnit(f, false) +
                FormationHasAirStrikeUnit(f, true);
        const OobFormationEntry fe = GetOobFormation(gOobImage, f);
        // Copied out: the record is packed, and a loop over its member array would bind references
        // to misaligned words.
        uint16_t members[kOobFormationMembers];
        std::memcpy(members, fe.members, sizeof members);
        for (uint16_t m : members)
            if (m > 0 && m < kOobSubFormation) sink += GetOobUnit(gOobImage, m).weapons[0];
    }
    for (int e = 0; e < kOobUnitEntries; ++e) {
        const OobUnitEntry u = GetOobUnit(gOobImage, e);
        for (uint8_t w : u.weapons)
            sink += GetOobWeapon(gOobImage, w).range;
    }
    return 0;
}
