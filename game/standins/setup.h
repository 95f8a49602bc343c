// Stands in for battle setup and force purchase until it lands: what the screens call.
#pragma once

#include <cstdint>

void PlayNewBattle();
void ScenarioEditorSetupScreen();
void RebuildMapObjectsAfterLoad();
// The per-battle reset of every unit's fire settings.
void ResetUnitFireSettings();

// Names by map region code 0..250; codes 251..349 have none.
inline constexpr int kRegionNameCount = 251;
extern const char* gRegionNames[kRegionNameCount];
