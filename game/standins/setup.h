// Stands in for battle setup and force purchase until it lands: what the screens call.
#pragma once

#include <cstdint>

void ScenarioEditorSetupScreen();

// ---- the purchase screens still to come ----
// The purchase screen of the side; false when the player cancelled. The stand-in answers
// gStandInPurchaseAnswer.
bool PurchaseScreen(int16_t side);
extern bool gStandInPurchaseAnswer;
void UnitListPanel(int16_t mode, int16_t unit, int16_t a, int16_t b, int16_t c);
// Replaces the unit by another unit type of its class group.
void ChangeUnitScreen(int16_t unit);
