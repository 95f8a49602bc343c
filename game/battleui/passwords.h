// The password prompts of e-mail games: the side's prompt, the gate in front of a phase menu and the
// tournament's initial player-2 password. Password fields hold verifiers (game/files/pbem.h); a
// typed password lives only in a screen's own buffer, is shown masked and is wiped after use.
#pragma once

#include <cstddef>
#include <cstdint>

bool SideHasPassword(int16_t side);
// Player 2 still has to prove the initial password: the marker is set and its verifier is present.
bool Player2ProofPending();

// The side's prompt: true when the typed text is the side's password, letter case ignored.
bool AskPlayerPassword(int16_t side);
enum class PasswordAnswer { kMatch, kWrong, kEscaped };
// As AskPlayerPassword, telling a wrong entry from Escape.
PasswordAnswer AskPlayerPasswordAnswer(int16_t side);
// The gate of the phase menus: true when the side has no password or proves it within three tries.
// A caller that gets false must stop the side's phase: no orders, no computer turn, no save.
bool PassPasswordGate(int16_t side);

// Mode 0: the organiser sets player 2's initial password (true when one was entered). Mode 1:
// player 2 proves it (true when proved; Escape gives up, abandons the game and keeps the proof
// pending).
bool SetPlayer2PasswordScreen(int16_t mode);

// Shared by the security screens: the framed box at (x0, y0)-(x1, y1) of the centred layout holding
// a centred text; returns its temporary pane (-1 none), which the caller closes.
int OpenMessageBox(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text);
// "PASSWORD: " with one asterisk per character of the side's password, in its box at the foot of the
// security screens; the length shown is that of the text typed in this visit.
void DrawPasswordBox(std::size_t typedLength);
// Sets the side's password from the typed text; when its verifier cannot be made the player is told
// in the message box until a key or click, and the side keeps no password (false).
bool StoreTypedPassword(int16_t side, const char* typed);
// Wipes a buffer that held a typed password.
void WipeTyped(char* buffer, std::size_t size);
