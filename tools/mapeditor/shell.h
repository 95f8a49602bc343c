// VaskMapEdit's shell: the entry with its window, cursors and icon, the window procedure, the run
// around the main menu, the start values of the editor's state, the [game] settings the editor
// reads, and the screen size with its layout. Everything else is the game's own start-up, screen
// kit and map code, run in the game folder (the current directory).
#pragma once

#include <cstdint>

#include "platform/winsys/winsys.h"

namespace mapeditor {

inline constexpr const char* kEditorTitle = "The Vask Ravizevur Map Editor";
inline constexpr const char* kEditorProgram = "VaskMapEdit";

int WinMain();
winsys::LResult EditorWindowProc(winsys::Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void RunMapEditor();
void InitEditorState();
void ReadEditorGameSettings();
// The flag is not used.
void ApplyEditorScreenSize(int flag);

// Where EditorWindowProc hands a sound channel's completion message; the channels' own handler
// unless a test puts a recorder here.
extern int32_t (*gEditorSoundEvents)(int32_t channel);

} // namespace mapeditor
