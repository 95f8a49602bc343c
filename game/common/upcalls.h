// The calls that code of an earlier layer makes into a later one. Each is defined by its owner (the
// folder named in its section); the owner's own header includes this one, so both keep one
// declaration.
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
// Fills a fixed pane with a colour and, while drawing is recorded, records the fill.
void FillPaneRecorded(int16_t pane, int16_t colour);

// ---- force data (game/forces) and the map view (game/map), for the help line ----
const char* FormationDesignator(int16_t formation);
int16_t VisionRange(int16_t unit);
bool PixelToHex(int16_t pane, int32_t px, int32_t py, int16_t& x, int16_t& y, int16_t& pct);

// ---- fire and combat (game/combat) ----
// Makes the unit a loss (status 5) together with its carried chain (withPassengers 1, as every
// caller passes), crediting killer (-1 none).
void DestroyUnit(int16_t unit, int16_t withPassengers, int16_t killer);
void UpdateUnitIcon(int16_t unit);
void SpreadLossShock(int16_t unit);
void ResolveSoftTargetHit(int16_t target, int16_t heKill, int16_t warheadSize, int16_t hitsTimes100,
                          int16_t firer);
// Who sees whom around the unit after a move step (mode 1), a shot (2) or at a look-out (3).
void UpdateUnitSighting(int16_t unit, int16_t mode, int16_t flag);
void RecordShotsFired(int16_t unit, int16_t slot, int16_t shots, int16_t reveal);
void MessagePause();
// 999 when unseen.
int16_t SightRange(int16_t observer, int16_t target, int16_t y);
int16_t MaxFireRangeToward(int16_t unit, int16_t target, int16_t y);
int16_t BestHitChance(int16_t unit, int16_t target);
// The full effect of an explosion on the hex: code a weapon index, 999 a large or 888 a medium
// explosion; withTerrain 1 adds the terrain damage of its size.
void ApplyBlastToHex(int16_t x, int16_t y, int16_t code, int16_t withTerrain);
// The terrain damage of a blast of the size on a hex (-1 only digs the crater, 99 makes a ruin).
void DamageHexTerrain(int16_t x, int16_t y, int16_t size);

// ---- turn execution (game/turn) ----
// One step of the unit toward hex (x, y); 1 when it moved (or a mishap stopped it on the way out).
int16_t MoveUnitOneHex(int16_t x, int16_t y, int16_t unit, int16_t fewerDetours, int16_t resight,
                       int16_t ignoreHalt, int16_t reverse);
// The movement points the unit pays to enter the hex; 19999 and more: impassable.
int16_t MoveCost(int16_t x, int16_t y, int16_t unit, int16_t actualMove);
// The unit flees from the enemy at the range.
void PanicRetreat(int16_t unit, int16_t range, int16_t enemy);
// One slot's bombardment of a hex.
void BombardHex(int16_t firer, int16_t slot, int16_t x, int16_t y);
// The unit enters or leaves the mined hex (x, y).
void EnterMinefield(int16_t x, int16_t y, int16_t unit);
// Victory hexes of the other side on the unit's hex change to the unit's side.
void CaptureVictoryHex(int16_t unit);
// Lays out the battle's objectives.
void PlaceVictoryHexes();
// Whether the hex is one of the side's pre-registered artillery target points in use.
bool IsPreRegisteredTarget(int16_t side, int16_t x, int16_t y);
// Closes the turn of side 0 or 1.
void EndSideTurn(int16_t side);
// At the start of a battle: the sighting matrix cleared, every unit hidden, waiting aircraft off the map.
void ResetSightingAndAirUnits();
// The side's spotting aircraft whose arrival is due fly their runs.
void FlySpottingRuns(int16_t side);

// ---- the battle map interface (game/battleui) ----
// Puts each unit's ID tag on its hex, or off the map when it is carried or gone.
void PlaceUnitIdTags();
// The lowest index below the unit count of a live unit (in use, not destroyed) on the hex; -1 when
// none or off the map. A wreck left on the hex is not met.
int16_t FindUnitAtHex(int16_t x, int16_t y);
// The same, wrecks of destroyed units included: any unit in use on the hex.
int16_t FindUnitOrWreckAtHex(int16_t x, int16_t y);
// The units in use on the hex that the enemy has spotted (hidden flag 0).
int16_t CountUnitsAtHex(int16_t x, int16_t y);
// Drops from the unit's row of the sighting matrix every unit it can no longer see.
void PruneSightings(int16_t unit);
// Remembers the unit's hex and movement state in gUndoMove for the player's undo of the move.
void SaveUndoMove(int16_t unit);
// Digs in the side's eligible units at the start of a battle (turn 0, Assault or Defend).
void EntrenchSide(int16_t side);
// Places the formation's able units in their pattern around the map cursor (the computer's
// automatic deployment uses it too).
void DeployFormationAtCursor(int16_t formation);

// ---- the computer player (game/ai) ----
// When the computer plays the side opposed to eventSide, idle guns of the computer bombard the hex.
void AssignComputerFireOnHex(int16_t x, int16_t y, int16_t chance, int16_t eventSide);
// The direction 0..5 that scores best for approaching the unit's target hex, or -1.
int16_t BestApproachDirection(int16_t unit);
// With the blast-circle setting on, a circle of radius hexes round the hex on the map pane.
void DrawBlastCircle(int16_t x, int16_t y, int16_t radius, int16_t colour);
// Serves the message queue and the keys allowed while the computer plays.
void HandleComputerTurnKeys();
// Whether a slot holds an anti-radiation missile (weapon class 16) with rounds in its first count.
bool HasAntiRadiationMissile(int16_t unit);
// The hex distance to the nearest live enemy of status below 2, or 999 when there is none.
int16_t NearestEnemyDistance(int16_t unit);
// A score of the units of category above 2 near the unit: friendly ones (status below 4) with the
// flag 1, enemies (status below 2) with 0; 3 within 1 hex, 2 within 3, 1 within 6.
int16_t ThreatScore(int16_t reference, int16_t unit, int16_t friendly);

// ---- battle setup (game/setup) ----
// The battle location row for the year, month and the two nations, or -1 (none chosen).
int16_t PickBattleLocation(int16_t year, int16_t month, int16_t nationA, int16_t nationB);
// The two players' side colours from the scenario's nations.
void SetSideColours();

// ---- unit data displays (game/unitinfo) ----
// Clears the map screens' bottom bar and writes the unit's status line (-1: none); a non-zero flag
// presents the frame. Drops a direct-fire order on a lost target and prunes the unit's sightings.
void DrawUnitStatusLine(int16_t unit, int16_t flag);
// Appends the terrain text of the hex at the text cursor of the current pane.
void DrawHexTerrainInfo(int16_t x, int16_t y);
// The unit's status word with its marks (and its moving speed when asked), in the one status buffer.
const char* UnitStatusDetailText(int16_t unit, int16_t withSpeed);
// The unit type panel of an OOB unit slot of the loaded image at the panel origin of the current pane
// (the help line's hover panel); side -1 shows the base cost, 0 or 1 the cost for that side.
void DrawUnitTypePanel(int16_t entry, int16_t side, int16_t plainAmmoHeader);

// ---- campaigns (game/campaign) ----
// Does nothing; the path search's occupancy count calls it.
void NoOpUnitHook();
// Shows a leader's promotion (kind 1); kind 2 (leader replaced) shows nothing.
void ShowLeaderChange(int16_t leader, int16_t formation, int16_t unit, int16_t kind);
