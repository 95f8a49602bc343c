// Test helpers for the turn rules: a cleared battle on an open map of plain summer ground, units
// put straight into their slots, and the texts the rules print.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/map/terrain.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/turn/movecost.h"

namespace turntest {

inline constexpr int16_t kGroundTile = 31;

// Every hex of the tables plain summer ground: a base tile, no features.
inline void OpenGround() {
    for (int i = 0; i < kHexCount; ++i) {
        gTerrain[i] = kGroundTile;
        gTerId[i] = kTerrainSummerClear;
        gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
        gBlock[i] = HexRecord{};
    }
}

// A summer day of 1980 between nations 10 and 11 on a width x height map of open ground, both
// sides played by people, no display waits.
inline void ResetTurnBattle(int width = 40, int height = 40) {
    ClearBattleTables();
    ClearMapData();
    OpenGround();
    gMaxX = width;
    gMaxY = height;
    gScenario.year = 80;
    gScenario.month = 6;
    gScenario.turn = 1;
    gScenario.season = kSeasonSummer;
    gScenario.region = 2;
    gScenario.visibility = 10;
    gScenario.nation[0] = 10;
    gScenario.nation[1] = 11;
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    gPref = PreferencesRecord{};
    gPref.PREF_ANIMATION = 0;
    gCompSide = 2;
    gCurrentPlayer = 0;
    gViewSide = 0;
    gDisplayDelays = 0;
    gCostFromHex = {};
    ClearUndoMove();
    SeedRandom(1);
}

// A unit in slot i of the side and class on hex (x, y) (x < 0: off the map), in use and Ready,
// with the class's movement flags, crewed unless a foot soldier, five men, speed 10.
inline UnitRecord& PutUnit(int16_t i, int16_t side, uint8_t unitClass, int16_t x = 20, int16_t y = 20) {
    UnitRecord& u = gUnit[i];
    std::memset(&u, 0, sizeof u);
    u.inUse = 1;
    u.side = uint8_t(side);
    u.unitClass = unitClass;
    u.moveClass = classMoveClass[unitClass];
    u.vehicle = u.moveClass != kMoveFoot;
    u.flying = IsAircraftClass(unitClass);
    u.crewed = !(classCategory[unitClass] == kCategoryInfantry || classCategory[unitClass] == kCategoryTeam);
    u.men = 5;
    u.speed = 10;
    u.experience = 65;
    u.morale = 70;
    u.moveDirection = 9;
    u.firstPassenger = -1;
    u.carriedBy = -1;
    u.fireOrder = kNoFireOrder;
    u.crewLink = kNoUnit;
    u.unitType = kNoUnit;
    u.leader = kNoUnit;
    u.spotter = kNoUnit;
    for (int s = 0; s < 4; ++s)
        u.weapon[s] = -1;
    std::snprintf(u.name, sizeof u.name, "Unit %d", int(i));
    MapObjectRecord& o = gLoc[i];
    o.owner = uint16_t(side);
    o.hidden = 0;
    o.shape0 = 100;
    o.shape1 = kNoShape;
    o.direction0 = 0;
    o.direction1 = 0;
    gUnitCount = int16_t(std::max<int>(gUnitCount, i + 1));
    if (x >= 0) PlaceObject(i, x, y);
    return u;
}

// The hex's record, to write: noted as changed for what is kept of the map.
inline HexRecord& Hex(int16_t x, int16_t y) {
    NoteHexRuleChange(HexIndex(x, y));
    return gBlock[HexIndex(x, y)];
}

// A marker object (mines: count; wire: 1000 + strands) on the hex, laid by the side.
inline void PutObstacleMarker(int16_t object, int16_t x, int16_t y, int16_t value, int16_t side) {
    MapObjectRecord& o = gLoc[object];
    o.direction1 = value;
    o.owner = uint16_t(side);
    o.hidden = 1;
    PlaceObject(object, x, y);
}

// Answers the first draws from a script, checking their kind and bound, and every later draw (those
// of the fire rules a turn rule calls on, say) from a small generator of its own: a test of the turn
// rule's draws that does not depend on how many draws the rules it calls make.
class LeadingDraws {
  public:
    struct Draw {
        RandomDraw kind;
        int32_t bound, value;
    };
    explicit LeadingDraws(std::vector<Draw> script) : script_(std::move(script)) {
        active_ = this;
        gRandomHook = &Answer;
    }
    ~LeadingDraws() {
        gRandomHook = nullptr;
        active_ = nullptr;
    }
    LeadingDraws(const LeadingDraws&) = delete;
    LeadingDraws& operator=(const LeadingDraws&) = delete;
    // Empty when the script's draws came first, in order and as written, and were all made.
    std::string Errors() const {
        std::string e = errors_;
        if (next_ < script_.size())
            e += "only " + std::to_string(next_) + " of the scripted draws were made\n";
        return e;
    }

  private:
    static int32_t Answer(RandomDraw kind, int32_t bound) {
        LeadingDraws& s = *active_;
        if (s.next_ < s.script_.size()) {
            const Draw& d = s.script_[s.next_];
            if (d.kind != kind || d.bound != bound)
                s.errors_ += "draw " + std::to_string(s.next_) + ": bound " + std::to_string(bound) +
                             ", script has " + std::to_string(d.bound) + "\n";
            ++s.next_;
            return d.value;
        }
        s.state_ = s.state_ * 1103515245u + 12345u;
        const int32_t r = int32_t((s.state_ >> 16) & 0x7FFF);
        if (bound <= 0) return 0;
        return kind == RandomDraw::OneTo ? 1 + r % bound : r % bound;
    }
    static inline LeadingDraws* active_ = nullptr;
    std::vector<Draw> script_;
    size_t next_ = 0;
    uint32_t state_ = 1;
    std::string errors_;
};
inline LeadingDraws::Draw DrawBelow(int32_t bound, int32_t value) {
    return {RandomDraw::Below, bound, value};
}

// The texts the rules print while a Capture lives.
class TextCapture {
  public:
    TextCapture() {
        Texts().clear();
        SetTextDrawHook([](gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
            Texts().push_back(text ? text : "");
        });
    }
    ~TextCapture() { SetTextDrawHook(nullptr); }
    TextCapture(const TextCapture&) = delete;
    TextCapture& operator=(const TextCapture&) = delete;
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    bool Saw(const std::string& text) const {
        return std::find(Texts().begin(), Texts().end(), text) != Texts().end();
    }
    std::string All() const {
        std::string s;
        for (const std::string& t : Texts())
            s += "[" + t + "]";
        return s;
    }
};

} // namespace turntest
