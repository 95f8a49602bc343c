// The PBEM security menu on which each player sets his password, the save of a PBEM turn file and
// the report of the security counters on the orders map.
#pragma once

#include <cstdint>

// Basic security: only the OOB check sums are compared when a turn is opened.
inline constexpr int32_t kBasicPbemSecurity = 333;
inline constexpr int32_t kFullPbemSecurity = 0;

// Side 0 is player 1, side 1 player 2.
void SecurityMenuScreen(int16_t side);

enum class PbemSaveResult {
    kSaved,
    kSkipped,     // not an e-mail game and not forced: nothing written
    kFailed,      // the write failed; the failure was shown
    kSlotRefused, // the PBEM slot is not 0..249; told, no file touched
};
// Writes the current PBEM slot's turn file with the security blocks when the game is an e-mail game
// (either player has a password) or force is set.
PbemSaveResult SavePbemTurn(int16_t side, int16_t force);

// The security state in the message bar; with waitForKey until a key or click, else for 2 seconds.
void ShowPbemSecurityReport(int16_t waitForKey);
