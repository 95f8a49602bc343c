// The campaign utility's start of the game's data code: the game's own resource start-up (own heap,
// shape cache, fonts, interface shapes, palette, preferences read and written back, leader names and
// rank titles), run in the game folder that is the working folder, on the window layer's headless
// back end, since the utility opens no window of the game's.
#pragma once

namespace camputil {

// A missing resource ends the process with the game's message, shown in the program's own box
// before any window appears, and the game's exit code. Runs once in a process; later calls do
// nothing.
void StartGameData();
// Gives the resources and the shape cache back; nothing of the data code may be used afterwards.
void StopGameData();

} // namespace camputil
