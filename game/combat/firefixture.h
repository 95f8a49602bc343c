// Test helpers for fire orders and shot resolution: the kernel's cleared battle with every fire
// routine's own state reset, display delays and animations off, the overlay layers empty, the texts
// the routines print collected, and random sources that steer every draw to one end.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/combat/combatfixture.h"
#include "game/combat/destroy.h"
#include "game/combat/heburst.h"
#include "game/common/battlestate.h"
#include "game/common/mapviewvars.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"

namespace firetest {

inline std::vector<std::string>& Printed() {
    static std::vector<std::string> texts;
    return texts;
}
inline void CatchText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    Printed().push_back(text ? text : "");
}
// Whether any printed text holds the words.
inline bool WasPrinted(const std::string& words) {
    for (const std::string& t : Printed())
        if (t.find(words) != std::string::npos) return true;
    return false;
}

inline void ResetFire() {
    ResetCombat();
    gDisplayDelays = 0;
    gPref.PREF_ANIMATION = 0;
    gUndoMove.unit = 0xFFFF;
    gDestroyInProgress = 0;
    gBlastFromNearbyHex = 0;
    gShowBlastCircles = 0;
    gEditorMode = 0;
    gCurrentPlayer = 0;
    gViewSide = 0;
    gRangeCode = 2;
    gFiringUnit = -1;
    for (int i = 0; i < kHexCount; ++i)
        gSmoke[i] = gRoad[i] = gPaved[i] = kNoTile;
    Printed().clear();
    gTextDrawHook = &CatchText;
}

// Seeds the generator for trial i of a statistical test. Neighbouring seeds start the generator
// on neighbouring states, whose first draws are alike; a mixed seed keeps the trials apart.
inline void SeedTrial(uint32_t i) {
    uint32_t z = i * 0x9E3779B9u + 0x7F4A7C15u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    SeedRandom(z ^ (z >> 16));
}

// Every draw at its top (RandomOneTo(n) gives n, RandomBelow(n) n - 1): no roll under a threshold
// succeeds, so suppression is never halved and no chance comes off.
inline int32_t HighDraws(RandomDraw kind, int32_t bound) {
    if (bound <= 0) return 0;
    return kind == RandomDraw::OneTo ? bound : bound - 1;
}
// Every draw at its bottom: RandomBelow gives 0, RandomOneTo 1.
inline int32_t LowDraws(RandomDraw kind, int32_t bound) {
    if (bound == 0) return 0;
    return kind == RandomDraw::OneTo ? 1 : 0;
}
// Installs a hook for the scope.
class RandomHookScope {
  public:
    explicit RandomHookScope(RandomHook hook) { gRandomHook = hook; }
    ~RandomHookScope() { gRandomHook = nullptr; }
    RandomHookScope(const RandomHookScope&) = delete;
    RandomHookScope& operator=(const RandomHookScope&) = delete;
};

} // namespace firetest
