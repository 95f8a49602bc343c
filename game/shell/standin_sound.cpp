// Stand-in until the sound channels and the splash player land.
#include "game/shell/standins.h"

void ResetSoundChannels() {}
void StopAllSounds() {}
void HandleSoundEvent(int) {}
int PlayCutscene(const char*) { return 0; }
