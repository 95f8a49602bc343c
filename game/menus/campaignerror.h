// The error box of the campaign screens: the drivers' and the opening menu's word that a campaign
// file or state cannot be played.
#pragma once

// The text in a box at the top of the layout until a key or a click.
void ShowCampaignError(const char* text);
