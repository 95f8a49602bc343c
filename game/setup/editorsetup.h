// The scenario editor: both nations, the date, missions and visibility, the map, both forces bought
// and deployed, the location name, the map sides, and scenario and tournament saves. Leaving it
// auto-saves the work to scenario slot 999.
#pragma once

#include <cstdint>

void ScenarioEditorSetupScreen();

// What the editor's Save sets before it writes: a prepared battle at its first turn, every unit and
// entrenchment marker hidden. The sample battles are saved through it too.
void PrepareForSave();

// The deployment map the editor opens; its tests put a double here.
extern void (*gEditorDeployCall)(int16_t side);

// The auto-save slot and its comment.
inline constexpr int16_t kAutoSaveSlot = 999;
inline constexpr char kAutoSaveComment[] = "AUTOSAVED SCENARIO";
