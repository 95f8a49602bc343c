// Stands in for battle setup and force purchase until it lands: what the screens call.
#pragma once

#include <cstdint>

void ScenarioEditorSetupScreen();
void RebuildMapObjectsAfterLoad();

// ---- the setup screens and location rules still to come ----
// The battle setup screen: the stand-in keeps the scenario's choices as they are.
void BattleSetupScreen();
// The battle location for the nations and the date, and its summary.
void SetUpBattleLocation();
int16_t ComputeExtraTurns(int16_t location);
// The purchase screen of the side; false when the player cancelled. The stand-in answers
// gStandInPurchaseAnswer.
bool PurchaseScreen(int16_t side);
extern bool gStandInPurchaseAnswer;
void UnitListPanel(int16_t mode, int16_t unit, int16_t a, int16_t b, int16_t c);
// The colour scheme of a nation's foot units and guns.
uint8_t NationColour(int16_t nation);
