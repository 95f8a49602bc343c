// The CHANGE UNIT MENU: turns an existing unit into another unit type of its side's nation, any
// type of a class page in the scenario editor, payable and compatible types in a campaign.
#pragma once

#include <cstdint>
#include <vector>

void ChangeUnitScreen(int16_t unit);

// The OOB unit entries the screen offers for the unit on the class page (1 Armour, 2 Artillery,
// 3 Infantry, 4 Misc, 0 none) from the loaded image of the nation, in list order.
std::vector<int16_t> ChangeUnitChoices(int16_t unit, int16_t page, int16_t nation);

// The class page of a unit class: 1 Armour, 2 Artillery, 3 Infantry, 4 Misc, 0 none.
int16_t ClassGroupOf(uint8_t unitClass);

// Turns the unit into the OOB entry e of the loaded image and charges its full price.
void ChangeUnitType(int16_t unit, int16_t entry);
