// Stand-in until the game-data initialisation lands: the heap arena is the one resource the
// foundation needs.
#include "game/shell/heap.h"
#include "game/shell/settings.h"
#include "game/shell/standins.h"

void InitGameData() {
    CreateBlockHeap(40'000'000);
    ReadGameSettings();
}

void ReleaseGameResources() {
    DestroyBlockHeap();
}
