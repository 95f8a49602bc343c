// Stands in for the PBEM security store until it lands.
#include "game/standins/pbem.h"

// Stands in until the store's own key table lands: a key byte from the slot and the position. The
// key is never 0 at position 0, so a scrambled file never begins with the save tag.
uint8_t ScrambleByte(uint8_t byte, uint32_t position, int32_t slot) {
    static constexpr uint8_t kKeys[16] = {0x5A, 0xC3, 0x91, 0x3E, 0x77, 0xE4, 0x2B, 0xB8,
                                          0x4D, 0xF1, 0x86, 0x1F, 0x69, 0xD2, 0xA7, 0x30};
    const uint32_t s = uint32_t(slot) & 0xFF;
    const uint8_t key = uint8_t(kKeys[(position + s) & 15] ^ uint8_t(s * 37 + (position >> 4) * 11));
    return uint8_t(byte ^ (key ? key : 0xA5));
}

void RestorePbemSecurityState(int32_t) {} // stands in until the security store lands
