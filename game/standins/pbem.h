// Stands in for the PBEM turn files and security store until they land: what the save-file writer
// and reader call of them.
#pragma once

#include <cstdint>

// The scrambled (or, applied again, the unscrambled) byte at a file position for a PBEM slot; the
// scrambling is its own inverse and depends on the slot, so a file only unscrambles with its slot.
uint8_t ScrambleByte(uint8_t byte, uint32_t position, int32_t slot);
// Copies gPbemBlock into the security store's working state after a secured PBEM game was loaded.
void RestorePbemSecurityState(int32_t slot);
