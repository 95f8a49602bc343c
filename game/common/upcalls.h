// The calls that code of an earlier layer makes into a later one. Each is defined by its owner (the
// folder named in its section), or by that owner's stand-in in game/standins until the owner lands;
// the owner's own header includes this one, so both keep one declaration.
#pragma once

#include <cstdint>

// ---- the battle event recorder (game/files) ----
// Event kinds of the recorder's stream.
enum : int32_t {
    kEventStop = 0,
    kEventText = 1,
    kEventShot = 2,
    kEventUnit = 3,
    kEventMapObject = 4,
    kEventLeader = 5,
    kEventFrame = 6,
    kEventShapeFrame = 7,
    kEventViewOrigin = 8,
    kEventPaneFill = 9,
    kEventWait = 10,
    kEventCentreOnObject = 11,
    kEventStateBlock = 12, // the direct link's; never written by this game
    kEventSound = 13,
};
// Appends one event to every channel that is allocated and recording: kind, then the kind's values
// as 32-bit arguments (kind 1: pane, x, y, ink, text; 2: x0, y0, x1, y1, exact, animation, weapon,
// the effect taken from gShotImpactEffect; 3, 4, 5: the index; 8: none). An event that
// does not fit whole is not written at all, and that channel stops recording, so a replay never
// meets a torn event.
void RecordEvent(int32_t kind, ...);
// Records a wait of the given length, so a replay keeps the pace.
void RecordWaitEvent(uint32_t ms);

// ---- force data (game/forces) and the map view (game/map), for the help line ----
const char* FormationDesignator(int16_t formation);
int16_t VisionRange(int16_t unit);
bool PixelToHex(int16_t pane, int32_t px, int32_t py, int16_t& x, int16_t& y, int16_t& pct);

// ---- fire and combat (game/combat) ----
// Destroys the unit (status 5), kills its passengers and renumbers its formation; cause 1 is
// surrender, dispersal or a loss on a map-edge hex.
void DestroyUnit(int16_t unit, int16_t cause, int16_t byUnit);
void UpdateUnitIcon(int16_t unit);
void SpreadLossShock(int16_t unit);
void ResolveSoftTargetHit(int16_t target, int16_t hits, int16_t strength, int16_t factor, int16_t firer);
void UpdateUnitSighting(int16_t unit, int16_t mode, int16_t flag);
void RecordShotsFired(int16_t unit, int16_t slot, int16_t shots, int16_t reveal);
void MessagePause();
// 999 when unseen.
int16_t SightRange(int16_t observer, int16_t target, int16_t y);
int16_t MaxFireRangeToward(int16_t unit, int16_t target, int16_t y);
int16_t BestHitChance(int16_t unit, int16_t target);
// The full effect of an explosion on the hex.
void ApplyBlastToHex(int16_t x, int16_t y, int16_t blast, int16_t show);
// The terrain damage of a blast on a hex.
void DamageHexTerrain(int16_t x, int16_t y, int16_t blast);

// ---- turn execution (game/turn) ----
// The unit enters a mined hex.
void EnterMinefield(int16_t unit, int16_t x, int16_t y);
// Victory hexes of the other side on the unit's hex change to the unit's side.
void CaptureVictoryHex(int16_t unit);
// Lays out the battle's objectives.
void PlaceVictoryHexes();

// ---- the battle map interface (game/battleui) ----
// Puts each unit's ID tag on its hex, or off the map when it is carried or gone.
void PlaceUnitIdTags();

// ---- battle setup (game/setup) ----
int16_t PickBattleLocation(int16_t a, int16_t b, int16_t c, int16_t d);
// The two players' side colours from the scenario's nations.
void SetSideColours();

// ---- unit data displays (game/unitinfo) ----
// The one-line status of a unit on the map screen.
void DrawUnitStatusLine(int16_t unit, int16_t flag);
void DrawHexTerrainInfo(int16_t x, int16_t y);
const char* UnitStatusDetailText(int16_t unit, int16_t withSpeed);
void DrawUnitTypePanel(int16_t entry, int16_t side, int16_t brief);

// ---- campaigns (game/campaign) ----
// Shows a leader's promotion (kind 1); kind 2 (leader replaced) shows nothing.
void ShowLeaderChange(int16_t leader, int16_t formation, int16_t unit, int16_t kind);
